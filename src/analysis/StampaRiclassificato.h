#pragma once
// The print of a reclassified statement as its grid shows it (trial amounts included), with,
// on request, the chart accounts under each line as stored, through the print engine; the
// engine's data table gets the same lines.

#include "analysis/ProspettoRiclassificato.h"
#include "stampa/AmbienteStampa.h"

class QWidget;

namespace qv {

class MotoreStampa;

struct OpzioniStampaRiclassificato {
    bool lDettaglioConti = false;   // the accounts under each line
    bool lZero = false;             // also the accounts with both amounts 0
    QString cDataAttuale;           // dd/mm/yyyy
    QString cDataPrecedente;
    UscitaStampa uscita = UscitaStampaPredefinita();
    QWidget* pForm = nullptr;
};

// The company line of the analysis prints: "codice fiscale - ragione sociale - R.E.A. numero",
// with empty fields when the year holds no company rows.
QString RigaDittaStampa();

// Starts the document of an analysis print on m: the engine settings, then the page header up
// to the centred title (company line, date, title, empty lines); the header stays open.
void IntestazioneStampaAnalisi(MotoreStampa& m, const QString& cTitolo, const UscitaStampa& uscita, QWidget* pForm);
// Ends the page heading after the column captions: a rule, a blank line and an empty footer.
void ChiudiIntestazioneAnalisi(MotoreStampa& m);

// False when the job did not start or the user stopped it.
bool StampaRiclassificato(const DefinizioneProspetto& d, const ModelloGriglia& m, const OpzioniStampaRiclassificato& o);

} // namespace qv
