/*
 * Declares the form's two date fields, its boxed list label and the latest-year code read at
 * reset. Each has a read-only accessor, next to the FormAziende card hooks.
 */
#pragma once
// A new financial year of the company in line, proposed after its latest year.

#include "companies/FormAziende.h"

class QLabel;
class QLineEdit;

namespace qv {

class frmNuovoEsercizio : public FormAziende {
    Q_OBJECT

public:
    explicit frmNuovoEsercizio(QWidget* parent = nullptr);

    QLineEdit* txtInizioEsercizio() const { return m_txtInizio; }
    QLineEdit* txtFineEsercizio() const { return m_txtFine; }
    QLabel* etcLabel2() const { return m_etcLabel2; }
    const QString& cCodiceUltimoEsercizio() const { return m_cUltimo; }

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    QLineEdit* m_txtInizio = nullptr;
    QLineEdit* m_txtFine = nullptr;
    QLabel* m_etcLabel2 = nullptr;
    // The latest year's code from the last reset; it is empty before the first reset.
    QString m_cUltimo;
};

} // namespace qv
