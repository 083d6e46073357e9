#pragma once

#include <QList>

#include <cstdint>

// What the X server of DISPLAY holds of a window, and moves made behind the program's back.
namespace x11_probe {

// The 32-bit items of a window property; empty when it is not set.
QList<long> property(uint64_t window, const char *name);
// The atom of a name, to compare with property items.
long atom(const char *name);
void moveWindow(uint64_t window, int x, int y);

} // namespace x11_probe
