#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The settings window's rules that need no window: what Save accepts and the resolution table.
namespace pref_rules {

// Empty, or four characters: hours 00-23 then minutes 00-59.
bool isShutdownTime(const QString &text);

// Empty, "0" (no code) or exactly seven digits.
bool isPhoneCode(const QString &text);
// The code as the box shows it: "0" for none, else seven digits, so a leading 0 survives.
QString phoneCodeText(int32_t code);

enum class NumberType { I16, I32, U8, F64 };
// Whether the text's leading number, rounded as its setting takes it, fits the setting's type.
bool leadingNumberFits(const QString &text, NumberType type);
// The refresh rate: the whole text a whole number that fits a 16-bit setting.
bool isRefreshRate(const QString &text);
// Empty, or one letter A-Z.
bool isDriveLetter(const QString &text);

struct ResolutionOption {
    int16_t resolution;
    double scaleX;
    double scaleY;
};
// Options 0 to 2 of the resolution choice; hd for the editions with the HD layout.
const std::array<ResolutionOption, 3> &resolutionOptions(bool hd);
// The option that shows resolution, or nothing when the edition has none for it.
std::optional<int> resolutionIndex(bool hd, int16_t resolution);

// A skin path whose file name the file-name check refuses (empty name, dots only, a control
// character).
bool isBadSkinName(const QString &path);

} // namespace pref_rules
