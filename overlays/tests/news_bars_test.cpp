/*
 * Checks the info lines, each a bar with a text over it: how a start lays the pair, how the bar
 * fades in, and how lines are taken off or faded out. The line with index i has its bar on layer
 * 15 + i and its text on layer 19 + i. InfoLines must rebuild the texts with RefreshInfoLines
 * before NewsBars starts a line. The InfoLine1Started and InfoLine2Started flags in the store
 * decide between a fade and showing at once, and SupressInofLines holds back the scrolling after a
 * take-off.
 */
#include "overlays_fixture.h"

#include "overlays/info_lines.h"
#include "overlays/news_bars.h"
#include "overlays/on_air_graphic.h"
#include "platform/windows.h"
#include "testing/wait_for.h"
#include "text/picture_box.h"

#include <QImage>
#include <QTimer>

#include <functional>

using namespace overlays_testing;

class NewsBarsTest : public OverlayTest {
protected:
    NewsBarsTest()
    {
        SettingsStore &s = store();
        s.InfoLine1show = 1;
        s.InfoLine1Top = 400;
        s.InfoLine1Height = 20;
        s.InfoLine1Speed = 2;
        s.InfoLine1Trans = 255;
        root.writeFile("C:\\Data\\Info1\\a.rtf", "{\\rtf1 A}");
        root.writeFile("C:\\Data\\Info1\\a.txt", "-50\r\n");
        // The heights 30 and 24 tell the two skins apart when a test looks at the size of the laid
        // bar.
        skin("C:\\Data\\skins\\newsbar1.bmp", QSize(720, 30), Qt::red);
        skin("C:\\Data\\skins\\Gradient1.bmp", QSize(720, 24), Qt::blue);
    }
    // A void helper is needed for ASSERT_TRUE, which returns on failure and so cannot stand in a
    // constructor. A failed save leaves just this function, and the constructor goes on.
    void skin(const QString &stored, QSize size, Qt::GlobalColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        QDir().mkpath(root.native(stored).section('/', 0, -2));
        ASSERT_TRUE(picture.save(root.native(stored), "BMP"));
    }
    // The rebuild, then a start of line 1 with every fade step run.
    void start(int index = 0)
    {
        graphics().get<NewsBars>().tmrFlashNews_START(index);
        // Running the steps by hand finishes the fade without an event loop. A line that is
        // already on air is shown at once, so the loop then has nothing to do.
        while (graphics().get<NewsBars>().fading())
            graphics().get<NewsBars>().fadeStep();
    }
};

TEST_F(NewsBarsTest, AStartLaysTheBarByItsStyleAndTheTextOverIt)
{
    SettingsStore &s = store();
    struct Case {
        const char *what;
        std::function<void()> set;
        QStringList expected;
        QSize bar; // the bar picture handed over; empty: none
    };
    const QString text = QStringLiteral("Pexor1.SetBitmapOverlay 19 0 400 0 255");
    // The rows build on one another, so their order matters. The later PNG start changes no
    // setting: it keeps style 2 from the row before and relies on that row's start having marked
    // the line as started, which turns the loading of the sequence into a mere move.
    const QList<Case> cases = {
        { "picture skin, already on air", [&] { s.ShowNewsbar1 = 1; },
            { "Pexor1.SetBitmapOverlay 15 0 400 1048592 255", text }, QSize(720, 30) },
        { "gradient skin", [&] { s.ShowNewsbar1 = 0; },
            { "Pexor1.SetBitmapOverlay 15 0 400 1048592 255", text }, QSize(720, 24) },
        { "PNG strip, first start",
            [&] {
                s.ShowNewsbar1 = 2;
                s.InfoLine1Started = 0;
            },
            { "Pexor1.SetImageSequenceOverlay 15 ",
                "Pexor1.SetImageSequenceOverlay 15 C:\\Data\\Skins\\InfoBarPNG1\\*.png",
                "Pexor1.SetOverlayAlpha 15 255", text },
            {} },
        { "PNG strip, later start", [] {},
            { "Pexor1.MoveOverlay 15 0 400 720 20 1 1", "Pexor1.SetOverlayAlpha 15 255", text },
            {} },
        { "negative speed starts at the line's start point",
            [&] {
                s.ShowNewsbar1 = 1;
                // A negative speed makes the text begin at ENDPOINTRTF1 instead of 0. The two rows
                // after this one keep the speed, so -1e100 and -3e9, both below the 32-bit minimum
                // of -2147483648, are really read and fall back to 0.
                s.InfoLine1Speed = -3;
                s.ENDPOINTRTF1 = QStringLiteral("-350");
            },
            { "Pexor1.SetBitmapOverlay 15 0 400 1048592 255",
                "Pexor1.SetBitmapOverlay 19 -350 400 0 255" },
            QSize(720, 30) },
        { "a start point too large to hold starts at 0",
            [&] { s.ENDPOINTRTF1 = QStringLiteral("-1e100"); },
            { "Pexor1.SetBitmapOverlay 15 0 400 1048592 255",
                "Pexor1.SetBitmapOverlay 19 0 400 0 255" },
            QSize(720, 30) },
        { "as one past 32 bits does", [&] { s.ENDPOINTRTF1 = QStringLiteral("-3e9"); },
            { "Pexor1.SetBitmapOverlay 15 0 400 1048592 255",
                "Pexor1.SetBitmapOverlay 19 0 400 0 255" },
            QSize(720, 30) },
        { "switched off", [&] { s.InfoLine1show = 0; }, {}, {} },
    };
    graphics().get<InfoLines>().RefreshInfoLines();
    // Marked as already on air, so the first rows lay their bars at full alpha without a fade.
    s.InfoLine1Started = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        calls.clear();
        // Removing the old record makes sure that the size checked below comes from this start.
        Pexor1.laid.erase(15);
        start();
        EXPECT_EQ(calls, c.expected);
        if (c.bar.isValid()) {
            ASSERT_TRUE(Pexor1.laid.count(15));
            EXPECT_EQ(Pexor1.laid[15].picture.size(), c.bar);
        }
        if (!c.expected.isEmpty()) {
            // The scroll step is the speed with its sign turned: 2 moves the text by -2, to the
            // left, and -3 moves it by 3, to the right.
            EXPECT_EQ(Pexor1.laid[19].scrollX, -s.InfoLine1Speed);
            EXPECT_EQ(Pexor1.laid[19].picture.width(), 100);
        }
    }
    // No other index starts anything.
    s.InfoLine1show = 1;
    calls.clear();
    graphics().get<NewsBars>().tmrFlashNews_START(4);
    graphics().get<NewsBars>().tmrFlashNews_START(-1);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(NewsBarsTest, TheFirstStartFadesTheBarInStepByStepAndLaterStartsShowItAtOnce)
{
    store().ShowNewsbar1 = 1;
    graphics().get<InfoLines>().RefreshInfoLines();
    calls.clear();
    start();
    const QStringList bars = callsMatching("Pexor1.SetBitmapOverlay 15 ");
    // Alpha runs 0, 10, 20 up to 250, which makes 26 lays of the bar. The next step would pass the
    // line's 255, so the fade ends at 250 and the text follows.
    ASSERT_EQ(bars.size(), 26);
    EXPECT_EQ(bars.first(), "Pexor1.SetBitmapOverlay 15 0 400 1048592 0");
    EXPECT_EQ(bars.last(), "Pexor1.SetBitmapOverlay 15 0 400 1048592 250");
    EXPECT_EQ(calls.last(), "Pexor1.SetBitmapOverlay 19 0 400 0 255");
    EXPECT_EQ(store().InfoLine1Started, 1);
    EXPECT_EQ(graphics().get<InfoLines>().SupressInofLines, 0);

    calls.clear();
    start();
    EXPECT_EQ(calls.first(), "Pexor1.SetBitmapOverlay 15 0 400 1048592 255");
    // An unchanged skin is not read again.
    EXPECT_EQ(graphics().get<NewsBars>().barsLoaded, 1);
}

TEST_F(NewsBarsTest, TakeOffHidesEveryBarThenEveryTextAndStopsTheAdvance)
{
    store().ShowNewsbar1 = 1;
    graphics().get<InfoLines>().RefreshInfoLines();
    start();
    calls.clear();
    graphics().get<NewsBars>().HideInfoLinesOnly();
    QStringList expected;
    for (int layer = 15; layer <= 22; ++layer)
        expected << QStringLiteral("Pexor1.SetOverlayAlpha %1 0").arg(layer);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(graphics().get<InfoLines>().SupressInofLines, 1);
    calls.clear();
    // The end of the text's scroll would normally bring the next one; after a take-off it must not
    // put anything back on air.
    graphics().layerEvent(OnAirGraphic::LayerEvent::ScrollOver, 19);
    EXPECT_TRUE(calls.isEmpty());

    // Back without a fade, the pair drawn last from X = 0.
    start();
    EXPECT_EQ(calls,
        (QStringList { "Pexor1.SetBitmapOverlay 15 0 400 1048592 255",
            "Pexor1.SetBitmapOverlay 19 0 400 0 255" }));
    // Still one drawing: neither the take-off nor the new start made the text picture again.
    EXPECT_EQ(graphics().get<InfoLines>().pairsDrawn, 1);
}

TEST_F(NewsBarsTest, AStartOrTakeOffDuringTheFadeEndsTheFadeFirst)
{
    SettingsStore &s = store();
    s.ShowNewsbar1 = 1;
    s.InfoLine2show = 1;
    s.InfoLine2Top = 300;
    s.InfoLine2Trans = 100;
    root.writeFile("C:\\Data\\Info2\\b.rtf", "{\\rtf1 B}");
    graphics().get<InfoLines>().RefreshInfoLines();
    calls.clear();
    graphics().get<NewsBars>().tmrFlashNews_START(0);
    graphics().get<NewsBars>().fadeStep();
    ASSERT_TRUE(graphics().get<NewsBars>().fading());
    graphics().get<NewsBars>().tmrFlashNews_START(1);
    EXPECT_EQ(calls.mid(2, 2),
        (QStringList { "Pexor1.SetBitmapOverlay 15 0 400 1048592 250",
            "Pexor1.SetBitmapOverlay 19 0 400 0 255" }));
    EXPECT_EQ(s.InfoLine1Started, 1);

    calls.clear();
    graphics().get<NewsBars>().HideInfoLinesOnly();
    EXPECT_EQ(calls.mid(0, 2),
        (QStringList { "Pexor1.SetBitmapOverlay 16 0 300 1048592 100",
            "Pexor1.SetBitmapOverlay 20 0 300 0 255" }));
    EXPECT_FALSE(graphics().get<NewsBars>().fading());
    EXPECT_EQ(s.InfoLine2Started, 1);

    // The window's unload forgets which lines were on air: the next start fades again.
    graphics().get<NewsBars>().clearNewsBarFlags();
    EXPECT_EQ(s.InfoLine1Started, 0);
    EXPECT_EQ(s.InfoLine2Started, 0);
}

// The news window's switch reaches the fade by name: a line switched off fades its text from 255
// down to 5, then its bar from the line's alpha down to 0, by 10 a step, then both to 0; every
// fading line takes one step a tick, and a line switched on again stops where it is.
TEST_F(NewsBarsTest, ALineSwitchedOffFadesItsTextThenItsBarOutOneStepATick)
{
    SettingsStore &s = store();
    s.InfoLine1Trans = 5;
    s.InfoLine2Trans = 200;
    // Each graphic is registered with the window, so that a procedure can be called by its name
    // alone, without knowing which part holds it.
    for (const OnAirGraphic *graphic : onAirGraphics())
        platform::windows::addProvider(&window, graphics().part(graphic->name));
    const auto call = [&](const char *procedure, int index) {
        EXPECT_TRUE(
            platform::windows::callOn(&window, QLatin1String(procedure), { index }).delivered())
            << procedure;
    };
    const auto fade = [](int text, int bar, int trans) {
        const auto step = [](int layer, int alpha) {
            return QStringLiteral("Pexor1.SetOverlayAlpha %1 %2").arg(layer).arg(alpha);
        };
        QStringList steps;
        for (int a = 255; a >= 5; a -= 10)
            steps << step(text, a);
        for (int a = trans; a >= 0; a -= 10)
            steps << step(bar, a);
        return steps << step(text, 0) << step(bar, 0);
    };
    auto *steps = window.findChild<QTimer *>(QStringLiteral("tmrInfoLineFade"));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->interval(), 5);

    calls.clear();
    // Line 3 takes its first step at once and is switched on again before the next tick.
    call("FadeOutInfoLine", 2);
    call("StopInfoLineFade", 2);
    // Lines 2 and 1 join the running timer: their first steps come at the next tick.
    call("FadeOutInfoLine", 1);
    call("FadeOutInfoLine", 0);
    call("FadeOutInfoLine", 4);
    EXPECT_EQ(calls, QStringList { "Pexor1.SetOverlayAlpha 21 255" });
    ASSERT_TRUE(testing_support::waitFor([&] { return !steps->isActive(); }));

    QStringList expected { "Pexor1.SetOverlayAlpha 21 255" };
    const QStringList line1 = fade(19, 15, 5), line2 = fade(20, 16, 200);
    for (qsizetype i = 0; i < std::max(line1.size(), line2.size()); ++i) {
        if (i < line1.size())
            expected << line1[i];
        if (i < line2.size())
            expected << line2[i];
    }
    EXPECT_EQ(calls, expected);
}
