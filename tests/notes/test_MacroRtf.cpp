// The "[@...]" macros of RTF documents expanded from the data of the year in line: every
// selector, repeated and case-insensitive replacement, the amount tables, escaping of plain
// values, and texts that must neither crash nor loop.
#include "supporto_note.h"

#include "notes/MacroRtf.h"

using namespace qv;
using namespace qvtest;

namespace {

// Builds the test strings from UTF-8 literals, so accented and RTF text compare exactly.
QString Rc(const char* c) { return QString::fromUtf8(c); }

// Fixture on the company that ApriDitta2015 opens, with fixed fiscal codes and a Macro table
// holding one RTF fragment under the code "Soci".
class MacroRtf : public EsercizioNote {
protected:
    void SetUp() override
    {
        EsercizioNote::SetUp();
        ApriDitta2015();
        // These are the values that [@0104] and [@0106] must return.
        Esegui("UPDATE DatiDitta SET CodiceFiscale = 'RSSMRA80A01H501U', PartitaIva = '01234567890'");
        // [@TAB_<code>] takes ProspettoRtf from the row of this table whose CodiceMacro matches
        // the code.
        Esegui("CREATE TABLE IF NOT EXISTS Macro (ID INTEGER PRIMARY KEY, CodiceMacro TEXT(50), ProspettoRtf MEMO)");
        Esegui("INSERT INTO Macro (CodiceMacro, ProspettoRtf) VALUES ('Soci', '{\\b Soci}\\par')");
    }

    // Fills the CEE company details read by the 01xx, 04xx and 06xx selectors, two seats and two
    // amounts; tests that skip this call see those macros expand to nothing.
    void DatiCee()
    {
        Esegui("INSERT INTO DatiDittaCee (DescrizioneAttivita, Rea, ReaNumero, RegistroImprese, CapitaleSociale, "
               "CapitaleVersato, TipoAmministrazione, PresidenteConsiglio, Consigliere1, Consigliere3, "
               "ConsiglioAmministrazione, CollegioSindacale, PresidenteCollegio, Sindaco2) VALUES "
               "('Commercio', 'RM', ?, 'Roma', ?, ?, 2, 'Carlo Neri', 'Anna', 'Bruno', 1, 1, 'Paolo', 'Sara')",
               {QVariant::fromValue(ValoreImporto(QStringLiteral("123456"))),
                QVariant::fromValue(ValoreImporto(QStringLiteral("10000"))),
                QVariant::fromValue(ValoreImporto(QStringLiteral("2500")))});
        // Seat type 0 feeds [@0108] and [@0110]; type 1 is the registered office that [@0120]
        // appends after the company name.
        Esegui("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, CAP, Comune, Provincia) VALUES "
               "(0, 'Via A 1', '00100', 'Roma', 'RM'), (1, 'Via Legale 2', '20100', 'Milano', 'MI')");
        // EC.A is −1234,5 this year and 1000 the year before, shown as (1.234,50) and 1.000,00;
        // E.23 at −5 makes [@0500] read "perdite".
        Importo("EC.A", "-1234,5", "1000");
        Importo("E.23", "-5");
    }
};

// Wraps each macro in "{a … b}" to show that the text around it survives. After a known code,
// anything up to the next "]" is swallowed, as the 0102XYZ and "0102 testo [@0104" cases show.
// Unknown codes print the unresolved banner, while CEE_ with an unknown account gives asterisks in
// form 1 and nothing in form 2.
TEST_F(MacroRtf, EverySelector)
{
    DatiCee();
    // In [@0421] the first director follows the label, and each later slot is indented by these
    // eighteen blanks.
    const QString cNomi18 = QString(18, u' ');
    const struct {
        const char* cMacro;
        const char* cValore;
    } casi[] = {
        {"[@0102]", "Rossi S.r.l."},
        {"[@0104]", "RSSMRA80A01H501U"},
        {"[@0106]", "01234567890"},
        {"[@0108]", "Via A 1"},
        {"[@0110]", "Roma"},
        {"[@0120]", "Rossi S.r.l.\\par Via Legale 2 - 20100 Milano (MI)"},
        {"[@0125]", "Commercio"},
        {"[@0130]", "RM"},
        {"[@0131]", "123456"},
        {"[@0132]", "Roma"},
        {"[@0140]", "10.000,00"},
        {"[@0150]", "versato:2.500,00"},
        {"[@0160]", "01/01/2015"},
        {"[@0170]", "31/12/2015"},
        {"[@0180]", "2015"},
        {"[@0190]", "esteso"},
        {"[@0400]", "Consiglio di amministrazione"},
        {"[@0410]", "Carlo Neri"},
        {"[@0420]", "Carlo Neri"},
        {"[@0500]", "perdite"},
        {"[@0600]", "Presidente:  Paolo \\par\r\nSindaco:     Sara \\par\r\n"},
        {"[@0422]", "Anna \\par\r\n \\par\r\nBruno \\par\r\n \\par\r\n \\par\r\n \\par\r\n \\par\r\n \\par\r\n \\par\r\n"},
        {"[@CEE_/1EC.A]", "(1.234,50)"},
        {"[@CEE_/1XX.Y]", "*********"},
        {"[@CEE_/2XX.Y]", ""},
        {"[@INIZIODOCUMENTO]", ""},
        {"[@TAB_Soci]", "{\\b Soci}\\par"},
        {"[@TAB_Nessuno]", "Nessuno"},
        {"[@0102XYZ]", "Rossi S.r.l."},
        {"[@0102 testo [@0104]", "Rossi S.r.l."},
        {"[@9999]", "****** MACRO @9999 NON RISOLTA ******"},
        {"[@01]", "****** MACRO @01 NON RISOLTA ******"},
        {"[@tab_Soci]", "****** MACRO @tab_Soci NON RISOLTA ******"},
        {"[@CEE_/XEC.A]", "****** MACRO @CEE_/XEC.A NON RISOLTA ******"},
        {"[@CEE_/0EC.A]", "****** MACRO @CEE_/0EC.A NON RISOLTA ******"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(EspandiMacroRtf("{a " + Rc(c.cMacro) + " b}"), "{a " + Rc(c.cValore) + " b}") << c.cMacro;

    // The chair comes first, then one line per director slot: the first after the label, an empty
    // slot for the missing second director, the third, and slots four to nine blank.
    QString cConsiglio = "Presidente:  Carlo Neri \\par\r\nConsiglieri:  Anna \\par\r\n" + cNomi18 + " \\par\r\n" + cNomi18
                         + "Bruno \\par\r\n";
    for (int i = 4; i <= 9; ++i)
        cConsiglio += cNomi18 + " \\par\r\n";
    EXPECT_EQ(EspandiMacroRtf("[@0421]"), cConsiglio);
    // No expansion leaves a recordset open.
    EXPECT_TRUE(RecordsetAperti().isEmpty());
}

// Each update is applied on top of the earlier ones, so a case keeps the values set before it,
// e.g. the sole administrator's name is still there when type 1 reads it.
TEST_F(MacroRtf, AdministrationAndCapitalVariants)
{
    DatiCee();
    struct Caso {
        const char* cModifica;
        const char* cTesto;
        const char* cAtteso;
    };
    // Type 7 has neither label nor name; with ReaNumero NULL [@0131] gives 0, and with no board
    // and no statutory auditors 0420, 0421 and 0600 give nothing.
    const Caso casi[] = {
        {"TipoAmministrazione = 0, Amministratore = 'Anna Bianchi'", "[@0400]|[@0410]", "Amministratore unico|Anna Bianchi"},
        {"TipoAmministrazione = 1", "[@0400]|[@0410]", "Liquidatore|Anna Bianchi"},
        {"TipoAmministrazione = 2, AmministratoreDelegato = 'Dario'", "[@0400]|[@0410]", "Amministratore delegato|Dario"},
        {"TipoAmministrazione = 7", "[@0400]|[@0410]", "|"},
        {"CapitaleVersato = CapitaleSociale", "[@0150]", "i.v."},
        {"ReaNumero = NULL, ConsiglioAmministrazione = 0, CollegioSindacale = 0", "[@0131]|[@0420]|[@0421]|[@0600]", "0|||"},
        {"PresidenteConsiglio = NULL, ConsiglioAmministrazione = 1, Consigliere1 = NULL, Consigliere3 = NULL",
         "[@0421]", ""},
    };
    for (const Caso& c : casi) {
        Esegui((QStringLiteral("UPDATE DatiDittaCee SET ") + Rc(c.cModifica)).toUtf8().constData());
        EXPECT_EQ(EspandiMacroRtf(Rc(c.cTesto)), Rc(c.cAtteso)) << c.cModifica;
    }
    // A zero E.23 amount counts as profit.
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 0 WHERE codPianoContiCee = 'E.23'");
    EXPECT_EQ(EspandiMacroRtf("[@0500]"), "utili");
}

// Without DatiCee the CEE details and seats are missing: every selector that reads them expands to
// an empty string, and [@0120] gives the company name alone.
TEST_F(MacroRtf, WithoutCompanyDetailsOrSeatsTheValuesAreEmpty)
{
    EXPECT_EQ(EspandiMacroRtf("<[@0125][@0140][@0150][@0400][@0108][@0110][@0500]>"), "<>");
    EXPECT_EQ(EspandiMacroRtf("[@0120]"), "Rossi S.r.l.");
    // Any seat when none is the registered office; parts of the town line only when present.
    Esegui("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, CAP, Comune, Provincia) VALUES (2, 'Via B', '', 'Roma', '')");
    EXPECT_EQ(EspandiMacroRtf("[@0120]"), "Rossi S.r.l.\\par Via B - Roma");
}

// Form 2 of CEE_ builds a two-column RTF table of this year's and last year's balance; form 3 adds
// a change column.
TEST_F(MacroRtf, TheAmountTablesOfTwoAndThreeColumns)
{
    DatiCee();
    const QString cBordi = "\\clbrdrl\\brdrw15\\brdrs\\clbrdrt\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs";
    const QStringList righe{"\\trowd",
                            "\\trqc",
                            "\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3",
                            cBordi + "\\cellx2268",
                            cBordi + "\\cellx4536",
                            "",
                            "\\intbl",
                            "\\qr \\b1 Saldo al 31/12/2015\\b0\\cell",
                            "\\qr \\b1 Saldo al 31/12/2014\\b0\\cell",
                            " \\row",
                            "",
                            "\\intbl",
                            "\\qr (1.234,50)\\cell",
                            "\\qr 1.000,00\\cell",
                            " \\row",
                            "",
                            "\\pard\\par",
                            "",
                            ""};
    // Each RTF line ends in CRLF; the headers are right-aligned and bold, and the negative amount
    // is shown in parentheses.
    EXPECT_EQ(EspandiMacroRtf("[@CEE_/2EC.A]"), righe.join("\r\n"));

    // The change column is current minus previous, −1234,50 − 1000 = −2234,50, shown as
    // (2.234,50); the headers use two-digit years.
    const QString c3 = EspandiMacroRtf("[@CEE_/3EC.A]");
    for (const char* c : {"\\cellx1871\r\n", "\\cellx3742\r\n", "\\cellx5670\r\n", "\\qr \\b1 Saldo al 31/12/15\\b0\\cell",
                          "\\qr \\b1 Saldo al 31/12/14\\b0\\cell", "\\qr \\b1 Variazione\\b0\\cell", "\\qr (2.234,50)\\cell"})
        EXPECT_TRUE(c3.contains(Rc(c))) << c << "\n" << c3.toStdString();
    // Three headers and three amounts, each cell ending its own line.
    EXPECT_EQ(c3.count("\\cell\r\n"), 6);
}

// Every later copy of a macro, in any letter case, gets the value of the first one, even a
// lower-case [@tab_soci] that would stay unresolved on its own.
TEST_F(MacroRtf, RepeatedMacrosInAnyCaseTakeTheFirstValue)
{
    EXPECT_EQ(EspandiMacroRtf("[@0102] e [@0102]"), "Rossi S.r.l. e Rossi S.r.l.");
    EXPECT_EQ(EspandiMacroRtf("[@TAB_Soci]-[@tab_soci]-[@TAB_SOCI]"), "{\\b Soci}\\par-{\\b Soci}\\par-{\\b Soci}\\par");
}

// Values taken from the data get RTF escapes: braces and backslash gain a leading backslash and
// non-ASCII characters become \'xx codes, while a table fragment goes in as RTF.
TEST_F(MacroRtf, PlainValuesAreEscapedTablesGoInAsRtf)
{
    Esegui("UPDATE DatiDitta SET RagioneSociale = ?", {QStringLiteral("Rossi {&} \\ Più €")});
    Esegui("INSERT INTO Macro (CodiceMacro, ProspettoRtf) VALUES ('Nome', '{\\i [@0102]}')");
    EXPECT_EQ(EspandiMacroRtf("[@0102]"), "Rossi \\{&\\} \\\\ Pi\\'f9 \\'80");
    EXPECT_EQ(EspandiMacroRtf("[@0120]"), "Rossi \\{&\\} \\\\ Pi\\'f9 \\'80");
    // The table's own macro is expanded once it is in.
    EXPECT_EQ(EspandiMacroRtf("[@TAB_Nome]"), "{\\i Rossi \\{&\\} \\\\ Pi\\'f9 \\'80}");
    // A value that looks like a macro stays text.
    Esegui("UPDATE DatiDitta SET RagioneSociale = '[@0102]'");
    EXPECT_EQ(EspandiMacroRtf("x[@0102]y"), "x[@0102]y");
}

// Unclosed brackets, a table that includes itself and two tables that include each other must all
// end with finite output.
TEST_F(MacroRtf, TextsThatMustNeitherCrashNorLoop)
{
    // A table's macro met again while it is being expanded stays as text: Giro keeps its inner
    // "[@TAB_Giro]" but still expands [@0102], and A → B stops at the second [@TAB_A].
    Esegui("INSERT INTO Macro (CodiceMacro, ProspettoRtf) VALUES ('Giro', '<[@TAB_Giro] [@0102]>'),"
           " ('A', 'a[@TAB_B]'), ('B', 'b[@TAB_A]')");
    const struct {
        const char* cTesto;
        const char* cAtteso;
    } casi[] = {
        {"testo [@0102", "testo [@0102"},
        {"[@0102] e poi [@0104", "Rossi S.r.l. e poi [@0104"},
        // A macro right after one whose value is empty is expanded too.
        {"[@INIZIODOCUMENTO][@0102]", "Rossi S.r.l."},
        {"[@0108][@0102]", "Rossi S.r.l."},
        {"[@TAB_Giro]", "<[@TAB_Giro] Rossi S.r.l.>"},
        {"[@TAB_A]", "ab[@TAB_A]"},
        {"[@CEE_]", "****** MACRO @CEE_ NON RISOLTA ******"},
        {"[@", "[@"},
        {"", ""},
    };
    // An unclosed "[@" is kept verbatim, and an empty text gives an empty result.
    for (const auto& c : casi)
        EXPECT_EQ(EspandiMacroRtf(Rc(c.cTesto)), Rc(c.cAtteso)) << c.cTesto;
}

} // namespace
