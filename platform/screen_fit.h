#pragma once

class QPoint;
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

// Moves a window to place. One placed off every screen (an output on the second screen of a
// one-screen computer, or off the desktop for a card) is taken out of the window manager's hands,
// which would pull a strip of it back into view; one placed on a screen is handed back.
void placeOffScreenAllowed(QWidget *window, const QPoint &place);

} // namespace platform::windows
