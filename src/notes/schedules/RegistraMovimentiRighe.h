#pragma once
// The hosts of the movement schedules and of the line schedules.

namespace qv {

void RegistraHostMovimentiRighe();

} // namespace qv
