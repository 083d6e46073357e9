/*
 * Takes the item loaded in the media browser and puts it into the grid as a row. PrepareLoadedItem
 * leaves the duration, category and marks in window fields and labels, and Add and Insert read
 * them back from there, so an item has to be prepared first. Both commands refresh the GBARS text
 * and check the duration and start before they touch a row, and both build the row in writeRow.
 * Add continues from the list end in lblProgTo, while Insert shortens later fillers and finishes
 * with a recalculation.
 */
#include "playlist/playlist_items.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/playlist_row_kind.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/value_rules.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

const QString kZeroDuration = QStringLiteral(
    "This File is showing Duration of \r\n 0 Seconds in Microsoft Windows\r"
    "You can play it but the Playlist Time Schedule will not be calculated properly");

QString fourDigits(double value)
{
    // Halves round away from zero and short numbers are padded, so 12.5 gives "0013"; a number
    // above 9999 takes more than four places.
    return QStringLiteral("%1").arg(qint64(std::round(value)), 4, 10, QLatin1Char('0'));
}

} // namespace

PlaylistItems::PlaylistItems(frmMovieData &window)
    : w(window)
{
}

void PlaylistItems::PrepareLoadedItem()
{
    const LoadedMediaItem item = w.MediaBrowser1->loadedItem();
    w.Picture1->hide();
    w.PicSwf->hide();
    w.Picture2->show();
    w.cmdAdd->setEnabled(true);
    w.cmdins->setEnabled(true);
    w.cmdMIMO->setEnabled(true);
    w.cmdPlayViewLoadedFile->setEnabled(true);
    w.hotcat = item.category;
    // A duration the player cannot give reads as an invalid property value.
    if (!std::isfinite(item.duration) || item.duration < 0 || item.duration > 2147483646.0) {
        // The label still gets a number, so Add and Insert stay enabled and the item counts as 0
        // seconds. Of the four buttons enabled above, only cmdMIMO is switched off again.
        w.lblMovDurn->setText(QStringLiteral("0"));
        ShowMsg(kZeroDuration);
        w.cmdMIMO->setEnabled(false);
        return;
    }
    // Part seconds are dropped and the out mark goes one second beyond the whole count: 125.7
    // gives a duration of 125 and marks 0 and 126. The upper limit tested above keeps d + 1 within
    // 32 bits.
    const int32_t d = int32_t(std::floor(item.duration));
    // An item shorter than a second gets the same warning but is still prepared in full.
    if (d == 0)
        ShowMsg(kZeroDuration);
    w.lblAMto->setText(QString::number(d + 1));
    w.MarkOutSeconds = d + 1;
    w.lblAMfrom->setText(QStringLiteral("0"));
    w.MarkInSeconds = 0;
    w.lblMovDurn->setText(QString::number(d));
    const QString file = w.MediaBrowser1->MoreFFile;
    w.Label31->setText(file.toUpper() + QLatin1String(" (") + SecsToTime(d) + QLatin1Char(')'));
    w.lblExtension->setText(MediaBrowser::extensionOf(file));
    w.setWindowTitle(store().SoftwareName + QLatin1String(" - Play  "));
}

void PlaylistItems::PutGBARSCode()
{
    const int height = w.Picture2->height();
    // Scales MagicBar2Text from the picture's height to a range of 180; a height of 0 gives a
    // factor of 0 instead of a division by zero. With a height of 360, "12" and "90" become "0012"
    // and "0045", joined in txtalbum as "00120045".
    const double f = height > 0 ? 180.0 / height : 0.0;
    w.MagicBar2Text = fourDigits(platform::leadingNumber(w.MagicBar2Text) * f);
    w.txtalbum->setText(fourDigits(platform::leadingNumber(w.MagicBar1Text))
        + fourDigits(platform::leadingNumber(w.MagicBar2Text)));
}

std::optional<double> PlaylistItems::preparedDuration()
{
    // textToNumber throws when the text is no number. The exception ends here, and both commands
    // return on the empty result before they add a row.
    try {
        return platform::textToNumber(w.lblMovDurn->text());
    } catch (const platform::RuntimeError &) {
        ShowMsg(QStringLiteral("The item's duration \"%1\" is not a number.")
                    .arg(w.lblMovDurn->text()));
        return std::nullopt;
    }
}

void PlaylistItems::writeRow(
    PlaylistGridView *grid, int row, const QDateTime &start, bool blank, bool trimForComingUp)
{
    using namespace PlaylistColumn;
    // The row must already exist in the grid, and PutGBARSCode must have run, because the GBARS
    // cell is copied from txtalbum.
    PlaylistCells cells;
    cells[Time] = platform::dateToText(start);
    cells[File] = w.lblSelectedfile_Caption;
    cells[Duration] = w.lblMovDurn->text();
    cells[CAT] = QString::number(w.hotcat);
    cells[VDOT] = QStringLiteral("0");
    cells[COMT] = QStringLiteral("0");
    cells[BLNK] = blank ? QStringLiteral("1") : QStringLiteral("0");
    cells[From] = SecsToTime(w.MarkInSeconds);
    cells[To] = SecsToTime(w.MarkOutSeconds);
    cells[GBARS] = w.txtalbum->text();
    grid_cells::setRow(grid, row, cells);
    // The new row takes over the Time colour of the row above, which carries the day colouring on.
    // Row 1 has only the headings above it and takes nothing.
    const QBrush above = grid_cells::background(grid, row - 1, Time);
    if (row > 1 && above.style() != Qt::NoBrush)
        grid_cells::setBackground(grid, row, Time, above);
    if (const auto colour = grid_cells::addedItemColour(
            w.lblSelectedfile_Caption, w.MediaBrowser1->adsTabShown(), trimForComingUp))
        grid_cells::setBackground(grid, row, File, *colour);
}

void PlaylistItems::cmdAdd_Click()
{
    PlaylistGridView *grid = w.targetGrid();
    PutGBARSCode();
    w.ListChanged = true;
    if (w.txtStartTime->text().isEmpty()) {
        ShowMsg(QStringLiteral("Enter Start Time"));
        return;
    }
    const bool timeBased = store().TimeBasedPlayout == 1;
    const std::optional<double> duration = preparedDuration();
    if (!duration)
        return;
    std::optional<QDateTime> start = platform::textToDate(w.lblProgTo->text());
    // Outside time-based playout a bare time of day names no day to continue from, so it is
    // dropped here. A text with a slash spells out its date and is kept.
    if (start && !timeBased && start->date() == platform::zeroDate()
        && !w.lblProgTo->text().contains(QLatin1Char('/')))
        start.reset();
    const int rows = grid_cells::itemRows(grid);
    // For a list loaded without an end, with start time "093000" and 90 list seconds, the new row
    // starts today at 09:31:30.
    if (!start && !timeBased && (rows == 0 || w.lblProgTo->text().isEmpty())) {
        // A new list ends where it starts; one loaded without times shows no end yet, and ends
        // its seconds after its start time, as Insert counts it.
        if (const auto at = startTimeOf(w.txtStartTime->text()))
            start = QDateTime(platform::today(), *at)
                        .addSecs(rows == 0 ? 0 : wholeSeconds(w.ListSeconds));
    }
    if (!start) {
        ShowMsg(QStringLiteral("The end of the list \"%1\" is not a date and time.")
                    .arg(w.lblProgTo->text()));
        return;
    }
    const RowKind kind = row_kind::edit(w.lblSelectedfile_Caption);
    const bool blank = kind == RowKind::Live || kind == RowKind::Blank;
    // Row 0 is not an item: with three items the new one goes to row 4, and the grid needs five
    // rows.
    const int row = rows + 1;
    grid->setRowCount(row + 1);
    writeRow(grid, row, *start, blank, true);

    const qint64 seconds = qint64(platform::roundHalfEven(*duration));
    w.ListSeconds = QString::number(wholeSeconds(w.ListSeconds) + seconds);
    // This end goes into lblProgTo, where the next Add reads its start: 90 seconds from 10:00:00
    // leave 10:01:30.
    const QDateTime end = start->addSecs(seconds);
    w.lblProgTo->setText(timeBased ? platform::formatTime(end.time()) : fullDateTime(end));
    // Brings the end of a longer list into view by putting the tenth row from the end at the top,
    // such as row 15 when the grid has 25 rows.
    if (grid->rowCount() > 11)
        grid->scrollToItem(grid->item(grid->rowCount() - 10, PlaylistColumn::Time),
            QAbstractItemView::PositionAtTop);
    // The first item also opens the list: none of it has played, so the unplayed and total
    // durations are both its full length.
    if (row == 1) {
        w.lblUnplayedDurn->setText(w.lblMovDurn->text());
        w.lblTotalDurn->setText(w.lblMovDurn->text());
        w.lblProgFrom->setText(platform::dateToText(*start));
    }
}

void PlaylistItems::CmdIns_Click()
{
    PlaylistGridView *grid = w.targetGrid();
    PutGBARSCode();
    int current = grid->currentRow();
    if (current == 1 && store().OutputOnSecondScreen == -1) {
        ShowMsg(QStringLiteral("cannot insert before Live Video"));
        return;
    }
    const int rows = grid_cells::itemRows(grid);
    // An empty list has no row to insert before, so the item is added instead.
    if (rows == 0) {
        cmdAdd_Click();
        return;
    }
    if (w.txtStartTime->text().isEmpty()) {
        ShowMsg(QStringLiteral("Enter Start Time"));
        return;
    }
    const std::optional<double> duration = preparedDuration();
    if (!duration)
        return;
    const std::optional<QTime> at = startTimeOf(w.txtStartTime->text());
    if (!at) {
        ShowMsg(QStringLiteral("Please enter valid Playtime"));
        return;
    }
    // This is the end of the list, not the time at the insertion point; it serves until the
    // recalculation below works out the times.
    const QDateTime start = QDateTime(platform::today(), *at).addSecs(wholeSeconds(w.ListSeconds));
    const RowKind kind = row_kind::trimmedEdit(w.lblSelectedfile_Caption);
    const bool blank = kind == RowKind::Blank || kind == RowKind::Live;
    // No current cell (-1) and the heading row both lead to row 1, and the lowest place is just
    // below the last item.
    current = std::clamp(current, 1, rows + 1);
    // The recalculation takes lblUnplayedDurn as belonging to row 1. A new first row must
    // therefore bring its own duration, or the played part would be worked out from the item it
    // pushed down.
    if (current == 1) {
        w.lblUnplayedDurn->setText(w.lblMovDurn->text());
        w.lblTotalDurn->setText(w.lblMovDurn->text());
        store().PlayPoint = 0;
    }
    grid->insertRow(current);
    writeRow(grid, current, start, blank, false);
    grid_cells::setCurrent(grid, current, PlaylistColumn::Time);

    const qint64 seconds = qint64(platform::roundHalfEven(*duration));
    QStringList files;
    QStringList durations;
    // Counted again after the insertion, so the lists run from the new row to the last item and
    // entry i stands for row current + i.
    const int last = grid_cells::itemRows(grid);
    for (int r = current; r <= last; ++r) {
        files << grid_cells::text(grid, r, PlaylistColumn::File);
        durations << grid_cells::text(grid, r, PlaylistColumn::Duration);
    }
    const QStringList before = durations;
    absorbInsertedTime(files, durations, seconds);
    for (qsizetype i = 0; i < durations.size(); ++i) {
        if (durations[i] != before[i])
            grid_cells::setText(grid, current + int(i), PlaylistColumn::Duration, durations[i]);
    }

    w.ListSeconds = QString::number(wholeSeconds(w.ListSeconds) + seconds);
    w.lblProgTo->setText(fullDateTime(start.addSecs(seconds)));
    w.ListChanged = true;
    // Has to come last, since it reads the Duration cells and they must already hold the shortened
    // fillers.
    w.grid().cmdRecalculate_Click();
}
