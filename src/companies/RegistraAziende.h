#pragma once
// What the companies library adds to the program: the forms of the company's data and the
// forms that open, create, delete and duplicate companies and years.

namespace qv {

void RegistraAziende();

} // namespace qv
