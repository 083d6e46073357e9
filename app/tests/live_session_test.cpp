// A live session on the real player, in this process, with the fake capture devices: the
// working window's Start Live, the output window's live input 1 with its chroma background,
// advertisements over live at the fake clock's minute, and a network stream as input 1.
#include "core/capture_device_use.h"
#include "core/frmMain.h"
#include "core/live_ad_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/device_sources.h"
#include "player/tests/media_fixtures.h"
#include "playout/frmPlay.h"
#include "playout/live_inputs.h"
#include "testing/http_file_server.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using testing_support::waitFor;

class LiveSession : public ::testing::Test {
protected:
    void start(const char *product, const char *settingsFile, const QString &folder)
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        CaptureDeviceInUse.fill(0);
        pexorin::setDeviceSource(pexorin::FakeDeviceTable::builtIn());
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QString::fromLatin1(product));
        root.writeFile("C:\\Kelvane\\" + QString::fromLatin1(settingsFile),
            "[General]\r\nVideoPath1=C:\\Clips\r\n");
        root.writeFile(folder + "\\" + QString::fromLatin1(settingsFile),
            "[General]\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n");
        QDir().mkpath(root.native("C:\\Clips"));
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
    }

    frmPlay *startLive()
    {
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdStartLive_Click"));
        return qobject_cast<frmPlay *>(platform::windows::find(QStringLiteral("frmPlay")));
    }

    void TearDown() override
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        m_main.reset();
        pexorin::setDeviceSource(nullptr);
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    static QImage frameOf(frmPlay *output)
    {
        output->Pexor1->compositor().keepFrames(true);
        return output->Pexor1->compositor().lastFrame();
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
        QString error;
        QDir().mkpath(QFileInfo(root.native(storedPath)).absolutePath());
        ASSERT_TRUE(media_fixtures::makeMedia(root.native(storedPath), kind, clip, &error))
            << error.toStdString();
    }

    std::string said() const { return messages.all().join('\n').toStdString(); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    std::unique_ptr<frmMain> m_main;
    const QString m_product = platform::productName();
};

} // namespace

// The test camera's colour bars keyed on their yellow: the generated background shows in the
// yellow bar, the camera's picture everywhere else.
TEST_F(LiveSession, StartLiveShowsTheCameraKeyedOverItsChromaBackground)
{
    start("Quillor3", "qlvr.ini", "C:\\Quillor3");
    SettingsStore &s = store();
    QImage background(int(s.FrameWidth), int(s.FrameHeight), QImage::Format_RGB32);
    background.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(background.save(root.native("C:\\Clips\\keyback.bmp"), "BMP"));
    s.InCardNo = 0; // the test camera
    s.InputNo = 0;
    s.InWidth = 320;
    s.InHeight = 240;
    s.AudioCardNo = -1;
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

// Two advertisements due at one minute: the first goes on the video-over-live layer, the second
// replaces the programme picture in the main player, and at its end the capture card is back.
TEST_F(LiveSession, AdvertisementsAtTheirMinutePlayOverLiveAndTheCaptureReturns)
{
    platform::FakeClock clock(QDateTime(QDate::currentDate(), QTime(10, 29, 58)));
    platform::ScopedClock useClock(&clock);
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    SettingsStore &s = store();
    s.InCardNo = 1; // the capture card; its first input is red
    s.InputNo = 0;
    s.AudioCardNo = -1;
    // The first runs long enough to be ended by hand.
    makeClip(s.AdPath + "\\FIRST.AVI", media_fixtures::Media::Avi, 0xff00ff, 30);
    makeClip(s.AdPath + "\\GREEN.AVI", media_fixtures::Media::Avi, 0x00ff00, 2);
    QList<LiveAdRecord> rows(2);
    rows[0].Time = QStringLiteral("1030");
    rows[0].File = QStringLiteral("FIRST.AVI");
    rows[1].Time = QStringLiteral("1030");
    rows[1].File = QStringLiteral("GREEN.AVI");
    ASSERT_TRUE(writeRecordList(liveAdListPath(), rows));

    frmPlay *output = startLive();
    ASSERT_NE(output, nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(pixel(output, 0.5, 0.5), 255, 0, 0); })) << said();
    AdsOverLive &ads = output->live().ads;
    ASSERT_TRUE(ads.tmrAds4Live.isActive());

    clock.advanceSecs(2); // 10:30:00: the next tick queues both
    ASSERT_TRUE(waitFor([&] { return ads.LiveListAdPlaying == 1; }, 5000)) << said();
    EXPECT_EQ(ads.lstAds4Live, QStringList { "GREEN.AVI" });
    EXPECT_EQ(s.ControlsHidden, 1);
    EXPECT_FALSE(ads.tmrAds4Live.isActive());
    ASSERT_TRUE(waitFor([&] { return !ads.tmrJustAsecBeforeIstartAds.isActive(); }, 5000));

    // The first one's end, as the working window's Stop gives it.
    platform::windows::call(
        QStringLiteral("frmMovieData"), QStringLiteral("cmdStopVideoDuringLive_Click"));
    EXPECT_TRUE(waitFor([&] { return near(pixel(output, 0.5, 0.5), 0, 255, 0); }, 20000))
        << std::hex << pixel(output, 0.5, 0.5) << "\n"
        << said();
    EXPECT_TRUE(near(pixel(output, 0.05, 0.05), 0, 255, 0));

    // Its end: the player's Complete reaches the working window, the capture comes back with
    // the overlays and the clock.
    ASSERT_TRUE(waitFor([&] { return ads.LiveListAdPlaying == 0; }, 20000)) << said();
    EXPECT_TRUE(waitFor([&] { return near(pixel(output, 0.5, 0.5), 255, 0, 0); })) << said();
    EXPECT_TRUE(waitFor([&] { return s.ControlsHidden == 0; }, 5000));
    EXPECT_EQ(s.AdOverLivePlaying, 0);
    EXPECT_TRUE(ads.tmrAds4Live.isActive());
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
