// The notes tables rendered as RTF: the worked two-year table byte for byte, widths, edges
// and captions of every layout, total rows, whole numbers, the fixed-asset block, escaping.
#include "documents/ProspettiRtf.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

DateProspetto Date2015()
{
    return {QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"), QStringLiteral("01/01/2015"), 2015};
}

Importo I(const char* c) { return *Importo::DaTesto(QString::fromUtf8(c)); }

RigaProspetto Riga(const char* cDescrizione, std::initializer_list<const char*> aImporti)
{
    RigaProspetto r;
    r.cDescrizione = QString::fromUtf8(cDescrizione);
    size_t i = 0;
    for (const char* c : aImporti)
        r.aColonne[i++] = I(c);
    return r;
}

// The right edges of the first row definition.
QStringList Bordi(const QString& cRtf)
{
    QStringList a;
    static const QRegularExpression re(QStringLiteral("\\\\cellx(\\d+)"));
    const qsizetype nFine = cRtf.indexOf(QStringLiteral("\\intbl"));
    for (auto m = re.globalMatch(cRtf.left(nFine < 0 ? cRtf.size() : nFine)); m.hasNext();)
        a << m.next().captured(1);
    return a;
}

// The texts of the cells of every row, "|" between cells.
QStringList Celle(const QString& cRtf)
{
    QStringList righe;
    for (const QString& blocco : cRtf.split(QStringLiteral("\\intbl\r\n")).mid(1)) {
        QStringList celle;
        for (const QString& c : blocco.left(blocco.indexOf(QStringLiteral(" \\row"))).split(QStringLiteral("\\cell\r\n"),
                                                                                               Qt::SkipEmptyParts))
            celle << c;
        righe << celle.join(u'|');
    }
    return righe;
}

// Whether every row definition is followed by a row before the next definition or the end, so
// that no text after the table is taken into its cells.
bool TabelleChiuse(const QString& cRtf)
{
    const QStringList pezzi = cRtf.split(QStringLiteral("\\trowd"));
    return std::all_of(pezzi.begin() + 1, pezzi.end(), [](const QString& p) { return p.contains(QStringLiteral(" \\row")); });
}

} // namespace

TEST(ProspettiRtf, EsempioDueAnniByteAByte)
{
    const QString B = QStringLiteral(
        "\\clbrdrl\\brdrw15\\brdrs\\clbrdrt\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs");
    const QString P = QStringLiteral("\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3");
    // The caption row stays with the first row; the data rows have a definition of their own;
    // a table of whole euros shows no cents.
    const QStringList righe{
        "\\trowd\\trkeepfollow", "\\trqc", P, B + "\\cellx2835", B + "\\cellx4252", B + "\\cellx5670", "",
        "\\intbl", "\\ql\\keepn \\b1 Descrizione\\b0\\cell", "\\qr\\keepn \\b1 31/12/2015\\b0\\cell",
        "\\qr\\keepn \\b1 31/12/2014\\b0\\cell", " \\row", "", "\\pard", "",
        "\\trowd", "\\trqc", P, B + "\\cellx2835", B + "\\cellx4252", B + "\\cellx5670", "",
        "\\intbl", "\\ql Crediti verso clienti\\cell", "\\qr 1.200\\cell", "\\qr 900\\cell", " \\row", "",
        "\\intbl", "\\ql Altri crediti\\cell", "\\qr (50)\\cell", "\\qr 0\\cell", " \\row", "",
        "\\b1 \\intbl", "\\ql Totale\\cell", "\\qr 1.150\\cell", "\\qr 900\\cell", " \\row", "",
        "\\b0 \\pard\\par", ""};
    const QString cAtteso = righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString cRtf = RtfProspetto(2, fpDueAnni, QString(),
                                      {Riga("Crediti verso clienti", {"1200", "900"}), Riga("Altri crediti", {"-50", "0"})},
                                      Date2015());
    EXPECT_EQ(cRtf.toStdString(), cAtteso.toStdString());
    // Unchanged data, unchanged text.
    EXPECT_EQ(cRtf, RtfProspetto(2, fpDueAnni, QString(),
                                 {Riga("Crediti verso clienti", {"1200", "900"}), Riga("Altri crediti", {"-50", "0"})},
                                 Date2015()));
}

TEST(ProspettiRtf, LarghezzeBordiEDidascaliePerColonneEFamiglia)
{
    const struct {
        int nColonne, nFunzione;
        const char* cBordi;
        const char* cDidascalie;   // the caption row, empty when there is none
    } casi[] = {
        {1, 11, "3969 5670", ""},
        {1, 12, "3969 5670", ""},
        {2, 21, "2835 4252 5670", "\\ql \\b1 Descrizione\\b0|\\qr \\b1 31/12/2015\\b0|\\qr \\b1 31/12/2014\\b0"},
        {2, 52, "3118 4536 5954 7372 8790 10208",
         "\\ql \\b1 Descrizione\\b0|\\qr \\b1 31/12/2014\\b0|\\qr \\b1 Incrementi\\b0|\\qr \\b1 Decrementi\\b0|"
         "\\qr \\b1 Disinquin.\\b0|\\qr \\b1 31/12/2015\\b0"},
        // A pair the layouts do not list: 10 mm cells, an empty caption row, no alignment.
        {2, 41, "567 1134 1701", " | | "},
        {3, 31, "5103 6804 8505 10206",
         "\\ql \\b1 Descrizione\\b0|\\qr \\b1 31/12/2015\\b0|\\qr \\b1 31/12/2014\\b0|\\qr \\b1 Variazione\\b0"},
        {3, 32, "5103 6804 8505 10206",
         "\\ql \\b1 Descrizione\\b0|\\qr \\b1 31/12/2015\\b0|\\qr \\b1 31/12/2014\\b0|\\qr \\b1 Variazione\\b0"},
        {3, 33, "5103 6804 8505 10206", "\\ql \\b1 Titolo \\{x\\}\\b0|\\qr \\b1 2012\\b0|\\qr \\b1 2013\\b0|\\qr \\b1 2014\\b0"},
        {4, 41, "4536 5954 7372 8790 10208",
         "\\ql \\b1 Descrizione\\b0|\\qr \\b1 31/12/2014\\b0|\\qr \\b1 Incrementi\\b0|\\qr \\b1 Decrementi\\b0|"
         "\\qr \\b1 31/12/2015\\b0"},
        {4, 42, "4536 5954 7372 8790 10208",
         "\\ql \\b1 Descrizione\\b0|\\qr \\b1 Entro 12 mesi\\b0|\\qr \\b1 Oltre 12 mesi\\b0|\\qr \\b1 Oltre 5 anni\\b0|"
         "\\qr \\b1 Totale\\b0"},
        {4, 11, "4536 5954 7372 8790 10208", "\\ql \\b1 Descrizione\\b0|\\qr |\\qr |\\qr |\\qr "},
        {0, 11, "567", " "},
    };
    for (const auto& c : casi) {
        const QString cRtf = RtfProspetto(c.nColonne, c.nFunzione, QStringLiteral("Titolo {x}"), {}, Date2015());
        const QString cCaso = QStringLiteral("N %1 F %2").arg(c.nColonne).arg(c.nFunzione);
        EXPECT_EQ(Bordi(cRtf).join(u' '), QString::fromUtf8(c.cBordi)) << cCaso.toStdString();
        const QStringList celle = Celle(cRtf);
        // The caption row's cells keep it on the page of the first row.
        QString cDidascalie = QString::fromUtf8(c.cDidascalie);
        cDidascalie.replace(QStringLiteral("\\ql "), QStringLiteral("\\ql\\keepn ")).replace(QStringLiteral("\\qr "), QStringLiteral("\\qr\\keepn "));
        // Without rows: the captions, then one line saying so.
        EXPECT_EQ(celle.value(0), *c.cDidascalie ? cDidascalie : celle.value(0)) << cCaso.toStdString();
        ASSERT_EQ(celle.size(), *c.cDidascalie ? 2 : 1) << cCaso.toStdString();
        EXPECT_TRUE(celle.last().contains(QStringLiteral(" nessun movimento"))) << cCaso.toStdString();
        EXPECT_TRUE(TabelleChiuse(cRtf)) << cCaso.toStdString();
        EXPECT_TRUE(cRtf.endsWith(QStringLiteral("\\pard\\par\r\n\r\n"))) << cCaso.toStdString();
    }
}

TEST(ProspettiRtf, RigheETotaliPerFamiglia)
{
    const QList<RigaProspetto> due{Riga("A", {"1234,5", "-10", "7", "1", "2"}), Riga("B", {"0,5", "20", "-1,25", "3", "4"})};
    const struct {
        int nColonne, nFunzione;
        QStringList righe;   // after the caption row
    } casi[] = {
        {1, 11, {"\\ql A|\\qr 1.234,50", "\\ql B|\\qr 0,50", "\\ql Totale|\\qr 1.235,00"}},
        // Rates and four-row tables have no total row.
        {1, 12, {"\\ql A|\\qr 1.234,50", "\\ql B|\\qr 0,50"}},
        {3, 33, {"\\ql A|\\qr 1.234,50|\\qr (10,00)|\\qr 7,00", "\\ql B|\\qr 0,50|\\qr 20,00|\\qr (1,25)"}},
        {3, 31, {"\\ql A|\\qr 1.234,50|\\qr (10,00)|\\qr 7,00", "\\ql B|\\qr 0,50|\\qr 20,00|\\qr (1,25)",
                 "\\ql Totale|\\qr 1.235,00|\\qr 10,00|\\qr 5,75"}},
        // Whole numbers, halves away from zero.
        {3, 32, {"\\ql A|\\qr 1.235|\\qr (10)|\\qr 7", "\\ql B|\\qr 1|\\qr 20|\\qr (1)", "\\ql Totale|\\qr 1.235|\\qr 10|\\qr 6"}},
        // A three-column family the layouts do not list leaves its amount cells empty.
        {3, 41, {"\\ql A|\\qr |\\qr |\\qr ", "\\ql B|\\qr |\\qr |\\qr ", "\\ql Totale|\\qr |\\qr |\\qr "}},
        {4, 42, {"\\ql A|\\qr 1.234,50|\\qr (10,00)|\\qr 7,00|\\qr 1,00", "\\ql B|\\qr 0,50|\\qr 20,00|\\qr (1,25)|\\qr 3,00",
                 "\\ql Totale|\\qr 1.235,00|\\qr 10,00|\\qr 5,75|\\qr 4,00"}},
        // Family 52: previous value, increases, decreases, clean-up, then the value of Colonna1.
        {2, 52, {"\\ql A|\\qr (10,00)|\\qr 7,00|\\qr 1,00|\\qr 2,00|\\qr 1.234,50",
                 "\\ql B|\\qr 20,00|\\qr (1,25)|\\qr 3,00|\\qr 4,00|\\qr 0,50",
                 "\\ql Totale|\\qr 10,00|\\qr 5,75|\\qr 4,00|\\qr 6,00|\\qr 1.235,00"}},
    };
    for (const auto& c : casi) {
        const QString cRtf = RtfProspetto(c.nColonne, c.nFunzione, QStringLiteral("T"), due, Date2015());
        QStringList celle = Celle(cRtf);
        if (c.nColonne > 1)
            celle.removeFirst();
        EXPECT_EQ(celle, c.righe) << c.nColonne << " " << c.nFunzione;
        EXPECT_EQ(cRtf.contains(QStringLiteral("\\b1 \\intbl")), c.righe.size() > 2) << c.nFunzione;
    }
    // One row: no total.
    EXPECT_FALSE(RtfProspetto(2, fpDueAnni, QString(), {due[0]}, Date2015()).contains(QStringLiteral("Totale")));
}

TEST(ProspettiRtf, BloccoImmobilizzazioni)
{
    // Other changes of -40, on a line of their own.
    RigaProspetto r = Riga("Impianti", {"1000", "200", "300", "100", "50", "-20", "30", "0", "100", "0", "-40"});
    const QString cRtf = RtfProspetto(2, fpImmobilizzazioni, QString(), {r}, Date2015());
    const QStringList celle = Celle(cRtf);
    ASSERT_EQ(celle.size(), 3);
    // The name and the captions stay with the figures, which stay on one page.
    EXPECT_EQ(celle[0], QStringLiteral("\\qc\\keepn \\b1 Impianti\\b0"));
    EXPECT_EQ(celle[1], QStringLiteral("\\qc\\keepn Variazioni esercizi precedenti|\\qc\\keepn Variazioni dell'esercizio"));
    EXPECT_EQ(cRtf.count(QStringLiteral("\\trowd\\trkeepfollow")), 2);
    EXPECT_EQ(cRtf.count(QStringLiteral("\\trowd\\trkeep\r\n")), 1);
    const QString P = QStringLiteral(" \\par\r\n");
    EXPECT_EQ(celle[2], QStringLiteral("\\ql Costo storico") + P + "Rivalutazioni" + P + "Ammortamenti" + P + "Svalutazioni" + P
                            + "Valore al 31/12/2014|\\qr 1.000" + P + "200" + P + "300" + P + "100" + P + "800"
                            + "|\\ql Valore al 01/01/2015" + P + "Acquisizioni" + P + "Spostamenti" + P + "Alienazioni" + P
                            + "Rivalutazioni" + P + "Ammortamenti" + P + "Svalutazioni" + P + "Altre variazioni" + P
                            + "Valore al 31/12/2015"
                            + "|\\qr 800" + P + "50" + P + "(20)" + P + "30" + P + "0" + P + "100" + P + "0" + P + "(40)" + P
                            + "660");
    static const QRegularExpression re(QStringLiteral("\\\\cellx(\\d+)"));
    QStringList bordi;
    for (auto m = re.globalMatch(cRtf); m.hasNext();)
        bordi << m.next().captured(1);
    EXPECT_EQ(bordi.join(u' '), QStringLiteral("8505 4252 8504 2552 4253 6804 8505"));
    EXPECT_TRUE(cRtf.startsWith(QStringLiteral("\\trowd")));
    EXPECT_TRUE(cRtf.endsWith(QStringLiteral("\\pard\\par\r\n\r\n")));
    EXPECT_FALSE(cRtf.contains(QStringLiteral("Totale")));
    // No rows, no text.
    EXPECT_EQ(RtfProspetto(2, fpImmobilizzazioni, QString(), {}, Date2015()), QString());
    EXPECT_EQ(ValoreInizioImmobilizzazioni(r), I("800"));
    EXPECT_EQ(ValoreFineImmobilizzazioni(r), I("660"));
}

TEST(ProspettiRtf, TestiDeiDatiNonCambianoLaStrutturaRtf)
{
    const QString cRtf = RtfProspetto(1, fpImporto, QString(),
                                      {Riga("  Crediti {entro} C:\\dati  ", {"1"}), Riga("Perché € 5", {"2"})}, Date2015());
    const QStringList celle = Celle(cRtf);
    EXPECT_EQ(celle.value(0), QStringLiteral("\\ql Crediti \\{entro\\} C:\\\\dati|\\qr 1"));
    EXPECT_EQ(celle.value(1), QStringLiteral("\\ql Perch\\'e9 \\'80 5|\\qr 2"));
    for (const QChar c : cRtf)
        EXPECT_LT(c.unicode(), 128);
}
