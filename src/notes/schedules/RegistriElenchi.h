#pragma once
// The three registers as the documents embed them: one RTF block per record, stored in the
// catalogue Macro under the register's code, and the preview document made of it. User texts
// are escaped, so a brace or a backslash typed in a name stays text.

#include "core/kxNomiDatabase.h"
#include "notes/schedules/DefinizioniElenchi.h"

#include <QString>

namespace qv {

// The fragment of the whole register of the year database db (empty when it has no records).
QString ProspettoPartecipazioniRtf(const QString& db = DB_ESERCIZIO);
QString ProspettoSociRtf(const QString& db = DB_ESERCIZIO);
QString ProspettoLeasingRtf(const QString& db = DB_ESERCIZIO);
QString ProspettoRegistroRtf(Specie s, const QString& db = DB_ESERCIZIO);

// Renders the register of d again and stores it in Macro of db (and, for the leased assets,
// whether it has rows). Throws ErroreDatabase when it could not be stored.
void ScriviProspettoRegistro(const DefinizioneElenco& d, const QString& db);

// The preview document of a register: the stored fragment between a document's head and end.
QString DocumentoAnteprimaRegistro(const QString& cCodiceMacro);

} // namespace qv
