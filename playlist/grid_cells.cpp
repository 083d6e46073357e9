/*
 * Reads and writes the cells of a playlist grid and picks their colours. Cell writes go through
 * the local put helper to the grid's row model, where the role tells text, background, foreground
 * and font apart. markOnAir builds on these to move the purple mark, while kindColour and
 * addedItemColour only work out a colour and leave the painting to their caller.
 */
#include "playlist/grid_cells.h"

#include "core/playlist_row_kind.h"
#include "playlist/playlist_grid_view.h"

#include <QSignalBlocker>

namespace {

void put(PlaylistGridView *grid, int row, int column, const QVariant &value, int role)
{
    PlaylistRowsModel &rows = grid->rows();
    rows.setData(rows.index(row, column), value, role);
}

} // namespace

namespace grid_cells {

QString text(const PlaylistGridView *grid, int row, int column)
{
    return grid->rows().text(row, column);
}

void setText(PlaylistGridView *grid, int row, int column, const QString &text)
{
    put(grid, row, column, text, Qt::EditRole);
}

QBrush background(const PlaylistGridView *grid, int row, int column)
{
    const std::optional<PlaylistCell> cell = grid->item(row, column);
    return cell ? cell->background() : QBrush();
}

void setBackground(PlaylistGridView *grid, int row, int column, const QBrush &brush)
{
    put(grid, row, column, brush, Qt::BackgroundRole);
}

void setForeground(PlaylistGridView *grid, int row, int column, const QColor &colour, bool bold)
{
    put(grid, row, column, QBrush(colour), Qt::ForegroundRole);
    // The weight is set on a default QFont, not on the cell's current font.
    QFont font;
    font.setBold(bold);
    put(grid, row, column, font, Qt::FontRole);
}

PlaylistCells row(const PlaylistGridView *grid, int r)
{
    return grid->rows().texts(r);
}

void setRow(PlaylistGridView *grid, int r, const PlaylistCells &cells)
{
    for (int c = 0; c < PlaylistColumn::Count; ++c)
        setText(grid, r, c, cells[c]);
}

void setCurrent(PlaylistGridView *grid, int row, int column)
{
    // The grid's signals stay blocked until this function returns.
    const QSignalBlocker quiet(grid);
    grid->setCurrentCell(row, column);
}

int itemRows(const PlaylistGridView *grid)
{
    // A grid without even its heading row gives 0, not -1.
    return std::max(0, grid->rowCount() - 1);
}

void markOnAir(PlaylistGridView *grid)
{
    const QColor onAirColour(200, 0, 200);
    const PlaylistRowsModel &rows = grid->rows();
    int onAir = 0;
    for (int r = 1; r < grid->rowCount(); ++r) {
        // The first row still in the list is only remembered here and painted after the loop. 0
        // means none yet, as row 0 is the headings.
        if (onAir == 0 && !rows.hasLeft(r)) {
            onAir = r;
            continue;
        }
        // A row kept after it went off air loses the mark.
        const std::optional<PlaylistCell> cell = grid->item(r, PlaylistColumn::File);
        // Bold and colour must both match, so a foreground set for another reason stays.
        if (cell && cell->font().bold() && cell->foreground().color() == onAirColour)
            setForeground(grid, r, PlaylistColumn::File, Qt::black, false);
    }
    if (onAir != 0)
        setForeground(grid, onAir, PlaylistColumn::File, onAirColour, true);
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
    // An ad with COMT 1 and VDOT 1 starts as KindColour::Ads and turns green; a File text of a
    // coloured kind then replaces the green. RowKind::Other gives nothing and leaves the earlier
    // choice.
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
