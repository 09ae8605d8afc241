/*
 * Declares the code field, exposed to callers, and two private labels. One names the company in
 * line; the other is the waiting notice shown while duplicating.
 */
#pragma once
// Duplicates the company in line under a new code.

#include "companies/FormAziende.h"

class QLabel;
class QLineEdit;

namespace qv {

class frmSalvaConNomeAzienda : public FormAziende {
    Q_OBJECT

public:
    explicit frmSalvaConNomeAzienda(QWidget* parent = nullptr);

    QLineEdit* txtSigla() const { return m_txtSigla; }

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    QLineEdit* m_txtSigla = nullptr;
    QLabel* m_etcLabel1 = nullptr;
    QLabel* m_etcLabel5 = nullptr;
};

} // namespace qv
