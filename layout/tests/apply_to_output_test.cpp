#include "layout/apply_to_output.h"

#include "core/weather_table.h"
#include "layout/tests/layout_fixture.h"
#include "overlays/window_system.h"
#include "platform/flash_player.h"
#include "platform/swf_writer.h"
#include "platform/windows.h"
#include "playout/playout.h"
#include "playlist/frmMovieData.h"
#include "testing/console_output_fake.h"
#include "testing/real_output_window.h"
#include "testing/wait_for.h"
#include "testing/xvfb_server.h"

#include <QCoreApplication>
#include <QProcess>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using console_fake::journal;

namespace {

// A movie of one frame, as a breaking-news movie.
QByteArray clockMovieBytes()
{
    platform::SwfWriter movie(QSize(100, 50), 25);
    movie.showFrame();
    return movie.bytes();
}

// The signage player's window on an X server of the test's own, where the real signage graphic
// places it. The real output, whose window system holds a connection to that server, goes first.
class SignageDisplay {
public:
    explicit SignageDisplay(std::unique_ptr<real_output::Graphics> &graphics)
        : m_graphics(graphics)
    {
    }
    ~SignageDisplay() { stop(); }

    // The server up and the player's window of the session's script open on it.
    bool start(const QString &script)
    {
        const QByteArray display = m_server.start(QStringLiteral("1920x1080x24"));
        if (display.isEmpty())
            return false;
        m_display = qgetenv("DISPLAY");
        qputenv("DISPLAY", display);
        // The player's window at its design size of 800 by 600.
        store().ScaleX = 1;
        store().ScaleY = 1;
        m_observer = makeX11WindowSystem();
        m_player.start(QStringLiteral(SIGNAGE_WINDOW_PROGRAM), { script });
        return testing_support::waitFor(
            [&] { return (m_window = m_observer->find(script + " - Scala iplay")) != 0; }, 10000);
    }

    // Where the window is now, once it is at want (or after a wait).
    QRect placedAt(const QRect &want)
    {
        testing_support::waitFor([&] { return m_observer->rectangle(m_window) == want; }, 5000);
        return m_observer->rectangle(m_window);
    }

    void stop()
    {
        m_graphics.reset();
        if (m_player.processId() > 0) {
            m_player.kill();
            m_player.waitForFinished(5000);
        }
        m_observer.reset();
        m_server.stop();
        if (!m_display.isNull())
            qputenv("DISPLAY", m_display);
        m_display = QByteArray();
    }

private:
    std::unique_ptr<real_output::Graphics> &m_graphics;
    testing_support::XvfbServer m_server;
    QProcess m_player;
    std::unique_ptr<WindowSystem> m_observer;
    WindowSystem::Window m_window = 0;
    QByteArray m_display;
};

// A session on air: the console loaded, the recording output window loaded and running, each
// position distinct so every argument tells where it came from.
class ApplyToOutputTest : public layout_fixture::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        platform::windows::registerWindow("frmPlay", [] { return new console_fake::Output; });
        console_fake::listen();
        SettingsStore &s = store();
        s.SoftwareName = "Kelvane";
        s.LogoTop1 = 11, s.LogoLeft1 = 12, s.LogoTop2 = 21, s.LogoLeft2 = 22;
        s.LogoTop3 = 31, s.LogoLeft3 = 32, s.LogoTop4 = 41, s.LogoLeft4 = 42;
        s.LogoTop5 = 51, s.LogoLeft5 = 52, s.WMARKTRANS = 60;
        s.BNEWSTOP = 400, s.BNEWSLEFT = 4, s.BNTextMarginLeft = 7, s.BNTextMarginTop = 9;
        s.BNFont = "Arial", s.BNSize = 18;
        s.WEATHERTOP = 200, s.WEATHERLEFT = 20, s.WeatherAlpha = 180;
        s.CLOCKTOP = 120, s.CLOCKLEFT = 600;
        s.WLIVETOP = 250, s.WLIVELEFT = 500, s.WLIVEWIDTH = 176, s.WLIVEHEIGHT = 144;
        s.NowBGTop = 328, s.NowBGLeft = 24, s.NowNextMarginLeft = 5, s.NowNextMarginTop = 6;
        s.SCORETOP = 300, s.SCORELEFT = 30;
        s.SCALATOP = 480.4, s.SignageLeftPixels = 1280;
        console = qobject_cast<frmMovieData *>(platform::windows::load("frmMovieData"));
        ASSERT_NE(console, nullptr);
        output = static_cast<console_fake::Output *>(platform::windows::load("frmPlay"));
        ASSERT_NE(output, nullptr);
        s.OutputWindowRunning = 1;
        graphics = std::make_unique<real_output::Graphics>();
        // The Now box's text sized so its size shows in what is laid.
        outputChild("PicMovieName")->resize(300, 40);
        journal().clear();
    }

    void TearDown() override
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::windows::registerWindow("frmPlay", [] { return nullptr; });
        graphics.reset();
        output_fake::setRecorder({});
        DataFolderTest::TearDown();
    }

    // A control of the real output window, whose graphics place themselves.
    QWidget *outputChild(const char *name) const
    {
        return graphics->window().findChild<QWidget *>(QString::fromLatin1(name));
    }

    // The watermark's box as the output's watermark step leaves it: holding its picture.
    void loadWatermark() const
    {
        QPixmap picture(20, 10);
        picture.fill(Qt::red);
        qobject_cast<QLabel *>(outputChild("picWaterMark"))->setPixmap(picture);
    }

    // Breaking news on air on the real output from the movie or picture sequence named, with
    // the one line "Flood warning"; the loaded window tells it is showing.
    void putBreakingNewsOnAir(const QString &file, const QByteArray &bytes)
    {
        store().BnewsSWF = file;
        root.writeFile(file, bytes);
        root.writeFile(layout_fixture::kDataFolder + "\\breakingnews.txt", "Flood warning\r\n");
        ASSERT_TRUE(platform::windows::callOn(&graphics->window(), "ShowBreakingNews", { 1 })
                        .delivered());
        ASSERT_TRUE(platform::windows::value(&graphics->window(), "BreakingNewsShowing").toBool());
        output->BreakingNewsShowing = true;
    }

    // The weather box on the real output, showing a city, as the weather key puts it there.
    void showWeatherBox()
    {
        WeatherRows cities {};
        cities[0].City = "Pune";
        cities[0].Min = "20";
        cities[0].Max = "31";
        cities[0].Icon = "1";
        ASSERT_TRUE(writeWeatherRows(cities));
        ASSERT_TRUE(
            platform::windows::callOn(&graphics->window(), "KeyForWeatherPressed").delivered());
        ASSERT_TRUE(outputChild("picWeatherBox")->isVisibleTo(&graphics->window()));
    }

    // The time box holding its clock movie on the real output.
    void loadClockMovie()
    {
        platform::SwfWriter clock(QSize(100, 50), 25);
        clock.showFrame();
        auto *movie = graphics->window().findChild<platform::ShockwaveFlash *>("ShockwaveTimeBox");
        ASSERT_NE(movie, nullptr);
        movie->setMovieData(clock.bytes(), "C:\\Keldra3\\clock.swf");
        outputChild("PicShockwaveTimeBox")->resize(100, 50);
    }

    // The logo layers every apply moves, whatever is on air.
    static QStringList logoMoves()
    {
        return { "MoveOverlay 41 12 11 -1 -1 720 576", "MoveOverlay 42 22 21 -1 -1 720 576",
            "MoveOverlay 43 32 31 -1 -1 720 576", "MoveOverlay 44 42 41 -1 -1 720 576" };
    }

    frmMovieData *console = nullptr;
    console_fake::Output *output = nullptr;
    std::unique_ptr<real_output::Graphics> graphics;
};

TEST_F(ApplyToOutputTest, NothingOnAirMovesTheFixedLayersOnly)
{
    store().DebugVersion = 1;
    ApplyToOutput();
    EXPECT_EQ(journal(),
        (logoMoves()
            + QStringList { "MoveOverlay 30 24 328 365 67 720 576",
                "MoveOverlay 35 29 334 300 40 720 576", "ShowMovieNameContinuous",
                "HideMovieNameContinuous", "MoveOverlay 32 30 300 -1 -1 720 576" }));
    EXPECT_EQ(outputChild("picBN")->pos(), QPoint(4, 400));
    EXPECT_EQ(console->MovieNameShown, 0);
    EXPECT_EQ(root.readFile("C:\\Keldra3\\playLogs\\DEBUG.txt"),
        "RPO-1\r\nRPO-2\r\nRPO-3\r\nRPO-4\r\nRPO-5\r\nRPO-6\r\nRPO-7\r\nRPO-8\r\nRPO-10-END\r\n");
}

TEST_F(ApplyToOutputTest, EverythingOnAirIsMovedInOrder)
{
    SettingsStore &s = store();
    s.ShowLogo5 = 1;
    s.SEETHRUCOLOR5 = 1;
    loadWatermark();
    s.ShowTimeBox = 1;
    s.ScrollEngine = "SCALA";
    s.ScrollFileForSession = "Main loop.sca";
    SignageDisplay display(graphics);
    ASSERT_TRUE(display.start(s.ScrollFileForSession));
    putBreakingNewsOnAir("C:\\Keldra3\\skins\\bn001.png", "png");
    EXPECT_EQ(s.BreakingNewsFileType, "PNG");
    EXPECT_EQ(s.BreakingNewsLines[0], "Flood warning");
    graphics->window().playout().state.PIPIsRrunning = 1;
    output->PIPIsRrunning = 1;
    showWeatherBox();
    loadClockMovie();
    console->MovieNameShown = 1;
    console->PictureCover->show();
    console->cmdExit->setEnabled(false);
    journal().clear();

    ApplyToOutput();

    EXPECT_EQ(journal(),
        (QStringList { "SetBitmapOverlay 36 pic 20 200 -1 180 0 0",
             "UpdateBitmapOverlayFromWindow 36 win",
             "SetBitmapOverlay 14 pic 52 51 16777215 60 0 0" }
            + logoMoves()
            + QStringList { "SetBitmapOverlay 37 pic 600 120 0 255 0 0",
                "MoveOverlay 11 500 250 176 144 720 576", "MoveOverlay 30 24 328 365 67 720 576",
                "MoveOverlay 35 29 334 300 40 720 576", "HideMovieNameContinuous",
                "ShowMovieNameContinuous", "MoveOverlay 32 30 300 -1 -1 720 576",
                "MoveOverlay 27 4 400 -1 -1 720 576",
                "SetTextOverlay 28 Flood warning 11 409 Arial 18 1 1 16777215 -1 0 0" }));
    // The signage window at 19200 and 7206 twips: 1280 and 480 pixels, at its design size.
    EXPECT_EQ(display.placedAt({ 1280, 480, 800, 600 }), QRect(1280, 480, 800, 600));
    EXPECT_EQ(console->MovieNameShown, 1);
    EXPECT_TRUE(console->PictureCover->isHidden());
    EXPECT_TRUE(console->cmdExit->isEnabled());
}

// A signage top too large for a whole number of twips places the window at the 500 the load
// gives a top too large for its key.
TEST_F(ApplyToOutputTest, ASignageTopNoWholeNumberOfTwipsHoldsIsTheDefault)
{
    store().ScrollEngine = "SCALA";
    store().ScrollFileForSession = "Main loop.sca";
    SignageDisplay display(graphics);
    ASSERT_TRUE(display.start(store().ScrollFileForSession));
    for (double top : { 1e300, -1e300, 3e9, 2e8 }) {
        SCOPED_TRACE(top);
        // From a place of its own first, so each case is seen to move the window.
        store().SCALATOP = 120;
        ApplyToOutput();
        ASSERT_EQ(display.placedAt({ 1280, 120, 800, 600 }), QRect(1280, 120, 800, 600));
        store().SCALATOP = top;
        ApplyToOutput();
        // 7500 twips: 500 pixels.
        EXPECT_EQ(display.placedAt({ 1280, 500, 800, 600 }), QRect(1280, 500, 800, 600));
    }
}

// The variants whose calls differ: the watermark's see-through colour, its box still empty, and
// the breaking news from a picture that is not a PNG sequence.
TEST_F(ApplyToOutputTest, WatermarkKeyAndBreakingNewsPicture)
{
    SettingsStore &s = store();
    s.ShowLogo5 = 1;
    s.SEETHRUCOLOR5 = 0;
    ApplyToOutput();
    EXPECT_TRUE(journal().filter("SetBitmapOverlay 14").isEmpty());
    journal().clear();
    loadWatermark();
    s.BNswfWidth = 200;
    s.BNswfHeight = 40;
    putBreakingNewsOnAir("C:\\Keldra3\\bn.swf", clockMovieBytes());
    EXPECT_EQ(s.BreakingNewsFileType, "SWF");
    journal().clear();
    ApplyToOutput();
    EXPECT_TRUE(journal().contains("SetBitmapOverlay 14 pic 52 51 0 60 0 0"));
    EXPECT_EQ(journal().last(), "SetBitmapOverlay 27 pic 4 400 -1 255 0 0");
    EXPECT_FALSE(journal().filter("SetTextOverlay").size());
    EXPECT_FALSE(journal().filter("MoveOverlay 27").size());
}

TEST_F(ApplyToOutputTest, NoOutputWindowNoCallAndNoLoad)
{
    store().OutputWindowRunning = 0;
    ApplyToOutput();
    showBackInOnOutput();
    EXPECT_TRUE(journal().isEmpty());

    platform::windows::unload("frmPlay");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    store().OutputWindowRunning = 1;
    journal().clear();
    ApplyToOutput();
    showBackInOnOutput();
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_FALSE(platform::windows::isLoaded("frmPlay"));
}

TEST_F(ApplyToOutputTest, BackInPatternTakesEveryPictureOfTheSkinsKind)
{
    root.writeFile("C:\\Keldra3\\skins\\backin\\b001.png", "png");
    root.writeFile("C:\\Keldra3\\skins\\backin\\b001.tga", "tga");
    const std::pair<const char *, const char *> cases[] = {
        { "C:\\Keldra3\\skins\\backin\\b001.png", "C:\\Keldra3\\skins\\backin\\*.png" },
        { "C:\\Keldra3\\skins\\backin\\b001.tga", "C:\\Keldra3\\skins\\backin\\*.tga" },
        { "C:\\Keldra3\\skins\\backin\\gone.png", "" },
        { "", "" },
    };
    for (const auto &[skin, pattern] : cases)
        EXPECT_EQ(backInPattern(skin), pattern) << skin;

    SettingsStore &s = store();
    s.BackInPNGSkin = "C:\\Keldra3\\skins\\backin\\b001.png";
    s.BackinBGLeft = 14, s.BackinBGTop = 8, s.BackinMarginLeft = 40, s.BackinMarginTop = 12;
    s.NowNextFont = "Tahoma", s.NowTextSize = 20, s.NowTextItalics = 1;
    showBackInOnOutput();
    EXPECT_EQ(journal(),
        (QStringList { "SetImageSequenceOverlay 30  0 0 0 0 0",
            "SetImageSequenceOverlay 30 C:\\Keldra3\\skins\\backin\\*.png 14 8 0 255 1",
            "SetTextOverlay 35 00:00 54 20 Tahoma 20 1 1 16777215 -1 0 0",
            "SetOverlayAlpha 30 255" }));

    journal().clear();
    s.BackInPNGSkin = "C:\\Keldra3\\skins\\backin\\gone.png";
    showBackInOnOutput();
    EXPECT_EQ(journal().at(1), "SetImageSequenceOverlay 30  14 8 0 255 1");
}

} // namespace
