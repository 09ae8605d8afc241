#pragma once
// The print of a reclassified statement (DescriviStampaRiclassificato) sent to the preview, a
// printer or a PDF file.

#include "analysis/StampeAnalisi.h"
#include "stampa/AmbienteStampa.h"

class QWidget;

namespace qv {

struct OpzioniStampaRiclassificato {
    bool lDettaglioConti = false;   // the accounts under each line
    bool lZero = false;             // also the accounts with both amounts 0
    QString cDataAttuale;           // dd/mm/yyyy
    QString cDataPrecedente;
    UscitaStampa uscita = UscitaStampaPredefinita();
    QWidget* pForm = nullptr;
};

// False when the job did not start or the user stopped it.
bool StampaRiclassificato(const DefinizioneProspetto& d, const ModelloGriglia& m, const OpzioniStampaRiclassificato& o);

} // namespace qv
