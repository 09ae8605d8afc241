// The add/modify/delete strip: its layout in twips, the buttons of each card mode, the strip's
// own flags and sizes, its Click and its stored settings.
#include <gtest/gtest.h>

#include "framework/KXInternalButton.h"
#include "framework/KXInternalButtonQt.h"
#include "framework/kxDisposizione.h"

#include <QPushButton>
#include <QWidget>

#include <optional>
#include <vector>

using namespace qv;

namespace {
// The names sent by ProprietaCambiata.
QStringList* Cambi(KXInternalButton& s)
{
    // Allocated on the heap and deleted when the strip is destroyed, so the caller's reference
    // stays valid for the strip's lifetime; &s as context also disconnects the lambda then.
    auto* l = new QStringList;
    QObject::connect(&s, &KXInternalButton::ProprietaCambiata, &s, [l](const QString& c) { *l << c; });
    QObject::connect(&s, &QObject::destroyed, [l] { delete l; });
    return l;
}
using Sinistre = std::array<std::optional<int>, 3>;
// Short name for an empty slot in the expected left edges, since a hidden button has no position.
constexpr std::nullopt_t _ = std::nullopt;
} // namespace

TEST(KXInternalButton, LayoutLaysTheShownButtonsFromTheLeft)
{
    struct Caso {
        const char* cNome;
        std::array<bool, 3> visibili;
        MisureStriscia misure;
        Sinistre sinistre;
        std::optional<int> nLarghezza;
        int nAltezza;
    };
    // Default sizes give buttons 900 wide and 260 high with a gap of 80: lefts 0, 980, 1960 and
    // width 3*900+2*80 = 2860. With none shown, 0*900-80 would be negative, so no width is given.
    const std::vector<Caso> casi = {
        {"all three", {true, true, true}, {}, {0, 980, 1960}, 2860, 260},
        {"only Modifica", {false, true, false}, {}, {_, 0, _}, 900, 260},
        {"Aggiungi and Elimina", {true, false, true}, {}, {0, _, 980}, 1880, 260},
        {"Modifica and Elimina", {false, true, true}, {}, {_, 0, 980}, 1880, 260},
        {"none: the width would be negative", {false, false, false}, {}, {_, _, _}, _, 260},
        {"stored sizes", {true, true, true}, {300, 1000, 100}, {0, 1100, 2200}, 3200, 300},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        const DisposizioneStriscia d = DisponiStriscia(c.visibili, c.misure);
        EXPECT_EQ(d.aSinistra, c.sinistre);
        EXPECT_EQ(d.nLarghezza, c.nLarghezza);
        EXPECT_EQ(d.nAltezza, c.nAltezza);
    }
}

TEST(KXInternalButton, CardModeChoosesTheButtonsAndThePlaceUnderTheGrid)
{
    struct Caso {
        int nModo;
        bool lStriscia;
        std::array<bool, 3> pulsanti;
        int nLarghezza;
    };
    // Mode 0 hides the strip, 1 shows only Modifica, 2 shows Aggiungi and Elimina, and 3 shows all
    // three, as does 7.
    const Caso casi[] = {
        {0, false, {false, true, false}, 900},
        {1, true, {false, true, false}, 900},
        {2, true, {true, false, true}, 1880},
        {3, true, {true, true, true}, 2860},
        {7, true, {true, true, true}, 2860},
    };
    // The grid spans x 200 to 6200 and y 300 to 2300. The strip's x is 6200 minus its width, and
    // its y is 2300+100 = 2400; for mode 2 the x is 6200-1880 = 4320.
    const QRect griglia(200, 300, 6000, 2000);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nModo);
        EXPECT_EQ(StrisciaVisibile(c.nModo), c.lStriscia);
        if (!c.lStriscia)
            continue;
        EXPECT_EQ(PulsantiDelModo(c.nModo), c.pulsanti);
        // The width is dereferenced below; it has a value because each mode that reaches here
        // shows at least one button.
        const DisposizioneStriscia d = DisponiStriscia(PulsantiDelModo(c.nModo));
        EXPECT_EQ(d.nLarghezza, c.nLarghezza);
        // The strip's right edge on the grid's right edge, 100 twips below the grid.
        EXPECT_EQ(PosizioneStriscia(griglia, QSize(*d.nLarghezza, d.nAltezza)), QPoint(6200 - c.nLarghezza, 2400));
    }
}

TEST(KXInternalButton, NewStripShowsThreeButtonsLaidOut)
{
    KXInternalButton s;
    EXPECT_EQ(s.objectName(), QStringLiteral("cmdGridButton"));
    // The & in each caption marks the accelerator letter.
    const char* didascalie[3] = {"Agg&iungi", "&Modifica", "&Elimina"};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(s.cmdButton(n)->text(), QString::fromUtf8(didascalie[n]));
        EXPECT_EQ(s.cmdButton(n)->objectName(), QStringLiteral("cmdButton_%1").arg(n));
        EXPECT_FALSE(s.cmdButton(n)->isHidden());
        EXPECT_TRUE(s.cmdButton(n)->isEnabled());
        EXPECT_EQ(s.WidthPulsante(n), 900);
        // Positions are kept in twips and reach the widget in pixels through PixelDa.
        EXPECT_EQ(s.cmdButton(n)->x(), PixelDa(s.LeftPulsante(n)));
    }
    EXPECT_EQ(s.LeftPulsante(0), 0);
    EXPECT_EQ(s.LeftPulsante(1), 980);
    EXPECT_EQ(s.LeftPulsante(2), 1960);
    EXPECT_EQ(s.Width(), 2860);
    EXPECT_EQ(s.Height(), 260);
    EXPECT_EQ(s.width(), PixelDa(2860));
    EXPECT_TRUE(s.kxAggiungiVisible() && s.kxModificaVisible() && s.kxEliminaVisible());
    EXPECT_TRUE(s.kxAggiungiEnabled() && s.kxModificaEnabled() && s.kxEliminaEnabled());
}

TEST(KXInternalButton, ShownFlagsLayTheStripOutAgain)
{
    KXInternalButton s;
    // The reference stays valid while s lives, because Cambi deletes the list only when s is
    // destroyed.
    const QStringList& cambi = *Cambi(s);

    s.setKxModificaVisible(false);
    EXPECT_TRUE(s.cmdButton(1)->isHidden());
    EXPECT_EQ(s.LeftPulsante(0), 0);
    EXPECT_EQ(s.LeftPulsante(2), 980);
    EXPECT_EQ(s.Width(), 1880);

    // Only Modifica: at 0, 900 wide.
    s.setKxAggiungiVisible(false);
    s.setKxEliminaVisible(false);
    s.setKxModificaVisible(true);
    EXPECT_EQ(s.LeftPulsante(1), 0);
    EXPECT_EQ(s.Width(), 900);

    // With none shown the strip keeps its width.
    s.setKxModificaVisible(false);
    EXPECT_EQ(s.Width(), 900);
    EXPECT_EQ(s.Height(), 260);

    // Five flag calls give five notifications, in call order, each naming its own property.
    ASSERT_EQ(cambi.size(), 5);
    EXPECT_EQ(cambi[0], QStringLiteral("kxModificaVisible"));
    EXPECT_EQ(cambi[1], QStringLiteral("kxAggiungiVisible"));

    // A resize from outside is undone by the layout (a hidden strip's when it is shown).
    s.setKxAggiungiVisible(true);
    s.resize(300, 40);
    s.show();
    EXPECT_EQ(s.Width(), 900);
    EXPECT_EQ(s.height(), PixelDa(260));
    // A 500 by 50 pixel resize is reset to the laid-out 900 by 260 twips.
    s.resize(500, 50);
    EXPECT_EQ(s.Width(), 900);
    EXPECT_EQ(s.Height(), 260);
}

TEST(KXInternalButton, EnabledGreysTheButtonsAndLeavesTheFlags)
{
    KXInternalButton s;
    // Greys all three buttons but leaves the per-button enabled flags true.
    s.ImpostaEnabled(false);
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(s.cmdButton(n)->isEnabled());
    EXPECT_FALSE(s.Enabled());
    EXPECT_TRUE(s.kxAggiungiEnabled());
    EXPECT_TRUE(s.kxModificaEnabled());
    EXPECT_TRUE(s.kxEliminaEnabled());
    s.ImpostaEnabled(true);
    EXPECT_TRUE(s.Enabled());

    // One flag greys its own button and does not move anything.
    const QStringList& cambi = *Cambi(s);
    s.setKxEliminaEnabled(false);
    EXPECT_FALSE(s.kxEliminaEnabled());
    EXPECT_FALSE(s.cmdButton(2)->isEnabled());
    EXPECT_TRUE(s.cmdButton(0)->isEnabled());
    EXPECT_EQ(s.LeftPulsante(2), 1960);
    ASSERT_EQ(cambi.size(), 1);
    EXPECT_EQ(cambi[0], QStringLiteral("kxEliminaEnabled"));
}

TEST(KXInternalButton, ClickReportsTheButtonsIndex)
{
    KXInternalButton s;
    QList<int> clic;
    QObject::connect(&s, &KXInternalButton::Click, [&clic](int n) { clic << n; });
    s.cmdButton(2)->click();
    s.cmdButton(0)->click();
    s.cmdButton(1)->click();
    ASSERT_EQ(clic.size(), 3);
    EXPECT_EQ(clic, QList<int>({2, 0, 1}));

    // A greyed button reports nothing.
    s.setKxAggiungiEnabled(false);
    s.cmdButton(0)->click();
    EXPECT_EQ(clic.size(), 3);
}

TEST(KXInternalButton, PlaceContainerAndTabStopInTwips)
{
    // form is the parent, and scheda is a child of it that serves as the new container.
    QWidget form, scheda(&form);
    KXInternalButton s(&form);
    s.ImpostaLeft(5300);
    s.ImpostaTop(2400);
    EXPECT_EQ(s.Left(), 5300);
    EXPECT_EQ(s.Top(), 2400);
    EXPECT_EQ(s.pos(), QPoint(PixelDa(5300), PixelDa(2400)));
    EXPECT_EQ(s.Width(), 2860);

    // Moved in pixels by someone else: the twips follow.
    s.move(30, 40);
    EXPECT_EQ(s.Left(), 450);
    EXPECT_EQ(s.Top(), 600);

    s.ImpostaVisible(false);
    // Changing the container keeps the position in twips and the hidden state.
    s.ImpostaContainer(&scheda);
    EXPECT_EQ(s.Container(), &scheda);
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(s.Left(), 450);
    s.ImpostaVisible(true);
    EXPECT_TRUE(s.isVisibleTo(&form));

    // TabStop off removes tab focus from every button.
    s.ImpostaTabStop(false);
    EXPECT_FALSE(s.TabStop());
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(s.cmdButton(n)->focusPolicy() & Qt::TabFocus);
}

TEST(KXInternalButton, StoredSettingsKeepShownFlagsAndSizesButNotEnabledFlags)
{
    KXInternalButton a;
    EXPECT_TRUE(a.ScriviProprieta().isEmpty());   // start values are not written

    QVariantMap bag = a.ScriviProprieta();
    // ButtonWidth 1000 goes in through LeggiProprieta, as a stored setting would.
    bag.insert(QStringLiteral("ButtonWidth"), 1000);
    a.LeggiProprieta(bag);
    a.setKxEliminaVisible(false);
    a.setKxModificaEnabled(false);
    const QVariantMap salvate = a.ScriviProprieta();
    // Only values off their defaults are written, and kxModificaEnabled false is not among them.
    EXPECT_EQ(salvate, (QVariantMap{{QStringLiteral("kxEliminaVisible"), false}, {QStringLiteral("ButtonWidth"), 1000}}));

    KXInternalButton b;
    b.LeggiProprieta(salvate);
    EXPECT_TRUE(b.kxModificaEnabled());
    EXPECT_FALSE(b.kxEliminaVisible());
    EXPECT_TRUE(b.cmdButton(2)->isHidden());
    EXPECT_EQ(b.WidthPulsante(0), 1000);
    // With width 1000 and the default gap of 80, button 1 starts at 1080, and with Elimina hidden
    // the strip is 2*1000+80 = 2080 wide.
    EXPECT_EQ(b.LeftPulsante(1), 1080);
    EXPECT_EQ(b.Width(), 2080);

    // Enabled flags read from the settings stay in the flags only.
    KXInternalButton c;
    // ButtonHeight 300 changes the strip's height, but the button itself stays at 260 twips
    // converted to pixels.
    c.LeggiProprieta({{QStringLiteral("kxAggiungiEnabled"), false}, {QStringLiteral("ButtonHeight"), 300}});
    EXPECT_FALSE(c.kxAggiungiEnabled());
    EXPECT_TRUE(c.cmdButton(0)->isEnabled());
    EXPECT_EQ(c.Height(), 300);
    EXPECT_EQ(c.cmdButton(0)->height(), PixelDa(260));
}
