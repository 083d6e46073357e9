#include "overlays_fixture.h"

#include "core/overlay_layers.h"
#include "overlays/graphics_table.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using Cue = OnAirGraphics::Cue;
using NumberCue = OnAirGraphics::NumberCue;

// A cue no graphic answers would leave the playout's switch doing nothing on air.
TEST(GraphicsTable, EveryCueOfThePlayoutReachesAGraphic)
{
    std::map<int, int> answered, numberAnswered;
    for (const OnAirGraphic &row : onAirGraphics()) {
        for (const OnAirGraphic::Answer &a : row.cues)
            ++answered[int(a.cue)];
        for (const OnAirGraphic::NumberAnswer &a : row.numberCues)
            ++numberAnswered[int(a.cue)];
    }
    for (int c = 0; c <= int(Cue::clearNewsBarFlags); ++c)
        EXPECT_GT(answered[c], 0) << "cue " << c;
    for (int c = 0; c <= int(NumberCue::loadPanels); ++c)
        EXPECT_GT(numberAnswered[c], 0) << "number cue " << c;
}

// Each layer has one writer: two graphics laying the same layer take it from each other.
TEST(GraphicsTable, NoLayerBelongsToTwoGraphics)
{
    std::map<uint8_t, const char *> owner;
    for (const OnAirGraphic &row : onAirGraphics()) {
        for (uint8_t layer : row.layers) {
            const auto [it, fresh] = owner.emplace(layer, row.name);
            EXPECT_TRUE(fresh) << "layer " << int(layer) << " belongs to " << it->second << " and "
                               << row.name;
        }
    }
}

// A by-name call on the output window reaches a graphic only when the graphic is one of the
// window's providers.
TEST(GraphicsTable, EveryGraphicAnswersOnTheOutputWindow)
{
    testing_support::TestRoot root;
    frmPlay window;
    auto &graphics = static_cast<OverlayGraphics &>(window.graphics());
    const QList<QObject *> providers = platform::windows::providersOf(&window);
    for (const OnAirGraphic &row : onAirGraphics())
        EXPECT_TRUE(providers.contains(row.part(graphics))) << row.name;
}

// The playout stops each timer through the graphic that owns it: every timer it names is on the
// output window, and stopping one leaves every other running.
TEST(GraphicsTable, EachTimerThePlayoutStopsStopsThatTimerAlone)
{
    using Timer = OnAirGraphics::Timer;
    testing_support::TestRoot root;
    frmPlay window;
    OnAirGraphics &graphics = window.graphics();
    const struct {
        Timer timer;
        int first, count;
    } arrays[] = { { Timer::tmrChannelLogo, 1, 4 }, { Timer::tmrLogoswf, 0, 4 } };
    std::vector<std::pair<Timer, int>> stops;
    for (int t = 0; t < int(Timer::tmrWaitASecForNextEMLine); ++t) {
        int first = 0, count = 1;
        for (const auto &a : arrays) {
            if (a.timer == Timer(t)) {
                first = a.first;
                count = a.count;
            }
        }
        for (int i = first; i < first + count; ++i)
            stops.emplace_back(Timer(t), i);
    }
    std::vector<QTimer *> timers;
    for (const auto &[timer, index] : stops) {
        const QString name = OnAirGraphics::timerName(timer, index);
        timers.push_back(window.findChild<QTimer *>(name));
        ASSERT_NE(timers.back(), nullptr) << name.toStdString();
        timers.back()->start();
    }
    for (size_t k = 0; k < stops.size(); ++k) {
        graphics.stopTimer(stops[k].first, stops[k].second);
        for (size_t j = 0; j < stops.size(); ++j)
            EXPECT_EQ(timers[j]->isActive(), j > k)
                << "after "
                << OnAirGraphics::timerName(stops[k].first, stops[k].second).toStdString() << ": "
                << timers[j]->objectName().toStdString();
    }
    // The timer no part has: nothing to stop, nothing else stopped.
    timers.front()->start();
    graphics.stopTimer(Timer::tmrWaitASecForNextEMLine, 0);
    EXPECT_TRUE(timers.front()->isActive());
}

class GraphicsLayerCues : public overlays_testing::OverlayTest { };

// What the playout asks of a graphic for a break and the window's unload is the graphic's own
// player calls on its own layers.
TEST_F(GraphicsLayerCues, EachCueMakesItsGraphicsPlayerCalls)
{
    const struct {
        const char *what;
        std::function<void(OverlayGraphics &)> cue;
        QStringList calls;
    } cases[] = {
        { "time box out", [](OverlayGraphics &g) { g.cue(Cue::hideTimeBoxLayer); },
            { "Pexor1.SetOverlayAlpha 37 0" } },
        { "breaking news off", [](OverlayGraphics &g) { g.cue(Cue::takeBreakingNewsOff); },
            { "Pexor1.SetOverlayAlpha 27 0", "Pexor1.SetTextOverlay 28  0 0  0 0 0 0 0 0 0" } },
        { "score bar out", [](OverlayGraphics &g) { g.cue(Cue::hideScoreLayer); },
            { "Pexor1.SetOverlayAlpha 32 0" } },
        { "score bar back", [](OverlayGraphics &g) { g.cue(Cue::showScoreLayer); },
            { "Pexor1.SetOverlayAlpha 32 255" } },
        { "coming-up list laid", [](OverlayGraphics &g) { g.cue(Cue::layComingUpList); },
            { "Pexor1.SetBitmapOverlay 49 0 0 -1 255" } },
        { "movie name sequence", [](OverlayGraphics &g) { g.cue(Cue::clearMovieNameSequence); },
            { "Pexor1.SetImageSequenceOverlay 30 " } },
        { "news bar sequences",
            [](OverlayGraphics &g) {
                for (int bar = 0; bar <= 5; ++bar)
                    g.cue(NumberCue::clearInfoBarSequence, bar);
            },
            { "Pexor1.SetImageSequenceOverlay 15 ", "Pexor1.SetImageSequenceOverlay 16 ",
                "Pexor1.SetImageSequenceOverlay 17 ", "Pexor1.SetImageSequenceOverlay 18 " } },
        { "breaking news as a movie",
            [](OverlayGraphics &g) { g.cue(Cue::clearBreakingNewsSequence); }, {} },
        { "breaking news as a sequence",
            [](OverlayGraphics &g) {
                store().BreakingNewsFileType = QStringLiteral("PNG");
                g.cue(Cue::clearBreakingNewsSequence);
            },
            { "Pexor1.SetImageSequenceOverlay 27 " } },
    };
    OverlayGraphics &g = graphics();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.cue(g);
        EXPECT_EQ(calls, c.calls);
    }
    // Taken off for a break, the news no longer counts as showing.
    g.breakingNews.setBreakingNewsShowing(true);
    g.cue(Cue::takeBreakingNewsOff);
    EXPECT_FALSE(g.showing(OnAirGraphics::Showing::BreakingNews));
}

} // namespace
