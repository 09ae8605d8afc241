// The save of the balance on the demonstration company's year database: the table made to match
// the chart, the grid's amounts, the derived rows, the whole in one transaction; the lookups.
#include "supporto_bilancio.h"

#include "balance/ArchivioBilancio.h"

using namespace qv;
using namespace qvtest;

namespace {

// Fixture whose helpers write rows straight into the year database's tables, so a test can set up
// leftover balance rows and schedule notes before the code under test reads or rewrites them.
class ArchivioBilancio : public DittaBilancio {
protected:
    // Adds one note row for schedule nScheda. Example: Nota(50, the fund tag, 30, 20) is what
    // later makes AT.B.I.98 read "30|20".
    static void Nota(int nScheda, const char* cTag, qint64 nAttuale, qint64 nPrecedente)
    {
        Esegui(QStringLiteral("INSERT INTO NIUfficiale (NumeroScheda, CodTagTo, Importo, ImportoPrec) VALUES (?, ?, ?, ?)"),
               {nScheda, QLatin1String(cTag), QVariant::fromValue(Euro(nAttuale)), QVariant::fromValue(Euro(nPrecedente))});
    }
    // A null cCodice stores SQL NULL, which differs from an empty code. The default vPrecedente
    // leaves the previous-year column null, and Memorizzato then shows it as nothing after the
    // bar, as in "99|".
    static void Memorizza(const char* cCodice, const QVariant& vAttuale, const QVariant& vPrecedente = QVariant())
    {
        Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
                              " VALUES (?, ?, ?)"),
               {cCodice ? QVariant(QLatin1String(cCodice)) : QVariant(), vAttuale, vPrecedente});
    }
    // Changes only the in-memory row. The code is streamed into the assertion so that a failure
    // names the chart code that was not found.
    static void Imposta(RigheBilancio& righe, const char* cCodice, qint64 nAttuale, qint64 nPrecedente)
    {
        RigaBilancio* r = Riga(righe, QLatin1String(cCodice));
        ASSERT_NE(r, nullptr) << cCodice;
        r->nAttuale = Euro(nAttuale);
        r->nPrecedente = Euro(nPrecedente);
    }
};

} // namespace

TEST_F(ArchivioBilancio, TheSaveLeavesOneRowPerChartCodeWithTheGridsAmountsAndTheDerivedRows)
{
    // What earlier versions and imports may have left.
    Memorizza("", QVariant::fromValue(Euro(1)));
    // The empty code and the NULL code are both caught by the later ifnull count.
    Memorizza(nullptr, QVariant::fromValue(Euro(2)));
    Memorizza("ZZ.99", QVariant::fromValue(Euro(3)));
    // The same code stored twice must come back as a single row holding the grid's 40|30.
    Memorizza("AT.C.II.1.a", QVariant::fromValue(Euro(4)));
    Memorizza("AT.C.II.1.a", QVariant::fromValue(Euro(4)));
    // A stale 555|555 on a derived row, which the save must overwrite with the fund computed from
    // the notes.
    Memorizza("AT.B.I.98", QVariant::fromValue(Euro(555)), QVariant::fromValue(Euro(555)));

    // Notes of the fixed-asset schedules: only 50 and 51 count, movements of the year's
    // write-downs never count as a write-down fund.
    Nota(50, "ImmobilizzazioniImmaterialiAmmortamentiFondoAmmortamento", 30, 20);
    // Schedule 150 is ignored; if it were read, its 900 would show in AT.B.I.98.
    Nota(150, "ImmobilizzazioniImmaterialiAmmortamentiFondoAmmortamento", 900, 900);
    Nota(50, "ImmobilizzazioniImmaterialiSvalutazioni", 5, 4);
    // The year's write-down movements are excluded, so AT.B.I.99 stays at 5|4 rather than 805|804.
    Nota(50, "ImmobilizzazioniImmaterialiVariazioniEsercizioSvalutazioni", 800, 800);
    Nota(51, "ImmobilizzazioniMaterialiAmmortamentiFondoAmmortamento", 60, 50);

    // More than 200 rows shows that the grid was built from the whole chart.
    RigheBilancio righe = LeggiRigheBilancio();
    ASSERT_GT(righe.size(), 200);
    // AT.B.I.97 is then 100+30+5=135 and 90+20+4=114: the class total plus the fund and
    // write-downs.
    Imposta(righe, "AT.B.I.1", 100, 90);
    Imposta(righe, "AT.B.II.1", 200, 150);
    // AT.B.III.1.a and AT.B.III.3 together give AT.B.III.97 its 11+13=24.
    Imposta(righe, "AT.B.III.1.a", 11, 0);
    Imposta(righe, "AT.B.III.3", 13, 0);
    Imposta(righe, "AT.B.III.2.a.a", 7, 1);
    Imposta(righe, "AT.B.III.2.b.b", 9, 2);
    // AT.C.II.1.a 40 plus AT.C.II.5.a 2 gives AT.C.II.a 42; the previous year is 30+0=30.
    Imposta(righe, "AT.C.II.1.a", 40, 30);
    Imposta(righe, "AT.C.II.5.a", 2, 0);
    Imposta(righe, "AT.C.II.2.b", 15, 5);
    Imposta(righe, "PA.D.04.a", 70, 60);
    Imposta(righe, "PA.D.07.b", 8, 0);
    // Totals such as AT.B.I must be recomputed before the save, since the expected rows hold
    // totals "as the grid computed it".
    RicalcolaTotaliBilancio(righe);
    SalvaBilancio(righe);

    // Empty, missing and off-chart codes gone; exactly one row per chart code.
    EXPECT_EQ(Colonna("SELECT count(*) FROM BilancioUfficiale WHERE ifnull(codPianoContiCee, '') = ''"), QStringList("0"));
    // Memorizzato gives an empty string when the code has no stored row.
    EXPECT_EQ(Memorizzato("ZZ.99"), "");
    EXPECT_EQ(Colonna("SELECT count(*) FROM BilancioUfficiale b WHERE NOT EXISTS"
                      " (SELECT 1 FROM PianoContiCee WHERE CodiceCee = b.codPianoContiCee)"),
              QStringList("0"));
    EXPECT_EQ(Colonna("SELECT count(*) FROM (SELECT codPianoContiCee FROM BilancioUfficiale GROUP BY codPianoContiCee"
                      " HAVING count(*) > 1)"),
              QStringList("0"));
    // Equal counts, together with the no-duplicate check above, mean every chart code got exactly
    // one row, including codes without amounts such as AT.A.I at 0|0.
    EXPECT_EQ(Colonna("SELECT count(*) FROM BilancioUfficiale"),
              Colonna("SELECT count(DISTINCT CodiceCee) FROM PianoContiCee"));

    const struct {
        const char* cCodice;
        const char* cAtteso;   // current|previous
        const char* cPerche;
    } attesi[] = {
        {"AT.B.I.1", "100|90", "a typed amount"},
        {"AT.B.I", "100|90", "a total as the grid computed it"},
        {"AT.A.I", "0|0", "a grid row without amounts"},
        {"AT.C.II.1.a", "40|30", "a code stored twice keeps one row"},
        {"AT.C.II.a", "42|30", "receivables due within the year (Mesi a)"},
        {"AT.C.II.b", "15|5", "receivables due beyond the year (Mesi b)"},
        {"PA.D.a", "70|60", "payables by maturity"},
        {"PA.D.b", "8|0", "payables by maturity"},
        {"AT.B.III.2.e", "7|1", "financial receivables within the year"},
        {"AT.B.III.2.f", "9|2", "financial receivables beyond the year"},
        {"AT.B.I.98", "30|20", "fund of schedule 50 only, overwriting what it held"},
        {"AT.B.I.99", "5|4", "write-downs without the year's movements"},
        {"AT.B.I.97", "135|114", "class total plus fund and write-downs as stored"},
        {"AT.B.II.98", "60|50", "fund of schedule 51"},
        {"AT.B.II.99", "0|0", "no matching notes: 0 in both years"},
        {"AT.B.II.97", "260|200", "class total plus fund"},
        {"AT.B.III.97", "24|0", "AT.B.III.1 plus AT.B.III.3 and AT.B.III.4"},
    };
    // The reason is streamed with each failure so a wrong derived row explains itself.
    for (const auto& a : attesi)
        EXPECT_EQ(Memorizzato(QLatin1String(a.cCodice)), QLatin1String(a.cAtteso)) << a.cCodice << ": " << a.cPerche;

    // The lookups read what was saved, not the rows in memory.
    Imposta(righe, "AT.B.I.1", 1, 1);
    // Returns the saved 100 even though the in-memory row was just set to 1.
    EXPECT_EQ(ImportoBilancioAttuale(QStringLiteral("AT.B.I.1")), Euro(100));
    EXPECT_EQ(ImportoBilancioPrecedente(QStringLiteral("AT.B.I.1")), Euro(90));
    // An off-chart code reads as zero.
    EXPECT_EQ(ImportoBilancioAttuale(QStringLiteral("ZZ.99")), Euro(0));
}

TEST_F(ArchivioBilancio, LookupsGiveZeroForMissingOrEmptyAmounts)
{
    // Both amounts null: the lookup must return the default Importo, as for a missing code.
    Memorizza("AT.A.I", QVariant(), QVariant());
    Memorizza("AT.A.II", QVariant::fromValue(Importo::DaDecimillesimi(12345)), QVariant());
    // A recordset left open under another operation's name does not get in the way.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT 1 AS x", adOpenStatic, adLockReadOnly, "rsBil"));
    // The apostrophe in "it's" must be looked up like any other missing code and give the default
    // amount.
    const struct {
        const char* cCodice;
        Importo nAttuale, nPrecedente;
    } casi[] = {
        {"AT.A.I", {}, {}},
        {"AT.A.II", Importo::DaDecimillesimi(12345), {}},
        {"NON.ESISTE", {}, {}},
        {"it's", {}, {}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ImportoBilancioAttuale(QString::fromUtf8(c.cCodice)), c.nAttuale) << c.cCodice;
        EXPECT_EQ(ImportoBilancioPrecedente(QString::fromUtf8(c.cCodice)), c.nPrecedente) << c.cCodice;
    }
    // With the year database closed, the lookup still returns the default amount.
    ChiudiDatabase("dbEsercizio");
    EXPECT_EQ(ImportoBilancioAttuale(QStringLiteral("AT.A.II")), Importo());
}

TEST_F(ArchivioBilancio, AFailureDuringTheSaveLeavesTheTableAsItWas)
{
    // These rows would be removed or changed by a successful save, so their survival shows the
    // rollback.
    Memorizza("", QVariant::fromValue(Euro(1)));
    Memorizza("ZZ.99", QVariant::fromValue(Euro(3)));
    Memorizza("AT.B.I.1", QVariant::fromValue(Euro(9)));
    // The derived rows come last: the failure strikes after every grid row was written.
    Esegui(QStringLiteral("CREATE TRIGGER Guasto BEFORE UPDATE ON BilancioUfficiale"
                          " WHEN NEW.codPianoContiCee = 'AT.B.II.98' BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    // Snapshot taken after the trigger exists, to compare the whole table after the failed save.
    const QStringList prima = Tabella();

    RigheBilancio righe = LeggiRigheBilancio();
    // A changed grid amount, so that a partial write would show in the table.
    Riga(righe, "AT.B.I.1")->nAttuale = Euro(500);
    RicalcolaTotaliBilancio(righe);
    try {
        SalvaBilancio(righe);
        ADD_FAILURE() << "the save should have failed";
    } catch (const ErroreDatabase& e) {
        // The database error carries the trigger's message to the caller.
        EXPECT_TRUE(e.Descrizione().contains(QStringLiteral("disco pieno"))) << e.Descrizione().toStdString();
    }
    // Identical table: the empty code, ZZ.99 and the 9 all survive, so no part of the save was
    // kept.
    EXPECT_EQ(Tabella(), prima);
    // The failed save leaves no transaction level and no recordset open behind it.
    EXPECT_EQ(colDatabase("dbEsercizio").LivelloTransazione(), 0);
    EXPECT_TRUE(RecordsetAperti().isEmpty()) << RecordsetAperti().join(u' ').toStdString();

    // Once the cause is gone the same rows save.
    Esegui(QStringLiteral("DROP TRIGGER Guasto"));
    SalvaBilancio(righe);
    // The previous year, left null by Memorizza, is saved as 0.
    EXPECT_EQ(Memorizzato("AT.B.I.1"), "500|0");
}

// The derived-row recompute writes inside a transaction the caller opened, and that transaction's
// rollback undoes it.
TEST_F(ArchivioBilancio, DerivedRowsRunInsideTheCallersTransaction)
{
    Memorizza("AT.C.II.1.a", QVariant::fromValue(Euro(10)));
    // A stale derived amount with a null previous year.
    Memorizza("AT.C.II.a", QVariant::fromValue(Euro(99)));
    IniziaTransazione("dbEsercizio");
    RicalcolaVociDerivate();
    EXPECT_EQ(Memorizzato("AT.C.II.a"), "10|0");
    // The rollback restores 99 with its null previous, so the recompute did not commit on its own.
    AnnullaTransazione("dbEsercizio");
    EXPECT_EQ(Memorizzato("AT.C.II.a"), "99|");
    // A derived code without a stored row gets none.
    EXPECT_EQ(Memorizzato("PA.D.a"), "");
}
