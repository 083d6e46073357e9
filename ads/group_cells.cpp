/*
 * Reads and writes go to table items that may not exist yet: reading a missing one gives an empty
 * value and leaves the grid alone, writing first makes it through itemAt. setUpGrid marks the grid
 * with a property that itemAt looks up, so it has to run before the first write, or heading cells
 * made earlier lack their green.
 */
#include "ads/group_cells.h"

#include "ads/ad_group_record.h"
#include "platform/units.h"

#include <QSignalBlocker>
#include <QTableWidget>

namespace group_cells {

const QColor kCell = platform::fromWinColor(0x80FF80);
// The low byte is red and the high one blue: 0xC00000 is blue 192, 0xC000 green 192, 255 full red.
const QColor kText = platform::fromWinColor(0xC00000);
const QColor kFixed = platform::fromWinColor(0xC000);
const QColor kRed = platform::fromWinColor(255);
const QColor kWhite = platform::fromWinColor(0xFFFFFF);

namespace {

constexpr const char *kHasFixedCells = "groupFixedCells";

QTableWidgetItem *itemAt(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        // Alignment and heading colour are set only when the item is made, so later calls keep a
        // colour given by setBackground.
        item = new QTableWidgetItem;
        if (column == GroupColumn::Ad)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        else if (column >= GroupColumn::FromDate && column <= GroupColumn::PlayTime)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        if (grid->property(kHasFixedCells).toBool() && (row == 0 || column == 0))
            item->setBackground(kFixed);
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

void setUpGrid(QTableWidget *grid)
{
    grid->setProperty(kHasFixedCells, true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, kCell);
    palette.setColor(QPalette::Text, kText);
    grid->setPalette(palette);
}

QString text(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// An untouched cell gives a brush without style, not kCell, which comes from the palette.
QBrush background(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->background() : QBrush();
}

void setText(QTableWidget *grid, int row, int column, const QString &text)
{
    itemAt(grid, row, column)->setText(text);
}

void setBackground(QTableWidget *grid, int row, int column, const QBrush &brush)
{
    itemAt(grid, row, column)->setBackground(brush);
}

void setCurrent(QTableWidget *grid, int row, int column)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    // setCurrentCell would emit the cell-change signals; the blocker silences the grid until
    // return.
    const QSignalBlocker block(grid);
    grid->setCurrentCell(row, column);
}

} // namespace group_cells
