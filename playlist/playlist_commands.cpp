/*
 * Carries out the buttons beside the playlist grid and the file dialog's replies by setting
 * fields, labels and rows of the working window. Rows that are copied, pasted or saved as a
 * selection pass through one shared buffer, w.GridCopy: CopySelectedRows or
 * PlaylistFiles::OpenToClipBoard fills it, and PasteAddRows, PasteInsertRows or
 * PlaylistFiles::SaveSelection reads it. A fill must therefore come before a paste, and it
 * replaces what the buffer held. The object itself keeps no state besides the window reference.
 */
#include "playlist/playlist_commands.h"

#include "core/dialogs.h"
#include "core/playlist_record.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid_view.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

PlaylistCommands::PlaylistCommands(frmMovieData &window)
    : w(window)
{
}

void PlaylistCommands::CmdComingUp_Click()
{
    const bool timeBased = store().TimeBasedPlayout == 1;
    const QDate today = platform::today();
    if (timeBased) {
        w.ListCUDates->show();
        // Integer division: the list starts at x 26 and is 133 wide, while its y and height stay
        // as they were.
        w.ListCUDates->setGeometry(
            400 / 15, w.ListCUDates->y(), 2000 / 15, w.ListCUDates->height());
        w.ListCUDates->clear();
        // Today and the next eleven days. The date must stay the last ten characters of the entry,
        // because ListCUDates_Click cuts it off with right(10). The C locale keeps the day names
        // the same on every machine.
        for (int day = 0; day < 12; ++day)
            w.ListCUDates->addItem(
                QLocale::c().toString(today.addDays(day), QStringLiteral("ddd dd-MM-yyyy")));
    }
    w.hotcat = 98;
    w.lblMovDurn->setText(QStringLiteral("10"));
    // With time-based playout the caption names today until a click in the date list replaces it.
    w.lblSelectedfile_Caption = timeBased
        ? QLatin1String("COMING UP LIST ") + today.toString(QStringLiteral("dd-MM-yyyy"))
        : QStringLiteral("COMING UP LIST");
    w.cmdAdd->setEnabled(true);
    w.cmdins->setEnabled(true);
    w.PicSwf->show();
    w.Picture1->hide();
    w.Picture2->hide();
}

void PlaylistCommands::ListCUDates_Click()
{
    const QListWidgetItem *item = w.ListCUDates->currentItem();
    if (!item)
        return;
    w.lblSelectedfile_Caption = QLatin1String("COMING UP LIST ") + item->text().right(10);
}

void PlaylistCommands::cmdLive_Click()
{
    // Set before the window is shown: LIVE and BLANK open the same frmBlank, and this text is what
    // tells the two apart.
    w.BlankOrLive = QStringLiteral("LIVE");
    platform::windows::show(QStringLiteral("frmBlank"));
}

void PlaylistCommands::cmdBlank_Click()
{
    w.BlankOrLive = QStringLiteral("BLANK");
    platform::windows::show(QStringLiteral("frmBlank"));
}

void PlaylistCommands::cmdMultiple_Click()
{
    w.txtalbum->setText(QStringLiteral("00100204"));
    platform::windows::show(QStringLiteral("frmMultiFileSelector"));
}

void PlaylistCommands::cmdNewPL_Click()
{
    // The mode comes first: the offline list's load puts the headings into its own grid.
    w.cmdSave->setEnabled(false);
    // While the mode is not 0, PlaylistFiles::fillGrid also keeps the running list's resume point
    // when another list is opened.
    w.OfflinePlaylistMode = 1;
    if (QWidget *offline = platform::windows::load(QStringLiteral("frmNewPlaylist")))
        offline->show();
}

void PlaylistCommands::CommandLoad_Click()
{
    platform::windows::show(QStringLiteral("frmTBPLOpen"));
}

void PlaylistCommands::Command37_Click()
{
    QWidget *save = platform::windows::load(QStringLiteral("frmTBPLSave"));
    if (!save)
        return;
    const QString caption = w.lblSelectedfile_Caption;
    // Proposes the caption without its last four characters, so "NEWS.mpg" gives "NEWS". A shorter
    // caption leaves the field as the window loaded it.
    if (auto *text1 = save->findChild<QLineEdit *>(QStringLiteral("Text1"));
        text1 && caption.size() >= 4)
        text1->setText(caption.left(caption.size() - 4));
    save->show();
}

void PlaylistCommands::cmdSetTime_Click()
{
    w.txtStartTime->setText(platform::formatHHMMSS(platform::timeOfDay()));
}

void PlaylistCommands::cmdRestore_Click()
{
    const QString title = store().SoftwareName;
    const auto answer = platform::messages::systemBox(&w, QMessageBox::Question, title,
        QStringLiteral("Restore Saved Playlist?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    const QString backup = backupPlaylistPath();
    if (!QFileInfo::exists(platform::paths::toNative(backup))) {
        platform::messages::systemBox(
            &w, QMessageBox::Warning, title, QStringLiteral("Playlist Backup not found!"));
        return;
    }
    // The backup is read and written through the running list. If either step fails, the resume
    // point and the grid stay as they are.
    const QString running = runningPlaylistPath();
    QString error;
    const std::optional<PlaylistFileRows> saved = readPlaylistFileRows(backup, &error);
    if (!saved || !runningList().write(*saved, &error)) {
        ShowMsg(QStringLiteral("%1 could not be written: %2").arg(running, error));
        return;
    }
    // Before the reload, because fillGrid subtracts PlayPoint from the first item's duration.
    w.files().forgetResumePoint();
    if (store().TimeBasedPlayout != 1)
        w.files().OpenREF(running, 1);
}

void PlaylistCommands::CopySelectedRows()
{
    PlaylistGridView *copy = w.GridCopy;
    copy->clearContents();
    copy->setRowCount(0);
    // The marks may have been set from the bottom up: From 7 and To 3 are swapped, so rows 3 to 7
    // are copied.
    if (platform::leadingNumber(w.LabelFrom->text()) > platform::leadingNumber(w.LabelTo->text())) {
        const QString from = w.LabelFrom->text();
        w.LabelFrom->setText(w.LabelTo->text());
        w.LabelTo->setText(from);
    }
    // The heading row is never a playlist row.
    const int from = std::max(1, int(platform::leadingNumber(w.LabelFrom->text())));
    const int to
        = std::min(grid_cells::itemRows(w.FlexG), int(platform::leadingNumber(w.LabelTo->text())));
    // No item lies in the range; the buffer was emptied above and stays empty.
    if (to < from)
        return;
    copy->setRowCount(to - from + 1);
    for (int r = from; r <= to; ++r) {
        for (int c = 0; c < PlaylistColumn::Count; ++c) {
            // The buffer has no heading row, so its rows count from 0: with from at 3, grid row 3
            // becomes buffer row 0.
            grid_cells::setText(copy, r - from, c, grid_cells::text(w.FlexG, r, c));
            grid_cells::setBackground(copy, r - from, c, grid_cells::background(w.FlexG, r, c));
        }
    }
    grid_cells::setCurrent(w.FlexG, to, PlaylistColumn::GBARS);
}

void PlaylistCommands::PasteAddRows()
{
    PlaylistGridView *copy = w.GridCopy;
    PlaylistGridView *grid = w.FlexG;
    for (int k = 0; k < copy->rowCount(); ++k) {
        const int row = grid->rowCount();
        grid->setRowCount(row + 1);
        PlaylistCells cells = grid_cells::row(copy, k);
        // An appended row gets the present date and time instead of the time it was copied with.
        cells[PlaylistColumn::Time]
            = fullDateTime(QDateTime(platform::today(), platform::timeOfDay()));
        grid_cells::setRow(grid, row, cells);
        grid_cells::setCurrent(grid, row, PlaylistColumn::Time);
        for (int c : { int(PlaylistColumn::Time), int(PlaylistColumn::File) }) {
            const QBrush brush = grid_cells::background(copy, k, c);
            if (brush.style() != Qt::NoBrush)
                grid_cells::setBackground(grid, row, c, brush);
        }
    }
}

void PlaylistCommands::PasteInsertRows()
{
    PlaylistGridView *copy = w.GridCopy;
    PlaylistGridView *grid = w.FlexG;
    // Without a current row, or with the heading current, the rows go in directly below the
    // heading.
    int p = std::max(1, grid->currentRow());
    // Both counters advance together, which keeps the copied rows in their order; a fixed p would
    // reverse them.
    for (int k = 0; k < copy->rowCount(); ++k, ++p) {
        grid->insertRow(p);
        PlaylistCells cells = grid_cells::row(copy, k);
        cells[PlaylistColumn::Time] = QStringLiteral("      COPIED");
        grid_cells::setRow(grid, p, cells);
    }
}

void PlaylistCommands::CD7(const QString &fname)
{
    // An unreadable file leaves the buffer empty, so the paste that follows adds nothing.
    w.files().OpenToClipBoard(fname);
    PasteAddRows();
}

void PlaylistCommands::CD8(const QString &fname)
{
    w.files().OpenToClipBoard(fname);
    PasteInsertRows();
}

void PlaylistCommands::CD82(const QString &fn)
{
    CopySelectedRows();
    QString name = fn;
    if (!name.isEmpty()) {
        // "news" becomes "news.REF", while "news.ref" stays as it is.
        if (name.right(3).toUpper() != QLatin1String("REF"))
            name += QLatin1String(".REF");
        if (!w.files().SaveSelection(name))
            return;
    }
    ShowMsg(QLatin1String("Playlist saved as ") + name);
}
