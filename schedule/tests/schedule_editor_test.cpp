/*
 * Drives the schedule editor inside the loaded working window: opening on a date, picking lists
 * into slots, removing, fine tuning, copying, exporting and clearing. Most tests fill grid cells
 * with put(), select a cell, call the handler of a button or click, and read the grid, the day
 * files and the collected messages. Actions that ask something first run in two steps: the first
 * call raises the question and a later call delivers the answer. The grid and the day file are
 * separate, so an edit reaches the file only through a save, a date change or a carry.
 */
#include "core/frmYesNo.h"
#include "playlist/file_list_box.h"
#include "playlist/media_browser.h"
#include "schedule/frmNSetFillerCat.h"
#include "schedule/frmTBPLSelect.h"
#include "schedule/frmVideoPoint.h"
#include "schedule/session_console.h"
#include "schedule/tests/schedule_editor_fixture.h"

#include <QBrush>
#include <QCalendarWidget>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

using schedule_testing::ScheduleEditorTest;

// GoogleTest finds this through argument-dependent lookup, so that failed comparisons print
// readable text and not the elements of the string. It has to stand in the global namespace, where
// QString lives; inside the unnamed namespace below it would not be found.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Ends with a separator, so a list name can be appended directly.
const QString kMovies = QStringLiteral("C:\\Data\\playlists\\Movies\\");
// The number of slots carried over follows this text in row 290.
const QString kCarryNote = QStringLiteral("CONT SLOTS ");

} // namespace

TEST_F(ScheduleEditorTest, OpensOnTodaysScheduleWithItsGridAndLooks)
{
    open();
    EXPECT_TRUE(w->Picture16->isVisibleTo(w));
    EXPECT_FALSE(w->Picture7->isVisibleTo(w));
    EXPECT_EQ(w->varLblDate->text(), "05-06-2009");
    EXPECT_EQ(w->MonthView1->selectedDate(), QDate(2009, 6, 5));
    EXPECT_EQ(w->Label26->text(), "Program  Date :   05-06-2009");
    EXPECT_EQ(records().size(), 289); // the first showing makes the day's file
    EXPECT_EQ(w->MSHFlexGrid1->model()->rowCount(), 291);
    EXPECT_EQ(w->MSHFlexGrid1->model()->columnCount(), 10);
    // The minutes are dropped: 14 * 12 + 2 = 170, where 12 is the slots in an hour and 2 the rows
    // above midnight.
    EXPECT_EQ(shown().TopRow, 170); // the hour of 14:20
    // rowAt() depends on the view's layout, which is settled only once the window is shown and its
    // events are processed.
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->MSHFlexGrid1->rowAt(0), 170);
    // Columns 3 to 7 and 9 hold durations, layout marks and the filler number; the editor works
    // with them, but the view hides them.
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(w->MSHFlexGrid1->isColumnHidden(c), c >= 3 && c != 8) << c;
    EXPECT_EQ(shownData(0, 1).toString(), "Movie Track");
    EXPECT_EQ(shownData(0, 8).toString(), "Filler Track");
    // The view draws the cells' bold and colours; typing changes nothing.
    struct TimeCell {
        int row;
        const char *text;
        bool bold;
        // An invalid colour means that the model gives no foreground for the cell. Midnight is
        // such a case: bold like the other full hours, but without their blue.
        QColor fore;
    } const times[] = {
        { 2, "00:00:00", true, QColor() },
        { 3, "00:05:00", false, QColor() },
        { 8, "00:30:00", true, QColor(255, 0, 0) },
        { 14, "01:00:00", true, QColor(0, 0, 255) },
        { 289, "23:55:00", false, QColor() },
    };
    for (const TimeCell &t : times) {
        EXPECT_EQ(shownData(t.row, 0).toString(), t.text);
        EXPECT_EQ(shownData(t.row, 0, Qt::FontRole).value<QFont>().bold(), t.bold) << t.row;
        const QVariant fore = shownData(t.row, 0, Qt::ForegroundRole);
        EXPECT_EQ(fore.isValid() ? fore.value<QBrush>().color() : QColor(), t.fore) << t.row;
    }
    EXPECT_FALSE(w->MSHFlexGrid1->model()->flags(w->MSHFlexGrid1->model()->index(5, 1))
        & Qt::ItemIsEditable);

    editor->Command45_Click();
    EXPECT_EQ(w->MSHFlexGrid1->rowAt(0), 1);
    clock.set(QDateTime(QDate(2009, 6, 5), QTime(9, 59, 0)));
    editor->Command18_Click();
    // 09:59 still counts as hour 9: 9 * 12 + 2 = 110.
    EXPECT_EQ(w->MSHFlexGrid1->rowAt(0), 110);
}

TEST_F(ScheduleEditorTest, ClickShowsTheDurationAndTakesTheWheel)
{
    open();
    put(100, 1, "Evening.REF");
    put(100, 4, "3725");
    put(100, 2, "Ads.REF");
    put(100, 3, "0");
    select(100, 1);
    editor->MSHFlexGrid1_Click();
    // 3725 seconds are 3600 + 120 + 5, shown as 01:02:05.
    EXPECT_EQ(w->lblStatus->text(), "Evening.REF - Duration 01:02:05");
    EXPECT_EQ(w->WheelOnScheduleGrid, 1);
    select(100, 2);
    editor->MSHFlexGrid1_Click();
    // The ad track here has a duration of 0, and clicking it leaves the earlier text in place.
    EXPECT_EQ(w->lblStatus->text(), "Evening.REF - Duration 01:02:05");
}

TEST_F(ScheduleEditorTest, DoubleClickOpensTheRightDialogOrNothing)
{
    // In the table the two heading rows, the time column and a hidden column open nothing, and
    // neither does any cell while SlotPickBusy is set. With the TessivoEdition flag the movie and
    // filler columns are closed as well, while the ad column still opens its picker.
    open();
    struct Case {
        int row;
        int col;
        bool sports;
        int16_t busy;
        const char *window; // nullptr: nothing opens
    } const cases[] = {
        { 0, 1, false, 0, nullptr },
        { 1, 2, false, 0, nullptr },
        { 50, 0, false, 0, nullptr },
        { 50, 4, false, 0, nullptr },
        { 50, 1, false, 1, nullptr },
        { 50, 1, true, 0, nullptr },
        { 50, 8, true, 0, nullptr },
        { 50, 2, true, 0, "frmTBPLSelect" },
        { 50, 1, false, 0, "frmTBPLSelect" },
        { 50, 8, false, 0, "frmNSetFillerCat" },
    };
    for (const Case &c : cases) {
        store().TessivoEdition = c.sports ? 1 : 0;
        SlotPickBusy = c.busy;
        select(c.row, c.col);
        editor->MSHFlexGrid1_DblClick();
        // Both names are checked in every case, so a wrong dialog fails as well as a missing one;
        // unloading lets the next case start with neither.
        for (const char *name : { "frmTBPLSelect", "frmNSetFillerCat" }) {
            EXPECT_EQ(platform::windows::isLoaded(name), c.window && QLatin1String(c.window) == name)
                << c.row << "," << c.col;
            platform::windows::unload(name);
        }
    }
    SlotPickBusy = 0;
    store().TessivoEdition = 0;

    select(50, 1);
    editor->MSHFlexGrid1_DblClick();
    auto *picker = qobject_cast<frmTBPLSelect *>(platform::windows::find("frmTBPLSelect"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Label1->text(), "Movie Lists");
    EXPECT_EQ(picker->lblFTYPE->text(), "M");
    EXPECT_EQ(picker->File1->Path, "C:\\Data\\playlists\\movies");
    EXPECT_TRUE(picker->Picture1->isVisibleTo(picker));
    platform::windows::unload("frmTBPLSelect");
    select(50, 2);
    editor->MSHFlexGrid1_DblClick();
    picker = qobject_cast<frmTBPLSelect *>(platform::windows::find("frmTBPLSelect"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Label1->text(), "Ad Lists");
    EXPECT_EQ(picker->lblFTYPE->text(), "A");
    EXPECT_EQ(picker->File1->Path, "C:\\Data\\playlists\\ads");
    EXPECT_FALSE(picker->Picture1->isVisibleTo(picker));
    EXPECT_TRUE(messages.texts().isEmpty());

    // A slot inside a list's band gets the note, and the picker all the same.
    writeList(kMovies + "Evening.REF", { { "a.avi", 3600 } });
    put(40, 1, "Evening.REF");
    put(40, 4, "3600");
    editor->day().LayOutContinuations();
    // Cell (45, 1) is empty itself. The band shows in the layout columns, which
    // LayOutContinuations fills from row 40 onwards, so it has to run before the double click.
    select(45, 1);
    editor->MSHFlexGrid1_DblClick();
    EXPECT_EQ(messages.texts(),
        QStringList { "Note that this Time slot is already taken by Movie Or Ad Track...." });
    EXPECT_TRUE(platform::windows::isLoaded("frmTBPLSelect"));
}

TEST_F(ScheduleEditorTest, PickedListsGoIntoTheDoubleClickedCellWithinTheCap)
{
    open();
    writeList(kMovies + "Full.REF", { { "a.avi", 30000 } });
    // One second above the limit of 30000; the list before it sits exactly on the limit and is
    // accepted.
    writeList(kMovies + "Over.REF", { { "a.avi", 30000 }, { "b.avi", 1 } });
    select(100, 1);
    editor->MSHFlexGrid1_DblClick();
    select(10, 2); // the selection moves while the picker is open
    // The target is the cell remembered from the double click, not the current selection, so (100,
    // 1) is filled and (10, 2) stays empty. With a duration of 0 passed in, the length comes from
    // the list itself.
    SessionConsole::of(*w).editor().REFSelected(kMovies + "Full.REF", "Full.REF", "M", 0);
    EXPECT_FALSE(platform::windows::isLoaded("frmTBPLSelect"));
    EXPECT_EQ(at(100, 1), "Full.REF");
    EXPECT_EQ(at(100, 4), "30000");
    EXPECT_EQ(at(10, 2), "");
    EXPECT_EQ(at(100, 5), "Full.REF"); // laid out
    // 30000 / 300 = 100 slots after the first one, so the band runs from row 100 to row 200.
    EXPECT_EQ(at(200, 5), "Full.REF");

    select(110, 1);
    put(110, 4, "77");
    // No double click came before this pick, so the selected cell is the target. The refusal names
    // the full path, and the duration already in the row stays.
    SessionConsole::of(*w).editor().REFSelected(kMovies + "Over.REF", "Over.REF", "M", 0);
    EXPECT_EQ(messages.texts().last(), "Cannot add this playlist " + kMovies
            + "Over.REF as its too Long....\rShorten the playlist to 8 Hrs and try again");
    EXPECT_EQ(at(110, 1), "");
    EXPECT_EQ(at(110, 4), "77");

    // A live slot of two hours.
    select(120, 1);
    // LIVE+ is not a file to be measured, so its length is passed in with the pick.
    SessionConsole::of(*w).editor().REFSelected("LIVE+", "LIVE+", "M", 7200);
    EXPECT_EQ(at(120, 1), "LIVE+");
    EXPECT_EQ(at(120, 4), "7200");

    // An ad list takes the ad duration column.
    writeList("C:\\Data\\playlists\\Ads\\Spots.REF", { { "a.avi", 95 } });
    select(130, 2);
    SessionConsole::of(*w).editor().REFSelected(
        "C:\\Data\\playlists\\Ads\\Spots.REF", "Spots.REF", "A", 0);
    EXPECT_EQ(at(130, 3), "95");

    // Once another date is shown, the double-clicked cell is gone: nothing is written.
    select(140, 1);
    editor->MSHFlexGrid1_DblClick();
    editor->MonthView1_DateClick(QDate(2009, 6, 6));
    // Drops whatever the double click and the date change reported, so that the one message left
    // belongs to the pick.
    messages.clear();
    SessionConsole::of(*w).editor().REFSelected(kMovies + "Full.REF", "Full.REF", "M", 0);
    EXPECT_EQ(messages.texts(),
        QStringList { "The schedule of 05-06-2009 is no longer shown: nothing was written." });
    EXPECT_EQ(at(140, 1), "");
}

TEST_F(ScheduleEditorTest, ListsRunningPastMidnightCarryIntoTheNextDate)
{
    open();
    // The list starts in row 280, which leaves ten rows up to 23:55. It takes seconds / 300, cut
    // to a whole number, plus one slots: 3600 gives 12 + 1 - 10 = 3 carried, 3000 gives 1, and
    // 2999 gives 9 + 1 - 10 = 0.
    struct Case {
        int seconds;
        int carried; // 0: no note and no carry
    } const cases[] = { { 3600, 3 }, { 3000, 1 }, { 2700, 0 }, { 2999, 0 }, { 600, 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        // Without this, a case that carries nothing would still find the file made by the case
        // before it.
        QFile::remove(root.native(dayFile("06-06-2009")));
        editor->GA10();
        writeList(kMovies + "Late.REF", { { "a.avi", int16_t(c.seconds) } });
        select(280, 1); // 23:10
        SessionConsole::of(*w).editor().REFSelected(kMovies + "Late.REF", "Late.REF", "M", 0);
        if (c.carried == 0) {
            EXPECT_EQ(at(290, 4), "");
            EXPECT_FALSE(exists(dayFile("06-06-2009")));
            continue;
        }
        EXPECT_EQ(at(290, 4), kCarryNote + QString::number(c.carried));
        const QList<DayScheduleRecord> next = records("06-06-2009");
        ASSERT_FALSE(next.isEmpty());
        EXPECT_EQ(next[0].SlotTime.trimmed(), "00:00:00");
        EXPECT_EQ(next[0].MovieTrack.trimmed(), "CONT:Late.REF");
        // The carried part is five seconds short of its slots: 895 for three, 295 for one.
        EXPECT_EQ(next[0].MovDur, 300 * c.carried - 5);
    }
}

TEST_F(ScheduleEditorTest, RemoveEmptiesEntriesAndFillerRunsButNotWizardBreaks)
{
    open();
    put(152, 2, "WIZ AD 001230");
    put(152, 3, "75");
    select(152, 2);
    // A wizard break is recognised by its text in the ad column; the refusal leaves the cell as it
    // was.
    editor->Command47_Click();
    EXPECT_EQ(messages.texts(),
        QStringList { "Cannot remove this WIZ Slot...\r\nUse Ad Wizard to remove it" });
    EXPECT_EQ(at(152, 2), "WIZ AD 001230");

    put(60, 1, "LIVE+");
    put(60, 4, "600");
    put(60, 2, "Ads.REF");
    put(60, 3, "90");
    select(60, 1);
    editor->Command47_Click();
    EXPECT_EQ(at(60, 1), "");
    // Removal writes 0 into the duration that goes with the selected track and leaves the other
    // track of the row alone.
    EXPECT_EQ(at(60, 4), "0");
    EXPECT_EQ(at(60, 2), "Ads.REF");
    select(60, 2);
    editor->Command47_Click();
    EXPECT_EQ(at(60, 2), "");
    EXPECT_EQ(at(60, 3), "0");

    // The rows from the selected one down to 111 are emptied together with their numbers. Row 99
    // has the same filler but lies above the selection, and row 112 has another, so both stay.
    for (int r = 99; r <= 111; ++r) {
        put(r, 8, "Category 2 - Songs");
        put(r, 9, "2");
    }
    put(112, 8, "Category 3 - Shows");
    select(100, 8);
    editor->Command47_Click();
    for (int r = 100; r <= 111; ++r) {
        EXPECT_EQ(at(r, 8), "") << r;
        EXPECT_EQ(at(r, 9), "0") << r;
    }
    EXPECT_EQ(at(99, 8), "Category 2 - Songs");
    EXPECT_EQ(at(112, 8), "Category 3 - Shows");
}

TEST_F(ScheduleEditorTest, NonStopMenuOnTrackCells)
{
    open();
    w->show();
    put(50, 1, "Evening.REF");
    put(50, 2, "WIZ AD 000410");
    QAction *add = w->mnuTimeBased->findChild<QAction *>("mnuPlayNS");
    QAction *remove = w->mnuTimeBased->findChild<QAction *>("mnuRemovePlayNS");
    ASSERT_TRUE(add && remove);
    select(50, 1);
    add->trigger();
    add->trigger();
    // Adding does not look for a prefix that is already there, so two triggers give two; a single
    // removal then takes off both.
    EXPECT_EQ(at(50, 1), "NS:NS:Evening.REF");
    remove->trigger();
    EXPECT_EQ(at(50, 1), "Evening.REF");
    select(50, 2);
    add->trigger();
    // Wizard breaks and empty cells are left as they are, without a message.
    EXPECT_EQ(at(50, 2), "WIZ AD 000410");
    select(51, 1);
    add->trigger();
    EXPECT_EQ(at(51, 1), "");

    // The right button pops the menu up over a filled track cell only.
    const auto rightClick = [&](int row, int col) {
        // The row must be scrolled into view first, or its rectangle lies outside the viewport and
        // the press would miss the cell.
        w->MSHFlexGrid1->scrollTo(w->MSHFlexGrid1->model()->index(row, col));
        const QPoint p = w->MSHFlexGrid1->visualRect(w->MSHFlexGrid1->model()->index(row, col)).center();
        QMouseEvent press(QEvent::MouseButtonPress, p, w->MSHFlexGrid1->viewport()->mapToGlobal(p),
            Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->MSHFlexGrid1->viewport(), &press);
        const bool shown = w->mnuTimeBased->isVisible();
        // Closed again at once, so that the next call does not see a menu left open by this one.
        w->mnuTimeBased->hide();
        return shown;
    };
    EXPECT_TRUE(rightClick(50, 1));
    // Row 51 was selected before, so the press also moved the selection to the cell under the
    // pointer.
    EXPECT_EQ(editor->Row(), 50);
    EXPECT_FALSE(rightClick(51, 1));
    EXPECT_FALSE(rightClick(50, 0));
}

TEST_F(ScheduleEditorTest, FineTuningFindsTheVideoAtTheBreakPoint)
{
    open();
    root.writeFile("C:\\Media\\Movies\\a.avi", "x");
    writeList(kMovies + "Evening.REF", { { "a.avi", 3000 }, { "b.avi", 3000 }, { "c.avi", 600 } });
    // The non-stop prefix is not part of the file name; the tuning below still finds Evening.REF.
    put(100, 1, "NS:Evening.REF");
    put(110, 2, "Ads.REF");
    put(110, 3, "120");
    put(120, 2, "Ads.REF");
    put(120, 3, "60");
    select(120, 2);
    // The list starts in row 100 and the break is 20 rows later: 20 * 300 = 6000 seconds, less the
    // 120 of the ad in between, gives 5880. The break's own 60 seconds do not count. Taking off
    // the 3000 of a.avi leaves 2880.
    editor->cmdFineTune_Click(); // second 5880 of the list: 2880 into b.avi
    auto *tuning = qobject_cast<frmVideoPoint *>(platform::windows::find("frmVideoPoint"));
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->lblfilename->text(), "C:\\Media\\Movies\\b.avi");
    EXPECT_EQ(tuning->lblPoint->text(), "2880");
    EXPECT_EQ(tuning->lblPlaytime->text(), "09:50:00");
    platform::windows::unload("frmVideoPoint");

    // A point equal to the summed length still belongs to the video that ends there, so 3000 stays
    // in a.avi and 3001 opens b.avi at 1. Point 0 is raised to 1. For 9000 all three lengths are
    // taken off: 9000 - 3000 - 3000 - 600 = 2400.
    struct Walk {
        int point;
        const char *file;
        const char *left;
    } const walks[] = {
        { 0, "a.avi", "1" },
        { 3000, "a.avi", "3000" },
        { 3001, "b.avi", "1" },
        { 9000, "c.avi", "2400" }, // past the end: the last video, with what is left
    };
    for (const Walk &wk : walks) {
        editor->GotoPointInRef(kMovies + "Evening.REF", wk.point);
        tuning = qobject_cast<frmVideoPoint *>(platform::windows::find("frmVideoPoint"));
        ASSERT_NE(tuning, nullptr) << wk.point;
        EXPECT_EQ(tuning->lblfilename->text(), QStringLiteral("C:\\Media\\Movies\\") + wk.file);
        EXPECT_EQ(tuning->lblPoint->text(), wk.left);
        platform::windows::unload("frmVideoPoint");
    }

    // A video that is not in its folder is named, with the folder and the list.
    QFile::remove(root.native("C:\\Media\\Movies\\c.avi"));
    messages.clear();
    // 6100 - 6000 = 100, so the point falls in c.avi, the file just removed.
    editor->GotoPointInRef(kMovies + "Evening.REF", 6100);
    EXPECT_FALSE(platform::windows::isLoaded("frmVideoPoint"));
    EXPECT_EQ(messages.texts(),
        QStringList { "Path Problem with the content of file c.avi\rTheres no such file in the "
                      "folder C:\\Media\\Movies\r\rPlease check the videos in the file "
            + kMovies + "Evening.REF" });
    // An empty or missing list opens nothing, and is not made.
    messages.clear();
    editor->GotoPointInRef(kMovies + "Gone.REF", 10);
    EXPECT_FALSE(platform::windows::isLoaded("frmVideoPoint"));
    EXPECT_FALSE(exists(kMovies + "Gone.REF"));
}

TEST_F(ScheduleEditorTest, DatePickSavesTheOldDateOrStaysOnIt)
{
    open();
    put(100, 1, "LIVE+");
    put(100, 4, "600");
    // The edits above were not saved by hand; picking a date saves the shown one before it loads
    // the other.
    editor->MonthView1_DateClick(QDate(2009, 6, 9));
    EXPECT_EQ(records()[98].MovieTrack.trimmed(), "LIVE+");
    EXPECT_EQ(w->varLblDate->text(), "09-06-2009");
    EXPECT_EQ(records("09-06-2009").size(), 289);
    EXPECT_EQ(at(100, 1), "");
    EXPECT_TRUE(w->Command41->isEnabled());

    // A row that does not fit keeps the date and the edits.
    put(120, 1, "Long.REF");
    // Above the 32767 that the stored field can hold, so the save is refused and the date change
    // with it.
    put(120, 3, "40000");
    messages.clear();
    editor->MonthView1_DateClick(QDate(2009, 6, 10));
    EXPECT_EQ(w->varLblDate->text(), "09-06-2009");
    // The calendar has already moved to the picked day by itself when a user clicks, so it must
    // agree with the label again after a refusal.
    EXPECT_EQ(w->MonthView1->selectedDate(), QDate(2009, 6, 9));
    EXPECT_EQ(at(120, 1), "Long.REF");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("row 120 holds 40000")) << messages.texts()[0].toStdString();
    EXPECT_FALSE(exists(dayFile("10-06-2009")));
}

TEST_F(ScheduleEditorTest, CopyAndPasteTrackFromTheSavedDay)
{
    open();
    put(152, 2, "Noon.REF");
    put(152, 3, "120");
    put(200, 2, "Evening Ads.REF");
    put(200, 3, "90");
    select(152, 2);
    editor->Command49_Click(); // before a save: the saved day has no ads
    // The track is noted even though nothing was found to copy, so the copy has to be repeated
    // after the save below.
    EXPECT_EQ(editor->CopiedTrack, "AD");
    editor->Command41_Click();
    editor->Command49_Click();
    editor->MonthView1_DateClick(QDate(2009, 6, 8));
    put(100, 2, "Kept.REF");
    put(100, 3, "30");

    select(50, 1);
    editor->Command50_Click();
    // Column 1 is the movie track and the copy holds ads, so the paste is refused and the grid
    // stays unchanged.
    EXPECT_EQ(messages.texts().last(), "Cannot Paste on different track");
    EXPECT_EQ(at(152, 1), "");
    select(50, 0); // the time column pastes into the copied track
    editor->Command50_Click();
    // Entries return to the rows they came from, whichever row is selected. Rows that are empty in
    // the copy do not overwrite the target, so Kept.REF in row 100 survives.
    EXPECT_EQ(at(152, 2), "Noon.REF");
    EXPECT_EQ(at(152, 3), "120");
    EXPECT_EQ(at(200, 2), "Evening Ads.REF");
    EXPECT_EQ(at(200, 3), "90");
    EXPECT_EQ(at(100, 2), "Kept.REF");
    EXPECT_EQ(at(100, 3), "30");

    // A day whose file holds nothing has nothing to copy.
    QFile::remove(root.native(dayFile("08-06-2009")));
    messages.clear();
    select(50, 8);
    editor->Command49_Click();
    EXPECT_EQ(messages.texts(), QStringList { "Nothing to copy.... Time List Not Saved...." });
    EXPECT_FALSE(exists(dayFile("08-06-2009")));
}

TEST_F(ScheduleEditorTest, CopyDayScheduleOverTheFollowingDates)
{
    open();
    put(100, 1, "LIVE+");
    put(100, 4, "600");
    editor->Command41_Click();
    // The copies are compared with the file as saved, so the save has to come before the reading.
    const QByteArray saved = root.readFile(dayFile());
    w->Command31->click();
    // A question appears in all() as its title and prompt with a bar between them.
    EXPECT_EQ(messages.all(), QStringList { "Copy Schedule|Copy Day Schedule for how many days?" });
    // Refused counts raise neither a question nor an error. Among them are values below 1, one
    // above 100, text that is no number, and 1e400, which is too large for a double.
    for (const char *count : { "0", "-3", "101", "abc", "0.4", "1e400", "94d824" }) {
        messages.clear();
        SessionConsole::of(*w).editor().GoaheadCD(QString::fromLatin1(count));
        EXPECT_TRUE(messages.all().isEmpty()) << count;
    }
    SessionConsole::of(*w).editor().GoaheadCD("7");
    EXPECT_EQ(messages.all(),
        QStringList { "Copy Schedule!|Are you sure to copy schedule\r\n for next 7 days?\r\nThis "
                      "will overwrite any programming made earlier for these days" });
    messages.clear();
    SessionConsole::of(*w).editor().GA7();
    // Seven days after the 5th are the 6th to the 12th. Each file must equal the saved one byte
    // for byte, and the 13th must not exist.
    for (int day = 6; day <= 12; ++day)
        EXPECT_EQ(root.readFile(dayFile(QStringLiteral("%1-06-2009").arg(day, 2, 10, QChar('0')))),
            saved)
            << day;
    EXPECT_FALSE(exists(dayFile("13-06-2009")));
    EXPECT_EQ(messages.texts(), QStringList { "Copied Schedule for 7 days..." });
}

TEST_F(ScheduleEditorTest, ExportWritesTheGridAsTabbedLines)
{
    open();
    put(152, 1, "Noon.REF");
    put(200, 2, "Ads.REF");
    w->cmdExportSchedule->click();
    EXPECT_EQ(messages.all(), QStringList { "Export Schedule|Enter file name" });
    SessionConsole::of(*w).editor().GoaheadES("June");
    EXPECT_EQ(messages.all().last(), "Save!|Save as MS Excel Format?\r\n'No' will save as text file");
    SessionConsole::of(*w).editor().GA6(6);
    // Only rows with an entry are written, after the date and the headings. Each line has eight
    // fields, so the filler columns 8 and 9 are left out. Row 152 is 12:30 and row 200 is 16:30.
    const QByteArray expected = "Program Date : \t05-06-2009\r\n"
                                "\tMovie Track\tAd Track\t\t\t\t\t\r\n"
                                "12:30:00\tNoon.REF\t\t\t\t\t\t\r\n"
                                "16:30:00\t\tAds.REF\t\t\t\t\t\r\n";
    EXPECT_EQ(root.readFile("C:\\Data\\data\\June.xls"), expected);
    // The name given earlier is still held, so a second answer writes the same text again with the
    // other extension.
    SessionConsole::of(*w).editor().GA6(7);
    EXPECT_EQ(root.readFile("C:\\Data\\data\\June.txt"), expected);

    messages.clear();
    SessionConsole::of(*w).editor().GoaheadES("../June");
    SessionConsole::of(*w).editor().GA6(7);
    EXPECT_EQ(messages.texts().last(), "Cannot export to the file name ../June.txt");
    // This is where the name would have led, one folder above the export folder.
    EXPECT_FALSE(QFile::exists(root.native("C:\\Data\\June.txt")));
    SessionConsole::of(*w).editor().GoaheadES("  ");
    // Drops what giving the blank name raised; the answer that follows must then end without a
    // message or a file name error.
    messages.clear();
    SessionConsole::of(*w).editor().GA6(6);
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(ScheduleEditorTest, ClearEmptiesTheGridButNotTheFile)
{
    open();
    put(100, 1, "LIVE+");
    put(100, 4, "600");
    put(101, 8, "Category 1 - Movies");
    editor->Command41_Click();
    w->Command46->click();
    EXPECT_EQ(messages.all(), QStringList { "Clear!|Clear Full List?" });
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    question->Command1->click();
    EXPECT_EQ(at(100, 1), "");
    // Clearing leaves the duration empty, whereas removing a single entry writes 0.
    EXPECT_EQ(at(100, 4), "");
    EXPECT_EQ(at(101, 8), "");
    EXPECT_EQ(at(100, 0), "08:10:00");
    // The file still holds the entry, because the clear does not save; it would be lost only with
    // the next save.
    EXPECT_EQ(records()[98].MovieTrack.trimmed(), "LIVE+");
}
