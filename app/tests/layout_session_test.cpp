// The layout editor against the real player in this process: its back-in preview on a playlist
// session, and a save that moves the picture-in-picture box of a live session.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "layout/frmPositioning2007.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playout/frmPlay.h"
#include "testing/wait_for.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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
        LiveFixture::TearDown();
    }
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
    output->StartPIP();
    // The box's yellow bar, 1.5 / 7 across it, at 0.3 of its height.
    const auto yellowOfBoxAt = [&](int left, int top) {
        return QPoint(left + int(352 * 1.5 / 7), top + int(288 * 0.3));
    };
    const QPoint before = yellowOfBoxAt(0, 200);
    ASSERT_TRUE(waitFor(
        [&] {
            return output->PIPIsRrunning() == 1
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
