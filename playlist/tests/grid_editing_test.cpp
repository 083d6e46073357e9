/*
 * Exercises the editing of the playlist grid: deleting, moving and renaming rows, the key table,
 * the context menu, the start time check and the wheel. The planning of a deletion and the start
 * time check are plain functions tested on tables of values; the rest acts on an open window
 * through events, buttons and direct calls. Deletion takes its range from LabelFrom and LabelTo,
 * so tests write these labels before they press Delete or Command9. Expected durations follow from
 * one rule: time removed from the list is added to the next filler below it.
 */
#include "playlist_fixture.h"

#include "core/playlist_record.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMark.h"
#include "playlist/grid_editing.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"
#include "playlist/up_down.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using GridEditingTest = PlaylistWindowTest;

// Six rows from 06:00 with a FILLER at row 6.
void sixRows(frmMovieData *w)
{
    // The rows given here stop at the category, so the flag and cut columns are written separately
    // before the recalculation works out the start times.
    PlaylistWindowTest::fill(w,
        { { "", "a.avi", "100", "1" }, { "", "b.avi", "200", "1" }, { "", "c.avi", "300", "1" },
            { "", "d.avi", "200", "1" }, { "", "e.avi", "50", "1" },
            { "", "FILLER - x", "900", "10" }, { "", "f.avi", "60", "1" } });
    for (int r = 1; r <= 7; ++r)
        for (int c : { PlaylistColumn::VDOT, PlaylistColumn::COMT, PlaylistColumn::BLNK })
            grid_cells::setText(w->FlexG, r, c, "0");
    for (int r = 1; r <= 7; ++r)
        for (int c : { PlaylistColumn::From, PlaylistColumn::To })
            grid_cells::setText(w->FlexG, r, c, "00:00:00");
    w->grid().cmdRecalculate_Click();
}

void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // sendEvent delivers the key straight to the target and returns when it is handled, so neither
    // focus nor a running event loop is needed, and the event can live on the stack.
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &down);
}

} // namespace

TEST(GridDeletionPlan, FillersTakeOverDeletedTimeAndOverflowsAreRefused)
{
    using O = DeletionPlan::Outcome;
    const QList<DeletionRow> list { { "a", "100" }, { "b", "200" }, { "c", "300" }, { "d", "200" },
        { "e", "50" }, { "FILLER - x", "900" }, { "f", "60" } };
    struct Case {
        const char *name;
        QList<DeletionRow> rows;
        int from, to;
        bool onAir;
        O outcome;
        int deleted;
        QMap<int, QString> fillers;
    };
    // The bounds may come in either order, and the keys of fillers are row numbers before the
    // deletion: rows 3 and 4 hand 300 + 200 seconds to row 6, giving 1400. A deleted filler passes
    // on its own time too, 100 + 50 + 5 = 155. Row 1 on air blocks a range that contains it, but
    // not row 2 alone. A range that runs past the end deletes the rows there are, here 6 and 7,
    // and reports Stopped.
    const Case cases[] = {
        { "rows 3 and 4 into the filler of row 6", list, 3, 4, false, O::Completed, 2,
            { { 6, "1400" } } },
        { "order of the bounds does not matter", list, 4, 3, false, O::Completed, 2,
            { { 6, "1400" } } },
        { "no filler below", list, 7, 7, false, O::Completed, 1, {} },
        { "row 1 on air", list, 1, 2, true, O::OnAir, 0, {} },
        { "row 2 while row 1 is on air", list, 2, 2, true, O::Completed, 1, { { 6, "1100" } } },
        { "the only item", { { "a", "5" } }, 1, 1, false, O::Emptied, 1, {} },
        { "both items, the last alone at the end", { { "a", "5" }, { "b", "6" } }, 1, 2, false,
            O::Emptied, 2, {} },
        { "a filler deleted hands its time on",
            { { "a", "100" }, { "FILLER 1", "50" }, { "b", "10" }, { "FILLER 2", "5" } }, 1, 2,
            false, O::Completed, 2, { { 4, "155" } } },
        { "past the end", list, 9, 9, false, O::Nothing, 0, {} },
        { "running past the end stops", list, 6, 9, false, O::Stopped, 2, {} },
        { "heading row", list, 0, 0, false, O::Nothing, 0, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DeletionPlan plan = planDeletion(c.rows, c.from, c.to, c.onAir);
        EXPECT_EQ(plan.outcome, c.outcome);
        EXPECT_EQ(plan.deleted, c.deleted);
        EXPECT_EQ(plan.fillerDurations, c.fillers);
    }
    // 100 + 32700 = 32800 is above 32767, so the plan refuses the whole deletion and names the
    // filler's row and the sum it would have needed.
    const DeletionPlan over
        = planDeletion({ { "a", "100" }, { "FILLER", "32700" } }, 1, 1, false);
    EXPECT_EQ(over.outcome, O::Overflow);
    EXPECT_EQ(over.deleted, 0);
    EXPECT_EQ(over.overflowRow, 2);
    EXPECT_EQ(over.overflowSeconds, 32800);
}

TEST(GridStartTime, SixDigitsOfAValidTimeOnly)
{
    // True means refused: "0600" is too short, and the other refused texts have an hour of 24 or a
    // minute or second of 60.
    const std::pair<const char *, bool> cases[] = { { "0600", true }, { "246000", true },
        { "066000", true }, { "060060", true }, { "060000", false }, { "235959", false },
        { "ab0000", false }, { "0600001", false } };
    for (const auto &[text, refused] : cases)
        EXPECT_EQ(isInvalidStartTime(text), refused) << text;
}

TEST_F(GridEditingTest, KeyTableActsWithAnyModifierAndLeavesOtherKeysToTheGrid)
{
    frmMovieData *w = open();
    sixRows(w);
    PlaylistGridView *g = w->FlexG;
    g->setCurrentCell(2, 0);
    ASSERT_EQ(w->HOTRECORD, 2);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *comt;
        const char *vdot;
    };
    // The cases build on each other in the same row: C sets both flags, E clears both, and V then
    // sets VDOT alone, so the "0" of COMT in the last case is what E left. A different modifier
    // goes with each key to show that it makes no difference.
    for (const Case &c : { Case { Qt::Key_C, Qt::ControlModifier, "1", "1" },
             Case { Qt::Key_E, Qt::AltModifier, "0", "0" },
             Case { Qt::Key_V, Qt::ShiftModifier, "0", "1" } }) {
        press(g, c.key, c.modifiers);
        EXPECT_EQ(grid_cells::text(g, 2, PlaylistColumn::COMT), c.comt) << c.key;
        EXPECT_EQ(grid_cells::text(g, 2, PlaylistColumn::VDOT), c.vdot) << c.key;
    }

    // No video has been selected in this test, so the insert key can only answer with a message.
    press(g, Qt::Key_I);
    EXPECT_EQ(messages.texts(), QStringList { "Please select a video before using this command" });

    press(g, Qt::Key_Q);
    EXPECT_TRUE(platform::windows::isLoaded("frmTag_editor"));
    platform::windows::unload("frmTag_editor");

    press(g, Qt::Key_M);
    auto *mark = qobject_cast<frmMark *>(platform::windows::find("frmMark"));
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->cmdOK->isVisibleTo(mark));
    platform::windows::unload("frmMark");

    // Any other key moves the current cell.
    g->setCurrentCell(2, 0);
    press(g, Qt::Key_Down);
    EXPECT_EQ(g->currentRow(), 3);

    // The Delete key removes the range in the labels. Here it is also the current row, and d.avi
    // moves up into its place.
    w->LabelFrom->setText("3");
    w->LabelTo->setText("3");
    press(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid_cells::itemRows(g), 6);
    EXPECT_EQ(grid_cells::text(g, 3, PlaylistColumn::File), "d.avi");
}

TEST_F(GridEditingTest, RightPressPopsTheMenuOverAnyColumnOfAList)
{
    frmMovieData *w = open();
    // Cell rectangles and the menu's visibility are checked on screen, so the window must be
    // shown.
    w->show();
    PlaylistGridView *g = w->FlexG;
    struct Case {
        const char *name;
        bool items;
        int row; // pressed on
        int column;
        Qt::MouseButton button;
        bool shown;
        int current; // the row the menu acts on
    };
    // A right press outside the selection makes the pressed row current, while one inside it
    // leaves row 2 current. A left press moves the current row without a menu, and a list of
    // nothing but its heading row gets no menu at all.
    const Case cases[] = {
        { "time column", true, 2, 0, Qt::RightButton, true, 2 },
        { "file column of another row", true, 4, 1, Qt::RightButton, true, 4 },
        { "inside the selection", true, 3, 2, Qt::RightButton, true, 2 },
        { "heading only", false, 0, 1, Qt::RightButton, false, 0 },
        { "left button", true, 5, 1, Qt::LeftButton, false, 5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.items)
            sixRows(w);
        else
            fill(w, {});
        // Rows 2 to 3 selected, from row 2.
        g->setCurrentCell(c.items ? 2 : 0, 0);
        if (c.items) {
            // The selection exists twice, in the view and in the labels, and the press must keep
            // both in step.
            g->setRangeSelected(QTableWidgetSelectionRange(2, 0, 3, 2), true);
            w->LabelTo->setText("3");
        }
        // visualRect works in viewport coordinates, and the viewport is the widget that receives a
        // table's mouse events.
        const QPoint at = g->visualRect(g->model()->index(c.row, c.column)).center();
        QTest::mousePress(g->viewport(), c.button, {}, at);
        EXPECT_EQ(w->mnuOptions->isVisible(), c.shown);
        EXPECT_EQ(g->currentRow(), c.current);
        if (c.shown) {
            EXPECT_EQ(w->HOTRECORD, c.current);
            EXPECT_EQ(w->LabelFrom->text(), QString::number(c.current));
            // A press inside the selection keeps it whole, for Copy Selection.
            const bool inside = c.row == 2 || c.row == 3;
            // After a press on row 3 the range is still 2 to 3; after one on row 4 it is 4 to 4
            // and row 3 is no longer selected.
            EXPECT_EQ(w->LabelTo->text(), inside ? "3" : QString::number(c.row));
            EXPECT_EQ(g->selectionModel()->rowIntersectsSelection(3, QModelIndex()), inside);
        }
        QTest::mouseRelease(g->viewport(), c.button, {}, at);
        // The next case must start without an open menu, or its visibility check would prove
        // nothing.
        w->mnuOptions->hide();
    }
}

TEST_F(GridEditingTest, MenuKeyPopsTheMenuAtTheCurrentRow)
{
    frmMovieData *w = open();
    w->show();
    PlaylistGridView *g = w->FlexG;
    fill(w, {});
    QTest::keyClick(g, Qt::Key_Menu);
    EXPECT_FALSE(w->mnuOptions->isVisible());

    sixRows(w);
    grid_cells::setCurrent(g, 3, PlaylistColumn::File);
    QTest::keyClick(g, Qt::Key_Menu);
    ASSERT_TRUE(w->mnuOptions->isVisible());
    const QRect cell = g->visualRect(g->model()->index(3, PlaylistColumn::File));
    // The menu's position is in screen coordinates, so the cell's rectangle is mapped to the
    // screen before the comparison.
    EXPECT_TRUE(QRect(g->viewport()->mapToGlobal(cell.topLeft()), cell.size())
                    .contains(w->mnuOptions->pos()));
    w->mnuOptions->hide();

    // The keyboard's context-menu request does the same.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(g, &request);
    EXPECT_TRUE(w->mnuOptions->isVisible());
    w->mnuOptions->hide();
    EXPECT_EQ(g->currentRow(), 3);
}

TEST_F(GridEditingTest, DeletingRowsHandsTheirTimeToTheNextFillerAndSaves)
{
    frmMovieData *w = open();
    sixRows(w);
    // Entry 0 is row 1, so before[6] is the old start of row 7, f.avi.
    const QStringList before = column(w->FlexG, PlaylistColumn::Time);
    // Selected upwards, rows 4 to 3.
    w->LabelFrom->setText("4");
    w->LabelTo->setText("3");
    w->Command9->click();
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File),
        (QStringList { "a.avi", "b.avi", "e.avi", "FILLER - x", "f.avi" }));
    // The filler moved from row 6 to row 4 and took over 300 + 200 seconds. It starts 500 seconds
    // earlier and lasts 500 seconds longer, so what follows it does not shift.
    EXPECT_EQ(grid_cells::text(w->FlexG, 4, PlaylistColumn::Duration), "1400");
    // The rows after the filler keep their start times.
    EXPECT_EQ(grid_cells::text(w->FlexG, 5, PlaylistColumn::Time), before[6]);
    EXPECT_EQ(w->LabelFrom->text(), "0");
    EXPECT_EQ(w->LabelTo->text(), "0");
    QList<PlaylistRecord> saved;
    ASSERT_TRUE(readPlaylistFile(kRunning, saved));
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[3].Duration, 1400);

    // Without a filler below, the list is shorter by the row.
    w->LabelFrom->setText("5");
    w->LabelTo->setText("5");
    w->Command9->click();
    EXPECT_EQ(grid_cells::itemRows(w->FlexG), 4);
    // The four rows left add up to 1750 seconds; the total leaves out the 100 of row 1, which
    // makes 1650.
    EXPECT_EQ(w->ListSeconds, QString::number(100 + 200 + 50 + 1400 - 100));
}

TEST_F(GridEditingTest, RowOneOnTheSecondScreenAndTheOnlyItem)
{
    frmMovieData *w = open();
    sixRows(w);
    // With output on the second screen, row 1 counts as the item being played, so a range that
    // includes it is refused as a whole.
    store().OutputOnSecondScreen = -1;
    w->LabelFrom->setText("1");
    w->LabelTo->setText("2");
    w->Command9->click();
    EXPECT_EQ(messages.texts(), QStringList { "Cannot Delete Video currently being played..." });
    EXPECT_EQ(grid_cells::itemRows(w->FlexG), 7);

    // In time-based playout row 1 is no session's item on air.
    store().TimeBasedPlayout = 1;
    // A value other than 0 makes the reset visible once row 1 has been replaced.
    store().PlayPoint = 40;
    // The refused click left the labels at 1 and 2, so this click deletes the same two rows.
    w->Command9->click();
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::File), "c.avi");
    EXPECT_EQ(w->lblUnplayedDurn->text(), "300");
    EXPECT_EQ(w->lblTotalDurn->text(), "300");
    EXPECT_EQ(store().PlayPoint, 0);

    fill(w, { { "14/12/2026 06:00:00", "a.avi", "100", "1" } });
    w->LabelFrom->setText("1");
    w->LabelTo->setText("1");
    // Deleting the last item empties the grid down to its heading row but does not write the
    // playlist file, so this marker text must survive.
    root.writeFile(kRunning, "kept");
    w->Command9->click();
    EXPECT_EQ(w->FlexG->rowCount(), 1);
    EXPECT_EQ(w->ListSeconds, "0");
    EXPECT_EQ(w->lblProgTo->text(), "00:00:00");
    EXPECT_EQ(w->lblProgFrom->text(), "00:00:00");
    EXPECT_EQ(root.readFile(kRunning), "kept");
}

TEST_F(GridEditingTest, AFillerThatWouldOverflowLeavesTheGridAsItWas)
{
    frmMovieData *w = open();
    // 500 + 32500 = 33000 would exceed 32767. The check comes before any change, so rows,
    // durations and the marked range all stay.
    fill(w, { { "t1", "a.avi", "500", "1" }, { "t2", "FILLER - x", "32500", "10" } });
    w->LabelFrom->setText("1");
    w->LabelTo->setText("1");
    w->Command9->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("32767")) << messages.texts()[0].toStdString();
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), (QStringList { "a.avi", "FILLER - x" }));
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::Duration), (QStringList { "500", "32500" }));
    EXPECT_EQ(w->LabelFrom->text(), "1");
}

TEST_F(GridEditingTest, UpDownMovesRowsWithTheirFileColourAndKeepsTheRowOnAirFirst)
{
    frmMovieData *w = open();
    sixRows(w);
    PlaylistGridView *g = w->FlexG;
    // Two cells of row 1 get a colour, to tell the one that moves with the row from the one that
    // stays in place.
    grid_cells::setBackground(g, 1, PlaylistColumn::File, QColor(0, 255, 0));
    grid_cells::setBackground(g, 1, PlaylistColumn::Time, QColor(1, 2, 3));
    store().OutputOnSecondScreen = -1;

    // Moving row 2 up would push row 1 off the top while it is on air, so the button does nothing
    // and the current row stays.
    grid_cells::setCurrent(g, 2, 0);
    w->UpDown4->upButton->click();
    EXPECT_EQ(grid_cells::text(g, 1, PlaylistColumn::File), "a.avi");
    EXPECT_EQ(g->currentRow(), 2);

    grid_cells::setCurrent(g, 1, 0);
    w->UpDown4->downButton->click();
    EXPECT_EQ(column(g, PlaylistColumn::File).mid(0, 2), (QStringList { "b.avi", "a.avi" }));
    EXPECT_EQ(column(g, PlaylistColumn::Duration).mid(0, 2), (QStringList { "200", "100" }));
    EXPECT_EQ(PlaylistWindowTest::cellColour(g, 2, PlaylistColumn::File), QColor(0, 255, 0));
    // The files' colours are exchanged: b.avi had none, so row 1 now has none either.
    EXPECT_EQ(PlaylistWindowTest::cellColour(g, 1, PlaylistColumn::File), QColor());
    // Only the File cell's colour travels.
    EXPECT_EQ(grid_cells::background(g, 1, PlaylistColumn::Time).color(), QColor(1, 2, 3));
    EXPECT_EQ(g->currentRow(), 2);

    // Away from row 1 the move goes through, and the current row follows the moved item so that
    // repeated clicks carry it further.
    grid_cells::setCurrent(g, 4, 0);
    w->UpDown4->upButton->click();
    EXPECT_EQ(grid_cells::text(g, 3, PlaylistColumn::File), "d.avi");
    EXPECT_EQ(g->currentRow(), 3);

    // There is no row below the last one to change places with.
    grid_cells::setCurrent(g, 7, 0);
    w->UpDown4->downButton->click();
    EXPECT_EQ(grid_cells::text(g, 7, PlaylistColumn::File), "f.avi");
}

TEST_F(GridEditingTest, LeavingAnInvalidStartTimeTellsAndTakesTheFocusBack)
{
    frmMovieData *w = open();
    w->show();
    w->txtStartTime->setText("246000");
    // The event is sent by hand, so the check of the field runs without a real change of focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w->txtStartTime, &out);
    EXPECT_EQ(messages.texts(), QStringList { "Please enter valid Playtime" });
    messages.clear();
    w->txtStartTime->setText("235959");
    QCoreApplication::sendEvent(w->txtStartTime, &out);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(GridEditingTest, WheelScrollsTheChosenGridByItsVisibleRows)
{
    frmMovieData *w = open();
    w->show();
    PlaylistGridView *g = w->FlexG;
    g->setRowCount(200);
    g->setFixedHeight(g->rowHeight(1) * 10);
    // One turn moves by as many rows as fit the grid's height, but by at least 3. Row 1 is
    // measured because row 0 is the heading.
    const int n = std::max(3, g->height() / g->rowHeight(1));

    // The headings stay above the rows: the top row starts at row 1.
    EXPECT_EQ(g->rowAt(0), 1);
    // A delta of 120 is one wheel notch, and a negative one scrolls down: from top row 1 to 1 + n,
    // and back again with the positive one.
    w->editing().MouseWheel(0, -120, 0, 0);
    EXPECT_EQ(g->rowAt(0), 1 + n);
    w->editing().MouseWheel(0, 120, 0, 0);
    EXPECT_EQ(g->rowAt(0), 1);

    // Turns reach the window through the hook while the grid has the focus.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(g, &in);
    QWheelEvent turn(QPointF(5, 5), g->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g->viewport(), &turn);
    EXPECT_GE(g->rowAt(0), n);
    // The grid gives up the focus before the test turns to the other grid.
    QFocusEvent outEvent(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(g, &outEvent);

    // On the day-schedule grid, and never on the online-changes tab.
    QTableView *schedule = w->MSHFlexGrid1;
    // setModel does not take ownership, so the model lives on the stack of the test. This grid has
    // no heading row in its cells, and its top row therefore starts at 0.
    QStandardItemModel cells(100, 3);
    schedule->setModel(&cells);
    schedule->setFixedHeight(schedule->rowHeight(1) * 5);
    w->Picture16->show();
    w->WheelOnScheduleGrid = 1;
    // The same turn is tried on two tabs: on index 2 the schedule must not move, on index 1 it
    // scrolls by the usual number of rows.
    w->SSTab2->setCurrentIndex(2);
    w->editing().MouseWheel(0, -120, 0, 0);
    EXPECT_EQ(schedule->rowAt(0), 0);
    w->SSTab2->setCurrentIndex(1);
    w->editing().MouseWheel(0, -120, 0, 0);
    EXPECT_EQ(schedule->rowAt(0), std::max(3, schedule->height() / schedule->rowHeight(1)));
}

// Sets up one file name in two video folders, with rows of categories 1, 2 and 11 that use it. The
// category decides which folder a row's file is in, so a rename must touch only the rows of the
// folder concerned. Paths and filter are set before the window opens.
class RenameTest : public PlaylistWindowTest {
protected:
    void SetUp() override
    {
        PlaylistWindowTest::SetUp();
        SettingsStore &s = store();
        s.VideoPath[1] = "C:\\Clips";
        s.VideoPath[2] = "C:\\Other";
        s.AdPath = "C:\\Ads";
        s.MediaFilter = "*.AVI";
        root.writeFile("C:\\Clips\\old.avi", "old clip");
        root.writeFile("C:\\Clips\\taken.avi", "another clip");
        root.writeFile("C:\\Other\\old.avi", "other folder");
        w = open();
        fill(w,
            { { "14/12/2026 06:00:00", "old.avi", "10", "1", "0", "0", "0", "00:00:00", "00:00:11" },
                { "14/12/2026 06:00:10", "OLD.AVI", "10", "1", "0", "0", "0", "00:00:00",
                    "00:00:11" },
                { "14/12/2026 06:00:20", "old.avi", "10", "2", "0", "0", "0", "00:00:00",
                    "00:00:11" },
                { "14/12/2026 06:00:30", "old.avi", "10", "11", "0", "0", "0", "00:00:00",
                    "00:00:11" } });
    }

    frmMovieData *w = nullptr;
};

TEST_F(RenameTest, TheAnswerRenamesTheFileAndTheRowsOfItsFolder)
{
    grid_cells::setCurrent(w->FlexG, 1, 0);
    press(w->FlexG, Qt::Key_R);
    auto *box = w->findChild<QInputDialog *>("RenameInput");
    ASSERT_TRUE(box);
    // The box is modal to its window but does not block the caller, so the test can change the
    // grid while it is open.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->labelText(),
        "Enter new file name without extension to rename : 'C:\\Clips\\old.avi'");
    // A reload while the box is open does not change what is renamed.
    w->FlexG->insertRow(1);
    grid_cells::setRow(
        w->FlexG, 1, { "t", "taken.avi", "5", "1", "0", "0", "0", "00:00:00", "00:00:06" });
    // The answer has no extension; the old file's is kept, so "new" becomes new.avi.
    box->setTextValue("new");
    box->accept();

    EXPECT_FALSE(QFileInfo::exists(root.native("C:\\Clips\\old.avi")));
    EXPECT_EQ(root.readFile("C:\\Clips\\new.avi"), "old clip");
    EXPECT_EQ(root.readFile("C:\\Other\\old.avi"), "other folder");
    // Both category 1 rows change, OLD.AVI included, as names are compared without regard to case.
    // The rows of category 2 and 11 keep their name, because their files lie elsewhere.
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File),
        (QStringList { "taken.avi", "new.avi", "new.avi", "old.avi", "old.avi" }));
    QList<PlaylistRecord> saved;
    ASSERT_TRUE(readPlaylistFile(kRunning, saved));
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[1].File.trimmed(), "new.avi");
    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    // The browser's list has been read again: it shows new.avi next to taken.avi and no longer
    // old.avi.
    ASSERT_EQ(list->count(), 2) << list->Path.toStdString() << " " << list->Pattern.toStdString();
    EXPECT_EQ(list->fileName(0), "new.avi");
}

TEST_F(RenameTest, UnsafeNamesAnExistingTargetAndAMissingFileAreRefused)
{
    struct Case {
        const char *answer;
        const char *file;
        const char *message;
    };
    // An answer with a path separator or ".." could lead out of the folder, so it is refused
    // before a file is touched. An existing target is never overwritten, and a missing source gets
    // its own message.
    const Case cases[] = {
        { "../escape", "old.avi", "'../escape' cannot be a file name: nothing was renamed." },
        { "sub\\x", "old.avi", "'sub\\x' cannot be a file name: nothing was renamed." },
        { "..", "old.avi", "'..' cannot be a file name: nothing was renamed." },
        { "taken", "old.avi", "A file named 'taken.avi' exists already: nothing was renamed." },
        { "fresh", "gone.avi",
            "Name incomplete or file not found... Please delete this entry and select again..." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        messages.clear();
        // The last step is called directly, with the folder and file name the box would have
        // remembered, so no dialog is needed for each answer.
        EXPECT_FALSE(w->editing().finishRename("C:\\Clips", c.file, 1, c.answer));
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        EXPECT_EQ(root.readFile("C:\\Clips\\old.avi"), "old clip");
        EXPECT_EQ(root.readFile("C:\\Clips\\taken.avi"), "another clip");
        EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::File), "old.avi");
    }
    // Nothing was saved: the list the window loaded stays empty.
    EXPECT_EQ(root.readFile(kRunning), "");
}

TEST_F(RenameTest, AdvertisementRowsMatchEveryAdvertisementRowAndOtherKindsNothing)
{
    root.writeFile("C:\\Ads\\old.avi", "spot");
    // Row 4 has category 11, so its file is looked up in AdPath; the rows of the same name in the
    // video folders must stay as they are.
    grid_cells::setCurrent(w->FlexG, 4, 0);
    press(w->FlexG, Qt::Key_R);
    auto *box = w->findChild<QInputDialog *>("RenameInput");
    ASSERT_TRUE(box);
    box->setTextValue("spot2");
    box->accept();
    EXPECT_EQ(root.readFile("C:\\Ads\\spot2.avi"), "spot");
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File),
        (QStringList { "old.avi", "OLD.AVI", "old.avi", "spot2.avi" }));

    // Nothing asks for a BLANK row.
    grid_cells::setText(w->FlexG, 1, PlaylistColumn::CAT, "99");
    grid_cells::setCurrent(w->FlexG, 1, 0);
    // A dialog closed with deleteLater remains a child of the window until this event is handled.
    // Without it, findChild could still find the first box and the last check would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    press(w->FlexG, Qt::Key_R);
    EXPECT_FALSE(w->findChild<QInputDialog *>("RenameInput"));
}
