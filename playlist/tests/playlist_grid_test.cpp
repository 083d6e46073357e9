/*
 * Covers the main grid: its headings, the times a recalculation gives the rows, the colours a load
 * gives them, clearing, and the marks a click sets. Row 0 of the grid's data holds the headings
 * and items start at row 1, yet the headings are drawn by a header above the rows. Most tests
 * write a running playlist file first and then open the window, because the load is what fills the
 * grid. Recalculation walks the rows from the start time, updates the labels and saves to that
 * same file, so a test that goes on to open another window has to mind what is left there.
 */
#include "playlist_fixture.h"

#include "core/frmYesNo.h"
#include "core/playlist_record.h"
#include "playlist/frmNewPlaylist.h"
#include "playlist/playlist_grid.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using PlaylistGridTest = PlaylistWindowTest;

// Builds a record for the running file. The fields not set here keep their defaults, and the out
// point is the duration plus one, as for an added clip.
PlaylistRecord row(const char *time, const char *file, int16_t duration, int16_t cat,
    uint8_t vdot = 0, uint8_t comt = 0)
{
    PlaylistRecord r;
    r.Time = QString::fromLatin1(time);
    r.File = QString::fromLatin1(file);
    r.Duration = duration;
    r.CAT = cat;
    r.VDOT = vdot;
    r.COMT = comt;
    r.To = duration + 1;
    return r;
}

// A brush without a style still reports a colour, black by default. An invalid colour is returned
// for it, so that an unpainted cell cannot pass for a black one.
QColor background(const PlaylistGridView *grid, int r, int c)
{
    const QBrush brush = grid_cells::background(grid, r, c);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

// The heading the grid shows over column, when some of it lies in view above the rows; else
// empty.
QString headingInView(const PlaylistGridView *grid, int column)
{
    const QHeaderView *header = grid->horizontalHeader();
    if (!header->isVisible())
        return {};
    // The header and the rows' viewport are separate child widgets, so both are mapped to the
    // grid's coordinates before they are compared.
    const QRect inGrid(header->mapTo(grid, QPoint(0, 0)), header->size());
    const int rowsTop = grid->viewport()->mapTo(grid, QPoint(0, 0)).y();
    // The section's position takes sideways scrolling into account, so a column scrolled out of
    // view falls outside the header's rectangle.
    const QRect section(
        header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    // The header has to lie wholly inside the grid and end above the rows. QRect::bottom() is the
    // last line inside the rectangle, so a header 25 high at 0 has its bottom at 24 and may meet
    // rows that start at 25.
    if (!grid->rect().contains(inGrid) || inGrid.bottom() >= rowsTop
        || !header->rect().intersects(section))
        return {};
    // Asks the header's own model, so the answer is what the header draws and not just what the
    // cells of row 0 contain.
    return header->model()->headerData(column, Qt::Horizontal).toString();
}

} // namespace

TEST_F(PlaylistGridTest, HeadingsAndColumnWidths)
{
    frmMovieData *w = open();
    const char *const headings[] = { "Time", "File", "Duration", "CAT", "VDOT", "COMT", "BLNK",
        "From", "To", "Inst", "GBARS" };
    // A width of 0 stands for a hidden column. The data is still in its cells, as other tests read
    // CAT and BLNK from them.
    const int widths[] = { 133, 406, 60, 0, 0, 0, 0, 66, 66, 33, 0 };
    ASSERT_EQ(w->FlexG->columnCount(), 11);
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(headings[c]);
        EXPECT_EQ(grid_cells::text(w->FlexG, 0, c), headings[c]);
        EXPECT_EQ(w->FlexG->isColumnHidden(c), widths[c] == 0);
        if (widths[c] > 0) {
            EXPECT_EQ(w->FlexG->columnWidth(c), widths[c]);
        }
    }
}

TEST_F(PlaylistGridTest, HeadingsStayInViewWhileTheRowsScroll)
{
    QList<PlaylistRecord> rows;
    // The minutes are padded to two digits, giving 07:00 to 07:19. Twenty rows are more than fit
    // in view, so the load has to scroll.
    for (int i = 0; i < 20; ++i)
        rows << row(qPrintable(QStringLiteral("14/12/2026 07:%1:00").arg(i, 2, 10, QChar('0'))),
            qPrintable(QStringLiteral("clip%1.mpg").arg(i)), 60, 1);
    ASSERT_TRUE(writePlaylistFile(kRunning, rows));
    frmMovieData *w = open();
    w->show();
    PlaylistGridView *g = w->FlexG;
    ASSERT_EQ(g->rowCount(), 21);
    // The load put the last row first in view, the first rows scrolled away.
    EXPECT_GT(g->rowAt(0), 1);
    EXPECT_TRUE(
        g->viewport()->rect().intersects(g->visualItemRect(g->item(20, PlaylistColumn::Time))));
    EXPECT_EQ(headingInView(g, PlaylistColumn::Time), "Time");
    EXPECT_EQ(headingInView(g, PlaylistColumn::File), "File");

    // Scrolled back up, the headings are not shown a second time among the rows.
    g->scrollToTop();
    // The topmost row in view is 1 and not 0: the heading row counts in rowCount() but does not
    // appear among the rows.
    EXPECT_EQ(g->rowAt(0), 1);

    // A press on a heading leaves the current cell and the selection as they were.
    g->setCurrentCell(3, PlaylistColumn::File);
    QHeaderView *header = g->horizontalHeader();
    // A point five pixels into the section, in the coordinates of the header's viewport.
    const QPoint onFile(header->sectionViewportPosition(PlaylistColumn::File) + 5, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onFile);
    EXPECT_EQ(g->currentRow(), 3);
    // One range of one cell must remain. A header's usual reaction to a press would be to select
    // the whole column.
    ASSERT_EQ(g->selectedRanges().size(), 1);
    EXPECT_EQ(g->selectedRanges()[0].topRow(), 3);
    EXPECT_EQ(g->selectedRanges()[0].rowCount(), 1);
    EXPECT_EQ(g->selectedRanges()[0].columnCount(), 1);

    // A heading written anew is redrawn.
    QSignalSpy redrawn(g->model(), &QAbstractItemModel::headerDataChanged);
    grid_cells::setText(g, 0, PlaylistColumn::File, "Clip");
    // Writing to row 0 has to reach the header as a change of header data, exactly once. Without
    // that signal it would go on showing the old text.
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_EQ(headingInView(g, PlaylistColumn::File), "Clip");

    // The offline list's grid keeps its headings as rows are added past a screenful.
    w->cmdNewPL->click();
    auto *offline = qobject_cast<frmNewPlaylist *>(platform::windows::find("frmNewPlaylist"));
    ASSERT_NE(offline, nullptr);
    offline->show();
    w->lblSelectedfile_Caption = "new.avi";
    w->hotcat = 1;
    w->lblMovDurn->setText("20");
    for (int i = 0; i < 14; ++i) {
        // Enabled before each click, because a disabled button would ignore it and the list would
        // come out short.
        w->cmdAdd->setEnabled(true);
        w->cmdAdd->click();
    }
    ASSERT_EQ(offline->FlexG->rowCount(), 15);
    // The grid has scrolled to follow the added rows, so row 1 is out of view while the heading
    // must still be there.
    EXPECT_GT(offline->FlexG->rowAt(0), 1);
    EXPECT_EQ(headingInView(offline->FlexG, PlaylistColumn::File), "File");
    platform::windows::unload("frmNewPlaylist");
}

TEST_F(PlaylistGridTest, RecalculationTimesEveryRowFromTheStart)
{
    struct Case {
        const char *name;
        const char *start;
        QStringList durations;
        // The seconds of the first row still to be played. They shorten that row only when a list
        // is on air.
        const char *unplayed;
        short onAir;
        QStringList times;
        const char *progTo;
        const char *listSeconds;
        int firstRowPlayed;
    };
    // On air, the first row counts with its 200 unplayed seconds: row 2 starts at 09:33:20, the
    // list is 200 + 1200 + 300 = 1700 seconds long, and 600 - 200 = 400 are noted as played. In
    // the third case the second row falls exactly on midnight, where the text is the date with no
    // time after it. Code that reads these cells has to accept that short form.
    const Case cases[] = {
        { "no list on air", "060000", { "600", "1200", "300" }, "600", 0,
            { "14/12/2026 06:00:00", "14/12/2026 06:10:00", "14/12/2026 06:30:00" },
            "14/12/2026 06:35:00", "2100", 0 },
        { "on air, started at the clock", "093000", { "600", "1200", "300" }, "200", 1,
            { "14/12/2026 09:30:00", "14/12/2026 09:33:20", "14/12/2026 09:53:20" },
            "14/12/2026 09:58:20", "1700", 400 },
        { "past midnight", "230000", { "3600", "3600", "3600" }, "3600", 0,
            { "14/12/2026 23:00:00", "15/12/2026", "15/12/2026 01:00:00" }, "15/12/2026 02:00:00",
            "10800", 0 },
        { "fillers keep their colour", "060000", { "600", "60" }, "600", 0,
            { "14/12/2026 06:00:00", "14/12/2026 06:10:00" }, "14/12/2026 06:11:00", "660", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case saved its rows here, and open() would load them.
        QFile::remove(root.native(kRunning));
        frmMovieData *w = open();
        w->FlexG->setRowCount(1);
        for (const QString &d : c.durations) {
            const int r = w->FlexG->rowCount();
            w->FlexG->setRowCount(r + 1);
            // Only the last case has two durations, so it alone gets a filler, as its second row.
            grid_cells::setRow(w->FlexG, r,
                { "x", r == 2 && c.durations.size() == 2 ? "FILLER - Fillers" : "a.mpg", d, "1",
                    "0", "0", "0", "00:00:00", "00:00:01", "", "" });
        }
        w->txtStartTime->setText(c.start);
        w->lblUnplayedDurn->setText(c.unplayed);
        // A value of 1 makes the window treat the list as on air.
        w->ProgressTimerRunning = c.onAir;
        w->cmdRecalculate->click();
        EXPECT_EQ(column(w->FlexG, PlaylistColumn::Time), c.times);
        EXPECT_EQ(w->lblProgFrom->text(), c.times[0]);
        EXPECT_EQ(w->lblProgTo->text(), c.progTo);
        EXPECT_EQ(w->ListSeconds, c.listSeconds);
        EXPECT_EQ(w->FirstRowPlayedSeconds, c.firstRowPlayed);
        // Every recalculation saves the running playlist.
        EXPECT_EQ(root.readFile(kRunning).size(), 712 * c.durations.size());
        // The save also clears the mark for unsaved changes.
        EXPECT_FALSE(w->ListChanged);
        if (c.durations.size() == 2) {
            EXPECT_EQ(background(w->FlexG, 2, PlaylistColumn::File), QColor(0, 0, 255));
        }
    }
}

TEST_F(PlaylistGridTest, RecalculationStopsOnAnEmptyGridOrABadStart)
{
    frmMovieData *w = open();
    QFile::remove(root.native(kRunning));
    // An old value is planted to show that an empty grid sets the sum to 0 and does not merely
    // return.
    w->ListSeconds = "55";
    w->grid().cmdRecalculate_Click();
    EXPECT_EQ(w->ListSeconds, "0");
    EXPECT_FALSE(QFile::exists(root.native(kRunning)));

    fill(w, { { "x", "a.mpg", "10", "1", "0", "0", "0", "00:00:00", "00:00:11" } });
    struct Case {
        const char *start;
        const char *message;
    };
    // The start time is read as hours, minutes and seconds of two digits each. A lone blank counts
    // as missing, and 256000 has hour 25 and minute 60, which no clock shows.
    for (const Case &c : { Case { " ", "Please enter Start Time" },
             Case { "256000", "Please enter valid Playtime" } }) {
        messages.clear();
        w->txtStartTime->setText(c.start);
        w->grid().cmdRecalculate_Click();
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        // The time cell still has its filler text, so the refusal came before any row was timed.
        EXPECT_EQ(grid_cells::text(w->FlexG, 1, 0), "x");
        EXPECT_FALSE(QFile::exists(root.native(kRunning)));
    }
}

TEST_F(PlaylistGridTest, LoadingColoursDaysKindsAndMissingFiles)
{
    // Category 1 is looked up in VideoPath[1] and category 11 in AdPath, so each of the two files
    // must be in its own folder to be found.
    store().VideoPath[1] = "C:\\Clips";
    store().AdPath = "C:\\Ads";
    root.writeFile("C:\\Clips\\here.mpg", "x");
    root.writeFile("C:\\Ads\\spot.mpg", "x");
    // The third row starts at midnight and so has a date only. It carries category 11 like the
    // advert above it, yet has to get the blank's colour, so the name BLANK goes before the
    // category.
    const QList<PlaylistRecord> rows = {
        row("14/12/2026 22:00:00", "here.mpg", 3600, 1, 1, 1),
        row("14/12/2026 23:00:00", "spot.mpg", 3600, 11),
        row("15/12/2026", "BLANK", 3600, 11),
        row("15/12/2026 01:00:00", "FILLER - Fillers", 60, 10),
        row("15/12/2026 01:01:00", "gone.mpg", 60, 1, 1, 0),
        row("15/12/2026 01:02:00", "COMING UP LIST", 10, 98, 0, 1),
    };
    ASSERT_TRUE(writePlaylistFile(kRunning, rows));
    frmMovieData *w = open();
    ASSERT_EQ(w->FlexG->rowCount(), 7);
    // The first row's date sets the first day, and rows of a later date get the other colour.
    const QColor firstDay(250, 230, 150);
    const QColor laterDay(255, 193, 251);
    const QColor days[] = { firstDay, firstDay, laterDay, laterDay, laterDay, laterDay };
    const QColor kinds[] = { QColor(0, 255, 0), QColor(187, 232, 247), QColor(255, 0, 0),
        QColor(0, 0, 255), QColor(255, 255, 0), QColor(235, 167, 75) };
    // Missing files show their name in red. BLANK, the filler and the coming up list are no files
    // on disk, so they are marked as well.
    const bool missing[] = { false, false, true, true, true, true };
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(background(w->FlexG, r, PlaylistColumn::Time), days[r - 1]);
        EXPECT_EQ(background(w->FlexG, r, PlaylistColumn::File), kinds[r - 1]);
        EXPECT_EQ(
            w->FlexG->item(r, PlaylistColumn::File)->foreground().color() == QColor(255, 0, 0),
            missing[r - 1]);
    }
    // After a load the start time comes from the first row's time, without its colons.
    EXPECT_EQ(w->txtStartTime->text(), "220000");
    EXPECT_EQ(w->lblTotalDurn->text(), "3600");
    // The last row's start plus its 10 seconds.
    EXPECT_EQ(w->lblProgTo->text(), "15/12/2026 01:02:10");
    // Three hours, two rows of 60 seconds and one of 10: 10800 + 120 + 10 = 10930.
    EXPECT_EQ(w->ListSeconds, "10930");
    EXPECT_EQ(w->FlexG->currentRow(), 6);
}

TEST_F(PlaylistGridTest, LoadingAListOfCopiedRowsRecalculatesAndSaves)
{
    // The text in place of a time marks a row that was pasted and not yet timed. Finding one makes
    // the load recalculate.
    PlaylistRecord copied = row("      COPIED", "b.mpg", 300, 1);
    ASSERT_TRUE(
        writePlaylistFile(kRunning, { row("14/12/2026 07:00:00", "a.mpg", 600, 1), copied }));
    // Set before the window opens, because the load takes the first row's unplayed time from it:
    // 600 - 100 = 500.
    store().PlayPoint = 100;
    frmMovieData *w = open();
    EXPECT_EQ(w->lblUnplayedDurn->text(), "500");
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::Time),
        (QStringList { "14/12/2026 07:00:00", "14/12/2026 07:10:00" }));
    QList<PlaylistRecord> saved;
    ASSERT_TRUE(readPlaylistFile(kRunning, saved));
    // The new time is in the file too, so the next load finds no copied row.
    EXPECT_EQ(saved[1].Time.trimmed(), "14/12/2026 07:10:00");
    // The sum counts the unplayed 500 plus 300. The second row's time above still counts the full
    // 600, since no list is on air.
    EXPECT_EQ(w->ListSeconds, "800");
}

TEST_F(PlaylistGridTest, ClearAsksThenEmptiesTheGridAndTheRunningFile)
{
    ASSERT_TRUE(writePlaylistFile(kRunning, { row("14/12/2026 07:00:00", "a.mpg", 600, 1) }));
    frmMovieData *w = open();
    w->lblProgTo->setText("14/12/2026 07:10:00");
    w->cmdClear->click();
    EXPECT_EQ(messages.all(), QStringList { "Clear!|Clear Full List?" });
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    // The click on Clear only asks. The rows and the file go when Command1 is pressed.
    question->Command1->click();
    EXPECT_EQ(w->FlexG->rowCount(), 1);
    // Clearing must leave row 0 in place, or the headings would be lost with the items.
    EXPECT_EQ(grid_cells::text(w->FlexG, 0, 1), "File");
    EXPECT_FALSE(QFile::exists(root.native(kRunning)));
    EXPECT_TRUE(w->ListChanged);
    // Outside time-based playout, clearing leaves the end of the list as it was.
    EXPECT_EQ(w->lblProgTo->text(), "14/12/2026 07:10:00");
    platform::windows::unload("frmYesNo");

    // Time-based playout resets the labels whatever the answer, and keeps the file.
    store().TimeBasedPlayout = 1;
    ASSERT_TRUE(writePlaylistFile(kRunning, { row("07:00:00", "a.mpg", 600, 1) }));
    w->cmdClear->click();
    // The labels are checked with the question still unanswered, which shows that the reset does
    // not wait for it.
    EXPECT_EQ(w->lblProgTo->text(), "00:00:00");
    EXPECT_EQ(w->lblProgFrom->text(), "00:00:00");
    // Clears directly, without going through the question, to show that in this mode the running
    // file is kept.
    w->grid().ClearThisPlayList();
    EXPECT_TRUE(QFile::exists(root.native(kRunning)));
    platform::windows::unload("frmYesNo");
}

TEST_F(PlaylistGridTest, ClickingARowMarksIt)
{
    ASSERT_TRUE(writePlaylistFile(kRunning,
        { row("14/12/2026 07:00:00", "a.mpg", 600, 1),
            row("14/12/2026 07:10:00", "b.mpg", 600, 1) }));
    frmMovieData *w = open();
    // Shown so that the cell has a rectangle to aim at.
    w->show();
    // This and the next value are set opposite to what the click should leave, so the checks
    // cannot pass on the starting state.
    w->cmdMIMO->setEnabled(true);
    w->WheelOnScheduleGrid = 1;
    const QRect cell = w->FlexG->visualItemRect(w->FlexG->item(1, 1));
    QTest::mouseClick(w->FlexG->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->HOTRECORD, 1);
    // A click marks a range of a single row, with the same number at both ends. Commands that work
    // on a range, such as deletion, read these labels.
    EXPECT_EQ(w->LabelFrom->text(), "1");
    EXPECT_EQ(w->LabelTo->text(), "1");
    EXPECT_FALSE(w->cmdMIMO->isEnabled());
    EXPECT_EQ(w->WheelOnScheduleGrid, 0);
}
