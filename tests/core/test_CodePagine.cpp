// The code pages of the files read and written: a few bytes of each page, text written in
// Windows-1252 and read back, and every byte against the system's converter where it has one.
#include "platform/CodePagine.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace qv;

TEST(CodePagine, ByteDiOgniPagina)
{
    const struct {
        CodePagina cp;
        unsigned char b;
        char16_t c;
    } casi[] = {
        {CodePagina::Windows1252, 'A', u'A'},    {CodePagina::Windows1252, 0x80, u'€'},  {CodePagina::Windows1252, 0x81, 0},
        {CodePagina::Windows1252, 0x9F, u'Ÿ'},   {CodePagina::Windows1252, 0xA0, 0xA0},  {CodePagina::Windows1252, 0xE0, u'à'},
        {CodePagina::Dos850, 0x85, u'à'},        {CodePagina::Dos850, 0x9B, u'ø'},       {CodePagina::Dos850, 0xD5, u'ı'},
        {CodePagina::Dos850, 0xFF, 0xA0},        {CodePagina::Dos437, 0x85, u'à'},       {CodePagina::Dos437, 0x9B, u'¢'},
        {CodePagina::Dos437, 0xE0, u'α'},        {CodePagina::Dos437, 0x00, 0},
    };
    for (const auto& k : casi)
        EXPECT_EQ(CarattereCodePagina(k.cp, k.b), k.c) << int(k.cp) << ' ' << int(k.b);

    // A byte the page leaves empty: U+FFFD, or the byte itself read as Latin-1.
    const QByteArray b("a\x80\x81z", 4);
    EXPECT_EQ(TestoDaCodePagina(CodePagina::Windows1252, b), QString::fromUtf8("a€\uFFFDz"));
    EXPECT_EQ(TestoDaCodePagina(CodePagina::Windows1252, b, 0), QString::fromUtf8("a€\u0081z"));
    EXPECT_EQ(TestoDaCodePagina(CodePagina::Dos850, QByteArray("Citt\x85", 5)), QString::fromUtf8("Città"));
}

TEST(CodePagine, TestoInWindows1252)
{
    // A character the page lacks is "?", a pair of surrogates once.
    const QString t = QString::fromUtf8("€ àè “x” Ω 😀 ÿ");
    const QByteArray b = TestoInWindows1252(t);
    EXPECT_EQ(b, QByteArray("\x80 \xE0\xE8 \x93x\x94 ? ? \xFF"));
    EXPECT_EQ(TestoDaCodePagina(CodePagina::Windows1252, b), QString::fromUtf8("€ àè “x” ? ? ÿ"));
    EXPECT_EQ(ByteWindows1252(u'Ž'), 0x8E);
    EXPECT_EQ(ByteWindows1252(u'\u0081'), -1);
}

// Qt's converters know these pages only on some builds (those with ICU): where they do, every
// byte of the upper half must read the same (below it ICU's DOS pages swap a few controls).
TEST(CodePagine, ComeIlConvertitoreDelSistema)
{
    const struct {
        CodePagina cp;
        const char* cNome;
    } pagine[] = {{CodePagina::Windows1252, "windows-1252"}, {CodePagina::Dos850, "IBM850"}, {CodePagina::Dos437, "IBM437"}};
    int nProvate = 0;
    for (const auto& p : pagine) {
        QStringDecoder d(p.cNome);
        if (!d.isValid())
            continue;
        ++nProvate;
        for (int b = 0x80; b < 256; ++b) {
            const char16_t c = CarattereCodePagina(p.cp, static_cast<unsigned char>(b));
            if (c == 0)
                continue;
            const QString q = d.decode(QByteArray(1, char(b)));
            ASSERT_EQ(q.size(), 1) << p.cNome << ' ' << b;
            // 0xE6 of page 437 is the micro sign in Unicode's table, the Greek mu in ICU's.
            if (p.cp == CodePagina::Dos437 && b == 0xE6 && q[0] == QChar(0x03BC))
                continue;
            EXPECT_EQ(q[0].unicode(), c) << p.cNome << ' ' << b;
        }
    }
    if (nProvate == 0)
        GTEST_SKIP() << "nessun convertitore del sistema per queste pagine";
}
