#pragma once
// What the analysis library (statements and ratios) adds to the program (its forms and command
// actions). Called once after the application object exists.

namespace qv {

void RegistraAnalisi();

} // namespace qv
