/*
 * Loads the channel-logo values from section General of chlogo.ini into the store and points
 * IniPath at the edition settings file. ReadLogoINI walks a table of keys, each with a pointer
 * into the store; readKey reads the text, fromText converts it to the pointed type, and the
 * ShowLogo values are also copied to LogoIsSet. An empty read changes nothing, and a default
 * replaces only a remaining 0. DataFolder and IniFileName must be set first.
 */
#include "core/logo_settings.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/store.h"
#include "platform/profile.h"
#include "platform/value_rules.h"

#include <type_traits>
#include <variant>
#include <vector>

namespace {

using Target = std::variant<int16_t *, int32_t *, uint8_t *, double *, QString *>;

struct LogoKey {
    LogoKey(const char *key, int buffer, Target value, double zeroDefault = 0, int logoIsSet = 0)
        : key(QString::fromLatin1(key)), buffer(buffer), value(value), zeroDefault(zeroDefault),
          logoIsSet(logoIsSet)
    {
    }

    QString key;
    int buffer;
    Target value;
    double zeroDefault; // replaces a value left at 0, when not 0 itself
    // 0 means no copy, which leaves element 0 of LogoIsSet unused.
    int logoIsSet;      // the LogoIsSet element that copies this value
};

// Every key in reading order: an overflow stops the load at the key where it happens.
std::vector<LogoKey> logoKeys(LogoValues &v)
{
    return {
        {"LiveOnlyLogo4", 4, &v.LiveOnlyLogo4},
        {"ShowLogo1", 4, &v.ShowLogo1, 0, 1},
        {"ShowLogo2", 4, &v.ShowLogo2, 0, 2},
        {"ShowLogo3", 4, &v.ShowLogo3, 0, 3},
        {"ShowLogo4", 4, &v.ShowLogo4, 0, 4},
        {"ShowLogo5", 4, &v.ShowLogo5, 0, 5},
        {"LogoTB1", 48, &v.LogoTB1},
        {"LogoTB2", 4, &v.LogoTB2},
        {"LogoTB3", 4, &v.LogoTB3},
        {"LogoTB4", 4, &v.LogoTB4},
        {"LogoHide1ForBreaks", 4, &v.LogoHide1ForBreaks},
        {"LogoHide2ForBreaks", 4, &v.LogoHide2ForBreaks},
        {"LogoHide3ForBreaks", 4, &v.LogoHide3ForBreaks},
        {"LogoHide4ForBreaks", 4, &v.LogoHide4ForBreaks},
        {"LogoHide5ForBreaks", 4, &v.LogoHide5ForBreaks},
        {"LogoTop1", 6, &v.LogoTop1},
        {"LogoTop2", 6, &v.LogoTop2},
        {"LogoTop3", 6, &v.LogoTop3},
        {"LogoTop4", 6, &v.LogoTop4},
        {"LogoTop5", 6, &v.LogoTop5},
        {"LogoLeft1", 6, &v.LogoLeft1},
        {"LogoLeft2", 6, &v.LogoLeft2},
        {"LogoLeft3", 6, &v.LogoLeft3},
        {"LogoLeft4", 6, &v.LogoLeft4},
        {"LogoLeft5", 6, &v.LogoLeft5},
        {"LogoText1", 48, &v.LogoText1},
        {"LogoText2", 48, &v.LogoText2},
        {"LogoText3", 48, &v.LogoText3},
        {"LogoText4", 48, &v.LogoText4},
        {"LogoName1", 248, &v.LogoName1},
        {"LogoName2", 248, &v.LogoName2},
        {"LogoName3", 248, &v.LogoName3},
        {"LogoName4", 248, &v.LogoName4},
        {"LogoName5", 248, &v.LogoName5},
        {"WMARKTRANS", 6, &v.WMARKTRANS, 50},
        {"LogoTrans1", 6, &v.LogoTrans1, 250},
        {"LogoTrans2", 6, &v.LogoTrans2, 250},
        {"LogoTrans3", 6, &v.LogoTrans3, 250},
        {"LogoTrans4", 6, &v.LogoTrans4, 250},
        {"SEETHRUCOLOR5", 6, &v.SEETHRUCOLOR5},
        {"LogoWD1", 6, &v.LogoWD1, 2500},
        {"LogoWD2", 6, &v.LogoWD2, 2500},
        {"LogoWD3", 6, &v.LogoWD3, 2500},
        {"LogoWD4", 6, &v.LogoWD4, 2500},
        {"LogoHT1", 6, &v.LogoHT1, 2500},
        {"LogoHT2", 6, &v.LogoHT2, 2500},
        {"LogoHT3", 6, &v.LogoHT3, 2500},
        {"LogoHT4", 6, &v.LogoHT4, 2500},
        {"LogoInterval1", 6, &v.LogoInterval1},
        {"LogoInterval2", 6, &v.LogoInterval2},
        {"LogoInterval3", 6, &v.LogoInterval3},
        {"LogoInterval4", 6, &v.LogoInterval4},
    };
}

// The last branch takes whatever type is not named before it, here uint8_t, so a new type in
// Target needs its own branch or it goes through toU8.
template <typename T>
T fromText(const QString &text)
{
    using namespace platform;
    if constexpr (std::is_same_v<T, QString>)
        return text;
    else if constexpr (std::is_same_v<T, double>)
        return keep15(leadingNumber(text));
    else if constexpr (std::is_same_v<T, int16_t>)
        return toI16(leadingNumber(text));
    else if constexpr (std::is_same_v<T, int32_t>)
        return toI32(leadingNumber(text));
    else
        return toU8(leadingNumber(text));
}

void readKey(const LogoKey &k, const platform::profile::Reader &file, LogoValues &values)
{
    QString raw = file.readString("General", k.key, QString(), k.buffer);
    std::visit(
        [&](auto *value) {
            using T = std::remove_pointer_t<decltype(value)>;
            if (!raw.isEmpty())
                *value = fromText<T>(TrimNulls(raw));
            if constexpr (!std::is_same_v<T, QString>) {
                // Also replaces a 0 that the file itself holds: LogoWD1=0 ends as 2500, while a
                // missing key over a stored 400 leaves 400. The cast is unchecked, so a default
                // must fit its type; 250 fits the uint8_t of LogoTrans1.
                if (k.zeroDefault != 0 && *value == 0)
                    *value = T(k.zeroDefault);
                // Runs even when the key was missing, so the copy follows the kept value. The
                // ShowLogo value is stored before this narrower conversion: 300 fits int16_t but
                // not uint8_t, so ShowLogo1 would hold 300 while LogoIsSet[1] kept its earlier
                // value and the load stopped.
                if (k.logoIsSet != 0)
                    values.LogoIsSet[k.logoIsSet] = platform::toU8(*value);
            }
        },
        k.value);
}

} // namespace

void ReadLogoINI()
{
    SettingsStore &s = store();
    const platform::profile::Reader file(s.DataFolder + "\\chlogo.ini");
    // Set before the try block, so an overflow in a key cannot leave IniPath on another file. The
    // reader above was given its own path and does not depend on it.
    s.IniPath = s.DataFolder + "\\" + s.IniFileName;
    try {
        for (const LogoKey &k : logoKeys(s))
            readKey(k, file, s);
    } catch (const platform::RuntimeError &e) {
        ShowMsg("Unknown error RLINI " + QString::number(e.number()));
    }
}
