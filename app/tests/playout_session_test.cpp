// A playlist session on the real player, in this process: start-up on a fresh root with the
// direct start set, the working window's Start Play, the output window's load and play loop.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "core/day_schedule_record.h"
#include "core/frmYesNo.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/product.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/capture_control.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/up_down.h"
#include "playlist/working_window_frame.h"
#include "playout/frmPlay.h"
#include "playout/operator_keys.h"
#include "playout/playout.h"
#include "playout/telephone_control.h"
#include "schedule/frmMonitor.h"
#include "schedule/on_air_panels.h"
#include "schedule/session_console.h"
#include "schedule/timebased_engine.h"
#include "schedule/video_squeeze.h"
#include "testing/message_capture.h"
#include "testing/sanitized.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

using testing_support::waitFor;

constexpr int WaitMs = 60000;

class PlayoutSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareDirectStart(root);
    }

    void TearDown() override
    {
        for (const char *name : {"frmPlay", "frmMovieData"})
            platform::windows::unload(QString::fromLatin1(name));
        m_main.reset();
        ::setpriority(PRIO_PROCESS, 0, m_nice);
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    // Solid clips, so the output shows which one is on air.
    void makeClips(const QList<std::pair<QString, int32_t>> &clips, double seconds)
    {
        QList<PlaylistRecord> rows;
        for (const auto &[name, colour] : clips) {
            media_fixtures::Clip clip;
            clip.seconds = seconds;
            clip.colour = colour;
            QString error;
            ASSERT_TRUE(media_fixtures::makeMedia(root.native("C:\\Clips\\" + name),
                                                  media_fixtures::Media::Avi, clip, &error))
                << error.toStdString();
            PlaylistRecord row;
            row.File = name;
            row.CAT = 1;
            row.Duration = int16_t(seconds);
            row.Time = QStringLiteral("17/12/2026 10:00:00");
            rows << row;
        }
        ASSERT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));
    }

    frmPlay *startSession()
    {
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        EXPECT_TRUE(m_main->tmrDirectStart->isActive());
        m_main->tmrDirectStart_Timer();
        return qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    }

    int rowsLeft() const
    {
        QList<PlaylistRecord> rows;
        readPlaylistFile("C:\\Keldra3\\PlayList.Ref", rows);
        return int(rows.size());
    }

    QString playLog(const QDate &day = QDate::currentDate()) const
    {
        return QString::fromLatin1(root.readFile(
            "C:\\Keldra3\\PlayLogs\\" + platform::formatDDMMMYYYY(day) + ".txt"));
    }

    static QRgb centre(frmPlay *output)
    {
        output->Pexor1->compositor().keepFrames(true);
        const QImage frame = output->Pexor1->compositor().lastFrame();
        return frame.isNull() ? 0 : frame.pixel(frame.width() / 2, frame.height() / 2);
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

    std::unique_ptr<frmMain> m_main;

private:
    const QString m_product = platform::productName();
    const int m_nice = ::getpriority(PRIO_PROCESS, 0);
};

bool near(QRgb pixel, int r, int g, int b)
{
    return std::abs(qRed(pixel) - r) < 40 && std::abs(qGreen(pixel) - g) < 40
           && std::abs(qBlue(pixel) - b) < 40;
}

} // namespace

TEST_F(PlayoutSession, ThreeClipsPlayInOrderAndTheListEnds)
{
    makeClips({{"RED.AVI", 0xff0000}, {"GREEN.AVI", 0x00ff00}, {"BLUE.AVI", 0x0000ff}}, 2);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    EXPECT_EQ(store().OutputWindowRunning, 1);
    EXPECT_TRUE(playLog().contains(" \r\nSESSION PLAY LOG\r\n" + QString(58, '-')));

    // During the second item the composed frame shows its clip.
    ASSERT_TRUE(waitFor([&] { return rowsLeft() == 2; }, WaitMs))
        << messages.all().join('\n').toStdString();
    EXPECT_TRUE(waitFor([&] { return near(centre(output), 0, 255, 0); }, 10000))
        << std::hex << centre(output);

    ASSERT_TRUE(waitFor([&] { return rowsLeft() == 0; }, WaitMs));
    // The end of the list: no banner, no live input; the scroll start counts as done.
    EXPECT_TRUE(
        waitFor([&] { return output->playout().state.onAir == OnAirKind::ListEnded; }, WaitMs));
    EXPECT_EQ(output->playout().state.ScrollStartDone, -1);
    const QString log = playLog();
    for (const char *name : {"RED.AVI", "GREEN.AVI", "BLUE.AVI"})
        EXPECT_EQ(log.count(QStringLiteral("  -  %1 - ").arg(name)), 1) << qPrintable(log);
    EXPECT_LT(log.indexOf("RED.AVI"), log.indexOf("GREEN.AVI"));
    EXPECT_LT(log.indexOf("GREEN.AVI"), log.indexOf("BLUE.AVI"));
}

// How a station runs: a long list of short items played straight through, no mark-outs, so
// every item ends at its end of stream.
TEST_F(PlayoutSession, FortyOneSecondClipsPlayToTheEndWithDescriptorsAndMemoryFlat)
{
    constexpr int Items = 40;
    QString error;
    ASSERT_TRUE(writeCopiedClipList(root, QStringLiteral("CLIP"), Items, 1, -1, &error))
        << error.toStdString();

    const QDate startDay = QDate::currentDate();
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return rowsLeft() <= Items - 5; }, WaitMs));
    const int descriptors = media_fixtures::openDescriptors();
    const int64_t resident = media_fixtures::residentBytes();

    ASSERT_TRUE(waitFor([&] { return rowsLeft() == 0; }, 180000))
        << rowsLeft() << " items left\n" << messages.all().join('\n').toStdString();
    EXPECT_TRUE(
        waitFor([&] { return output->playout().state.onAir == OnAirKind::ListEnded; }, WaitMs));
    EXPECT_LE(media_fixtures::openDescriptors(), descriptors + 2);
    // Memory flat too: a picture kept per item (2 MB blocks) would add over 60 MB.
    if (!testing_support::addressSanitized) {
        EXPECT_LE(media_fixtures::residentBytes(), resident + (32 << 20));
    }

    // A run across midnight writes two day logs.
    QString log = playLog(startDay);
    if (startDay != QDate::currentDate())
        log += playLog(QDate::currentDate());
    for (int i = 0; i < Items; ++i) {
        const QString name = copiedClipName(QStringLiteral("CLIP"), i);
        EXPECT_EQ(log.count(QStringLiteral("  -  %1 - ").arg(name)), 1) << qPrintable(name);
    }
}

TEST_F(PlayoutSession, NextKeySkipsAnItemAndStopKeyEndsTheSession)
{
    makeClips({{"RED.AVI", 0xff0000}, {"GREEN.AVI", 0x00ff00}, {"BLUE.AVI", 0x0000ff}}, 20);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(waitFor([&] { return near(centre(output), 255, 0, 0); }, 20000));
    output->keys().Form_KeyDown(119, 0); // F8
    EXPECT_EQ(rowsLeft(), 2);
    EXPECT_TRUE(waitFor([&] { return near(centre(output), 0, 255, 0); }, 20000));

    QPointer<frmPlay> watch(output);
    output->keys().Form_KeyDown(88, 0); // X
    EXPECT_TRUE(waitFor([&] { return watch.isNull(); }, 10000));
    EXPECT_EQ(store().OutputWindowRunning, 0);
    const QString log = playLog();
    EXPECT_TRUE(log.contains("SESSION OVER AT ")) << qPrintable(log);
    EXPECT_TRUE(log.endsWith("  \r\n"));
    // The rows not yet played stay for the next session.
    EXPECT_EQ(rowsLeft(), 2);
}

// Ways out of a session besides Stop: the output window closed from outside (its close box or
// Alt+F4 send it a close event) ends the session as Stop does, and the main menu's Exit answered
// Yes closes it; either way the play log gets its footer.
TEST_F(PlayoutSession, ClosingTheOutputOrExitingEndsTheSessionWithTheLogsFooter)
{
    struct Way {
        const char *name;
        std::function<void(frmPlay *, frmMain *)> leave;
        bool programEnds;
    };
    // The program's end counted, never done, and put back however the test ends.
    struct QuitCount {
        QuitCount() { frmMain::setQuitStep([this] { ++count; }); }
        ~QuitCount() { frmMain::setQuitStep(nullptr); }
        int count = 0;
    } quits;
    const Way ways[] = {
        { "close event", [](frmPlay *output, frmMain *) { output->close(); }, false },
        { "Exit", [](frmPlay *, frmMain *menu) { menu->GA1(6); }, true },
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        root.writeFile("C:\\Keldra3\\PlayLogs\\" + platform::formatDDMMMYYYY(QDate::currentDate())
                + ".txt",
            {});
        makeClips({ { "RED.AVI", 0xff0000 }, { "GREEN.AVI", 0x00ff00 } }, 20);
        quits.count = 0;
        frmPlay *output = startSession();
        ASSERT_NE(output, nullptr);
        ASSERT_TRUE(waitFor([&] { return playLog().contains("RED.AVI"); }, WaitMs));
        auto *console = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
        ASSERT_NE(console, nullptr);
        ASSERT_TRUE(console->cmdStopSession->isEnabled());

        QPointer<frmPlay> watch(output);
        way.leave(output, m_main.get());
        EXPECT_TRUE(waitFor([&] { return watch.isNull(); }, 10000));
        EXPECT_EQ(store().OutputWindowRunning, 0);
        EXPECT_EQ(quits.count, way.programEnds ? 1 : 0);
        const QString log = playLog();
        EXPECT_TRUE(log.contains("SESSION OVER AT ")) << qPrintable(log);
        EXPECT_TRUE(log.endsWith("  \r\n"));
        if (!way.programEnds) {
            // The console is back to editing, as after Stop.
            EXPECT_EQ(store().SessionStopped, 1);
            EXPECT_FALSE(console->cmdStopSession->isEnabled());
            EXPECT_TRUE(console->cmdExit->isEnabled());
        }
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Telephone remote control on the socket line, the simulator calling from its own process.
namespace {

int callLine(const QString &socket, const QString &digits, const QString &holdSeconds)
{
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedChannels);
    sim.start(KELVANE_LINESIM, {"--hold", holdSeconds, "--gap", "100", socket, digits});
    if (!sim.waitForStarted())
        return -1;
    // The program answers on this thread: keep its events running while the call lasts.
    if (!waitFor([&] { return sim.state() == QProcess::NotRunning; }, 60000))
        return -1;
    return sim.exitStatus() == QProcess::NormalExit ? sim.exitCode() : -1;
}

} // namespace

TEST_F(PlayoutSession, ACallerWithTheCodeSkipsToTheNextItemAndAWrongCodeIsDropped)
{
    root.writeFile("C:\\Keldra3\\keldra.ini",
                   "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n"
                   "ShowCrawlers=0\r\nSecretPhoneCode=0012345\r\n");
    makeClips({{"RED.AVI", 0xff0000}, {"GREEN.AVI", 0x00ff00}}, 30);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return playLog().contains("RED.AVI"); }, WaitMs));

    const QString socket = root.native("C:\\Keldra3\\line0.sock");
    EXPECT_EQ(callLine(socket, "", "0"), 2); // nobody listens before key C
    output->keys().Form_KeyDown(67, 0);
    ASSERT_TRUE(output->telephone().LineOpen());

    EXPECT_EQ(callLine(socket, "7654321", "5"), 3); // dropped at the seventh digit
    EXPECT_FALSE(playLog().contains("GREEN.AVI"));
    EXPECT_EQ(rowsLeft(), 2);

    // The next call is answered; command 66 starts the next item and the call stays up.
    EXPECT_EQ(callLine(socket, "001234566", "2"), 0);
    EXPECT_TRUE(waitFor([&] { return playLog().contains("GREEN.AVI"); }, WaitMs))
        << qPrintable(playLog());
    EXPECT_EQ(rowsLeft(), 1);
    EXPECT_TRUE(output->telephone().LineOpen());
}

// Time-based playout on the real player: a movie list at a slot, a break a few seconds later
// that parks it, and the list back at the item the break interrupted. The schedule clock is
// ticked by hand on a fake clock; the player runs in real time.
TEST_F(PlayoutSession, TimeBasedBreakParksTheListWhichResumesAtItsItem)
{
    root.writeFile("C:\\Keldra3\\keldra.ini",
        "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=1\r\n");
    const QList<std::pair<QString, int32_t>> clips
        = { { "RED.AVI", 0xff0000 }, { "GREEN.AVI", 0x00ff00 }, { "SPOT.AVI", 0xffff00 } };
    makeClips(clips, 3);
    const auto list = [&](const QString &path, const QStringList &names) {
        QList<PlaylistRecord> rows;
        for (const QString &name : names) {
            PlaylistRecord row;
            row.File = name;
            row.CAT = 1;
            row.Duration = 3;
            rows << row;
        }
        QDir().mkpath(QFileInfo(root.native(path)).absolutePath());
        ASSERT_TRUE(writePlaylistFile(path, rows));
    };
    list("C:\\Keldra3\\playlists\\movies\\Film.ref", { "RED.AVI", "GREEN.AVI" });
    list("C:\\Keldra3\\playlists\\ads\\Spots.ref", { "SPOT.AVI" });
    ASSERT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", {}));
    // Slot texts are compared as times: the break's record may name any second.
    const QDate today = QDate::currentDate();
    QList<DayScheduleRecord> day;
    for (int k = 0; k < 289; ++k) {
        DayScheduleRecord r;
        r.SlotTime = QTime(0, 0).addSecs(std::min(k, 287) * 300).toString("HH:mm:ss");
        day << r;
    }
    day[121].MovieTrack = "Film.ref";
    day[121].MovDur = 6;
    day[122].SlotTime = "10:05:04";
    day[122].AdTrack = "Spots.ref";
    day[122].AdDurn = 3;
    QDir().mkpath(root.native("C:\\Keldra3\\playlists"));
    ASSERT_TRUE(writeRecordList(
        "C:\\Keldra3\\playlists\\MV-" + today.toString("dd-MM-yyyy") + ".ref", day));

    platform::FakeClock clock(QDateTime(today, QTime(10, 4, 58)));
    platform::ScopedClock useClock(&clock);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    w->tmrTimebasedPlayout->stop();
    const auto tick = [&] {
        clock.advanceSecs(1);
        SessionConsole::of(*w).engine().tmrTimebasedPlayout_Timer();
    };
    tick();
    tick(); // 10:05:00
    ASSERT_TRUE(waitFor([&] { return near(centre(output), 255, 0, 0); }, 20000))
        << messages.all().join('\n').toStdString();
    // Into the second item, then the break.
    ASSERT_TRUE(waitFor([&] { return rowsLeft() == 1 && store().PlayPoint >= 1; }, 20000));
    for (int i = 0; i < 4; ++i)
        tick(); // 10:05:04
    EXPECT_TRUE(waitFor([&] { return near(centre(output), 255, 255, 0); }, 20000));
    // The break ends; the list is back at its second item.
    EXPECT_TRUE(waitFor([&] { return near(centre(output), 0, 255, 0); }, 20000));
    ASSERT_TRUE(waitFor([&] { return playLog().count("GREEN.AVI") == 2; }, 20000));
    const QString log = playLog();
    EXPECT_EQ(log.count("RED.AVI"), 1) << qPrintable(log);
    EXPECT_EQ(log.count("SPOT.AVI"), 1) << qPrintable(log);
    EXPECT_LT(log.indexOf("SPOT.AVI"), log.lastIndexOf("GREEN.AVI"));
    const QString switches = QString::fromLatin1(
        root.readFile("C:\\Keldra3\\PlayLogs\\" + platform::formatDDMMMYYYY(today) + ".lvr"));
    EXPECT_EQ(switches.count("LV - "), 2) << qPrintable(switches);
}

// The console's squeeze on the real output: the banner around the squeezed rectangle; the restore
// brings the full frame back. The monitor copies the output and its bars follow the clip's tone.
TEST_F(PlayoutSession, SqueezeLaysTheBannerRestoreBringsTheFrameBackAndTheMonitorFollows)
{
    root.writeFile("C:\\Keldra3\\keldra.ini",
                   "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n"
                   "VVLEFT=100\r\nVVTOP=50\r\nVVWIDTH=600\r\nVVHEIGHT=450\r\n");
    // Blue with a pure red middle, lossless so the tight key holds.
    QImage banner(1280, 720, QImage::Format_RGB32);
    banner.fill(QColor(0, 0, 255));
    QPainter(&banner).fillRect(QRect(100, 50, 600, 450), QColor(255, 0, 0));
    root.writeFile("C:\\Keldra3\\verticalads\\band.bmp", QByteArray());
    ASSERT_TRUE(banner.save(root.native("C:\\Keldra3\\verticalads\\band.bmp"), "BMP"));
    makeClips({{"GREEN.AVI", 0x00ff00}}, 60);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return near(centre(output), 0, 255, 0); }, WaitMs));
    ASSERT_EQ(store().FrameWidth, 1280);

    const auto pixel = [output](int x, int y) {
        const QImage frame = output->Pexor1->compositor().lastFrame();
        return frame.isNull() ? QRgb(0)
                              : frame.pixel(x * frame.width() / 1280, y * frame.height() / 720);
    };
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    VideoSqueeze &squeeze = static_cast<SessionConsole *>(w->console())->panels().squeeze();
    ASSERT_TRUE(squeeze.ContractVideo());
    ASSERT_TRUE(waitFor([&] { return !squeeze.animating(); }, WaitMs));
    // The banner lies around the squeezed rectangle and the video shows through its red middle.
    EXPECT_TRUE(waitFor([&] {
        return near(pixel(20, 20), 0, 0, 255) && near(pixel(1000, 600), 0, 0, 255)
               && near(pixel(400, 275), 0, 255, 0) && near(pixel(110, 60), 0, 255, 0)
               && near(pixel(690, 490), 0, 255, 0);
    }, 10000)) << std::hex << pixel(20, 20) << ' ' << pixel(1000, 600) << ' ' << pixel(400, 275)
               << ' ' << pixel(110, 60) << ' ' << pixel(690, 490);

    squeeze.ExpandVideo();
    ASSERT_TRUE(waitFor([&] { return !squeeze.animating(); }, WaitMs));
    EXPECT_TRUE(waitFor([&] {
        return near(pixel(20, 20), 0, 255, 0) && near(pixel(1000, 600), 0, 255, 0);
    }, 10000)) << std::hex << pixel(20, 20) << ' ' << pixel(1000, 600);

    frmMonitor *monitor = frmMonitor::ShowFromConsole();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(waitFor([&] {
        const QImage copy = monitor->Picture1->grab().toImage();
        return near(copy.pixel(copy.width() / 2, copy.height() / 2), 0, 255, 0);
    }, 10000));
    EXPECT_TRUE(monitor->Timer1->isActive());
    EXPECT_TRUE(waitFor([&] { return monitor->picVUBARDL[0]->height() < monitor->MeterHeight; }, 10000));
    platform::windows::unload("frmMonitor");
}

// An advertisement that starts while the video is squeezed takes the whole frame: the banner
// comes off with the squeeze.
TEST_F(PlayoutSession, AnAdvertisementStartingInASqueezedVideoTakesTheBannerOff)
{
    root.writeFile("C:\\Keldra3\\keldra.ini",
                   "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n"
                   "VVLEFT=100\r\nVVTOP=50\r\nVVWIDTH=600\r\nVVHEIGHT=450\r\n");
    root.writeFile("C:\\Kelvane\\keldra.ini",
                   "[General]\r\nVideoPath1=C:\\Clips\r\nAdPath=C:\\Clips\r\n");
    QImage banner(1280, 720, QImage::Format_RGB32);
    banner.fill(QColor(0, 0, 255));
    root.writeFile("C:\\Keldra3\\verticalads\\band.bmp", QByteArray());
    ASSERT_TRUE(banner.save(root.native("C:\\Keldra3\\verticalads\\band.bmp"), "BMP"));
    makeClips({{"GREEN.AVI", 0x00ff00}, {"SPOT.AVI", 0xffff00}}, 5);
    QList<PlaylistRecord> rows;
    readPlaylistFile("C:\\Keldra3\\PlayList.Ref", rows);
    rows[1].CAT = PlaylistCategory::Ads;
    ASSERT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return near(centre(output), 0, 255, 0); }, WaitMs));

    const auto corner = [output] {
        const QImage frame = output->Pexor1->compositor().lastFrame();
        return frame.isNull() ? QRgb(0) : frame.pixel(frame.width() / 64, frame.height() / 36);
    };
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    VideoSqueeze &squeeze = static_cast<SessionConsole *>(w->console())->panels().squeeze();
    ASSERT_TRUE(squeeze.ContractVideo());
    ASSERT_TRUE(waitFor([&] { return !squeeze.animating(); }, WaitMs));
    ASSERT_TRUE(waitFor([&] { return near(corner(), 0, 0, 255); }, 10000))
        << std::hex << corner();
    EXPECT_TRUE(waitFor([&] { return near(centre(output), 255, 255, 0); }, WaitMs))
        << messages.all().join('\n').toStdString();
    EXPECT_TRUE(waitFor([&] { return near(corner(), 255, 255, 0); }, 10000))
        << std::hex << corner();
}

// Record on the real output: the console's button records the output to drive C, and the file
// holds DV video and MPEG sound.
TEST_F(PlayoutSession, RecordWritesDemoAviWithDvVideoAndMpegSound)
{
    makeClips({{"GREEN.AVI", 0x00ff00}}, 60);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return near(centre(output), 0, 255, 0); }, WaitMs));
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    static_cast<SessionConsole *>(w->console())->panels().cmdRecord_Click();
    EXPECT_FALSE(messages.all().join('\n').contains("could not be started"))
        << messages.all().join('\n').toStdString();
    const pexorin::CaptureControl *capture = output->Pexor1->captureControl();
    ASSERT_TRUE(capture && capture->branch);
    ASSERT_TRUE(waitFor([&] { return capture->branch->framesIn() >= 50; }, 30000));
    // The console has no stop: the recording is finished whole when the output window goes.
    const QPointer<frmPlay> gone(output);
    platform::windows::unload(QStringLiteral("frmPlay"));
    ASSERT_TRUE(waitFor([&] { return gone.isNull(); }, WaitMs));

    const QString file = root.native("C:\\Demo.avi");
    ASSERT_TRUE(QFileInfo(file).size() > 0) << qPrintable(file);
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), {file});
    ASSERT_TRUE(discoverer.waitForFinished(60000));
    const QString found = QString::fromUtf8(discoverer.readAllStandardOutput());
    EXPECT_EQ(discoverer.exitCode(), 0) << qPrintable(found);
    EXPECT_TRUE(found.contains(QRegularExpression(QStringLiteral("video #\\d+: .*\\(DV\\)"))))
        << qPrintable(found);
    EXPECT_TRUE(found.contains(QRegularExpression(QStringLiteral("audio #\\d+: MPEG"))))
        << qPrintable(found);
    // A 25-frame station records PAL DV, the whole frame in it.
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), { QStringLiteral("-v"), file });
    ASSERT_TRUE(discoverer.waitForFinished(60000));
    const QString detail = QString::fromUtf8(discoverer.readAllStandardOutput());
    for (const char *line : { "Width: 720\n", "Height: 576\n", "Frame rate: 25/1\n" })
        EXPECT_TRUE(detail.contains(QLatin1String(line))) << line << qPrintable(detail);
}

// The working window's console on the real player: each item goes into the configured
// rectangle, Stop takes the session tabs out of use, and Exit during the session only hides.
TEST_F(PlayoutSession, ItemsPlayInTheConfiguredRectangleAndStopClosesTheSessionTabs)
{
    root.writeFile("C:\\Keldra3\\keldra.ini",
        "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n"
        "MOVIELEFT=640\r\nMOVIETOP=0\r\nMOVIEWIDTH=640\r\nMOVIEHEIGHT=360\r\n");
    makeClips({ { "RED.AVI", 0xff0000 } }, 4);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->SSTab2->isTabEnabled(2));
    const auto pixelAt = [&](double x, double y) {
        output->Pexor1->compositor().keepFrames(true);
        const QImage frame = output->Pexor1->compositor().lastFrame();
        return frame.isNull() ? QRgb(0)
                              : frame.pixel(int(x * frame.width()), int(y * frame.height()));
    };
    // The top right quarter shows the clip, the rest of the frame is black.
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(0.75, 0.25), 255, 0, 0); }, 20000))
        << std::hex << pixelAt(0.75, 0.25);
    EXPECT_TRUE(near(pixelAt(0.25, 0.25), 0, 0, 0)) << std::hex << pixelAt(0.25, 0.25);
    EXPECT_TRUE(near(pixelAt(0.75, 0.75), 0, 0, 0)) << std::hex << pixelAt(0.75, 0.75);

    w->ListChanged = false;
    w->frame().cmdExit_Click();
    EXPECT_TRUE(platform::windows::isLoaded("frmMovieData"));
    EXPECT_FALSE(w->isVisible());
    SessionConsole::of(*w).cmdStopSession_Click();
    EXPECT_FALSE(w->SSTab2->isTabEnabled(2));
    EXPECT_FALSE(w->SSTab2->isTabEnabled(3));
}

// A session stopped in the middle of an item leaves its resume point: the next Start Play resumes
// that item there and the console says so. A list the operator clears and builds again plays from
// its top, also with the same item first again.
TEST_F(PlayoutSession, AStoppedItemResumesButAClearedAndRebuiltListPlaysFromItsTop)
{
    makeClips({ { "RED.AVI", 0xff0000 }, { "GREEN.AVI", 0x00ff00 } }, 30);
    // Rows with their mark-out, as the working window adds them: the point applies below it.
    QList<PlaylistRecord> rows;
    ASSERT_TRUE(readPlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));
    for (PlaylistRecord &row : rows)
        row.To = row.Duration + 1;
    ASSERT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    const auto stop = [&] {
        QPointer<frmPlay> watch(output);
        QTest::keyClick(output, Qt::Key_X);
        return waitFor([&] { return watch.isNull(); }, WaitMs);
    };
    // The next session's output, once its first item plays: where it started.
    const auto startPlay = [&] {
        w->cmdStartPlaylist->click();
        output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        if (!output || !waitFor([&] { return output->Pexor1->Position() > 0; }, WaitMs))
            return -1.0;
        return output->Pexor1->Position();
    };
    const QString resumes = QStringLiteral("RED.AVI starts at 00:00:");
    ASSERT_TRUE(waitFor([&] { return near(centre(output), 255, 0, 0); }, WaitMs));
    ASSERT_TRUE(waitFor([&] { return store().PlayPoint >= 5; }, WaitMs));
    ASSERT_TRUE(stop());
    const int point = store().PlayPoint;
    ASSERT_GE(point, 5);
    EXPECT_EQ(platform::leadingNumber(QString::fromLatin1(root.readFile("C:\\Keldra3\\point.txt"))),
        point);

    // Start Play again: the item goes on where it stopped.
    const double resumed = startPlay();
    EXPECT_GE(resumed, point - 0.5);
    EXPECT_TRUE(w->lblOutputScreen->text().contains(resumes))
        << w->lblOutputScreen->text().toStdString();
    EXPECT_TRUE(waitFor([&] { return near(centre(output), 255, 0, 0); }, WaitMs));
    ASSERT_TRUE(stop());

    // Clear, the same clips added again from the media browser, Save, Start Play.
    w->cmdClear->click();
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    question->Command1->click();
    ASSERT_EQ(w->FlexG->rowCount(), 1);
    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    ASSERT_EQ(list->count(), 2);
    for (const char *name : { "RED.AVI", "GREEN.AVI" }) {
        const QList<QListWidgetItem *> found
            = list->findItems(QString::fromLatin1(name), Qt::MatchFixedString);
        ASSERT_EQ(found.size(), 1) << name;
        QSignalSpy opened(w->MediaBrowser1->PexorLoad, &Pexor::OpenComplete);
        const QRect item = list->visualItemRect(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        ASSERT_TRUE(opened.count() > 0 || opened.wait(WaitMs)) << name;
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->cmdAdd->isEnabled()) << name;
        w->cmdAdd->click();
    }
    w->cmdSave->click();
    ASSERT_EQ(rowsLeft(), 2);
    const double fromTop = startPlay();
    EXPECT_GE(fromTop, 0.0);
    EXPECT_LT(fromTop, 3.0) << "the last stop was at " << store().PlayPoint;
    EXPECT_FALSE(w->lblOutputScreen->text().contains(resumes))
        << w->lblOutputScreen->text().toStdString();
    EXPECT_TRUE(waitFor([&] { return near(centre(output), 255, 0, 0); }, WaitMs));
}

// The operator edits the list in the working window while its items change on air: inserts,
// deletions, moves and saves, spread over the item changes. The grid and the play loop keep one
// list, so every row plays once, in the order the edits leave: a deleted row never, an inserted
// one once, a played one never again. With the output on the first screen the grid keeps the
// played rows until it is saved; on the second it follows each change.
class RunningListEdits : public PlayoutSession {
protected:
    static constexpr int Items = 30;
    static constexpr int Edits = 100;

    void SetUp() override
    {
        PlayoutSession::SetUp();
        QString error;
        ASSERT_TRUE(writeCopiedClipList(root, QStringLiteral("CLIP"), Items, 1, -1, &error))
            << error.toStdString();
        const QString first = root.native("C:\\Clips\\" + copiedClipName("CLIP", 0));
        for (int i = 0; i < Edits / 4; ++i)
            ASSERT_TRUE(QFile::copy(first, root.native("C:\\Clips\\" + copiedClipName("INS", i))));
    }

    QString fileAt(int row) const { return grid_cells::text(w->FlexG, row, PlaylistColumn::File); }
    int rows() const { return grid_cells::itemRows(w->FlexG); }
    // The items the play log lists, in the order they went on air.
    QStringList played() const
    {
        QStringList names;
        static const QRegularExpression item(QStringLiteral("  -  ((?:CLIP|INS)\\d{3}\\.AVI) - "));
        for (auto m = item.globalMatch(playLog()); m.hasNext();)
            names << m.next().captured(1);
        return names;
    }

    // Edits in turn, a few between two item changes, each well behind the item on air; expected
    // follows each of them by name.
    void editDuringAir(QStringList &expected)
    {
        FileListBox *browser = w->MediaBrowser1->FileForTab[0];
        int inserted = 0;
        for (int edit = 0; edit < Edits; ++edit) {
            SCOPED_TRACE(testing::Message() << "edit " << edit);
            if (edit % 8 == 0) {
                const int seen = int(played().size());
                ASSERT_TRUE(waitFor([&] { return played().size() > seen; }, WaitMs))
                    << messages.all().join('\n').toStdString();
            }
            switch (edit % 4) {
            case 0: {
                const QString name = copiedClipName("INS", inserted++);
                const QList<QListWidgetItem *> found = browser->findItems(name, Qt::MatchFixedString);
                ASSERT_EQ(found.size(), 1) << qPrintable(name);
                QSignalSpy opened(w->MediaBrowser1->PexorLoad, &Pexor::OpenComplete);
                const QRect item = browser->visualItemRect(found[0]);
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, item.center());
                QTest::mouseDClick(browser->viewport(), Qt::LeftButton, {}, item.center());
                ASSERT_TRUE(opened.count() > 0 || opened.wait(WaitMs)) << qPrintable(name);
                QCoreApplication::processEvents();
                ASSERT_TRUE(w->cmdins->isEnabled());
                const int row = rows() - 3 - edit % 5;
                const QString before = fileAt(row);
                grid_cells::setCurrent(w->FlexG, row, PlaylistColumn::File);
                w->cmdins->click();
                // By name: a save also takes played rows off the grid's top.
                const QStringList files = gridFiles();
                ASSERT_EQ(files.indexOf(name) + 1, files.indexOf(before))
                    << qPrintable(files.join(' '));
                expected.insert(expected.indexOf(before), name);
                break;
            }
            case 1: {
                const int row = rows() - 1 - edit % 6;
                const QString name = fileAt(row);
                w->LabelFrom->setText(QString::number(row));
                w->LabelTo->setText(QString::number(row));
                w->Command9->click();
                ASSERT_FALSE(gridFiles().contains(name));
                expected.removeOne(name);
                break;
            }
            case 2: {
                const int row = rows() - 2 - edit % 4;
                const QString a = fileAt(row), b = fileAt(row + 1);
                grid_cells::setCurrent(w->FlexG, row, PlaylistColumn::File);
                w->UpDown4->downButton->click();
                ASSERT_EQ(gridFiles().indexOf(a), gridFiles().indexOf(b) + 1);
                expected.swapItemsAt(expected.indexOf(a), expected.indexOf(b));
                break;
            }
            case 3:
                w->cmdSave->click();
                break;
            }
        }
    }

    void playToTheEnd(frmPlay *output, const QStringList &expected)
    {
        ASSERT_TRUE(waitFor(
            [&] { return output->playout().state.onAir == OnAirKind::ListEnded; }, 120000))
            << played().size() << " played\n" << messages.all().join('\n').toStdString();
        EXPECT_EQ(played().join(' ').toStdString(), expected.join(' ').toStdString());
        QList<PlaylistRecord> left;
        ASSERT_TRUE(readPlaylistFile("C:\\Keldra3\\PlayList.Ref", left));
        EXPECT_TRUE(left.isEmpty());
    }

    QStringList gridFiles() const
    {
        QStringList files;
        for (int r = 1; r <= rows(); ++r)
            files << fileAt(r);
        return files;
    }

    frmMovieData *w = nullptr;
};

TEST_F(RunningListEdits, OnTheSecondScreen)
{
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(store().OutputOnSecondScreen, -1);
    QStringList expected;
    for (int i = 0; i < Items; ++i)
        expected << copiedClipName("CLIP", i);
    ASSERT_NO_FATAL_FAILURE(editDuringAir(expected));
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(output, expected));
}

TEST_F(RunningListEdits, OnTheFirstScreen)
{
    // Stopped and started again from the working window with "Play in First Output".
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    QPointer<frmPlay> watch(output);
    QTest::keyClick(output, Qt::Key_X);
    ASSERT_TRUE(waitFor([&] { return watch.isNull(); }, WaitMs));
    root.writeFile(
        "C:\\Keldra3\\PlayLogs\\" + platform::formatDDMMMYYYY(QDate::currentDate()) + ".txt", {});
    QStringList expected = gridFiles();
    ASSERT_FALSE(expected.isEmpty());
    w->Check1->setChecked(true);
    w->cmdStartPlaylist->click();
    output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_EQ(store().OutputOnSecondScreen, 0);
    ASSERT_NO_FATAL_FAILURE(editDuringAir(expected));
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(output, expected));
}
