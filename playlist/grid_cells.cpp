#include "playlist/grid_cells.h"

#include "core/playlist_row_kind.h"

#include <QSignalBlocker>
#include <QTableWidget>

namespace {

QTableWidgetItem *itemAt(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        using namespace PlaylistColumn;
        if (column == File)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        else if (column == From || column == To || column == Inst)
            item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

namespace grid_cells {

QString text(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setText(QTableWidget *grid, int row, int column, const QString &text)
{
    itemAt(grid, row, column)->setText(text);
}

QBrush background(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->background() : QBrush();
}

void setBackground(QTableWidget *grid, int row, int column, const QBrush &brush)
{
    itemAt(grid, row, column)->setBackground(brush);
}

void setForeground(QTableWidget *grid, int row, int column, const QColor &colour, bool bold)
{
    QTableWidgetItem *item = itemAt(grid, row, column);
    item->setForeground(colour);
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
}

PlaylistCells row(const QTableWidget *grid, int r)
{
    PlaylistCells cells;
    for (int c = 0; c < PlaylistColumn::Count; ++c)
        cells[c] = text(grid, r, c);
    return cells;
}

quint64 rowId(const QTableWidget *grid, int r)
{
    const QTableWidgetItem *item = grid->item(r, PlaylistColumn::Time);
    return item ? item->data(Qt::UserRole).toULongLong() : 0;
}

void setRowId(QTableWidget *grid, int r, quint64 id)
{
    itemAt(grid, r, PlaylistColumn::Time)->setData(Qt::UserRole, id);
}

void setRow(QTableWidget *grid, int r, const PlaylistCells &cells)
{
    for (int c = 0; c < PlaylistColumn::Count; ++c)
        setText(grid, r, c, cells[c]);
}

void setCurrent(QTableWidget *grid, int row, int column)
{
    const QSignalBlocker quiet(grid);
    grid->setCurrentCell(row, column);
}

int itemRows(const QTableWidget *grid)
{
    return std::max(0, grid->rowCount() - 1);
}

void markOnAir(QTableWidget *grid)
{
    setForeground(grid, 1, PlaylistColumn::File, QColor(200, 0, 200), true);
}

namespace {

std::optional<QColor> colourOf(RowKind kind)
{
    switch (kind) {
    case RowKind::Blank:
        return KindColour::Blank;
    case RowKind::Live:
        return KindColour::Live;
    case RowKind::Filler:
        return KindColour::Filler;
    case RowKind::ComingUp:
        return KindColour::ComingUp;
    case RowKind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QColor> kindColour(const PlaylistRecord &r)
{
    std::optional<QColor> colour;
    if (r.CAT == PlaylistCategory::Ads)
        colour = KindColour::Ads;
    if (r.COMT == 1 && r.VDOT == 1)
        colour = QColor(0, 255, 0);
    if (r.COMT == 1 && r.VDOT == 0)
        colour = QColor(250, 190, 250);
    if (r.COMT == 0 && r.VDOT == 1)
        colour = QColor(255, 255, 0);
    if (const auto byKind = colourOf(row_kind::colour(r.File)))
        colour = byKind;
    return colour;
}

std::optional<QColor> addedItemColour(const QString &caption, bool adsTab, bool trimForComingUp)
{
    std::optional<QColor> colour;
    if (adsTab)
        colour = KindColour::Ads;
    if (const auto byKind = colourOf(row_kind::addedColour(caption, trimForComingUp)))
        colour = byKind;
    return colour;
}

} // namespace grid_cells
