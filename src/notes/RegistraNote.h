#pragma once
// The notes forms as the program reaches them: the macro pickers frmElencoMacro (command
// "ElencoMacro") and frmPianoContiCee (command "PianoContiCee"), opened there as ordinary
// windows, and frmElencoProspettiGenerici.

namespace qv {

void RegistraNote();

} // namespace qv
