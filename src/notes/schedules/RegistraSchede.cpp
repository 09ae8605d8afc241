#include "notes/schedules/RegistraSchede.h"

#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/frmSchedaValori.h"

namespace qv {

void RegistraSchede()
{
    // A family whose engine is not built yet has the host that opens nothing.
    for (FamigliaScheda f : Famiglie())
        RegistraHostFamiglia(f, {});
    RegistraHostFamiglia(FamigliaScheda::PaginaValori, HostPaginaValori());
}

} // namespace qv
