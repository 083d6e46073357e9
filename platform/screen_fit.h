#pragma once

class QWidget;

namespace platform::windows {

// Keeps a window within the available area of the screen it opens on, each time it is shown.
// A window larger than that area has its content moved into a scroll area the first time, so
// its controls keep their places and sizes and the operator scrolls to reach them; the window
// is then sized to the area and moved into it. Once for each window, when it is made.
void keepWithinScreen(QWidget *window);

// Scrolls the control into view when its window keeps its controls in a scroll area, once the
// window has laid out what changed; a control of a window shown whole stays where it is.
void bringIntoView(QWidget *control);

} // namespace platform::windows
