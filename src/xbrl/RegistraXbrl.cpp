#include "xbrl/RegistraXbrl.h"

#include "shell/kxComandi.h"
#include "xbrl/frmCaricaTabellaTag.h"

namespace qv {

void RegistraXbrl()
{
    // The command key "CaricaTabellaTag" of the command table shows it.
    RegistraForm(QStringLiteral("frmCaricaTabellaTag"), [](QWidget* owner) { return new frmCaricaTabellaTag(owner); }, true);
}

} // namespace qv
