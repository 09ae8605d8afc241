/*
 * Deletes a year of the company in line once the user picks it from a list and types its code
 * again. Each reset refills the combo with a placeholder at index 0 followed by CodiciEsercizi(),
 * and disables the text field. A real pick enables the field and shows a warning that names the
 * year; picking the year in line is refused and sends the combo back to the placeholder. Both the
 * OK check and the confirm step require a real pick whose text matches the typed code before
 * EliminaEsercizio runs.
 */
#include "companies/frmEliminaEsercizio.h"

#include "companies/GestioneEsercizi.h"
#include "companies/OperazioniAziende.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxExplorerBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {
// Shared by SchedaValidate and SchedaConferma, which both refuse when the typed code differs from
// the picked one.
const QString NON_COINCIDE = QStringLiteral("Eliminazione esercizio NON effettuata: la denominazione inserita non coincide!");
}

frmEliminaEsercizio::frmEliminaEsercizio(QWidget* parent)
    : FormAziende(QStringLiteral("frmEliminaEsercizio"), QStringLiteral("Elimina esercizio"), false, parent)
{
    m_cmbEsercizio = new QComboBox(corInput());
    m_cmbEsercizio->setObjectName(QStringLiteral("cmbEsercizio"));
    AggiungiRiga(QStringLiteral("Elenco esercizi"), m_cmbEsercizio);
    m_etcLabel1 = AggiungiEtichetta(QStringLiteral("etcLabel_1"));
    m_etcLabel1->hide();
    m_txtEsercizio = AggiungiCampo(QStringLiteral("txtEsercizio"), QStringLiteral("Esercizio da eliminare"));
    // QComboBox::activated fires only on user picks, so the setCurrentIndex(0) calls in this form
    // do not re-enter cmbEsercizio_Click.
    connect(m_cmbEsercizio, &QComboBox::activated, this, [this] { cmbEsercizio_Click(); });
}

void frmEliminaEsercizio::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // Two data slots: 0 is the combo, 1 the code typed again.
    nInput = 2;
    CaptionProgettazione();
}

void frmEliminaEsercizio::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_cmbEsercizio);
    aDati[0]->ImpostaCaption(QStringLiteral("Elenco esercizi"));
    CollegaControllo(*aDati[1], m_txtEsercizio);
    aDati[1]->ImpostaCaption(QStringLiteral("Esercizio da eliminare"));
    aDati[1]->ImpostaTipo(tdTesto);
    aDati[1]->ImpostaLunghezzaMassima(10);
    aDati[1]->ImpostaCampoCodice(true);
}

void frmEliminaEsercizio::SchedaAzzera(ArrayDati& /*aDati*/, QString& /*cIntestazione*/)
{
    m_cmbEsercizio->clear();
    // The placeholder holds index 0, so each test of n > 0 or currentIndex() <= 0 tells a real
    // year from no choice.
    m_cmbEsercizio->addItem(QStringLiteral("Seleziona l'esercizio"));
    m_cmbEsercizio->addItems(CodiciEsercizi());
    m_cmbEsercizio->setCurrentIndex(0);
    m_txtEsercizio->setEnabled(false);
}

void frmEliminaEsercizio::cmbEsercizio_Click()
{
    const int n = m_cmbEsercizio->currentIndex();
    const QString cScelto = m_cmbEsercizio->currentText();
    const QString cInLinea = DittaInLinea().cEsercizioCodice;
    m_txtEsercizio->setEnabled(n > 0);
    // The comparison is exact and case-sensitive, so a code differing from the year in line only
    // in case counts as another year.
    m_etcLabel1->setVisible(n > 0 && cScelto != cInLinea);
    if (n <= 0)
        m_txtEsercizio->clear();
    if (cScelto != cInLinea) {
        m_etcLabel1->setText(QStringLiteral("Attenzione!\n\nPer eseguire l'eliminazione digitare esattamente l'esercizio e premere OK:\n\n") +
                             cScelto);
        if (m_txtEsercizio->isEnabled())
            m_txtEsercizio->setFocus();
    } else {
        m_txtEsercizio->clear();
        MostraMessaggio(QStringLiteral("Impossibile eliminare l'esercizio in linea!"), msAttenzione, windowTitle());
        m_cmbEsercizio->setCurrentIndex(0);
        m_txtEsercizio->setEnabled(false);
        m_cmbEsercizio->setFocus();
    }
}

void frmEliminaEsercizio::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // Only the whole-card check on OK runs these tests; leaving a single field does nothing here.
    if (nControllo != NESSUNA_SCHEDA)
        return;
    if (m_cmbEsercizio->currentIndex() <= 0) {
        MostraMessaggio(QStringLiteral("È necessario selezionare un esercizio!"), msInformazione, windowTitle());
        m_cmbEsercizio->setFocus();
        Annulla = true;
    } else if (m_txtEsercizio->text() != m_cmbEsercizio->currentText()) {
        MostraMessaggio(NON_COINCIDE, msInformazione, windowTitle());
        m_txtEsercizio->setFocus();
        Annulla = true;
    }
}

void frmEliminaEsercizio::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    const QString y = m_txtEsercizio->text();
    // Repeats the tests of SchedaValidate, so no deletion runs unless the pick and the typed code
    // still match.
    if (m_cmbEsercizio->currentIndex() <= 0 || y != m_cmbEsercizio->currentText()) {
        MostraMessaggio(NON_COINCIDE, msInformazione, windowTitle());
        return;
    }
    EliminaEsercizio(y, windowTitle());
}

} // namespace qv
