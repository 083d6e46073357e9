/*
 * Moves playlists between the window's grids and their files. Saving turns the grid rows into
 * records, checks them all and then writes them; loading reads records and hands them to fillGrid,
 * which also renews the time and duration labels. The running playlist goes through the shared
 * runningList(), whose rows have ids and whose signals bring the grid up to date, while other
 * files are read and written directly. A resume point is tied to the running list's first item, so
 * saves and loads that change that item between sessions drop it through forgetResumePoint.
 * Failures are reported here and the callers get false.
 */
#include "playlist/playlist_files.h"

#include "core/dialogs.h"
#include "core/held_writes.h"
#include "core/helpers.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/background_writes.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// The largest signed 16-bit value; gridRecords refuses a list from 32768 rows on.
constexpr int kMaxRecords = 32767;

QString playLogs()
{
    // Ends in a backslash, so callers append the file name directly.
    return store().DataFolder + QLatin1String("\\playLogs\\");
}

// The folder a row's file is looked up in, by its category.
QString categoryFolder(int16_t cat, const QStringList &extraPaths)
{
    const SettingsStore &s = store();
    // A category below Ads is an index into VideoPath. A negative one, or one past the end, gives
    // an empty folder instead of reading outside the container.
    if (cat < PlaylistCategory::Ads)
        return cat >= 0 && size_t(cat) < s.VideoPath.size() ? s.VideoPath[size_t(cat)] : QString();
    if (cat <= 99)
        return s.AdPath;
    // Categories from 100 up are counted from AdsFillers; value() gives an empty string when there
    // is no such extra folder.
    return extraPaths.value(cat - PlaylistCategory::AdsFillers);
}

} // namespace

PlaylistFiles::PlaylistFiles(frmMovieData &window)
    : w(window)
{
    connect(&runningList(), &RunningList::itemLeft, this, &PlaylistFiles::followItemChange);
    // The list's content was replaced as a whole, so the grid is rebuilt from it. With time-based
    // playout the grid does not follow the running list.
    connect(&runningList(), &RunningList::replaced, this, [this] {
        if (store().TimeBasedPlayout == 0)
            loadRunningList();
    });
}

// All or nothing: the first row that cannot be stored ends the conversion with a message, so a
// caller never writes part of a list. Row numbers in the message count from 1, as the grid's item
// rows do below the heading.
std::optional<QList<PlaylistRecord>> PlaylistFiles::gridRecords(
    const QList<PlaylistCells> &rows, const QString &fname, bool trimTimeAndFile)
{
    if (rows.size() > kMaxRecords) {
        ShowMsg(QStringLiteral(
            "%1 was not saved: %2 rows are more than the %3 a playlist file can hold.")
                    .arg(fname)
                    .arg(rows.size())
                    .arg(kMaxRecords));
        return std::nullopt;
    }
    QList<PlaylistRecord> records;
    records.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString problem;
        const std::optional<PlaylistRecord> record
            = cellsToRecord(rows[i], trimTimeAndFile, &problem);
        if (!record) {
            ShowMsg(QStringLiteral("%1 was not saved: row %2 holds %3, which cannot be stored.")
                        .arg(fname)
                        .arg(i + 1)
                        .arg(problem));
            return std::nullopt;
        }
        records.append(*record);
    }
    return records;
}

namespace {

bool betweenSessions()
{
    const SettingsStore &s = store();
    return s.TimeBasedPlayout == 0 && s.OutputWindowRunning != 1;
}

// Record 1 of the running playlist; none when there is no such record.
std::optional<PlaylistRecord> runningFirstRecord()
{
    RunningList &list = runningList();
    // A failed read and an empty list both give none, which SavePL treats as a changed first item.
    if (!list.pull(nullptr, false) || list.rows().isEmpty())
        return std::nullopt;
    return list.rows().first();
}

} // namespace

void PlaylistFiles::forgetResumePoint()
{
    if (!betweenSessions())
        return;
    // Gone already with no word to the console, its notice may still name it.
    const bool pending = resumePointPending();
    // The point in memory and the console's notice are cleared even when no resume point is
    // pending; that test decides just whether there is a file to remove.
    store().PlayPoint = 0;
    if (SessionConsolePart *console = w.console())
        console->resumePointCleared();
    if (!pending)
        return;
    QString error;
    if (!removeResumePointFile(&error))
        ShowMsg(QStringLiteral("The resume point %1 could not be removed (%2): the first item "
                               "may start where the last session left its item.")
                    .arg(resumePointPath(), error));
}

// Saves one of the two target grids under fname. The flag picks the grid, but the running list is
// written only when fname is also the running playlist's path; the main grid saved under another
// name is a plain file write. An empty grid counts as success and leaves the file on disk
// untouched.
bool PlaylistFiles::SavePL(const QString &fname, short IsThisTheMainone)
{
    PlaylistGridView *grid = w.targetGrid(IsThisTheMainone == 1);
    if (IsThisTheMainone == 1)
        m_runningListWantedRoom = false;
    if (grid_cells::itemRows(grid) == 0)
        return true;
    const bool running = IsThisTheMainone == 1
        && fname.compare(runningPlaylistPath(), Qt::CaseInsensitive) == 0;
    // A row that left the running list at an item change never returns to it.
    const QList<PlaylistCells> rows = grid->rows().itemTexts(!running);
    const std::optional<QList<PlaylistRecord>> records = gridRecords(rows, fname, false);
    if (!records)
        return false;
    // A first item other than the one the resume point was saved for starts from its top.
    const bool resumeAsked = running && betweenSessions();
    // Has to be read before the write below, which replaces the list's first record. It is left
    // out when no resume point is pending, since there is then nothing to compare.
    const std::optional<PlaylistRecord> firstBefore
        = resumeAsked && resumePointPending() ? runningFirstRecord() : std::nullopt;
    QString error;
    // The main grid's rows are the running list's: the rows that left it go.
    const bool written = running ? grid->rows().submitAll(*records, &error)
                                 : grid->rows().submitTo(fname, *records, &error);
    if (!written) {
        if (running && platform::isOutOfRoomText(error)) {
            // A full disk keeps the list last saved, which air plays from; said once.
            m_runningListWantedRoom = true;
            held_writes::failed(QStringLiteral("PlayList.Ref save"),
                QStringLiteral("PlayList.Ref could not be saved (%1); the list on air is the one "
                               "saved last.")
                    .arg(error));
            // Nothing holds the grid: the next save tries again, and the outage ends without it.
            held_writes::succeeded(QStringLiteral("PlayList.Ref save"));
            return false;
        }
        ShowMsg(QStringLiteral("%1 could not be saved: %2").arg(fname, error));
        return false;
    }
    // The point survives only if the old first record is known and the new first one is the same
    // item. With items A, B saved as B, A it goes; with A, C it stays. The isEmpty test guards
    // first().
    if (resumeAsked
        && !(firstBefore && !records->isEmpty() && sameResumeItem(*firstBefore, records->first())))
        forgetResumePoint();
    // Counted again, because saving the running list can have taken rows out of the grid.
    if (const int left = grid_cells::itemRows(grid); left > 0)
        grid_cells::setCurrent(grid, left, PlaylistColumn::File);
    if (IsThisTheMainone == 1)
        writeTextLists(rows, *records);
    w.ListChanged = false;
    return true;
}

// Writes the readable companions of a saved list. The sequence is appended to a file named from
// the present time, so earlier sequences in it stay, while MOVIES.txt and ADS.txt are replaced.
// rows and records must describe the same items in the same order.
void PlaylistFiles::writeTextLists(
    const QList<PlaylistCells> &rows, const QList<PlaylistRecord> &records)
{
    const SettingsStore &s = store();
    const QDateTime now = platform::now();
    const QString folder = playLogs();
    QFile::remove(platform::paths::toNative(folder + QLatin1String("SEQUENCE.txt")));

    // A full disk holds them and writes them once it has room.
    const QString sequencePath = folder + sequenceFileName(now);
    const QString sequenceNative = platform::paths::toNative(sequencePath);
    // A failed append that is being held will be written later and needs no message; the operator
    // is told only when nothing is held for the file.
    if (!held_writes::append(sequenceNative, sequenceText(s.SoftwareName, now, rows),
            QFileInfo(sequenceNative).fileName())
        && held_writes::heldFor(sequenceNative).isEmpty())
        ShowMsg(QStringLiteral("%1 could not be written.").arg(sequencePath));

    const struct {
        const char *name;
        QByteArray text;
    } lists[] = {
        { "MOVIES.txt", moviesText(s.SoftwareName, rows, records) },
        { "ADS.txt", adsText(s.SoftwareName, rows, records) },
    };
    for (const auto &list : lists) {
        const QString path = folder + QLatin1String(list.name);
        // Written off this thread: a session's start saves the grid, and on a slow disk each
        // rename would hold the first item for seconds.
        platform::background::write(path, list.text, false,
            [path, text = list.text, name = QLatin1String(list.name)](const QString &error) {
                if (error.isEmpty())
                    return;
                if (platform::isOutOfRoomText(error))
                    held_writes::replace(platform::paths::toNative(path), text, name);
                else
                    ShowMsg(QStringLiteral("%1 could not be written: %2").arg(path, error));
            });
    }
}

void PlaylistFiles::writeRunningTextLists()
{
    // Makes the lists from the grid without saving the playlist. If a row cannot be stored,
    // gridRecords has told the operator and no list is written.
    const QList<PlaylistCells> rows = w.targetGrid(true)->rows().itemTexts(true);
    if (const std::optional<QList<PlaylistRecord>> records
        = gridRecords(rows, runningPlaylistPath(), false))
        writeTextLists(rows, *records);
}

bool PlaylistFiles::JustSave()
{
    // With time-based playout there is no running list to save from the grid, and this counts as
    // success.
    if (store().TimeBasedPlayout == 1)
        return true;
    return SavePL(runningPlaylistPath(), 1);
}

bool PlaylistFiles::copyPlaylist(const QString &fromStored, const QString &toStored, QString *error)
{
    QFile from(platform::paths::toNative(fromStored));
    if (!from.open(QIODevice::ReadOnly)) {
        if (error)
            *error = from.errorString();
        return false;
    }
    // The source is read completely first, and the target is replaced in one step, so a failed
    // write leaves the old target in place.
    return platform::writeFileAtomically(
        platform::paths::toNative(toStored), from.readAll(), error);
}

void PlaylistFiles::cmdSave_Click()
{
    // The backup is renewed only after a good save, so a refused save cannot overwrite the copy
    // that cmdRestore_Click brings back.
    if (!JustSave())
        return;
    const QString running = runningPlaylistPath();
    // SavePL also answers true for an empty grid without writing, so the file may not exist yet.
    if (!QFileInfo::exists(platform::paths::toNative(running)))
        return;
    const QString backup = backupPlaylistPath();
    QString error;
    if (!copyPlaylist(running, backup, &error))
        ShowMsg(QStringLiteral("%1 could not be written: %2").arg(backup, error));
}

bool PlaylistFiles::OpenREF(const QString &fname, short IsThisTheMainFile)
{
    // The running playlist is taken from runningList() so that its rows get their ids; a list read
    // from a file has none.
    if (IsThisTheMainFile == 1 && fname.compare(runningPlaylistPath(), Qt::CaseInsensitive) == 0)
        return loadRunningList();
    QList<PlaylistRecord> records;
    int error = 0;
    if (!readPlaylistFile(fname, records, &error)) {
        ShowMsg(QStringLiteral("%1 could not be read (error %2).").arg(fname).arg(error));
        return false;
    }
    return fillGrid(fname, records, {}, IsThisTheMainFile);
}

bool PlaylistFiles::loadRunningList()
{
    RunningList &list = runningList();
    int error = 0;
    if (!list.pull(&error)) {
        ShowMsg(QStringLiteral("%1 could not be read (error %2).")
                    .arg(runningPlaylistPath())
                    .arg(error));
        return false;
    }
    // Built in row order, since fillGrid matches ids and records by position.
    QList<quint64> ids;
    for (int r = 0; r < list.rows().size(); ++r)
        ids.append(list.idAt(r));
    return fillGrid(runningPlaylistPath(), list.rows(), ids, 1);
}

void PlaylistFiles::followItemChange()
{
    const SettingsStore &s = store();
    // With the output on the second display the grid shows the list as it now stands. Else it
    // keeps the row, marked left in its rows, until a save leaves it out wherever edits not
    // saved yet moved it.
    if (s.TimeBasedPlayout == 0 && s.OutputOnSecondScreen == -1 && s.MovieDataLoaded == -1)
        loadRunningList();
    else if (s.TimeBasedPlayout == 0 && s.MovieDataLoaded == -1 && s.LiveSession == 0)
        grid_cells::markOnAir(w.FlexG);
}

// Converts every record before it touches the grid, so a bad record leaves the list on show as it
// was. After that it fills the rows, marks and colours them, and works out the start, end and
// total times. Both the running list and other files come through here, the latter with an empty
// ids list.
bool PlaylistFiles::fillGrid(const QString &fname, const QList<PlaylistRecord> &records,
    const QList<quint64> &ids, short IsThisTheMainFile)
{
    PlaylistGridView *grid = w.targetGrid(IsThisTheMainFile == 1);
    const SettingsStore &s = store();
    QList<PlaylistCells> rows;
    rows.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The texts give the labels and the day colours; a record without them is refused.
        const std::optional<PlaylistCells> cells = recordToCells(records[i], true);
        if (!cells) {
            ShowMsg(QStringLiteral("%1 could not be read: row %2 is out of range.")
                        .arg(fname)
                        .arg(i + 1));
            return false;
        }
        rows.append(*cells);
    }
    // Another list in the working window's grid: the running list's point is not its.
    if (IsThisTheMainFile != 1 && w.OfflinePlaylistMode == 0)
        forgetResumePoint();

    grid->setUpdatesEnabled(false);
    grid->clearContents();
    // One row more than the items, for the headings in row 0; record i therefore goes to row i +
    // 1.
    grid->setRowCount(int(rows.size()) + 1);
    PlaylistGrid::putHeadings(grid);
    qint64 sum = 0;
    if (!rows.isEmpty()) {
        // While the progress timer runs, the start time and the from label are left alone.
        if (w.ProgressTimerRunning == 0) {
            const QString first = rows[0][PlaylistColumn::Time];
            if (const auto start = platform::textToDate(first))
                w.txtStartTime->setText(platform::formatHHMMSS(start->time()));
            w.lblProgFrom->setText(s.TimeBasedPlayout == 1 ? QStringLiteral("00:00:00") : first);
        }
        QStringList times;
        for (const PlaylistCells &row : rows)
            times << row[PlaylistColumn::Time];
        const QList<QColor> days = dayColours(times);
        const QStringList &extraPaths = w.MediaBrowser1->ExtraCategoryPaths;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int r = int(i) + 1;
            const PlaylistRecord &record = records[i];
            // ids.value gives 0 where there is no id, which is how rows of other files are
            // entered.
            grid->rows().setRecord(r, record, ids.value(i), true);
            grid_cells::setBackground(grid, r, PlaylistColumn::Time, days[i]);
            const QString file = categoryFolder(record.CAT, extraPaths) + QLatin1Char('\\')
                + rows[i][PlaylistColumn::File];
            // The file name turns red when the file is not found in its category's folder; the row
            // is loaded all the same.
            if (!QFileInfo::exists(platform::paths::toNative(file)))
                grid_cells::setForeground(grid, r, PlaylistColumn::File, QColor(255, 0, 0), false);
            if (const auto colour = grid_cells::kindColour(record))
                grid_cells::setBackground(grid, r, PlaylistColumn::File, *colour);
            // Only the first item can be partly played. With durations 120, 60 and 30 and a
            // PlayPoint of 20, the unplayed label shows 100, the total label 120, and the sum ends
            // at 190.
            if (i == 0) {
                const qint64 unplayed = record.Duration - qint64(s.PlayPoint);
                w.lblUnplayedDurn->setText(QString::number(unplayed));
                w.lblTotalDurn->setText(QString::number(record.Duration));
                sum = unplayed;
            } else {
                sum += record.Duration;
            }
        }
    }
    grid->setUpdatesEnabled(true);
    const int count = int(rows.size());
    if (count > 0) {
        grid_cells::setCurrent(grid, count, PlaylistColumn::Time);
        const QString lastTime = rows.last()[PlaylistColumn::Time];
        // The last row has a marker where its time belongs, so no end can be worked out from it;
        // the times are recalculated instead.
        if (lastTime == QLatin1String("COPIED") || lastTime == QLatin1String("MULTI")) {
            w.grid().cmdRecalculate_Click();
        } else if (s.TimeBasedPlayout == 1) {
            w.lblProgTo->setText(SecsToTime(int32_t(sum)));
        } else if (const auto last = platform::textToDate(lastTime)) {
            // The list ends when its last item does: a start of 10:00:00 and a duration of 90 give
            // 10:01:30.
            w.lblProgTo->setText(platform::dateToText(last->addSecs(records.last().Duration)));
        } else {
            // Add would start the next row from it: better empty than a stale end.
            w.lblProgTo->clear();
        }
    }
    w.ListSeconds = QString::number(sum);
    w.FirstRowPlayedSeconds = 0;
    // The count includes the heading, so this applies from twelve items on and brings the end of
    // the list into view.
    if (grid->rowCount() >= 13)
        grid->scrollToItem(grid->item(grid->rowCount() - 1, PlaylistColumn::Time),
            QAbstractItemView::PositionAtTop);
    // Comes after the selection and scrolling above, so that with the output on the second display
    // the first item ends up as the current row.
    if (count > 0 && s.OutputOnSecondScreen == -1) {
        grid_cells::markOnAir(grid);
        grid_cells::setCurrent(grid, 1, PlaylistColumn::Time);
    }
    return true;
}

void PlaylistFiles::OpenToClipBoard(const QString &fname)
{
    QList<PlaylistRecord> records;
    // Every record is tried before the buffer changes size, so a bad file yields an empty buffer
    // and never a partly filled one.
    const bool ok = readPlaylistFile(fname, records)
        && std::all_of(records.begin(), records.end(),
            [](const PlaylistRecord &r) { return recordToCells(r, false).has_value(); });
    PlaylistRowsModel &copy = w.GridCopy->rows();
    copy.reset(ok ? int(records.size()) : 0);
    if (!ok) {
        platform::messages::systemBox(&w, QMessageBox::Warning, store().SoftwareName,
            QStringLiteral("Invalid Playlist File..."));
        return;
    }
    for (qsizetype i = 0; i < records.size(); ++i)
        copy.setRecord(int(i), records[i], 0, false);
}

bool PlaylistFiles::SaveSelection(const QString &fname)
{
    PlaylistGridView *copy = w.GridCopy;
    if (copy->rowCount() == 0)
        return true;
    QList<PlaylistCells> rows;
    for (int r = 0; r < copy->rowCount(); ++r)
        rows.append(grid_cells::row(copy, r));
    // Unlike SavePL, this asks for the time and file texts to be trimmed, as copied rows can hold
    // a padded marker such as the one PasteInsertRows writes.
    const std::optional<QList<PlaylistRecord>> records = gridRecords(rows, fname, true);
    if (!records)
        return false;
    grid_cells::setCurrent(copy, 0, PlaylistColumn::File);
    QString error;
    if (!writePlaylistFile(fname, *records, &error)) {
        ShowMsg(QStringLiteral("%1 could not be saved: %2").arg(fname, error));
        return false;
    }
    return true;
}
