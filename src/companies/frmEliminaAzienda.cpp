/*
 * Deletes a company after the user types the text in CONFERMA exactly into the single field. By
 * default the company is the one in line. The check runs only when the whole form is validated; a
 * mismatch shows a message, returns the focus to the field and cancels. Confirmation passes the
 * code, the description and the window title to EliminaAzienda.
 */
#include "companies/frmEliminaAzienda.h"

#include "companies/GestioneAziende.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"

#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {
const QString CONFERMA = QStringLiteral("53169");
}

frmEliminaAzienda::frmEliminaAzienda(QWidget* parent)
    : FormAziende(QStringLiteral("frmEliminaAzienda"), QStringLiteral("Elimina azienda"), false, parent)
{
    AggiungiEtichetta(QStringLiteral("etcLabel_0"),
                      QStringLiteral("Attenzione!\n\nContinuando, l'attuale azienda in linea sarà definitivamente eliminata, "
                                     "compresi tutti gli anni di esercizio."));
    AggiungiEtichetta(QStringLiteral("etcLabel_1"),
                      QStringLiteral("Per eseguire l'eliminazione digitare esattamente '53169' e premere OK:"));
    m_txtDescrizione = AggiungiCampo(QStringLiteral("txtDescrizione"), QString());
}

void frmEliminaAzienda::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    nInput = 1;
    CaptionProgettazione();
}

void frmEliminaAzienda::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtDescrizione);
    aDati[0]->ImpostaCaption(QStringLiteral("Denominazione"));
    // Digits only, at most five: the length of CONFERMA.
    aDati[0]->ImpostaTipo(tdCifre);
    aDati[0]->ImpostaLunghezzaMassima(5);
    // The description is taken together with the code, so both always refer to the same company.
    if (cCodice.isEmpty()) {
        cCodice = DittaInLinea().cDittaCodice;
        cDescrizione = DittaInLinea().cDittaDescrizione;
    }
}

void frmEliminaAzienda::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // Per-field validation always passes; surrounding spaces are ignored in the comparison.
    if (nControllo != NESSUNA_SCHEDA || m_txtDescrizione->text().trimmed() == CONFERMA)
        return;
    MostraMessaggio(QStringLiteral("Eliminazione azienda NON effettuata: la denominazione inserita non coincide!"),
                    msInformazione, windowTitle());
    m_txtDescrizione->setFocus();
    Annulla = true;
}

void frmEliminaAzienda::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    EliminaAzienda(cCodice, cDescrizione, windowTitle());
}

} // namespace qv
