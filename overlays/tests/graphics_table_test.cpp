#include "overlays_fixture.h"

#include "core/overlay_layers.h"
#include "overlays/breaking_news.h"
#include "overlays/news_bars.h"
#include "overlays/on_air_graphic.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// Each layer has one writer: two graphics laying the same layer take it from each other.
TEST(GraphicsTable, NoLayerBelongsToTwoGraphics)
{
    std::map<uint8_t, QString> owner;
    for (const OnAirGraphic *graphic : onAirGraphics()) {
        for (uint8_t layer : graphic->layers) {
            const auto [it, fresh] = owner.emplace(layer, graphic->name);
            EXPECT_TRUE(fresh) << "layer " << int(layer) << " belongs to "
                               << it->second.toStdString() << " and "
                               << graphic->name.toStdString();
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
    for (const OnAirGraphic *graphic : onAirGraphics())
        EXPECT_TRUE(providers.contains(graphics.part(graphic->name)))
            << graphic->name.toStdString();
}

// The playout stops each timer through the graphic that owns it: every timer it names is on the
// output window, and stopping one leaves every other running.
TEST(GraphicsTable, EachTimerThePlayoutStopsStopsThatTimerAlone)
{
    testing_support::TestRoot root;
    frmPlay window;
    OnAirGraphics &graphics = window.graphics();
    // Every timer a graphic describes, then the output window's own (the poll result's, the
    // vertical banner's).
    QStringList stops;
    for (const OnAirGraphic *graphic : onAirGraphics()) {
        for (const OnAirGraphic::Timer &timer : graphic->timers)
            stops << timer.name;
    }
    stops << "tmrPOLL"
          << "tmrSWFVA";
    std::vector<QTimer *> timers;
    for (const QString &name : stops) {
        timers.push_back(window.findChild<QTimer *>(name));
        ASSERT_NE(timers.back(), nullptr) << name.toStdString();
        timers.back()->start();
    }
    for (qsizetype k = 0; k < stops.size(); ++k) {
        graphics.stopTimer(stops[k]);
        for (size_t j = 0; j < timers.size(); ++j)
            EXPECT_EQ(timers[j]->isActive(), qsizetype(j) > k)
                << "after " << stops[k].toStdString() << ": "
                << timers[j]->objectName().toStdString();
    }
    // The timer no part has: nothing to stop, nothing else stopped.
    timers.front()->start();
    graphics.stopTimer(QStringLiteral("tmrWaitASecForNextEMLine(0)"));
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
        { "time box out", [](OverlayGraphics &g) { g.at(OnAirGraphics::BreakHide::TimeBox); },
            { "Pexor1.SetOverlayAlpha 37 0" } },
        { "breaking news off",
            [](OverlayGraphics &g) { g.get<BreakingNews>().takeBreakingNewsOff(); },
            { "Pexor1.SetOverlayAlpha 27 0", "Pexor1.SetTextOverlay 28  0 0  0 0 0 0 0 0 0" } },
        { "score bar out", [](OverlayGraphics &g) { g.call("HideDirectScores", { 1 }); },
            { "Pexor1.SetOverlayAlpha 32 0" } },
        { "score bar back", [](OverlayGraphics &g) { g.call("HideDirectScores", { 0 }); },
            { "Pexor1.SetOverlayAlpha 32 255" } },
        { "coming-up list laid", [](OverlayGraphics &g) { g.call("layComingUpList"); },
            { "Pexor1.SetBitmapOverlay 49 0 0 -1 255" } },
        { "movie name sequence",
            [](OverlayGraphics &g) { g.at(OnAirGraphics::Unload::MovieNameSequence); },
            { "Pexor1.SetImageSequenceOverlay 30 " } },
        { "news bar sequences",
            [](OverlayGraphics &g) {
                for (int bar = 0; bar <= 5; ++bar)
                    g.get<NewsBars>().clearInfoBarSequence(bar);
            },
            { "Pexor1.SetImageSequenceOverlay 15 ", "Pexor1.SetImageSequenceOverlay 16 ",
                "Pexor1.SetImageSequenceOverlay 17 ", "Pexor1.SetImageSequenceOverlay 18 " } },
        { "breaking news as a movie",
            [](OverlayGraphics &g) { g.at(OnAirGraphics::Unload::BreakingNewsSequence); }, {} },
        { "breaking news as a sequence",
            [](OverlayGraphics &g) {
                store().BreakingNewsFileType = QStringLiteral("PNG");
                g.at(OnAirGraphics::Unload::BreakingNewsSequence);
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
    g.get<BreakingNews>().setBreakingNewsShowing(true);
    g.at(OnAirGraphics::BreakHide::BreakingNews);
    EXPECT_FALSE(g.showing("breaking news"));
}

} // namespace
