/*
 * Registers the shell's forms by name, each with a factory that takes the owner widget, and fills
 * the dispatcher's shared action table with calls into the company-in-line, configuration, notes
 * and update code. Some factories also give the new form a callback: the about box and the
 * documents form open addresses through ApriDocumentoAvvisando, and the update warning stores the
 * user's answer when it closes. Migrations are installed before any of this.
 */
#include "shell/RegistraShell.h"

#include "core/kxAggiornamento.h"
#include "core/kxAvvio.h"
#include "core/kxMessaggio.h"
#include "core/kxMigrazioni.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "platform/ApriDocumento.h"
#include "shell/frmAbout.h"
#include "shell/frmAvvertenzaAggiornamento.h"
#include "shell/frmProprieta.h"
#include "shell/frmProveSviluppo.h"
#include "shell/kxAvvioProgramma.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"

namespace qv {

void RegistraShell()
{
    InstallaMigrazioni();

    RegistraForm(QStringLiteral("frmAbout"), [](QWidget* owner) -> QWidget* {
        auto* f = new frmAbout(owner);
        // The box then opens its web and mail links through ApriDocumentoAvvisando instead of its
        // fallback with QDesktopServices.
        f->ImpostaApriIndirizzo([](const QString& c) { ApriDocumentoAvvisando(c); });
        return f;
    });
    RegistraForm(QStringLiteral("frmProprieta"), [](QWidget* owner) -> QWidget* { return new frmProprieta(owner); });
    RegistraForm(
        QStringLiteral("frmAggiornaDocumenti"),
        [](QWidget* owner) -> QWidget* {
            auto* f = new frmAggiornaDocumenti(owner);
            f->ImpostaApriDocumento([](const QString& c) { ApriDocumentoAvvisando(c); });
            return f;
        },
        true);
    RegistraForm(QStringLiteral("frmCreazionePersonalizzata"),
                 [](QWidget* owner) -> QWidget* { return new frmCreazionePersonalizzata(owner); }, true);
    // The advice before a manual update hands the user's choice to the dispatcher when it closes.
    RegistraForm(QStringLiteral("frmAvvertenzaAggiornamento"), [](QWidget* owner) -> QWidget* {
        auto* f = new frmAvvertenzaAggiornamento(owner);
        // The connection lives as long as the form. The answer is copied whenever the form
        // finishes, whether accepted or rejected.
        QObject::connect(f, &QDialog::finished, f,
                         [f] { AggiornamentoConfermato() = f->AggiornamentoConfermato(); });
        return f;
    });

    // Azioni returns the shared table by reference, so these assignments are what the dispatcher
    // will call.
    AzioniComandi& a = Azioni();
    a.ChiudiDittaInLinea = [](bool lAzzera) { ChiudiDittaInLinea(lAzzera); };
    a.ImpostaDittaInLinea = [](const QString& c, const QString& e) { ImpostaDittaInLinea(c, e); };
    a.CaricaDittaInLinea = [](bool lMessaggi) { return CaricaDittaInLinea(lMessaggi); };
    // Only a Termina result closes the program; any other outcome simply returns.
    a.ConfiguraArchivi = [](bool lPrimoAvvio) {
        if (ConfiguraArchivi(lPrimoAvvio) == EsitoConfigurazione::Termina)
            ChiudiProgramma();
    };
    a.CreaNoteTecniche = [](const QString& cCartella) { CreaNoteTecniche(cCartella); };
    // The update's result is handed back to the dispatcher unchanged.
    a.AggiornaProgramma = [](const QString& cSuffisso) { return AggiornaProgramma(cSuffisso); };
}

} // namespace qv
