#include "analysis/RegistraAnalisi.h"

#include "analysis/frmRendiconto.h"
#include "notes/schedules/RegistraGriglia.h"

namespace qv {

void RegistraAnalisi()
{
    RegistraFormGriglia(QStringLiteral("Rendiconto"), [](const AperturaMembro& a, bool lAperturaDaMenu, QWidget* owner) -> QWidget* {
        return new frmRendiconto(MetodoApertura(a, SCHEDA_RENDICONTO_DIRETTO_NI), lAperturaDaMenu, owner);
    });
}

} // namespace qv
