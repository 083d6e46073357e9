#pragma once

#include "overlays/breaking_news.h"
#include "overlays/captions.h"
#include "overlays/coming_up_list.h"
#include "overlays/emergency_lines.h"
#include "overlays/flc_ads.h"
#include "overlays/info_lines.h"
#include "overlays/item_instructions.h"
#include "overlays/layer_router.h"
#include "overlays/logo_slots.h"
#include "overlays/movie_name.h"
#include "overlays/news_bars.h"
#include "overlays/now_next.h"
#include "overlays/scroll_ads.h"
#include "overlays/signage_player.h"
#include "overlays/watermark.h"
#include "overlays/window_copy.h"
#include "playout/output_neighbours.h"
// Magic bars, time box, banner cycle, poll, weather and score boxes, vertical-ad clock.
#include "overlays/banner_cycle.h"
#include "overlays/magic_bars.h"
#include "overlays/poll_box.h"
#include "overlays/score_panels.h"
#include "overlays/time_box.h"
#include "overlays/vertical_ads.h"
#include "overlays/weather_box.h"

#include <memory>
#include <vector>

// The on-air graphics of the output window, one member per row of the graphics table: the
// layer router, the refresh timers of the window-copy layers and every graphic. The playout's
// cues reach the rows that answer them; by-name calls reach each graphic as a provider. Their
// children (hidden boxes, labels, timers) belong to the output window under their names.
class OverlayGraphics : public OutputGraphics {
    Q_OBJECT

public:
    OverlayGraphics(Playout &playout, QWidget &window);
    ~OverlayGraphics() override;

    const PlayoutPorts &ports() const;

    // The playout's calls.
    void cue(Cue cue) override;
    void cue(NumberCue cue, int n) override;
    bool showing(Showing what) const override;
    void stopTimer(Timer timer, int index = 0) override;

    InfoLines infoLines;
    NewsBars newsBars;
    EmergencyLines emergency;
    BreakingNews breakingNews;
    Captions captions;
    LayerRouter router;
    // Now/next bar, continuous movie name and the full-screen coming-up list.
    NowNext nowNext;
    MovieName movieName;
    ComingUpList comingUpList;
    // Logo slots, watermark and the items' own instructions.
    Watermark watermark;
    LogoSlots logos;
    ItemInstructions instructions;
    // FLC advertisements and the outside signage player: windows over the output.
    FlcAds flcAds;
    SignagePlayer signage;
    // Scroll advertisements: engine, set-up, scripts, playback and the rich-text scroll.
    ScrollAds scrollAds;

    // The refresh timers by name; nullptr for a name that is none.
    WindowCopy *refresh(const QString &timerName) const;
    const std::vector<std::unique_ptr<WindowCopy>> &refreshTimers() const { return m_refresh; }
    // The box a refresh timer copies, each tick.
    void setRefreshBox(const QString &name, QWidget *box);

protected:
    // The parts the graphics hand each other; a test stands recorders in for some of them.
    struct Links {
        FlcStrip *flc = nullptr;
        ScrollAdGif *gif = nullptr;
        SignageWindow *signage = nullptr;
        ScrollRestart *scroll = nullptr;
        ScriptWalk *walk = nullptr;
    };
    OverlayGraphics(Playout &playout, QWidget &window, const Links &links);

    // Also the output window's procedure by name: the layout editor's apply, a step at a time.
public slots:
    // The graphics that place themselves at the step, from the layout in the settings.
    void PlaceFromLayout(int step, int RefWidth, int RefHeight);

private:
    Playout &m_playout;
    QWidget &m_window;
    std::vector<std::unique_ptr<WindowCopy>> m_refresh;

    // Magic bars, time box, banner cycle, poll, weather and score boxes, vertical-ad clock.
public:
    OnAirMagicBars magicBars;
    TimeBox timeBox;
    BannerCycle bannerCycle;
    PollBox pollBox;
    WeatherBox weatherBox;
    ScorePanels scorePanels;
    VerticalAds verticalAds;
};
