// Damaged database files: repaired when everything can be read back, reported otherwise.

#include "common/supporto.h"
#include "core/kxSistema.h"
#include "core/kxVersioni.h"
#include "core/schema/Dichiarazioni.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <sqlite3.h>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::RisposteMessaggi;

namespace {

QByteArray Leggi(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString& cFile, const QByteArray& b)
{
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// A file with the Soci register (and its two indexes) holding 200 members, and a table of
// ballast after it.
QString CreaSoci(const CartellaProva& dir, const QString& cNome)
{
    EXPECT_TRUE(ApriCreaMdb(dir.Percorso(), cNome));
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("Soci")));
    sqlite3* db = DatabaseInCostruzione();
    strutture::Esegui(db, "BEGIN");
    for (int i = 1; i <= 200; ++i)
        strutture::Esegui(db, "INSERT INTO Soci (NumeroOrdine, Cognome) VALUES (?1, ?2)", {i, QString("Socio %1").arg(i)});
    strutture::Esegui(db, "CREATE TABLE Zavorra (Testo \"LONGTEXT\")");
    for (int i = 0; i < 300; ++i)
        strutture::Esegui(db, "INSERT INTO Zavorra VALUES (?1)", {QString(200, QChar('a' + i % 26))});
    strutture::Esegui(db, "COMMIT");
    const QString cFile = FileInCostruzione();
    ChiudiMdb();
    return cFile;
}

int PaginaRadice(const QString& cFile, const QString& cOggetto)
{
    sqlite3* db = strutture::Apri(cFile, SQLITE_OPEN_READONLY);
    const int n = strutture::Valore(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", {cOggetto}).toInt();
    strutture::Chiudi(db);
    return n;
}

// Overwrites page n (from 1) with garbage.
void Rovina(const QString& cFile, int nPagina)
{
    QByteArray b = Leggi(cFile);
    const int nDim = 4096;
    ASSERT_GE(b.size(), nPagina * nDim);
    for (int i = 0; i < nDim; ++i)
        b[(nPagina - 1) * nDim + i] = char(0xFF);
    Scrivi(cFile, b);
}

struct CasoDanno {
    const char* cNome;
    std::function<void(const QString&)> danneggia;
    bool lRiparato;
};

void PrintTo(const CasoDanno& c, std::ostream* os) { *os << c.cNome; }

class SchemaRiparazione : public ::testing::TestWithParam<CasoDanno> {};

} // namespace

TEST_P(SchemaRiparazione, RiparatoOSegnalato)
{
    CartellaProva dir;
    RisposteMessaggi messaggi;
    qvtest::OrologioProva orologio;
    const QString cNome = QStringLiteral("Ripara") + GetParam().cNome;
    const QString cFile = CreaSoci(dir, cNome);
    GetParam().danneggia(cFile);
    const QByteArray danneggiato = Leggi(cFile);

    const bool lAperto = ApriCreaMdb(dir.Percorso(), cNome);
    EXPECT_EQ(lAperto, GetParam().lRiparato);
    if (GetParam().lRiparato) {
        ASSERT_NE(DatabaseInCostruzione(), nullptr);
        EXPECT_EQ(messaggi.Quanti(), 0);
        // The damaged file is kept beside the repaired one.
        EXPECT_EQ(Leggi(dir.File(cNome + ".err")), danneggiato);
        ChiudiMdb();
        sqlite3* db = strutture::Apri(cFile, SQLITE_OPEN_READWRITE);
        EXPECT_EQ(strutture::Valore(db, "PRAGMA quick_check").toString(), "ok");
        EXPECT_EQ(strutture::Valore(db, "SELECT count(*) FROM Soci").toInt(), 200);
        EXPECT_EQ(strutture::Valore(db, "SELECT Versione FROM KXVersione").toString(), VersioneProgramma());
        // Indexes and the counter carry on.
        EXPECT_FALSE(strutture::Esegui(db, "INSERT INTO Soci (NumeroOrdine) VALUES (5)"));
        EXPECT_TRUE(strutture::Esegui(db, "INSERT INTO Soci (NumeroOrdine) VALUES (201)"));
        EXPECT_EQ(strutture::Valore(db, "SELECT ID FROM Soci WHERE NumeroOrdine = 201").toInt(), 201);
        strutture::Chiudi(db);

        // A second damage, found by the next day's check, replaces the older .err.
        orologio.Imposta(orologio.Adesso().addDays(1));
        GetParam().danneggia(cFile);
        const QByteArray secondo = Leggi(cFile);
        EXPECT_TRUE(ApriCreaMdb(dir.Percorso(), cNome));
        ChiudiMdb();
        EXPECT_EQ(Leggi(dir.File(cNome + ".err")), secondo);
    } else {
        EXPECT_EQ(DatabaseInCostruzione(), nullptr);
        ASSERT_EQ(messaggi.Quanti(), 1);
        EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio, "Impossibile aprire il file " + dir.Percorso() + cNome
                                                         + ".mdb\nl'archivio potrebbe essere danneggiato!");
        EXPECT_EQ(messaggi.Mostrati()[0].nStile, 16);
        EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, "Errore");
        // The file is left as it was.
        EXPECT_EQ(Leggi(cFile), danneggiato);
        EXPECT_FALSE(QFile::exists(dir.File(cNome + ".err")));
        // No copy is left behind.
        EXPECT_EQ(QDir(dir.Percorso()).entryList(QDir::Files), QStringList{cNome + ".mdb"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Danni, SchemaRiparazione,
    ::testing::Values(
        // Only an index is unreadable: every row is copied, the index rebuilt.
        CasoDanno{"Indice", [](const QString& f) { Rovina(f, PaginaRadice(f, "Soci_idxNumeroOrdine")); }, true},
        // Part of a table is unreadable: a repair would lose rows.
        CasoDanno{"Righe", [](const QString& f) { Rovina(f, int(QFile(f).size() / 4096) - 3); }, false},
        // Cut short: nothing can be read.
        CasoDanno{"Troncato", [](const QString& f) { QFile::resize(f, QFile(f).size() / 2); }, false},
        // Not a database at all.
        CasoDanno{"Spazzatura", [](const QString& f) { Scrivi(f, QByteArray("non sono un archivio\n").repeated(500)); },
                  false}),
    [](const auto& i) { return std::string(i.param.cNome); });

namespace {

QString CreaSociConIndiceRovinato(const CartellaProva& dir, const QString& cNome)
{
    const QString cFile = CreaSoci(dir, cNome);
    Rovina(cFile, PaginaRadice(cFile, "Soci_idxNumeroOrdine"));
    return cFile;
}

} // namespace

TEST(SchemaRiparazione, FilePiantatiNelleCartelleTemporaneeNonContano)
{
    // What another user may plant where a repair once built its copy: never written, never read.
    CartellaProva dir, altro;
    qvtest::VariabileAmbiente tmp("TMPDIR", altro.Percorso());
    RisposteMessaggi messaggi;
    const QString cNome = QStringLiteral("Piantato");
    const QString cFile = CreaSociConIndiceRovinato(dir, cNome);
    const QString vittima = altro.Scrivi("vittima.txt", "della vittima");
    ASSERT_TRUE(QFile::link(vittima, altro.File(cNome + ".mdb")));
    ASSERT_TRUE(QFile::link(vittima, CartellaTemporanea() + cNome + ".mdb"));
    const QFile::Permissions permessi = QFile::permissions(cFile);

    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), cNome));
    EXPECT_EQ(strutture::Valore(DatabaseInCostruzione(), "SELECT count(*) FROM Soci").toInt(), 200);
    ChiudiMdb();
    EXPECT_EQ(Leggi(vittima), "della vittima");
    EXPECT_EQ(QFile::permissions(cFile), permessi);
    EXPECT_EQ(QDir(dir.Percorso()).entryList(QDir::Files), QStringList({cNome + ".err", cNome + ".mdb"}));
}

TEST(SchemaRiparazione, SenzaSpazioLOriginaleRestaAlSuoPosto)
{
    CartellaProva dir;
    RisposteMessaggi messaggi;
    const QString cNome = QStringLiteral("Pieno");
    const QString cFile = CreaSociConIndiceRovinato(dir, cNome);
    const QByteArray danneggiato = Leggi(cFile);
    // The copy cannot grow past 16 KB: the repair fails and leaves everything as it was.
    const int rc = qvtest::InProcessoFiglio([&] { return ApriCreaMdb(dir.Percorso(), cNome) ? 0 : 1; }, 16 * 1024);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(Leggi(cFile), danneggiato);
    EXPECT_EQ(QDir(dir.Percorso()).entryList(QDir::Files), QStringList{cNome + ".mdb"});
}

TEST(SchemaRiparazione, UnaCartellaDiSolaLetturaNonEDanneggiataESiDiceUnaVolta)
{
    CartellaProva dir;
    RisposteMessaggi messaggi;
    const QString cSola = dir.File("dati/");
    ASSERT_TRUE(QDir().mkpath(cSola));
    CreaSoci(dir, "dati/Esistente");
    QFile::setPermissions(dir.Percorso(), QFile::permissions(dir.Percorso()) | QFile::ExeOther | QFile::ReadOther);
    QFile::setPermissions(cSola, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // As another user when run as root: the folder's permissions then hold.
    const int rc = qvtest::InProcessoFiglio([&] {
        int nAperti = 0;
        for (const char* c : {"DatiStudio", "Esistente", "Tabelle"})
            nAperti += ApriCreaMdb(cSola, QString::fromLatin1(c)) ? 1 : 0;
        ChiudiMdb();
        if (nAperti != 0)
            return 1;
        if (messaggi.Quanti() != 1)
            return 10 + messaggi.Quanti();
        const QString m = messaggi.Testi().first();
        if (m.contains("danneggiato"))
            return 2;
        return m.startsWith("Impossibile scrivere nella cartella " + QDir(cSola).absolutePath()) ? 0 : 3;
    }, 0, true);
    EXPECT_EQ(rc, 0);
}

TEST(SchemaRiparazione, IlControlloDellInteroFileSiFaUnaVoltaAlGiorno)
{
    // A damaged index page is seen only by the whole-file check, made on the first opening of a day.
    CartellaProva dir;
    RisposteMessaggi messaggi;
    qvtest::OrologioProva orologio(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    const QString cNome = QStringLiteral("Giornaliero");
    const QString cFile = CreaSoci(dir, cNome);
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), cNome));
    ChiudiMdb();
    Rovina(cFile, PaginaRadice(cFile, "Soci_idxNumeroOrdine"));
    const QByteArray danneggiato = Leggi(cFile);

    // Later the same day the file opens as it is, without a second check.
    orologio.Imposta(QDateTime(QDate(2024, 5, 15), QTime(23, 59)));
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), cNome));
    ChiudiMdb();
    EXPECT_EQ(Leggi(cFile), danneggiato);
    EXPECT_FALSE(QFile::exists(dir.File(cNome + ".err")));

    // The next day's first opening checks it, finds the damage and repairs the file.
    orologio.Imposta(QDateTime(QDate(2024, 5, 16), QTime(0, 1)));
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), cNome));
    ChiudiMdb();
    EXPECT_EQ(Leggi(dir.File(cNome + ".err")), danneggiato);
    sqlite3* db = strutture::Apri(cFile, SQLITE_OPEN_READONLY);
    EXPECT_EQ(strutture::Valore(db, "PRAGMA quick_check").toString(), "ok");
    EXPECT_EQ(strutture::Valore(db, "SELECT count(*) FROM Soci").toInt(), 200);
    strutture::Chiudi(db);
    EXPECT_EQ(messaggi.Quanti(), 0);
}
