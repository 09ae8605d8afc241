#pragma once
// The company list: confirming a row puts that company in line and opens the year list. F11
// rebuilds the catalogue, F12 restores the automatic copies of the selected company, and the
// page command "EliminaAzienda" deletes it. Used as a picker it only hands the row back.

#include "companies/FormAziende.h"

namespace qv {

class frmApriAzienda : public FormAziende {
    Q_OBJECT

public:
    explicit frmApriAzienda(QWidget* parent = nullptr);

    // The form's keys: F11 and F12; true when handled.
    bool Tasto(int nTasto);
    void RicostruisciCatalogo();
    void RipristinaCopie();

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void ElencoSeleziona(bool& lCancelUnload, QString& cEsegueMenu) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace qv
