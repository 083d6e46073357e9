#pragma once

#include "core/playlist_rows_model.h"

#include <QTableView>
#include <QTableWidgetSelectionRange>

// A playlist grid: a view of a PlaylistRowsModel with the cell-by-cell surface the windows use.
// Cells are written through grid_cells, which goes to the model. Row 0 is the headings: the
// header shows them, and the body shows the rows from 1 on.
class PlaylistGridView : public QTableView {
    Q_OBJECT

public:
    // Over rows of its own.
    PlaylistGridView(int rows, QWidget *parent);
    // Over rows that outlive it.
    PlaylistGridView(PlaylistRowsModel &rows, QWidget *parent);

    PlaylistRowsModel &rows() const { return *m_rows; }

    int rowCount() const { return m_rows->rowCount(); }
    void setRowCount(int rows) { m_rows->setRowCount(rows); }
    int columnCount() const { return m_rows->columnCount(); }
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int row, int column);
    void insertRow(int row) { m_rows->insertRows(row, 1); }
    void removeRow(int row) { m_rows->removeRows(row, 1); }
    void clearContents() { m_rows->clearContents(); }
    // Nothing for a cell that holds nothing yet.
    std::optional<PlaylistCell> item(int row, int column) const
    {
        return m_rows->cell(row, column);
    }
    QList<QTableWidgetSelectionRange> selectedRanges() const;
    void setRangeSelected(const QTableWidgetSelectionRange &range, bool select);
    QRect visualItemRect(const std::optional<PlaylistCell> &cell) const;
    void scrollToItem(const std::optional<PlaylistCell> &cell, ScrollHint hint = EnsureVisible);

signals:
    void cellClicked(int row, int column);
    void currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

private:
    void setUp();
    void hideHeadingRow();
    QModelIndex indexOf(const std::optional<PlaylistCell> &cell) const;

    PlaylistRowsModel *m_rows;
};
