#pragma once
// Registers the support forms with the shell.

namespace qv {

void RegistraAssistenza();

} // namespace qv
