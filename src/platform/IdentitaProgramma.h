#pragma once
// The identity of the running build of the program: the build id the linker wrote into the
// executable, which changes with any change to its code.

#include <QByteArray>

namespace qv {

// The build id of the running executable; empty when it has none.
QByteArray IdentitaProgramma();

} // namespace qv
