/*
 * Registers the three support forms with the shell and installs the runner that builds a support
 * request's company archive.
 */
#include "maintenance/RegistraAssistenza.h"

#include "maintenance/Assistenza.h"
#include "maintenance/CopieSicurezza.h"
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
    // A request's company archive: the backup set of that company and the standard documents.
    ImpostaCopiaAssistenza([](const CopiaAssistenza& k) {
        // A backup titled with the sender, with no note, covering the standard documents and one
        // ticked company row.
        EseguiCopiaDiSicurezza(k.cMittente, k.cDestinazione, QString(), true, true, {{true, k.cCodice, k.cDescrizione}});
    });
}

} // namespace qv
