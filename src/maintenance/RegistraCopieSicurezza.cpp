/*
 * Connects backup and restore to the shell: the wizard form, the restore picker and action, and
 * the start-up recovery of a restore cut short.
 */
#include "maintenance/RegistraCopieSicurezza.h"

#include "core/kxAvvio.h"
#include "maintenance/CopieSicurezza.h"
#include "maintenance/frmSceltaCopia.h"
#include "maintenance/frmWizardBackup.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"

namespace qv {

void RegistraCopieSicurezza()
{
    RegistraForm(QStringLiteral("frmWizardBackup"), [](QWidget* owner) { return new frmWizardBackup(owner); });
    // Static, so the picker passed by address outlives every restore.
    static SceltaRipristinoFinestra scelta;
    ImpostaSceltaRipristino(&scelta);
    Azioni().RipristinaCopiaDiSicurezza = [] { RipristinaCopiaDiSicurezza(); };
    AggiungiRipresaAvvio(RiprendiRipristinoInterrotto);
}

} // namespace qv
