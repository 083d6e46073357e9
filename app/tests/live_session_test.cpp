// A live session on the real player, in this process, with fake capture devices: the working
// window's Start Live, the output window's live input 1 with its chroma background picture or
// video, the console's chroma panel and its return from live, the extra inputs 2 to 4, the
// picture-in-picture box, advertisements over live at the fake clock's minute, and a network
// stream as input 1.
#include "app/tests/live_fixture.h"
#include "core/capture_device_use.h"
#include "app/frmMain.h"
#include "core/live_ad_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/clock.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/blend.h"
#include "player/compositor.h"
#include "player/device_sources.h"
#include "player/live_graph.h"
#include "player/tests/media_fixtures.h"
#include "playlist/frmMovieData.h"
#include "playout/frmPlay.h"
#include "playout/live_inputs.h"
#include "schedule/chroma_keying.h"
#include "schedule/session_console.h"
#include "testing/http_file_server.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <mutex>

namespace {

using testing_support::waitFor;

// Colour numbers as the settings keep them: red in the low byte.
constexpr int colourNumber(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// Capture cards 0 to 3, each showing colour bars at the standard frame size. Bars from the left:
// white, yellow, cyan, green, magenta, red, blue, over the upper two thirds.
std::shared_ptr<pexorin::FakeDeviceTable> fourBarCameras()
{
    auto table = std::make_shared<pexorin::FakeDeviceTable>();
    for (int n = 0; n < 4; ++n) {
        auto camera = std::make_shared<pexorin::Device>();
        camera->name = QStringLiteral("Bars %1").arg(n);
        camera->bind = [] {
            return gst_parse_bin_from_description("videotestsrc is-live=true pattern=smpte ! "
                                                  "video/x-raw,width=720,height=576,framerate=25/1",
                TRUE, nullptr);
        };
        table->videoCapture.push_back(camera);
    }
    return table;
}

class LiveSession : public LiveFixture {
protected:
    frmPlay *startLive()
    {
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdStartLive_Click"));
        return qobject_cast<frmPlay *>(platform::windows::find(QStringLiteral("frmPlay")));
    }

    static QRgb pixel(frmPlay *output, double fx, double fy)
    {
        const QImage frame = frameOf(output);
        return frame.isNull() ? 0 : frame.pixel(int(frame.width() * fx), int(frame.height() * fy));
    }
    static bool near(QRgb p, int r, int g, int b, int tolerance = 50)
    {
        return std::abs(qRed(p) - r) < tolerance && std::abs(qGreen(p) - g) < tolerance
            && std::abs(qBlue(p) - b) < tolerance;
    }

    void makeClip(
        const QString &storedPath, media_fixtures::Media kind, int32_t colour, double seconds)
    {
        media_fixtures::Clip clip;
        clip.colour = colour;
        clip.seconds = seconds;
        makeMedia(storedPath, kind, clip);
    }
    void makeMedia(const QString &storedPath, media_fixtures::Media kind, media_fixtures::Clip clip)
    {
        QString error;
        QDir().mkpath(QFileInfo(root.native(storedPath)).absolutePath());
        ASSERT_TRUE(media_fixtures::makeMedia(root.native(storedPath), kind, clip, &error))
            << error.toStdString();
    }

    // A plain picture of the frame's size, as a chroma background file.
    void makePicture(const QString &storedPath, QRgb colour)
    {
        const SettingsStore &s = store();
        QImage picture(int(s.FrameWidth), int(s.FrameHeight), QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(root.native(storedPath), "BMP"));
    }
};

} // namespace

// The test camera's colour bars keyed on their yellow: the generated background shows in the
// yellow bar, the camera's picture everywhere else.
TEST_F(LiveSession, StartLiveShowsTheCameraKeyedOverItsChromaBackground)
{
    start("Quillor3", "qlvr.ini", "C:\\Quillor3");
    SettingsStore &s = store();
    makePicture("C:\\Clips\\keyback.bmp", qRgb(0, 0, 255));
    useTestCamera(s);
    s.ChromaImage[1] = QStringLiteral("C:\\Clips\\keyback.bmp");
    s.ChromaColor[1] = QString::number(255 | (255 << 8)); // yellow
    s.ChromaTolerance[1] = 60;

    frmPlay *output = startLive();
    ASSERT_NE(output, nullptr) << said();
    EXPECT_EQ(CaptureDeviceInUse[0], 1);
    // Bars from the left: white, yellow, cyan, green, magenta, red, blue. The key applies from
    // the next camera frame on.
    const auto keyed = [&] {
        return near(pixel(output, 5.5 / 7, 0.3), 255, 0, 0)
            && near(pixel(output, 1.5 / 7, 0.3), 0, 0, 255)
            && near(pixel(output, 2.5 / 7, 0.3), 0, 255, 255);
    };
    EXPECT_TRUE(waitFor(keyed)) << std::hex << pixel(output, 5.5 / 7, 0.3) << " "
                                << pixel(output, 1.5 / 7, 0.3) << " " << pixel(output, 2.5 / 7, 0.3)
                                << "\n"
                                << said();
}

// Input 1 keyed on its yellow bar over a background video; inputs 2 to 4 (4 a network stream),
// each keyed on another bar over its own background picture, cover the inputs under them; the
// picture-in-picture box shows input 1's camera unkeyed in its rectangle once faded in, and nothing
// once faded out.
TEST_F(LiveSession, BackgroundVideoExtraInputsAndPictureInPictureShowAtTheirPlaces)
{
    start("Quillor3", "qlvr.ini", "C:\\Quillor3", fourBarCameras());
    SettingsStore &s = store();
    media_fixtures::Clip back;
    back.width = int(s.FrameWidth);
    back.height = int(s.FrameHeight);
    back.colour = 0xff8000;
    back.seconds = 10;
    back.audio = false;
    makeMedia("C:\\Clips\\back.avi", media_fixtures::Media::Avi, back);
    ASSERT_FALSE(HasFatalFailure());
    s.InWidth = int16_t(s.FrameWidth);
    s.InHeight = int16_t(s.FrameHeight);
    s.AudioCardNo = -1;
    s.ChromaImage[1] = QStringLiteral("C:\\Clips\\back.avi");
    struct Extra {
        QRgb background;
        int keyR, keyG, keyB;
        double keyBar; // the keyed bar's middle, as a part of the width
    };
    const Extra extras[] = {
        { qRgb(255, 128, 0), 255, 255, 0, 1.5 / 7 }, // input 1 over the video
        { qRgb(128, 0, 255), 0, 255, 255, 2.5 / 7 },
        { qRgb(0, 128, 128), 0, 255, 0, 3.5 / 7 },
        { qRgb(128, 128, 128), 255, 0, 255, 4.5 / 7 },
    };
    s.InCardNo = 0;
    s.InCardNo2 = 1;
    s.InCardNo3 = 2;
    // Input 4 is a stream of the same bars served from this computer.
    media_fixtures::Clip bars;
    bars.width = 320;
    bars.height = 240;
    bars.seconds = 8;
    bars.audio = false;
    makeMedia("C:\\Clips\\bars.ts", media_fixtures::Media::MpegTs, bars);
    ASSERT_FALSE(HasFatalFailure());
    testing_support::HttpFileServer server(root.native("C:\\Clips\\bars.ts"));
    ASSERT_TRUE(server.listening());
    s.UseIPLive4 = 1;
    s.IPAddress4 = server.url("bars.ts");
    for (int n = 1; n <= 4; ++n) {
        const Extra &e = extras[n - 1];
        if (n > 1) {
            s.ChromaImage[size_t(n)] = QStringLiteral("C:\\Clips\\back%1.bmp").arg(n);
            makePicture(s.ChromaImage[size_t(n)], e.background);
        }
        s.ChromaColor[size_t(n)] = QString::number(colourNumber(e.keyR, e.keyG, e.keyB));
        s.ChromaTolerance[size_t(n)] = 60;
    }
    frmPlay *output = nullptr;
    const auto at = [&](double fx, double fy, QRgb c) {
        return near(pixel(output, fx, fy), qRed(c), qGreen(c), qBlue(c));
    };

    output = startLive();
    ASSERT_NE(output, nullptr) << said();
    // Each input's keyed bar shows its background; the bar keyed below it shows the input's own
    // colour, so the input covers the ones under it.
    for (int n = 1; n <= 4; ++n) {
        const Extra &e = extras[n - 1];
        if (n > 1)
            platform::windows::call(QStringLiteral("frmPlay"), QStringLiteral("ShowTVNo%1").arg(n));
        const Extra &under = extras[std::max(n - 2, 0)];
        const auto shown = [&] {
            return at(e.keyBar, 0.3, e.background)
                && (n == 1 || at(under.keyBar, 0.3, qRgb(under.keyR, under.keyG, under.keyB)));
        };
        EXPECT_TRUE(waitFor(shown))
            << "input " << n << ": " << std::hex << pixel(output, e.keyBar, 0.3) << " "
            << pixel(output, under.keyBar, 0.3) << "\n"
            << said();
    }
    EXPECT_EQ(CaptureDeviceInUse, (std::array<int16_t, 10> { 1, 1, 1 }));

    // The box in the lower right; at its yellow bar the frame shows input 4's grey background.
    s.WLIVELEFT = 360;
    s.WLIVETOP = 200;
    s.WLIVEWIDTH = 352;
    s.WLIVEHEIGHT = 288;
    const double boxY = (200 + 288 * 0.3) / 576;
    const double boxYellow = (360 + 352 * 1.5 / 7) / 720;
    const double boxWhite = (360 + 352 * 0.5 / 7) / 720;
    const double leftOfBox = 350.0 / 720; // input 4's green bar
    ASSERT_TRUE(at(boxYellow, boxY, extras[3].background));
    output->live().StartPIP();
    EXPECT_EQ(output->live().PIPIsRrunning(), 0);
    EXPECT_TRUE(waitFor([&] {
        return output->live().PIPIsRrunning() == 1 && at(boxYellow, boxY, qRgb(255, 255, 0))
            && at(boxWhite, boxY, qRgb(255, 255, 255));
    })) << std::hex
        << pixel(output, boxYellow, boxY) << "\n"
        << said();
    EXPECT_TRUE(at(leftOfBox, boxY, qRgb(0, 255, 0)));

    output->live().HidePIP();
    EXPECT_TRUE(waitFor([&] {
        return output->live().PIPIsRrunning() == 0 && !output->Pexor1->layerGraph(11)
            && at(boxYellow, boxY, extras[3].background);
    })) << std::hex
        << pixel(output, boxYellow, boxY) << "\n"
        << said();
}

// The console's chroma panel lays live input 1's background on its layer and keys the input's
// layer on the colour and tolerance it shows, its reset takes the key off, and the return from
// live hides the live layers, all on the output's real player.
TEST_F(LiveSession, TheConsolesChromaPanelLaysAndKeysTheLiveLayersAndBackFromLiveHidesThem)
{
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    SettingsStore &s = store();
    useTestCamera(s);
    makePicture("C:\\Clips\\orange.bmp", qRgb(255, 128, 0));
    frmPlay *output = startLive();
    ASSERT_NE(output, nullptr) << said();
    auto *working = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(working, nullptr);
    auto *console = dynamic_cast<SessionConsole *>(working->console());
    ASSERT_NE(console, nullptr);
    ChromaKeying &chroma = console->chroma();
    pexorin::Compositor &compositor = output->Pexor1->compositor();
    const auto key = [&] {
        const pexorin::BitmapSlot &live = compositor.bitmapSlot(3);
        return std::pair { live.KeyLow.load(), live.KeyHigh.load() };
    };

    chroma.lblBackImage->setText(QStringLiteral("C:\\Clips\\orange.bmp"));
    chroma.HScroll1->setValue(60);
    platform::setBackColor(chroma.Picture23, colourNumber(255, 255, 0));
    ASSERT_TRUE(chroma.Command56->isEnabled());
    chroma.Command56->click();
    {
        std::lock_guard guard(compositor.frameLock());
        EXPECT_EQ(
            compositor.bitmapSlot(2).picture.size(), QSize(int(s.FrameWidth), int(s.FrameHeight)));
    }
    // Yellow, 60 either side of each channel, as the frame's 0x00RRGGBB.
    EXPECT_EQ(key(), std::pair(0xc3c300, 0xffff3c));
    EXPECT_TRUE(waitFor([&] { return near(pixel(output, 1.5 / 7, 0.3), 255, 128, 0); }))
        << std::hex << pixel(output, 1.5 / 7, 0.3) << "\n"
        << said();

    chroma.Command57->click();
    EXPECT_TRUE(pexorin::blend::rangeKeysNothing(key().first, key().second));

    platform::windows::call(
        QStringLiteral("frmMovieData"), QStringLiteral("cmdStartPlaylist_Click"));
    std::lock_guard guard(compositor.frameLock());
    for (int layer = 1; layer <= 10; ++layer)
        EXPECT_EQ(compositor.bitmapSlot(layer).Alpha, 0) << layer;
}

// A run of one advertisement plays on the video-over-live layer above the running capture, and
// its own end brings the capture, the overlays and the clock back. In a run of two the first's
// end opens the second in the main player, and the capture is reopened after it.
TEST_F(LiveSession, AdvertisementsOverLiveEndByThemselvesAndTheCaptureReturns)
{
    platform::FakeClock clock(QDateTime(QDate::currentDate(), QTime(10, 29, 58)));
    platform::ScopedClock useClock(&clock);
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    SettingsStore &s = store();
    s.InCardNo = 1; // the capture card; its first input is red
    s.InputNo = 0;
    s.AudioCardNo = -1;
    makeClip(s.AdPath + "\\MAGENTA.AVI", media_fixtures::Media::Avi, 0xff00ff, 3);
    makeClip(s.AdPath + "\\GREEN.AVI", media_fixtures::Media::Avi, 0x00ff00, 3);
    QList<LiveAdRecord> rows(3);
    rows[0].Time = QStringLiteral("1030");
    rows[0].File = QStringLiteral("MAGENTA.AVI");
    rows[1].Time = QStringLiteral("1031");
    rows[1].File = QStringLiteral("MAGENTA.AVI");
    rows[2].Time = QStringLiteral("1031");
    rows[2].File = QStringLiteral("GREEN.AVI");
    ASSERT_TRUE(writeRecordList(liveAdListPath(), rows));

    frmPlay *output = startLive();
    ASSERT_NE(output, nullptr) << said();
    Pexor &player = *output->Pexor1;
    AdsOverLive &ads = output->live().ads;
    const auto liveOnAir
        = [&] { return dynamic_cast<pexorin::LiveGraph *>(player.currentGraph()) != nullptr; };
    const auto shows = [&](int r, int g, int b) {
        return near(pixel(output, 0.5, 0.5), r, g, b) && near(pixel(output, 0.05, 0.05), r, g, b);
    };
    const auto captureBack = [&] {
        return ads.LiveListAdPlaying == 0 && s.AdOverLivePlaying == 0 && s.ControlsHidden == 0
            && ads.tmrAds4Live.isActive() && liveOnAir() && !player.layerGraph(11)
            && shows(255, 0, 0);
    };
    ASSERT_TRUE(waitFor([&] { return shows(255, 0, 0); })) << said();
    ASSERT_TRUE(ads.tmrAds4Live.isActive());

    clock.advanceSecs(2); // 10:30:00
    ASSERT_TRUE(waitFor([&] { return ads.LiveListAdPlaying == 1; }, 5000)) << said();
    EXPECT_EQ(s.ControlsHidden, 1);
    EXPECT_FALSE(ads.tmrAds4Live.isActive());
    const auto overLive
        = [&] { return shows(255, 0, 255) && player.layerGraph(11) != nullptr && liveOnAir(); };
    EXPECT_TRUE(waitFor(overLive)) << std::hex << pixel(output, 0.5, 0.5) << "\n" << said();
    EXPECT_TRUE(waitFor(captureBack)) << std::hex << pixel(output, 0.5, 0.5) << "\n" << said();

    clock.advanceSecs(60); // 10:31:00
    ASSERT_TRUE(waitFor([&] { return ads.LiveListAdPlaying == 1; }, 5000)) << said();
    EXPECT_EQ(ads.lstAds4Live, QStringList { "GREEN.AVI" });
    EXPECT_TRUE(waitFor(overLive)) << said();
    EXPECT_TRUE(waitFor([&] {
        return shows(0, 255, 0) && !liveOnAir() && ads.LiveListAdPlaying == 1;
    })) << std::hex
        << pixel(output, 0.5, 0.5) << "\n"
        << said();
    EXPECT_TRUE(waitFor(captureBack)) << std::hex << pixel(output, 0.5, 0.5) << "\n" << said();
    EXPECT_TRUE(ads.lstAds4Live.isEmpty());
}

// Input 1 as a network stream served from this computer.
TEST_F(LiveSession, AStreamAsInputOneIsOpenedAndShown)
{
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    makeClip("C:\\Clips\\stream.ts", media_fixtures::Media::MpegTs, 0x0000ff, 20);
    testing_support::HttpFileServer server(root.native("C:\\Clips\\stream.ts"));
    ASSERT_TRUE(server.listening());
    SettingsStore &s = store();
    s.UseIPLive = 1;
    s.IPAddress1 = server.url("stream.ts");

    frmPlay *output = startLive();
    ASSERT_NE(output, nullptr) << said();
    EXPECT_GT(server.requests(), 0);
    EXPECT_TRUE(waitFor([&] { return near(pixel(output, 0.5, 0.5), 0, 0, 255); }, 20000))
        << std::hex << pixel(output, 0.5, 0.5) << "\n"
        << said();
    EXPECT_EQ(CaptureDeviceInUse, (std::array<int16_t, 10> {}));
}
