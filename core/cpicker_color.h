#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class QComboBox;

// Colour arithmetic and tables of the colour picker. Colours are R + 256 G + 65536 B. Byte
// arrays are numbered from 1 as the procedures describe them: byte i is element i - 1.
using ByteArray = std::vector<uint8_t>;

// Bytes 1..count get the value's bytes, least significant first; renew makes the array new
// with that many bytes. Throws platform::RuntimeError 6 for a negative value or one that does
// not fit, 9 when the array is too short.
void LongToBytes(int32_t value, uint8_t count, ByteArray &bytes, bool renew);
int32_t InvertColor(int32_t colour);
uint8_t ReduceChannel(int32_t channel); // to the ColorStep grid
int32_t ReduceColor(int32_t colour);    // the high byte is dropped
// The value of hexadecimal digits; 0 for a text of more than 255 characters or with any
// character that is not a digit. A real number, as long texts pass the 32-bit range.
double HexToNumber(const QString &digits);
// "#RRGGBB" (the "#" optional; pairs read in order, red first). Throws RuntimeError 6 past the
// 32-bit range.
int32_t HexToColor(const QString &text);
// "R,G,B": part k adds its leading number x 256^k. Throws RuntimeError 6 past the 32-bit range.
int32_t RgbTextToColor(const QString &text);
// The decimal form read back: the leading number rounded half to even. Throws RuntimeError 6
// past the 32-bit range.
int32_t DecimalTextToColor(const QString &text);

QString DecimalText(int32_t colour); // "16777215"
QString HexText(int32_t colour);     // "#FFFFFF"
QString RgbText(int32_t colour);     // "255,255,255"

struct NamedColor {
    const char *name;
    uint8_t red, green, blue;
    int32_t value() const { return red + 256 * green + 65536 * blue; }
};
// The 140 named colours in list order.
const std::vector<NamedColor> &NamedColors();

// Fills the list with "[not in the list]" (-1) and the named colours (their values as item
// data), and PaletteColors with the Palette view's 224 cells.
void FillWebColors(QComboBox *list);

// Copies bytes 1..n into buffer positions position + 1.. position + n and adds n to position.
// Throws RuntimeError 9 when that passes the end of the buffer.
void AppendBytes(ByteArray &buffer, const ByteArray &bytes, int32_t &position);
// Writes the header of a 24-bit bitmap into bytes 1 to 46 of the buffer (nothing else of it).
void WriteBitmapHeader(int32_t height, int32_t width, ByteArray &buffer);
// The header, then the whole buffer to the stored path, replacing the file atomically.
// Throws RuntimeError 75 when the file cannot be written.
void SaveBitmap24(int32_t height, int32_t width, ByteArray &buffer, const QString &path);

// The gradient square of a colour as a bitmap file's bytes (196662, header included), each
// channel reduced with the current ColorStep.
ByteArray GradientBitmap(int32_t colour);
QImage GradientSquare(int32_t colour);
// The 19 by 256 hue bar.
QImage HueBar();
int32_t HueBarRow(int row); // the colour of row 0..255
