#pragma once

#include <QString>

// Moves the overlays already on the running output to the saved positions; nothing while the
// output window is not loaded, which it never loads.
void ApplyToOutput();

// Lays the back-in box with a sample count-down on the running output at its saved place.
void showBackInOnOutput();

// The picture sequence of a back-in skin: every picture of its kind in its folder, or empty when
// the skin names no existing file.
QString backInPattern(const QString &skin);
