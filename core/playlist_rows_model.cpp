/*
 * Holds the rows of a playlist grid and serves them to Qt's views. Each row keeps a saved record,
 * the texts typed over it and the cells' looks apart; textOf() puts a typed text before the
 * record's. A submit writes the caller's records to the running list or to a file first, and only
 * after that succeeds does accept() make them the rows' records. Row 0 holds the headings and is
 * also the horizontal header, so changes to it are signalled to the header too.
 */
#include "core/playlist_rows_model.h"

#include "core/running_list.h"
#include "platform/value_rules.h"

#include <utility>

QFont PlaylistCell::Look::font() const
{
    QFont font;
    if (bold)
        font.setBold(*bold);
    return font;
}

PlaylistRowsModel::PlaylistRowsModel(int rows, QObject *parent)
    : QAbstractTableModel(parent)
{
    m_rows.resize(std::max(0, rows));
}

PlaylistRowsModel::PlaylistRowsModel(RunningList &list)
    : m_list(&list)
{
    // Starts with the heading row alone.
    m_rows.resize(1);
}

int PlaylistRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlaylistRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PlaylistColumn::Count;
}

bool PlaylistRowsModel::made(const Row &row, int column) const
{
    // A record makes every cell of its row; without one, only the cells with a typed text or a
    // look exist.
    return row.record || row.typed[size_t(column)] || row.look[size_t(column)].any();
}

QString PlaylistRowsModel::textOf(const Row &row, int column) const
{
    // An empty typed text counts as well: a cell the operator cleared shows empty, not the
    // record's value.
    if (const std::optional<QString> &typed = row.typed[size_t(column)])
        return *typed;
    if (!row.record)
        return {};
    try {
        return PlaylistColumn::at(column).text(*row.record, row.trim);
    } catch (const platform::RuntimeError &) {
        // A record read from typed texts can hold a time past any text ("9999999:00:00"): the
        // cell shows what was typed, which accept() keeps.
        return {};
    }
}

std::optional<PlaylistCell> PlaylistRowsModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= PlaylistColumn::Count)
        return std::nullopt;
    const Row &r = m_rows[row];
    if (!made(r, column))
        return std::nullopt;
    // The cell is a copy, so later changes to the row do not show in it.
    PlaylistCell cell;
    cell.m_row = row;
    cell.m_column = column;
    cell.m_text = textOf(r, column);
    cell.m_look = r.look[size_t(column)];
    return cell;
}

QString PlaylistRowsModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= PlaylistColumn::Count)
        return {};
    return textOf(m_rows[row], column);
}

PlaylistCells PlaylistRowsModel::texts(int row) const
{
    PlaylistCells cells;
    for (int c = 0; c < PlaylistColumn::Count; ++c)
        cells[size_t(c)] = text(row, c);
    return cells;
}

QList<PlaylistCells> PlaylistRowsModel::itemTexts(bool withLeft) const
{
    QList<PlaylistCells> rows;
    for (int r = 1; r < m_rows.size(); ++r) {
        if (withLeft || !m_rows[r].left)
            rows.append(texts(r));
    }
    return rows;
}

QVariant PlaylistRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int column = index.column();
    const Row &row = m_rows[index.row()];
    if (!made(row, column))
        return {};
    const PlaylistCell::Look &look = row.look[size_t(column)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A cell made by its look alone has no text, so the view gets an invalid value and not an
        // empty string.
        if (!row.record && !row.typed[size_t(column)])
            return {};
        return textOf(row, column);
    case Qt::BackgroundRole:
        return look.background ? QVariant(*look.background) : QVariant();
    case Qt::ForegroundRole:
        return look.foreground ? QVariant(QBrush(*look.foreground)) : QVariant();
    case Qt::FontRole:
        return look.bold ? QVariant(look.font()) : QVariant();
    case Qt::TextAlignmentRole:
        if (const int alignment = PlaylistColumn::at(column).alignment)
            return alignment;
        return {};
    default:
        return {};
    }
}

bool PlaylistRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= PlaylistColumn::Count)
        return false;
    Row &row = m_rows[index.row()];
    const size_t column = size_t(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The record stays untouched, so the typed text only covers it until a submit or
        // setRecord().
        row.typed[column] = value.toString();
        break;
    case Qt::BackgroundRole:
        row.look[column].background = value.value<QBrush>();
        break;
    case Qt::ForegroundRole:
        // Only the brush's colour is kept; its pattern is lost.
        row.look[column].foreground = value.value<QBrush>().color();
        break;
    case Qt::FontRole:
        row.look[column].bold = value.value<QFont>().bold();
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, { role });
    if (index.row() == 0)
        emit headerDataChanged(Qt::Horizontal, index.column(), index.column());
    return true;
}

Qt::ItemFlags PlaylistRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant PlaylistRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A grid's header shows the headings of row 0 as that row's cells look.
    if (orientation == Qt::Horizontal)
        return data(index(0, section), role);
    if (role != Qt::DisplayRole || section < 0)
        return {};
    // Numbers rows from 1, so the heading row is 1 and the first item 2.
    return section + 1;
}

bool PlaylistRowsModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row > m_rows.size())
        return false;
    // Qt wants the last row included: three rows inserted at 5 are announced as 5 to 7. A row
    // equal to the row count appends.
    beginInsertRows({}, row, row + count - 1);
    m_rows.insert(row, count, Row());
    endInsertRows();
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, PlaylistColumn::Count - 1);
    return true;
}

bool PlaylistRowsModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, PlaylistColumn::Count - 1);
    return true;
}

// Grows and shrinks at the end only, through insertRows() and removeRows(), so the rows that stay
// keep their contents and the views are told.
void PlaylistRowsModel::setRowCount(int rows)
{
    rows = std::max(0, rows);
    const int now = int(m_rows.size());
    if (rows > now)
        insertRows(now, rows - now);
    else if (rows < now)
        removeRows(rows, now - rows);
}

void PlaylistRowsModel::clearContents()
{
    beginResetModel();
    for (Row &row : m_rows)
        row = Row();
    endResetModel();
}

void PlaylistRowsModel::reset(int rows)
{
    beginResetModel();
    // Without the clear, resize() would keep the old contents of the rows that still fit.
    m_rows.clear();
    m_rows.resize(std::max(0, rows));
    endResetModel();
}

void PlaylistRowsModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, PlaylistColumn::Count - 1));
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, PlaylistColumn::Count - 1);
}

void PlaylistRowsModel::setRecord(
    int row, const PlaylistRecord &record, quint64 id, bool trimInstAndGbars)
{
    if (row < 0 || row >= m_rows.size())
        return;
    Row &r = m_rows[row];
    r.record = record;
    // Pending texts go, but the looks stay: colours set for the row before remain until they are
    // set again.
    r.typed = {};
    r.id = id;
    // A row that had left the list counts as an item again once it gets a record.
    r.left = false;
    r.trim = trimInstAndGbars;
    rowChanged(row);
}

quint64 PlaylistRowsModel::rowId(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0;
}

void PlaylistRowsModel::exchangeContents(int a, int b)
{
    if (a < 0 || b < 0 || a >= m_rows.size() || b >= m_rows.size() || a == b)
        return;
    Row &x = m_rows[a];
    Row &y = m_rows[b];
    // Swaps the rows whole, then swaps the looks back. If row 2 is red and row 3 plain, the
    // records change places and row 2 is still red.
    std::swap(x, y);
    std::swap(x.look, y.look);
    rowChanged(a);
    rowChanged(b);
}

void PlaylistRowsModel::leftList(quint64 id)
{
    // Rows that are not from the list all have id 0, so a search for it would mark every one of
    // them.
    if (id == 0)
        return;
    for (Row &row : m_rows) {
        // No signal is needed, since data() does not depend on this mark.
        if (row.id == id)
            row.left = true;
    }
}

bool PlaylistRowsModel::hasLeft(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows[row].left;
}

void PlaylistRowsModel::accept(
    const QList<PlaylistRecord> &records, const QList<quint64> *ids, bool skipLeft)
{
    if (skipLeft) {
        // Runs from the end so that a removal does not shift rows still to be tested, and stops
        // before the headings.
        for (int r = int(m_rows.size()) - 1; r >= 1; --r) {
            if (m_rows[r].left)
                removeRows(r, 1);
        }
    }
    // Row r takes record r - 1, which only fits once the rows that left are gone. It stops at the
    // shorter of the two, so surplus rows keep what they had.
    for (int r = 1; r < m_rows.size() && r - 1 < records.size(); ++r) {
        Row &row = m_rows[r];
        // Must be read before the record and the typed texts are replaced below.
        const PlaylistCells before = texts(r);
        row.record = records[r - 1];
        row.typed = {};
        if (ids)
            row.id = ids->value(r - 1);
        // What was typed is in the record now. A text the record shows otherwise (" 60" for
        // 60, an empty cell for 0) stays as it was typed: the grid looks as it did.
        for (int c = 0; c < PlaylistColumn::Count; ++c) {
            // After this every cell shows the same text as before, so no change is signalled. A
            // mark of 12.4 shown as "00:00:12" and now stored as 12 reads the same, and nothing
            // stays pending.
            if (textOf(row, c) != before[size_t(c)])
                row.typed[size_t(c)] = before[size_t(c)];
        }
    }
}

bool PlaylistRowsModel::submitAll(const QList<PlaylistRecord> &records, QString *error)
{
    // Only a model built on a RunningList has one to submit to.
    if (!m_list) {
        if (error)
            *error = QStringLiteral("these rows are not the running list's");
        return false;
    }
    // The ids of itemTexts(false)'s rows.
    QList<quint64> ids;
    for (int r = 1; r < m_rows.size(); ++r) {
        if (!m_rows[r].left)
            ids.append(m_rows[r].id);
    }
    // On failure the rows are left alone, typed texts and rows that left included, so the submit
    // can be tried again. The ids go by pointer, and accept() uses them as they stand after the
    // call.
    if (!m_list->write(records, error, &ids))
        return false;
    accept(records, &ids, true);
    return true;
}

bool PlaylistRowsModel::submitTo(
    const QString &storedPath, const QList<PlaylistRecord> &records, QString *error)
{
    if (!writePlaylistFile(storedPath, records, error))
        return false;
    // Rows that left are not dropped here, so records must cover them too, as itemTexts(true)
    // does; otherwise each later row would take the wrong record. Without ids the rows keep their
    // own.
    accept(records, nullptr, false);
    return true;
}
