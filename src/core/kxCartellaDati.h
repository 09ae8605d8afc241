#pragma once
// What the operations on the data folder share (companies, years, imports, maintenance): the
// one check point where tests inject a failure, the lookups in a folder without regard to case,
// the copy of a database file, renames and folders that either happen whole or fail with the
// system's reason, and the closing of connections left open by a failed step.

#include "core/kxDatabase.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace qv {

// A step of an operation that failed; its text is shown to the user.
struct ErroreOperazione : std::runtime_error {
    explicit ErroreOperazione(const QString& cDescrizione) : std::runtime_error(cDescrizione.toStdString()) {}
    QString Descrizione() const { return QString::fromStdString(what()); }
};

// Called at every named step of the operations; a test installs one that throws (or ends the
// process) at the step it wants to fail. Empty: nothing.
using PuntoControllo = std::function<void(const QString& cPasso)>;
void ImpostaPuntoControllo(PuntoControllo f);
const PuntoControllo& PuntoControlloCorrente();
void PassoOperazione(const QString& cPasso);
// The same for code that reports failures as false: false when the check point threw.
bool PassoRiuscito(const QString& cPasso);

// The existing entry of cCartella named cNome (any case), or cCartella & cNome when none.
QString FileInCartella(const QString& cCartella, const QString& cNome);
// A file or folder named like cNome is in cCartella (without regard to case).
bool EsisteVoce(const QString& cCartella, const QString& cNome);

// A consistent copy of the database cOrigine (which another connection may be using, and which
// a killed writer may have left with its journal) as cDestinazione: the engine writes the copy
// into "<cDestinazione>.copia", which then replaces cDestinazione in one rename. Nothing is left
// beside cDestinazione on failure. Throws ErroreOperazione with the engine's reason.
void CopiaDatabase(const QString& cOrigine, const QString& cDestinazione);
// The file opens as a database and its structure reads.
bool DatabaseLeggibile(const QString& cFile);

// Removes a set-aside folder with everything in it, trying again a few times (letting events
// through between tries); false when it is still there afterwards.
bool RimuoviCartella(const QString& cCartella);

// Creates the folder, failing when anything of that name is there already.
bool CreaCartellaEsclusiva(const QString& cCartella);

// Renames a file or folder in one step; on failure throws ErroreOperazione with the system's
// error ("(<number> <description>)").
void Rinomina(const QString& cDa, const QString& cA);

// Closes a connection or a recordset when open. Used on the way out of a failed operation, so a
// failure to close is not reported over the operation's own error.
void ChiudiSeAperto(const QString& cConnessione);
void ChiudiRecordsetSeAperto(const QString& cNome);

} // namespace qv
