/*
 * Prepares the scroll ads' boxes and state from the settings, and winds them down again.
 * SetUpScrollArea sizes and places the boxes, resets the run flags and ends by starting
 * TmrWaitAminute, whose tick opens the script. StopScrollEngine is the full stop and builds on
 * StopScrollAdTimers, which halts just the timers of a running ad.
 */
#include "overlays/scroll_ads.h"

#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/value_rules.h"
#include "player/flc_player.h"
#include "playout/playout.h"
#include "text/picture_box.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>

void ScrollAds::SetUpScrollArea()
{
    SettingsStore &s = store();
    // With scrolls switched off nothing is set up, and ScrollBoxesReady is not raised.
    if (s.ShowCrawlers == 0)
        return;
    const int width = s.SWFBANNERWIDTH;
    const int height = s.SWFBANNEHEIGHT;
    ShockUCN->move(0, 0);
    // Qt widgets get at least one pixel each way, even if the settings hold 0.
    picUCNSwf->resize(std::max(1, width), std::max(1, height));
    ShockUCN->resize(std::max(1, width), std::max(1, height));
    // The whole-movie ad stands in the middle of the frame.
    UCNSwfLeft = platform::toI32((double(s.FrameWidth) - width) / 2);
    if (s.swf640 == 1) {
        // A 640 x 480 movie of which only its bottom band shows.
        picUCNSwf->resize(640, std::max(1, height));
        // Moved up by 380, the movie shows from its row 380 on, which leaves its last 100 rows.
        // The left edge of 40 centres 640 pixels in a width of 720.
        ShockUCN->setGeometry(0, -380, 640, 480);
        UCNSwfLeft = 40;
    }
    picDeckLinkGraphic->setBackColor(0);
    picUCNSwf->setBackColor(0);
    ShockUCN->setWMode(QStringLiteral("transparent"));
    RTXContainer->resize(std::max(1, platform::toI32(800 * s.ScaleX)), RTXContainer->height());
    ScrollsOn = -1;
    if (MasFLCPlayer1) {
        MasFLCPlayer1->setGeometry(MasFLCPlayer1->x(), s.FLCOffSet - s.OutHeight,
            platform::toI32(800 * s.ScaleX), platform::toI32(600 * s.ScaleY));
        MasFLCPlayer1->raise();
    }
    // A speed of 0 would leave captions standing, so it is replaced in the store itself.
    if (s.CaptionScrollSpeed == 0)
        s.CaptionScrollSpeed = 2;
    if (s.RefreshScrolls == 1)
        timer2playad->start();
    m_playout.state.WindowClosing = 0;
    s.ScrollAdsHalted = 0;
    m_adState = AdState::None;
    SwfGraphicPlaying = 0;
    // A number too large for a colour is none: black, as the settings window shows it.
    const double colour = platform::leadingNumberOrZero(s.FLCBGCOLOR);
    picFLCBGCOLOR->setBackColor(std::abs(colour) <= INT32_MAX ? platform::toI32(colour) : 0);
    PlaceGraphicBoxes();
    TmrWaitAminute->start();
    ScrollBoxesReady = 1;
}

void ScrollAds::PlaceGraphicBoxes()
{
    const int lefts[] = { 0, 140, 660 };
    // Only the left edges are fixed here; each box keeps its height on the screen.
    for (int i = 0; i < 3; ++i)
        xpic4[size_t(i)]->move(lefts[i], xpic4[size_t(i)]->y());
    ShockwaveFlash1playads->move(0, ShockwaveFlash1playads->y());
}

void ScrollAds::StopScrollAdTimers()
{
    SettingsStore &s = store();
    if (s.ShowCrawlers != 1)
        return;
    tmrForENDswfUCN->stop();
    if (tmrShockUCN)
        tmrShockUCN->stop();
    if (tmrScrollGraphicswf)
        tmrScrollGraphicswf->stop();
    tmrForSWFBanners->stop();
    s.ScrollState = 2;
    ScrollsRunning = 0;
}

void ScrollAds::StopScrollEngine()
{
    // This call returns early unless ShowCrawlers is 1, so the timers stopped below do not depend
    // on it.
    StopScrollAdTimers();
    ScrollBoxesReady = 0;
    m_adState = AdState::None;
    if (tmrForScrollStart)
        tmrForScrollStart->stop();
    // Nothing of the scroll ads runs on once the window goes.
    for (QTimer *t : { TmrWaitAminute, tmrCheckForTBScrolls, timer1playad, timer2playad })
        t->stop();
}
