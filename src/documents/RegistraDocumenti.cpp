#include "documents/RegistraDocumenti.h"

namespace qv {

void RegistraDocumenti()
{
}

} // namespace qv
