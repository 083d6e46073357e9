// The news windows against the real player in this process: on a playlist session, the info-line
// switches fade and start lines, the weather editor refreshes the output and the captions strip
// puts a caption on air.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/news_text_files.h"
#include "core/overlay_layers.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "overlays/captions.h"
#include "overlays/info_lines.h"
#include "overlays/news_bars.h"
#include "overlays/overlay_graphics.h"
#include "overlays/weather_box.h"
#include "platform/flash_player.h"
#include "platform/handles.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playlist/frmMovieData.h"
#include "playout/frmPlay.h"
#include "playout/overlay_visibility.h"
#include "testing/wait_for.h"
#include "text/frmEditNotepad.h"
#include "text/frmNewsRelevant.h"
#include "text/frmWeather.h"
#include "text/picture_box.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::waitFor;

constexpr int WaitMs = 30000;

using session_frame::grab;
using session_frame::near;
using session_frame::pixelAt;

// A plain picture laid on a layer of the output, as the info lines' pictures are.
void lay(frmPlay *output, int layer, QRgb colour, int x, int y)
{
    QImage picture(120, 40, QImage::Format_ARGB32);
    picture.fill(colour);
    const uint32_t handle = platform::handles::addBitmap(picture);
    output->Pexor1->SetBitmapOverlay(layer, int(handle), x, y, -1, 255, 0, 0);
    platform::handles::releaseBitmap(handle);
}

class NewsSession : public LiveFixture {
protected:
    void TearDown() override
    {
        for (const char *w : { "frmNewsRelevant", "frmEditNotepad", "frmWeather", "frmEditRTFNews",
                 "frmPlay", "frmMovieData" })
            platform::windows::unload(QLatin1String(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        LiveFixture::TearDown();
    }

    // A playlist session on a blue clip, started by itself, with info line 2 switched on unless
    // the settings say otherwise.
    frmPlay *startSession(
        const QByteArray &infoLineKeys = "InfoLine2show=1\r\nInfoLine2Trans=200\r\n")
    {
        prepareDirectStart(root, infoLineKeys);
        root.writeFile("C:\\Keldra3\\Info2\\news.rtf", "{\\rtf1 Flood warning}");
        QString error;
        EXPECT_TRUE(writeBlueClipList(root, 30, &error)) << error.toStdString();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        if (output) {
            EXPECT_TRUE(
                waitFor([&] { return near(pixelAt(output, 40, 300), qRgb(0, 0, 255)); }, WaitMs))
                << said();
        }
        return output;
    }

    std::unique_ptr<frmMain> m_main;
};

} // namespace

TEST_F(NewsSession, TheInfoLineSwitchesFadeAndStartALineOnAir)
{
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << said();
    ASSERT_EQ(store().ChannelStarted, 1);
    // The overlays' return after the item's start lays the line's own pictures: ours come after.
    auto &graphics = static_cast<OverlayGraphics &>(output->graphics());
    ASSERT_TRUE(waitFor(
        [&] {
            return !output->overlays().tmrGapToShowControls.isActive()
                && store().InfoLine2Started == 1 && !graphics.get<NewsBars>().fading();
        },
        WaitMs));
    lay(output, layerIndex(OverlayLayerTable::LayerInfoLine2), qRgb(255, 0, 0), 100, 400);
    lay(output, layerIndex(OverlayLayerTable::LayerInfoBar2), qRgb(0, 255, 0), 300, 400);
    ASSERT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, 150, 420), qRgb(255, 0, 0))
                && near(pixelAt(output, 350, 420), qRgb(0, 255, 0));
        },
        WaitMs))
        << std::hex << pixelAt(output, 150, 420) << " " << pixelAt(output, 350, 420);

    QWidget *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);
    console->findChild<QPushButton *>(QStringLiteral("cmdSetInfoLines"))->click();
    auto *news = qobject_cast<frmNewsRelevant *>(platform::windows::find("frmNewsRelevant"));
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isVisible());
    EXPECT_EQ(news->SSTab1->currentIndex(), 1);
    ASSERT_TRUE(news->chkShowRTFLines[1]->isChecked());

    // Off: both layers fade away and the programme shows there again.
    news->chkShowRTFLines[1]->setChecked(false);
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, 150, 420), qRgb(0, 0, 255))
                && near(pixelAt(output, 350, 420), qRgb(0, 0, 255));
        },
        WaitMs))
        << std::hex << pixelAt(output, 150, 420) << " " << pixelAt(output, 350, 420);
    EXPECT_EQ(store().InfoLine2show, 0);

    // On: the line is rebuilt and started, and the console says it runs.
    const int drawn = graphics.get<InfoLines>().pairsDrawn;
    news->chkShowRTFLines[1]->setChecked(true);
    EXPECT_GT(graphics.get<InfoLines>().pairsDrawn, drawn);
    EXPECT_TRUE(waitFor([] { return store().InfoLine2Started == 1; }, WaitMs));
    EXPECT_EQ(
        console->findChild<QPushButton *>(QStringLiteral("cmdStartStopInfoLines"))->text(), "Stop");
    EXPECT_TRUE(graphics.get<InfoLines>().picInfoLine[1]->isVisibleTo(output));
}

// Whether the info lines run is the graphic's state: the console's button shows it whoever
// changes it, and its click asks the graphic, whatever the caption reads.
TEST_F(NewsSession, TheInfoLineButtonShowsAndAsksTheGraphicsRunningState)
{
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << said();
    auto &graphics = static_cast<OverlayGraphics &>(output->graphics());
    NewsBars &lines = graphics.get<NewsBars>();
    ASSERT_TRUE(waitFor(
        [&] {
            return !output->overlays().tmrGapToShowControls.isActive()
                && store().InfoLine2Started == 1 && !lines.fading();
        },
        WaitMs));
    QWidget *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);
    auto *button = console->findChild<QPushButton *>(QStringLiteral("cmdStartStopInfoLines"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(lines.InfoLinesRunning());
    EXPECT_EQ(button->text(), "Stop");

    // A break's take-off hides the lines but leaves them running.
    ASSERT_TRUE(platform::windows::call("frmPlay", "HideInfoLinesOnly").delivered());
    EXPECT_TRUE(platform::windows::value(output, "InfoLinesRunning").toBool());
    EXPECT_EQ(button->text(), "Stop");

    // A caption written by hand decides nothing: the click stops the running lines.
    lay(output, layerIndex(OverlayLayerTable::LayerInfoLine2), qRgb(255, 0, 0), 100, 400);
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(output, 150, 420), qRgb(255, 0, 0)); }, WaitMs));
    button->setText(QStringLiteral("Start"));
    button->click();
    EXPECT_FALSE(lines.InfoLinesRunning());
    EXPECT_EQ(button->text(), "Start");
    EXPECT_EQ(qobject_cast<frmMovieData *>(console)->InfoLinesStopped, 1);
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(output, 150, 420), qRgb(0, 0, 255)); }, WaitMs));

    button->click();
    EXPECT_TRUE(lines.InfoLinesRunning());
    EXPECT_EQ(button->text(), "Stop");
    EXPECT_EQ(qobject_cast<frmMovieData *>(console)->InfoLinesStopped, 0);
    EXPECT_EQ(lines.SupressInofLines, 0);

    // Set by name on the output window, the state shows on the button; the unload ends it.
    ASSERT_TRUE(platform::windows::setValue(output, "InfoLinesRunning", false));
    EXPECT_EQ(button->text(), "Start");
    ASSERT_TRUE(platform::windows::setValue(output, "InfoLinesRunning", true));
    EXPECT_EQ(button->text(), "Stop");
    platform::windows::unload("frmPlay");
    EXPECT_EQ(button->text(), "Start");
}

TEST_F(NewsSession, TheWeatherEditorAndTheCaptionStripReachTheOutput)
{
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << said();
    auto &graphics = static_cast<OverlayGraphics &>(output->graphics());
    QWidget *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);

    console->findChild<QPushButton *>(QStringLiteral("cmdSetWeather"))->click();
    auto *weather = qobject_cast<frmWeather *>(platform::windows::find("frmWeather"));
    ASSERT_NE(weather, nullptr);
    weather->Text1->setText(QStringLiteral("pune"));
    weather->Text1_LostFocus();
    weather->Command1->click();
    weather->Command3->click();
    ASSERT_EQ(graphics.get<WeatherBox>().cities.size(), 1);
    EXPECT_EQ(graphics.get<WeatherBox>().cities.first().city, "PUNE");
    EXPECT_TRUE(graphics.get<WeatherBox>().visible());

    // An emptied table opens the editor and sets the console's weather button to Start.
    platform::windows::unload("frmWeather");
    root.writeFile("C:\\Keldra3\\Weather.Ref", {});
    console->findChild<QPushButton *>(QStringLiteral("cmdWeatherBox"))->setText("Stop");
    ASSERT_TRUE(platform::windows::call("frmPlay", "ShowWeatherData").delivered());
    EXPECT_EQ(console->findChild<QPushButton *>(QStringLiteral("cmdWeatherBox"))->text(), "Start");
    ASSERT_NE(platform::windows::find("frmWeather"), nullptr);
    EXPECT_TRUE(platform::windows::find("frmWeather")->isVisible());

    // Captions: the console's button opens the list; zone 1 is its first line.
    root.writeFile("C:\\Keldra3\\captions.txt", "k1,Asha Rao,Reporter\r\nk2,Second,Two\r\n");
    console->findChild<QPushButton *>(QStringLiteral("Command7"))->click();
    auto *notepad = qobject_cast<frmEditNotepad *>(platform::windows::find("frmEditNotepad"));
    ASSERT_NE(notepad, nullptr);
    EXPECT_TRUE(notepad->isVisible());
    ASSERT_TRUE(notepad->Picture13->isEnabled());
    QTest::mouseClick(notepad->Picture13, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(graphics.get<Captions>().shCaptions->GetVariable("txtname").contains(">Asha Rao<"));
    EXPECT_TRUE(
        graphics.get<Captions>().shCaptions->GetVariable("txtheading").contains(">Reporter<"));
    EXPECT_EQ(outputCaptions().CaptionNames[1], "Second");
}

TEST_F(NewsSession, StartedInfoLinesStandOverTheirBarsUntilTheyAreTakenOff)
{
    // Four lines standing still over green bars, each bar with the programme above and below.
    const int tops[] = { 100, 250, 400, 550 };
    QByteArray keys;
    for (int n = 1; n <= 4; ++n) {
        keys += QStringLiteral("InfoLine%1show=1\r\nInfoLine%1Top=%2\r\nInfoLine%1Height=40\r\n"
                               "InfoLine%1Speed=0\r\nInfoLine%1Trans=255\r\nShowNewsbar%1=1\r\n")
                    .arg(n)
                    .arg(tops[n - 1])
                    .toLatin1();
        const QString folder = QStringLiteral("C:\\Keldra3\\Info%1\\").arg(n);
        root.writeFile(folder + "line.rtf",
            "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\b\\fs56 HEADLINE}");
        root.writeFile(folder + "line.txt", "-600\r\n");
        QImage bar(1280, 40, QImage::Format_RGB32);
        bar.fill(qRgb(0, 200, 0));
        const QString skin
            = root.native(QStringLiteral("C:\\Keldra3\\skins\\newsbar%1.bmp").arg(n));
        QDir().mkpath(QFileInfo(skin).path());
        ASSERT_TRUE(bar.save(skin, "BMP"));
    }
    frmPlay *output = startSession(keys);
    ASSERT_NE(output, nullptr) << said();
    auto &graphics = static_cast<OverlayGraphics &>(output->graphics());
    EXPECT_EQ(graphics.get<InfoLines>().pairsDrawn, 4);
    // The overlays come on with the first item: the console's info-line button starts the lines.
    ASSERT_TRUE(waitFor([] { return store().OverlaysShown == 1; }, WaitMs));
    QWidget *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(
        console->findChild<QPushButton *>(QStringLiteral("cmdStartStopInfoLines"))->text(), "Stop");

    const auto textIn = [&](const QImage &frame, int top) {
        for (int y = top; y < top + 40; ++y)
            for (int x = 0; x < 600; ++x)
                if (near(pixelAt(frame, x, y), qRgb(255, 255, 255), 30))
                    return true;
        return false;
    };
    for (int top : tops) {
        SCOPED_TRACE(top);
        // The last line's bar is still fading in when the others stand.
        EXPECT_TRUE(waitFor(
            [&] {
                const QImage frame = grab(output);
                return near(pixelAt(frame, 900, top + 20), qRgb(0, 200, 0)) && textIn(frame, top);
            },
            WaitMs))
            << std::hex << pixelAt(output, 900, top + 20);
        EXPECT_TRUE(near(pixelAt(output, 900, top - 10), qRgb(0, 0, 255)));
        EXPECT_TRUE(near(pixelAt(output, 900, top + 50), qRgb(0, 0, 255)));
    }
    // Frames go by; the pictures were made once, when the lines were built.
    const pexorin::Compositor &compositor = output->Pexor1->compositor();
    const int64_t framesSeen = compositor.frameCounter();
    ASSERT_TRUE(waitFor([&] { return compositor.frameCounter() >= framesSeen + 8; }, WaitMs));
    EXPECT_EQ(graphics.get<InfoLines>().pairsDrawn, 4);
    EXPECT_EQ(graphics.get<NewsBars>().barsLoaded, 4);

    ASSERT_TRUE(platform::windows::call("frmPlay", "HideInfoLinesOnly").delivered());
    for (int top : tops) {
        SCOPED_TRACE(top);
        EXPECT_TRUE(
            waitFor([&] { return near(pixelAt(output, 900, top + 20), qRgb(0, 0, 255)); }, WaitMs));
        EXPECT_FALSE(textIn(grab(output), top));
    }
}
