// Values through every way into the engine, and the scoped transaction guard on connections
// and bare handles.
#include "test_Database.h"

#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxRecordset.h"
#include "core/kxTransazione.h"
#include "core/schema/SqliteStrutture.h"

#include <functional>
#include <stdexcept>

using namespace qv;
using namespace qvtest;

namespace {

// The connection name the fixture opens the test file under; every call that works by name
// (EseguiSQL, ApriRecordset, Transazione, colDatabase) uses it.
const QString DB = QStringLiteral("dbProva");
// The one table all tests write to. Its declared types CURRENCY, DATETIME, YESNO and TEXT(20) are
// the ones whose stored form MEMORIZZATE pins down.
const char* const STRUTTURA =
    "CREATE TABLE Valori (Id INTEGER PRIMARY KEY, Importo CURRENCY, Data DATETIME, Flag YESNO,"
    " Nota TEXT(20) COLLATE NOCASE, Dati BLOB);";

// A value as the test compares it: its kind and its content.
QString Descrivi(const QVariant& v)
{
    // An invalid variant and a null one both print as "Null", so a field read back as missing
    // matches one written as an explicit null.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("Null");
    // Importo is checked before the switch because its type id has no case there. Its
    // Decimillesimi value is printed, so DaDecimillesimi(123400) gives "Importo:123400".
    if (v.metaType() == QMetaType::fromType<Importo>())
        return QStringLiteral("Importo:%1").arg(v.value<Importo>().Decimillesimi());
    switch (v.metaType().id()) {
    case QMetaType::QDate: return QStringLiteral("Data:") + v.toDate().toString(Qt::ISODate);
    // Dates and date-times get different labels. A QDate written and read back as a QDateTime
    // therefore shows as a mismatch instead of passing.
    case QMetaType::QDateTime: return QStringLiteral("DataOra:") + v.toDateTime().toString(Qt::ISODate);
    case QMetaType::Bool: return QStringLiteral("SiNo:%1").arg(v.toBool());
    // Blobs print as hex so embedded zero bytes, like the middle byte of the first row, are
    // compared exactly.
    case QMetaType::QByteArray: return QStringLiteral("Blob:") + QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QString: return QStringLiteral("Testo:") + v.toString();
    // Any other type is labelled with its type name. An amount read back as a plain number would
    // therefore not equal "Importo:123400".
    default: return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
    }
}

// Column order shared by RIGHE, the recordset reader and the handle query; Id is left out because
// ConId puts it in front.
const QStringList CAMPI = {"Importo", "Data", "Flag", "Nota", "Dati"};

// Two rows: every kind of value, then the empty ones.
const QList<QVariantList> RIGHE = {
    {QVariant::fromValue(Importo::DaDecimillesimi(123400)), QDate(2024, 2, 29), true, QStringLiteral("àèì \"x\""),
     QByteArray("\x01\x00\x02", 3)},
    {QVariant::fromValue(Importo::DaDecimillesimi(-1)), QVariant(), false, QVariant(), QVariant()},
};
// How the engine holds them.
const QStringList MEMORIZZATE = {
    "integer:123400|text:2024-02-29|integer:1|text:àèì \"x\"|blob:3",
    "integer:-1|null:|integer:0|null:|null:",
};

// Produces one string per row with the cells joined by '|', so a failing EXPECT_EQ prints whole
// rows by kind and content.
QStringList Descrivi(const QList<QVariantList>& righe)
{
    QStringList r;
    for (const auto& riga : righe) {
        QStringList c;
        for (const QVariant& v : riga)
            c << Descrivi(v);
        r << c.join(u'|');
    }
    return r;
}

// Six placeholders: Id first, then the five CAMPI in the same order, which is the shape ConId
// returns.
const QString INSERISCI = QStringLiteral("INSERT INTO Valori (Id, Importo, Data, Flag, Nota, Dati) VALUES (?, ?, ?, ?, ?, ?)");

// Takes the list by value and prepends, so ConId(2, {a, b, c, d, e}) gives {2, a, b, c, d, e}
// without touching RIGHE.
QVariantList ConId(int nId, QVariantList v)
{
    v.prepend(nId);
    return v;
}

// Two views of one file: the named connection DB opened through the engine and a separate raw
// sqlite3 handle opened for writing. Every write path can then be checked from both sides.
class DatiTransazioni : public BaseDati {
protected:
    void SetUp() override
    {
        cFile = cartella.File("Prova.mdb");
        // The file must exist with its table before either open; an ASSERT failure here ends the
        // test before any handle is used.
        CreaFile(cFile, STRUTTURA);
        ASSERT_TRUE(ApriDatabase(-1, QStringLiteral("Prova"), DB, cartella.Percorso()));
        // The raw handle is opened separately from the DB connection and must be non-null for
        // every helper below and for Chiudi in TearDown.
        grezzo = strutture::Apri(cFile, strutture::apScrittura);
        ASSERT_NE(grezzo, nullptr);
    }
    void TearDown() override
    {
        // The raw handle is closed before the base teardown runs.
        strutture::Chiudi(grezzo);
        BaseDati::TearDown();
    }

    // Reads every row through a static recordset in Id order, keeping only the CAMPI columns so
    // each row lines up with the matching RIGHE entry.
    QList<QVariantList> LettiDaRecordset()
    {
        QList<QVariantList> r;
        GuardiaRecordset g(QStringLiteral("rsValori"));
        EXPECT_TRUE(ApriRecordset(DB, QStringLiteral("SELECT * FROM Valori ORDER BY Id"), adOpenStatic, adLockOptimistic,
                                  QStringLiteral("rsValori")));
        Recordset& rs = colRecordset(QStringLiteral("rsValori"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QVariantList riga;
            for (const QString& c : CAMPI)
                riga << rs.Campo(c);
            r << riga;
        }
        return r;
    }

    QList<QVariantList> LettiDaHandle() const
    {
        // Same columns and order as CAMPI, read through the raw handle, so the values come back as
        // that layer converts them.
        return strutture::RigheOErrore(grezzo, QStringLiteral("SELECT Importo, Data, Flag, Nota, Dati FROM Valori ORDER BY Id"));
    }

    // Gives, for each cell, SQLite's storage class with its text, or the length for the blob.
    // ifnull keeps a null cell from nulling the whole concatenation, so the second row's Data
    // reads "null:".
    QStringList Memorizzate() const
    {
        QStringList r;
        for (const auto& riga : strutture::RigheOErrore(
                 grezzo, QStringLiteral("SELECT typeof(Importo) || ':' || ifnull(Importo, ''), typeof(Data) || ':' || ifnull(Data, ''),"
                                        " typeof(Flag) || ':' || ifnull(Flag, ''), typeof(Nota) || ':' || ifnull(Nota, ''),"
                                        " typeof(Dati) || ':' || ifnull(length(Dati), '') FROM Valori ORDER BY Id")))
            r << QStringList{riga[0].toString(), riga[1].toString(), riga[2].toString(), riga[3].toString(), riga[4].toString()}
                     .join(u'|');
        return r;
    }

    // Counts through the raw handle, not through the named connection.
    int Righe() const { return strutture::Valore(grezzo, QStringLiteral("SELECT count(*) FROM Valori")).toInt(); }

    QString cFile;
    sqlite3* grezzo = nullptr;
};

// One way of writing a row: a name for the trace and a function taking the raw handle, the Id and
// the five values.
struct Ingresso {
    const char* cNome;
    std::function<void(sqlite3* grezzo, int nId, const QVariantList&)> scrivi;
};

// For each way in, the table is emptied and both RIGHE rows are written with Ids 1 and 2. The
// stored classes are then checked against MEMORIZZATE and the values read back both ways against
// RIGHE.
TEST_F(DatiTransazioni, OgniIngressoConservaIValori)
{
    const QList<Ingresso> ingressi = {
        {"connessione", [](sqlite3*, int nId, const QVariantList& v) { EseguiSQL(DB, INSERISCI, ConId(nId, v)); }},
        {"recordset",
         [](sqlite3*, int nId, const QVariantList& v) {
             GuardiaRecordset g(QStringLiteral("rsScrivi"));
             // A dynamic cursor is used here, while reading uses a static one, because this
             // recordset adds a record.
             ASSERT_TRUE(ApriRecordset(DB, QStringLiteral("SELECT * FROM Valori"), adOpenDynamic, adLockOptimistic,
                                       QStringLiteral("rsScrivi")));
             AggiungiRecord(QStringLiteral("rsScrivi"));
             Recordset& rs = colRecordset(QStringLiteral("rsScrivi"));
             // Id is set explicitly so the rows keep Ids 1 and 2 and the ORDER BY Id readers
             // return them in RIGHE order.
             rs.ImpostaCampo("Id", nId);
             for (int i = 0; i < CAMPI.size(); ++i)
                 rs.ImpostaCampo(CAMPI[i], v[i]);
             AggiornaRecord(QStringLiteral("rsScrivi"));
         }},
        {"handle",
         [](sqlite3* grezzo, int nId, const QVariantList& v) {
             strutture::ErroreSql e;
             ASSERT_TRUE(strutture::Esegui(grezzo, INSERISCI, ConId(nId, v), &e)) << e.cTesto.toStdString();
         }},
        {"istruzione preparata",
         [](sqlite3* grezzo, int nId, const QVariantList& v) { strutture::Istruzione(grezzo, INSERISCI).Esegui(ConId(nId, v)); }},
        {"copia di righe",
         [](sqlite3* grezzo, int nId, const QVariantList& v) {
             // WHERE 0 copies Valori's columns with no rows. The lambda runs once per row, so the
             // second call finds the table already there, and the DELETE leaves only the current
             // row to copy.
             strutture::EseguiOErrore(grezzo, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Origine AS SELECT * FROM Valori WHERE 0"));
             strutture::EseguiOErrore(grezzo, QStringLiteral("DELETE FROM temp.Origine"));
             strutture::EseguiOErrore(grezzo, QStringLiteral("INSERT INTO temp.Origine VALUES (?, ?, ?, ?, ?, ?)"), ConId(nId, v));
             // Source and destination are the same handle; the values reach Valori through
             // CopiaRighe instead of INSERISCI.
             strutture::CopiaRighe(grezzo, QStringLiteral("SELECT * FROM temp.Origine"), grezzo, QStringLiteral("Valori"));
         }},
    };
    for (const Ingresso& ingresso : ingressi) {
        SCOPED_TRACE(ingresso.cNome);
        // Cleared through the raw handle so each entry starts empty whatever the previous entry
        // left behind.
        strutture::EseguiOErrore(grezzo, QStringLiteral("DELETE FROM Valori"));
        for (int i = 0; i < RIGHE.size(); ++i)
            ingresso.scrivi(grezzo, i + 1, RIGHE[i]);
        EXPECT_EQ(Memorizzate(), MEMORIZZATE);
        EXPECT_EQ(Descrivi(LettiDaRecordset()), Descrivi(RIGHE));
        EXPECT_EQ(Descrivi(LettiDaHandle()), Descrivi(RIGHE));
    }
}

// Each target runs three checks in turn: a guard left without Conferma, nested guards with a
// thrown exception, and a double Conferma.
TEST_F(DatiTransazioni, UnaTransazioneSiConfermaSoloSeRichiesto)
{
    // The same steps on a connection by name, on the handle of that connection (which goes
    // through the connection's own nesting) and on a handle of no connection.
    struct Bersaglio {
        const char* cNome;
        std::function<std::unique_ptr<Transazione>()> apri;
        bool lConnessione;
    };
    const QList<Bersaglio> bersagli = {
        {"per nome", [] { return std::make_unique<Transazione>(DB); }, true},
        {"handle della connessione", [] { return std::make_unique<Transazione>(interno::Sqlite(DB)); }, true},
        {"handle libero", [this] { return std::make_unique<Transazione>(grezzo); }, false},
    };
    for (const Bersaglio& b : bersagli) {
        SCOPED_TRACE(b.cNome);
        // Rows go in through the handle the guard works on.
        sqlite3* db = b.lConnessione ? interno::Sqlite(DB) : grezzo;
        const auto riga = [db](int nId) { strutture::EseguiOErrore(db, QStringLiteral("INSERT INTO Valori (Id) VALUES (?)"), {nId}); };
        strutture::EseguiOErrore(db, QStringLiteral("DELETE FROM Valori"));

        {   // Leaving the scope without Conferma rolls back.
            auto t = b.apri();
            riga(1);
            // The nesting level is checked inside the guard only for targets that go through the
            // connection.
            if (b.lConnessione) {
                EXPECT_EQ(colDatabase(DB).LivelloTransazione(), 1);
            }
        }
        // Row 1 was undone when t went out of scope.
        EXPECT_EQ(Righe(), 0);
        EXPECT_EQ(colDatabase(DB).LivelloTransazione(), 0);

        // An exception rolls back an inner guard only; the outer one still commits its work.
        {
            // Worked case: the outer guard inserts 2, the inner one inserts 3 and is unwound by
            // the exception, the second inner one commits 4, then the outer commits. Only "2,4"
            // remains.
            auto esterna = b.apri();
            riga(2);
            try {
                auto interna = b.apri();
                riga(3);
                throw std::runtime_error("guasto");
            } catch (const std::runtime_error&) {
            }
            {
                auto interna = b.apri();
                riga(4);
                interna->Conferma();
            }
            esterna->Conferma();
        }
        // The ordered subquery makes group_concat list Ids in order. It reads through the raw
        // handle, so for the connection targets it shows the commit reached the file.
        EXPECT_EQ(strutture::Valore(grezzo, QStringLiteral("SELECT group_concat(Id) FROM (SELECT Id FROM Valori ORDER BY Id)")),
                  QStringLiteral("2,4"));
        EXPECT_EQ(colDatabase(DB).LivelloTransazione(), 0);

        // A guard commits once.
        auto t = b.apri();
        riga(5);
        t->Conferma();
        EXPECT_THROW(t->Conferma(), ErroreDatabase);
    }
}

TEST_F(DatiTransazioni, UnaConnessioneChiusaNonSiApre)
{
    // Once the connection is closed, its name no longer opens a guard, and neither does a null
    // handle.
    ChiudiDatabase(DB);
    EXPECT_THROW(Transazione{DB}, ErroreDatabase);
    sqlite3* nessuno = nullptr;
    EXPECT_THROW(Transazione{nessuno}, ErroreDatabase);
}

} // namespace
