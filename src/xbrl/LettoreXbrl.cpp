// The reading of an instance: one pass over the document with QXmlStreamReader that collects
// its contexts, facts and tuples (or, for the structural check, the elements as written), then
// the import's rules on what was collected, one step each.
#include "xbrl/LetturaXbrl.h"

#include "core/kxGestioneStringheXML.h"
#include "xbrl/IstanzaXbrl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

namespace qv {

namespace {

const QString nsIstanza = QStringLiteral("http://www.xbrl.org/2003/instance");
const QString nsLinkbase = QStringLiteral("http://www.xbrl.org/2003/linkbase");
const QString nsXlink = QStringLiteral("http://www.w3.org/1999/xlink");
const QString nsIstanzaSchema = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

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

bool Numerico(const QXmlStreamAttributes& a) { return a.hasAttribute(QString(), QLatin1String("unitRef")); }

bool Nullo(const QXmlStreamAttributes& a)
{
    return a.value(nsIstanzaSchema, QLatin1String("nil")).trimmed() == QLatin1String("true");
}

} // namespace

class LettoreXbrl {
public:
    // With pStruttura the pass collects the document as written into it and applies none of
    // the import's rules.
    static IstanzaLetta Leggi(const QByteArray& aTesto, QString* pErrore, StrutturaXbrl* pStruttura = nullptr);

private:
    LettoreXbrl(const QByteArray& aTesto, StrutturaXbrl* pStruttura);

    // Each step gives the reason of a refusal, or the empty text to go on.
    QString ControllaTesto() const;
    QString Scorri();
    QString Inizio();
    QString Apri();
    QString ApriInRadice(QStringView ns, QStringView nome);
    void ApriInContesto(QStringView ns, QStringView nome);
    void ApriInFatto(QStringView ns, QStringView nome);
    QString Chiudi();
    void Testo();
    QString ControllaTassonomia() const;
    QString ControllaFatti() const;
    QString UnValorePerPeriodo();
    QString Periodi();
    void ApostrofiNostri();

    void EsaminaRiferimento(QString c, bool lSchema);
    bool NamespaceFatti(QStringView ns);
    void Scritto(const QXmlStreamAttributes& a, bool lInTupla);
    QString ValoreAttributo(QStringView v);

    const QByteArray& m_aTesto;
    StrutturaXbrl* m_pStruttura;
    const bool m_lStruttura;
    QBuffer m_dati;
    QXmlStreamReader m_x;

    IstanzaLetta m_ist;
    const QStringList m_aVersioni = VersioniNote();
    const QString m_cBase = TassonomiaIstanza::cBase.toLower();
    QStringList m_aNsVersioni;        // the facts' namespace of each version, as m_aVersioni
    QString m_cNsFatti;               // the last one found, as written
    // The entry schema names the variant and the version; a namespace of the other variant or
    // facts of another version contradict it.
    bool m_lAbbreviato = false, m_lEsteso = false;       // named by the schema reference
    bool m_lNsAbbreviato = false, m_lNsEsteso = false;   // declared as namespaces
    QString m_cVersione, m_cVersioneFatti;
    QList<Contesto> m_aContesti;
    QSet<ChiaveTesto> m_aIdContesti;  // every context id, with or without a usable period
    int m_nProfondita = 0;
    bool m_lRadice = false;

    // What is open at depth 1 and inside it.
    enum class Aperto { Niente, Fatto, Contesto, Altro } m_aperto = Aperto::Niente;
    FattoXbrl m_fatto;                // the top-level fact being read
    bool m_lNullo = false;
    bool m_lTupla = false;
    TuplaXbrl m_tupla;
    QList<FattoXbrl> m_aMembriAperti; // tuple members open inside the top-level element
    QList<bool> m_aConFigli;          // whether each open member has member children
    int m_nIgnorati = 0;              // depth inside elements of other namespaces within a fact
    Contesto m_ctx;
    QString m_cDataTesto, m_cDataNome;
    QList<qsizetype> m_aScrittiAperti;   // with a structure: the elements of the facts' namespaces open
    QList<QString> m_aValoriVisti;       // attribute values, each kept once as first met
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

LettoreXbrl::LettoreXbrl(const QByteArray& aTesto, StrutturaXbrl* pStruttura)
    : m_aTesto(aTesto), m_pStruttura(pStruttura), m_lStruttura(pStruttura != nullptr)
{
    for (const QString& v : m_aVersioni)
        m_aNsVersioni << TassonomiaIstanza::cBase + v;
    if (m_lStruttura)   // about one element every few hundred bytes: the list seldom grows
        m_pStruttura->aElementi.reserve(aTesto.size() / 256);
    // Through a device the reader decodes a few kilobytes at a time, not the whole text at once.
    m_dati.setData(aTesto);
    m_dati.open(QIODevice::ReadOnly);
    m_x.setDevice(&m_dati);
}

IstanzaLetta LettoreXbrl::Leggi(const QByteArray& aTesto, QString* pErrore, StrutturaXbrl* pStruttura)
{
    LettoreXbrl l(aTesto, pStruttura);
    QString cRifiuto = l.ControllaTesto();
    if (cRifiuto.isEmpty())
        cRifiuto = l.Scorri();
    if (pStruttura)
        return {};
    if (cRifiuto.isEmpty())
        cRifiuto = l.ControllaTassonomia();
    if (cRifiuto.isEmpty())
        cRifiuto = l.ControllaFatti();
    if (cRifiuto.isEmpty())
        cRifiuto = l.UnValorePerPeriodo();
    if (cRifiuto.isEmpty())
        cRifiuto = l.Periodi();
    if (!cRifiuto.isEmpty()) {
        if (pErrore)
            *pErrore = cRifiuto;
        return {};
    }
    l.ApostrofiNostri();
    for (qsizetype i = 0; i < l.m_ist.m_aFatti.size(); ++i)
        l.m_ist.m_indice[l.m_ist.m_aFatti.at(i).cNome].append(i);
    l.m_ist.m_cVersione = l.m_cVersione;
    l.m_ist.m_cTipo = l.m_lAbbreviato ? QStringLiteral("Abbreviato") : QStringLiteral("Esteso");
    l.m_ist.m_lValida = true;
    if (pErrore)
        pErrore->clear();
    return std::move(l.m_ist);
}

QString LettoreXbrl::ControllaTesto() const
{
    if (m_lStruttura)
        return {};
    if (m_aTesto.size() > LimitiXbrl::nDimensioneMassima)
        return QStringLiteral("Il file selezionato è troppo grande per un bilancio Xbrl (oltre %1 MB).")
            .arg(LimitiXbrl::nDimensioneMassima / (1024 * 1024));
    if (!m_aTesto.isValidUtf8())
        return QStringLiteral("Il file selezionato non è un testo UTF-8: non è un bilancio Xbrl.");
    return {};
}

// A taxonomy reference: base + "abb/" or "ese/" + version, or the entry schema's file name.
void LettoreXbrl::EsaminaRiferimento(QString c, bool lSchema)
{
    c = c.trimmed().toLower();
    for (const QString& v : m_aVersioni) {
        for (const QLatin1String k : {QLatin1String("abb"), QLatin1String("ese")}) {
            const QString cSchema = QStringLiteral("itcc-ci-%1-%2.xsd").arg(k, v);
            const bool lTrovato =
                c.startsWith(m_cBase + k + u'/' + v) || (lSchema && (c == cSchema || c.endsWith(u'/' + cSchema)));
            if (!lTrovato)
                continue;
            const bool lAbb = k == QLatin1String("abb");
            if (!lSchema) {
                (lAbb ? m_lNsAbbreviato : m_lNsEsteso) = true;
                continue;
            }
            (lAbb ? m_lAbbreviato : m_lEsteso) = true;
            if (m_cVersione.isEmpty())
                m_cVersione = v;
        }
    }
}

bool LettoreXbrl::NamespaceFatti(QStringView ns)
{
    if (m_lStruttura)   // the check looks at every version's elements
        return ns.startsWith(TassonomiaIstanza::cBase);
    if (!m_cNsFatti.isEmpty() && ns == m_cNsFatti)   // as the last fact's, the common case
        return true;
    for (qsizetype i = 0; i < m_aVersioni.size(); ++i)
        if (ns.compare(m_aNsVersioni.at(i), Qt::CaseInsensitive) == 0) {
            if (m_cVersioneFatti.isEmpty())
                m_cVersioneFatti = m_aVersioni.at(i);
            m_cNsFatti = ns.toString();
            return true;
        }
    return false;
}

// The attribute values repeat from fact to fact: each is kept once, as first met.
QString LettoreXbrl::ValoreAttributo(QStringView v)
{
    for (const QString& c : std::as_const(m_aValoriVisti))
        if (c == v)
            return c;
    if (m_aValoriVisti.size() < 16)
        m_aValoriVisti.append(v.toString());
    return v.toString();
}

// With a structure: the element open as written.
void LettoreXbrl::Scritto(const QXmlStreamAttributes& a, bool lInTupla)
{
    if (!m_lStruttura)
        return;
    ElementoScritto e;
    e.cNome = m_x.name().toString();
    e.nRiga = m_x.lineNumber();
    e.lInTupla = lInTupla;
    for (const QXmlStreamAttribute& at : a) {
        if (!at.namespaceUri().isEmpty())
            continue;
        const QStringView n = at.name();
        if (n == QLatin1String("contextRef")) {
            e.lFatto = true;
            e.cContesto = ValoreAttributo(at.value());
        } else if (n == QLatin1String("unitRef")) {
            e.cUnita = ValoreAttributo(at.value());
        } else if (n == QLatin1String("decimals")) {
            e.cDecimali = ValoreAttributo(at.value());
        }
    }
    m_aScrittiAperti.append(m_pStruttura->aElementi.size());
    m_pStruttura->aElementi.append(std::move(e));
}

QString LettoreXbrl::Scorri()
{
    while (!m_x.atEnd()) {
        QString cRifiuto;
        switch (m_x.readNext()) {
        case QXmlStreamReader::StartDocument:
            cRifiuto = Inizio();
            break;
        case QXmlStreamReader::Comment:
            if (m_nProfondita == 0 && m_x.text().trimmed().startsWith(TassonomiaIstanza::cFirmaGeneratore))
                m_ist.m_lNostra = true;
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            if (m_lStruttura) {
                m_pStruttura->cErrore = QStringLiteral("XML non valido alla riga %1: dichiarazioni DTD o di entità non ammesse")
                                            .arg(m_x.lineNumber());
                return {};
            }
            return QStringLiteral("Il file selezionato contiene dichiarazioni DTD o di entità, "
                                  "non ammesse in un bilancio Xbrl.");
        case QXmlStreamReader::StartElement:
            cRifiuto = Apri();
            break;
        case QXmlStreamReader::EndElement:
            cRifiuto = Chiudi();
            break;
        case QXmlStreamReader::Characters:
            Testo();
            break;
        default:
            break;
        }
        if (!cRifiuto.isEmpty())
            return cRifiuto;
    }
    if (m_lStruttura) {
        if (m_x.hasError())
            m_pStruttura->cErrore = QStringLiteral("XML non valido alla riga %1, colonna %2: %3")
                                        .arg(m_x.lineNumber())
                                        .arg(m_x.columnNumber())
                                        .arg(DescrizioneErroreXml(m_x));
        return {};
    }
    if (m_x.hasError()) {
        if (m_x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_lRadice)
            return QStringLiteral("Il file selezionato è vuoto o non è un file XML.");
        return QStringLiteral("Il file selezionato non è un file XML valido (riga %1, colonna %2): %3.")
            .arg(m_x.lineNumber())
            .arg(m_x.columnNumber())
            .arg(DescrizioneErroreXml(m_x));
    }
    if (!m_lRadice)
        return QStringLiteral("Il file selezionato non è un'istanza Xbrl.");
    return {};
}

QString LettoreXbrl::Inizio()
{
    const QStringView c = m_x.documentEncoding();
    if (!m_lStruttura && !c.isEmpty() && c.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0 &&
        c.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Il file selezionato non è in codifica UTF-8: non è un bilancio Xbrl.");
    return {};
}

QString LettoreXbrl::Apri()
{
    ++m_nProfondita;
    for (const auto& d : m_x.namespaceDeclarations())
        EsaminaRiferimento(d.namespaceUri().toString(), false);
    const QStringView ns = m_x.namespaceUri();
    const QStringView nome = m_x.name();
    if (m_nProfondita == 1) {
        m_lRadice = nome == QLatin1String("xbrl") && ns == nsIstanza;
        if (m_lStruttura)
            m_pStruttura->lRadice = m_lRadice;
        else if (!m_lRadice)
            return QStringLiteral("Il file selezionato non è un'istanza Xbrl.");
        return {};
    }
    if (m_nProfondita == 2)
        return ApriInRadice(ns, nome);
    if (m_aperto == Aperto::Contesto)
        ApriInContesto(ns, nome);
    else if (m_aperto == Aperto::Fatto)
        ApriInFatto(ns, nome);
    return {};
}

// An element under the root: the schema reference, a context, a unit, a fact or tuple.
QString LettoreXbrl::ApriInRadice(QStringView ns, QStringView nome)
{
    const QXmlStreamAttributes a = m_x.attributes();
    if (ns == nsLinkbase && nome == QLatin1String("schemaRef")) {
        EsaminaRiferimento(a.value(nsXlink, QLatin1String("href")).toString(), true);
        m_aperto = Aperto::Altro;
    } else if (ns == nsIstanza && nome == QLatin1String("context")) {
        m_aperto = Aperto::Contesto;
        m_ctx = Contesto{};
        m_ctx.cId = a.value(QString(), QLatin1String("id")).toString();
        if (m_lStruttura)
            m_pStruttura->aContesti.insert(m_ctx.cId);
        else if (!m_ctx.cId.isEmpty() && m_aIdContesti.contains(m_ctx.cId))
            return QStringLiteral("L'istanza contiene più contesti con l'identificativo '%1' (riga %2): non è possibile "
                                  "stabilire a quale periodo appartengono i valori.")
                .arg(m_ctx.cId.left(60))
                .arg(m_x.lineNumber());
        m_aIdContesti.insert(m_ctx.cId);
    } else if (m_lStruttura && ns == nsIstanza && nome == QLatin1String("unit")) {
        m_pStruttura->aUnita.insert(a.value(QString(), QLatin1String("id")).toString());
        m_aperto = Aperto::Altro;
    } else if (NamespaceFatti(ns)) {
        m_aperto = Aperto::Fatto;
        // The check keeps the elements as written only (see Scritto).
        if (!m_lStruttura) {
            m_fatto = FattoXbrl{nome.toString(), a.value(QString(), QLatin1String("contextRef")).toString(), {},
                                m_x.lineNumber()};
            m_fatto.lNumerico = Numerico(a);
            m_lNullo = Nullo(a);
            m_tupla = TuplaXbrl{nome.toString(), {}};
        }
        m_lTupla = false;
        m_aMembriAperti.clear();
        m_aConFigli.clear();
        m_nIgnorati = 0;
        m_aScrittiAperti.clear();
        Scritto(a, false);
    } else {
        m_aperto = Aperto::Altro;
    }
    return {};
}

// Inside a context: its segment and scenario, its period's dates.
void LettoreXbrl::ApriInContesto(QStringView ns, QStringView nome)
{
    if (m_ctx.nAsse > 0 || (ns == nsIstanza && (nome == QLatin1String("segment") || nome == QLatin1String("scenario")))) {
        ++m_ctx.nAsse;
        m_ctx.cAsse += u'<' + ns.toString() + u'|' + nome.toString() + u'>';
    }
    if (ns == nsIstanza &&
        (nome == QLatin1String("startDate") || nome == QLatin1String("endDate") || nome == QLatin1String("instant"))) {
        m_cDataNome = nome.toString();
        m_cDataTesto.clear();
    }
}

// Inside a fact: it is a tuple, and this one of its members (or of an element of another
// namespace, which is skipped whole).
void LettoreXbrl::ApriInFatto(QStringView ns, QStringView nome)
{
    if (m_nIgnorati > 0 || !NamespaceFatti(ns)) {
        ++m_nIgnorati;
        return;
    }
    m_lTupla = true;
    const QXmlStreamAttributes a = m_x.attributes();
    Scritto(a, true);
    if (!m_aConFigli.isEmpty())
        m_aConFigli.last() = true;
    if (m_lStruttura) {
        m_aMembriAperti.append(FattoXbrl{});
    } else {
        m_aMembriAperti.append(
            FattoXbrl{nome.toString(), a.value(QString(), QLatin1String("contextRef")).toString(), {}, m_x.lineNumber()});
        m_aMembriAperti.last().lNumerico = Numerico(a);
        if (Nullo(a))
            m_aMembriAperti.last().nRiga = -m_aMembriAperti.last().nRiga - 1;   // marked, dropped on close
    }
    m_aConFigli.append(false);
}

QString LettoreXbrl::Chiudi()
{
    if (m_nProfondita == 2) {
        if (m_aperto == Aperto::Fatto && !m_lStruttura) {
            if (m_lTupla)
                m_ist.m_aTuple.append(m_tupla);
            else if (!m_lNullo)
                m_ist.m_aFatti.append(m_fatto);
        } else if (m_aperto == Aperto::Contesto && !m_ctx.cId.isEmpty() && m_ctx.dFine.isValid()) {
            m_aContesti.append(m_ctx);
        }
        m_aperto = Aperto::Niente;
    } else if (m_aperto == Aperto::Contesto && m_ctx.nAsse > 0) {
        --m_ctx.nAsse;
        m_ctx.cAsse += u'/';
    } else if (m_aperto == Aperto::Contesto && !m_cDataNome.isEmpty() && m_x.name() == m_cDataNome) {
        const QDate d = DataPeriodo(m_cDataTesto);
        if (!d.isValid() && !m_lStruttura)
            return QStringLiteral("Il contesto '%1' dell'istanza ha una data non valida: '%2'.")
                .arg(m_ctx.cId, m_cDataTesto.trimmed().left(40));
        if (m_cDataNome == QLatin1String("startDate"))
            m_ctx.dInizio = d;
        else
            m_ctx.dFine = d;
        m_ctx.lIstante = m_cDataNome == QLatin1String("instant");
        m_cDataNome.clear();
    } else if (m_aperto == Aperto::Fatto && m_nProfondita > 2) {
        if (m_nIgnorati > 0) {
            --m_nIgnorati;
        } else {
            if (!m_aScrittiAperti.isEmpty())
                m_aScrittiAperti.removeLast();
            if (!m_aMembriAperti.isEmpty()) {
                const FattoXbrl m = m_aMembriAperti.takeLast();
                if (!m_aConFigli.takeLast() && m.nRiga >= 0 && !m_lStruttura)
                    m_tupla.aMembri.append(m);
            }
        }
    }
    --m_nProfondita;
    return {};
}

void LettoreXbrl::Testo()
{
    if (m_aperto == Aperto::Contesto && !m_cDataNome.isEmpty()) {
        m_cDataTesto += m_x.text();
    } else if (m_aperto == Aperto::Contesto && m_ctx.nAsse > 0) {
        m_ctx.cAsse += m_x.text().trimmed();
    } else if (m_aperto == Aperto::Fatto && m_nIgnorati == 0) {
        if (!m_aScrittiAperti.isEmpty())
            m_pStruttura->aElementi[m_aScrittiAperti.last()].cValore += m_x.text();
        if (m_lStruttura)
            return;
        if (!m_aMembriAperti.isEmpty())
            m_aMembriAperti.last().cValore += m_x.text();
        else if (m_nProfondita == 2)
            m_fatto.cValore += m_x.text();
    }
}

// The taxonomy: named, one variant, the facts' own version.
QString LettoreXbrl::ControllaTassonomia() const
{
    if (m_cVersione.isEmpty())
        return MessaggioTassonomia();
    if ((m_lAbbreviato && (m_lEsteso || m_lNsEsteso)) || (m_lEsteso && m_lNsAbbreviato))
        return QStringLiteral("Il file selezionato dichiara sia la tassonomia del bilancio abbreviato sia "
                              "quella del bilancio esteso: non è possibile stabilire come leggerlo.");
    if (!m_cVersioneFatti.isEmpty() && m_cVersioneFatti != m_cVersione)
        return QStringLiteral("I valori del file selezionato appartengono alla tassonomia %1, ma il file "
                              "dichiara la tassonomia %2: non è possibile leggerlo.")
            .arg(m_cVersioneFatti, m_cVersione);
    return {};
}

// Every fact refers to a context that exists; an amount is a number the amounts can hold.
QString LettoreXbrl::ControllaFatti() const
{
    const auto controlla = [&](const FattoXbrl& f) -> QString {
        if (!f.cContesto.isEmpty() && !m_aIdContesti.contains(f.cContesto))
            return QStringLiteral("L'elemento %1 alla riga %2 fa riferimento al contesto '%3', che non esiste "
                                  "nell'istanza.")
                .arg(f.cNome)
                .arg(f.nRiga)
                .arg(f.cContesto.left(60));
        if (f.lNumerico && !ImportoXbrlValido(f.cValore))
            return MessaggioValoreXbrl(f.cNome, f.cValore, f.nRiga);
        return {};
    };
    for (const FattoXbrl& f : m_ist.m_aFatti)
        if (const QString c = controlla(f); !c.isEmpty())
            return c;
    for (const TuplaXbrl& t : m_ist.m_aTuple)
        for (const FattoXbrl& f : t.aMembri)
            if (const QString c = controlla(f); !c.isEmpty())
                return c;
    return {};
}

// One value per element and period: a repetition that agrees is kept once.
QString LettoreXbrl::UnValorePerPeriodo()
{
    QHash<ChiaveTesto, QString> periodo;   // context id -> period
    for (const Contesto& c : std::as_const(m_aContesti))
        periodo.insert(c.cId, c.Periodo());
    QHash<ChiaveCoppia, qsizetype> visti;   // element and period -> place in aUnici + 1
    visti.reserve(m_ist.m_aFatti.size());
    QList<FattoXbrl> aUnici;
    aUnici.reserve(m_ist.m_aFatti.size());
    for (FattoXbrl& f : m_ist.m_aFatti) {
        const auto p = periodo.constFind(f.cContesto);
        // One lookup: a new key takes 0, the others hold their first fact's place plus one.
        qsizetype& nPosto = visti[ChiaveCoppia{f.cNome, p != periodo.cend() ? *p : u'?' + f.cContesto}];
        if (nPosto == 0) {
            aUnici.append(std::move(f));
            nPosto = aUnici.size();
            continue;
        }
        const FattoXbrl& primo = aUnici.at(nPosto - 1);
        if (!ValoriUguali(primo, f))
            return QStringLiteral("L'elemento %1 ha due valori diversi per lo stesso periodo "
                                  "(\"%2\" alla riga %3, \"%4\" alla riga %5): importazione impossibile.")
                .arg(f.cNome, primo.cValore.trimmed().left(60))
                .arg(primo.nRiga)
                .arg(f.cValore.trimmed().left(60))
                .arg(f.nRiga);
    }
    m_ist.m_aFatti = std::move(aUnici);
    return {};
}

// The current year: the duration with the latest end, the shortest of equal ends; the
// previous one: the latest of the same axis that ends before the current one starts. Each
// context of the axis then belongs to a year by its period.
QString LettoreXbrl::Periodi()
{
    PeriodiXbrl& p = m_ist.m_periodi;
    const Contesto* pAttuale = nullptr;
    for (const Contesto& c : std::as_const(m_aContesti)) {
        if (c.lIstante)
            continue;
        if (!c.dInizio.isValid() || c.dInizio > c.dFine)
            return QStringLiteral("Il contesto '%1' dell'istanza non ha un periodo valido.").arg(c.cId);
        if (!pAttuale || c.dFine > pAttuale->dFine || (c.dFine == pAttuale->dFine && c.dInizio > pAttuale->dInizio))
            pAttuale = &c;
    }
    if (!pAttuale)
        return QStringLiteral("L'istanza non contiene il periodo dell'esercizio.");
    const Contesto* pPrecedente = nullptr;
    for (const Contesto& c : std::as_const(m_aContesti)) {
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
    for (const Contesto& c : std::as_const(m_aContesti)) {
        if (c.cAsse != pAttuale->cAsse)
            continue;
        int nAnno = 0;
        if (c.lIstante)
            nAnno = c.dFine == p.dFineAttuale ? 1 : c.dFine == dIstantePrecedente ? 2 : 0;
        else
            nAnno = c.Periodo() == pAttuale->Periodo() ? 1 : pPrecedente && c.Periodo() == pPrecedente->Periodo() ? 2 : 0;
        if (nAnno == 0)
            continue;
        m_ist.m_anni.insert(c.cId, nAnno);
        QString& cId = c.lIstante ? (nAnno == 1 ? p.cIstanteAttuale : p.cIstantePrecedente)
                                  : (nAnno == 1 ? p.cDurataAttuale : p.cDurataPrecedente);
        if (cId.isEmpty())
            cId = c.cId;
    }
    if (!p.cIstantePrecedente.isEmpty())
        p.dIstantePrecedente = dIstantePrecedente;
    if (!p.cIstanteAttuale.isEmpty())
        p.dIstanteAttuale = p.dFineAttuale;
    return {};
}

// In the program's own texts an apostrophe is the user's, never an accent: kept as the
// entity, which the decoding gives back as an apostrophe.
void LettoreXbrl::ApostrofiNostri()
{
    if (!m_ist.m_lNostra)
        return;
    const auto apostrofi = [](FattoXbrl& f) { f.cValore.replace(u'\'', QStringLiteral("&apos;")); };
    for (FattoXbrl& f : m_ist.m_aFatti)
        apostrofi(f);
    for (TuplaXbrl& t : m_ist.m_aTuple)
        for (FattoXbrl& f : t.aMembri)
            apostrofi(f);
}

} // namespace qv
