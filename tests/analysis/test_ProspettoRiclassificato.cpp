// The reclassified statements: the shipped analysis codes and lines, the sums and subtotals on
// a squared year, the percentage passes, trial edits, and the print.
#include "supporto_stampa.h"

#include "analysis/IndiciBilancio.h"
#include "analysis/ProspettoRiclassificato.h"
#include "analysis/StampaRiclassificato.h"
#include "balance/ArchivioBilancio.h"
#include "core/kxRighe.h"
#include "stampa/MotoreStampa.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QRegularExpression>

using namespace qv;
using namespace qvtest;
using G = GrigliaProspetto;

namespace {

// Builds an amount from whole units, so expected figures can be written as plain integers: E(250)
// is the net result traced in the sums test below.
Importo E(qint64 n) { return Importo::DaUnita(n); }

// Fixture for the shipped statements, built on an accounting year. Quadra and Importi fill
// statutory amounts. Carica then loads a statement grid and returns it keyed by code, so each test
// compares codes to amounts.
class Prospetti : public AnnoBilancio {
protected:
    // Runs a query on the year database and returns its rows with named fields. Quadra and the
    // coverage test both use it.
    static QList<RigaCampi> Q(const char* cSql) { return LeggiRigheCampi(DB_ESERCIZIO, QString::fromUtf8(cSql)); }

    // Every input line gets an amount; the profit closes the balance sheet and the profit and
    // loss both ways. Returns the total assets (current year).
    static Importo Quadra()
    {
        // Both years are zeroed first, so only the amounts set by the loop below reach the totals.
        Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 0, ImportoAnnoPrecedente = 0");
        // n starts at 1000 and grows by 137 for each line, so every line gets a distinct amount.
        // The previous year gets half, with integer division: the first line gets 1137 and 568.
        qint64 n = 1000, nAttivo = 0, nPassivo = 0, nRisultato = 0;
        // The input lines are untyped and complete, in classes 1, 2, 4 and 5. PA.A.XX is left out
        // because it is set afterwards as the balancing line.
        for (const RigaCampi& r : Q("SELECT CodiceCee, Classe, Segno FROM PianoContiCee WHERE ifnull(Tipo, '') = ''"
                                    " AND Completo AND Classe IN ('1', '2', '4', '5') AND CodiceCee <> 'PA.A.XX'")) {
            const QString c = r.Testo(QStringLiteral("CodiceCee"));
            n += 137;
            Importi(c.toUtf8().constData(), n, n / 2);
            const int nSegno = r[QStringLiteral("Segno")].toInt();
            const QString cl = r.Testo(QStringLiteral("Classe"));
            // Class 1 adds to the assets and class 2 to the liabilities. In the profit and loss,
            // EC.A lines add and EC.B lines subtract. E.22 subtracts its chart sign times the
            // amount, and every other line adds it.
            if (cl == QLatin1String("1"))
                nAttivo += n;
            else if (cl == QLatin1String("2"))
                nPassivo += n;
            else if (c.startsWith(QLatin1String("EC.A")))
                nRisultato += n;
            else if (c.startsWith(QLatin1String("EC.B")))
                nRisultato -= n;
            else if (c.startsWith(QLatin1String("E.22")))
                nRisultato -= nSegno * n;
            else
                nRisultato += nSegno * n;
        }
        // A fund of the fixed assets, derived from the notes: inside the lines, outside the totals.
        Importi("AT.B.II.98", 5000, 0);
        // Assets minus liabilities goes to PA.A.XX in the current year only, so the current sheet
        // squares. The 5000 fund is not in nAttivo, so it stays outside the totals.
        Importi("PA.A.XX", nAttivo - nPassivo, 0);
        // The expected net result is kept for OnASquaredYear..., which compares it with RN.
        m_nRisultato = E(nRisultato);
        return E(nAttivo);
    }
    // Static inline so the static Quadra can set it. Each call to Quadra overwrites it.
    static inline Importo m_nRisultato;

    // Adds the current and previous date columns, loads the shipped lines and maps the code of
    // each row to its amount in the chosen year. Rows are read 1-based up to NumeroRighe, and a
    // repeated code keeps the last row's amount.
    static QMap<QString, Importo> Carica(TipoProspetto t, ModelloGriglia& m, bool lAttuale = true)
    {
        G g(Prospetto(t), m);
        g.AggiungiColonne(QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
        g.Carica(LeggiProspetto(Prospetto(t)));
        QMap<QString, Importo> v;
        for (int i = 1; i <= m.NumeroRighe(); ++i)
            v[m.Testo(i, G::colCodice)] = m.ImportoCella(i, lAttuale ? G::colAttuale : G::colPrecedente);
        return v;
    }
};

// For each analysis, the expected codes come from the shipped descriptions ordered by Sequenza.
TEST_F(Prospetti, ShippedLinesHoldTheCodesTheFormulasReadOnceAndInOrder)
{
    const struct {
        const char* cAnalisi;
        const char* cCodici;
    } casi[] = {
        {"FIN", "FIN1 FIN2 I-MAT-FA I-MAT-NE I-MAT-CS I-MAT I-FIN I-IMM AF LI LD M AC CI MP-R MP-CS MP PCONSNF PCONSF PCONS "
                "PCORRNF PCORRF PCORR CF"},
        {"FUNZ", "FUNZ1 FUNZ2 CIO PO CION IE-O CIN DF MP CF"},
        {"ECO", "PI RA RV VP COE CM ECO1 VA CP MOL ACC AMM ECO2 RO OEC PEC ECO3 ROGP OS PS RS RGP OF ECO4 RL I RN"},
    };
    for (const auto& c : casi) {
        QStringList ordine;
        QMap<QString, int> sequenza;
        for (const RigaCampi& r : LeggiRigheCampi(DB_ESERCIZIO,
                                                  QStringLiteral("SELECT Sigla, Sequenza FROM DescrizioniAnalisi"
                                                                 " WHERE Analisi = ? ORDER BY Sequenza"),
                                                  {QLatin1String(c.cAnalisi)})) {
            ordine << r.Testo(QStringLiteral("Sigla"));
            sequenza[ordine.last()] = r[QStringLiteral("Sequenza")].toInt();
        }
        // Every listed code must appear exactly once in the shipped order.
        for (const QString& s : QString::fromLatin1(c.cCodici).split(u' '))
            EXPECT_EQ(ordine.count(s), 1) << c.cAnalisi << " " << s.toStdString();
        // Comparing the list size with the size of its set catches any code shipped twice, even
        // one not in the list.
        EXPECT_EQ(ordine.size(), int(QSet<QString>(ordine.begin(), ordine.end()).size())) << c.cAnalisi;
        // In ECO, VP comes after the first row and before ECO1. A Sequenza of 3050 or more marks
        // exactly the rows from ECO1 onward.
        if (QLatin1String(c.cAnalisi) == QLatin1String("ECO")) {
            const int nEco1 = int(ordine.indexOf(QStringLiteral("ECO1")));
            EXPECT_GT(ordine.indexOf(QStringLiteral("VP")), 0);
            EXPECT_LT(ordine.indexOf(QStringLiteral("VP")), nEco1);
            for (int i = 0; i < ordine.size(); ++i)
                EXPECT_EQ(sequenza[ordine[i]] >= 3050, i >= nEco1) << ordine[i].toStdString();
        } else {
            const QString a = QLatin1String(c.cAnalisi);
            // The sources heading (FIN2, FUNZ2) must follow the base line directly: CI for FIN,
            // CIN for FUNZ. The first row is the uses heading and the last is CF.
            const QString cBase = a == QLatin1String("FIN") ? QStringLiteral("CI") : QStringLiteral("CIN");
            EXPECT_EQ(ordine.first(), a + u'1');
            EXPECT_EQ(ordine.indexOf(a + u'2'), ordine.indexOf(cBase) + 1) << c.cAnalisi;
            EXPECT_EQ(ordine.last(), QStringLiteral("CF"));
        }
    }
}

TEST_F(Prospetti, EveryInputLineOfTheChartFallsInExactlyOneDetailLineOfEachScheme)
{
    // Detail lines are those with an empty Tipo; headings and subtotals carry a type.
    const QString cDettagli = QStringLiteral("SELECT Sigla FROM DescrizioniAnalisi WHERE Analisi = '%1' AND ifnull(Tipo, '') = ''");
    QMap<QString, QStringList> righe;
    for (const char* a : {"FIN", "FUNZ", "ECO"})
        for (const QVariantList& r : LeggiRighe(DB_ESERCIZIO, cDettagli.arg(QLatin1String(a))))
            righe[QLatin1String(a)] << r[0].toString();
    for (const RigaCampi& r : Q("SELECT CodiceCee, Classe, ifnull(Tipo, '') AS Tipo, Completo, ifnull(SiglaFin, '') AS F,"
                                " ifnull(SiglaFunz, '') AS U, ifnull(SiglaEco, '') AS E FROM PianoContiCee")) {
        const QString c = r.Testo(QStringLiteral("CodiceCee"));
        // An input line has no type and is complete, the same filter Quadra uses.
        const bool lIngresso = r.Testo(QStringLiteral("Tipo")).isEmpty() && r.Vero(QStringLiteral("Completo"));
        const QString cl = r.Testo(QStringLiteral("Classe"));
        const bool lPatrimonio = lIngresso && (cl == QLatin1String("1") || cl == QLatin1String("2"));
        const bool lEconomico = lIngresso && (cl == QLatin1String("4") || cl == QLatin1String("5"));
        const QString f = r.Testo(QStringLiteral("F")), u = r.Testo(QStringLiteral("U"));
        // The first member of SiglaConSegno is what is compared against the ECO detail codes.
        const QString e = SiglaConSegno(r.Testo(QStringLiteral("E"))).first;
        // The fund of the tangible assets is derived from the notes and feeds only its own line.
        if (c == QLatin1String("AT.B.II.98")) {
            EXPECT_EQ(f, QStringLiteral("I-MAT-FA"));
            EXPECT_EQ(u + e, QString());
            continue;
        }
        // Balance sheet input lines must map to a FIN and a FUNZ detail line, and profit and loss
        // lines to an ECO one. Lines that are not input must carry no code at all, as the checks
        // below require.
        EXPECT_EQ(righe[QStringLiteral("FIN")].contains(f), lPatrimonio) << c.toStdString() << " " << f.toStdString();
        EXPECT_EQ(righe[QStringLiteral("FUNZ")].contains(u), lPatrimonio) << c.toStdString() << " " << u.toStdString();
        EXPECT_EQ(righe[QStringLiteral("ECO")].contains(e), lEconomico) << c.toStdString() << " " << e.toStdString();
        if (!lPatrimonio) {
            EXPECT_EQ(f + u, QString()) << c.toStdString();
        }
        if (!lEconomico) {
            EXPECT_EQ(e, QString()) << c.toStdString();
        }
    }
}

TEST_F(Prospetti, OnASquaredYearTheReclassifiedTotalsEqualTheBalance)
{
    // Quadra returns the current total assets and records the expected net result.
    const Importo nAttivo = Quadra();
    ModelloGriglia m1, m2, m3;
    const auto fin = Carica(TipoProspetto::Finanziario, m1);
    const auto funz = Carica(TipoProspetto::AreeFunzionali, m2);
    const auto eco = Carica(TipoProspetto::ValoreAggiunto, m3);
    // Both sides of the financial statement equal the total assets. In the functional one,
    // invested capital is the assets net of PO and equals the sources.
    EXPECT_EQ(fin["CI"], nAttivo);
    EXPECT_EQ(fin["CF"], nAttivo);
    EXPECT_EQ(funz["CIN"], nAttivo - funz["PO"]);
    EXPECT_EQ(funz["CF"], funz["CIN"]);
    EXPECT_EQ(eco["RN"], m_nRisultato);
    // The fund enters the historical cost and leaves the net value.
    EXPECT_EQ(fin["I-MAT-FA"], E(5000));
    // The historical cost includes the 5000 fund, while I-MAT equals the net value, so the fund
    // does not reach the totals.
    EXPECT_EQ(fin["I-MAT-CS"], fin["I-MAT-NE"] + E(5000));
    EXPECT_EQ(fin["I-MAT"], fin["I-MAT-NE"]);
}

TEST_F(Prospetti, ResultBeforeTaxesAndNetResultAreTheStatutoryOnes)
{
    // Every line of the profit and loss filled, both years, then the statutory totals.
    Quadra();
    // Statutory totals per code, each year optional. A missing code or an empty year reads as zero
    // through value_or.
    const QHash<QString, ImportoVoce> bilancio = RicalcolaBilancio();
    const auto statutario = [&](const char* c, bool lAttuale) {
        const ImportoVoce v = bilancio.value(QLatin1String(c));
        return (lAttuale ? v.attuale : v.precedente).value_or(Importo());
    };
    for (const bool lAttuale : {true, false}) {
        ModelloGriglia m;
        const auto eco = Carica(TipoProspetto::ValoreAggiunto, m, lAttuale);
        const Importo nPrimaImposte = statutario("EC2", lAttuale), nNetto = statutario("E.23", lAttuale);
        // A non-zero result makes sure the equalities below are not met trivially by zeros.
        ASSERT_FALSE(nPrimaImposte.Zero());
        EXPECT_EQ(eco["RL"], nPrimaImposte) << lAttuale;
        EXPECT_EQ(eco["I"], statutario("E.22", lAttuale)) << lAttuale;
        EXPECT_EQ(eco["RN"], nNetto) << lAttuale;
        // The ratios read the same aggregates (R.O.E. lordo on the result before taxes).
        EXPECT_EQ(ValoreAggregato(QStringLiteral("RL"), lAttuale), nPrimaImposte) << lAttuale;
        EXPECT_EQ(ValoreAggregato(QStringLiteral("RN"), lAttuale), nNetto) << lAttuale;
    }
    // The tax income of the group taxation shows under the taxes with the sign it has there.
    const QList<ContoAnalisi> imposte = ContiSigla(QStringLiteral("SiglaEco"), QStringLiteral("I"));
    Importo nSomma;
    for (const ContoAnalisi& c : imposte)
        nSomma += c.nAttuale;
    EXPECT_EQ(imposte.size(), 4);
    EXPECT_EQ(nSomma, statutario("E.22", true));
}

TEST_F(Prospetti, SumsPerCodeAndTheSubtotalFormulas)
{
    const struct {
        const char* cCodice;
        qint64 nImporto;
    } voci[] = {{"EC.A.01", 1000}, {"EC.A.02", 60}, {"EC.A.04", 40}, {"EC.A.05.a", 30}, {"EC.A.05.b", 20},
                {"EC.B.06", 250},  {"EC.B.11", 50}, {"EC.B.07", 150}, {"EC.B.08", 30},  {"EC.B.14", 20},
                {"EC.B.09.a", 200}, {"EC.B.09.c", 50}, {"EC.B.10.a", 30}, {"EC.B.10.b", 50}, {"EC.B.12", 20},
                {"EC.C.16.d", 30}, {"EC.D.18.a", 10}, {"EC.E.20.b", 15}, {"EC.E.21.c", 5},  {"EC.C.17", 40},
                {"E.22.a", 60}};
    // The previous year is twice the current one, so every expected subtotal doubles in the
    // previous column.
    for (const auto& v : voci)
        Importi(v.cCodice, v.nImporto, 2 * v.nImporto);
    ModelloGriglia m;
    const auto a = Carica(TipoProspetto::ValoreAggiunto, m);
    const auto p = Carica(TipoProspetto::ValoreAggiunto, m, false);
    const struct {
        const char* cSigla;
        qint64 n;
    } attesi[] = {{"RV", 1000}, {"PI", 100}, {"RA", 50}, {"VP", 1150}, {"CM", 300}, {"COE", 200}, {"ECO1", 500},
                  {"VA", 650},  {"CP", 250}, {"MOL", 400}, {"AMM", 80}, {"ACC", 20}, {"ECO2", 100}, {"RO", 300},
                  {"PEC", 30},  {"OEC", 10}, {"ECO3", 40}, {"ROGP", 340}, {"PS", 15}, {"OS", 5},  {"RS", 10},
                  {"RGP", 350}, {"OF", 40},  {"ECO4", 40}, {"RL", 310},  {"I", 60},  {"RN", 250}};
    for (const auto& e : attesi) {
        EXPECT_EQ(a[QLatin1String(e.cSigla)], E(e.n)) << e.cSigla;
        EXPECT_EQ(p[QLatin1String(e.cSigla)], E(2 * e.n)) << e.cSigla;
    }
    // The previous CM is 2 × 300 = 600, and a code with no accounts sums to zero.
    EXPECT_EQ(SommaSigla(QStringLiteral("SiglaEco"), QStringLiteral("CM"), false), E(600));
    EXPECT_EQ(SommaSigla(QStringLiteral("SiglaEco"), QStringLiteral("nessuna"), true), E(0));
}

// A statement of seven detail lines A..G under a heading, base line CI = A.
struct ProvaPercentuali : ::testing::Test {
    // A hand-made definition: CI is 1 × A, CI is the only base, and there is one percentage pass
    // keyed on CI.
    ProvaPercentuali()
    {
        d.formule = {{QStringLiteral("CI"), {{1, QStringLiteral("A")}}}};
        d.basi = {QStringLiteral("CI")};
        d.passi = {{QStringLiteral("CI"), 2, QStringLiteral("CI")}};
        g.AggiungiColonne(QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
    }
    // Row 1 is heading H (type M), then one detail per amount named A, B, …, then CI. The amounts
    // are given in hundredths and multiplied by 100 into ten-thousandths.
    void Carica(const QList<qint64>& aCentesimi)
    {
        const auto riga = [](const QString& cSigla, const char* cTipo, Importo n = Importo()) {
            RigaRiclassificata p;
            p.cSigla = cSigla;
            p.cTipo = QLatin1String(cTipo);
            p.nLivello = 1;
            p.nAttuale = n;
            return p;
        };
        QList<RigaRiclassificata> r{riga(QStringLiteral("H"), "M")};
        for (int i = 0; i < aCentesimi.size(); ++i)
            r.append(riga(QString(QChar(u'A' + i)), "", Importo::DaDecimillesimi(aCentesimi[i] * 100)));
        r.append(riga(QStringLiteral("CI"), "M"));
        g.Carica(r);
    }
    QString P(int nRiga) const { return m.Testo(nRiga, G::colPercAttuale); }
    DefinizioneProspetto d{};
    ModelloGriglia m;
    G g{d, m};
};

TEST_F(ProvaPercentuali, PercentagesOfTheBase)
{
    // Base CI = A = 300.00. So B 150 gives 50,00; 0.38/300 = 0.1267% rounds to 0,13; 3703.50/300
    // gives 1234,50. The heading shows 0,00 and CI itself shows 100,00.
    Carica({30000, 15000, 10000, 20000, 38, -38, 370350});
    const QStringList attese = {"0,00", "100,00", "50,00", "33,33", "66,67", "0,13", "-0,13", "1234,50", "100,00"};
    for (int i = 0; i < attese.size(); ++i)
        EXPECT_EQ(P(i + 1), attese[i]) << i + 1;
    // 50% is held as 500000 ten-thousandths.
    EXPECT_EQ(m.ImportoCella(3, G::colPercAttuale), Importo::DaDecimillesimi(500000));

    // With a negative base of −300, B = 150 gives −50,00.
    Carica({-30000, 15000});
    EXPECT_EQ(P(3), QStringLiteral("-50,00"));
}

TEST_F(ProvaPercentuali, AZeroBaseLeavesThePercentagesAsTheyWere)
{
    Carica({30000, 15000});
    // Setting A to zero makes the base zero, and recalculation keeps the percentages computed at
    // load.
    m.ImpostaImporto(2, G::colAttuale, Importo(), QStringLiteral("0"));
    g.RicalcolaTotali();
    EXPECT_EQ(P(3), QStringLiteral("50,00"));
    EXPECT_EQ(P(4), QStringLiteral("100,00"));   // the base line keeps its 100 of the load
}

TEST_F(Prospetti, ATrialEditChangesOnlyItsYearAndTurnsRedUntilBroughtBack)
{
    // LI = 1000 of CI = 1000 + 3000 = 4000, which is 25%.
    Importi("AT.C.IV.1", 1000, 800);
    Importi("AT.C.I.1", 3000, 1200);
    Importi("PA.A.I", 4000, 2000);
    ModelloGriglia m;
    G g(Prospetto(TipoProspetto::Finanziario), m);
    g.AggiungiColonne(QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
    g.Carica(LeggiProspetto(Prospetto(TipoProspetto::Finanziario)));
    const int nLI = m.RigaDaChiave(QStringLiteral("LI"));
    const int nCI = m.RigaDaChiave(QStringLiteral("CI"));
    EXPECT_EQ(m.Testo(nLI, G::colPercAttuale), QStringLiteral("25,00"));
    // After choosing the previous year, its header gains "(€)" and only its detail cells turn
    // white. The other year and computed lines such as CI stay grey.
    g.ScegliAnno(G::colPrecedente, QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
    EXPECT_EQ(m.Colonna(G::colPrecedente).cIntestazione, QStringLiteral("31/12/2014 (€)"));
    EXPECT_EQ(m.Colonna(G::colAttuale).cIntestazione, QStringLiteral("31/12/2015"));
    EXPECT_EQ(m.Cella(nLI, G::colPrecedente).nColoreSfondo, coloreBiancoProspetto);
    EXPECT_EQ(m.Cella(nLI, G::colAttuale).nColoreSfondo, coloreGrigioProspetto);
    EXPECT_EQ(m.Cella(nCI, G::colPrecedente).nColoreSfondo, coloreGrigioProspetto);

    // A trial edit of the previous year to 2800 turns the text red. Previous CI becomes 2800 +
    // 1200 = 4000, so LI is 70,00 there, while the current year is untouched.
    g.ConfermaImporto(nLI, G::colPrecedente, E(2800));
    g.RicalcolaTotali();
    EXPECT_EQ(m.Cella(nLI, G::colPrecedente).nColoreTesto, coloreRossoProspetto);
    EXPECT_EQ(m.ImportoCella(nCI, G::colPrecedente), E(4000));
    EXPECT_EQ(m.ImportoCella(nCI, G::colAttuale), E(4000));
    EXPECT_EQ(m.Testo(nLI, G::colPercPrecedente), QStringLiteral("70,00"));
    EXPECT_EQ(m.Testo(nLI, G::colPercAttuale), QStringLiteral("25,00"));
    // Restoring the loaded value brings the text back to black without a recalculation.
    g.ConfermaImporto(nLI, G::colPrecedente, E(800));
    EXPECT_EQ(m.Cella(nLI, G::colPrecedente).nColoreTesto, coloreNeroProspetto);
    // Headings show no figures; the sources pass starts below their heading.
    const int nFin2 = m.RigaDaChiave(QStringLiteral("FIN2"));
    // The sources percentage pass starts at the FIN2 heading row.
    EXPECT_EQ(g.nRigaFonti, nFin2);
    EXPECT_EQ(m.Testo(nFin2, G::colAttuale), QString());
    EXPECT_EQ(m.Testo(m.RigaDaChiave(QStringLiteral("MP-CS")), G::colPercAttuale), QStringLiteral("100,00"));
    // Computed lines have no link and detail lines do.
    EXPECT_FALSE(g.Link(nCI));
    EXPECT_TRUE(g.Link(nLI));
}

TEST_F(Prospetti, WithoutTheSourcesHeadingTheUsesKeepTheirPercentages)
{
    Importi("AT.C.IV.1", 1000, 0);
    Importi("AT.C.I.1", 3000, 0);
    Importi("PA.A.I", 2000, 0);
    // With FIN2 deleted there is no sources heading. LI must still show 1000 of 4000 as 25,00.
    Esegui("DELETE FROM DescrizioniAnalisi WHERE Sigla = 'FIN2'");
    ModelloGriglia m;
    const auto v = Carica(TipoProspetto::Finanziario, m);
    EXPECT_EQ(m.Testo(m.RigaDaChiave(QStringLiteral("LI")), G::colPercAttuale), QStringLiteral("25,00"));
}

// ---- Print -------------------------------------------------------------------------------

class AmbienteRegistra : public AmbienteStampa {
public:
    // Registers itself as the print environment for its lifetime and unregisters in the
    // destructor, so tests never leave a dangling pointer.
    AmbienteRegistra() { ImpostaAmbienteStampa(this); }
    ~AmbienteRegistra() override { ImpostaAmbienteStampa(nullptr); }
    // The preview does nothing, so Anteprima jobs finish without a window.
    void MostraAnteprima(QPrinter&, const std::function<void(QPrinter*)>&, QWidget*) override {}
    // Each finished job appends its document and its data rows.
    void StampaConclusa(const MotoreStampa& m) override
    {
        documenti << m.Documento();
        dati << m.RigheDati();
    }
    QList<DocumentoStampa> documenti;
    QList<QList<QStringList>> dati;
};

// Each printed row becomes its non-blank elements as "alignment@x:text" joined by " | ", for
// example "2@145:1.000". Rows with no text are dropped.
QStringList Testi(const QList<RigaStampa>& righe)
{
    QStringList l;
    for (const RigaStampa& r : righe) {
        QStringList p;
        for (const ElementoStampa& e : r.aElementi)
            if (!e.cTesto.trimmed().isEmpty())
                p << QStringLiteral("%1@%2:%3").arg(e.nAllineamento).arg(e.nX).arg(e.cTesto.trimmed());
        if (!p.isEmpty())
            l << p.join(QStringLiteral(" | "));
    }
    return l;
}

TEST_F(Prospetti, ThePrintWithoutCompanyRowsAndWithTheAccountsOfEachLine)
{
    Importi("AT.C.IV.1", 1000, 800);
    // An account at zero in both years, which the print must omit.
    Importi("AT.C.IV.3", 0, 0);
    Importi("PA.A.I", 1000, 800);
    AmbienteRegistra amb;
    ModelloGriglia m;
    G g(Prospetto(TipoProspetto::Finanziario), m);
    g.AggiungiColonne(QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
    g.Carica(LeggiProspetto(Prospetto(TipoProspetto::Finanziario)));
    OpzioniStampaRiclassificato o;
    o.lDettaglioConti = true;
    o.cDataAttuale = QStringLiteral("31/12/2015");
    o.cDataPrecedente = QStringLiteral("31/12/2014");
    o.uscita.nTipo = TipoUscitaStampa::Anteprima;
    EXPECT_TRUE(StampaRiclassificato(Prospetto(TipoProspetto::Finanziario), m, o));
    ASSERT_EQ(amb.documenti.size(), 1);
    const QStringList testa = Testi(amb.documenti[0].aIntestazione);
    ASSERT_FALSE(testa.isEmpty());
    // A company without its data: no separators nor labels of empty fields.
    EXPECT_FALSE(testa[0].contains(u'-')) << testa[0].toStdString();
    EXPECT_FALSE(testa[0].contains(QStringLiteral("R.E.A."))) << testa[0].toStdString();
    const QStringList corpo = Testi(amb.documenti[0].aCorpo);
    const QStringList li = Da(corpo, QStringLiteral("Liquidità immediate"), 2);
    // The line shows amounts and percentages at 145/160 and 185/200. Its account follows, indented
    // to 30, with amounts only.
    EXPECT_EQ(li, QStringList({"1@20:Liquidità immediate | 2@145:1.000 | 2@160:100,00 | 2@185:800 | 2@200:100,00",
                               "1@30:AT.C.IV.1 Depositi bancari e postali | 2@145:1.000 | 2@185:800"}));
    // The data table: its header row, then a row per line and per account.
    const QList<QStringList>& t = amb.dati[0];
    ASSERT_GT(t.size(), 2);
    EXPECT_EQ(t[0], QStringList({"Descrizione", "Dettaglio conti", "Bilancio al 31/12/2015", "Percentuale (%)",
                                 "Bilancio al 31/12/2014", "Percentuale (%)"}));
    // Account rows in the data table leave the description and the percentages empty.
    EXPECT_TRUE(t.contains(QStringList({"", "AT.C.IV.1 - Depositi bancari e postali", "1.000", "", "800", ""})));
    EXPECT_FALSE(corpo.join(u'\n').contains(QStringLiteral("AT.C.IV.3")));
}

// The shipped value-added statement opens on the revenue: its first row takes its share of the
// production like the rows below it.
TEST_F(Prospetti, TheRevenueOnTheFirstRowOfTheValueAddedStatementHasItsPercentage)
{
    Importi("EC.A.01", 750, 300);
    Importi("EC.A.05.a", 250, 100);
    ModelloGriglia m;
    G g(Prospetto(TipoProspetto::ValoreAggiunto), m);
    g.AggiungiColonne(QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
    g.Carica(LeggiProspetto(Prospetto(TipoProspetto::ValoreAggiunto)));
    // RV must be row 1. 750/1000 and 300/400 both give 75,00, and RA gives 25,00.
    ASSERT_EQ(m.RigaDaChiave(QStringLiteral("RV")), 1);
    for (const int c : {G::colPercAttuale, G::colPercPrecedente}) {
        EXPECT_EQ(m.Testo(1, c), QStringLiteral("75,00")) << c;
        EXPECT_EQ(m.Testo(m.RigaDaChiave(QStringLiteral("RA")), c), QStringLiteral("25,00")) << c;
        EXPECT_EQ(m.Testo(m.RigaDaChiave(QStringLiteral("VP")), c), QStringLiteral("100,00")) << c;
    }
}

TEST_F(Prospetti, APrintToPdfReadsBackAndThePreviewIsTitledByTheStatement)
{
    DatiDitta();
    Importi("EC.A.01", 1000000, 900000);
    Importi("EC.B.07", 400000, 350000);
    // The PDF goes to the fixture's folder.
    const QString cPdf = cartella.Percorso() + QStringLiteral("eco.pdf");
    ModelloGriglia m;
    G g(Prospetto(TipoProspetto::ValoreAggiunto), m);
    g.AggiungiColonne(QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"));
    g.Carica(LeggiProspetto(Prospetto(TipoProspetto::ValoreAggiunto)));
    OpzioniStampaRiclassificato o;
    o.cDataAttuale = QStringLiteral("31/12/2015");
    o.cDataPrecedente = QStringLiteral("31/12/2014");
    o.uscita = {TipoUscitaStampa::FilePdf, cPdf};
    ASSERT_TRUE(StampaRiclassificato(Prospetto(TipoProspetto::ValoreAggiunto), m, o));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    // Waits up to 30 seconds for the text extraction.
    ASSERT_TRUE(p.waitForFinished(30000));
    // simplified collapses the layout spacing, so columns compare as single-spaced text.
    const QString t = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("01234567890 - ROSSI COSTRUZIONI S.R.L. - R.E.A."))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Conto Economico Riclassificato")));
    // VA = 1,000,000 − 400,000 = 600,000 and 900,000 − 350,000 = 550,000.
    EXPECT_TRUE(t.contains(QStringLiteral("VALORE AGGIUNTO 600.000 550.000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("VALORE DELLA PRODUZIONE 1.000.000 100,00 900.000 100,00"))) << t.toStdString();

    // The real preview window, closed as soon as it shows: named by the statement, not by the
    // job's name of letters and digits.
    QString cTitolo;
    QTimer attesa;
    // The timer polls every 20 ms for a modal widget. It fires from the event loop that runs while
    // the preview blocks inside StampaRiclassificato, records the window title, then closes it.
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            cTitolo = w->windowTitle();
            w->close();
        }
    });
    attesa.start(20);
    // The same options switched to a preview.
    o.uscita = {TipoUscitaStampa::Anteprima, QString()};
    EXPECT_TRUE(StampaRiclassificato(Prospetto(TipoProspetto::ValoreAggiunto), m, o));
    EXPECT_EQ(cTitolo, QStringLiteral("Anteprima di stampa - Conto Economico Riclassificato"));
}

} // namespace
