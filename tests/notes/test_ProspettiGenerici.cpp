// Generic tables: the HTML fragment, the cell layout, the 46 stored rows, the code checks, and
// the fragment file following its table through saves, renames, deletions and a new year.
#include "supporto_note.h"

#include "companies/GestioneEsercizi.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "notes/ProspettiGenerici.h"
#include "notes/SostituzioneMacro.h"
#include "notes/TestiParagrafo.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace qv;
using namespace qvtest;

namespace {

// Every table fragment begins and ends with these fixed pieces.
const QString APERTURA = QStringLiteral("<p><table align=\"center\" style=\"width: 50%;\" border = \"1\"> <tbody> ");
const QString CHIUSURA = QStringLiteral("</tbody></table></p>");

// Expected markup of one cell: alignment, point size, then the text after a blank, with no bold or
// italic tags.
QString Cella(const char* cAllineamento, int nPunti, const QString& cTesto)
{
    return QStringLiteral("<td style=\"text-align:%1;\"><span style=\"font-size:%2pt;\" > %3</span> </td>")
        .arg(QString::fromUtf8(cAllineamento))
        .arg(nPunti)
        .arg(cTesto);
}

// Expected title row: it spans every column and is centred and plain at 12pt.
QString Titolo(int nColonne, const QString& cTesto)
{
    return QStringLiteral("<tr ><td style=\"text-align:center;\" colspan = \"%1\" rowspan = \"1\"><span "
                          "style=\"font-size:12pt;\" > %2</span> </td></tr>")
        .arg(nColonne)
        .arg(cTesto);
}

// s[0] styles the title and s[i] styles cell i; a style holds alignment (0 left, 1 right, 2
// centre), size, bold and italic, and bold wraps the span in strong while italic wraps it in em.
TEST(HtmlProspetto, OneByOneTableWithAStyledTitleAndCell)
{
    StiliProspetto s{};
    s[0] = {2, 12, 1, 0};
    s[1] = {2, 10, 0, 1};
    // Only cell 1 lies inside a 1×1 table, so "fuori" in cell 2 is not written.
    QStringList t(PG_CAMPI);
    t[0] = "Risultati";
    t[1] = "Totale";
    t[2] = "fuori";
    EXPECT_EQ(CreaHtmlProspetto(t[0], 1, 1, t, s),
              APERTURA
                  + "<tr ><td style=\"text-align:center;\" colspan = \"1\" rowspan = \"1\"><strong><span "
                    "style=\"font-size:12pt;\" > Risultati</span> </strong></td></tr>"
                  + "<tr><td style=\"text-align:center;\"><em><span style=\"font-size:10pt;\" > Totale</span> "
                    "</em></td></tr>"
                  + CHIUSURA);
}

// Cell indexes run row by row, five to a row, so a 2×3 table shows cells 1–3 and 6–8 and skips 4,
// 5 and everything past 8.
TEST(HtmlProspetto, OnlyTheCellsInsideTheRowsAndColumnsInOrder)
{
    // A default StileCampo renders centred at 12pt.
    StiliProspetto s{};
    s[1].nAllineamento = 0;
    s[8].nAllineamento = 1;
    s[8].nDimensione = 8;
    QStringList t(PG_CAMPI);
    for (int i = 1; i < PG_CAMPI; ++i)
        t[i] = QStringLiteral("c%1").arg(i);
    EXPECT_EQ(CreaHtmlProspetto("T", 2, 3, t, s),
              APERTURA + Titolo(3, "T") + "<tr>" + Cella("left", 12, "c1") + Cella("center", 12, "c2")
                  + Cella("center", 12, "c3") + "</tr><tr>" + Cella("center", 12, "c6") + Cella("center", 12, "c7")
                  + Cella("right", 8, "c8") + "</tr>" + CHIUSURA);
}

// Cell texts are stored with "-" for empty, "&" spelled "e", slashes and backslashes turned into
// dashes, control characters dropped, and HTML kept.
TEST(HtmlProspetto, CellTextsAsStored)
{
    const struct {
        const char* cDigitato;
        const char* cScritto;
    } casi[] = {
        {"", "-"},
        {"Soci & amministratori", "Soci e amministratori"},
        {"31/12/2015", "31-12-2015"},
        {"a\\b", "a-b"},
        {"<b>x</b> \"q\"", "<b>x</b> \"q\""},
        {"riga\x01" "fine", "rigafine"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TestoCellaProspetto(QString::fromUtf8(c.cDigitato)), QString::fromUtf8(c.cScritto)) << c.cDigitato;
}

// Widths and left edges per column count: one column is 7500 wide at 2530, two are 5000 wide at
// 1310 and 6310, and five are 2500 wide from 150 in steps of 2500; eight columns lay out like
// five.
TEST(DisposizioneCelle, WidthsLeftsAndVisibility)
{
    struct Caso {
        int nColonne;
        int nLarghezza;
        QList<int> aSinistre;
    };
    for (const Caso& c : {Caso{1, 7500, {2530}}, Caso{2, 5000, {1310, 6310}}, Caso{5, 2500, {150, 2650, 5150, 7650, 10150}},
                          Caso{8, 2500, {150, 2650, 5150, 7650, 10150}}}) {
        SCOPED_TRACE(c.nColonne);
        const auto d = DisponiCelle(3, c.nColonne);
        ASSERT_TRUE(d);
        for (int i = 1; i <= PG_CELLE; ++i) {
            const PosizioneCella& p = (*d)[i];
            const int nColonna = ColonnaDaIndice(i);
            // A cell is visible when both its row and its column are within the counts.
            EXPECT_EQ(p.lVisibile, RigaDaIndice(i) <= 3 && nColonna <= c.nColonne) << i;
            // Only columns that have a left edge are moved, and only those get the width.
            EXPECT_EQ(p.lSposta, nColonna <= c.aSinistre.size()) << i;
            if (p.lSposta) {
                EXPECT_EQ(p.nLarghezza, c.nLarghezza);
                EXPECT_EQ(p.nSinistra, c.aSinistre[nColonna - 1]) << i;
            }
        }
    }
    // One count still missing: nothing moves; both missing: every cell hidden, none moved.
    EXPECT_FALSE(DisponiCelle(2, 0));
    EXPECT_FALSE(DisponiCelle(0, 3));
    const auto nessuna = DisponiCelle(0, 0);
    ASSERT_TRUE(nessuna);
    for (int i = 1; i <= PG_CELLE; ++i)
        EXPECT_FALSE((*nessuna)[i].lVisibile || (*nessuna)[i].lSposta);
}

// Size buttons step by 2 points within 8 and 14; a typed code has every space replaced by an
// underscore, the outer ones included.
TEST(StiliProspetto, SizeButtonsStopAtFourteenAndEight)
{
    EXPECT_EQ(DimensioneMaggiore(12), 14);
    EXPECT_EQ(DimensioneMaggiore(14), 14);
    EXPECT_EQ(DimensioneMinore(12), 10);
    EXPECT_EQ(DimensioneMinore(10), 8);
    EXPECT_EQ(DimensioneMinore(8), 8);
    EXPECT_EQ(SiglaDigitata(" TAB 1 "), "_TAB_1_");
}

// Fixture on the company year, with a table catalogue whose MacroXBRL codes are the reserved codes
// that ControllaSigla refuses.
class ProspettiGenerici : public EsercizioNote {
protected:
    void SetUp() override
    {
        EsercizioNote::SetUp();
        CreaFile(cartella.File("prog/Tabelle.mdb"),
                 "CREATE TABLE MacroXBRL (ID INTEGER PRIMARY KEY, CodiceMacro TEXT, Descrizione TEXT);"
                 "INSERT INTO MacroXBRL VALUES (1, 'ANNOATTUALE', 'Anno'), (2, 'PROSPETTOGENERICO', 'Prospetto');");
        ApriDitta2015();
    }

    // A table of R rows and C columns whose cells hold "r.c".
    static ProspettoGenerico Tabella(const QString& cSigla, int nRighe, int nColonne, const QString& cTitolo)
    {
        // Cell i holds "row.column", e.g. cell 13 holds "3.3".
        ProspettoGenerico p;
        p.cSigla = cSigla;
        p.nRighe = nRighe;
        p.nColonne = nColonne;
        p.aDati[0] = cTitolo;
        for (int i = 1; i <= PG_CELLE; ++i)
            p.aDati[i] = QStringLiteral("%1.%2").arg(RigaDaIndice(i)).arg(ColonnaDaIndice(i));
        return p;
    }

    // The stored rows: "Sigla Indice Riga Colonna Dato" in Indice order.
    static QStringList Righe()
    {
        // Fields are joined by single blanks, with NULLs coming out as empty text; the title row's
        // Riga and Colonna hold the table's row and column counts.
        const QString rs = QStringLiteral("rsProvaPG");
        GuardiaRecordset g(rs);
        QStringList r;
        EXPECT_TRUE(ApriRecordset(QStringLiteral("dbEsercizio"),
                                  QStringLiteral("SELECT Sigla, Indice, Riga, Colonna, Dato, Allineamento, Size, Bold, Italic "
                                                 "FROM ProspettiGenerici ORDER BY Sigla, Indice"),
                                  adOpenStatic, adLockReadOnly, rs));
        for (Recordset& s = colRecordset(rs); !s.Eof(); s.MoveNext()) {
            QStringList c;
            for (int i = 0; i < 9; ++i)
                c << s.Campo(i).toString();
            r << c.join(u' ');
        }
        return r;
    }

    // A table's fragment file: its code plus .txt in the year's documents folder.
    static QString Frammento(const char* cSigla) { return Percorso(pDocumentiEsercizio) + cSigla + ".txt"; }
};

// A 2×3 table still stores 46 rows, the title and every cell index; cells outside the grid keep an
// empty text but the default style 2 12 0 0.
TEST_F(ProspettiGenerici, ATwoByThreeTableIsStoredAsFortySixRows)
{
    ProspettoGenerico p = Tabella("TAB1", 2, 3, "");
    p.aDati[2] = "Soci & C.";
    p.aDati[7] = "";
    p.aStili[6] = {1, 10, 1, 1};
    const EsitoProspetto e = SalvaProspetto(p, QString());
    EXPECT_TRUE(e.cErroreFrammento.isEmpty());
    const QStringList r = Righe();
    ASSERT_EQ(r.size(), 46);
    // The empty title is stored as "-", and the title row's Riga and Colonna hold 2 and 3.
    EXPECT_EQ(r[0], "TAB1 0 2 3 - 2 12 0 0");
    QStringList attese;
    for (int i = 1; i <= PG_CELLE; ++i) {
        const bool lDentro = RigaDaIndice(i) <= 2 && ColonnaDaIndice(i) <= 3;
        // Inside the grid, cell 2's "&" becomes "e" and the empty cell 7 becomes "-".
        const QString cDato = !lDentro ? QString() : i == 2 ? "Soci e C." : i == 7 ? "-" : p.aDati[i];
        const QString cStile = i == 6 ? "1 10 1 1" : "2 12 0 0";
        attese << QStringLiteral("TAB1 %1 %2 %3 %4 %5").arg(i).arg(RigaDaIndice(i)).arg(ColonnaDaIndice(i)).arg(cDato, cStile);
    }
    EXPECT_EQ(r.mid(1), attese);
    // The card takes what was stored; the title row's ID names the table.
    EXPECT_EQ(p.aDati[0], "-");
    EXPECT_EQ(p.aDati[7], "-");
    EXPECT_EQ(p.aDati[4], "");
    EXPECT_EQ(p.nId, e.nId);
    EXPECT_EQ(CaricaProspetto(e.nId)->cSigla, "TAB1");

    // The fragment is the table of the stored texts, one line.
    EXPECT_EQ(LeggiFileUtf8(Frammento("TAB1")), CreaHtmlProspetto("-", 2, 3, p.aDati, p.aStili));
}

// Saving under the table's own code reuses the ID and overwrites the same 46 rows; shrinking to
// 2×2 empties cells 3 and 13, both in the rows and in the card.
TEST_F(ProspettiGenerici, ReconfirmingChangesTheRowsInPlaceAndEmptiesCellsLeftOutside)
{
    ProspettoGenerico p = Tabella("TAB1", 3, 3, "Titolo");
    const long nId = SalvaProspetto(p, QString()).nId;
    ProspettoGenerico q = *CaricaProspetto(nId);
    EXPECT_EQ(q.aDati[13], "3.3");
    q.nRighe = 2;
    q.nColonne = 2;
    q.aDati[1] = "nuovo";
    EXPECT_EQ(SalvaProspetto(q, "TAB1").nId, nId);
    const QStringList r = Righe();
    ASSERT_EQ(r.size(), 46);
    EXPECT_EQ(r[0], "TAB1 0 2 2 Titolo 2 12 0 0");
    EXPECT_EQ(r[1], "TAB1 1 1 1 nuovo 2 12 0 0");
    EXPECT_EQ(r[3], "TAB1 3 1 3  2 12 0 0");
    EXPECT_EQ(r[13], "TAB1 13 3 3  2 12 0 0");
    EXPECT_EQ(q.aDati[3], "");
}

// Loading goes by the title row's ID, and the counts come from its Riga and Colonna; so cell 6,
// outside 1×2, loads empty with the default style despite its stored text, and NULL style fields
// load as StileCampo().
TEST_F(ProspettiGenerici, LoadingReadsOnlyTheTableAndDefaultsNullStyles)
{
    Esegui("INSERT INTO ProspettiGenerici (ID, Sigla, Indice, Riga, Colonna, Dato, Allineamento, Size, Bold, Italic) VALUES "
           "(70, 'VECCHIO', 0, 1, 2, 'Titolo', NULL, NULL, NULL, NULL),"
           "(71, 'VECCHIO', 1, 1, 1, 'a', 0, 8, 1, 1),"
           "(72, 'VECCHIO', 2, 1, 2, 'b', NULL, NULL, NULL, NULL),"
           "(73, 'VECCHIO', 6, 2, 1, 'fuori', 1, 14, 1, 1)");
    const auto p = CaricaProspetto(70);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cSigla, "VECCHIO");
    EXPECT_EQ(p->nRighe, 1);
    EXPECT_EQ(p->nColonne, 2);
    EXPECT_EQ(p->aDati.mid(0, 3), QStringList({"Titolo", "a", "b"}));
    EXPECT_EQ(p->aDati[6], "");
    EXPECT_EQ(p->aStili[0], StileCampo());
    EXPECT_EQ(p->aStili[1], (StileCampo{0, 8, 1, 1}));
    EXPECT_EQ(p->aStili[2], StileCampo());
    EXPECT_EQ(p->aStili[6], StileCampo());
    // An ID with no row gives no table.
    EXPECT_FALSE(CaricaProspetto(999));
}

// Codes are compared against the saved tables and the MacroXBRL codes regardless of case; a code
// equal to the one the table is saved under is accepted, but a different original does not excuse
// a clash.
TEST_F(ProspettiGenerici, CodeChecks)
{
    ProspettoGenerico p = Tabella("TAB1", 1, 1, "x");
    SalvaProspetto(p, QString());
    struct Caso {
        const char* cSigla;
        const char* cOriginale;
        EsitoSigla e;
    };
    // Slashes, a dots-only code and apostrophes make a code unusable, while underscores do not.
    const Caso casi[] = {
        {"TAB2", "", EsitoSigla::Accettata},
        {"TAB1", "", EsitoSigla::Esistente},
        {"tab1", "", EsitoSigla::Esistente},
        {"TAB1", "ALTRA", EsitoSigla::Esistente},
        // A table unlocked and confirmed under its own code is no duplicate of itself.
        {"TAB1", "TAB1", EsitoSigla::Accettata},
        {"ANNOATTUALE", "", EsitoSigla::Riservata},
        {"annoattuale", "", EsitoSigla::Riservata},
        {"_A_B_", "", EsitoSigla::Accettata},
        {"A/B", "", EsitoSigla::NonValida},
        {"..", "", EsitoSigla::NonValida},
        {"L'UNO", "", EsitoSigla::NonValida},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ControllaSigla(c.cSigla, c.cOriginale), c.e) << c.cSigla << " / " << c.cOriginale;
    EXPECT_EQ(MessaggioSigla(EsitoSigla::Esistente), "Sigla Prospetto già esistente!");
    EXPECT_EQ(MessaggioSigla(EsitoSigla::Riservata), "Sigla Prospetto non utilizzabile (sigla riservata)!");
    EXPECT_TRUE(RecordsetAperti().isEmpty());
}

// A save under a new code keeps the ID and moves both the rows and the fragment to that code;
// deleting by ID then removes only that table's rows and file.
TEST_F(ProspettiGenerici, TheFragmentFollowsItsTableThroughRenameAndDeletion)
{
    ProspettoGenerico p = Tabella("TAB1", 1, 2, "Titolo");
    const long nId = SalvaProspetto(p, QString()).nId;
    ProspettoGenerico altro = Tabella("ALTRO", 1, 1, "Altro");
    SalvaProspetto(altro, QString());
    ASSERT_TRUE(QFileInfo::exists(Frammento("TAB1")));

    p.cSigla = "TAB9";
    const EsitoProspetto e = SalvaProspetto(p, "TAB1");
    EXPECT_EQ(e.nId, nId);
    EXPECT_TRUE(e.cErroreFrammento.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Frammento("TAB1")));
    EXPECT_EQ(LeggiFileUtf8(Frammento("TAB9")), CreaHtmlProspetto("Titolo", 1, 2, p.aDati, p.aStili));
    QStringList r = Righe();
    // Two tables of 46 rows each.
    ASSERT_EQ(r.size(), 92);
    EXPECT_TRUE(r.filter(QRegularExpression("^TAB1 ")).isEmpty());
    EXPECT_EQ(r.filter(QRegularExpression("^TAB9 ")).size(), 46);

    EliminaProspetto(nId);
    EXPECT_FALSE(QFileInfo::exists(Frammento("TAB9")));
    r = Righe();
    EXPECT_EQ(r.size(), 46);
    EXPECT_TRUE(QFileInfo::exists(Frammento("ALTRO")));
}

// A save that fails part way leaves the stored rows and the fragment as they were, and the card is
// not rewritten with stored texts.
TEST_F(ProspettiGenerici, AFailedSaveStoresNothingAndKeepsTheFragment)
{
    ProspettoGenerico p = Tabella("TAB1", 2, 2, "Titolo");
    SalvaProspetto(p, QString());
    const QString cPrima = LeggiFileUtf8(Frammento("TAB1"));
    const QStringList aPrima = Righe();

    // A cell text longer than the field holds: refused by the data layer at row 6.
    ProspettoGenerico q = p;
    q.aDati[1] = "cambiato";
    q.aDati[6] = QString(61, u'x');
    EXPECT_ANY_THROW(SalvaProspetto(q, "TAB1"));
    EXPECT_EQ(Righe(), aPrima);
    EXPECT_EQ(LeggiFileUtf8(Frammento("TAB1")), cPrima);
    EXPECT_EQ(q.aDati[1], "cambiato");

    // A new table that fails leaves no row behind.
    ProspettoGenerico n = Tabella("NUOVO", 1, 1, QString(61, u't'));
    // The 61-character title is refused, and no rows or file of the new code remain.
    EXPECT_ANY_THROW(SalvaProspetto(n, QString()));
    EXPECT_EQ(Righe(), aPrima);
    EXPECT_FALSE(QFileInfo::exists(Frammento("NUOVO")));
    EXPECT_TRUE(RecordsetAperti().isEmpty());
}

// The card preview opens with the instructions for the @@code macro, then shows the table; cell
// texts are rewritten as on saving ("Q & A" becomes "Q e A"), but the title keeps its "&".
TEST_F(ProspettiGenerici, CardPreviewEvaluatesTheFirstMacroOfEachCell)
{
    ProspettoGenerico p = Tabella("TAB1", 1, 4, "A & B");
    p.aDati[1] = "Anno @@ANNOATTUALE e @@ANNOATTUALE fine";
    p.aDati[2] = "@@ANNOATTUALE";
    p.aDati[3] = "x @@ALTRO y";
    p.aDati[4] = "Q & A";
    const QString c = PaginaAnteprimaProspetto(p);
    EXPECT_TRUE(c.startsWith("<p><center>Il seguente prospetto può essere inserito in qualsiasi testo della nota "
                             "integrativa, scrivendo nel testo la MACRO:<p><center><b><u>@@TAB1  </u></b> (attenzione "
                             "allo spazio finale, obbligatorio)<p><center>nel punto esatto dove si desidera posizionare il "
                             "prospetto.</center></p>" + APERTURA))
        << c.toStdString();
    EXPECT_TRUE(c.contains(" > A & B</span>"));
    // Only the first macro of a cell is evaluated, so the second @@ANNOATTUALE stays as typed.
    EXPECT_TRUE(c.contains(" > Anno 2015 e @@ANNOATTUALE fine</span>"));
    // A cell holding only the macro, with nothing after it, stays unexpanded.
    EXPECT_TRUE(c.contains(" > @@ANNOATTUALE</span>"));
    // An unknown macro is removed, and both blanks around it remain.
    EXPECT_TRUE(c.contains(" > x  y</span>"));
    EXPECT_TRUE(c.contains(" > Q e A</span>"));
}

// CopiaAnteprimaProspetto returns the path of a .htm copy in the temporary folder; when the ID has
// no table, it returns an empty path and sets a message in cErrore.
TEST_F(ProspettiGenerici, ListPreviewCopiesTheSavedFragment)
{
    QString cErrore;
    EXPECT_EQ(CopiaAnteprimaProspetto(5, cErrore), QString());
    EXPECT_EQ(cErrore, "Prospetto non presente o non selezionato!");
    // A table stored without its file (rows from elsewhere) previews from its rows.
    Esegui("INSERT INTO ProspettiGenerici (ID, Sigla, Indice, Riga, Colonna, Dato) VALUES (5, 'SENZA', 0, 1, 1, 't')");
    EXPECT_EQ(CopiaAnteprimaProspetto(5, cErrore), CartellaTemporanea() + "SENZA.htm");
    // The missing fragment is written in the documents folder from the stored rows.
    EXPECT_TRUE(LeggiFileUtf8(Frammento("SENZA")).contains(" > t</span>"));

    ProspettoGenerico p = Tabella("TAB1", 1, 1, "Titolo");
    const long nId = SalvaProspetto(p, QString()).nId;
    const QString cCopia = CopiaAnteprimaProspetto(nId, cErrore);
    EXPECT_EQ(cCopia, CartellaTemporanea() + "TAB1.htm");
    EXPECT_EQ(LeggiFileUtf8(cCopia), LeggiFileUtf8(Frammento("TAB1")));

    // A table whose file is missing gets it again from its rows.
    ASSERT_TRUE(QFile::remove(Frammento("TAB1")));
    // A fragment removed after saving is written again from the rows, and the same copy path is
    // returned.
    EXPECT_EQ(CopiaAnteprimaProspetto(nId, cErrore), cCopia);
    EXPECT_EQ(LeggiFileUtf8(Frammento("TAB1")), CreaHtmlProspetto("Titolo", 1, 1, p.aDati, p.aStili));
}

// The year made from this one has the table's rows but not the files of this year's documents
// folder: the table's fragment is written again in the new year, and its macro expands there.
TEST(ProspettiNuovoEsercizio, LaMacroDelProspettoSiEspandeNellEsercizioNuovo)
{
    // Builds a real company with one year, so that CreaEsercizio can make the next year from it.
    CartelleProva ambiente;
    RisposteMessaggi messaggi({mrNO});   // no carry-forward
    ambiente.CreaDitta(QStringLiteral("ROSSI"), QStringLiteral("Rossi S.r.l."), {QStringLiteral("2015")});
    ImpostaDittaInLinea(QStringLiteral("ROSSI"), QStringLiteral("2015"));
    ASSERT_TRUE(CaricaDittaInLinea(false));
    ProspettoGenerico p;
    p.cSigla = QStringLiteral("TABA");
    p.nRighe = p.nColonne = 1;
    p.aDati[0] = QStringLiteral("Dipendenti");
    p.aDati[1] = QStringLiteral("12");
    SalvaProspetto(p, QString());
    const QString cTabella = CreaHtmlProspetto(p.aDati[0], 1, 1, p.aDati, p.aStili);
    // In the year where the table was saved, "@@TABA " is replaced by the table's HTML and the
    // text around it is kept.
    ASSERT_EQ(SostituisciMacroTesto(QStringLiteral("Organico: @@TABA fine")), QStringLiteral("Organico: ") + cTabella + QStringLiteral(" fine"));

    // Creates the next year from the current one; if it fails, the messages collected by
    // RisposteMessaggi are shown.
    ASSERT_TRUE(CreaEsercizio(QStringLiteral("2015"), QDate(2016, 1, 1), QDate(2016, 12, 31), QStringLiteral("Nuovo esercizio")))
        << messaggi.Testi().join(u'\n').toStdString();
    ASSERT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral("2016"));
    // The new year gives the same HTML and has its own TABA.txt, in a documents folder named for
    // that year.
    EXPECT_EQ(SostituisciMacroTesto(QStringLiteral("Organico: @@TABA fine")), QStringLiteral("Organico: ") + cTabella + QStringLiteral(" fine"));
    EXPECT_EQ(LeggiFileUtf8(Percorso(pDocumentiEsercizio) + QStringLiteral("TABA.txt")), cTabella);
    EXPECT_TRUE(Percorso(pDocumentiEsercizio).endsWith(QStringLiteral("/Documenti2016/")));
    // A name that is no table of the year stays unknown.
    EXPECT_TRUE(SostituisciMacroTesto(QStringLiteral("@@TABB ")).startsWith(QStringLiteral("TABB - MACRO NON TROVATA!")));
}

} // namespace
