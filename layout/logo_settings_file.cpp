/*
 * Writes the settings of the five logo slots to chlogo.ini and into the running settings together,
 * and keeps a logo's height and width in a small file beside it. SaveLogoSettings first refuses a
 * shown slot without a file, then points the store's IniPath at chlogo.ini, which is where
 * KeyWriter looks on each write. Numbers the start-up reader could not take are replaced before
 * they are written, so that one of them does not keep later keys from loading. The first failed
 * write ends both the writing and the change of settings.
 */
#include "layout/logo_settings_file.h"

#include "core/dialogs.h"
#include "core/store.h"
#include "layout/key_writer.h"
#include "platform/profile.h"
#include "platform/value_rules.h"

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

namespace {

using platform::leadingNumber;
using platform::roundHalfEven;

// Opacities too large to hold are past every range, so they are corrected as such.
double heldNumber(QStringView text)
{
    return platform::leadingNumberOrInfinity(text);
}

// The number ReadLogoINI takes from a value of this text: it keeps bufferChars characters of the
// trimmed text.
double loaderNumber(const QString &text, int bufferChars)
{
    return roundHalfEven(heldNumber(platform::trimBlanks(text).left(bufferChars)));
}

bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

// A logo layer's opacity: 1 to 255, or it becomes 255. The loader reads 5 characters as a byte.
QString logoOpacity(const QString &text)
{
    const double value = roundHalfEven(heldNumber(text));
    // The text is judged twice, in full and as the loader will cut it, and returned as typed when
    // both pass: "127.5" rounds to the even 128 and stays, while "300" and "0" become 255.
    if (within(value, 1, 255) && within(loaderNumber(text, 5), 0, 255))
        return text;
    return QStringLiteral("255");
}

// The watermark's opacity: 0 becomes 100, any other as typed, unless the loader could not hold
// it as a 16-bit number, which would stop the start-up's reading of chlogo.ini.
QString watermarkOpacity(const QString &text)
{
    const double value = heldNumber(text);
    const bool fits = within(roundHalfEven(value), -32768, 32767)
        && within(loaderNumber(text, 5), -32768, 32767);
    // The zero test is on the unrounded number, so "0.4" stays although it rounds to 0, while
    // "40000" is past 32767 and becomes 100.
    if (value == 0 || !fits)
        return QStringLiteral("100");
    return text;
}

// Text that is no number, or a number too large, gives 0: the save goes on.
template <typename T> T wholeOrZero(const QString &text)
{
    const double value = roundHalfEven(platform::leadingNumberOrZero(text));
    // The range is tested before the cast, because converting a double that T cannot hold is
    // undefined: 3000000000 as int32_t gives 0, and 2.5 gives 2.
    if (!within(
            value, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max())))
        return 0;
    return T(value);
}

// Whether the start-up reader takes the text (its first 5 characters): a number too large for
// the value stops it, and every logo key after that one would go unread.
template <typename T> bool readable(const QString &text)
{
    try {
        const double value = leadingNumber(QStringView(text).left(5));
        // The result is dropped: toI32 is called for the error it raises. For a double,
        // leadingNumber alone decides.
        if constexpr (std::is_same_v<T, int32_t>)
            platform::toI32(value);
        return true;
    } catch (const platform::RuntimeError &) {
        return false;
    }
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

float positionProduct(double previewPixels)
{
    return float(previewPixels * 10);
}

} // namespace

QString logoPositionText(double previewPixels)
{
    const float product = positionProduct(previewPixels);
    // Zero has no logarithm and an infinite product no digit count, so both leave before the next
    // line.
    if (product == 0 || !std::isfinite(product))
        return QStringLiteral("0");
    // Counts the digits before the point, to give seven significant digits in all: 33.33 preview
    // pixels make 333.3, which has 3, so 4 decimals give "333.3000" and the trimming leaves
    // "333.3".
    const int before = int(std::floor(std::log10(std::fabs(double(product))))) + 1;
    QString text = QString::number(double(product), 'f', std::max(0, 7 - before));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Returns Refused with nothing changed, Failed when a key could not be written, with the keys
// before it kept, and otherwise a default result. The opacity texts in the model are replaced by
// their corrected form.
LogoSaveResult SaveLogoSettings(LogoSettingsModel &model)
{
    for (int i = 0; i < 5; ++i) {
        const LogoSlotControls &slot = model.controls[size_t(i)];
        if (slot.show && slot.fileName.isEmpty()) {
            const QString message = QStringLiteral("Please select Logo ") + QString::number(i + 1);
            ShowMsg(message);
            return { LogoSaveResult::Refused, message };
        }
    }

    SettingsStore &s = store();
    // Rebuilt from folder and name, not copied from IniPath, so the path set on leaving does not
    // depend on what IniPath held before.
    const QString editionFile = s.DataFolder + QStringLiteral("\\") + s.IniFileName;
    s.IniPath = s.DataFolder + QStringLiteral("\\chlogo.ini");
    // Back on the edition file whatever happens, so no later writer lands in the logo file.
    const struct Restore {
        SettingsStore &s;
        QString path;
        ~Restore() { s.IniPath = path; }
    } restore { s, editionFile };
    KeyWriter keys;
    // Each key is written, then its settings value set, so a failure leaves the values of the
    // keys before it in force.
    const auto put
        = [&](const QString &key, const QString &text, const std::function<void()> &set) {
              if (keys.put(key, text))
                  set();
          };
    const auto putFlag = [&](const QString &key, bool on, int16_t &value) {
        put(key, flag(on), [&] { value = on ? 1 : 0; });
    };
    const auto putText = [&](const QString &key, const QString &text, QString &value) {
        put(key, text, [&] { value = text; });
    };
    const auto putSize = [&](const QString &key, const QString &typed, int32_t &value) {
        // A size the reader would stop at goes out as 0, and the setting is then taken from that
        // same text.
        const QString text = readable<int32_t>(typed) ? typed : QStringLiteral("0");
        put(key, text, [&] { value = wholeOrZero<int32_t>(text); });
    };
    const auto putPosition = [&](const QString &key, double previewPixels, int32_t &value) {
        // The setting comes from the text written, rounded to a whole number: "333.3" goes to the
        // file and 333 to the value.
        put(key, logoPositionText(previewPixels),
            [&] { value = wholeOrZero<int32_t>(logoPositionText(previewPixels)); });
    };
    const auto n = [](const char *name, int slot) { return QString::fromLatin1(name).arg(slot); };

    // The tables below give the numbered fields an index, slot i + 1 at i. Those with four entries
    // belong to the logos alone, so index 4 must not reach them.
    LogoValues &v = s;
    int16_t *const showLogo[]
        = { &v.ShowLogo1, &v.ShowLogo2, &v.ShowLogo3, &v.ShowLogo4, &v.ShowLogo5 };
    int16_t *const timeBased[] = { &v.LogoTB1, &v.LogoTB2, &v.LogoTB3, &v.LogoTB4 };
    QString *const names[]
        = { &v.LogoName1, &v.LogoName2, &v.LogoName3, &v.LogoName4, &v.LogoName5 };
    int32_t *const heights[] = { &v.LogoHT1, &v.LogoHT2, &v.LogoHT3, &v.LogoHT4, &v.LogoHT5 };
    int32_t *const widths[] = { &v.LogoWD1, &v.LogoWD2, &v.LogoWD3, &v.LogoWD4, &v.LogoWD5 };
    int16_t *const hides[] = { &v.LogoHide1ForBreaks, &v.LogoHide2ForBreaks, &v.LogoHide3ForBreaks,
        &v.LogoHide4ForBreaks, &v.LogoHide5ForBreaks };
    int32_t *const tops[] = { &v.LogoTop1, &v.LogoTop2, &v.LogoTop3, &v.LogoTop4, &v.LogoTop5 };
    int32_t *const lefts[]
        = { &v.LogoLeft1, &v.LogoLeft2, &v.LogoLeft3, &v.LogoLeft4, &v.LogoLeft5 };
    double *const intervals[]
        = { &v.LogoInterval1, &v.LogoInterval2, &v.LogoInterval3, &v.LogoInterval4 };
    uint8_t *const opacities[] = { &v.LogoTrans1, &v.LogoTrans2, &v.LogoTrans3, &v.LogoTrans4 };
    QString *const texts[] = { &v.LogoText1, &v.LogoText2, &v.LogoText3, &v.LogoText4 };

    putFlag(QStringLiteral("LiveOnlyLogo4"), model.liveOnly, v.LiveOnlyLogo4);
    for (int i = 0; i < 5; ++i) {
        const bool on = model.controls[size_t(i)].show;
        put(n("ShowLogo%1", i + 1), flag(on), [&, i, on] {
            *showLogo[i] = on ? 1 : 0;
            // Indexed by the slot number itself, unlike the tables: slot 1 is element 1.
            v.LogoIsSet[size_t(i + 1)] = on ? 1 : 0;
        });
    }
    for (int i = 0; i < 5; ++i) {
        const LogoSlotControls &slot = model.controls[size_t(i)];
        const int slotNo = i + 1;
        if (i < 4)
            putFlag(n("LogoTB%1", slotNo), slot.timeBased, *timeBased[i]);
        putText(n("LogoName%1", slotNo), slot.fileName, *names[i]);
        putSize(n("LogoHT%1", slotNo), slot.height, *heights[i]);
        putSize(n("LogoWD%1", slotNo), slot.width, *widths[i]);
        putFlag(n("LogoHide%1ForBreaks", slotNo), slot.hideForAds, *hides[i]);
        putPosition(n("LogoTop%1", slotNo), slot.blockTop, *tops[i]);
        putPosition(n("LogoLeft%1", slotNo), slot.blockLeft, *lefts[i]);
        if (i < 4) {
            const QString interval
                = readable<double>(slot.interval) ? slot.interval : QStringLiteral("0");
            // The interval keeps its fraction, where sizes and positions are rounded.
            put(n("LogoInterval%1", slotNo), interval,
                [&, i] { *intervals[i] = platform::keep15(platform::leadingNumberOrZero(interval)); });
        } else {
            // The watermark's hide switch goes out twice; the file keeps one line.
            putFlag(QStringLiteral("LogoHide5ForBreaks"), slot.hideForAds, v.LogoHide5ForBreaks);
        }
    }
    for (int i = 0; i < 4; ++i) {
        // A reference into the model, so the caller's text is corrected too.
        QString &opacity = model.controls[size_t(i)].opacity;
        // After this the number rounds to 1 to 255, so the cast to uint8_t below cannot wrap.
        opacity = logoOpacity(opacity);
        put(n("LogoTrans%1", i + 1), opacity,
            [&, i] { *opacities[i] = uint8_t(roundHalfEven(leadingNumber(opacity))); });
    }
    QString &watermark = model.controls[4].opacity;
    watermark = watermarkOpacity(watermark);
    put(QStringLiteral("WMARKTRANS"), watermark,
        [&] { v.WMARKTRANS = int16_t(roundHalfEven(leadingNumber(watermark))); });
    put(QStringLiteral("SEETHRUCOLOR5"), flag(model.seeThroughWhite),
        [&] { v.SEETHRUCOLOR5 = model.seeThroughWhite ? 1 : 0; });
    for (int i = 0; i < 4; ++i)
        putText(n("LogoText%1", i + 1), model.controls[size_t(i)].text, *texts[i]);

    // Once one write fails the rest are skipped, so a single message at the end is enough.
    if (keys.failed()) {
        ShowMsg(keys.failureMessage());
        return { LogoSaveResult::Failed, keys.failureMessage() };
    }
    return {};
}

namespace LogoSizeFile {

// The ending is added to the whole name: logo.swf gives logo.swf.set.
QString pathOf(const QString &logoFile)
{
    return logoFile + QStringLiteral(".set");
}

Sizes read(const QString &logoFile)
{
    const platform::profile::Reader file(pathOf(logoFile));
    Sizes sizes;
    const QString general = QStringLiteral("General");
    const QString height = file.readString(general, QStringLiteral("Height"), QString(), 8);
    const QString width = file.readString(general, QStringLiteral("Width"), QString(), 8);
    // An empty answer leaves the default in Sizes as it is, for height and width separately.
    if (!height.isEmpty())
        sizes.height = height;
    if (!width.isEmpty())
        sizes.width = width;
    return sizes;
}

bool write(const QString &logoFile, const QString &height, const QString &width)
{
    const QString path = pathOf(logoFile);
    const QString general = QStringLiteral("General");
    // The width is not tried when the height fails; false can also mean that the height was
    // written and the width was not.
    return platform::profile::writeString(path, general, QStringLiteral("Height"), height)
        && platform::profile::writeString(path, general, QStringLiteral("Width"), width);
}

} // namespace LogoSizeFile
