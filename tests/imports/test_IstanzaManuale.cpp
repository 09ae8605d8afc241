// Instances written by hand as other programs write them (xbrli: prefix, the taxonomy under
// another prefix, attributes in another order, line breaks inside tags, contexts current
// first): the values each reader brings and the writer stores, the balance rules, and the
// values refused.
#include "supporto_istanze.h"

#include "notes/TestiParagrafo.h"
#include "notes/schedules/SchedeImportate.h"
#include "xbrl/ValoriAutomatici.h"

using namespace qv;
using namespace qvtest;

namespace {

class IstanzaManualeTest : public ImportazioneIstanza {
protected:
    // Amounts of a code in the target, "current|previous" in units.
    static QString Importi(const QString& cCodice)
    {
        return Righe(dbDestinazione, QStringLiteral("SELECT ifnull(ImportoAnnoAttuale / 10000.0, '') || '|' || "
                                                    "ifnull(ImportoAnnoPrecedente / 10000.0, '') FROM BilancioUfficiale "
                                                    "WHERE codPianoContiCee = '%1'").arg(cCodice))
            .join(u';');
    }

    // The instance imported into the target year; the amounts not placed as given, one
    // "code|year|amount|reason" each.
    static QStringList Importa(const IstanzaLetta& x)
    {
        QStringList r;
        for (const ImportoNonCollocato& n : ImportaIn(x).nonCollocati)
            r << QStringLiteral("%1|%2|%3|%4").arg(n.cCodice).arg(n.lAttuale ? 1 : 2).arg(n.importo.Formato(0), n.cMotivo);
        return r;
    }

    static QStringList Nota()
    {
        return Righe(dbDestinazione, QStringLiteral("SELECT CodTagTo, Importo / 10000.0, ImportoPrec / 10000.0, Stringa, "
                                                    "NumeroScheda FROM NIUfficiale ORDER BY CodTagTo"));
    }
};

} // namespace

TEST_F(IstanzaManualeTest, DatiDellaDittaESedeDecodificatiPrimaDelTaglio)
{
    EseguiSQL(dbDestinazione, QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, Comune) VALUES (1, 'Vecchia', 'X')"));
    const IstanzaLetta x = Leggi(IstanzaManuale(
        FattoTesto("DatiAnagraficiSede", "c2", "Via Rossi &amp;amp; Figli &amp;#8364; 12, Forl&#236; oltre il taglio - 47121 "
                                               "Forl&amp;#236; (fc)") +
        Fatto("DatiAnagraficiCapitaleSociale", "c2", " 10000.50 ") +
        FattoTesto("DatiAnagraficiCapitaleSocialeInteramenteVersato", "c2", "TRUE") +
        Fatto("DatiAnagraficiNumeroRea", "c2", "123456") + FattoTesto("DatiAnagraficiCodiceCciaa", "c2", "FC") +
        FattoTesto("DatiAnagraficiFormaGiuridica", "c2", "Societ&#224; a responsabilit&#224; limitata") +
        FattoTesto("DatiAnagraficiSettoreAttivitaPrevalenteAteco", "c2", "4711001") +
        FattoTesto("DatiAnagraficiAppartenenzaGruppo", "c2", "True") + FattoTesto("DatiAnagraficiSocietaLiquidazione", "c2", "1") +
        FattoTesto("DatiAnagraficiDenominazioneSocietaCapogruppo", "c2", "Capo &lt;Gruppo&gt;"),
        QStringLiteral("abb")));
    Importa(x);
    // The entities are resolved before the cut: 35 characters of readable text; then postcode,
    // town and province.
    EXPECT_EQ(Righe(dbDestinazione, QStringLiteral("SELECT TipoSede, Indirizzo, RecapitoPostale, CAP, Comune, Provincia "
                                                   "FROM DatiDittaSedi")),
              QStringList{"0|Via Rossi & Figli € 12, Forlì oltre|1|47121|Forlì|FC"});
    EXPECT_EQ(Righe(dbDestinazione, QStringLiteral("SELECT CapitaleSociale / 10000, CapitaleVersato / 10000, ReaNumero / 10000, "
                                                   "Rea, FormaGiuridica, Ateco2007, AppartenenzaGruppo, SocietaLiquidazione, "
                                                   "SocietaCapogruppo, SocietaSocioUnico, BilancioAbbreviato FROM DatiDittaCee")),
              QStringList{"10001|10001|123456|FC|Società a responsabilità limitata|471100|1|0|Capo <Gruppo>|0|1"});

    // Paid-in capital: only a true flag gives the capital.
    for (const char* c : {"false", ""}) {
        const IstanzaLetta y = Leggi(IstanzaManuale(Fatto("DatiAnagraficiCapitaleSociale", "c2", "500") +
                                                    FattoTesto("DatiAnagraficiCapitaleSocialeInteramenteVersato", "c2", c)));
        Importa(y);
        EXPECT_EQ(Righe(dbDestinazione, QStringLiteral("SELECT count(*), CapitaleSociale / 10000, CapitaleVersato, "
                                                       "BilancioAbbreviato FROM DatiDittaCee")),
                  QStringList{"1|500|0|0"}) << c;
    }
}

TEST_F(IstanzaManualeTest, BilancioPerPeriodoDaContestiInQualunqueOrdine)
{
    const IstanzaLetta x = Leggi(IstanzaManuale(
        // Current first, then previous; halves rounded away from zero.
        Fatto("TotaleAttivo", "c2", "1500.5") + Fatto("TotaleAttivo", "c20", "-1500.5") +
        // Previous first: the second occurrence is the current year's.
        Fatto("TotaleCreditiVersoSociVersamentiAncoraDovuti", "c20", "300") +
        Fatto("TotaleCreditiVersoSociVersamentiAncoraDovuti", "c2", "400") +
        // Only the previous year; a third context is nobody's.
        Fatto("TrattamentoFineRapportoLavoroSubordinato", "c20", "50") +
        Fatto("TotalePassivo", "c3", "999") + Fatto("ValoreProduzioneRicaviVenditePrestazioni", "c1", "\n  7000\n")));
    // The totals are the balance's own: a total without its lines goes to its first line, and
    // one that disagrees with its lines is told.
    EXPECT_EQ(Importa(x), (QStringList{"AT.A|1|400|riportato sulla voce AT.A.I", "AT.A|2|300|riportato sulla voce AT.A.I",
                                       "AT|1|1.501|il bilancio calcola 400 dalle voci di dettaglio",
                                       "AT|2|-1.501|il bilancio calcola 300 dalle voci di dettaglio"}));
    EXPECT_EQ(Importi("AT.A.I"), "400.0|300.0");
    EXPECT_EQ(Importi("AT"), "400.0|300.0");
    EXPECT_EQ(Importi("PA.C.I"), "0.0|50.0");
    EXPECT_EQ(Importi("PA.C"), "0.0|50.0");
    EXPECT_EQ(Importi("PA"), "0.0|50.0");
    EXPECT_EQ(Importi("EC.A.01"), "7000.0|0.0");
}

TEST_F(IstanzaManualeTest, CambiImposteESegni)
{
    const QString t = QStringLiteral("ImposteRedditoEsercizioCorrentiDifferiteAnticipate");
    const struct {
        const char* cCambi;
        const char *cUtili, *cPerdite;
        int nTotale, nCorrenti, nDifferite, nAnticipate;
        const char *cDifferite, *cAnticipate;
    } casi[] = {
        // The plain sum matches: deferred and prepaid as read.
        {"1200", "1200.0", "0.0", 1100, 1000, -200, 300, "-200.0", "300.0"},
        {"-1200", "0.0", "1200.0", 900, 1000, 200, 300, "200.0", "-300.0"},
        {"0", "0.0", "0.0", 1000, 1000, 200, 300, "200.0", "300.0"},
        // Both must turn negative.
        {"5", "5.0", "0.0", 500, 1000, 200, 300, "-200.0", "-300.0"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cCambi);
        EseguiSQL(dbDestinazione, QStringLiteral("DELETE FROM BilancioUfficiale"));
        const IstanzaLetta x = Leggi(IstanzaManuale(
            Fatto("ProventiOneriFinanziariUtiliPerditeCambi", "c1", c.cCambi) +
            Fatto(t + "TotaleImposteRedditoEsercizioCorrentiDifferiteAnticipate", "c1", QString::number(c.nTotale)) +
            Fatto(t + "ImposteCorrenti", "c1", QString::number(c.nCorrenti)) +
            Fatto(t + "ImposteDifferite", "c1", QString::number(c.nDifferite)) +
            Fatto(t + "ImposteAnticipate", "c1", QString::number(c.nAnticipate))));
        Importa(x);
        EXPECT_EQ(Importi("EC.C.17-BIS.1"), QString(c.cUtili) + "|0.0");
        EXPECT_EQ(Importi("EC.C.17-BIS.2"), QString(c.cPerdite) + "|0.0");
        EXPECT_EQ(Importi("E.22.b"), QString(c.cDifferite) + "|0.0");
        EXPECT_EQ(Importi("E.22.c"), QString(c.cAnticipate) + "|0.0");
    }
}

TEST_F(IstanzaManualeTest, CodiceAbbreviatoDiPiuRigheNonAzzeratoDaUnaRigaSenzaFatto)
{
    // A detail line filed under the same abridged code as its total, after it in code order.
    EseguiSQL(dbDestinazione, QStringLiteral("INSERT INTO PianoContiCEE (CodiceCEE, CodiceCEEAbb, Completo, Abbreviato, Xbrl) "
                                             "VALUES ('AT.B.I.9', 'AT.B.I', 1, 0, 'itcc-ci:ElementoDiDettaglio')"));
    const QString cTotale = Righe(dbDestinazione, QStringLiteral("SELECT substr(Xbrl, 9) FROM PianoContiCEE "
                                                                 "WHERE CodiceCEE = 'AT.B.I'")).value(0);
    ASSERT_FALSE(cTotale.isEmpty());
    // The abridged total stays as given, with the totals above it: the layout gives it only in
    // sum.
    EXPECT_EQ(Importa(Leggi(IstanzaManuale(Fatto(cTotale, "c2", "800") + Fatto(cTotale, "c20", "600"), QStringLiteral("abb")))),
              QStringList());
    EXPECT_EQ(Importi("AT.B.I"), "800.0|600.0");
    EXPECT_EQ(Importi("AT.B.I.1"), "0.0|0.0");
}

TEST_F(IstanzaManualeTest, ValoriNonNumericiRifiutatiSenzaScrivere)
{
    Importa(Leggi(IstanzaManuale(Fatto("ValoreProduzioneRicaviVenditePrestazioni", "c2", "100"))));
    const QString cPrima = Importi("EC.A.01");
    for (const char* v : {"1.500,50", "12,5", "1e3", "abc", "1 000"}) {
        SCOPED_TRACE(v);
        // Written without a unit, so the reader lets them through.
        EXPECT_TRUE(Rifiuto(Leggi(IstanzaManuale(Fatto("ValoreProduzioneRicaviVenditePrestazioni", "c2", "5") +
                                                 FattoTesto("TotalePassivo", "c2", v))))
                        .contains(QStringLiteral("TotalePassivo")));
        EXPECT_TRUE(Rifiuto(Leggi(IstanzaManuale(FattoTesto("DatiAnagraficiNumeroRea", "c2", v))))
                        .contains(QStringLiteral("DatiAnagraficiNumeroRea")));
    }
    EXPECT_EQ(Importi("EC.A.01"), cPrima);

    // A value of the notes refused stops the reading before anything is written.
    EXPECT_EQ(Rifiuto(Leggi(IstanzaManuale(Fatto("AmministratoriAnticipazioni", "c2", "10") +
                                           FattoTesto("AmministratoriCrediti", "c2", "dieci")))),
              QStringLiteral("Valore non valido nell'istanza XBRL: l'elemento AmministratoriCrediti alla riga 22 contiene \"dieci\"."));
    EXPECT_TRUE(Nota().isEmpty());
}

TEST_F(IstanzaManualeTest, ValoriETestiDellaNota)
{
    const QString cBlocco = QStringLiteral("CommentoImmobilizzazioniImmateriali");
    const IstanzaLetta x = Leggi(IstanzaManuale(
        // Decimals with a point, whatever the locale; a third context is ignored.
        Fatto("AmministratoriAnticipazioni", "c2", "1500.50") + Fatto("AmministratoriAnticipazioni", "c20", "1200") +
        Fatto("ImpegniImporto", "c20", "700") + Fatto("ImpegniImporto", "c3", "999") +
        Fatto("NumeroMedioImpiegati", "c2", "12.5") +
        Fatto("PerditeFiscaliNuovoRecuperabiliRagionevoleCertezzaAliquotaFiscale", "c1", "0.25") +
        Fatto("PerditeFiscaliNuovoRecuperabiliRagionevoleCertezzaAliquotaFiscale", "c10", "12") +
        // Strings: decoded, the later one wins whatever its period.
        FattoTesto("NotaIntegrativaImmobilizzazioniImmateriali", "c2", "Prima") +
        FattoTesto("NotaIntegrativaImmobilizzazioniImmateriali", "c3", "Alfa &amp;amp; Beta &amp;#8364;") +
        // A fixed-asset line: an amount under its schedule.
        Fatto("CostoCostiImpiantoAmpliamento", "c20", "4000") +
        // Text blocks: HTML paragraphs become lines.
        FattoTesto(cBlocco, "c2", "&lt;p&gt;Riga uno&lt;/p&gt;&lt;p&gt;Riga &amp;egrave; due&lt;br/&gt;tre&lt;/p&gt;") +
        FattoTesto("IntroduzioneNotaIntegrativaAttivo", "c2", "&lt;p&gt; - &lt;/p&gt;") +
        // A balance value belongs to the balance.
        Fatto("TotaleAttivo", "c2", "5")));
    // Files only once written; the blank block removes an old paragraph, and only the block
    // with text is confirmed.
    const QString cVecchio = cNIDestinazione + QStringLiteral("IntroduzioneNotaIntegrativaAttivo.txt");
    ScriviFileUtf8(cVecchio, QStringLiteral("testo dell'anno scorso"));
    ImportaIn(x, dbDestinazione, cNIDestinazione);
    // Each value under the schedule that shows it: headcount 91, the fixed-asset movements 50,
    // the tax losses 79; the other information belongs to none.
    EXPECT_EQ(Nota(), (QStringList{
                          "AmministratoriAnticipazioni|1500.5|1200.0||0",
                          "CostoCostiImpiantoAmpliamento|0.0|4000.0||50",
                          "ImpegniImporto|0.0|700.0||0",
                          "NotaIntegrativaImmobilizzazioniImmateriali|0.0|0.0|Alfa & Beta €|0",
                          "NumeroMedioImpiegati|12.5|0.0||91",
                          "PerditeFiscaliNuovoRecuperabiliRagionevoleCertezzaAliquotaFiscale|25.0|1200.0||79",
                      }));
    EXPECT_EQ(LeggiFileUtf8(cNIDestinazione + cBlocco + ".txt", true), QStringLiteral("Riga uno\r\nRiga è due\r\ntre"));
    EXPECT_FALSE(QFile::exists(cVecchio));
    EXPECT_EQ(Righe(dbDestinazione, QStringLiteral("SELECT TagTo, Conferma FROM NIConferma WHERE Conferma ORDER BY TagTo")),
              (QStringList{"AnalisiMovimentiImmobilizzazioniImmaterialiProspetto|1", cBlocco + "|1",
                           "InformativaPerditeFiscaliProspetto|1", "NumeroMedioDipendentiRipartitiCategoriaProspetto|1"}));
}

TEST_F(IstanzaManualeTest, TassonomiaSenzaNotaImportaSoloIlBilancio)
{
    const IstanzaLetta x = Leggi(IstanzaManuale(Fatto("AmministratoriAnticipazioni", "c2", "10") +
                                                    Fatto("TotaleAttivo", "c2", "10"),
                                                QStringLiteral("ese"), QStringLiteral("2011-01-04")));
    EXPECT_FALSE(NotaDisponibile(x));
    Importa(x);
    EXPECT_TRUE(Nota().isEmpty());
    EXPECT_EQ(Importi("AT.A.I"), "10.0|0.0");
}

// The schedule a value goes under, as the schedule that shows it saves it; a value the
// generation computes keeps its number.
TEST_F(IstanzaManualeTest, SchedaDiOgniValore)
{
    const SchedeDeiValori schede = LeggiSchedeDeiValori(dbDestinazione);
    const struct {
        const char* cTag;
        const char* cCodice;
        int nScheda;
    } casi[] = {
        {"NumeroMedioImpiegati", "NumeroMedio", 91},
        {"AccantonamentoEsercizioTrattamentoFineRapportoLavoroSubordinato", "PA.C.I", 65},
        {"AmmontareComplessivoBeniLocazioneFinanziariaTermineEsercizio", "LocazionePatrimonio", 241},
        // A fixed-asset line's movement, under its class; other securities by the movements' table.
        {"CostoCostiImpiantoAmpliamento", "AT.B.I.1", 50},
        {"CostoAltriTitoli", "AT.B.III.3", 52},
        {"CreditiImmobilizzatiVersoImpreseControllateQuotaScadenteOltre5Anni", "AT.B.III.2.a", 21},
        // Equity: the profit line with the lines of "PA.A.", the other reserves apart, even
        // the one for covering losses; their origin and availability.
        {"PatrimonioNettoIncrementiUtilePerditaEsercizio", "PA.A.XX", 60},
        {"PatrimonioNettoIncrementiVersamentiCoperturaPerdite", "PA.A.VII.i", 61},
        {"QuotaDisponibileCapitale", "PA.A.I", 62},
        {"RiepilogoUtilizzazioniEffettuatePrecedentiEserciziCoperturaPerditeVersamentiCoperturaPerdite", "PA.A.VII.i", 63},
        // Of a full and an abridged schedule, the abridged one for what only it has.
        {"DebitiAssistitiIpotecheDebitiVersoBanche", "GaranzieReali", 67},
        {"DebitiAssistitiIpotecheAmmontare", "GaranzieReali", 167},
        // Values no schedule shows.
        {"AmministratoriAnticipazioni", "AltreInformazioni", 0},
        {"VariazioniEsercizioTotaleCreditiVersamentiDovuti", "AT.A", 0},
    };
    for (const auto& c : casi)
        EXPECT_EQ(schede.Scheda(QLatin1String(c.cTag), QLatin1String(c.cCodice)), c.nScheda) << c.cTag;
    // The cash-flow lines under their statement.
    const QString cIndiretto = Righe(dbDestinazione, QStringLiteral("SELECT TagTo FROM TagRendi WHERE ifnull(Indiretto, 0) <> 0 "
                                                                    "AND ifnull(Diretto, 0) = 0 AND ifnull(TagTo, '') <> '' LIMIT 1")).value(0);
    EXPECT_EQ(schede.Scheda(cIndiretto, QStringLiteral("RendicontoIndiretto")), 252);
    // The totals the generation computes keep its numbers.
    EXPECT_EQ(SchedaValoreAutomatico(QStringLiteral("AmmortamentiFondoAmmortamentoTotaleImmobilizzazioniImmateriali"),
                                     QStringLiteral("AT.B.I")), 850);
    EXPECT_EQ(SchedaValoreAutomatico(QStringLiteral("TotaleDebitiQuotaScadenteEntroEsercizio"), QStringLiteral("PA.D")), 0);
    EXPECT_EQ(SchedaValoreAutomatico(QStringLiteral("NumeroMedioImpiegati"), QStringLiteral("NumeroMedio")), std::nullopt);
}
