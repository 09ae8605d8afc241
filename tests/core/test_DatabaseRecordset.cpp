// Named recordsets: names and defaults, typed values, refusals, transactions, finds.
#include "test_Database.h"

#include "core/Importo.h"
#include "core/kxRighe.h"
#include "common/IstruzioniConservate.h"

using namespace qv;
using namespace qvtest;

namespace {

class Recordset_ : public BaseDati {
protected:
    void SetUp() override
    {
        CreaFile(cartella.File("Esercizio2024.mdb"),
                 "CREATE TABLE Voci (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " Codice \"TEXT(5) REQUIRED\" COLLATE NOCASE,"
                 " Descrizione TEXT(50) COLLATE NOCASE,"
                 " Importo CURRENCY DEFAULT 0,"
                 " Data DATETIME,"
                 " Attivo YESNO DEFAULT 0,"
                 " Nota LONGTEXT COLLATE NOCASE,"
                 " Numero LONG);"
                 "CREATE UNIQUE INDEX Voci_Codice ON Voci (Codice);"
                 "CREATE TABLE Righe (ID INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT(5) COLLATE NOCASE, Valore CURRENCY);"
                 "INSERT INTO Voci (Codice, Descrizione, Importo, Data, Attivo) VALUES"
                 " ('ABC', 'Prima', 15000, '2024-01-31', 1),"
                 " ('DEF', 'Seconda', -2500, '2024-12-31 13:45:00', 0),"
                 " ('CITTÀ', 'Città di mare', 0, NULL, 0);");
        ASSERT_TRUE(ApriDatabase(0, "Esercizio2024", "dbEsercizio", cartella.Percorso()));
    }

    QString File() const { return cartella.File("Esercizio2024.mdb"); }
    static Importo I(const char* c) { return *Importo::DaTesto(QString::fromUtf8(c)); }
};

TEST_F(Recordset_, ValoriConvertitiDalTipoDichiarato)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci ORDER BY ID", adOpenStatic, adLockOptimistic, "rs"));
    Recordset& rs = colRecordset("rs");
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Campo("codice").toString(), "ABC");
    EXPECT_EQ(rs.Campo("Importo").value<Importo>(), I("1,5"));
    EXPECT_EQ(rs.Campo("Data").metaType().id(), QMetaType::QDate);
    EXPECT_EQ(rs.Campo("Data").toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(rs.Campo("Attivo").metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(rs.Campo("Attivo").toBool());
    EXPECT_EQ(rs.Campo("ID").metaType().id(), QMetaType::Int);
    EXPECT_TRUE(rs.Campo("Nota").isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.Campo("Importo").value<Importo>(), I("-0,25"));
    EXPECT_EQ(rs.Campo("Data").toDateTime(), QDateTime(QDate(2024, 12, 31), QTime(13, 45)));
    EXPECT_FALSE(rs.Campo("Attivo").toBool());
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.Campo("Codice"), ErroreDatabase);
    EXPECT_THROW(rs.MoveNext(), ErroreDatabase);
    rs.MoveFirst();
    EXPECT_THROW(rs.Campo("NonCe"), ErroreDatabase);
}

TEST_F(Recordset_, ImportiEsatti)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Righe", adOpenStatic, adLockOptimistic, "rsRighe"));
    for (int i = 0; i < 10; ++i) {
        AggiungiRecord("rsRighe");
        colRecordset("rsRighe").ImpostaCampo("Codice", "R");
        colRecordset("rsRighe").ImpostaCampo("Valore", QVariant::fromValue(I("0,1")));
        AggiornaRecord("rsRighe");
    }
    // Ten times 0,1 is exactly 1, stored as ten-thousandths.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT SUM(Valore) AS Totale FROM Righe", adOpenStatic, adLockReadOnly, "rsTot"));
    Recordset& tot = colRecordset("rsTot");
    EXPECT_EQ(tot.Campo("Totale").toLongLong(), 10000);  // a computed field keeps the engine's value
    tot.DichiaraTipo("Totale", TipoJet::Currency);
    EXPECT_EQ(tot.Campo("Totale").value<Importo>(), Importo::DaUnita(1));
    EXPECT_EQ(Leggi(File(), "SELECT typeof(Valore) || ' ' || Valore FROM Righe LIMIT 1"), "integer 1000");

    // Any caller's number goes in as an amount: 2 is two euro, "3,25" Italian text, 0.1 rounded.
    Recordset& rs = colRecordset("rsRighe");
    struct Caso {
        QVariant v;
        Importo atteso;
    } casi[] = {{2, Importo::DaUnita(2)}, {"3,25", I("3,25")}, {0.1, I("0,1")}, {QVariant::fromValue(I("-0,0001")), I("-0,0001")}};
    for (const auto& c : casi) {
        rs.AddNew();
        rs.ImpostaCampo("Valore", c.v);
        rs.Update();
        EXPECT_EQ(rs.Campo("Valore").value<Importo>(), c.atteso) << c.v.toString().toStdString();
    }
    rs.Requery();
    rs.MoveLast();
    EXPECT_EQ(rs.Campo("Valore").value<Importo>(), I("-0,0001"));
}

TEST_F(Recordset_, TestoSenzaRiguardoAlleMaiuscole)
{
    // ='abc' finds 'ABC', accented letters too; the values go in bound.
    ASSERT_TRUE(ApriRecordsetParametri("dbEsercizio", "SELECT * FROM Voci WHERE Codice = ?",
                                       adOpenStatic, adLockOptimistic, "rs1", false, {"abc"}));
    ASSERT_EQ(colRecordset("rs1").RecordCount(), 1);
    EXPECT_EQ(colRecordset("rs1").Campo("Descrizione").toString(), "Prima");
    ASSERT_TRUE(ApriRecordsetParametri("dbEsercizio", "SELECT * FROM Voci WHERE Codice = ?",
                                       adOpenStatic, adLockOptimistic, "rs2", false, {"città"}));
    EXPECT_EQ(colRecordset("rs2").RecordCount(), 1);
    ASSERT_TRUE(ApriRecordsetParametri("dbEsercizio",
                                       "SELECT Codice FROM Voci WHERE Descrizione LIKE ? ORDER BY Codice",
                                       adOpenStatic, adLockOptimistic, "rs3", false, {"%SECONDA%"}));
    EXPECT_EQ(colRecordset("rs3").RecordCount(), 1);
    struct CasoLike {
        const char* cModello;
        int nRighe;
    } casiLike[] = {{"%CITTÀ DI%", 1}, {"città_di%", 1}, {"%i%", 2}, {"PRIM_", 1}, {"prim", 0}, {"%", 3}};
    int k = 0;
    for (const auto& c : casiLike) {
        const QString nome = QStringLiteral("rsLike%1").arg(k++);
        ASSERT_TRUE(ApriRecordsetParametri("dbEsercizio", "SELECT * FROM Voci WHERE Descrizione LIKE ?",
                                           adOpenStatic, adLockOptimistic, nome, false, {QString::fromUtf8(c.cModello)}));
        EXPECT_EQ(colRecordset(nome).RecordCount(), c.nRighe) << c.cModello;
    }
    ASSERT_TRUE(ApriRecordsetParametri("dbEsercizio", "SELECT * FROM Voci WHERE 'a%b' LIKE ? ESCAPE '!'",
                                       adOpenStatic, adLockOptimistic, "rsEsc", false, {"A!%B"}));
    EXPECT_EQ(colRecordset("rsEsc").RecordCount(), 3);

    // The unique index sees 'città' and 'CITTÀ' as the same key.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "Voci", adOpenStatic, adLockOptimistic, "rsVoci"));
    Recordset& rs = colRecordset("rsVoci");
    rs.AddNew();
    rs.ImpostaCampo("Codice", "città");
    EXPECT_THROW(rs.Update(), ErroreDatabase);
    rs.CancelUpdate();

    // Ordering: case does not count, an accented letter sorts beside its plain one.
    EseguiSQL("dbEsercizio", "INSERT INTO Righe (Codice) VALUES ('b'), ('À'), ('a'), ('B'), ('Ab')");
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT Codice FROM Righe ORDER BY Codice, ID", adOpenStatic, adLockReadOnly, "rsOrd"));
    QStringList ordine;
    for (Recordset& o = colRecordset("rsOrd"); !o.Eof(); o.MoveNext())
        ordine << o.Campo(0).toString();
    EXPECT_EQ(ordine, (QStringList{"a", "À", "Ab", "b", "B"}));
}

TEST_F(Recordset_, LarghezzaTipoERichiestoRifiutati)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockOptimistic, "rs"));
    Recordset& rs = colRecordset("rs");
    struct Caso {
        const char* cCampo;
        QVariant v;
        int nErrore;
    } casi[] = {
        {"Codice", "ABCDEF", edCampoTroppoPiccolo},
        {"Descrizione", QString(51, u'x'), edCampoTroppoPiccolo},
        {"Importo", "dieci", edTipoNonCorrispondente},
        {"Data", "31/02/2024", edTipoNonCorrispondente},
        {"Numero", 3000000000LL, edOverflow},
        {"Numero", "tre", edTipoNonCorrispondente},
    };
    rs.AddNew();
    for (const auto& c : casi) {
        try {
            rs.ImpostaCampo(c.cCampo, c.v);
            ADD_FAILURE() << c.cCampo << " accepted " << c.v.toString().toStdString();
        } catch (const ErroreDatabase& e) {
            EXPECT_EQ(e.Numero(), c.nErrore) << c.cCampo;
            EXPECT_TRUE(e.Descrizione().contains(QStringLiteral("Voci.") + c.cCampo)) << e.what();
        }
    }
    // Five characters fit (counted as characters, not bytes).
    rs.ImpostaCampo("Codice", "ÀÈÌÒÙ");
    rs.ImpostaCampo("Codice", QVariant());
    try {
        rs.Update();
        ADD_FAILURE() << "required field accepted empty";
    } catch (const ErroreDatabase& e) {
        EXPECT_EQ(e.Numero(), edCampoRichiesto);
        EXPECT_EQ(e.Descrizione(), "Il campo 'Voci.Codice' è obbligatorio e non può restare vuoto.");
    }
    rs.CancelUpdate();
    EXPECT_EQ(Leggi(File(), "SELECT COUNT(*) FROM Voci"), "3");

    // An existing row cannot lose a required value either; the row keeps its value.
    rs.MoveFirst();
    rs.ImpostaCampo("Codice", QVariant());
    EXPECT_THROW(rs.Update(), ErroreDatabase);
    rs.CancelUpdate();
    EXPECT_EQ(rs.Campo("Codice").toString(), "ABC");
}

TEST_F(Recordset_, NuovoRecord_ContatoreEPredefinitiSubito)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci ORDER BY ID", adOpenStatic, adLockOptimistic, "rs"));
    Recordset& rs = colRecordset("rs");
    rs.AddNew();
    EXPECT_EQ(rs.Campo("Importo").value<Importo>(), Importo());  // the default shows at once
    EXPECT_EQ(rs.Campo("Attivo").toBool(), false);
    rs.ImpostaCampo("Codice", "NEW");
    rs.ImpostaCampo("Data", QDateTime(QDate(2024, 6, 30), QTime(0, 0)));
    rs.ImpostaCampo("Attivo", true);
    EXPECT_TRUE(rs.Campo("ID").isNull());
    AggiornaRecord("rs");
    EXPECT_EQ(rs.Campo("ID").toInt(), 4);
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Posizione(), 3);
    EXPECT_EQ(Leggi(File(), "SELECT Data || '|' || Attivo || '|' || Importo FROM Voci WHERE ID = 4"), "2024-06-30|1|0");
}

TEST_F(Recordset_, ModificaPerRowidEMovimenti)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT Codice, Descrizione AS Testo, Importo FROM Voci ORDER BY Codice DESC",
                              adOpenStatic, adLockOptimistic, "rs"));
    Recordset& rs = colRecordset("rs");
    ASSERT_TRUE(rs.Aggiornabile());
    ModificaRecord("rs");
    rs.ImpostaCampo("Testo", "Modificata");  // an alias writes its column
    rs.MoveNext();                            // moving off an edited row saves it
    rs.ImpostaCampo("Importo", QVariant::fromValue(I("7,77")));
    AggiornaRecord("");
    EXPECT_EQ(Leggi(File(), "SELECT Descrizione FROM Voci WHERE Codice = 'DEF'"), "Modificata");
    EXPECT_EQ(Leggi(File(), "SELECT Importo FROM Voci WHERE Codice = 'CITTÀ'"), "77700");

    // Deleting: the next move lands on the row after the deleted one.
    rs.MoveFirst();
    rs.Delete();
    EXPECT_THROW(rs.Campo("Codice"), ErroreDatabase);
    rs.MoveNext();
    EXPECT_EQ(rs.Campo("Codice").toString(), "CITTÀ");
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(Leggi(File(), "SELECT COUNT(*) FROM Voci WHERE Codice = 'DEF'"), "0");

    // A row deleted by someone else cannot be saved silently.
    EseguiSQL("dbEsercizio", "DELETE FROM Voci WHERE Codice = 'CITTÀ'");
    rs.ImpostaCampo("Testo", "persa?");
    try {
        rs.Update();
        ADD_FAILURE();
    } catch (const ErroreDatabase& e) {
        EXPECT_EQ(e.Numero(), edRigaNonTrovata);
    }
}

TEST_F(Recordset_, SoloLetturaQuandoLeRigheNonSonoDiUnaTabella)
{
    const char* casi[] = {
        "SELECT Codice, COUNT(*) AS n FROM Righe GROUP BY Codice",
        "SELECT DISTINCT Codice FROM Voci",
        "SELECT COUNT(*) AS n FROM Voci",
        "SELECT v.Codice, r.Valore FROM Voci v JOIN Righe r ON r.Codice = v.Codice",
        "SELECT Codice FROM Voci UNION SELECT Codice FROM Righe",
        "WITH x AS (SELECT * FROM Voci) SELECT * FROM x",
    };
    int n = 0;
    for (const char* c : casi) {
        const QString nome = QStringLiteral("rs%1").arg(n++);
        ASSERT_TRUE(ApriRecordset("dbEsercizio", c, adOpenStatic, adLockOptimistic, nome)) << c;
        EXPECT_FALSE(colRecordset(nome).Aggiornabile()) << c;
        EXPECT_THROW(colRecordset(nome).AddNew(), ErroreDatabase) << c;
    }
    // A filter over one table with a subquery stays writable; a computed field does not.
    ASSERT_TRUE(ApriRecordset("dbEsercizio",
                              "SELECT *, Importo * 2 AS Doppio FROM Voci WHERE Codice IN (SELECT Codice FROM Righe GROUP BY Codice) OR 1",
                              adOpenStatic, adLockOptimistic, "rsF"));
    EXPECT_TRUE(colRecordset("rsF").Aggiornabile());
    EXPECT_THROW(colRecordset("rsF").ImpostaCampo("Doppio", 1), ErroreDatabase);
    // Read-only by the caller's choice.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockReadOnly, "rsL"));
    EXPECT_THROW(colRecordset("rsL").ImpostaCampo("Codice", "X"), ErroreDatabase);
}

TEST_F(Recordset_, NomeAncoraApertoRifiutato)
{
    // Opening a name that is still open is a fault of the caller: refused, whatever the case
    // of the name, and the open recordset keeps its rows and position.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci WHERE Codice = 'ABC'", adOpenStatic, adLockOptimistic, "rs"));
    colRecordset("rs").MoveNext();
    EXPECT_THROW(ApriRecordset("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockOptimistic, "RS"), std::logic_error);
    EXPECT_THROW(ApriRecordsetParametri("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockReadOnly, "rs", false, {}),
                 std::logic_error);
    EXPECT_EQ(colRecordset("rs").RecordCount(), 1);
    EXPECT_TRUE(colRecordset("rs").Eof());
    EXPECT_EQ(RecordsetAperti(), QStringList{"rs"});
    ChiudiRecordset("rs");
    EXPECT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockOptimistic, "RS"));
    EXPECT_EQ(colRecordset("rs").RecordCount(), 3);
}

TEST_F(Recordset_, RigheLetteSenzaRecordset)
{
    // Typed values, bound parameters, column names without regard to case; no recordset left.
    const auto righe = LeggiRighe(DB_ESERCIZIO, "SELECT Codice, Importo, Data, Attivo FROM Voci WHERE Importo <> ? ORDER BY ID",
                                  {QVariant::fromValue(Importo())});
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0], (QVariantList{"ABC", QVariant::fromValue(I("1,5")), QDate(2024, 1, 31), true}));
    EXPECT_EQ(righe[1][2], QDateTime(QDate(2024, 12, 31), QTime(13, 45)));
    const auto prima = LeggiPrimaRiga(DB_ESERCIZIO, "SELECT * FROM Voci WHERE codice = ?", {"def"});
    ASSERT_TRUE(prima);
    EXPECT_EQ(prima->Testo("descrizione"), "Seconda");
    EXPECT_EQ(prima->Ammontare("IMPORTO"), I("-0,25"));
    EXPECT_EQ(prima->Data("Data"), QDate(2024, 12, 31));
    EXPECT_FALSE(prima->Vero("Attivo"));
    EXPECT_EQ(prima->Testo("Nota"), "");
    EXPECT_FALSE(LeggiPrimaRiga(DB_ESERCIZIO, "SELECT * FROM Voci WHERE Codice = 'nessuno'"));
    // The same statement again (kept prepared by the connection) with other values.
    EXPECT_EQ(LeggiRighe(DB_ESERCIZIO, "SELECT Codice, Importo, Data, Attivo FROM Voci WHERE Importo <> ? ORDER BY ID",
                         {QVariant::fromValue(I("1,5"))})
                  .size(),
              2);
    EXPECT_TRUE(RecordsetAperti().isEmpty());
    // Errors: a missing table, too many values, a connection not open.
    EXPECT_THROW(LeggiRighe(DB_ESERCIZIO, "SELECT * FROM Manca"), ErroreDatabase);
    EXPECT_THROW(LeggiRighe(DB_ESERCIZIO, "SELECT * FROM Voci WHERE ID = ?", {1, 2}), ErroreDatabase);
    EXPECT_THROW(LeggiRighe(DB_TABELLE, "SELECT 1"), ErroreDatabase);
}

// The row-by-row reader gives, column by column, what LeggiRighe gives and what its values
// convert to, values stored in a type other than the declared one included.
TEST_F(Recordset_, RigheLetteUnaAllaVolta)
{
    EseguiSQL(DB_ESERCIZIO, "INSERT INTO Voci (Codice, Descrizione, Importo, Data, Attivo, Nota, Numero) VALUES"
                            " ('G', 12, 2.5, 20240131, 7, 44, '12'), ('H', NULL, '1,25', 'ieri', '0', '', NULL),"
                            " ('I', 'x', NULL, NULL, NULL, NULL, 9000000000)");
    const QString cSql = QStringLiteral("SELECT ID, Codice, Descrizione, Importo, Data, Attivo, Nota, Numero, Importo <> 0, "
                                        "NULL, 1.5, 'testo' FROM Voci WHERE ID >= ? ORDER BY ID");
    const QList<QVariantList> attese = LeggiRighe(DB_ESERCIZIO, cSql, {1});
    int n = 0;
    LeggiRigaPerRiga(DB_ESERCIZIO, cSql, {1}, [&](const RigaInLettura& r) {
        ASSERT_LT(n, attese.size());
        const QVariantList& a = attese[n++];
        for (int i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("riga %1, colonna %2").arg(n).arg(i).toStdString());
            EXPECT_EQ(r.Valore(i), a[i]);
            EXPECT_EQ(r.Nullo(i), a[i].isNull());
            EXPECT_EQ(r.Intero(i), a[i].toLongLong());
            EXPECT_EQ(r.Vero(i), a[i].toBool());
            EXPECT_EQ(r.Testo(i), a[i].toString());
            EXPECT_EQ(r.Ammontare(i), Importo::DaVariant(a[i]));
        }
    });
    EXPECT_EQ(n, 6);
    EXPECT_THROW(LeggiRigaPerRiga(DB_ESERCIZIO, "SELECT * FROM Manca", {}, [](const RigaInLettura&) {}), ErroreDatabase);
    // The statement is left ready for the next reader.
    EXPECT_EQ(LeggiRighe(DB_ESERCIZIO, cSql, {3}).size(), 4);
}

// The connection's store of prepared statements turns over while readings nest: a row-by-row
// read whose rows run another row-by-row read, whose rows run a plain read and a write, each a
// statement new to the store. Whichever of them turns the store over, the readings still being
// stepped through go on to their last row with the right values.
TEST_F(Recordset_, LeIstruzioniInLetturaSopravvivonoAlRinnovoDellaCache)
{
    const QString cEsterna = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4) "
                                            "SELECT i, 'riga ' || i FROM n");
    QStringList attese;
    for (int i = 1; i <= 4; ++i)
        for (const char* c : {"ABC", "DEF"})
            attese << QStringLiteral("riga %1/%2/%3").arg(i).arg(QString::fromLatin1(c), Importo::DaUnita(i * 10).Testo());
    // 1 outer statement, then per outer row 1 inner and, per inner row, 2 more: 21 new ones,
    // and the deletion again once the store has turned over.
    for (qsizetype j = 0; j <= 23; ++j) {
        SCOPED_TRACE(j);
        EseguiSQL(DB_ESERCIZIO, "DELETE FROM Righe");
        RiempiIstruzioni(DB_ESERCIZIO, ConnessioneAccesso::nMassimoIstruzioni - j);
        QStringList lette;
        LeggiRigaPerRiga(DB_ESERCIZIO, cEsterna, {}, [&](const RigaInLettura& r) {
            const qint64 i = r.Intero(0);
            const QString cRiga = r.Testo(1);
            LeggiRigaPerRiga(DB_ESERCIZIO, QStringLiteral("SELECT Codice FROM Voci WHERE ID <= ? ORDER BY ID -- %1").arg(i), {2},
                             [&](const RigaInLettura& v) {
                                 const QString cCodice = v.Testo(0);
                                 EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO Righe (Codice, Valore) VALUES (?, ?) -- %1 %2")
                                                             .arg(i).arg(cCodice),
                                           {cCodice, QVariant::fromValue(Importo::DaUnita(i * 10))});
                                 const auto n = LeggiRighe(DB_ESERCIZIO, QStringLiteral("SELECT Valore FROM Righe WHERE "
                                                                                      "Codice = ? -- %1 %2").arg(i).arg(cCodice),
                                                           {cCodice});
                                 lette << QStringLiteral("%1/%2/%3").arg(cRiga, cCodice, Importo::DaVariant(n.value(0).value(0)).Testo());
                                 EseguiSQL(DB_ESERCIZIO, "DELETE FROM Righe");
                             });
        });
        EXPECT_EQ(lette, attese);
    }
    // The outer statement, kept through the turns, reads again from its first row.
    EXPECT_EQ(LeggiRighe(DB_ESERCIZIO, cEsterna).size(), 4);
}

// The recordset keeps the engine's values and converts them when a field is read: each field
// of each row, moving forward and back, gives what LeggiRighe gives (value and type), values
// stored in a type other than the declared one included; written rows, deleted rows and a type
// declared after reading give what a fresh reading would.
TEST_F(Recordset_, ValoriLettiComeDaLeggiRighe)
{
    EseguiSQL(DB_ESERCIZIO, "INSERT INTO Voci (Codice, Descrizione, Importo, Data, Attivo, Nota, Numero) VALUES"
                            " ('G', 12, 2.5, 20240131, 7, 44, '12'), ('H', NULL, '1,25', 'ieri', '0', '', NULL),"
                            " ('I', 'x', NULL, '2024-02-30', NULL, X'00FF41', 9000000000),"
                            " ('J', '', 1e300, '2024-03-01T08:30:00', 2.5, 'àè€', -3)");
    const QString cSql = QStringLiteral("SELECT ID, Codice, Descrizione, Importo, Data, Attivo, Nota, Numero, Importo <> 0, "
                                        "NULL, 1.5, 'testo', X'0102', SUM(Importo) OVER () AS Somma FROM Voci ORDER BY ID");
    const QList<QVariantList> attese = LeggiRighe(DB_ESERCIZIO, cSql);
    ASSERT_TRUE(ApriRecordset(DB_ESERCIZIO, cSql, adOpenStatic, adLockReadOnly, "rsValori"));
    Recordset& rs = colRecordset("rsValori");
    ASSERT_EQ(rs.RecordCount(), attese.size());
    const auto confronta = [&](int nRiga) {
        rs.VaiA(nRiga);
        for (int i = 0; i < rs.NumeroCampi(); ++i) {
            SCOPED_TRACE(QStringLiteral("riga %1, campo %2").arg(nRiga).arg(rs.NomeCampo(i)).toStdString());
            const QVariant& v = rs.Campo(i);
            EXPECT_EQ(v.metaType(), attese[nRiga][i].metaType());
            EXPECT_EQ(v, attese[nRiga][i]);
            EXPECT_EQ(&rs.Campo(rs.NomeCampo(i)), &v);   // read once per row
        }
    };
    for (int r = 0; r < rs.RecordCount(); ++r)
        confronta(r);
    for (int r = rs.RecordCount(); r-- > 0;)
        confronta(r);

    // A type declared after reading converts the engine's values of the field.
    rs.DichiaraTipo("Somma", TipoJet::Currency);
    rs.MoveFirst();
    EXPECT_EQ(rs.Campo("Somma").metaType(), QMetaType::fromType<Importo>());
    EXPECT_EQ(rs.Campo("Somma").value<Importo>(), Importo::DaDecimillesimi(attese[0][13].toLongLong()));

    // Written, added and deleted rows read as a new reading of the table does.
    ASSERT_TRUE(ApriRecordset(DB_ESERCIZIO, "SELECT * FROM Voci ORDER BY ID", adOpenStatic, adLockOptimistic, "rsScrive"));
    Recordset& w = colRecordset("rsScrive");
    w.MoveFirst();
    const QVariant& vDescrizione = w.Campo("Descrizione");
    EXPECT_EQ(vDescrizione.toString(), "Prima");
    w.ImpostaCampo("Descrizione", "Cambiata");
    w.Update();
    EXPECT_EQ(w.Campo("Descrizione").toString(), "Cambiata");
    w.AddNew();
    w.ImpostaCampo("Codice", "K");
    w.ImpostaCampo("Data", QDate(2025, 5, 6));
    w.Update();
    w.VaiA(2);
    w.Delete();
    w.MoveNext();
    const QList<QVariantList> tabella = LeggiRighe(DB_ESERCIZIO, "SELECT * FROM Voci ORDER BY ID");
    ASSERT_EQ(w.RecordCount(), tabella.size());
    for (int r = 0; r < w.RecordCount(); ++r) {
        w.VaiA(r);
        for (int i = 0; i < w.NumeroCampi(); ++i)
            EXPECT_EQ(w.Campo(i), tabella[r][i]) << r << ' ' << w.NomeCampo(i).toStdString();
    }
}

// A field is found by its name as the statement spells it, in any encoding of the caller's
// text, and without regard to case.
TEST_F(Recordset_, CampiTrovatiPerNome)
{
    ASSERT_TRUE(ApriRecordset(DB_ESERCIZIO, "SELECT Codice, Descrizione AS \"Città\", Importo, Data, Importo AS Imp FROM Voci",
                              adOpenStatic, adLockReadOnly, "rsNomi"));
    const Recordset& rs = colRecordset("rsNomi");
    const struct {
        QAnyStringView cNome;
        int nIndice;
    } casi[] = {
        {"Importo", 2},          {u"Importo", 2},           {QLatin1StringView("Importo"), 2}, {"importo", 2},
        {u8"Città", 1},          {u"Città", 1},             {QLatin1StringView("Citt\xe0"), 1}, {u"CITTÀ", 1},
        {"Imp", 4},              {"Im", -1},                {"Importo ", -1},                 {"", -1},
        {QStringLiteral("Data"), 3}, {"Codice", 0},        {"Codice", 0},                    {"Data", 3},
    };
    for (const auto& c : casi)
        EXPECT_EQ(rs.IndiceCampo(c.cNome), c.nIndice) << c.cNome.toString().toStdString();
}

TEST_F(Recordset_, NomiVuotiUltimoRecordsetEUltimaConnessione)
{
    // An empty name: the statement is the name.
    const QString cSql = QStringLiteral("SELECT * FROM Righe");
    ASSERT_TRUE(ApriRecordset("dbEsercizio", cSql));
    EXPECT_THROW(ApriRecordset("dbEsercizio", cSql), std::logic_error);
    EXPECT_EQ(RecordsetAperti(), QStringList{cSql});
    // Record calls with an empty name use the last recordset.
    AggiungiRecord();
    colRecordset(RecordsetCorrente()).ImpostaCampo("Codice", "X");
    AggiornaRecord();
    EXPECT_EQ(Leggi(File(), "SELECT COUNT(*) FROM Righe"), "1");
    EXPECT_TRUE(CercaRecord("Codice = 'x'"));
    ChiudiRecordset(cSql);
    EXPECT_EQ(RecordsetCorrente(), "");
    EXPECT_THROW(AggiungiRecord(), ErroreDatabase);
    EXPECT_THROW(ChiudiRecordset(cSql), ErroreDatabase);
    // The connection name of a recordset has no default.
    EXPECT_FALSE(ApriRecordset("", "SELECT * FROM Righe", adOpenStatic, adLockOptimistic, "rsX"));

    // Transactions with an empty name use the last connection opened.
    CreaFile(cartella.File("DatiGenerali.mdb"), "CREATE TABLE G (A TEXT(5))");
    ASSERT_TRUE(ApriDatabase(0, "DatiGenerali", "dbDatiGenerali", cartella.Percorso()));
    IniziaTransazione();
    EseguiSQL("dbDatiGenerali", "INSERT INTO G VALUES ('g')");
    EseguiSQL("dbEsercizio", "INSERT INTO Righe (Codice) VALUES ('e')");
    AnnullaTransazione();
    EXPECT_EQ(Leggi(cartella.File("DatiGenerali.mdb"), "SELECT COUNT(*) FROM G"), "0");
    EXPECT_EQ(Leggi(File(), "SELECT COUNT(*) FROM Righe"), "2");
}

TEST_F(Recordset_, Transazioni)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Righe", adOpenStatic, adLockOptimistic, "rs"));
    auto aggiungi = [](const char* c) {
        AggiungiRecord("rs");
        colRecordset("rs").ImpostaCampo("Codice", c);
        AggiornaRecord("rs");
    };
    IniziaTransazione("dbEsercizio");
    aggiungi("A");
    aggiungi("B");
    AnnullaTransazione("dbEsercizio");
    EXPECT_EQ(Leggi(File(), "SELECT COUNT(*) FROM Righe"), "0");

    // Nested: the inner rollback drops only its own rows.
    IniziaTransazione("dbEsercizio");
    aggiungi("C");
    IniziaTransazione("dbEsercizio");
    aggiungi("D");
    AnnullaTransazione("dbEsercizio");
    ConfermaTransazione("dbEsercizio");
    EXPECT_EQ(Leggi(File(), "SELECT group_concat(Codice) FROM Righe"), "C");
    EXPECT_THROW(ConfermaTransazione("dbEsercizio"), ErroreDatabase);
}

TEST_F(Recordset_, ApriturFallitaLiberaIlNome)
{
    // A failed opening registers nothing and leaves the current name alone.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockOptimistic, "rsPrima"));
    EXPECT_FALSE(ApriRecordset("dbEsercizio", "SELECT * FROM Manca", adOpenStatic, adLockOptimistic, "rsX"));
    EXPECT_FALSE(ApriRecordset("dbEsercizio", "SELEC * FROM Voci", adOpenStatic, adLockOptimistic, "rsX"));
    EXPECT_FALSE(RecordsetAperto("rsX"));
    EXPECT_EQ(RecordsetCorrente(), "rsPrima");
    EXPECT_EQ(messaggi.Quanti(), 0);

    // A step that fails midway closes its recordset, so the next opening of the name runs
    // its own statement.
    try {
        GuardiaRecordset g("rsUPN");
        ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci WHERE Codice = 'ABC'", adOpenStatic, adLockOptimistic, "rsUPN"));
        colRecordset("rsUPN").ImpostaCampo("Codice", "TROPPO LUNGO");
    } catch (const ErroreDatabase&) {
    }
    EXPECT_FALSE(RecordsetAperto("rsUPN"));
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockOptimistic, "rsUPN"));
    EXPECT_EQ(colRecordset("rsUPN").RecordCount(), 3);
}

TEST_F(Recordset_, TabellaMancanteRicreataERiprovata)
{
    QStringList richieste;
    ripristini.Sostituisci(ImpostaCreazioneTabellaMancante, [&](const QString& cConnessione, const QString& cTabella) {
        richieste << cConnessione + u'|' + cTabella;
        EseguiSQL(cConnessione, QStringLiteral("CREATE TABLE %1 (Codice TEXT(5), Valore CURRENCY)").arg(cTabella));
        return true;
    });
    // The caller's own statement runs again, not the whole table.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT Valore FROM Nuova WHERE Codice = 'x'", adOpenStatic, adLockOptimistic,
                              "rs", true));
    EXPECT_EQ(richieste, QStringList{"dbEsercizio|Nuova"});
    EXPECT_EQ(colRecordset("rs").NumeroCampi(), 1);
    EXPECT_EQ(messaggi.Quanti(), 0);

    // Without creation a missing table is reported and nothing is registered.
    ImpostaCreazioneTabellaMancante({});
    EXPECT_FALSE(ApriRecordset("dbEsercizio", "SELECT * FROM Altra", adOpenStatic, adLockOptimistic, "rs2", true));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Testi()[0], "Errore nella creazione della tabella 'SELECT * FROM Altra'\nErrore 1 tabella mancante nell'archivio "
                                      "(Altra)");
    EXPECT_FALSE(RecordsetAperto("rs2"));
}

TEST_F(Recordset_, RicercaNelRecordset)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci ORDER BY ID", adOpenStatic, adLockOptimistic, "rs"));
    Recordset& rs = colRecordset("rs");
    struct Caso {
        const char* cCriterio;
        const char* cTrovato;  // nullptr: none
    } casi[] = {
        {"Codice = 'def'", "DEF"},
        {"ID = 3", "CITTÀ"},
        {"Importo < 0", "DEF"},
        {"Importo >= 1.5", "ABC"},
        {"Data > #2024-06-01#", "DEF"},
        {"Descrizione LIKE 'sec*'", "DEF"},
        {"[Descrizione] LIKE '%MARE'", "CITTÀ"},
        {"Data = Null", "CITTÀ"},
        {"Codice = 'l''altro'", nullptr},
    };
    for (const auto& c : casi) {
        const bool lTrovato = CercaRecord(c.cCriterio, "rs");
        EXPECT_EQ(lTrovato, c.cTrovato != nullptr) << c.cCriterio;
        if (c.cTrovato && lTrovato) {
            EXPECT_EQ(rs.Campo("Codice").toString(), QString::fromUtf8(c.cTrovato)) << c.cCriterio;
        }
        if (!c.cTrovato) {
            EXPECT_TRUE(rs.Eof());
        }
    }
    EXPECT_THROW(CercaRecord("Codice ~ 1", "rs"), ErroreDatabase);
    EXPECT_TRUE(CercaRecordValore("Data", QDate(2024, 1, 31), "rs"));
    EXPECT_EQ(rs.Campo("Codice").toString(), "ABC");
    // Find goes on from the current row.
    rs.MoveFirst();
    EXPECT_TRUE(rs.Find("Attivo = 0"));
    EXPECT_EQ(rs.Campo("Codice").toString(), "DEF");
    rs.MoveNext();
    EXPECT_TRUE(rs.Find("Attivo = 0"));
    EXPECT_EQ(rs.Campo("Codice").toString(), "CITTÀ");
}

TEST_F(Recordset_, ConnessioneChiusaSottoIlRecordset)
{
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Voci", adOpenStatic, adLockOptimistic, "rs"));
    ChiudiDatabase("dbEsercizio");
    // The rows read stay readable; writing needs the connection.
    ASSERT_TRUE(RecordsetAperto("rs"));
    EXPECT_EQ(colRecordset("rs").Campo("Codice").toString(), "ABC");
    try {
        colRecordset("rs").AddNew();
        ADD_FAILURE();
    } catch (const ErroreDatabase& e) {
        EXPECT_EQ(e.Numero(), edConnessioneChiusa);
    }
}

} // namespace

TEST_F(Recordset_, TabellaDichiarataRicreataDallaDichiarazione)
{
    // With the program's own fallback a declared table comes back with its declared columns.
    ImpostaCreazioneTabellaMancante({});
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM Soci", adOpenStatic, adLockOptimistic, "rsSoci", true));
    EXPECT_GT(colRecordset("rsSoci").NumeroCampi(), 1);
    EXPECT_EQ(colRecordset("rsSoci").RecordCount(), 0);
    EXPECT_EQ(messaggi.Quanti(), 0);
}
