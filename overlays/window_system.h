#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

// Other programs' top-level windows, as the outside signage player needs them: found by title,
// stripped of their frame, kept on top at a place, activated and sent Esc.
class WindowSystem {
public:
    using Window = uint64_t; // 0: none

    virtual ~WindowSystem() = default;

    // False without a display to reach other programs' windows on.
    virtual bool available() = 0;
    // The window with exactly this title; 0 when there is none.
    virtual Window find(const QString &title) = 0;
    // Caption, system menu, sizing border and task-bar entry off.
    virtual void stripFrame(Window window) = 0;
    // Above every other window, at this screen rectangle, without taking the focus.
    virtual void placeOnTop(Window window, const QRect &rect) = 0;
    // The window's screen rectangle; null when it cannot be read.
    virtual QRect rectangle(Window window) = 0;
    virtual void activate(Window window) = 0;
    virtual void sendEscape(Window window) = 0;
};

// The X11 display of DISPLAY; not available under Wayland alone or without DISPLAY.
std::unique_ptr<WindowSystem> makeX11WindowSystem();
