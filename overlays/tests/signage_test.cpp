#include "overlays/scroll_ads.h"
#include "overlays/signage_player.h"
#include "overlays/tests/overlays_fixture.h"
#include "testing/message_capture.h"
#include "testing/wait_for.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using testing_support::waitFor;

// Windows by title, logging what is done to them.
class FakeWindows : public WindowSystem {
public:
    bool available() override { return up; }
    Window find(const QString &title) override { return titles.value(title); }
    void stripFrame(Window w) override { log << QStringLiteral("strip %1").arg(w); }
    void placeOnTop(Window w, const QRect &r) override
    {
        log << QStringLiteral("top %1 %2,%3 %4x%5")
                   .arg(w)
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height());
        rects[w] = r;
    }
    QRect rectangle(Window w) override { return rects.value(w); }
    void activate(Window w) override { log << QStringLiteral("activate %1").arg(w); }
    void sendEscape(Window w) override { log << QStringLiteral("esc %1").arg(w); }

    bool up = true;
    QMap<QString, Window> titles;
    QMap<Window, QRect> rects;
    QStringList log;
};

class SignageTest : public overlays_testing::OverlayTest {
protected:
    SignageTest()
    {
        SettingsStore &s = store();
        s.ScaleX = 1;
        s.ScaleY = 1;
        s.SCALATOP = 500;
        s.SignageLeftPixels = 1280;
        s.ScrollFileForSession = QStringLiteral("Main loop.sca");
        auto fake = std::make_unique<FakeWindows>();
        windows = fake.get();
        windows->titles[QStringLiteral("Main loop.sca - Scala iplay")] = 7;
        signage().setWindowSystem(std::move(fake));
    }
    ~SignageTest() override
    {
        const qint64 pid = signage().processId();
        if (pid > 0 && store().SignagePlayerRunning != 0)
            ::kill(pid_t(pid), SIGTERM);
    }

    SignagePlayer &signage() { return graphics().get<SignagePlayer>(); }

    // A player that writes its arguments beside itself and stays until ended.
    QString writePlayer()
    {
        const QString path = bin.filePath(QStringLiteral("player"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' "
                   "\"$a\"; done; } > \""
            + QFile::encodeName(bin.filePath(QStringLiteral("args"))) + "\"\nexec sleep 60\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString arguments()
    {
        QFile args(bin.filePath(QStringLiteral("args")));
        if (!waitFor([&] { return args.exists() && args.size() > 0; }, 10000))
            return {};
        args.open(QIODevice::ReadOnly);
        return QString::fromUtf8(args.readAll());
    }

    QTemporaryDir bin;
    FakeWindows *windows = nullptr;
    testing_support::MessageCapture messages;
};

TEST_F(SignageTest, PlacingStripsTheWindowAndSetsItOnTopAtTheDesignSize)
{
    struct Case {
        double scaleX, scaleY;
        int left, top; // twips
        const char *placed;
    };
    const Case cases[] = {
        { 1, 1, 19200, 7500, "top 7 1280,500 800x600" },
        { 1.6, 1.2, 0, 7500, "top 7 0,500 1280x720" },
        { 2.4, 1.8, -270000, 15, "top 7 -18000,1 1920x1080" },
        // Whole pixels, halves to the even one.
        { 1, 1, 100, 22, "top 7 7,1 800x600" },
        { 1, 1, 1590, 7, "top 7 106,0 800x600" },
    };
    for (const Case &c : cases) {
        store().ScaleX = c.scaleX;
        store().ScaleY = c.scaleY;
        windows->log.clear();
        signage().PlaceScalaWindow(c.left, c.top);
        EXPECT_EQ(windows->log, QStringList({ "strip 7", c.placed })) << c.placed;
    }
    // No window of that title: nothing is touched.
    store().ScrollFileForSession = QStringLiteral("Other.sca");
    windows->log.clear();
    signage().PlaceScalaWindow(0, 0);
    signage().MoveScalaWindow(0, 0);
    signage().tmrRefreshScala_Timer();
    EXPECT_TRUE(windows->log.isEmpty());
}

// The layout's apply places the window only while the signage player is the scroll engine, and
// then takes the console's cover off and turns its exit on.
TEST_F(SignageTest, ANewLayoutPlacesTheWindowWhileThePlayerIsTheScrollEngine)
{
    for (const QString engine : { "QUENVAR", "SCALA" }) {
        SCOPED_TRACE(engine.toStdString());
        const bool scala = engine == QLatin1String("SCALA");
        store().ScrollEngine = engine;
        windows->log.clear();
        calls.clear();
        neighbours.consoleSwitches.clear();
        graphics().PlaceFromLayout(2, 720, 576);
        EXPECT_EQ(windows->log,
            scala ? QStringList({ "strip 7", "top 7 1280,500 800x600" }) : QStringList());
        EXPECT_EQ(calls, scala ? QStringList { "hidePictureCover" } : QStringList());
        EXPECT_EQ(
            neighbours.consoleSwitches, scala ? QStringList { "enableCmdExit" } : QStringList());
    }
}

TEST_F(SignageTest, TheWatchBringsTheLeftEdgeBack)
{
    struct Case {
        int squeezed;
        double left; // where the window belongs
        QRect now; // where it is
        const char *moved; // nullptr: left alone
    };
    const Case cases[] = {
        { 0, 1280, { 1280, 500, 800, 600 }, nullptr },
        { 0, 1280, { 900, 500, 800, 600 }, "top 7 1280,500 800x600" },
        // Only the top moved: left there.
        { 0, 1280, { 1280, 100, 800, 600 }, nullptr },
        // The video squeezed into the L-band: held at the left edge.
        { 1, 1280, { 1280, 500, 800, 600 }, "top 7 0,500 800x600" },
        { 1, 1280, { 0, 300, 800, 600 }, nullptr },
        // Parked out of view, it stays there.
        { 0, -18000, { 0, 500, 800, 600 }, "top 7 -18000,500 800x600" },
        { 0, -18000, { -18000, 500, 800, 600 }, nullptr },
        // A fractional left is met by the pixel it is placed at, not chased every tick.
        { 0, 100.5, { 100, 500, 800, 600 }, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        store().VideoSqueezed = int16_t(c.squeezed);
        store().SignageLeftPixels = c.left;
        windows->rects[7] = c.now;
        windows->log.clear();
        signage().tmrRefreshScala_Timer();
        EXPECT_EQ(windows->log, c.moved ? QStringList { c.moved } : QStringList {});
        EXPECT_EQ(signage().tmrRefreshScala->interval(), 100);
    }
}

// Read fine as decimals, tops no whole number of twips holds place the window at the 500 the
// load gives a top too large for its key.
TEST_F(SignageTest, ATopNoWholeNumberOfTwipsHoldsCountsAsTheDefaultTop)
{
    struct Case {
        double top;
        int y;
    };
    // 2e8 pixels fit 32 bits; their twips do not.
    const Case cases[]
        = { { 120, 120 }, { 1e300, 500 }, { -1e300, 500 }, { 3e9, 500 }, { 2e8, 500 } };
    SettingsStore &s = store();
    s.ScrollEngine = QStringLiteral("SCALA");
    s.ShowCrawlers = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top);
        s.SCALATOP = c.top;
        const QString placed = QStringLiteral("top 7 1280,%1 800x600").arg(c.y);
        // Placed once its player has opened the window.
        s.SignagePlayerRunning = -1;
        windows->log.clear();
        signage().launchWaitOver();
        EXPECT_EQ(windows->log, QStringList({ "strip 7", "strip 7", placed }));
        // Moved back by the watch.
        windows->rects[7] = QRect(0, 0, 800, 600);
        windows->log.clear();
        signage().tmrRefreshScala_Timer();
        EXPECT_EQ(windows->log, QStringList { placed });
        // Parked for a break and placed back by the scroll engine.
        windows->log.clear();
        graphics().get<ScrollAds>().HideScrollsOnly();
        graphics().get<ScrollAds>().ShowScrollsOnly();
        EXPECT_EQ(windows->log,
            QStringList({ "strip 7", QStringLiteral("top 7 -18000,%1 800x600").arg(c.y), "strip 7",
                placed }));
        s.SignagePlayerRunning = 0;
        signage().tmrRefreshScala->stop();
    }
}

TEST_F(SignageTest, LoadStartsThePlayerWithTheScriptThenPlacesAndWatchesIt)
{
    store().SignagePlayerPath = writePlayer();
    store().OutputOnSecondScreen = -1;
    signage().LoadScala();
    EXPECT_EQ(store().ScrollEngine, "SCALA");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(store().SignagePlayerRunning, -1);
    // A script name with blanks is one argument.
    EXPECT_EQ(arguments(),
        "1\n[" + root.native(QStringLiteral("C:\\Data\\scripts\\Main loop.sca")) + "]\n");
    // The player gets its second to open the window before anything is done to it.
    EXPECT_TRUE(signage().launchWait->isActive());
    EXPECT_EQ(signage().launchWait->interval(), 1000);
    EXPECT_TRUE(windows->log.isEmpty());
    EXPECT_FALSE(signage().tmrRefreshScala->isActive());

    signage().launchWaitOver();
    EXPECT_EQ(windows->log, QStringList({ "strip 7", "strip 7", "top 7 1280,500 800x600" }));
    EXPECT_TRUE(signage().tmrRefreshScala->isActive());

    // Started again while it runs: placed again, no second player.
    const qint64 pid = signage().processId();
    windows->log.clear();
    signage().LoadScala();
    EXPECT_EQ(signage().processId(), pid);
    EXPECT_FALSE(signage().launchWait->isActive());
    EXPECT_EQ(windows->log, QStringList({ "strip 7", "strip 7", "top 7 1280,500 800x600" }));
}

TEST_F(SignageTest, ALoadThatCannotStartShowsItsNumberAndTheSessionGoesOn)
{
    const QString player = writePlayer();
    const QString notExecutable = bin.filePath(QStringLiteral("plain"));
    QFile(player).copy(notExecutable);
    QFile(notExecutable).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    struct Case {
        bool display;
        QString program;
        const char *script;
        const char *message;
    };
    const Case cases[] = {
        { false, player, "Main loop.sca", "Error when Loading Scala File LSC5" },
        { true, QString(), "Main loop.sca", "Error when Loading Scala File LSC53" },
        { true, bin.filePath(QStringLiteral("missing")), "Main loop.sca",
            "Error when Loading Scala File LSC53" },
        { true, notExecutable, "Main loop.sca", "Error when Loading Scala File LSC53" },
        // The script is named within the scripts folder only.
        { true, player, "..\\..\\etc\\x.sca", "Error when Loading Scala File LSC52" },
        { true, player, "sub/x.sca", "Error when Loading Scala File LSC52" },
        { true, player, "", "Error when Loading Scala File LSC52" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        windows->up = c.display;
        store().SignagePlayerPath = c.program;
        store().ScrollFileForSession = QString::fromLatin1(c.script);
        messages.clear();
        signage().LoadScala();
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        EXPECT_EQ(store().SignagePlayerRunning, 0);
        EXPECT_EQ(signage().processId(), 0);
        EXPECT_FALSE(signage().launchWait->isActive());
        EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("args"))));
    }
}

TEST_F(SignageTest, CloseSendsEscAndEndsAPlayerStillRunningAfterThreeSeconds)
{
    // Not running: nothing at all.
    signage().CloseScalaPlayer();
    EXPECT_TRUE(windows->log.isEmpty());
    EXPECT_FALSE(signage().closeWait->isActive());

    store().SignagePlayerPath = writePlayer();
    signage().LoadScala();
    ASSERT_FALSE(arguments().isEmpty());
    const qint64 pid = signage().processId();
    ASSERT_GT(pid, 0);
    windows->log.clear();
    // Closed while it opens: the wait's end places nothing.
    signage().CloseScalaPlayer();
    EXPECT_EQ(store().SignagePlayerRunning, 0);
    EXPECT_EQ(windows->log, QStringList({ "activate 7", "esc 7" }));
    EXPECT_FALSE(signage().launchWait->isActive());
    signage().launchWaitOver();
    EXPECT_EQ(windows->log.size(), 2);
    EXPECT_TRUE(signage().closeWait->isActive());
    EXPECT_EQ(signage().closeWait->interval(), 3000);
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);

    // Our player ignored the Esc: it is ended by its process id.
    signage().closeWaitOver();
    EXPECT_TRUE(waitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000));
    // A second close finds nothing running.
    windows->log.clear();
    signage().CloseScalaPlayer();
    EXPECT_TRUE(windows->log.isEmpty());
}

} // namespace
