// The signage player as the tests see it: one window titled after its script that closes on Esc.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>

// Opens one plain X window titled after the last part of the path in its sole argument and runs
// until Esc is pressed in it. It exits with 2 on a wrong argument count, 1 when no display can be
// opened and 0 after Esc.
int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    std::string script = argv[1];
    // "/ads/Main loop.sca" becomes "Main loop.sca"; a name without a slash is kept whole.
    const std::string::size_type slash = script.find_last_of('/');
    if (slash != std::string::npos)
        script.erase(0, slash + 1);
    const std::string title = script + " - Scala iplay";
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    // No border: the window's place is its content's place.
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 20, 320,
        240, 0, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title.c_str());
    // XStoreName sets only the older WM_NAME; this adds the UTF-8 title, its length counted in
    // bytes.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
        reinterpret_cast<const unsigned char *>(title.data()), int(title.size()));
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        // Index 0 is the unshifted key, so Shift with Esc closes too.
        if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape)
            break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
