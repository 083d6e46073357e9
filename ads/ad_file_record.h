#pragma once

#include "platform/record_file.h"

#include <QList>
#include <QString>

#include <cstdint>

// The layout of an ad's scroll box, the fields of its 120-character ScrollPositionString.
struct ScrollLayout {
    int BoxHeight = 0;
    bool Overlap = false;
    int ScrollLevel = 0;
    int ScrollSpeed = 0;
    int ScrollLeft = 0;
    int ScrollWidth = 0;
    int ScrollHeight = 0;
    QString JpgScrollFile;
    int TextBoxHeight = 0;
    int GraphicTop = 0;
    int TextTop = 0;
    int GraphicAlpha = 0;
    int TextAlpha = 0;
    bool Unicode = false;
    QString FontName;      // empty: the one-line text uses "Arial"
    int32_t FontColor = 0;
    int FontSize = 0;
    bool FontBold = false; // on reading, false leaves the designer's bold as it is

    bool operator==(const ScrollLayout &) const = default;
};

namespace ScrollPositionString {

constexpr int kLength = 120;

// The string the designer saves, and the values it holds after the builder's corrections (a
// zero or too-fast speed 2, a level below the frame 500, zero alphas 250, a zero text height
// 50). A value too wide for its field is held to the nearest one that fits and a text is cut
// to its width, so the string is always 120 characters.
struct Built {
    QString text;
    ScrollLayout values;
};
Built make(const ScrollLayout &layout, double frameHeight);

// Reads a string (any length; missing fields read as blank) with the defaults for zero or
// blank fields and the corrections for values the output cannot show.
ScrollLayout parse(const QString &text, double frameWidth, double frameHeight);

// The speed as the designer's box shows it after building: two characters, "05", "-5", "10".
QString speedText(int speed);

} // namespace ScrollPositionString

// One record of an ad definition file: the header (record 1) or one graphic.
struct AdFileRecord {
    static constexpr int kSlotLength = 264;
    static constexpr int kDataLength = 140;

    int16_t A = 0;  // header: text top; graphic: placement box 0..2
    QString B;      // header: the ScrollPositionString; graphic: its file, or "None"
    double C = 0;   // header: end point of the text scroll; graphic: effect number
    int16_t D = 0;  // header: graphics top; graphic: duration
    double E = 0;   // background colour of the ad text

    platform::RecordBuffer toBuffer() const;
    static AdFileRecord fromBuffer(const platform::RecordBuffer &buffer);
    bool operator==(const AdFileRecord &) const = default;
};

// The record an ad without graphics holds after its header.
AdFileRecord noGraphicRecord(double backColour);
constexpr const char *kNoGraphic = "None";
// RGB(16, 0, 16): the colour picker's "Transparent".
constexpr double kTransparentColour = 1048592;

// Writes the definition whole and atomically: the header, then the graphics in order (the
// "None" record when there are none), the file ending after the last record's data.
bool writeAdFile(const QString &storedPath, const AdFileRecord &header,
                 const QList<AdFileRecord> &graphics, QString *error = nullptr);
// Every record of a definition (header first); a missing file reads as none and is not made.
QList<AdFileRecord> readAdFile(const QString &storedPath);
