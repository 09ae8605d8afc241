#include "notes/schedules/RegistraSchede.h"

#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/RegistraGriglia.h"

namespace qv {

void RegistraSchede()
{
    // No family engine is built yet: every family has the host that opens nothing.
    for (FamigliaScheda f : Famiglie())
        RegistraHostFamiglia(f, {});
    RegistraGriglie();
}

} // namespace qv
