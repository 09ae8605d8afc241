#pragma once
// The base paragraphs manager: the introductions, comments and caption rows of the notes in one
// read-only grid under the section titles, each introduction and comment marked when the user
// has written a base text for it. A double click, or a press on a row's icon, opens the base
// text editor; the print card previews the user's base texts of one paragraph in the browser.
// Needs no company in line. Its rules live in ParagrafiBase.

#include "framework/cDataGridQt.h"
#include "framework/kxExplorerBarEventi.h"
#include "notes/GrigliaNote.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace qv {

class kxExplorerBar;
class kxGriglia;

class frmParagrafiBaseNI : public QWidget, public EventiExplorerBar, public EventiDataGrid, public ColonneNote {
    Q_OBJECT

public:
    explicit frmParagrafiBaseNI(QWidget* parent = nullptr);
    ~frmParagrafiBaseNI() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    QLabel* etcLabel(int n) const { return m_etcLabel[n]; }
    QCheckBox* chkOpzione(int n) const { return m_chkOpzione[n]; }
    QCheckBox* chkVuoto() const { return m_chkVuoto; }
    // The rows as the grid shows them (row n of the grid is Righe()[n - 1]).
    const QList<RigaNota>& Righe() const { return m_righe; }

    // Opens the base text editor for the selected row.
    void ApriTestoBase();

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void Stampa(uint8_t& nScheda) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CaricaParagrafiBase();
    void AzzeraHtmlNI();
    void Opzione(int n);
    // The row's kind, 0 for a section row or no row.
    int TipoRiga(int nRiga) const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    cDataGrid* m_objGrid = nullptr;
    QLabel* m_etcLabel[5] = {};
    QCheckBox* m_chkOpzione[3] = {};
    QCheckBox* m_chkVuoto = nullptr;
    QList<RigaNota> m_righe;
};

} // namespace qv
