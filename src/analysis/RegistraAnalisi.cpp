#include "analysis/RegistraAnalisi.h"

#include "analysis/frmRendiconto.h"
#include "notes/schedules/RegistraGriglia.h"

namespace qv {

void RegistraAnalisi()
{
    RegistraFormGriglia(QStringLiteral("Rendiconto"), [](const AperturaMembro& a, bool lAperturaDaMenu, QWidget* owner) -> QWidget* {
        int nMetodo = SCHEDA_RENDICONTO_DIRETTO_NI;
        for (const ParametroApertura& p : a.aParametri)
            if (p.cNome == QLatin1String("Metodo"))
                nMetodo = p.vValore.toInt();
        return new frmRendiconto(nMetodo, lAperturaDaMenu, owner);
    });
}

} // namespace qv
