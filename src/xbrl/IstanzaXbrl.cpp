/*
 * Builds the XBRL instance as UTF-8 bytes in one growing buffer, recording as it writes what the
 * structural check needs. ScriviIntestazioneXml resets all state and comes first;
 * ScriviContestiUnita opens the root and writes the four contexts and three units; the fact and
 * tuple writers append elements; ScriviChiusura closes the root. Every name is resolved through
 * NomeDi, which caches per layout and thread, and every element passes through Registra, which
 * checks its attribute and value text and stores an ElementoScritto with its line. Only the first
 * defect is kept, with its byte position, and Struttura then reports it in place of the elements.
 */
#include "xbrl/IstanzaXbrl.h"

#include "platform/kxFile.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Italian month names, indexed by month minus one.
const char* const aMesi[12] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                               "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

QString Iso(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The NameStartChar ranges of XML 1.0 taken as code points, without the colon, since names here
// are checked without their prefix.
bool InizioNomeXml(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// A name XML accepts without its prefix (no colon).
bool NomeXml(QStringView n)
{
    if (n.isEmpty())
        return false;
    // ASCII letters and underscore, plus digits, hyphen and dot after the first position, take the
    // fast path. Anything else is decoded, with a surrogate pair joined into one code point.
    for (qsizetype i = 0; i < n.size(); ++i) {
        const bool lPrimo = i == 0;
        char32_t c = n[i].unicode();
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_' ||
            (!lPrimo && ((c >= U'0' && c <= U'9') || c == U'-' || c == U'.')))
            continue;
        // A lone surrogate stays as its own code unit. It lies in no accepted range, so the name
        // fails.
        if (n[i].isHighSurrogate() && i + 1 < n.size() && n[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(n[i], n[i + 1]);
            ++i;
        }
        // The characters that only a later position may hold: NameChar without NameStartChar.
        const bool lAltro = (c >= U'0' && c <= U'9') || c == U'-' || c == U'.' || c == 0xB7 ||
                            (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
        // A first character must be a start character; later ones may be of either kind.
        if (!InizioNomeXml(c) && (lPrimo || !lAltro))
            return false;
    }
    return true;
}

// A character XML 1.0 admits in a document.
bool CarattereXml(char32_t c)
{
    // The Char production of XML 1.0: tab, LF, CR and everything from space upward except the
    // surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A value as written between tags (lAttributo false) or between double quotes: empty when XML
// takes it, else the reason. With pTesto the value as a reader gives it back, its references
// replaced, is put there when it has any.
QString ControllaValore(QStringView v, bool lAttributo, QString* pTesto = nullptr)
{
    // The index up to which v has been copied into *pTesto. It stays 0 until the first reference,
    // so *pTesto is not touched for a value without references.
    qsizetype nCopiato = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        // Plain characters are skipped. '>' passes here because only "]]>" is refused, and that
        // sequence is found through its ']'. Controls and everything from 0xD800 up fall through
        // to the checks below.
        if (c >= 0x20 && c < 0xD800 && c != u'<' && c != u'&' && c != u']' && c != u'"')
            continue;
        if (c == u'<')
            return QStringLiteral("carattere < non sostituito");
        if (c == u'"') {
            if (lAttributo)
                return QStringLiteral("virgolette non sostituite");
            continue;
        }
        if (c == u']') {
            // XML forbids "]]>" in character data, while inside a quoted attribute it is harmless.
            if (!lAttributo && v.mid(i, 3) == QLatin1String("]]>"))
                return QStringLiteral("sequenza ]]> non sostituita");
            continue;
        }
        // A well-formed surrogate pair is accepted without decoding, since every pair lies in
        // 0x10000..0x10FFFF.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // What remains here: controls, lone surrogates and 0xE000..0xFFFF. Tab, LF, CR and the
        // range up to 0xFFFD pass.
        if (c != u'&') {
            if (!CarattereXml(c))
                return QStringLiteral("carattere non ammesso (codice %1)").arg(int(c));
            continue;
        }
        // A reference: one of the five predefined entities or a character by its number.
        const qsizetype f = v.indexOf(u';', i);
        const QStringView r = f < 0 ? QStringView() : v.mid(i + 1, f - i - 1);
        char32_t cp = 0;
        if (r == QLatin1String("lt"))
            cp = U'<';
        else if (r == QLatin1String("gt"))
            cp = U'>';
        else if (r == QLatin1String("amp"))
            cp = U'&';
        else if (r == QLatin1String("quot"))
            cp = U'"';
        else if (r == QLatin1String("apos"))
            cp = U'\'';
        else if (r.size() > 1 && r[0] == u'#' && r.size() <= 10) {
            // Signs are refused explicitly before the conversion. Example: "#x41" gives 0x41,
            // while "#0" fails CarattereXml and leaves cp at 0.
            const bool lEsadecimale = r[1] == u'x';
            const QStringView cifre = r.mid(lEsadecimale ? 2 : 1);
            bool lOk = !cifre.isEmpty() && !cifre.startsWith(u'+') && !cifre.startsWith(u'-');
            const uint n = lOk ? cifre.toUInt(&lOk, lEsadecimale ? 16 : 10) : 0;
            if (lOk && CarattereXml(n))
                cp = n;
        }
        // cp stays 0 for an unknown name, bad digits or a forbidden character. The message quotes
        // at most 12 characters starting at '&'.
        if (!cp)
            return QStringLiteral("riferimento non valido \"%1\"").arg(v.mid(i, qMin<qsizetype>(f < 0 ? 12 : f - i + 1, 12)));
        if (pTesto) {
            if (nCopiato == 0)
                pTesto->clear();
            *pTesto += v.mid(nCopiato, i - nCopiato);
            *pTesto += QString::fromUcs4(&cp, 1);
            nCopiato = f + 1;
        }
        // i moves to the ';', and the loop's increment steps past it.
        i = f;
    }
    // The tail is appended only when some reference was replaced; otherwise *pTesto keeps what the
    // caller put there.
    if (pTesto && nCopiato > 0)
        *pTesto += v.mid(nCopiato);
    return QString();
}

// The prefixes the root declares.
bool PrefissoDichiarato(QStringView c, const QString& cVariante)
{
    static const QStringList noti = {TassonomiaIstanza::cPrefisso, QStringLiteral("link"), QStringLiteral("xlink"),
                                     QStringLiteral("iso4217"), QStringLiteral("xbrli"), QStringLiteral("xml")};
    // Besides the fixed prefixes, only the base prefix followed by '-' and exactly the current
    // variant passes; a prefix naming another variant does not.
    return noti.contains(c) || (c.startsWith(TassonomiaIstanza::cPrefisso + u'-') &&
                                c.mid(TassonomiaIstanza::cPrefisso.size() + 1) == cVariante);
}

} // namespace

// The previous period always ends the day before the current start and begins one year before it,
// whatever the current length. Example: a year from 1 January to 31 December gives a previous
// instant of 31 December of the year before and a previous duration covering that whole earlier
// year.
DateContesti CalcolaDateContesti(const QDate& dInizio, const QDate& dFine)
{
    DateContesti c;
    c.dIPrecedente = dInizio.addDays(-1);
    c.dFinePrecedente = c.dIPrecedente;
    // addYears takes 29 February to 28 February.
    c.dInizioPrecedente = dInizio.addYears(-1);
    c.dIAttuale = dFine;
    c.dInizioAttuale = dInizio;
    c.dFineAttuale = dFine;
    return c;
}

QString ValorePercentualeXbrl(const Importo& v)
{
    // Ten-thousandths of a percentage are millionths of the ratio.
    const int64_t n = v.Decimillesimi();
    // The magnitude is taken in unsigned arithmetic, so negating the most negative value cannot
    // overflow. Example: 12.5% is 125000, which gives 0 whole and remainder "125000".
    const uint64_t a = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    QString r = QString::number(a / 1000000);
    QString dec = QStringLiteral("%1").arg(a % 1000000, 6, 10, QLatin1Char('0'));
    // Trailing zeros are dropped, and the dot with them when none remain: 12.5% gives "0.125" and
    // 100% gives "1".
    while (dec.endsWith(u'0'))
        dec.chop(1);
    if (!dec.isEmpty())
        r += u'.' + dec;
    return n < 0 ? u'-' + r : r;
}

QString ValoreDataXbrl(const QDate& d)
{
    return Iso(d);
}

QString ValoreBooleanoXbrl(bool l)
{
    return l ? QStringLiteral("true") : QStringLiteral("false");
}

QString DataEstesaItaliana(const QDate& d)
{
    // An invalid date gives empty text. The year is padded to four digits, and day 5 of month 3
    // reads "5 marzo" followed by the year.
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(QLatin1String(aMesi[d.month() - 1])).arg(d.year(), 4, 10, QLatin1Char('0'));
}

void IstanzaXbrl::Aggiungi(QStringView c)
{
    // ASCII, nearly all of it, is copied as it is; from the first other character on the rest
    // is encoded. The buffer grows geometrically.
    const qsizetype n = m_aTesto.size();
    qsizetype i = 0;
    // An optimistic resize of one byte per UTF-16 unit, which is exact for ASCII.
    m_aTesto.resize(n + c.size());
    char* const d = m_aTesto.data() + n;
    const char16_t* const s = c.utf16();
    for (; i < c.size() && s[i] < 0x80; ++i)
        d[i] = char(s[i]);
    if (i == c.size())
        return;
    // The unused part of the optimistic resize is dropped before the rest is encoded.
    m_aTesto.truncate(n + i);
    QStringEncoder utf8(QStringEncoder::Utf8);
    const qsizetype nDa = m_aTesto.size();
    // requiredSpace gives an upper bound; the excess is cut off after encoding.
    m_aTesto.resize(nDa + utf8.requiredSpace(c.size() - i));
    char* const fine = utf8.appendToBuffer(m_aTesto.data() + nDa, c.mid(i));
    m_aTesto.truncate(fine - m_aTesto.constData());
}

void IstanzaXbrl::Riga(QStringView cRiga)
{
    // Every line ends with CRLF, so RigaA can count lines by '\n' alone.
    Aggiungi(cRiga);
    Aggiungi(QLatin1StringView("\r\n"));
}

QHash<ChiaveTesto, IstanzaXbrl::Nome>& IstanzaXbrl::Nomi() const
{
    // One cache per layout and per thread: a name resolves the same way for every instance of that
    // layout on the thread, and the cache lasts as long as the thread.
    thread_local QHash<ChiaveTesto, Nome> abbreviato, ordinario;
    return m_p.lAbbreviato ? abbreviato : ordinario;
}

const IstanzaXbrl::Nome& IstanzaXbrl::NomeDi(const QString& cElemento)
{
    QHash<ChiaveTesto, Nome>& nomi = Nomi();
    if (const auto it = nomi.constFind(cElemento); it != nomi.cend())
        return *it;
    Nome n;
    // A name without a colon takes the taxonomy prefix, so "X" is written and checked as
    // "<prefix>:X".
    const qsizetype p = cElemento.indexOf(u':');
    const QStringView prefisso = p < 0 ? QStringView(TassonomiaIstanza::cPrefisso) : QStringView(cElemento).left(p);
    const QStringView locale = QStringView(cElemento).mid(p + 1);
    n.aScritto = p < 0 ? (TassonomiaIstanza::cPrefisso + u':' + cElemento).toUtf8() : cElemento.toUtf8();
    // An invalid name is marked not valid and is never recorded. An undeclared prefix only sets
    // the defect, so the element can still be recorded.
    if (!NomeXml(prefisso) || !NomeXml(locale)) {
        n.lValido = false;
        n.cDifetto = QStringLiteral("nome di elemento non valido \"%1\"").arg(cElemento);
    } else if (!PrefissoDichiarato(prefisso, Variante())) {
        n.cDifetto = QStringLiteral("prefisso non dichiarato nel nome %1").arg(cElemento);
    }
    // The check looks only at the taxonomy's elements.
    if (prefisso.startsWith(TassonomiaIstanza::cPrefisso))
        n.cLocale = p < 0 ? cElemento : locale.toString();
    // The name is cached with its defect, so each later use passes the same defect to Registra
    // again.
    return *nomi.insert(cElemento, n);
}

void IstanzaXbrl::ScriviIntestazioneXml()
{
    // Every piece of state is reset, so this must be the first call, and calling it again starts a
    // new text.
    m_aTesto.clear();
    m_aElementi.clear();
    // Lines are counted from 1, and RigaA continues counting '\n' from m_nContate.
    m_nRighe = 1;
    m_nContate = 0;
    m_aTupleAperte.clear();
    m_lRadice = m_lChiusa = false;
    m_cDifetto.clear();
    m_aElementi.reserve(4096);
    m_aTesto.reserve(1 << 20);   // address space only: the pages are taken as the text reaches them
    Riga(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // In design mode the generator comment is left out.
    if (!m_p.lProgettazione)
        Riga(QStringLiteral("<!--") + TassonomiaIstanza::cFirmaGeneratore + QStringLiteral("Versione = %1.%2.%3 del %4-->")
                 .arg(m_p.nVersioneMaggiore)
                 .arg(m_p.nVersioneMinore)
                 .arg(m_p.nRevisione, 4, 10, QLatin1Char('0'))
                 .arg(DataEstesaItaliana(m_p.dDataProgramma)));
}

void IstanzaXbrl::ScriviContestiUnita()
{
    namespace T = TassonomiaIstanza;
    const QString v = Variante();
    auto q = [](const QString& s) { return u'"' + s + u'"'; };
    // A second call records a defect, and the text is written anyway.
    if (m_lRadice)
        Difetto(QStringLiteral("elemento radice ripetuto"));
    m_lRadice = true;
    // xmlns and xmlns:xbrli name the same namespace, so the unprefixed elements belong to it.
    Riga(QStringLiteral("<xbrl xmlns=") + q(T::nsIstanza));
    Riga(QStringLiteral("xmlns:link=") + q(T::nsLinkbase));
    Riga(QStringLiteral("xmlns:xlink=") + q(T::nsXlink));
    Riga(QStringLiteral("xmlns:itcc-ci=") + q(T::cBase + T::cVersione));
    Riga(QStringLiteral("xmlns:itcc-ci-") + v + u'=' + q(T::cBase + v + u'/' + T::cVersione));
    Riga(QStringLiteral("xmlns:iso4217=") + q(T::nsIso4217));
    Riga(QStringLiteral("xmlns:xbrli=") + q(T::nsIstanza) + u'>');
    Riga(QStringLiteral("<link:schemaRef xlink:type=\"simple\""));
    Riga(QStringLiteral("xlink:arcrole=") + q(T::cArcroleLinkbase));
    Riga(QStringLiteral("xlink:href=\"itcc-ci-") + v + u'-' + T::cVersione + QStringLiteral(".xsd\"/>"));

    const DateContesti d = CalcolaDateContesti(m_p.dInizioEsercizio, m_p.dFineEsercizio);
    const QString cEntita = QStringLiteral("<entity><identifier scheme=") + q(T::cSchemaIdentificativo) + u'>' +
                            T::cIdentificativo + QStringLiteral("</identifier></entity>");
    const QString cScenario = QStringLiteral("<scenario><itcc-ci-%1:scen>%2</itcc-ci-%1:scen></scenario>").arg(v, T::cScenario);
    auto durata = [&](const QString& id, const QDate& inizio, const QDate& fine) {
        Riga(QStringLiteral("<context id=\"%1\">").arg(id));
        Riga(cEntita);
        Riga(QStringLiteral("<period>"));
        Riga(QStringLiteral("<startDate>") + Iso(inizio) + QStringLiteral("</startDate>"));
        Riga(QStringLiteral("<endDate>") + Iso(fine) + QStringLiteral("</endDate>"));
        Riga(QStringLiteral("</period>"));
        Riga(cScenario);
        Riga(QStringLiteral("</context>"));
    };

    // The contexts come in order: previous instant, previous duration, current instant, current
    // duration. The instants are written inline, the durations through durata.
    Riga(QStringLiteral("<context id=\"i_Precedente\">"));
    Riga(cEntita);
    Riga(QStringLiteral("<period><instant>") + Iso(d.dIPrecedente) + QStringLiteral("</instant></period>"));
    Riga(cScenario);
    Riga(QStringLiteral("</context>"));
    durata(ctxDPrecedente, d.dInizioPrecedente, d.dFinePrecedente);
    Riga(QStringLiteral("<context id=\"i_Attuale\">"));
    Riga(cEntita);
    Riga(QStringLiteral("<period>"));
    Riga(QStringLiteral("<instant>") + Iso(d.dIAttuale) + QStringLiteral("</instant>"));
    Riga(QStringLiteral("</period>"));
    Riga(cScenario);
    Riga(QStringLiteral("</context>"));
    durata(ctxDAttuale, d.dInizioAttuale, d.dFineAttuale);

    // Three units, whose ids are the ones the fact writers pass as cUnita.
    for (const auto& [id, misura] : {std::pair{unitEur, QStringLiteral("iso4217:EUR")},
                                     std::pair{unitShares, QStringLiteral("xbrli:shares")},
                                     std::pair{unitPure, QStringLiteral("xbrli:pure")}}) {
        Riga(QStringLiteral("<unit id=\"%1\">").arg(id));
        Riga(QStringLiteral("<measure>") + misura + QStringLiteral("</measure>"));
        Riga(QStringLiteral("</unit>"));
    }
}

void IstanzaXbrl::ScriviChiusura()
{
    // Defects are only recorded and the closing tag is always appended. Only the innermost open
    // tuple is named.
    if (!m_aTupleAperte.isEmpty())
        Difetto(QStringLiteral("la tupla %1 non è chiusa").arg(m_aTupleAperte.last()));
    if (!m_lRadice || m_lChiusa)
        Difetto(QStringLiteral("chiusura senza l'elemento radice"));
    m_lChiusa = true;
    Aggiungi(QLatin1StringView("</xbrl>"));
}

void IstanzaXbrl::Difetto(const QString& cMotivo)
{
    // Only the first defect is kept, together with the text's byte length at that moment, which
    // Struttura turns into a line number.
    if (!m_cDifetto.isEmpty())
        return;
    m_cDifetto = cMotivo;
    m_nPosizioneDifetto = m_aTesto.size();
}

void IstanzaXbrl::Registra(const Nome& n, const QString& cContesto, const QString& cUnita, int nDecimali,
                           const QString& cValore)
{
    // The name in a message.
    const auto cElemento = [&n] { return QString::fromUtf8(n.aScritto); };
    if (!m_lRadice || m_lChiusa)
        Difetto(QStringLiteral("l'elemento %1 è fuori dall'elemento radice").arg(cElemento()));
    if (!n.cDifetto.isEmpty())
        Difetto(n.cDifetto);
    // Names that fail the XML check, or that lie outside the taxonomy prefix, produce no
    // ElementoScritto.
    if (!n.lValido || n.cLocale.isNull())
        return;
    ElementoScritto e;
    e.cNome = n.cLocale;
    e.lInTupla = !m_aTupleAperte.isEmpty();
    // A null context marks a tuple. The fact writers turn a null context into an empty string, so
    // their elements still count as facts.
    e.lFatto = !cContesto.isNull();
    // The last four attribute strings found free of references are remembered by data pointer. A
    // string sharing one of those buffers is copied without being scanned again, so passing the
    // same shared constant repeatedly costs no check.
    const auto attributo = [&](const QString& c, QString& cLetto) {
        cLetto = c;
        for (const QString& v : m_attributiValidi)
            if (!c.isEmpty() && c.constData() == v.constData() && c.size() == v.size())
                return;
        const QString m = ControllaValore(c, true, &cLetto);
        if (!m.isEmpty())
            Difetto(QStringLiteral("attributo dell'elemento %1: %2").arg(cElemento(), m));
        else if (cLetto.constData() == c.constData())
            m_attributiValidi[m_nAttributoValido++ % 4] = c;
    };
    if (e.lFatto)
        attributo(cContesto, e.cContesto);
    if (!cUnita.isNull()) {
        attributo(cUnita, e.cUnita);
        static const QString decimali[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        // Values 0 to 2 reuse static strings; any other is formatted.
        e.cDecimali = nDecimali >= 0 && nDecimali < 3 ? decimali[nDecimali] : QString::number(nDecimali);
    }
    if (e.lFatto) {
        // Only a numeric fact's value is kept, as a reader gives it back.
        QString* pValore = cUnita.isNull() ? nullptr : &e.cValore;
        if (pValore)
            *pValore = cValore;
        const QString m = ControllaValore(cValore, false, pValore);
        if (!m.isEmpty())
            Difetto(QStringLiteral("valore dell'elemento %1: %2").arg(cElemento(), m));
    }
    // Registra runs after the start tag and before the value, so this is the line of the start
    // tag's last byte.
    e.nRiga = RigaA(m_aTesto.size() - 1);
    m_aElementi.append(std::move(e));
}

qint64 IstanzaXbrl::RigaA(qsizetype nPosizione)
{
    const char* const t = m_aTesto.constData();
    // Counts the '\n' between the last counted position and nPosizione, so positions must not
    // decrease. Example: with m_nContate at 100 and two newlines in bytes 100..149, a call at 150
    // adds 2.
    for (const char* c = t + m_nContate; (c = static_cast<const char*>(memchr(c, '\n', nPosizione - (c - t)))); ++c)
        ++m_nRighe;
    m_nContate = nPosizione;
    return m_nRighe;
}

StrutturaXbrl IstanzaXbrl::Struttura() const
{
    StrutturaXbrl s;
    s.lRadice = m_lRadice;
    if (m_lRadice) {
        // The contexts and units are listed as fixed, because ScriviContestiUnita writes exactly
        // these once the root exists.
        s.aContesti = {ctxIPrecedente, ctxDPrecedente, ctxIAttuale, ctxDAttuale};
        s.aUnita = {unitEur, unitShares, unitPure};
    }
    // A tuple left open is found by ScriviChiusura; without it the root is open as well.
    QString cDifetto = m_cDifetto;
    qsizetype nDifetto = m_nPosizioneDifetto;
    if (cDifetto.isEmpty() && !m_lChiusa) {
        cDifetto = QStringLiteral("manca la chiusura dell'elemento radice");
        nDifetto = m_aTesto.size();
    }
    // With no defect the elements are copied out. With one, none are, and only cErrore reports.
    if (cDifetto.isEmpty()) {
        s.aElementi = m_aElementi;
        return s;
    }
    // The line is 1 plus the newlines before the defect's byte position.
    const qint64 nRiga = 1 + std::count(m_aTesto.cbegin(), m_aTesto.cbegin() + nDifetto, '\n');
    s.cErrore = QStringLiteral("XML non valido alla riga %1: %2").arg(nRiga).arg(cDifetto);
    return s;
}

void IstanzaXbrl::ApriFatto(const Nome& n, const QString& cContesto)
{
    // The start tag is left open, so the caller adds unitRef and decimals, or just '>'.
    Aggiungi('<');
    Aggiungi(n.aScritto);
    Aggiungi(QLatin1StringView(" contextRef=\""));
    Aggiungi(cContesto);
    Aggiungi('"');
}

void IstanzaXbrl::ChiudiElemento(const Nome& n)
{
    Aggiungi(QLatin1StringView("</"));
    Aggiungi(n.aScritto);
    Aggiungi(QLatin1StringView(">\r\n"));
}

void IstanzaXbrl::FattoNumerico(const QString& cElemento, const QString& cContesto, const QString& cUnita,
                               int nDecimali, const QString& cValore)
{
    const Nome& n = NomeDi(cElemento);
    ApriFatto(n, cContesto);
    Aggiungi(QLatin1StringView(" unitRef=\""));
    Aggiungi(cUnita);
    Aggiungi(QLatin1StringView("\" decimals=\""));
    // A single digit is written as one character; any other count, negative ones too, is written
    // as a number.
    if (nDecimali >= 0 && nDecimali < 10)
        Aggiungi(char('0' + nDecimali));
    else
        Aggiungi(QByteArray::number(nDecimali));
    Aggiungi(QLatin1StringView("\">"));
    // Registra sees the text up to the end of the start tag, before the value.
    Registra(n, cContesto.isNull() ? QStringLiteral("") : cContesto, cUnita.isNull() ? QStringLiteral("") : cUnita,
             nDecimali, cValore);
    Aggiungi(cValore);
    ChiudiElemento(n);
}

void IstanzaXbrl::FattoImporto(const QString& cElemento, const QString& cContesto, const Importo& v)
{
    FattoNumerico(cElemento, cContesto, unitEur, 0, TestoImportoIstanza(v));
}

void IstanzaXbrl::FattoTesto(const QString& cElemento, const QString& cContesto, const QString& cValore)
{
    // A blank value writes nothing, and the name is not even resolved.
    if (cValore.trimmed().isEmpty())
        return;
    const Nome& n = NomeDi(cElemento);
    ApriFatto(n, cContesto);
    Aggiungi('>');
    Registra(n, cContesto.isNull() ? QStringLiteral("") : cContesto, QString(), 0, cValore);
    Aggiungi(cValore);
    ChiudiElemento(n);
}

void IstanzaXbrl::InizioTupla(const QString& cElemento)
{
    const Nome& n = NomeDi(cElemento);
    Aggiungi('<');
    Aggiungi(n.aScritto);
    Aggiungi('>');
    // A null context marks the element as a tuple. The name is then pushed so that FineTupla can
    // match it.
    Registra(n, QString());
    m_aTupleAperte.append(cElemento);
    Aggiungi(QLatin1StringView("\r\n"));
}

void IstanzaXbrl::FineTupla(const QString& cElemento)
{
    // A mismatched close records a defect, leaves the open list unchanged and still writes the
    // closing tag.
    if (m_aTupleAperte.isEmpty() || m_aTupleAperte.last() != cElemento)
        Difetto(QStringLiteral("chiusura della tupla %1 senza la sua apertura").arg(cElemento));
    else
        m_aTupleAperte.removeLast();
    ChiudiElemento(NomeDi(cElemento));
}

bool ScriviFileIstanza(const QString& cPercorso, const QString& cTesto, QString* pErrore)
{
    // Both overloads replace the target through SostituisciFile; this one encodes to UTF-8 first.
    return ScriviFileIstanza(cPercorso, cTesto.toUtf8(), pErrore);
}

bool ScriviFileIstanza(const QString& cPercorso, const QByteArray& b, QString* pErrore)
{
    return SostituisciFile(cPercorso, b, pErrore);
}

} // namespace qv
