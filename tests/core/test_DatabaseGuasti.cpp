// Named connections under faults: empty and foreign files, locks, abandoned markers, no room
// left, folders that cannot be written.
#include "test_Database.h"

#include "core/kxGestioneStringhe.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

class Guasti : public BaseDati {
protected:
    QString Studio() const { return cartella.File("DatiStudio.mdb"); }
    QString Bak() const { return cartella.File("DatiStudio.bak"); }

    bool ApriStudio(bool lCompatta = false, bool lCrea = false)
    {
        return ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbDatiStudio"), cartella.Percorso(),
                            lCrea, false, lCompatta);
    }

    // A backup of yesterday with 20,000 rows, so that a compaction is due today.
    void CreaBakBuono()
    {
        CreaFile(Bak(), "CREATE TABLE KXVersione (Versione TEXT(20)); CREATE TABLE Dati (N LONG);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000)"
                        " INSERT INTO Dati SELECT i FROM n;");
        ImpostaDataFile(Bak(), QDateTime::currentDateTime().addDays(-1));
    }
};

// A clock on which something happens after some waiting.
class OrologioConEvento : public OrologioProva {
public:
    OrologioConEvento(int nDopo, std::function<void()> evento) : m_nDopo(nDopo), m_evento(std::move(evento)) {}
    void Attendi(int n) override
    {
        OrologioProva::Attendi(n);
        m_nTrascorsi += n;
        if (m_evento && m_nTrascorsi >= m_nDopo)
            std::exchange(m_evento, nullptr)();
    }

private:
    int m_nDopo;
    std::function<void()> m_evento;
    int m_nTrascorsi = 0;
};

// A raw connection of another user holding the file locked.
class Blocco {
public:
    explicit Blocco(const QString& cFile)
    {
        sqlite3_open_v2(QFile::encodeName(cFile).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        m_lPreso = sqlite3_exec(m_db, "BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS Altro (A);", nullptr, nullptr, nullptr)
                   == SQLITE_OK;
    }
    ~Blocco() { Rilascia(); sqlite3_close(m_db); }
    bool Preso() const { return m_lPreso; }
    void Rilascia()
    {
        if (std::exchange(m_lPreso, false))
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* m_db = nullptr;
    bool m_lPreso = false;
};

} // namespace

TEST_F(Guasti, UnFileVuotoNonSiApreENonCancellaLaCopia)
{
    CreaBakBuono();
    for (const QByteArray& contenuto : {QByteArray(), QByteArray()}) {
        cartella.Scrivi("DatiStudio.mdb", contenuto);
        EXPECT_FALSE(ApriStudio(true));
        EXPECT_FALSE(DatabaseAperto(QStringLiteral("dbDatiStudio")));
        EXPECT_EQ(QFileInfo(Studio()).size(), 0);
        EXPECT_EQ(Leggi(Bak(), "SELECT COUNT(*) FROM Dati"), "20000");
    }
    // An empty database made by the engine is no archive of ours either.
    QFile::remove(Studio());
    CreaFile(Studio(), "PRAGMA user_version = 1");
    EXPECT_FALSE(ApriStudio(true));
    EXPECT_EQ(Leggi(Bak(), "SELECT COUNT(*) FROM Dati"), "20000");
}

TEST_F(Guasti, LaCopiaSiSostituisceSoloConUnaCheHaLeStesseTabelle)
{
    CreaBakBuono();
    // A file that lost a table of its backup opens, but its compaction keeps the old backup.
    CreaFile(Studio(), "CREATE TABLE KXVersione (Versione TEXT(20))");
    ASSERT_TRUE(ApriStudio(true));
    ChiudiDatabase(QStringLiteral("dbDatiStudio"));
    EXPECT_EQ(Leggi(Bak(), "SELECT COUNT(*) FROM Dati"), "20000");
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb_")));

    // With every table of the backup, the compaction goes on as usual.
    CreaFile(Studio(), "CREATE TABLE Dati (N LONG); INSERT INTO Dati VALUES (7)");
    ASSERT_TRUE(ApriStudio(true));
    ChiudiDatabase(QStringLiteral("dbDatiStudio"));
    EXPECT_EQ(Leggi(Bak(), "SELECT COUNT(*) FROM Dati"), "1");
}

TEST_F(Guasti, UnArchivioBloccatoSiAttendeESiSpiega)
{
    CreaFile(Studio(), "CREATE TABLE KXVersione (Versione TEXT(20)); INSERT INTO KXVersione VALUES ('1.0.1')");
    {
        // Released while the opening waits: the opening goes on.
        Blocco altro(Studio());
        ASSERT_TRUE(altro.Preso());
        OrologioConEvento attesa(1500, [&] { altro.Rilascia(); });
        EXPECT_TRUE(ApriStudio());
        EXPECT_GE(attesa.Attese(), 1);
        ChiudiDatabase(QStringLiteral("dbDatiStudio"));
    }
    {
        // Held for good: the opening gives up after the wait and says why.
        Blocco altro(Studio());
        ASSERT_TRUE(altro.Preso());
        OrologioProva attesa;
        const QDateTime inizio = attesa.Adesso();
        EXPECT_FALSE(ApriStudio(false, true));
        EXPECT_GE(inizio.msecsTo(attesa.Adesso()), nAttesaOccupato - 100);
        ASSERT_EQ(messaggi.Quanti(), 1);
        const QString m = messaggi.Testi().first();
        EXPECT_TRUE(m.contains("bloccato da un altro utente")) << m.toStdString();
        EXPECT_FALSE(m.contains("non è un database")) << m.toStdString();
    }
}

TEST_F(Guasti, FileNonDatabaseECartellaNonScrivibileSiDistinguono)
{
    cartella.Scrivi("DatiStudio.mdb", QByteArray(4096, 'x'));
    EXPECT_FALSE(ApriStudio(false, true));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().first().contains("non è un database")) << messaggi.Testi().first().toStdString();

    // A read-only folder, as another user sees it.
    const QString cSola = cartella.File("sola/");
    ASSERT_TRUE(QDir().mkpath(cSola));
    QFile::setPermissions(cartella.Percorso(), QFile::permissions(cartella.Percorso()) | QFile::ExeOther | QFile::ReadOther);
    QFile::setPermissions(cSola, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const int rc = InProcessoFiglio([&] {
        if (ApriDatabase(pDati, QStringLiteral("DatiStudio"), QString(), cSola, true))
            return 1;
        if (messaggi.Quanti() != 2)
            return 2;
        const QString m = messaggi.Testi().last();
        return m.contains(QStringLiteral("impossibile scrivere nella cartella ") + QDir(cSola).absolutePath()) ? 0 : 3;
    }, 0, true);
    EXPECT_EQ(rc, 0);
}

TEST_F(Guasti, MarcatoreDiUnProcessoFinitoNonSiAttende)
{
    CreaFile(Studio(), "CREATE TABLE T (A TEXT(5))");
    const pid_t morto = ::fork();
    if (morto == 0)
        ::_exit(0);
    ASSERT_GT(morto, 0);
    ::waitpid(morto, nullptr, 0);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    struct Caso {
        QByteArray contenuto;
        bool lAttesa;
    };
    const QList<Caso> casi = {
        {"Flag\n" + host + "\n" + QByteArray::number(morto) + "\n", false},
        // Still running here, or on another workstation, or of an older version: waited for.
        {"Flag\n" + host + "\n" + QByteArray::number(QCoreApplication::applicationPid()) + "\n", true},
        {"Flag\naltra-postazione\n" + QByteArray::number(morto) + "\n", true},
        {"Flag\n", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.contenuto.toStdString());
        cartella.Scrivi("DatiStudio.Flag", c.contenuto);
        const QDateTime inizio = orologio.Adesso();
        ASSERT_TRUE(ApriStudio());
        ChiudiDatabase(QStringLiteral("dbDatiStudio"));
        EXPECT_EQ(inizio.secsTo(orologio.Adesso()) >= 79, c.lAttesa);
        EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.Flag")));
    }
}

TEST_F(Guasti, LaCompattazioneSenzaSpazioNonLasciaNulla)
{
    // Too little room for the copy, then room for the copy but not for compacting in place.
    for (const qint64 nLimite : {qint64(4096), qint64(64 * 1024)}) {
        SCOPED_TRACE(nLimite);
        for (const QString& f : QDir(cartella.Percorso()).entryList(QDir::Files))
            QFile::remove(cartella.File(f));
        CreaFile(Studio(), "CREATE TABLE KXVersione (Versione TEXT(20)); CREATE TABLE Dati (Testo LONGTEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000)"
                           " INSERT INTO Dati SELECT hex(randomblob(200)) FROM n;"
                           "DELETE FROM Dati WHERE rowid > 10;");
        const QString cDati = Leggi(Studio(), "SELECT group_concat(Testo) FROM Dati");
        const qint64 nPrima = QFileInfo(Studio()).size();
        ASSERT_GT(nPrima, nLimite);
        const int rc = InProcessoFiglio([&] { return ApriStudio(true) ? 0 : 1; }, nLimite);
        EXPECT_GE(rc, 0);
        EXPECT_EQ(Leggi(Studio(), "SELECT group_concat(Testo) FROM Dati"), cDati);
        EXPECT_EQ(Leggi(Studio(), "PRAGMA quick_check"), "ok");
        EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb-journal")));
        EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb_")));
        EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb_-journal")));
        EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.Flag")));
        if (QFileInfo::exists(Bak())) {
            EXPECT_EQ(Leggi(Bak(), "SELECT group_concat(Testo) FROM Dati"), cDati);
        }
    }
}

TEST_F(Guasti, UnFileDanneggiatoNonSostituisceLaCopia)
{
    CreaBakBuono();
    // A file whose index page is garbage: its tables still read, the whole-file check fails.
    CreaFile(Studio(), "CREATE TABLE KXVersione (Versione TEXT(20)); CREATE TABLE Dati (N LONG);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000)"
                       " INSERT INTO Dati SELECT i FROM n; CREATE INDEX Dati_N ON Dati (N);");
    const int nPagina = Leggi(Studio(), "SELECT rootpage FROM sqlite_master WHERE name = 'Dati_N'").toInt();
    const int nDim = Leggi(Studio(), "PRAGMA page_size").toInt();
    ASSERT_GT(nPagina, 1);
    {
        QFile f(Studio());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(nPagina - 1) * nDim));
        f.write(QByteArray(nDim, char(0xFF)));
    }
    ASSERT_NE(Leggi(Studio(), "PRAGMA quick_check"), "ok");

    // The compaction due today keeps yesterday's sound backup and leaves no copy behind.
    if (ApriStudio(true))
        ChiudiDatabase(QStringLiteral("dbDatiStudio"));
    EXPECT_EQ(Leggi(Bak(), "SELECT COUNT(*) FROM Dati"), "20000");
    EXPECT_FALSE(QFileInfo::exists(cartella.File("DatiStudio.mdb_")));
}
