// The live side of the output window on the recording player and the fake clock: live input 1
// (capture and stream), the extra inputs, the picture-in-picture fades, the stream's
// reconnection, the advertisements over live and the layer restarts.
#include "core/capture_device_use.h"
#include "core/live_ad_record.h"
#include "core/record_list.h"
#include "platform/windows.h"
#include "playout/live_inputs.h"
#include "playout_fixture.h"

#include <QImage>
#include <QWidget>

using namespace playout_testing;

namespace {

// Sets up live input 1 as a capture on card 2 with a green-screen key, and gives the tests helpers
// to filter the recorded calls. Timers are not waited for: a test calls the timer's procedure
// itself and moves the fake clock by hand.
class LiveTest : public PlayoutTest {
protected:
    LiveTest()
    {
        // The device table is global and outlives a test, so a card marked by an earlier one is
        // cleared here.
        CaptureDeviceInUse.fill(0);
        SettingsStore &s = store();
        s.InCardNo = 2;
        s.InputNo = 1;
        s.InWidth = 720;
        s.InHeight = 576;
        s.AudioCardNo = 100;
        s.InInterlace = 1;
        s.ChromaColor[1] = QStringLiteral("65280");
        s.ChromaTolerance[1] = 30;
        s.OutputLeft = 1024;
        s.WLIVELEFT = 10;
        s.WLIVETOP = 20;
        s.WLIVEWIDTH = 352;
        s.WLIVEHEIGHT = 288;
        // Only back.jpg and montage.bmp exist on disk, because pictures are really loaded. The
        // background videos in the tests are just names handed to the recording player.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QDir().mkpath(root.native(QStringLiteral("C:\\Bg")));
        EXPECT_TRUE(picture.save(root.native(QStringLiteral("C:\\Bg\\back.jpg")), "JPG"));
        EXPECT_TRUE(picture.save(root.native(QStringLiteral("C:\\Bg\\montage.bmp")), "BMP"));
    }

    LiveSide &live()
    {
        // The live side is made at the first call and entered in the playout's ports then. A test
        // whose event comes from the play loop must call live() beforehand, or the loop finds no
        // live side.
        if (!m_live) {
            m_live = std::make_unique<LiveSide>(playout());
            playout().ports.live = m_live.get();
            m_live->placeWindow
                = [this](int left) { calls << QStringLiteral("place %1").arg(left); };
        }
        return *m_live;
    }

    // The calls of the player and of the neighbours named, in order.
    QStringList callsOf(const QStringList &prefixes) const
    {
        QStringList out;
        for (const QString &c : calls) {
            for (const QString &p : prefixes) {
                if (c.startsWith(p)) {
                    out << c;
                    // A call that matches two of the prefixes is listed once.
                    break;
                }
            }
        }
        return out;
    }

    void writeAdList(const QList<std::pair<QString, QString>> &rows)
    {
        QList<LiveAdRecord> records;
        for (const auto &[time, file] : rows) {
            LiveAdRecord r;
            r.Time = time;
            r.File = file;
            records << r;
        }
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(writeRecordList(liveAdListPath(), records));
    }

    void runFade()
    {
        // Runs the fade to its end without an event loop. It returns only because the fade stops
        // its own timer.
        while (live().tmrFade.isActive())
            live().tmrFade_Timer();
    }

    QStringList alphasOf(int layer) const
    {
        QStringList out;
        // The blank after the number keeps layer 1 from matching the calls of layer 11.
        const QString prefix = QStringLiteral("Pexor1.SetOverlayAlpha %1 ").arg(layer);
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                out << c.mid(prefix.size());
        return out;
    }

private:
    std::unique_ptr<LiveSide> m_live;
};

// The numbers from one end to the other in the given step, both ends included when the step hits
// them: 255 to 5 by -10 gives 26 values. A step of 0 must not be passed, as the loop would not
// advance.
QStringList range(int from, int to, int step)
{
    QStringList out;
    for (int a = from; step > 0 ? a <= to : a >= to; a += step)
        out << QString::number(a);
    return out;
}

} // namespace

TEST_F(LiveTest, StartTVOpensTheCaptureDeviceWithEachChromaBackground)
{
    struct Case {
        QString image;
        QString montage;
        QStringList background; // the calls between the full frame and the key
        QStringList afterKey;
    };
    // The picture and video backgrounds go on layer 2 before the key is set, the montage on layer
    // 1 after it. The .png name brings no background call.
    const QList<Case> cases = {
        { "C:\\Bg\\back.jpg", "", { "Pexor1.SetBitmapOverlay 2 0 0 -1 255" }, {} },
        { "C:\\Bg\\back.avi", "", { "Pexor1.SetVideoOverlay 2 C:\\Bg\\back.avi 0 0 -1 255 0" },
            {} },
        { "C:\\Bg\\back.mpg", "", { "Pexor1.SetVideoOverlay 2 C:\\Bg\\back.mpg 0 0 -1 255 0" },
            {} },
        { "C:\\Bg\\back.png", "C:\\Bg\\montage.bmp", {},
            { "Pexor1.SetBitmapOverlay 1 0 0 -1 255" } },
        { "", "", {}, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.image.toStdString());
        calls.clear();
        SettingsStore &s = store();
        s.ChromaImage[1] = c.image;
        s.MontageBG = c.montage;
        // The window is placed once per load, so without this reset the passes after the first
        // would lack the place call. The device table is cleared so that the mark checked below
        // comes from this pass.
        s.OutputPlacedByLive = 0;
        CaptureDeviceInUse.fill(0);
        live().StartTV();
        // The file in the main player is closed with -1 before the capture opens, and the key
        // comes after the live picture has its place on layer 3. The 15360 is OutputLeft 1024
        // times 15.
        QStringList expected
            = { "EnableLogos", "disable tmrBARSSHOW", "place 15360", "Pexor1.DeinterlaceInput 1",
                  "Pexor1.OpenFile -1 0 0", "Pexor1.OpenLive 2 1 720 576 100 0", "SetAspectRatio",
                  "Pexor1.Start", "Pexor1.MoveOverlay 3 0 0 720 576 720 576" };
        expected << c.background << "Pexor1.SetChromaKey 3 65280 30" << c.afterKey;
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(s.LiveIsOn, 1);
        EXPECT_EQ(CaptureDeviceInUse[2], 1);
        EXPECT_EQ(s.ApplyChromaAfterStart, 1);
        EXPECT_TRUE(live().ads.tmrAds4Live.isActive());
        EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    }
}

TEST_F(LiveTest, StartTVInTheQuillorEditionsMixesDvAndStartsScrollsAndBanners)
{
    SettingsStore &s = store();
    s.QuillorEdition = 1;
    s.ShowCrawlers = 1;
    s.CompressInterval = 30;
    s.OffScreenOutput = 1;
    live().StartTV();
    // With OffScreenOutput set the window goes to -85000 instead of the place worked out from
    // OutputLeft. The scrolls are started before the window is placed, and the DV mixer is set
    // before deinterlacing.
    EXPECT_EQ(callsOf({ "tmrForScrollStart_Timer", "place", "Pexor1.DVMixer", "Pexor1.Deinterlace",
                  "tmrBannerAds" }),
        (QStringList { "tmrForScrollStart_Timer", "place -85000", "Pexor1.DVMixer 1",
            "Pexor1.DeinterlaceInput 1", "tmrBannerAds 1" }));
    EXPECT_EQ(playout().state.SCROLLS_ALREADY_INITED, -1);

    // The window is placed once per load.
    calls.clear();
    live().StartTV();
    // The second start opens the capture again but leaves the window where it is.
    EXPECT_TRUE(callsOf({ "place" }).isEmpty());
    EXPECT_EQ(callsOf({ "Pexor1.OpenLive" }).size(), 1);
}

TEST_F(LiveTest, LiveStartPutsTheLiveInputOnAirAndBringsTheBars)
{
    SettingsStore &s = store();
    s.ShowMagicBars = 1;
    // Set as if a filler were on air, to show that going live ends that state.
    playout().state.PLAYINGFILLER = 1;
    live().LiveStart();
    EXPECT_EQ(playout().state.PLAYINGFILLER, 0);
    EXPECT_EQ(s.ChannelStarted, 1);
    const QStringList order = callsOf({ "HideMovieNameContinuous", "Pexor1.OpenLive",
        "tmrGapToShowControls", "showMagicBarsNow" });
    // The movie name goes before the capture opens; the controls and the bars come only after it.
    EXPECT_EQ(order,
        (QStringList { "HideMovieNameContinuous", "Pexor1.OpenLive 2 1 720 576 100 0",
            "tmrGapToShowControls", "showMagicBarsNow" }));
}

TEST_F(LiveTest, ANetworkInputOpensOnlyTheStreamAndStartsItTwoSecondsLater)
{
    SettingsStore &s = store();
    s.UseIPLive = 1;
    s.IPAddress1 = QStringLiteral("http://127.0.0.1:8080/live.ts");
    // Both backgrounds are set to show that a stream start ignores them: the exact list below
    // holds no layer, key or place call.
    s.ChromaImage[1] = QStringLiteral("C:\\Bg\\back.jpg");
    s.MontageBG = QStringLiteral("C:\\Bg\\montage.bmp");
    live().StartTV();
    EXPECT_EQ(calls,
        (QStringList { "EnableLogos", "disable tmrBARSSHOW",
            "Pexor1.OpenFile http://127.0.0.1:8080/live.ts 0 0" }));
    // Nothing of the capture path follows either: the advertisement clock stays off and no key is
    // left to be applied after the start.
    EXPECT_FALSE(live().ads.tmrAds4Live.isActive());
    EXPECT_EQ(s.OutputPlacedByLive, 0);
    EXPECT_EQ(s.ApplyChromaAfterStart, 0);
    ASSERT_TRUE(live().tmrReadIPStream.isActive());
    EXPECT_EQ(live().tmrReadIPStream.interval(), 2000);
    // The timer's procedure stops its own timer, so the stream is started once.
    live().tmrReadIPStream_Timer();
    EXPECT_FALSE(live().tmrReadIPStream.isActive());
    EXPECT_EQ(calls.last(), "Pexor1.Start");
}

TEST_F(LiveTest, AVideoSiteLinkOpensItsResolvedPlaylistOrIsRefused)
{
    struct Case {
        QString address, resolved;
        QString opened; // empty: refused
    };
    // An address of the video site is recognised in either letter case and replaced by the
    // resolved one, which must be an m3u8 playlist, again in either case. The last row shows that
    // another address is opened as it stands, even when a resolved one is stored.
    const QList<Case> cases = {
        { "https://www.youtube.com/watch?v=x", "http://127.0.0.1/a/index.m3u8",
            "http://127.0.0.1/a/index.m3u8" },
        { "http://YouTube.example/x", "http://127.0.0.1/A.M3U8", "http://127.0.0.1/A.M3U8" },
        { "https://youtube.com/watch?v=y", "http://127.0.0.1/a.mp4", "" },
        { "https://youtube.com/watch?v=y", "", "" },
        { "http://127.0.0.1/cam.ts", "http://127.0.0.1/a.m3u8", "http://127.0.0.1/cam.ts" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString() + " " + c.resolved.toStdString());
        calls.clear();
        messages.clear();
        store().IPAddress1 = c.address;
        store().YTAddress1 = c.resolved;
        live().PlayIPStream();
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(callsOf({ "Pexor1.OpenFile" }).isEmpty());
            EXPECT_EQ(messages.texts(), QStringList { "Invalid Youtube Link" });
        } else {
            EXPECT_EQ(callsOf({ "Pexor1.OpenFile" }),
                QStringList { "Pexor1.OpenFile " + c.opened + " 0 0" });
            EXPECT_TRUE(messages.all().isEmpty());
        }
        // The start follows in every case.
        EXPECT_TRUE(live().tmrReadIPStream.isActive());
        live().tmrReadIPStream_Timer();
        EXPECT_EQ(calls.last(), "Pexor1.Start");
    }
}

TEST_F(LiveTest, ADroppedStreamIsReopenedEveryTenSecondsUntilItStarts)
{
    SettingsStore &s = store();
    s.PyrrellEdition = 1;
    s.UseIPLive = 1;
    s.IPAddress1 = QStringLiteral("http://127.0.0.1:8080/live.ts");
    // Creates the live side, so that the play loop has one to hand the end of the stream to.
    live();
    playout().loop.Pexor1_Complete(Pexor1.serial);
    EXPECT_EQ(live().StreamReconnectPending, 1);
    ASSERT_TRUE(live().tmrCheckStreamConnection.isActive());
    EXPECT_EQ(live().tmrCheckStreamConnection.interval(), 10000);

    // A reopen that fails says nothing and is tried again.
    Pexor1.unplayable.insert(s.IPAddress1);
    live().tmrCheckStreamConnection_Timer();
    EXPECT_TRUE(messages.all().isEmpty());
    EXPECT_EQ(live().StreamReconnectPending, 1);
    Pexor1.unplayable.clear();
    live().tmrCheckStreamConnection_Timer();
    // The player records the failed attempt as well, which makes two. The first left the pending
    // flag set, so the timer's next tick could try again.
    EXPECT_EQ(callsOf({ "Pexor1.OpenFile" }).size(), 2);

    // The start of the stream, reported here by hand, is what ends the waiting and stops the
    // timer.
    live().streamStarted();
    EXPECT_EQ(live().StreamReconnectPending, 0);
    EXPECT_FALSE(live().tmrCheckStreamConnection.isActive());

    // Outside the live edition, or while a live advertisement plays, the end is the play loop's.
    calls.clear();
    // The same end of playback now belongs to an advertisement, so it must not begin a
    // reconnection.
    live().ads.LiveListAdPlaying = 1;
    playout().loop.Pexor1_Complete(Pexor1.serial);
    EXPECT_EQ(live().StreamReconnectPending, 0);
}

TEST_F(LiveTest, ExtraInputsGoOnTheirLayersKeyedOverTheirBackgrounds)
{
    SettingsStore &s = store();
    s.InCardNo2 = 3;
    s.InputNo2 = 2;
    s.InCardNo3 = 4;
    s.InputNo3 = 0;
    s.InCardNo4 = 12; // outside the device table
    s.InputNo4 = 1;
    s.ChromaColor[2] = QStringLiteral("255");
    s.ChromaTolerance[2] = 10;
    s.ChromaColor[3] = QStringLiteral("0"); // an empty key reads as "0"
    s.ChromaTolerance[3] = 0;
    s.ChromaColor[4] = QStringLiteral("16777215");
    s.ChromaTolerance[4] = 5;
    for (int n = 2; n <= 4; ++n)
        s.ChromaImage[size_t(n)] = QStringLiteral("C:\\Bg\\back.jpg");
    struct Case {
        int n;
        QStringList expected;
    };
    // Input n has its background on layer 2n and its picture on 2n + 1, so input 3 uses 6 and 7.
    // The background is laid with alpha 0 and raised to 255 only after the input is open, so it is
    // not seen alone before that.
    const QList<Case> cases = {
        { 2,
            { "Pexor1.SetBitmapOverlay 4 0 0 -1 0",
                "Pexor1.SetLiveOverlay 5 3 2 720 576 0 0 -1 255 0 0 -5 0",
                "Pexor1.SetOverlayAlpha 4 255", "Pexor1.SetChromaKey 5 255 10" } },
        { 3,
            { "Pexor1.SetBitmapOverlay 6 0 0 -1 0",
                "Pexor1.SetLiveOverlay 7 4 0 720 576 0 0 -1 255 0 0 -5 0",
                "Pexor1.SetOverlayAlpha 6 255", "Pexor1.SetChromaKey 7 0 0" } },
        { 4,
            { "Pexor1.SetBitmapOverlay 8 0 0 -1 0",
                "Pexor1.SetLiveOverlay 9 12 1 720 576 0 0 -1 255 0 0 -5 0",
                "Pexor1.SetOverlayAlpha 8 255", "Pexor1.SetChromaKey 9 16777215 5" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        calls.clear();
        if (c.n == 2)
            live().ShowTVNo2();
        else if (c.n == 3)
            live().ShowTVNo3();
        else
            live().ShowTVNo4();
        EXPECT_EQ(calls, c.expected);
    }
    std::array<int16_t, 10> inUse {};
    // Cards 3 and 4 are marked. Card 12 is still opened, but the table ends at index 9, so it must
    // be left unmarked rather than written past the end.
    inUse[3] = inUse[4] = 1;
    EXPECT_EQ(CaptureDeviceInUse, inUse);

    // A stream on an extra input shows like a capture input and marks no card.
    calls.clear();
    // The settings of card 3 are still in place, so this also shows that the stream setting wins
    // over the card number.
    s.UseIPLive2 = 1;
    s.IPAddress2 = QStringLiteral("http://127.0.0.1/two.ts");
    CaptureDeviceInUse.fill(0);
    live().ShowTVNo2();
    EXPECT_EQ(calls,
        (QStringList { "Pexor1.SetBitmapOverlay 4 0 0 -1 0",
            "Pexor1.SetVideoOverlay 5 http://127.0.0.1/two.ts 0 0 -1 255 0",
            "Pexor1.MoveOverlay 5 0 0 720 576 720 576", "Pexor1.SetOverlayAlpha 4 255",
            "Pexor1.SetChromaKey 5 255 10" }));
    EXPECT_EQ(CaptureDeviceInUse, (std::array<int16_t, 10> {}));
}

TEST_F(LiveTest, AFailureEndsTheProcedureWithAMessageNamingTheInput)
{
    SettingsStore &s = store();
    s.ChromaImage[3] = QStringLiteral("C:\\Bg\\missing.jpg");
    // The background is loaded before the player is touched, so a missing picture leaves no call
    // behind.
    live().ShowTVNo3();
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(messages.all().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("Live input 3 "))
        << messages.texts().first().toStdString();

    messages.clear();
    calls.clear();
    // Here the capture itself fails to open. The later steps must not run: no start, no key, no
    // advertisement clock, and the card is not marked as in use.
    Pexor1.liveFails = true;
    live().StartTV();
    ASSERT_EQ(messages.all().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("Live input 1 "));
    EXPECT_TRUE(callsOf({ "Pexor1.Start", "Pexor1.SetChromaKey", "SetAspectRatio" }).isEmpty());
    EXPECT_FALSE(live().ads.tmrAds4Live.isActive());
    EXPECT_EQ(CaptureDeviceInUse[2], 0);
}

TEST_F(LiveTest, StopChromaAndStopLive)
{
    // Four numbers are tried, and the exact list below allows a single chroma call from all of
    // them together.
    for (int liveno : { 1, 2, -1, 0 })
        live().StopChroma(liveno);
    EXPECT_EQ(calls, QStringList { "Pexor1.SetChromaKey -1 -1 -1" });

    live().StartTV();
    // A card that StartTV did not mark, to show that StopLive clears the whole table and not just
    // the card of live input 1.
    CaptureDeviceInUse[7] = 1;
    ASSERT_TRUE(live().ads.tmrAds4Live.isActive());
    live().StopLive();
    EXPECT_FALSE(live().ads.tmrAds4Live.isActive());
    EXPECT_EQ(CaptureDeviceInUse, (std::array<int16_t, 10> {}));
}

TEST_F(LiveTest, PictureInPictureFadesInAndOutAndCountsAsRunningOnlyAfterTheFadeIn)
{
    live().StartPIP();
    // The capture is laid on layer 11 with alpha 0 and then moved into its box, so the fade starts
    // from an invisible picture. The box comes from the WLIVE settings of the fixture.
    EXPECT_EQ(callsOf({ "Pexor1.SetLiveOverlay", "Pexor1.MoveOverlay" }),
        (QStringList { "Pexor1.SetLiveOverlay 11 2 1 640 480 0 0 -1 0 0 0 -5 0",
            "Pexor1.MoveOverlay 11 10 20 352 288 720 576" }));
    EXPECT_EQ(live().tmrFade.interval(), 10);
    while (live().tmrFade.isActive()) {
        // The flag must stay 0 through the whole fade in, so it is checked before each tick.
        EXPECT_EQ(playout().state.PIPIsRrunning, 0);
        live().tmrFade_Timer();
    }
    EXPECT_EQ(playout().state.PIPIsRrunning, 1);
    // The alpha climbs 0, 5, 10 up to 255 and is then set to 255 once more by the closing step.
    EXPECT_EQ(alphasOf(11), range(0, 255, 5) << "255");

    calls.clear();
    live().HidePIP();
    runFade();
    // The way out takes steps of 10 and ends at 5, since another step would fall below 0. The
    // layer is removed after that, not left at a low alpha.
    EXPECT_EQ(alphasOf(11), range(255, 5, -10));
    EXPECT_EQ(calls.last(), "Pexor1.SetLiveOverlay 11 -1 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(playout().state.PIPIsRrunning, 0);
}

TEST_F(LiveTest, AHideDuringTheFadeInStopsItAndFadesOut)
{
    live().StartPIP();
    live().tmrFade_Timer();
    live().tmrFade_Timer(); // alphas 0, 5, 10
    // The running flag is still 0 at this moment, so the hide has to know of the box by other
    // means or the half-shown layer would stay.
    live().HidePIP();
    runFade();
    EXPECT_EQ(alphasOf(11), QStringList({ "0", "5", "10" }) << range(255, 5, -10));
    EXPECT_EQ(playout().state.PIPIsRrunning, 0);
    EXPECT_EQ(calls.last(), "Pexor1.SetLiveOverlay 11 -1 0 0 0 0 0 0 0 0 0 0 0");

    // Without a box the layer goes at once, with no fade to outlive the call.
    calls.clear();
    live().HidePIP();
    EXPECT_EQ(calls, QStringList { "Pexor1.SetLiveOverlay 11 -1 0 0 0 0 0 0 0 0 0 0 0" });
    EXPECT_FALSE(live().tmrFade.isActive());

    // A new fade in stops a fade out: the layer is not removed under the new box.
    live().StartPIP();
    runFade();
    calls.clear();
    // The fade out has begun but has not removed the layer when the new box is started. If both
    // fades ran on, the old one would end by taking layer 11 away.
    live().HidePIP();
    live().StartPIP();
    runFade();
    EXPECT_TRUE(callsOf({ "Pexor1.SetLiveOverlay 11 -1" }).isEmpty());
    EXPECT_EQ(playout().state.PIPIsRrunning, 1);
}

TEST_F(LiveTest, AVideoPlaysInThePictureInPictureBox)
{
    live().StartVideo4LivePIP(QStringLiteral("C:\\Clips\\goal.mpg"));
    // A video is laid at full alpha with no fade. The source size at the end is 360 by 288 here,
    // where the capture has 720 by 576.
    EXPECT_EQ(calls,
        (QStringList { "Pexor1.SetVideoOverlay 11 C:\\Clips\\goal.mpg 0 0 -1 255 0",
            "Pexor1.MoveOverlay 11 10 20 352 288 360 288" }));
}

// The console's chroma keying and its return from live reach the live side by name on the
// output window, pictures and all, and lay live input 1's layers or key it.
TEST_F(LiveTest, TheConsolesChromaKeyingAndReturnFromLiveReachTheLiveLayersByName)
{
    QWidget output;
    // Makes the live side answer for a plain widget, so the calls below find its procedures by
    // name as they would on the output window.
    platform::windows::addProvider(&output, &live());
    QImage montage(4, 4, QImage::Format_RGB32);
    montage.fill(Qt::red);
    QImage background(4, 4, QImage::Format_RGB32);
    background.fill(Qt::green);
    // Hiding covers layers 1 to 10 and leaves out 11, the layer of the picture-in-picture and the
    // advertisements.
    QStringList hidden;
    for (int layer = 1; layer <= 10; ++layer)
        hidden << QStringLiteral("Pexor1.SetOverlayAlpha %1 0").arg(layer);
    struct Case {
        const char *procedure;
        QVariantList args;
        QStringList calls;
    };
    const Case cases[] = {
        { "LayLiveMontagePicture", { montage }, { "Pexor1.SetBitmapOverlay 1 0 0 -1 255" } },
        { "PlayLiveMontageVideo", { "C:\\Bg\\montage.avi" },
            { "Pexor1.SetVideoOverlay 1 C:\\Bg\\montage.avi 0 0 -1 255 0" } },
        { "LayLiveBackgroundPicture", { background },
            { "Pexor1.SetVideoOverlay 2  0 0 -1 255 0", "Pexor1.SetBitmapOverlay 2 0 0 -1 255" } },
        { "PlayLiveBackgroundVideo", { "C:\\Bg\\back.mpg" },
            { "Pexor1.SetVideoOverlay 2 C:\\Bg\\back.mpg 0 0 -1 255 0" } },
        { "KeyLiveInput1", { 65280, 40 }, { "Pexor1.SetChromaKey 3 65280 40" } },
        { "KeyLiveInput1", { -1, -1 }, { "Pexor1.SetChromaKey 3 -1 -1" } },
        { "HideLiveLayers", {}, hidden },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        calls.clear();
        // Delivery is checked apart from the calls: a misspelt name or an argument of the wrong
        // type would otherwise show only as an empty list.
        EXPECT_TRUE(
            platform::windows::callOn(&output, QLatin1String(c.procedure), c.args).delivered());
        EXPECT_EQ(calls, c.calls);
    }
    // The recorded call names the layer but not the image, so the images themselves are compared.
    EXPECT_EQ(Pexor1.laid[1].picture, montage);
    EXPECT_EQ(Pexor1.laid[2].picture, background);
}

// ---- advertisements over live

TEST_F(LiveTest, ADueRowIsQueuedOnceEvenWhenItsTickIsLate)
{
    // Two rows are due at 10:30: the plain 1030 and the one with a trailing blank. 213000 and 10:3
    // do not have the four digits of a time and must never come up, and 1031 is a minute too late
    // for this test.
    writeAdList({ { "1030", "A.mpg" }, { "1031", "C.mpg" }, { "213000", "D.mpg" },
        { "10:3", "E.mpg" }, { "1030 ", "B.mpg" } });
    // The clock starts at 10:29:58.3 so that the first tick, at 10:29:59.3, falls just short of
    // the minute and the second lands 1.8 seconds into it. A test for the exact second 10:30:00
    // would miss the row.
    clock.set(QDateTime(clock.now().date(), QTime(10, 29, 58, 300)));
    AdsOverLive &ads = live().ads;
    ads.enableClock();
    clock.advanceMSecs(1000); // 10:29:59.3
    ads.tmrAds4Live_Timer();
    EXPECT_TRUE(callsOf({ "Pexor1.SetVideoOverlay" }).isEmpty());

    clock.advanceMSecs(2500); // 10:30:01.8: a late tick
    ads.tmrAds4Live_Timer();
    EXPECT_EQ(callsOf({ "Pexor1.SetVideoOverlay" }),
        QStringList { "Pexor1.SetVideoOverlay 11 C:\\Ads\\A.mpg 0 0 -1 255 0" });
    EXPECT_EQ(ads.lstAds4Live, QStringList { "B.mpg" });
    EXPECT_FALSE(ads.tmrAds4Live.isActive());

    // The same minute is never queued again: the next tick only plays what waits.
    ads.tmrAds4Live_Timer();
    EXPECT_EQ(callsOf({ "Pexor1.SetVideoOverlay" }),
        (QStringList { "Pexor1.SetVideoOverlay 11 C:\\Ads\\A.mpg 0 0 -1 255 0",
            "Pexor1.SetVideoOverlay 11 C:\\Ads\\B.mpg 0 0 -1 255 0" }));
    EXPECT_TRUE(ads.lstAds4Live.isEmpty());
}

TEST_F(LiveTest, RowsDueWhileARunHoldsTheClockOffAreNotQueued)
{
    writeAdList({ { "1000", "A.mpg" }, { "1001", "C.mpg" } });
    store().LiveIsOn = 1;
    // The tick one second later falls at 10:00:00.5, where A is due and starts a run.
    clock.set(QDateTime(clock.now().date(), QTime(9, 59, 59, 500)));
    AdsOverLive &ads = live().ads;
    ads.enableClock();
    clock.advanceMSecs(1000);
    ads.tmrAds4Live_Timer();
    ASSERT_EQ(ads.LiveListAdPlaying, 1);
    clock.advanceSecs(90); // 10:01:30, past C's minute
    // The run ends at 10:01:30.5 and the clock starts again from there. The next tick, at
    // 10:01:31.5, is still inside C's minute, but the minute began before the restart, so C stays
    // out.
    ads.pexorun2_MovieOver();
    EXPECT_TRUE(ads.tmrAds4Live.isActive());
    clock.advanceSecs(1);
    calls.clear();
    ads.tmrAds4Live_Timer();
    EXPECT_TRUE(ads.lstAds4Live.isEmpty());
    EXPECT_TRUE(callsOf({ "Pexor1.SetVideoOverlay" }).isEmpty());
}

TEST_F(LiveTest, ARunPlaysTheFirstOnItsLayerAndTheNextInTheMainPlayerThenTheCaptureReturns)
{
    SettingsStore &s = store();
    writeAdList({ { "1030", "A.mpg" }, { "1030", "B.mpg" } });
    live().StartTV();
    clock.set(QDateTime(clock.now().date(), QTime(10, 29, 59, 900)));
    AdsOverLive &ads = live().ads;
    // StartTV has already started the clock at the fixture's time. It is stopped and started again
    // so that it counts from 10:29:59.9, and the 200 ms that follow carry it over the minute to
    // 10:30:00.1.
    ads.tmrAds4Live.stop();
    ads.enableClock();
    clock.advanceMSecs(200);
    calls.clear();
    ads.tmrAds4Live_Timer();
    // The overlays are hidden before the advertisement is laid full frame on layer 11. The live
    // picture stays open in the main player underneath.
    EXPECT_EQ(calls,
        (QStringList { "HideChannelLogozForAds", "HideCONTROLS",
            "Pexor1.SetVideoOverlay 11 C:\\Ads\\A.mpg 0 0 -1 255 0",
            "Pexor1.MoveOverlay 11 0 0 720 576 720 576",
            "ControlsHiddenDuringVideoPlayoutDuringLive 1" }));
    EXPECT_EQ(s.AdOverLivePlaying, 1);
    EXPECT_TRUE(live().spotAdOverLivePlaying());
    EXPECT_FALSE(ads.tmrAds4Live.isActive());
    ASSERT_TRUE(ads.tmrJustAsecBeforeIstartAds.isActive());

    calls.clear();
    // The player's start is left to this second timer, which stops itself after one tick.
    ads.tmrJustAsecBeforeIstartAds_Timer();
    EXPECT_EQ(calls, QStringList { "Pexor1.Start" });
    EXPECT_FALSE(ads.tmrJustAsecBeforeIstartAds.isActive());

    // The end of A: B replaces the programme picture.
    calls.clear();
    // The same procedure serves both ends of a movie: with an entry still waiting it plays that
    // one, with none it closes the run.
    ads.pexorun2_MovieOver();
    EXPECT_EQ(calls,
        (QStringList { "HideChannelLogozForAds", "HideCONTROLS",
            "Pexor1.OpenFile C:\\Ads\\B.mpg 0 0", "ControlsHiddenDuringVideoPlayoutDuringLive 1",
            "Pexor1.Start" }));
    EXPECT_EQ(ads.LiveListAdPlaying, 1);

    // The end of B: the layer is emptied, the capture reopened and the overlays come back.
    calls.clear();
    ads.pexorun2_MovieOver();
    // The capture has to be opened again because B took its place in the main player; a run of a
    // single advertisement skips these steps, as the next test shows. The key is set again after
    // the move, and the logos and controls return last.
    EXPECT_EQ(calls,
        (QStringList { "endVideoOverLive", "Pexor1.SetVideoOverlay 11  0 0 0 0 0",
            "Pexor1.SetVideoOverlay 11  0 0 0 0 0", "Pexor1.OpenFile -1 0 0",
            "Pexor1.OpenLive 2 1 720 576 100 0", "SetAspectRatio", "Pexor1.Start",
            "Pexor1.MoveOverlay 3 0 0 720 576 720 576", "Pexor1.SetChromaKey 3 65280 30",
            "EnableLogos", "tmrGapToShowControls" }));
    EXPECT_EQ(ads.LiveListAdPlaying, 0);
    EXPECT_EQ(s.AdOverLivePlaying, 0);
    EXPECT_TRUE(ads.tmrAds4Live.isActive());
}

TEST_F(LiveTest, TheLiveSourceReturnsAsItWasAfterARun)
{
    SettingsStore &s = store();
    // Set by hand instead of calling StartTV, so the calls of a start do not mix with those of the
    // return.
    s.LiveIsOn = 1;
    AdsOverLive &ads = live().ads;
    struct Case {
        bool stream;
        bool overlaysHidden;
        QStringList expected;
    };
    const QList<Case> cases = {
        // One advertisement over a capture: only its layer goes.
        { false, true,
            { "endVideoOverLive", "Pexor1.SetVideoOverlay 11  0 0 0 0 0",
                "Pexor1.SetVideoOverlay 11  0 0 0 0 0", "EnableLogos", "tmrGapToShowControls" } },
        // A stream is reopened after every run.
        { true, true,
            { "endVideoOverLive", "Pexor1.OpenFile http://127.0.0.1/cam.ts 0 0", "EnableLogos",
                "tmrGapToShowControls" } },
        // A video over live that did not hide the overlays does not bring them back.
        { false, false,
            { "endVideoOverLive", "Pexor1.SetVideoOverlay 11  0 0 0 0 0",
                "Pexor1.SetVideoOverlay 11  0 0 0 0 0" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.join(", ").toStdString());
        s.UseIPLive = c.stream ? 1 : 0;
        s.IPAddress1 = QStringLiteral("http://127.0.0.1/cam.ts");
        // Whether the overlays come back depends on whether they were hidden for this video, so
        // the flag is set anew for each case.
        neighbours.controlsHiddenForLive = c.overlaysHidden ? 1 : 0;
        ads.LiveListAdPlaying = c.overlaysHidden ? 1 : 0;
        calls.clear();
        ads.pexorun2_MovieOver();
        EXPECT_EQ(calls, c.expected);
        // Reopening the stream started this timer; it is stopped so that it does not carry over
        // into the next case.
        live().tmrReadIPStream.stop();
    }
}

TEST_F(LiveTest, AMissingListIsNoErrorAndAFailingEntryIsDroppedOnce)
{
    AdsOverLive &ads = live().ads;
    clock.set(QDateTime(clock.now().date(), QTime(10, 29, 59, 500)));
    ads.enableClock();
    // Moves to 10:30:00.5, so a minute has begun and the list is looked for, though no file has
    // been written yet.
    clock.advanceMSecs(1000);
    ads.tmrAds4Live_Timer();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(messages.all().isEmpty());

    writeAdList({ { "1031", "BAD.mpg" }, { "1031", "B.mpg" } });
    Pexor1.unplayable.insert(QStringLiteral("C:\\Ads\\BAD.mpg"));
    // Both rows of 10:31 are queued by this tick, and BAD.mpg is the first to be played.
    clock.advanceSecs(60); // 10:31:00.5
    ads.tmrAds4Live_Timer();
    ASSERT_EQ(messages.all().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("Error when Playing Top Ad in Live PTAL"));
    // The failing entry has left the queue. If it stayed at the front, each tick would fail on it
    // again and B.mpg would never play.
    EXPECT_EQ(ads.lstAds4Live, QStringList { "B.mpg" });
    // The failure must undo the start of the run: the clock goes on, no advertisement counts as
    // playing, and the hidden logos and controls are brought back.
    EXPECT_TRUE(ads.tmrAds4Live.isActive());
    EXPECT_EQ(ads.LiveListAdPlaying, 0);
    EXPECT_EQ(callsOf({ "EnableLogos", "tmrGapToShowControls" }).size(), 2);

    // The next tick tries the next entry.
    clock.advanceSecs(1);
    calls.clear();
    ads.tmrAds4Live_Timer();
    EXPECT_EQ(callsOf({ "Pexor1.SetVideoOverlay" }),
        QStringList { "Pexor1.SetVideoOverlay 11 C:\\Ads\\B.mpg 0 0 -1 255 0" });
    // Still the one message from BAD.mpg, so the second tick did not try it again.
    EXPECT_EQ(messages.all().size(), 1);
}
