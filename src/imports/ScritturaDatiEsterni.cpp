/*
 * Writes an export's accounts, matched against the connection's chart, inside one transaction. A
 * throw before Conferma leaves the transaction unconfirmed, and the result carries the accounts
 * that were not placed.
 */
#include "imports/DatiEsterniXml.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxCartellaDati.h"
#include "core/kxTransazione.h"

namespace qv {

EsitoContiImportati ScriviDatiEsterni(const EsportazioneLetta& e, const QString& cConnessione)
{
    Transazione t(cConnessione);
    const EsitoContiImportati esito =
        ScriviContiImportati(LeggiContiDatiEsterni(e, LeggiPianoConti(cConnessione)), {cConnessione, QString(), QString()});
    PassoOperazione(QStringLiteral("CaricaDatiEsterni.Bilancio"));
    t.Conferma();
    return esito;
}

} // namespace qv
