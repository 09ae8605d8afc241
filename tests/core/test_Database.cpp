// Named connections: lock marker, compaction at opening, version stamp, names.
#include "test_Database.h"

#include "core/Importo.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxVersioni.h"

#include <QDir>

using namespace qv;
using namespace qvtest;

namespace {

// The fixture opens DatiStudio from its temporary folder. The clock, wait window, event pump,
// message collector and hook replacements it uses come from BaseDati.
class Connessioni : public BaseDati {
protected:
    QString Studio() const { return cartella.File("DatiStudio.mdb"); }

    // A studio database with many rows deleted, so that a compaction makes it smaller.
    void CreaStudioDaCompattare()
    {
        // 2000 rows of 400 hex characters each (200 random bytes) are inserted and all but 10 are
        // deleted. The freed pages stay in the file, so a compaction brings it well under a
        // quarter of its size.
        CreaFile(Studio(), "CREATE TABLE Dati (Testo LONGTEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000)"
                           " INSERT INTO Dati SELECT hex(randomblob(200)) FROM n;"
                           "DELETE FROM Dati WHERE rowid > 10;");
    }

    bool ApriStudio(bool lCompatta = false, bool lCrea = false)
    {
        // The path index is pDati, but the folder passed is the fixture's own. lCrea decides
        // whether a missing file is created, and lCompatta whether a compaction is allowed.
        return ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbDatiStudio"), cartella.Percorso(),
                            lCrea, false, lCompatta);
    }
};

// The clock time when the opening starts, and the seconds the countdown must show first.
struct CasoMarcatore {
    QDateTime inizio;
    int nPrimoConteggio;
};

class MarcatoreAbbandonato : public Connessioni, public ::testing::WithParamInterface<CasoMarcatore> {};

// A marker file present before the opening acts as one left by another workstation. The opening
// counts down, waits about 80 seconds on the test clock, then removes the marker and hides the
// wait window.
TEST_P(MarcatoreAbbandonato, SiAttendeConIlConteggioPoiSiRimuove)
{
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    cartella.Scrivi("DatiStudio.Flag", "Flag\n");
    orologio.Imposta(GetParam().inizio);

    ASSERT_TRUE(ApriStudio());

    const QStringList m = attesa.Messaggi();
    ASSERT_GE(m.size(), 3);
    EXPECT_EQ(m[0], "Attendere prego, Archivio DatiStudio bloccato da altro utente...");
    EXPECT_EQ(m[1], QStringLiteral("Attendere prego (%1s), Archivio DatiStudio bloccato da altro utente...")
                        .arg(GetParam().nPrimoConteggio));
    EXPECT_EQ(m.last(), "Attendere prego (0s), Archivio DatiStudio bloccato da altro utente...");
    // The elapsed time is read from the test clock, so the window of 79000 to 80200 ms costs no
    // real time.
    const qint64 nAtteso = GetParam().inizio.msecsTo(orologio.Adesso());
    EXPECT_GE(nAtteso, 79000);
    EXPECT_LE(nAtteso, 80200);
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.Flag")));
    EXPECT_FALSE(attesa.Visibile());
    EXPECT_GT(pompa.Volte(), 0);
}

// Starting half a second into the last half minute of the day, the first count shows 79 instead of
// 80. The total wait must still fall inside the same window although it crosses midnight.
INSTANTIATE_TEST_SUITE_P(
    Casi, MarcatoreAbbandonato,
    ::testing::Values(CasoMarcatore{QDateTime(QDate(2024, 5, 15), QTime(10, 0, 0)), 80},
                      // Less than 80 seconds before midnight: the wait still ends on time.
                      CasoMarcatore{QDateTime(QDate(2024, 5, 15), QTime(23, 59, 30, 500)), 79}));

// A clock on which the other workstation removes its marker after some seconds.
class OrologioConRimozione : public OrologioProva {
public:
    // m_nDopo is a number of milliseconds: the test passes 30000 and then expects 30 seconds to
    // have passed.
    OrologioConRimozione(QString cFlag, int nDopo) : m_cFlag(std::move(cFlag)), m_nDopo(nDopo) {}
    void Attendi(int n) override
    {
        OrologioProva::Attendi(n);
        // The waits are added up, and once the sum reaches m_nDopo the marker is removed on each
        // later wait; QFile::remove simply fails when the file is already gone.
        m_nTrascorsi += n;
        if (m_nTrascorsi >= m_nDopo)
            QFile::remove(m_cFlag);
    }

private:
    QString m_cFlag;
    int m_nDopo;
    int m_nTrascorsi = 0;
};

TEST_F(Connessioni, MarcatoreTolto_DallAltraPostazioneFineAttesa)
{
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    const QString cFlag = cartella.Scrivi("DatiStudio.Flag", "Flag\n");
    const QDateTime inizio = orologio.Adesso();
    OrologioConRimozione altro(cFlag, 30000);  // installed in place of the fixture's clock

    ASSERT_TRUE(ApriStudio());
    // The wait stops as soon as the marker disappears, at 30 seconds. The last message therefore
    // shows 80 - 30 = 50 seconds left.
    EXPECT_EQ(inizio.secsTo(altro.Adesso()), 30);
    EXPECT_EQ(attesa.Messaggi().last(), "Attendere prego (50s), Archivio DatiStudio bloccato da altro utente...");
}

TEST_F(Connessioni, MarcatoreAbbandonato_PoiLaPropriaCompattazione)
{
    // Once the abandoned marker is gone, this opening takes its own marker and compacts.
    CreaStudioDaCompattare();
    const qint64 nPrima = QFileInfo(Studio()).size();
    cartella.Scrivi("DatiStudio.Flag", "Flag\n");
    ASSERT_TRUE(ApriStudio(true));
    EXPECT_LT(QFileInfo(Studio()).size(), nPrima / 4);
    // The .bak copy is taken before the compaction, and it still reads the 10 remaining rows.
    EXPECT_EQ(Leggi(cartella.File("DatiStudio.bak"), "SELECT COUNT(*) FROM Dati"), "10");
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.Flag")));
    // A last count of 0s shows that the whole countdown ran before the compaction.
    EXPECT_EQ(attesa.Messaggi().last(), "Attendere prego (0s), Archivio DatiStudio bloccato da altro utente...");
}

TEST_F(Connessioni, SenzaMarcatoreNessunaAttesa)
{
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    ASSERT_TRUE(ApriStudio());
    EXPECT_TRUE(attesa.Messaggi().isEmpty());
    // With no marker the clock is never asked to wait.
    EXPECT_EQ(orologio.Attese(), 0);
}

// Whether to compact at opening depends on how the date of DatiStudio.bak compares with the date
// of the studio file. Here both are set to the same day, one hour apart.
TEST_F(Connessioni, CompattazioneSecondoLaDataDellaCopia)
{
    CreaStudioDaCompattare();
    const QString cBak = cartella.File("DatiStudio.bak");
    QFile::copy(Studio(), cBak);
    const QDateTime dStudio = QDateTime(QDate::currentDate(), QTime(8, 0));
    ImpostaDataFile(Studio(), dStudio);
    ImpostaDataFile(cBak, QDateTime(QDate::currentDate(), QTime(7, 0)));
    const qint64 nPrima = QFileInfo(Studio()).size();

    // Same date: no compaction.
    ASSERT_TRUE(ApriStudio(true));
    // Closing first makes the second ApriStudio a real opening; an already-open name is reused
    // without its checks, as NomeGiaApertoRiusato shows.
    ChiudiDatabase("dbDatiStudio");
    EXPECT_EQ(QFileInfo(Studio()).size(), nPrima);
    EXPECT_EQ(DataFile(cBak), QDateTime(QDate::currentDate(), QTime(7, 0)));

    // The copy is of another day: compaction, and the copy takes the file's previous date.
    ImpostaDataFile(cBak, dStudio.addDays(-3));
    // The studio file's date is read before the compaction so it can be compared with the date the
    // copy receives.
    const QDateTime dPrecedente = DataFile(Studio());
    ASSERT_TRUE(ApriStudio(true));
    EXPECT_LT(QFileInfo(Studio()).size(), nPrima / 4);
    // The dates are compared in whole seconds, because file times may not keep milliseconds.
    EXPECT_EQ(DataFile(cBak).toSecsSinceEpoch(), dPrecedente.toSecsSinceEpoch());
    EXPECT_EQ(Leggi(cBak, "SELECT COUNT(*) FROM Dati"), "10");
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.Flag")));
    // DatiStudio.mdb_ is the compaction's work file; it must be gone, along with the marker this
    // opening took.
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb_")));
    EXPECT_EQ(Leggi(Studio(), "SELECT COUNT(*) FROM Dati"), "10");
}

TEST_F(Connessioni, CompattazioneSoloSePermessa)
{
    CreaStudioDaCompattare();
    const qint64 nPrima = QFileInfo(Studio()).size();
    // With lCompatta false the file keeps its size and no copy is made, however much free space it
    // holds.
    ASSERT_TRUE(ApriStudio(false));
    EXPECT_EQ(QFileInfo(Studio()).size(), nPrima);
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.bak")));
}

// The other workstation: whenever events run, it holds its marker.
class PompaAltraPostazione : public PompaProva {
public:
    // m_c is the marker path that this pump recreates each time events are let through, whenever
    // it is missing.
    explicit PompaAltraPostazione(QString c) : m_c(std::move(c)) {}
    void LasciaPassareEventi() override
    {
        PompaProva::LasciaPassareEventi();
        QFile f(m_c);
        if (!QFileInfo::exists(m_c) && f.open(QIODevice::WriteOnly))
            f.write("Flag\n");
    }

private:
    QString m_c;
};

TEST_F(Connessioni, MarcatoreDellAltraPostazioneMaiRimossoDaChiNonLHaCreato)
{
    // The marker is removed after the wait, then taken again by the other workstation before
    // this one compacts: this opening does not compact and leaves the other's marker alone.
    CreaStudioDaCompattare();
    const qint64 nPrima = QFileInfo(Studio()).size();
    const QString cFlag = cartella.Scrivi("DatiStudio.Flag", "Flag\n");
    {
        PompaAltraPostazione altra(cFlag);
        // The braces limit the other workstation to the opening itself. Its pump puts the marker
        // back after this opening's wait, so the opening must give up compacting.
        ASSERT_TRUE(ApriStudio(true));
    }
    EXPECT_EQ(QFileInfo(Studio()).size(), nPrima);
    // The marker now belongs to the other workstation and must still exist.
    EXPECT_TRUE(QFileInfo::exists(cFlag));
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.bak")));
}

TEST_F(Connessioni, AvanzoDiCompattazioneRimosso)
{
    // A DatiStudio.mdb_ left by an interrupted compaction is deleted by the next opening, even
    // without lCompatta.
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    cartella.Scrivi("DatiStudio.mdb_", "resto");
    ASSERT_TRUE(ApriStudio());
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb_")));
}

struct CasoVersione {
    // When cCreazione is nullptr, the test opens with lCrea set to true.
    const char* cCreazione;      // statements before the opening (nullptr: the file is created by the opening)
    // The value "-1" stands for VersionePrecedente().
    QString cAttesaDalHook;      // stamp handed to the migrations
    // An empty value means VersioneProgramma().
    QString cDopo;               // stamp afterwards
};

QString VersionePrecedente()
{
    // The running version "a.b.c" is split at the dots and its third part lowered by one: "2.3.10"
    // gives "2.3.9". This needs at least three parts.
    const QStringList p = VersioneProgramma().split(u'.');
    return QStringLiteral("%1.%2.%3").arg(p[0], p[1]).arg(p[2].toInt() - 1);
}

class Timbro : public Connessioni, public ::testing::WithParamInterface<CasoVersione> {};

TEST_P(Timbro, MigrazioniPoiTimbroDelProgramma)
{
    const CasoVersione& c = GetParam();
    if (c.cCreazione)
        CreaFile(Studio(), c.cCreazione);
    QStringList chiamate;
    // The hook records each call as "connection|version" and checks that the file still holds that
    // version while the migrations run.
    ripristini.Sostituisci(ImpostaAggiornaStrutturaVersione, [&](const QString& cNome, QString& cVersione) {
        chiamate << cNome + u'|' + cVersione;
        // The stamp is not raised before the migrations have run.
        EXPECT_EQ(Leggi(Studio(), "SELECT Versione FROM KXVersione"), cVersione);
    });
    ASSERT_TRUE(ApriStudio(false, c.cCreazione == nullptr));
    const QString cAtteso = c.cAttesaDalHook == u"-1" ? VersionePrecedente() : c.cAttesaDalHook;
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("dbDatiStudio|") + cAtteso});
    const QString cDopo = c.cDopo.isEmpty() ? VersioneProgramma() : c.cDopo;
    EXPECT_EQ(Leggi(Studio(), "SELECT Versione FROM KXVersione"), cDopo);
    // The stamp table must end with exactly one row, including for an empty table or a new file.
    EXPECT_EQ(Leggi(Studio(), "SELECT COUNT(*) FROM KXVersione"), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Timbro,
    ::testing::Values(
        // A new database: the table with "0.0.0", every migration, then the running stamp.
        CasoVersione{nullptr, "0.0.0", ""},
        // A file without the table.
        CasoVersione{"CREATE TABLE T (A TEXT(5))", "0.0.0", ""},
        // An older stamp is raised.
        CasoVersione{"CREATE TABLE KXVersione (Versione TEXT(20)); INSERT INTO KXVersione VALUES ('1.0.90')", "1.0.90", ""},
        // A newer stamp is left alone.
        CasoVersione{"CREATE TABLE KXVersione (Versione TEXT(20)); INSERT INTO KXVersione VALUES ('99.1.1')", "99.1.1",
                     "99.1.1"},
        // An empty table: the running version less one revision.
        CasoVersione{"CREATE TABLE KXVersione (Versione TEXT(20))", "-1", ""}));

TEST_F(Connessioni, MigrazioneFallita_TimbroNonAlzato)
{
    CreaFile(Studio(), "CREATE TABLE KXVersione (Versione TEXT(20)); INSERT INTO KXVersione VALUES ('1.0.1')");
    // When a migration throws, the exception passes out of ApriDatabase, the old stamp stays, and
    // the connection stays open.
    ripristini.Sostituisci(ImpostaAggiornaStrutturaVersione, [](const QString&, QString&) { throw ErroreDatabase(1, "passo fallito"); });
    EXPECT_THROW(ApriStudio(), ErroreDatabase);
    EXPECT_EQ(Leggi(Studio(), "SELECT Versione FROM KXVersione"), "1.0.1");
    EXPECT_TRUE(DatabaseAperto("dbDatiStudio"));
}

// The hook count of 2 covers the two first openings only. Reopening the open name, even in another
// case, runs no migrations and does not wait on the marker, and it makes that connection current.
TEST_F(Connessioni, NomeGiaApertoRiusato)
{
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    CreaFile(cartella.File("Tabelle.mdb"), "CREATE TABLE U (A TEXT(5))");
    int nChiamate = 0;
    ripristini.Sostituisci(ImpostaAggiornaStrutturaVersione, [&](const QString&, QString&) { ++nChiamate; });
    ASSERT_TRUE(ApriStudio());
    ASSERT_TRUE(ApriDatabase(0, "Tabelle", "dbTabelle", cartella.Percorso()));
    EXPECT_EQ(DatabaseCorrente(), "dbTabelle");
    cartella.Scrivi("DatiStudio.Flag", "Flag\n");  // no wait for a name already open
    EXPECT_TRUE(ApriDatabase(0, "DatiStudio", "DBDATISTUDIO", cartella.Percorso()));
    EXPECT_EQ(DatabaseCorrente(), "DBDATISTUDIO");
    EXPECT_EQ(nChiamate, 2);
    EXPECT_TRUE(attesa.Messaggi().isEmpty());
    // The list of open connections keeps the case each name had at its first opening.
    EXPECT_EQ(DatabaseAperti(), (QStringList{"dbDatiStudio", "dbTabelle"}));
}

TEST_F(Connessioni, ApertureFallite)
{
    // Missing file without creation: false, no message, nothing changes.
    CreaFile(cartella.File("Tabelle.mdb"), "CREATE TABLE U (A TEXT(5))");
    ASSERT_TRUE(ApriDatabase(0, "Tabelle", "dbTabelle", cartella.Percorso()));
    // Without lCrea a missing file gives false silently: no message, no file, and the current
    // connection is kept.
    EXPECT_FALSE(ApriStudio());
    EXPECT_EQ(messaggi.Quanti(), 0);
    EXPECT_EQ(DatabaseCorrente(), "dbTabelle");
    EXPECT_FALSE(DatabaseAperto("dbDatiStudio"));
    EXPECT_FALSE(QFileInfo::exists(Studio()));

    // A file that is no database is never overwritten by a creation.
    cartella.Scrivi("DatiStudio.mdb", "non sono un database, ma dati da non perdere");
    // A creation over a file that is not a database fails with one message and leaves the file's
    // bytes as they were.
    EXPECT_FALSE(ApriStudio(false, true));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].startsWith(
        QStringLiteral("Errore nella creazione del database '%1DatiStudio'\nErrore ").arg(cartella.Percorso())));
    QFile f(Studio());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "non sono un database, ma dati da non perdere");

    // A folder that does not exist.
    EXPECT_FALSE(ApriDatabase(0, "DatiStudio", "dbAltro", cartella.File("manca/"), true));
    EXPECT_EQ(messaggi.Quanti(), 2);
    EXPECT_EQ(DatabaseCorrente(), "dbTabelle");
}

TEST_F(Connessioni, NomiDiFileSenzaRiguardoAlleMaiuscole)
{
    CreaFile(cartella.File("DATISTUDIO.MDB"), "CREATE TABLE T (A TEXT(5)); INSERT INTO T VALUES ('x')");
    ASSERT_TRUE(ApriStudio());
    // Files are found regardless of case, and FileDatabase reports the name as it exists on disk.
    EXPECT_EQ(FileDatabase("dbDatiStudio"), cartella.File("DATISTUDIO.MDB"));
    EXPECT_FALSE(QFileInfo::exists(Studio()));

    // A name with ".USR" is taken without an added extension.
    CreaFile(cartella.File("Utente.USR"), "CREATE TABLE T (A TEXT(5))");
    // With an empty connection name, the file name "Utente.USR" is also the connection name.
    ASSERT_TRUE(ApriDatabase(0, "Utente.USR", "", cartella.Percorso()));
    EXPECT_EQ(FileDatabase("Utente.USR"), cartella.File("Utente.USR"));
}

TEST_F(Connessioni, PercorsoDallaTabellaDeiPercorsi)
{
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    // Percorso returns the previous entry for pDati, which lets the test put it back at the end.
    const QString cPrima = Percorso(pDati, cartella.Percorso());
    // Without a folder argument, the folder is taken from the path table entry that was just set.
    EXPECT_TRUE(ApriDatabase(pDati, "DatiStudio"));
    EXPECT_TRUE(DatabaseAperto("DatiStudio"));
    // A negative path index throws std::out_of_range.
    EXPECT_THROW(ApriDatabase(-1, "DatiStudio", "x"), std::out_of_range);
    if (!cPrima.isEmpty())
        Percorso(pDati, cPrima);
}

TEST_F(Connessioni, ChiusuraEConnessioneCorrente)
{
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    ASSERT_TRUE(ApriStudio());
    // Closing a name that is not open throws; closing matches names regardless of case.
    EXPECT_THROW(ChiudiDatabase("dbNonAperto"), ErroreDatabase);
    ChiudiDatabase("DBDATISTUDIO");
    EXPECT_FALSE(DatabaseAperto("dbDatiStudio"));
    EXPECT_EQ(DatabaseCorrente(), "");
    // The transaction calls with an empty name use the current connection: there is none.
    EXPECT_THROW(IniziaTransazione(), ErroreDatabase);
    // colDatabase throws for a name that has been closed.
    EXPECT_THROW(colDatabase("dbDatiStudio"), ErroreDatabase);
}

TEST_F(Connessioni, ChiusuraConCompattazione)
{
    CreaStudioDaCompattare();
    const qint64 nPrima = QFileInfo(Studio()).size();
    ASSERT_TRUE(ApriStudio());
    // Compacting at closing keeps its copy as DatiStudio.mdb.bak, not the DatiStudio.bak used at
    // opening.
    ChiudiDatabase("dbDatiStudio", true);
    EXPECT_LT(QFileInfo(Studio()).size(), nPrima / 4);
    EXPECT_EQ(Leggi(cartella.File("DatiStudio.mdb.bak"), "SELECT COUNT(*) FROM Dati"), "10");
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb_")));
}

TEST_F(Connessioni, EseguiSQLConParametriESequenze)
{
    ASSERT_TRUE(ApriStudio(false, true));
    EseguiSQL("dbDatiStudio", "CREATE TABLE T (Codice TEXT(10) COLLATE NOCASE, Importo CURRENCY);"
                              "CREATE INDEX T_Codice ON T (Codice);");
    // Values are bound as parameters, so the quote and semicolon are stored as text. The amount
    // "1,5" is stored as 15000, and the call returns 1 changed row.
    EXPECT_EQ(EseguiSQL("dbDatiStudio", "INSERT INTO T VALUES (?, ?)", QVariantList{"A'1; DROP TABLE T", QVariant::fromValue(Importo::DaTesto("1,5").value())}), 1);
    EXPECT_EQ(Leggi(Studio(), "SELECT Codice || '|' || Importo FROM T"), "A'1; DROP TABLE T|15000");
    // A failing statement throws ErroreDatabase but leaves the connection open.
    EXPECT_THROW(EseguiSQL("dbDatiStudio", "INSERT INTO Manca VALUES (1)"), ErroreDatabase);
    EXPECT_TRUE(colDatabase("dbDatiStudio").Aperta());
}

} // namespace
