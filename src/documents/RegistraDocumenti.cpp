/*
 * Registers the forms of the documents library by name, each with a factory that creates the form
 * under the given owner widget. It also plugs three command actions: checking and generating the
 * notes tables, completing the four-row tables, and opening the notes document.
 */
#include "documents/RegistraDocumenti.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "documents/ProspettiGenera.h"
#include "documents/frmProspetti.h"
#include "documents/frmAnteprimaRTF.h"
#include "documents/frmCatalogoDocumenti.h"
#include "documents/frmNotaIntegrativaCreazione.h"
#include "documents/frmWizard.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"

namespace qv {

void RegistraDocumenti()
{
    RegistraForm(QStringLiteral("frmProspetti"), [](QWidget* owner) { return new frmProspetti(owner); });
    // The notes tables belong to the year in line.
    Azioni().VerificaGeneraProspetti = [](bool lNonChiedere) {
        if (!DittaInLinea().InLinea() || !DatabaseAperto(DB_ESERCIZIO)) {
            MostraMessaggio(QStringLiteral("Nessuna ditta in linea!"), msOK | msErrore, TITOLO_PROSPETTI);
            return false;
        }
        return VerificaGeneraProspetti(lNonChiedere);
    };
    // Unlike the check above, this action runs with no company or database test of its own.
    Azioni().CreaProspettiTripli = [] { return CreaProspettiTripli(); };
    RegistraForm(QStringLiteral("frmDocumentiStandard"), [](QWidget* owner) { return new frmDocumentiStandard(owner); });
    RegistraForm(QStringLiteral("frmElaborazioneDocumenti"), [](QWidget* owner) { return new frmElaborazioneDocumenti(owner); });
    RegistraForm(QStringLiteral("frmWizard"), [](QWidget* owner) { return new frmWizard(owner); });
    RegistraForm(QStringLiteral("frmAnteprimaRTF"), [](QWidget* owner) { return new frmAnteprimaRTF(owner); });
    RegistraForm(QStringLiteral("frmNotaIntegrativaCreazione"),
                 [](QWidget* owner) { return new frmNotaIntegrativaCreazione(owner); });
    Azioni().ApriNotaIntegrativa = ApriNotaIntegrativa;
}

} // namespace qv
