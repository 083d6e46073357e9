// The layout editor against the real player in this process: its back-in preview on a playlist
// session, saves that move the weather box of a playlist session past every kind of logo, a save
// that moves the picture-in-picture box of a live session, and saves that move the clock of a new
// station with its whole scene on air.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "app/tests/station_setup.h"
#include "core/edition.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "layout/frmPositioning2007.h"
#include "overlays/logo_slots.h"
#include "overlays/overlay_graphics.h"
#include "overlays/tests/gif_file.h"
#include "platform/product.h"
#include "platform/profile.h"
#include "platform/swf_writer.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/process_values.h"
#include "player/tests/media_fixtures.h"
#include "playout/frmPlay.h"
#include "playout/live_inputs.h"
#include "testing/wait_for.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace {

using testing_support::waitFor;

constexpr int WaitMs = 30000;

using session_frame::near;
using session_frame::pixelAt;

// How many near-white pixels the composed frame has in rect.
int whitePixels(frmPlay *output, const QRect &rect)
{
    output->Pexor1->compositor().keepFrames(true);
    const QImage frame = output->Pexor1->compositor().lastFrame();
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count
                += frame.rect().contains(x, y) && near(frame.pixel(x, y), qRgb(255, 255, 255), 40);
    return count;
}

frmPositioning2007 *layoutEditor()
{
    return qobject_cast<frmPositioning2007 *>(platform::windows::find("frmPositioning2007"));
}

class LayoutSession : public LiveFixture {
protected:
    void TearDown() override
    {
        platform::windows::unload("frmPositioning2007");
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_program.reset();
        LiveFixture::TearDown();
    }

    // The station's direct start on the first output ("Play in First Output": the output's key
    // L opens the editor only then), with Pune's weather box shown from the console.
    frmPlay *startOnFirstOutputWithWeather()
    {
        WeatherRows cities;
        cities[0].City = QStringLiteral("PUNE");
        cities[0].Min = QStringLiteral("21");
        cities[0].Max = QStringLiteral("30");
        m_program = std::make_unique<frmMain>();
        m_program->Form_Load();
        QWidget *console = platform::windows::load("frmMovieData");
        if (!console)
            return nullptr;
        console->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
        m_program->tmrDirectStart_Timer();
        auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        if (!output || !writeWeatherRows(cities))
            return nullptr;
        console->findChild<QPushButton *>(QStringLiteral("cmdWeatherBox"))->click();
        return output;
    }

    std::unique_ptr<frmMain> m_program;
};

} // namespace

// A playlist session started by itself; the console's Positions opens the editor, whose "Show
// Backin Box" lays the skin's pictures at the back-in place with the sample count-down beside them,
// and the save's marks go to the debug trace.
TEST_F(LayoutSession, BackInPreviewShowsTheSkinAndCountDownOnAir)
{
    qputenv("KELVANE_AUTO_ANSWER", "1");
    resetStore();
    frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
    platform::setProductName(QStringLiteral("Keldra3"));
    root.writeFile("C:\\Kelvane\\keldra.ini", "[General]\r\nVideoPath1=C:\\Clips\r\n");
    root.writeFile("C:\\Keldra3\\keldra.ini",
        "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\nDebugVersion="
        "1\r\n"
        "BackInPNGSkin=C:\\Keldra3\\skins\\backin\\b001.png\r\nBackinBGLeft=100\r\n"
        "BackinBGTop=60\r\nBackinMarginLeft=20\r\nBackinMarginTop=12\r\n"
        "NowNextFont=DejaVu Sans\r\nNowTextSize=28\r\nNowTextItalics=0\r\n");
    // The skin: two magenta pictures of the Now box's size, and one of another kind beside them.
    QImage skin(365, 67, QImage::Format_ARGB32);
    skin.fill(qRgb(255, 0, 255));
    for (const char *name : { "b001.png", "b002.png" }) {
        const QString path = "C:\\Keldra3\\skins\\backin\\" + QString::fromLatin1(name);
        root.writeFile(path, {});
        ASSERT_TRUE(skin.save(root.native(path), "PNG"));
    }
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 30, &error)) << error.toStdString();

    auto main = std::make_unique<frmMain>();
    main->Form_Load();
    main->tmrDirectStart_Timer();
    auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(output, nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(output, 40, 300), qRgb(0, 0, 255)); }, WaitMs))
        << std::hex << pixelAt(output, 40, 300) << "\n"
        << said();

    auto *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);
    console->findChild<QPushButton *>(QStringLiteral("cmdSetPositions"))->click();
    frmPositioning2007 *editor = layoutEditor();
    ASSERT_NE(editor, nullptr);
    editor->Command5->click();

    const QRect text(120, 72, 120, 40);
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, 102, 62), qRgb(255, 0, 255))
                && near(pixelAt(output, 460, 120), qRgb(255, 0, 255))
                && whitePixels(output, text) > 40;
        },
        WaitMs))
        << std::hex << pixelAt(output, 102, 62) << " " << pixelAt(output, 460, 120) << std::dec
        << " white " << whitePixels(output, text) << "\n"
        << said();
    // Outside the box the programme shows.
    EXPECT_TRUE(near(pixelAt(output, 98, 62), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(pixelAt(output, 102, 58), qRgb(0, 0, 255)));
    EXPECT_EQ(whitePixels(output, text.translated(0, 60)), 0);

    const QStringList trace = QString::fromLatin1(root.readFile("C:\\Keldra3\\PlayLogs\\DEBUG.txt"))
                                  .split(QStringLiteral("\r\n"));
    const QStringList marks = { "SP-1-SP", "RPO-1", "RPO-2", "RPO-3", "RPO-4", "RPO-5", "RPO-6",
        "RPO-7", "RPO-8", "RPO-10-END" };
    const qsizetype first = trace.indexOf("SP-1-SP");
    ASSERT_GE(first, 0) << trace.join('|').toStdString();
    EXPECT_EQ(trace.mid(first, marks.size()), marks);

    platform::windows::unload("frmPositioning2007");
    for (const char *name : { "frmPlay", "frmMovieData" })
        platform::windows::unload(QString::fromLatin1(name));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.reset();
}

// The editor opened with the output's key L on a session shown on the first display, the weather
// box moved and saved again and again: each save moves the box on air and lays nothing else.
// The watermark is switched on, but its file is gone, so its box holds no picture: a save must
// not lay that empty box (it would go on air as a black block, white being its key colour).
TEST_F(LayoutSession, SavesMoveTheWeatherBoxAndLayNoEmptyBox)
{
    prepareDirectStart(root, "WEATHERLEFT=400\r\nWEATHERTOP=400\r\nCLOCKTOP=120\r\n");
    root.writeFile("C:\\Keldra3\\chlogo.ini",
        "[General]\r\nShowLogo1=1\r\nLogoName1=logo1.bmp\r\nLogoLeft1=200\r\nLogoTop1=40\r\n"
        "LogoTrans1=255\r\n"
        "ShowLogo5=1\r\nLogoName5=gone.bmp\r\nLogoLeft5=0\r\nLogoTop5=0\r\nWMARKTRANS=255\r\n"
        "SEETHRUCOLOR5=1\r\n");
    QImage logo(32, 24, QImage::Format_RGB32);
    logo.fill(qRgb(255, 0, 0));
    root.writeFile("C:\\Keldra3\\logo1.bmp", {});
    ASSERT_TRUE(logo.save(root.native("C:\\Keldra3\\logo1.bmp")));
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 60, &error)) << error.toStdString();
    frmPlay *output = startOnFirstOutputWithWeather();
    ASSERT_NE(output, nullptr) << said();
    const QRgb Navy = qRgb(0, 0, 96);
    const QRgb Blue = qRgb(0, 0, 255);
    const QRgb Red = qRgb(255, 0, 0);
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage frame = session_frame::grab(output);
            return near(pixelAt(frame, 400 + 123, 402), Navy) && near(pixelAt(frame, 208, 48), Red)
                && near(pixelAt(frame, 20, 10), Blue);
        },
        WaitMs))
        << std::hex << pixelAt(output, 523, 402) << " " << pixelAt(output, 208, 48) << "\n"
        << said();

    QTest::keyClick(output, Qt::Key_L);
    frmPositioning2007 *editor = layoutEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QTest::mouseClick(editor->Label1[2], Qt::LeftButton);
    for (int save = 1; save <= 8; ++save) {
        SCOPED_TRACE(save);
        // Five steps right: 20 output pixels.
        for (int i = 0; i < 5; ++i)
            editor->cmdMoveRight->click();
        editor->cmdSave->click();
        const int left = 400 + 20 * save;
        ASSERT_EQ(store().WEATHERLEFT, left);
        // The frame composed after the save: the box at its new place.
        ASSERT_TRUE(waitFor(
            [&] {
                const QImage frame = session_frame::grab(output);
                return near(pixelAt(frame, left + 123, 402), Navy)
                    && near(pixelAt(frame, left - 10, 402), Blue);
            },
            WaitMs));
        const QImage frame = session_frame::grab(output);
        EXPECT_TRUE(near(pixelAt(frame, 20, 10), Blue)) << std::hex << pixelAt(frame, 20, 10);
        EXPECT_EQ(session_frame::pixelsNear(output, QRect(0, 0, 200, 40), qRgb(0, 0, 0)), 0);
        EXPECT_TRUE(near(pixelAt(frame, 208, 48), Red)) << std::hex << pixelAt(frame, 208, 48);
    }
}

// Every kind of logo on air while the weather box is moved and saved again and again: a Flash
// logo at the top-left in its black box of 1.25 times the movie (its black keyed out), a GIF
// with a transparent surround, a picture sequence and a time-based folder turning from a still to
// a Flash movie and back between the saves. After each save every logo still stands at its place
// and no black shows round the Flash logo.
TEST_F(LayoutSession, SavesKeepEveryKindOfLogoOnAirWithNoBlackBox)
{
    qputenv("KELVANE_AUTO_ANSWER", "1");
    resetStore();
    frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
    platform::setProductName(QStringLiteral("Keldra3"));
    root.writeFile("C:\\Kelvane\\keldra.ini", "[General]\r\nVideoPath1=C:\\Clips\r\n");
    root.writeFile("C:\\Keldra3\\keldra.ini",
        "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n"
        "WEATHERLEFT=600\r\nWEATHERTOP=400\r\nCLOCKTOP=120\r\n");
    root.writeFile("C:\\Keldra3\\chlogo.ini",
        "[General]\r\n"
        "ShowLogo1=1\r\nLogoName1=logo1.swf\r\nLogoLeft1=0\r\nLogoTop1=0\r\nLogoTrans1=255\r\n"
        "LogoWD1=320\r\nLogoHT1=290\r\n"
        "ShowLogo2=1\r\nLogoName2=anim.gif\r\nLogoLeft2=440\r\nLogoTop2=20\r\nLogoTrans2=255\r\n"
        "ShowLogo3=1\r\nLogoName3=C:\\Keldra3\\seq\\s001.png\r\nLogoLeft3=520\r\nLogoTop3=20\r\n"
        "LogoTrans3=255\r\n"
        "ShowLogo4=1\r\nLogoTB4=1\r\nLogoInterval4=1\r\nLogoLeft4=600\r\nLogoTop4=20\r\n"
        "LogoTrans4=255\r\nLogoWD4=48\r\nLogoHT4=32\r\n");
    const QRgb Blue = qRgb(0, 0, 255);
    const QRgb Green = qRgb(0, 255, 0);
    const QRgb Yellow = qRgb(255, 255, 0);
    const QRgb Cyan = qRgb(0, 255, 255);
    const QRgb Magenta = qRgb(255, 0, 255);
    const QRgb Red = qRgb(255, 0, 0);
    const QRgb Navy = qRgb(0, 0, 96);
    platform::SwfWriter flash(QSize(320, 290));
    flash.setBackground(QColor(Green));
    root.writeFile("C:\\Keldra3\\logo1.swf", flash.bytes(true));
    // Two frames, each a yellow or cyan middle in a transparent border of 4 pixels.
    const auto gifFrame = [](uint8_t middle) {
        QList<uint8_t> pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                pixels.append(x < 4 || x >= 44 || y < 4 || y >= 28 ? 3 : middle);
        return pixels;
    };
    root.writeFile("C:\\Keldra3\\anim.gif",
        gif_file::make(
            48, 32, { Yellow, Cyan, Blue, qRgb(0, 0, 0) }, { gifFrame(0), gifFrame(1) }, 20, 3));
    const auto still = [&](const QString &path, QRgb colour) {
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(colour);
        root.writeFile(path, {});
        ASSERT_TRUE(picture.save(root.native(path)));
    };
    for (int i = 1; i <= 3; ++i)
        still(QStringLiteral("C:\\Keldra3\\seq\\s%1.png").arg(i, 3, 10, QLatin1Char('0')), Magenta);
    still("C:\\Keldra3\\logos4\\a.bmp", Red);
    platform::SwfWriter turn(QSize(48, 32));
    turn.setBackground(QColor(Red));
    root.writeFile("C:\\Keldra3\\logos4\\b.swf", turn.bytes(true));
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 60, &error)) << error.toStdString();
    frmPlay *output = startOnFirstOutputWithWeather();
    ASSERT_NE(output, nullptr) << said();
    auto *graphics = dynamic_cast<OverlayGraphics *>(&output->graphics());
    ASSERT_NE(graphics, nullptr);

    // Each logo at a point inside it, and the programme in the Flash box's margin and in the
    // GIF's transparent border.
    const auto logosOnAir = [&](const QImage &frame) {
        const QRgb gif = pixelAt(frame, 440 + 24, 20 + 16);
        return near(pixelAt(frame, 160, 145), Green) && near(pixelAt(frame, 360, 330), Blue)
            && near(pixelAt(frame, 160, 340), Blue) && (near(gif, Yellow) || near(gif, Cyan))
            && near(pixelAt(frame, 440 + 1, 20 + 1), Blue)
            && near(pixelAt(frame, 520 + 24, 20 + 16), Magenta)
            && near(pixelAt(frame, 600 + 24, 20 + 16), Red);
    };
    const auto seen = [&](const QImage &frame) {
        std::ostringstream out;
        out << std::hex;
        for (const QPoint p : { QPoint(160, 145), QPoint(360, 330), QPoint(160, 340),
                 QPoint(464, 36), QPoint(441, 21), QPoint(544, 36), QPoint(624, 36) })
            out << pixelAt(frame, p.x(), p.y()) << " ";
        return out.str();
    };
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage frame = session_frame::grab(output);
            return logosOnAir(frame) && near(pixelAt(frame, 600 + 123, 402), Navy);
        },
        WaitMs))
        << seen(session_frame::grab(output)) << "\n"
        << said();

    QTest::keyClick(output, Qt::Key_L);
    frmPositioning2007 *editor = layoutEditor();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->Label1[2], Qt::LeftButton);
    // The rotation's clock is driven here, one file a save.
    LogoSlots::Slot &rotation = graphics->get<LogoSlots>().slot[3];
    rotation.tmrChannelLogo->stop();
    for (int save = 1; save <= 6; ++save) {
        SCOPED_TRACE(save);
        const QString shown = rotation.CurrentLogoType;
        graphics->get<LogoSlots>().tmrChannelLogo_Timer(4);
        EXPECT_EQ(rotation.CurrentLogoType, shown == "SWF" ? "BMP" : "SWF");
        for (int i = 0; i < 5; ++i)
            editor->cmdMoveRight->click();
        editor->cmdSave->click();
        const int left = 600 + 20 * save;
        ASSERT_TRUE(waitFor(
            [&] { return near(pixelAt(session_frame::grab(output), left + 123, 402), Navy); },
            WaitMs));
        const QImage frame = session_frame::grab(output);
        EXPECT_TRUE(logosOnAir(frame)) << seen(frame);
        EXPECT_EQ(session_frame::pixelsNear(output, QRect(0, 0, 400, 362), qRgb(0, 0, 0)), 0);
        EXPECT_EQ(session_frame::pixelsNear(output, QRect(440, 20, 48, 32), qRgb(16, 0, 16)), 0);
    }
}

// A station whose output frame is not FrameWidth by FrameHeight (the output size in an edition
// with a 720 by 576 frame at 1280, no frame size at all at 800), and one whose frame is the
// output's: a logo on air stays at its place, whole, when the editor opened with key L moves the
// weather box and saves.
struct FrameCase {
    const char *product;
    int resolution;
    QSize frame; // the output frame the session composes
};

void PrintTo(const FrameCase &c, std::ostream *out)
{
    *out << c.product << " at " << c.resolution;
}

class LayoutSaveFrame : public LayoutSession, public ::testing::WithParamInterface<FrameCase> { };

TEST_P(LayoutSaveFrame, SaveKeepsTheLogoWholeAtItsPlace)
{
    const FrameCase c = GetParam();
    // As in a new process: a frame size left by an earlier session would be kept at 800.
    pexorin::processValues().OutputFrameWidth = 0;
    pexorin::processValues().OutputFrameHeight = 0;
    prepareDirectStart(root, "WEATHERLEFT=400\r\nWEATHERTOP=400\r\nCLOCKTOP=120\r\n", c.product);
    root.writeFile("C:\\Kelvane\\Resolution.ini",
        "[General]\r\nResolution=" + QByteArray::number(c.resolution) + "\r\n");
    const QString folder = dataFolderFor(selectEdition(c.product), QStringLiteral("C"));
    root.writeFile(folder + "\\chlogo.ini",
        "[General]\r\nShowLogo1=1\r\nLogoName1=logo1.bmp\r\nLogoLeft1=200\r\nLogoTop1=40\r\n"
        "LogoTrans1=255\r\n");
    QImage logo(48, 32, QImage::Format_RGB32);
    logo.fill(qRgb(255, 0, 0));
    root.writeFile(folder + "\\logo1.bmp", {});
    ASSERT_TRUE(logo.save(root.native(folder + "\\logo1.bmp")));
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 60, &error, folder)) << error.toStdString();
    frmPlay *output = startOnFirstOutputWithWeather();
    ASSERT_NE(output, nullptr) << said();
    const QRgb Navy = qRgb(0, 0, 96);
    const QRgb Blue = qRgb(0, 0, 255);
    const QRgb Red = qRgb(255, 0, 0);
    // Red to each edge of the logo's 48 by 32 pixels at 200, 40, and the programme beyond them.
    const auto logoWhole = [&](const QImage &frame) {
        for (const QPoint p :
            { QPoint(201, 41), QPoint(246, 41), QPoint(201, 70), QPoint(246, 70), QPoint(224, 56) })
            if (!near(pixelAt(frame, p.x(), p.y()), Red))
                return false;
        for (const QPoint p :
            { QPoint(197, 56), QPoint(250, 56), QPoint(224, 37), QPoint(224, 74) })
            if (!near(pixelAt(frame, p.x(), p.y()), Blue))
                return false;
        return true;
    };
    const auto seen = [&](const QImage &frame) {
        std::ostringstream out;
        out << std::hex << frame.width() << "x" << frame.height() << ":";
        for (const QPoint p :
            { QPoint(201, 41), QPoint(246, 70), QPoint(224, 56), QPoint(197, 56), QPoint(250, 56) })
            out << " " << pixelAt(frame, p.x(), p.y());
        return out.str();
    };
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage frame = session_frame::grab(output);
            return logoWhole(frame) && near(pixelAt(frame, 400 + 123, 402), Navy);
        },
        WaitMs))
        << seen(session_frame::grab(output)) << "\n"
        << said();
    EXPECT_EQ(session_frame::grab(output).size(), c.frame);

    QTest::keyClick(output, Qt::Key_L);
    frmPositioning2007 *editor = layoutEditor();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->Label1[2], Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        editor->cmdMoveRight->click();
    editor->cmdSave->click();
    const int left = int(store().WEATHERLEFT);
    ASSERT_GT(left, 400);
    // The frame composed after the save: the box at its new place.
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage frame = session_frame::grab(output);
            return near(pixelAt(frame, left + 123, 402), Navy)
                && near(pixelAt(frame, left - 10, 402), Blue);
        },
        WaitMs));
    const QImage frame = session_frame::grab(output);
    EXPECT_TRUE(logoWhole(frame)) << seen(frame);
}

INSTANTIATE_TEST_SUITE_P(LayoutSession, LayoutSaveFrame,
    ::testing::Values(FrameCase { "Parvel5", 1280, { 1280, 720 } },
        FrameCase { "Keldra3", 800, { 720, 576 } }, FrameCase { "Keldra3", 1280, { 1280, 720 } }),
    [](const ::testing::TestParamInfo<FrameCase> &info) {
        return std::string(info.param.product) + "At" + std::to_string(info.param.resolution);
    });

// A live session on the test camera keyed on its yellow bar over a blue picture, with the
// picture-in-picture box on: moving the P-I-P box in the editor and saving moves the unkeyed
// box, yellow bar and all, to the new rectangle.
TEST_F(LayoutSession, SavingMovesThePictureInPictureBoxOnAir)
{
    start("Quillor3", "qlvr.ini", "C:\\Quillor3");
    SettingsStore &s = store();
    QImage back(int(s.FrameWidth), int(s.FrameHeight), QImage::Format_RGB32);
    back.fill(qRgb(0, 0, 255));
    root.writeFile("C:\\Clips\\keyback.bmp", {});
    ASSERT_TRUE(back.save(root.native("C:\\Clips\\keyback.bmp"), "BMP"));
    useTestCamera(s);
    s.ChromaImage[1] = QStringLiteral("C:\\Clips\\keyback.bmp");
    s.ChromaColor[1] = QString::number(255 | (255 << 8)); // yellow
    s.ChromaTolerance[1] = 60;
    s.WLIVELEFT = 0;
    s.WLIVETOP = 200;
    s.WLIVEWIDTH = 352;
    s.WLIVEHEIGHT = 288;
    // A stored clock place: the editor opens on the stored layout, not the defaults.
    s.CLOCKTOP = 120;

    platform::windows::call(QStringLiteral("frmMovieData"), QStringLiteral("cmdStartLive_Click"));
    auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(output, nullptr) << said();
    output->live().StartPIP();
    // The box's yellow bar, 1.5 / 7 across it, at 0.3 of its height.
    const auto yellowOfBoxAt = [&](int left, int top) {
        return QPoint(left + int(352 * 1.5 / 7), top + int(288 * 0.3));
    };
    const QPoint before = yellowOfBoxAt(0, 200);
    ASSERT_TRUE(waitFor(
        [&] {
            return output->live().PIPIsRrunning() == 1
                && near(pixelAt(output, before.x(), before.y()), qRgb(255, 255, 0));
        },
        WaitMs))
        << std::hex << pixelAt(output, before.x(), before.y()) << "\n"
        << said();

    // The console's "Positions" opens the editor.
    auto *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);
    console->findChild<QPushButton *>(QStringLiteral("cmdSetPositions"))->click();
    frmPositioning2007 *editor = layoutEditor();
    ASSERT_NE(editor, nullptr);
    // P-I-P selected by its name and moved right by 90 steps of 4 output pixels.
    QTest::mouseClick(editor->Label1[11], Qt::LeftButton);
    for (int i = 0; i < 90; ++i)
        editor->cmdMoveRight->click();
    EXPECT_EQ(editor->lblLeft[11]->text(), "360");
    editor->cmdSave->click();
    EXPECT_EQ(s.WLIVELEFT, 360);

    const QPoint after = yellowOfBoxAt(360, 200);
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, after.x(), after.y()), qRgb(255, 255, 0))
                && !near(pixelAt(output, before.x(), before.y()), qRgb(255, 255, 0));
        },
        WaitMs))
        << std::hex << pixelAt(output, after.x(), after.y()) << " "
        << pixelAt(output, before.x(), before.y()) << "\n"
        << said();
    EXPECT_TRUE(root.readFile("C:\\Quillor3\\qlvr.ini").contains("WLIVELEFT=360"));
}

// The whole scene of a new station at 1280 by 720 on the first output: a JPG logo and a picture
// sequence logo, the weather box of two cities, the clock, breaking news from a picture sequence
// and the cricket panel's full-width score bar. The editor opened with key L drags the clock and
// saves, eight times: the clock moves, every graphic keeps its place and size, and no save lays
// an opaque black box.
TEST_F(LayoutSession, SavesWithTheWholeSceneOnAirLayNoBlackBoxAndKeepEachGraphicsSize)
{
    pexorin::processValues().OutputFrameWidth = 0;
    pexorin::processValues().OutputFrameHeight = 0;
    qputenv("KELVANE_AUTO_ANSWER", "1");
    resetStore();
    frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
    platform::setProductName(QStringLiteral("Keldra3"));
    root.writeFile("C:\\Kelvane\\Resolution.ini", "[General]\r\nResolution=1280\r\n");
    const ScriptRun run = setupStation(root.path(), QStringLiteral("Keldra3"));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The first start writes the station's default layout.
    m_program = std::make_unique<frmMain>();
    m_program->Form_Load();
    m_program.reset();
    resetStore();
    const QString settings = QStringLiteral("C:\\Keldra3\\keldra.ini");
    for (const auto &[key, value] :
        { std::pair { "DIRECTSTART", "1" }, { "AlwaysCalibrate", "0" }, { "TimeBasedPlayout", "0" },
            { "ShowTimeBox", "1" }, { "BnewsSWF", "C:\\Keldra3\\skins\\bn\\bn001.png" } })
        ASSERT_TRUE(platform::profile::writeString(
            settings, "General", QString::fromLatin1(key), QString::fromLatin1(value)));
    ASSERT_TRUE(platform::profile::writeString(
        "C:\\Kelvane\\keldra.ini", "General", "VideoPath1", "C:\\Clips"));
    for (const auto &[key, value] : { std::pair { "ShowLogo1", "1" }, { "LogoName1", "logo1.jpg" },
             { "LogoLeft1", "20" }, { "LogoTop1", "50" }, { "ShowLogo2", "1" },
             { "LogoName2", "C:\\Keldra3\\seq\\s001.png" }, { "LogoLeft2", "853" },
             { "LogoTop2", "50" } })
        ASSERT_TRUE(platform::profile::writeString("C:\\Keldra3\\chlogo.ini", "General",
            QString::fromLatin1(key), QString::fromLatin1(value)));
    const QRgb Blue = qRgb(0, 0, 255);
    const QRgb Red = qRgb(255, 0, 0);
    const QRgb Magenta = qRgb(255, 0, 255);
    const QRgb NewsRed = qRgb(200, 0, 0);
    const auto picture = [&](const QString &path, QSize size, QRgb colour, const char *format) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        root.writeFile(path, {});
        ASSERT_TRUE(image.save(root.native(path), format));
    };
    picture("C:\\Keldra3\\logo1.jpg", QSize(64, 48), Red, "JPG");
    for (int i = 1; i <= 3; ++i) {
        const QString n = QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0'));
        picture("C:\\Keldra3\\seq\\s" + n, QSize(64, 48), Magenta, "PNG");
        picture("C:\\Keldra3\\skins\\bn\\bn" + n, QSize(645, 45), NewsRed, "PNG");
    }
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 120, &error)) << error.toStdString();

    m_program = std::make_unique<frmMain>();
    m_program->Form_Load();
    QWidget *console = platform::windows::load("frmMovieData");
    ASSERT_NE(console, nullptr) << said();
    console->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    m_program->tmrDirectStart_Timer();
    auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(output, nullptr) << said();
    WeatherRows cities;
    cities[0].City = QStringLiteral("PUNE");
    cities[0].Min = QStringLiteral("21");
    cities[0].Max = QStringLiteral("30");
    cities[1].City = QStringLiteral("GOA");
    cities[1].Min = QStringLiteral("24");
    cities[1].Max = QStringLiteral("33");
    ASSERT_TRUE(writeWeatherRows(cities));
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(output, 640, 700), Blue); }, WaitMs)) << said();
    for (const char *button : { "cmdWeatherBox", "cmdStartStopBreakingNews", "Command22" })
        console->findChild<QPushButton *>(QLatin1String(button))->click();
    ASSERT_EQ(session_frame::grab(output).size(), QSize(1280, 720));

    const SettingsStore &s = store();
    const QSize clockSize = output->findChild<QWidget *>("PicShockwaveTimeBox")->size();
    ASSERT_FALSE(clockSize.isEmpty());
    const auto isBlue
        = [&](const QImage &frame, int x, int y) { return near(pixelAt(frame, x, y), Blue); };
    // Each graphic by points inside its edges and just beyond them; the score bar to the frame's
    // right edge. What is wrong is listed.
    const auto wrongs = [&](const QImage &frame) {
        QStringList wrong;
        const auto want = [&](bool ok, const char *what) {
            if (!ok)
                wrong << QString::fromLatin1(what);
        };
        for (const auto &[left, colour, what] :
            { std::tuple { 20, Red, "JPG logo" }, { 853, Magenta, "sequence logo" } }) {
            want(near(pixelAt(frame, left + 2, 52), colour)
                    && near(pixelAt(frame, left + 61, 95), colour) && isBlue(frame, left + 67, 74)
                    && isBlue(frame, left + 32, 101),
                what);
        }
        const int weatherLeft = int(s.WEATHERLEFT), weatherTop = int(s.WEATHERTOP);
        want(near(pixelAt(frame, weatherLeft + 2, weatherTop + 2), qRgb(0, 0, 96), 30)
                && near(pixelAt(frame, weatherLeft + 122, weatherTop + 72), qRgb(0, 0, 96), 30),
            "weather box");
        const int clockLeft = int(s.CLOCKLEFT), clockTop = int(s.CLOCKTOP);
        want(!isBlue(frame, clockLeft + 2, clockTop + 2)
                && !isBlue(
                    frame, clockLeft + clockSize.width() - 3, clockTop + clockSize.height() - 3)
                && isBlue(frame, clockLeft - 3, clockTop + 5)
                && isBlue(frame, clockLeft + clockSize.width() + 2, clockTop + 5),
            "clock");
        const int newsLeft = int(s.BNEWSLEFT), newsTop = int(s.BNEWSTOP);
        want(near(pixelAt(frame, newsLeft + 2, newsTop + 2), NewsRed)
                && near(pixelAt(frame, newsLeft + 642, newsTop + 42), NewsRed)
                && isBlue(frame, newsLeft + 648, newsTop + 20),
            "breaking news");
        const int scoreTop = int(s.SCORETOP);
        want(!isBlue(frame, 1275, scoreTop + 50) && !isBlue(frame, 700, scoreTop + 95)
                && isBlue(frame, 1275, scoreTop + 103),
            "score bar");
        return wrong.join(", ").toStdString();
    };
    // Opaque black: no graphic of the scene draws any.
    const auto black = [](const QImage &frame) {
        int count = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb p = frame.pixel(x, y);
                count += qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16;
            }
        return count;
    };
    QImage frame;
    ASSERT_TRUE(waitFor(
        [&] {
            frame = session_frame::grab(output);
            return wrongs(frame).empty();
        },
        WaitMs))
        << wrongs(frame) << "\n"
        << said();
    const int blackBefore = black(frame);
    EXPECT_LT(blackBefore, 200);

    QTest::keyClick(output, Qt::Key_L);
    frmPositioning2007 *editor = layoutEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    for (int save = 1; save <= 8; ++save) {
        SCOPED_TRACE(save);
        // The clock dragged 6 and 4 canvas pixels: 12 and 8 on the output.
        QLabel *clock = editor->picComp[layout_no::Clock];
        const QPoint grip(2, 2);
        QTest::mousePress(clock, Qt::LeftButton, {}, grip);
        QTest::mouseRelease(editor, Qt::LeftButton, {},
            editor->Picture1->mapTo(editor, clock->pos() + grip + QPoint(6, 4)));
        const int clockLeft = int(s.CLOCKLEFT), clockTop = int(s.CLOCKTOP);
        editor->cmdSave->click();
        // Within a pixel: the canvas is half the output.
        ASSERT_NEAR(s.CLOCKLEFT, clockLeft + 12, 1);
        ASSERT_NEAR(s.CLOCKTOP, clockTop + 8, 1);
        // A frame composed after the save shows the clock at its new place.
        ASSERT_TRUE(waitFor(
            [&] {
                frame = session_frame::grab(output);
                return !isBlue(frame, clockLeft + 13, clockTop + 9)
                    && isBlue(frame, clockLeft + 5, clockTop + 3);
            },
            WaitMs));
        QTest::qWait(300);
        frame = session_frame::grab(output);
        EXPECT_EQ(wrongs(frame), "");
        EXPECT_LE(black(frame), blackBefore + 100);
    }
}
