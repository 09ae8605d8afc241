#pragma once
// The notes table of the average number of employees ("Dipendenti", typed in, whole numbers)
// filled from the headcount schedule of the notes while it has no row: one row per category of
// the schedule with a figure in either year, captioned as the schedule's row, with the current
// and the previous average in whole numbers and their variation. Rows already in the table,
// typed or filled before, are never replaced.

#include "documents/ProspettiRtf.h"

#include <QList>
#include <QString>

namespace qv {

// The catalogue code of the table and the number of the headcount schedule.
inline const QString CODICE_PROSPETTO_DIPENDENTI = QStringLiteral("Dipendenti");
inline constexpr int SCHEDA_NUMERO_MEDIO = 91;

// The rows the schedule gives, in its order: each average rounded to a whole number (halves
// away from zero), the variation the difference of the two rounded figures; no row for a
// category that rounds to 0 in both years. Reads the tag catalogue (dbTabelle) and the notes
// values of the year in line. Throws ErroreDatabase.
QList<RigaProspetto> RigheDipendentiDaScheda();

// Writes those rows, the table's has-rows flag and its rendering when the catalogue holds the
// table (family 32) and it has no row; false when nothing was written. One transaction (a
// savepoint inside a caller's). Throws ErroreDatabase, and then nothing stays written.
bool CompilaProspettoDipendenti();

} // namespace qv
