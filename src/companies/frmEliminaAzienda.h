#pragma once
// Deletes a company (the company in line unless cCodice names another) after the confirmation
// code 53169 has been typed.

#include "companies/FormAziende.h"

class QLabel;
class QLineEdit;

namespace qv {

class frmEliminaAzienda : public FormAziende {
    Q_OBJECT

public:
    explicit frmEliminaAzienda(QWidget* parent = nullptr);

    // The company to delete; both empty: the company in line.
    QString cCodice;
    QString cDescrizione;

    QLineEdit* txtDescrizione() const { return m_txtDescrizione; }

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    QLineEdit* m_txtDescrizione = nullptr;
};

} // namespace qv
