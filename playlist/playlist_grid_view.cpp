#include "playlist/playlist_grid_view.h"

#include <QHeaderView>

PlaylistGridView::PlaylistGridView(int rows, QWidget *parent)
    : QTableView(parent)
    , m_rows(new PlaylistRowsModel(rows, this))
{
    setUp();
}

PlaylistGridView::PlaylistGridView(PlaylistRowsModel &rows, QWidget *parent)
    : QTableView(parent)
    , m_rows(&rows)
{
    setUp();
}

void PlaylistGridView::setUp()
{
    setModel(m_rows);
    verticalHeader()->hide();
    // Row 0 holds the headings. The header shows them, so they stay in view while the rows
    // scroll; the row itself is hidden so they are not shown twice. The header is only a
    // heading: a press on it neither selects nor sorts, and the widths stay the code's.
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->show();
    hideHeadingRow();
    connect(m_rows, &QAbstractItemModel::modelReset, this, &PlaylistGridView::hideHeadingRow);
    connect(m_rows, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) {
            // Rows put in above the headings push them down; the new first row is hidden.
            if (first == 0)
                setRowHidden(last + 1, false);
            hideHeadingRow();
        });
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this,
        [this](const QModelIndex &, int first, int) {
            if (first == 0)
                hideHeadingRow();
        });
    connect(this, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { emit cellClicked(index.row(), index.column()); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            emit currentCellChanged(
                current.row(), current.column(), previous.row(), previous.column());
        });
}

void PlaylistGridView::hideHeadingRow()
{
    if (m_rows->rowCount() > 0)
        setRowHidden(0, true);
}

void PlaylistGridView::setCurrentCell(int row, int column)
{
    selectionModel()->setCurrentIndex(
        m_rows->index(row, column), QItemSelectionModel::ClearAndSelect);
}

QList<QTableWidgetSelectionRange> PlaylistGridView::selectedRanges() const
{
    QList<QTableWidgetSelectionRange> ranges;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        ranges.append({ range.top(), range.left(), range.bottom(), range.right() });
    return ranges;
}

void PlaylistGridView::setRangeSelected(const QTableWidgetSelectionRange &range, bool select)
{
    if (!m_rows->hasIndex(range.topRow(), range.leftColumn())
        || !m_rows->hasIndex(range.bottomRow(), range.rightColumn()))
        return;
    selectionModel()->select(QItemSelection(m_rows->index(range.topRow(), range.leftColumn()),
                                 m_rows->index(range.bottomRow(), range.rightColumn())),
        select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QModelIndex PlaylistGridView::indexOf(const std::optional<PlaylistCell> &cell) const
{
    return cell ? m_rows->index(cell->row(), cell->column()) : QModelIndex();
}

QRect PlaylistGridView::visualItemRect(const std::optional<PlaylistCell> &cell) const
{
    return visualRect(indexOf(cell));
}

void PlaylistGridView::scrollToItem(const std::optional<PlaylistCell> &cell, ScrollHint hint)
{
    const QModelIndex index = indexOf(cell);
    if (index.isValid())
        scrollTo(index, hint);
}
