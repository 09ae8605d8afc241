#pragma once
// What the companies library adds to the program: the forms that open, create, delete and
// duplicate companies and years. Calling it again changes nothing.

namespace qv {

void RegistraAziende();

} // namespace qv
