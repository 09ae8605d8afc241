/*
 * Reads an XBRL balance instance in one streaming pass and answers queries about its facts.
 * LettoreXbrl::Leggi first requires a size under the cap and valid UTF-8. It then walks the
 * elements, tracking depth: the root must be the instance xbrl element; at depth two it collects
 * contexts with their dates, top-level facts in a known taxonomy namespace, and tuples of nested
 * leaf members. The taxonomy version and kind come from the schema reference and namespace
 * declarations. After the pass, two contexts of each kind are chosen as the current and previous
 * periods, and the accessors find facts by name and by those context ids. Free helpers parse XBRL
 * numbers and decode entity-laden text.
 */
#include "imports/LetturaXbrl.h"

#include "core/kxGestioneStringheXML.h"
#include "xbrl/IstanzaXbrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <array>

namespace qv {

namespace {

// These are compared exactly with element namespaces, so a namespace written in a different case
// does not match.
const QString nsIstanza = QStringLiteral("http://www.xbrl.org/2003/instance");
const QString nsLinkbase = QStringLiteral("http://www.xbrl.org/2003/linkbase");
const QString nsXlink = QStringLiteral("http://www.w3.org/1999/xlink");

// Taxonomy versions this reader knows; our own generator's is always among them.
QStringList VersioniNote()
{
    // The generator's version is appended only when it is not already listed, so the list holds
    // three or four versions.
    QStringList a{QStringLiteral("2011-01-04"), QStringLiteral("2014-11-17"), QStringLiteral("2015-12-14")};
    if (!a.contains(TassonomiaIstanza::cVersione))
        a << TassonomiaIstanza::cVersione;
    return a;
}

QString MessaggioTassonomia()
{
    return QStringLiteral("Il file selezionato non è di tipo Bilancio Xbrl esteso o abbreviato!");
}

// Date of a period element: "yyyy-mm-dd", optionally followed by a time.
QDate DataPeriodo(const QString& cTesto)
{
    QString c = cTesto.trimmed();
    // "2015-12-31T00:00:00" keeps its first ten characters. Any other length, such as
    // "2015-12-31Z", gives an invalid date.
    if (c.size() > 10 && c.at(10) == u'T')
        c.truncate(10);
    if (c.size() != 10)
        return {};
    return QDate::fromString(c, Qt::ISODate);
}

struct Contesto {
    QString cId;
    bool lIstante = false;
    QDate dInizio, dFine;     // dFine is the instant for an instant context
};

struct NumeroLetto {
    bool lNegativo = false;
    QString cIntero, cDecimali;
};

// Accepts an optional sign, digits, and an optional dot followed by digits; exponents and inner
// spaces are refused. ".5" gives a whole part of "0", "007" gives "7", and "." alone is refused.
std::optional<NumeroLetto> LeggiNumero(const QString& cTesto)
{
    const QString c = cTesto.trimmed();
    NumeroLetto n;
    qsizetype i = 0;
    if (i < c.size() && (c.at(i) == u'+' || c.at(i) == u'-'))
        n.lNegativo = c.at(i++) == u'-';
    while (i < c.size() && c.at(i) >= u'0' && c.at(i) <= u'9')
        n.cIntero += c.at(i++);
    if (i < c.size() && c.at(i) == u'.') {
        ++i;
        while (i < c.size() && c.at(i) >= u'0' && c.at(i) <= u'9')
            n.cDecimali += c.at(i++);
    }
    if (i != c.size() || (n.cIntero.isEmpty() && n.cDecimali.isEmpty()))
        return std::nullopt;
    while (n.cIntero.size() > 1 && n.cIntero.startsWith(u'0'))
        n.cIntero.remove(0, 1);
    if (n.cIntero.isEmpty())
        n.cIntero = QStringLiteral("0");
    return n;
}

// Whole part plus one when the first dropped digit is 5 or more; empty on overflow.
std::optional<qint64> Arrotondato(const QString& cIntero, const QString& cScartate, qint64 nMassimo)
{
    if (cIntero.size() > 19)   // 19 digits always fit in 64 unsigned bits
        return std::nullopt;
    quint64 v = cIntero.toULongLong();
    // Rounds half up on the first dropped digit only: "12" with dropped "49" stays 12, and with
    // "5" it becomes 13.
    if (!cScartate.isEmpty() && cScartate.at(0) >= u'5')
        ++v;
    if (v > quint64(nMassimo))
        return std::nullopt;
    return qint64(v);
}

} // namespace

std::optional<qint64> UnitaXbrl(const QString& cTesto)
{
    const auto n = LeggiNumero(cTesto);
    if (!n)
        return std::nullopt;
    // Whole units: "1234.5" gives 1235, and "-0.4" gives 0.
    const auto v = Arrotondato(n->cIntero, n->cDecimali, Importo::MASSIMO / Importo::SCALA);
    if (!v)
        return std::nullopt;
    return n->lNegativo ? -*v : *v;
}

std::optional<Importo> NumeroXbrl(const QString& cTesto)
{
    const auto n = LeggiNumero(cTesto);
    if (!n)
        return std::nullopt;
    // The decimals are padded or cut to four and joined to the whole part, so the amount is
    // counted in ten-thousandths. For example, "3.14159" gives 31415, then rounds up on the
    // dropped 9 to 31416; "3.1" gives 31000.
    const QString cQuattro = (n->cDecimali + QStringLiteral("0000")).left(4);
    const auto v = Arrotondato(n->cIntero + cQuattro, n->cDecimali.mid(4), Importo::MASSIMO);
    if (!v)
        return std::nullopt;
    return Importo::DaDecimillesimi(n->lNegativo ? -*v : *v);
}

QString DecodificaTestoXml(const QString& cTesto)
{
    QString c = cTesto;
    PulisciTesto(c);
    static const std::array<std::pair<const char16_t*, const char16_t*>, 14> aSostituzioni{{
        {u"a'", u"à"}, {u"e'", u"è"}, {u"i'", u"ì"}, {u"o'", u"ò"}, {u"u'", u"ù"},
        {u"&amp;", u"&"}, {u"&apos;", u"'"}, {u"&quot;", u"\""}, {u"&gt;", u">"}, {u"&lt;", u"<"},
        {u"&nbsp;", u" "}, {u"&egrave;", u"è"}, {u"&eacute;", u"é"}, {u"&agrave;", u"à"},
    }};
    // Each pair replaces every occurrence over the whole text, in table order, before numeric
    // references are handled.
    for (const auto& [da, a] : aSostituzioni)
        c.replace(QString::fromUtf16(da), QString::fromUtf16(a));

    // 128 to 159 as the Windows Latin-1 code page has them (0 where it has nothing).
    static constexpr char32_t aWindows[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    };
    // Decimal references take up to eight digits and hexadecimal ones up to six; longer ones do
    // not match and stay as text.
    static const QRegularExpression rx(QStringLiteral("&#(?:([0-9]{1,8})|[xX]([0-9a-fA-F]{1,6}));"));
    QString r;
    qsizetype nDa = 0;
    // Builds the result from the spans between replaced references. A skipped reference leaves nDa
    // unchanged, so its text is copied with the next span.
    for (auto it = rx.globalMatch(c); it.hasNext();) {
        const auto m = it.next();
        const bool lDecimale = m.capturedLength(1) > 0;
        const uint n = lDecimale ? m.captured(1).toUInt() : m.captured(2).toUInt(nullptr, 16);
        char32_t cp = n;
        if (n >= 128 && n <= 159)
            cp = aWindows[n - 128];
        const bool lControllo = cp < 32 && cp != 9 && cp != 10 && cp != 13;
        // NUL, control characters other than tab, LF and CR, values beyond Unicode and surrogates
        // are not decoded. For example, "&#65;" becomes "A", while "&#1;" stays as written.
        if (cp == 0 || lControllo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;   // left as written
        r += QStringView(c).mid(nDa, m.capturedStart() - nDa);
        r += QString::fromUcs4(&cp, 1);
        nDa = m.capturedEnd();
    }
    r += QStringView(c).mid(nDa);
    return r;
}

// One pass over the document with QXmlStreamReader.
class LettoreXbrl {
public:
    static IstanzaLetta Leggi(const QByteArray& aTesto, QString* pErrore);
};

IstanzaLetta IstanzaLetta::Leggi(const QString& cPercorso, QString* pErrore)
{
    const QFileInfo fi(cPercorso);
    // A missing file skips this check and fails at open below.
    if (fi.exists() && fi.size() > LimitiXbrl::nDimensioneMassima) {
        if (pErrore)
            *pErrore = QStringLiteral("Il file selezionato è troppo grande per un bilancio Xbrl (oltre %1 MB).")
                           .arg(LimitiXbrl::nDimensioneMassima / (1024 * 1024));
        return {};
    }
    QFile f(cPercorso);
    if (!f.open(QIODevice::ReadOnly)) {
        if (pErrore)
            *pErrore = QStringLiteral("Impossibile leggere il file '%1'.").arg(QDir::toNativeSeparators(cPercorso));
        return {};
    }
    // Reading one byte past the cap tells a file that grew after the size check.
    return DaTesto(f.read(LimitiXbrl::nDimensioneMassima + 1), pErrore);
}

IstanzaLetta IstanzaLetta::DaTesto(const QByteArray& aTesto, QString* pErrore)
{
    return LettoreXbrl::Leggi(aTesto, pErrore);
}

IstanzaLetta LettoreXbrl::Leggi(const QByteArray& aTesto, QString* pErrore)
{
    const auto rifiuta = [pErrore](const QString& cMessaggio) {
        if (pErrore)
            *pErrore = cMessaggio;
        return IstanzaLetta{};
    };
    // Repeated here so DaTesto callers are capped too, and so the one extra byte read by Leggi is
    // caught.
    if (aTesto.size() > LimitiXbrl::nDimensioneMassima)
        return rifiuta(QStringLiteral("Il file selezionato è troppo grande per un bilancio Xbrl (oltre %1 MB).")
                           .arg(LimitiXbrl::nDimensioneMassima / (1024 * 1024)));
    {
        // The whole buffer is decoded once only to detect invalid UTF-8; the parser below reads
        // the raw bytes itself.
        QStringDecoder utf8(QStringDecoder::Utf8);
        [[maybe_unused]] const QString cProva = utf8.decode(aTesto);
        if (utf8.hasError())
            return rifiuta(QStringLiteral("Il file selezionato non è un testo UTF-8: non è un bilancio Xbrl."));
    }

    const QStringList aVersioni = VersioniNote();
    const QString cBase = TassonomiaIstanza::cBase.toLower();
    bool lAbbreviato = false, lEsteso = false;
    QString cVersione;
    // A taxonomy reference: base + "abb/" or "ese/" + version, or the entry schema's file name.
    const auto esaminaRiferimento = [&](QString c) {
        c = c.trimmed().toLower();
        for (const QString& v : aVersioni) {
            for (const QLatin1String k : {QLatin1String("abb"), QLatin1String("ese")}) {
                const QString cSchema = QStringLiteral("itcc-ci-%1-%2.xsd").arg(k, v);
                const bool lTrovato = c.startsWith(cBase + k + u'/' + v) || c == cSchema ||
                                      c.endsWith(u'/' + cSchema);
                if (!lTrovato)
                    continue;
                (k == QLatin1String("abb") ? lAbbreviato : lEsteso) = true;
                if (cVersione.isEmpty())
                    cVersione = v;
            }
        }
    };
    // A fact namespace is the taxonomy base followed by a known version, compared without regard
    // to case.
    const auto nsFatti = [&](const QStringView ns) {
        for (const QString& v : aVersioni)
            if (ns.compare(QString(TassonomiaIstanza::cBase + v), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    IstanzaLetta ist;
    QList<Contesto> aContesti;
    QXmlStreamReader x(aTesto);
    int nProfondita = 0;
    bool lRadice = false;

    // What is open at depth 1 and inside it.
    enum class Aperto { Niente, Fatto, Contesto, Altro } aperto = Aperto::Niente;
    FattoXbrl fatto;                 // the top-level fact being read
    bool lTupla = false;
    TuplaXbrl tupla;
    QList<FattoXbrl> aMembriAperti;  // tuple members open inside the top-level element
    QList<bool> aConFigli;           // whether each open member has member children
    int nIgnorati = 0;               // depth inside elements of other namespaces within a fact
    Contesto ctx;
    QString cDataTesto, cDataNome;

    while (!x.atEnd()) {
        const auto t = x.readNext();
        switch (t) {
        case QXmlStreamReader::StartDocument:
            // A declared encoding other than UTF-8 is refused; a document that declares none
            // passes.
            if (!x.documentEncoding().isEmpty() && x.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0 &&
                x.documentEncoding().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
                return rifiuta(QStringLiteral("Il file selezionato non è in codifica UTF-8: non è un bilancio Xbrl."));
            break;
        // Any DTD or entity reference rejects the whole file at once.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return rifiuta(QStringLiteral("Il file selezionato contiene dichiarazioni DTD o di entità, "
                                          "non ammesse in un bilancio Xbrl."));
        case QXmlStreamReader::StartElement: {
            // Depth 1 is the root, and depth 2 holds contexts, the schema reference and top-level
            // facts; the end-element case decrements it.
            ++nProfondita;
            // Declarations on any element count, so a taxonomy named only as a namespace still
            // sets the version.
            for (const auto& d : x.namespaceDeclarations())
                esaminaRiferimento(d.namespaceUri().toString());
            const QStringView ns = x.namespaceUri();
            const QStringView nome = x.name();
            if (nProfondita == 1) {
                if (nome != QLatin1String("xbrl") || ns != nsIstanza)
                    return rifiuta(QStringLiteral("Il file selezionato non è un'istanza Xbrl."));
                lRadice = true;
                break;
            }
            if (nProfondita == 2) {
                if (ns == nsLinkbase && nome == QLatin1String("schemaRef")) {
                    esaminaRiferimento(x.attributes().value(nsXlink, QLatin1String("href")).toString());
                    aperto = Aperto::Altro;
                } else if (ns == nsIstanza && nome == QLatin1String("context")) {
                    aperto = Aperto::Contesto;
                    ctx = Contesto{};
                    ctx.cId = x.attributes().value(QString(), QLatin1String("id")).toString();
                } else if (nsFatti(ns)) {
                    aperto = Aperto::Fatto;
                    fatto = FattoXbrl{nome.toString(), x.attributes().value(QString(), QLatin1String("contextRef")).toString(), {}};
                    lTupla = false;
                    tupla = TuplaXbrl{nome.toString(), {}};
                    aMembriAperti.clear();
                    aConFigli.clear();
                    nIgnorati = 0;
                } else {
                    aperto = Aperto::Altro;
                }
                break;
            }
            if (aperto == Aperto::Contesto) {
                // Inside a context, only the three date elements collect text; identifiers and
                // other children are ignored.
                if (ns == nsIstanza && (nome == QLatin1String("startDate") || nome == QLatin1String("endDate") ||
                                        nome == QLatin1String("instant"))) {
                    cDataNome = nome.toString();
                    cDataTesto.clear();
                }
            } else if (aperto == Aperto::Fatto) {
                // An element of another namespace inside a fact, and everything nested under it,
                // only moves nIgnorati, and its text is not collected.
                if (nIgnorati > 0 || !nsFatti(ns)) {
                    ++nIgnorati;
                    break;
                }
                lTupla = true;
                // The parent member is marked as having children, so only leaf members reach the
                // tuple. For example, in A containing B, which holds C and D, the members are C
                // and D, and B is dropped.
                if (!aConFigli.isEmpty())
                    aConFigli.last() = true;
                aMembriAperti.append(
                    FattoXbrl{nome.toString(), x.attributes().value(QString(), QLatin1String("contextRef")).toString(), {}});
                aConFigli.append(false);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // A context is kept only with an id and an end or instant date; one lacking either is
            // dropped without error.
            if (nProfondita == 2) {
                if (aperto == Aperto::Fatto) {
                    if (lTupla)
                        ist.m_aTuple.append(tupla);
                    else
                        ist.m_aFatti.append(fatto);
                } else if (aperto == Aperto::Contesto && !ctx.cId.isEmpty() && (ctx.dFine.isValid())) {
                    aContesti.append(ctx);
                }
                aperto = Aperto::Niente;
            } else if (aperto == Aperto::Contesto && !cDataNome.isEmpty() && x.name() == cDataNome) {
                const QDate d = DataPeriodo(cDataTesto);
                if (!d.isValid())
                    return rifiuta(QStringLiteral("Il contesto '%1' dell'istanza ha una data non valida: '%2'.")
                                       .arg(ctx.cId, cDataTesto.trimmed().left(40)));
                if (cDataNome == QLatin1String("startDate"))
                    ctx.dInizio = d;
                else
                    ctx.dFine = d;
                ctx.lIstante = cDataNome == QLatin1String("instant");
                cDataNome.clear();
            } else if (aperto == Aperto::Fatto && nProfondita > 2) {
                // Ignored elements are closed first, so they never pop a member.
                if (nIgnorati > 0) {
                    --nIgnorati;
                } else if (!aMembriAperti.isEmpty()) {
                    const FattoXbrl m = aMembriAperti.takeLast();
                    if (!aConFigli.takeLast())
                        tupla.aMembri.append(m);
                }
            }
            --nProfondita;
            break;
        case QXmlStreamReader::Characters:
            // Text is appended because one element's content can arrive in several Characters
            // events.
            if (aperto == Aperto::Contesto && !cDataNome.isEmpty())
                cDataTesto += x.text();
            else if (aperto == Aperto::Fatto && nIgnorati == 0) {
                if (!aMembriAperti.isEmpty())
                    aMembriAperti.last().cValore += x.text();
                else if (nProfondita == 2)
                    fatto.cValore += x.text();
            }
            break;
        default:
            break;
        }
    }
    if (x.hasError()) {
        // A premature end before any root element means an empty file or one that is not XML; any
        // other error reports its position.
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !lRadice)
            return rifiuta(QStringLiteral("Il file selezionato è vuoto o non è un file XML."));
        return rifiuta(QStringLiteral("Il file selezionato non è un file XML valido (riga %1, colonna %2).")
                           .arg(x.lineNumber())
                           .arg(x.columnNumber()));
    }
    if (!lRadice)
        return rifiuta(QStringLiteral("Il file selezionato non è un'istanza Xbrl."));
    // An instance without a known taxonomy reference is refused even when everything else is well
    // formed.
    if (cVersione.isEmpty())
        return rifiuta(MessaggioTassonomia());

    // The first two contexts of each kind; the later one is the current period (equal: the second).
    const auto scegli = [&](bool lIstante, QString* pAttuale, QString* pPrecedente) -> QList<Contesto> {
        // Only the first two contexts of the kind, in document order, are considered; any later
        // ones are ignored. For example, c1 ending 2015-12-31 and c2 ending 2014-12-31 are
        // swapped, making c1 current and c2 previous.
        QList<Contesto> a;
        for (const Contesto& c : aContesti)
            if (c.lIstante == lIstante && a.size() < 2)
                a.append(c);
        if (a.size() == 2 && a[0].dFine > a[1].dFine)
            std::swap(a[0], a[1]);
        if (!a.isEmpty())
            *pAttuale = a.last().cId;
        if (a.size() == 2)
            *pPrecedente = a.first().cId;
        return a;
    };
    PeriodiXbrl& p = ist.m_periodi;
    const auto aDurate = scegli(false, &p.cDurataAttuale, &p.cDurataPrecedente);
    // A duration is required, while instants are optional.
    if (aDurate.isEmpty())
        return rifiuta(QStringLiteral("L'istanza non contiene il periodo dell'esercizio."));
    // Both chosen durations need a valid start not after their end.
    for (const Contesto& c : aDurate)
        if (!c.dInizio.isValid() || c.dInizio > c.dFine)
            return rifiuta(QStringLiteral("Il contesto '%1' dell'istanza non ha un periodo valido.").arg(c.cId));
    p.dInizioAttuale = aDurate.last().dInizio;
    p.dFineAttuale = aDurate.last().dFine;
    if (aDurate.size() == 2) {
        p.dInizioPrecedente = aDurate.first().dInizio;
        p.dFinePrecedente = aDurate.first().dFine;
    }
    const auto aIstanti = scegli(true, &p.cIstanteAttuale, &p.cIstantePrecedente);
    if (!aIstanti.isEmpty())
        p.dIstanteAttuale = aIstanti.last().dFine;
    if (aIstanti.size() == 2)
        p.dIstantePrecedente = aIstanti.first().dFine;

    ist.m_cVersione = cVersione;
    // When both kinds were referenced, the abbreviated kind wins.
    ist.m_cTipo = lAbbreviato ? QStringLiteral("Abbreviato") : QStringLiteral("Esteso");
    ist.m_lValida = true;
    if (pErrore)
        pErrore->clear();
    return ist;
}

// Every tuple with that exact name, in document order.
QList<TuplaXbrl> IstanzaLetta::Tuple(const QString& cNome) const
{
    QList<TuplaXbrl> a;
    for (const TuplaXbrl& t : m_aTuple)
        if (t.cNome == cNome)
            a.append(t);
    return a;
}

// The first fact with that name, whatever its context; a missing fact and an empty value both give
// an empty string.
QString IstanzaLetta::Valore(const QString& cNome) const
{
    for (const FattoXbrl& f : m_aFatti)
        if (f.cNome == cNome)
            return f.cValore;
    return {};
}

namespace {
// Only the first two facts with the name are examined, and a match needs its contextRef to equal
// the period's duration or instant id. An empty contextRef never matches, so with no previous
// period nothing matches for lAttuale false.
const FattoXbrl* FattoPeriodo(const QList<FattoXbrl>& aFatti, const PeriodiXbrl& p, const QString& cNome, bool lAttuale)
{
    const QString& cDurata = lAttuale ? p.cDurataAttuale : p.cDurataPrecedente;
    const QString& cIstante = lAttuale ? p.cIstanteAttuale : p.cIstantePrecedente;
    int n = 0;
    for (const FattoXbrl& f : aFatti) {
        if (f.cNome != cNome)
            continue;
        if (!f.cContesto.isEmpty() && (f.cContesto == cDurata || f.cContesto == cIstante))
            return &f;
        if (++n == 2)
            break;
    }
    return nullptr;
}
} // namespace

QString IstanzaLetta::ValorePeriodo(const QString& cNome, bool lAttuale) const
{
    const FattoXbrl* f = FattoPeriodo(m_aFatti, m_periodi, cNome, lAttuale);
    return f ? f->cValore : QString();
}

bool IstanzaLetta::PresentePeriodo(const QString& cNome, bool lAttuale) const
{
    return FattoPeriodo(m_aFatti, m_periodi, cNome, lAttuale) != nullptr;
}

qint64 IstanzaLetta::ImportoPeriodo(const QString& cNome, bool lAttuale, bool* pOk) const
{
    if (pOk)
        *pOk = true;
    // A missing or blank fact is 0 with *pOk true; only unparsable text sets it false. For
    // example, "1500.50" gives 1501 units.
    const QString c = ValorePeriodo(cNome, lAttuale);
    if (c.trimmed().isEmpty())
        return 0;
    const auto v = UnitaXbrl(c);
    if (!v) {
        if (pOk)
            *pOk = false;
        return 0;
    }
    return *v;
}

} // namespace qv
