/*
 * Packs and unpacks colours with red in the lowest byte, so 0x0000FF is pure red.
 */
#include "platform/units.h"

namespace platform {

QColor fromWinColor(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

uint32_t toWinColor(const QColor &color)
{
    return uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16);
}

} // namespace platform
