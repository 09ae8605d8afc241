#include "xbrl/LetturaXbrl.h"

#include "core/kxGestioneStringheXML.h"
#include "platform/CodePagine.h"
#include "xbrl/IstanzaXbrl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <array>

namespace qv {

namespace {

const QString nsIstanza = QStringLiteral("http://www.xbrl.org/2003/instance");
const QString nsLinkbase = QStringLiteral("http://www.xbrl.org/2003/linkbase");
const QString nsXlink = QStringLiteral("http://www.w3.org/1999/xlink");

// Taxonomy versions this reader knows; our own generator's is always among them.
QStringList VersioniNote()
{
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
    if (c.size() > 10 && c.at(10) == u'T')
        c.truncate(10);
    if (c.size() != 10)
        return {};
    return QDate::fromString(c, Qt::ISODate);
}

struct Contesto {
    QString cId;
    bool lIstante = false;
    QString cAsse;            // segment and scenario, as names and texts
    int nAsse = 0;            // depth inside them while reading
    QDate dInizio, dFine;     // dFine is the instant for an instant context

    QString Periodo() const
    {
        return (lIstante ? u'I' + dFine.toString(Qt::ISODate)
                         : u'D' + dInizio.toString(Qt::ISODate) + u'/' + dFine.toString(Qt::ISODate)) +
               u'#' + cAsse;
    }
};

// Two values of one element and period that say the same: numbers by value, text as written.
bool ValoriUguali(const FattoXbrl& a, const FattoXbrl& b)
{
    if (a.cValore.trimmed() == b.cValore.trimmed())
        return true;
    const auto na = NumeroXbrl(a.cValore), nb = NumeroXbrl(b.cValore);
    return na && nb && *na == *nb;
}

struct NumeroLetto {
    bool lNegativo = false;
    QString cIntero, cDecimali;
};

std::optional<NumeroLetto> LeggiNumero(const QString& cTesto)
{
    const QStringView c = QStringView(cTesto).trimmed();
    NumeroLetto n;
    qsizetype i = 0;
    if (i < c.size() && (c.at(i) == u'+' || c.at(i) == u'-'))
        n.lNegativo = c.at(i++) == u'-';
    const auto cifre = [&] {
        const qsizetype nDa = i;
        while (i < c.size() && c.at(i) >= u'0' && c.at(i) <= u'9')
            ++i;
        return c.mid(nDa, i - nDa);
    };
    QStringView intero = cifre(), decimali;
    if (i < c.size() && c.at(i) == u'.') {
        ++i;
        decimali = cifre();
    }
    if (i != c.size() || (intero.isEmpty() && decimali.isEmpty()))
        return std::nullopt;
    while (intero.size() > 1 && intero.startsWith(u'0'))
        intero = intero.mid(1);
    n.cIntero = intero.isEmpty() ? QStringLiteral("0") : intero.toString();
    n.cDecimali = decimali.toString();
    return n;
}

// Whole part plus one when the first dropped digit is 5 or more; empty on overflow.
std::optional<qint64> Arrotondato(const QString& cIntero, const QString& cScartate, qint64 nMassimo)
{
    if (cIntero.size() > 19)   // 19 digits always fit in 64 unsigned bits
        return std::nullopt;
    quint64 v = cIntero.toULongLong();
    if (!cScartate.isEmpty() && cScartate.at(0) >= u'5')
        ++v;
    if (v > quint64(nMassimo))
        return std::nullopt;
    return qint64(v);
}

} // namespace

QString MessaggioValoreXbrl(const QString& cElemento, const QString& cValore, qint64 nRiga)
{
    QString c = QStringLiteral("Valore non valido nell'istanza XBRL: l'elemento %1").arg(cElemento);
    if (nRiga > 0)
        c += QStringLiteral(" alla riga %1").arg(nRiga);
    return c + QStringLiteral(" contiene \"%1\".").arg(cValore.trimmed().left(60));
}

std::optional<qint64> UnitaXbrl(const QString& cTesto)
{
    const auto n = LeggiNumero(cTesto);
    if (!n)
        return std::nullopt;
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
    for (const auto& [da, a] : aSostituzioni)
        c.replace(QString::fromUtf16(da), QString::fromUtf16(a));

    static const QRegularExpression rx(QStringLiteral("&#(?:([0-9]{1,8})|[xX]([0-9a-fA-F]{1,6}));"));
    QString r;
    qsizetype nDa = 0;
    for (auto it = rx.globalMatch(c); it.hasNext();) {
        const auto m = it.next();
        const bool lDecimale = m.capturedLength(1) > 0;
        const uint n = lDecimale ? m.captured(1).toUInt() : m.captured(2).toUInt(nullptr, 16);
        char32_t cp = n;
        // 128 to 159 as the Windows Latin-1 code page has them (0 where it has nothing).
        if (n >= 128 && n <= 159)
            cp = CarattereCodePagina(CodePagina::Windows1252, static_cast<unsigned char>(n));
        const bool lControllo = cp < 32 && cp != 9 && cp != 10 && cp != 13;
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
    // With pStruttura the pass collects the document as written into it and applies none of
    // the import's rules.
    static IstanzaLetta Leggi(const QByteArray& aTesto, QString* pErrore, StrutturaXbrl* pStruttura = nullptr);
};

StrutturaXbrl LeggiStrutturaXbrl(const QByteArray& aTesto)
{
    StrutturaXbrl s;
    LettoreXbrl::Leggi(aTesto, nullptr, &s);
    return s;
}

IstanzaLetta IstanzaLetta::Leggi(const QString& cPercorso, QString* pErrore)
{
    const QFileInfo fi(cPercorso);
    if (fi.exists() && fi.size() > LimitiXbrl::nDimensioneMassima) {
        if (pErrore)
            *pErrore = QStringLiteral("Il file selezionato è troppo grande per un bilancio Xbrl (oltre %1 MB).")
                           .arg(LimitiXbrl::nDimensioneMassima / (1024 * 1024));
        return {};
    }
    QFile f(cPercorso);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (pErrore)
            *pErrore = QStringLiteral("Impossibile leggere il file '%1'.").arg(QDir::toNativeSeparators(cPercorso));
        return {};
    }
    // Read in one go into a buffer of its size. One byte past the cap tells a file that grew
    // beyond it after the size check; one past its size, a file that is still being written.
    return DaTesto(f.read(qMin(f.size(), LimitiXbrl::nDimensioneMassima) + 1), pErrore);
}

IstanzaLetta IstanzaLetta::DaTesto(const QByteArray& aTesto, QString* pErrore)
{
    return LettoreXbrl::Leggi(aTesto, pErrore);
}

IstanzaLetta LettoreXbrl::Leggi(const QByteArray& aTesto, QString* pErrore, StrutturaXbrl* pStruttura)
{
    const auto rifiuta = [pErrore](const QString& cMessaggio) {
        if (pErrore)
            *pErrore = cMessaggio;
        return IstanzaLetta{};
    };
    const bool lStruttura = pStruttura != nullptr;
    if (lStruttura)   // about one element every few hundred bytes: the list seldom grows
        pStruttura->aElementi.reserve(aTesto.size() / 256);
    if (!lStruttura && aTesto.size() > LimitiXbrl::nDimensioneMassima)
        return rifiuta(QStringLiteral("Il file selezionato è troppo grande per un bilancio Xbrl (oltre %1 MB).")
                           .arg(LimitiXbrl::nDimensioneMassima / (1024 * 1024)));
    if (!lStruttura && !aTesto.isValidUtf8())
        return rifiuta(QStringLiteral("Il file selezionato non è un testo UTF-8: non è un bilancio Xbrl."));

    const QStringList aVersioni = VersioniNote();
    const QString cBase = TassonomiaIstanza::cBase.toLower();
    // The entry schema names the variant and the version; a namespace of the other variant or
    // facts of another version contradict it.
    bool lAbbreviato = false, lEsteso = false;     // named by the schema reference
    bool lNsAbbreviato = false, lNsEsteso = false; // declared as namespaces
    QString cVersione, cVersioneFatti;
    // A taxonomy reference: base + "abb/" or "ese/" + version, or the entry schema's file name.
    const auto esaminaRiferimento = [&](QString c, bool lSchema) {
        c = c.trimmed().toLower();
        for (const QString& v : aVersioni) {
            for (const QLatin1String k : {QLatin1String("abb"), QLatin1String("ese")}) {
                const QString cSchema = QStringLiteral("itcc-ci-%1-%2.xsd").arg(k, v);
                const bool lTrovato = c.startsWith(cBase + k + u'/' + v) ||
                                      (lSchema && (c == cSchema || c.endsWith(u'/' + cSchema)));
                if (!lTrovato)
                    continue;
                const bool lAbb = k == QLatin1String("abb");
                if (!lSchema) {
                    (lAbb ? lNsAbbreviato : lNsEsteso) = true;
                    continue;
                }
                (lAbb ? lAbbreviato : lEsteso) = true;
                if (cVersione.isEmpty())
                    cVersione = v;
            }
        }
    };
    QStringList aNsVersioni;   // the facts' namespace of each version, as aVersioni
    QString cNsFatti;          // the last one found, as written
    for (const QString& v : aVersioni)
        aNsVersioni << TassonomiaIstanza::cBase + v;
    const auto nsFatti = [&](const QStringView ns) {
        if (lStruttura)   // the check looks at every version's elements
            return ns.startsWith(TassonomiaIstanza::cBase);
        if (!cNsFatti.isEmpty() && ns == cNsFatti)   // as the last fact's, the common case
            return true;
        for (qsizetype i = 0; i < aVersioni.size(); ++i)
            if (ns.compare(aNsVersioni.at(i), Qt::CaseInsensitive) == 0) {
                if (cVersioneFatti.isEmpty())
                    cVersioneFatti = aVersioni.at(i);
                cNsFatti = ns.toString();
                return true;
            }
        return false;
    };

    IstanzaLetta ist;
    QList<Contesto> aContesti;
    QSet<ChiaveTesto> aIdContesti;     // every context id, with or without a usable period
    const auto numerico = [](const QXmlStreamAttributes& a) { return a.hasAttribute(QString(), QLatin1String("unitRef")); };
    const auto nullo = [](const QXmlStreamAttributes& a) {
        return a.value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QLatin1String("nil")).trimmed() ==
               QLatin1String("true");
    };
    bool lNullo = false;
    // Through a device the reader decodes a few kilobytes at a time, not the whole text at once.
    QBuffer dati;
    dati.setData(aTesto);
    dati.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&dati);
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
    QList<qsizetype> aScrittiAperti;   // with pStruttura: the elements of the facts' namespaces open
    // The attribute values repeat from fact to fact: each is kept once, as first met.
    QList<QString> aValoriVisti;
    const auto valore = [&aValoriVisti](QStringView v) {
        for (const QString& c : std::as_const(aValoriVisti))
            if (c == v)
                return c;
        if (aValoriVisti.size() < 16)
            aValoriVisti.append(v.toString());
        return v.toString();
    };
    const auto scritto = [&](const QXmlStreamAttributes& a, bool lInTupla) {
        if (!lStruttura)
            return;
        ElementoScritto e;
        e.cNome = x.name().toString();
        e.nRiga = x.lineNumber();
        e.lInTupla = lInTupla;
        for (const QXmlStreamAttribute& at : a) {
            if (!at.namespaceUri().isEmpty())
                continue;
            const QStringView n = at.name();
            if (n == QLatin1String("contextRef")) {
                e.lFatto = true;
                e.cContesto = valore(at.value());
            } else if (n == QLatin1String("unitRef")) {
                e.cUnita = valore(at.value());
            } else if (n == QLatin1String("decimals")) {
                e.cDecimali = valore(at.value());
            }
        }
        aScrittiAperti.append(pStruttura->aElementi.size());
        pStruttura->aElementi.append(std::move(e));
    };

    while (!x.atEnd()) {
        const auto t = x.readNext();
        switch (t) {
        case QXmlStreamReader::StartDocument:
            if (!lStruttura && !x.documentEncoding().isEmpty() && x.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0 &&
                x.documentEncoding().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
                return rifiuta(QStringLiteral("Il file selezionato non è in codifica UTF-8: non è un bilancio Xbrl."));
            break;
        case QXmlStreamReader::Comment:
            if (nProfondita == 0 && x.text().trimmed().startsWith(TassonomiaIstanza::cFirmaGeneratore))
                ist.m_lNostra = true;
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            if (lStruttura) {
                pStruttura->cErrore = QStringLiteral("XML non valido alla riga %1: dichiarazioni DTD o di entità non ammesse")
                                          .arg(x.lineNumber());
                return {};
            }
            return rifiuta(QStringLiteral("Il file selezionato contiene dichiarazioni DTD o di entità, "
                                          "non ammesse in un bilancio Xbrl."));
        case QXmlStreamReader::StartElement: {
            ++nProfondita;
            for (const auto& d : x.namespaceDeclarations())
                esaminaRiferimento(d.namespaceUri().toString(), false);
            const QStringView ns = x.namespaceUri();
            const QStringView nome = x.name();
            if (nProfondita == 1) {
                lRadice = nome == QLatin1String("xbrl") && ns == nsIstanza;
                if (lStruttura)
                    pStruttura->lRadice = lRadice;
                else if (!lRadice)
                    return rifiuta(QStringLiteral("Il file selezionato non è un'istanza Xbrl."));
                break;
            }
            if (nProfondita == 2) {
                if (ns == nsLinkbase && nome == QLatin1String("schemaRef")) {
                    esaminaRiferimento(x.attributes().value(nsXlink, QLatin1String("href")).toString(), true);
                    aperto = Aperto::Altro;
                } else if (ns == nsIstanza && nome == QLatin1String("context")) {
                    aperto = Aperto::Contesto;
                    ctx = Contesto{};
                    ctx.cId = x.attributes().value(QString(), QLatin1String("id")).toString();
                    if (lStruttura)
                        pStruttura->aContesti.insert(ctx.cId);
                    else if (!ctx.cId.isEmpty() && aIdContesti.contains(ctx.cId))
                        return rifiuta(QStringLiteral("L'istanza contiene più contesti con l'identificativo '%1' "
                                                      "(riga %2): non è possibile stabilire a quale periodo "
                                                      "appartengono i valori.")
                                           .arg(ctx.cId.left(60))
                                           .arg(x.lineNumber()));
                    aIdContesti.insert(ctx.cId);
                } else if (lStruttura && ns == nsIstanza && nome == QLatin1String("unit")) {
                    pStruttura->aUnita.insert(x.attributes().value(QString(), QLatin1String("id")).toString());
                    aperto = Aperto::Altro;
                } else if (nsFatti(ns)) {
                    aperto = Aperto::Fatto;
                    // The check keeps the elements as written only (see scritto).
                    if (!lStruttura) {
                        fatto = FattoXbrl{nome.toString(), x.attributes().value(QString(), QLatin1String("contextRef")).toString(),
                                          {}, x.lineNumber()};
                        fatto.lNumerico = numerico(x.attributes());
                        lNullo = nullo(x.attributes());
                        tupla = TuplaXbrl{nome.toString(), {}};
                    }
                    lTupla = false;
                    aMembriAperti.clear();
                    aConFigli.clear();
                    nIgnorati = 0;
                    aScrittiAperti.clear();
                    scritto(x.attributes(), false);
                } else {
                    aperto = Aperto::Altro;
                }
                break;
            }
            if (aperto == Aperto::Contesto) {
                if (ctx.nAsse > 0 || (ns == nsIstanza && (nome == QLatin1String("segment") ||
                                                          nome == QLatin1String("scenario")))) {
                    ++ctx.nAsse;
                    ctx.cAsse += u'<' + ns.toString() + u'|' + nome.toString() + u'>';
                }
                if (ns == nsIstanza && (nome == QLatin1String("startDate") || nome == QLatin1String("endDate") ||
                                        nome == QLatin1String("instant"))) {
                    cDataNome = nome.toString();
                    cDataTesto.clear();
                }
            } else if (aperto == Aperto::Fatto) {
                if (nIgnorati > 0 || !nsFatti(ns)) {
                    ++nIgnorati;
                    break;
                }
                lTupla = true;
                scritto(x.attributes(), true);
                if (!aConFigli.isEmpty())
                    aConFigli.last() = true;
                if (lStruttura) {
                    aMembriAperti.append(FattoXbrl{});
                } else {
                    aMembriAperti.append(FattoXbrl{nome.toString(),
                                                   x.attributes().value(QString(), QLatin1String("contextRef")).toString(), {},
                                                   x.lineNumber()});
                    aMembriAperti.last().lNumerico = numerico(x.attributes());
                    if (nullo(x.attributes()))
                        aMembriAperti.last().nRiga = -aMembriAperti.last().nRiga - 1;   // marked, dropped on close
                }
                aConFigli.append(false);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (nProfondita == 2) {
                if (aperto == Aperto::Fatto && lStruttura) {
                    // nothing kept but the elements as written
                } else if (aperto == Aperto::Fatto) {
                    if (lTupla)
                        ist.m_aTuple.append(tupla);
                    else if (!lNullo)
                        ist.m_aFatti.append(fatto);
                } else if (aperto == Aperto::Contesto && !ctx.cId.isEmpty() && (ctx.dFine.isValid())) {
                    aContesti.append(ctx);
                }
                aperto = Aperto::Niente;
            } else if (aperto == Aperto::Contesto && ctx.nAsse > 0) {
                --ctx.nAsse;
                ctx.cAsse += u'/';
            } else if (aperto == Aperto::Contesto && !cDataNome.isEmpty() && x.name() == cDataNome) {
                const QDate d = DataPeriodo(cDataTesto);
                if (!d.isValid() && !lStruttura)
                    return rifiuta(QStringLiteral("Il contesto '%1' dell'istanza ha una data non valida: '%2'.")
                                       .arg(ctx.cId, cDataTesto.trimmed().left(40)));
                if (cDataNome == QLatin1String("startDate"))
                    ctx.dInizio = d;
                else
                    ctx.dFine = d;
                ctx.lIstante = cDataNome == QLatin1String("instant");
                cDataNome.clear();
            } else if (aperto == Aperto::Fatto && nProfondita > 2) {
                if (nIgnorati > 0) {
                    --nIgnorati;
                } else {
                    if (!aScrittiAperti.isEmpty())
                        aScrittiAperti.removeLast();
                    if (!aMembriAperti.isEmpty()) {
                        const FattoXbrl m = aMembriAperti.takeLast();
                        if (!aConFigli.takeLast() && m.nRiga >= 0 && !lStruttura)
                            tupla.aMembri.append(m);
                    }
                }
            }
            --nProfondita;
            break;
        case QXmlStreamReader::Characters:
            if (aperto == Aperto::Contesto && !cDataNome.isEmpty())
                cDataTesto += x.text();
            else if (aperto == Aperto::Contesto && ctx.nAsse > 0)
                ctx.cAsse += x.text().trimmed();
            else if (aperto == Aperto::Fatto && nIgnorati == 0) {
                if (!aScrittiAperti.isEmpty())
                    pStruttura->aElementi[aScrittiAperti.last()].cValore += x.text();
                if (lStruttura)
                    break;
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
    if (lStruttura) {
        if (x.hasError())
            pStruttura->cErrore = QStringLiteral("XML non valido alla riga %1, colonna %2: %3")
                                      .arg(x.lineNumber())
                                      .arg(x.columnNumber())
                                      .arg(x.errorString());
        return {};
    }
    if (x.hasError()) {
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !lRadice)
            return rifiuta(QStringLiteral("Il file selezionato è vuoto o non è un file XML."));
        return rifiuta(QStringLiteral("Il file selezionato non è un file XML valido (riga %1, colonna %2).")
                           .arg(x.lineNumber())
                           .arg(x.columnNumber()));
    }
    if (!lRadice)
        return rifiuta(QStringLiteral("Il file selezionato non è un'istanza Xbrl."));
    if (cVersione.isEmpty())
        return rifiuta(MessaggioTassonomia());
    if ((lAbbreviato && (lEsteso || lNsEsteso)) || (lEsteso && lNsAbbreviato))
        return rifiuta(QStringLiteral("Il file selezionato dichiara sia la tassonomia del bilancio abbreviato sia "
                                      "quella del bilancio esteso: non è possibile stabilire come leggerlo."));
    if (!cVersioneFatti.isEmpty() && cVersioneFatti != cVersione)
        return rifiuta(QStringLiteral("I valori del file selezionato appartengono alla tassonomia %1, ma il file "
                                      "dichiara la tassonomia %2: non è possibile leggerlo.")
                           .arg(cVersioneFatti, cVersione));

    // Every fact refers to a context that exists; an amount is a number the amounts can hold.
    const auto controlla = [&](const FattoXbrl& f) -> QString {
        if (!f.cContesto.isEmpty() && !aIdContesti.contains(f.cContesto))
            return QStringLiteral("L'elemento %1 alla riga %2 fa riferimento al contesto '%3', che non esiste "
                                  "nell'istanza.")
                .arg(f.cNome)
                .arg(f.nRiga)
                .arg(f.cContesto.left(60));
        if (f.lNumerico &&
            (!NumeroXbrl(f.cValore) || !UnitaXbrl(f.cValore)))
            return MessaggioValoreXbrl(f.cNome, f.cValore, f.nRiga);
        return {};
    };
    for (const FattoXbrl& f : std::as_const(ist.m_aFatti))
        if (const QString c = controlla(f); !c.isEmpty())
            return rifiuta(c);
    for (const TuplaXbrl& t : std::as_const(ist.m_aTuple))
        for (const FattoXbrl& f : t.aMembri)
            if (const QString c = controlla(f); !c.isEmpty())
                return rifiuta(c);

    // One value per element and period: a repetition that agrees is kept once.
    {
        QHash<ChiaveTesto, QString> periodo;   // context id -> period
        for (const Contesto& c : std::as_const(aContesti))
            periodo.insert(c.cId, c.Periodo());
        QHash<ChiaveCoppia, qsizetype> visti;   // element and period
        visti.reserve(ist.m_aFatti.size());
        QList<FattoXbrl> aUnici;
        aUnici.reserve(ist.m_aFatti.size());
        for (FattoXbrl& f : ist.m_aFatti) {
            const auto p = periodo.constFind(f.cContesto);
            const ChiaveCoppia k{f.cNome, p != periodo.cend() ? *p : u'?' + f.cContesto};
            const auto it = visti.constFind(k);
            if (it == visti.constEnd()) {
                visti.insert(k, aUnici.size());
                aUnici.append(std::move(f));
                continue;
            }
            const FattoXbrl& primo = aUnici.at(*it);
            if (!ValoriUguali(primo, f))
                return rifiuta(QStringLiteral("L'elemento %1 ha due valori diversi per lo stesso periodo "
                                              "(\"%2\" alla riga %3, \"%4\" alla riga %5): importazione impossibile.")
                                   .arg(f.cNome, primo.cValore.trimmed().left(60))
                                   .arg(primo.nRiga)
                                   .arg(f.cValore.trimmed().left(60))
                                   .arg(f.nRiga));
        }
        ist.m_aFatti = std::move(aUnici);
    }

    // The current year: the duration with the latest end, the shortest of equal ends; the
    // previous one: the latest of the same axis that ends before the current one starts.
    PeriodiXbrl& p = ist.m_periodi;
    const Contesto* pAttuale = nullptr;
    for (const Contesto& c : std::as_const(aContesti)) {
        if (c.lIstante)
            continue;
        if (!c.dInizio.isValid() || c.dInizio > c.dFine)
            return rifiuta(QStringLiteral("Il contesto '%1' dell'istanza non ha un periodo valido.").arg(c.cId));
        if (!pAttuale || c.dFine > pAttuale->dFine || (c.dFine == pAttuale->dFine && c.dInizio > pAttuale->dInizio))
            pAttuale = &c;
    }
    if (!pAttuale)
        return rifiuta(QStringLiteral("L'istanza non contiene il periodo dell'esercizio."));
    const Contesto* pPrecedente = nullptr;
    for (const Contesto& c : std::as_const(aContesti)) {
        if (c.lIstante || c.cAsse != pAttuale->cAsse || c.dFine >= pAttuale->dInizio)
            continue;
        if (!pPrecedente || c.dFine > pPrecedente->dFine ||
            (c.dFine == pPrecedente->dFine && c.dInizio > pPrecedente->dInizio))
            pPrecedente = &c;
    }
    p.dInizioAttuale = pAttuale->dInizio;
    p.dFineAttuale = pAttuale->dFine;
    if (pPrecedente) {
        p.dInizioPrecedente = pPrecedente->dInizio;
        p.dFinePrecedente = pPrecedente->dFine;
    }
    const QDate dIstantePrecedente = pPrecedente ? pPrecedente->dFine : pAttuale->dInizio.addDays(-1);
    for (const Contesto& c : std::as_const(aContesti)) {
        if (c.cAsse != pAttuale->cAsse)
            continue;
        int nAnno = 0;
        if (c.lIstante)
            nAnno = c.dFine == p.dFineAttuale ? 1 : c.dFine == dIstantePrecedente ? 2 : 0;
        else
            nAnno = c.Periodo() == pAttuale->Periodo() ? 1 : pPrecedente && c.Periodo() == pPrecedente->Periodo() ? 2 : 0;
        if (nAnno == 0)
            continue;
        ist.m_anni.insert(c.cId, nAnno);
        QString& cId = c.lIstante ? (nAnno == 1 ? p.cIstanteAttuale : p.cIstantePrecedente)
                                  : (nAnno == 1 ? p.cDurataAttuale : p.cDurataPrecedente);
        if (cId.isEmpty())
            cId = c.cId;
    }
    if (!p.cIstantePrecedente.isEmpty())
        p.dIstantePrecedente = dIstantePrecedente;
    if (!p.cIstanteAttuale.isEmpty())
        p.dIstanteAttuale = p.dFineAttuale;

    // In the program's own texts an apostrophe is the user's, never an accent: kept as the
    // entity, which the decoding gives back as an apostrophe.
    if (ist.m_lNostra) {
        const auto apostrofi = [](FattoXbrl& f) { f.cValore.replace(u'\'', QStringLiteral("&apos;")); };
        for (FattoXbrl& f : ist.m_aFatti)
            apostrofi(f);
        for (TuplaXbrl& t : ist.m_aTuple)
            for (FattoXbrl& f : t.aMembri)
                apostrofi(f);
    }

    ist.m_cVersione = cVersione;
    ist.m_cTipo = lAbbreviato ? QStringLiteral("Abbreviato") : QStringLiteral("Esteso");
    ist.m_lValida = true;
    if (pErrore)
        pErrore->clear();
    return ist;
}

QList<TuplaXbrl> IstanzaLetta::Tuple(const QString& cNome) const
{
    QList<TuplaXbrl> a;
    for (const TuplaXbrl& t : m_aTuple)
        if (t.cNome == cNome)
            a.append(t);
    return a;
}

QString IstanzaLetta::Valore(const QString& cNome) const
{
    for (const FattoXbrl& f : m_aFatti)
        if (f.cNome == cNome)
            return f.cValore;
    return {};
}

namespace {
const FattoXbrl* FattoPeriodo(const IstanzaLetta& ist, const QString& cNome, bool lAttuale)
{
    const int nAnno = lAttuale ? 1 : 2;
    for (const FattoXbrl& f : ist.Fatti())
        if (f.cNome == cNome && ist.AnnoFatto(f) == nAnno)
            return &f;
    return nullptr;
}
} // namespace

QString IstanzaLetta::ValorePeriodo(const QString& cNome, bool lAttuale) const
{
    const FattoXbrl* f = FattoPeriodo(*this, cNome, lAttuale);
    return f ? f->cValore : QString();
}

bool IstanzaLetta::PresentePeriodo(const QString& cNome, bool lAttuale) const
{
    return FattoPeriodo(*this, cNome, lAttuale) != nullptr;
}

qint64 IstanzaLetta::ImportoPeriodo(const QString& cNome, bool lAttuale, bool* pOk) const
{
    if (pOk)
        *pOk = true;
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
