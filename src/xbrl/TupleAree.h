#pragma once
// The tuples of the lists by geographic area and by category: receivables of current assets,
// receivables of financial fixed assets and payables by area, revenue by area and by category
// of activity. Each row of a list is one tuple; no list writes a total of its own.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

#include <QStringList>

namespace qv {

// The three area lists share one rule: an abridged instance first carries the abridged tuple
// (area and abridged total) of every row whose abridged total is not zero; every instance then
// carries the full tuple (area, each category, full total) of every row whose full total is not
// zero. ID order within each step; every fact at the end of the year.
void ScriviCreditiCircolanteArea(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);
void ScriviCreditiImmobilizzatiArea(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);
void ScriviDebitiArea(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);

// With 1 the revenue by area, with 2 by category of activity: every row, zero included, in ID
// order, over the year. Another number writes nothing.
void ScriviRicaviVendite(IstanzaXbrl& x, int nTipo, const QString& db = DB_ESERCIZIO);

} // namespace qv
