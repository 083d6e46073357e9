/*
 * Finds and steers other programs' windows through Xlib. Callers get a handle from find(), which
 * walks the window tree from the root comparing titles, and pass it to the other methods; a handle
 * of 0, or a display that did not open, makes them return without effect. Each operation holds an
 * ErrorTrap, since the window may vanish at any moment. State changes are made both in the
 * window's own property and as messages to the root window, so they work with or without a window
 * manager looking after the window.
 */
#include "overlays/window_system.h"

#include <QByteArray>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

namespace {

// Another program's window can go away between two calls: its errors are dropped, not fatal.
int ignoreError(Display *, XErrorEvent *)
{
    // Xlib ignores the value; returning at all is what matters, as the default handler ends the
    // process.
    return 0;
}

// Xlib keeps one error handler for the whole process, so this swaps ignoreError in and puts the
// previous one back when the scope ends. Create it before the first request that names a foreign
// window.
class ErrorTrap {
public:
    explicit ErrorTrap(Display *display)
        : m_display(display)
        , m_previous(XSetErrorHandler(&ignoreError))
    {
    }
    ~ErrorTrap()
    {
        // Requests are buffered and their errors arrive later. This round trip has them delivered
        // while ignoreError is still installed; False keeps queued events.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }

private:
    Display *m_display;
    XErrorHandler m_previous;
};

class X11WindowSystem : public WindowSystem {
public:
    X11WindowSystem()
    {
        // An unset or empty DISPLAY leaves m_display null, as does a failed open, and available()
        // reports both as false.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            m_display = XOpenDisplay(nullptr);
    }
    ~X11WindowSystem() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool available() override { return m_display != nullptr; }

    Window find(const QString &title) override
    {
        if (!m_display)
            return 0;
        ErrorTrap trap(m_display);
        return search(DefaultRootWindow(m_display), title.toUtf8());
    }

    void stripFrame(Window window) override
    {
        if (!m_display || !window)
            return;
        ErrorTrap trap(m_display);
        // flags, functions, decorations, input mode, status: decorations given, and none.
        const long hints[5] = { 2, 0, 0, 0, 0 };
        const Atom motif = atom("_MOTIF_WM_HINTS");
        // For format 32 Xlib expects an array of C long, even where long has 64 bits, and the
        // count is in elements, not bytes.
        XChangeProperty(m_display, window, motif, motif, 32, PropModeReplace,
            reinterpret_cast<const unsigned char *>(hints), 5);
        addState(window, { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" });
        XFlush(m_display);
    }

    void placeOnTop(Window window, const QRect &rect) override
    {
        if (!m_display || !window)
            return;
        ErrorTrap trap(m_display);
        addState(window, { "_NET_WM_STATE_ABOVE" });
        // X rejects a width or height of 0, so an empty rectangle is raised to 1 by 1.
        XMoveResizeWindow(m_display, window, rect.x(), rect.y(),
            unsigned(std::max(1, rect.width())), unsigned(std::max(1, rect.height())));
        XRaiseWindow(m_display, window);
        XFlush(m_display);
    }

    QRect rectangle(Window window) override
    {
        if (!m_display || !window)
            return {};
        ErrorTrap trap(m_display);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return {};
        int x = 0, y = 0;
        ::Window child = 0;
        // The position in the attributes is relative to the parent, which may be a window
        // manager's frame. Translating the window's own origin to the root gives screen
        // coordinates: a window at 4,24 inside a borderless frame at 100,50 yields 104,74.
        if (!XTranslateCoordinates(m_display, window, attributes.root, 0, 0, &x, &y, &child))
            return {};
        return QRect(x, y, attributes.width, attributes.height);
    }

    void activate(Window window) override
    {
        if (!m_display || !window)
            return;
        ErrorTrap trap(m_display);
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager: honoured at once
        event.xclient.data.l[1] = CurrentTime;
        // The substructure masks on the root address the window manager. The raise and focus
        // requests that follow also act where none is running.
        XSendEvent(m_display, DefaultRootWindow(m_display), False,
            SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XRaiseWindow(m_display, window);
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XFlush(m_display);
    }

    void sendEscape(Window window) override
    {
        if (!m_display || !window)
            return;
        ErrorTrap trap(m_display);
        XKeyEvent key {};
        key.display = m_display;
        key.window = window;
        key.root = DefaultRootWindow(m_display);
        key.subwindow = 0;
        key.time = CurrentTime;
        key.same_screen = True;
        // Key codes depend on the keyboard mapping, so the code for Esc is looked up at each call.
        key.keycode = XKeysymToKeycode(m_display, XK_Escape);
        for (int type : { KeyPress, KeyRelease }) {
            key.type = type;
            XEvent event {};
            event.xkey = key;
            // True lets the event pass to the nearest ancestor that selects key events when the
            // window itself does not.
            XSendEvent(
                m_display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XFlush(m_display);
    }

private:
    Atom atom(const char *name) { return XInternAtom(m_display, name, False); }

    QByteArray title(::Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        QByteArray name;
        // The length counts 32-bit units, so at most 4096 bytes of title are read. A missing
        // property also returns Success, but with format 0, and falls through to the older name
        // below.
        if (XGetWindowProperty(m_display, window, atom("_NET_WM_NAME"), 0, 1024, False,
                atom("UTF8_STRING"), &type, &format, &count, &after, &data)
                == Success
            && data && format == 8)
            name = QByteArray(reinterpret_cast<const char *>(data), int(count));
        if (data)
            XFree(data);
        if (!name.isEmpty())
            return name;
        char *plain = nullptr;
        if (XFetchName(m_display, window, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
        return name;
    }

    // Depth first from the root: a window manager puts the program's window in a frame of its own.
    ::Window search(::Window top, const QByteArray &wanted)
    {
        std::vector<::Window> pending { top };
        while (!pending.empty()) {
            const ::Window window = pending.back();
            pending.pop_back();
            if (window != top && title(window) == wanted)
                return window;
            ::Window root = 0, parent = 0;
            ::Window *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(m_display, window, &root, &parent, &children, &count) && children) {
                // Pushed last to first so that the first child is popped next. XQueryTree lists
                // children bottom to top, so of two siblings with the same title the lower one is
                // found.
                for (unsigned int i = count; i > 0; --i)
                    pending.push_back(children[i - 1]);
                XFree(children);
            }
        }
        return 0;
    }

    std::vector<Atom> atoms(::Window window, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::vector<Atom> list;
        if (XGetWindowProperty(m_display, window, property, 0, 64, False, XA_ATOM, &type, &format,
                &count, &after, &data)
                == Success
            && data && format == 32) {
            const auto *values = reinterpret_cast<const Atom *>(data);
            list.assign(values, values + count);
        }
        if (data)
            XFree(data);
        return list;
    }

    // On a mapped window the window manager keeps the state; before any, the property is it.
    void addState(::Window window, std::initializer_list<const char *> states)
    {
        const Atom state = atom("_NET_WM_STATE");
        const std::vector<Atom> held = atoms(window, state);
        for (const char *name : states) {
            const Atom value = atom(name);
            // Appending only an absent atom keeps repeated calls from growing the property.
            if (std::find(held.begin(), held.end(), value) == held.end())
                XChangeProperty(m_display, window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char *>(&value), 1);
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = state;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 1; // add
            event.xclient.data.l[1] = long(value);
            XSendEvent(m_display, DefaultRootWindow(m_display), False,
                SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
    }

    Display *m_display = nullptr;
};

} // namespace

std::unique_ptr<WindowSystem> makeX11WindowSystem()
{
    return std::make_unique<X11WindowSystem>();
}
