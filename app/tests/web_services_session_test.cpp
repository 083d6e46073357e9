// The web service links and the channel-logo control in the real program, in this process:
// a session on the real player streams to an RTMP server the streaming login names, the main
// menu's support link reaches the desktop's opener, and the output window carries Chanlive.
#include "app/frmMain.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "logo-control/Chanlogo.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playlist/frmMovieData.h"
#include "playout/frmPlay.h"
#include "schedule/on_air_panels.h"
#include "schedule/session_console.h"
#include "services/frmOrbiloLogin.h"
#include "services/frmSupportTicket.h"
#include "testing/http_test_server.h"
#include "testing/message_capture.h"
#include "testing/rtmp_server.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::HttpTestServer;
using testing_support::waitFor;

constexpr int WaitMs = 60000;

// Each test writes its settings, and its clip where a session is to run, before it starts the
// program, so that the files are in place when frmMain is made. The root and the captured messages
// are members, so they outlast TearDown.
class WebServicesSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QStringLiteral("Keldra3"));
        root.writeFile("C:\\Kelvane\\keldra.ini", "[General]\r\nVideoPath1=C:\\Clips\r\n");
        QDir().mkpath(root.native("C:\\Clips"));
    }

    // The named windows go before frmMain, and only then is the process-wide state put back: guard
    // options, product name and store. Later tests in the same process share that state.
    void TearDown() override
    {
        for (const char *name : { "frmOrbiloLogin", "frmSupportTicket", "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        m_main.reset();
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    // The lines are appended inside the [General] section, so each needs its own \r\n; an empty
    // argument leaves just the fixed settings. DIRECTSTART=1 goes with the active timer that
    // startSession expects.
    void settings(const QByteArray &lines)
    {
        root.writeFile("C:\\Keldra3\\keldra.ini",
            "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n" + lines);
    }

    // Writes the clip and a playlist of that single row. The row holds the bare file name, its
    // folder being the VideoPath1 set in SetUp. The duration is cut to whole seconds in 16 bits,
    // so 60.0 becomes 60. A failed ASSERT leaves only this helper: the playlist is then not
    // written and the calling test carries on.
    void makeClip(const QString &name, int32_t colour, double seconds)
    {
        media_fixtures::Clip clip;
        clip.seconds = seconds;
        clip.colour = colour;
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(
            root.native("C:\\Clips\\" + name), media_fixtures::Media::Avi, clip, &error))
            << error.toStdString();
        PlaylistRecord row;
        row.File = name;
        row.CAT = 1;
        row.Duration = int16_t(seconds);
        row.Time = QStringLiteral("17/12/2026 10:00:00");
        ASSERT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", { row }));
    }

    frmMain *startProgram()
    {
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        return m_main.get();
    }

    // Calls the direct-start timer's handler itself rather than waiting for the timer to fire. The
    // result is null when no frmPlay is loaded, so callers assert on it first.
    frmPlay *startSession()
    {
        startProgram();
        EXPECT_TRUE(m_main->tmrDirectStart->isActive());
        m_main->tmrDirectStart_Timer();
        auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        // Switched on before a test samples the picture, since frameOf reads the last frame the
        // compositor kept.
        if (output)
            output->Pexor1->compositor().keepFrames(true);
        return output;
    }

    // The image can be null, so callers test isNull before they read a pixel.
    static QImage frameOf(frmPlay *output) { return output->Pexor1->compositor().lastFrame(); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    std::unique_ptr<frmMain> m_main;
    // Read when the fixture is constructed, before SetUp changes the name, so TearDown can restore
    // the earlier one.
    const QString m_product = platform::productName();
};

// Each channel may differ by at most 39. Against 0, 255, 0 the pixel 30, 220, 10 passes, while a
// green of 215 is 40 away and fails.
bool near(QRgb pixel, int r, int g, int b)
{
    return std::abs(qRed(pixel) - r) < 40 && std::abs(qGreen(pixel) - g) < 40
        && std::abs(qBlue(pixel) - b) < 40;
}

} // namespace

TEST_F(WebServicesSession, TheConsolesStreamLoginPushesTheOutputToTheNamedServer)
{
    testing_support::Nginx nginx;
    QString why;
    ASSERT_TRUE(nginx.start(&why)) << why.toStdString();
    HttpTestServer service;
    // The answer carries the port nginx listens on, so it can be composed only after nginx has
    // started.
    service.setAnswer(HttpTestServer::body(
        QStringLiteral("OK rtmp://127.0.0.1:%1/live/station").arg(nginx.port).toUtf8()));
    settings("StreamServiceHost=" + service.host().toUtf8() + "\r\n");
    makeClip("GREEN.AVI", 0x00ff00, 60);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage f = frameOf(output);
            return !f.isNull() && near(f.pixel(f.width() / 2, f.height() / 2), 0, 255, 0);
        },
        WaitMs));

    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    static_cast<SessionConsole *>(w->console())->panels().cmdStream_Click();
    auto *login = qobject_cast<frmOrbiloLogin *>(platform::windows::find("frmOrbiloLogin"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    login->Text1->setText(QStringLiteral("station"));
    login->Text2->setText(QStringLiteral("Str3am-S3cret"));
    login->Command1->click();
    // The login window closing is the sign that the login went through; the request is looked at
    // only after that.
    ASSERT_TRUE(waitFor([] { return !platform::windows::isLoaded("frmOrbiloLogin"); }, WaitMs))
        << messages.all().join('\n').toStdString();
    // Comparing the whole list also fails the test if the login sends a second request.
    EXPECT_EQ(service.requestLines(),
        QStringList { "GET /stream/clogin2.asp?userid=station&passwd=Str3am-S3cret HTTP/1.1" });

    const QString recorded = nginx.dir.filePath(QStringLiteral("station.flv"));
    // A new QFileInfo on each poll reads the size afresh, and a file not yet there counts as 0
    // bytes.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(recorded).size() > 20000; }, WaitMs))
        << nginx.log().toStdString();
    // The pointer turns null once the window is really destroyed, which may be later than unload
    // returns. The recording is examined only after that.
    const QPointer<frmPlay> gone(output);
    platform::windows::unload(QStringLiteral("frmPlay"));
    ASSERT_TRUE(waitFor([&] { return gone.isNull(); }, WaitMs));
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), { recorded });
    ASSERT_TRUE(discoverer.waitForFinished(60000));
    const QString found = QString::fromUtf8(discoverer.readAllStandardOutput());
    EXPECT_EQ(discoverer.exitCode(), 0) << qPrintable(found);
    EXPECT_TRUE(found.contains(QLatin1String("video #"))) << qPrintable(found);
    EXPECT_FALSE(messages.all().join('\n').contains("Str3am-S3cret"));
}

TEST_F(WebServicesSession, TheMainMenusSupportLinkHandsTheOpenerOneLoopbackAddress)
{
    // A recording opener first on PATH, in place of the desktop's.
    QTemporaryDir bin;
    const QString opened = bin.filePath("opened.txt");
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes one line per argument and appends, so a second argument or a second call would show
    // as a second line and fail the count below.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + opened.toUtf8() + "\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);

    HttpTestServer support;
    settings("StationNumber=417\r\nSupportServiceHost=" + support.host().toUtf8() + "\r\n");
    frmMain *main = startProgram();
    QTest::mouseClick(main->lblWarn, Qt::LeftButton);
    auto *ticket = qobject_cast<frmSupportTicket *>(platform::windows::find("frmSupportTicket"));
    // Put back before the assertion, so that a failure there cannot leave the changed PATH to
    // later tests.
    qputenv("PATH", path);
    ASSERT_NE(ticket, nullptr);
    EXPECT_TRUE(ticket->isVisible());
    // The opener is a separate process, so its file may appear some time after the click.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(opened).size() > 0; }, WaitMs));
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).startsWith(
        QStringLiteral("http://%1/ticketsw/?tkt=Y&snox=417&sw=").arg(support.host())))
        << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(0), ticket->lblAddress->text());
}

TEST_F(WebServicesSession, ChanliveSitsAboveThePlayerAndNeverReachesTheOutputFrame)
{
    settings({});
    makeClip("GREEN.AVI", 0x00ff00, 60);
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    Chanlogo *logo = output->Chanlive;
    ASSERT_EQ(logo, output->findChild<Chanlogo *>("Chanlive"));
    EXPECT_EQ(logo->geometry(), QRect(80, 24, 133, 67));
    EXPECT_FALSE(logo->P1());
    EXPECT_FALSE(logo->P2());
    // Qt keeps child widgets in stacking order, later ones on top. With the other children left
    // out, the entry after the player is the widget directly above it; value() gives null past the
    // end, so a missing one fails the comparison.
    QList<QWidget *> stack;
    for (QObject *child : output->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            stack << widget;
    const qsizetype player = stack.indexOf(output->Pexor1);
    ASSERT_GE(player, 0);
    EXPECT_EQ(stack.value(player + 1), logo);

    // The point 100, 40 lies inside the logo's rectangle, which spans 80 to 212 across and 24 to
    // 90 down. A missing frame reads as 0, which is not near green, so the wait goes on.
    const auto logoArea = [&] {
        const QImage f = frameOf(output);
        return f.isNull() ? QRgb(0) : f.pixel(100, 40);
    };
    ASSERT_TRUE(waitFor([&] { return near(logoArea(), 0, 255, 0); }, WaitMs));
    const QRgb without = logoArea();
    // Even a red logo shown through a full mask stays out of the composed frame.
    auto picture = Picture::create(133, 67, QImage::Format_ARGB32);
    picture->fill(Qt::red);
    logo->setP1(picture);
    logo->setP2(picture);
    logo->show();
    const qint64 shown = output->Pexor1->compositor().frameCounter();
    // Waits for at least six more frames, from 100 to 106 for example, so the pixel compared comes
    // from a frame composed after the logo was shown.
    ASSERT_TRUE(waitFor([&] { return output->Pexor1->compositor().frameCounter() > shown + 5; }));
    EXPECT_TRUE(near(logoArea(), qRed(without), qGreen(without), qBlue(without)))
        << std::hex << logoArea();
}
