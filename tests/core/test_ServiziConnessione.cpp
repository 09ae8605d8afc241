// What code outside the data layer asks of a connection instead of taking its engine handle:
// does a table exist, attach another file, run a script, why a statement does not compile.
#include "test_Database.h"

#include "core/kxRighe.h"
#include "core/kxTransazione.h"

using namespace qv;
using namespace qvtest;

namespace {

class ServiziConnessione : public BaseDati {
protected:
    void SetUp() override
    {
        CreaFile(File(), "CREATE TABLE KXVersione (Versione TEXT(20));"
                         "CREATE TABLE Voci (ID INTEGER PRIMARY KEY, Codice TEXT(5) NOT NULL UNIQUE);"
                         "CREATE VIEW VistaVoci AS SELECT Codice FROM Voci;"
                         "INSERT INTO Voci (Codice) VALUES ('A');");
        ASSERT_TRUE(ApriDatabase(0, "Esercizio2015", DB_ESERCIZIO, cartella.Percorso()));
    }
    QString File() const { return cartella.File("Esercizio2015.mdb"); }
    static QStringList Codici(const QString& cTabella = QStringLiteral("Voci"))
    {
        QStringList l;
        for (const auto& r : LeggiRighe(DB_ESERCIZIO, QStringLiteral("SELECT Codice FROM %1 ORDER BY Codice").arg(cTabella)))
            l << r.value(0).toString();
        return l;
    }
    static QString Descrizione(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ErroreDatabase& e) {
            return e.Descrizione();
        }
        return QStringLiteral("<nessun errore>");
    }
};

TEST_F(ServiziConnessione, EsisteTabellaInOgniSchema)
{
    // A file of another year, attached under a name with a space and a quote.
    const QString cAltro = cartella.File("Altro anno.mdb");
    CreaFile(cAltro, "CREATE TABLE Storico (Codice TEXT(5))");
    const QString cSchema = QStringLiteral("anno \"precedente\"");
    colDatabase(DB_ESERCIZIO).AttaccaFile(cAltro, cSchema);
    EseguiSQL(DB_ESERCIZIO, "CREATE TEMP TABLE Appunti (X)");

    struct Caso {
        const char* cTabella;
        QString cSchema;
        bool lAttesa;
    };
    const Caso casi[] = {
        {"Voci", {}, true},
        {"voci", {}, true},                      // no regard to case
        {"VistaVoci", {}, false},                // a view is not a table
        {"Manca", {}, false},
        {"Voci", QStringLiteral("main"), true},
        {"Voci", QStringLiteral("temp"), false},
        {"Appunti", {}, true},                   // a temporary table, found unqualified
        {"Appunti", QStringLiteral("temp"), true},
        {"Appunti", QStringLiteral("main"), false},
        {"Storico", {}, true},                   // in the attached file
        {"Storico", cSchema, true},
        {"Storico", QStringLiteral("main"), false},
        {"Voci", cSchema, false},
        {"Voci", QStringLiteral("nessuno"), false},  // a schema not attached
        {"", {}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.cTabella) + " in " + c.cSchema.toStdString());
        EXPECT_EQ(EsisteTabella(DB_ESERCIZIO, QString::fromUtf8(c.cTabella), c.cSchema), c.lAttesa);
    }
    EXPECT_TRUE(colDatabase(DB_ESERCIZIO).StaccaFile(cSchema));
    EXPECT_FALSE(EsisteTabella(DB_ESERCIZIO, QStringLiteral("Storico")));
    EXPECT_FALSE(colDatabase(DB_ESERCIZIO).StaccaFile(cSchema));  // already gone
}

TEST_F(ServiziConnessione, AttaccaUnFileDalNomeQualsiasi)
{
    // Characters that mean something in SQL text, in a file address or in a query string.
    const char* nomi[] = {"Dati ditta.mdb", "O'Brien \"srl\".mdb", "50% #1 ?v=2.mdb", "città àèé.mdb"};
    for (const char* n : nomi) {
        SCOPED_TRACE(n);
        const QString cFile = cartella.File(QString::fromUtf8(n));
        CreaFile(cFile, "CREATE TABLE Storico (Codice TEXT(5)); INSERT INTO Storico VALUES ('S1');");
        colDatabase(DB_ESERCIZIO).AttaccaFile(cFile, QStringLiteral("origine"));
        EXPECT_EQ(Codici(QStringLiteral("origine.Storico")), QStringList{"S1"});
        EXPECT_TRUE(colDatabase(DB_ESERCIZIO).StaccaFile(QStringLiteral("origine")));
    }

    // A file read only is never created, and never written.
    const QString cManca = cartella.File("Manca.mdb");
    EXPECT_TRUE(Descrizione([&] { colDatabase(DB_ESERCIZIO).AttaccaFile(cManca, QStringLiteral("origine")); })
                    .startsWith("impossibile aprire il file dell'archivio"));
    EXPECT_FALSE(QFileInfo::exists(cManca));
    const QString cLetto = cartella.File("Letto.mdb");
    CreaFile(cLetto, "CREATE TABLE Storico (Codice TEXT(5))");
    colDatabase(DB_ESERCIZIO).AttaccaFile(cLetto, QStringLiteral("origine"));
    if (sqlite3_compileoption_used("USE_URI")) {
        EXPECT_EQ(Descrizione([] { EseguiSQL(DB_ESERCIZIO, "INSERT INTO origine.Storico VALUES ('X')"); }),
                  "l'archivio è di sola lettura");
    }
    EXPECT_TRUE(colDatabase(DB_ESERCIZIO).StaccaFile(QStringLiteral("origine")));

    // Written when asked.
    const QString cNuovo = cartella.File("Nuovo anno.mdb");
    CreaFile(cNuovo, "CREATE TABLE Vuota (X)");
    colDatabase(DB_ESERCIZIO).AttaccaFile(cNuovo, QStringLiteral("nuovo"), false);
    EseguiSQL(DB_ESERCIZIO, "CREATE TABLE nuovo.Copia AS SELECT Codice FROM Voci");
    EXPECT_TRUE(colDatabase(DB_ESERCIZIO).StaccaFile(QStringLiteral("nuovo")));
    EXPECT_EQ(qvtest::Leggi(cNuovo, "SELECT group_concat(Codice) FROM Copia"), "A");
}

TEST_F(ServiziConnessione, UnoScriptSiApplicaTuttoONiente)
{
    Connessione& c = colDatabase(DB_ESERCIZIO);
    c.EseguiScript(QStringLiteral("INSERT INTO Voci (Codice) VALUES ('B');\n"
                                  "-- a comment between statements\n"
                                  "UPDATE Voci SET Codice = 'C' WHERE Codice = 'B';"));
    EXPECT_EQ(Codici(), (QStringList{"A", "C"}));
    EXPECT_EQ(c.LivelloTransazione(), 0);

    // A failure in the middle (the code is already there) undoes the statements before it,
    // and the reason is given in Italian.
    const QString cGuasto = QStringLiteral("INSERT INTO Voci (Codice) VALUES ('D');"
                                           "INSERT INTO Voci (Codice) VALUES ('A');"
                                           "INSERT INTO Voci (Codice) VALUES ('E');");
    EXPECT_EQ(Descrizione([&] { c.EseguiScript(cGuasto); }), "il dato è già presente nell'archivio (Voci.Codice)");
    EXPECT_EQ(Codici(), (QStringList{"A", "C"}));
    EXPECT_EQ(c.LivelloTransazione(), 0);

    // Inside a transaction of the caller only the script's own work is undone.
    {
        Transazione t(DB_ESERCIZIO);
        EseguiSQL(DB_ESERCIZIO, "INSERT INTO Voci (Codice) VALUES ('F')");
        EXPECT_THROW(c.EseguiScript(cGuasto), ErroreDatabase);
        EXPECT_EQ(c.LivelloTransazione(), 1);
        t.Conferma();
    }
    EXPECT_EQ(Codici(), (QStringList{"A", "C", "F"}));

    // A statement that does not compile, and one that would end the script's transaction.
    EXPECT_EQ(Descrizione([&] { c.EseguiScript(QStringLiteral("DELETE FROM Voci; SELEC 1;")); }),
              "istruzione non valida per l'archivio");
    EXPECT_THROW(c.EseguiScript(QStringLiteral("DELETE FROM Voci; COMMIT; DELETE FROM Voci")), ErroreDatabase);
    EXPECT_THROW(c.EseguiScript(QStringLiteral("DELETE FROM Voci; /* done */ rollback")), ErroreDatabase);
    EXPECT_EQ(Codici(), (QStringList{"A", "C", "F"}));
    EXPECT_EQ(c.LivelloTransazione(), 0);
}

TEST_F(ServiziConnessione, PercheUnIstruzioneNonSiLegge)
{
    Connessione& c = colDatabase(DB_ESERCIZIO);
    EXPECT_EQ(c.ErroreIstruzione(QStringLiteral("SELECT Codice FROM Voci")), QString());
    EXPECT_EQ(c.ErroreIstruzione(QStringLiteral("SELECT * FROM Manca")), "tabella mancante nell'archivio (Manca)");
    EXPECT_EQ(c.ErroreIstruzione(QStringLiteral("SELECT Manca FROM Voci")), "campo mancante nell'archivio (Manca)");
}

} // namespace
