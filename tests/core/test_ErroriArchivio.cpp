// Errors of the engine as the user reads them: an Italian text for each kind, the engine's own
// English text never shown; a file locked by another user is in use, never damaged.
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
        {SQLITE_BUSY, "database is locked", "archivio in uso da un altro utente"},
        {SQLITE_LOCKED, "database table is locked", "archivio in uso da un altro utente"},
        {SQLITE_READONLY, "attempt to write a readonly database", "l'archivio è di sola lettura"},
        {SQLITE_FULL, "database or disk is full", "spazio su disco esaurito"},
        {SQLITE_NOTADB, "file is not a database", "il file non è un archivio del programma"},
        {SQLITE_CORRUPT, "database disk image is malformed", "l'archivio potrebbe essere danneggiato"},
        // The names of the user's own tables and fields are kept, the engine's words are not.
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: Voci.Codice", "il dato è già presente nell'archivio (Voci.Codice)"},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: Voci.Codice",
         "il dato non rispetta i vincoli dell'archivio (Voci.Codice)"},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", "il dato non rispetta i vincoli dell'archivio"},
        // A trigger of the schema speaks for itself.
        {SQLITE_CONSTRAINT_TRIGGER, "Manca la voce collegata", "il dato non rispetta i vincoli dell'archivio (Manca la voce collegata)"},
        {SQLITE_ERROR, "no such table: Manca", "tabella mancante nell'archivio (Manca)"},
        {SQLITE_ERROR, "no such table: main.Manca", "tabella mancante nell'archivio (Manca)"},
        {SQLITE_ERROR, "no such column: Manca", "campo mancante nell'archivio (Manca)"},
        {SQLITE_IOERR_WRITE, "disk I/O error", "errore di lettura o scrittura sul disco"},
        {SQLITE_CANTOPEN, "unable to open database file", "impossibile aprire il file dell'archivio"},
        {SQLITE_ERROR, "near \"SELEC\": syntax error", "istruzione non valida per l'archivio"},
        {SQLITE_ERROR, "no such function: strana", "errore dell'archivio"},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(DescrizioneErroreMotore(k.nCodice, QString::fromUtf8(k.cMotore)), QString::fromUtf8(k.cAtteso)) << k.cMotore;
}

TEST(ErroriArchivio, NessunCodiceDelMotoreMostraIlSuoTestoInglese)
{
    // Every primary result code, and every extended one the engine names, with the engine's own
    // text for it: the description is Italian and carries none of the engine's words.
    QList<int> codici;
    for (int n = 1; n <= SQLITE_WARNING; ++n)
        codici << n;
    codici << SQLITE_ROW << SQLITE_DONE << SQLITE_IOERR_SHORT_READ << SQLITE_BUSY_SNAPSHOT << SQLITE_CANTOPEN_ISDIR
           << SQLITE_CORRUPT_INDEX << SQLITE_READONLY_DBMOVED << SQLITE_CONSTRAINT_CHECK << SQLITE_ABORT_ROLLBACK;
    const QStringList inglesi = {QStringLiteral("database"), QStringLiteral("unable"), QStringLiteral("attempt"),
                                 QStringLiteral("failed"),   QStringLiteral("locked"), QStringLiteral("such"),
                                 QStringLiteral(" is "),     QStringLiteral(" not ")};
    for (const int n : codici) {
        const QString cMotore = QString::fromUtf8(sqlite3_errstr(n));
        const QString c = DescrizioneErroreMotore(n, cMotore);
        SCOPED_TRACE(n);
        EXPECT_FALSE(c.isEmpty());
        EXPECT_FALSE(c.contains(cMotore, Qt::CaseInsensitive)) << c.toStdString();
        for (const QString& w : inglesi)
            EXPECT_FALSE(c.contains(w, Qt::CaseInsensitive)) << c.toStdString();
    }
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
              "il dato è già presente nell'archivio (Voci.Codice)");
    EXPECT_EQ(descrizione([] { LeggiRighe(DB_ESERCIZIO, "SELECT * FROM Manca"); }),
              "tabella mancante nell'archivio (Manca)");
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
