#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// Gives the window hWnd the program icon named iconName ("AAA"); with setTopOwner also the
// application, whose icon stands for the task-bar entry. An unknown name or handle changes
// nothing.
void SetIcon(uint32_t hWnd, const QString &iconName, bool setTopOwner);

// Background painting of a control that cannot be given a colour of its own: once hooked, the
// control paints its background and face in a solid colour and everything else as it draws it.
// Call SetPaintStyle, SetSolidColor, then HookPaint. Kept as the window's properties "MyStyle"
// (0 = solid colour), "MySolidColor" and "Hooked".
void SetPaintStyle(uint32_t hWnd, int32_t style);
// A system colour (high bit set) is taken as the current colour of the system colour numbered by
// its low bits.
void SetSolidColor(uint32_t hWnd, int32_t colour);
// Does nothing to a window hooked already.
void HookPaint(uint32_t hWnd);

// Turns wheel turns over frm (or any of its controls) into calls of frm's public procedure
// MouseWheel(keys, rotation, x, y), before frm handles the wheel itself. One window at a time:
// hooking another window first unhooks the one before.
void WheelHook(QWidget *frm);
void WheelUnHook();
