// Families of the window's fixed texts: naming an installed family in place of a Windows one
// must draw the texts in the very font the font system would have chosen.
#include "shell/FamiglieCaratteri.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

using namespace qv;

TEST(FamiglieCaratteri, StessoCarattereCheIlSistemaSceglie)
{
    const QStringList installate = QFontDatabase::families();
    for (const QString& c : {QStringLiteral("Arial"), QStringLiteral("arial"), QStringLiteral("Times New Roman"),
                             QStringLiteral("MS Sans Serif")}) {
        const QString cScelta = FamigliaCaratteri(c);
        // An installed family, or the name as given when neither it nor a family of its metrics is.
        EXPECT_TRUE(installate.contains(cScelta, Qt::CaseInsensitive) || cScelta == c) << c.toStdString();
        for (const QFont::Weight peso : {QFont::Normal, QFont::Bold}) {
            const QFont originale(c, 18, peso);
            const QFont scelto(cScelta, 18, peso);
            EXPECT_EQ(QFontInfo(scelto).family(), QFontInfo(originale).family())
                << c.toStdString() << " -> " << cScelta.toStdString();
            EXPECT_EQ(QFontInfo(scelto).bold(), QFontInfo(originale).bold()) << c.toStdString();
        }
    }
}

TEST(FamiglieCaratteri, FamigliaInstallataRestaComE)
{
    const QStringList installate = QFontDatabase::families();
    ASSERT_FALSE(installate.isEmpty());
    EXPECT_EQ(FamigliaCaratteri(installate.first()), installate.first());
    EXPECT_EQ(FamigliaCaratteri(QStringLiteral("Famiglia che non esiste")), QStringLiteral("Famiglia che non esiste"));
}
