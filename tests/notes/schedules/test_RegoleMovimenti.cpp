// The movement and line schedules without a database: which tag of a line each slot takes,
// the checks against the balance sheet and the suggestion of the fixed-asset schedule, the
// totals and warnings of the line schedules.
#include "common/StampaTesti.h"
#include "notes/schedules/RegoleMovimenti.h"
#include "notes/schedules/SchedaMovimenti.h"
#include "notes/schedules/SchedaRighe.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

Importo U(qint64 n) { return Importo::DaUnita(n); }

// The slots as "slot=tag", the empty ones left out.
QStringList Pieni(const QStringList& slot)
{
    QStringList r;
    for (int i = 0; i < slot.size(); ++i)
        if (!slot[i].isEmpty())
            r << QString::number(i) + u'=' + slot[i];
    return r;
}

QStringList Slot(InsiemeRegoleMovimenti i, int n, QStringList tag, const char* cCodice, int nScheda = 51)
{
    const QString c = QString::fromLatin1(cCodice);
    return Pieni(LegameMovimenti(i, n, {c, nScheda}).Lega(TagMovimentiUtilizzabili(tag, c)));
}

// The tags of a tangible line as the catalogue lists them.
QStringList Materiali(const QString& x)
{
    return {"AmmortamentiFondoAmmortamento" + x, "Costo" + x, "ImmobilizzazioniMateriali" + x, "Rivalutazioni" + x,
            "Svalutazioni" + x, "ValoreFineEsercizio" + x, "ValoreInizioEsercizio" + x,
            "VariazioniEsercizioAltreVariazioni" + x, "VariazioniEsercizioAmmortamentoEsercizio" + x,
            "VariazioniEsercizioDecrementiAlienazioniDismissioniDelValoreBilancio" + x,
            "VariazioniEsercizioIncrementiAcquisizioni" + x, "VariazioniEsercizioRiclassificheDelValoreBilancio" + x,
            "VariazioniEsercizioRivalutazioniEffettuateEsercizio" + x, "VariazioniEsercizioSvalutazioniEffettuateEsercizio" + x,
            "VariazioniEsercizio" + x, "VariazioniEsercizioTotaleVariazioni" + x};
}

} // namespace

TEST(RegoleTagMovimenti, FixedAssetSlotsOfALine)
{
    const QString x = QStringLiteral("TerreniFabbricati");
    EXPECT_EQ(Slot(InsiemeRegoleMovimenti::Immobilizzazioni, 12, Materiali(x), "AT.B.II.1"),
              (QStringList{"0=Costo" + x, "1=Rivalutazioni" + x, "2=AmmortamentiFondoAmmortamento" + x, "3=Svalutazioni" + x,
                           "4=VariazioniEsercizioIncrementiAcquisizioni" + x,
                           "5=VariazioniEsercizioRiclassificheDelValoreBilancio" + x,
                           "6=VariazioniEsercizioDecrementiAlienazioniDismissioniDelValoreBilancio" + x,
                           "7=VariazioniEsercizioRivalutazioniEffettuateEsercizio" + x,
                           "8=VariazioniEsercizioAmmortamentoEsercizio" + x,
                           "9=VariazioniEsercizioSvalutazioniEffettuateEsercizio" + x,
                           "10=VariazioniEsercizioAltreVariazioni" + x, "11=VariazioniEsercizioTotaleVariazioni" + x}));
}

TEST(RegoleTagMovimenti, RulesThatDependOnTheLineTheScheduleAndTheOrder)
{
    using I = InsiemeRegoleMovimenti;
    const QString cFisso = QStringLiteral("10=VariazioniEsercizioAltreVariazioniAltreImmobilizzazioniMateriali");
    const struct {
        const char* cCaso;
        I insieme;
        int nSlot;
        QStringList tag;
        const char* cCodice;
        int nScheda;
        QStringList atteso;
    } casi[] = {
        // The other assets' line takes its fixed tag as soon as it has any tag, none without.
        {"fisso", I::Immobilizzazioni, 12, {"CostoAltreImmobilizzazioniMateriali"}, "AT.B.II.4", 51,
         {"0=CostoAltreImmobilizzazioniMateriali", cFisso}},
        {"fisso su altra variazione", I::Immobilizzazioni, 12,
         {"VariazioniEsercizioAltreVariazioniAltreImmobilizzazioniMateriali", "VariazioniEsercizioAltreVariazioniTotaleImmobilizzazioniMateriali"},
         "AT.B.II.4", 51, {cFisso}},
        {"senza tag", I::Immobilizzazioni, 12, {}, "AT.B.II.4", 51, {}},
        {"altra voce", I::Immobilizzazioni, 12, {"VariazioniEsercizioAltreVariazioniTerreni"}, "AT.B.II.1", 51,
         {"10=VariazioniEsercizioAltreVariazioniTerreni"}},
        // The financial fixed assets' totals are named otherwise.
        {"totale 52", I::Immobilizzazioni, 12, {"TotaleVariazioniAltriTitoli"}, "AT.B.III.3", 52, {"11=TotaleVariazioniAltriTitoli"}},
        {"totale 51", I::Immobilizzazioni, 12, {"TotaleVariazioniAltriTitoli"}, "AT.B.III.3", 51, {}},
        // The year's revaluation, examined first, fills its slot and keeps the opening one empty.
        {"rivalutazioni", I::Immobilizzazioni, 12, {"VariazioniEsercizioRivalutazioniEffettuateEsercizioX", "ZRivalutazioniX"},
         "AT.B.II.1", 51, {"7=VariazioniEsercizioRivalutazioniEffettuateEsercizioX"}},
        {"svalutazioni", I::Immobilizzazioni, 12, {"SvalutazioniX", "VariazioniEsercizioSvalutazioniEffettuateEsercizioX"},
         "AT.B.II.1", 51, {"3=SvalutazioniX", "9=VariazioniEsercizioSvalutazioniEffettuateEsercizioX"}},
        // Of two tags meeting one rule the later in ascending order stays.
        {"ultimo vince", I::Immobilizzazioni, 12, {"CostoB", "CostoA"}, "AT.B.II.1", 51, {"0=CostoB"}},
        // One tag can fill two slots.
        {"due slot", I::Patrimonio, 5, {"PatrimonioNettoIncrementiRiclassificheX"}, "PA.A.I", 60,
         {"2=PatrimonioNettoIncrementiRiclassificheX", "4=PatrimonioNettoIncrementiRiclassificheX"}},
        {"fondi", I::Fondi, 4, {"UtilizzoEsercizioFondoX", "TotaleVariazioniFondoX"}, "PA.B.1", 64,
         {"1=UtilizzoEsercizioFondoX", "3=TotaleVariazioniFondoX"}},
        {"fondi abbreviato", I::FondiAbbreviato, 4, {"UtilizzoEsercizioFondoX", "UtilizzoEsercizioFondiRischiOneri"}, "PA.B", 164,
         {"1=UtilizzoEsercizioFondiRischiOneri"}},
        {"origine fissa", I::OriginePatrimonio, 5, {"QuotaDisponibileAltro"}, "PA.A.VII.e", 62,
         {"2=QuotaDisponibileRiservaNonDistribuibileRivalutazionePartecipazioni"}},
        {"coperture fisse", I::OriginePatrimonio, 5, {"OrigineNaturaVersamentiCoperturaPerdite", "RiepilogoCoperturaPerditeAltro"},
         "PA.A.VII.i", 62,
         {"0=OrigineNaturaVersamentiCoperturaPerdite",
          "3=RiepilogoUtilizzazioniEffettuatePrecedentiEserciziCoperturaPerditeVersamentiCoperturaPerdite"}},
        {"cinque anni", I::CreditiDebiti, 1, {"DebitiVersoBancheDurataSuperiore5Anni", "DebitiVersoBanche"}, "PA.D.04", 23,
         {"0=DebitiVersoBancheDurataSuperiore5Anni"}},
        // The tags of companies under the parent's control share the parent's code: never bound.
        {"sottoposte", I::CreditiDebiti, 1,
         {"DebitiVersoControllantiDurataSuperiore5Anni", "DebitiVersoImpreseSottoposteControlloControllantiDurataSuperiore5Anni"},
         "PA.D.11", 23, {"0=DebitiVersoControllantiDurataSuperiore5Anni"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Slot(c.insieme, c.nSlot, c.tag, c.cCodice, c.nScheda), c.atteso) << c.cCaso;
}

TEST(RegoleTagMovimenti, GuaranteesLookAtTheWordOfTheLineOrAtTheAbridgedAmounts)
{
    const QStringList tag = {"DebitiAssistitiIpotecheObbligazioni", "DebitiAssistitiIpotecheObbligazioniConvertibili",
                             "TotaleDebitiAssistitiGaranzieRealiObbligazioni", "DebitiAssistitiIpotecheAmmontare",
                             "DebitiAssistitiPegniDebitiVersoBanche"};
    EXPECT_EQ(TagGaranzie(tag, "Obbligazioni", "Ese"),
              (QStringList{"DebitiAssistitiIpotecheObbligazioni", "TotaleDebitiAssistitiGaranzieRealiObbligazioni"}));
    EXPECT_EQ(TagGaranzie(tag, "ObbligazioniConvertibili", "Ese"), QStringList{"DebitiAssistitiIpotecheObbligazioniConvertibili"});
    EXPECT_EQ(TagGaranzie(tag, "DebitiVersoBanche", "Abb"), QStringList{"DebitiAssistitiIpotecheAmmontare"});

    MotoreRighe m(TipoRighe::GaranzieReali, 67, "Ese");
    m.CaricaDa("GaranzieReali", "Obbligazioni", tag);
    EXPECT_EQ(m.TagSlot(0), "DebitiAssistitiIpotecheObbligazioni");
    EXPECT_EQ(m.TagSlot(1), "");
    EXPECT_EQ(m.TagSlot(4), "TotaleDebitiAssistitiGaranzieRealiObbligazioni");
    // The total is the secured debts only.
    for (int i = 0; i < 4; ++i)
        m.ImpostaAmmontare(i, U(100 * (i + 1)));
    EXPECT_EQ(m.Totale(), U(600));
}

TEST(RegoleTagMovimenti, FixedAssetCheckAndSuggestion)
{
    MotoreMovimenti m(TipoMovimenti::Immobilizzazioni, 51, "AT.B.II");
    m.CaricaDa("AT.B.II.1", Materiali("TerreniFabbricati"));
    const auto valori = [&m](std::initializer_list<std::pair<int, qint64>> l) {
        for (int i = 0; i < 11; ++i)
            m.ImpostaValore(i, Importo());
        for (const auto& [n, v] : l)
            m.ImpostaValore(n, U(v));
    };

    // 800 + 300 - 100 agrees with 1.000; with 150 of fund the schedule gives 950.
    valori({{0, 800}, {1, 300}, {2, 100}});
    m.ImpostaBilancio(U(1000), U(1000));
    VerificaMovimenti v = m.Verifica();
    EXPECT_FALSE(v.Avviso());
    valori({{0, 800}, {1, 300}, {2, 150}});
    v = m.Verifica();
    EXPECT_TRUE(v.lAvvisoPrecedente);
    EXPECT_EQ(v.apertura, U(950));

    // The balance is compared as shown, in whole units.
    valori({{0, 1000}});
    m.ImpostaBilancio(Importo::DaDecimillesimi(10002000), Importo::DaDecimillesimi(9996000));
    EXPECT_FALSE(m.Verifica().Avviso());

    // The suggested cost makes the opening value agree.
    valori({{1, 300}, {2, 100}, {3, 50}});
    m.ImpostaBilancio(U(1000), U(1000));
    SuggerimentoMovimenti s = m.Suggerisci();
    EXPECT_EQ(m.Valore(0), U(850));
    EXPECT_EQ(s.aCampiCambiati, QList<int>{0});
    EXPECT_FALSE(m.Verifica().Avviso());

    const struct {
        qint64 P, C, a8;
        int nCampo;
        qint64 nValore;
        bool lAvvisoAttuale;
    } casi[] = {
        {1000, 1300, 100, 4, 300, true},   // C > P: acquisitions C - P, whatever the year's depreciation
        {1000, 700, 0, 8, 300, false},     // C < P without depreciation: all of it depreciation
        {1000, 900, 300, 4, 200, false},   // C < P: depreciation 300 against a fall of 100
        {1000, 500, 300, 6, 200, false},   // C < P: a fall of 500 leaves 200 of disposals
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.C);
        valori({{0, c.P}, {8, c.a8}});
        m.ImpostaBilancio(U(c.P), U(c.C));
        s = m.Suggerisci();
        EXPECT_EQ(m.Valore(c.nCampo), U(c.nValore));
        EXPECT_TRUE(s.lVerifica);
        EXPECT_TRUE(s.aCampiCambiati.contains(c.nCampo));
        v = m.Verifica();
        EXPECT_EQ(v.lAvvisoAttuale, c.lAvvisoAttuale);
        if (c.lAvvisoAttuale) {
            EXPECT_EQ(v.chiusura, U(c.C - c.a8));
        }
    }

    // End of the year: the other changes lower the fund, so that the end values give the closing.
    valori({{0, 1000}, {2, 200}, {4, 100}, {6, 50}, {8, 80}, {10, 30}, {1, 10}, {7, 5}, {3, 4}, {9, 3}});
    v = m.Verifica();
    EXPECT_EQ(v.fineEsercizio, (QList<Importo>{U(1050), U(15), U(250), U(7)}));
    EXPECT_EQ(v.fineEsercizio[0] + v.fineEsercizio[1] - v.fineEsercizio[2] - v.fineEsercizio[3], v.chiusura);
    EXPECT_EQ(v.totale, U(100 - 50 + 5 - 80 - 3 + 30));
}

TEST(RegoleTagMovimenti, EquityAndProvisionChecks)
{
    MotoreMovimenti p(TipoMovimenti::Patrimonio, 60, QString());
    p.CaricaDa("PA.A.I", {});
    const auto imposta = [](MotoreMovimenti& m, QList<qint64> a) {
        for (int i = 0; i < a.size(); ++i)
            m.ImpostaValore(i, U(a[i]));
    };
    imposta(p, {1000, 0, 500, 200, 0});
    p.ImpostaBilancio(U(10000), U(9300));
    EXPECT_FALSE(p.Verifica().Avviso());
    // A positive reclassification lowers the closing value.
    imposta(p, {0, 0, 0, 0, 100});
    p.ImpostaBilancio(U(10000), U(10000));
    EXPECT_TRUE(p.Verifica().lAvvisoAttuale);

    MotoreMovimenti f(TipoMovimenti::Fondi, 65, "Tfr");
    f.CaricaDa("PA.C.I", {});
    imposta(f, {1200, 700, 0});
    f.ImpostaBilancio(U(5000), U(5500));
    VerificaMovimenti v = f.Verifica();
    EXPECT_EQ(v.totale, U(500));
    EXPECT_EQ(v.chiusura, U(5500));
    EXPECT_FALSE(v.Avviso());
    f.ImpostaBilancio(U(5000), U(5000));
    EXPECT_TRUE(f.Verifica().lAvvisoAttuale);
    // The provisions show the balance of the first day of the year, the fixed assets the day before.
    EXPECT_EQ(f.DataInizio(QDate(2015, 1, 1)), QDate(2015, 1, 1));
    EXPECT_EQ(MotoreMovimenti(TipoMovimenti::Immobilizzazioni, 50, "AT.B.I").DataInizio(QDate(2015, 1, 1)), QDate(2014, 12, 31));
}

TEST(RegoleTagMovimenti, LineScheduleQuotasAndFiveYears)
{
    MotoreRighe o(TipoRighe::OriginePatrimonio, 62, QString());
    o.CaricaDa("PA.A.VII.m", "PA.A.VII", {"OrigineNaturaVarieAltreRiserve", "QuotaDisponibileVarieAltreRiserve",
                                          "DisponibilitaQuotaDisponibileVarieAltreRiserve"});
    // Tags about availability never bind.
    EXPECT_EQ(o.TagSlot(2), "QuotaDisponibileVarieAltreRiserve");
    EXPECT_EQ(o.SchedaDiSalvataggio(), 63);
    o.ImpostaAmmontare(MotoreRighe::QUOTA, U(100));
    o.ImpostaAmmontare(MotoreRighe::NON_DISTRIBUIBILE, U(150));
    EXPECT_EQ(MotoreRighe::Residua(U(100), U(150)), U(-50));
    // Without a balance-sheet tag the quota is not the line's to keep: no question either.
    EXPECT_FALSE(o.QuotaEccessiva());
    o.ImpostaTagBilancio("PatrimonioNettoAltreRiserveDistintamenteIndicateVarieAltreRiserve");
    EXPECT_TRUE(o.QuotaEccessiva());
    o.CaricaDa("PA.A.I", "PA.A.", {});
    EXPECT_EQ(o.SchedaDiSalvataggio(), 62);

    MotoreRighe c(TipoRighe::CreditiDebiti, 23, "Debiti");
    c.CaricaDa("PA.D.04", QString(), {"DebitiVersoBancheDurataSuperiore5Anni"});
    c.ImpostaSaldi({U(800), U(3000), U(2000), U(1000)});
    EXPECT_EQ(c.Saldi().Variazione(), U(2200));
    c.ImpostaAmmontare(0, U(1200));
    EXPECT_TRUE(c.CinqueAnniEccessivo());
    c.ImpostaAmmontare(0, U(1000));
    EXPECT_FALSE(c.CinqueAnniEccessivo());
    // Every family reads its shares of the year from the chart's ".a" and ".b" sub-codes.
    for (const char* m : {"Finanziarie", "Crediti", "Debiti"})
        EXPECT_EQ(TestiCreditiDebiti(QString::fromLatin1(m)).cOltre, ".b") << m;
    EXPECT_EQ(TestiCreditiDebiti("Finanziarie").cCaption, "Crediti Immobilizzati (quote scadenti oltre 5 anni)");
}
