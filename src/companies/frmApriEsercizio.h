#pragma once
// The year list of the company chosen: confirming a row opens that company and year. Left
// without a choice, a company that is not loaded does not stay in line.

#include "companies/FormAziende.h"

namespace qv {

class frmApriEsercizio : public FormAziende {
    Q_OBJECT

public:
    explicit frmApriEsercizio(QWidget* parent = nullptr);

    bool lEsercizioScelto = false;

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void ElencoSeleziona(bool& lCancelUnload, QString& cEsegueMenu) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace qv
