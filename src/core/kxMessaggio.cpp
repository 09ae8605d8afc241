/*
 * Carries a message to the installed handler through ParametriGlobali and brings the answer back
 * the same way. MostraMessaggio stores the four inputs, reads them back with
 * LeggiDatiFinestraMessaggio as the window does at load, and calls the handler; with no handler it
 * writes to standard error and answers with the set's default button. It then runs the unload
 * itself and returns the stored output. ApriDocumentoAvvisando wraps the current document opener
 * so that any failure, immediate or reported later, becomes a warning message.
 */
#include "core/kxMessaggio.h"

#include "platform/ApriDocumento.h"

#include "core/kxMessaggioLayout.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"

#include <cstdio>

namespace qv {

namespace {
// Empty until ImpostaGestoreMessaggi installs one; while it is empty, MostraMessaggio takes the
// standard-error path.
GestoreMessaggi g_gestore;

// A missing key gives a null QVariant, which toString and toInt read as the empty text and 0.
QVariant Parametro(const char* cChiave)
{
    const QString c = QString::fromLatin1(cChiave);
    return EsisteParametro(c) ? LeggiParametro(c) : QVariant();
}
} // namespace

int PulsantePredefinito(int nStile)
{
    const CodiceMessaggio c = DividiCodiceMessaggio(nStile);
    const auto set = PulsantiMessaggio(c.nPulsanti);
    // The default button is the first in tab order. For example, 260 (msSINO plus
    // msSecondoPulsante) gives set {SI, NO}, order {1, 0}, so mrNO.
    return set[OrdineTabulazioneMessaggio(c.nPulsanti, c.nPredefinito).first()].nRisultato;
}

DatiFinestraMessaggio LeggiDatiFinestraMessaggio()
{
    DatiFinestraMessaggio d;
    d.cMessaggio = Parametro(cChiaveMessaggio).toString();
    d.cTitolo = Parametro(cChiaveTitolo).toString();
    // Only the low 16 bits are kept, so the default-button bits above 255 survive.
    d.nCodice = Parametro(cChiaveParametri).toInt() & 0xFFFF;
    const int n = Parametro(cChiaveFontSize).toInt();
    // The default argument 0 therefore shows at size 12.
    d.nFontSize = (n >= 1 && n <= 255) ? n : 12;
    return d;
}

void ScaricaFinestraMessaggio(int nRisultato)
{
    const QString vuoto = QStringLiteral("");
    ImpostaParametro(QString::fromLatin1(cChiaveMessaggio), vuoto);
    ImpostaParametro(QString::fromLatin1(cChiaveTitolo), vuoto);
    ImpostaParametro(QString::fromLatin1(cChiaveParametri), vuoto);
    ImpostaParametro(QString::fromLatin1(cChiaveFontSize), vuoto);
    ImpostaParametro(QString::fromLatin1(cChiaveOutput), nRisultato);
}

int MostraMessaggio(const QString& cMessaggio, int nStile, const QString& cTitolo, int nFontSize)
{
    ImpostaParametro(QString::fromLatin1(cChiaveMessaggio), cMessaggio);
    ImpostaParametro(QString::fromLatin1(cChiaveTitolo), cTitolo);
    ImpostaParametro(QString::fromLatin1(cChiaveParametri), nStile);
    ImpostaParametro(QString::fromLatin1(cChiaveFontSize), nFontSize);

    // Read back rather than passed straight through, so the handler gets exactly what the window
    // would read: the code cut to 16 bits and the font size defaulted.
    const DatiFinestraMessaggio d = LeggiDatiFinestraMessaggio();
    int nRisultato;
    // No message under a wait window: it would stay unpainted below it.
    const AttesaSospesa sospesa;
    if (g_gestore) {
        nRisultato = g_gestore(d.cMessaggio, d.nCodice, d.cTitolo, d.nFontSize);
    } else {
        std::fprintf(stderr, "%s%s%s\n", qPrintable(d.cTitolo), d.cTitolo.isEmpty() ? "" : ": ",
                     qPrintable(d.cMessaggio));
        nRisultato = PulsantePredefinito(d.nCodice);
    }
    // The window has unloaded by now; a handler that is no window leaves the unload to us.
    ScaricaFinestraMessaggio(nRisultato);
    // Whatever nRisultato was, the caller gets only its low byte.
    return Parametro(cChiaveOutput).toInt() & 0xFF;
}

void ImpostaGestoreMessaggi(GestoreMessaggi gestore) { g_gestore = std::move(gestore); }

bool ApriDocumentoAvvisando(const QString& cDocumento, const QString& cTitolo)
{
    if (cDocumento.trimmed().isEmpty())
        return false;
    // Built once and used both as the late warning the opener may give during Apri and for a
    // failure it returns.
    const auto avvisa = [cDocumento, cTitolo](const QString& cMotivo) {
        MostraMessaggio(QStringLiteral("Impossibile aprire '") + cDocumento + u'\''
                            + (cMotivo.isEmpty() ? QString() : QStringLiteral(": ") + cMotivo) + u'.',
                        msAttenzione, cTitolo);
    };
    ApritoreDocumenti& a = ApritoreCorrente();
    a.avvisoTardivo = avvisa;
    const bool lAperto = a.Apri(cDocumento);
    // Cleared so the opener keeps no warning once this call is over.
    a.avvisoTardivo = nullptr;
    if (!lAperto)
        avvisa(a.cErrore);
    return lAperto;
}

} // namespace qv
