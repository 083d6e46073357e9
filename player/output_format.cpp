/*
 * Works out the output's frame size and frame times and recognises the card by name; a size with
 * either side zero or less counts as unset.
 */
#include "player/output_format.h"

#include "player/process_values.h"

#include <array>
#include <cmath>
#include <utility>

namespace pexorin {

QSize outputFrameSizeFor(int32_t frameSize, QSize inForce)
{
    // 0 is a listed value, so it gives 720x576 even when another size is in force.
    static constexpr std::array<std::pair<int32_t, QSize>, 5> table { {
        { 0, { 720, 576 } },
        { 360, { 360, 288 } },
        { 720, { 720, 576 } },
        { 1280, { 1280, 720 } },
        { 1920, { 1920, 1080 } },
    } };
    for (const auto &[value, size] : table) {
        if (value == frameSize)
            return size;
    }
    return inForce.isEmpty() ? DefaultOutputFrameSize : inForce;
}

QSize outputFrameSizeInForce()
{
    const ProcessValues &pv = processValues();
    const QSize size(pv.OutputFrameWidth.load(), pv.OutputFrameHeight.load());
    return size.isEmpty() ? DefaultOutputFrameSize : size;
}

int64_t frameTime100ns(int64_t n, double rate)
{
    // Only the product is truncated, so rounding never adds up: at 30 fps frame 100 starts at
    // 33333333, not 100 * 333333.
    const long double period = 10000000.0L / static_cast<long double>(rate);
    return static_cast<int64_t>(std::trunc(static_cast<long double>(n) * period));
}

bool isDeckLinkDeviceName(const QString &friendlyName)
{
    return friendlyName.left(8).compare(QLatin1String("Decklink"), Qt::CaseInsensitive) == 0;
}

} // namespace pexorin
