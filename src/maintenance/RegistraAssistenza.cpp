#include "maintenance/RegistraAssistenza.h"

#include "maintenance/frmElencoTutorial.h"
#include "maintenance/frmServizioAssistenza.h"
#include "maintenance/frmTeleAssistenza.h"
#include "shell/kxComandi.h"

namespace qv {

void RegistraAssistenza()
{
    RegistraForm(QStringLiteral("frmServizioAssistenza"), [](QWidget* owner) { return new frmServizioAssistenza(owner); });
    RegistraForm(QStringLiteral("frmTeleAssistenza"), [](QWidget*) { return new frmTeleAssistenza(nullptr); });
    RegistraForm(QStringLiteral("frmElencoTutorial"), [](QWidget*) { return new frmElencoTutorial(nullptr); });
}

} // namespace qv
