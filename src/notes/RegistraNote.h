#pragma once
// The notes forms as the program reaches them: the macro pickers frmElencoMacro (command
// "ElencoMacro") and frmPianoContiCee (command "PianoContiCee"), opened there as ordinary
// windows, and frmElencoProspettiGenerici; the notes manager and its paragraph editor; the base
// paragraphs (frmParagrafiBaseNI, frmSchedaTestoBase, frmNotaIntegrativaTestiBase) and, in
// design mode, the tag catalogue browser frmNotaIntegrativaPersonalizzata.

namespace qv {

void RegistraNote();

} // namespace qv
