#pragma once
// The balance-sheet and profit-and-loss facts of the instance: one eur fact per chart line of
// the layout that has an element and a non-zero amount, for the current and the previous
// year, the zero facts of a few lines, and the difference between the value and the costs of
// production; in the abridged layout also the grouped items.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

#include <QStringList>

namespace qv {

// Appends the facts read from the year database open as cConnessione (BilancioUfficiale with
// the chart PianoContiCEE); the layout is the instance's (abridged or full). An empty amount
// counts as 0. Throws ErroreDatabase when a table cannot be read.
void ScriviValoriBilancio(IstanzaXbrl& istanza, const QString& cConnessione = DB_ESERCIZIO);

// The elements of the items the abridged layout groups (A.2+A.3, B.9.c+d+e, B.10.a+b+c,
// C.16.b+c), written beside their lines with their sum.
QStringList ElementiRaggruppatiAbbreviato();

} // namespace qv
