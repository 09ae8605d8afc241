#pragma once
// Version texts (major.minor.revision) and their comparable twelve-digit form.

#include <QString>

namespace qv {

// The running program's version, "major.minor.revision" without leading zeros.
QString VersioneProgramma();

// The first three parts of cVersione, each written with at least four digits, joined:
// plain string comparison of two results orders the versions. An empty cVersione stands
// for the running version and is replaced by it.
QString VersioneConfrontabile(QString& cVersione);
QString VersioneConfrontabile(const QString& cVersione);

} // namespace qv
