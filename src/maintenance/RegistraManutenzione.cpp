/*
 * Installs the data-folder dialog as start-up's folder chooser, then the backup and support
 * registrations.
 */
#include "maintenance/RegistraManutenzione.h"

#include "core/kxAvvio.h"
#include "maintenance/RegistraAssistenza.h"
#include "maintenance/RegistraCopieSicurezza.h"
#include "maintenance/frmLocalizzazioneArchivi.h"
#include "platform/kxFile.h"

namespace qv {

namespace {

// The data-folder dialog, as start-up asks for it.
class SceltaCartellaArchivi : public SceltaCartellaDati {
public:
    SceltaCartella Scegli(int, const QString& cPercorsoPrecedente) override
    {
        // An empty path from the dialog means cancelled and yields a default SceltaCartella;
        // otherwise the path gets its closing slash.
        const EsitoLocalizzazione e = MostraLocalizzazioneArchivi(cPercorsoPrecedente);
        if (e.cNuovoPercorso.isEmpty())
            return {};
        return {true, ConBarraFinale(e.cNuovoPercorso), e.lCreaStruttura};
    }
};

} // namespace

void RegistraManutenzione()
{
    // Static, so the pointer passed below stays valid for the program's life.
    static SceltaCartellaArchivi scelta;
    ImpostaSceltaCartellaDati(&scelta);
    RegistraCopieSicurezza();
    RegistraAssistenza();
}

} // namespace qv
