#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

class QTableWidget;

// Text and colour access to the group grid's cells, making a cell when it has none yet.
namespace group_cells {

// Light green cells with dark blue text; the heading row and the number column green.
void setUpGrid(QTableWidget *grid);

QString text(const QTableWidget *grid, int row, int column);
QBrush background(const QTableWidget *grid, int row, int column);
void setText(QTableWidget *grid, int row, int column, const QString &text);
void setBackground(QTableWidget *grid, int row, int column, const QBrush &brush);
// Moves the current cell the way a procedure does: the click handler does not run.
void setCurrent(QTableWidget *grid, int row, int column);

extern const QColor kCell;
extern const QColor kText;
extern const QColor kFixed;
extern const QColor kRed;
extern const QColor kWhite;

} // namespace group_cells
