#include "analysis/RegistraAnalisi.h"

namespace qv {

void RegistraAnalisi()
{
}

} // namespace qv
