// The panels against the real player in this process, on a session started by itself: the two
// magic bands, the weather panel, the time box and the poll box at their places in the composed
// frame; the weather panel's next city; a scheduled vertical advertisement squeezing the frame
// at its minute and restoring it after its seconds.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/record_list.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "overlays/overlay_graphics.h"
#include "overlays/poll_box.h"
#include "overlays/time_box.h"
#include "overlays/weather_box.h"
#include "platform/clock.h"
#include "platform/flash_player.h"
#include "platform/product.h"
#include "platform/swf_writer.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "schedule/vertical_schedule.h"
#include "testing/wait_for.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using session_frame::near;
using testing_support::waitFor;

constexpr int WaitMs = 30000;
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Navy = qRgb(0, 0, 96);
const QRgb ClockText = qRgb(160, 0, 0);

// A band skin: a white box over its left half or its right half, on the bands' black.
QByteArray band(bool left)
{
    platform::SwfWriter movie(QSize(720, 180), 25);
    platform::SwfEditText box;
    box.id = 1;
    box.bounds = QRect(0, 0, 360, 180);
    box.border = true;
    movie.defineEditText(box);
    movie.place(1, 1, QPoint(left ? 0 : 360, 0));
    movie.showFrame();
    return movie.bytes();
}

// Yellow with the time over the date in dark red.
QByteArray clockMovie()
{
    return session_frame::clockMovie(Yellow, ClockText, 1);
}

class PanelsSession : public LiveFixture {
protected:
    void TearDown() override
    {
        for (const char *name : { "frmWeather", "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        LiveFixture::TearDown();
    }

    QRgb pixelAt(int x, int y) const { return session_frame::pixelAt(m_output, x, y); }
    static int pixelsNear(const QImage &image, const QRect &rect, QRgb colour)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += image.rect().contains(x, y) && near(image.pixel(x, y), colour, 60);
        return count;
    }
    int pixelsNear(const QRect &rect, QRgb colour) const
    {
        m_output->Pexor1->compositor().keepFrames(true);
        return pixelsNear(m_output->Pexor1->compositor().lastFrame(), rect, colour);
    }

    frmPlay *startSession()
    {
        prepareDirectStart(root,
            "ShowMagicBars=1\r\nMagicBar1Top=10\r\nMagicBar2Top=140\r\n"
            "ShowTimeBox=1\r\nCLOCKLEFT=1000\r\nCLOCKTOP=400\r\n"
            "ShowPolls=1\r\nPollBoxleft=300\r\nPollBoxTop=380\r\n"
            "WEATHERLEFT=20\r\nWEATHERTOP=400\r\n"
            "TBVerticalAds=1\r\nVVLEFT=100\r\nVVTOP=50\r\nVVWIDTH=600\r\nVVHEIGHT=450\r\n");
        root.writeFile("C:\\Keldra3\\skins\\starsu.swf", band(true));
        root.writeFile("C:\\Keldra3\\skins\\starsd.swf", band(false));
        root.writeFile("C:\\Keldra3\\skins\\timebox\\timebox.swf", clockMovie());
        // A banner of yellow with a pure red middle, which the squeeze keys out.
        QImage banner(1280, 720, QImage::Format_RGB32);
        banner.fill(QColor(Yellow));
        QPainter(&banner).fillRect(QRect(100, 50, 400, 300), QColor(Red));
        root.writeFile("C:\\Keldra3\\verticalads\\band.bmp", QByteArray());
        EXPECT_TRUE(banner.save(root.native("C:\\Keldra3\\verticalads\\band.bmp"), "BMP"));
        QString error;
        EXPECT_TRUE(writeBlueClipList(root, 120, &error)) << error.toStdString();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        m_output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        return m_output;
    }

    frmPlay *m_output = nullptr;
    std::unique_ptr<frmMain> m_main;
};

} // namespace

TEST_F(PanelsSession, ThePanelsLieAtTheirPlacesAndTheScheduleSqueezesAtItsMinute)
{
    platform::FakeClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 4, 30)));
    platform::ScopedClock useClock(&clock);
    ASSERT_NE(startSession(), nullptr) << said();
    WeatherRows cities;
    cities[0].City = QStringLiteral("PUNE");
    cities[0].Min = QStringLiteral("21");
    cities[0].Max = QStringLiteral("30");
    cities[1].City = QStringLiteral("GOA");
    cities[1].Min = QStringLiteral("25");
    cities[1].Max = QStringLiteral("33");
    ASSERT_TRUE(writeWeatherRows(cities));
    ASSERT_EQ(store().FrameWidth, 1280);
    ASSERT_EQ(store().FrameHeight, 720);
    auto &graphics = static_cast<OverlayGraphics &>(m_output->graphics());
    QWidget *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);
    auto *weatherButton = console->findChild<QPushButton *>(QStringLiteral("cmdWeatherBox"));
    ASSERT_NE(weatherButton, nullptr);
    weatherButton->click();
    EXPECT_EQ(weatherButton->text(), "Stop");

    // Bands at 10 x 4.266666 and 720 x 140 / 175, each 320 high and opaque; the programme
    // between them.
    ASSERT_TRUE(waitFor(
        [&] {
            return near(pixelAt(100, 50), White) && near(pixelAt(1000, 350), Black)
                && near(pixelAt(100, 600), Black) && near(pixelAt(1000, 600), White)
                && near(pixelAt(640, 370), Blue) && near(pixelAt(20, 560), Blue);
        },
        WaitMs))
        << std::hex << pixelAt(100, 50) << ' ' << pixelAt(1000, 350) << ' ' << pixelAt(100, 600)
        << ' ' << pixelAt(1000, 600) << ' ' << pixelAt(640, 370) << '\n'
        << said();
    // The weather panel, the time box with its texts and the poll box, whose movie is
    // transparent over its black box.
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(20 + 123, 400 + 2), Navy)
                && near(pixelAt(1000 + 98, 400 + 2), Yellow)
                && pixelsNear(QRect(1000, 400, 100, 50), ClockText) > 20
                && near(pixelAt(300 + 100, 380 + 60), Black) && near(pixelAt(299, 440), Blue);
        },
        WaitMs))
        << std::hex << pixelAt(143, 402) << ' ' << pixelAt(1098, 402) << ' ' << pixelAt(400, 440);
    EXPECT_EQ(graphics.get<TimeBox>().ShockwaveTimeBox->GetVariable("txttime"), "10:04 AM");
    EXPECT_EQ(graphics.get<TimeBox>().ShockwaveTimeBox->GetVariable("txtDate"), "Dec 18");
    // The poll's counts reach the frame.
    const QRect counts(300, 380 + 112, 200, 36);
    const int whiteBefore = pixelsNear(counts, White);
    graphics.get<PollBox>().setPollCounts(42, 17);
    EXPECT_TRUE(waitFor([&] { return pixelsNear(counts, White) > whiteBefore + 20; }, WaitMs));

    // The console's switch takes the box off and puts it back, with its two timers; without a
    // service identifier it does nothing.
    auto *pollButton = console->findChild<QPushButton *>(QStringLiteral("cmdSMSPoll"));
    ASSERT_NE(pollButton, nullptr);
    EXPECT_EQ(m_output->tmrPOLL->interval(), 15000);
    EXPECT_TRUE(m_output->tmrPOLL->isActive());
    EXPECT_TRUE(static_cast<OverlayGraphics &>(m_output->graphics())
                    .get<PollBox>()
                    .tmrPollswf->timer()
                    ->isActive());
    pollButton->click();
    EXPECT_FALSE(m_output->tmrPOLL->isActive());
    EXPECT_FALSE(static_cast<OverlayGraphics &>(m_output->graphics())
                     .get<PollBox>()
                     .tmrPollswf->timer()
                     ->isActive());
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(400, 440), Blue); }, WaitMs))
        << std::hex << pixelAt(400, 440);
    store().JOVAKID.clear();
    pollButton->click();
    EXPECT_FALSE(m_output->tmrPOLL->isActive());
    store().JOVAKID = QStringLiteral("123");
    pollButton->click();
    EXPECT_TRUE(m_output->tmrPOLL->isActive());
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(400, 440), Black); }, WaitMs))
        << std::hex << pixelAt(400, 440);

    // The editor's refresh starts the panel again at the first city; 6 s later it shows the
    // second.
    ASSERT_TRUE(platform::windows::call("frmPlay", "ShowWeatherData").delivered());
    EXPECT_EQ(graphics.get<WeatherBox>().lblCity->text(), "PUNE");
    const auto cityInPanel = [&] {
        return pixelsNear(graphics.get<WeatherBox>().picWeatherBox->grab().toImage(),
            QRect(0, 0, 125, 20), White);
    };
    const QRect city(20, 400, 125, 20);
    const int pune = cityInPanel();
    EXPECT_TRUE(waitFor([&] { return pixelsNear(city, White) == pune; }, WaitMs));
    EXPECT_TRUE(waitFor([&] { return graphics.get<WeatherBox>().lblCity->text() == "GOA"; }, 8000));
    const int goa = cityInPanel();
    EXPECT_NE(goa, pune);
    EXPECT_TRUE(waitFor([&] { return pixelsNear(city, White) == goa; }, 5000));

    // An entry for the coming minute, saved while the clock runs.
    VerticalAdRecord entry;
    entry.AdTime = QStringLiteral("10:05");
    entry.FlashFile = QStringLiteral("band.bmp");
    entry.Seconds = 3;
    ASSERT_TRUE(writeRecordList(verticalSchedulePath(), QList<VerticalAdRecord> { entry }));
    ASSERT_TRUE(near(pixelAt(5, 5), Blue)) << std::hex << pixelAt(5, 5);
    clock.set(QDateTime(QDate(2026, 12, 18), QTime(10, 5, 0)));
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(5, 5), Yellow); }, WaitMs))
        << std::hex << pixelAt(5, 5) << '\n'
        << said();
    EXPECT_EQ(store().VideoSqueezed, 1);
    // The squeeze takes the weather box off through its key, which shows on the console.
    EXPECT_FALSE(graphics.get<WeatherBox>().visible());
    EXPECT_EQ(weatherButton->text(), "Start");
    EXPECT_TRUE(
        waitFor([&] { return near(pixelAt(5, 5), Blue) && store().VideoSqueezed == 0; }, WaitMs))
        << std::hex << pixelAt(5, 5);
    EXPECT_TRUE(graphics.get<WeatherBox>().visible());
    EXPECT_EQ(weatherButton->text(), "Stop");
}
