/*
 * Checks the RTF building helpers. Row definitions turn millimetre widths into cumulative twip
 * edges, with optional borders and a row alignment word. Cell text is escaped, with only a few
 * bold and indent words let through, and the document pieces build a head, a body marker and the
 * closing brace. EstraiCorpoRtf is then run on whole documents to pull out the text after the
 * marker. It reports the 1-based start of that text and the 1-based position of the final brace,
 * or gives empty text and zero positions when the expected layout is not found. PompaProva counts
 * event rounds, so the tests can see how often the extraction lets events through.
 */
#include "common/supporto.h"
#include "core/kxRichText.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace qv;

namespace {
// Border words written before every \cellx when the border flag is set: the left, top, right and
// bottom edges, each single-lined and 15 twips wide.
const QString cBordi = QStringLiteral(
    "\\clbrdrl\\brdrw15\\brdrs\\clbrdrt\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs");
} // namespace

TEST(RtfRiga, EsempioDueColonne)
{
    // Index 0 of the widths, texts and alignments is not used, so cells start at 1. The edges are
    // cumulative at 56.7 twips per mm: 50 mm gives 2835, and 2835 + 30 × 56.7 = 4536.
    QList<qint32> aLarghezze{0, 50, 30};
    // The last argument picks the row alignment word: 0 gives \trqc, 1 \trqr, 2 \trql and 3
    // nothing. Each cell then gets its own alignment word, a blank and its text.
    const QString r = RtfDefinisciRiga(aLarghezze, {"", "A", "B"}, {"", RtfASinistra(), RtfADestra()}, false, 0);
    EXPECT_EQ(r, "\\trowd\r\n\\trqc\r\n\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\r\n\\cellx2835\r\n\\cellx4536\r\n\r\n"
                 "\\intbl\r\n\\ql A\\cell\r\n\\qr B\\cell\r\n \\row\r\n\r\n");
}

TEST(RtfRiga, LarghezzeBordiEAllineamentoRiga)
{
    // A width under 10 mm is raised in the caller's array; each edge is rounded in turn,
    // halves to even: 15 mm = 850.5 twips -> 850, then 850 + 850.5 -> 1700 (1700.5).
    QList<qint32> aLarghezze{0, 5, 15, 15, -3};
    // Borders on and row alignment 3, which leaves an empty line where the alignment word would
    // go; for these arguments the expected string ends after the edges, with no data row.
    const QString r = RtfDefinisciRiga(aLarghezze, {"", "x"}, {}, true, 3);
    // The widths list passed in is changed in place: 5 and -3 both become 10, while the unused
    // index 0 stays 0.
    EXPECT_EQ(aLarghezze, (QList<qint32>{0, 10, 15, 15, 10}));
    // The first edge is 10 mm = 567 twips, and the last is 2268 + 10 × 56.7 = 2835.
    EXPECT_EQ(r, "\\trowd\r\n\r\n\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\r\n"
                 + cBordi + "\\cellx567\r\n"
                 + cBordi + "\\cellx1418\r\n"   // 567 + 850.5 = 1417.5 -> 1418
                 + cBordi + "\\cellx2268\r\n"   // 1418 + 850.5 = 2268.5 -> 2268
                 + cBordi + "\\cellx2835\r\n"
                 + "\r\n");

    // A single column is enough to see the row alignment word on its own.
    QList<qint32> a{0, 40};
    EXPECT_TRUE(RtfDefinisciRiga(a, {}, {}, false, 1).startsWith("\\trowd\r\n\\trqr\r\n\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\r\n"));
    EXPECT_TRUE(RtfDefinisciRiga(a, {}, {}, false, 2).startsWith("\\trowd\r\n\\trql\r\n\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\r\n"));
}

TEST(RtfRiga, TestiDelleCelleEscape)
{
    struct Caso {
        const char* cTesto;
        const char* cAtteso;
    } casi[] = {
        {"  Totale  ", "Totale"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"città €", "citt\\'e0 \\'80"},
        {"Ω ÿ", "\\u937? \\'ff"},
        {"😀", "\\u-10179?\\u-8704?"},
        // The bold switches of RtfGrassetto stay control words, also when trimming took the
        // blank after the last one.
        {"\\b1 Saldo {al}\\b0 ", "\\b1 Saldo \\{al\\}\\b0"},
        {"\\bx \\b", "\\\\bx \\\\b"},
        // So does an indent of RtfRientro at the start of the cell, and only there.
        {"\\li400 \\b1 A)  Crediti\\b0 ", "\\li400 \\b1 A)  Crediti\\b0"},
        {"x \\li400 y", "x \\\\li400 y"},
        {"\\lix y", "\\\\lix y"},
    };
    for (const Caso& c : casi) {
        // Each case goes into cell 1 behind a \ql word, since cell 0 is ignored.
        const QString r = RtfRigaDati({"", QString::fromUtf8(c.cTesto)}, {"", "\\ql"});
        EXPECT_EQ(r, "\\intbl\r\n\\ql " + QString::fromUtf8(c.cAtteso) + "\\cell\r\n \\row\r\n\r\n") << c.cTesto;
    }
    // Without an alignment word the cell still gets its blank.
    EXPECT_EQ(RtfRigaDati({"", "a"}, {}), "\\intbl\r\n a\\cell\r\n \\row\r\n\r\n");
    // RtfTesto escapes everything, bold words included, unlike the cell path.
    EXPECT_EQ(RtfTesto(QString::fromUtf8("\\b1 {è}")), "\\\\b1 \\{\\'e8\\}");
}

TEST(RtfPezzi, ParagrafoGrassettoEDocumento)
{
    // With true the paragraph is also closed with \par.
    EXPECT_EQ(RtfFineParagrafo(false), "\\pard\r\n\r\n");
    EXPECT_EQ(RtfFineParagrafo(true), "\\pard\\par\r\n\r\n");
    EXPECT_EQ(RtfGrassetto(1), "\\b1 ");
    EXPECT_EQ(RtfGrassetto(0), "\\b0 ");
    EXPECT_EQ(RtfRientro(400), "\\li400 ");
    // A negative indent is clamped to 0.
    EXPECT_EQ(RtfRientro(-200), "\\li0 ");
    EXPECT_EQ(RtfFineDocumento(), "\r\n}");
    EXPECT_EQ(RtfCentrato() + RtfASinistra() + RtfADestra(), "\\qc\\ql\\qr");
    // The title is trimmed and escaped inside the centred header group, and true appends the body
    // marker followed by \par.
    EXPECT_EQ(RtfInizioDocumento(QString::fromUtf8("  Nota {città}  "), true),
              "{\\rtf\\ansi\r\n{\\header \\qc {Nota \\{citt\\'e0\\}}\\par}\r\n{\\footer \\qc {}}\r\n"
              "[@INIZIODOCUMENTO]\\par\r\n");
    // An empty title still yields empty header and footer groups.
    EXPECT_EQ(RtfInizioDocumento("", false), "{\\rtf\\ansi\r\n{\\header \\qc {}\\par}\r\n{\\footer \\qc {}}\r\n");
}

TEST(RtfCorpo, DocumentoNuovo)
{
    qvtest::CartellaProva dir;
    const QString cFile = dir.File("Nuovo.rtf");
    // Writes a head, the marker and a placeholder body, then reads the file back as Latin-1.
    ASSERT_TRUE(CreaDocumentoRtf(cFile, "Titolo"));
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cTesto = QString::fromLatin1(f.readAll());
    const QString cCorpo = "\r\n[@INIZIODOCUMENTO]\\par \\par Inserire qui il testo del documento. "
                           "Attenzione: NON eliminare la macro precedente. \\par \\par\r\n";
    // The head loses its trailing CRLF, so the body's own CRLF follows the footer brace; the file
    // ends with the document brace and a CRLF.
    EXPECT_EQ(cTesto, RtfInizioDocumento("Titolo", false).chopped(2) + cCorpo + "}\r\n");

    qvtest::PompaProva pompa;
    qint32 nInizio = -1, nFine = -1;
    // Both positions are written. nInizio is the 1-based index of the body's first character and
    // nFine the 1-based index of the closing brace, so the body length is nFine − nInizio.
    EXPECT_EQ(EstraiCorpoRtf(cTesto, nInizio, nFine), cCorpo);
    EXPECT_EQ(cTesto[nFine - 1], u'}');
    // The file ends in }\r\n, so the brace sits at 0-based size − 3, which is 1-based size − 2.
    EXPECT_EQ(nFine, cTesto.size() - 2);
    EXPECT_EQ(cTesto.mid(nInizio - 1, nFine - nInizio), cCorpo);
    // At least one event round happened during the walk.
    EXPECT_GT(pompa.Volte(), 0);
}

TEST(RtfCorpo, DocumentoLungoLasciaPassareGliEventiSenzaFermarsiAOgniCarattere)
{
    // A 200000-character body, long enough to count how often events are let through.
    const QString cCorpo = "\r\n[@INIZIODOCUMENTO]\\par " + QString(200000, u'x') + "\r\n";
    const QString cTesto = RtfInizioDocumento("T", false).chopped(2) + cCorpo + "}";
    qvtest::PompaProva pompa;
    qint32 nInizio = 0, nFine = 0;
    EXPECT_EQ(EstraiCorpoRtf(cTesto, nInizio, nFine), cCorpo);
    // The window stays responsive during the walk, which costs no event round per character.
    EXPECT_GT(pompa.Volte(), 10);
    // At most 2000 rounds over 200000 characters means at least 100 characters per round on
    // average.
    EXPECT_LT(pompa.Volte(), 2000);
}

TEST(RtfCorpo, GruppiNelCorpoEMarcatoreMancante)
{
    const QString cTesta = RtfInizioDocumento("T", false);
    // Nested groups inside the body belong to it and do not end the extraction.
    const QString cCorpo = "\r\n[@INIZIODOCUMENTO]\\par {\\b grassetto {annidato}} testo\r\n";
    qint32 nInizio = 0, nFine = 0;
    EXPECT_EQ(EstraiCorpoRtf(cTesta.chopped(2) + cCorpo + "}", nInizio, nFine), cCorpo);
    // The head without its CRLF is size − 2 characters long, so the body starts at 1-based
    // position size − 1.
    EXPECT_EQ(nInizio, cTesta.size() - 1);

    // The last marker counts: a group closed before it at the outer level ends the head.
    const QString cDoppio = "\r\n[@INIZIODOCUMENTO] {x} [@INIZIODOCUMENTO]\r\n";
    EXPECT_EQ(EstraiCorpoRtf(cTesta.chopped(2) + cDoppio + "}", nInizio, nFine), " [@INIZIODOCUMENTO]\r\n");

    // Layouts where no body is found: the marker matches only in upper case, and a group must
    // close at the outer level before it.
    struct Caso {
        const char* cNome;
        QString cTesto;
    } casi[] = {
        {"marcatore cancellato", cTesta + "testo {\\b x}\r\n}"},
        {"marcatore in minuscolo", cTesta + "[@iniziodocumento]\r\n}"},
        {"nessun gruppo prima del marcatore", "{\\rtf\\ansi [@INIZIODOCUMENTO] {x}}"},
        {"testo vuoto", ""},
        {"solo il marcatore", "[@INIZIODOCUMENTO]"},
    };
    for (const Caso& c : casi) {
        // Both positions are preset to 7 to show that each failure writes them back to 0.
        nInizio = 7;
        nFine = 7;
        EXPECT_EQ(EstraiCorpoRtf(c.cTesto, nInizio, nFine), "") << c.cNome;
        EXPECT_EQ(nInizio, 0) << c.cNome;
        EXPECT_EQ(nFine, 0) << c.cNome;
    }
}
