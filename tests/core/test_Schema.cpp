// Schema builder: files created from nothing match the declarations; existing files only gain
// what is missing; indexes, relations and the missing-table fallback.

#include "common/supporto.h"
#include "core/kxTipiJet.h"
#include "core/kxVersioni.h"
#include "core/schema/Dichiarazioni.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <sqlite3.h>

using namespace qv;
using qv::strutture::Righe;
using qv::strutture::Valore;
using qvtest::CartellaProva;
using qvtest::RisposteMessaggi;

namespace qv {
// Lets gtest print an archive kind by its archive name in failure messages and instance lists.
void PrintTo(TipoArchivio t, std::ostream* os) { *os << Archivio(t).cNome.toStdString(); }
} // namespace qv

namespace {

// A connection of the test itself, closed at the end.
class ConnessioneProva {
public:
    // Opens an existing file read-write without the create flag and turns foreign keys on, so the
    // relation checks see the constraints enforced on this connection.
    explicit ConnessioneProva(const QString& cFile)
    {
        sqlite3_open_v2(cFile.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        Esegui("PRAGMA foreign_keys=ON");
    }
    ~ConnessioneProva() { sqlite3_close_v2(m_db); }
    // Converts to the raw handle, so the connection can be handed to the sqlite3 API and to
    // RicreaTabella.
    operator sqlite3*() const { return m_db; }
    // True when the statement ran.
    bool Esegui(const QString& cSql, const QVariantList& p = {}) const { return strutture::Esegui(m_db, cSql, p); }
    // A single value read through strutture::Valore and taken as a 64-bit number.
    qlonglong Numero(const QString& cSql, const QVariantList& p = {}) const { return Valore(m_db, cSql, p).toLongLong(); }
    QList<QVariantList> Tutte(const QString& cSql, const QVariantList& p = {}) const
    {
        // A failed query gives an empty list.
        return Righe(m_db, cSql, p).value_or(QList<QVariantList>{});
    }
    QString Schema() const
    {
        // Dumps sqlite_master as type|name|sql lines in a fixed order, so two dumps are equal only
        // when every table, index and trigger definition matches.
        QString s;
        for (const auto& r : Tutte("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"))
            s += r[0].toString() + '|' + r[1].toString() + '|' + r[2].toString() + '\n';
        return s;
    }

private:
    sqlite3* m_db = nullptr;
};

// Builds a file of one kind from nothing (without reference copies).
QString CreaArchivio(const CartellaProva& dir, const ArchivioDichiarato& a)
{
    // Opens or creates the archive's .mdb under the folder and declares every table of the
    // archive; when declaration fails, the builder's last error text is printed.
    EXPECT_TRUE(ApriCreaMdb(dir.Percorso(), a.cNome));
    EXPECT_TRUE(DichiaraTabelle(a.tabelle)) << UltimoErroreStrutture().toStdString();
    // The path is read before ChiudiMdb closes the file.
    const QString cFile = FileInCostruzione();
    ChiudiMdb();
    return cFile;
}

// The table as the file has it compared with its declaration.
void ConfrontaConDichiarazione(const ConnessioneProva& db, const TabellaDichiarata& t)
{
    SCOPED_TRACE(t.cNome.toStdString());
    const auto colonne = db.Tutte("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)", {t.cNome});
    ASSERT_EQ(colonne.size(), t.campi.size());
    for (int i = 0; i < colonne.size(); ++i) {
        const CampoDichiarato& c = t.campi[i];
        SCOPED_TRACE(c.cNome.toStdString());
        EXPECT_EQ(colonne[i][0].toString(), c.cNome);
        const QString cTipo = colonne[i][1].toString();
        EXPECT_EQ(cTipo, ScriviTipoDichiarato(c.Tipo()));
        // Only the counter field is marked as primary key.
        EXPECT_EQ(colonne[i][4].toInt(), c.Contatore() ? 1 : 0);
        if (!c.Contatore()) {
            // The declared type read back gives type, width and required flag.
            const auto letto = LeggiTipoDichiarato(cTipo);
            // The round trip through LeggiTipoDichiarato is checked only for non-counter fields,
            // whose type text carries width and the required flag.
            ASSERT_TRUE(letto.has_value());
            EXPECT_EQ(*letto, c.Tipo());
            EXPECT_EQ(colonne[i][2].toInt(), c.lRichiesto ? 1 : 0);
        }
        const char* cCollazione = nullptr;
        sqlite3_table_column_metadata(db, nullptr, t.cNome.toUtf8().constData(), c.cNome.toUtf8().constData(), nullptr,
                                      &cCollazione, nullptr, nullptr, nullptr);
        const bool lTesto = c.tipo == TipoJet::Testo || c.tipo == TipoJet::Memo;
        // Text and memo compare without regard to case; every other type keeps the binary
        // collation.
        EXPECT_EQ(QString::fromUtf8(cCollazione), lTesto ? "NOCASE" : "BINARY");
        // Defaults as stored in the schema: '' for text and memo, none for date/time and the
        // counter, and 0 for every other type.
        const QVariant predefinito = colonne[i][3];
        if (lTesto)
            EXPECT_EQ(predefinito.toString(), "''");
        else if (c.tipo == TipoJet::DataOra || c.Contatore())
            EXPECT_TRUE(predefinito.isNull());
        else
            EXPECT_EQ(predefinito.toString(), "0");
    }
    QStringList attesi, trovati;
    for (const auto& i : t.indici)
        attesi << NomeIndiceSql(t.cNome, i.Nome()) + ":" + i.cCampo + (i.cCampo2.isEmpty() ? "" : "," + i.cCampo2)
                      + (i.lUnivoco ? "" : " ricerca");
    // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out the automatic ones of
    // primary key and unique constraints.
    for (const auto& r : db.Tutte("SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE origin = 'c'", {t.cNome})) {
        QStringList campi;
        for (const auto& c : db.Tutte("SELECT name FROM pragma_index_info(?1) ORDER BY seqno", {r[0]}))
            campi << c[0].toString();
        trovati << r[0].toString() + ":" + campi.join(',') + (r[1].toInt() ? "" : " ricerca");
    }
    // Both lists are sorted, so the order in which indexes were created does not matter.
    attesi.sort();
    trovati.sort();
    EXPECT_EQ(trovati, attesi);
}

} // namespace

TEST(SchemaDichiarazioni, TabelleComeLeParti)
{
    // Field count and last field of every table, and the year tables in declaration order.
    const QList<std::tuple<const char*, int, const char*>> attese = {
        {"ElencoAziende", 4, "Chiave"}, {"ElencoEsercizi", 5, "PeriodoLiquidazione"},
        {"CatalogoDocumenti", 4, "Note"}, {"ServizioAssistenza", 11, "DataUltimoMsg"},
        {"DatiDitta", 6, "FineEsercizio"}, {"DatiDittaPersone", 10, "Telefono"}, {"DatiDittaSedi", 8, "RecapitoPostale"},
        {"DatiDittaDocumenti", 5, "Note"}, {"DatiDittaCee", 42, "NiPersonalizzata"},
        {"BilancioUfficiale", 4, "ImportoAnnoAttuale"}, {"NIUfficiale", 9, "FlagOstrel"}, {"NIConferma", 3, "Conferma"},
        {"NIEccezioni", 4, "Importo"}, {"MacroDettagli", 17, "Colonna11"}, {"ProspettiGenerici", 11, "FlagAttivo"},
        {"AreaCreditiImmobilizzati", 9, "Abbreviato"}, {"AreaCreditiCircolante", 12, "Abbreviato"},
        {"NIElenco", 4, "Tipo"}, {"AreaDebiti", 19, "Abbreviato"}, {"Azioni", 8, "ConsistenzaFinaleValore"},
        {"ValueDettagli", 5, "Fair"}, {"Strumenti", 7, "Principali"}, {"NIDifferenze", 10, "Tipo"},
        {"VarieAltreRiserve", 11, "AltreRagioni"}, {"Partecipazioni", 13, "UlterioreDescrizione"},
        {"Soci", 13, "Chiave"}, {"Leasing", 14, "Annotazioni"}, {"DateCoordinamento", 4, "DataEsercizioPrecedente"},
    };
    for (const auto& [cNome, n, cUltimo] : attese) {
        // The lookup uses the lower-cased name, so it must ignore case, while the stored name
        // keeps its declared case.
        const TabellaDichiarata* t = CercaTabellaDichiarata(QString(cNome).toLower());
        ASSERT_NE(t, nullptr) << cNome;
        EXPECT_EQ(t->cNome, cNome);
        EXPECT_EQ(t->campi.size(), n) << cNome;
        EXPECT_EQ(t->campi.last().cNome, cUltimo) << cNome;
    }
    QStringList anno;
    // The year archive lists its tables in exactly this order.
    for (const auto& t : Archivio(TipoArchivio::Esercizio).tabelle)
        anno << t.cNome;
    EXPECT_EQ(anno, QStringList({"DatiDitta", "DatiDittaPersone", "DatiDittaSedi", "DatiDittaDocumenti", "DatiDittaCee",
                                 "BilancioUfficiale", "NIUfficiale", "NIConferma", "CatalogoDocumenti", "MacroDettagli",
                                 "Partecipazioni", "Soci", "Leasing", "AreaCreditiImmobilizzati", "AreaCreditiCircolante",
                                 "NIElenco", "AreaDebiti", "Azioni", "ValueDettagli", "Strumenti", "ProspettiGenerici",
                                 "NIDifferenze", "VarieAltreRiserve", "NIEccezioni", "DateCoordinamento"}));
    // The year archive also names 13 reference tables besides the ones it declares.
    EXPECT_EQ(Archivio(TipoArchivio::Esercizio).tabelleRiferimento.size(), 13);
    EXPECT_EQ(CercaTabellaDichiarata("Inesistente"), nullptr);
    // Spot checks of types, widths and required flags.
    EXPECT_EQ(ScriviTipoDichiarato(CercaTabellaDichiarata("ElencoAziende")->Campo("Codice")->Tipo()), "TEXT(16) REQUIRED");
    EXPECT_EQ(ScriviTipoDichiarato(CercaTabellaDichiarata("MacroDettagli")->Campo("IDMacro")->Tipo()), "LONG REQUIRED");
    EXPECT_EQ(ScriviTipoDichiarato(CercaTabellaDichiarata("Leasing")->Campo("Annotazioni")->Tipo()), "LONGTEXT");
    // cExNome holds a name different from the field's own.
    EXPECT_EQ(CercaTabellaDichiarata("DatiDittaSedi")->Campo("Indirizzo")->cExNome, "INDLEG");
}

class SchemaNuovoArchivio : public ::testing::TestWithParam<TipoArchivio> {};

TEST_P(SchemaNuovoArchivio, OgniTabellaComeDichiarata)
{
    CartellaProva dir;
    RisposteMessaggi messaggi;
    const ArchivioDichiarato& a = Archivio(GetParam());
    const QString cFile = CreaArchivio(dir, a);
    // The file is named after the archive with an .mdb extension, directly inside the given
    // folder.
    EXPECT_EQ(cFile, dir.File(a.cNome + ".mdb"));

    ConnessioneProva db(cFile);
    // Besides the declared tables, the file holds KXVersione.
    QStringList attese = {"KXVersione"}, trovate;
    for (const auto& t : a.tabelle) {
        attese << t.cNome;
        ConfrontaConDichiarazione(db, t);
    }
    // The sqlite_ internal tables, such as the sequence table that AUTOINCREMENT keeps, are left
    // out of the comparison.
    for (const auto& r : db.Tutte("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"))
        trovate << r[0].toString();
    attese.sort();
    trovate.sort();
    EXPECT_EQ(trovate, attese);
    // KXVersione holds exactly one row, with the program's version.
    EXPECT_EQ(db.Tutte("SELECT Versione FROM KXVersione"), QList<QVariantList>({{VersioneProgramma()}}));
    // Building from nothing must not show any message.
    EXPECT_EQ(messaggi.Quanti(), 0);
}

INSTANTIATE_TEST_SUITE_P(Archivi, SchemaNuovoArchivio,
                         ::testing::Values(TipoArchivio::DatiStudio, TipoArchivio::Catalogo, TipoArchivio::Supporto,
                                           TipoArchivio::DatiGenerali, TipoArchivio::Esercizio, TipoArchivio::Progetto),
                         [](const auto& i) { return Archivio(i.param).cNome.toStdString(); });

TEST(SchemaNuovoArchivio, SecondaEsecuzioneNonCambiaNulla)
{
    CartellaProva dir;
    const ArchivioDichiarato& a = Archivio(TipoArchivio::Esercizio);
    const QString cFile = CreaArchivio(dir, a);
    QString prima;
    {
        ConnessioneProva db(cFile);
        // A row is added between the two builds to show that a rebuild keeps the data.
        ASSERT_TRUE(db.Esegui("INSERT INTO Soci (NumeroOrdine, Cognome) VALUES (1, 'Rossi')"));
        prima = db.Schema();
    }
    // A second build on the same, already complete file.
    CreaArchivio(dir, a);
    ConnessioneProva db(cFile);
    // The schema dump is unchanged, so no table, index or trigger was altered, dropped or
    // recreated.
    EXPECT_EQ(db.Schema(), prima);
    EXPECT_EQ(db.Numero("SELECT count(*) FROM Soci"), 1);
    // The version row is not added again.
    EXPECT_EQ(db.Numero("SELECT count(*) FROM KXVersione"), 1);
}

TEST(SchemaNuovoArchivio, TestoSenzaMaiuscoleERichiesti)
{
    CartellaProva dir;
    ConnessioneProva db(CreaArchivio(dir, Archivio(TipoArchivio::DatiStudio)));
    // Codice is stored as given ('acme') and is found when searched in another case, through the
    // NOCASE collation.
    ASSERT_TRUE(db.Esegui("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES ('acme', '', 'ACME')"));
    EXPECT_EQ(db.Numero("SELECT count(*) FROM ElencoAziende WHERE Codice = 'ACME'"), 1);
    // An empty text is a value, a Null is not.
    EXPECT_FALSE(db.Esegui("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES ('B', NULL, 'B')"));
    // A required field with a type default takes it.
    ConnessioneProva dg(CreaArchivio(dir, Archivio(TipoArchivio::DatiGenerali)));
    ASSERT_TRUE(dg.Esegui("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio) "
                          "VALUES ('2024', '2024-01-01', '2024-12-31')"));
    // PeriodoLiquidazione was left out of the insert and got the type default 0.
    EXPECT_EQ(dg.Numero("SELECT PeriodoLiquidazione FROM ElencoEsercizi"), 0);
}

// ---------------------------------------------------------------------------------------------
// Existing files.

struct CasoCampoMancante {
    // Instance name, and whether the old table holds rows before the declaration runs.
    const char* cNome;
    bool lConRighe;
};

// Prints the case name in gtest output.
void PrintTo(const CasoCampoMancante& c, std::ostream* os) { *os << c.cNome; }

class SchemaCampoMancante : public ::testing::TestWithParam<CasoCampoMancante> {};

TEST_P(SchemaCampoMancante, AggiuntoInCodaConLeRighe)
{
    CartellaProva dir;
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "DatiGenerali"));
    // The builder keeps the file open while the test's own connection creates the old table in it.
    const QString cFile = FileInCostruzione();
    {
        ConnessioneProva db(cFile);
        // An older table: PeriodoLiquidazione missing, the dates before the code.
        ASSERT_TRUE(db.Esegui("CREATE TABLE ElencoEsercizi (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "InizioEsercizio \"DATETIME REQUIRED\", FineEsercizio \"DATETIME REQUIRED\", "
                              "Codice \"TEXT(10) REQUIRED\" COLLATE NOCASE)"));
        if (GetParam().lConRighe) {
            for (const char* c : {"2023", "2024"})
                ASSERT_TRUE(db.Esegui("INSERT INTO ElencoEsercizi (InizioEsercizio, FineEsercizio, Codice) "
                                      "VALUES ('2023-01-01', '2023-12-31', ?1)", {c}));
        }
    }
    // Declaring over the old table must add only what is missing, keeping the existing columns and
    // rows.
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("ElencoEsercizi")));
    ChiudiMdb();

    ConnessioneProva db(cFile);
    const auto colonne = db.Tutte("SELECT name, type, \"notnull\" FROM pragma_table_info('ElencoEsercizi')");
    // Four old columns plus the one added.
    ASSERT_EQ(colonne.size(), 5);
    EXPECT_EQ(colonne[3][0].toString(), "Codice");   // existing order kept
    EXPECT_EQ(colonne[4][0].toString(), "PeriodoLiquidazione");
    EXPECT_EQ(colonne[4][1].toString(), "BYTE REQUIRED");
    // NOT NULL is set on the added column only when the table was empty; with rows, the column
    // stays nullable.
    EXPECT_EQ(colonne[4][2].toInt(), GetParam().lConRighe ? 0 : 1);
    if (GetParam().lConRighe) {
        // Both old rows read NULL in the added column.
        EXPECT_EQ(db.Numero("SELECT count(*) FROM ElencoEsercizi WHERE PeriodoLiquidazione IS NULL"), 2);
        EXPECT_EQ(db.Tutte("SELECT Codice FROM ElencoEsercizi ORDER BY ID"), QList<QVariantList>({{"2023"}, {"2024"}}));
    }
    ASSERT_TRUE(db.Esegui("INSERT INTO ElencoEsercizi (InizioEsercizio, FineEsercizio, Codice) "
                          "VALUES ('2025-01-01', '2025-12-31', '2025')"));
    // A new row gets the default 0 in both cases.
    EXPECT_EQ(db.Numero("SELECT PeriodoLiquidazione FROM ElencoEsercizi WHERE Codice = '2025'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Casi, SchemaCampoMancante,
                         ::testing::Values(CasoCampoMancante{"ConRighe", true}, CasoCampoMancante{"Vuota", false}),
                         [](const auto& i) { return std::string(i.param.cNome); });

// What the check read of one file's columns is never taken for another file's, even when the
// two files have the same schema version.
TEST(SchemaArchivioEsistente, AltroFileConLaStessaVersioneLettoDaCapo)
{
    CartellaProva dir;
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Primo"));
    // Twice: the second check reads the complete table.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("ElencoEsercizi")));
    // The first file's schema version once its table is complete.
    const qlonglong nVersione = Valore(DatabaseInCostruzione(), "PRAGMA schema_version").toLongLong();
    ChiudiMdb();

    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Secondo"));
    const QString cFile = FileInCostruzione();
    ChiudiMdb();
    {
        ConnessioneProva db(cFile);
        // The older table, without PeriodoLiquidazione.
        ASSERT_TRUE(db.Esegui("CREATE TABLE ElencoEsercizi (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "Codice \"TEXT(10) REQUIRED\" COLLATE NOCASE, InizioEsercizio \"DATETIME REQUIRED\", "
                              "FineEsercizio \"DATETIME REQUIRED\")"));
        // The second file gets the same schema version, so only reading its columns again can show
        // that PeriodoLiquidazione is missing.
        ASSERT_TRUE(db.Esegui(QStringLiteral("PRAGMA schema_version = %1").arg(nVersione)));
    }
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Secondo"));
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("ElencoEsercizi")));
    ChiudiMdb();

    ConnessioneProva db(cFile);
    // The field was added, so the second file was not judged by the columns read from the first.
    EXPECT_EQ(db.Numero("SELECT count(*) FROM pragma_table_info('ElencoEsercizi') WHERE name = 'PeriodoLiquidazione'"), 1);
}

TEST(SchemaArchivioEsistente, CampoDiAltroTipoENuovoSiNo)
{
    CartellaProva dir;
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Esercizio2024"));
    const QString cFile = FileInCostruzione();
    {
        ConnessioneProva db(cFile);
        // Codice exists with width 10, while the declaration says TEXT(16).
        ASSERT_TRUE(db.Esegui("CREATE TABLE ElencoAziende (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "Codice \"TEXT(10) REQUIRED\" NOT NULL COLLATE NOCASE)"));
        ASSERT_TRUE(db.Esegui("CREATE TABLE DatiDittaCee (ID INTEGER PRIMARY KEY AUTOINCREMENT, Rea \"TEXT(30)\")"));
        ASSERT_TRUE(db.Esegui("INSERT INTO DatiDittaCee (Rea) VALUES ('Roma')"));
    }
    // Each table is declared on its own, each over an incomplete table.
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("ElencoAziende")));
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("DatiDittaCee")));
    ChiudiMdb();

    ConnessioneProva db(cFile);
    // An existing column of another type is kept as it is.
    EXPECT_EQ(db.Tutte("SELECT type FROM pragma_table_info('ElencoAziende') WHERE name = 'Codice'"),
              QList<QVariantList>({{"TEXT(10) REQUIRED"}}));
    // The two missing fields are added, bringing the table to its four declared fields.
    EXPECT_EQ(db.Numero("SELECT count(*) FROM pragma_table_info('ElencoAziende')"), 4);
    // All 42 declared fields are present after the missing ones were added to ID and Rea.
    EXPECT_EQ(db.Numero("SELECT count(*) FROM pragma_table_info('DatiDittaCee')"), 42);
    // The old row: Yes/No reads False, the other new fields hold nothing.
    EXPECT_EQ(db.Tutte("SELECT Rea, NiPersonalizzata, CapitaleSociale IS NULL, Amministratore IS NULL FROM DatiDittaCee"),
              QList<QVariantList>({{"Roma", 0, 1, 1}}));
}

TEST(SchemaArchivioEsistente, ContatoreAggiuntoNumeraLeRighe)
{
    CartellaProva dir;
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Catalogo"));
    const QString cFile = FileInCostruzione();
    {
        ConnessioneProva db(cFile);
        // An old table with no ID column at all and two rows.
        ASSERT_TRUE(db.Esegui("CREATE TABLE CatalogoDocumenti (NomeFile \"TEXT(255)\")"));
        ASSERT_TRUE(db.Esegui("INSERT INTO CatalogoDocumenti (NomeFile) VALUES ('a.rtf'), ('b.rtf')"));
    }
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("CatalogoDocumenti")));
    ChiudiMdb();
    ConnessioneProva db(cFile);
    ASSERT_TRUE(db.Esegui("INSERT INTO CatalogoDocumenti (NomeFile) VALUES ('c.rtf')"));
    // The existing rows are numbered 1 and 2 in their order, and the next insert continues at 3.
    EXPECT_EQ(db.Tutte("SELECT NomeFile, ID FROM CatalogoDocumenti ORDER BY ID"),
              QList<QVariantList>({{"a.rtf", 1}, {"b.rtf", 2}, {"c.rtf", 3}}));
}

// ---------------------------------------------------------------------------------------------
// Indexes.

TEST(SchemaIndici, SociRifiutaNumeroOrdineDoppio)
{
    CartellaProva dir;
    ConnessioneProva db(CreaArchivio(dir, Archivio(TipoArchivio::Esercizio)));
    ASSERT_TRUE(db.Esegui("INSERT INTO Soci (NumeroOrdine, Cognome) VALUES (1, 'Rossi')"));
    // The unique index on NumeroOrdine refuses the duplicate value.
    EXPECT_FALSE(db.Esegui("INSERT INTO Soci (NumeroOrdine, Cognome) VALUES (1, 'Bianchi')"));
    EXPECT_TRUE(db.Esegui("INSERT INTO Soci (NumeroOrdine, Cognome) VALUES (2, 'Bianchi')"));
    // Leasing has no such index.
    ASSERT_TRUE(db.Esegui("INSERT INTO Leasing (NumeroOrdine) VALUES (1), (1)"));
}

TEST(SchemaIndici, IndiceMancanteAggiuntoEsistenteLasciato)
{
    CartellaProva dir;
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Esercizio2024"));
    const QString cFile = FileInCostruzione();
    const TabellaDichiarata& soci = *CercaTabellaDichiarata("Soci");
    {
        ConnessioneProva db(cFile);
        // An older Soci with only the key and NumeroOrdine.
        ASSERT_TRUE(db.Esegui("CREATE TABLE Soci (ID INTEGER PRIMARY KEY AUTOINCREMENT, NumeroOrdine \"LONG\")"));
        // An index of that name already there, not unique: left as it is.
        ASSERT_TRUE(db.Esegui("CREATE INDEX Soci_idxNumeroOrdine ON Soci (NumeroOrdine)"));
        ASSERT_TRUE(db.Esegui("INSERT INTO Soci (NumeroOrdine) VALUES (1), (1)"));
    }
    // Only what is missing is added; the existing index keeps its non-unique form, so the
    // duplicate rows survive.
    EXPECT_TRUE(DichiaraTabella(soci));
    ChiudiMdb();
    ConnessioneProva db(cFile);
    // idxID is created unique, and the index of the existing name is not replaced.
    EXPECT_EQ(db.Tutte("SELECT name, \"unique\" FROM pragma_index_list('Soci') ORDER BY name"),
              QList<QVariantList>({{"Soci_idxID", 1}, {"Soci_idxNumeroOrdine", 0}}));
}

TEST(SchemaIndici, DoppioniImpedisconoLIndiceSenzaPerdereRighe)
{
    CartellaProva dir;
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Esercizio2024"));
    const QString cFile = FileInCostruzione();
    {
        ConnessioneProva db(cFile);
        ASSERT_TRUE(db.Esegui("CREATE TABLE Soci (ID INTEGER PRIMARY KEY AUTOINCREMENT, NumeroOrdine \"LONG\")"));
        // Duplicate values that the unique NumeroOrdine index would refuse.
        ASSERT_TRUE(db.Esegui("INSERT INTO Soci (NumeroOrdine) VALUES (7), (7)"));
    }
    // Creating the unique index fails, so the declaration returns false and leaves an error text.
    EXPECT_FALSE(DichiaraTabella(*CercaTabellaDichiarata("Soci")));
    EXPECT_FALSE(UltimoErroreStrutture().isEmpty());
    // The other tables are still declared.
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("Leasing")));
    ChiudiMdb();
    ConnessioneProva db(cFile);
    EXPECT_EQ(db.Numero("SELECT count(*) FROM Soci"), 2);
    // The missing fields are still added, up to the 13 declared, and both rows stay.
    EXPECT_EQ(db.Numero("SELECT count(*) FROM pragma_table_info('Soci')"), 13);
    // Only the ID index exists; the failed unique one left nothing behind.
    EXPECT_EQ(db.Tutte("SELECT name FROM pragma_index_list('Soci')"), QList<QVariantList>({{"Soci_idxID"}}));
}

// ---------------------------------------------------------------------------------------------
// The relation Macro -> MacroDettagli.

class SchemaRelazione : public ::testing::TestWithParam<bool> {};

// With true the relation is created with MacroDettagli (a foreign key); with false
// MacroDettagli already exists and the relation becomes triggers.
TEST_P(SchemaRelazione, CascataERifiutoDegliOrfani)
{
    const bool lConTabella = GetParam();
    CartellaProva dir;
    RisposteMessaggi messaggi;
    const ArchivioDichiarato& a = Archivio(TipoArchivio::Esercizio);
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Esercizio2024"));
    const QString cFile = FileInCostruzione();
    // MacroDettagli exists before the declaration, and SQLite adds a foreign key only in CREATE
    // TABLE, so here the relation cannot be a foreign key.
    if (!lConTabella) {
        ASSERT_TRUE(strutture::Esegui(DatabaseInCostruzione(),
                                      "CREATE TABLE MacroDettagli (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                      "IDMacro \"LONG REQUIRED\" NOT NULL DEFAULT 0)"));
    }
    // Declares all year tables; with the parameter true this creates MacroDettagli together with
    // its foreign key.
    ASSERT_TRUE(DichiaraTabelle(a.tabelle));
    // The reference copy of Macro has no key: the declaration adds idxID.
    ASSERT_TRUE(strutture::Esegui(DatabaseInCostruzione(), "CREATE TABLE Macro (ID \"LONG\", CodiceMacro \"TEXT(50)\")"));
    // TagNI is likewise created by hand, without a key, before the tables declared after the
    // reference copies.
    ASSERT_TRUE(strutture::Esegui(DatabaseInCostruzione(), "CREATE TABLE TagNI (ID \"LONG\", TagTo \"TEXT(250)\")"));
    ASSERT_TRUE(DichiaraTabelle(a.dopoRiferimenti));
    for (const auto& r : a.relazioni)
        EXPECT_TRUE(DefinisciRelazione(r));
    EXPECT_TRUE(DefinisciRelazione("Macro", "ID", "MacroDettagli", "IDMacro"));   // already there
    ChiudiMdb();
    // No message was shown anywhere along the way.
    EXPECT_EQ(messaggi.Quanti(), 0);

    ConnessioneProva db(cFile);
    // The relation is either a foreign key or four triggers, never both.
    EXPECT_EQ(db.Numero("SELECT count(*) FROM pragma_foreign_key_list('MacroDettagli')"), lConTabella ? 1 : 0);
    EXPECT_EQ(db.Numero("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name LIKE 'relMacroDettagli%'"),
              lConTabella ? 0 : 4);
    ASSERT_TRUE(db.Esegui("INSERT INTO Macro (ID, CodiceMacro) VALUES (1, 'Soci'), (2, 'Leasing')"));
    ASSERT_TRUE(db.Esegui("INSERT INTO MacroDettagli (IDMacro, Sequenza) VALUES (1, 0), (1, 1), (2, 0)"));
    // An orphan, a NULL parent and a detail moved to a missing parent are all refused.
    EXPECT_FALSE(db.Esegui("INSERT INTO MacroDettagli (IDMacro) VALUES (99)"));
    EXPECT_FALSE(db.Esegui("INSERT INTO MacroDettagli (IDMacro) VALUES (NULL)"));
    EXPECT_FALSE(db.Esegui("UPDATE MacroDettagli SET IDMacro = 98 WHERE IDMacro = 2"));
    // Deleting a parent removes its details, and changing its ID carries the new value into them,
    // leaving only the detail of 2, now 5.
    ASSERT_TRUE(db.Esegui("DELETE FROM Macro WHERE ID = 1"));
    ASSERT_TRUE(db.Esegui("UPDATE Macro SET ID = 5 WHERE ID = 2"));
    EXPECT_EQ(db.Tutte("SELECT IDMacro FROM MacroDettagli"), QList<QVariantList>({{5}}));
}

INSTANTIATE_TEST_SUITE_P(Modi, SchemaRelazione, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "ChiaveEsterna" : "Trigger"); });

TEST(SchemaRelazioneFallita, MessaggioELaCostruzioneProsegue)
{
    CartellaProva dir;
    RisposteMessaggi messaggi;
    ASSERT_TRUE(ApriCreaMdb(dir.Percorso(), "Esercizio2024"));
    const QString cFile = FileInCostruzione();
    ASSERT_TRUE(strutture::Esegui(DatabaseInCostruzione(),
                                  "CREATE TABLE MacroDettagli (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDMacro \"LONG\")"));
    // Macro is missing.
    EXPECT_FALSE(DefinisciRelazione("Macro", "ID", "MacroDettagli", "IDMacro"));
    // One message per failure. It names the file, the relation as child -> parent and SQLite's
    // error text in brackets.
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio,
              "Errore nella creazione della relazione:\n\n" + cFile + "\nMacroDettagli.IDMacro -> Macro.ID\n\n"
              "(1 La tabella 'Macro' non esiste.)");
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 16);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, "Errore");
    // An orphan already in the details refuses the relation too.
    ASSERT_TRUE(strutture::Esegui(DatabaseInCostruzione(), "CREATE TABLE Macro (ID INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(strutture::Esegui(DatabaseInCostruzione(), "INSERT INTO MacroDettagli (IDMacro) VALUES (3)"));
    // Refused because of the detail with IDMacro 3, which has no Macro.
    EXPECT_FALSE(DefinisciRelazione("Macro", "ID", "MacroDettagli", "IDMacro"));
    EXPECT_EQ(messaggi.Quanti(), 2);
    // The builder still declares tables after a failed relation.
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata("Soci")));
    ChiudiMdb();
}

// ---------------------------------------------------------------------------------------------
// Missing-table fallback.

TEST(SchemaRicreaTabella, DallaDichiarazione)
{
    CartellaProva dir;
    const ArchivioDichiarato& a = Archivio(TipoArchivio::Esercizio);
    ConnessioneProva db(CreaArchivio(dir, a));
    // Drops three declared tables from the complete file.
    ASSERT_TRUE(db.Esegui("DROP TABLE NIUfficiale"));
    ASSERT_TRUE(db.Esegui("DROP TABLE MacroDettagli"));
    ASSERT_TRUE(db.Esegui("DROP TABLE Soci"));
    // The lookup ignores case, as the lower-case name shows.
    EXPECT_TRUE(RicreaTabella(db, "niufficiale"));
    EXPECT_TRUE(RicreaTabella(db, "MacroDettagli"));
    EXPECT_TRUE(RicreaTabella(db, "Soci"));
    for (const char* t : {"NIUfficiale", "MacroDettagli", "Soci"})
        ConfrontaConDichiarazione(db, *CercaTabellaDichiarata(t));
    // The recreated MacroDettagli gets its foreign key back.
    EXPECT_EQ(db.Numero("SELECT count(*) FROM pragma_foreign_key_list('MacroDettagli')"), 1);
    EXPECT_TRUE(RicreaTabella(db, "Soci"));   // present: nothing to do
    EXPECT_FALSE(RicreaTabella(db, "Inesistente"));
    EXPECT_FALSE(RicreaTabella(db, "Macro"));   // a reference copy is never made here
    // Without a connection the call returns false.
    EXPECT_FALSE(RicreaTabella(nullptr, "Soci"));
}

TEST(SchemaApertura, CartellaCreataEFileImpossibile)
{
    CartellaProva dir;
    RisposteMessaggi messaggi;
    // Missing folders are created.
    EXPECT_TRUE(ApriCreaMdb(dir.Percorso() + "DIT/ACME", "DatiGenerali"));
    EXPECT_EQ(FileInCostruzione(), dir.File("DIT/ACME/DatiGenerali.mdb"));
    ChiudiMdb();
    // An existing file in another case is opened, not created again.
    QFile::rename(dir.File("DIT/ACME/DatiGenerali.mdb"), dir.File("DIT/ACME/DatiGenerali.MDB"));
    EXPECT_TRUE(ApriCreaMdb(dir.Percorso() + "DIT/ACME/", "DatiGenerali"));
    // The reported path keeps the case found on disk.
    EXPECT_EQ(FileInCostruzione(), dir.File("DIT/ACME/DatiGenerali.MDB"));
    ChiudiMdb();
    // A plain file where the folder should be.
    dir.Scrivi("DIT/FILE", "x");
    // The file cannot be opened when a folder on its path is a plain file.
    EXPECT_FALSE(ApriCreaMdb(dir.Percorso() + "DIT/FILE/", "DatiGenerali"));
    // After the failure no database is left open.
    EXPECT_EQ(DatabaseInCostruzione(), nullptr);
    // A single message names the full path of the file that could not be opened.
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Testi()[0], "Impossibile aprire il file " + dir.Percorso()
                                       + "DIT/FILE/DatiGenerali.mdb\nl'archivio potrebbe essere danneggiato!");
    // Nothing to declare into.
    EXPECT_FALSE(DichiaraTabella(*CercaTabellaDichiarata("ElencoEsercizi")));
}
