#include "balance/RegistraBilancio.h"

#include "balance/frmGestioneBilancio.h"
#include "shell/kxComandi.h"

namespace qv {

void RegistraBilancio()
{
    // The command key "GestioneBilancio" opens the form registered under this name.
    RegistraForm(QStringLiteral("frmGestioneBilancio"), [](QWidget* owner) { return new frmGestioneBilancio(owner); });
}

} // namespace qv
