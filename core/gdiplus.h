#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// The picture library's start and stop around picture loading. The token only pairs the calls.
int32_t StartGDIPlus();
void StopGDIPlus(int32_t token);

// Loads a picture file (a stored path) and draws it smoothly onto a picture of width by height
// filled with backColor (an RGB value): stretched, or with keepAspect at its own proportions in
// the top-left corner. A width or height of -1 takes the image's own size into both variables.
// Throws RaisedError 999 (source "GDI+ Module", "Error loading picture " + the name) for a file
// that cannot be read, platform::RuntimeError 5 for a size of 0 or less and 7 for one larger
// than 16384 pixels a side.
QImage LoadPictureGDIPlus(const QString &fileName, int32_t &width, int32_t &height,
                          int32_t backColor, int16_t keepAspect);
