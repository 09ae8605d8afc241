#include "xbrl/IstanzaXbrl.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace qv {

namespace {

const char* const aMesi[12] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                               "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

QString Iso(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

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

QString ValoreImportoXbrl(const Importo& v)
{
    return QString::number(Arrotonda(v, 0).Decimillesimi() / Importo::SCALA);
}

QString ValorePercentualeXbrl(const Importo& v)
{
    // Ten-thousandths of a percentage are millionths of the ratio.
    const int64_t n = v.Decimillesimi();
    const uint64_t a = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    QString r = QString::number(a / 1000000);
    QString dec = QStringLiteral("%1").arg(a % 1000000, 6, 10, QLatin1Char('0'));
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
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(QLatin1String(aMesi[d.month() - 1])).arg(d.year(), 4, 10, QLatin1Char('0'));
}

void IstanzaXbrl::Aggiungi(QStringView c)
{
    // Encoded straight into the buffer, which grows geometrically.
    QStringEncoder utf8(QStringEncoder::Utf8);
    const qsizetype n = m_aTesto.size();
    m_aTesto.resize(n + utf8.requiredSpace(c.size()));
    char* const fine = utf8.appendToBuffer(m_aTesto.data() + n, c);
    m_aTesto.truncate(fine - m_aTesto.constData());
}

void IstanzaXbrl::Riga(QStringView cRiga)
{
    Aggiungi(cRiga);
    Aggiungi(QLatin1StringView("\r\n"));
}

void IstanzaXbrl::AggiungiNome(const QString& cElemento)
{
    // The chart stores the qualified name; code passes the bare one.
    if (!cElemento.contains(u':')) {
        Aggiungi(TassonomiaIstanza::cPrefisso);
        m_aTesto.append(':');
    }
    Aggiungi(cElemento);
}

void IstanzaXbrl::ScriviIntestazioneXml()
{
    m_aTesto.clear();
    m_aTesto.reserve(1 << 20);   // address space only: the pages are taken as the text reaches them
    Riga(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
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
    Aggiungi(QLatin1StringView("</xbrl>"));
}

void IstanzaXbrl::ApriFatto(const QString& cElemento, const QString& cContesto)
{
    m_aTesto.append('<');
    AggiungiNome(cElemento);
    Aggiungi(QLatin1StringView(" contextRef=\""));
    Aggiungi(cContesto);
    m_aTesto.append('"');
}

void IstanzaXbrl::ChiudiElemento(const QString& cElemento)
{
    Aggiungi(QLatin1StringView("</"));
    AggiungiNome(cElemento);
    Aggiungi(QLatin1StringView(">\r\n"));
}

void IstanzaXbrl::FattoNumerico(const QString& cElemento, const QString& cContesto, const QString& cUnita,
                               int nDecimali, const QString& cValore)
{
    ApriFatto(cElemento, cContesto);
    Aggiungi(QLatin1StringView(" unitRef=\""));
    Aggiungi(cUnita);
    Aggiungi(QLatin1StringView("\" decimals=\""));
    m_aTesto.append(QByteArray::number(nDecimali));
    Aggiungi(QLatin1StringView("\">"));
    Aggiungi(cValore);
    ChiudiElemento(cElemento);
}

void IstanzaXbrl::FattoImporto(const QString& cElemento, const QString& cContesto, const Importo& v)
{
    FattoNumerico(cElemento, cContesto, unitEur, 0, ValoreImportoXbrl(v));
}

void IstanzaXbrl::FattoTesto(const QString& cElemento, const QString& cContesto, const QString& cValore)
{
    ApriFatto(cElemento, cContesto);
    m_aTesto.append('>');
    Aggiungi(cValore);
    ChiudiElemento(cElemento);
}

void IstanzaXbrl::InizioTupla(const QString& cElemento)
{
    m_aTesto.append('<');
    AggiungiNome(cElemento);
    Aggiungi(QLatin1StringView(">\r\n"));
}

void IstanzaXbrl::FineTupla(const QString& cElemento)
{
    ChiudiElemento(cElemento);
}

bool ScriviFileIstanza(const QString& cPercorso, const QString& cTesto, QString* pErrore)
{
    return ScriviFileIstanza(cPercorso, cTesto.toUtf8(), pErrore);
}

bool ScriviFileIstanza(const QString& cPercorso, const QByteArray& b, QString* pErrore)
{
    QSaveFile f(cPercorso);
    if (!f.open(QIODevice::WriteOnly)) {
        if (pErrore)
            *pErrore = f.errorString();
        return false;
    }
    if (f.write(b) != b.size()) {
        if (pErrore)
            *pErrore = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (pErrore)
            *pErrore = f.errorString();
        return false;
    }
    return true;
}

} // namespace qv
