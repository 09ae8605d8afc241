#pragma once
// The reader of a sibling program's year archive, of the kind the file's first bytes tell.

#include "imports/ArchivioEsterno.h"

namespace qv {

// The archive file, read only, of the kind its first bytes tell (not its name): a Jet file is
// read by the Jet reader process (imports/ArchivioJet.h), an SQLite file is attached to the
// open connection cConnessione (ApriArchivioSqlite). Throws ErroreDatabase when the file cannot
// be read, is damaged, or is neither.
std::unique_ptr<ArchivioEsterno> ApriArchivioEsterno(const QString& cFile, const QString& cConnessione);

} // namespace qv
