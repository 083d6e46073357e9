/*
 * Runs the graphics' procedures by name through the output window and compares the player calls
 * they leave in the fixture's list with the expected text. The helper registers the graphics as
 * the window's providers the first time, then returns what one call recorded. One test walks an
 * ordered table in which later rows start from the state earlier rows left; the other repeats a
 * single refresh under changed break settings. Where a call's text cannot show the effect, the
 * tests look at the graphic's own timers, pictures and variables.
 */
#include "overlays_fixture.h"

#include "overlays/banner_cycle.h"
#include "overlays/on_air_graphic.h"
#include "overlays/poll_box.h"
#include "overlays/score_panels.h"
#include "overlays/signage_player.h"
#include "overlays/time_box.h"
#include "overlays/watermark.h"

#include "platform/flash_player.h"
#include "platform/windows.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

using namespace overlays_testing;

// The working window's console switches, its item chroma, squeeze and back-in countdown and the
// cricket window's replay reach each graphic by name on the output window, and each graphic
// writes only its own layers.
class ConsoleSwitchesTest : public OverlayTest {
protected:
    QStringList call(const char *procedure, const QVariantList &args = {})
    {
        // The graphics answer on the window as the output window's factory registers them.
        if (platform::windows::providersOf(&window).isEmpty()) {
            // Done only while the window has no providers, so a test can make many calls and each
            // graphic is still registered once.
            for (const OnAirGraphic *graphic : onAirGraphics())
                platform::windows::addProvider(&window, graphics().part(graphic->name));
        }
        // Emptied after the registration and before the call, so the returned list holds nothing
        // from an earlier call or from the set-up.
        calls.clear();
        // A name that nothing answers to fails here. Without this check, a row that expects no
        // player calls would pass even if its procedure were never reached.
        EXPECT_TRUE(platform::windows::callOn(&window, QLatin1String(procedure), args).delivered())
            << procedure;
        return calls;
    }
};

// The rows share one set of graphics and must keep their order: scores are switched on before they
// are switched off, and the poll box is shown before it is hidden.
TEST_F(ConsoleSwitchesTest, EachSwitchLaysItsGraphicOnItsOwnLayer)
{
    SettingsStore &s = store();
    s.SCORELEFT = 5;
    s.SCORETOP = 500;
    s.PollBoxleft = 30;
    s.PollBoxTop = 200;
    // Positions are the sum of a background and a margin. The countdown is expected at 14 + 5 = 19
    // and 8 + 6 = 14; the blank text that ends it is expected at 24 + 2 = 26 and 328 + 3 = 331,
    // from the settings below.
    s.BackinBGLeft = 14;
    s.BackinBGTop = 8;
    s.BackinMarginLeft = 5;
    s.BackinMarginTop = 6;
    s.NowNextFont = QStringLiteral("Arial");
    s.NowTextSize = 12;
    s.NowBGLeft = 24;
    s.NowBGTop = 328;
    s.NowNextMarginLeft = 2;
    s.NowNextMarginTop = 3;
    QImage itemChroma(4, 4, QImage::Format_RGB32);
    itemChroma.fill(Qt::blue);
    struct Case {
        const char *procedure;
        QVariantList args;
        QStringList calls;
    };
    // An empty list is a real expectation: the procedure must be delivered and still make no
    // player call. A new back-in picture takes two calls on layer 30, first an empty sequence and
    // then the new path.
    const Case cases[] = {
        { "ShowCricketScores", { 1 }, { "Pexor1.SetBitmapOverlay 32 5 500 65280 255" } },
        { "PlayCricketReplay", { "c:\\Replay\\*.png" },
            { "Pexor1.SetImageSequenceOverlay 38 c:\\Replay\\*.png" } },
        { "LayItemChromaPicture", { itemChroma }, { "Pexor1.SetBitmapOverlay 49 0 0 -1 255" } },
        { "ShowCricketScores", { 2 }, {} },
        { "ShowCricketScores", { 0 }, { "Pexor1.SetOverlayAlpha 32 0" } },
        { "ShowPollBox", { "Rain today?", "Yes line", "No line" },
            { "Pexor1.SetBitmapOverlay 0 30 200 -1 255" } },
        { "HidePollBox", {}, { "Pexor1.SetOverlayAlpha 0 0" } },
        { "SetLogoAlpha", { 2, 7 }, { "Pexor1.SetOverlayAlpha 43 7" } },
        { "SetLogoAlpha", { 4, 7 }, {} },
        // Not showing: the squeeze leaves its layers alone.
        { "HideBreakingNewsLayers", {}, {} },
        { "ShowBackInPicture", { "C:\\Skins\\*.png" },
            { "Pexor1.SetImageSequenceOverlay 30 ",
                "Pexor1.SetImageSequenceOverlay 30 C:\\Skins\\*.png" } },
        { "ShowBackInCountdown", { "00:10" },
            { "Pexor1.SetTextOverlay 35 00:10 19 14 Arial 12 16777215 -1 1 0 0 0",
                "Pexor1.SetOverlayAlpha 30 255" } },
        { "EndBackIn", {},
            { "Pexor1.SetTextOverlay 35  26 331 Arial 12 16777215 -1 1 0 0 0",
                "Pexor1.SetImageSequenceOverlay 30 " } },
    };
    ScorePanels &scores = graphics().get<ScorePanels>();
    PollBox &poll = graphics().get<PollBox>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        EXPECT_EQ(call(c.procedure, c.args), c.calls);
        // The argument 2 counts as on here: its row lays nothing, but the ticker's timer must
        // still be running from the row before.
        if (QLatin1String(c.procedure) == QLatin1String("ShowCricketScores")) {
            // The ticker owns the layer while on; off, its copy stops.
            EXPECT_EQ(scores.tmrCricketScoreswf->isActive(), c.args[0].toInt() != 0);
            EXPECT_FALSE(scores.tmrDCricket->isActive());
        }
        if (QLatin1String(c.procedure) == QLatin1String("ShowPollBox")) {
            EXPECT_EQ(poll.shockPoll->GetVariable(QStringLiteral("txtLine1")), "Rain today?");
            EXPECT_EQ(poll.shockPoll->GetVariable(QStringLiteral("txtLine2")), "Yes line");
            for (const char *no : { "txtLine3", "txtLine4", "txtLine5" })
                EXPECT_EQ(poll.shockPoll->GetVariable(QLatin1String(no)), "No line");
            EXPECT_EQ(poll.picPollswf->size(), QSize(200, 150));
            EXPECT_TRUE(poll.tmrPollswf->isActive());
        }
        // The recorded text carries no pixels, so the picture itself is compared with the one
        // passed in.
        if (QLatin1String(c.procedure) == QLatin1String("LayItemChromaPicture")) {
            EXPECT_EQ(Pexor1.laid[49].picture, itemChroma);
        }
        if (QLatin1String(c.procedure) == QLatin1String("HidePollBox")) {
            EXPECT_FALSE(poll.tmrPollswf->isActive());
        }
    }

    // Started by hand so that the stop has a running timer to act on; an idle one would pass the
    // check without the call doing anything.
    graphics().get<SignagePlayer>().tmrRefreshScala->start();
    EXPECT_TRUE(call("StopScalaWatch").isEmpty());
    EXPECT_FALSE(graphics().get<SignagePlayer>().tmrRefreshScala->isActive());
    EXPECT_TRUE(call("StartBannerCycle").isEmpty());
    EXPECT_TRUE(graphics().get<BannerCycle>().tmrBannerAds->isActive());
    graphics().get<BannerCycle>().tmrBannerAds->stop();
    // A child widget counts as hidden until it is shown, so it is shown first. The check reads the
    // widget's own flag and holds even if the window is not on screen.
    graphics().get<TimeBox>().PicShockwaveTimeBox->show();
    EXPECT_TRUE(call("HideTimeBoxPicture").isEmpty());
    EXPECT_TRUE(graphics().get<TimeBox>().PicShockwaveTimeBox->isHidden());
}

// The refresh is held back only when spot ads are playing and the hide setting is on; either one
// alone leaves the watermark laid at 600, 40 with 50 as its last value.
TEST_F(ConsoleSwitchesTest, TheLogoRefreshLeavesAWatermarkItsBreakTookOff)
{
    SettingsStore &s = store();
    s.ShowLogo5 = 1;
    s.LogoLeft5 = 600;
    s.LogoTop5 = 40;
    s.WMARKTRANS = 50;
    s.LogoHide5ForBreaks = 1;
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    graphics().get<Watermark>().picWaterMark->setPixmap(picture);
    struct Case {
        short spotAds;
        int hideForBreaks;
        bool laid;
    };
    for (const Case &c : { Case { 0, 1, true }, Case { -1, 1, false }, Case { -1, 0, true } }) {
        // Gives each case its own number in a failure message: 1, -9 and -10.
        SCOPED_TRACE(c.spotAds * 10 + c.hideForBreaks);
        playout().state.PLAYINGSPOTADSCURRENTLY = c.spotAds;
        s.LogoHide5ForBreaks = int16_t(c.hideForBreaks);
        EXPECT_EQ(call("RefreshWaterMark"),
            c.laid ? QStringList { "Pexor1.SetBitmapOverlay 14 600 40 0 50" } : QStringList {});
    }
}
