#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <Qt>

// One cell of the schedule grid. An invalid colour is the grid's default.
struct ScheduleCell {
    QString text;
    QColor back;
    QColor fore;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The day schedule grid as data: rows of text cells with their looks, the column widths in
// twips, the top row and whether the grid shows. The panel's widget draws it.
class ScheduleGrid {
public:
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // Cells beyond the new size are dropped; new cells are empty.
    void setSize(int rows, int cols);

    bool contains(int row, int col) const;
    ScheduleCell &cell(int row, int col);
    const ScheduleCell &cell(int row, int col) const;
    // Outside the grid: empty text, and writes change nothing.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    // The number at the start of the cell's text; none gives 0.
    double number(int row, int col) const;

    QList<int> ColWidth;
    int TopRow = 0;
    bool Visible = true;

private:
    int m_rows = 0;
    int m_cols = 0;
    QList<ScheduleCell> m_cells;
};
