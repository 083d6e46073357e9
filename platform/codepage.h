#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The Windows-1252 ("ANSI") code page in which every stored text is kept.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character; they map to the C1 controls of the
// same value and back, so they survive a round trip. A character the code page cannot hold
// becomes '?'.
QString fromCodePage(const QByteArray &bytes);
QString fromCodePage(const char *data, qsizetype size);
QByteArray toCodePage(QStringView text);

} // namespace platform
