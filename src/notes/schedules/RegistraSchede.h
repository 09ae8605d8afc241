#pragma once
// The schedules as the program reaches them: the family hosts that open the schedules of the
// notes and, for a family whose engine is built, its members' forms under their names.

namespace qv {

void RegistraSchede();

} // namespace qv
