/*
 * Does the colour picker's arithmetic on colours held as one number, red in the lowest byte, then
 * green, then blue. It converts that number to and from hex, decimal and "r,g,b" text, reduces it
 * to the step in store().ColorStep, and fills the named colours and the shared palette. The bitmap
 * functions build a 24-bit BMP in a byte buffer whose size is fixed beforehand: pixels from byte
 * 54, header in front. Changing ColorStep changes what ReduceChannel() and the gradient square
 * give from then on.
 */
#include "core/cpicker_color.h"

#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QComboBox>

#include <cmath>
#include <limits>

namespace {

using platform::RuntimeError;

// Raised when a byte array is too short for what is to go into it.
constexpr int kSubscriptOutOfRange = 9;

// The Palette view as it is shown: 14 rows of 16 cells (red, green, blue in hex).
const char *const kPaletteRows[14] = {
    "FFFFFF FFFFCC FFFF99 FFFF66 FFFF33 FFFF00 CCCC00 FFCC66 FFCC00 FFCC33 CC9900 CC9933 996600 FF9900 FF9933 CC9966",
    "CC6600 996633 663300 FFCC99 FF9966 FF6600 CC6633 993300 660000 FF6633 CC3300 FF3300 FF0000 CC0000 990000 FFCCCC",
    "FF9999 FF6666 FF3333 FF0033 CC0033 CC9999 CC6666 CC3333 993333 990033 330000 FF6699 FF3366 FF0066 CC3366 996666",
    "663333 FF99CC FF3399 FF0099 CC0066 993366 660033 FF66CC FF00CC FF33CC CC6699 CC0099 990066 FFCCFF FF99FF FF66FF",
    "FF33FF FF00FF CC3399 CC99CC CC66CC CC00CC CC33CC 990099 993399 CC66FF CC33FF CC00FF 9900CC 996699 660066 CC99FF",
    "9933CC 9933FF 9900FF 660099 663366 9966CC 9966FF 6600CC 6633CC 663399 330033 CCCCFF 9999FF 6633FF 6600FF 330099",
    "330066 9999CC 6666FF 6666CC 666699 333399 333366 3333FF 3300FF 3300CC 3333CC 000099 000066 6699FF 3366FF 0000FF",
    "0000CC 0033CC 000033 0066FF 0066CC 3366CC 0033FF 003399 003366 99CCFF 3399FF 0099FF 6699CC 336699 006699 66CCFF",
    "33CCFF 00CCFF 3399CC 0099CC 003333 99CCCC 66CCCC 339999 669999 006666 336666 CCFFFF 99FFFF 66FFFF 33FFFF 00FFFF",
    "00CCCC 99FFCC 66FFCC 33FFCC 00FFCC 33CCCC 009999 66CC99 33CC99 00CC99 339966 009966 006633 66FF99 33FF99 00FF99",
    "33CC66 00CC66 009933 99FF99 66FF66 33FF66 00FF66 339933 006600 CCFFCC 99CC99 66CC66 669966 336633 003300 33FF33",
    "00FF33 00FF00 00CC00 33CC33 00CC33 66FF00 66FF33 33FF00 33CC00 339900 009900 CCFF99 99FF66 66CC00 66CC33 669933",
    "336600 99FF00 99FF33 99CC66 99CC00 99CC33 669900 CCFF66 CCFF00 CCFF33 CCCC99 666633 333300 CCCC66 CCCC33 999966",
    "999933 999900 666600 CCCCCC 999999 666666 333333 000000 FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF FFFFFF",
};

// Shift 0 takes red, 8 green and 16 blue. The mask drops anything above that byte, so bits beyond
// the 24 of a colour do not matter to the callers.
int32_t channel(int32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// Undoes channel() for parts of 0 to 255. Parts are not clamped here, so the callers must keep
// them in that range or one part runs into the next.
int32_t rgb(int32_t r, int32_t g, int32_t b)
{
    return r + 256 * g + 65536 * b;
}

} // namespace

// Writes value into the first count bytes, lowest byte first: 19778 in 2 bytes is 77 * 256 + 66
// and gives 66, 77. With renew the array is made exactly count long; without it the array must be
// long enough already, and bytes after count keep their content.
void LongToBytes(int32_t value, uint8_t count, ByteArray &bytes, bool renew)
{
    if (renew)
        bytes.assign(count, 0);
    if (bytes.size() < count)
        throw RuntimeError(kSubscriptOutOfRange);
    // Negative values and values too large for count bytes raise Overflow before any byte is
    // written. Four bytes or more need no upper test, as a positive int32_t fits.
    if (value < 0 || (count < 4 && value >= (int64_t(1) << (8 * count))))
        throw RuntimeError(RuntimeError::Overflow);
    int64_t rest = value;
    for (int p = count; p >= 1; --p) {
        // From the ninth byte on the weight would need a shift of 64 bits or more, which is
        // undefined; such places get 0 instead.
        const int64_t d = p - 1 < 8 ? int64_t(1) << (8 * (p - 1)) : 0;
        const int64_t b = d ? rest / d : 0;
        if (b > 255)
            throw RuntimeError(RuntimeError::Overflow);
        bytes[p - 1] = uint8_t(b);
        rest -= b * d;
    }
}

// Turns each part into 255 minus itself: 255 (red) becomes 16776960 (cyan). A negative colour or
// one above 16777215 raises Overflow in LongToBytes().
int32_t InvertColor(int32_t colour)
{
    ByteArray b;
    LongToBytes(colour, 3, b, true);
    return rgb(255 - b[0], 255 - b[1], 255 - b[2]);
}

uint8_t ReduceChannel(int32_t v)
{
    // The step is read anew at each call. At 0 or below there is no reduction, just the clamp to a
    // byte.
    const int s = store().ColorStep;
    if (s <= 0)
        return uint8_t(std::clamp(v, 0, 255));
    // Rounds down to a multiple of the step, with values in the top step raised by one so that
    // full brightness is kept. With step 51, 128 gives 102, while 255 becomes 256 and gives 255;
    // without the added one, step 8 would turn 255 into 248.
    const int32_t t = v > 255 - s ? v + 1 : v;
    int32_t q = int32_t(std::floor(double(t) / s)) * s;
    // For steps 1 and 8 an input of 255 comes out as 256 and is brought back to 255.
    if (q > 255)
        q -= 1;
    return uint8_t(std::clamp(q, 0, 255));
}

int32_t ReduceColor(int32_t colour)
{
    return rgb(ReduceChannel(channel(colour, 0)), ReduceChannel(channel(colour, 8)),
        ReduceChannel(channel(colour, 16)));
}

// Reads the digits from the right, so "1F" is 15 + 1 * 16 = 31. One character that is not a hex
// digit makes the whole result 0, as does text over 255 characters; empty text gives 0 too. The
// largest number of 255 digits still fits a double.
double HexToNumber(const QString &digits)
{
    if (digits.size() > 255)
        return 0;
    static const QString kDigits = QStringLiteral("0123456789ABCDEF");
    double value = 0;
    double weight = 1;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const qsizetype d = kDigits.indexOf(digits.at(i).toUpper());
        if (d < 0)
            return 0;
        value += d * weight;
        weight *= 16;
    }
    return value;
}

// Takes pairs from the left, the first being red: "#FF8000" is 255 + 128 * 256 = 33023. A bad pair
// counts as 0 and the others still add up. A single digit left at the end is read as a number of
// its own, so "FFF" is 255 + 15 * 256 = 4095.
int32_t HexToColor(const QString &text)
{
    QString rest = text.startsWith(u'#') ? text.mid(1) : text;
    rest = rest.toUpper();
    double sum = 0;
    double weight = 1;
    for (qsizetype i = 0; i < rest.size(); i += 2) {
        sum = platform::toI32(sum + HexToNumber(rest.mid(i, 2)) * weight);
        weight *= 256;
    }
    return int32_t(sum);
}

// The first part is red and each further one weighs 256 times more: "255,128,0" gives 33023.
// Missing parts count as 0.
int32_t RgbTextToColor(const QString &text)
{
    double sum = 0;
    double weight = 1;
    for (const QString &part : text.split(u',')) {
        sum = platform::toI32(sum + platform::leadingNumber(part) * weight);
        weight *= 256;
    }
    return int32_t(sum);
}

int32_t DecimalTextToColor(const QString &text)
{
    return platform::toI32(platform::leadingNumber(text));
}

QString DecimalText(int32_t colour)
{
    return QString::number(colour);
}

// Pads each part to two digits, so 33023 gives "#FF8000" and HexToColor() reads the same number
// back for colours of 0 to 16777215.
QString HexText(int32_t colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(channel(colour, 0), 2, 16, QLatin1Char('0'))
        .arg(channel(colour, 8), 2, 16, QLatin1Char('0'))
        .arg(channel(colour, 16), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString RgbText(int32_t colour)
{
    return QStringLiteral("%1,%2,%3")
        .arg(channel(colour, 0))
        .arg(channel(colour, 8))
        .arg(channel(colour, 16));
}

// Built at the first call and kept, so the reference stays valid while the program runs.
// FillWebColors() adds the names in this order.
const std::vector<NamedColor> &NamedColors()
{
    // The extended colour keywords without their second spellings; "cornflower", "fuchia" and
    // darkseagreen's blue as the list has always shown them.
    static const std::vector<NamedColor> kColors = {
        {"aliceblue", 240, 248, 255},
        {"antiquewhite", 250, 235, 215},
        {"aqua", 0, 255, 255},
        {"aquamarine", 127, 255, 212},
        {"azure", 240, 255, 255},
        {"beige", 245, 245, 220},
        {"bisque", 255, 228, 196},
        {"black", 0, 0, 0},
        {"blanchedalmond", 255, 235, 205},
        {"blue", 0, 0, 255},
        {"blueviolet", 138, 43, 226},
        {"brown", 165, 42, 42},
        {"burlywood", 222, 184, 135},
        {"cadetblue", 95, 158, 160},
        {"chartreuse", 127, 255, 0},
        {"chocolate", 210, 105, 30},
        {"coral", 255, 127, 80},
        {"cornflower", 100, 149, 237},
        {"cornsilk", 255, 248, 220},
        {"crimson", 220, 20, 60},
        {"cyan", 0, 255, 255},
        {"darkblue", 0, 0, 139},
        {"darkcyan", 0, 139, 139},
        {"darkgoldenrod", 184, 134, 11},
        {"darkgray", 169, 169, 169},
        {"darkgreen", 0, 100, 0},
        {"darkkhaki", 189, 183, 107},
        {"darkmagenta", 139, 0, 139},
        {"darkolivegreen", 85, 107, 47},
        {"darkorange", 255, 140, 0},
        {"darkorchid", 153, 50, 204},
        {"darkred", 139, 0, 0},
        {"darksalmon", 233, 150, 122},
        {"darkseagreen", 143, 188, 139},
        {"darkslateblue", 72, 61, 139},
        {"darkslategray", 47, 79, 79},
        {"darkturquoise", 0, 206, 209},
        {"darkviolet", 148, 0, 211},
        {"deeppink", 255, 20, 147},
        {"deepskyblue", 0, 191, 255},
        {"dimgray", 105, 105, 105},
        {"dodgerblue", 30, 144, 255},
        {"firebrick", 178, 34, 34},
        {"floralwhite", 255, 250, 240},
        {"forestgreen", 34, 139, 34},
        {"fuchia", 255, 0, 255},
        {"gainsboro", 220, 220, 220},
        {"ghostwhite", 248, 248, 255},
        {"gold", 255, 215, 0},
        {"goldenrod", 218, 165, 32},
        {"gray", 128, 128, 128},
        {"green", 0, 128, 0},
        {"greenyellow", 173, 255, 47},
        {"honeydew", 240, 255, 240},
        {"hotpink", 255, 105, 180},
        {"indianred", 205, 92, 92},
        {"indigo", 75, 0, 130},
        {"ivory", 255, 255, 240},
        {"khaki", 240, 230, 140},
        {"lavender", 230, 230, 250},
        {"lavenderblush", 255, 240, 245},
        {"lawngreen", 124, 252, 0},
        {"lemonchiffon", 255, 250, 205},
        {"lightblue", 173, 216, 230},
        {"lightcoral", 240, 128, 128},
        {"lightcyan", 224, 255, 255},
        {"lightgoldenrodyellow", 250, 250, 210},
        {"lightgreen", 144, 238, 144},
        {"lightgrey", 211, 211, 211},
        {"lightpink", 255, 182, 193},
        {"lightsalmon", 255, 160, 122},
        {"lightseagreen", 32, 178, 170},
        {"lightskyblue", 135, 206, 250},
        {"lightslategray", 119, 136, 153},
        {"lightsteelblue", 176, 196, 222},
        {"lightyellow", 255, 255, 224},
        {"lime", 0, 255, 0},
        {"limegreen", 50, 205, 50},
        {"linen", 250, 240, 230},
        {"magenta", 255, 0, 255},
        {"maroon", 128, 0, 0},
        {"mediumaquamarine", 102, 205, 170},
        {"mediumblue", 0, 0, 205},
        {"mediumorchid", 186, 85, 211},
        {"mediumpurple", 147, 112, 219},
        {"mediumseagreen", 60, 179, 113},
        {"mediumslateblue", 123, 104, 238},
        {"mediumspringgreen", 0, 250, 154},
        {"mediumturquoise", 72, 209, 204},
        {"mediumvioletred", 199, 21, 133},
        {"midnightblue", 25, 25, 112},
        {"mintcream", 245, 255, 250},
        {"mistyrose", 255, 228, 225},
        {"moccasin", 255, 228, 181},
        {"navajowhite", 255, 222, 173},
        {"navy", 0, 0, 128},
        {"oldlace", 253, 245, 230},
        {"olive", 128, 128, 0},
        {"olivedrab", 107, 142, 35},
        {"orange", 255, 165, 0},
        {"orangered", 255, 69, 0},
        {"orchid", 218, 112, 214},
        {"palegoldenrod", 238, 232, 170},
        {"palegreen", 152, 251, 152},
        {"paleturquoise", 175, 238, 238},
        {"palevioletred", 219, 112, 147},
        {"papayawhip", 255, 239, 213},
        {"peachpuff", 255, 218, 185},
        {"peru", 205, 133, 63},
        {"pink", 255, 192, 203},
        {"plum", 221, 160, 221},
        {"powderblue", 176, 224, 230},
        {"purple", 128, 0, 128},
        {"red", 255, 0, 0},
        {"rosybrown", 188, 143, 143},
        {"royalblue", 65, 105, 225},
        {"saddlebrown", 139, 69, 19},
        {"salmon", 250, 128, 114},
        {"sandybrown", 244, 164, 96},
        {"seagreen", 46, 139, 87},
        {"seashell", 255, 245, 238},
        {"sienna", 160, 82, 45},
        {"silver", 192, 192, 192},
        {"skyblue", 135, 206, 235},
        {"slateblue", 106, 90, 205},
        {"slategray", 112, 128, 144},
        {"snow", 255, 250, 250},
        {"springgreen", 0, 255, 127},
        {"steelblue", 70, 130, 180},
        {"tan", 210, 180, 140},
        {"teal", 0, 128, 128},
        {"thistle", 216, 191, 216},
        {"tomato", 255, 99, 71},
        {"turquoise", 64, 224, 208},
        {"violet", 238, 130, 238},
        {"wheat", 245, 222, 179},
        {"white", 255, 255, 255},
        {"whitesmoke", 245, 245, 245},
        {"yellow", 255, 255, 0},
        {"yellowgreen", 154, 205, 50},
    };
    return kColors;
}

// Fills the combo box, when one is given, and in any case the shared palette. It appends to the
// box without clearing it, so a second call on the same box doubles the entries.
void FillWebColors(QComboBox *list)
{
    if (list) {
        // The data -1 marks "no colour": a value made of three parts from 0 to 255 is never
        // negative.
        list->addItem(QStringLiteral("[not in the list]"), -1);
        for (const NamedColor &c : NamedColors())
            list->addItem(QString::fromLatin1(c.name), c.value());
    }
    auto &palette = store().PaletteColors;
    for (int row = 0; row < 14; ++row) {
        // Each row string must hold 16 cells parted by single spaces: a double space would yield
        // an empty cell and shift the rest.
        const QStringList cells = QString::fromLatin1(kPaletteRows[row]).split(u' ');
        for (int col = 0; col < 16; ++col) {
            // A cell is written red first, so red is the top byte here, the reverse of a colour
            // number. "FFCC00" gives 255, 204, 0 and is stored as 52479.
            const uint hex = cells.at(col).toUInt(nullptr, 16);
            // Entries run down the columns and start at 1: row 0 of column 0 is entry 1, row 13 is
            // 14, row 0 of column 1 is 15, and the last cell is 15 * 14 + 13 + 1 = 224.
            palette[size_t(col * 14 + row + 1)]
                = rgb(int32_t(hex >> 16), int32_t((hex >> 8) & 0xFF), int32_t(hex & 0xFF));
        }
    }
}

// Overwrites bytes in place and moves position past them. The buffer never grows: a piece that
// does not fit raises an error before anything is copied, and position stays where it was.
void AppendBytes(ByteArray &buffer, const ByteArray &bytes, int32_t &position)
{
    if (position < 0 || size_t(position) + bytes.size() > buffer.size())
        throw RuntimeError(kSubscriptOutOfRange);
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + position);
    position += int32_t(bytes.size());
}

// Writes over the start of a buffer that already has room for the header; height comes before
// width. The sizes count no padding, so the rows of 3 bytes a pixel must already be a multiple of
// 4 long, as 768 is for width 256. A square of 256 gives 196608 pixel bytes and a file size of
// 196662.
void WriteBitmapHeader(int32_t height, int32_t width, ByteArray &buffer)
{
    const int32_t n = width * height;
    const int32_t dataSize = n * 24 / 8;
    int32_t position = 0;
    ByteArray b;
    // Fields land one after another because AppendBytes() moves position, so their order below is
    // the layout of the header.
    const auto field = [&](int32_t value, uint8_t count) {
        LongToBytes(value, count, b, true);
        AppendBytes(buffer, b, position);
    };
    field(19778, 2);          // "BM"
    field(54 + dataSize, 4);  // file size
    position += 4;            // reserved, left as the buffer holds it
    field(54, 4);             // offset of the pixels
    field(40, 4);             // info header size
    field(width, 4);
    field(height, 4);         // positive: bottom row first
    field(1, 2);              // planes
    field(24, 2);             // bits per pixel
    field(0, 4);              // no compression
    field(dataSize, 4);
    field(3780, 4);           // 96 dots per inch
    // This ends at byte 46. The 8 header bytes left before the pixels keep what the buffer holds,
    // zeros when it comes from GradientBitmap().
    field(3780, 4);
}

// Puts the header into the caller's own buffer, then writes the whole buffer out. The pixels must
// already stand from byte 54 on, bottom row first. A failed write raises FileAccessError.
void SaveBitmap24(int32_t height, int32_t width, ByteArray &buffer, const QString &path)
{
    WriteBitmapHeader(height, width, buffer);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size()));
    if (!platform::writeFileAtomically(platform::paths::toNative(path), bytes))
        throw RuntimeError(RuntimeError::FileAccessError);
}

// Makes a 256 x 256 picture, white along the left edge, running to the full colour at the top
// right and to black at the bottom right. ReduceChannel() is applied to every part, so the picture
// shows the current reduction step.
ByteArray GradientBitmap(int32_t colour)
{
    const int32_t rc = channel(colour, 0), gc = channel(colour, 8), bc = channel(colour, 16);
    ByteArray buffer(54 + 3 * 256 * 256, 0);
    int32_t position = 54;
    ByteArray row(3 * 256);
    // Rows are stored bottom first, so y = 255 is written first, with i = 0.
    for (int y = 255; y >= 0; --y) {
        const int i = 255 - y;
        // 65025 is 255 * 255, so f * x reaches 1 at the top right. There a part is c + 255 - 255 =
        // c; at x = 0 it is 255 in each row, and in the bottom row it is 255 - x.
        const float f = float(i / 65025.0);
        for (int x = 0; x < 256; ++x) {
            const float g = float(double(f) * x);
            const auto at = [&](int32_t c) {
                return ReduceChannel(int32_t(platform::roundHalfEven(double(g) * c + 255 - x)));
            };
            // A BMP pixel stores blue, green, red, the reverse of the parts in a colour number.
            row[size_t(3 * x)] = at(bc);
            row[size_t(3 * x + 1)] = at(gc);
            row[size_t(3 * x + 2)] = at(rc);
        }
        AppendBytes(buffer, row, position);
    }
    WriteBitmapHeader(256, 256, buffer);
    return buffer;
}

// Decodes the same bytes that would go into a file, so the square on screen matches a saved bitmap
// without touching the disk.
QImage GradientSquare(int32_t colour)
{
    const ByteArray bytes = GradientBitmap(colour);
    return QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
}

// Takes a row from 0 to 255 through red, magenta, blue, cyan, green, yellow and back to red,
// moving one part by 6 a row. Row 0 and row 255 are both pure red, row 85 is blue and row 170
// green.
int32_t HueBarRow(int t)
{
    if (t <= 41)
        return rgb(255, 0, 6 * t);
    // Sits between 246 at row 41 and the fall of red that starts from 252 at row 43, so that the
    // bar comes out at 256 rows.
    if (t == 42)
        return rgb(255, 0, 253);
    if (t <= 85)
        return rgb(252 - 6 * (t - 43), 0, 255);
    if (t <= 127)
        return rgb(0, 6 * (t - 85), 255);
    if (t <= 170)
        return rgb(0, 255, 252 - 6 * (t - 128));
    if (t <= 212)
        return rgb(6 * (t - 170), 255, 0);
    return rgb(255, 252 - 6 * (t - 213), 0);
}

QImage HueBar()
{
    QImage image(19, 256, QImage::Format_RGB32);
    for (int t = 0; t < 256; ++t) {
        const int32_t c = HueBarRow(t);
        // QRgb keeps red in its high byte, unlike the colour number, so the parts are taken out
        // and put together again.
        const QRgb pixel = qRgb(channel(c, 0), channel(c, 8), channel(c, 16));
        for (int x = 0; x < 19; ++x)
            image.setPixel(x, t, pixel);
    }
    return image;
}
