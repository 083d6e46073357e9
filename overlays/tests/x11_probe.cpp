/*
 * Asks the X server itself, over a connection opened and closed within each call, so answers do
 * not come from what the program under test believes about its windows.
 */
#include "overlays/tests/x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace x11_probe {

QList<long> property(uint64_t window, const char *name)
{
    QList<long> items;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // Reads at most 64 items from offset 0.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False,
            AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        // Xlib returns 32-bit items as an array of long, even where long has 64 bits.
        const auto *values = reinterpret_cast<const long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            items << values[i];
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return items;
}

long atom(const char *name)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const long value = long(XInternAtom(display, name, False));
    XCloseDisplay(display);
    return value;
}

void moveWindow(uint64_t window, int x, int y)
{
    if (Display *display = XOpenDisplay(nullptr)) {
        XMoveWindow(display, window, x, y);
        // Waits until the server has processed the move.
        XSync(display, False);
        XCloseDisplay(display);
    }
}

} // namespace x11_probe
