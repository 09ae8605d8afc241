// Migrations by version and the reference refresh.
#include "test_Costruttori.h"

#include "core/kxMigrazioni.h"
#include "core/kxRecordset.h"
#include "core/kxSistema.h"
#include "core/kxVersioni.h"
#include "core/mStruttureMDB.h"

#include <QFileInfo>

using namespace qv;
using namespace qvtest;

namespace {

// Tag name of the row that step 1.1.35 deletes from NIUfficiale. CreaEsercizioVecchio inserts it
// with schedule 20, PassiEseguiti looks for its absence, and NellaMigrazioneUnErroreAnnullaTutto
// checks that it survives a rolled-back opening. The two literals join into one string at compile
// time.
const char* const cTagCredito = "ValoreBilancioCorrispondenteCreditoTotalePartecipazioniImpreseControllatePossedute"
                                "DirettamenteTramiteSocietaFiduciariaInterpostaPersona";

// Fixture for year, study and tables files opened through the migration layer. Each test builds
// its file, stamps an old version, opens it, then reads the file back directly with Righe.
class Migrazioni : public CartellaDati {
protected:
    void SetUp() override
    {
        // The base setup must run first so the data folder exists before migrations are installed
        // and any file is built.
        CartellaDati::SetUp();
        // Installed here so that every ApriDatabase in the tests below goes through the version
        // steps and the reference refresh.
        InstallaMigrazioni();
    }

    // Path of the ACME 2023 year database that every test of this fixture builds, stamps and reads
    // back.
    QString Esercizio() const { return Ditta("ACME") + "Esercizio2023.mdb"; }

    // A year database built by the builders, then stamped cVersione and filled with the rows
    // each step acts on.
    void CreaEsercizioVecchio(const QString& cVersione)
    {
        // The general data file is built before the year file.
        ASSERT_TRUE(StrutturaDatiGenerali("ACME", "DatiGenerali", false));
        ASSERT_TRUE(StrutturaEsercizio("2023", "Esercizio", true, false, true));
        // Each statement plants evidence for one step. The Leasing column with 12 and 0 is for
        // 1.0.108, and schedule 61 is for 1.0.90. The rows with tags
        // DisponibilitaLiquideInizioEsercizio and cTagCredito are for 1.1.11 and 1.1.35. The code
        // PA.D.4 is for 1.1.41, and the chart row ZZ.ANNO, present only in the year, is for the
        // refresh. %1 and %2 are filled in a single arg call.
        EseguiSuFile(Esercizio(), QStringLiteral(
            "UPDATE KXVersione SET Versione = '%1';"
            "ALTER TABLE Leasing ADD COLUMN NumeroContratto \"LONG\";"
            "INSERT INTO Leasing (NumeroContratto) VALUES (12), (0);"
            "INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES ('UtilePerditaEsercizioVoce', 61, 50000);"
            "INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES ('DisponibilitaLiquideInizioEsercizio', 250, 10000);"
            "INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES ('%2', 20, 10000);"
            "INSERT INTO PianoContiCEE (CodiceCEE) VALUES ('ZZ.ANNO');"
            "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES ('PA.D.4', 70000);")
                        .arg(cVersione, QLatin1String(cTagCredito)));
    }

    // Which steps left their mark on the year database.
    QStringList PassiEseguiti() const
    {
        // Each check below matches one mark left by CreaEsercizioVecchio. The list is built in the
        // same order as cTutti, because EXPECT_EQ compares ordered lists.
        const QString f = Esercizio();
        QStringList r;
        // Step 1.0.90 moves the voice row from schedule 61 to 60.
        if (Righe(f, "SELECT NumeroScheda FROM NIUfficiale WHERE CodTagTo = 'UtilePerditaEsercizioVoce'") == QStringList{"60"})
            r << "1.0.90";
        // Step 1.0.108 renames the column to NumeroContrattoLeasing. The 12 is kept and the 0
        // reads back as empty.
        if (Righe(f, "SELECT NumeroContrattoLeasing FROM Leasing ORDER BY ID") == QStringList{"12", ""})
            r << "1.0.108";
        // Step 1.1.11 removes every row with this tag, so a count of 0 is its mark.
        if (Righe(f, "SELECT count(*) FROM NIUfficiale WHERE CodTagTo = 'DisponibilitaLiquideInizioEsercizio'") == QStringList{"0"})
            r << "1.1.11";
        // Step 1.1.35 removes the cTagCredito row in the same way.
        if (Righe(f, QStringLiteral("SELECT count(*) FROM NIUfficiale WHERE CodTagTo = '%1'").arg(cTagCredito)) == QStringList{"0"})
            r << "1.1.35";
        // Step 1.1.41 rewrites PA.D.4 as the two-digit code PA.D.04. The row is found by its
        // amount, 70000, because its code changes.
        if (Righe(f, "SELECT codPianoContiCee FROM BilancioUfficiale WHERE ImportoAnnoAttuale = 70000") == QStringList{"PA.D.04"})
            r << "1.1.41";
        // The refresh replaces the year's chart with the reference copy, so the year-only row
        // ZZ.ANNO disappears.
        if (Righe(f, "SELECT count(*) FROM PianoContiCEE WHERE CodiceCEE = 'ZZ.ANNO'") == QStringList{"0"})
            r << "riferimenti";
        return r;
    }
};

// One case: the stamp written into the file, the connection name used to open it, and the step
// marks expected afterwards.
struct CasoPassi {
    const char* cVersione;
    const char* cConnessione;
    QStringList passi;
};

// Lets gtest name each case by its stamp and connection instead of dumping the struct's bytes.
void PrintTo(const CasoPassi& c, std::ostream* os) { *os << c.cVersione << ' ' << c.cConnessione; }

class PassiEsercizio : public Migrazioni, public ::testing::WithParamInterface<CasoPassi> {};

TEST_P(PassiEsercizio, SecondoIlTimbroQualunqueNome)
{
    const CasoPassi& c = GetParam();
    CreaEsercizioVecchio(QString::fromLatin1(c.cVersione));
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", c.cConnessione));
    // The marks show which steps ran, so a stamp of 1.0.90 must leave the 1.0.90 mark absent.
    EXPECT_EQ(PassiEseguiti(), c.passi);
    // The stamp: raised to the running version, never lowered, an empty one left empty.
    const QString cVecchia = QString::fromLatin1(c.cVersione);
    // Worked cases. "1.0.89" compares lower than the running version, so the expected stamp is
    // VersioneProgramma(). "99.0.0" compares higher and is expected unchanged. The empty stamp
    // short-circuits to empty before any comparison.
    const QString cAtteso = cVecchia.isEmpty() || VersioneConfrontabile(cVecchia) > VersioneConfrontabile(VersioneProgramma())
                                ? cVecchia
                                : VersioneProgramma();
    // ifnull makes a NULL stamp and an empty one both read as "", so the empty case compares equal
    // either way.
    EXPECT_EQ(Righe(Esercizio(), "SELECT ifnull(Versione, '') FROM KXVersione"), QStringList{cAtteso});
    // The backup version is expected to stay at 1.0.0 after a migrating opening.
    EXPECT_EQ(VersioneBackup(), "1.0.0");
    // A later opening under the usual name finds nothing more to do.
    ChiudiDatabase(c.cConnessione);
    // ZZ.DOPO would be removed if the refresh ran again, so a count of 1 after reopening proves
    // the stamp now stops every step.
    EseguiSuFile(Esercizio(), "INSERT INTO PianoContiCEE (CodiceCEE) VALUES ('ZZ.DOPO')");
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    EXPECT_EQ(Righe(Esercizio(), "SELECT count(*) FROM PianoContiCEE WHERE CodiceCEE = 'ZZ.DOPO'"), QStringList{"1"});
}

// Every mark PassiEseguiti can return, in its order. Cases stamped before 1.0.90 expect all of
// them.
const QStringList cTutti = {"1.0.90", "1.0.108", "1.1.11", "1.1.35", "1.1.41", "riferimenti"};

INSTANTIATE_TEST_SUITE_P(
    Casi, PassiEsercizio,
    ::testing::Values(CasoPassi{"1.0.89", "dbEsercizio", cTutti},
                      // Another name runs the same steps: they belong to the kind of file.
                      CasoPassi{"1.0.89", "tmpEsercizio", cTutti},
                      CasoPassi{"1.0.89", "dbEsercizioPrecedente", cTutti},
                      // Strictly before: a file stamped with a step's version does not run it.
                      CasoPassi{"1.0.90", "dbEsercizio", {"1.0.108", "1.1.11", "1.1.35", "1.1.41", "riferimenti"}},
                      CasoPassi{"1.1.11", "dbNuovoEsercizio", {"1.1.35", "1.1.41", "riferimenti"}},
                      CasoPassi{"1.1.35", "dbEsercizio", {"1.1.41", "riferimenti"}},
                      CasoPassi{"99.0.0", "dbEsercizio", {}},
                      // An empty stamp counts as the running version: nothing, and no rewrite.
                      CasoPassi{"", "dbEsercizio", {}}));

TEST_F(Migrazioni, Passo_1_1_42_IndiciDiRicerca)
{
    // A file of the previous version has none of the lookup indexes; the copy of the reference
    // tables made at the same opening must not lose the one on TagNI.
    CreaEsercizioVecchio("1.1.41");
    // Removing the three lookup indexes makes the file look as though it predates them. IF EXISTS
    // keeps this working whether or not the builders created them.
    EseguiSuFile(Esercizio(), "DROP INDEX IF EXISTS BilancioUfficiale_idxcodPianoContiCee;"
                              "DROP INDEX IF EXISTS NIUfficiale_idxCodTagTo; DROP INDEX IF EXISTS TagNI_idxTagTo;");
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    // Lists the indexes as table.name, so an index on the wrong table or a missing one changes the
    // result. ORDER BY 1 fixes the order for the comparison.
    const char* cIndici = "SELECT tbl_name || '.' || name FROM sqlite_master WHERE type = 'index' AND name IN"
                          " ('BilancioUfficiale_idxcodPianoContiCee', 'NIUfficiale_idxCodTagTo', 'TagNI_idxTagTo') ORDER BY 1";
    const QStringList attesi = {"BilancioUfficiale.BilancioUfficiale_idxcodPianoContiCee",
                                "NIUfficiale.NIUfficiale_idxCodTagTo", "TagNI.TagNI_idxTagTo"};
    EXPECT_EQ(Righe(Esercizio(), cIndici), attesi);
}

// A year of the previous version gains the table of the coordinating entity's dates as a new
// year has it, empty and usable; the rest of the file is kept.
TEST_F(Migrazioni, Passo_1_1_44_DateCoordinamento)
{
    // Stamped 1.1.43, so step 1.1.44 runs at the next opening.
    CreaEsercizioVecchio("1.1.43");
    // Describes the table as one row per column (name, type, notnull, pk) plus one row per index
    // name.
    const char* cStruttura = "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('DateCoordinamento') "
                             "UNION ALL SELECT name FROM sqlite_master WHERE tbl_name = 'DateCoordinamento' AND type = 'index'";
    // Taken from the year just built, so the migrated table must match the structure a new year
    // gets.
    const QStringList nuovo = Righe(Esercizio(), cStruttura);
    // Expects five rows in total; on failure the rows are printed one per line.
    ASSERT_EQ(nuovo.size(), 5) << nuovo.join(u'\n').toStdString();
    // Dropping the table recreates the state of a year file from before 1.1.44.
    EseguiSuFile(Esercizio(), "DROP TABLE DateCoordinamento");
    // Snapshot of the notes, used to prove the step leaves other tables untouched.
    const QStringList note = Righe(Esercizio(), "SELECT * FROM NIUfficiale ORDER BY ID");
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    EXPECT_EQ(Righe(Esercizio(), cStruttura), nuovo);
    EXPECT_EQ(Righe(Esercizio(), "SELECT count(*) FROM DateCoordinamento"), QStringList{"0"});
    EXPECT_EQ(Righe(Esercizio(), "SELECT * FROM NIUfficiale ORDER BY ID"), note);
    EXPECT_EQ(Righe(Esercizio(), "SELECT Versione FROM KXVersione"), QStringList{VersioneProgramma()});
    // The date is bound as a parameter. The check below expects it stored as ISO text, with the
    // unset previous date shown as '-'.
    EseguiSQL("dbEsercizio", "INSERT INTO DateCoordinamento (NumeroScheda, DataUltimoEsercizio) VALUES (97, ?)", {QDate(2022, 6, 30)});
    EXPECT_EQ(Righe(Esercizio(), "SELECT NumeroScheda || ' ' || DataUltimoEsercizio || ' ' || ifnull(DataEsercizioPrecedente, '-') "
                                 "FROM DateCoordinamento"),
              QStringList{"97 2022-06-30 -"});
    // One pair per schedule.
    EXPECT_THROW(EseguiSQL("dbEsercizio", "INSERT INTO DateCoordinamento (NumeroScheda) VALUES (97)"), ErroreDatabase);
}

TEST_F(Migrazioni, Passo_1_0_90_SchedeEConferme)
{
    // Stamped 1.0.80, so 1.0.90 and every later step run.
    CreaEsercizioVecchio("1.0.80");
    // Rows that test the schedule moves, plus one confirmation row that the later steps reset.
    EseguiSuFile(Esercizio(), "INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, Stringa) VALUES "
                              "('UtiliPerditePortatiNuovoRiserva', 61, 0, 'testo'),"
                              "('AltreRiserveVarie', 61, 0, ''),"
                              "('UtilePerditaEsercizioOrigine', 63, 70000, NULL),"
                              "('UtiliPerditePortatiNuovoOrigine', 63, 0, NULL),"
                              "('VarieAltreRiserveOrigine', 222, 0, 'testo');"
                              "INSERT INTO NIConferma (TagTo, Conferma) VALUES "
                              "('DettaglioVarieAltreRiserveProspetto', 1);");
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    // Traced: both rows on 61 with the voice and the carried-forward tag move to 60,
    // AltreRiserveVarie stays on 61, UtilePerditaEsercizioOrigine stays on 63, and
    // UtiliPerditePortatiNuovoOrigine moves to 62. The row on 222 falls outside the BETWEEN.
    EXPECT_EQ(Righe(Esercizio(), "SELECT CodTagTo || ' ' || NumeroScheda FROM NIUfficiale WHERE NumeroScheda BETWEEN 60 AND 63 "
                                 "ORDER BY ID"),
              (QStringList{"UtilePerditaEsercizioVoce 60", "UtiliPerditePortatiNuovoRiserva 60", "AltreRiserveVarie 61",
                           "UtilePerditaEsercizioOrigine 63", "UtiliPerditePortatiNuovoOrigine 62"}));
    // 60 counts 60 and 61, 62 counts 62 and 63; the marks of 61 and 63 are recomputed by the
    // later step 1.1.11 from the lists 221 (empty) and 222 (one text).
    EXPECT_EQ(Righe(Esercizio(), "SELECT TagTo || ' ' || Conferma FROM NIConferma ORDER BY TagTo"),
              (QStringList{"AnalisiVariazioniVociPatrimonioNettoProspetto 1", "DettaglioVarieAltreRiserveProspetto 0",
                           "OriginePossibilitaUtilizzoDistribuibilitaVarieAltreRiserveProspetto 1",
                           "OriginePossibilitaUtilizzoDistribuibilitaVociPatrimonioNettoProspetto 1"}));
}

// A year written with the earlier, partial chart: the refresh brings the whole chart and the
// catalogues, the balance keeps its amounts, and lines that changed code take theirs along.
TEST_F(Migrazioni, EsercizioConIlPianoRidotto_PianoCompletoEImportiConservati)
{
    // Stamped 1.1.40, so 1.1.41, the later steps and the refresh all run.
    CreaEsercizioVecchio("1.1.40");
    // Shrinks the chart to seven codes and clears Tipo on two of them. It also empties two
    // catalogues and adds balance rows, two of which use codes the current chart renames (PA.A.IX
    // and PA.C).
    EseguiSuFile(Esercizio(),
                 "DELETE FROM PianoContiCEE WHERE CodiceCEE NOT IN ('AT', 'AT.A', 'AT.B', 'AT.B.I', 'AT.B.I.1', 'PA', 'PA.C');"
                 "UPDATE PianoContiCEE SET Tipo = NULL WHERE CodiceCEE IN ('AT.A', 'PA.C');"
                 "DELETE FROM Immobilizzazioni; DELETE FROM Fondi;"
                 "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoPrecedente, ImportoAnnoAttuale) VALUES "
                 "('AT.B.I.1', 1000, 1200), ('PA.C', 400, 500), ('PA.A.IX', -30, 80),"
                 "('AT.A', 10, 20), ('AT.A.I', 5, 6);");
    // Excludes the tag families that 1.1.11 and 1.1.35 delete, so the comparison covers only notes
    // that must survive.
    const QStringList note = Righe(Esercizio(), "SELECT * FROM NIUfficiale WHERE CodTagTo NOT LIKE 'Disponibilita%' "
                                                "AND CodTagTo NOT LIKE 'ValoreBilancio%' ORDER BY ID");
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    const QString f = Esercizio();
    // Each year copy must equal the reference table of the same name with a leading underscore.
    for (const char* t : {"PianoContiCEE", "Immobilizzazioni", "OriginePatrimonio", "Fondi", "ValoreImmobilizzazioni"})
        EXPECT_EQ(Righe(f, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t)),
                  Righe(FileTabelle(), QStringLiteral("SELECT * FROM _%1 ORDER BY ID").arg(t))) << t;
    // Amounts follow the renamed codes: PA.A.IX becomes PA.A.XX, PA.C becomes PA.C.I, and PA.D.4
    // becomes PA.D.04. Rows whose codes are unchanged keep both years.
    EXPECT_EQ(Righe(f, "SELECT codPianoContiCee || ' ' || ifnull(ImportoAnnoPrecedente, '') || ' ' || ifnull(ImportoAnnoAttuale, '') "
                       "FROM BilancioUfficiale ORDER BY codPianoContiCee"),
              (QStringList{"AT.A 10 20", "AT.A.I 5 6", "AT.B.I.1 1000 1200", "PA.A.XX -30 80", "PA.C.I 400 500", "PA.D.04 0 70000"}));
    EXPECT_EQ(Righe(f, "SELECT * FROM NIUfficiale WHERE CodTagTo NOT LIKE 'Disponibilita%' "
                       "AND CodTagTo NOT LIKE 'ValoreBilancio%' ORDER BY ID"), note);
}

// Income from tax consolidation now reduces the taxes: the stored totals move with it.
TEST_F(Migrazioni, Passo_1_1_42_ProventiDaConsolidatoFiscale)
{
    // Stamped 1.1.41, so 1.1.42 recomputes the tax totals.
    CreaEsercizioVecchio("1.1.41");
    // The stored totals treat E.22.d as added: 1000000+300000 = 1300000 in the previous year and
    // 2000000-100000 = 1900000 in the current one.
    EseguiSuFile(Esercizio(), "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoPrecedente, ImportoAnnoAttuale) "
                              "VALUES ('E.22.a', 1000000, 2000000), ('E.22.d', 300000, -100000), ('E.22', 1300000, 1900000),"
                              " ('E.23', 5000000, 6000000);");
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    // Traced: the new E.22 is a-d, giving 700000 and 2100000. E.23 moves by the change in E.22 in
    // the opposite direction: 5000000+600000 = 5600000 and 6000000-200000 = 5800000. The detail
    // rows are untouched.
    EXPECT_EQ(Righe(Esercizio(), "SELECT codPianoContiCee || ' ' || ImportoAnnoPrecedente || ' ' || ImportoAnnoAttuale "
                                 "FROM BilancioUfficiale WHERE codPianoContiCee LIKE 'E.2%' ORDER BY codPianoContiCee"),
              (QStringList{"E.22 700000 2100000", "E.22.a 1000000 2000000", "E.22.d 300000 -100000", "E.23 5600000 5800000"}));
    // The refreshed chart carries the minus sign that makes the detail row subtract.
    EXPECT_EQ(Righe(Esercizio(), "SELECT Segno FROM PianoContiCEE WHERE CodiceCEE = 'E.22.d'"), QStringList{"-1"});
}

// The heading of the profit and loss and the label row of the costs lose their stored amounts;
// an amount typed on the label and summed into the costs comes out of them and of the results,
// in each year only where the costs hold exactly their lines plus it.
TEST_F(Migrazioni, Passo_1_1_42_TotaliDelContoEconomico)
{
    CreaEsercizioVecchio("1.1.41");
    // Current year: 450 of costs, 450 typed again on the label. Previous year: the label holds
    // 90 the costs never took.
    EseguiSuFile(Esercizio(),
                 "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) VALUES "
                 "('EC', 1400, 1360), ('EC.A', 500, 500), ('EC.A.01', 500, 500), ('EC.B', 900, 360),"
                 "('EC.B.06', 300, 200), ('EC.B.07', 150, 160), ('EC.B.99', 450, 90), ('EC2', -400, 140),"
                 "('E.22', 10, 0), ('E.23', -410, 140);");
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    // Traced: EC loses both amounts. In the current year EC.B was 300+150+450, so the 450 leaves
    // EC.B (giving 450), EC2 (-400+450 = 50) and E.23 (-410+450 = 40). In the previous year EC.B
    // was already 200+160, so only the label is cleared.
    EXPECT_EQ(Righe(Esercizio(), "SELECT codPianoContiCee || ' ' || ImportoAnnoAttuale || ' ' || ImportoAnnoPrecedente "
                                 "FROM BilancioUfficiale WHERE codPianoContiCee LIKE 'E%' ORDER BY ID"),
              (QStringList{"EC 0 0", "EC.A 500 500", "EC.A.01 500 500", "EC.B 450 360", "EC.B.06 300 200",
                           "EC.B.07 150 160", "EC.B.99 0 0", "EC2 50 140", "E.22 10 0", "E.23 40 140"}));
    // The refreshed chart makes the label a total row: never typed, never summed.
    EXPECT_EQ(Righe(Esercizio(), "SELECT Tipo FROM PianoContiCEE WHERE CodiceCEE = 'EC.B.99'"), QStringList{"M"});
}

TEST_F(Migrazioni, PassoFallito_TuttoAnnullatoTimbroFermo)
{
    // Stamped before 1.0.90, which updates NIConferma.
    CreaEsercizioVecchio("1.0.89");
    // Without NIConferma step 1.0.90 fails, and the opening must throw.
    EseguiSuFile(Esercizio(), "DROP TABLE NIConferma");
    EXPECT_THROW(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"), ErroreDatabase);
    ChiudiDatabase("dbEsercizio");
    // No mark of any step remains, including those already applied before the failure: everything
    // is rolled back together.
    EXPECT_EQ(PassiEseguiti(), QStringList{});
    // The stamp stays at its old value, so the next opening retries every step.
    EXPECT_EQ(Righe(Esercizio(), "SELECT Versione FROM KXVersione"), QStringList{"1.0.89"});
}

TEST_F(Migrazioni, SenzaTipoNoti_TimbroFermoFinoAiSuoiPassi)
{
    QDir().mkpath(Ditta("ACME"));
    // A file holding only a stamp and an unrelated table is not recognised as a year database.
    EseguiSuFile(Esercizio(), "CREATE TABLE KXVersione (Versione \"TEXT(20)\"); INSERT INTO KXVersione VALUES ('1.0.89');"
                              "CREATE TABLE Appunti (Testo \"TEXT(50)\")");
    // Points the company path at ACME's folder, because this test builds no general data file that
    // would do it.
    Percorso(pDitta, Ditta("ACME"));
    // The opening succeeds and changes nothing.
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "tmpEsercizio"));
    ChiudiDatabase("tmpEsercizio");
    // The stamp is left untouched, so the year steps can still run once the file has become a
    // year.
    EXPECT_EQ(Righe(Esercizio(), "SELECT Versione FROM KXVersione"), QStringList{"1.0.89"});

    // Once the builder has made it a year database, its steps run at the next opening.
    ASSERT_TRUE(StrutturaEsercizio("2023", "Esercizio", true, false, true));
    // The mark for 1.0.90 is added after the builder, which leaves NIUfficiale empty.
    EseguiSuFile(Esercizio(), "INSERT INTO NIUfficiale (CodTagTo, NumeroScheda) VALUES ('UtilePerditaEsercizioVoce', 61)");
    // A third connection name, which still runs the year steps.
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizioPrecedente"));
    EXPECT_EQ(Righe(Esercizio(), "SELECT NumeroScheda FROM NIUfficiale"), QStringList{"60"});
    EXPECT_EQ(Righe(Esercizio(), "SELECT Versione FROM KXVersione"), QStringList{VersioneProgramma()});
}

TEST_F(Migrazioni, TipoSenzaPassi_TimbroAlzatoDalLivelloDati)
{
    // The tables file has no steps of its own. Stamping it low checks that opening it still raises
    // the stamp.
    EseguiSuFile(FileTabelle(), "UPDATE KXVersione SET Versione = '1.0.1'");
    ASSERT_TRUE(ApriDatabase(pProgramma, "Tabelle", "dbTabelle"));
    EXPECT_EQ(Righe(FileTabelle(), "SELECT Versione FROM KXVersione"), QStringList{VersioneProgramma()});
    // The stamp is raised without leaving a transaction open on the connection.
    EXPECT_EQ(colDatabase("dbTabelle").LivelloTransazione(), 0);
    // Opening also records the kind of file it is.
    EXPECT_EQ(Righe(FileTabelle(), "SELECT Tipo FROM KXTipoArchivio"), QStringList{"Tabelle"});
}

// One case of the company-code widening.
struct CasoStudio {
    const char* cVersione;
    const char* cConnessione;
    const char* cColonna;  // definition of Codice in the old file
    const char* cTipoDopo;
};

void PrintTo(const CasoStudio& c, std::ostream* os) { *os << c.cVersione << ' ' << c.cConnessione << ' ' << c.cColonna; }

class CodiceAzienda : public Migrazioni, public ::testing::WithParamInterface<CasoStudio> {};

TEST_P(CodiceAzienda, AllargatoA16)
{
    const CasoStudio& c = GetParam();
    // The study file sits in the data folder, not in a company folder.
    const QString f = cDati + "DatiStudio.mdb";
    // Builds a minimal study file with the stamp and the company list, using the given definition
    // of Codice and one row to carry across.
    EseguiSuFile(f, QStringLiteral("CREATE TABLE KXVersione (Versione \"TEXT(20)\"); INSERT INTO KXVersione VALUES ('%1');"
                                   "CREATE TABLE ElencoAziende (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, %2, "
                                   "\"Descrizione\" \"TEXT(60)\" COLLATE NOCASE);"
                                   "INSERT INTO ElencoAziende (Codice, Descrizione) VALUES ('ACME', 'Acme');")
                        .arg(c.cVersione, c.cColonna));
    // Opening the file runs the widening steps.
    ASSERT_TRUE(ApriDatabase(pDati, "DatiStudio", c.cConnessione));
    // The column keeps any suffix after the width, as the REQUIRED case expects.
    EXPECT_EQ(Righe(f, "SELECT type FROM pragma_table_info('ElencoAziende') WHERE name = 'Codice'"), QStringList{c.cTipoDopo});
    // The existing row survives the rebuild of the table.
    EXPECT_EQ(Righe(f, "SELECT Codice || ' ' || Descrizione FROM ElencoAziende"), QStringList{"ACME Acme"});
    // integrity_check returning "ok" confirms the rebuilt table leaves the file consistent.
    EXPECT_EQ(Righe(f, "PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_EQ(Righe(f, "SELECT Tipo FROM KXTipoArchivio"), QStringList{"DatiStudio"});
    // The data layer reads the new width from the file.
    ASSERT_TRUE(ApriRecordset(c.cConnessione, "SELECT * FROM ElencoAziende", adOpenStatic, adLockOptimistic, "rsAziende"));
    Recordset& r = colRecordset("rsAziende");
    // Writes a 16-character code through the recordset and saves it.
    const auto scrivi = [&] {
        r.ImpostaCampo("Codice", QStringLiteral("CODICE_DI_16_CAR"));
        r.Update();
    };
    // Only a column still declared 8 wide rejects the 16-character code. The widened columns and
    // TEXT(20) accept it.
    if (QString::fromLatin1(c.cTipoDopo).startsWith("TEXT(8)"))
        EXPECT_THROW(scrivi(), ErroreDatabase);
    else
        EXPECT_NO_THROW(scrivi());
}

// Cases crossing the two widening steps at different stamps, with and without constraints on the
// old column.
INSTANTIATE_TEST_SUITE_P(
    Casi, CodiceAzienda,
    ::testing::Values(
        CasoStudio{"1.0.137", "dbDatiStudio", "\"Codice\" \"TEXT(8) REQUIRED\" NOT NULL DEFAULT '' COLLATE NOCASE",
                   "TEXT(16) REQUIRED"},
        // Not tied to the connection name.
        CasoStudio{"1.0.137", "dbStudioCopia", "Codice TEXT(8)", "TEXT(16)"},
        // Between the two steps: the second one widens it.
        CasoStudio{"1.1.0", "dbDatiStudio", "Codice TEXT(10) COLLATE NOCASE", "TEXT(16)"},
        // Stamped with the last step's version: no step.
        CasoStudio{"1.1.1", "dbDatiStudio", "Codice TEXT(8)", "TEXT(8)"},
        // Never narrowed.
        CasoStudio{"1.0.100", "dbDatiStudio", "Codice TEXT(20)", "TEXT(20)"}));

// ---------------------------------------------------------------------------------------------
// Reference refresh

class Riferimenti : public Migrazioni {
protected:
    void SetUp() override
    {
        // Builds on the migrating fixture, so the year opened at the end of SetUp has already been
        // refreshed once against the old reference.
        Migrazioni::SetUp();
        ASSERT_TRUE(StrutturaDatiGenerali("ACME", "DatiGenerali", false));
        ASSERT_TRUE(StrutturaEsercizio("2023", "Esercizio", true, false, true));
        // Year-only state the refresh must handle: a chart row absent from the reference, and RTF
        // and row flags typed on two macros. Each of those macros also gets a detail row.
        EseguiSuFile(Esercizio(),
                     "INSERT INTO PianoContiCEE (CodiceCEE, Denominazione) VALUES ('ZZ.ANNO', 'riga dell''anno');"
                     "UPDATE Macro SET ProspettoRtf = '{rtf P}', PresenzaRighe = 1, Titolo = 'vecchio' "
                     "WHERE CodiceMacro = 'Partecipazioni';"
                     "UPDATE Macro SET ProspettoRtf = '{rtf L}', PresenzaRighe = 1 WHERE CodiceMacro = 'BeniInLeasing';"
                     "INSERT INTO MacroDettagli (IDMacro, Descrizione) SELECT ID, 'riga leasing' FROM Macro "
                     "WHERE CodiceMacro = 'BeniInLeasing';"
                     "INSERT INTO MacroDettagli (IDMacro, Descrizione) SELECT ID, 'riga partecipazioni' FROM Macro "
                     "WHERE CodiceMacro = 'Partecipazioni';");
        // A new reference: Partecipazioni retitled, BeniInLeasing dropped, NuovaMacro added;
        // in the chart AT.A dropped and AT.D written anew.
        const QString s = CopiaSorgenti();
        // Overwrites the copied macro source with three macros: Partecipazioni under ID 1, Soci
        // under 2 and NuovaMacro under 9.
        QFile m(s + "_Macro.csv");
        ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
        m.write("ID,Sequenza,CodiceMacro,CodiceInterno,Titolo,NumeroColonne,TipoFunzione,FlagProspetto,FlagElencoMacro,"
                "FlagTestoBase,FlagGeneraProspetto\n"
                "1,15,Partecipazioni,TAB_,Partecipazioni possedute,2,7,1,1,0,1\n"
                "2,20,Soci,TAB_,Elenco dei soci,0,0,0,1,1,0\n"
                "9,90,NuovaMacro,TAB_,Nuova tabella,3,4,1,0,0,0\n");
        m.close();
        // The chart source is read whole and filtered in memory before it is rewritten.
        QFile p(s + "_PianoContiCEE.csv");
        ASSERT_TRUE(p.open(QIODevice::ReadOnly));
        QList<QByteArray> righe = p.readAll().split('\n');
        p.close();
        QByteArray nuovo;
        // Empty pieces from the final newline are skipped. The patterns match only the rows whose
        // code field is exactly AT.A or AT.D, because the comma after the code rules out their
        // children.
        for (const QByteArray& r : righe)
            if (!r.isEmpty() && !r.contains(",1,AT.A,") && !r.contains(",1,AT.D,"))
                nuovo += r + '\n';
        // The new AT.D row is appended after the filter, so the filter cannot remove it.
        nuovo += "999,1,AT.D,AT.D,,1,D,Ratei e risconti,Ratei e risconti,1,1,1,0,1,0,1,,,,,,\n";
        ASSERT_TRUE(p.open(QIODevice::WriteOnly | QIODevice::Truncate));
        p.write(nuovo);
        p.close();
        QString cErrore;
        // Rebuilds the reference database from the edited sources, printing the builder's error if
        // it fails.
        ASSERT_TRUE(CreaDatabaseTabelle(FileTabelle(), s, &cErrore)) << cErrore.toStdString();
        // Opened after the rebuild, so the year now differs from the new reference.
        ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    }

    // Snapshot of every table the refresh writes, used to compare the year before and after a
    // failed refresh.
    QStringList Stato() const
    {
        QStringList r;
        for (const char* t : {"PianoContiCEE", "TagNI", "TagLoc", "Fondi", "Macro", "MacroDettagli"})
            r << Righe(Esercizio(), QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t));
        return r;
    }
};

TEST_F(Riferimenti, CopieRinnovateEMacroUnite)
{
    // The reference database is already open before the refresh.
    ASSERT_TRUE(ApriDatabase(pProgramma, "Tabelle", "dbTabelle"));
    AggiornaTabelleRiferimento("dbEsercizio");
    const QString f = Esercizio();
    // After the refresh the year's chart is an exact copy of the new reference chart.
    EXPECT_EQ(Righe(f, "SELECT * FROM PianoContiCEE ORDER BY ID"), Righe(FileTabelle(), "SELECT * FROM _PianoContiCEE ORDER BY ID"));
    EXPECT_EQ(Righe(f, "SELECT count(*) FROM PianoContiCEE WHERE CodiceCEE IN ('AT.A', 'ZZ.ANNO')"), QStringList{"0"});
    EXPECT_EQ(Righe(f, "SELECT Denominazione FROM PianoContiCEE WHERE CodiceCEE = 'AT.D'"), QStringList{"Ratei e risconti"});
    // The print view reads the new chart.
    EXPECT_EQ(Righe(f, "SELECT count(*) FROM PianoContiCEEStampa WHERE CodiceCEE = 'AT.D'"), QStringList{"1"});

    // Partecipazioni takes the new title, order and flags but keeps the ProspettoRtf and
    // PresenzaRighe typed in the year. New macros start with empty RTF and 0.
    EXPECT_EQ(Righe(f, "SELECT CodiceMacro, Sequenza, Titolo, NumeroColonne, TipoFunzione, FlagProspetto, FlagTestoBase, "
                       "FlagGeneraProspetto, ProspettoRtf, PresenzaRighe FROM Macro ORDER BY Sequenza"),
              (QStringList{"Partecipazioni|15|Partecipazioni possedute|2|7|1|0|1|{rtf P}|1",
                           "Soci|20|Elenco dei soci|0|0|0|1|0||0",
                           "NuovaMacro|90|Nuova tabella|3|4|1|0|0||0"}));
    // The rows of a table that is gone go with it.
    EXPECT_EQ(Righe(f, "SELECT Descrizione FROM MacroDettagli"), QStringList{"riga partecipazioni"});
    // No detail row is left pointing at a removed macro.
    EXPECT_EQ(Righe(f, "PRAGMA foreign_key_check"), QStringList{});
    // The pompa counter is expected to exceed 12 during the refresh.
    EXPECT_GT(pompa.Volte(), 12);
    // dbTabelle as it was: open.
    EXPECT_TRUE(DatabaseAperto("dbTabelle"));
    // No temporary copy of the tables database is left behind.
    EXPECT_FALSE(QFileInfo::exists(CartellaTemporanea() + "Tabelle.MDB"));
}

TEST_F(Riferimenti, CopiaFallita_NienteCambia)
{
    // With _TagLoc missing, the copy fails part-way through.
    EseguiSuFile(FileTabelle(), "DROP TABLE _TagLoc");
    const QStringList prima = Stato();
    // Runs once with the reference database open and once with it closed, checking that its state
    // is restored either way.
    for (bool lTabelleAperto : {true, false}) {
        if (lTabelleAperto) {
            ASSERT_TRUE(ApriDatabase(pProgramma, "Tabelle", "dbTabelle"));
        }
        EXPECT_THROW(AggiornaTabelleRiferimento("dbEsercizio"), ErroreDatabase);
        // Tables copied before the failure are rolled back as well.
        EXPECT_EQ(Stato(), prima);
        EXPECT_EQ(DatabaseAperto("dbTabelle"), lTabelleAperto);
        // The failed refresh leaves no transaction open on the year.
        EXPECT_EQ(colDatabase("dbEsercizio").LivelloTransazione(), 0);
        if (lTabelleAperto)
            ChiudiDatabase("dbTabelle");
    }
    // Without the reference database at all.
    QFile::remove(FileTabelle());
    EXPECT_THROW(AggiornaTabelleRiferimento("dbEsercizio"), ErroreDatabase);
    EXPECT_EQ(Stato(), prima);
}

TEST_F(Riferimenti, NellaMigrazioneUnErroreAnnullaTutto)
{
    // Closed so the stamp can be rewritten and the next opening migrates again.
    ChiudiDatabase("dbEsercizio");
    // Stamped 1.1.11 with a cTagCredito row present, so step 1.1.35 deletes that row in the same
    // opening that refreshes.
    EseguiSuFile(Esercizio(), "UPDATE KXVersione SET Versione = '1.1.11';"
                              "INSERT INTO NIUfficiale (CodTagTo, NumeroScheda) VALUES ('" +
                                  QString::fromLatin1(cTagCredito) + "', 20)");
    // With _Fondi missing, the refresh fails after the steps have run.
    EseguiSuFile(FileTabelle(), "DROP TABLE _Fondi");
    const QStringList prima = Stato();
    // The failure in the refresh makes the whole opening throw.
    EXPECT_THROW(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"), ErroreDatabase);
    ChiudiDatabase("dbEsercizio");
    EXPECT_EQ(Stato(), prima);
    // Step 1.1.35 is rolled back with the refresh, and the stamp has not moved.
    EXPECT_EQ(Righe(Esercizio(), QStringLiteral("SELECT count(*) FROM NIUfficiale WHERE CodTagTo = '%1'").arg(cTagCredito)),
              QStringList{"1"});
    EXPECT_EQ(Righe(Esercizio(), "SELECT Versione FROM KXVersione"), QStringList{"1.1.11"});
}

} // namespace
