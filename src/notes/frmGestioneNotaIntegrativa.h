#pragma once
// The notes manager: every paragraph and schedule of the notes for the layout of the year in
// line, in one read-only grid under the section titles, with the "Xbrl" confirmation marks.
// A double click, or a press on a row's action icon, opens the paragraph editor or the
// schedule form; the print card previews one paragraph in the browser. Its rules live in
// CatalogoNote and AperturaSchede.

#include "framework/cDataGridQt.h"
#include "framework/kxExplorerBarEventi.h"
#include "notes/CatalogoNote.h"
#include "notes/GrigliaNote.h"

#include <QWidget>

class QLabel;

namespace qv {

class kxExplorerBar;
class kxGriglia;

class frmGestioneNotaIntegrativa : public QWidget, public EventiExplorerBar, public EventiDataGrid, public ColonneNote {
    Q_OBJECT

public:
    explicit frmGestioneNotaIntegrativa(QWidget* parent = nullptr);
    ~frmGestioneNotaIntegrativa() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    QLabel* etcLabel(int n) const { return m_etcLabel[n]; }
    // The rows as the grid shows them (row n of the grid is Righe()[n - 1]).
    const QList<RigaNota>& Righe() const { return m_righe; }

    // Opens what stands behind the selected row.
    void ApriSchedaDettaglio();

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void Stampa(uint8_t& nScheda) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CaricaParagrafiNI();
    void AzzeraHtmlNI();

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    cDataGrid* m_objGrid = nullptr;
    QLabel* m_etcLabel[7] = {};
    QLabel* m_etcLink = nullptr;
    QList<RigaNota> m_righe;
};

} // namespace qv
