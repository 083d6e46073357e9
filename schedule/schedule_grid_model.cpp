/*
 * Presents the grid's cells to a Qt view without copying them. Only the size is cached: the view
 * keeps seeing the old row and column counts until refresh compares them with the grid and
 * announces the change.
 */
#include "schedule/schedule_grid_model.h"

#include "schedule/schedule_grid.h"

#include <QBrush>
#include <QFont>

ScheduleGridModel::ScheduleGridModel(ScheduleGrid &grid, QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
    , m_rows(grid.rows())
    , m_cols(grid.cols())
{
}

int ScheduleGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_rows;
}

int ScheduleGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant ScheduleGridModel::data(const QModelIndex &index, int role) const
{
    // The grid may have shrunk since the last refresh, so the index is checked against the grid
    // itself, not the cached size.
    if (!index.isValid() || !m_grid.contains(index.row(), index.column()))
        return {};
    const ScheduleCell &cell = m_grid.cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::BackgroundRole:
        return cell.back.isValid() ? QVariant(QBrush(cell.back)) : QVariant();
    case Qt::ForegroundRole:
        return cell.fore.isValid() ? QVariant(QBrush(cell.fore)) : QVariant();
    case Qt::FontRole:
        if (cell.bold) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return int(cell.alignment);
    default:
        return {};
    }
}

Qt::ItemFlags ScheduleGridModel::flags(const QModelIndex &index) const
{
    // Typing into the grid changes nothing.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ScheduleGridModel::refresh()
{
    if (m_grid.rows() != m_rows || m_grid.cols() != m_cols) {
        // The cached counts may change only between the begin and end calls, or the view would
        // hold indexes that no longer match. A reset also clears the view's selection, so it is
        // kept for size changes.
        beginResetModel();
        m_rows = m_grid.rows();
        m_cols = m_grid.cols();
        endResetModel();
        return;
    }
    // An empty grid has no corner cells to name in the signal.
    if (m_rows > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}
