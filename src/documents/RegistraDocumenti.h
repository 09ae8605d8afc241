#pragma once
// What the documents library adds to the program (its forms and command actions). Called once
// after the application object exists.

namespace qv {

void RegistraDocumenti();

} // namespace qv
