#pragma once

#include <QString>

#include <array>
#include <optional>

// The logo window's controls as its save reads them. Slot i (0 to 4) is logo i + 1; slot 4 is
// the watermark, which has no time-based box, interval or template text.
struct LogoSlotControls {
    bool show = false; // chkShowLogo
    bool timeBased = false; // chkTimebased
    bool hideForAds = false; // chkHideLogoForAds
    QString fileName; // lblLogoFileName
    QString height; // txtHeight, as shown
    QString width; // txtWidth
    QString interval; // txtLogoInterval
    QString opacity; // txtTransLogo
    QString text; // txtLogoText
    // RedBlock's place on its preview, in preview pixels; a fraction loaded stays.
    double blockTop = 0;
    double blockLeft = 0;
};

struct LogoSettingsModel {
    std::array<LogoSlotControls, 5> controls;
    bool liveOnly = false; // chkLiveLogo
    bool seeThroughWhite = false; // optionSeetColor
};

struct LogoSaveResult {
    enum Outcome { Refused, Written, Failed };
    Outcome outcome = Written;
    QString message; // shown to the operator; empty when written
};

// Writes every key of DataFolder\chlogo.ini from the controls, one key at a time, and sets the
// settings value of each key. The opacity boxes get the corrected texts back. A shown slot
// without a file refuses the save before anything is written; a key that cannot be written
// stops it there. Either message is shown. IniPath names the edition settings file afterwards.
LogoSaveResult SaveLogoSettings(LogoSettingsModel &model);

// A position as the logo keys store it: preview pixels times 10, as the decimal text of the
// single-precision product (at most 7 significant digits, no exponent).
QString logoPositionText(double previewPixels);

// The size file of a logo file: its full name with ".set" appended.
namespace LogoSizeFile {

QString pathOf(const QString &logoFile);

struct Sizes {
    std::optional<QString> height; // only when the key gives a value, at most 7 characters
    std::optional<QString> width;
};
Sizes read(const QString &logoFile);
// Height, then Width. False when a key cannot be written.
bool write(const QString &logoFile, const QString &height, const QString &width);

} // namespace LogoSizeFile
