#pragma once
// The tuples of the detail lists of the notes: temporary differences behind deferred taxes,
// shares issued by category with their totals, carrying amounts and fair values of financial
// fixed assets by group with the group totals, other financial instruments, the other reserves
// and their availability. The full and the abridged instance carry the same lines.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

#include <QStringList>

namespace qv {

// With 1 the deductible differences, 2 the taxable ones, 3 the excluded ones: every row, in ID
// order, over the year; the rates as ratios. Another number writes nothing.
void ScriviDifferenzeTemporanee(IstanzaXbrl& x, int nTipo, const QString& db = DB_ESERCIZIO);

// When the list has rows: the six totals, then one tuple per category. The opening holding is
// the closing holding of the previous year, in its context.
void ScriviAzioniEmesse(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);

// The totals of every group (ascending group order), then the detail tuples in group and ID
// order; the group enters the element names. Throws std::runtime_error for a row whose group
// cannot be part of an element name.
void ScriviDettagliFairValue(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);

void ScriviAltriStrumentiFinanziari(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);

// The rows of the detail of other reserves (schedule 221) and of their availability (222).
void ScriviVarieAltreRiserve(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);
void ScriviDisponibilitaVarieAltreRiserve(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);


} // namespace qv
