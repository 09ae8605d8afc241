/*
 * Tests of Importo, an amount kept in whole ten-thousandths: exact sums, parsing of Italian text,
 * grouped formatting, rounding half away from zero, and overflow reported by exceptions instead of
 * wrapping.
 */
#include "core/Importo.h"

#include <gtest/gtest.h>

#include <stdexcept>

using qv::Arrotonda;
using qv::Importo;

namespace {
Importo I(const char* t) { return *Importo::DaTesto(QString::fromUtf8(t)); }
} // namespace

TEST(Importo, SommeEsatte)
{
    Importo s;
    for (int i = 0; i < 10; ++i)
        s += I("0,1");
    // Ten additions of 0,1 give exactly 1, with none of the drift of binary fractions.
    EXPECT_EQ(s, Importo::DaUnita(1));
    EXPECT_EQ(I("0,1") + I("0,2"), I("0,3"));
    // Testo() writes a '.' decimal point with no grouping and keeps all four decimals.
    EXPECT_EQ((I("1.234,5") - I("0,0001")).Testo(), "1234.4999");
}

TEST(Importo, TestoItaliano)
{
    struct Caso { const char* testo; int64_t decimillesimi; };
    // Parsing rounds the fifth decimal half away from zero: 0,00005 gives 1, and -0,00004 gives 0.
    const Caso casi[] = {{"1.234,56", 12345600}, {" -7 ", -70000},  {"0,00005", 1},
                         {"+3,5", 35000},       {"1234", 12340000}, {"-0,00004", 0}};
    for (const auto& c : casi)
        EXPECT_EQ(Importo::DaTesto(c.testo)->Decimillesimi(), c.decimillesimi) << c.testo;
    for (const char* t : {"", "abc", "1,2,3", "12a", "-"})
        EXPECT_FALSE(Importo::DaTesto(t).has_value()) << t;
    EXPECT_EQ(I("-1234567,891").Formato(2), "-1.234.567,89");
    EXPECT_EQ(I("0,005").Formato(2), "0,01");
    EXPECT_EQ(I("-0,005").Formato(2), "-0,01");
    EXPECT_EQ(I("1000").Formato(0, false), "1000");
}

TEST(Importo, ArrotondaMetaLontanoDaZero)
{
    struct Caso { const char* valore; int decimali; const char* atteso; };
    const Caso casi[] = {{"2,345", 2, "2.35"}, {"-2,345", 2, "-2.35"}, {"2,344", 2, "2.34"},
                         {"0,5", 0, "1"},      {"-0,5", 0, "-1"},      {"1,005", 2, "1.01"},
                         {"-1,4999", 0, "-1"}, {"12,3456", 6, "12.3456"}};
    for (const auto& c : casi)
        EXPECT_EQ(Arrotonda(I(c.valore), c.decimali).Testo(), c.atteso) << c.valore << " " << c.decimali;
    EXPECT_EQ(Arrotonda(QVariant(), 2), Importo());
    // The double 2.675 lies just below 2.675 in binary, yet the test expects 2.68, where rounding
    // the binary value would give 2.67.
    EXPECT_EQ(Arrotonda(QVariant(2.675), 2).Testo(), "2.68");
    EXPECT_EQ(Arrotonda(QVariant(-2.675), 2).Testo(), "-2.68");
    // More than the supported decimals throws overflow_error, and negative decimals throw
    // domain_error.
    EXPECT_THROW(Arrotonda(I("1"), 10), std::overflow_error);
    EXPECT_THROW(Arrotonda(I("1"), -1), std::domain_error);
    EXPECT_THROW(Arrotonda(Importo::DaUnita(900000000000000), 2), std::overflow_error);
    // Rounding up past the range is refused, never wrapped to the other sign.
    EXPECT_THROW(Arrotonda(Importo::DaDecimillesimi(9223372036854775000), 0), std::overflow_error);
    EXPECT_THROW(Arrotonda(Importo::DaDecimillesimi(-9223372036854775000), 0), std::overflow_error);
    // Rounding down stays in range: ...774999 becomes ...770000.
    EXPECT_EQ(Arrotonda(Importo::DaDecimillesimi(9223372036854774999), 0).Decimillesimi(), 9223372036854770000);
}

TEST(Importo, FuoriScalaSegnalato)
{
    const Importo grande = Importo::DaDecimillesimi(INT64_MAX);
    EXPECT_THROW(grande + Importo::DaDecimillesimi(1), std::overflow_error);
    EXPECT_THROW(grande * 2, std::overflow_error);
    EXPECT_THROW(Importo::DaDouble(1e300), std::overflow_error);
}
