/*
 * Drives the grid's popup menus and row keys, by real mouse and key events or by triggering menu
 * actions, and reads the outcome from the grid cells, the clipboard grid and the dialogs that
 * open. A typical test opens the main window, fills its grid, places the current cell, runs an
 * action and compares. The actions take their input from shared state: the current row, HOTRECORD
 * and the selection bounds in LabelFrom and LabelTo, so these must be set before the trigger.
 * Dialogs are found by window name and unloaded between cases, so that a later case does not meet
 * an earlier one's window.
 */
#include "playlist_fixture.h"

#include "core/playlist_record.h"
#include "core/frmBrowse.h"
#include "playlist/frmNewPlayTime.h"
#include "playlist/frmVideoInstructions.h"
#include "playlist/grid_menus.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using GridMenusTest = PlaylistWindowTest;

// Looks an entry up by object name, not caption, so a changed caption fails only the caption test.
// An unknown name gives null, which choose checks before it uses the result.
QAction *action(QMenu *menu, const char *name)
{
    return menu->findChild<QAction *>(QString::fromLatin1(name));
}

void fiveRows(frmMovieData *w)
{
    PlaylistWindowTest::fill(w,
        { { "14/12/2026 06:00:00", "a.avi", "10", "1", "0", "0", "0", "00:00:00", "00:00:11" },
            { "14/12/2026 06:00:10", "b.avi", "20", "1", "0", "0", "0", "00:00:00", "00:00:21" },
            { "14/12/2026 06:00:30", "c.avi", "30", "1", "0", "0", "0", "00:00:00", "00:00:31" },
            { "14/12/2026 06:01:00", "d.avi", "40", "1", "0", "0", "0", "00:00:00", "00:00:41" },
            { "14/12/2026 06:01:40", "e.avi", "50", "1", "0", "0", "0", "00:00:00",
                "00:00:51" } });
}

// The point is in viewport coordinates, so the mouse events must go to the grid's viewport and not
// to the grid. Row counts the headings as row 0.
QPoint cellCentre(const PlaylistGridView *grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// A real click of a shown menu's entry.
void choose(QMenu *menu, const char *entry)
{
    // A failed ASSERT leaves this helper but not the calling test. The caller goes on to its own
    // check that the dialog was found, and stops there.
    QAction *a = action(menu, entry);
    ASSERT_TRUE(a);
    ASSERT_TRUE(menu->isVisible()) << entry;
    // actionGeometry is relative to the menu, so the click goes to the menu widget itself.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

} // namespace

TEST_F(GridMenusTest, EveryRowDialogOpensByTheMouseAndTheKeys)
{
    // The rows have category 1, and its files are looked for in VideoPath[1]. This folder is
    // therefore the start of the expected paths: e.avi in row 5 gives the folder, then e.avi.ini.
    store().VideoPath[1] = "C:\\Kelvane\\Movies";
    frmMovieData *w = open();
    // Cell rectangles, the popup menu and the dialogs' visibility are read below, so the window
    // has to be on screen.
    w->show();
    PlaylistGridView *g = w->FlexG;
    enum class By { RightClick, MenuKey, Key };
    struct Case {
        const char *name;
        By by;
        int row;
        int column;
        const char *entry; // the menu entry, for the mouse and the Menu key
        Qt::Key key; // for By::Key
        const char *window;
        // A function and not a value, because the dialog and its labels exist only once the case
        // has opened them.
        std::function<QString()> about; // what the dialog was opened for
        QString expected;
    };
    // The same browse window serves saving and selecting, so its title shows which use was asked
    // for. Add and Insert From File share one title and are not told apart here.
    auto browseTitle = [] { return platform::windows::find("frmBrowse")->windowTitle(); };
    const Case cases[] = {
        { "fixed time, right click on File", By::RightClick, 3, PlaylistColumn::File, "mnuFixTime",
            {}, "frmNewPlayTime", [w] { return w->FixedRowOldTime; }, "14/12/2026 06:00:30" },
        { "fixed time, right click on Duration", By::RightClick, 4, PlaylistColumn::Duration,
            "mnuFixTime", {}, "frmNewPlayTime", [w] { return w->FixedRowOldTime; },
            "14/12/2026 06:01:00" },
        { "fixed time, Menu key", By::MenuKey, 2, PlaylistColumn::File, "mnuFixTime", {},
            "frmNewPlayTime", [w] { return w->FixedRowOldTime; }, "14/12/2026 06:00:10" },
        { "instruction, right click", By::RightClick, 5, PlaylistColumn::File, "mnuInstruction",
            {}, "frmVideoInstructions",
            [] {
                return qobject_cast<frmVideoInstructions *>(
                    platform::windows::find("frmVideoInstructions"))
                    ->lblIniFilename->text();
            },
            "C:\\Kelvane\\Movies\\e.avi.ini" },
        { "instruction, Menu key", By::MenuKey, 2, PlaylistColumn::Time, "mnuInstruction", {},
            "frmVideoInstructions",
            [] {
                return qobject_cast<frmVideoInstructions *>(
                    platform::windows::find("frmVideoInstructions"))
                    ->lblIniFilename->text();
            },
            "C:\\Kelvane\\Movies\\b.avi.ini" },
        { "save selection", By::RightClick, 2, PlaylistColumn::File, "mnuCopy2File", {},
            "frmBrowse", browseTitle, "Save Selection As Playlist File" },
        { "add from file", By::MenuKey, 2, PlaylistColumn::File, "mnuAddFromFile", {},
            "frmBrowse", browseTitle, "Select Playlist File" },
        { "insert from file", By::RightClick, 2, PlaylistColumn::To, "mnuInsertFromFile", {},
            "frmBrowse", browseTitle, "Select Playlist File" },
        { "tags, key Q", By::Key, 3, PlaylistColumn::File, nullptr, Qt::Key_Q, "frmTag_editor",
            [w] { return w->MediaBrowser1->TagEditFile; }, "C:\\Kelvane\\Movies\\c.avi" },
        { "mark in and out, key M", By::Key, 4, PlaylistColumn::File, nullptr, Qt::Key_M,
            "frmMark", [] { return QString(); }, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again in each pass, so that a case starts from the same five rows whatever the
        // one before it did.
        fiveRows(w);
        // Another row first: the dialog must be the one of the row pointed at.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 1, PlaylistColumn::File));
        const QPoint at = cellCentre(g, c.row, c.column);
        switch (c.by) {
        case By::RightClick:
            // No left click comes before this one. The right button alone has to move the current
            // row away from row 1; otherwise the first case would find 06:00:00 in FixedRowOldTime
            // instead of 06:00:30.
            QTest::mousePress(g->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, at);
            choose(w->mnuOptions, c.entry);
            break;
        case By::MenuKey:
            // The Menu key carries no mouse position, so the row is made current by a left click
            // first.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
            QTest::keyClick(g, Qt::Key_Menu);
            choose(w->mnuOptions, c.entry);
            break;
        case By::Key:
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
            // Sent to the grid, not its viewport, as key handling belongs to the widget with the
            // focus.
            QTest::keyClick(g, c.key);
            break;
        }
        QWidget *dialog = platform::windows::find(QString::fromLatin1(c.window));
        // Must stop the test when the window is missing, since some of the about functions use the
        // found window without a check.
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        // For the mark window both sides are empty strings, so that case proves only that the
        // window opens.
        EXPECT_EQ(c.about(), c.expected);
        EXPECT_FALSE(w->mnuOptions->isVisible());
        platform::windows::unload(QString::fromLatin1(c.window));
        // Carries out pending deleteLater calls now. Three cases in a row open frmNewPlayTime, and
        // a window still waiting for deletion could be found in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Object name and caption are compared together in one ordered list, so a moved, renamed or
// missing entry shows up as a difference. Separators have no caption to compare and are written as
// a dash.
TEST_F(GridMenusTest, MenusCarryTheirCaptionsInOrder)
{
    frmMovieData *w = open();
    QStringList entries;
    for (const QAction *a : w->mnuOptions->actions())
        entries << a->objectName() + '=' + (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(entries,
        (QStringList { "mnuCopy=Copy Selection", "mnuPasteAdd=Paste Add",
            "mnuPasteInsert=Paste Insert", "dash2=-", "mnuCopy2File=Save Selection to File",
            "mnuAddFromFile=Add From File", "mnuInsertFromFile=Insert From File", "D3=-",
            "mnuFixTime=Play at Fixed Time", "mnud4=-",
            "mnuShowComing=Show in Coming Up Now     'C'",
            "mnuvdoBar=Show in Video Bar          'V'",
            "mnuRemov=Remove All Markings     'E'", "mnudash2=-", "mnuInstruction=Instruction" }));
    EXPECT_EQ(w->mnuOptions->title(), "Options");
    EXPECT_EQ(w->mnuOnlineChanges->title(), "Online Changes");
    EXPECT_EQ(w->mnuTimeBased->title(), "TimeBased");
    QStringList timeBased;
    for (const QAction *a : w->mnuTimeBased->actions())
        timeBased << a->objectName() + '=' + a->text();
    EXPECT_EQ(timeBased,
        (QStringList { "mnuPlayNS=Play Non-Stop (Skip Wiz Ads)",
            "mnuRemovePlayNS=Remove Play Non-Stop" }));
}

// One clipboard is carried through the whole test, and the later row numbers depend on the rows
// that the earlier pastes have left.
TEST_F(GridMenusTest, CopyAndBothPastesKeepOrderColoursAndMarkers)
{
    frmMovieData *w = open();
    fiveRows(w);
    PlaylistGridView *g = w->FlexG;
    // Time and File get different colours, so a paste that mixed up the columns would be noticed.
    grid_cells::setBackground(g, 2, PlaylistColumn::Time, QColor(250, 230, 150));
    grid_cells::setBackground(g, 2, PlaylistColumn::File, QColor(0, 255, 0));
    // The selection is given upside down, from 4 to 2. Copy has to put the bounds in order, which
    // leaves 2 and 4 in the labels and 4 - 2 + 1 = 3 rows in GridCopy.
    w->LabelFrom->setText("4");
    w->LabelTo->setText("2");
    action(w->mnuOptions, "mnuCopy")->trigger();
    EXPECT_EQ(w->LabelFrom->text(), "2");
    EXPECT_EQ(w->LabelTo->text(), "4");
    ASSERT_EQ(w->GridCopy->rowCount(), 3);
    QStringList copied;
    // GridCopy has no heading row, so its first copied row is row 0, unlike in the main grid.
    for (int k = 0; k < 3; ++k)
        copied << grid_cells::text(w->GridCopy, k, PlaylistColumn::File);
    EXPECT_EQ(copied, (QStringList { "b.avi", "c.avi", "d.avi" }));
    EXPECT_EQ(g->currentRow(), 4);
    EXPECT_EQ(g->currentColumn(), PlaylistColumn::GBARS);

    action(w->mnuOptions, "mnuPasteAdd")->trigger();
    // Five rows and three pasted ones make eight. The block fills rows 6 to 8, and mid(5) starts
    // at row 6 because the list counts from 0 and leaves out the headings.
    ASSERT_EQ(grid_cells::itemRows(g), 8);
    EXPECT_EQ(column(g, PlaylistColumn::File).mid(5), (QStringList { "b.avi", "c.avi", "d.avi" }));
    // Paste Add gives the row a new start time in place of b.avi's 06:00:10, while both background
    // colours come along from the copied row.
    EXPECT_EQ(grid_cells::text(g, 6, PlaylistColumn::Time), "14/12/2026 09:30:00");
    EXPECT_EQ(cellColour(g, 6, PlaylistColumn::Time), QColor(250, 230, 150));
    EXPECT_EQ(cellColour(g, 6, PlaylistColumn::File), QColor(0, 255, 0));

    // Row 5 is e.avi. The block goes in before it and takes rows 5 to 7, which moves e.avi to row
    // 8; mid(4, 4) covers exactly these four rows.
    grid_cells::setCurrent(g, 5, 0);
    action(w->mnuOptions, "mnuPasteInsert")->trigger();
    EXPECT_EQ(column(g, PlaylistColumn::File).mid(4, 4),
        (QStringList { "b.avi", "c.avi", "d.avi", "e.avi" }));
    // Unlike Paste Add, Paste Insert puts a marker text in the Time column and leaves the File
    // cell without the copied green.
    EXPECT_EQ(grid_cells::text(g, 5, PlaylistColumn::Time), "      COPIED");
    EXPECT_EQ(cellColour(g, 5, PlaylistColumn::File), QColor());

    // On a list of headings only the block lands at row 1.
    fill(w, {});
    // The current row is the heading row here. Inserting before it would push the headings down,
    // so row 0 is checked as well as the new rows.
    grid_cells::setCurrent(g, 0, 0);
    action(w->mnuOptions, "mnuPasteInsert")->trigger();
    EXPECT_EQ(grid_cells::text(g, 0, PlaylistColumn::File), "File");
    EXPECT_EQ(column(g, PlaylistColumn::File), (QStringList { "b.avi", "c.avi", "d.avi" }));

    // An empty clipboard pastes nothing.
    w->GridCopy->setRowCount(0);
    action(w->mnuOptions, "mnuPasteAdd")->trigger();
    action(w->mnuOptions, "mnuPasteInsert")->trigger();
    // The three rows are those of the insert above; neither paste has added to them.
    EXPECT_EQ(grid_cells::itemRows(g), 3);
}

TEST_F(GridMenusTest, SaveSelectionAddsTheExtensionOnlyWhenMissing)
{
    frmMovieData *w = open();
    fiveRows(w);
    struct Case {
        const char *typed;
        const char *written;
    };
    // The second name ends in .Ref in mixed case. It counts as having the extension and keeps its
    // spelling, while the first gets .REF added.
    for (const Case &c : { Case { "C:\\Kelvane\\Data\\sel", "C:\\Kelvane\\Data\\sel.REF" },
             Case { "C:\\Kelvane\\Data\\two.Ref", "C:\\Kelvane\\Data\\two.Ref" } }) {
        messages.clear();
        w->LabelFrom->setText("2");
        w->LabelTo->setText("3");
        w->commands().CD82(c.typed);
        EXPECT_EQ(messages.texts(), QStringList { QString("Playlist saved as ") + c.written });
        QList<PlaylistRecord> rows;
        ASSERT_TRUE(readPlaylistFile(c.written, rows));
        // Both bounds belong to the selection, so 2 to 3 gives two records, and the second is grid
        // row 3, c.avi.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[1].File.trimmed(), "c.avi");
    }

    // Add From File of an unreadable file pastes nothing.
    PlaylistRecord bad;
    bad.File = "x.avi";
    // Writing accepts this value, so the file exists and has a record in it. It is refused when it
    // is read.
    bad.From = 1e12;
    ASSERT_TRUE(writePlaylistFile("C:\\Kelvane\\Data\\bad.ref", { bad }));
    messages.clear();
    w->commands().CD7("C:\\Kelvane\\Data\\bad.ref");
    EXPECT_EQ(messages.texts(), QStringList { "Invalid Playlist File..." });
    EXPECT_EQ(grid_cells::itemRows(w->FlexG), 5);
    EXPECT_EQ(w->GridCopy->rowCount(), 0);

    // Insert From File inserts the file's rows before the current row.
    grid_cells::setCurrent(w->FlexG, 2, 0);
    // Reads the file that the first case of the loop above has saved, with b.avi and c.avi in it.
    // Before row 2 they give a, b, c and then the old b.
    w->commands().CD8("C:\\Kelvane\\Data\\sel.REF");
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File).mid(0, 4),
        (QStringList { "a.avi", "b.avi", "c.avi", "b.avi" }));
}

TEST_F(GridMenusTest, MarkingsApplyToMovieRowsOnly)
{
    frmMovieData *w = open();
    fill(w,
        { { "t", "movie.avi", "10", "1", "0", "0" }, { "t", "BLANK", "10", "99", "0", "0" },
            { "t", "spot.avi", "10", "11", "0", "0" }, { "t", "FILLER - x", "10", "10", "0", "0" },
            { "t", "LIVE", "10", "97", "0", "0" } });
    PlaylistGridView *g = w->FlexG;
    // The cases run in order on one grid. Row 1 goes from Coming Up (1 and 1, green) to Video Bar
    // (0 and 1, yellow) to no marking (0 and 0), so each entry has to replace what the last one
    // set. Rows 2 to 5 have categories 99, 11, 10 and 97 and must stay as they were filled.
    struct Case {
        int row;
        const char *entry;
        const char *comt;
        const char *vdot;
        QColor colour;
    };
    const Case cases[] = {
        { 1, "mnuShowComing", "1", "1", QColor(0, 255, 0) },
        { 1, "mnuvdoBar", "0", "1", QColor(255, 255, 0) },
        { 1, "mnuRemov", "0", "0", QColor(255, 255, 255) },
        { 2, "mnuShowComing", "0", "0", QColor() },
        { 3, "mnuShowComing", "0", "0", QColor() },
        { 4, "mnuvdoBar", "0", "0", QColor() },
        { 5, "mnuShowComing", "0", "0", QColor() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + c.entry);
        g->setCurrentCell(c.row, 0);
        action(w->mnuOptions, c.entry)->trigger();
        EXPECT_EQ(grid_cells::text(g, c.row, PlaylistColumn::COMT), c.comt);
        EXPECT_EQ(grid_cells::text(g, c.row, PlaylistColumn::VDOT), c.vdot);
        // Removing the markings paints the cell white and does not take the background away. A row
        // that was refused still gives the invalid QColor().
        EXPECT_EQ(cellColour(g, c.row, PlaylistColumn::File), c.colour);
    }
    // No row clicked yet: nothing.
    w->HOTRECORD = 0;
    // Moving the current cell this way does not count as a click: HOTRECORD stays 0 and the action
    // leaves COMT at the 0 set by the Remove case.
    grid_cells::setCurrent(g, 1, 0);
    action(w->mnuOptions, "mnuShowComing")->trigger();
    EXPECT_EQ(grid_cells::text(g, 1, PlaylistColumn::COMT), "0");
}

TEST_F(GridMenusTest, FixedTimeSplitsTheRowsTimeIntoTheBoxes)
{
    frmMovieData *w = open();
    fill(w,
        { { "05/01/2026 10:30:45", "movie.avi", "10", "1" },
            { "05/01/2026 10:30:55", "FILLER - x", "10", "10" } });
    grid_cells::setCurrent(w->FlexG, 1, 0);
    action(w->mnuOptions, "mnuFixTime")->trigger();
    auto *fix = qobject_cast<frmNewPlayTime *>(platform::windows::find("frmNewPlayTime"));
    ASSERT_TRUE(fix);
    EXPECT_TRUE(fix->isVisible());
    // The time boxes come before the date boxes: hour, minute, second, then day, month, year. The
    // leading zeros of 05 and 01 are kept.
    const QStringList boxes { fix->Text1->text(), fix->Text2->text(), fix->Text3->text(),
        fix->Text4->text(), fix->Text5->text(), fix->Text6->text() };
    EXPECT_EQ(boxes, (QStringList { "10", "30", "45", "05", "01", "2026" }));
    EXPECT_EQ(w->FixedRowOldTime, "05/01/2026 10:30:45");
    platform::windows::unload("frmNewPlayTime");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // For the filler row the window is loaded but not shown, and FixedRowOldTime keeps the time of
    // the row before. A check for loading alone would not see the refusal.
    grid_cells::setCurrent(w->FlexG, 2, 0);
    action(w->mnuOptions, "mnuFixTime")->trigger();
    fix = qobject_cast<frmNewPlayTime *>(platform::windows::find("frmNewPlayTime"));
    ASSERT_TRUE(fix);
    EXPECT_FALSE(fix->isVisible());
    EXPECT_EQ(w->FixedRowOldTime, "05/01/2026 10:30:45");
    platform::windows::unload("frmNewPlayTime");
}

TEST_F(GridMenusTest, InstructionFilesByKindOfRow)
{
    // The index is the category number, so entry 0 is unused and C:\F stands at index 10. In extra
    // the index is the category less 100, which makes 101 the first usable one.
    const QStringList video { "", "C:\\Movies", "C:\\Songs", "", "", "", "", "", "", "", "C:\\F", "" };
    const QStringList extra { "", "E:\\Extra1" };
    struct Case {
        int16_t cat;
        // No value means that this kind of row has no instruction file, which is not the same as
        // an empty path.
        std::optional<QString> file;
    };
    // Categories 97 and 99 have one fixed file each in the data folder. Categories 1, 10 and 101
    // take their folder from the lists and add .ini after the full file name, so clip.avi keeps
    // its own extension. 102 would need extra[2], which is past the end of the list, and gives no
    // file.
    const Case cases[] = {
        { 97, "D:\\Data\\liveinstru.ini" },
        { 98, std::nullopt },
        { 99, "D:\\Data\\blankinstru.ini" },
        { 1, "C:\\Movies\\clip.avi.ini" },
        { 10, "C:\\F\\clip.avi.ini" },
        { 11, std::nullopt },
        { 50, std::nullopt },
        { 100, std::nullopt },
        { 101, "E:\\Extra1\\clip.avi.ini" },
        { 102, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(instructionFile(c.cat, "clip.avi", "D:\\Data", video, extra), c.file) << c.cat;

    frmMovieData *w = open();
    fill(w,
        { { "t", "LIVE", "10", "97" }, { "t", "COMING UP LIST", "10", "98" },
            { "t", "FILLER - x", "10", "10" } });
    // Row 2 has category 98, which has no file in the table above. Row 3 has category 10, which
    // does have one, yet the menu opens nothing for it either.
    for (int row : { 2, 3 }) {
        grid_cells::setCurrent(w->FlexG, row, 0);
        action(w->mnuOptions, "mnuInstruction")->trigger();
        EXPECT_FALSE(platform::windows::isLoaded("frmVideoInstructions")) << row;
    }
    grid_cells::setCurrent(w->FlexG, 1, 0);
    // A selection made upwards opens nothing.
    w->LabelFrom->setText("2");
    // From 2 to 1 is refused here, whereas Copy puts such bounds in order.
    w->LabelTo->setText("1");
    action(w->mnuOptions, "mnuInstruction")->trigger();
    EXPECT_FALSE(platform::windows::isLoaded("frmVideoInstructions"));
    w->LabelFrom->setText("1");
    action(w->mnuOptions, "mnuInstruction")->trigger();
    EXPECT_TRUE(platform::windows::isLoaded("frmVideoInstructions"));
    // Opening the dialog also moves the current cell to the Inst column of the row.
    EXPECT_EQ(w->FlexG->currentColumn(), PlaylistColumn::Inst);
    platform::windows::unload("frmVideoInstructions");
}
