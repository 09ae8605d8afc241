#pragma once

namespace qv {

// Registers the company forms with the shell, so that the command keys reach them.
void RegistraAziende();

} // namespace qv
