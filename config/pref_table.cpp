#include "config/pref_table.h"

#include "config/frmPref.h"
#include "config/pref_rules.h"
#include "core/key_writer.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "schedule/output_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <optional>
#include <type_traits>

namespace pref_table {

std::vector<Row> rows(frmPref &w)
{
    using K = Kind;
    using R = Rule;
    using S = SettingsStore;
    const auto range = R::InRange;
    // clang-format off
    return {
        { "SecretPhoneCode", K::Number, w.txtPhoneCode, &S::SecretPhoneCode, R::PhoneCode },
        { "swf640", K::Check, w.Check640480, &S::swf640 },
        { "ShutPCTime", K::Text, w.txtSHUTTime, &S::ShutPCTime, R::ShutdownTime },
        { "ShutSWTime", K::Text, w.txtSwTime, &S::ShutSWTime, R::ShutdownTime },
        { "RefHz", K::Typed, w.txtHz, &S::RefHz, R::RefreshRate },
        { "JOVAKID", K::Trimmed, w.txtKHID, &S::JOVAKID },
        { "FLCOffSet", K::Number, w.txtFLCOffset, &S::FLCOffSet, range, "FLC Offset in Pixels" },
        { "LiveAfterPLEnds", K::Check, w.Check19, &S::LiveAfterPLEnds },
        { "ShowCrawlers", K::Check, w.Check1, &S::ShowCrawlers, R::None, nullptr, File::Edition,
            Follow::ConsoleScrolls },
        { "LoopPlaylist", K::Check, w.chkLoopPL, &S::LoopPlaylist },
        { "ChromaOnVideo", K::Check, w.chkVideoChroma, &S::ChromaOnVideo },
        { "DoNotLogVexumo", K::Check, w.chkVexumo, &S::DoNotLogVexumo },
        { "AlwaysCalibrate", K::Check, w.Check2, &S::AlwaysCalibrate },
        { "ShowTBOXonGraphic", K::Check, w.chkScrollTextBox, &S::ShowTBOXonGraphic },
        { "RunTickerWithAnimation", K::Check, w.chkRunTickerWithAnimation,
            &S::RunTickerWithAnimation },
        { "MakeBlackGraphicsTransparent", K::Check, w.chkMakeGraphicsTransparent,
            &S::MakeBlackGraphicsTransparent },
        { "ShowMovieNameCont", K::Check, w.chkContMovName, &S::ShowMovieNameCont },
        { "ShowFillerNameCont", K::Check, w.chkFillerNames, &S::ShowFillerNameCont },
        { "PicInPic", K::Check, w.Check9, &S::PicInPic },
        { "ShowMagicBars", K::Check, w.Check3, &S::ShowMagicBars },
        { "KeepAspectRatio", K::Check, w.chkAspectRatio, &S::KeepAspectRatio },
        { "RenderSoundCard", K::Check, w.chkRenderSoundCard, &S::RenderSoundCard },
        { "DisplayUnitNumber", K::Options, nullptr, &S::DisplayUnitNumber, R::None, nullptr,
            File::Edition, Follow::CardOutput,
            { w.OptionDisplay.begin(), w.OptionDisplay.end() }, 1 },
        { "AudioUnitNo", K::Options, nullptr, &S::AudioUnitNo, R::None, nullptr, File::Edition,
            Follow::None, { w.OptionAudio.begin(), w.OptionAudio.end() }, 0 },
        { "DIRECTStart", K::Options, w.Check7, &S::DIRECTSTART, R::None, nullptr, File::Edition,
            Follow::None, { w.OptionDSV, w.OptionDSL }, 1 },
        { "TimeBasedPlayout", K::Check, w.Check5, &S::TimeBasedPlayout },
        { "ShowTimeBox", K::Check, w.Check4, &S::ShowTimeBox },
        { "DontLoopSWF", K::Check, w.Check6, &S::DontLoopSWF },
        { "TimeBasedScrolls", K::Check, w.chkTBScrolls, &S::TimeBasedScrolls },
        { "FLCBGCOLOR", K::Text, w.Label4, &S::FLCBGCOLOR },
        { "SCROLLTOP", K::ScrollTop, w.txtScrollTop, &S::SCROLLTOP, range, "Default Scroll Top" },
        { "SWFBANNERWIDTH", K::Number, w.txtBannerSWFWidth, &S::SWFBANNERWIDTH, range,
            "SWF Banner WD" },
        { "SWFBANNEHEIGHT", K::Number, w.txtBannerSWFHeight, &S::SWFBANNEHEIGHT, range,
            "SWF Banner HT", File::Edition, Follow::FlcStrip },
        { "VinfoGap", K::Number, w.txtVideoBarGap, &S::VinfoGap, range, "Show every ... Minutes" },
        { "BackInSecsMargin", K::Number, w.txtBackInCountDown, &S::BackInSecsMargin, range,
            "Countdown Seconds" },
        { "NowNextFont", K::Text, w.cmbNowfont, &S::NowNextFont },
        { "NowTextSize", K::Number, w.txtNowTextSize, &S::NowTextSize, range, "Font Size" },
        { "NowTextItalics", K::Check, w.chkNowItalics, &S::NowTextItalics },
        { "NowNextMarginTop", K::Number, w.txtNNMarginTop, &S::NowNextMarginTop, range,
            "Now/Next Margin Top" },
        { "NowNextMarginLeft", K::Number, w.txtNNMarginLeft, &S::NowNextMarginLeft, range,
            "Now/Next Margin Left" },
        { "NowTextIn", K::Number, w.txtNowIn, &S::NowTextIn, range, "Now Text In" },
        { "NowTextOut", K::Number, w.txtNowOut, &S::NowTextOut, range, "Now Text Out" },
        { "NextTextIn", K::Number, w.txtNextIn, &S::NextTextIn, range, "Next Text In" },
        { "NextTextOut", K::Number, w.txtNextOut, &S::NextTextOut, range, "Next Text Out" },
        { "BackinMarginTop", K::Number, w.txtBackInMarginTop, &S::BackinMarginTop, range,
            "Back In Margin Top" },
        { "OnlyNowLeft", K::Number, w.txtOnlyNowLeft, &S::OnlyNowLeft, range, "Now Only Left" },
        { "OnlyNowTop", K::Number, w.txtOnlyNowTop, &S::OnlyNowTop, range, "Now Only Top" },
        { "BackinMarginLeft", K::Number, w.txtBackInMarginLeft, &S::BackinMarginLeft, range,
            "Back In Margin Left" },
        { "BackinTextIn", K::Number, w.txtBackinIn, &S::BackinTextIn, range, "Back In Text In" },
        { "BackinTextOut", K::Number, w.txtBackinOut, &S::BackinTextOut, range,
            "Back In Text Out" },
        { "ScrollFileForSession", K::Text, w.Label9, &S::ScrollFileForSession },
        { "DecklinkVol", K::Volume, w.lbldecklinkVol, &S::DecklinkVol, R::None, nullptr,
            File::Edition, Follow::None, {}, 0, w.Slider1 },
        { "BarSkin", K::Text, w.lblSkinName, &S::BarSkin },
        { "NowBGSkin", K::Text, w.lblPNGBG, &S::NowBGSkin },
        { "BackInPNGSkin", K::Text, w.lblBackInPNG, &S::BackInPNGSkin },
        { "BannerAdFileName", K::Text, w.lblAdFileName, &S::BannerAdFileName },
        { "VVTOP", K::Number, w.txtVTop, &S::VVTOP, range, "Video/Live Top" },
        { "VVLEFT", K::Number, w.txtVLeft, &S::VVLEFT, range, "Video/Live Left" },
        { "VVWIDTH", K::Number, w.txtVWidth, &S::VVWIDTH, range, "Video/Live Width" },
        { "VVHEIGHT", K::Number, w.txtVHeight, &S::VVHEIGHT, range, "Video/Live Height" },
        { "VATOP", K::Number, w.txtAdTop, &S::VATOP, range, "Back Ad Top" },
        { "VALEFT", K::Number, w.txtAdLeft, &S::VALEFT, range, "Back Ad Left" },
        { "VAWIDTH", K::Number, w.txtAdWidth, &S::VAWIDTH, range, "Back Ad Width" },
        { "VAHEIGHT", K::Number, w.txtAdHeight, &S::VAHEIGHT, range, "Back Ad Height" },
        { "CompressInterval", K::Number, w.txtCompressInterval, &S::CompressInterval, range,
            "Compress every ... Seconds" },
        { "CompressDuration", K::Number, w.txtCompressDurn, &S::CompressDuration, range,
            "Compress For ... Seconds" },
        { "RunVertForFillers", K::Check, w.chkVertFillers, &S::RunVertForFillers },
        { "PollQn", K::Text, w.txtPollQn, &S::PollQn },
        { "PollFontSize", K::Number, w.txtEmSize, &S::PollFontSize, range, "Poll Size" },
        { "ShowPolls", K::Check, w.chkPoll, &S::ShowPolls },

        { "NetworkDrivename", K::Text, w.TextDrive, &S::DataDrive, R::DriveLetter, nullptr,
            File::Drive },
        { "PollY", K::Number, w.txtPollY, &S::PollYesCount, R::None, nullptr, File::Poll },
        { "PollN", K::Number, w.txtPollN, &S::PollNoCount, R::None, nullptr, File::Poll },
        { "Resolution", K::Resolution, nullptr, &S::Resolution, R::None, nullptr,
            File::Resolution, Follow::None, { w.OptionRes.begin(), w.OptionRes.end() } },
    };
    // clang-format on
}

namespace {

QString controlText(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (const auto *caption = qobject_cast<const QLabel *>(control))
        return caption->text();
    if (const auto *fonts = qobject_cast<const QComboBox *>(control))
        return fonts->currentText();
    return {};
}

void setControlText(QWidget *control, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(control))
        box->setText(text);
    else if (auto *caption = qobject_cast<QLabel *>(control))
        caption->setText(text);
    else if (auto *fonts = qobject_cast<QComboBox *>(control))
        fonts->setEditText(text);
}

// A number setting's value; a text setting has none.
double numberOf(const SettingsStore &s, const Field &field)
{
    return std::visit(
        [&s](auto member) -> double {
            if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(s.*member)>>)
                return double(s.*member);
            else
                return 0;
        },
        field);
}

QString textOf(const SettingsStore &s, const Field &field)
{
    if (const auto *text = std::get_if<QString SettingsStore::*>(&field))
        return s.**text;
    return QString::number(qint64(numberOf(s, field)));
}

QString &textField(SettingsStore &s, const Field &field)
{
    return s.*std::get<QString SettingsStore::*>(field);
}

// The leading number of a text, rounded into the setting's type; a number too large to hold
// counts as none, as the check before Save has refused it.
void setWhole(SettingsStore &s, const Field &field, const QString &text)
{
    const double value = platform::roundHalfEven(platform::leadingNumberOrZero(text));
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, int16_t>)
                s.*member = platform::toI16(value);
            else if constexpr (std::is_same_v<T, int32_t>)
                s.*member = platform::toI32(value);
            else if constexpr (std::is_same_v<T, uint8_t>)
                s.*member = platform::toU8(value);
        },
        field);
}

void setNumber(SettingsStore &s, const Field &field, int value)
{
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_arithmetic_v<T>)
                s.*member = T(value);
        },
        field);
}

pref_rules::NumberType numberType(const Field &field)
{
    using pref_rules::NumberType;
    if (std::holds_alternative<int16_t SettingsStore::*>(field))
        return NumberType::I16;
    if (std::holds_alternative<int32_t SettingsStore::*>(field))
        return NumberType::I32;
    if (std::holds_alternative<uint8_t SettingsStore::*>(field))
        return NumberType::U8;
    return NumberType::F64;
}

int firstSelected(const std::vector<QRadioButton *> &options)
{
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return int(i);
    }
    return -1;
}

void follow(Follow what)
{
    SettingsStore &s = store();
    switch (what) {
    case Follow::None:
        break;
    case Follow::ConsoleScrolls:
        if (s.ChannelStarted == 1 && platform::windows::find(QStringLiteral("frmMovieData")))
            platform::windows::call(
                QStringLiteral("frmMovieData"), QStringLiteral("LoadOnlineVars"));
        break;
    case Follow::FlcStrip:
        if (s.ChannelStarted != 1)
            break;
        if (auto *strip = output_link::outputControl<QWidget>("picFLCContainer"))
            strip->move(strip->x(), int(s.SCROLLTOP));
        break;
    case Follow::CardOutput:
        if (hdLayout(s) && s.DisplayUnitNumber == 4)
            s.OffScreenOutput = 1;
        break;
    }
}

} // namespace

bool hdLayout(const SettingsStore &s)
{
    return s.KeldraEdition == 1 || s.QuillorProEdition == 1;
}

void load(const Row &row, const std::function<void(const QString &key, const QString &value)> &keep)
{
    SettingsStore &s = store();
    const QString key = QString::fromLatin1(row.key);
    const int value = int(numberOf(s, row.field));
    switch (row.kind) {
    case Kind::Check:
        // Checked only by a 1.
        if (value == 1)
            static_cast<QCheckBox *>(row.control)->setChecked(true);
        else if (value != 0)
            keep(key, QString::number(value));
        break;
    case Kind::Number:
        setControlText(row.control,
            row.rule == Rule::PhoneCode
                ? pref_rules::phoneCodeText(s.*std::get<int32_t SettingsStore::*>(row.field))
                : textOf(s, row.field));
        break;
    case Kind::Typed:
    case Kind::Text:
    case Kind::Trimmed:
        setControlText(row.control, textOf(s, row.field));
        break;
    case Kind::ScrollTop:
        setControlText(row.control, platform::numberText(s.ScrollTopSetting));
        break;
    case Kind::Volume:
        setControlText(row.control, QString::number(value));
        row.slider->setValue(value);
        if (value > row.slider->maximum())
            keep(key, QString::number(value));
        break;
    case Kind::Resolution:
        if (const std::optional<int> option
            = pref_rules::resolutionIndex(hdLayout(s), int16_t(value)))
            row.options[size_t(*option)]->setChecked(true);
        else
            keep(key, QString::number(value));
        break;
    case Kind::Options: {
        // With a check box beside the options, 0 is the box unchecked.
        if (row.control && value == 0)
            break;
        const int option = value - row.base;
        if (option < 0 || option >= int(row.options.size())) {
            keep(key, QString::number(value));
            break;
        }
        if (row.control)
            static_cast<QCheckBox *>(row.control)->setChecked(true);
        row.options[size_t(option)]->setChecked(true);
        break;
    }
    }
}

bool passes(const Row &row)
{
    const QString text = controlText(row.control);
    switch (row.rule) {
    case Rule::None:
        return true;
    case Rule::ShutdownTime:
        return pref_rules::isShutdownTime(text);
    case Rule::PhoneCode:
        return pref_rules::isPhoneCode(text);
    case Rule::RefreshRate:
        return pref_rules::isRefreshRate(text);
    case Rule::InRange:
        return pref_rules::leadingNumberFits(text, numberType(row.field));
    case Rule::DriveLetter:
        return pref_rules::isDriveLetter(text);
    }
    return true;
}

void stage(const Row &row, KeyWriter &keys, const QString *kept)
{
    SettingsStore &s = store();
    const QString key = QString::fromLatin1(row.key);
    const Field field = row.field;
    const Follow then = row.follow;
    const auto add = [&](const QString &text, std::function<void()> set) {
        keys.add(key, text, [set = std::move(set), then] {
            set();
            follow(then);
        });
    };
    if (kept) {
        keys.add(key, *kept);
        return;
    }
    const QString text = controlText(row.control);
    switch (row.kind) {
    case Kind::Check: {
        const int on = static_cast<QCheckBox *>(row.control)->isChecked() ? 1 : 0;
        add(QString::number(on), [&s, field, on] { setNumber(s, field, on); });
        break;
    }
    case Kind::Number:
        add(text, [&s, field, text] { setWhole(s, field, text); });
        break;
    case Kind::Typed:
        add(text, [&s, field, text] {
            s.*std::get<int16_t SettingsStore::*>(field) = platform::textToI16(text);
        });
        break;
    case Kind::Text:
        add(text, [&s, field, text] { textField(s, field) = text; });
        break;
    case Kind::Trimmed: {
        const QString trimmed = platform::trimBlanks(text).toString();
        add(trimmed, [&s, field, trimmed] { textField(s, field) = trimmed; });
        break;
    }
    case Kind::ScrollTop:
        add(text, [&s, text] {
            s.SCROLLTOP = platform::leadingNumberOrZero(text);
            s.ScrollTopSetting = s.SCROLLTOP;
        });
        break;
    case Kind::Volume:
        add(text, [&s, text] {
            s.DecklinkVol = platform::toU8(platform::roundHalfEven(platform::leadingNumber(text)));
        });
        break;
    case Kind::Resolution: {
        const int option = firstSelected(row.options);
        if (option < 0) {
            keys.add(key, textOf(s, field));
            break;
        }
        const pref_rules::ResolutionOption chosen
            = pref_rules::resolutionOptions(hdLayout(s))[size_t(option)];
        add(QString::number(chosen.resolution), [&s, chosen] {
            s.Resolution = chosen.resolution;
            s.ScaleX = chosen.scaleX;
            s.ScaleY = chosen.scaleY;
        });
        break;
    }
    case Kind::Options: {
        int value = -1;
        if (row.control && !static_cast<QCheckBox *>(row.control)->isChecked())
            value = 0;
        else if (const int option = firstSelected(row.options); option >= 0)
            value = row.base + option;
        if (value < 0)
            keys.add(key, textOf(s, field));
        else
            add(QString::number(value), [&s, field, value] { setNumber(s, field, value); });
        break;
    }
    }
}

} // namespace pref_table
