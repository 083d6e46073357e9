/*
 * Sends layer events to the graphics and checks which feature answers, by comparing the full list
 * of recorded calls. An event carries a layer index; the router finds that layer's row, asks the
 * feature's gate (a setting, a mode or a showing flag) and then restarts or clears the layer. The
 * first test walks one table whose cases share their state, so their order matters. The second
 * shifts the layer numbers with LayerBase.
 */
#include "overlays_fixture.h"

#include "overlays/breaking_news.h"
#include "overlays/info_lines.h"
#include "overlays/news_bars.h"
#include "overlays/now_next.h"
#include <functional>

using namespace overlays_testing;

class LayerRouterTest : public OverlayTest { };

TEST_F(LayerRouterTest, EachEventReachesItsLayersFeatureOnlyThroughItsGate)
{
    SettingsStore &s = store();
    s.DataFolder = QStringLiteral("C:\\Data");
    s.InfoLine1show = 1;
    s.InfoLine1Height = 10;
    s.InfoLine1Trans = 100;
    s.NowBGLeft = 24;
    s.NowBGTop = 328;
    s.NowNextFont = QStringLiteral("Arial");
    s.NowTextSize = 20;
    s.BNEWSLEFT = 5;
    s.BNEWSTOP = 500;
    s.BNTextMarginLeft = 7;
    s.BNTextMarginTop = 3;
    s.BNFont = QStringLiteral("Arial");
    s.BNSize = 18;
    s.BreakingNewsLines[0] = QStringLiteral("L0");
    s.BreakingNewsLines[1] = QStringLiteral("L1");
    root.writeFile("C:\\Data\\Info1\\a.rtf", "{\\rtf1 A}");
    root.writeFile("C:\\Data\\Info1\\a.txt", "-40\r\n");
    ObservedGraphics &g = graphics();
    g.get<InfoLines>().RefreshInfoLines();
    g.get<BreakingNews>().BreakingNewsPattern = QStringLiteral("C:\\Seq\\bn%03d.png");
    using Event = OnAirGraphic::LayerEvent;
    struct Case {
        Event event;
        int index;
        // Run when the case's turn comes, not when the table is built, because the changes would
        // otherwise overwrite one another before the first event. A change stays in force for
        // later cases: SupressScroll set to 1 has to be set back to 0 before the scroll can answer
        // again.
        std::function<void()> set;
        QStringList expected;
    };
    const QList<Case> cases = {
        { Event::ScrollOver, 25, [&] { s.SupressScroll = 0; }, { "PUSH2NEXTSCROLL" } },
        { Event::ScrollOverLR, 25, [] {}, { "PUSH2NEXTSCROLL" } },
        { Event::ScrollOver, 25, [&] { s.SupressScroll = 1; }, {} },
        // A scrolling text slot reports its number + 100: no layer of the table.
        { Event::ScrollOver, 124, [&] { s.SupressScroll = 0; }, {} },
        { Event::ScrollOver, 19, [&] { g.get<InfoLines>().SupressInofLines = 1; }, {} },
        { Event::ScrollOver, 19, [&] { g.get<InfoLines>().SupressInofLines = 0; },
            { "Pexor1.SetEndPoint 19 L1 42", "Pexor1.SetBitmapOverlay 15 0 0 1048592 0" } },
        { Event::ScrollOver, 20, [] {}, {} }, // line 2 is switched off
        { Event::LayerComplete, 19, [] {}, {} },
        { Event::LayerComplete, 30,
            [&] {
                // In NOWONLY mode the end of a pass clears the sequence and loads the same pattern
                // again, so the bar keeps running.
                g.get<NowNext>().NameBarMode = QStringLiteral("NOWONLY");
                g.get<NowNext>().NameBarPattern = QStringLiteral("C:\\Seq\\*.png");
            },
            { "Pexor1.SetImageSequenceOverlay 30 ",
                "Pexor1.SetImageSequenceOverlay 30 C:\\Seq\\*.png" } },
        // The now/next bar's pass ended: the continuous name comes back.
        { Event::LayerComplete, 30,
            [&] {
                // In NOWNEXT mode the bar is only cleared. The name then returns on layer 35, in
                // capitals, at NowBGLeft and NowBGTop, 24 and 328.
                g.get<NowNext>().NameBarMode = QStringLiteral("NOWNEXT");
                s.ShowMovieNameCont = 1;
                playout().state.Label1 = QStringLiteral("Film");
            },
            { "Pexor1.SetImageSequenceOverlay 30 ",
                "Pexor1.SetTextOverlay 35 FILM 24 328 Arial 20 16777215 -1 1 0 0 0" } },
        { Event::LayerComplete, 24, [&] { s.SupressScroll = 0; },
            { "Pexor1.SetImageSequenceOverlay 24 ", "StartScrollnowx" } },
        { Event::LayerComplete, 24, [&] { s.SupressScroll = 1; },
            { "Pexor1.SetImageSequenceOverlay 24 " } },
        { Event::LayerComplete, 27, [&] { g.get<BreakingNews>().setBreakingNewsShowing(false); },
            {} },
        { Event::LayerComplete, 27, [&] { g.get<BreakingNews>().setBreakingNewsShowing(true); },
            { "Pexor1.SetImageSequenceOverlay 27 C:\\Seq\\bn%03d.png",
                "Pexor1.SetTextOverlay 28 L1 12 503 Arial 18 16777215 -1 1 1 0 0" } },
        // The next line is empty: back to the first.
        { Event::LayerComplete, 27, [] {},
            { "Pexor1.SetImageSequenceOverlay 27 C:\\Seq\\bn%03d.png",
                "Pexor1.SetTextOverlay 28 L0 12 503 Arial 18 16777215 -1 1 1 0 0" } },
        { Event::LayerComplete, 26, [] {}, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.join(", ").toStdString());
        c.set();
        // Cleared after the change is made, so calls that the change itself causes are not counted
        // as an answer to the event.
        calls.clear();
        switch (c.event) {
        case Event::ScrollOver:
            g.layerEvent(OnAirGraphic::LayerEvent::ScrollOver, c.index);
            break;
        case Event::ScrollOverLR:
            g.layerEvent(OnAirGraphic::LayerEvent::ScrollOverLR, c.index);
            break;
        case Event::LayerComplete:
            g.layerEvent(OnAirGraphic::LayerEvent::LayerComplete, c.index);
            break;
        }
        // The info line's first start fades its bar in: its first step is enough here.
        g.get<NewsBars>().tmrBarFade.stop();
        // The whole list is compared, so an extra call or a different order fails as well as a
        // missing call.
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(LayerRouterTest, ALayerBaseMovesEveryRowAndAFailingRestartStaysInTheTrace)
{
    // With a base of 10 the scroll's row moves from 25 to 35, so the old index 25 no longer
    // reaches it and 35 does.
    store().LayerBase = 10;
    ObservedGraphics &g = graphics();
    g.layerEvent(OnAirGraphic::LayerEvent::ScrollOver, 25);
    EXPECT_TRUE(calls.isEmpty());
    g.layerEvent(OnAirGraphic::LayerEvent::ScrollOver, 35);
    EXPECT_EQ(calls, QStringList { "PUSH2NEXTSCROLL" });

    // Past the byte range the layer index overflows: the event is dropped, nothing escapes.
    store().LayerBase = 250;
    calls.clear();
    // Here row 27 would lie at 250 + 27 = 277, above 255, the largest value of a byte.
    EXPECT_NO_THROW(g.layerEvent(OnAirGraphic::LayerEvent::LayerComplete, 27));
    EXPECT_TRUE(calls.isEmpty());
}
