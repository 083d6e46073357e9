/*
 * Keeps the cells in one flat list, row after row, with cell (r, c) at r * m_cols + c. The text
 * and number accessors check bounds, while cell only asserts them, so its callers test contains
 * first.
 */
#include "schedule/schedule_grid.h"

#include "platform/value_rules.h"

void ScheduleGrid::setSize(int rows, int cols)
{
    QList<ScheduleCell> cells(qsizetype(rows) * cols);
    // A new column count shifts the indexes, so the target uses cols and the source still m_cols:
    // going from 3 to 5 columns, cell (1, 2) moves from 5 to 7.
    for (int r = 0; r < qMin(rows, m_rows); ++r)
        for (int c = 0; c < qMin(cols, m_cols); ++c)
            cells[qsizetype(r) * cols + c] = m_cells[qsizetype(r) * m_cols + c];
    m_cells = std::move(cells);
    m_rows = rows;
    m_cols = cols;
    ColWidth.resize(cols);
}

bool ScheduleGrid::contains(int row, int col) const
{
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

ScheduleCell &ScheduleGrid::cell(int row, int col)
{
    Q_ASSERT(contains(row, col));
    return m_cells[qsizetype(row) * m_cols + col];
}

const ScheduleCell &ScheduleGrid::cell(int row, int col) const
{
    Q_ASSERT(contains(row, col));
    return m_cells[qsizetype(row) * m_cols + col];
}

QString ScheduleGrid::text(int row, int col) const
{
    return contains(row, col) ? cell(row, col).text : QString();
}

void ScheduleGrid::setText(int row, int col, const QString &text)
{
    if (contains(row, col))
        cell(row, col).text = text;
}

double ScheduleGrid::number(int row, int col) const
{
    return platform::leadingNumber(text(row, col));
}
