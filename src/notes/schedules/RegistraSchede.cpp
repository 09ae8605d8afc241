#include "notes/schedules/RegistraSchede.h"

namespace qv {

void RegistraSchede() {}

} // namespace qv
