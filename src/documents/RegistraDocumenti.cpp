#include "documents/RegistraDocumenti.h"

#include "documents/frmAnteprimaRTF.h"
#include "documents/frmCatalogoDocumenti.h"
#include "documents/frmNotaIntegrativaCreazione.h"
#include "documents/frmWizard.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"

namespace qv {

void RegistraDocumenti()
{
    RegistraForm(QStringLiteral("frmDocumentiStandard"), [](QWidget* owner) { return new frmDocumentiStandard(owner); });
    RegistraForm(QStringLiteral("frmElaborazioneDocumenti"), [](QWidget* owner) { return new frmElaborazioneDocumenti(owner); });
    RegistraForm(QStringLiteral("frmWizard"), [](QWidget* owner) { return new frmWizard(owner); });
    RegistraForm(QStringLiteral("frmAnteprimaRTF"), [](QWidget* owner) { return new frmAnteprimaRTF(owner); });
    RegistraForm(QStringLiteral("frmNotaIntegrativaCreazione"),
                 [](QWidget* owner) { return new frmNotaIntegrativaCreazione(owner); });
    Azioni().ApriNotaIntegrativa = ApriNotaIntegrativa;
}

} // namespace qv
