#pragma once
// The tuples from the registers: the dates of the last approved accounts of the entity that
// directs and coordinates the company, the holdings in subsidiaries and associates with the
// total of their carrying amounts, the shareholder loans with the total of their subordinated
// parts. The full and the abridged instance carry the same lines.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

#include <QStringList>

namespace qv {

// With 97 (its balance sheet) or 98 (its profit and loss account): when the schedule holds a
// value other than zero, the dates of the last and of the previous approved accounts: those
// stored for the schedule, else the end of the year in line and the day before its start.
// Another number writes nothing.
void ScriviDateUltimoBilancioApprovato(IstanzaXbrl& x, int nNumeroScheda, const QString& db = DB_ESERCIZIO);

// With 1 the subsidiaries, with 2 the associates: the total of the carrying amounts, then one
// tuple per holding in ID order; nothing when the register has none of the kind.
void ScriviPartecipazioni(IstanzaXbrl& x, int nTipo, const QString& db = DB_ESERCIZIO);

// The total of the subordinated parts, then one tuple per loan in order number order; nothing
// for an empty register.
void ScriviFinanziamentiSoci(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);

// The names of the four dates; one of them by schedule (97, 98) and account.
QStringList ElementiDateUltimoBilancioApprovato();
QString ElementoDataUltimoBilancio(int nNumeroScheda, bool lPrecedente);

} // namespace qv
