/*
 * Decides whether text from the settings window fits its setting, and maps resolutions to scale
 * factors. The functions keep no changing state and turn the number parser's RuntimeError into a
 * refusal, so a caller can test input before it touches a setting.
 */
#include "config/pref_rules.h"

#include "platform/file_names.h"
#include "platform/value_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pref_rules {

namespace {

bool allDigits(QStringView text)
{
    for (QChar c : text) {
        // Compares with ASCII digits, as QChar::isDigit would also take digits of other scripts.
        // Empty text passes, so callers check the length themselves.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

bool isShutdownTime(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.size() != 4 || !allDigits(text))
        return false;
    const int hours = text.left(2).toInt();
    const int minutes = text.right(2).toInt();
    // "2359" splits into 23 and 59 and passes; "2400" fails on the hours.
    return hours <= 23 && minutes <= 59;
}

bool isPhoneCode(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("0") || (text.size() == 7 && allDigits(text));
}

QString phoneCodeText(int32_t code)
{
    if (code == 0)
        return QStringLiteral("0");
    // A code of 123 becomes 0000123.
    return QStringLiteral("%1").arg(code, 7, 10, QLatin1Char('0'));
}

bool leadingNumberFits(const QString &text, NumberType type)
{
    double value = 0;
    try {
        value = platform::leadingNumber(text);
    } catch (const platform::RuntimeError &) {
        return false;
    }
    if (!std::isfinite(value))
        return false;
    if (type == NumberType::F64)
        return true;
    // The rounded value is what gets compared: for U8, 255.4 fits as 255, while 255.6 becomes 256
    // and is refused.
    const double whole = platform::roundHalfEven(value);
    switch (type) {
    case NumberType::I16:
        return whole >= std::numeric_limits<int16_t>::min()
            && whole <= std::numeric_limits<int16_t>::max();
    case NumberType::I32:
        return whole >= std::numeric_limits<int32_t>::min()
            && whole <= std::numeric_limits<int32_t>::max();
    case NumberType::U8:
        return whole >= 0 && whole <= 255;
    case NumberType::F64:
        break;
    }
    return true;
}

bool isRefreshRate(const QString &text)
{
    try {
        const double value = platform::textToNumber(text);
        return value == std::floor(value) && value >= std::numeric_limits<int16_t>::min()
            && value <= std::numeric_limits<int16_t>::max();
    } catch (const platform::RuntimeError &) {
        return false;
    }
}

bool isDriveLetter(const QString &text)
{
    return text.isEmpty()
        || (text.size() == 1 && text[0].toUpper() >= u'A' && text[0].toUpper() <= u'Z');
}

const std::array<ResolutionOption, 3> &resolutionOptions(bool hd)
{
    // The scales are relative to 800 by 600: 1024 / 800 and 768 / 600 both give 1.28, and 720 by
    // 576 gives 0.9 and 0.96.
    static const std::array<ResolutionOption, 3> standard { {
        { 800, 1.0, 1.0 },
        { 1024, 1.28, 1.28 },
        { 720, 0.9, 0.96 },
    } };
    static const std::array<ResolutionOption, 3> highDefinition { {
        { 1280, 1.6, 1.2 },
        { 1920, 2.4, 1.8 },
        { 720, 0.9, 0.96 },
    } };
    return hd ? highDefinition : standard;
}

std::optional<int> resolutionIndex(bool hd, int16_t resolution)
{
    const auto &options = resolutionOptions(hd);
    for (int i = 0; i < int(options.size()); ++i) {
        if (options[size_t(i)].resolution == resolution)
            return i;
    }
    return std::nullopt;
}

bool isBadSkinName(const QString &path)
{
    for (QChar c : path) {
        if (c.unicode() < 0x20)
            return true;
    }
    // The later separator counts. With neither present the cut is -1, so mid(0) takes the whole
    // path.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return !platform::isSafeFileName(path.mid(cut + 1));
}

} // namespace pref_rules
