#pragma once
// The three registers as the documents embed them: one RTF block per record, stored in the
// catalogue Macro under the register's code, and the preview document made of it. User texts
// are escaped, so a brace or a backslash typed in a name stays text.

#include "notes/schedules/MotoreElenchi.h"

#include <QString>

namespace qv {

// The fragment of the whole register (empty when it has no records).
QString ProspettoPartecipazioniRtf();
QString ProspettoSociRtf();
QString ProspettoLeasingRtf();
QString ProspettoRegistroRtf(Specie s);

// Renders the register of d again and stores it in Macro (and, for the leased assets, whether
// it has rows). Throws ErroreElenco when it could not be stored.
void AggiornaProspettoRegistro(const DefinizioneElenco& d);

// The preview document of a register: the stored fragment between a document's head and end.
QString DocumentoAnteprimaRegistro(const QString& cCodiceMacro);

} // namespace qv
