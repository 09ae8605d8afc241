/*
 * Opens the detail page for a notes row and returns its new confirmation mark. AperturaDellaRiga
 * turns the row into a schedule number, member, parameters and row value. ApriSchedaDettaglio
 * dispatches on nTipoTag: 1 and 2 open the modal text form, 3 opens the member page, and any other
 * value opens nothing. A nullopt result means there is no mark to report; otherwise the mark is
 * written back only when it changed.
 */
#include "notes/AperturaSchede.h"

#include "core/kxMessaggio.h"
#include "core/mConfermaScheda.h"
#include "notes/ElementiAstratti.h"
#include "shell/kxComandi.h"

#include <QObject>

namespace qv {

namespace {

const QString NON_DISPONIBILE = QStringLiteral("Opzione non disponibile in questa versione!");
const QString DA_BILANCIO = QStringLiteral(
    "Questa voce è del tipo \r\nValore di inizio anno\r\nVariazioni dell'anno\r\nValore di fine anno\r\n"
    "I valori saranno prelevati dal Bilancio (se presenti) e saranno automaticamente inseriti nel file XBRL");

const QString TITOLO_SENZA_TESTO =
    QStringLiteral("Questa voce è un titolo della tassonomia XBRL e non può contenere un testo.");

// The two function types whose values come from the balance sheet; for them a page that cannot
// open is explained rather than reported as an error.
bool DaBilancio(int n) { return n == 1 || n == 101; }

} // namespace

AperturaMembro AperturaDellaRiga(const RigaApertura& riga)
{
    AperturaMembro a;
    a.nScheda = riga.lAbbreviato ? SchedaAbbreviata(riga.nTipoFunzione) : riga.nTipoFunzione;
    a.lConDati = riga.lConferma;
    const VoceApertura* v = VoceAperturaScheda(a.nScheda);
    a.membro = v ? MembroDiNome(v->cMembro) : nullptr;
    // Without a member the result keeps empty parameters and an empty row value.
    if (!a.membro)
        return a;
    // The voice's own parameters come first, then those derived from the row's tag.
    a.aParametri = v->aParametri + a.membro->ParametriDelTag(riga.cTagTo);
    switch (a.membro->valore) {
    case ValoreRiga::CodiceCee:
        a.cValoreRiga = riga.cOldCodiceCee;
        break;
    case ValoreRiga::Tag:
        a.cValoreRiga = riga.cTagTo;
        break;
    case ValoreRiga::Nessuno:
        break;
    }
    return a;
}

std::optional<bool> ApriSchedaDettaglio(const RigaApertura& riga, QWidget* owner, const QString& cTitolo)
{
    bool lNuova = riga.lConferma;
    if ((riga.nTipoTag == 1 || riga.nTipoTag == 2) && ElementoAstratto(riga.cTagTo)) {
        // A title of the taxonomy holds no text: no fact may stand on it.
        MostraMessaggio(TITOLO_SENZA_TESTO, msInformazione, cTitolo);
        return std::nullopt;
    } else if (riga.nTipoTag == 1 || riga.nTipoTag == 2) {
        // Set before the form opens and read back after it closes, so the form reports the new
        // mark through this shared value.
        SchedaConDati() = riga.lConferma;
        const QString cCaption = riga.nTipoTag == 1 ? QStringLiteral("Introduzione") : QStringLiteral("Commento");
        const QString cDescrizione = riga.cDescrizione.trimmed();
        const bool lAperto = MostraFormModale(QStringLiteral("frmSchedaTesto"), owner, [&](QObject* f) {
            f->setProperty("cDesTesto", cDescrizione);
            f->setProperty("cTagToTesto", riga.cTagTo);
            f->setProperty("cCorCaption", cCaption);
        });
        if (!lAperto)
            MostraMessaggio(NON_DISPONIBILE, msErrore, cTitolo);
        lNuova = SchedaConDati();
    } else if (riga.nTipoTag == 3) {
        const int n = riga.nTipoFunzione;
        const AperturaMembro apertura = AperturaDellaRiga(riga);
        // The pages that store notes values read the number of the schedule open.
        NumeroSchedaAperta() = apertura.nScheda;
        const std::optional<bool> lDati = ApriMembro(apertura, owner);
        if (!lDati)
            MostraMessaggio(DaBilancio(n) ? DA_BILANCIO : NON_DISPONIBILE, DaBilancio(n) ? msInformazione : msErrore, cTitolo);
        // Function types up to 1 never report a mark, even when the page opened.
        if (n <= 1)
            return std::nullopt;
        // Falls back to the row's own mark when the page returned nothing.
        lNuova = lDati.value_or(riga.lConferma);
    } else {
        return std::nullopt;
    }

    // Stored as soon as it changes, and only then: a mark written meanwhile by another form
    // stays unless this opening changed it.
    if (lNuova != riga.lConferma && !riga.cTagTo.isEmpty())
        ScriviConfermaNI(riga.cTagTo, lNuova);
    return lNuova;
}

} // namespace qv
