// Every window the operator can open lies within the screen it opens on, whatever its own layout
// measures: on the screen this process was given, and on the common screen sizes, each in a
// program of its own because the offscreen screens are fixed when the program starts.
#include "app/frmMain.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"
#include "testing/xvfb_server.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

// The output window goes on the second screen, full size, as its session places it.
const QString kOutput = QStringLiteral("frmPlay");

class WindowFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QStringLiteral("Keldra3"));
        QDir().mkpath(root.native("C:\\Keldra3"));
        resetStore();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
    }

    void TearDown() override
    {
        for (const QString &name : platform::windows::registeredNames())
            if (name != QLatin1String("frmMain"))
                platform::windows::unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    std::unique_ptr<frmMain> m_main;
    const QString m_product = platform::productName();
};

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Each top-level window on screen that does not lie within its screen's available area.
QStringList windowsOffTheirScreen()
{
    QStringList off;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->objectName() == kOutput)
            continue;
        const QScreen *screen = w->screen();
        const QRect frame = w->frameGeometry();
        if (!screen || !screen->availableGeometry().contains(frame))
            off << QStringLiteral("%1: %2 on %3")
                       .arg(w->objectName(), describe(frame),
                           screen ? describe(screen->availableGeometry()) : QStringLiteral("none"));
    }
    return off;
}

bool framedByWindowSystem()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool allFramed()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !(w->windowFlags() & Qt::FramelessWindowHint)
            && w->frameGeometry() == w->geometry())
            return false;
    return true;
}

TEST_F(WindowFit, EveryWindowLiesWithinTheScreenItOpensOn)
{
    const QStringList names = platform::windows::registeredNames();
    ASSERT_TRUE(names.contains(QStringLiteral("frmMovieData")));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::cout << "screen " << screen.width() << "x" << screen.height() << std::endl;
    QStringList off;
    for (const QString &name : names) {
        if (name == kOutput)
            continue;
        QWidget *w = platform::windows::load(name);
        if (!w)
            continue;
        if (!w->isVisible())
            w->show();
        QCoreApplication::processEvents();
        // A window system frames its windows after they are shown: they are seen framed, once
        // they have settled.
        if (framedByWindowSystem())
            testing_support::waitFor(
                [] { return allFramed() && windowsOffTheirScreen().isEmpty(); }, 10000);
        // What the window opened with it is seen too.
        off << windowsOffTheirScreen();
        for (const QString &other : names)
            if (other != QLatin1String("frmMain"))
                platform::windows::unload(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    off.removeDuplicates();
    EXPECT_TRUE(off.isEmpty()) << off.join('\n').toStdString();
}

// The same windows on an X display of a laptop's size with a window manager, which frames each
// window only after it is shown.
TEST(WindowFitScreens, EveryWindowFramedByAWindowManagerLiesWithinTheScreen)
{
    const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    ASSERT_FALSE(manager.isEmpty()) << "openbox is missing: scripts/setup-deps installs it";
    testing_support::XvfbServer server;
    const QByteArray display = server.start(QStringLiteral("1366x768x24"));
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.start(manager, {});
    ASSERT_TRUE(wm.waitForStarted(10000));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=WindowFit.EveryWindowLiesWithinTheScreenItOpensOn") });
    const bool finished = child.waitForFinished(300000);
    const QByteArray output = child.readAll();
    wm.terminate();
    wm.waitForFinished(10000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("screen 1366x768")) << output.toStdString();
}

// The same windows in a program whose one screen has the given size.
TEST(WindowFitScreens, EveryWindowLiesWithinTheCommonScreenSizes)
{
    const QSize sizes[] = { { 1920, 1080 }, { 1366, 768 } };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize &size : sizes) {
        const QString config = dir.filePath(QStringLiteral("screen-%1.json").arg(size.width()));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,)"
                                  R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                                  R"( "dpr": 1}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
        file.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(
            QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=WindowFit.EveryWindowLiesWithinTheScreenItOpensOn") });
        ASSERT_TRUE(child.waitForFinished(300000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << size.width() << "x" << size.height() << "\n"
                                       << output.toStdString();
        // The child saw the screen it was given.
        EXPECT_TRUE(output.contains(
            QStringLiteral("screen %1x%2").arg(size.width()).arg(size.height()).toUtf8()))
            << output.toStdString();
    }
}

} // namespace
