#pragma once
// What the company and year forms share: the framework control over the whole form, the
// design-mode caption, a card corInput_0 with labelled fields laid out in rows, and the check
// of a text box when it is left. Closing a card of these forms never asks to save; a closed form
// is deleted.

#include "framework/kxExplorerBarEventi.h"

#include <QString>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableView;

namespace qv {

class kxExplorerBar;

class FormAziende : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    QFrame* corInput() const { return m_corInput; }

    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;

protected:
    // A list form has the list grid dbgElenco and no card; a card form the card corInput_0.
    FormAziende(const QString& cNome, const QString& cCaption, bool lElenco, QWidget* parent);

    // In design mode the caption also names the form.
    void CaptionProgettazione();
    // A row of the card: its label (named cEtichettaNome when given) and a text box.
    QLineEdit* AggiungiCampo(const QString& cNome, const QString& cEtichetta, const QString& cEtichettaNome = {});
    // A label spanning the card.
    QLabel* AggiungiEtichetta(const QString& cNome, const QString& cTesto = {});
    // A widget in a row of the card, after its label.
    void AggiungiRiga(const QString& cEtichetta, QWidget* w);
    // Leaving the box checks field nDato as the framework does.
    void ValidaInUscita(QLineEdit* w, uint8_t nDato);
    // The text of column cCampo of the list's current row; false when there is no current row.
    bool CampoElenco(const char* cCampo, QString& cValore) const;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QFrame* m_corInput = nullptr;
    QGridLayout* m_griglia = nullptr;
};

} // namespace qv
