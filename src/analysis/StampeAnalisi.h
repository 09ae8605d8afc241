#pragma once
// What the analysis prints say, described on a print engine: a reclassified statement as its
// grid shows it (trial amounts included) with, on request, the chart accounts under each line
// as stored; the ratio table of a group; the ROL worksheet. The engine's data table gets the
// same lines as the page.

#include "analysis/CalcoloRol.h"
#include "analysis/IndiciBilancio.h"
#include "analysis/ProspettoRiclassificato.h"

namespace qv {

class DescrittoreStampa;

// The company line of the analysis prints: "codice fiscale - ragione sociale - R.E.A. numero",
// with empty fields when the year holds no company rows.
QString RigaDittaStampa();

// Starts the document of an analysis print on m: the engine settings, then the page header up
// to the centred title (company line, date, title, empty lines); the header stays open.
void IntestazioneStampaAnalisi(DescrittoreStampa& m, const QString& cTitolo);
// Ends the page heading after the column captions: a rule under them, a blank line; the footer
// with the page number.
void ChiudiIntestazioneAnalisi(DescrittoreStampa& m);

struct OpzioniRiclassificato {
    bool lDettaglioConti = false;   // the accounts under each line
    bool lZero = false;             // also the accounts with both amounts 0
    QString cDataAttuale;           // dd/mm/yyyy
    QString cDataPrecedente;
};
// Each returns False when the job did not start or was stopped.
bool DescriviStampaRiclassificato(DescrittoreStampa& m, const DefinizioneProspetto& d, const ModelloGriglia& g,
                                  const OpzioniRiclassificato& o);
bool DescriviStampaIndici(DescrittoreStampa& m, const QList<RigaIndiceBilancio>& righe, const QString& cTitolo,
                          const QString& cDataAttuale, const QString& cDataPrecedente);
bool DescriviStampaRol(DescrittoreStampa& m, const QList<RigaRol>& righe);

} // namespace qv
