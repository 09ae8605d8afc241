#include "companies/RegistraAziende.h"

#include "companies/frmAziendaDatiAnagrafici.h"
#include "companies/frmAziendaDatiCee.h"
#include "companies/frmTipoElenco.h"
#include "shell/kxComandi.h"

namespace qv {

void RegistraAziende()
{
    RegistraForm(QStringLiteral("frmAziendaDatiAnagrafici"),
                 [](QWidget* owner) { return new frmAziendaDatiAnagrafici(owner); });
    RegistraForm(QStringLiteral("frmAziendaDatiCee"), [](QWidget* owner) { return new frmAziendaDatiCee(owner); });
    for (const char* c : {"frmTipoSede", "frmTipoMansione", "frmAteco2007"}) {
        const QString cNome = QLatin1String(c);
        RegistraForm(cNome, [cNome](QWidget* owner) { return new frmTipoElenco(cNome, owner); });
    }
}

} // namespace qv
