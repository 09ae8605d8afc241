// The one number formatter: placeholders, separators, percent, literal text and sections, on
// amounts and on plain numbers.
#include "core/kxFormatoNumero.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct CasoFormato {
    const char* cFormato;
    const char* cAtteso;   // nullptr: the format has no number
};

std::string TestoFormattato(const std::optional<QString>& t) { return t ? t->toStdString() : std::string("(nessuno)"); }

} // namespace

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
        const std::optional<QString> t = FormattaConFormato(*Importo::DaTesto(QString::fromUtf8(k.cValore)),
                                                            QString::fromUtf8(k.c.cFormato));
        EXPECT_EQ(TestoFormattato(t), k.c.cAtteso ? std::string(k.c.cAtteso) : std::string("(nessuno)"));
    }
}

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
        EXPECT_EQ(TestoFormattato(FormattaConFormato(k.d, QString::fromUtf8(k.c.cFormato))), std::string(k.c.cAtteso));
    }
}
