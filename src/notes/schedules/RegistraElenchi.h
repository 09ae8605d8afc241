#pragma once
// The host of the list schedules and registers: it opens a member's window from its
// definition with the parameters of the notes row or of the command.

#include "notes/schedules/HostFamiglie.h"

namespace qv {

HostFamiglia HostElenchi();

} // namespace qv
