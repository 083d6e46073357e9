/*
 * Writes the playlist grid's headings, start times and click state through the shared window w. A
 * recalculation turns the start-time text and the Duration cells into new Time cells, labels and
 * ListSeconds, then saves. Clearing empties the rows and writes the headings again. Row 0 belongs
 * to the headings, so items are numbered from row 1 and the loops over them start there.
 */
#include "playlist/playlist_grid.h"

#include "core/dialogs.h"
#include "core/playlist_record.h"
#include "core/playlist_row_kind.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid_view.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PlaylistGrid::PlaylistGrid(frmMovieData &window)
    : w(window)
{
}

void PlaylistGrid::putHeadings(PlaylistGridView *grid)
{
    // Row 0 must exist before the heading texts go in; a grid that already has rows keeps them.
    if (grid->rowCount() < 1)
        grid->setRowCount(1);
    for (int c = 0; c < PlaylistColumn::Count; ++c) {
        grid_cells::setText(grid, 0, c, PlaylistColumn::heading(c));
        const int width = platform::twipsToPixels(PlaylistColumn::at(c).widthTwips);
        // A column whose width comes to 0 pixels is hidden. The flag is set in both directions, so
        // a column that has a width is shown again if it was hidden before.
        grid->setColumnHidden(c, width == 0);
        if (width > 0)
            grid->setColumnWidth(c, width);
    }
}

void PlaylistGrid::PutGRIDHeadings()
{
    putHeadings(w.targetGrid());
}

void PlaylistGrid::cmdRecalculate_Click()
{
    if (w.txtStartTime->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("Please enter Start Time"));
        w.txtStartTime->setFocus();
        return;
    }
    PlaylistGridView *grid = w.FlexG;
    const int rows = grid_cells::itemRows(grid);
    if (rows == 0) {
        // With no items only the total is reset; the time labels stay and nothing is saved.
        w.ListSeconds = QStringLiteral("0");
        return;
    }
    // A start that forms no time would fail half-way; refuse it before anything changes.
    const std::optional<QTime> start = startTimeOf(w.txtStartTime->text());
    if (!start) {
        ShowMsg(QStringLiteral("Please enter valid Playtime"));
        w.txtStartTime->setFocus();
        return;
    }
    QStringList durations;
    for (int r = 1; r <= rows; ++r)
        durations << grid_cells::text(grid, r, PlaylistColumn::Duration);
    const Recalculation result = recalculateTimes(platform::today(), *start, durations,
        w.lblUnplayedDurn->text(), w.ProgressTimerRunning == 1);
    for (int r = 1; r <= rows; ++r) {
        // There is one time per duration, counted from 0, so row r takes entry r - 1.
        grid_cells::setText(grid, r, PlaylistColumn::Time, result.times[r - 1]);
        if (r > 1
            && row_kind::colour(grid_cells::text(grid, r, PlaylistColumn::File)) == RowKind::Filler)
            grid_cells::setBackground(
                grid, r, PlaylistColumn::File, grid_cells::KindColour::Filler);
    }
    grid_cells::setCurrent(grid, rows, PlaylistColumn::Time);
    w.lblProgFrom->setText(result.progFrom);
    // The value is narrowed to 16 bits, so it is held to that range first: 40000 seconds is stored
    // as 32767 instead of wrapping to a negative number.
    w.FirstRowPlayedSeconds
        = int16_t(std::clamp<qint64>(result.firstRowPlayedSeconds, -32768, 32767));
    w.ListSeconds = QString::number(result.listSeconds);
    w.lblProgTo->setText(result.progTo);
    w.ListChanged = true;
    w.files().JustSave();
}

void PlaylistGrid::ClearThisPlayList()
{
    PlaylistGridView *grid = w.targetGrid();
    grid->clearContents();
    grid->setRowCount(1);
    // Only a list that is neither time-based nor offline takes the running list and its resume
    // point with it.
    if (store().TimeBasedPlayout == 0 && w.OfflinePlaylistMode == 0) {
        runningList().remove();
        w.files().forgetResumePoint();
    }
    PutGRIDHeadings();
    w.ListChanged = true;
}

void PlaylistGrid::cmdClear_Click()
{
    const bool timeBased = store().TimeBasedPlayout == 1;
    // While the output window runs, such a list may not be cleared and the click is ignored
    // without a message.
    if (!timeBased && store().OutputWindowRunning == 1 && w.OfflinePlaylistMode == 0)
        return;
    if (w.OfflinePlaylistMode != 0)
        platform::windows::call(QStringLiteral("frmNewPlaylist"), QStringLiteral("ClearPL"));
    else
        AskYesNo(QStringLiteral("Clear!"), QStringLiteral("Clear Full List?"), QStringLiteral("9"));
    if (timeBased) {
        w.lblProgTo->setText(QStringLiteral("00:00:00"));
        w.lblProgFrom->setText(QStringLiteral("00:00:00"));
    }
}

void PlaylistGrid::FlexG_Click()
{
    w.WheelOnScheduleGrid = 0;
    w.cmdMIMO->setEnabled(false);
    // currentRow() is -1 when no cell is current; HOTRECORD then becomes 0, the heading row's
    // number.
    w.HOTRECORD = short(std::max(0, w.FlexG->currentRow()));
    w.LabelFrom->setText(QString::number(w.HOTRECORD));
}
