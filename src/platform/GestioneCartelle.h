#pragma once
// Folder services.

#include <QString>

namespace qv {

// Creates the folder cPercorso and every missing parent folder; existing folders are found
// without regard to case, so no second folder differing only in case is made. True when the
// folder exists afterwards.
bool CreaPercorso(const QString& cPercorso);

} // namespace qv
