#include "overlays/overlay_graphics.h"

#include "overlays/graphics_table.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playout/frmPlay.h"
#include "playout/playout.h"
#include "playout/vertical_banner.h"
#include "text/picture_box.h"

#include <QTimer>

KELVANE_REGISTER_PROVIDER(frmPlay, OverlayGraphics);

namespace {

struct RefreshRow {
    const char *timer;
    int interval;
    std::vector<uint8_t> layers;
    bool idleWhileSessionStopped;
    // Hands the copy to the graphic whose box it copies. A graphic with two copies gets them
    // together at its second row.
    void (*hand)(OverlayGraphics &graphics, WindowCopy *copy);
};

// Every refresh timer of a window-copy layer, with its layers. tmrSWFVA is the vertical
// banner's own.
const std::vector<RefreshRow> &refreshTable()
{
    using namespace OverlayLayerTable;
    using G = OverlayGraphics;
    using C = WindowCopy;
    static const std::vector<RefreshRow> rows = {
        { "tmrScrollGraphicswf", 100, { LayerGraphicScroll }, true,
            [](G &g, C *c) { g.scrollAds.tmrScrollGraphicswf = c; } },
        { "tmrShockUCN", 100, { LayerGraphicScroll }, true,
            [](G &g, C *c) { g.scrollAds.setRefresh(g.scrollAds.tmrScrollGraphicswf, c); } },
        { "tmrCaptionswf", 100, { LayerCaption }, false,
            [](G &g, C *c) {
                g.captions.tmrCaptionswf = c;
                c->setBox(0, g.captions.picCaptionswf);
            } },
        { "tmrBNswf", 100, { LayerBreakingNews }, false,
            [](G &g, C *c) {
                g.breakingNews.tmrBNswf = c;
                c->setBox(0, g.breakingNews.picBN);
            } },
        { "tmrLogoswf(0)", 100, { LayerLogo1 }, false,
            [](G &g, C *c) { g.logos.setRefresh(0, c); } },
        { "tmrLogoswf(1)", 100, { LayerLogo2 }, false,
            [](G &g, C *c) { g.logos.setRefresh(1, c); } },
        { "tmrLogoswf(2)", 100, { LayerLogo3 }, false,
            [](G &g, C *c) { g.logos.setRefresh(2, c); } },
        { "tmrLogoswf(3)", 100, { LayerLogo4 }, false,
            [](G &g, C *c) { g.logos.setRefresh(3, c); } },
        { "tmrMagicBarSWF", 100, { LayerMagicBar1, LayerMagicBar2 }, false,
            [](G &g, C *c) { g.magicBars.attach(c); } },
        { "tmrPollswf", 100, { LayerPoll }, false, [](G &g, C *c) { g.pollBox.attach(c); } },
        { "tmrDeckLinkShockTime", 100, { LayerTimeBox }, false,
            [](G &g, C *c) { g.timeBox.attach(c); } },
        { "tmrYoureDecklink", 100, { LayerYouAreWatching }, false,
            [](G &g, C *c) {
                g.nowNext.tmrYoureDecklink = c;
                c->setBox(0, g.nowNext.picYoureDecklink);
            } },
        { "tmrDCricket", 100, { LayerScores }, false,
            [](G &g, C *c) { g.scorePanels.tmrDCricket = c; } },
        { "tmrCricketScoreswf", 100, { LayerScores }, false,
            [](G &g, C *c) { g.scorePanels.attach(c, g.scorePanels.tmrDCricket); } },
        { "tmrFullCU", 100, { LayerComingUpList }, false,
            [](G &g, C *c) {
                g.comingUpList.tmrFullCU = c;
                c->setBox(0, g.comingUpList.picComingFull);
            } },
        { "tmrWeather", 3000, { LayerWeather }, false, [](G &g, C *c) { g.weatherBox.attach(c); } },
    };
    return rows;
}

template <class Link> Link &linked(Link *standIn, Link &part)
{
    return standIn ? *standIn : part;
}

} // namespace

OverlayGraphics::OverlayGraphics(Playout &playout, QWidget &window)
    : OverlayGraphics(playout, window, Links {})
{
}

OverlayGraphics::OverlayGraphics(Playout &playout, QWidget &window, const Links &links)
    : OutputGraphics(playout)
    , infoLines(window, playout.ports)
    , newsBars(window, playout.ports, infoLines)
    , emergency(window, newsBars.FlashNewsBox[0]->height())
    , breakingNews(window, playout.ports)
    , captions(window, playout.ports)
    , router(*this)
    , nowNext(window, playout)
    , movieName(playout, nowNext)
    , comingUpList(window, playout)
    , watermark(window, playout.ports, playout.state)
    , logos(window, playout.ports, playout.state, watermark)
    , instructions(window, playout.state, logos)
    , flcAds(window)
    , signage(window, playout.ports)
    , scrollAds(window, playout, linked<FlcStrip>(links.flc, flcAds),
          linked<ScrollAdGif>(links.gif, logos), linked<SignageWindow>(links.signage, signage))
    , m_playout(playout)
    , m_window(window)
    , magicBars(window, playout.ports)
    , timeBox(window, playout.ports)
    , bannerCycle(window)
    , pollBox(window, playout.ports)
    , weatherBox(window, playout.ports)
    , scorePanels(window, playout.ports)
    , verticalAds(window)
{
    for (const RefreshRow &row : refreshTable()) {
        QList<WindowCopy::Target> targets;
        for (uint8_t layer : row.layers)
            targets.append({ layer, nullptr });
        m_refresh.push_back(std::make_unique<WindowCopy>(window, playout.ports,
            QString::fromLatin1(row.timer), row.interval, targets, row.idleWhileSessionStopped));
        row.hand(*this, m_refresh.back().get());
    }
    scrollAds.MasFLCPlayer1 = flcAds.MasFLCPlayer1;
    // An item's file hides the scrolls as the engine does.
    instructions.hideScrolls = [this] { scrollAds.HideScrollsOnly(); };
    // The parts made after those that reach them.
    router.scroll = links.scroll ? links.scroll : &scrollAds;
    flcAds.walk = links.walk ? links.walk : &scrollAds;
    logos.graphicScroll = &scrollAds;
}

OverlayGraphics::~OverlayGraphics() = default;

const PlayoutPorts &OverlayGraphics::ports() const
{
    return m_playout.ports;
}

WindowCopy *OverlayGraphics::refresh(const QString &timerName) const
{
    for (const auto &copy : m_refresh) {
        if (copy->name() == timerName)
            return copy.get();
    }
    return nullptr;
}

void OverlayGraphics::setRefreshBox(const QString &name, QWidget *box)
{
    if (WindowCopy *copy = refresh(name)) {
        copy->setBox(0, box);
        // Nothing reports what these boxes' movies change yet: they are copied each tick.
        copy->setCopy(WindowCopy::Copy::EveryTick);
    }
}

void OverlayGraphics::cue(Cue cue)
{
    for (const OnAirGraphic &row : onAirGraphics()) {
        for (const OnAirGraphic::Answer &answer : row.cues) {
            if (answer.cue == cue)
                answer.act(*this);
        }
    }
}

void OverlayGraphics::cue(NumberCue cue, int n)
{
    for (const OnAirGraphic &row : onAirGraphics()) {
        for (const OnAirGraphic::NumberAnswer &answer : row.numberCues) {
            if (answer.cue == cue)
                answer.act(*this, n);
        }
    }
}

void OverlayGraphics::PlaceFromLayout(int step, int RefWidth, int RefHeight)
{
    for (const OnAirGraphic &row : onAirGraphics()) {
        if (row.place.act && row.place.step == step)
            row.place.act(*this, QSize(RefWidth, RefHeight));
    }
}

bool OverlayGraphics::showing(Showing what) const
{
    switch (what) {
    case Showing::MagicBars:
        return magicBars.MagicBarsAreShowing() != 0;
    case Showing::BreakingNews:
        return breakingNews.BreakingNewsShowing();
    case Showing::WeatherBox:
        return weatherBox.visible();
    }
    return false;
}

void OverlayGraphics::stopTimer(Timer timer, int index)
{
    for (const OnAirGraphic &row : onAirGraphics()) {
        for (const OnAirGraphic::TimerAnswer &answer : row.timers) {
            if (answer.timer == timer)
                answer.stop(*this, index);
        }
    }
    // The output window's own timers, which no graphic owns.
    auto *output = qobject_cast<frmPlay *>(&m_window);
    if (!output)
        return;
    if (timer == Timer::tmrPOLL && output->tmrPOLL)
        output->tmrPOLL->stop();
    else if (timer == Timer::tmrSWFVA)
        output->banner().tmrSWFVA->stop();
}

namespace {

std::unique_ptr<OutputGraphics> makeGraphics(frmPlay &window, Playout &playout)
{
    auto graphics = std::make_unique<OverlayGraphics>(playout, window);
    OverlayGraphics *g = graphics.get();
    // What the playout and the window hand a graphic of their own reaches it directly.
    playout.ports.instructions = &g->instructions;
    playout.ports.watermark = &g->watermark;
    playout.ports.emergencyLines = &g->emergency;
    playout.ports.comingUp = &g->comingUpList;
    playout.ports.poll = &g->pollBox;
    // Each graphic answers its own procedures by name on the output window.
    for (const OnAirGraphic &row : onAirGraphics())
        platform::windows::addProvider(&window, row.part(*g));
    platform::windows::addProvider(&window, g);
    // The window makes the Now text's box after its graphics.
    g->movieName.nowTextBox = [&window] { return window.PicMovieName; };
    g->scrollAds.tmrForScrollStart = window.tmrForScrollStart;
    QObject::connect(window.tmrForScrollStart, &QTimer::timeout, &g->scrollAds,
        &ScrollAds::tmrForScrollStart_Timer);
    QObject::connect(window.Pexor1, &Pexor::ScrollOver, g,
        [g](int index) { g->router.Pexor1_ScrollOver(index); });
    QObject::connect(window.Pexor1, &Pexor::ScrollOverLR, g,
        [g](int index) { g->router.Pexor1_ScrollOverLR(index); });
    QObject::connect(window.Pexor1, &Pexor::LayerComplete, g,
        [g](int index) { g->router.Pexor1_LayerComplete(index); });
    return graphics;
}

const bool kRegistered = (frmPlay::graphicsFactory() = &makeGraphics, true);

} // namespace
