/*
 * Holds what the XBRL generation form decides without a window, and the generation itself.
 * GeneraFileXbrl runs a fixed chain: MotivoIstanzaNonGenerabile refuses a year without a tax code,
 * AssemblaIstanzaXbrl builds the text in memory, ControllaStruttura checks what the assembly
 * recorded, and only then are the bytes written. Each failure stops the chain and ends up in one
 * EsitoGenerazioneXbrl. The message builders turn that result into text, sharing the CRLF break
 * and the MAX_RILIEVI cap.
 */
#include "xbrl/GenerazioneXbrl.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"
#include "platform/RegistroSistema.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace qv {

namespace {

// The line break every message built here uses.
const QString CRLF = QStringLiteral("\r\n");

// Findings listed in a message at most; the rest are counted.
constexpr int MAX_RILIEVI = 15;

// True when the schedule has a row with a tag and either a nonzero amount of either year or a
// nonblank text; LIMIT 1 stops at the first one. In SQL a NULL amount compares as not true, so a
// row whose amounts are both NULL counts only through Stringa, and automatic rows at zero do not
// count.
bool SchedaConValori(const QString& db, int nScheda)
{
    const QString rs = QStringLiteral("rsRendicontoXbrl");
    GuardiaRecordset g(rs);
    // An open failure becomes ErroreDatabase, the one exception type callers catch for tables they
    // cannot read.
    if (!ApriRecordsetParametri(db,
                                QStringLiteral("SELECT ID FROM NIUfficiale WHERE NumeroScheda = ? AND ifnull(CodTagTo, '') <> ''"
                                               " AND (Importo <> 0 OR ImportoPrec <> 0 OR ifnull(Stringa, '') <> '') LIMIT 1"),
                                adOpenStatic, adLockReadOnly, rs, false, {nScheda}))
        throw ErroreDatabase(0, QStringLiteral("Impossibile leggere i valori della nota integrativa"));
    return !colRecordset(rs).Eof();
}

} // namespace

// Two queries, the indirect schedule first; if either throws, no result is returned.
RendicontiPresenti LeggiRendicontiPresenti(const QString& db)
{
    RendicontiPresenti r;
    r.lIndiretto = SchedaConValori(db, SCHEDA_RENDICONTO_INDIRETTO);
    r.lDiretto = SchedaConValori(db, SCHEDA_RENDICONTO_DIRETTO);
    return r;
}

// Example: company "A1" and year "E1" give "A1-E1". No extension is added and no character is
// checked here.
QString NomeFileXbrlProposto(const QString& cDittaCodice, const QString& cEsercizioCodice)
{
    return cDittaCodice + u'-' + cEsercizioCodice;
}

// Only full accounts with neither statement ask: (false, false, false) asks, while (false, true,
// false) and any abridged case do not.
bool ChiedereRendiconto(bool lAbbreviato, bool lIndiretto, bool lDiretto)
{
    return !lAbbreviato && !lIndiretto && !lDiretto;
}

QString DomandaRendiconto()
{
    return QStringLiteral("Il Rendiconto Finanziario è obbligatorio nelle istanze in formato esteso.") + CRLF + CRLF
        + QStringLiteral("Vuoi continuare comunque?");
}

// The checks run in order and the first reason wins: blank name, then each character from left to
// right, then the dot names. Example: "a:b" stops at ':' and names that character.
QString MotivoNomeFileXbrlNonValido(const QString& cNome)
{
    if (cNome.trimmed().isEmpty())
        return QStringLiteral("Indicare il nome del file.");
    static const QString vietati = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : cNome) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("Il nome del file non può contenere caratteri di controllo.");
        if (vietati.contains(c))
            return QStringLiteral("Il nome del file non può contenere il carattere \"%1\".").arg(c);
    }
    // Reached only when every character passed. "..x" is refused here, while "a..b" and ".x" pass.
    if (cNome == QLatin1String(".") || cNome.startsWith(QLatin1String("..")))
        return QStringLiteral("Il nome del file non può essere \".\" né iniziare con \"..\".");
    return QString();
}

// Nothing is also returned for a file that opens but holds no schema reference in its first 64
// KiB, because only that prefix is decoded.
std::optional<bool> FormatoIstanzaEsistente(const QString& cPercorso)
{
    QFile f(cPercorso);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The schema reference stands among the first lines, after the namespaces.
    static const QRegularExpression schema(QStringLiteral("itcc-ci-(abb|ese)-[0-9]{4}-[0-9]{2}-[0-9]{2}\\.xsd"));
    const QRegularExpressionMatch m = schema.match(QString::fromUtf8(f.read(64 * 1024)));
    if (!m.hasMatch())
        return std::nullopt;
    // The first match in the text decides: "abb" gives true, "ese" gives false.
    return m.captured(1) == QLatin1String("abb");
}

// lAbbreviata is the layout about to be written, and the file is described as holding the opposite
// one.
QString DomandaSostituzioneIstanza(const QString& cNomeFile, bool lAbbreviata)
{
    const auto formato = [](bool l) { return l ? QStringLiteral("ABBREVIATO") : QStringLiteral("ESTESO"); };
    return QStringLiteral("Il file %1 contiene l'istanza del bilancio in formato %2.\r\n"
                          "Vuoi sostituirlo con l'istanza del bilancio in formato %3?")
        .arg(cNomeFile, formato(!lAbbreviata), formato(lAbbreviata));
}

QString MotivoIstanzaNonGenerabile(const QString& db)
{
    // Only the first DatiDitta row by rowid is read. No row, or a tax code that is blank after
    // trimming, gives the reason. The query may throw ErroreDatabase.
    const auto r = LeggiPrimaRiga(db, QStringLiteral("SELECT CodiceFiscale FROM DatiDitta ORDER BY rowid LIMIT 1"));
    if (r && !r->Testo(QStringLiteral("CodiceFiscale")).trimmed().isEmpty())
        return {};
    return QStringLiteral("Manca il codice fiscale dell'azienda: il registro delle imprese non accetta un'istanza senza "
                          "codice fiscale.")
        + CRLF + QStringLiteral("Indicarlo nei dati anagrafici dell'azienda, poi generare il file.");
}

EsitoGenerazioneXbrl GeneraFileXbrl(const QString& cPercorso, const ParametriIstanza& p,
                                    const std::function<bool(const QString&)>& elementoNoto, const QString& db)
{
    // e starts in the Errore state, so every early return reports an error unless a later step
    // sets another state.
    EsitoGenerazioneXbrl e;
    std::optional<IstanzaXbrl> x;
    // The refusal check and the assembly share the try, so a database error in either ends up in
    // cErrore. Warnings appended to e.aAvvisi before a throw stay in e.
    try {
        e.cErrore = MotivoIstanzaNonGenerabile(db);
        if (!e.cErrore.isEmpty())
            return e;
        // x is an optional because the instance is built only inside the try and is used after it.
        x = AssemblaIstanzaXbrl(p, db, &e.aAvvisi);
    } catch (const ErroreDatabase& x) {
        e.cErrore = x.Descrizione();
        return e;
    } catch (const std::exception& x) {
        e.cErrore = QString::fromUtf8(x.what());
        return e;
    }
    // The check reads what the assembly kept of the text as it wrote it, not the text again.
    const EsitoControlloIstanza c = ControllaStruttura(x->Struttura(), elementoNoto);
    // A failed check returns before any write, so the existing file is left as it was. The
    // findings go to aRilievi, not to cErrore.
    if (!c.Valida()) {
        e.nStato = EsitoGenerazioneXbrl::ControlloFallito;
        e.aRilievi = c.aErrori;
        return e;
    }
    // On a write failure the state stays Errore, with the reason put in cErrore by the write.
    if (!ScriviFileIstanza(cPercorso, x->TestoUtf8(), &e.cErrore))
        return e;
    e.nStato = EsitoGenerazioneXbrl::Scritto;
    return e;
}

QString MessaggioSuccessoXbrl(const QString& cCartella)
{
    return QStringLiteral("File generato con successo in ") + CRLF + cCartella + CRLF
        + QStringLiteral("Vuoi validarlo o visualizzarlo?");
}

QString MessaggioErroreXbrl(const EsitoGenerazioneXbrl& e)
{
    // Every state other than ControlloFallito is shown as an error, with cErrore in brackets.
    if (e.nStato != EsitoGenerazioneXbrl::ControlloFallito)
        return QStringLiteral("Errore nella generazione del file!") + CRLF + u'(' + e.cErrore + u')';
    QString c = QStringLiteral("Il file non è stato generato: il controllo dell'istanza ha trovato %1 errori.")
                    .arg(e.aRilievi.size());
    // A single finding gets its own singular sentence in place of the count.
    if (e.aRilievi.size() == 1)
        c = QStringLiteral("Il file non è stato generato: il controllo dell'istanza ha trovato un errore.");
    c += CRLF;
    // At most MAX_RILIEVI findings are listed. With 20 findings, 15 are shown and the tail reads
    // "... e altri 5.".
    for (qsizetype i = 0; i < e.aRilievi.size() && i < MAX_RILIEVI; ++i)
        c += CRLF + e.aRilievi[i];
    if (e.aRilievi.size() > MAX_RILIEVI)
        c += CRLF + QStringLiteral("... e altri %1.").arg(e.aRilievi.size() - MAX_RILIEVI);
    return c;
}

QString MessaggioAvvisiXbrl(const QStringList& aAvvisi)
{
    // An empty list gives an empty message. Otherwise the same cap as for the findings applies.
    if (aAvvisi.isEmpty())
        return QString();
    QString c = QStringLiteral("Il file è stato generato, ma verificare questi valori della nota integrativa:") + CRLF;
    for (qsizetype i = 0; i < aAvvisi.size() && i < MAX_RILIEVI; ++i)
        c += CRLF + aAvvisi[i];
    if (aAvvisi.size() > MAX_RILIEVI)
        c += CRLF + QStringLiteral("... e altri %1.").arg(aAvvisi.size() - MAX_RILIEVI);
    return c;
}

} // namespace qv
