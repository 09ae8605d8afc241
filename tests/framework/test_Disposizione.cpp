// Geometry of the framework control in twips: panel, title bar, buttons, working area, images,
// record heading, strip and the frame-to-card rule.
#include <gtest/gtest.h>

#include "framework/kxDisposizione.h"

using namespace qv;

namespace {

ParametriDisposizione Host(int W = 10800, int H = 7200)
{
    ParametriDisposizione p;
    p.nLarghezza = W;
    p.nAltezza = H;
    p.nFormCaricati = 2;
    return p;
}

} // namespace

TEST(Disposizione, RectanglesOfAHostForm)
{
    const DisposizioneControllo d = CalcolaDisposizione(Host());
    EXPECT_EQ(d.picHelp, QRect(0, 0, 3400, 7200));
    EXPECT_EQ(d.barButton, QRect(3400, 0, 7400, 480));
    EXPECT_EQ(d.barTitle, QRect(3400, 0, 7400 - 670, 480));
    EXPECT_EQ(d.etcTitolo, QRect(3400, 580, 7400, 375));
    EXPECT_EQ(d.etcAttendere.topLeft(), QPoint(3400, 3600));
    EXPECT_EQ(d.etcAttendere.width(), 7400);
    EXPECT_EQ(d.cmdButton[0], QRect(8370, 6690, 1095, 375));
    EXPECT_EQ(d.cmdButton[1], QRect(9570, 6690, 1095, 375));
    EXPECT_EQ(d.cmdButton[2], QRect(3535, 6690, 1095, 375));
    EXPECT_EQ(d.cmdRicerca, QRect(4735, 6690, 375, 375));
    EXPECT_EQ(d.lineButton, QRect(3535, 6555, 7130, 15));
    // Host forms are designed with their list and cards at 3535, 1090; the area ends 135
    // twips plus the separator's height above the separator.
    EXPECT_EQ(d.areaLavoro, QRect(3535, 1090, 7130, 5315));
    EXPECT_EQ(d.lineButton.top() - (d.areaLavoro.top() + d.areaLavoro.height()), 135 + 15);
    // Both buttons keep 135 twips from the right and bottom edges.
    EXPECT_EQ(10800 - (d.cmdButton[1].left() + d.cmdButton[1].width()), 135);
    EXPECT_EQ(7200 - (d.cmdButton[1].top() + d.cmdButton[1].height()), 135);
}

TEST(Disposizione, WithoutCardTitlesTheAreaStartsHigherAndIsTaller)
{
    ParametriDisposizione p = Host();
    const QRect con = CalcolaDisposizione(p).areaLavoro;
    p.lMostraTitoliScheda = false;
    const QRect senza = CalcolaDisposizione(p).areaLavoro;
    EXPECT_EQ(senza.top(), con.top() - 375);
    EXPECT_EQ(senza.height(), con.height() + 375);
    EXPECT_EQ(senza.top() + senza.height(), con.top() + con.height());
}

TEST(Disposizione, ImagesAndTitleMarginFollowTheFormsOpen)
{
    struct Caso {
        int nForm;
        bool lDaChiusura;
        bool lPulsantiPropri;
        bool lChiudi, lMinimizza;
        int nMargine;
    };
    const Caso casi[] = {
        {2, false, false, true, true, 670},    // the host is the only form besides the main window
        {3, false, false, true, false, 335},   // opened from another framework form
        {3, true, false, true, true, 670},     // a form is still closing to run a menu command
        {1, false, false, true, false, 335},
        {2, false, true, false, false, 0},     // the window has its own buttons
    };
    for (const Caso& c : casi) {
        ParametriDisposizione p = Host();
        p.nFormCaricati = c.nForm;
        p.lOpzioneDaChiusura = c.lDaChiusura;
        p.lFinestraConPulsanti = c.lPulsantiPropri;
        const DisposizioneControllo d = CalcolaDisposizione(p);
        SCOPED_TRACE(testing::Message() << "forms " << c.nForm << " closing " << c.lDaChiusura);
        EXPECT_EQ(d.lChiudiVisibile, c.lChiudi);
        EXPECT_EQ(d.lMinimizzaVisibile, c.lMinimizza);
        EXPECT_EQ(d.nMargineTitolo, c.nMargine);
        EXPECT_EQ(d.barTitle.width(), 7400 - c.nMargine);
    }
    const DisposizioneControllo d = CalcolaDisposizione(Host());
    EXPECT_EQ(10800 - d.imgChiudi.left(), 335);
    EXPECT_EQ(10800 - d.imgMinimizza.left(), 670);
    EXPECT_EQ(d.imgChiudi.top(), 95);
}

TEST(Disposizione, RecordHeadingNarrowIsLoweredWideFillsTheBand)
{
    const auto stretta = CalcolaIntestazione("Rossi & C. S.r.l.", 2000, 6730, 10800, 670);
    EXPECT_EQ(stretta.cTesto, QString("\nRossi & C. S.r.l.  "));
    EXPECT_EQ(stretta.barTitle, QRect(3400, -150, 6730, 480 + 150));
    const auto larga = CalcolaIntestazione("Una intestazione molto lunga", 6730, 6730, 10800, 670);
    EXPECT_EQ(larga.cTesto, QString("Una intestazione molto lunga"));
    EXPECT_EQ(larga.barTitle, QRect(3400, 0, 6730, 480));
}

TEST(Disposizione, InnerFramesBelongToTheirCard)
{
    const std::pair<int, int> casi[] = {{255, 0}, {0, 0}, {1, 1}, {9, 9}, {10, 0}, {15, 0}, {19, 0}, {23, 1}, {99, 8}};
    for (const auto& [cornice, scheda] : casi)
        EXPECT_EQ(SchedaDellaCornice(uint8_t(cornice)), scheda) << cornice;
}

TEST(Disposizione, StripSitsUnderTheGridRightAligned)
{
    EXPECT_EQ(PosizioneStriscia(QRect(120, 1200, 6000, 2000), QSize(3510, 375)), QPoint(120 + 6000 - 3510, 3300));
}

TEST(Disposizione, PixelRectanglesKeepSharedEdges)
{
    EXPECT_EQ(RettangoloPixel(QRect(3535, 1090, 7130, 5315)), QRect(236, 73, 475, 354));
    // Two rectangles that touch in twips touch in pixels.
    const QRect a = RettangoloPixel(QRect(0, 0, 3400, 100));
    const QRect b = RettangoloPixel(QRect(3400, 0, 7400, 100));
    EXPECT_EQ(a.left() + a.width(), b.left());
}
