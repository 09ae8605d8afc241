// The RTF reader on what this program writes and on what a word processor saves: paragraphs,
// formatting, escapes, tables with their cells and edges, skipped destinations; and the cut of
// overlong cell texts.
#include "core/kxRichText.h"
#include "documents/TaglioCelle.h"
#include "platform/LetturaRtf.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace qv;

namespace {

// Reads a file from the fixtures' documenti folder and gives an empty array when it cannot be
// opened, so each caller asserts non-empty to fail on a missing fixture instead of parsing
// nothing.
QByteArray Fixture(const char* c)
{
    QFile f(QStringLiteral(QV_FIXTURES "/documenti/") + QLatin1String(c));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a document with the program's own RTF builders and reads it back. The five blocks
// expected are the marker paragraph, the formatted paragraph, the table, the empty paragraph that
// RtfFineParagrafo closes, and the closing "Città".
TEST(LetturaRtf, OurOwnTablesGiveBackTheirCellsAndEdges)
{
    QList<qint32> larghezze{0, 60, 30};
    QString c = RtfInizioDocumento(QStringLiteral("Titolo"), true);
    c += QStringLiteral("Testo \\b grassetto\\b0  {\\i corsivo}\\par\r\n");
    c += RtfDefinisciRiga(larghezze, {QString(), QStringLiteral("Voce"), QStringLiteral("Importo")},
                          {QString(), RtfASinistra(), RtfADestra()}, true, 0);
    c += RtfRigaDati({QString(), QStringLiteral("Crediti {entro} l'anno"), QStringLiteral("1.234,56")},
                     {QString(), RtfASinistra(), RtfADestra()});
    c += RtfFineParagrafo(true);
    // "Città" fits Latin-1, so the toLatin1 below keeps its accented byte for the reader to
    // decode.
    c += QStringLiteral("Città") + RtfFineDocumento();
    const DocumentoRtf d = LeggiRtf(c.toLatin1());
    ASSERT_EQ(d.blocchi.size(), 5) << d.TestoSemplice().toStdString();
    // The header is not part of the text; the marker is plain text here.
    EXPECT_EQ(d.blocchi[0].paragrafo.Testo(), QStringLiteral("[@INIZIODOCUMENTO]"));
    const ParagrafoRtf& p = d.blocchi[1].paragrafo;
    EXPECT_EQ(p.Testo(), QStringLiteral("Testo grassetto corsivo"));
    // The paragraph splits into at least three runs: plain, then bold, then italic as the last
    // one.
    ASSERT_GE(p.spezzoni.size(), 3);
    EXPECT_TRUE(p.spezzoni[1].stile.lGrassetto);
    EXPECT_TRUE(p.spezzoni.last().stile.lCorsivo);
    ASSERT_TRUE(d.blocchi[2].lTabella);
    // Row 0 is the heading row and row 1 the data row.
    ASSERT_EQ(d.blocchi[2].righe.size(), 2);
    const RigaRtf& r = d.blocchi[2].righe[1];
    // The first column has width 0 and yields no edge or cell, so only the widths 60 and 30 give
    // edges: 3402 and 5103. The second cell is 5103 − 3402 = 1701 wide, half of the first.
    EXPECT_EQ(r.aBordi, (QList<int>{3402, 5103}));
    EXPECT_EQ(r.LarghezzaCella(1), 1701);
    ASSERT_EQ(r.celle.size(), 2);
    EXPECT_EQ(r.celle[0].Testo(), QStringLiteral("Crediti {entro} l'anno"));
    EXPECT_EQ(r.celle[1].Testo(), QStringLiteral("1.234,56"));
    EXPECT_EQ(r.celle[1].paragrafi.first().nAllineamento, arDestra);
    EXPECT_EQ(d.blocchi[3].paragrafo.Testo(), QString());
    EXPECT_EQ(d.blocchi[4].paragrafo.Testo(), QStringLiteral("Città"));
}

TEST(LetturaRtf, ADocumentSavedByTheWordProcessorGivesBackItsTextsAndCells)
{
    const QByteArray b = Fixture("verbale_writer.rtf");
    ASSERT_FALSE(b.isEmpty());
    const DocumentoRtf d = LeggiRtf(b);
    const QString t = d.TestoSemplice();
    EXPECT_TRUE(t.startsWith(QStringLiteral("Verbale di assemblea dei soci\n"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("L'anno duemilaventisei, la società Alfa S.r.l. approva il bilancio — città di Forlì.")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Il presidente dichiara chiusa l'assemblea.")));
    // Nothing of the font, colour and style tables or of the information group.
    for (const char* c : {"Times New Roman", "Liberation", "Heading", "LibreOffice", "Prova"})
        EXPECT_FALSE(t.contains(QLatin1String(c))) << c;
    // Keeps the last table block found, so if several were present only the last would be checked.
    const BloccoRtf* tab = nullptr;
    for (const BloccoRtf& x : d.blocchi)
        if (x.lTabella)
            tab = &x;
    ASSERT_TRUE(tab);
    ASSERT_EQ(tab->righe.size(), 3);
    const QStringList attese[] = {{"Voce", "Importo €"},
                                  {"Valore della produzione e ricavi delle vendite e delle prestazioni", "1.234,56"},
                                  {"Utile dell'esercizio", "789,00"}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(tab->righe[i].celle.size(), 2);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(tab->righe[i].celle[k].Testo(), attese[i][k]);
        ASSERT_EQ(tab->righe[i].aBordi.size(), 2);
        // In every row the description cell is wider than the amount cell.
        EXPECT_GT(tab->righe[i].LarghezzaCella(0), tab->righe[i].LarghezzaCella(1));
    }
    EXPECT_EQ(tab->righe[1].celle[1].paragrafi.first().nAllineamento, arDestra);
    // The heading is bold and centred, in the document's own font.
    const ParagrafoRtf& titolo = d.blocchi.first().paragrafo;
    EXPECT_EQ(titolo.nAllineamento, arCentro);
    ASSERT_FALSE(titolo.spezzoni.isEmpty());
    EXPECT_TRUE(titolo.spezzoni.first().stile.lGrassetto);
    EXPECT_EQ(titolo.spezzoni.first().stile.cCarattere, QStringLiteral("Liberation Serif"));
}

TEST(LetturaRtf, EscapesUnicodeAndBrokenInputAreRead)
{
    const struct {
        const char* cRtf;
        const char* cTesto;
    } casi[] = {
        {"{\\rtf1 a\\'e8b\\'80}", "aèb€"},
        {"{\\rtf1\\uc1 x\\u8364?y\\u-3913?}", "x€y\xEF\x82\xB7"},
        {"{\\rtf1\\uc2 \\u233\\'65\\'65z}", "éz"},
        {"{\\rtf1 \\{\\}\\\\ \\~\\emdash}", "{}\\ \xC2\xA0—"},
        {"{\\rtf1 {\\*\\unknown hidden}shown{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}", "shown3"},
        {"{\\rtf1 a\\bin3 {}}b}", "ab"},
        {"{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},
        {"{\\rtf1 {{{{deep}}}}}}}}}tail", "deeptail"},
        {"{\\rtf1 unterminated {\\b group", "unterminated group"},
        {"\\cell\\row\\cellx-5\\intbl x\\cell", "\nx"},
        {"", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(LeggiRtf(QByteArray(c.cRtf)).TestoSemplice(), QString::fromUtf8(c.cTesto)) << c.cRtf;
}

// At width 21 "Crediti verso clienti" (21 characters) fits whole. At 20, "Crediti verso clienti
// ..." would need 25, so "Crediti verso ..." (17) is kept, and at 13 only "Crediti ..." (11) fits.
// A single word too long is cut inside to "Superc ..." (10), text after a line break is dropped,
// and at width 2 "..." is returned even though it does not fit.
TEST(TaglioCelle, ALongCellKeepsTheWordsThatFitThenDots)
{
    // One unit per character.
    const auto misura = [](const QString& s) { return double(s.size()); };
    const struct {
        const char* cTesto;
        double nLarghezza;
        const char* cAtteso;
    } casi[] = {
        {"Utile", 10, "Utile"},
        {"Crediti verso clienti", 21, "Crediti verso clienti"},
        {"Crediti verso clienti", 20, "Crediti verso ..."},
        {"Crediti verso clienti", 13, "Crediti ..."},
        {"Supercalifragilistico", 10, "Superc ..."},
        {"Due\nrighe", 20, "Due ..."},
        {"Lungo", 2, "..."},
    };
    for (const auto& c : casi) {
        const QString r = TagliaTestoCella(QString::fromUtf8(c.cTesto), c.nLarghezza, misura);
        EXPECT_EQ(r, QString::fromUtf8(c.cAtteso)) << c.cTesto << " " << c.nLarghezza;
        // A cut result must fit the width, except the bare "..." which can be wider, as the
        // width-2 case shows.
        if (r != QString::fromUtf8(c.cTesto) && r != QStringLiteral("...")) {
            EXPECT_LE(misura(r), c.nLarghezza);
        }
    }
}

} // namespace
