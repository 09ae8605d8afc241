// The one number formatter: placeholders, separators, percent, literal text and sections, on
// amounts and on plain numbers.
#include "core/kxFormatoNumero.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// One format string and the text it should give, shared by the amount cases and the plain-number
// cases.
struct CasoFormato {
    const char* cFormato;
    const char* cAtteso;   // nullptr: the format has no number
};

// Turns an empty result into "(nessuno)", the same marker used for a nullptr cAtteso, so a missing
// result compares as text instead of being dereferenced.
std::string TestoFormattato(const std::optional<QString>& t) { return t ? t->toStdString() : std::string("(nessuno)"); }

} // namespace

// Amounts are read from Italian text with a decimal comma. The output always uses '.' for
// thousands and ',' for decimals, whatever the format writes. "%" multiplies by 100 (0,005 gives
// 0,5%). A third section gives zero its own text. Quoted or backslash-escaped '#' stays literal.
// "Generale" and an empty format produce no number.
TEST(FormatoNumero, AmountsThroughTheFormats)
{
    const struct {
        const char* cValore;
        CasoFormato c;
    } casi[] = {
        {"1234,5", {"#,##0.00", "1.234,50"}},
        {"1234567", {"#,##0 ", "1.234.567 "}},
        {"-1234,5", {"#,##0 ", "-1.235 "}},               // half away from zero
        {"-1234,5", {"#,##0.00;(#,##0.00)", "(1.234,50)"}},
        {"1234,5", {"#,##0.00;(#,##0.00)", "1.234,50"}},
        {"0", {"#,##0;(#,##0);\"zero\"", "zero"}},
        {"-5", {"#,##0;;0", "-5"}},                        // an empty section takes the first
        {"-0,004", {"#,##0.00", "0,00"}},                  // no sign on a zero shown
        {"0,005", {"0.0%", "0,5%"}},
        {"0,125", {"0.0%", "12,5%"}},
        {"0,5", {"#.##", ",5"}},
        {"3", {"#,##0.##", "3"}},
        {"-1,2345", {"#,##0.##", "-1,23"}},
        {"5", {"000", "005"}},
        {"2", {"0.000000", "2,000000"}},
        {"-12,5", {"€ #,##0.0", "-€ 12,5"}},
        {"7", {"\"N. #\" 0", "N. # 7"}},
        {"7", {"\\#0", "#7"}},
        {"7", {"Generale", nullptr}},
        {"7", {"", nullptr}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(std::string(k.cValore) + " | " + k.c.cFormato);
        // DaTesto is dereferenced without a check, so every cValore in the table must parse.
        const std::optional<QString> t = FormattaConFormato(*Importo::DaTesto(QString::fromUtf8(k.cValore)),
                                                            QString::fromUtf8(k.c.cFormato));
        EXPECT_EQ(TestoFormattato(t), k.c.cAtteso ? std::string(k.c.cAtteso) : std::string("(nessuno)"));
    }
}

// The same formatter applied to double values. 1e-7 is written out in full digits, not as an
// exponent, and -0.004 rounds to a zero shown without a sign.
TEST(FormatoNumero, PlainNumbersThroughTheFormats)
{
    const struct {
        double d;
        CasoFormato c;
    } casi[] = {
        {0.125, {"0.0%", "12,5%"}},
        {1234.5, {"#,##0.00", "1.234,50"}},
        {42, {"#,##0.00", "42,00"}},
        {-0.004, {"0.00", "0,00"}},
        {-2.5, {"0.0;(0.0)", "(2,5)"}},
        {1e-7, {"0.000000000", "0,000000100"}},
        {0, {"0;-0;\"-\"", "-"}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(std::to_string(k.d) + " | " + k.c.cFormato);
        // Every case here has a text, so cAtteso is used without a nullptr check.
        EXPECT_EQ(TestoFormattato(FormattaConFormato(k.d, QString::fromUtf8(k.c.cFormato))), std::string(k.c.cAtteso));
    }
}

// Four named formats per amount. Grid and instance texts use a minus, while print and RTF put
// negatives in parentheses. The instance text has no thousands separator and uses '.' as the
// decimal point.
TEST(FormatoNumero, TheNamedFormatsOfAnAmountAtTheEdges)
{
    // Its four-decimal text, 922337203685477,5807, shows the value is 2^63-1 ten-thousandths. At
    // zero decimals the text rounds up to ...478, a value whose ten-thousandths exceed that range,
    // and the test still expects the text, not an error.
    const Importo nMassimo = Importo::DaDecimillesimi(Importo::MASSIMO);
    const struct {
        Importo n;
        int nDecimali;
        const char *cGriglia, *cStampa, *cIstanza;
    } casi[] = {
        {Importo(), 0, "0", "0", "0"},
        {Importo::DaDecimillesimi(-4000), 0, "0", "0", "0"},           // -0,4: nothing left, no sign
        {Importo::DaDecimillesimi(-5000), 0, "-1", "(1)", "-1"},        // -0,5: half away from zero
        {Importo::DaDecimillesimi(-40), 2, "0,00", "0,00", "0.00"},       // -0,004 at two decimals
        {Importo::DaDecimillesimi(9999999950), 2, "1.000.000,00", "1.000.000,00", "1000000.00"},
        {Importo::DaDecimillesimi(-9999999950), 0, "-1.000.000", "(1.000.000)", "-1000000"},
        {Importo::DaDecimillesimi(-12345000), 2, "-1.234,50", "(1.234,50)", "-1234.50"},
        {nMassimo, 0, "922.337.203.685.478", "922.337.203.685.478", "922337203685478"},
        {nMassimo, 4, "922.337.203.685.477,5807", "922.337.203.685.477,5807", "922337203685477.5807"},
        {-nMassimo, 2, "-922.337.203.685.477,58", "(922.337.203.685.477,58)", "-922337203685477.58"},
    };
    // In every case the RTF text must equal the print text.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.n.Testo().toStdString() + " / " + std::to_string(c.nDecimali));
        EXPECT_EQ(TestoImportoGriglia(c.n, c.nDecimali), QString::fromUtf8(c.cGriglia));
        EXPECT_EQ(TestoImportoStampa(c.n, c.nDecimali), QString::fromUtf8(c.cStampa));
        EXPECT_EQ(TestoImportoRtf(c.n, c.nDecimali), QString::fromUtf8(c.cStampa));
        EXPECT_EQ(TestoImportoIstanza(c.n, c.nDecimali), QString::fromUtf8(c.cIstanza));
    }
    // The RTF documents write two decimals unless told.
    EXPECT_EQ(TestoImportoRtf(Importo::DaDecimillesimi(-12345000)), QStringLiteral("(1.234,50)"));
}

// QuozienteArrotondato takes a/b times nFattore and rounds once to nDecimali, returning
// ten-thousandths. Worked cases: 203045/102626 = 1,97849… gives 1,978, while rounding first to
// 1,9785 would give 1,979. 1/3×100 = 33,33 gives 333300. -100/-400×100 = 25 gives 250000.
TEST(FormatoNumero, AQuotientRoundedOnce)
{
    const struct {
        qint64 a, b;
        int nDecimali;
        qint64 nFattore;
        qint64 nAtteso;   // ten-thousandths
    } casi[] = {
        {203045, 102626, 3, 1, 19780},       // 1,97849: not 1,9785 and then 1,979
        {-203045, 102626, 3, 1, -19780},
        {1, 3, 2, 100, 333300},
        {1, 8, 2, 1, 1300},                  // 0,125: half away from zero
        {-1, 8, 2, 1, -1300},
        {-100, -400, 2, 100, 250000},
    };
    for (const auto& c : casi)
        EXPECT_EQ(QuozienteArrotondato(Importo::DaUnita(c.a), Importo::DaUnita(c.b), c.nDecimali, c.nFattore),
                  Importo::DaDecimillesimi(c.nAtteso))
            << c.a << "/" << c.b;
    // A zero divisor gives no result instead of throwing.
    EXPECT_EQ(QuozienteArrotondato(Importo::DaUnita(1), Importo(), 3), std::nullopt);
    // The largest amount divided by 0,0001 is out of range, and that also gives no result.
    EXPECT_EQ(QuozienteArrotondato(Importo::DaDecimillesimi(Importo::MASSIMO), Importo::DaDecimillesimi(1), 0), std::nullopt);
}
