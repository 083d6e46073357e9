/*
 * Holds a grid as rows of optional cells, each row with a record id and as many cells as
 * m_columns. Reads go through cell(), which gives null for a cell never made, while setData()
 * makes the cell it writes. Row 0 doubles as the horizontal header, so changes to it also announce
 * new header data. markLeft() only notes an id and leaves the rows alone; dropLeft() later removes
 * the noted rows and renumbers the rest, taking its ids in the order keptIds() lists the rows.
 */
#include "core/playlist_table.h"

#include "core/running_list.h"

namespace {

// The column whose cell carries the row's id, as grids always kept it.
constexpr int kIdColumn = 0;

} // namespace

QFont PlaylistCell::font() const
{
    // Only the weight is the cell's: the rest resolves against the view's font.
    QFont font;
    if (m_bold)
        font.setBold(*m_bold);
    return font;
}

QVariant PlaylistCell::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_text ? QVariant(*m_text) : QVariant();
    case Qt::BackgroundRole:
        return m_background ? QVariant(*m_background) : QVariant();
    case Qt::ForegroundRole:
        return m_foreground ? QVariant(QBrush(*m_foreground)) : QVariant();
    case Qt::FontRole:
        return m_bold ? QVariant(font()) : QVariant();
    case Qt::TextAlignmentRole:
        return m_alignment ? QVariant(int(*m_alignment)) : QVariant();
    default:
        return {};
    }
}

PlaylistTable::PlaylistTable(int rows, int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
    // emptyRow() sizes its cells by m_columns, which the initialiser list has set by now.
    m_rows.fill(emptyRow(), std::max(0, rows));
}

PlaylistTable::Row PlaylistTable::emptyRow() const
{
    Row row;
    row.cells.resize(m_columns);
    return row;
}

int PlaylistTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlaylistTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

const PlaylistCell *PlaylistTable::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return nullptr;
    const std::optional<PlaylistCell> &cell = m_rows[row].cells[column];
    return cell ? &*cell : nullptr;
}

PlaylistCell &PlaylistTable::make(int row, int column)
{
    // Does no range check: callers must have validated row and column. The reference points into
    // the row's list, so it must not be kept across a change of rows or columns.
    std::optional<PlaylistCell> &cell = m_rows[row].cells[column];
    if (!cell)
        cell.emplace();
    return *cell;
}

QVariant PlaylistTable::data(const QModelIndex &index, int role) const
{
    const PlaylistCell *c = index.isValid() ? cell(index.row(), index.column()) : nullptr;
    if (!c)
        return {};
    // Reached only for a made cell, so a row's id is answered once its first cell exists, even
    // when that id is 0.
    if (role == RunningList::IdRole)
        return index.column() == kIdColumn ? QVariant(m_rows[index.row()].id) : QVariant();
    return c->data(role);
}

bool PlaylistTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns)
        return false;
    const int r = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        make(r, column).m_text = value.toString();
        break;
    case Qt::BackgroundRole:
        make(r, column).m_background = value.value<QBrush>();
        break;
    case Qt::ForegroundRole:
        // Only the brush's colour is kept; PlaylistCell::data() wraps it in a brush again when
        // asked.
        make(r, column).m_foreground = value.value<QBrush>().color();
        break;
    case Qt::FontRole:
        make(r, column).m_bold = value.value<QFont>().bold();
        break;
    case Qt::TextAlignmentRole:
        make(r, column).m_alignment = Qt::Alignment(value.toInt());
        break;
    case RunningList::IdRole:
        if (column != kIdColumn)
            return false;
        // The id lives in the row, not the cell, but data() answers nothing for an unmade cell, so
        // the cell is made along with it.
        make(r, column);
        m_rows[r].id = value.toULongLong();
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, { role });
    // headerData() reads row 0, so a view's header would stay stale without this second signal.
    if (r == 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
    return true;
}

Qt::ItemFlags PlaylistTable::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant PlaylistTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A grid's header shows the headings of row 0 as that row's cells look.
    if (orientation == Qt::Horizontal)
        return data(index(0, section), role);
    if (role != Qt::DisplayRole || section < 0)
        return {};
    // Row numbers count from 1 and include the headings row: section 0 shows 1.
    return section + 1;
}

bool PlaylistTable::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal the row count, which appends. Refusals come before beginInsertRows(), as a
    // begin without its end would leave views out of step.
    if (parent.isValid() || count < 1 || row < 0 || row > m_rows.size())
        return false;
    beginInsertRows({}, row, row + count - 1);
    m_rows.insert(row, count, emptyRow());
    endInsertRows();
    // Rows put in at 0 push the old headings down, so every section now reads from a new row 0.
    if (row == 0 && m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    return true;
}

bool PlaylistTable::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    if (row == 0 && m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    return true;
}

void PlaylistTable::setRowCount(int rows)
{
    rows = std::max(0, rows);
    const int now = int(m_rows.size());
    // Grows and shrinks at the end only: going from 5 rows to 3 calls removeRows(3, 2), and rows 0
    // to 2 keep their cells and ids.
    if (rows > now)
        insertRows(now, rows - now);
    else if (rows < now)
        removeRows(rows, now - rows);
}

void PlaylistTable::setColumnCount(int columns)
{
    columns = std::max(0, columns);
    if (columns == m_columns)
        return;
    if (columns > m_columns)
        beginInsertColumns({}, m_columns, columns - 1);
    else
        beginRemoveColumns({}, columns, m_columns - 1);
    // Taken before m_columns is overwritten, so that the end call matches the begin call above.
    const bool more = columns > m_columns;
    m_columns = columns;
    // Every row must hold exactly m_columns cells, since cell() checks the column against
    // m_columns and then indexes the row's list.
    for (Row &row : m_rows)
        row.cells.resize(columns);
    if (more)
        endInsertColumns();
    else
        endRemoveColumns();
}

void PlaylistTable::clearContents()
{
    beginResetModel();
    for (Row &row : m_rows)
        row = emptyRow();
    m_left.clear();
    endResetModel();
}

void PlaylistTable::reset(int rows)
{
    beginResetModel();
    m_rows.clear();
    m_rows.fill(emptyRow(), std::max(0, rows));
    m_left.clear();
    endResetModel();
}

quint64 PlaylistTable::rowId(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0;
}

void PlaylistTable::markLeft(quint64 id)
{
    // 0 stands for no record and may be shared by many rows, so it is never noted as left.
    if (id != 0)
        m_left.insert(id);
}

bool PlaylistTable::hasLeft(int row) const
{
    const quint64 id = rowId(row);
    return id != 0 && m_left.contains(id);
}

QList<quint64> PlaylistTable::keptIds() const
{
    QList<quint64> ids;
    for (int r = 1; r < m_rows.size(); ++r) {
        // Rows without a record are kept too and contribute a 0: ids 5, 0, 7 with 7 left give 5,
        // 0.
        if (!hasLeft(r))
            ids.append(m_rows[r].id);
    }
    return ids;
}

void PlaylistTable::dropLeft(const QList<quint64> &ids)
{
    // Runs from the bottom up, so a removal shifts only rows already looked at. Row 0 is spared as
    // the headings.
    for (int r = int(m_rows.size()) - 1; r >= 1; --r) {
        if (hasLeft(r))
            removeRows(r, 1);
    }
    m_left.clear();
    // Ids go by position, row 1 taking the first: with ids 4, 5, 6, where 5 has left, and new ids
    // 8, 9, the rows end as 8, 9. value() gives 0 for a row beyond the end of the list.
    for (int r = 1; r < m_rows.size(); ++r)
        setData(index(r, kIdColumn), ids.value(r - 1), RunningList::IdRole);
}
