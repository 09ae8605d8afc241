#pragma once
// What the shell library adds to the program: its forms and the dispatcher's actions it
// provides (company in line, data folder, technical notes, manual update). The program and
// the tests call it once; calling it again changes nothing.

namespace qv {

void RegistraShell();

} // namespace qv
