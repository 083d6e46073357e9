/*
 * Fills the program's settings store from its settings files. One table gives each key its file
 * stage, its reading, its default rule and a follow-up step, and holds a pointer to the value it
 * fills. Readini() walks that table stage by stage and, between stages, reads the first item of
 * the running playlist, then the resume point and the category folders. Order matters, because an
 * early key decides whether the playlist is opened, and a missing data drive changes the data
 * folder that later paths are built from. Errors travel as RuntimeError: some are dealt with where
 * they arise, the rest end the load with a message.
 */
#include "core/settings_loader.h"

#include "core/bookkeeping_writer.h"
#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/logo_settings.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/record_file.h"
#include "platform/value_rules.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace settings_loader {

namespace {

// How the text of a key becomes a value. first counts the characters used by NumberFirst and stays
// 0 for the other readings.
struct Read {
    Reading reading;
    int first = 0;
};

constexpr Read text{Reading::Text};
constexpr Read number{Reading::Number};
constexpr Read straightU8{Reading::StraightU8};
// Just the first k characters take part in the number: with first(1) a text of "12" is read as 1.
constexpr Read first(int k)
{
    return {Reading::NumberFirst, k};
}

// A default rule with the operands it needs. number serves the rules that put in a number, text
// those that put in a text; the bound and skin rules take theirs from the store when they run.
struct Rule {
    DefaultRule rule = DefaultRule::None;
    double number = 0;
    const char *text = "";
};

constexpr Rule none{};
// Zero stands for "not set" here, so a key with this rule cannot hold 0. Negative numbers pass
// unchanged, unlike with below1.
constexpr Rule if0(double value)
{
    return {DefaultRule::If0, value};
}
constexpr Rule below1(double value)
{
    return {DefaultRule::IfBelow1, value};
}
constexpr Rule ifEmpty(const char *value)
{
    return {DefaultRule::IfEmpty, 0, value};
}
// As ifEmpty, but the literal text "Font" also counts as no font chosen.
constexpr Rule emptyOrFont(const char *value)
{
    return {DefaultRule::IfEmptyOrFont, 0, value};
}
constexpr Rule unless4{DefaultRule::Unless4Characters};
constexpr Rule outWidth{DefaultRule::OutWidthBound};
constexpr Rule outHeight{DefaultRule::OutHeightBound};
constexpr Rule barSkin{DefaultRule::BarSkinPath};
constexpr Rule breakingNewsSkin{DefaultRule::BreakingNewsSkin};

// Derives the descriptor's type from the field itself, so that a row cannot disagree with the
// field it fills. Whatever is not one of the four number types answers Text.
template <typename T>
constexpr ValueType typeOf()
{
    if constexpr (std::is_same_v<T, int16_t>)
        return ValueType::I16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return ValueType::I32;
    else if constexpr (std::is_same_v<T, uint8_t>)
        return ValueType::U8;
    else if constexpr (std::is_same_v<T, double>)
        return ValueType::F64;
    else
        return ValueType::Text;
}

// Builds one row of the table. Pair number rules with number fields and text rules with text
// fields: a number rule on a text field does nothing, and a text rule on a number field makes
// textOf() throw.
template <typename T>
KeyDescriptor row(const char *key, int buffer, T *value, Read read, Rule rule = none,
                  Then then = Then::Nothing)
{
    // The stage given here is a placeholder; append() overwrites it with the stage of its group.
    return {key, buffer, typeOf<T>(), read.reading, read.first, rule.rule, rule.number,
            rule.text, value, then, Stage::EditionKeys};
}

void append(std::vector<KeyDescriptor> &table, Stage stage,
            std::initializer_list<KeyDescriptor> rows)
{
    // Taken by value because the elements of an initializer_list are const and the stage has to be
    // set.
    for (KeyDescriptor d : rows) {
        d.stage = stage;
        table.push_back(d);
    }
}

} // namespace

// The rows point into v, so v must outlive the table. Rows of one stage are read in the order they
// stand here, and some follow-up steps change a value read by an earlier row, so moving a row can
// change the result: the MagicBar tops must stay after ShowMagicBars, or reading that key would
// undo the switch-off.
std::vector<KeyDescriptor> keyTable(SettingsValues &v)
{
    std::vector<KeyDescriptor> t;
    // A capacity hint; the table may grow past it.
    t.reserve(220);
    // Read first because TimeBasedPlayout is among these keys, and Readini() needs it before it
    // decides whether to open the running playlist.
    append(t, Stage::EditionKeys, {
        row("SCROLLTOP", 8, &v.SCROLLTOP, number, if0(450), Then::CopyToScrollTopSetting),
        row("swf640", 8, &v.swf640, number),
        row("SWFBANNERWIDTH", 8, &v.SWFBANNERWIDTH, number, below1(720)),
        row("SWFBANNEHEIGHT", 8, &v.SWFBANNEHEIGHT, number, below1(100)),
        row("VinfoGap", 8, &v.VinfoGap, number),
        row("BackInSecsMargin", 8, &v.BackInSecsMargin, number),
        row("NowTextSize", 8, &v.NowTextSize, number, if0(12)),
        row("NowTextItalics", 8, &v.NowTextItalics, number),
        row("NowNextFont", 256, &v.NowNextFont, text, ifEmpty("Arial")),
        row("NowNextMarginTop", 8, &v.NowNextMarginTop, number),
        row("NowNextMarginLeft", 8, &v.NowNextMarginLeft, number),
        row("NowTextIn", 8, &v.NowTextIn, number),
        row("NowTextOut", 8, &v.NowTextOut, number),
        row("NextTextIn", 8, &v.NextTextIn, number),
        row("NextTextOut", 8, &v.NextTextOut, number),
        row("BackinMarginTop", 8, &v.BackinMarginTop, number),
        row("OnlyNowLeft", 8, &v.OnlyNowLeft, number),
        row("OnlyNowTop", 8, &v.OnlyNowTop, number),
        row("BackinMarginLeft", 8, &v.BackinMarginLeft, number),
        row("BackinTextIn", 8, &v.BackinTextIn, number),
        row("BackinTextOut", 8, &v.BackinTextOut, number),
        row("SCALATOP", 8, &v.SCALATOP, number, if0(500)),
        row("JOVAKID", 12, &v.JOVAKID, text),
        row("DebugVersion", 4, &v.DebugVersion, number),
        row("BannerAdFileName", 48, &v.BannerAdFileName, text),
        row("VVTOP", 8, &v.VVTOP, number),
        row("VVLEFT", 8, &v.VVLEFT, number),
        row("VVWIDTH", 8, &v.VVWIDTH, number, below1(600)),
        row("VVHEIGHT", 8, &v.VVHEIGHT, number, below1(450)),
        row("VATOP", 8, &v.VATOP, number),
        row("VALEFT", 8, &v.VALEFT, number),
        row("VAWIDTH", 8, &v.VAWIDTH, number, below1(200)),
        row("VAHEIGHT", 8, &v.VAHEIGHT, number, below1(450)),
        row("CompressInterval", 8, &v.CompressInterval, number),
        row("CompressDuration", 8, &v.CompressDuration, number, if0(5)),
        row("RunVertForFillers", 8, &v.RunVertForFillers, number),
        row("NEWSLINEBOXTOP", 8, &v.NEWSLINEBOXTOP, number),
        row("NEWSLINEBOXLEFT", 8, &v.NEWSLINEBOXLEFT, number),
        row("BNEWSTOP", 8, &v.BNEWSTOP, number),
        row("BNEWSLEFT", 8, &v.BNEWSLEFT, number),
        row("WEATHERTOP", 8, &v.WEATHERTOP, number),
        row("WEATHERLEFT", 8, &v.WEATHERLEFT, number),
        row("WeatherAlpha", 8, &v.WeatherAlpha, number, if0(255)),
        // Asked with a trailing blank; the writer spells it without one.
        row("WeatherOnStartup ", 8, &v.WeatherOnStartup, first(1)),
        row("CAPTIONTOP", 8, &v.CAPTIONTOP, number),
        row("CAPTIONLEFT", 8, &v.CAPTIONLEFT, number),
        row("ShowMagicBars", 8, &v.ShowMagicBars, first(1)),
        row("KeepAspectRatio", 8, &v.KeepAspectRatio, first(1)),
        row("RenderSoundCard", 8, &v.RenderSoundCard, first(1)),
        row("MagicBar1Top", 8, &v.MagicBar1Top, number, none, Then::MagicBarTopSwitch),
        row("MagicBar2Top", 8, &v.MagicBar2Top, number, none, Then::MagicBarTopSwitch),
        row("RefreshScrolls", 8, &v.RefreshScrolls, first(1)),
        row("MsgFont1", 62, &v.MsgFont[1], text),
        row("MsgFont2", 62, &v.MsgFont[2], text),
        row("MsgCol1", 62, &v.MsgCol1, text, ifEmpty("0")),
        row("MsgCol2", 62, &v.MsgCol2, text, ifEmpty("0")),
        row("MsgbgCol1", 62, &v.MsgbgCol1, text, ifEmpty("0")),
        row("MsgbgCol2", 62, &v.MsgbgCol2, text, ifEmpty("0")),
        row("MsgbgCol3", 62, &v.MsgbgCol3, text, ifEmpty("0")),
        row("MsgbgCol4", 62, &v.MsgbgCol4, text, ifEmpty("0")),
        row("MsgbgColto1", 62, &v.MsgbgColto1, text, ifEmpty("0")),
        row("MsgbgColto2", 62, &v.MsgbgColto2, text, ifEmpty("0")),
        row("MsgbgColto3", 62, &v.MsgbgColto3, text, ifEmpty("0")),
        row("MsgbgColto4", 62, &v.MsgbgColto4, text, ifEmpty("0")),
        row("RSSSite1", 200, &v.RSSSite1, text),
        row("RSSSite2", 200, &v.RSSSite2, text),
        row("RSSSite3", 200, &v.RSSSite3, text),
        row("RSSSite4", 200, &v.RSSSite4, text),
        row("Emline1Show", 8, &v.Emline1Show, first(1)),
        row("Emline2Show", 8, &v.Emline2Show, first(1)),
        row("RTFNEWSCOLOR1", 62, &v.RTFNEWSCOLOR1, text, ifEmpty("0")),
        row("RTFNEWSCOLOR2", 62, &v.RTFNEWSCOLOR2, text, ifEmpty("0")),
        row("RTFNEWSCOLOR3", 62, &v.RTFNEWSCOLOR3, text, ifEmpty("0")),
        row("RTFNEWSCOLOR4", 62, &v.RTFNEWSCOLOR4, text, ifEmpty("0")),
        row("ENDPOINTRTF1", 62, &v.ENDPOINTRTF1, text, ifEmpty("0")),
        row("ENDPOINTRTF2", 62, &v.ENDPOINTRTF2, text, ifEmpty("0")),
        row("ENDPOINTRTF3", 62, &v.ENDPOINTRTF3, text, ifEmpty("0")),
        row("ENDPOINTRTF4", 62, &v.ENDPOINTRTF4, text, ifEmpty("0")),
        row("InfoLine1Top", 8, &v.InfoLine1Top, first(5)),
        row("InfoLine2Top", 8, &v.InfoLine2Top, first(5)),
        row("InfoLine3Top", 8, &v.InfoLine3Top, first(5)),
        row("InfoLine4Top", 8, &v.InfoLine4Top, first(5)),
        row("InfoLine1show", 8, &v.InfoLine1show, first(1)),
        row("InfoLine2show", 8, &v.InfoLine2show, first(1)),
        row("InfoLine3show", 8, &v.InfoLine3show, first(1)),
        row("InfoLine4show", 8, &v.InfoLine4show, first(1)),
        row("InfoLine1Height", 8, &v.InfoLine1Height, first(4)),
        row("InfoLine2Height", 8, &v.InfoLine2Height, first(4)),
        row("InfoLine3Height", 8, &v.InfoLine3Height, first(4)),
        row("InfoLine4Height", 8, &v.InfoLine4Height, first(4)),
        row("InfoLine1Speed", 8, &v.InfoLine1Speed, first(4)),
        row("InfoLine2Speed", 8, &v.InfoLine2Speed, first(4)),
        row("InfoLine3Speed", 8, &v.InfoLine3Speed, first(4)),
        row("InfoLine4Speed", 8, &v.InfoLine4Speed, first(4)),
        row("InfoLine1Trans", 8, &v.InfoLine1Trans, first(4), if0(255)),
        row("InfoLine2Trans", 8, &v.InfoLine2Trans, first(4), if0(255)),
        row("InfoLine3Trans", 8, &v.InfoLine3Trans, first(4), if0(255)),
        row("InfoLine4Trans", 8, &v.InfoLine4Trans, first(4), if0(255)),
        row("BnewsSWF", 120, &v.BnewsSWF, text, breakingNewsSkin),
        row("FLCBGCOLOR", 62, &v.FLCBGCOLOR, text, ifEmpty("0")),
        row("EmSpeed", 8, &v.EmSpeed, first(2), if0(50)),
        row("EmSpeed2", 8, &v.EmSpeed2, first(2), if0(50)),
        row("Sep1", 4, &v.Sep1, text, ifEmpty("*")),
        row("Sep2", 8, &v.Sep2, text, ifEmpty("*")),
        row("ShowNewsbar1", 8, &v.ShowNewsbar1, first(2)),
        row("ShowNewsbar2", 8, &v.ShowNewsbar2, first(2)),
        row("ShowNewsbar3", 8, &v.ShowNewsbar3, first(2)),
        row("ShowNewsbar4", 8, &v.ShowNewsbar4, first(2)),
        row("DNDTextInBNews", 8, &v.DNDTextInBNews, first(2)),
        row("DIRECTSTART", 8, &v.DIRECTSTART, first(1)),
        row("TimeBasedPlayout", 8, &v.TimeBasedPlayout, first(1), none,
            Then::SonvelForcesTimeBased),
        row("TBVerticalAds", 8, &v.TBVerticalAds, first(1)),
        row("EmergencySize1", 4, &v.EmergencySize[1], number),
        row("EmergencySize2", 4, &v.EmergencySize[2], number),
        row("BNFont", 40, &v.BNFont, text, emptyOrFont("Arial")),
        row("BNSize", 4, &v.BNSize, number, if0(20)),
        row("BNswfHeight", 5, &v.BNswfHeight, number, below1(45)),
        row("BNswfWidth", 5, &v.BNswfWidth, number, below1(645)),
        row("BNTextMarginTop", 5, &v.BNTextMarginTop, number, if0(85)),
        row("BNTextMarginLeft", 5, &v.BNTextMarginLeft, number, if0(50)),
        row("BNTextIn", 5, &v.BNTextIn, number),
        row("BNTextOut", 5, &v.BNTextOut, number),
        row("BnewsAutoStart", 5, &v.BnewsAutoStart, number),
        row("capFont", 40, &v.capFont, text, emptyOrFont("Arial")),
        row("capfontSize", 4, &v.capfontSize, number, if0(15)),
        row("AudioUnitNo", 8, &v.AudioUnitNo, first(1)),
        row("DisplayUnitNumber", 8, &v.DisplayUnitNumber, first(1), if0(1),
            Then::DisplayUnitEditions),
        row("CaptionScrollSpeed", 4, &v.CaptionScrollSpeed, number, if0(10)),
    });
    // Read after the playlist step, which may have moved DataFolder to the program folder. The
    // default of BarSkin is a path below DataFolder and so follows that move.
    append(t, Stage::EditionKeysAfter, {
        row("DecklinkVol", 8, &v.DecklinkVol, straightU8, if0(100)),
        row("ScrollFileForSession", 48, &v.ScrollFileForSession, text),
        row("BarSkin", 248, &v.BarSkin, text, barSkin),
        row("NowBGSkin", 248, &v.NowBGSkin, text),
        row("BackInPNGSkin", 248, &v.BackInPNGSkin, text),
    });
    // These two come from Poll.ini in the data folder, not from the edition file, which is why
    // they need a stage of their own.
    append(t, Stage::PollCounters, {
        row("Polly", 10, &v.PollYesCount, number),
        row("Polln", 10, &v.PollNoCount, number),
    });
    // The same edition file again, read once the poll counters are in.
    append(t, Stage::EditionKeysLast, {
        row("PollQn", 200, &v.PollQn, text),
        row("PollFontSize", 10, &v.PollFontSize, number),
        row("ShowPolls", 10, &v.ShowPolls, number),
        row("SecretPhoneCode", 10, &v.SecretPhoneCode, number),
        row("ShutPCTime", 5, &v.ShutPCTime, text, unless4),
        row("ShutSWTime", 5, &v.ShutSWTime, text, unless4),
        row("RefHz", 4, &v.RefHz, number, if0(50)),
        row("FLCOffSet", 8, &v.FLCOffSet, number),
        row("ShowCrawlers", 4, &v.ShowCrawlers, first(1)),
        row("LiveAfterPLEnds", 4, &v.LiveAfterPLEnds, first(1)),
        row("LoopPlaylist", 4, &v.LoopPlaylist, first(1)),
        row("ChromaOnVideo", 4, &v.ChromaOnVideo, first(1)),
        row("DoNotLogVexumo", 4, &v.DoNotLogVexumo, first(1)),
        row("AlwaysCalibrate", 4, &v.AlwaysCalibrate, first(1)),
        row("ShowTBOXonGraphic", 4, &v.ShowTBOXonGraphic, first(1)),
        row("RunTickerWithAnimation", 4, &v.RunTickerWithAnimation, first(1)),
        row("MakeBlackGraphicsTransparent", 4, &v.MakeBlackGraphicsTransparent, first(1)),
        row("HideFillerScrolls", 4, &v.HideFillerScrolls, first(1)),
        row("ShowMovieNameCont", 4, &v.ShowMovieNameCont, first(1)),
        row("ShowFillerNameCont", 4, &v.ShowFillerNameCont, first(1)),
        row("PicInPic", 4, &v.PicInPic, first(1)),
        row("DontLoopSWF", 4, &v.DontLoopSWF, first(1)),
        row("TimeBasedScrolls", 4, &v.TimeBasedScrolls, first(1)),
        row("MOVIETOP", 8, &v.MOVIETOP, number),
        row("MOVIELEFT", 8, &v.MOVIELEFT, number),
        row("MOVIEWIDTH", 8, &v.MOVIEWIDTH, number, outWidth),
        row("MOVIEHEIGHT", 8, &v.MOVIEHEIGHT, number, outHeight),
        row("WLIVETOP", 8, &v.WLIVETOP, number),
        row("WLIVELEFT", 8, &v.WLIVELEFT, number),
        row("WLIVEWIDTH", 8, &v.WLIVEWIDTH, number, below1(352)),
        row("WLIVEHEIGHT", 8, &v.WLIVEHEIGHT, number, below1(288)),
        row("SCORETOP", 8, &v.SCORETOP, number),
        row("SCORELEFT", 8, &v.SCORELEFT, number),
        row("ComingTOP", 8, &v.ComingTOP, number),
        row("ComingLEFT", 8, &v.ComingLEFT, number),
        row("NowBGTop", 8, &v.NowBGTop, number, if0(328)),
        row("NowBGLeft", 8, &v.NowBGLeft, number, if0(24)),
        row("BackinBGTop", 8, &v.BackinBGTop, number, if0(8)),
        row("BackinBGLeft", 8, &v.BackinBGLeft, number, if0(14)),
        row("PollBoxTop", 8, &v.PollBoxTop, number, if0(200)),
        row("PollBoxleft", 8, &v.PollBoxleft, number),
        row("CLOCKLEFT", 8, &v.CLOCKLEFT, number),
        row("CLOCKTOP", 8, &v.CLOCKTOP, number),
        row("ShowTimeBox", 8, &v.ShowTimeBox, first(1)),
        row("StationNumber", 32, &v.StationNumber, text),
        row("StationName", 256, &v.StationName, text),
        row("ReportServiceHost", 256, &v.ReportServiceHost, text),
        row("PollServiceHost", 256, &v.PollServiceHost, text),
        row("StreamServiceHost", 256, &v.StreamServiceHost, text),
        row("SupportServiceHost", 256, &v.SupportServiceHost, text),
        row("PhoneLine", 256, &v.PhoneLine, text),
        row("PollSMSNumber", 256, &v.PollSMSNumber, text),
        row("RSSRelayHost", 256, &v.RSSRelayHost, text),
        row("SignagePlayerPath", 256, &v.SignagePlayerPath, text),
    });
    return t;
}

} // namespace settings_loader

namespace {

using namespace settings_loader;
using platform::RuntimeError;

// The section that the key reads here use, in the edition file, in Poll.ini and in the program
// folder's file alike.
const QString kGeneral = QStringLiteral("General");
constexpr int kCategoryBuffer = 48;

// A number of the loader's text that does not fit its value.
void reportOverflow()
{
    // Tells the operator and returns, so each caller decides what the value becomes and whether
    // the load goes on.
    ShowMsg(QStringLiteral("Inifile variable error"));
}

QString editionIniPath(const SettingsStore &s)
{
    // Built from DataFolder as it stands at the call; a later fall-back does not change a path
    // already built.
    return s.DataFolder + u'\\' + s.IniFileName;
}

// Narrows a number to the field's own type. The conversion runs before the assignment, so when it
// throws the field keeps what it held. A text field matches no branch and is left alone.
template <typename T>
void storeWhole(T *target, double value)
{
    if constexpr (std::is_same_v<T, int16_t>)
        *target = platform::toI16(value);
    else if constexpr (std::is_same_v<T, int32_t>)
        *target = platform::toI32(value);
    else if constexpr (std::is_same_v<T, uint8_t>)
        *target = platform::toU8(value);
    else if constexpr (std::is_same_v<T, double>)
        *target = value;
}

// Step 2 of reading a key: the value's text, converted and stored. Throws RuntimeError.
void storeValue(const KeyDescriptor &d, QString raw)
{
    const QString value = TrimNulls(raw);
    // The type of the field picks the branch, so text fields take the trimmed text whatever the
    // row's reading says.
    std::visit(
        [&](auto *target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, QString>) {
                *target = value;
            } else if (d.reading == Reading::StraightU8) {
                // The whole text is converted directly to a byte, without the leading-number step
                // the other number readings go through.
                storeWhole(target, double(platform::textToU8(value)));
            } else {
                // The cut is made after the nulls are trimmed and before the conversion, so
                // characters past the limit cannot make the number overflow: under first(4)
                // "123456" is read as 1234.
                const QString digits = d.reading == Reading::NumberFirst ? value.left(d.first) : value;
                storeWhole(target, platform::leadingNumber(digits));
            }
        },
        d.value);
}

// Gives each number type as a double, so that one rule can serve them all; text answers 0.
double numberOf(const ValuePointer &value)
{
    return std::visit(
        [](auto *target) -> double {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, QString>)
                return 0;
            else
                return double(*target);
        },
        value);
}

// Goes through storeWhole(), so a default or a bound must fit the field's type just as a number
// from the file must.
void setNumber(const ValuePointer &value, double number)
{
    std::visit(
        [number](auto *target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (!std::is_same_v<T, QString>)
                storeWhole(target, number);
        },
        value);
}

// For text fields only: std::get throws std::bad_variant_access for a number field, and Readini()
// does not catch that.
QString &textOf(const ValuePointer &value)
{
    return *std::get<QString *>(value);
}

// Judges the value as it stands after the store step, wherever it came from. It reads the output
// size and the data folder from s, so both have to be set before a row with such a rule is read.
void applyDefault(const KeyDescriptor &d, SettingsStore &s)
{
    switch (d.rule) {
    case DefaultRule::None:
        break;
    case DefaultRule::If0:
        if (numberOf(d.value) == 0)
            setNumber(d.value, d.defaultNumber);
        break;
    case DefaultRule::IfBelow1:
        if (numberOf(d.value) < 1)
            setNumber(d.value, d.defaultNumber);
        break;
    case DefaultRule::IfEmpty:
        if (textOf(d.value).isEmpty())
            textOf(d.value) = QString::fromLatin1(d.defaultText);
        break;
    case DefaultRule::IfEmptyOrFont: {
        QString &t = textOf(d.value);
        if (t.isEmpty() || t == QLatin1String("Font"))
            t = QString::fromLatin1(d.defaultText);
        break;
    }
    // Keeps a time only at exactly four characters: "0800" stays, "800" is cleared to an empty
    // text.
    case DefaultRule::Unless4Characters:
        if (textOf(d.value).size() != 4)
            textOf(d.value).clear();
        break;
    case DefaultRule::OutWidthBound:
    case DefaultRule::OutHeightBound: {
        // The limit is also the replacement. With an OutWidth of 720, a width of 0 or 800 becomes
        // 720 and 640 stays.
        const int32_t bound = d.rule == DefaultRule::OutWidthBound ? s.OutWidth : s.OutHeight;
        const double n = numberOf(d.value);
        if (n < 1 || n > bound)
            setNumber(d.value, bound);
        break;
    }
    // Puts the path in without looking for the file, unlike the breaking news skin below.
    case DefaultRule::BarSkinPath:
        if (textOf(d.value).isEmpty())
            textOf(d.value) = s.DataFolder + QStringLiteral("\\skins\\videobar\\")
                              + QStringLiteral("YouAre390-Pink.swf");
        break;
    // The default goes in only when the skin file is there; otherwise the text stays empty.
    case DefaultRule::BreakingNewsSkin: {
        const QString skin = QStringLiteral("\\skins\\breakingnews.swf");
        if (textOf(d.value).isEmpty() && platform::paths::isFile(s.DataFolder + skin))
            textOf(d.value) = s.DataFolder + skin;
        break;
    }
    }
}

// Runs after the default rule, so the steps see the value finally in force. They may set fields
// other than the row's own.
void applyThen(const KeyDescriptor &d, SettingsStore &s)
{
    switch (d.then) {
    case Then::Nothing:
        break;
    case Then::CopyToScrollTopSetting:
        // Copies the value after its default: a SCROLLTOP of 0 has become 450 by now, and 450 is
        // what is copied.
        s.ScrollTopSetting = s.SCROLLTOP;
        break;
    case Then::MagicBarTopSwitch:
        // Either bar's top at 0 switches the magic bars off, whatever ShowMagicBars was read as. A
        // top that is missing from the file and still 0 does the same.
        if (numberOf(d.value) == 0)
            s.ShowMagicBars = 0;
        break;
    case Then::SonvelForcesTimeBased:
        // Overrides the key just read. Readini() tests TimeBasedPlayout after this stage, so with
        // this edition the playlist's first item is not read.
        if (s.SonvelEdition == 1)
            s.TimeBasedPlayout = 1;
        break;
    case Then::DisplayUnitEditions:
        // Tests the number as configured, before the next step may force it to 4. In the other
        // order the forced 4 would also turn on OffScreenOutput when one of these two editions is
        // set as well.
        if ((s.KeldraEdition == 1 || s.QuillorProEdition == 1) && s.DisplayUnitNumber == 4)
            s.OffScreenOutput = 1;
        if (s.SonvelEdition == 1)
            s.DisplayUnitNumber = 4;
        break;
    }
}

// Reads one key: store what arrives, then the default rule looks at the value whether or not
// anything arrived. An overflow skips only the store.
void readKey(const KeyDescriptor &d, const platform::profile::Reader &file, SettingsStore &s)
{
    int copied = 0;
    const QString raw =
        file.readString(kGeneral, QString::fromLatin1(d.key), QString(), d.buffer, &copied);
    // A key that brings nothing leaves its value untouched; it is not reset to 0 or to an empty
    // text before the rules below look at it.
    if (copied != 0) {
        try {
            storeValue(d, raw);
        } catch (const RuntimeError &e) {
            if (e.number() == RuntimeError::TypeMismatch) {
                // One damaged key costs its own value, never the keys read after it.
                QString text = raw;
                appendDebugTrace(QStringLiteral("Settings: %1=%2 is no number; its default is used")
                                     .arg(platform::trimBlanks(QString::fromLatin1(d.key)),
                                         TrimNulls(text)));
            } else if (e.number() == RuntimeError::Overflow) {
                reportOverflow();
            } else {
                // Other errors are not about this one key; they go up to Readini() and end the
                // load.
                throw;
            }
        }
    }
    applyDefault(d, s);
    applyThen(d, s);
}

void readStage(const std::vector<KeyDescriptor> &table, Stage stage,
               const platform::profile::Reader &file, SettingsStore &s)
{
    // Goes over the whole table for each stage and picks out its rows, so the order inside a stage
    // is the table's order.
    for (const KeyDescriptor &d : table) {
        if (d.stage == stage)
            readKey(d, file, s);
    }
}

// DataFolder becomes the program's own folder, not a folder at the root of C. Paths built from
// DataFolder after this call lead there, while a reader opened earlier keeps its file.
void fallBackToDriveC(SettingsStore &s)
{
    ShowMsg(QStringLiteral("Network Drive Selected in preferences doesnt exist... ") + s.SoftwareName
            + QStringLiteral(" will select default drive"));
    s.DataDrive = QStringLiteral("C");
    s.DataFolder = platform::paths::appPath();
}

bool dataDriveExists(const QString &folder)
{
    // A native absolute path has no drive to miss; a path without a drive lies on C.
    if (folder.startsWith(u'/'))
        return true;
    // The length is tested first, so that at(1) is not asked of an empty or one-character folder.
    // "D:\data" asks for drive D, "\data" for C.
    const bool hasDrive = folder.size() >= 2 && folder.at(1) == u':';
    return platform::paths::driveExists(hasDrive ? folder.at(0) : QChar(u'C'));
}

// The running playlist's first item sets TopVideoTime.
void readFirstItem(SettingsStore &s)
{
    // Opens the list as records of a fixed length, so the first item can be read without going
    // through the rest.
    platform::RecordFile file(runningPlaylistPath(), PlaylistRecord::SlotLength);
    // Read only when it is there: a data folder that refuses writes still gives its list.
    if (!(platform::paths::isFile(runningPlaylistPath()) ? file.openReadOnly() : file.open())) {
        // Only a missing path leads to the fall-back. Another open error is thrown, which ends the
        // load before the later stages are read.
        if (file.openError() != RuntimeError::PathNotFound)
            throw RuntimeError(file.openError());
        // The list is not looked for again in the new folder; TopVideoTime keeps what it held.
        fallBackToDriveC(s);
        return;
    }
    // Stays 0 when count() overflows, so a list too long for 16 bits is reported and then treated
    // like an empty one, and the load goes on.
    int16_t count = 0;
    try {
        count = file.count();
    } catch (const RuntimeError &e) {
        if (e.number() != RuntimeError::Overflow)
            throw;
        reportOverflow();
    }
    if (count < 1) {
        file.close();
        return;
    }
    platform::RecordBuffer slot(PlaylistRecord::SlotLength);
    // Records are numbered from 1. The count has just shown that the first one exists, so a failed
    // read is taken as a device error.
    if (!file.read(1, slot))
        throw RuntimeError(RuntimeError::DeviceIoError);
    file.close();
    // A time field holding no time (a marker row) gives an empty text.
    const auto when = platform::textToDate(PlaylistRecord::decode(slot).Time);
    s.TopVideoTime = when ? platform::formatHHMMSS(when->time()) : QString();
}

// The first comma- or line-separated field of a text file, leading blanks and line ends
// skipped; nothing when the file holds no field at all.
std::optional<QString> firstField(const QByteArray &bytes)
{
    // For "\r\n 125,7" the scan skips the line end and the blank, stops at the comma and gives
    // "125". A file that starts with a comma gives an empty field, which is not the same as no
    // field.
    qsizetype at = 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r'
                                 || bytes[at] == '\n'))
        ++at;
    if (at >= bytes.size())
        return std::nullopt;
    qsizetype end = at;
    while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return QString::fromLatin1(bytes.mid(at, end - at));
}

void readResumePoint(SettingsStore &s)
{
    // Checked here too because time-based playout skips readFirstItem() and the drive check that
    // comes with opening the list.
    if (!dataDriveExists(s.DataFolder))
        fallBackToDriveC(s);
    // Qt's file classes need the native form; DataFolder is joined with backslashes. The path is
    // built after the fall-back so that it follows it.
    const QString native = platform::paths::toNative(s.DataFolder + QStringLiteral("\\point.txt"));
    // The point the session asked for last, not the one before it.
    bookkeeping::settle();
    // No point file is a normal state and means a start from 0, without a message. The test comes
    // after settle(), so a file that was still waiting to be written is found.
    if (!QFileInfo(native).isFile()) {
        s.PlayPoint = 0;
        return;
    }
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly))
        throw RuntimeError(RuntimeError::FileAccessError);
    const QByteArray bytes = f.readAll();
    f.close();
    const std::optional<QString> field = firstField(bytes);
    // The file holds nothing but blanks and line ends, or nothing at all. It is removed so that
    // the next load finds no file and starts from 0 without this message.
    if (!field) {
        ShowMsg(QStringLiteral("Corrupt file will be deleted"));
        QFile::remove(native);
        s.PlayPoint = 0;
        return;
    }
    try {
        // The point is a 16-bit number, at most 32767. A text of "40000" overflows, is reported
        // and gives 0; other errors are passed on.
        s.PlayPoint = platform::toI16(platform::leadingNumber(*field));
    } catch (const RuntimeError &e) {
        if (e.number() != RuntimeError::Overflow)
            throw;
        reportOverflow();
        s.PlayPoint = 0;
    }
}

// The category folders come from the settings file of the program folder.
void readCategoryFolders(SettingsStore &s)
{
    // Uses the program folder even when DataFolder is elsewhere, so these entries do not move with
    // the data folder.
    const platform::profile::Reader file(
        platform::paths::join(platform::paths::appPath(), s.IniFileName));
    const auto readText = [&file](const QString &key, QString &target) {
        int copied = 0;
        QString raw = file.readString(kGeneral, key, QString(), kCategoryBuffer, &copied);
        // An absent key leaves the earlier text in place; there is no default rule for these
        // entries.
        if (copied != 0)
            target = TrimNulls(raw);
    };
    // Numbered from 1 in both the file and the array, VideoPath1 to VideoPath10; element 0 is not
    // touched here.
    for (int i = 1; i <= 10; ++i)
        readText(QStringLiteral("VideoPath") + QString::number(i), s.VideoPath[i]);
    for (int i = 1; i <= 10; ++i)
        readText(QStringLiteral("catName") + QString::number(i), s.catName[i]);
    readText(QStringLiteral("AdPath"), s.AdPath);
}

} // namespace

// Loads the settings into the program's store. DataFolder and IniFileName must be set before the
// call, as the path of the edition file is made from them. Values are stored as they are read, so
// a load that ends early leaves the earlier stages in force and the later values as they were.
void Readini()
{
    SettingsStore &s = store();
    const std::vector<KeyDescriptor> table = keyTable(s);
    try {
        s.IniPath = editionIniPath(s);
        // Every edition stage reads this file, even after a fall-back to drive C.
        const platform::profile::Reader edition(s.IniPath);
        readStage(table, Stage::EditionKeys, edition, s);
        // Tested after the first stage because that stage reads the key and may force it. This
        // step must also come before the next stage, whose paths depend on the data folder it may
        // change.
        if (s.TimeBasedPlayout == 0)
            readFirstItem(s);
        readStage(table, Stage::EditionKeysAfter, edition, s);
        // This reader is made here and not beside the edition reader, so that Poll.ini is sought
        // in the data folder in force after a possible fall-back.
        readStage(table, Stage::PollCounters,
                  platform::profile::Reader(s.DataFolder + QStringLiteral("\\Poll.ini")), s);
        readStage(table, Stage::EditionKeysLast, edition, s);
        readResumePoint(s);
        readCategoryFolders(s);
        // Leaves IniPath naming the edition file of the data folder in force.
        ReadLogoINI();
    } catch (const RuntimeError &e) {
        // Anything the steps do not handle themselves ends the load here.
        if (e.number() == RuntimeError::Overflow)
            reportOverflow();
        else
            ShowMsg(QStringLiteral("Unknown error RI ") + QString::number(e.number()));
    }
}

// Gives the number a key's default rule puts in place of 0: 600 for a key with below1(600), the
// store's output width for one bound by it, 0 for a key without a rule or not in the table. No
// file is read and no follow-up step runs, so the store is not changed.
double settings_loader::outOfRangeValue(double SettingsValues::*key)
{
    // Serves only to give the table's pointers something to point at; its values are not read. It
    // is static because the static table keeps pointing into it.
    static SettingsValues scratch;
    static const std::vector<KeyDescriptor> table = keyTable(scratch);
    // The member pointer is turned into an address inside scratch, and the row holding the same
    // address is the key's row. This finds the row without the key's name.
    const double *target = &(scratch.*key);
    const auto found = std::find_if(table.begin(), table.end(), [target](const KeyDescriptor &d) {
        const auto *value = std::get_if<double *>(&d.value);
        return value && *value == target;
    });
    double value = 0;
    if (found != table.end()) {
        // Works on a copy whose pointer leads to the local value, so the rule writes there and the
        // shared table still points into scratch for the next call.
        KeyDescriptor d = *found;
        d.value = &value;
        applyDefault(d, store());
    }
    return value;
}
