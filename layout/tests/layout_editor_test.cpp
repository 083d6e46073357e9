/*
 * Drives the layout editor with simulated mouse and key events, then checks its labels, boxes and
 * model, and the files and store values it leaves behind. The editor takes its starting positions
 * from the store when it loads, so the fixture, or the test itself, sets them before open(). The
 * canvas is half the 720 x 576 frame: labels show output pixels and boxes show half of them. A
 * drag is a press on a box followed by a release sent to the window.
 */
#include "layout/frmPositioning2007.h"

#include "layout/tests/layout_fixture.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using layout_fixture::kEditionFile;
using layout_fixture::kLogoFile;

namespace {

// Adds a stored layout and the window's clean-up to the shared data folder fixture.
class LayoutEditor : public layout_fixture::DataFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the store, so it has to run before the values below are put in.
        DataFolderTest::SetUp();
        SettingsStore &s = store();
        s.SoftwareName = "Kelvane";
        // An odd top falls between two canvas pixels, which lets the tests see whether the half is
        // kept.
        s.CLOCKTOP = 121;
        s.CLOCKLEFT = 600;
        s.WEATHERTOP = 200;
        s.WEATHERLEFT = 20;
        s.BNEWSTOP = 400;
        s.MOVIEWIDTH = 720;
        s.MOVIEHEIGHT = 576;
        s.WLIVEWIDTH = 352;
        s.WLIVEHEIGHT = 288;
        s.NowBGTop = 328;
        s.NowBGLeft = 24;
    }

    void TearDown() override
    {
        platform::windows::unload("frmPositioning2007");
        // No event loop runs between tests, so deletes that were posted are carried out here,
        // before the base class resets the store.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFolderTest::TearDown();
    }

    frmPositioning2007 *open()
    {
        auto *w = qobject_cast<frmPositioning2007 *>(platform::windows::load("frmPositioning2007"));
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this method
        // must return a pointer.
        EXPECT_NE(w, nullptr);
        if (w)
            w->show();
        return w;
    }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Leaves the button down. The point is in the box's own coordinates and becomes the grip that
    // the drop takes off again.
    static void press(QWidget *widget, QPoint at)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
    }

    // Releases the drag at a point of the canvas (or beyond it).
    static void dropOnCanvas(frmPositioning2007 *w, QPoint canvasPoint)
    {
        // The press hides the boxes, so the release goes to the window, with the canvas point
        // mapped into its coordinates.
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->Picture1->mapTo(w, canvasPoint));
    }

    static bool bold(const QLabel *label) { return label->font().bold(); }
};

TEST_F(LayoutEditor, OpensOnTheStoredLayoutKeepingFractions)
{
    frmPositioning2007 *w = open();
    EXPECT_EQ(w->windowTitle(), "Kelvane - Screen Positioning");
    EXPECT_EQ(w->Picture1->size(), QSize(360, 288));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->lbltop[1]->text(), "121");
    EXPECT_EQ(w->lblLeft[1]->text(), "600");
    // 121 / 2 is 60.5. The model keeps the half while the drawn box rounds to 61; saving from the
    // drawn box would turn 121 into 122.
    EXPECT_EQ(w->model().boxes[1].top, 60.5);
    EXPECT_EQ(w->picComp[1]->geometry(), QRect(300, 61, 40, 14));
    EXPECT_EQ(w->picComp[9]->size(), QSize(360, 288));
    // The P-I-P box has a size of its own, 80 x 60, while its label shows the stored width of 352.
    EXPECT_EQ(w->picComp[11]->size(), QSize(80, 60));
    EXPECT_EQ(w->lblWidth[11]->text(), "352");
    EXPECT_EQ(w->lblCompNo->text(), "0");
    EXPECT_TRUE(w->Command1->isHidden());
    // Each box is drawn in its own colour.
    EXPECT_EQ(w->picComp[5]->pixmap().toImage().pixelColor(39, 29), QColor(60, 205, 205));

    // Saved unmoved, the fraction comes back as stored.
    click(w->cmdSave);
    EXPECT_TRUE(lines(kEditionFile).contains("CLOCKTOP=121"));
    EXPECT_EQ(store().CLOCKTOP, 121);
}

TEST_F(LayoutEditor, SelectionMovesAndSizes)
{
    frmPositioning2007 *w = open();
    // A name hides the Movie box that covers the canvas, and selects its component.
    click(w->Label1[1]);
    EXPECT_TRUE(w->picComp[9]->isHidden());
    EXPECT_EQ(w->lblCompNo->text(), "1");
    EXPECT_TRUE(bold(w->Label1[1]) && bold(w->lbltop[1]) && bold(w->lblLeft[1]));
    EXPECT_FALSE(bold(w->Label1[0]));
    EXPECT_EQ(w->picComp[1]->frameShape(), QFrame::Box);
    EXPECT_EQ(w->picComp[2]->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(w->Command1->isHidden());
    // One step is 2 canvas pixels, so 4 on the label: five steps take 121 to 141.
    for (int i = 0; i < 5; ++i)
        click(w->cmdMoveDown);
    EXPECT_EQ(w->lbltop[1]->text(), "141");
    click(w->cmdMoveLeft);
    EXPECT_EQ(w->lblLeft[1]->text(), "596");
    // The arrow keys on a box move it as the buttons do.
    QTest::keyClick(w->picComp[1], Qt::Key_Up);
    QTest::keyClick(w->picComp[1], Qt::Key_Right);
    EXPECT_EQ(w->lbltop[1]->text(), "137");
    EXPECT_EQ(w->lblLeft[1]->text(), "600");
    // The top is 137 / 2 = 68.5, drawn at 69.
    EXPECT_EQ(w->picComp[1]->geometry().topLeft(), QPoint(300, 69));

    // Its own name brings the Movie box back; Movie and P-I-P show the size buttons.
    click(w->Label1[9]);
    EXPECT_FALSE(w->picComp[9]->isHidden());
    EXPECT_FALSE(w->Command1->isHidden());
    click(w->Label1[11]);
    EXPECT_TRUE(w->picComp[9]->isHidden());
    click(w->Command1);
    EXPECT_EQ(w->lblWidth[11]->text(), "164"); // from the box's 80, not the stored 352
    // 60 high at 2 a step reaches 0 after 30 clicks; the other 10 must not take it below.
    for (int i = 0; i < 40; ++i)
        click(w->Command4);
    EXPECT_EQ(w->lblHeight[11]->text(), "0");
    EXPECT_EQ(w->model().boxes[11].height, 0);
    click(w->Command2);
    EXPECT_EQ(w->lblHeight[11]->text(), "4");
}

TEST_F(LayoutEditor, DragsOnAndOffTheCanvas)
{
    frmPositioning2007 *w = open();
    // Gripped at (5, 3) and dropped at (100, 50), the box's corner lands at (95, 47), which the
    // labels show doubled as left 190 and top 94.
    press(w->picComp[2], { 5, 3 });
    for (QLabel *box : w->picComp)
        EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(w->lblCompNo->text(), "2");
    QTest::mouseMove(w, w->Picture1->mapTo(w, QPoint(60, 30)));
    dropOnCanvas(w, { 100, 50 });
    EXPECT_EQ(w->lbltop[2]->text(), "94");
    EXPECT_EQ(w->lblLeft[2]->text(), "190");
    EXPECT_EQ(w->picComp[2]->geometry().topLeft(), QPoint(95, 47));
    for (int i = 0; i < kLayoutComponents; ++i)
        EXPECT_EQ(w->picComp[size_t(i)]->isHidden(), i == 0 || i == 9) << i;

    // Off the canvas: the component stays and the boxes show as before the drag.
    press(w->picComp[3], { 1, 1 });
    // The canvas is 360 wide, so x = 500 lies beyond its right edge.
    dropOnCanvas(w, { 500, 50 });
    EXPECT_EQ(w->lbltop[3]->text(), "400");
    EXPECT_EQ(w->lblCompNo->text(), "3");
    for (int i = 0; i < kLayoutComponents; ++i)
        EXPECT_EQ(w->picComp[size_t(i)]->isHidden(), i == 0 || i == 9) << i;
}

TEST_F(LayoutEditor, ExitWritesNothing)
{
    // Seeded with known bytes, so that a write to the edition file would show in the comparison
    // below.
    root.writeFile(kEditionFile, "[General]\r\nCLOCKTOP=121\r\n");
    frmPositioning2007 *w = open();
    click(w->Label1[1]);
    click(w->cmdMoveDown);
    click(w->cmdDefa);
    // The step down had made it 125; the defaults replace that with 120, still only in the window.
    EXPECT_EQ(w->lbltop[1]->text(), "120");
    click(w->cmdExit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::windows::isLoaded("frmPositioning2007"));
    EXPECT_EQ(root.readFile(kEditionFile), "[General]\r\nCLOCKTOP=121\r\n");
    EXPECT_TRUE(root.readFile(kLogoFile).isEmpty());
    EXPECT_EQ(store().CLOCKTOP, 121);
}

TEST_F(LayoutEditor, OpensOnDefaultsWithoutStoredTopsAndHidesScalaUnderOwnScripts)
{
    // With these three tops at 0 the editor opens on its default table: the clock shows 120, not a
    // stored 0.
    store().CLOCKTOP = 0;
    store().WEATHERTOP = 0;
    store().BNEWSTOP = 0;
    // With the engine left unset, as in the drag test, box 10 is shown.
    store().ScrollEngine = "QUENVAR";
    frmPositioning2007 *w = open();
    EXPECT_EQ(w->lbltop[1]->text(), "120");
    EXPECT_EQ(w->lblLeft[6]->text(), "25");
    EXPECT_EQ(w->lblWidth[9]->text(), "720");
    EXPECT_TRUE(w->picComp[10]->isHidden());
    EXPECT_FALSE(w->picComp[12]->isHidden());
}

TEST_F(LayoutEditor, ConsolePositionsButtonOpensIt)
{
    auto *console = qobject_cast<frmMovieData *>(platform::windows::load("frmMovieData"));
    ASSERT_NE(console, nullptr);
    // As during a session, every console tab is in use.
    for (int tab = 0; tab < console->SSTab2->count(); ++tab)
        console->SSTab2->setTabEnabled(tab, true);
    // A button on a disabled tab page is itself disabled, and click() does nothing on it; hence
    // the loop above.
    auto *button = console->findChild<QPushButton *>("cmdSetPositions");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_NE(
        qobject_cast<frmPositioning2007 *>(platform::windows::find("frmPositioning2007")), nullptr);
    // Only the console is unloaded here; TearDown unloads the editor that the button opened.
    platform::windows::unload("frmMovieData");
}

} // namespace
