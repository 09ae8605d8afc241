#pragma once
// What the maintenance library adds to the program: the data-folder dialog that start-up and
// the "ConfigurazioneRete" command ask for a folder, the backup wizard and the restore.
// Calling it again changes nothing.

namespace qv {

void RegistraManutenzione();

} // namespace qv
