/*
 * Drives the video squeeze through whole squeeze and restore runs and checks, call by call, what
 * it asks of the output window. Each case starts with a temporary data folder holding three
 * banners, a recording output whose calls() list keeps the order of the requests, and a real
 * output window whose layers and widgets show their effect. The squeeze reads its time from the
 * fixture's now, and runToEnd() moves that clock and calls the step timer by hand, so a second of
 * movement needs no waiting. Cases often clear calls() between squeeze and restore, because
 * positions in that list are part of what they check.
 */
#include "core/store.h"
#include "core/weather_table.h"
#include "platform/flash_player.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "playlist/frmMovieData.h"
#include "schedule/on_air_panels.h"
#include "schedule/online_changes.h"
#include "schedule/session_console.h"
#include "schedule/tests/recording_output.h"
#include "schedule/video_squeeze.h"
#include "testing/message_capture.h"
#include "testing/real_output_window.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the global
// namespace beside QString and not in the unnamed one below. Being static, it does not clash with
// a function of the same name in another test source.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using recording_output::calls;
using recording_output::callsStartingWith;

const QString kData = QStringLiteral("C:\\Kelvane\\Data");

class SqueezeTest : public ::testing::Test {
protected:
    // The guard case also calls this directly for each row of its table, so it must rebuild the
    // whole state by itself. The settings and the banner files are in place before the windows
    // load, and the recorded calls are cleared after that, so that index 0 is the first call of
    // the case.
    void SetUp() override
    {
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = kData;
        s.FrameWidth = 720;
        s.FrameHeight = 576;
        s.OutWidth = 720;
        s.OutHeight = 576;
        s.VVLEFT = 100;
        s.VVTOP = 50;
        s.VVWIDTH = 600;
        s.VVHEIGHT = 450;
        // With 1 the squeeze takes 99 steps; the standard case sets 0 and gets 122501.
        s.KeldraEdition = 1;
        banners({ "a.jpg", "b.swf", "c.bmp" });
        out = output.load();
        w = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
        ASSERT_NE(w, nullptr);
        squeeze = &static_cast<SessionConsole *>(w->console())->panels().squeeze();
        // The lambda reads the fixture's member at every call, so moving now is enough to move the
        // animation's time.
        squeeze->clock = [this] { return now; };
        calls().clear();
        // The load's own messages (category folders of an empty root) are not the case's.
        messages.clear();
    }
    void TearDown() override
    {
        platform::windows::unload(QStringLiteral("frmMovieData"));
        platform::windows::unload(QStringLiteral("frmPlay"));
        // Objects given to deleteLater() go only when their deferred delete event is delivered. No
        // event loop runs here, so the events are sent by hand before the store is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
    }

    void banners(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            const QString file = kData + QStringLiteral("\\verticalads\\") + QLatin1String(name);
            if (QString::fromLatin1(name).endsWith(QLatin1String(".swf"))) {
                // A stub of 34 bytes is enough for a Flash banner: the signature, a version byte
                // and zeros. The explicit length 4 fixes how much of the literal is taken.
                root.writeFile(file, QByteArray("FWS\x06", 4) + QByteArray(30, '\0'));
            } else {
                // QImage::save() makes no folders, so an empty file first goes in through the test
                // root, and the picture then overwrites it at its native path.
                root.writeFile(file, QByteArray());
                QImage picture(720, 576, QImage::Format_RGB32);
                picture.fill(Qt::blue);
                // The format is read from the third character, which works only for names with one
                // letter before the dot: "a.jpg" has 'j' there and "c.bmp" has 'b'.
                picture.save(root.native(file), name[2] == 'j' ? "JPG" : "BMP");
            }
        }
    }

    // Ticks the pacing timer on a clock 20 ms a tick until the animation ends; the ticks taken.
    int runToEnd()
    {
        int ticks = 0;
        // The limit of 10000 ticks, 200 seconds on the fake clock, turns an animation that never
        // ends into a failed expectation instead of a hang.
        while (squeeze->animating() && ticks < 10000) {
            // The clock moves before the step is called, so each step finds 20 ms gone since the
            // one before.
            now += VideoSqueeze::kStepMilliseconds;
            squeeze->tmrSqueezeStep_Timer();
            ++ticks;
        }
        return ticks;
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    recording_output::Registration output;
    real_output::Graphics graphics;
    recording_output::Output *out = nullptr;
    frmMovieData *w = nullptr;
    VideoSqueeze *squeeze = nullptr;
    // Milliseconds. SetUp() does not put it back to 0, so the clock only ever runs forward, even
    // in the case that sets up several times.
    int64_t now = 0;
};

QStringList withoutDestRects(const QStringList &list)
{
    QStringList rest;
    for (const QString &c : list)
        if (!c.startsWith(QLatin1String("SetDestRect")))
            rest << c;
    return rest;
}

// The banner's fade as the squeeze asks it of the output window, a step a tick.
QStringList fades(int from, int step)
{
    QStringList list;
    // Both fades have 26 steps and stop short of the far end: from 0 by 10 the last value is 250,
    // from 255 by -10 it is 5. The banner therefore stays at 250 on air, and a final alpha of 0
    // has to come from the call that hides it.
    for (int i = 0; i < 26; ++i)
        list << QStringLiteral("LayVerticalBanner %1").arg(from + i * step);
    return list;
}

// The banner's layer on the real output's player, as the banner lays and keys it.
pexorin::BitmapSlot &bannerLayer(real_output::Output &window)
{
    return window.Pexor1->compositor().bitmapSlot(34);
}

// The key 255 with tolerance 1 gives, as a range of the frame's colours.
constexpr int32_t kBannerKeyLow = 0xFE0000;
// Taken byte by byte, 0xFF with a tolerance of 1 runs from 0xFE to 0xFF, as nothing lies above
// 0xFF, and 0x00 runs from 0x00 to 0x01.
constexpr int32_t kBannerKeyHigh = 0xFF0101;

TEST_F(SqueezeTest, HdSqueezeAndRestoreWithAPictureBanner)
{
    EXPECT_TRUE(squeeze->ContractVideo());
    const int ticks = runToEnd();
    // About a second of movement, then one fade call a tick.
    EXPECT_GE(ticks, 26 + 45);
    // At 20 ms a tick, 45 to 55 ticks of movement are 0.9 to 1.1 seconds; the 26 are the fade. The
    // 99 rectangles below thus go out at about two a tick.
    EXPECT_LE(ticks, 26 + 55);
    const QStringList rects = callsStartingWith(QStringLiteral("SetDestRect"));
    ASSERT_EQ(rects.size(), 99);
    // The steps fit hundredths of the way from 0, 0, 720, 576 to 100, 50, 600, 450, beginning at
    // 2. There the width is 720 - 2.4 = 717.6, so 718, and the height 576 - 2.52 = 573.48, so 573.
    // From 2 to 100 makes 99 steps.
    EXPECT_EQ(rects.first(), QStringLiteral("SetDestRect 2, 1, 718, 573"));
    EXPECT_EQ(rects.at(1), QStringLiteral("SetDestRect 3, 2, 716, 572"));
    EXPECT_EQ(rects.last(), QStringLiteral("SetDestRect 100, 50, 600, 450"));
    // Three calls come before the first rectangle: info lines, scrolls and movie name are off the
    // screen before the video starts to move.
    EXPECT_EQ(calls().indexOf(rects.first()), 3);
    EXPECT_EQ(withoutDestRects(calls()),
        QStringList({ QStringLiteral("HideInfoLinesOnly"), QStringLiteral("HideScrollsOnly"),
            QStringLiteral("HideMovieNameContinuous") })
            + fades(0, 10)
            + QStringList({ QStringLiteral("KeyVerticalBanner"),
                QStringLiteral("HideChannelLogozForAds"), QStringLiteral("HideTimeBoxNow") }));
    real_output::Output &real = graphics.window();
    // The last step of the fade and the key, on the banner's layer.
    pexorin::BitmapSlot &banner = bannerLayer(real);
    EXPECT_FALSE(banner.picture.isNull());
    EXPECT_EQ(std::tuple(banner.X, banner.Y, banner.TransparentColor, int(banner.Alpha)),
        std::tuple(0, 0, 0, 250));
    EXPECT_EQ(std::pair(banner.KeyLow.load(), banner.KeyHigh.load()),
        std::pair(kBannerKeyLow, kBannerKeyHigh));
    // On air beside the squeezed video: the blue banner, faded in to 250.
    const QRgb beside = real.composedFrame().pixel(40, 300);
    // The point x = 40 lies left of the squeezed video, which starts at 100, so the banner shows
    // there. The colour is checked by bounds because the banner is a JPEG and is laid at 250 of
    // 255.
    EXPECT_TRUE(qBlue(beside) > 200 && qRed(beside) < 40 && qGreen(beside) < 40) << beside;
    EXPECT_EQ(squeeze->CurrentBanner, QStringLiteral("a.jpg"));
    EXPECT_EQ(store().VideoSqueezed, 1);
    EXPECT_TRUE(real.timer("tmrSWFVA")->isActive());
    EXPECT_FALSE(real.findChild<QWidget *>(QStringLiteral("PicShockwaveTimeBox"))->isVisible());
    EXPECT_FALSE(real.findChild<QLabel *>(QStringLiteral("picbanner"))->pixmap().isNull());

    calls().clear();
    squeeze->ExpandVideo();
    runToEnd();
    const QStringList back = callsStartingWith(QStringLiteral("SetDestRect"));
    ASSERT_EQ(back.size(), 99);
    // The way back starts at 98 hundredths: the width is 720 - 117.6 = 602.4, so 602, and the
    // height 576 - 123.48 = 452.52, so 453. Down to 0 this makes 99 steps again.
    EXPECT_EQ(back.first(), QStringLiteral("SetDestRect 98, 49, 602, 453"));
    EXPECT_EQ(back.last(), QStringLiteral("SetDestRect 0, 0, 720, 576"));
    EXPECT_EQ(withoutDestRects(calls()),
        fades(255, -10)
            + QStringList({ QStringLiteral("HideVerticalBanner"),
                QStringLiteral("ShowScrollsOnly"), QStringLiteral("EnableLogos"),
                QStringLiteral("ShowTimeBoxNow"), QStringLiteral("ShowMovieNameContinuous") }));
    EXPECT_EQ(int(banner.Alpha), 0);
    // The 26 fade steps and HideVerticalBanner take the indexes 0 to 26, so the banner is gone
    // before the video begins to grow.
    EXPECT_EQ(calls().indexOf(back.first()), 27);
    EXPECT_EQ(store().VideoSqueezed, 0);
    EXPECT_FALSE(real.timer("tmrSWFVA")->isActive());
}

TEST_F(SqueezeTest, RestoreSwitchesRunningInfoLinesBackOnAndLeavesStoppedOnesStopped)
{
    store().InfoLine1show = 1;
    OnlineChanges &online = static_cast<SessionConsole *>(w->console())->onlineChanges();
    // The online-changes tab, in use while a session runs.
    w->SSTab2->setTabEnabled(2, true);
    for (const bool stopped : { false, true }) {
        SCOPED_TRACE(stopped ? "stopped by the operator" : "running");
        out->setProperty("InfoLinesRunning", true); // the lines are running
        w->InfoLinesStopped = 0;
        // click() does nothing on a disabled button, and a page whose tab is disabled disables its
        // children; hence the tab enabled above.
        if (stopped)
            online.cmdStartStopInfoLines->click();
        ASSERT_TRUE(squeeze->ContractVideo());
        runToEnd();
        // The squeeze itself calls HideInfoLinesOnly. Without this clear, the last check of the
        // loop would find that call and fail.
        calls().clear();
        squeeze->ExpandVideo();
        runToEnd();
        // The switch is set to "Start" first, so its click starts the lines instead of stopping
        // them.
        EXPECT_EQ(online.cmdStartStopInfoLines->text(), QString(stopped ? "Start" : "Stop"));
        EXPECT_EQ(w->InfoLinesStopped, stopped ? 1 : 0);
        EXPECT_EQ(calls().contains(QStringLiteral("tmrFlashNews_START 0")), !stopped);
        EXPECT_FALSE(calls().contains(QStringLiteral("HideInfoLinesOnly")));
    }
}

TEST_F(SqueezeTest, StandardSqueezeMakesItsManySmallStepsInAboutASecond)
{
    store().KeldraEdition = 0;
    ASSERT_TRUE(squeeze->ContractVideo());
    const int ticks = runToEnd();
    EXPECT_GE(ticks, 26 + 49);
    EXPECT_LE(ticks, 26 + 52);
    const QStringList rects = callsStartingWith(QStringLiteral("SetDestRect"));
    // Spread over some 50 ticks of movement this is about 2450 rectangles a tick: the steps follow
    // the time gone by and not the number of ticks.
    ASSERT_EQ(rects.size(), 122501);
    EXPECT_EQ(rects.first(), QStringLiteral("SetDestRect 2, 1, 718, 573"));
    EXPECT_EQ(rects.last(), QStringLiteral("SetDestRect 100, 50, 600, 450"));
    calls().clear();
    // The restore takes 99 steps in every edition.
    squeeze->ExpandVideo();
    runToEnd();
    const QStringList back = callsStartingWith(QStringLiteral("SetDestRect"));
    ASSERT_EQ(back.size(), 99);
    EXPECT_EQ(back.last(), QStringLiteral("SetDestRect 0, 0, 720, 576"));
}

TEST_F(SqueezeTest, GuardsStopSqueezeAndRestoreSilently)
{
    struct Case {
        const char *name;
        std::function<void()> set;
        bool squeezes;
    };
    // The lambdas take this and not the value of out, because SetUp() loads a new output for every
    // row after the table has been built.
    const Case cases[] = {
        { "coming-up item", [] { store().FirstItemStarted = 1; }, false },
        { "spot-ad break", [this] { out->PLAYINGSPOTADSCURRENTLY = -1; }, false },
        { "fillers", [this] { out->PLAYINGFILLER = -1; }, false },
        { "fillers allowed",
            [this] {
                out->PLAYINGFILLER = -1;
                store().RunVertForFillers = 1;
            },
            true },
        { "no banner",
            [this] {
                // The folder goes after the windows have loaded, so this row also shows that the
                // banners are looked for at the squeeze and not remembered from the load.
                QDir(root.native(kData + QStringLiteral("\\verticalads"))).removeRecursively();
            },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once and will run TearDown() once more after the
        // loop, so both have to bear being called twice in a row. The row's own setting comes
        // after it, since SetUp() resets the store.
        SetUp();
        c.set();
        EXPECT_EQ(squeeze->ContractVideo(), c.squeezes);
        runToEnd();
        EXPECT_EQ(calls().isEmpty(), !c.squeezes);
        EXPECT_TRUE(messages.all().isEmpty());
        TearDown();
    }
}

TEST_F(SqueezeTest, RestoreActsOnlyOnASqueezedVideo)
{
    squeeze->ExpandVideo();
    runToEnd();
    EXPECT_TRUE(calls().isEmpty());
    squeeze->ContractVideo();
    runToEnd();
    // The flag that refuses a squeeze refuses the restore as well: the video stays squeezed and
    // the output gets no call.
    store().FirstItemStarted = 1;
    calls().clear();
    squeeze->ExpandVideo();
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(store().VideoSqueezed, 1);
}

TEST_F(SqueezeTest, BannersRotateInTheListsOrder)
{
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        squeeze->ContractVideo();
        runToEnd();
        shown << squeeze->CurrentBanner;
        squeeze->ExpandVideo();
        runToEnd();
    }
    // The fourth round wraps round to the first of the three banners.
    EXPECT_EQ(shown, (QStringList { "a.jpg", "b.swf", "c.bmp", "a.jpg" }));
}

TEST_F(SqueezeTest, FlashBannerIsLaidAtOnceAndDrawsNothing)
{
    // The index counts from 0, so 1 picks b.swf.
    squeeze->BannerIndex = 1;
    squeeze->ContractVideo();
    runToEnd();
    EXPECT_EQ(squeeze->CurrentBanner, QStringLiteral("b.swf"));
    const QStringList rest = withoutDestRects(calls());
    // Past the three hiding calls, a Flash banner gets one lay at full alpha where a picture gets
    // 26 fade steps; the key follows in both cases.
    EXPECT_EQ(rest.mid(3, 2),
        (QStringList { QStringLiteral("LayVerticalBanner 255"),
            QStringLiteral("KeyVerticalBanner") }));
    real_output::Output &real = graphics.window();
    pexorin::BitmapSlot &banner = bannerLayer(real);
    EXPECT_EQ(std::tuple(banner.X, banner.Y, int(banner.Alpha)), std::tuple(0, 0, 255));
    EXPECT_EQ(std::pair(banner.KeyLow.load(), banner.KeyHigh.load()),
        std::pair(kBannerKeyLow, kBannerKeyHigh));
    // The cleared picture hands the player no bitmap.
    EXPECT_TRUE(banner.picture.isNull());
    auto *picbanner = real.findChild<QLabel *>(QStringLiteral("picbanner"));
    auto *movie = real.findChild<platform::ShockwaveFlash *>(QStringLiteral("shockSWFBanner"));
    ASSERT_NE(movie, nullptr);
    // isVisibleTo() asks whether the movie would show if picbanner did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(movie->isVisibleTo(picbanner));
    EXPECT_EQ(movie->WMode(), QStringLiteral("transparent"));
}

TEST_F(SqueezeTest, BreakingNewsAndWeatherBoxGoAndComeBack)
{
    real_output::Output &real = graphics.window();
    // Breaking news on air (a picture sequence) and the weather box shown, on the real output;
    // the weather box as the loaded window tells it.
    store().BnewsSWF = QStringLiteral("C:\\Skins\\bn.png");
    root.writeFile(kData + QStringLiteral("\\breakingnews.txt"), "News\r\n");
    ASSERT_TRUE(platform::windows::callOn(&real, QStringLiteral("ShowBreakingNews"), { 1 })
                    .delivered());
    ASSERT_TRUE(platform::windows::value(&real, QStringLiteral("BreakingNewsShowing")).toBool());
    // The news was started on the real window, so the recording output has to be told of it
    // separately; the weather box below is shown on it for the same reason.
    out->BreakingNewsShowing = true;
    WeatherRows cities {};
    cities[0].City = QStringLiteral("Pune");
    cities[0].Min = QStringLiteral("20");
    cities[0].Max = QStringLiteral("31");
    cities[0].Icon = QStringLiteral("1");
    ASSERT_TRUE(writeWeatherRows(cities));
    ASSERT_TRUE(platform::windows::callOn(&real, QStringLiteral("KeyForWeatherPressed")).delivered());
    auto *weather = real.findChild<QWidget *>(QStringLiteral("picWeatherBox"));
    ASSERT_NE(weather, nullptr);
    ASSERT_TRUE(weather->isVisibleTo(&real));
    out->picWeatherBox->show();
    calls().clear();
    squeeze->ContractVideo();
    runToEnd();
    const QStringList hidden = withoutDestRects(calls()).mid(0, 6);
    // Breaking news adds the two overlay calls, which clear layers 27 and 28, and the weather box
    // adds KeyForWeatherPressed. That call is a toggle: the restore makes the same one to bring
    // the box back.
    EXPECT_EQ(hidden,
        (QStringList { QStringLiteral("HideInfoLinesOnly"), QStringLiteral("HideScrollsOnly"),
            QStringLiteral("SetOverlayAlpha 27, 0"),
            QStringLiteral("SetTextOverlay 28, , 0, 0, , 0, 0, 0, 0, 0, 0, 0"),
            QStringLiteral("HideMovieNameContinuous"), QStringLiteral("KeyForWeatherPressed") }));
    EXPECT_TRUE(out->OverlaysHiddenForAd);
    EXPECT_FALSE(weather->isVisibleTo(&real));
    calls().clear();
    squeeze->ExpandVideo();
    runToEnd();
    // Skips the 26 fade steps and HideVerticalBanner, leaving what is put back on the screen.
    const QStringList back = withoutDestRects(calls()).mid(27);
    EXPECT_EQ(back,
        (QStringList { QStringLiteral("KeyForWeatherPressed"),
            // The real weather box laid again on its layer.
            QStringLiteral("SetBitmapOverlay 36, 0, 0, -1, 0, 0, 0"),
            QStringLiteral("ShowScrollsOnly"), QStringLiteral("EnableLogos"),
            QStringLiteral("ShowTimeBoxNow"),
            QStringLiteral("ShowMovieNameContinuous"), QStringLiteral("ShowBreakingNews 1") }));
    EXPECT_FALSE(out->OverlaysHiddenForAd);
    EXPECT_TRUE(weather->isVisibleTo(&real));
}

TEST_F(SqueezeTest, CompressButtonTogglesAndRefusesDuringASpotAdBreak)
{
    QPushButton *button = squeeze->cmdCompressVideo;
    EXPECT_EQ(button->text(), QStringLiteral("Compress"));
    // Its tab is in use while a session runs.
    w->SSTab2->setTabEnabled(2, true);
    out->PLAYINGSPOTADSCURRENTLY = -1;
    button->click();
    EXPECT_EQ(messages.texts(),
        QStringList {
            QStringLiteral("Cannot Compress Video when a \r\nFull Screen Ad is Playing....") });
    EXPECT_EQ(button->text(), QStringLiteral("Compress"));
    EXPECT_TRUE(calls().isEmpty());

    out->PLAYINGSPOTADSCURRENTLY = 0;
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("Expand"));
    EXPECT_TRUE(squeeze->animating());
    // A press while the squeeze moves waits for it.
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("Compress"));
    // The state and the caption change at the press, before a tick has been taken. The last
    // rectangle, checked after runToEnd(), shows that the picture catches up with them.
    EXPECT_EQ(store().VideoSqueezed, 0);
    runToEnd();
    EXPECT_EQ(store().VideoSqueezed, 0);
    EXPECT_EQ(callsStartingWith(QStringLiteral("SetDestRect")).last(),
        QStringLiteral("SetDestRect 0, 0, 720, 576"));
}

TEST_F(SqueezeTest, ScheduledSqueezeRestoresAfterItsSeconds)
{
    SessionConsole::of(*w).panels().squeeze().ContractVideoScheduled(QStringLiteral("x.jpg"), 20);
    EXPECT_EQ(store().VideoSqueezed, 1);
    EXPECT_TRUE(squeeze->tmrTBVertAdsDur->isActive());
    EXPECT_EQ(squeeze->tmrTBVertAdsDur->interval(), 1000);
    runToEnd();
    // The duration is counted in timer ticks, called by hand here: 19 of the 20 leave the video
    // squeezed.
    for (int second = 1; second < 20; ++second)
        squeeze->tmrTBVertAdsDur_Timer();
    EXPECT_FALSE(squeeze->animating());
    EXPECT_EQ(store().VideoSqueezed, 1);
    squeeze->tmrTBVertAdsDur_Timer(); // the twentieth
    EXPECT_FALSE(squeeze->tmrTBVertAdsDur->isActive());
    EXPECT_TRUE(squeeze->animating());
    runToEnd();
    EXPECT_EQ(store().VideoSqueezed, 0);

    // A zero duration restores at the first tick.
    SessionConsole::of(*w).panels().squeeze().ContractVideoScheduled(QStringLiteral("x.jpg"), 0);
    runToEnd();
    squeeze->tmrTBVertAdsDur_Timer();
    runToEnd();
    EXPECT_EQ(store().VideoSqueezed, 0);
    EXPECT_FALSE(squeeze->tmrTBVertAdsDur->isActive());

    // Fillers without RunVertForFillers: nothing, and no timer armed.
    calls().clear();
    out->PLAYINGFILLER = -1;
    SessionConsole::of(*w).panels().squeeze().ContractVideoScheduled(QStringLiteral("x.jpg"), 20);
    EXPECT_TRUE(calls().isEmpty());
    // A refused squeeze must leave this timer off, or its ticks would later ask for the restore of
    // a squeeze that was not made.
    EXPECT_FALSE(squeeze->tmrTBVertAdsDur->isActive());
    EXPECT_EQ(store().VideoSqueezed, 0);
}

TEST_F(SqueezeTest, ScheduledSqueezeDuringAnAnimationRunsAfterIt)
{
    squeeze->ContractVideo();
    runToEnd();
    squeeze->ExpandVideo();
    EXPECT_TRUE(squeeze->animating());
    SessionConsole::of(*w).panels().squeeze().ContractVideoScheduled(QStringLiteral("x.jpg"), 5);
    EXPECT_FALSE(squeeze->tmrTBVertAdsDur->isActive());
    // One run of ticks carries the restore to its end and goes on into the squeeze that waited for
    // it; only then does the duration begin to count.
    runToEnd();
    EXPECT_TRUE(squeeze->tmrTBVertAdsDur->isActive());
    EXPECT_EQ(store().VideoSqueezed, 1);
    // The rotation chooses the banner, not the name passed in: a.jpg was shown first, so b.swf is
    // next although the call said x.jpg.
    EXPECT_EQ(squeeze->CurrentBanner, QStringLiteral("b.swf"));
}

} // namespace
