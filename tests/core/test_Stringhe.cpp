/*
 * Checks the string helpers: keeping only letters, digits and spaces in upper case, right
 * alignment and code formatting, lower-casing, digit tests, reading amounts written the Italian
 * way, the case-insensitive pattern lookup in a folder, and the hash and hash-table keys for text.
 * Expected results are written out case by case. Accented and non-Latin characters show which
 * helpers drop them or reject them, and which follow Qt's own Unicode rules. DirSicuraProva gives
 * each of its tests the same scratch folder of five files and one subfolder.
 */
#include "common/supporto.h"
#include "core/kxChiaveTesto.h"
#include "core/kxGestioneStringhe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QSet>
#include <stdexcept>

using namespace qv;

TEST(SoloAlfanumerici, TieneCifreLettereESpazi)
{
    struct Caso {
        const char* testo;
        bool lSenzaSpazi;
        const char* atteso;
    };
    // The output is upper case. In "Città di Forlì" the à and ì are dropped, giving "CITT DI
    // FORL". Inner spaces stay unless lSenzaSpazi is true, and leading and trailing spaces go in
    // both modes.
    const Caso casi[] = {
        {"  ab-c 1 ", false, "ABC 1"},
        {"  ab-c 1 ", true, "ABC1"},
        {"Città di Forlì", false, "CITT DI FORL"},   // accented letters dropped, not made plain
        {"Straße 5", true, "STRAE5"},                // no letter is turned into two
        {"a.b/c_d", false, "ABCD"},
        {"", false, ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(SoloAlfanumerici(QString::fromUtf8(c.testo), c.lSenzaSpazi), QString::fromUtf8(c.atteso)) << c.testo;
}

TEST(AllineaADestra, TagliaORiempieASinistra)
{
    // Longer text keeps its rightmost characters, so "12345" at width 3 gives "345". Shorter text
    // is padded on the left.
    EXPECT_EQ(AllineaADestra("12345", 3, " "), "345");
    EXPECT_EQ(AllineaADestra("7", 4, "0"), "0007");
    EXPECT_EQ(AllineaADestra("7", 4, "0X"), "0007");   // only the first character fills
    // Without a fill argument, spaces are used.
    EXPECT_EQ(AllineaADestra("12", 5), "   12");
    EXPECT_EQ(AllineaADestra("abc", 3, "0"), "abc");
    EXPECT_EQ(AllineaADestra("abc", 0, "0"), "");
}

TEST(FormattaCodice, LaVariabileDelChiamanteRestaSenzaRiempimento)
{
    QString c = "  12 ";
    // The result is right-aligned to width 5, while the caller's variable keeps the trimmed "12".
    // In the next case, with letters, both come back unpadded.
    EXPECT_EQ(FormattaCodice(c, 5), "   12");
    EXPECT_EQ(c, "12");

    c = " ab1 ";
    EXPECT_EQ(FormattaCodice(c, 5), "AB1");
    EXPECT_EQ(c, "AB1");

    c = "1 2";
    EXPECT_EQ(FormattaCodice(c, 5), "1 2");

    c = "   ";
    // A blank code becomes empty in both the result and the variable, not five spaces.
    EXPECT_EQ(FormattaCodice(c, 5), "");
    EXPECT_EQ(c, "");

    // A code longer than the width keeps its last characters, as the alignment does.
    EXPECT_EQ(FormattaCodice(QString("123456"), 4), "3456");
}

TEST(FormattaCodice, TestoTroppoLungoEOverflow)
{
    QString c = QString(255, u'9');
    // 255 characters are accepted and cut to the last three.
    EXPECT_EQ(FormattaCodice(c, 3), "999");
    c = " " + QString(256, u'a') + " ";
    // 256 characters throw overflow_error, and by then the variable has already been trimmed and
    // upper-cased.
    EXPECT_THROW(FormattaCodice(c, 3), std::overflow_error);
    EXPECT_EQ(c, QString(256, u'A'));
}

TEST(Minuscole, ComeToLowerAncheFuoriDallAscii)
{
    for (const QString& c : {QString(), QStringLiteral("abc.d"), QStringLiteral("AT.B.III.2"), QStringLiteral("CreditiVerso"),
                             QStringLiteral("ÀBÈ"), QStringLiteral("aB\u00c9c"), QStringLiteral("\u0130x"), QStringLiteral("XY\u03a3")})
        EXPECT_EQ(Minuscole(c), c.toLower()) << c.toStdString();
}

TEST(SoloCifre, Casi)
{
    EXPECT_TRUE(SoloCifre(""));
    EXPECT_TRUE(SoloCifre("0123456789"));
    EXPECT_FALSE(SoloCifre("1 2"));
    EXPECT_FALSE(SoloCifre("12a"));
    // Arabic-Indic digits are rejected; only 0 to 9 count.
    EXPECT_FALSE(SoloCifre(QString::fromUtf8("١٢")));   // digits of other scripts do not count
}

TEST(ValoreImporto, FormaItalianaEZeroSeNonConverte)
{
    // Importo counts ten-thousandths, so "1.234,56", which is 1234.56, gives 12345600. The dot
    // groups thousands and the comma marks the decimals.
    EXPECT_EQ(ValoreImporto("1.234,56"), Importo::DaDecimillesimi(12345600));
    EXPECT_EQ(ValoreImporto(" -12,5 "), Importo::DaDecimillesimi(-125000));
    EXPECT_EQ(ValoreImporto("7"), Importo::DaUnita(7));
    EXPECT_EQ(ValoreImporto("abc"), Importo());
    EXPECT_EQ(ValoreImporto(""), Importo());
    // A trailing non-numeric character makes the whole text fail and give zero.
    EXPECT_EQ(ValoreImporto("12,5x"), Importo());
    EXPECT_EQ(ValoreImporto("99999999999999999999999"), Importo());   // out of range: 0, no error
}

class DirSicuraProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        cartella.Scrivi("Pippo.TXT", "a");
        cartella.Scrivi("altro.dat", "b");
        cartella.Scrivi(".nascosto.txt", "c");
        cartella.Scrivi("voce[1].txt", "d");
        cartella.Scrivi("Città.Bilancio.2015.xls", "e");
        QDir().mkpath(cartella.File("Sotto"));
    }
    qvtest::CartellaProva cartella;
};

TEST_F(DirSicuraProva, ModelliESenzaRiguardoAlleMaiuscole)
{
    const QString d = cartella.Percorso();
    // Only one name comes back when several match; here *.txt gives Pippo.TXT and not voce[1].txt.
    EXPECT_EQ(DirSicura(d + "*.txt"), "Pippo.TXT");
    EXPECT_EQ(DirSicura(d + "pippo.txt"), "Pippo.TXT");
    EXPECT_EQ(DirSicura(d + "P?PPO.*"), "Pippo.TXT");
    EXPECT_EQ(DirSicura(d + "voce[1].txt"), "voce[1].txt");   // brackets are plain characters
    // *.* gives altro.dat ahead of the Città file, Pippo.TXT and voce[1].txt; the hidden file is
    // not listed.
    EXPECT_EQ(DirSicura(d + "*.*"), "altro.dat");
    EXPECT_EQ(DirSicura(d), "altro.dat");                      // a closing "/" lists the folder
    // A * gives back what it took when the rest does not fit; è and È are one letter.
    EXPECT_EQ(DirSicura(d + "*.2015.XLS"), "Città.Bilancio.2015.xls");
    // This fails because È matches only è, and the name has à.
    EXPECT_EQ(DirSicura(d + "*CITTÈ*"), "");
    EXPECT_EQ(DirSicura(d + "*À.*.*5.*"), "Città.Bilancio.2015.xls");
    EXPECT_EQ(DirSicura(d + "città.bilancio.2015.xl?"), "Città.Bilancio.2015.xls");
    // The trailing ? needs one more character than the name has.
    EXPECT_EQ(DirSicura(d + "città.bilancio.2015.xls?"), "");
    EXPECT_EQ(DirSicura(d + "**i*o*"), "Città.Bilancio.2015.xls");
    EXPECT_EQ(DirSicura(d + "*.xlsx"), "");
    EXPECT_EQ(DirSicura(d + "manca/*.txt"), "");
    EXPECT_EQ(DirSicura(""), "");
}

TEST_F(DirSicuraProva, AttributiCartelleENascosti)
{
    const QString d = cartella.Percorso();
    // Folders are found only when faCartella is passed, and names starting with a dot only with
    // faNascosto.
    EXPECT_EQ(DirSicura(d + "sotto"), "");
    EXPECT_EQ(DirSicura(d + "sotto", faCartella), "Sotto");
    EXPECT_EQ(DirSicura(d + ".nascosto.txt"), "");
    EXPECT_EQ(DirSicura(d + ".NASCOSTO.txt", faNascosto), ".nascosto.txt");
    // The folder part is found without regard to case as well.
    QDir().mkpath(cartella.File("Sotto/Dentro"));
    cartella.Scrivi("Sotto/Dentro/Esercizio2015.MDB", "x");
    EXPECT_EQ(DirSicura(d + "SOTTO/dentro/esercizio2015.mdb"), "Esercizio2015.MDB");
}

// The hash of the hot tables' keys: every unit of the text counts, whatever its place and the
// length of the tail, and the table's seed changes it; tables keyed by it find by QString.
TEST(ChiaveTesto, OgniCarattereContaEIlSemeCambiaLHash)
{
    // Every prefix of this text, from empty to full length, is hashed with seed 7.
    const QString base = QStringLiteral("itcc-ci:DatiAnagraficiDenominazione_0123456789");
    QSet<size_t> visti;
    for (qsizetype n = 0; n <= base.size(); ++n) {
        const QString t = base.left(n);
        // A copy must hash the same, so the hash depends only on the content.
        EXPECT_EQ(HashTesto(t, 7), HashTesto(QString(t), 7)) << n;
        EXPECT_FALSE(visti.contains(HashTesto(t, 7))) << "stesso hash alla lunghezza " << n;
        visti.insert(HashTesto(t, 7));
        for (qsizetype i = 0; i < n; ++i) {
            QString u = t;
            // Flipping the lowest bit of the unit at each position must change the hash.
            u[i] = QChar(u[i].unicode() ^ 1);
            EXPECT_NE(HashTesto(u, 7), HashTesto(t, 7)) << n << ' ' << i;
        }
    }
    // Different seeds must give different hashes for the same text.
    EXPECT_NE(HashTesto(base, 1), HashTesto(base, 2));

    QHash<ChiaveTesto, int> h;
    h.insert(QStringLiteral("c_2025_d"), 1);
    h.insert(base, 2);
    EXPECT_EQ(h.value(QStringLiteral("c_2025_d")), 1);
    EXPECT_EQ(h.value(base), 2);
    EXPECT_FALSE(h.contains(QStringLiteral("c_2025_i")));

    QHash<ChiaveCoppia, int> c;
    c.insert({QStringLiteral("a"), QStringLiteral("bc")}, 1);
    // The pair ("a", "bc") must differ from ("ab", "c"), so the key keeps the boundary between its
    // two parts.
    EXPECT_FALSE(c.contains({QStringLiteral("ab"), QStringLiteral("c")}));
    EXPECT_TRUE(c.contains({QStringLiteral("a"), QStringLiteral("bc")}));
}
