// Errors of the engine as the user reads them: an Italian text for each kind, the engine's own
// text kept in brackets; a file locked by another user is in use, never damaged.
#include "test_Database.h"

#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/schema/MotoreStrutture.h"

#include <sqlite3.h>

using namespace qv;
using namespace qvtest;

namespace {

TEST(ErroriArchivio, OgniTipoHaIlSuoTestoItaliano)
{
    struct Caso {
        int nCodice;
        const char* cMotore;
        const char* cAtteso;
    };
    const Caso casi[] = {
        {SQLITE_BUSY, "database is locked", "archivio in uso da un altro utente (database is locked)"},
        {SQLITE_LOCKED, "database table is locked", "archivio in uso da un altro utente (database table is locked)"},
        {SQLITE_READONLY, "attempt to write a readonly database",
         "l'archivio è di sola lettura (attempt to write a readonly database)"},
        {SQLITE_FULL, "database or disk is full", "spazio su disco esaurito (database or disk is full)"},
        {SQLITE_NOTADB, "file is not a database", "il file non è un archivio del programma (file is not a database)"},
        {SQLITE_CORRUPT, "database disk image is malformed",
         "l'archivio potrebbe essere danneggiato (database disk image is malformed)"},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: Voci.Codice",
         "il dato è già presente nell'archivio (UNIQUE constraint failed: Voci.Codice)"},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: Voci.Codice",
         "il dato non rispetta i vincoli dell'archivio (NOT NULL constraint failed: Voci.Codice)"},
        {SQLITE_ERROR, "no such table: Manca", "tabella mancante nell'archivio (no such table: Manca)"},
        {SQLITE_ERROR, "no such column: Manca", "campo mancante nell'archivio (no such column: Manca)"},
        {SQLITE_IOERR_WRITE, "disk I/O error", "errore di lettura o scrittura sul disco (disk I/O error)"},
        {SQLITE_CANTOPEN, "unable to open database file",
         "impossibile aprire il file dell'archivio (unable to open database file)"},
        {SQLITE_ERROR, "near \"SELEC\": syntax error", "errore dell'archivio (near \"SELEC\": syntax error)"},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(DescrizioneErroreMotore(k.nCodice, QString::fromUtf8(k.cMotore)), QString::fromUtf8(k.cAtteso)) << k.cMotore;
}

class ArchivioBloccato : public BaseDati {
protected:
    void SetUp() override
    {
        CreaFile(File(), "CREATE TABLE KXVersione (Versione TEXT(20));"
                         "CREATE TABLE Voci (ID INTEGER PRIMARY KEY, Codice TEXT(5) NOT NULL UNIQUE);"
                         "INSERT INTO Voci (Codice) VALUES ('A');");
        ASSERT_TRUE(ApriDatabase(0, "Esercizio2015", DB_ESERCIZIO, cartella.Percorso()));
    }
    QString File() const { return cartella.File("Esercizio2015.mdb"); }

    // Another user's connection, writing.
    struct AltroUtente {
        sqlite3* db = nullptr;
        explicit AltroUtente(const QString& cFile, const char* cBlocco)
        {
            sqlite3_open_v2(QFile::encodeName(cFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db, cBlocco, nullptr, nullptr, nullptr);
        }
        ~AltroUtente()
        {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    };
};

TEST_F(ArchivioBloccato, ErroriRealiDelMotore)
{
    auto descrizione = [](const auto& f) {
        try {
            f();
        } catch (const ErroreDatabase& e) {
            return e.Descrizione();
        }
        return QString();
    };
    EXPECT_EQ(descrizione([] { EseguiSQL(DB_ESERCIZIO, "INSERT INTO Voci (Codice) VALUES ('A')"); }),
              "il dato è già presente nell'archivio (UNIQUE constraint failed: Voci.Codice)");
    EXPECT_EQ(descrizione([] { LeggiRighe(DB_ESERCIZIO, "SELECT * FROM Manca"); }),
              "tabella mancante nell'archivio (no such table: Manca)");
}

TEST_F(ArchivioBloccato, SalvataggioCheAttendeEPoiDiceArchivioInUso)
{
    // The other user holds the file for longer than the wait: the save fails at its start, says
    // why, and writes nothing.
    AltroUtente altro(File(), "BEGIN EXCLUSIVE");
    QString c;
    try {
        Transazione t(DB_ESERCIZIO);
        EseguiSQL(DB_ESERCIZIO, "INSERT INTO Voci (Codice) VALUES ('B')");
        t.Conferma();
    } catch (const ErroreDatabase& e) {
        c = e.Descrizione();
    }
    EXPECT_TRUE(c.startsWith("archivio in uso da un altro utente")) << c.toStdString();
    EXPECT_GE(orologio.Attese(), nAttesaOccupato / nPassoAttesa);  // it waited the whole limit first
}

TEST_F(ArchivioBloccato, FileInUsoMaiDettoDanneggiato)
{
    ChiudiDatabase(DB_ESERCIZIO);
    {
        AltroUtente altro(File(), "BEGIN EXCLUSIVE");
        EXPECT_FALSE(ApriCreaMdb(cartella.Percorso(), QStringLiteral("Esercizio2015")));
        ASSERT_EQ(messaggi.Quanti(), 1);
        EXPECT_TRUE(messaggi.Testi()[0].contains("archivio in uso da un altro utente")) << messaggi.Testi()[0].toStdString();
        EXPECT_FALSE(messaggi.Testi()[0].contains("danneggiato"));
    }
    // Released, the same file opens.
    EXPECT_TRUE(ApriCreaMdb(cartella.Percorso(), QStringLiteral("Esercizio2015")));
    ChiudiMdb();
    EXPECT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(Leggi(File(), "SELECT count(*) FROM Voci"), "1");
}

} // namespace
