/*
 * Proposes a new year for the company in line and creates it. Each reset takes three things from
 * LeggiProposteEsercizio. The existing years are shown one per line under a boxed heading, the
 * latest year's code is kept for the confirm step, and the proposed dates fill the two fields. The
 * dates bound each other as they are left, and confirm passes the kept code and the dates to
 * CreaEsercizio.
 */
#include "companies/frmNuovoEsercizio.h"

#include "companies/GestioneEsercizi.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxExplorerBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {
const QString INTESTAZIONE_ELENCO = QStringLiteral("Attualmente sono presenti i seguenti esercizi:");
}

frmNuovoEsercizio::frmNuovoEsercizio(QWidget* parent)
    : FormAziende(QStringLiteral("frmNuovoEsercizio"), QStringLiteral("Nuovo esercizio"), false, parent)
{
    AggiungiEtichetta(QStringLiteral("etcLabel_3"), QStringLiteral("Esercizio "));
    m_txtInizio = AggiungiCampo(QStringLiteral("txtInizioEsercizio"), QStringLiteral("Data inizio"), QStringLiteral("etcLabel_0"));
    m_txtInizio->setProperty("Tag", QStringLiteral("*"));
    m_txtFine = AggiungiCampo(QStringLiteral("txtFineEsercizio"), QStringLiteral("Data fine"), QStringLiteral("etcLabel_1"));
    m_etcLabel2 = AggiungiEtichetta(QStringLiteral("etcLabel_2"));
    m_etcLabel2->setFrameShape(QFrame::Box);
    m_etcLabel2->setAlignment(Qt::AlignCenter);
    // The indices match the data slots, so leaving a date field comes back to SchedaValidate as
    // that nControllo.
    ValidaInUscita(m_txtInizio, 0);
    ValidaInUscita(m_txtFine, 1);
}

void frmNuovoEsercizio::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    nInput = 2;
    CaptionProgettazione();
}

void frmNuovoEsercizio::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtInizio);
    CollegaControllo(*aDati[1], m_txtFine);
    aDati[0]->ImpostaCaption(QStringLiteral("Inizio esercizio"));
    aDati[0]->ImpostaTipo(tdData);
    aDati[0]->ImpostaObbligatorio(true);
    aDati[1]->ImpostaCaption(QStringLiteral("Fine esercizio"));
    aDati[1]->ImpostaTipo(tdData);
    aDati[1]->ImpostaObbligatorio(true);
    aDati[1]->ImpostaControlloSuccessivo(kxExplorerBar1()->ButtonOK());
    // Until the first reset the box shows the heading alone.
    m_etcLabel2->setText(INTESTAZIONE_ELENCO);
}

void frmNuovoEsercizio::SchedaAzzera(ArrayDati& aDati, QString& /*cIntestazione*/)
{
    const ProposteEsercizio p = LeggiProposteEsercizio();
    QString cTesto = INTESTAZIONE_ELENCO;
    for (const QString& e : p.aEsercizi)
        cTesto += QStringLiteral("\r\n") + e;
    m_etcLabel2->setText(cTesto);
    // Kept so SchedaConferma hands CreaEsercizio the same latest code the proposal was built from.
    m_cUltimo = p.cUltimo;
    aDati[0]->ImpostaValore(p.dInizio);
    aDati[1]->ImpostaValore(p.dFine);
}

void frmNuovoEsercizio::SchedaValidate(ArrayDati& aDati, bool& /*Annulla*/, uint8_t& nControllo)
{
    // The start becomes the end's minimum and the end becomes the start's maximum, on leaving
    // either field or on OK. Nothing here sets Annulla.
    if (nControllo == 0 || nControllo == NESSUNA_SCHEDA)
        aDati[1]->ImpostaValoreMinimo(aDati[0]->Valore());
    if (nControllo == 1 || nControllo == NESSUNA_SCHEDA)
        aDati[0]->ImpostaValoreMassimo(aDati[1]->Valore());
}

void frmNuovoEsercizio::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    // A year not created keeps the form open with the dates typed; the user has been told why.
    kxExplorerBar1()->ContinuaSuConferma = !CreaEsercizio(m_cUltimo, aDati[0]->ValoreData(), aDati[1]->ValoreData(), windowTitle());
}

} // namespace qv
