#include "core/running_list.h"

#include "core/bookkeeping_writer.h"
#include "core/debug_trace.h"
#include "core/held_journal.h"
#include "core/held_writes.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace {

const QString kKey = QStringLiteral("PlayList.Ref");
const QString kRewriteFailure
    = QStringLiteral("The running playlist PlayList.Ref could not be rewritten (%1).");

// The file's content as the writes asked so far leave it; empty when it is missing.
QByteArray contentOf(const QString &native)
{
    return bookkeeping::contentOver(native, platform::readWhole(native));
}

// The list written whole, or, with no room for a new file and mayShrink, a shorter list of the
// file's own rows over it in place.
bool writeOver(const QString &native, const QByteArray &bytes, QString *why, bool mayShrink)
{
    return platform::writeFileAtomically(native, bytes, why)
        || (mayShrink && platform::isOutOfRoomText(*why)
            && platform::writeShorterInPlace(native, bytes, PlaylistRecord::SlotLength));
}

} // namespace

RunningList::RunningList()
    : m_next(new NextListFile)
{
    m_retryHeld.setInterval(3000);
    connect(&m_retryHeld, &QTimer::timeout, this, &RunningList::retryHeldList);
    // The program ending (a signal, say) while the disk is full loses no held list.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &RunningList::putHeldAway);
}

RunningList::~RunningList()
{
    delete m_next;
}

int RunningList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RunningList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PlaylistColumn::Count;
}

QVariant RunningList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PlaylistRecord &r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() < PlaylistColumn::Count ? PlaylistColumn::at(index.column()).field(r)
                                                      : QVariant();
    case KindRole:
        return QVariant::fromValue(int(row_kind::play(r.File)));
    default:
        return {};
    }
}

QVariant RunningList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= PlaylistColumn::Count)
        return {};
    return PlaylistColumn::heading(section);
}

quint64 RunningList::idAt(int row) const
{
    return row >= 0 && row < m_ids.size() ? m_ids[row] : 0;
}

RowKind RunningList::kindAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? row_kind::play(m_rows[row].File) : RowKind::Other;
}

QString RunningList::nativePath() const
{
    // Resolved once: each item change asks it, and on a slow disk a lookup in the data folder
    // waits behind the writer's renames there.
    return platform::paths::toNativeOnce(runningPlaylistPath());
}

void RunningList::setRows(const QList<PlaylistRecord> &rows, const QList<quint64> &ids)
{
    beginResetModel();
    m_rows = rows;
    m_ids.clear();
    m_ids.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const quint64 id = i < ids.size() ? ids[i] : 0;
        m_ids.append(id != 0 && !m_ids.contains(id) ? id : m_nextId++);
    }
    endResetModel();
}

bool RunningList::load(int *error, bool createMissing)
{
    const QString native = nativePath();
    QList<PlaylistRecord> rows;
    if (createMissing || platform::paths::isFile(runningPlaylistPath())) {
        int code = 0;
        if (!readPlaylistFile(runningPlaylistPath(), rows, &code)) {
            if (error)
                *error = code;
            m_loaded = false;
            return false;
        }
    }
    m_known = contentOf(native);
    // Lists asked of the writer and not yet in: the rows they leave.
    if (bookkeeping::hasWaiting(native))
        rows = playlistRowsOf(m_known);
    if (rows != m_rows || !m_loaded)
        setRows(rows);
    m_loaded = true;
    return true;
}

void RunningList::followPath(const QString &native)
{
    if (m_path == native)
        return;
    // Another station's list (its data folder moved): nothing of this one goes there.
    m_held.reset();
    m_retryHeld.stop();
    m_loaded = false;
    m_next->drop(native);
    m_path = native;
}

bool RunningList::pull(int *error, bool createMissing)
{
    const QString native = nativePath();
    followPath(native);
    // While the writer still changes the file it is not read here: on a slow disk its rename
    // holds the file's lookups for seconds. Another hand's list found by then holds over the
    // writer's (replaceOver), and the next pull with the writer done finds it.
    if (m_loaded && bookkeeping::hasWaiting(native))
        return true;
    if (m_loaded && contentOf(native) == m_known)
        return true;
    // Written since by another hand: that list holds.
    if (m_held)
        dropHeld(true);
    return load(error, createMissing);
}

void RunningList::removeFirst()
{
    if (m_rows.isEmpty())
        return;
    const quint64 id = m_ids.first();
    const QByteArray over = m_held ? m_held->over : m_known;
    beginRemoveRows({}, 0, 0);
    m_rows.removeFirst();
    m_ids.removeFirst();
    endRemoveRows();
    m_gridRows.leftList(id);
    changeList(over, kRewriteFailure);
    emit itemLeft(id);
}

void RunningList::prepareNext()
{
    m_next->prepare(nativePath(), playlistFileBytes(m_rows.mid(1)));
}

void RunningList::dropPrepared()
{
    m_next->drop(nativePath());
}

void RunningList::replace(const QList<PlaylistRecord> &rows, const QString &failure)
{
    const QByteArray over = m_held ? m_held->over : m_known;
    setRows(rows);
    changeList(over, failure);
    emit replaced();
}

void RunningList::changeList(const QByteArray &over, const QString &failure)
{
    m_lastAsked = m_rows;
    ++m_asked;
    const int change = ++m_lastChange;
    const QString native = nativePath();
    const QByteArray bytes = playlistFileBytes(m_rows);
    const QPointer<RunningList> self(this);
    m_next->change(native, over, bytes,
        [self, over, failure, native, change, session = m_session](
            const QString &error, bool heldByOther) {
            if (!self)
                return;
            RunningList &list = *self;
            const bool newest = --list.m_asked == 0;
            // A session that ended holds nothing more.
            if (heldByOther || list.m_path != native || list.m_session != session)
                return;
            if (error.isEmpty()) {
                // A list holds every change before it; one held since (a slot's list written
                // while this change waited) is newer than this.
                if (list.m_held && change >= list.m_held->change)
                    list.dropHeld(false);
                if (!list.m_held) {
                    // A list kept from an earlier session is older than this one.
                    held_journal::forgetList();
                    if (newest)
                        held_writes::succeeded(kKey);
                }
                return;
            }
            // Later lists go over this one, so none of them went in either: the newest is held.
            held_writes::failed(kKey, failure.arg(error));
            appendDebugTrace(QStringLiteral("PlayList.Ref could not be rewritten: ") + error);
            list.holdList(list.m_lastAsked, over, list.m_lastChange);
        });
    // The content the file is to have, without reading it here: on a slow disk the writer's
    // rename of it holds the read for seconds. A list another hand wrote meanwhile holds over
    // this one, and the next pull once the writer is done finds it.
    m_known = bytes;
}

void RunningList::holdList(const QList<PlaylistRecord> &rows, const QByteArray &over, int change)
{
    // A retry refused again holds what was held already.
    const bool kept = m_held && m_held->over == over && rows == m_rows;
    if (rows != m_rows)
        setRows(rows, m_ids);
    m_held = Held { over, change };
    m_known = over;
    m_retryHeld.start();
    // Kept outside the process at once: a kill while the disk stays full loses no held list.
    if (!kept)
        held_journal::keepList(m_path, over, playlistFileBytes(m_rows));
}

void RunningList::dropHeld(bool told)
{
    m_held.reset();
    m_retryHeld.stop();
    held_journal::forgetList();
    if (told)
        held_writes::succeeded(kKey);
}

bool RunningList::write(
    const QList<PlaylistRecord> &rows, QString *error, QList<quint64> *ids, bool holdWhenFull)
{
    return put(playlistFileBytes(rows), rows, error, ids, holdWhenFull);
}

bool RunningList::write(const PlaylistFileRows &list, QString *error, bool holdWhenFull)
{
    return put(list.bytes(), list.rows, error, nullptr, holdWhenFull);
}

RunningList::CatchUp RunningList::catchUpAtStart(
    double elapsed, const std::function<bool()> &dropFirst)
{
    SettingsStore &s = store();
    // Taken first: each drop shortens the list.
    pull();
    QList<int16_t> durations;
    for (const PlaylistRecord &r : std::as_const(m_rows))
        durations.append(r.Duration);
    qsizetype row = 0;
    while (elapsed > 0) {
        if (++row > durations.size())
            return CatchUp::AllPassed;
        const double duration = durations[row - 1];
        if (elapsed <= duration) {
            s.PlayPoint = platform::toI32(platform::roundHalfEven(elapsed));
            return CatchUp::Reached;
        }
        elapsed -= duration;
        s.PlayPoint = 0;
        if (!dropFirst())
            return CatchUp::Stopped;
    }
    return CatchUp::Reached;
}

bool RunningList::skipPlayed(PlaylistFileRows &list, double &secs)
{
    SettingsStore &s = store();
    const qsizetype n = list.rows.size();
    if (n == 0)
        return false;
    if (s.TimeBasedPlayout == 0)
        secs = secs >= 10 ? secs - 5 : 0;
    double remaining = secs;
    double sum = 0;
    qsizetype reached = 0;
    for (qsizetype k = 1; k <= n; ++k) {
        const int16_t duration = list.rows[k - 1].Duration;
        if (duration >= remaining) {
            reached = k;
            // Breaks that overran the seconds since the slot leave nothing to skip.
            s.PlayPoint = std::max(0, platform::toI32(platform::roundHalfEven(secs - sum)));
            break;
        }
        remaining -= duration;
        sum += duration;
    }
    if (reached == 0)
        return false;
    // The last record keeps the length it had.
    list.rows.remove(0, reached - 1);
    return true;
}

bool RunningList::dropPlayed(double &secs, bool *skipped, QString *error)
{
    PlaylistFileRows list = fileRows();
    *skipped = skipPlayed(list, secs);
    return !*skipped || write(list, error);
}

bool RunningList::putSlotList(PlaylistFileRows list, double *secs, bool *skipped, QString *error)
{
    *skipped = secs && skipPlayed(list, *secs);
    return write(list, error, true);
}

bool RunningList::put(const QByteArray &bytes, const QList<PlaylistRecord> &rows, QString *error,
    QList<quint64> *ids, bool holdWhenFull)
{
    const QString native = nativePath();
    followPath(native);
    // A list made ready for the item on air is not this one.
    if (rows != m_rows)
        m_next->drop(native);
    // A list the file already holds is not written again: a start saves the list it loaded,
    // and on a slow disk each rename holds this thread for seconds.
    const bool waiting = bookkeeping::hasWaiting(native);
    const bool holdsIt = !m_held && !waiting && [&] {
        QFile file(native);
        return file.open(QIODevice::ReadOnly) && file.size() == bytes.size()
            && file.readAll() == bytes;
    }();
    QString why;
    // In place only when no change still waits for the file.
    if (!holdsIt && !writeOver(native, bytes, &why, !waiting)) {
        if (error)
            *error = why;
        if (!holdWhenFull || !platform::isOutOfRoomText(why))
            return false;
        m_loaded = true;
        // Over the file as the changes still waiting leave it (an emptied list goes in on a
        // full disk), and newer than each of them: a failed one holds these rows too.
        m_lastAsked = rows;
        holdList(rows, contentOf(native), ++m_lastChange);
        return false;
    }
    setRows(rows, ids ? *ids : QList<quint64> {});
    if (ids)
        *ids = m_ids;
    m_loaded = true;
    m_known = holdsIt ? bytes : contentOf(native);
    dropHeld(m_held.has_value());
    return true;
}

void RunningList::remove()
{
    const QString native = nativePath();
    followPath(native);
    m_next->drop(native);
    QFile::remove(native);
    dropHeld(m_held.has_value());
    setRows({});
    m_known = contentOf(native);
    m_loaded = true;
}

QByteArray RunningList::content()
{
    if (m_held && pull() && m_held)
        return playlistFileBytes(m_rows);
    return contentOf(nativePath());
}

void RunningList::retryHeldList()
{
    // One try at a time, on the writer's thread.
    if (m_asked > 0)
        return;
    if (!m_held || !pull() || !m_held) {
        m_retryHeld.stop();
        return;
    }
    changeList(m_held->over, kRewriteFailure);
}

void RunningList::putHeldAway()
{
    if (!m_held && m_asked == 0)
        return;
    bookkeeping::settle();
    // A change the disk refused is held once its outcome is heard, which may still be on its
    // way to this thread.
    if (QCoreApplication *app = QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
    if (!m_held)
        return;
    const QString native = m_path;
    const QByteArray bytes = playlistFileBytes(m_rows);
    const QByteArray onDisk = platform::readWhole(native);
    // In already, or written since by another hand.
    if (onDisk == bytes || onDisk != m_held->over) {
        held_journal::forgetList();
        return;
    }
    QString why;
    if (writeOver(native, bytes, &why, true)) {
        dropHeld(true);
        return;
    }
    held_journal::keepList(native, onDisk, bytes);
    appendDebugTrace(QStringLiteral("PlayList.Ref could not be written as the session ended (")
        + why + QStringLiteral("); the next start puts it in"));
}

void RunningList::endSession()
{
    putHeldAway();
    // A session's end leaves nothing beside the list, once its changes are in.
    delete m_next;
    m_next = new NextListFile;
    ++m_session;
    if (m_held) {
        m_held.reset();
        m_retryHeld.stop();
        m_loaded = false;
    }
}

RunningList &runningList()
{
    static RunningList *list = new RunningList;
    return *list;
}
