#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

namespace platform {

// A control's BackColor: the colour number (0x00BBGGRR, or a system colour with the high bit
// set) is kept exactly as given and shown as the control's background (a scroll area's
// viewport, the face of anything else).
void setBackColor(QWidget *control, int32_t color);
// The number last given, or the shown background's number when none was.
int32_t backColor(const QWidget *control);

// The colour a number shows: a system colour (high bit set) as the current palette has it.
QColor shownColor(int32_t color);
// The system colours by their Windows numbers, as the current palette has them.
QColor systemColor(int index);

} // namespace platform
