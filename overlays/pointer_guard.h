#pragma once

#include <QPoint>
#include <QRect>

// Keeps the mouse pointer off the output display: the output window's Flash controls and the
// FLC player call this when they take the focus.
// Where the pointer goes: beyond the main screen's width it comes back to the middle of that
// width at the same height; anywhere else it stays.
QPoint guardedPointer(QPoint pointer, const QRect &mainScreen);
// Moves the pointer as guardedPointer says.
void guardPointer();
