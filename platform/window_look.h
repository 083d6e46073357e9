#pragma once

#include <QFont>

namespace platform {

// The face every window is drawn in unless a control has its own: the 8-point sans serif the
// windows' places and sizes were made for, in Arial's metrics ("Arial" resolves to the
// metric-compatible face installed with the program). The system's own sans serif is wider, and
// cut the captions those sizes give.
QFont windowFont();

// Makes windowFont() the application's font, and draws the cells of grids and lists whole up to
// their edges, clipped there as the windows' grids were made to, never cut short with an
// ellipsis. Once, after the application object is made and before any window.
void useWindowLook();

} // namespace platform
