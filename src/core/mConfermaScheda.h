#pragma once
// The confirmation marks of the notes: whether a schedule holds data, the flag a schedule form
// or the paragraph editor leaves for the notes manager, and the mark kept in NIConferma under
// each tag.

#include "core/kxNomiDatabase.h"
#include <QString>

namespace qv {

// The schedule number of the last schedule opened from the notes (0 before the first).
int& NumeroSchedaAperta();
// Whether the schedule or paragraph just closed holds data; read by the notes manager after
// the form has closed.
bool& SchedaConDati();

// Whether schedule nScheda holds a value in NIUfficiale: an amount of either year not zero, or a
// non-empty text. Schedule 60 counts its rows of 61 too, 62 those of 63. Throws ErroreDatabase.
bool SchedaHaDati(int nScheda, const QString& cConnessione = DB_ESERCIZIO);

// Sets SchedaConDati from the rows of schedule NumeroSchedaAperta.
void VerificaDatiScheda(const QString& cConnessione = DB_ESERCIZIO);

// Stores lConferma as the mark of cTag (the NIConferma row is added when missing).
void ScriviConfermaNI(const QString& cTag, bool lConferma, const QString& cConnessione = DB_ESERCIZIO);

// Adds a NIConferma row, not confirmed, for cTag when it has none; an existing row stays.
void AggiungiConfermaNI(const QString& cTag, const QString& cConnessione = DB_ESERCIZIO);

// The mark stored for cTag (false when it has no row).
bool ConfermaNI(const QString& cTag, const QString& cConnessione = DB_ESERCIZIO);

// Sets the mark of cTag to whether schedule nScheda holds data (SchedaHaDati); SchedaConDati
// is left alone. A failing statement throws ErroreDatabase.
void AggiornaConfermaScheda(int nScheda, const QString& cTag, const QString& cConnessione = DB_ESERCIZIO);

} // namespace qv
