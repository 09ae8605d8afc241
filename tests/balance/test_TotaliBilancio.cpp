// The totals rule and the balance check on the grid rows of the shipped chart, as the
// demonstration company's year database gives them.
#include "supporto_bilancio.h"

#include "balance/ArchivioBilancio.h"
#include "balance/ControlloQuadratura.h"

using namespace qv;
using namespace qvtest;

namespace {

// One typed amount per chart code for both years, in whole euros; Righe converts each amount with
// Euro before storing it on the row.
struct Importato {
    const char* cCodice;
    qint64 nAttuale;
    qint64 nPrecedente;
};

// Amounts typed on rows that are not totals (the signs are the chart's).
const Importato importi[] = {
    {"AT.B.I.1", 10, 1},     {"AT.B.I.7", 5, 0},      {"AT.B.II.1", 20, 2},    {"AT.B.III.1.a", 7, 0},
    {"AT.B.III.2.a.a", 3, 0}, {"AT.C.IV.1", 100, 50}, {"PA.A.I", 50, 40},      {"PA.A.XX", 70, 10},
    {"PA.D.04.a", 25, 3},    {"EC.A.01", 1000, 500},  {"EC.B.06", 400, 300},   {"EC.C.15", 50, 0},
    {"EC.C.17", 15, 0},      {"EC.C.17-BIS.2", 4, 0}, {"EC.D.18.a", 300, 0},   {"EC.D.19.a", 100, 0},
    {"EC.E.20.a", 30, 0},    {"EC.E.21.a", 10, 0},    {"E.22.a", 100, 60},
};

// The expected figures of a total row, with cPerche naming the rule it shows; SCOPED_TRACE prints
// that rule when the row fails.
struct Atteso {
    const char* cCodice;
    qint64 nAttuale;
    qint64 nPrecedente;
    const char* cPerche;
};

// Traced from importi: AT.B.I = 10 + 5 = 15, AT.B.II = 20 and AT.B.III = 7 + 3 = 10, so AT.B = 45
// and AT = 45 + 100 = 145. In the same way EC2 = 1000 - 400 + 31 + 200 + 20 = 851 and E.23 = 851 -
// 100 = 751.
const Atteso totali[] = {
    {"AT.A", 0, 0, "a total without members shows 0"},
    {"AT.B.I", 15, 1, "its own rows, not those of AT.B.II"},
    {"AT.B.II", 20, 2, "its own rows"},
    {"AT.B.III.2.a", 3, 0, "a subtotal"},
    {"AT.B.III", 10, 0, "rows under two subtotals"},
    {"AT.B", 45, 3, "every row under it once, nested totals not added again"},
    {"AT", 145, 53, "the whole side"},
    {"PA.A.X", 70, 10, "the year's result takes PA.A.XX, with no dot after its code"},
    {"PA.A", 120, 50, "equity with the result"},
    {"PA.D.04", 25, 3, "payables by maturity"},
    {"PA", 145, 53, "the whole side"},
    {"EC.C.17-BIS", -4, 0, "a member with sign -1 is subtracted"},
    {"EC.C", 31, 0, "interest charges (sign -1) subtracted"},
    {"EC.D.19", 100, 0, "a total with sign -1 shows its members' negated sum"},
    {"EC.D", 200, 0, "write-ups less write-downs"},
    {"EC.E", 20, 0, "sign -1 members"},
    {"EC.B", 400, 300, "costs of production"},
    {"EC", 0, 0, "the heading of the profit and loss carries no figure"},
    {"EC2", 851, 200, "A - B + C + D + E"},
    {"E.22", 100, 60, "taxes"},
    {"E.23", 751, 140, "EC2 - E.22"},
};

class TotaliBilancio : public DittaBilancio {
protected:
    // Reads the chart rows and types importi onto them; a missing code or a code that is a total
    // fails the test instead of being skipped silently.
    RigheBilancio Righe()
    {
        RigheBilancio righe = LeggiRigheBilancio();
        for (const Importato& i : importi) {
            RigaBilancio* r = Riga(righe, QLatin1String(i.cCodice));
            EXPECT_NE(r, nullptr) << i.cCodice;
            EXPECT_FALSE(r && r->Totale()) << i.cCodice;
            if (r) {
                r->nAttuale = Euro(i.nAttuale);
                r->nPrecedente = Euro(i.nPrecedente);
            }
        }
        return righe;
    }
};

} // namespace

TEST_F(TotaliBilancio, EveryTotalOfTheShippedChartFromItsRows)
{
    RigheBilancio righe = Righe();
    // Stale figures in the total rows never count.
    for (RigaBilancio& r : righe)
        if (r.Totale())
            r.nAttuale = r.nPrecedente = Euro(999);
    // Recomputes every total from the typed rows, so any 999 still left on a total row shows that
    // the row was not rewritten.
    RicalcolaTotaliBilancio(righe);
    for (const Atteso& a : totali) {
        SCOPED_TRACE(std::string(a.cCodice) + ": " + a.cPerche);
        const RigaBilancio* r = Riga(righe, QLatin1String(a.cCodice));
        // ASSERT rather than EXPECT, because r is dereferenced on the next lines.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->nAttuale, Euro(a.nAttuale));
        EXPECT_EQ(r->nPrecedente, Euro(a.nPrecedente));
    }
    // Rows that are not totals are left as typed.
    EXPECT_EQ(Riga(righe, "EC.D.19.a")->nAttuale, Euro(100));
}

// Over the whole shipped chart, an amount on every row: each total is its sign times the signed
// sum of the rows below it in the code tree, before and after edits recomputed with the same
// structure (the result rows follow their own rules, checked above).
TEST_F(TotaliBilancio, EveryTotalOfTheShippedChartIsTheSumOfTheRowsBelowIt)
{
    RigheBilancio righe = LeggiRigheBilancio();
    int n = 0;
    for (RigaBilancio& r : righe)
        if (!r.Totale()) {
            ++n;
            // Each non-total row gets distinct figures (the first gets 37 and 489). Past n = 45
            // the previous year turns negative, so negative amounts are summed too.
            r.nAttuale = Euro(n * 37);
            r.nPrecedente = Euro(500 - n * 11);
        }
    // Without this guard, an empty or short chart would make every later check pass vacuously.
    ASSERT_GT(n, 100);
    // Built once and then reused by Ricalcola after each edit below.
    const StrutturaTotali struttura(righe);
    // Brute-force reference: for each total it sums the signed non-total rows under its code, so
    // nested totals are never counted twice. The comparison is in Decimillesimi, which keeps it
    // exact in integers.
    const auto controlla = [&righe] {
        int nTotali = 0;
        for (const RigaBilancio& t : righe) {
            if (!t.Totale() || t.cCodice == u"EC" || t.cCodice == u"EC2" || t.cCodice == u"E.23")
                continue;
            ++nTotali;
            qint64 a = 0, p = 0;
            for (const RigaBilancio& r : righe) {
                // PA.A.X matches by bare prefix, because a prefix with a dot would miss PA.A.XX;
                // every other total needs its code plus a dot, so AT.B does not take AT.BX.
                const bool lSotto = t.cCodice == u"PA.A.X" ? r.cCodice.startsWith(t.cCodice) : r.cCodice.startsWith(t.cCodice + u'.');
                if (!r.Totale() && lSotto) {
                    a += r.nAttuale.Decimillesimi() * r.nSegno;
                    p += r.nPrecedente.Decimillesimi() * r.nSegno;
                }
            }
            EXPECT_EQ(t.nAttuale.Decimillesimi(), a * t.nSegno) << t.cCodice.toStdString();
            EXPECT_EQ(t.nPrecedente.Decimillesimi(), p * t.nSegno) << t.cCodice.toStdString();
        }
        // Makes sure a good number of totals were compared, not just a few.
        EXPECT_GT(nTotali, 50);
    };
    struttura.Ricalcola(righe);
    controlla();
    // Edits rows under a subtotal, a result row, a sign -1 member and a tax row. Each adds 1000 to
    // the current year and sets the previous year to -3, then recomputes and rechecks.
    for (const char* c : {"AT.B.III.2.a.a", "PA.A.XX", "EC.C.17-BIS.2", "E.22.a"}) {
        SCOPED_TRACE(c);
        RigaBilancio* r = Riga(righe, QLatin1String(c));
        ASSERT_NE(r, nullptr);
        r->nAttuale += Euro(1000);
        r->nPrecedente = Euro(-3);
        struttura.Ricalcola(righe);
        controlla();
    }
}

TEST_F(TotaliBilancio, ResultRowsFollowTheirRulesWhateverMembersTheyHave)
{
    RigheBilancio righe = Righe();
    // Rows under the result codes: EC2 adds its own, E.23 ignores them.
    for (const char* c : {"EC2.1", "E.23.1"}) {
        RigaBilancio r;
        r.cCodice = QLatin1String(c);
        r.nAttuale = Euro(7);
        righe.append(r);
    }
    RicalcolaTotaliBilancio(righe);
    // 851 + 7: EC2 adds its own member.
    EXPECT_EQ(Riga(righe, "EC2")->nAttuale, Euro(858));
    // EC2 858 - E.22 100 = 758; counting the E.23.1 row would give 765.
    EXPECT_EQ(Riga(righe, "E.23")->nAttuale, Euro(758));

    // A structure worked out once serves every later edit.
    StrutturaTotali s(righe);
    // With E.22.a at 0, E.22 becomes 0 and E.23 = 858 - 0. The structure built before this edit
    // still carries the new value through.
    Riga(righe, "E.22.a")->nAttuale = Euro(0);
    s.Ricalcola(righe);
    EXPECT_EQ(Riga(righe, "E.23")->nAttuale, Euro(858));
}

TEST_F(TotaliBilancio, TheCheckOfASquaredYearShowsNoWarning)
{
    RigheBilancio righe = Righe();
    RicalcolaTotaliBilancio(righe);
    // Make the balance-sheet result equal to the P&L result in both years.
    Riga(righe, "PA.A.XX")->nAttuale = Euro(751);
    Riga(righe, "PA.A.XX")->nPrecedente = Euro(140);
    // 145 + 681 = 826, which equals PA = (50 + 751) + 25. The previous year works the same way: 53
    // + 130 = 183 = (40 + 140) + 3.
    Riga(righe, "AT.C.IV.1")->nAttuale = Euro(100 + 681);
    Riga(righe, "AT.C.IV.1")->nPrecedente = Euro(50 + 130);
    // Recomputed again because the two edits above leave the AT and PA totals stale.
    RicalcolaTotaliBilancio(righe);
    const EsitoQuadratura e = ControlloQuadratura(righe, QStringLiteral("31/12/2024"), QStringLiteral("31/12/2023"));

    // testi and visibili are indexed by label number; testi[19] is EC.A - EC.B, which is 1000 -
    // 400 = 600 and 500 - 300 = 200.
    EXPECT_EQ(e.testi[0], "Descrizione");
    EXPECT_EQ(e.testi[1], "31/12/2024");
    EXPECT_EQ(e.testi[2], "31/12/2023");
    EXPECT_EQ(e.testi[3], "Stato patrimoniale - Attivo");   // description without its indent
    EXPECT_EQ(e.testi[4], "826");
    EXPECT_EQ(e.testi[7], "826");
    EXPECT_EQ(e.testi[18], "DIFFERENZA (A - B)");
    EXPECT_EQ(e.testi[19], "600");
    EXPECT_EQ(e.testi[20], "200");
    EXPECT_EQ(e.testi[22], "851");
    EXPECT_EQ(e.testi[25], "751");
    for (int n : {27, 28, 29, 30, 31, 32, 33, 34})
        EXPECT_EQ(e.visibili[size_t(n)], false) << n;
    for (int n : {18, 19, 20})
        EXPECT_EQ(e.visibili[size_t(n)], true) << n;
    EXPECT_FALSE(e.testi[31].has_value());   // design captions kept
    EXPECT_FALSE(e.testi[34].has_value());
}

TEST_F(TotaliBilancio, TheCheckOfAnUnsquaredYearShowsTheDifferencesAndTheWarning)
{
    struct Caso {
        const char* cNome;
        qint64 nAttivo, nPassivo, nRisultatoSP, nRisultatoCE, nValore, nCosti;
        const char* cDifferenza;   // label 33
        bool lDifferenza;
        const char* cRisultato;    // label 30
        bool lRisultato;
        const char* cProduzione;   // label 19
    };
    // First case: 1,000,000 - 999,000 shows as 1.000 on labels 33 and 34, while equal results of 5
    // leave label 30 at 0 and hidden. Third case: the results differ by 234.567, which alone makes
    // the year unsquared.
    const Caso casi[] = {
        {"assets above liabilities", 1000000, 999000, 5, 5, 500, 700, "1.000", true, "0", false, "-200"},
        {"liabilities above assets", 999000, 1000000, 5, 5, 700, 500, "1.000", true, "0", false, "200"},
        {"results disagree", 10, 10, 1234567, 1000000, 0, 0, "0", false, "234.567", true, "0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        const auto riga = [](const char* cCodice, qint64 n) {
            RigaBilancio r;
            r.cCodice = QLatin1String(cCodice);
            r.cTipo = QStringLiteral("M");
            r.cDescrizione = QStringLiteral("   ") + r.cCodice;
            r.nAttuale = Euro(n);
            return r;
        };
        // The previous year is all zero: it squares trivially. A later AT row wins.
        const RigheBilancio righe = {riga("AT", 1), riga("AT", c.nAttivo), riga("PA", c.nPassivo),
                                     riga("PA.A.XX", c.nRisultatoSP), riga("EC.A", c.nValore),
                                     riga("EC.B", c.nCosti), riga("E.23", c.nRisultatoCE)};
        const EsitoQuadratura e = ControlloQuadratura(righe, QStringLiteral("31/12/2024"), QStringLiteral("31/12/2023"));
        EXPECT_EQ(e.testi[3], "AT");
        EXPECT_EQ(e.testi[33], QLatin1String(c.cDifferenza));
        EXPECT_EQ(e.visibili[33], c.lDifferenza);
        EXPECT_EQ(e.visibili[34], c.lDifferenza);
        // Label 32 stays hidden in every case.
        EXPECT_EQ(e.visibili[32], false);
        EXPECT_EQ(e.testi[30], QLatin1String(c.cRisultato));
        EXPECT_EQ(e.visibili[30], c.lRisultato);
        EXPECT_EQ(e.visibili[31], c.lRisultato);
        EXPECT_EQ(e.testi[19], QLatin1String(c.cProduzione));
        // Both warning texts are filled in whatever the outcome, so only the Squadrato flags tell
        // the two years apart.
        EXPECT_EQ(e.testi[27], "ATTENZIONE!!! Il bilancio al 31/12/2024 risulta squadrato");
        EXPECT_EQ(e.testi[28], "ATTENZIONE!!! Il bilancio al 31/12/2023 risulta squadrato");
        EXPECT_TRUE(e.SquadratoAttuale());
        EXPECT_FALSE(e.SquadratoPrecedente());
        // A row the grid lacks (EC2 here) leaves its labels alone.
        EXPECT_FALSE(e.testi[21].has_value());
    }
}
