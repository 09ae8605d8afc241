// The frame of the instance, the syntax and value forms of its facts, and its write to disk.
#include "supporto_xbrl.h"

#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/GenerazioneXbrl.h"
#include "xbrl/IstanzaXbrl.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Writes the header, then the contexts and units, then the closing, in that order, on a fresh
// instance with no facts. It returns the complete text of the frame.
QString Cornice(const ParametriIstanza& p)
{
    IstanzaXbrl x(p);
    x.ScriviIntestazioneXml();
    x.ScriviContestiUnita();
    x.ScriviChiusura();
    return x.Testo();
}

// The full frame of a calendar year 2015, outside design mode, character for character.
const char* const cCorniceEse =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!--DODEDUVUDIDI;Quorvel S.r.l.;Versione = 1.1.0035 del 26 settembre 2023-->\r\n"
    "<xbrl xmlns=\"http://www.xbrl.org/2003/instance\"\r\n"
    "xmlns:link=\"http://www.xbrl.org/2003/linkbase\"\r\n"
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
    "xmlns:itcc-ci=\"http://www.infocamere.it/itnn/fr/itcc/ci/2015-12-14\"\r\n"
    "xmlns:itcc-ci-ese=\"http://www.infocamere.it/itnn/fr/itcc/ci/ese/2015-12-14\"\r\n"
    "xmlns:iso4217=\"http://www.xbrl.org/2003/iso4217\"\r\n"
    "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\">\r\n"
    "<link:schemaRef xlink:type=\"simple\"\r\n"
    "xlink:arcrole=\"http://www.w3.org/1999/xlink/properties/linkbase\"\r\n"
    "xlink:href=\"itcc-ci-ese-2015-12-14.xsd\"/>\r\n"
    "<context id=\"i_Precedente\">\r\n"
    "<entity><identifier scheme=\"http://www.infocamere.it\">00000000000</identifier></entity>\r\n"
    "<period><instant>2014-12-31</instant></period>\r\n"
    "<scenario><itcc-ci-ese:scen>Depositato</itcc-ci-ese:scen></scenario>\r\n"
    "</context>\r\n"
    "<context id=\"d_Precedente\">\r\n"
    "<entity><identifier scheme=\"http://www.infocamere.it\">00000000000</identifier></entity>\r\n"
    "<period>\r\n"
    "<startDate>2014-01-01</startDate>\r\n"
    "<endDate>2014-12-31</endDate>\r\n"
    "</period>\r\n"
    "<scenario><itcc-ci-ese:scen>Depositato</itcc-ci-ese:scen></scenario>\r\n"
    "</context>\r\n"
    "<context id=\"i_Attuale\">\r\n"
    "<entity><identifier scheme=\"http://www.infocamere.it\">00000000000</identifier></entity>\r\n"
    "<period>\r\n"
    "<instant>2015-12-31</instant>\r\n"
    "</period>\r\n"
    "<scenario><itcc-ci-ese:scen>Depositato</itcc-ci-ese:scen></scenario>\r\n"
    "</context>\r\n"
    "<context id=\"d_Attuale\">\r\n"
    "<entity><identifier scheme=\"http://www.infocamere.it\">00000000000</identifier></entity>\r\n"
    "<period>\r\n"
    "<startDate>2015-01-01</startDate>\r\n"
    "<endDate>2015-12-31</endDate>\r\n"
    "</period>\r\n"
    "<scenario><itcc-ci-ese:scen>Depositato</itcc-ci-ese:scen></scenario>\r\n"
    "</context>\r\n"
    "<unit id=\"eur\">\r\n"
    "<measure>iso4217:EUR</measure>\r\n"
    "</unit>\r\n"
    "<unit id=\"shares\">\r\n"
    "<measure>xbrli:shares</measure>\r\n"
    "</unit>\r\n"
    "<unit id=\"pure\">\r\n"
    "<measure>xbrli:pure</measure>\r\n"
    "</unit>\r\n"
    "</xbrl>";

} // namespace

// The expected texts are derived from the full frame. Design mode removes the comment line, and
// the abridged layout replaces every "ese" in the text with "abb", which covers the namespace
// prefix, its URI and the schema file name.
TEST(CorniceIstanza, TestoCaratterePerCarattere)
{
    const QString ese = QString::fromUtf8(cCorniceEse);
    // Points just past "-->" and its CRLF, which together are five characters, so that the removal
    // also takes the comment's line end.
    const qsizetype nFineCommento = ese.indexOf(QStringLiteral("-->\r\n")) + 5;
    QString senzaCommento = ese;
    // Removes the text from the start of "<!--" up to that point. This leaves the root element's
    // start tag on the second line, as the check at the end of the test expects.
    senzaCommento.remove(ese.indexOf(QStringLiteral("<!--")), nFineCommento - ese.indexOf(QStringLiteral("<!--")));
    QString abb = ese;
    abb.replace(QStringLiteral("ese"), QStringLiteral("abb"));
    QString abbSenzaCommento = senzaCommento;
    abbSenzaCommento.replace(QStringLiteral("ese"), QStringLiteral("abb"));

    const struct {
        bool lAbbreviato, lProgettazione;
        QString atteso;
    } casi[] = {
        {false, false, ese},
        {false, true, senzaCommento},
        {true, false, abb},
        {true, true, abbSenzaCommento},
    };
    for (const auto& c : casi) {
        // Records the case in each failure message, so any of the four combinations can be
        // identified when it fails.
        SCOPED_TRACE(testing::Message() << "abbreviato " << c.lAbbreviato << " progettazione " << c.lProgettazione);
        const QString t = Cornice(ParametriProva(c.lAbbreviato, c.lProgettazione));
        // The texts are compared as std::string so that gtest prints both full texts when they
        // differ.
        EXPECT_EQ(t.toStdString(), c.atteso.toStdString());
        // The frame alone is an instance the checker accepts.
        EXPECT_TRUE(ControllaIstanza(t.toUtf8()).Valida());
    }
    // In design mode the root start tag is the second line.
    EXPECT_TRUE(Cornice(ParametriProva(true, true)).split(QStringLiteral("\r\n"))[1].startsWith(QStringLiteral("<xbrl xmlns=")));
}

// The previous instant is the day before the start date. The previous duration runs one year back
// from the start up to that same day. For a start of 15 March 2015, that gives 15 March 2014 to 14
// March 2015, even though the current year is short. The current instant is the end date.
TEST(CorniceIstanza, DateDeiContesti)
{
    const struct {
        QDate inizio, fine;
        const char *iPrec, *dPrecInizio, *dPrecFine, *iAtt;
    } casi[] = {
        {{2015, 1, 1}, {2015, 12, 31}, "2014-12-31", "2014-01-01", "2014-12-31", "2015-12-31"},
        {{2014, 7, 1}, {2015, 6, 30}, "2014-06-30", "2013-07-01", "2014-06-30", "2015-06-30"},
        // A short first year: the previous period is still one year long.
        {{2015, 3, 15}, {2015, 12, 31}, "2015-03-14", "2014-03-15", "2015-03-14", "2015-12-31"},
        // A start on 29 February takes 28 February one year earlier.
        {{2016, 2, 29}, {2017, 2, 28}, "2016-02-28", "2015-02-28", "2016-02-28", "2017-02-28"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.inizio.toString(Qt::ISODate).toStdString());
        // Passes explicit start and end dates with design mode on, so the contexts are built from
        // these dates rather than the calendar-year defaults.
        const QString t = Cornice(ParametriProva(false, true, c.inizio, c.fine));
        // Extracts the text of one context, from its opening tag up to (but not including) its
        // "</context>". Each date check then looks only inside that context.
        auto contesto = [&](const QString& id) {
            const qsizetype a = t.indexOf(QStringLiteral("<context id=\"%1\">").arg(id));
            return t.mid(a, t.indexOf(QStringLiteral("</context>"), a) - a);
        };
        EXPECT_TRUE(contesto(ctxIPrecedente).contains(QStringLiteral("<instant>%1</instant>").arg(QLatin1String(c.iPrec))));
        EXPECT_TRUE(contesto(ctxDPrecedente).contains(QStringLiteral("<startDate>%1</startDate>\r\n<endDate>%2</endDate>")
                                                          .arg(QLatin1String(c.dPrecInizio), QLatin1String(c.dPrecFine))));
        EXPECT_TRUE(contesto(ctxIAttuale).contains(QStringLiteral("<instant>%1</instant>").arg(QLatin1String(c.iAtt))));
        EXPECT_TRUE(contesto(ctxDAttuale).contains(QStringLiteral("<startDate>%1</startDate>\r\n<endDate>%2</endDate>")
                                                       .arg(ValoreDataXbrl(c.inizio), ValoreDataXbrl(c.fine))));
    }
}

// The long date form uses the day without a leading zero and the Italian month name, as the three
// dates show.
TEST(CorniceIstanza, DataEstesaConIMesiItaliani)
{
    EXPECT_EQ(DataEstesaItaliana(QDate(2023, 9, 26)), QStringLiteral("26 settembre 2023"));
    EXPECT_EQ(DataEstesaItaliana(QDate(2024, 1, 5)), QStringLiteral("5 gennaio 2024"));
    EXPECT_EQ(DataEstesaItaliana(QDate(2024, 12, 31)), QStringLiteral("31 dicembre 2024"));
}

// Amounts are rounded to whole units, with halves rounded away from zero: 10000,50 gives 10001 and
// -10000,50 gives -10001. Percentages are divided by 100 with trailing zeros dropped, so 100 gives
// 1 and 0,0001 gives 0.000001. A default Importo writes 0.
TEST(FattiIstanza, FormeDeiValori)
{
    const struct {
        QString ottenuto;
        const char* atteso;
    } casi[] = {
        {TestoImportoIstanza(Importo::DaUnita(1234567)), "1234567"},
        {TestoImportoIstanza(Importo::DaUnita(-300)), "-300"},
        {TestoImportoIstanza(Importo()), "0"},
        {TestoImportoIstanza(*Importo::DaTesto(QStringLiteral("10000,50"))), "10001"},
        {TestoImportoIstanza(*Importo::DaTesto(QStringLiteral("-10000,50"))), "-10001"},
        {ValorePercentualeXbrl(Importo::DaUnita(25)), "0.25"},
        {ValorePercentualeXbrl(Importo::DaUnita(24)), "0.24"},
        {ValorePercentualeXbrl(*Importo::DaTesto(QStringLiteral("3,9"))), "0.039"},
        {ValorePercentualeXbrl(*Importo::DaTesto(QStringLiteral("27,5"))), "0.275"},
        {ValorePercentualeXbrl(*Importo::DaTesto(QStringLiteral("0,0001"))), "0.000001"},
        {ValorePercentualeXbrl(Importo::DaUnita(100)), "1"},
        {ValorePercentualeXbrl(Importo::DaUnita(-12)), "-0.12"},
        {ValorePercentualeXbrl(Importo()), "0"},
        {ValoreDataXbrl(QDate(2015, 3, 7)), "2015-03-07"},
        {ValoreBooleanoXbrl(true), "true"},
        {ValoreBooleanoXbrl(false), "false"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.ottenuto.toStdString(), c.atteso);
}

// A name without a prefix gets itcc-ci:, and one that already has it keeps it. Each line ends with
// CRLF, and tuples open and close without a context. Only the facts appear in the text because
// nothing else was written.
TEST(FattiIstanza, SintassiDeiFatti)
{
    IstanzaXbrl x(ParametriProva(false, true));
    x.FattoImporto(QStringLiteral("itcc-ci:TotaleAttivo"), ctxIAttuale, Importo::DaUnita(-5));
    x.FattoNumerico(QStringLiteral("Aliquota"), ctxDAttuale, unitPure, 2, QStringLiteral("0.24"));
    x.InizioTupla(QStringLiteral("Dettaglio"));
    // An empty text, or blanks only, is no fact.
    x.FattoTesto(QStringLiteral("DatiAnagraficiDenominazione"), ctxIAttuale, QString());
    x.FattoTesto(QStringLiteral("DatiAnagraficiSede"), ctxIAttuale, QStringLiteral("  "));
    x.FattoTesto(QStringLiteral("DatiAnagraficiFormaGiuridica"), ctxIAttuale, QStringLiteral("S.r.l."));
    x.FineTupla(QStringLiteral("Dettaglio"));
    EXPECT_EQ(x.Testo().toStdString(),
              "<itcc-ci:TotaleAttivo contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">-5</itcc-ci:TotaleAttivo>\r\n"
              "<itcc-ci:Aliquota contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"2\">0.24</itcc-ci:Aliquota>\r\n"
              "<itcc-ci:Dettaglio>\r\n"
              "<itcc-ci:DatiAnagraficiFormaGiuridica contextRef=\"i_Attuale\">S.r.l.</itcc-ci:DatiAnagraficiFormaGiuridica>\r\n"
              "</itcc-ci:Dettaglio>\r\n");
}

// The generation checks what the instance kept as it wrote: it refuses what a reader of the text
// would refuse, and otherwise finds the same elements, lines and attributes.
TEST(FattiIstanza, QuelCheSiScriveConcordaConLaLettura)
{
    using Scrittura = std::function<void(IstanzaXbrl&)>;
    // Each helper returns a writer that places a single text fact or amount fact. This lets each
    // failing case vary one thing: the value or the element name.
    const auto testo = [](const QString& v) { return [v](IstanzaXbrl& x) { x.FattoTesto(QStringLiteral("Nota"), ctxIAttuale, v); }; };
    const auto nome = [](const QString& n) { return [n](IstanzaXbrl& x) { x.FattoImporto(n, ctxIAttuale, Importo::DaUnita(1)); }; };
    // lChiusa says whether the root is closed after the case's writes. lValida says whether
    // Struttura should report no error.
    const struct {
        const char* cCaso;
        Scrittura scrivi;
        bool lChiusa, lValida;
    } casi[] = {
        {"fatti, tuple annidate, testo su più righe, riferimenti",
         [](IstanzaXbrl& x) {
             x.FattoImporto(QStringLiteral("itcc-ci:TotaleAttivo"), ctxIAttuale, Importo::DaUnita(-5));
             x.FattoTesto(QStringLiteral("Nota"), ctxDAttuale,
                          QStringLiteral("prima\nseconda &lt;p&gt; &amp; &#233; &#x20AC; \"q\" 'a' ]] > \u00e8 \U0001F600"));
             x.InizioTupla(QStringLiteral("Elenco"));
             x.InizioTupla(QStringLiteral("itcc-ci-ese:Riga"));
             x.FattoNumerico(QStringLiteral("Quota"), ctxDPrecedente, unitPure, 2, QStringLiteral("&#48;.5"));
             x.FineTupla(QStringLiteral("itcc-ci-ese:Riga"));
             // The context argument here is the escaped text "x&amp;y". It is accepted, whereas a
             // raw double quote in the context, tested in a later case, is refused.
             x.FattoTesto(QStringLiteral("Descrizione"), QStringLiteral("x&amp;y"), QStringLiteral("t"));
             x.FineTupla(QStringLiteral("Elenco"));
             x.FattoNumerico(QStringLiteral("link:Altro"), ctxIAttuale, unitEur, 0, QStringLiteral("3"));
             // A fact with an empty context, unit and value, and with negative decimals, is still
             // expected to leave the structure valid.
             x.FattoNumerico(QStringLiteral("Vuoto"), QString(), QString(), -3, QString());
         },
         true, true},
        {"< non sostituito", testo(QStringLiteral("a <b> c")), true, false},
        {"& da solo", testo(QStringLiteral("a & b")), true, false},
        {"entità non dichiarata", testo(QStringLiteral("a&nbsp;b")), true, false},
        {"]]>", testo(QStringLiteral("a ]]> b")), true, false},
        {"carattere di controllo", testo(QStringLiteral("a") + QChar(1)), true, false},
        {"riferimento a un carattere non ammesso", testo(QStringLiteral("&#1;")), true, false},
        {"nome con uno spazio", nome(QStringLiteral("Due parole")), true, false},
        {"nome che inizia con una cifra", nome(QStringLiteral("1Voce")), true, false},
        {"prefisso non dichiarato", nome(QStringLiteral("altro:Voce")), true, false},
        {"virgolette nel contesto",
         [](IstanzaXbrl& x) { x.FattoTesto(QStringLiteral("Nota"), QStringLiteral("a\"b"), QStringLiteral("t")); }, true, false},
        {"tupla non chiusa", [](IstanzaXbrl& x) { x.InizioTupla(QStringLiteral("Elenco")); }, true, false},
        {"tupla chiusa con un altro nome",
         [](IstanzaXbrl& x) {
             x.InizioTupla(QStringLiteral("Elenco"));
             x.FineTupla(QStringLiteral("Altro"));
         },
         true, false},
        {"radice non chiusa", [](IstanzaXbrl&) {}, false, false},
    };
    // Every case writes the same header and contexts first, so any error has to come from the
    // case's own writes or from a missing close.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cCaso);
        IstanzaXbrl x(ParametriProva(false, false));
        x.ScriviIntestazioneXml();
        x.ScriviContestiUnita();
        c.scrivi(x);
        if (c.lChiusa)
            x.ScriviChiusura();
        const StrutturaXbrl s = x.Struttura();
        EXPECT_EQ(s.cErrore.isEmpty(), c.lValida) << s.cErrore.toStdString();
        if (!c.lValida) {
            // Every refusal is expected to carry the same message prefix, which names the line
            // where the XML stops being valid.
            EXPECT_TRUE(s.cErrore.startsWith(QStringLiteral("XML non valido alla riga "))) << s.cErrore.toStdString();
        }
        // Runs for valid and invalid cases alike, so the structure recorded during writing must
        // match a reading of the text even after an error.
        StrutturaComeIlTesto(x);
    }
    // A fact after the root's end.
    IstanzaXbrl x(ParametriProva(false, false));
    x.ScriviIntestazioneXml();
    x.ScriviContestiUnita();
    x.ScriviChiusura();
    x.FattoTesto(QStringLiteral("Nota"), ctxIAttuale, QStringLiteral("t"));
    EXPECT_FALSE(x.Struttura().cErrore.isEmpty());
    StrutturaComeIlTesto(x);
}

// The file is expected to start with "<?xml", so no byte order mark is written, and the two
// non-ASCII characters must be stored as UTF-8.
TEST(FileIstanza, Utf8SenzaBomEScritturaAtomica)
{
    CartellaProva cartella;
    const QString f = cartella.File("ROSSI-2015.xbrl");
    ASSERT_TRUE(ScriviFileIstanza(f, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>à €</a>")));
    QFile l(f);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    const QByteArray b = l.readAll();
    l.close();
    EXPECT_TRUE(b.startsWith("<?xml"));
    EXPECT_TRUE(b.endsWith("<a>\xC3\xA0 \xE2\x82\xAC</a>"));

    // A generation that fails (here: no year database open) leaves the earlier file whole.
    const EsitoGenerazioneXbrl e = GeneraFileXbrl(f, ParametriDittaInLinea());
    EXPECT_FALSE(e.Riuscito());
    EXPECT_FALSE(e.cErrore.isEmpty());
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), b);
    // Only the earlier file remains in the folder, so the failed write leaves no other file
    // behind.
    EXPECT_EQ(QDir(cartella.Percorso()).entryList(QDir::Files), QStringList{QStringLiteral("ROSSI-2015.xbrl")});
}
