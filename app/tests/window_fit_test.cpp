// Every window the operator can open lies within the screen it opens on, whatever its own layout
// measures: on the screen this process was given, and on the common screen sizes, each in a
// program of its own because the offscreen screens are fixed when the program starts.
#include "app/frmMain.h"
#include "app/tests/edition_station.h"
#include "app/tests/station_setup.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/tests/media_fixtures.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"
#include "testing/xvfb_server.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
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
        EditionStation::unloadAll();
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

// Each registered window but the output, loaded and shown by name: the windows that do not lie
// within their screen, with what each opened.
QStringList windowsOffWhenOpenedByName()
{
    const QStringList names = platform::windows::registeredNames();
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
    return off;
}

TEST_F(WindowFit, EveryWindowLiesWithinTheScreenItOpensOn)
{
    ASSERT_TRUE(platform::windows::registeredNames().contains(QStringLiteral("frmMovieData")));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::cout << "screen " << screen.width() << "x" << screen.height() << std::endl;
    const QStringList off = windowsOffWhenOpenedByName();
    EXPECT_TRUE(off.isEmpty()) << off.join('\n').toStdString();
}

// The control as the operator sees it: shown, none of it cut off by the scroll area its window
// keeps its controls in, and on the screen; else what hides it. A label counts by its text, not
// by the room its layout stretched it to.
QString hiddenPart(const QWidget *c)
{
    const QString name = c->window()->objectName() + u'.' + c->objectName();
    if (!c->isVisible())
        return name + QStringLiteral(" is not shown");
    const QWidget *window = c->window();
    QSize shows = c->size();
    if (qobject_cast<const QLabel *>(c))
        shows = c->sizeHint().boundedTo(shows);
    const QRect at(c->mapTo(window, QPoint(0, 0)), shows);
    for (const QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QRect room(p->mapTo(window, QPoint(0, 0)), p->size());
        if (!room.contains(at))
            return QStringLiteral("%1: %2 in its window, cut by %3 (%4)")
                .arg(name, describe(at), p->objectName(), describe(room));
    }
    const QRect onScreen(c->mapToGlobal(QPoint(0, 0)), shows);
    const QScreen *screen = c->screen();
    if (!screen || !screen->availableGeometry().contains(onScreen))
        return QStringLiteral("%1: %2 off the screen").arg(name, describe(onScreen));
    return {};
}

// Once the window system has framed what is shown, and it has settled.
void settle()
{
    QCoreApplication::processEvents();
    if (framedByWindowSystem())
        testing_support::waitFor(
            [] { return allFramed() && windowsOffTheirScreen().isEmpty(); }, 10000);
    QCoreApplication::processEvents();
}

QPushButton *buttonCaptioned(QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible() && b->text() == caption)
            return b;
    return nullptr;
}

// A station as the operator's, with a clip in its Movies category.
class WindowFitOnAStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QStringLiteral("Keldra3"));
        const ScriptRun run = setupStation(root.path(), QStringLiteral("Keldra3"));
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        media_fixtures::Clip clip;
        clip.seconds = 60;
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(root.native("C:\\Keldra3\\Media\\Movies\\BLUE.AVI"),
            media_fixtures::Media::Avi, clip, &error))
            << error.toStdString();
    }

    void TearDown() override
    {
        EditionStation::unloadAll();
        m_main.reset();
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    frmMain *openMain()
    {
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->show();
        return m_main.get();
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    std::unique_ptr<frmMain> m_main;
    const QString m_product = platform::productName();
};

// The windows the operator opens from other windows and from the output, each opened the way the
// operator opens it: each lies within the screen, and the working window keeps in sight what the
// operator uses next (its preview, Add after a double-click in the browser, and the notice of a
// session start whose output is off this screen).
TEST_F(WindowFitOnAStation, WindowsOpenedFromOtherWindowsLieWithinTheScreen)
{
    QStringList off, hidden;
    const auto see = [&](const QString &step) {
        settle();
        for (const QString &o : windowsOffTheirScreen())
            off << step + QStringLiteral(": ") + o;
    };
    const auto sees = [&](const QString &step, const QList<const QWidget *> &controls) {
        for (const QWidget *c : controls)
            if (const QString part = hiddenPart(c); !part.isEmpty())
                hidden << step + QStringLiteral(": ") + part;
    };
    frmMain *main = openMain();
    see(QStringLiteral("main window"));
    QPushButton *start = buttonCaptioned(main, QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find(QStringLiteral("frmMovieData")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    see(QStringLiteral("Start"));
    sees(QStringLiteral("Start"), { w->MediaBrowser1->PexorLoad, w->cmdAdd, w->cmdStartPlaylist });

    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    ASSERT_EQ(list->count(), 1);
    const QPoint item = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item);
    ASSERT_TRUE(testing_support::waitFor([&] { return w->cmdAdd->isEnabled(); }, 10000))
        << messages.all().join('\n').toStdString();
    see(QStringLiteral("double-click"));
    sees(QStringLiteral("double-click"), { w->MediaBrowser1->PexorLoad, w->cmdAdd });
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);

    // Without "Play in First Output" the output opens off this one screen.
    ASSERT_FALSE(w->Check1->isChecked());
    QTest::mouseClick(w->cmdStartPlaylist, Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitFor(
        [] { return platform::windows::find(kOutput) != nullptr; }, 10000));
    see(QStringLiteral("Start Play"));
    ASSERT_FALSE(w->lblOutputScreen->text().isEmpty());
    // None of it shows over the operator's windows, whatever the window manager keeps in view.
    if (QWidget *output = platform::windows::find(kOutput)) {
        settle();
        for (const QScreen *screen : QGuiApplication::screens())
            EXPECT_FALSE(screen->geometry().intersects(output->frameGeometry()))
                << describe(output->frameGeometry()).toStdString() << " on "
                << describe(screen->geometry()).toStdString();
    }
    sees(QStringLiteral("Start Play"), { w->lblOutputScreen, w->cmdStopSession });
    QTest::mouseClick(w->cmdStopSession, Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitFor(
        [] { return platform::windows::find(kOutput) == nullptr; }, 10000));

    // On the first output its key L opens the layout editor.
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    ASSERT_TRUE(w->Check1->isChecked());
    QTest::mouseClick(w->cmdStartPlaylist, Qt::LeftButton);
    QWidget *output = nullptr;
    ASSERT_TRUE(testing_support::waitFor(
        [&] { return (output = platform::windows::find(kOutput)) && output->isVisible(); },
        10000));
    settle();
    QTest::keyClick(output, Qt::Key_L);
    ASSERT_NE(platform::windows::find(QStringLiteral("frmPositioning2007")), nullptr);
    see(QStringLiteral("output key L"));
    platform::windows::unload(QStringLiteral("frmPositioning2007"));
    QTest::mouseClick(w->cmdStopSession, Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitFor(
        [] { return platform::windows::find(kOutput) == nullptr; }, 10000));

    // The working window's own buttons.
    for (QPushButton *b : { w->Command21, w->cmdShortCuts }) {
        QTest::mouseClick(b, Qt::LeftButton);
        see(QStringLiteral("working window ") + b->text());
    }
    // The ad designer's Painter.
    QWidget *designer = platform::windows::load(QStringLiteral("frmMakeAds"));
    ASSERT_NE(designer, nullptr);
    designer->show();
    see(QStringLiteral("ad designer"));
    auto *painter = designer->findChild<QPushButton *>(QStringLiteral("Command9"));
    ASSERT_NE(painter, nullptr);
    painter->click();
    ASSERT_NE(platform::windows::find(QStringLiteral("frmPainter")), nullptr);
    see(QStringLiteral("Painter"));

    off.removeDuplicates();
    EXPECT_TRUE(off.isEmpty()) << off.join('\n').toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join('\n').toStdString();
}

// Every window again, sized by a station's settings (its output's size, its editions' panels).
TEST_F(WindowFitOnAStation, EveryWindowLiesWithinTheScreenItOpensOn)
{
    openMain();
    settle();
    const QStringList off = windowsOffWhenOpenedByName();
    EXPECT_TRUE(off.isEmpty()) << off.join('\n').toStdString();
}

// On a screen too small for the whole working window, whose controls then scroll: a double-click
// in the browser, which disables the list it was made in, scrolls nothing away from the operator,
// and a session start whose output is off this screen brings its notice into view.
TEST_F(WindowFitOnAStation, WhatTheOperatorSeesOfAScrolledWorkingWindowStaysInView)
{
    frmMain *main = openMain();
    settle();
    QPushButton *start = buttonCaptioned(main, QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    auto *w = qobject_cast<frmMovieData *>(platform::windows::find(QStringLiteral("frmMovieData")));
    ASSERT_NE(w, nullptr);
    settle();
    // The operator's clicks give the focus in the active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::cout << "screen " << screen.width() << "x" << screen.height() << std::endl;
    QStringList hidden;
    if (const QString part = hiddenPart(w->cmdAdd); !part.isEmpty())
        hidden << QStringLiteral("at the start: ") + part;

    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    ASSERT_EQ(list->count(), 1);
    const QPoint item = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    ASSERT_TRUE(list->hasFocus());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item);
    ASSERT_TRUE(testing_support::waitFor([&] { return w->cmdAdd->isEnabled(); }, 10000))
        << messages.all().join('\n').toStdString();
    settle();
    if (const QString part = hiddenPart(w->cmdAdd); !part.isEmpty())
        hidden << QStringLiteral("after the double-click: ") + part;
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    QTest::mouseClick(w->cmdStartPlaylist, Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitFor(
        [] { return platform::windows::find(kOutput) != nullptr; }, 10000));
    settle();
    ASSERT_FALSE(w->lblOutputScreen->text().isEmpty());
    if (const QString part = hiddenPart(w->lblOutputScreen); !part.isEmpty())
        hidden << QStringLiteral("at Start Play: ") + part;
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join('\n').toStdString();
}

// The same windows on X displays of a laptop's and a station's size with a window manager, which
// frames each window only after it is shown.
TEST(WindowFitScreens, EveryWindowFramedByAWindowManagerLiesWithinTheScreen)
{
    const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    ASSERT_FALSE(manager.isEmpty()) << "openbox is missing: scripts/setup-deps installs it";
    for (const char *size : { "1366x768", "1920x1080" }) {
        SCOPED_TRACE(size);
        testing_support::XvfbServer server;
        const QByteArray display = server.start(QString::fromLatin1(size) + QStringLiteral("x24"));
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
            { QStringLiteral("--gtest_filter=WindowFit.*:WindowFitOnAStation.*") });
        const bool finished = child.waitForFinished(300000);
        const QByteArray output = child.readAll();
        wm.terminate();
        wm.waitForFinished(10000);
        ASSERT_TRUE(finished) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("screen " + QByteArray(size))) << output.toStdString();
    }
}

// The working window on a screen smaller than it, in a program whose one screen has that size.
TEST(WindowFitScreens, WhatTheOperatorSeesOfAScrolledWorkingWindowStaysInView)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 720, "height": 576,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=WindowFitOnAStation."
                         "WhatTheOperatorSeesOfAScrolledWorkingWindowStaysInView") });
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("screen 720x576")) << output.toStdString();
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
            { QStringLiteral("--gtest_filter=WindowFit.*:WindowFitOnAStation.*") });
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
