#include "notes/schedules/RegistraSchede.h"

#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/RegistraElenchi.h"
#include "notes/schedules/RegistraMovimentiRighe.h"
#include "notes/schedules/frmSchedaValori.h"
#include "notes/schedules/RegistraGriglia.h"

namespace qv {

void RegistraSchede()
{
    // Families whose engine is not built yet have the host that opens nothing.
    for (FamigliaScheda f : Famiglie())
        RegistraHostFamiglia(f, {});
    RegistraHostFamiglia(FamigliaScheda::Elenco, HostElenchi());
    RegistraHostMovimentiRighe();
    RegistraHostFamiglia(FamigliaScheda::PaginaValori, HostPaginaValori());
    RegistraGriglie();
}

} // namespace qv
