#pragma once
// Deletes a year of the company in line (not the year in line) once its code has been typed
// again exactly.

#include "companies/FormAziende.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class frmEliminaEsercizio : public FormAziende {
    Q_OBJECT

public:
    explicit frmEliminaEsercizio(QWidget* parent = nullptr);

    QComboBox* cmbEsercizio() const { return m_cmbEsercizio; }
    QLineEdit* txtEsercizio() const { return m_txtEsercizio; }
    QLabel* etcLabel1() const { return m_etcLabel1; }
    // The user picks entry n of the list.
    void cmbEsercizio_Click();

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    QComboBox* m_cmbEsercizio = nullptr;
    QLineEdit* m_txtEsercizio = nullptr;
    QLabel* m_etcLabel1 = nullptr;
};

} // namespace qv
