/*
 * Sets up a print engine on the form and output, then passes the options' detail, zero and date
 * fields to DescriviStampaRiclassificato.
 */
#include "analysis/StampaRiclassificato.h"

#include "stampa/MotoreStampa.h"

namespace qv {

bool StampaRiclassificato(const DefinizioneProspetto& d, const ModelloGriglia& g, const OpzioniStampaRiclassificato& o)
{
    MotoreStampa m;
    m.FormProprietario(o.pForm);
    m.Uscita(o.uscita);
    return DescriviStampaRiclassificato(m, d, g, {o.lDettaglioConti, o.lZero, o.cDataAttuale, o.cDataPrecedente});
}

} // namespace qv
