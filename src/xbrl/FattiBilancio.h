#pragma once
// The balance-sheet and profit-and-loss facts of the instance: one eur fact per chart line of
// the layout that has an element and a non-zero amount, for the current and the previous
// year, the zero facts of a few lines, and the difference between the value and the costs of
// production.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

namespace qv {

// Appends the facts read from the year database open as cConnessione (BilancioUfficiale with
// the chart PianoContiCEE); the layout is the instance's (abridged or full). An empty amount
// counts as 0. Throws ErroreDatabase when a table cannot be read.
void ScriviValoriBilancio(IstanzaXbrl& istanza, const QString& cConnessione = DB_ESERCIZIO);

} // namespace qv
