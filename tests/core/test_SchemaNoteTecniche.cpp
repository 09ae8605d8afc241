// Documentation mode: technical notes pages and the structure catalogue.

#include "common/supporto.h"
#include "core/schema/Dichiarazioni.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"
#include "core/schema/kxNoteTecniche.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sqlite3.h>

using namespace qv;
using qvtest::CartellaProva;

namespace {

// Reads a whole file as raw bytes, with no text decoding; a file that cannot be opened gives an
// empty array, so a page that was never written fails the comparison instead of stopping the test.
QByteArray Leggi(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs one table through the engine in documentation mode.
void Documenta(const QString& cCartella, const QString& cMdb, const QString& cTabella)
{
    // Documentation mode stays on for every later call until it is switched off, so it is always
    // reset to false at the end, leaving the following tests to build real database files.
    ImpostaDocumentazione(true, cCartella);
    EXPECT_TRUE(ApriCreaMdb(QString(), cMdb));
    // Dereferences the lookup at once, so the table name must be one of the declared tables.
    EXPECT_TRUE(DichiaraTabella(*CercaTabellaDichiarata(cTabella)));
    ChiudiMdb();
    ImpostaDocumentazione(false);
}

} // namespace

// In documentation mode the page for one table is written as __<table>.HTM inside the given
// folder, with one row per field.
TEST(SchemaNoteTecniche, PaginaDiUnaTabella)
{
    CartellaProva dir;
    Documenta(dir.Percorso() + "NoteTecniche", "DatiGenerali", "ElencoEsercizi");

    // "\x85" is the ellipsis in the Windows code page.
    const QByteArray attesa =
        "<html>\r\n"
        "<head>\r\n"
        "<title>Struttura database QUADRELVISTO</title>\r\n"
        "</head>\r\n"
        "<body>\r\n"
        "<BR><HR><BR>\r\n"
        "<p><font size='5'>ElencoEsercizi</font></p>\r\n"
        "<p><font size='3'>(database: DatiGenerali)</font></p>\r\n"
        "<table border='1' width='100%' cellspacing='0'>\r\n"
        "  <tr>\r\n"
        "    <td width='5%' bgcolor='#C0C0C0' align='center'>Nome campo</td>\r\n"
        "    <td width='45%' bgcolor='#C0C0C0' align='center'>Descrizione</td>\r\n"
        "    <td width='5%' bgcolor='#C0C0C0' align='center'>Formato</td>\r\n"
        "    <td width='5%' bgcolor='#C0C0C0' align='center'>ExNome</td>\r\n"
        "    <td width='40%' bgcolor='#C0C0C0' align='center'>Note aggiuntive</td>\r\n"
        "  </tr>\r\n"
        "  <tr>\r\n"
        "    <td width='5%'>ID</td>\r\n"
        "    <td width='45%'>\x85</td>\r\n"
        "    <td width='5%' align='center'>Long </td>\r\n"
        "    <td width='5%' align='center'>\x85</td>\r\n"
        "    <td width='40%' align='center'>\x85</td>\r\n"
        "  </tr>"
        "  <tr>\r\n"
        "    <td width='5%'>Codice</td>\r\n"
        "    <td width='45%'>Codice esercizio</td>\r\n"
        "    <td width='5%' align='center'>Text 10</td>\r\n"
        "    <td width='5%' align='center'>\x85</td>\r\n"
        "    <td width='40%' align='center'>\x85</td>\r\n"
        "  </tr>"
        "  <tr>\r\n"
        "    <td width='5%'>InizioEsercizio</td>\r\n"
        "    <td width='45%'>Data inizio esercizio</td>\r\n"
        "    <td width='5%' align='center'>Date </td>\r\n"
        "    <td width='5%' align='center'>\x85</td>\r\n"
        "    <td width='40%' align='center'>\x85</td>\r\n"
        "  </tr>"
        "  <tr>\r\n"
        "    <td width='5%'>FineEsercizio</td>\r\n"
        "    <td width='45%'>Data fine esercizio</td>\r\n"
        "    <td width='5%' align='center'>Date </td>\r\n"
        "    <td width='5%' align='center'>\x85</td>\r\n"
        "    <td width='40%' align='center'>\x85</td>\r\n"
        "  </tr>"
        "  <tr>\r\n"
        "    <td width='5%'>PeriodoLiquidazione</td>\r\n"
        "    <td width='45%'>Periodo liquidazione</td>\r\n"
        "    <td width='5%' align='center'>Byte </td>\r\n"
        "    <td width='5%' align='center'>\x85</td>\r\n"
        "    <td width='40%'>1: Mensile<BR>0: Trimestrale</td>\r\n"
        "  </tr>"
        "</table>\r\n"
        "</body>\r\n"
        "</html>\r\n";
    // The comparison is byte for byte, so the expected page keeps its CR LF endings and
    // single-byte Windows characters.
    EXPECT_EQ(Leggi(dir.File("NoteTecniche/__ElencoEsercizi.HTM")), attesa);
    // Nothing was opened or created.
    EXPECT_EQ(QDir(dir.Percorso()).entryList(QDir::Files), QStringList());
    // No database is under construction after a documentation run.
    EXPECT_EQ(DatabaseInCostruzione(), nullptr);
}

// Pages are written in the Windows single-byte code page rather than in UTF-8.
TEST(SchemaNoteTecniche, TestiNelCodiceWindows)
{
    Documenta(CartellaProva().Percorso(), "x", "DatiDittaCee");   // folder gone: nothing written, no failure
    CartellaProva dir;
    Documenta(dir.Percorso(), "Esercizio9999", "DatiDittaSedi");
    const QByteArray pagina = Leggi(dir.File("__DatiDittaSedi.HTM"));
    // The accented letter in the note must appear as one byte.
    EXPECT_TRUE(pagina.contains("<td width='40%'>Pu\xF2 essere settato su un solo record</td>"));
    EXPECT_TRUE(pagina.contains("<td width='5%' align='center'>INDLEG</td>"));
    // Each of the first three characters maps to one byte, and the emoji, which has no byte in
    // that code page, comes out as '?'.
    EXPECT_EQ(TestoWindows1252(QString::fromUtf8("à€…😀")), QByteArray("\xE0\x80\x85?"));
}

// The structure catalogue goes into the project file: a database row, a table row and one row per
// field for each table documented while the catalogue is open.
TEST(SchemaNoteTecniche, CatalogoStrutture)
{
    CartellaProva dir;
    // An empty file is enough for the catalogue to be written into it.
    const QString cProgetto = dir.Scrivi("ProgettoQuadrelvisto.mdb", QByteArray());
    // A project file that does not exist makes the catalogue fail to open.
    EXPECT_FALSE(ScriviCatalogoStrutture(dir.File("Mancante.mdb")));

    // Two rounds show that reopening the catalogue starts it again instead of adding to the
    // earlier round.
    for (int nGiro = 0; nGiro < 2; ++nGiro) {
        ASSERT_TRUE(ScriviCatalogoStrutture(cProgetto));
        // The table of the catalogue is declared by the two builders: both sets of rows stay,
        // and the page of the second replaces the first.
        Documenta(dir.Percorso() + "NoteTecniche/", "Catalogo", "CatalogoDocumenti");
        Documenta(dir.Percorso() + "NoteTecniche/", "Esercizio9999", "CatalogoDocumenti");
        ChiudiCatalogoStrutture();
    }
    // The second Documenta of each round wrote the page last, so it names Esercizio9999.
    EXPECT_TRUE(Leggi(dir.File("NoteTecniche/__CatalogoDocumenti.HTM")).contains("(database: Esercizio9999)"));

    // Read only after ChiudiCatalogoStrutture, so the rows of the last round are already in the
    // file.
    sqlite3* db = strutture::Apri(cProgetto, SQLITE_OPEN_READONLY);
    const auto righe = strutture::Righe(db, "SELECT ID, ChiaveStruttura, MDB, Tabella, Campo, Descrizione, Formato, "
                                            "ExCampo, Commento FROM StrutturaTabelle ORDER BY ID");
    strutture::Chiudi(db);
    ASSERT_TRUE(righe.has_value());
    // Each builder adds six rows: the database, the table and the four fields of
    // CatalogoDocumenti. Two builders give 12, and t[6] starts the rows for Esercizio9999.
    ASSERT_EQ(righe->size(), 12);   // once per run: the catalogue is recreated
    // Rows as text, "-" for no value.
    QList<QStringList> t;
    for (const auto& r : *righe) {
        QStringList l;
        for (const auto& v : r)
            l << (v.isNull() ? QString("-") : v.toString());
        t << l;
    }
    // Fields with no description, former name or note are filled with this placeholder rather than
    // left empty.
    const QString e = SegnapostoStruttura;
    // Columns without a value take the empty default of text columns.
    EXPECT_EQ(t[0], QStringList({"1", "Catalogo", "Catalogo", "", "", "", "", "", ""}));
    EXPECT_EQ(t[1], QStringList({"2", "Catalogo__CatalogoDocumenti", "Catalogo", "CatalogoDocumenti", "", "", "", "", ""}));
    EXPECT_EQ(t[2], QStringList({"3", "Catalogo__CatalogoDocumenti__ID", "Catalogo", "CatalogoDocumenti", "ID", e, "Long ", e, e}));
    EXPECT_EQ(t[3], QStringList({"4", "Catalogo__CatalogoDocumenti__NumeroOrdine", "Catalogo", "CatalogoDocumenti",
                                 "NumeroOrdine", "Numero d'ordine", "Integer ", e, e}));
    EXPECT_EQ(t[4][6], "Text 255");
    // The key joins database, table and field names with double underscores, here without a field.
    EXPECT_EQ(t[7][1], "Esercizio9999__CatalogoDocumenti");
}
