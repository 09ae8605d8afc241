/*
 * Declares a FormAziende whose constructor creates the widgets, which accessors then expose. The
 * overrides are the card hooks that fill, reset, check and confirm its five data slots.
 */
#pragma once
// A new company with its first year: code, name, the year's dates and whether to put it in line.

#include "companies/FormAziende.h"

class QCheckBox;
class QLineEdit;

namespace qv {

class frmNuovaAzienda : public FormAziende {
    Q_OBJECT

public:
    explicit frmNuovaAzienda(QWidget* parent = nullptr);

    QLineEdit* txtSigla() const { return m_txtSigla; }
    QLineEdit* txtRagioneSociale() const { return m_txtRagioneSociale; }
    QLineEdit* txtInizioEsercizio() const { return m_txtInizio; }
    QLineEdit* txtFineEsercizio() const { return m_txtFine; }
    QCheckBox* chkAzienda() const { return m_chkAzienda; }

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    // Reacts only to the OstrelXp command.
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

private:
    // Data slot 0, the code, kept to upper-case letters and digits as it is typed.
    QLineEdit* m_txtSigla = nullptr;
    QLineEdit* m_txtRagioneSociale = nullptr;
    QLineEdit* m_txtInizio = nullptr;
    QLineEdit* m_txtFine = nullptr;
    // Data slot 4, checked again by each reset.
    QCheckBox* m_chkAzienda = nullptr;
};

} // namespace qv
