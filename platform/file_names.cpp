/*
 * Scans the name once, failing at the first separator or control character, C1 range included, and
 * noting whether anything but dots appeared.
 */
#include "platform/file_names.h"

namespace platform {

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty())
        return false;
    bool onlyDots = true;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '/' || u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return false;
        if (u != '.')
            onlyDots = false;
    }
    return !onlyDots;
}

} // namespace platform
