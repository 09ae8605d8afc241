/*
 * Ends a remote-support session that is already running, but only after the user agrees, and
 * starts the configured remote-support program or opens its alternative address. Both functions
 * read the settings again on every call.
 */
#include "maintenance/TeleAssistenza.h"

#include "core/kxAggiornamento.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/kxSistema.h"
#include "maintenance/Assistenza.h"
#include "platform/ApriDocumento.h"

namespace qv {

bool ChiudiSessioneTeleAssistenzaAttiva()
{
    const ImpostazioniTeleAssistenza imp = LeggiImpostazioniTeleAssistenza();
    // With no process name configured, or with that process not running, there is nothing to
    // close, so the caller may go on.
    if (imp.cProcesso.isEmpty() || !ProcessoAttivo(imp.cProcesso))
        return true;
    const QString cDomanda = QStringLiteral("È già attiva una sessione di TeamViewer.\r\n"
                                            "Verrà chiusa automaticamente e attivata la TeleAssistenza compatibile.\r\n"
                                            "Al riavvio del computer verrà ripristinata la situazione attuale.\r\n"
                                            "Vuoi continuare?");
    // Any answer other than yes returns false and leaves the running process alone.
    if (MostraMessaggio(cDomanda, msSINO | msDomanda, CAPTION_TELEASSISTENZA) != mrSI)
        return false;
    TerminaProcesso(imp.cProcesso);
    LasciaPassareEventi();
    return true;
}

bool AvviaTeleAssistenza(bool lAlternativa)
{
    const ImpostazioniTeleAssistenza imp = LeggiImpostazioniTeleAssistenza();
    // The flag picks exactly one target. If the chosen one is empty, a warning is shown and false
    // is returned, even when the other target is configured.
    const QString cObiettivo = lAlternativa ? imp.cIndirizzo : imp.cComando;
    if (cObiettivo.isEmpty()) {
        MostraMessaggio(QStringLiteral("Nessun programma di TeleAssistenza è configurato su questo computer."),
                        msOK | msAttenzione, CAPTION_TELEASSISTENZA);
        return false;
    }
    if (lAlternativa)
        ApriDocumentoAvvisando(cObiettivo, CAPTION_TELEASSISTENZA);
    else
        AvviatoreAggiornatoreCorrente().Avvia(cObiettivo, imp.aArgomenti);
    return true;
}

} // namespace qv
