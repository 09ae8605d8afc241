#pragma once
// Registers the forms and commands of the XBRL subsystem with the shell.

namespace qv {

void RegistraXbrl();

} // namespace qv
