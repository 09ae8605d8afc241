#pragma once

namespace qv {

// The hand-over of a company from the accounting program at start-up and the balance form's
// imports from the sibling programs.
void RegistraImportazioni();

} // namespace qv
