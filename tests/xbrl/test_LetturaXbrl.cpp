// The instance reader: our own instances, instances written by hand in the published form with
// other prefixes, attribute orders and line breaks, and the files it must refuse.
#include "common/supporto.h"
#include "xbrl/LetturaXbrl.h"
#include "xbrl/IstanzaXbrl.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// An instance as our generator writes it: unprefixed root, four contexts, facts, a tuple.
QByteArray IstanzaNostra(bool lAbbreviato)
{
    ParametriIstanza p;
    p.lAbbreviato = lAbbreviato;
    p.dInizioEsercizio = QDate(2015, 1, 1);
    p.dFineEsercizio = QDate(2015, 12, 31);
    p.nVersioneMaggiore = 1;
    p.dDataProgramma = QDate(2026, 1, 1);
    // The calls go in the order the instance is laid out: XML header, then contexts and units,
    // then plain facts, then tuples, then the closing tag that Testo's text ends with.
    IstanzaXbrl x(p);
    x.ScriviIntestazioneXml();
    x.ScriviContestiUnita();
    x.FattoTesto(QStringLiteral("DatiAnagraficiDenominazione"), ctxDAttuale, QStringLiteral("ALFA S.r.l. &amp; C."));
    // The previous-year fact is written before the current one. The reader must still sort them by
    // context, giving 900 for the previous year and -1234 for the current one.
    x.FattoImporto(QStringLiteral("TotaleAttivo"), ctxIPrecedente, Importo::DaUnita(900));
    x.FattoImporto(QStringLiteral("TotaleAttivo"), ctxIAttuale, Importo::DaUnita(-1234));
    x.FattoImporto(QStringLiteral("ValoreProduzioneRicavi"), ctxDAttuale, Importo::DaUnita(5000));
    x.FattoTesto(QStringLiteral("NotaIntegrativaIntroduzione"), ctxDAttuale,
                 QStringLiteral("&lt;p&gt;citt&amp;#224; &amp;#8364;&lt;/p&gt;"));
    x.InizioTupla(QStringLiteral("QuotaFinanziamentoEffettuatoSoci"));
    x.FattoTesto(QStringLiteral("NomeSocio"), ctxDAttuale, QStringLiteral("Rossi"));
    x.FattoImporto(QStringLiteral("ImportoSocio"), ctxIAttuale, Importo::DaUnita(10));
    x.FineTupla(QStringLiteral("QuotaFinanziamentoEffettuatoSoci"));
    x.InizioTupla(QStringLiteral("QuotaFinanziamentoEffettuatoSoci"));
    x.FattoTesto(QStringLiteral("NomeSocio"), ctxDAttuale, QStringLiteral("Bianchi"));
    x.FineTupla(QStringLiteral("QuotaFinanziamentoEffettuatoSoci"));
    x.ScriviChiusura();
    // DaTesto takes bytes, so the instance text is handed over as UTF-8.
    return x.Testo().toUtf8();
}

// Written by hand in the published form: other prefixes, attributes in another order and on
// several lines, single quotes, contexts current first and named c1/c10, the abridged
// reference in upper case, a CDATA section, an entity, a fact only at its second occurrence.
const char* const ISTANZA_A_MANO = R"(<?xml version='1.0' encoding='utf-8'?>
<!-- scritta a mano -->
<xbrli:xbrl xmlns:bil="http://www.infocamere.it/itnn/fr/itcc/ci/2014-11-17"
   xmlns:xbrli="http://www.xbrl.org/2003/instance"
   xmlns:lk="http://www.xbrl.org/2003/linkbase" xmlns:xl="http://www.w3.org/1999/xlink"
   xmlns:iso4217="http://www.xbrl.org/2003/iso4217">
 <lk:schemaRef xl:href="HTTP://WWW.INFOCAMERE.IT/itnn/fr/itcc/ci/ABB/2014-11-17/itcc-ci-abb-2014-11-17.xsd"
   xl:type="simple"/>
 <xbrli:context id='c1'><xbrli:entity><xbrli:identifier scheme="x">1</xbrli:identifier></xbrli:entity>
  <xbrli:period>
    <xbrli:startDate> 2016-01-01 </xbrli:startDate>
    <xbrli:endDate>2016-12-31</xbrli:endDate>
  </xbrli:period></xbrli:context>
 <xbrli:context id="c10"><xbrli:entity><xbrli:identifier scheme="x">1</xbrli:identifier></xbrli:entity>
  <xbrli:period><xbrli:startDate>2015-01-01</xbrli:startDate><xbrli:endDate>2015-12-31</xbrli:endDate></xbrli:period>
 </xbrli:context>
 <xbrli:context id="i1"><xbrli:entity><xbrli:identifier scheme="x">1</xbrli:identifier></xbrli:entity>
  <xbrli:period><xbrli:instant>2016-12-31</xbrli:instant></xbrli:period></xbrli:context>
 <xbrli:context id="i10"><xbrli:entity><xbrli:identifier scheme="x">1</xbrli:identifier></xbrli:entity>
  <xbrli:period><xbrli:instant>2015-12-31</xbrli:instant></xbrli:period></xbrli:context>
 <xbrli:unit id="eur"><xbrli:measure>iso4217:EUR</xbrli:measure></xbrli:unit>
 <bil:DatiAnagraficiDenominazione
     contextRef="c1"><![CDATA[Beta & <Figli>]]></bil:DatiAnagraficiDenominazione>
 <bil:TotaleAttivo decimals="0" unitRef="eur" contextRef="i10">1500.5</bil:TotaleAttivo>
 <bil:TotaleAttivo
   unitRef="eur"
   contextRef="i1"
   decimals="0">-1500.5</bil:TotaleAttivo>
 <bil:ValoreProduzioneRicavi unitRef="eur" decimals="0" contextRef="c10">1.500</bil:ValoreProduzioneRicavi>
 <bil:Utile contextRef="c10" unitRef="eur" decimals="0">7</bil:Utile>
 <bil:Utile contextRef="c1" unitRef="eur" decimals="0">8</bil:Utile>
 <bil:Dipendenti contextRef="c10" unitRef="eur" decimals="0">3</bil:Dipendenti>
 <bil:Strano contextRef="c1">12,5</bil:Strano>
 <bil:Note contextRef="c1">Alfa &amp; Beta &#233;</bil:Note>
</xbrli:xbrl>
)";

} // namespace

TEST(LetturaXbrl, IstanzaDelNostroGeneratore)
{
    // The same assertions run for both kinds of instance. Only TipoIstanza differs.
    for (const bool lAbbreviato : {false, true}) {
        QString cErrore = QStringLiteral("?");
        const IstanzaLetta ist = IstanzaLetta::DaTesto(IstanzaNostra(lAbbreviato), &cErrore);
        ASSERT_TRUE(ist.Valida()) << cErrore.toStdString();
        EXPECT_TRUE(cErrore.isEmpty());
        EXPECT_EQ(ist.TipoIstanza(), lAbbreviato ? QStringLiteral("Abbreviato") : QStringLiteral("Esteso"));
        // The version read back is the one the generator declares, which makes writing and reading
        // agree.
        EXPECT_EQ(ist.VersioneTassonomia(), TassonomiaIstanza::cVersione);

        const PeriodiXbrl& p = ist.Periodi();
        // The context ids come back as the generator's own constants. The reader matches them by
        // their dates, not by expecting these names.
        EXPECT_EQ(p.cDurataAttuale, ctxDAttuale);
        EXPECT_EQ(p.cDurataPrecedente, ctxDPrecedente);
        EXPECT_EQ(p.cIstanteAttuale, ctxIAttuale);
        EXPECT_EQ(p.cIstantePrecedente, ctxIPrecedente);
        EXPECT_EQ(p.dInizioAttuale, QDate(2015, 1, 1));
        EXPECT_EQ(p.dFineAttuale, QDate(2015, 12, 31));
        EXPECT_EQ(p.dInizioPrecedente, QDate(2014, 1, 1));
        EXPECT_EQ(p.dFinePrecedente, QDate(2014, 12, 31));

        EXPECT_EQ(ist.Valore(QStringLiteral("DatiAnagraficiDenominazione")), QStringLiteral("ALFA S.r.l. & C."));
        // The boolean chooses the year: true is the current one and false the previous one, each
        // found through the instant context of that year.
        EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("TotaleAttivo"), true), -1234);
        EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("TotaleAttivo"), false), 900);
        EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("ValoreProduzioneRicavi"), true), 5000);
        // This amount was written only for the current year, so the previous year reports it as
        // absent rather than as 0.
        EXPECT_FALSE(ist.PresentePeriodo(QStringLiteral("ValoreProduzioneRicavi"), false));
        // A text block: one level of escaping is the XML's, the HTML inside is decoded apart.
        const QString cBlocco = ist.Valore(QStringLiteral("NotaIntegrativaIntroduzione"));
        EXPECT_EQ(cBlocco, QStringLiteral("<p>citt&#224; &#8364;</p>"));
        // DecodificaTestoXml turns the character references into the characters themselves: &#224;
        // becomes à and &#8364; becomes €.
        EXPECT_EQ(DecodificaTestoXml(cBlocco), QStringLiteral("<p>città €</p>"));

        // Tuple members are not top-level facts.
        EXPECT_TRUE(ist.Valore(QStringLiteral("NomeSocio")).isEmpty());
        // Tuples come back in document order, so Rossi's tuple is index 0.
        const QList<TuplaXbrl> aSoci = ist.Tuple(QStringLiteral("QuotaFinanziamentoEffettuatoSoci"));
        ASSERT_EQ(aSoci.size(), 2);
        ASSERT_EQ(aSoci[0].aMembri.size(), 2);
        EXPECT_EQ(aSoci[0].aMembri[0].cNome, QStringLiteral("NomeSocio"));
        EXPECT_EQ(aSoci[0].aMembri[0].cValore, QStringLiteral("Rossi"));
        // Each member keeps its own context: ImportoSocio was written with the current instant,
        // while NomeSocio used the current duration.
        EXPECT_EQ(aSoci[0].aMembri[1].cContesto, ctxIAttuale);
        // A member's amount stays as its text "10" and is not converted to a number.
        EXPECT_EQ(aSoci[0].aMembri[1].cValore, QStringLiteral("10"));
        ASSERT_EQ(aSoci[1].aMembri.size(), 1);
        EXPECT_EQ(aSoci[1].aMembri[0].cValore, QStringLiteral("Bianchi"));
    }
}

TEST(LetturaXbrl, IstanzaScrittaAMano)
{
    QString cErrore;
    const IstanzaLetta ist = IstanzaLetta::DaTesto(QByteArray(ISTANZA_A_MANO), &cErrore);
    ASSERT_TRUE(ist.Valida()) << cErrore.toStdString();
    // The schema reference is matched without regard to case, so the upper-case host and "ABB"
    // still mark the instance as abridged.
    EXPECT_EQ(ist.TipoIstanza(), QStringLiteral("Abbreviato"));
    // The version comes from the date in the namespace and schema path, not from any constant of
    // the generator.
    EXPECT_EQ(ist.VersioneTassonomia(), QStringLiteral("2014-11-17"));

    // Listed current first: the later end is still the current period, and c10 is not c1.
    const PeriodiXbrl& p = ist.Periodi();
    // c1 is listed first but ends in 2016, so it is the current period. The id c10 only starts
    // with "c1" and is matched as a distinct whole id.
    EXPECT_EQ(p.cDurataAttuale, QStringLiteral("c1"));
    EXPECT_EQ(p.cDurataPrecedente, QStringLiteral("c10"));
    EXPECT_EQ(p.cIstanteAttuale, QStringLiteral("i1"));
    EXPECT_EQ(p.cIstantePrecedente, QStringLiteral("i10"));
    // c1's startDate has spaces around it. The date is read after those are trimmed.
    EXPECT_EQ(p.dInizioAttuale, QDate(2016, 1, 1));
    EXPECT_EQ(p.dFinePrecedente, QDate(2015, 12, 31));

    // CDATA content is taken literally: the '&' and the angle brackets in it are not markup.
    EXPECT_EQ(ist.Valore(QStringLiteral("DatiAnagraficiDenominazione")), QStringLiteral("Beta & <Figli>"));
    // Both the named entity &amp; and the numeric reference &#233; are resolved by the XML
    // reading.
    EXPECT_EQ(ist.Valore(QStringLiteral("Note")), QStringLiteral("Alfa & Beta é"));
    // Previous first, current second; halves away from zero; the point is a decimal point.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("TotaleAttivo"), true), -1501);
    // Halves round away from zero: 1500.5 gives 1501 and -1500.5 gives -1501.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("TotaleAttivo"), false), 1501);
    // "1.500" is one and a half, which rounds to 2. It is never read as 1500 with a thousands
    // separator.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("ValoreProduzioneRicavi"), false), 2);
    // The Utile facts are written previous year (c10) first and current year (c1) second. Each
    // lands in its year by its context's dates.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Utile"), true), 8);
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Utile"), false), 7);
    // Written only for the previous year: nothing for the current one.
    bool lOk = false;
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Dipendenti"), true, &lOk), 0);
    EXPECT_TRUE(lOk);
    // ValorePeriodo gives an empty text for a year that has no fact.
    EXPECT_TRUE(ist.ValorePeriodo(QStringLiteral("Dipendenti"), true).isEmpty());
    // A number that does not parse is told, not taken as 12 or 125.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Strano"), true, &lOk), 0);
    // The comma makes "12,5" unreadable. lOk turns false and the amount is 0.
    EXPECT_FALSE(lOk);
}

TEST(LetturaXbrl, ContestiConLaStessaFine)
{
    // Equal ends: the shorter period is the year; the longer one is no year of the instance.
    QByteArray a(ISTANZA_A_MANO);
    // Only c10 has this exact endDate. Afterwards c10 spans 2015-01-01 to 2016-12-31 and ends on
    // the same day as c1.
    a.replace("<xbrli:endDate>2015-12-31</xbrli:endDate>", "<xbrli:endDate>2016-12-31</xbrli:endDate>");
    const IstanzaLetta ist = IstanzaLetta::DaTesto(a, nullptr);
    ASSERT_TRUE(ist.Valida());
    EXPECT_EQ(ist.Periodi().cDurataAttuale, QStringLiteral("c1"));
    EXPECT_TRUE(ist.Periodi().cDurataPrecedente.isEmpty());
    // c1 stays the current year. c10's fact 7 now belongs to no year, so the previous year has no
    // Utile.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Utile"), true), 8);
    EXPECT_FALSE(ist.PresentePeriodo(QStringLiteral("Utile"), false));
}

// Facts are read by the dates of their context, whatever its id: a second context of the same
// year, repetitions that agree, nil facts and contexts with a scenario.
TEST(LetturaXbrl, FattiPerPeriodo)
{
    QByteArray a(ISTANZA_A_MANO);
    // Two contexts are added before the unit. altro2016 repeats c1's dates exactly. "scenario" has
    // the same dates plus a scenario element.
    a.replace(" <xbrli:unit id=\"eur\">",
              R"( <xbrli:context id="altro2016"><xbrli:entity><xbrli:identifier scheme="x">1</xbrli:identifier></xbrli:entity>
  <xbrli:period><xbrli:startDate>2016-01-01</xbrli:startDate><xbrli:endDate>2016-12-31</xbrli:endDate></xbrli:period></xbrli:context>
 <xbrli:context id="scenario"><xbrli:entity><xbrli:identifier scheme="x">1</xbrli:identifier></xbrli:entity>
  <xbrli:period><xbrli:startDate>2016-01-01</xbrli:startDate><xbrli:endDate>2016-12-31</xbrli:endDate></xbrli:period>
  <xbrli:scenario><x:y xmlns:x="urn:x">1</x:y></xbrli:scenario></xbrli:context>
 <xbrli:unit id="eur">)");
    // Facts are added just before the root closes. Utile 8.00 on altro2016 agrees numerically with
    // 8 on c1. Costi exists only on altro2016. Ricavi is nil on c1.
    a.replace("</xbrli:xbrl>", R"( <bil:Utile contextRef="altro2016" unitRef="eur" decimals="0">8.00</bil:Utile>
 <bil:Utile contextRef="scenario" unitRef="eur" decimals="0">99</bil:Utile>
 <bil:Costi contextRef="altro2016" unitRef="eur" decimals="0">12</bil:Costi>
 <bil:Ricavi contextRef="c1" unitRef="eur" decimals="0" xsi:nil="true" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"/>
</xbrli:xbrl>)");
    QString e;
    const IstanzaLetta ist = IstanzaLetta::DaTesto(a, &e);
    ASSERT_TRUE(ist.Valida()) << e.toStdString();
    // Two facts now give the current year's Utile, 8 and 8.00. They agree, so there is no conflict
    // and the result is 8.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Utile"), true), 8);
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Utile"), false), 7);
    // Costi only has the context altro2016, yet its dates make it a current-year amount.
    EXPECT_EQ(ist.ImportoPeriodo(QStringLiteral("Costi"), true), 12);
    // A nil fact counts as not present.
    EXPECT_FALSE(ist.PresentePeriodo(QStringLiteral("Ricavi"), true));
    // The agreeing repetition is kept once; the scenario's fact is its own and of no year.
    qsizetype nUtili = 0;
    for (const FattoXbrl& f : ist.Fatti())
        if (f.cNome == QStringLiteral("Utile")) {
            ++nUtili;
            // AnnoFatto gives 1 for the current year, 2 for the previous year and 0 for none. So
            // c1 gives 1, c10 gives 2 and the scenario context gives 0.
            EXPECT_EQ(ist.AnnoFatto(f), f.cContesto == QStringLiteral("scenario") ? 0 : f.cContesto == QStringLiteral("c1") ? 1 : 2);
        }
    // Three facts are kept: c10, c1 and scenario. The agreeing altro2016 repetition is dropped.
    EXPECT_EQ(nUtili, 3);
    // A second context with the current year's dates does not take c1's place.
    EXPECT_EQ(ist.Periodi().cDurataAttuale, QStringLiteral("c1"));
}

TEST(LetturaXbrl, FileRifiutati)
{
    const QByteArray aBuona(ISTANZA_A_MANO);
    // Each case starts from a copy of the good text. QByteArray::replace changes every occurrence
    // of the pattern.
    const auto cambia = [&](const char* da, const char* a) { return QByteArray(aBuona).replace(da, a); };
    // Each entity expands to ten copies of the one before, so &h; would grow tenfold at every
    // level. Only the presence of a DTD has to be reported.
    const QByteArray aRisate = R"(<?xml version="1.0"?>
<!DOCTYPE xbrl [<!ENTITY a "hahahahahahahahahaha"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
<!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">]>
<xbrl xmlns="http://www.xbrl.org/2003/instance"><x>&h;</x></xbrl>)";
    // The comment is replaced by a DOCTYPE that declares an external entity. This is refused with
    // the same DTD message.
    const QByteArray aEsterna = cambia("<!-- scritta a mano -->",
                                       "<!DOCTYPE xbrli:xbrl [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>");
    const struct {
        const char* cCaso;
        QByteArray aTesto;
        const char* cMessaggio;
    } aCasi[] = {
        {"vuoto", "", "vuoto"},
        {"non XML", "Ragione sociale;Totale\nALFA;12\n", "non è un file XML valido"},
        {"XML troncato", aBuona.left(aBuona.size() / 2), "non è un file XML valido"},
        {"tag non chiuso", cambia("</bil:Utile>", "</bil:Utili>"), "non è un file XML valido"},
        {"entità non dichiarata", cambia("&amp; Beta", "&egrave; Beta"), "non è un file XML valido"},
        {"miliardo di risate", aRisate, "DTD"},
        {"entità esterna", aEsterna, "DTD"},
        {"altra radice", "<?xml version=\"1.0\"?><html><body/></html>", "non è un'istanza Xbrl"},
        {"radice senza namespace", cambia("xmlns:xbrli=\"http://www.xbrl.org/2003/instance\"", "xmlns:xbrli=\"urn:x\""),
         "non è un'istanza Xbrl"},
        {"tassonomia sconosciuta", cambia("ABB/2014-11-17/itcc-ci-abb-2014-11-17", "abb/2018-11-04/itcc-ci-abb-2018-11-04"),
         "non è di tipo Bilancio Xbrl esteso o abbreviato!"},
        {"latin-1", cambia("Alfa &amp; Beta &#233;", "Alfa \xe9"), "UTF-8"},
        {"altra codifica dichiarata", cambia("encoding='utf-8'", "encoding='ISO-8859-1'"), "UTF-8"},
        {"data non valida", cambia("2015-01-01", "01/01/2015"), "data non valida"},
        {"senza periodi", cambia("xbrli:endDate>", "xbrli:fine>"), "non contiene il periodo"},
        {"contesto ripetuto", cambia("id=\"i10\"", "id=\"i1\""), "più contesti con l'identificativo 'i1'"},
        {"contesto inesistente", cambia("<bil:Utile contextRef=\"c10\"", "<bil:Utile contextRef=\"c99\""),
         "L'elemento Utile alla riga 30 fa riferimento al contesto 'c99'"},
        {"valori diversi", cambia("contextRef=\"c1\" unitRef=\"eur\" decimals=\"0\">8<", "contextRef=\"c1\" unitRef=\"eur\" decimals=\"0\">8<"
                                  "/bil:Utile><bil:Utile contextRef=\"c1\" unitRef=\"eur\" decimals=\"0\">9<"),
         "L'elemento Utile ha due valori diversi per lo stesso periodo (\"8\" alla riga 31, \"9\" alla riga 31)"},
        {"importo vuoto", cambia(">3</bil:Dipendenti>", "></bil:Dipendenti>"), "l'elemento Dipendenti alla riga 32 contiene \"\""},
        {"importo fuori scala", cambia(">3</bil:Dipendenti>", ">922337203685477.5</bil:Dipendenti>"),
         "l'elemento Dipendenti alla riga 32 contiene \"922337203685477.5\""},
        {"schema abbreviato e namespace esteso", cambia("xmlns:xbrli=", "xmlns:e=\"http://www.infocamere.it/itnn/fr/itcc/ci/ese/2014-11-17\" xmlns:xbrli="),
         "sia la tassonomia del bilancio abbreviato sia quella del bilancio esteso"},
        {"fatti di un'altra tassonomia", cambia("ci/2014-11-17\"", "ci/2015-12-14\""),
         "appartengono alla tassonomia 2015-12-14, ma il file dichiara la tassonomia 2014-11-17"},
        {"senza riferimento allo schema", cambia("itcc-ci-abb-2014-11-17.xsd", "altro.xsd").replace("/ABB/2014-11-17/", "/"),
         "non è di tipo Bilancio Xbrl esteso o abbreviato!"},
    };
    // Every refusal must give an invalid result, the expected text in the error, and no facts at
    // all.
    for (const auto& c : aCasi) {
        QString cErrore;
        const IstanzaLetta ist = IstanzaLetta::DaTesto(c.aTesto, &cErrore);
        EXPECT_FALSE(ist.Valida()) << c.cCaso;
        EXPECT_TRUE(cErrore.contains(QString::fromUtf8(c.cMessaggio))) << c.cCaso << ": " << cErrore.toStdString();
        // A file refused part way through exposes none of the facts read before the error.
        EXPECT_TRUE(ist.Fatti().isEmpty()) << c.cCaso;
    }
}

TEST(LetturaXbrl, FileTroppoGrandeOIllegibile)
{
    QTemporaryDir dir;
    const QString cGrande = dir.filePath(QStringLiteral("grande.xbrl"));
    {
        QFile f(cGrande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ISTANZA_A_MANO);
        // The file is 50 MB long but only its first bytes hold the instance.
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024));   // sparse: no 50 MB written
    }
    QString cErrore;
    // Leggi refuses the file on size, with the "troppo grande" message.
    EXPECT_FALSE(IstanzaLetta::Leggi(cGrande, &cErrore).Valida());
    EXPECT_TRUE(cErrore.contains(QStringLiteral("troppo grande"))) << cErrore.toStdString();

    // The same cap on text handed over in memory.
    QByteArray aGrande(ISTANZA_A_MANO);
    // The padding alone is nDimensioneMassima bytes, so the text is over the cap. Trailing spaces
    // after the root are still well-formed XML, so only the size can make it fail.
    aGrande.append(QByteArray(LimitiXbrl::nDimensioneMassima, ' '));
    EXPECT_FALSE(IstanzaLetta::DaTesto(aGrande, &cErrore).Valida());
    EXPECT_TRUE(cErrore.contains(QStringLiteral("troppo grande")));

    // A file that does not exist gives "Impossibile leggere", not a parse error.
    EXPECT_FALSE(IstanzaLetta::Leggi(dir.filePath(QStringLiteral("manca.xbrl")), &cErrore).Valida());
    EXPECT_TRUE(cErrore.contains(QStringLiteral("Impossibile leggere"))) << cErrore.toStdString();

    const QString cBuona = dir.filePath(QStringLiteral("buona.xbrl"));
    {
        QFile f(cBuona);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF");   // a byte-order mark is no hindrance
        f.write(ISTANZA_A_MANO);
    }
    // The UTF-8 byte-order mark written first does not stop the read.
    EXPECT_TRUE(IstanzaLetta::Leggi(cBuona, &cErrore).Valida()) << cErrore.toStdString();
}

TEST(LetturaXbrl, Numeri)
{
    // nUnita is the amount rounded to whole units, and nDecimillesimi is the amount in
    // ten-thousandths. nullopt means the text is refused. The two roundings are independent:
    // "-0.49995" is 0 in units but -5000 in ten-thousandths (-4999.5 rounded away from zero).
    // "922337203685478" fails because its ten-thousandths would pass the qint64 maximum,
    // 9223372036854775807.
    const struct {
        const char* cTesto;
        std::optional<qint64> nUnita;
        std::optional<qint64> nDecimillesimi;
    } aCasi[] = {
        {"1500.5", 1501, 15005000},
        {"-1500.5", -1501, -15005000},
        {"1.500", 2, 15000},
        {" \n12\t", 12, 120000},
        {"+7", 7, 70000},
        {".5", 1, 5000},
        {"-0.4", 0, -4000},
        {"0.00005", 0, 1},
        {"-0.49995", 0, -5000},
        {"0012", 12, 120000},
        {"0000000000000000000012.5", 13, 125000},
        {"0.99995", 1, 10000},
        {"922337203685477", 922337203685477, 9223372036854770000},
        {"922337203685478", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"12,5", std::nullopt, std::nullopt},
        {"1.234.567", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
    };
    // UnitaXbrl and NumeroXbrl are checked on the same text, so they must accept and refuse
    // exactly the same inputs.
    for (const auto& c : aCasi) {
        EXPECT_EQ(UnitaXbrl(QString::fromUtf8(c.cTesto)), c.nUnita) << c.cTesto;
        const auto v = NumeroXbrl(QString::fromUtf8(c.cTesto));
        // NumeroXbrl yields an optional value. Its Decimillesimi is compared, or nullopt when the
        // text is refused.
        EXPECT_EQ(v ? std::optional<qint64>(v->Decimillesimi()) : std::nullopt, c.nDecimillesimi) << c.cTesto;
    }
}

TEST(LetturaXbrl, DecodificaTesto)
{
    // Each pair maps an input to its decoded form. An apostrophe after a vowel becomes the accent
    // ("citta'" becomes "città"). Slashes and backslashes become hyphens. A literal "</p>" stays
    // as it is, while the escaped &lt;/b&gt; is decoded. Decimal and hex references in either case
    // are decoded. A double-escaped entity is resolved fully. The control character \x01 is
    // removed, while references to unusable code points stay as written. A text holding only
    // digits and points is left unchanged.
    const struct {
        const char* cDa;
        const char* cA;
    } aCasi[] = {
        {"Alfa &amp; Beta", "Alfa & Beta"},
        {"citta'", "città"},
        {"&#233;", "é"},
        {"A/B e C\\D, </p> &lt;/b&gt;", "A-B e C-D, </p> </b>"},
        {"&#8364; &#x20AC; &#X20ac; &#128;", "€ € € €"},
        {"&#0233;", "é"},
        {"&amp;egrave; &amp;lt;", "è <"},
        {"e&apos;", "e'"},
        {"&nbsp;&eacute;&agrave;", " éà"},
        {"riga\x01 &#1; &#129; &#xD800; &#99999999;", "riga &#1; &#129; &#xD800; &#99999999;"},
        {"&#10;", "\n"},
        {"&amp;#233;", "é"},
        {"x@@@#@@@@y", "x</y"},
        {"Alfa Beta 1.500", "Alfa Beta 1.500"},
    };
    // Failures are labelled with the input text so the failing row can be found.
    for (const auto& c : aCasi)
        EXPECT_EQ(DecodificaTestoXml(QString::fromUtf8(c.cDa)), QString::fromUtf8(c.cA)) << c.cDa;
}
