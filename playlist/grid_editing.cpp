/*
 * Carries out the mouse, key, wheel and button edits of the playlist grid. Input handlers choose
 * an action, which then finds its rows from the grid's current cell or from LabelFrom and LabelTo.
 * Deletion has two stages: planDeletion works out the result on a copy, then DeleteSelectedRows
 * applies it, so a refusal leaves the rows untouched. Renaming is split as well: RenameRowFile
 * opens a dialog and returns, and finishRename does the work once an answer arrives. Renaming,
 * tagging and marking first ask currentMediaCategory whether the row stands for a media file.
 */
#include "playlist/grid_editing.h"

#include "core/dialogs.h"
#include "core/playlist_row_kind.h"
#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMark.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/grid_menus.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/playlist_items.h"

#include <QFile>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>

namespace {

// Renames without replacing an existing target; errno tells why it failed.
bool renameNoReplace(const QString &from, const QString &to)
{
    // The byte arrays are named so that the constData pointers stay valid during the call.
    // RENAME_NOREPLACE makes the kernel check and rename in one step, so a file created at the
    // last moment is not overwritten; an existing target gives EEXIST.
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0;
}

} // namespace

bool fitsDuration(double seconds)
{
    // The limits are tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and does not. Infinity and NaN fail isfinite.
    const double whole = platform::roundHalfEven(seconds);
    return std::isfinite(whole) && whole >= -32768 && whole <= 32767;
}

QString durationTooLongMessage(double seconds)
{
    return QStringLiteral("%1 seconds is longer than the 32767 seconds (09:06:07) an item can "
                          "last: the list was left as it was.")
        .arg(platform::numberText(seconds));
}

// Replays the deletion on a copy, one row per pass. Each pass removes the row now at from, since
// later rows move up, and adds its seconds to the first filler at or after that place. With rows
// of 30 and 20 seconds and a filler of 100, deleting 1 to 2 gives the filler 130 and then 150,
// stored under key 3.
DeletionPlan planDeletion(const QList<DeletionRow> &rows, int from, int to, bool onAirProtected)
{
    DeletionPlan plan;
    if (from > to)
        std::swap(from, to);
    // Labels that were reset to 0 end here, with the outcome still Nothing.
    if (from < 1 || rows.isEmpty())
        return plan;
    // Work on a copy, remembering each row's number before the deletion.
    QList<DeletionRow> work = rows;
    // Loses the same entries as work, so original[i] remains the grid row number of work[i].
    QList<int> original;
    for (int r = 1; r <= rows.size(); ++r)
        original << r;
    for (int pass = 0; pass < to - from + 1; ++pass) {
        if (from == 1 && onAirProtected) {
            plan.outcome = plan.deleted == 0 ? DeletionPlan::Outcome::OnAir
                                             : DeletionPlan::Outcome::Stopped;
            return plan;
        }
        // The row to delete is past the end: the pass fails and the deletion stops.
        if (from > work.size()) {
            // With 5 rows, deleting 4 to 7 removes rows 4 and 5, then finds only 3 left: Stopped,
            // with deleted at 2.
            plan.outcome = plan.deleted == 0 ? DeletionPlan::Outcome::Nothing
                                             : DeletionPlan::Outcome::Stopped;
            return plan;
        }
        // from is 1 here, as larger values were caught above. No filler can remain, so durations
        // gathered by earlier passes are dropped.
        if (work.size() == 1) {
            ++plan.deleted;
            plan.fillerDurations.clear();
            plan.outcome = DeletionPlan::Outcome::Emptied;
            return plan;
        }
        // Read from work, not rows, so a filler lengthened by an earlier pass hands on its new
        // length. For a 30 second clip and fillers of 100 and 50, deleting 1 to 2 makes the first
        // filler 130 and then the second 180.
        const double gone = platform::roundHalfEven(platform::leadingNumber(work[from - 1].duration));
        work.removeAt(from - 1);
        original.removeAt(from - 1);
        ++plan.deleted;
        // Only the first filler found takes the time; the break keeps later ones from growing too.
        // Without a filler the list just gets shorter.
        for (qsizetype i = from - 1; i < work.size(); ++i) {
            if (row_kind::edit(work[i].file) != RowKind::Filler)
                continue;
            const double longer = platform::leadingNumber(work[i].duration) + gone;
            if (!fitsDuration(longer)) {
                // Starting again from an empty plan discards the passes already counted, so
                // deleted is 0 and no filler text is left to apply.
                plan = DeletionPlan();
                plan.outcome = DeletionPlan::Outcome::Overflow;
                plan.overflowRow = original[i];
                plan.overflowSeconds = longer;
                return plan;
            }
            work[i].duration = platform::numberText(longer);
            plan.fillerDurations[original[i]] = work[i].duration;
            break;
        }
    }
    // Fillers deleted in a later pass no longer count.
    for (auto it = plan.fillerDurations.begin(); it != plan.fillerDurations.end();) {
        // Keys are row numbers from before the deletion, so the deleted ones run from from to from
        // + deleted - 1. In the case of two fillers above, key 2 goes and key 3 stays.
        if (it.key() >= from && it.key() < from + plan.deleted)
            it = plan.fillerDurations.erase(it);
        else
            ++it;
    }
    plan.outcome = DeletionPlan::Outcome::Completed;
    return plan;
}

bool isInvalidStartTime(const QString &text)
{
    if (text.size() < 6)
        return true;
    // Takes two characters at 0, 2 and 4: 235959 passes, 240000 fails on the hour and 126000 on
    // the minutes.
    const auto part = [&](int at) { return platform::leadingNumber(QStringView(text).mid(at, 2)); };
    return part(0) > 23 || part(2) > 59 || part(4) > 59;
}

int keyTableCode(int qtKey)
{
    if (qtKey == Qt::Key_Delete)
        return 46;
    // Qt's codes for A to Z equal the character codes of the capitals, so they pass unchanged.
    // Key_Delete has a Qt value of its own and needs the mapping above.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    return -1;
}

std::optional<int16_t> rowCategory(const PlaylistGridView *grid, int row)
{
    try {
        // toI16 reports a number out of range by throwing; it is caught here so that callers need
        // only test the optional.
        return platform::toI16(platform::leadingNumber(grid_cells::text(grid, row, PlaylistColumn::CAT)));
    } catch (const platform::RuntimeError &) {
        return std::nullopt;
    }
}


GridEditing::GridEditing(frmMovieData &window)
    : w(window)
{
}

bool GridEditing::FlexG_MouseDown(
    int button, int, const QPoint &globalPos, int row, int column)
{
    // False hands other buttons back to the caller. A right press returns true even when a grid
    // with only its headings shows no menu.
    if (button != Qt::RightButton)
        return false;
    PlaylistGridView *grid = w.FlexG;
    if (grid->rowCount() <= 1)
        return true;
    // The menu opens from any column: the commands behind it leave the current cell in the
    // last columns, where a menu bound to the first one could not be opened again.
    if (row >= 1 && !grid->selectionModel()->rowIntersectsSelection(row, QModelIndex())) {
        // A press on a row already selected skips this, so a selection of several rows survives
        // the opening of the menu.
        grid->setCurrentCell(row, std::max(0, column));
        w.LabelTo->setText(QString::number(row));
    }
    w.mnuOptions->popup(globalPos);
    return true;
}

bool GridEditing::FlexG_MenuKey()
{
    PlaylistGridView *grid = w.FlexG;
    if (grid->rowCount() <= 1 || w.mnuOptions->isVisible())
        return true;
    // Without a current item row the menu falls back to row 1, which is made current before the
    // menu opens.
    const int row = std::max(1, grid->currentRow());
    const int column = std::max(0, grid->currentColumn());
    if (grid->currentRow() < 1)
        grid->setCurrentCell(row, column);
    QRect cell = grid->visualRect(grid->model()->index(row, column));
    // A cell scrolled out of view has no place inside the viewport, so the menu then opens at the
    // viewport's top left corner.
    if (!grid->viewport()->rect().intersects(cell))
        cell = QRect(grid->viewport()->rect().topLeft(), QSize(1, 1));
    w.mnuOptions->popup(grid->viewport()->mapToGlobal(cell.center()));
    return true;
}

bool GridEditing::FlexG_KeyDown(int keyCode, int)
{
    // These are the codes keyTableCode gives: 67 is C, 73 is I, 46 is Delete. Returning false
    // leaves any other key to the caller.
    switch (keyCode) {
    case 67:
        w.menus().MarkComingUp();
        return true;
    case 86:
        w.menus().MarkVideoBar();
        return true;
    case 69:
        w.menus().RemoveMarkings();
        return true;
    case 73:
        if (w.cmdins->isEnabled())
            w.items().CmdIns_Click();
        else
            ShowMsg(QStringLiteral("Please select a video before using this command"));
        return true;
    case 81:
        EditRowTags();
        return true;
    case 46:
        Command9_Click();
        return true;
    case 82:
        RenameRowFile();
        return true;
    case 77:
        MarkRowInOut();
        return true;
    default:
        return false;
    }
}

void GridEditing::FlexG_GotFocus()
{
    // Paired with WheelUnHook in FlexG_LostFocus.
    WheelHook(&w);
}

void GridEditing::FlexG_LostFocus()
{
    WheelUnHook();
}

void GridEditing::Command9_Click()
{
    DeleteSelectedRows();
}

void GridEditing::DeleteSelectedRows()
{
    if (w.OfflinePlaylistMode == 1)
        return;
    // A selection made upwards can leave the larger number in LabelFrom. The labels are swapped so
    // that from is the first row to remove.
    if (platform::leadingNumber(w.LabelFrom->text()) > platform::leadingNumber(w.LabelTo->text())) {
        const QString from = w.LabelFrom->text();
        w.LabelFrom->setText(w.LabelTo->text());
        w.LabelTo->setText(from);
    }
    const int from = int(platform::leadingNumber(w.LabelFrom->text()));
    const int to = int(platform::leadingNumber(w.LabelTo->text()));
    PlaylistGridView *grid = w.FlexG;
    const int rows = grid_cells::itemRows(grid);
    QList<DeletionRow> items;
    for (int r = 1; r <= rows; ++r)
        items.append({ grid_cells::text(grid, r, PlaylistColumn::File),
            grid_cells::text(grid, r, PlaylistColumn::Duration) });
    const SettingsStore &s = store();
    // Row 1 is protected only when both settings hold; otherwise it can be deleted like the other
    // rows.
    const bool onAir = s.TimeBasedPlayout == 0 && s.OutputOnSecondScreen == -1;
    const DeletionPlan plan = planDeletion(items, from, to, onAir);

    using Outcome = DeletionPlan::Outcome;
    if (plan.outcome == Outcome::Nothing)
        return;
    if (plan.outcome == Outcome::OnAir) {
        ShowMsg(QStringLiteral("Cannot Delete Video currently being played..."));
        return;
    }
    if (plan.outcome == Outcome::Overflow) {
        ShowMsg(durationTooLongMessage(plan.overflowSeconds));
        return;
    }
    grid_cells::setCurrent(grid, from, grid->currentColumn() < 0 ? 0 : grid->currentColumn());
    // This must come before the removals, because the keys number the rows as they stand now.
    for (auto it = plan.fillerDurations.cbegin(); it != plan.fillerDurations.cend(); ++it)
        grid_cells::setText(grid, it.key(), PlaylistColumn::Duration, it.value());
    // Each removal moves the next row up into place, so the same number is used again: from 3 with
    // deleted 2 takes the old rows 3 and 4.
    for (int k = 0; k < plan.deleted; ++k)
        grid->removeRow(from);

    if (plan.outcome == Outcome::Emptied) {
        w.ListSeconds = QStringLiteral("0");
        if (store().TimeBasedPlayout == 1) {
            w.lblProgTo->setText(QStringLiteral("00:00:00"));
            w.lblProgFrom->setText(QStringLiteral("00:00:00"));
        }
        return;
    }
    if (plan.outcome == Outcome::Stopped)
        return;
    // Only a completed plan gets this far. With from at 1 it has left at least one row, since
    // removing the last one gives Emptied, so row 1 exists and its duration can fill both labels.
    if (from == 1) {
        const QString first = grid_cells::text(grid, 1, PlaylistColumn::Duration);
        w.lblUnplayedDurn->setText(first);
        w.lblTotalDurn->setText(first);
        store().PlayPoint = 0;
    }
    w.grid().cmdRecalculate_Click();
    // With 0 in both labels, another delete command ends as Nothing until rows are chosen again.
    w.LabelFrom->setText(QStringLiteral("0"));
    w.LabelTo->setText(QStringLiteral("0"));
}

void GridEditing::exchangeRows(int a, int b)
{
    PlaylistGridView *grid = w.FlexG;
    grid->rows().exchangeContents(a, b);
    // Kept aside because the next call overwrites row a's background.
    const QBrush colourA = grid_cells::background(grid, a, PlaylistColumn::File);
    grid_cells::setBackground(grid, a, PlaylistColumn::File,
        grid_cells::background(grid, b, PlaylistColumn::File));
    grid_cells::setBackground(grid, b, PlaylistColumn::File, colourA);
}

void GridEditing::UpDown4_DownClick()
{
    PlaylistGridView *grid = w.FlexG;
    const int r = grid->currentRow();
    // The heading row never moves.
    if (r < 1 || r >= grid_cells::itemRows(grid))
        return;
    exchangeRows(r, r + 1);
    // The current cell follows the moved item, so repeated clicks carry it further down.
    grid_cells::setCurrent(grid, r + 1, std::max(0, grid->currentColumn()));
}

void GridEditing::UpDown4_UpClick()
{
    PlaylistGridView *grid = w.FlexG;
    const int r = grid->currentRow();
    if (r <= 1 || r > grid_cells::itemRows(grid))
        return;
    // Moving row 2 up would push row 1 out of its place, which is refused while
    // OutputOnSecondScreen is -1.
    if (r == 2 && store().OutputOnSecondScreen == -1)
        return;
    exchangeRows(r, r - 1);
    grid->setFocus();
    grid_cells::setCurrent(grid, r - 1, std::max(0, grid->currentColumn()));
}

void GridEditing::txtStartTime_LostFocus()
{
    if (!isInvalidStartTime(w.txtStartTime->text()))
        return;
    ShowMsg(QStringLiteral("Please enter valid Playtime"));
    w.txtStartTime->setFocus();
}

void GridEditing::MouseWheel(int, int rotation, int, int)
{
    if (w.SSTab2->currentIndex() == 2)
        return;
    QTableView *grid = w.WheelOnScheduleGrid == 0 ? w.FlexG : w.MSHFlexGrid1;
    if (!grid->model() || grid->model()->rowCount() < 2)
        return;
    const int rowHeight = grid->rowHeight(1);
    // One turn scrolls by the rows that fit in the grid's height, at least 3. At a height of 300
    // with rows of 30, n is 10: from top row 5 a turn down goes to row 15, and a turn up stops at
    // row 1.
    const int n = std::max(3, rowHeight > 0 ? grid->height() / rowHeight : 3);
    const int top = std::max(0, grid->rowAt(0));
    const int last = grid->model()->rowCount() - 1;
    const int target = rotation < 1 ? std::min(last, top + n) : std::max(1, top - n);
    grid->scrollTo(grid->model()->index(target, 0), QAbstractItemView::PositionAtTop);
}

std::optional<int16_t> GridEditing::currentMediaCategory() const
{
    const int row = w.FlexG->currentRow();
    if (row < 1)
        return std::nullopt;
    const std::optional<int16_t> cat = rowCategory(w.FlexG, row);
    // Callers index VideoPath with values below Ads, so a negative category must not get through.
    if (!cat || *cat < 0 || *cat > PlaylistCategory::Ads)
        return std::nullopt;
    return cat;
}

void GridEditing::RenameRowFile()
{
    PlaylistGridView *grid = w.FlexG;
    const int row = grid->currentRow();
    const std::optional<int16_t> cat = currentMediaCategory();
    if (!cat)
        return;
    const SettingsStore &s = store();
    const QString folder = *cat == PlaylistCategory::Ads ? s.AdPath : s.VideoPath[size_t(*cat)];
    const QString oldName = grid_cells::text(grid, row, PlaylistColumn::File);
    const QString prompt = QLatin1String("Enter new file name without extension to rename : '")
        + folder + QLatin1Char('\\') + oldName + QLatin1Char('\'');
    platform::messages::log(s.SoftwareName, prompt);

    // open returns at once and the box deletes itself on closing. The lambda therefore holds
    // copies of the folder, name and category, and the rename does not depend on which row is
    // current when the answer comes.
    auto *box = new QInputDialog(&w);
    box->setObjectName(QStringLiteral("RenameInput"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(s.SoftwareName);
    box->setLabelText(prompt);
    const int16_t category = *cat;
    QObject::connect(box, &QInputDialog::textValueSelected, &w,
        [this, folder, oldName, category](const QString &answer) {
            if (!answer.isEmpty())
                finishRename(folder, oldName, category, answer);
        });
    box->open();
}

bool GridEditing::finishRename(
    const QString &folder, const QString &oldName, int16_t category, const QString &answer)
{
    if (!platform::isSafeFileName(answer)) {
        ShowMsg(QStringLiteral("'%1' cannot be a file name: nothing was renamed.").arg(answer));
        return false;
    }
    // The last four characters are carried over: clip.mp4 answered with news becomes news.mp4.
    const QString extension = oldName.right(4);
    const QString oldPath = platform::paths::toNative(platform::paths::join(folder, oldName));
    const QString newName = answer + extension;
    const QString newPath = platform::paths::toNative(folder) + QLatin1Char('/') + newName;
    if (!renameNoReplace(oldPath, newPath)) {
        if (errno == EEXIST)
            ShowMsg(QStringLiteral("A file named '%1' exists already: nothing was renamed.")
                        .arg(newName));
        else if (errno == ENOENT)
            ShowMsg(QStringLiteral("Name incomplete or file not found... Please delete this entry "
                                   "and select again..."));
        return false;
    }
    const SettingsStore &s = store();
    PlaylistGridView *grid = w.FlexG;
    for (int r = 1; r <= grid_cells::itemRows(grid); ++r) {
        // compare gives 0 for equal names, so this skips rows with a different name.
        if (grid_cells::text(grid, r, PlaylistColumn::File).compare(oldName, Qt::CaseInsensitive))
            continue;
        const std::optional<int16_t> own = rowCategory(grid, r);
        if (!own || *own < 0 || *own > PlaylistCategory::Ads)
            continue;
        // The same name in another folder is another file. Folders are compared instead of
        // categories, so rows of two categories that share a folder are both updated. Ads all use
        // AdPath, so there the category is enough.
        const bool same = category == PlaylistCategory::Ads
            ? *own == PlaylistCategory::Ads
            : *own < PlaylistCategory::Ads && s.VideoPath[size_t(*own)] == folder;
        if (same)
            grid_cells::setText(grid, r, PlaylistColumn::File, newName);
    }
    for (int list = 0; list <= MediaBrowser::AdsTab; ++list)
        w.MediaBrowser1->FileForTab[list]->Refresh();
    // Saved last, after the rows have taken the new name.
    w.files().JustSave();
    return true;
}

void GridEditing::EditRowTags()
{
    PlaylistGridView *grid = w.FlexG;
    const int row = grid->currentRow();
    const std::optional<int16_t> cat = currentMediaCategory();
    if (!cat)
        return;
    const SettingsStore &s = store();
    // Ads, and categories whose VideoPath is empty, look for the file in AdPath.
    QString folder = *cat < PlaylistCategory::Ads ? s.VideoPath[size_t(*cat)] : QString();
    if (folder.isEmpty())
        folder = s.AdPath;
    w.MediaBrowser1->TagEditFile = platform::paths::join(
        folder, grid_cells::text(grid, row, PlaylistColumn::File).trimmed());
    platform::windows::show(QStringLiteral("frmTag_editor"));
}

void GridEditing::MarkRowInOut()
{
    // A category here also proves that the current row is at least 1.
    if (currentMediaCategory())
        frmMark::openForRow(w, w.FlexG->currentRow());
}
