#include "xbrl/RegistraXbrl.h"

#include "shell/kxComandi.h"
#include "xbrl/frmCaricaTabellaTag.h"
#include "xbrl/frmGenerazioneXBRL.h"

namespace qv {

void RegistraXbrl()
{
    // The command key "CaricaTabellaTag" of the command table shows it.
    RegistraForm(QStringLiteral("frmCaricaTabellaTag"), [](QWidget* owner) { return new frmCaricaTabellaTag(owner); }, true);
    // The command key "GenerazioneXBRL" shows it; the command table asks for a company in line.
    RegistraForm(QStringLiteral("frmGenerazioneXBRL"), [](QWidget* owner) { return new frmGenerazioneXBRL(owner); });
}

} // namespace qv
