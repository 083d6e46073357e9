#include "overlays/scroll_ads.h"
#include "overlays/signage_player.h"
#include "overlays/tests/overlays_fixture.h"
#include "overlays/tests/x11_probe.h"
#include "testing/message_capture.h"
#include "testing/wait_for.h"
#include "testing/xvfb_server.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using testing_support::waitFor;
using testing_support::XvfbServer;

// The real window system on an X server of the test's own, with the stand-in player program.
class SignageX11Test : public overlays_testing::OverlayTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(XvfbServer::program().isEmpty())
            << "Xvfb is missing: scripts/setup-deps installs it";
        const QByteArray display = server.start(QStringLiteral("1920x1080x24"));
        ASSERT_FALSE(display.isEmpty());
        m_display = qgetenv("DISPLAY");
        qputenv("DISPLAY", display);

        SettingsStore &s = store();
        s.ScaleX = 1;
        s.ScaleY = 1;
        s.SCALATOP = 500;
        s.SignageLeftPixels = 100;
        s.ScrollFileForSession = QStringLiteral("Main loop.sca");
        s.SignagePlayerPath = QStringLiteral(SIGNAGE_WINDOW_PROGRAM);
        observer = makeX11WindowSystem();
    }
    void TearDown() override
    {
        const qint64 pid = graphics().get<SignagePlayer>().processId();
        if (pid > 0 && ::kill(pid_t(pid), 0) == 0)
            ::kill(pid_t(pid), SIGTERM);
        // Closed while the server is up: a connection it drops would end this program.
        graphics().get<SignagePlayer>().setWindowSystem(nullptr);
        observer.reset();
        server.stop();
        qputenv("DISPLAY", m_display);
    }

    QRect placed(WindowSystem::Window window) { return observer->rectangle(window); }

    XvfbServer server;
    std::unique_ptr<WindowSystem> observer;

private:
    QByteArray m_display;
};

TEST_F(SignageX11Test, ThePlayersWindowIsFoundStrippedPlacedWatchedAndClosed)
{
    SignagePlayer &signage = graphics().get<SignagePlayer>();
    const QString title = QStringLiteral("Main loop.sca - Scala iplay");
    ASSERT_TRUE(observer->available());
    signage.LoadScala();
    ASSERT_EQ(store().SignagePlayerRunning, -1);
    const qint64 pid = signage.processId();
    ASSERT_GT(pid, 0);
    // The wait is stepped by the test once the window is there.
    signage.launchWait->stop();
    WindowSystem::Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = observer->find(title)) != 0; }, 10000));
    ASSERT_TRUE(waitFor([&] { return placed(window) == QRect(10, 20, 320, 240); }, 10000));

    signage.launchWaitOver();
    signage.tmrRefreshScala->stop();
    EXPECT_TRUE(waitFor([&] { return placed(window) == QRect(100, 500, 800, 600); }, 5000))
        << placed(window).x() << "," << placed(window).y();
    const QList<long> motif = x11_probe::property(window, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5);
    EXPECT_EQ(motif[0] & 2, 2); // decorations given ...
    EXPECT_EQ(motif[2], 0); // ... and none
    const QList<long> state = x11_probe::property(window, "_NET_WM_STATE");
    EXPECT_TRUE(state.contains(x11_probe::atom("_NET_WM_STATE_ABOVE")));
    EXPECT_TRUE(state.contains(x11_probe::atom("_NET_WM_STATE_SKIP_TASKBAR")));

    // Dragged sideways it comes back at the next tick; up or down alone it stays.
    x11_probe::moveWindow(window, 400, 500);
    ASSERT_TRUE(waitFor([&] { return placed(window).x() == 400; }, 5000));
    signage.tmrRefreshScala_Timer();
    EXPECT_TRUE(waitFor([&] { return placed(window).topLeft() == QPoint(100, 500); }, 5000));
    x11_probe::moveWindow(window, 100, 300);
    ASSERT_TRUE(waitFor([&] { return placed(window).y() == 300; }, 5000));
    signage.tmrRefreshScala_Timer();
    EXPECT_EQ(placed(window).topLeft(), QPoint(100, 300));

    // A break hides the scrolls: parked out of view, the window stays there through the watch's
    // ticks, dragged back into view it goes out again; the break's end brings it back, where
    // the watch holds it, or at the left edge while the video is squeezed into its band.
    store().ShowCrawlers = 1;
    ScrollAds &scrolls = graphics().get<ScrollAds>();
    for (const int squeezed : { 0, 1 }) {
        SCOPED_TRACE(squeezed);
        store().VideoSqueezed = int16_t(squeezed);
        scrolls.HideScrollsOnly();
        EXPECT_EQ(placed(window).topLeft(), QPoint(-18000, 500));
        for (int tick = 0; tick < 3; ++tick) {
            signage.tmrRefreshScala_Timer();
            EXPECT_EQ(placed(window).x(), -18000) << "tick " << tick;
        }
        x11_probe::moveWindow(window, 100, 500);
        ASSERT_TRUE(waitFor([&] { return placed(window).x() == 100; }, 5000));
        signage.tmrRefreshScala_Timer();
        EXPECT_EQ(placed(window).x(), -18000);
        scrolls.ShowScrollsOnly();
        EXPECT_EQ(placed(window).topLeft(), QPoint(100, 500));
        signage.tmrRefreshScala_Timer();
        EXPECT_EQ(placed(window).topLeft(), QPoint(squeezed ? 0 : 100, 500));
    }
    store().VideoSqueezed = 0;

    // Esc alone makes it exit: the three-second end is held off.
    signage.CloseScalaPlayer();
    signage.closeWait->stop();
    EXPECT_EQ(store().SignagePlayerRunning, 0);
    EXPECT_TRUE(waitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000));
    EXPECT_EQ(observer->find(title), 0u);
}

TEST_F(SignageX11Test, WithoutADisplayTheLoadFailsAndTheSessionGoesOn)
{
    testing_support::MessageCapture messages;
    qputenv("DISPLAY", "");
    graphics().get<SignagePlayer>().LoadScala();
    EXPECT_EQ(messages.texts(), QStringList { "Error when Loading Scala File LSC5" });
    EXPECT_EQ(store().SignagePlayerRunning, 0);
    EXPECT_EQ(graphics().get<SignagePlayer>().processId(), 0);
}

} // namespace
