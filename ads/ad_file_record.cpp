/*
 * Converts ad definitions between values, a fixed-width layout string and binary records. make
 * corrects a layout and writes its fields one after another; parse reads them back by position, so
 * both must agree on every width. The string travels in the B field of the header record, which
 * AdFileRecord packs at fixed offsets. writeAdFile puts that header first and the graphics after
 * it, and readAdFile returns them in the same order.
 */
#include "ads/ad_file_record.h"

#include "ads/record_reading.h"
#include "platform/value_rules.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The lower limit is one
// above the smallest int, so the result can be negated without overflow.
int toInt(double value)
{
    return int(std::clamp(platform::roundHalfEven(value), -2147483647.0, 2147483647.0));
}

int number(QStringView field)
{
    return toInt(platform::leadingNumber(field));
}

int powerOfTen(int digits)
{
    int p = 1;
    while (digits-- > 0)
        p *= 10;
    return p;
}

// Held to what fits width characters: digits with leading zeros, or "-" and width - 1 digits.
QString fitted(int &value, int width)
{
    // For width 3 the range is -99 to 999: 1200 becomes "999" and -5 becomes "-05". The change is
    // made in the caller's variable too, which lets make report what was really written.
    const int highest = powerOfTen(width) - 1;
    const int lowest = width > 1 ? -(powerOfTen(width - 1) - 1) : 0;
    value = std::clamp(value, lowest, highest);
    if (value < 0)
        return u'-' + QString::number(-value).rightJustified(width - 1, u'0');
    return QString::number(value).rightJustified(width, u'0');
}

// Cut to width and filled with blanks on the right.
QString padded(QString &text, int width)
{
    // Cuts the caller's text itself, so Built.values holds the shortened name.
    text.truncate(width);
    return text.leftJustified(width, u' ');
}

QString trimmed(QStringView text)
{
    return platform::trimBlanks(text).toString();
}

// Positions counted from 1, as the layout table gives them.
QStringView field(const QString &text, int from, int width)
{
    return QStringView(text).mid(from - 1, width);
}

} // namespace

namespace ScrollPositionString {

QString speedText(int speed)
{
    return fitted(speed, 2);
}

// Works on a copy of the layout: each helper limits the copy while formatting it, and the copy is
// returned beside the string.
Built make(const ScrollLayout &layout, double frameHeight)
{
    ScrollLayout v = layout;
    // A negative speed passes this test: -5 is written as "-5".
    if (v.ScrollSpeed == 0 || v.ScrollSpeed > 10)
        v.ScrollSpeed = 2;
    if (v.ScrollLevel > frameHeight)
        v.ScrollLevel = 500;
    if (v.GraphicAlpha == 0)
        v.GraphicAlpha = 250;
    if (v.TextAlpha == 0)
        v.TextAlpha = 250;
    if (v.TextBoxHeight == 0)
        v.TextBoxHeight = 50;
    v.FontName = trimmed(v.FontName);

    QString s;
    // The order and widths here are the file format. The fields start at 1, 4, 5, 10, 13, 19, 25,
    // 31, 55, 59, 63, 67, 70, 73, 74, 110, 118 and 120, the positions parse uses, with single
    // dashes before the fields at 10 to 31.
    s += fitted(v.BoxHeight, 3);
    s += v.Overlap ? u'Y' : u'-';
    s += fitted(v.ScrollLevel, 4);
    s += u'-' + fitted(v.ScrollSpeed, 2);
    s += u'-' + fitted(v.ScrollLeft, 5);
    s += u'-' + fitted(v.ScrollWidth, 5);
    s += u'-' + fitted(v.ScrollHeight, 5);
    s += u'-' + padded(v.JpgScrollFile, 24);
    s += fitted(v.TextBoxHeight, 4);
    s += fitted(v.GraphicTop, 4);
    s += fitted(v.TextTop, 4);
    s += fitted(v.GraphicAlpha, 3);
    s += fitted(v.TextAlpha, 3);
    s += v.Unicode ? u'1' : u'0';
    s += padded(v.FontName, 36);
    // The colour is written as a number, so it is held like one, not cut.
    int colour = v.FontColor;
    // Both limits take exactly eight characters. 123456789 becomes 99999999, where cutting would
    // give the unrelated 12345678.
    v.FontColor = std::clamp(colour, -9999999, 99999999);
    s += QString::number(v.FontColor).leftJustified(8, u' ');
    s += fitted(v.FontSize, 2);
    s += v.FontBold ? u'1' : u'0';
    Q_ASSERT(s.size() == kLength);
    return { s, v };
}

// A field that is missing or blank reads as zero, and the zero then picks the default where the
// field has one. Short or empty text therefore still gives a usable layout.
ScrollLayout parse(const QString &text, double frameWidth, double frameHeight)
{
    // The first fields are read from the trimmed text, the rest from the text as stored.
    const QString head = trimmed(text);
    const auto headNumber = [&](int from, int width) { return number(field(head, from, width)); };
    const auto tailField = [&](int from, int width) { return trimmed(field(text, from, width)); };

    ScrollLayout v;
    v.BoxHeight = headNumber(1, 3);
    if (v.BoxHeight == 0)
        v.BoxHeight = 75;
    v.Overlap = trimmed(field(head, 4, 1)) == u"Y";
    v.ScrollLevel = headNumber(5, 4);
    if (v.ScrollLevel == 0)
        v.ScrollLevel = 320;
    // Tested after the default is filled in: in a frame 300 high, a blank level becomes 320 and
    // then 500.
    if (v.ScrollLevel > frameHeight)
        v.ScrollLevel = 500;
    v.ScrollSpeed = headNumber(10, 2);
    if (v.ScrollSpeed == 0 || v.ScrollSpeed > 10)
        v.ScrollSpeed = 2;
    v.ScrollLeft = headNumber(13, 5);
    v.ScrollWidth = headNumber(19, 5);
    if (v.ScrollWidth == 0 || v.ScrollWidth > frameWidth)
        v.ScrollWidth = toInt(frameWidth);
    v.ScrollHeight = headNumber(25, 5);
    if (v.ScrollHeight == 0)
        v.ScrollHeight = 250;

    QString jpg = field(text, 31, 24).toString();
    // Null characters count as padding here; as blanks they are removed by the trim.
    jpg.replace(QChar(0), u' ');
    v.JpgScrollFile = trimmed(jpg);
    v.TextBoxHeight = number(tailField(55, 4));
    if (v.TextBoxHeight == 0)
        v.TextBoxHeight = 50;
    v.GraphicTop = number(tailField(59, 4));
    v.TextTop = number(tailField(63, 4));
    v.GraphicAlpha = number(tailField(67, 3));
    // A zero alpha reads as 255, whereas make replaces zero by 250 before writing.
    if (v.GraphicAlpha == 0)
        v.GraphicAlpha = 255;
    v.TextAlpha = number(tailField(70, 3));
    if (v.TextAlpha == 0)
        v.TextAlpha = 255;
    v.Unicode = number(tailField(73, 1)) != 0;
    v.FontName = tailField(74, 36);
    v.FontColor = number(tailField(110, 8));
    v.FontSize = number(tailField(118, 2));
    if (v.FontSize == 0)
        v.FontSize = 10;
    v.FontBold = tailField(120, 1) == u"1";
    return v;
}

} // namespace ScrollPositionString

platform::RecordBuffer AdFileRecord::toBuffer() const
{
    // The fields fill bytes 0 to 139 without gaps, which is kDataLength; the rest of the 264-byte
    // slot is left unset. fromBuffer must use the same offsets.
    platform::RecordBuffer b(kSlotLength);
    b.setI16(0, A);
    b.setText(2, 120, B);
    b.setF64(122, C);
    b.setI16(130, D);
    b.setF64(132, E);
    return b;
}

AdFileRecord AdFileRecord::fromBuffer(const platform::RecordBuffer &b)
{
    return { b.i16(0), b.text(2, 120), b.f64(122), b.i16(130), b.f64(132) };
}

AdFileRecord noGraphicRecord(double backColour)
{
    return { 1, QString::fromLatin1(kNoGraphic), 1.0, 1, backColour };
}

bool writeAdFile(const QString &storedPath, const AdFileRecord &header,
                 const QList<AdFileRecord> &graphics, QString *error)
{
    QList<platform::RecordBuffer> records { header.toBuffer() };
    // The file thus holds at least two records. With one graphic it is 264 + 140 = 404 bytes long,
    // as only the last record stops after its data.
    if (graphics.isEmpty())
        records.append(noGraphicRecord(header.E).toBuffer());
    for (const AdFileRecord &graphic : graphics)
        records.append(graphic.toBuffer());
    return platform::RecordFile::rewrite(storedPath, records, error, AdFileRecord::kDataLength);
}

// The "None" record comes back like any graphic; callers have to recognise it themselves.
QList<AdFileRecord> readAdFile(const QString &storedPath)
{
    QList<AdFileRecord> records;
    for (const platform::RecordBuffer &b : readRecordsOf(storedPath, AdFileRecord::kSlotLength))
        records.append(AdFileRecord::fromBuffer(b));
    return records;
}
