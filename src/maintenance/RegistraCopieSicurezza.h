#pragma once
// Backup and restore as the program reaches them: the wizard frmWizardBackup (command
// "CopiaDiSicurezza") and the restore (command "RipristinoCopia") with its picker.

namespace qv {

void RegistraCopieSicurezza();

} // namespace qv
