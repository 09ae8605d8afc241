// The rows of the base paragraphs manager on a small catalogue of its own and on the shipped
// one: sections, levels, styles, marks from the user's base texts; the option boxes; and the
// preview page of the user's base texts of one paragraph.
#include "supporto_note.h"

#include "notes/ParagrafiBase.h"
#include "notes/TestiParagrafo.h"

using namespace qv;
using namespace qvtest;

namespace {

// One catalogue row; nNiAbb defaults to 1, which lists the row among the abridged paragraphs, and
// 0 leaves it out.
struct VoceBase {
    const char* cTag;
    const char* cDescrizione;
    int nTipoTag;
    int nSequenzaAbb;
    int nNiAbb = 1;
};

// Fixture with the user's base-text folder created empty, so a row is marked only when a test
// writes its text.
class ParagrafiBase : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        QDir().mkpath(Percorso(pNIUtente));
    }
    // A catalogue of its own, in the year database.
    void Catalogo(const QList<VoceBase>& voci)
    {
        // The test catalogue lives in the year database and is read through Righe, while the
        // shipped one is read from dbTabelle.
        Esegui("CREATE TABLE _TagNI (ID INTEGER PRIMARY KEY, TagTo TEXT, Descrizione TEXT, TipoTag INTEGER, TipoFunzione INTEGER,"
               " TagFromDescrizione TEXT, OldCodiceCee TEXT, SequenzaAbb INTEGER, NiAbb INTEGER)");
        for (const VoceBase& v : voci)
            Esegui("INSERT INTO _TagNI (TagTo, Descrizione, TipoTag, TipoFunzione, TagFromDescrizione, OldCodiceCee, SequenzaAbb, NiAbb)"
                   " VALUES (?, ?, ?, 0, '', '', ?, ?)",
                   {v.cTag, QString::fromUtf8(v.cDescrizione), v.nTipoTag, v.nSequenzaAbb, v.nNiAbb});
    }
    static QList<RigaNota> Righe() { return RigheParagrafiBase(QStringLiteral("dbEsercizio")); }

    // "level|description|mark" of each row; section rows as "# title".
    static QStringList Vista(const QList<RigaNota>& righe)
    {
        QStringList l;
        for (const RigaNota& r : righe)
            l << (r.lSezione ? QStringLiteral("# ") + r.cDescrizione
                             : QStringLiteral("%1|%2|%3").arg(r.nLivello).arg(r.cDescrizione).arg(r.lConferma ? 1 : 0));
        return l;
    }

    void TestoBase(const QString& cTag, const QString& cTesto)
    {
        // A base text is the file <tag>.txt in the user's folder; a non-caption row that has one
        // gets lConferma.
        ScriviFileUtf8(Percorso(pNIUtente) + cTag + QStringLiteral(".txt"), cTesto);
    }

    // The paragraph of the preview example: an introduction with a nested one, each closed by
    // its comment, then the next introduction of the outer level.
    void CatalogoEsempio()
    {
        // Every sequence falls in the 50000 block, so all rows share one section; B is nested
        // inside A, and C starts a new outer paragraph.
        Catalogo({{"IntroduzioneA", "Introduzione Crediti", 1, 50010},
                  {"IntroduzioneB", "Introduzione Crediti verso clienti", 1, 50020},
                  {"DidascaliaB", "Dettaglio", 4, 50025},
                  {"CommentoB", "Commento Crediti verso clienti", 2, 50030},
                  {"CommentoA", "Commento Crediti", 2, 50040},
                  {"IntroduzioneC", "Introduzione Debiti", 1, 50050},
                  {"CommentoC", "Commento Debiti", 2, 50060}});
        // DidascaliaB and CommentoC get no text.
        for (const char* t : {"IntroduzioneA", "IntroduzioneB", "CommentoB", "CommentoA", "IntroduzioneC"})
            TestoBase(QString::fromLatin1(t), QStringLiteral("Testo ") + QString::fromLatin1(t));
    }
};

} // namespace

// Only types 1, 2 and 4 with NiAbb set are listed, in SequenzaAbb order, so ProspettoCrediti (type
// 3), NascostoCrediti (type 9) and SoloEstesa (NiAbb 0) are dropped. Here the 40000, 50000 and
// 90000 sequences fall in three sections. Descriptions become "subject (Introduzione/Commento)",
// and an introduction inside an open one goes one level deeper.
TEST_F(ParagrafiBase, RowsSectionsLevelsAndMarks)
{
    Catalogo({{"IntroduzioneNotaIntegrativa", "Introduzione", 1, 40010},
              {"CommentoNotaIntegrativa", "Commento", 2, 40020},
              {"IntroduzioneCrediti", "Introduzione Crediti", 1, 50010},
              {"TitoloCrediti", "Dettaglio crediti", 4, 50015},
              {"IntroduzioneCreditiClienti", "Introduzione Crediti clienti", 1, 50020},
              {"ProspettoCrediti", "Prospetto crediti", 3, 50025},
              {"NascostoCrediti", "Riga nascosta", 9, 50026},
              {"CommentoCreditiClienti", "Commento Crediti clienti", 2, 50030},
              {"CommentoCrediti", "Commento Crediti", 2, 50040},
              {"SoloEstesa", "Introduzione Estesa", 1, 50045, 0},
              {"CommentoConclusioni", "Commento Conclusioni", 2, 90010}});
    TestoBase(QStringLiteral("IntroduzioneCreditiClienti"), QStringLiteral("Testo base"));
    // A caption row's name does not count as a base text.
    TestoBase(QStringLiteral("TitoloCrediti"), QStringLiteral("Testo base"));
    const QStringList attese = {
        // No title for the first section.
        "0|Nota Integrativa (Introduzione)|0",
        "0|Nota Integrativa (Commento)|0",
        "# Stato Patrimoniale Attivo",
        "0|Crediti (Introduzione)|0",
        "0|Dettaglio crediti|0",
        // A caption row between two introductions does not break the run; four blanks a level.
        "1|    Crediti clienti (Introduzione)|1",
        "1|    Crediti clienti (Commento)|0",
        "0|Crediti (Commento)|0",
        "# Conclusioni, Suggerimenti e Dichiarazione Conformità",
        "0|Conclusioni (Commento)|0"};
    EXPECT_EQ(Vista(Righe()), attese);
}

// Introduction and comment rows get a colour and size by level, with level 6 the same as level 4;
// caption rows (type 4) get one style at both levels tried.
TEST_F(ParagrafiBase, StylesByLevelAndCaptionRows)
{
    struct Caso {
        int nTipo, nLivello;
        long nColore;
        double nPunti;
    };
    for (const Caso& c : std::initializer_list<Caso>{{1, 0, 16576, 12}, {2, 1, 16711680, 12}, {1, 2, 32768, 10},
                                                      {2, 3, 0, 8}, {1, 4, 16711680, 7}, {1, 6, 16711680, 7},
                                                      {4, 0, 255, 8}, {4, 3, 255, 8}}) {
        const StileParagrafo s = StileParagrafoBase(c.nTipo, c.nLivello);
        EXPECT_EQ(s.nColore, c.nColore) << c.nTipo << ' ' << c.nLivello;
        EXPECT_EQ(s.nPunti, c.nPunti) << c.nTipo << ' ' << c.nLivello;
    }
}

// Read from the shipped catalogue with the user folder empty, so no row may be marked.
TEST_F(ParagrafiBase, ShippedCatalogueListsTheAbridgedParagraphsOnly)
{
    const QList<RigaNota> righe = RigheParagrafiBase();
    QStringList tag;
    for (const RigaNota& r : righe) {
        if (r.lSezione) {
            EXPECT_FALSE(r.cDescrizione.isEmpty());
            continue;
        }
        EXPECT_TRUE(r.nTipoTag == 1 || r.nTipoTag == 2 || r.nTipoTag == 4) << r.cTagTo.toStdString();
        EXPECT_FALSE(r.lConferma);
        tag << r.cTagTo;
    }
    // The same tags in the same order as a direct query on the shipped table, sorted by
    // SequenzaAbb and then ID.
    EXPECT_EQ(tag, Colonna("SELECT TagTo FROM _TagNI WHERE NiAbb AND TipoTag IN (1, 2, 4) ORDER BY SequenzaAbb, ID", {},
                           QStringLiteral("dbTabelle")));
    ASSERT_FALSE(righe.isEmpty());
    // The first row is a paragraph, not a section title, because the first section has none.
    EXPECT_FALSE(righe.first().lSezione);
}

// prima is the state right after the user clicked box n: a ticked box n stays as the only tick,
// and when no box is left ticked the first one is ticked.
TEST_F(ParagrafiBase, OptionBoxesActAsOneChoice)
{
    using A = std::array<bool, 3>;
    struct Caso {
        A prima;
        int n;
        A dopo;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {{true, true, false}, 1, {false, true, false}},
             {{false, true, true}, 2, {false, false, true}},
             {{true, false, true}, 0, {true, false, false}},
             // Unticking the first alone ticks it again.
             {{false, false, false}, 0, {true, false, false}},
             // Unticking an "only" box falls back on the first.
             {{false, false, false}, 2, {true, false, false}}}) {
        EXPECT_EQ(RegolaOpzioni(c.prima, c.n), c.dopo) << c.n;
    }
}

// A preview starts at an introduction and runs until a row of a lower level or the next
// introduction of the same level.
TEST_F(ParagrafiBase, PreviewTakesTheParagraphUpToTheNextOfItsLevel)
{
    CatalogoEsempio();
    const QList<RigaNota> righe = Righe();
    // Rows by index: 1 IntroduzioneA, 2 IntroduzioneB, 3 the caption, 4 CommentoB, 5 CommentoA, 6
    // IntroduzioneC, 7 CommentoC.
    ASSERT_EQ(righe.size(), 8);   // a section row, then the catalogue
    const QString cInizio = "<html><body><table align=\"center\" style=\"width: 1000px;\" border = \"0\"><tr><td>";
    const QString cFine = "</td></tr></table></body></html>";
    // Level 0 headings are h1 and level 1 headings h2, keeping the four-blank indent; the caption
    // has no text and does not appear, and IntroduzioneC ends the page.
    EXPECT_EQ(PaginaParagrafiBase(righe, 1, apTutti, false),
              cInizio + "<h1>Crediti (Introduzione)</h1><p>Testo IntroduzioneA</p>"
                        "<h2>    Crediti verso clienti (Introduzione)</h2><p>Testo IntroduzioneB</p>"
                        "<h2>    Crediti verso clienti (Commento)</h2><p>Testo CommentoB</p>"
                        "<h1>Crediti (Commento)</h1><p>Testo CommentoA</p>" + cFine);
    // The inner paragraph stops at the outer comment.
    EXPECT_EQ(PaginaParagrafiBase(righe, 2, apTutti, false),
              cInizio + "<h2>    Crediti verso clienti (Introduzione)</h2><p>Testo IntroduzioneB</p>"
                        "<h2>    Crediti verso clienti (Commento)</h2><p>Testo CommentoB</p>" + cFine);
    // apCommenti keeps only comment rows and apIntroduzioni only introductions, within the same
    // span.
    EXPECT_EQ(PaginaParagrafiBase(righe, 1, apCommenti, false),
              cInizio + "<h2>    Crediti verso clienti (Commento)</h2><p>Testo CommentoB</p>"
                        "<h1>Crediti (Commento)</h1><p>Testo CommentoA</p>" + cFine);
    EXPECT_EQ(PaginaParagrafiBase(righe, 1, apIntroduzioni, false),
              cInizio + "<h1>Crediti (Introduzione)</h1><p>Testo IntroduzioneA</p>"
                        "<h2>    Crediti verso clienti (Introduzione)</h2><p>Testo IntroduzioneB</p>" + cFine);
    // Only an introduction starts a preview.
    for (int n : {0, 3, 4, -1, 99})
        EXPECT_EQ(PaginaParagrafiBase(righe, n, apTutti, false), "") << n;
}

TEST_F(ParagrafiBase, PreviewShowsEmptyParagraphsOnRequestAndKeepsMacrosAsTyped)
{
    CatalogoEsempio();
    QFile::remove(Percorso(pNIUtente) + QStringLiteral("CommentoB.txt"));
    // Leading and trailing blanks are trimmed, each CRLF starts a new paragraph, and @@ macros
    // stay unexpanded.
    TestoBase(QStringLiteral("IntroduzioneB"), QStringLiteral("  Capitale @@CAPITALESOCIALE euro\r\nSeconda riga  "));
    const QList<RigaNota> righe = Righe();
    const QString cSenza = PaginaParagrafiBase(righe, 2, apTutti, false);
    EXPECT_TRUE(cSenza.contains("<h2>    Crediti verso clienti (Introduzione)</h2><p>Capitale @@CAPITALESOCIALE euro</p><p>Seconda riga</p>"))
        << cSenza.toStdString();
    // Without the last flag, a paragraph with no text is left out entirely.
    EXPECT_FALSE(cSenza.contains("(Commento)"));
    const QString cCon = PaginaParagrafiBase(righe, 2, apTutti, true);
    // With the flag, the empty paragraph appears as a heading marked " - testo vuoto" with no
    // body.
    EXPECT_TRUE(cCon.endsWith("<h2>    Crediti verso clienti (Commento) - testo vuoto</h2></td></tr></table></body></html>"))
        << cCon.toStdString();
}
