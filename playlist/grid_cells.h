#pragma once

#include "playlist/playlist_rows.h"

#include <QBrush>
#include <QString>

class PlaylistGridView;

// Text and colour access to a playlist grid's cells, through its rows: a text put in is typed,
// pending until the rows are submitted.
namespace grid_cells {

QString text(const PlaylistGridView *grid, int row, int column);
void setText(PlaylistGridView *grid, int row, int column, const QString &text);
QBrush background(const PlaylistGridView *grid, int row, int column);
void setBackground(PlaylistGridView *grid, int row, int column, const QBrush &brush);
void setForeground(PlaylistGridView *grid, int row, int column, const QColor &colour, bool bold);

PlaylistCells row(const PlaylistGridView *grid, int row);
void setRow(PlaylistGridView *grid, int row, const PlaylistCells &cells);
// Moves the current cell the way a procedure does: the row-click handler does not run.
void setCurrent(PlaylistGridView *grid, int row, int column);
// Rows 1 to the last (row 0 is the headings).
int itemRows(const PlaylistGridView *grid);
// Shows the first item that has not left the running list as the one on air: its File cell
// purple and bold; a row that left loses the mark.
void markOnAir(PlaylistGridView *grid);

// Backgrounds of a File cell that more than one rule gives.
namespace KindColour {
inline const QColor Ads(187, 232, 247);
inline const QColor Blank(255, 0, 0);
inline const QColor Live(200, 100, 220);
inline const QColor Filler(0, 0, 255);
inline const QColor ComingUp(235, 167, 75);
} // namespace KindColour

// The background of a File cell by the item's kind, the later rule winning; nothing when no
// rule applies.
std::optional<QColor> kindColour(const PlaylistRecord &record);
// The colours that adding or inserting gives a new File cell.
std::optional<QColor> addedItemColour(const QString &caption, bool adsTab, bool trimForComingUp);

} // namespace grid_cells
