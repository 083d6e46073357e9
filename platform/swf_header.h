#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// What the stand-in for the Flash player knows of a movie: the SWF header's stage size, frame
// rate and frame count. Nothing past the header is read.
struct SwfHeader {
    bool readable = false;
    QString problem;       // why not readable
    bool compressed = false; // "CWS": the body after byte 8 is zlib data
    int version = 0;
    int width = 0;         // stage size in pixels (twips / 20)
    int height = 0;
    double frameRate = 0;  // frames per second
    int frameCount = 0;    // at least 1 when readable
};

// Reads the header from the first bytes of a file ("FWS" plain, "CWS" zlib; "ZWS", LZMA, is
// not read). Every read is bounds-checked: short, damaged or foreign bytes give an unreadable
// header, never a fault.
SwfHeader readSwfHeader(QByteArrayView bytes);

// The header of a file, reading only its first bytes; a file that cannot be opened is
// unreadable.
SwfHeader readSwfHeaderOfFile(const QString &nativePath);

} // namespace platform
