#pragma once

#include "core/settings_values.h"
#include "platform/value_rules.h"

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

// Fills the settings store once at start-up: the keys of the edition settings file, the first
// time of the running playlist, the poll counters, the resume point, the category folders and
// the logo settings. Failures are reported by message; the function always returns.
void Readini();

namespace settings_loader {

enum class ValueType { I16, I32, U8, F64, Text };

enum class Reading {
    Text,
    Number,      // the leading-number rule on the whole value
    NumberFirst, // the same on the first k characters only
    StraightU8,  // the whole text must be a number (no leading-number rule)
};

enum class DefaultRule {
    None,
    If0,
    IfBelow1,
    IfEmpty,
    IfEmptyOrFont,
    Unless4Characters, // anything but exactly 4 characters becomes empty
    OutWidthBound,     // below 1 or above OutWidth becomes OutWidth
    OutHeightBound,
    BarSkinPath,       // empty: the default skin under the data folder, existing or not
    BreakingNewsSkin,  // empty: the data folder's skin, when that file exists
};

// What a key sets beyond its own value, right after its default rule.
enum class Then {
    Nothing,
    CopyToScrollTopSetting,
    MagicBarTopSwitch, // a top of 0 switches ShowMagicBars off
    SonvelForcesTimeBased,
    DisplayUnitEditions,
};

// Which file and which step of the load a key belongs to.
enum class Stage {
    EditionKeys,      // before the running playlist's first item
    EditionKeysAfter, // right after it
    PollCounters,     // Poll.ini in the data folder
    EditionKeysLast,  // before the resume point
};

using ValuePointer = std::variant<int16_t *, int32_t *, uint8_t *, double *, QString *>;

struct KeyDescriptor {
    const char *key; // as asked, blanks included
    int buffer;      // at most buffer - 1 characters arrive
    ValueType type;
    Reading reading;
    int first;       // k of Reading::NumberFirst
    DefaultRule rule;
    double defaultNumber;
    const char *defaultText;
    ValuePointer value;
    Then then;
    Stage stage;
};

// Every key of the settings tables in the order of loading, pointing into values.
std::vector<KeyDescriptor> keyTable(SettingsValues &values);

// What a decimal key holds when its number is too large: the load skips the store of such a
// number, so the key's default rule looks at 0 (SCROLLTOP 450, SCALATOP 500, a magic bar top 0).
double outOfRangeValue(double SettingsValues::*key);

// A decimal key's value as the whole number a session places something by: place(value)
// rounded, or, when that does not fit 32 bits, place(outOfRangeValue(key)): a value that reads
// fine as a double can still be too large for where it goes.
template <typename Place>
int32_t wholeSetting(double value, double SettingsValues::*key, Place place)
{
    const double placed = place(value);
    const double r = platform::roundHalfEven(placed);
    // Written so that NaN fails the check too.
    if (r >= double(INT32_MIN) && r <= double(INT32_MAX))
        return int32_t(r);
    return platform::toI32(place(outOfRangeValue(key)));
}

inline int32_t wholeSetting(double value, double SettingsValues::*key)
{
    return wholeSetting(value, key, [](double v) { return v; });
}

} // namespace settings_loader
