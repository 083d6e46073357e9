#include "core/running_list.h"

#include "core/bookkeeping_writer.h"
#include "core/debug_trace.h"
#include "core/held_writes.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <QFile>
#include <QPointer>

namespace {

const QString kKey = QStringLiteral("PlayList.Ref");
const QString kRewriteFailure
    = QStringLiteral("The running playlist PlayList.Ref could not be rewritten (%1).");

const char *const kColumns[] = { "Time", "File", "Duration", "CAT", "VDOT", "COMT", "BLNK", "From",
    "To", "Inst", "GBARS" };
static_assert(int(std::size(kColumns)) == RunningList::kColumnCount);

QVariant field(const PlaylistRecord &r, int column)
{
    switch (column) {
    case 0:
        return r.Time;
    case 1:
        return r.File;
    case 2:
        return r.Duration;
    case 3:
        return r.CAT;
    case 4:
        return r.VDOT;
    case 5:
        return r.COMT;
    case 6:
        return r.BLNK;
    case 7:
        return r.From;
    case 8:
        return r.To;
    case 9:
        return r.Inst;
    case 10:
        return r.GBARS;
    }
    return {};
}

// The file's content as the writes asked so far leave it; empty when it is missing.
QByteArray contentOf(const QString &native)
{
    QFile file(native);
    return bookkeeping::contentOver(
        native, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

} // namespace

RunningList::RunningList()
    : m_next(new NextListFile)
{
    m_retryHeld.setInterval(3000);
    connect(&m_retryHeld, &QTimer::timeout, this, &RunningList::retryHeldList);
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
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RunningList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PlaylistRecord &r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return field(r, index.column());
    case KindRole:
        return QVariant::fromValue(int(row_kind::play(r.File)));
    case IdRole:
        return m_ids[index.row()];
    default:
        return {};
    }
}

QVariant RunningList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= kColumnCount)
        return {};
    return QString::fromLatin1(kColumns[section]);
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
    return platform::paths::toNative(runningPlaylistPath());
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
    m_table.markLeft(id);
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
    const QString native = nativePath();
    const QByteArray bytes = playlistFileBytes(m_rows);
    const QPointer<RunningList> self(this);
    m_next->change(native, over, bytes,
        [self, over, failure, native, session = m_session](
            const QString &error, bool heldByOther) {
            if (!self)
                return;
            RunningList &list = *self;
            const bool newest = --list.m_asked == 0;
            // A session that ended holds nothing more.
            if (heldByOther || list.m_path != native || list.m_session != session)
                return;
            if (error.isEmpty()) {
                // The newest list holds every change before it.
                if (newest && list.m_held) {
                    list.m_held.reset();
                    list.m_retryHeld.stop();
                }
                if (newest)
                    held_writes::succeeded(kKey);
                return;
            }
            // Later lists go over this one, so none of them went in either: the newest is held.
            held_writes::failed(kKey, failure.arg(error));
            appendDebugTrace(QStringLiteral("PlayList.Ref could not be rewritten: ") + error);
            list.holdList(list.m_lastAsked, over);
        });
    m_known = contentOf(native);
}

void RunningList::holdList(const QList<PlaylistRecord> &rows, const QByteArray &over)
{
    if (rows != m_rows)
        setRows(rows, m_ids);
    m_held = Held { over };
    m_known = over;
    m_retryHeld.start();
}

void RunningList::dropHeld(bool told)
{
    m_held.reset();
    m_retryHeld.stop();
    if (told)
        held_writes::succeeded(kKey);
}

bool RunningList::write(
    const QList<PlaylistRecord> &rows, QString *error, QList<quint64> *ids, bool holdWhenFull)
{
    return put(playlistFileBytes(rows), rows, error, ids, holdWhenFull);
}

bool RunningList::writeTable(const QList<PlaylistRecord> &records, QString *error)
{
    QList<quint64> ids = m_table.keptIds();
    if (!write(records, error, &ids))
        return false;
    m_table.dropLeft(ids);
    return true;
}

bool RunningList::writeBytes(const QByteArray &bytes, QString *error, bool holdWhenFull)
{
    return put(bytes, playlistRowsOf(bytes), error, nullptr, holdWhenFull);
}

bool RunningList::put(const QByteArray &bytes, const QList<PlaylistRecord> &rows, QString *error,
    QList<quint64> *ids, bool holdWhenFull)
{
    const QString native = nativePath();
    followPath(native);
    // A list made ready for the item on air is not this one.
    if (rows != m_rows)
        m_next->drop(native);
    QString why;
    if (!platform::writeFileAtomically(native, bytes, &why)) {
        if (error)
            *error = why;
        if (!holdWhenFull || !platform::isOutOfRoomText(why))
            return false;
        m_loaded = true;
        holdList(rows, m_held ? m_held->over : contentOf(native));
        return false;
    }
    setRows(rows, ids ? *ids : QList<quint64> {});
    if (ids)
        *ids = m_ids;
    m_loaded = true;
    m_known = contentOf(native);
    if (m_held)
        dropHeld(true);
    return true;
}

void RunningList::remove()
{
    const QString native = nativePath();
    followPath(native);
    m_next->drop(native);
    QFile::remove(native);
    if (m_held)
        dropHeld(true);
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

void RunningList::endSession()
{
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
