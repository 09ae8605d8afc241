// The balance ratios: the aggregates on a fixture year, the ratio table against its shipped
// rows, the examples of each group, the calculation page, the ROL worksheet and the prints.
#include "supporto_stampa.h"

#include "analysis/CalcoloRol.h"
#include "analysis/IndiciBilancio.h"
#include "analysis/ProspettoRiclassificato.h"
#include "analysis/StampaIndici.h"
#include "balance/ArchivioBilancio.h"
#include "core/kxRighe.h"
#include "stampa/MotoreStampa.h"

#include <QProcess>

using namespace qv;
using namespace qvtest;

namespace {

// Converts whole euros to an amount; the expected values below are all in units.
Importo E(qint64 n) { return Importo::DaUnita(n); }

class Indici : public AnnoBilancio {
protected:
    // A small squared year (previous year: every amount doubled).
    static void Anno()
    {
        const struct {
            const char* c;
            qint64 n;
        } voci[] = {{"AT.B.I.1", 50},  {"AT.B.II.1", 100}, {"AT.B.II.98", 30}, {"AT.B.III.1.a", 25}, {"AT.C.I.1", 40},
                    {"AT.C.II.1.a", 60}, {"AT.C.IV.1", 20}, {"PA.A.I", 100},    {"PA.A.IV", 20},      {"PA.D.04.b", 70},
                    {"PA.C.I", 15},    {"PA.D.04.a", 10},  {"PA.D.07.a", 80},  {"EC.A.01", 1000},    {"EC.A.02", 10},
                    {"EC.A.05.b", 5},  {"EC.B.06", 300},   {"EC.B.07", 200},   {"EC.B.09.a", 250},   {"EC.B.10.b", 50},
                    {"EC.B.12", 10},   {"EC.C.16.d", 8},   {"EC.D.18.a", 2},   {"EC.E.20.b", 6},     {"EC.E.21.c", 4},
                    {"EC.C.17", 30},   {"E.22.a", 60}};
        // Each line gets n this year and 2n the previous year, which is why every aggregate's
        // previous value is expected at twice the current one.
        for (const auto& v : voci)
            Importi(v.c, v.n, 2 * v.n);
    }
};

TEST_F(Indici, TheValueOperationsOnAFixtureYear)
{
    Anno();
    // The expected figures are consistent with one another. VP 1015 is 1000 + 10 + 5, and VA 515
    // is VP less ECO1 500 (300 + 200). RGP 217 is ROGP 215 plus RS 2, RL 187 is RGP less OF 30,
    // and RN 127 is RL less the 60 of E.22.a. CI 295 is AF 175 plus AC 120.
    const QMap<QString, qint64> attesi = {
        {"AF", 175},  {"AC", 120},    {"CI", 295},   {"M", 40},      {"Liquidita", 80}, {"PCONS", 85},  {"PCORR", 90},
        {"CF", 295},  {"MP-R", 20},   {"I-MAT-FA", 30}, {"I-MAT-CS", 130}, {"PCONSF", 70}, {"PCORRF", 10}, {"LI", 20},
        {"OF", 30},   {"RV", 1000},   {"VP", 1015},  {"PEC", 8},     {"MP", 120},       {"ECO1", 500},  {"VA", 515},
        {"MOL", 265}, {"ECO2", 60},   {"RO", 205},   {"ECO3", 10},   {"ROGP", 215},     {"RS", 2},      {"RGP", 217},
        {"RL", 187},  {"RN", 127},    {"CION", 155}, {"CIN", 200},   {"DF", 80},        {"OP", 50}};
    // There are 34 codes, and each must have an expected value. The ASSERT stops the loop at an
    // unknown code instead of comparing it against zero.
    EXPECT_EQ(CodiciAggregati().size(), 34);
    for (const QString& c : CodiciAggregati()) {
        ASSERT_TRUE(attesi.contains(c)) << c.toStdString();
        EXPECT_EQ(ValoreAggregato(c, true), E(attesi[c])) << c.toStdString();
        EXPECT_EQ(ValoreAggregato(c, false), E(2 * attesi[c])) << c.toStdString();
    }
}

// The aggregates read the sums by analysis code in one grouped query per column: on a year with
// an amount on every line of the shipped chart (some lines stored twice, one code in another
// case), every code of every column sums as the code's own query sums it, in both years.
TEST_F(Indici, TheGroupedSumsAreThoseOfEachCodeOnAFullYear)
{
    // Every chart line gets a distinct amount, derived from its ID, in both years.
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ID * 12345, ImportoAnnoPrecedente = 700000 - ID * 5432");
    // Every seventh chart line is stored a second time with a NULL previous amount, so the grouped
    // and single-code sums must agree on doubled lines and on a NULL amount.
    Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
           " SELECT CodiceCEE, 990000, NULL FROM PianoContiCEE WHERE ID % 7 = 0");
    // One code is stored in lower case, so the grouped sum must answer for both spellings as the
    // single-code query does.
    Esegui("UPDATE PianoContiCEE SET SiglaEco = lower(SiglaEco) WHERE SiglaEco = 'CM'");
    int nSigle = 0;
    for (const char* c : {"SiglaFin", "SiglaEco", "SiglaFunz", "SiglaVarie"}) {
        const QString cColonna = QLatin1String(c);
        const SommeAnalisi somme = SommePerSigla(cColonna);
        const QList<QVariantList> sigle = LeggiRighe(
            QStringLiteral("dbEsercizio"), QStringLiteral("SELECT DISTINCT %1 FROM PianoContiCEE WHERE %1 IS NOT NULL").arg(cColonna));
        for (const QVariantList& r : sigle) {
            const QString cSigla = r.value(0).toString();
            SCOPED_TRACE((cColonna + u' ' + cSigla).toStdString());
            EXPECT_EQ(somme.Attuale(cSigla), SommaSigla(cColonna, cSigla, true));
            EXPECT_EQ(somme.Precedente(cSigla), SommaSigla(cColonna, cSigla, false));
            EXPECT_EQ(somme.Attuale(cSigla.toUpper()), SommaSigla(cColonna, cSigla.toUpper(), true));
            ++nSigle;
        }
        // A code that no line carries sums to a zero amount.
        EXPECT_EQ(somme.Attuale(QStringLiteral("nessuna")), Importo());
    }
    // More than 25 codes must be seen in all, so the loop cannot pass by finding none.
    EXPECT_GT(nSigle, 25);
}

// Every row at level 2 or deeper must have a ratio of the same group, and the sorted code lists
// must match. So there is neither a ratio without a row nor a row without a ratio. Rows at levels
// 0 and 1 only need a description.
TEST_F(Indici, EveryRatioHasItsShippedRowAndEveryRowItsRatio)
{
    QStringList computati;
    for (const DefinizioneIndice& d : TabellaIndici())
        computati << QLatin1String(d.cSigla);
    EXPECT_EQ(computati.size(), 36);
    QStringList righe;
    for (const RigaCampi& r : LeggiRigheCampi(DB_ESERCIZIO, QStringLiteral(
             "SELECT Sigla, Tipo, Livello, Descrizione, DescrizioneFormula FROM IndiciBilancio ORDER BY Tipo, Sequenza"))) {
        const QString c = r.Testo(QStringLiteral("Sigla"));
        const int nLivello = r[QStringLiteral("Livello")].toInt();
        EXPECT_FALSE(r.Testo(QStringLiteral("Descrizione")).isEmpty()) << c.toStdString();
        if (nLivello < 2)
            continue;
        righe << c;
        const DefinizioneIndice* d = Indice(c);
        ASSERT_NE(d, nullptr) << c.toStdString();
        EXPECT_EQ(d->nGruppo, r[QStringLiteral("Tipo")].toInt()) << c.toStdString();
        EXPECT_FALSE(r.Testo(QStringLiteral("DescrizioneFormula")).isEmpty()) << c.toStdString();
        // The group loads every aggregate its ratios read.
        for (const QStringList* l : {&d->numeratore, &d->denominatore})
            for (const QString& a : *l)
                EXPECT_TRUE(AggregatiGruppo(d->nGruppo).contains(a)) << c.toStdString() << " " << a.toStdString();
    }
    righe.sort();
    computati.sort();
    EXPECT_EQ(righe, computati);
}

TEST(CalcoloIndici, TheExamplesOfEachGroup)
{
    // Aggregates are given in hundredths and multiplied by 100 on lookup to make ten-thousandths.
    // For example, PROCAP's 25,000,000 hundredths are 250,000 euros; over 1,000,000 that gives
    // 0.25, which is 2,500 ten-thousandths, written "0,250".
    const struct {
        const char* cSigla;
        QMap<QString, qint64> a;   // in hundredths
        const char* cTesto;
        qint64 nValore;            // ten-thousandths
        const char* cCalcolo;
    } casi[] = {
        {"PROCAP", {{"MP-R", 25000000}, {"MP", 100000000}}, "0,250", 2500, "250.000 / 1.000.000"},
        {"CopCap", {{"MP-R", 25000000}, {"MP", 100000000}}, "0,250", 2500, "250.000 / 1.000.000"},
        {"QuoSecStru", {{"MP", 100000000}, {"PCONS", 50000000}, {"AF", 120000000}}, "1,250", 12500,
         "(1.000.000 + 500.000) / 1.200.000"},
        {"MarSecStru", {{"MP", 100000000}, {"PCONS", 50000000}, {"AF", 120000000}}, "€ 300.000", 3000000000,
         "1.000.000 + 500.000 - 1.200.000"},
        // Negatives in brackets, as the prints write them.
        {"MarPriStru", {{"MP", 100000000}, {"AF", 150000000}}, "€ (500.000)", -5000000000, "1.000.000 - 1.500.000"},
        {"MarTes", {{"Liquidita", 10000}, {"PCORR", 10040}}, "€ 0", -4000, "100 - 100"},
        {"PROCAP", {{"MP-R", -25000000}, {"MP", 100000000}}, "(0,250)", -2500, "-250.000 / 1.000.000"},
        {"Roe", {{"RN", -12500000}, {"MP", 100000000}}, "(12,50)", -125000, "-125.000 / 1.000.000 * 100"},
        // Rounded once: 1,97849 is 1,978 (not 1,9785 and then 1,979).
        {"QuoDisp", {{"AC", 20304500}, {"PCORR", 10262600}}, "1,978", 19780, "203.045 / 102.626"},
        {"Roi", {{"RO", 19749510}, {"CION", 1000000000}}, "1,97", 19700, "197.495 / 10.000.000 * 100"},
        {"PatNetto", {{"MP", 123456}, {"OP", 0}}, "€ 1.235", 12345600, "1.235 - 0"},
        {"QuoDisp", {{"AC", 120000000}, {"PCORR", 100000000}}, "1,200", 12000, "1.200.000 / 1.000.000"},
        {"MarDisp", {{"AC", 100050}, {"PCORR", 100025}}, "€ 0", 2500, "1.001 - 1.000"},
        {"IncOner2", {{"OF", 5000000}, {"VP", 100000000}, {"PEC", 0}}, "0,050", 500, "50.000 / (1.000.000 + 0)"},
        {"RIGI", {{"AF", 17500}, {"CI", 29500}}, "0,593", 5930, "175 / 295"},
        {"Roe", {{"RN", 12500000}, {"MP", 100000000}}, "12,50", 125000, "125.000 / 1.000.000 * 100"},
        {"ProdCap", {{"RV", 250000000}, {"CION", 100000000}}, "2,500", 25000, "2.500.000 / 1.000.000"},
        {"RoeNorm", {{"RN", 10000000}, {"RS", -2000000}, {"MP", 100000000}}, "8,00", 80000,
         "(100.000 + -20.000) / 1.000.000 * 100"},
        {"Roi", {{"RO", 100}, {"CION", 300}}, "33,33", 333300, "1 / 3 * 100"},
        {"Rop", {{"RO", 100}, {"CION", 300}}, "33,33", 333300, "1 / 3 * 100"},
        {"Roe", {{"RN", -10000}, {"MP", -40000}}, "25,00", 250000, "-100 / -400 * 100"},
    };
    // MarTes: 100.00 less 100.40 is -0.40. The value keeps it exactly (-4000), while the text and
    // the formula use whole euros, so it reads "€ 0" without brackets. PatNetto keeps 1,234.56 but
    // shows 1.235. MarDisp: 1,000.50 less 1,000.25 is 0.25, shown as "1.001 - 1.000".
    for (const auto& c : casi) {
        const DefinizioneIndice* d = Indice(QLatin1String(c.cSigla));
        ASSERT_NE(d, nullptr) << c.cSigla;
        // Missing keys read as zero through QMap::value.
        const ValoreIndice v = CalcolaIndice(*d, [&](const QString& k) { return Importo::DaDecimillesimi(c.a.value(k) * 100); });
        EXPECT_TRUE(v.lCalcolato) << c.cSigla;
        EXPECT_EQ(v.cTesto, QString::fromUtf8(c.cTesto)) << c.cSigla;
        EXPECT_EQ(v.nValore, Importo::DaDecimillesimi(c.nValore)) << c.cSigla;
        EXPECT_EQ(v.cCalcolo, QString::fromUtf8(c.cCalcolo)) << c.cSigla;
    }
    // A zero denominator, also one of two opposite amounts, leaves the year uncomputed.
    for (const auto& [cSigla, a] : {std::pair{"Roe", QMap<QString, qint64>{{"RN", 5}}},
                                    std::pair{"IncOner2", QMap<QString, qint64>{{"OF", 5}, {"VP", 100}, {"PEC", -100}}},
                                    std::pair{"QuoDisp", QMap<QString, qint64>{{"AC", 5}}}}) {
        // The denominators are zero either by absence (MP, PCORR) or because VP 100 and PEC -100
        // cancel. In each case lCalcolato is false and no formula text is produced.
        const ValoreIndice v = CalcolaIndice(*Indice(QLatin1String(cSigla)), [&](const QString& k) { return E(a.value(k)); });
        EXPECT_FALSE(v.lCalcolato) << cSigla;
        EXPECT_EQ(v.cCalcolo, QString()) << cSigla;
    }
}

TEST_F(Indici, AGroupOverTheShippedRowsWithAZeroDenominatorInOneYearOnly)
{
    Anno();
    // The previous year has no balance sheet.
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = 0 WHERE codPianoContiCee LIKE 'AT%' OR codPianoContiCee LIKE 'PA%'");
    const QList<RigaIndiceBilancio> righe = CalcolaIndici(1);
    ASSERT_FALSE(righe.isEmpty());
    // Group 1 starts with a level-1 heading row that has no value text.
    EXPECT_EQ(righe[0].nLivello, 1);
    EXPECT_EQ(righe[0].cTesto[0], QString());
    const auto rigi = std::find_if(righe.begin(), righe.end(), [](const RigaIndiceBilancio& r) { return r.cSigla == QLatin1String("RIGI"); });
    ASSERT_NE(rigi, righe.end());
    EXPECT_EQ(rigi->cTesto[0], QStringLiteral("0,593"));
    EXPECT_EQ(rigi->cCalcolo[0], QStringLiteral("175 / 295"));
    // The year with a zero denominator shows "0,00" and no formula.
    EXPECT_EQ(rigi->cTesto[1], QStringLiteral("0,00"));
    EXPECT_EQ(rigi->cCalcolo[1], QString());
    // Group 0 has no rows.
    EXPECT_TRUE(CalcolaIndici(0).isEmpty());
}

TEST_F(Indici, TheDetailOfAnAggregateAndOfARatio)
{
    Anno();
    // One HTML row per line: the description at 70% width, then the two years right-aligned at 15%
    // each, with thousands separators.
    EXPECT_EQ(RigaHtml(QStringLiteral("Voce"), E(1234), E(-5)),
              QStringLiteral("<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"90%\">"
                             "    <tr>      <td width=\"70%\" class=\"TestoTitolo\">        <p align=\"left\">Voce</p>      </td>"
                             "      <td width=\"15%\" class=\"TestoNormale\">        <p align=\"right\">1.234</p>      </td>"
                             "      <td width=\"15%\" class=\"TestoNormale\">        <p align=\"right\">-5</p>      </td>    </tr>"
                             "  </table></div>"));
    // An aggregate's detail is its description, a line break and one row per component with both
    // years. VA lists VP 1015 / 2030 and ECO1 500 / 1000.
    EXPECT_EQ(DettaglioAggregato(QStringLiteral("VA")),
              DescrizioneSigla(QStringLiteral("VA")) + QStringLiteral("<BR>")
                  + RigaHtml(DescrizioneSigla(QStringLiteral("VP")), E(1015), E(2030))
                  + RigaHtml(DescrizioneSigla(QStringLiteral("ECO1")), E(500), E(1000)));
    EXPECT_TRUE(DettaglioAggregato(QStringLiteral("Liquidita")).startsWith(QStringLiteral("Liquidità<BR>")));
    // PCONSF's detail is headed by PCONS's description, and OP's detail ends with DettaglioConti
    // for OP in SiglaVarie.
    EXPECT_TRUE(DettaglioAggregato(QStringLiteral("PCONSF")).startsWith(DescrizioneSigla(QStringLiteral("PCONS")) + QStringLiteral("<BR>")));
    EXPECT_TRUE(DettaglioAggregato(QStringLiteral("OP")).endsWith(DettaglioConti(QStringLiteral("SiglaVarie"), QStringLiteral("OP"))));
    // A ratio's development joins, with line breaks, the details of the aggregates it reads. The
    // code is matched exactly, so "indeb" gives nothing.
    EXPECT_EQ(SviluppoCalcoli(QStringLiteral("INDEB")),
              DettaglioAggregato(QStringLiteral("PCONS")) + QStringLiteral("<BR>") + DettaglioAggregato(QStringLiteral("PCORR"))
                  + QStringLiteral("<BR>") + DettaglioAggregato(QStringLiteral("CF")));
    EXPECT_EQ(SviluppoCalcoli(QStringLiteral("indeb")), QString());
}

TEST(PaginaIndice, TheTemplateFilledAndConverted)
{
    PaginaIndice p;
    p.cTitolo = QStringLiteral("Redditività");
    p.cValoreAttuale = QStringLiteral("€ 1.000");
    p.cValorePrecedente = QStringLiteral("0,00");
    p.cNumeratore = QStringLiteral("l’utile");
    p.cDenominatore = QStringLiteral("È");
    p.cFormulaAttuale = QStringLiteral("1 / 2");
    p.cDettagli = QStringLiteral("@Dettagli@");
    const QString t = CompilaModello(QStringLiteral("[@Titolo@|@AnnoAttuale@|@AnnoPrecedente@|@ValoreAttuale@|@ValorePrecedente@|"
                                                    "@FormulaAttuale@|@FormulaPrecedente@|@Commento@|@Numeratore@|"
                                                    "@Denominatore@|@Dettagli@|@Titolo@]"),
                                     p, QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
    // The expected page shows the conversions: à becomes &agrave;, € becomes E. and the curly
    // apostrophe becomes a straight one, while È is left alone. Every @Titolo@ is replaced. An
    // empty previous formula leaves nothing, an empty comment gives the not-available text, and a
    // value that looks like a placeholder is not expanded again.
    EXPECT_EQ(t, QStringLiteral("[Redditivit&agrave;|31/12/2015|31/12/2014|E. 1.000|0,00|1 / 2||"
                                "<BR><center>Informazione non disponibile</center>|l'utile|È|@Dettagli@|Redditivit&agrave;]"));
}

TEST(Rol, TheWorksheetCases)
{
    // Inputs are the statement lines A, B, B.10, B.08, C.16 and C.17 plus the year; the expected
    // outputs follow in order.
    const struct {
        qint64 a, b, b10, b08, c16, c17;
        int nAnno;
        qint64 nRol, nQuota, nAumento, nMassimo, nDeducibili;
    } casi[] = {
        {1000000, 900000, 50000, 20000, 5000, 60000, 2015, 170000, 51000, 5000, 61000, 60000},
        {1000000, 900000, 50000, 20000, 5000, 80000, 2015, 170000, 51000, 5000, 61000, 61000},
        {1000000, 900000, 50000, 20000, 5000, 61000, 2015, 170000, 51000, 5000, 61000, 61000},
        {170005, 0, 0, 0, 0, 0, 2007, 170005, 51002, 0, 51002, 0},
        {0, 170005, 0, 0, 0, 10, 2008, -170005, -51002, 10000, -41002, 0},
        {0, 0, 0, 0, 0, 10, 2009, 0, 0, 5000, 5000, 10},
        {0, 0, 0, 0, 0, 10, 2020, 0, 0, 5000, 5000, 10},
    };
    // In the first case, A less B is 100,000, and adding B.10 and B.08 gives a ROL of 170,000. Its
    // 30% is 51,000; with the 2015 increase of 5,000 and C.16 of 5,000, the maximum is 61,000.
    // C.17 values of 60,000, 80,000 and 61,000 therefore give 60,000, 61,000 and 61,000
    // deductible.
    for (const auto& c : casi) {
        // In the other rows, 30% of 170,005 rounds to 51,002 and 30% of -170,005 to -51,002. The
        // increase is 0 for 2007, 10,000 for 2008, and 5,000 for 2009, 2015 and 2020. A negative
        // maximum deducts nothing.
        const EsitoRol e = CalcolaRol(E(c.a), E(c.b), E(c.b10), E(c.b08), E(c.c16), E(c.c17), c.nAnno);
        EXPECT_EQ(e.nRol, E(c.nRol)) << c.a;
        EXPECT_EQ(e.nQuota, E(c.nQuota)) << c.a;
        EXPECT_EQ(e.nAumento, E(c.nAumento)) << c.nAnno;
        EXPECT_EQ(e.nMassimo, E(c.nMassimo)) << c.a;
        EXPECT_EQ(e.nDeducibili, E(c.nDeducibili)) << c.a << " " << c.c17;
        // Every case yields 17 rows.
        ASSERT_EQ(e.righe.size(), 17);
    }
    const EsitoRol e = CalcolaRol(E(1000000), E(900000), E(50000), E(20000), E(5000), E(60000), 2015);
    // Row 2 is A less B, row 5 is the ROL and row 16 is the deductible amount; rows 2, 5, 7, 9, 14
    // and 16 are bold.
    EXPECT_EQ(e.righe[2].cTotale, QStringLiteral("100.000"));
    EXPECT_EQ(e.righe[5].cTotale, QStringLiteral("170.000"));
    EXPECT_EQ(e.righe[13].cDescrizione, QStringLiteral("Aumento quota deducibilità anno 2015"));
    EXPECT_EQ(e.righe[16].cTotale, QStringLiteral("60.000"));
    for (int i : {2, 5, 7, 9, 14, 16})
        EXPECT_TRUE(e.righe[i].lGrassetto) << i;
}

TEST_F(Indici, TheWorksheetOfTheYearTakesItsYearFromTheEndDate)
{
    // Only A, B and C.17 are filled and the B.08 line is removed. The ROL is therefore 1,000,000
    // less 900,000, and row 4 still shows EC.B.08 with 0.
    Importi("EC.A", 1000000, 0);
    Importi("EC.B", 900000, 0);
    Importi("EC.C.17", 60000, 0);
    Esegui("DELETE FROM BilancioUfficiale WHERE codPianoContiCee = 'EC.B.08'");
    // The year code "2015A" is set on the company in line; the expected 5,000 increase is the one
    // the 2015 worksheet cases give.
    DittaInLinea().cEsercizioCodice = QStringLiteral("2015A");
    const EsitoRol e = CalcolaRolEsercizio();
    EXPECT_EQ(e.nAumento, E(5000));
    EXPECT_EQ(e.nRol, E(100000));
    EXPECT_EQ(e.righe[4].cConto, QStringLiteral("EC.B.08"));
    EXPECT_EQ(e.righe[4].cImporto, QStringLiteral("0"));
    EXPECT_EQ(e.righe[0].cDescrizione, QStringLiteral("Valore della produzione"));
}

// ---- Prints --------------------------------------------------------------------------------

class AmbienteRegistra : public AmbienteStampa {
public:
    // Registers itself as the print environment for its lifetime. For each finished print it
    // records the document, the data rows and the job name, while previews show nothing.
    AmbienteRegistra() { ImpostaAmbienteStampa(this); }
    ~AmbienteRegistra() override { ImpostaAmbienteStampa(nullptr); }
    void MostraAnteprima(QPrinter&, const std::function<void(QPrinter*)>&, QWidget*) override {}
    void StampaConclusa(const MotoreStampa& m) override
    {
        documenti << m.Documento();
        dati << m.RigheDati();
        nomi << m.NomeLavoro();
    }
    QList<DocumentoStampa> documenti;
    QList<QList<QStringList>> dati;
    QStringList nomi;
};

// Reads the PDF's text with pdftotext -layout written to stdout. A run over 30 seconds gives empty
// text, and simplified() collapses the layout's spacing so that phrases can be matched.
QString Testo(const QString& cPdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_F(Indici, TheRatioPrintRecordsTheTableAndReadsBackFromPdf)
{
    Anno();
    DatiDitta();
    AmbienteRegistra amb;
    OpzioniStampaIndici o;
    o.cTitolo = QStringLiteral("Indici di Solidità");
    o.cDataAttuale = QStringLiteral("31/12/2015");
    o.cDataPrecedente = QStringLiteral("31/12/2014");
    o.uscita.nTipo = TipoUscitaStampa::Anteprima;
    const QList<RigaIndiceBilancio> righe = CalcolaIndici(2);
    // The preview records exactly one job; its data has a header row of four columns plus one row
    // per ratio.
    ASSERT_TRUE(StampaIndici(righe, o));
    ASSERT_EQ(amb.dati.size(), 1);
    EXPECT_EQ(amb.nomi[0], QStringLiteral("INDICIDISOLIDITACME"));
    EXPECT_EQ(amb.dati[0][0], QStringList({"Indice", "Formula di calcolo", "Bilancio al 31/12/2015", "Bilancio al 31/12/2014"}));
    EXPECT_EQ(amb.dati[0].size(), righe.size() + 1);

    const QString cPdf = cartella.Percorso() + QStringLiteral("indici.pdf");
    o.uscita = {TipoUscitaStampa::FilePdf, cPdf};
    ASSERT_TRUE(StampaIndici(righe, o));
    // The primary structure margin is MP 120 less AF 175: -55 this year and -110 the previous
    // year, which the PDF writes as E. (55) E. (110).
    const QString t = Testo(cPdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Indici di Solidità"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Margine primario di struttura"))) << t.toStdString();
    // Margins in euros, negatives in brackets as every print writes them.
    EXPECT_TRUE(t.contains(QStringLiteral("E. (55) E. (110)"))) << t.toStdString();
}

TEST_F(Indici, TheRolPrintReadsBackFromPdf)
{
    DatiDitta();
    Sede(1, "Via Roma 1", QStringLiteral("20100"), QStringLiteral("Milano"), QStringLiteral("MI"));
    // This is the first worksheet case, so the PDF must show a ROL of 170.000 and deductible
    // interest of 60.000; the header comes from the company and seat set above.
    const EsitoRol e = CalcolaRol(E(1000000), E(900000), E(50000), E(20000), E(5000), E(60000), 2015);
    const QString cPdf = cartella.Percorso() + QStringLiteral("rol.pdf");
    ASSERT_TRUE(StampaRol(e.righe, nullptr, {TipoUscitaStampa::FilePdf, cPdf}));
    const QString t = Testo(cPdf);
    EXPECT_TRUE(t.contains(QStringLiteral("ROSSI COSTRUZIONI S.R.L. - P.I. 01234567890"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Via Roma 1 - 20100 Milano (MI)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ROL 170.000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Importo Interessi Deducibili 60.000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("N.B.: la regola non si applica per interessi su mutui per beni strumentali")));
}

} // namespace
