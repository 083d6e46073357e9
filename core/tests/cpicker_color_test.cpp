/*
 * Checks the colour picker's arithmetic: rounding channels to a step, turning colours into text
 * and bytes and back, the named colours and palette, and the hue bar and gradient square. Colours
 * are numbers with red in the lowest byte, while the hex text puts red first. The rounding depends
 * on ColorStep in the shared store, so tests that need a certain step set it through a scoped Step
 * object.
 */
#include "core/cpicker_color.h"
#include "core/store.h"
#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// Sets the shared step for as long as the object lives and puts 0 back afterwards. It has to be a
// named variable, as a temporary would be gone before the next statement.
struct Step {
    explicit Step(int16_t s) { store().ColorStep = s; }
    ~Step() { store().ColorStep = 0; }
};

int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

} // namespace

TEST(ColorConversions, ReduceChannelToEachStep)
{
    struct Case {
        int16_t step;
        int in, out;
    };
    // Values go down to a multiple of the step, so 247 becomes 30 * 8 = 240, but 255 stays 255 at
    // step 8 although it is no multiple. At step 51, 253 gives 204 while 254 already gives 255.
    const Case cases[] = {
        { 1, 0, 0 }, { 1, 254, 254 }, { 1, 255, 255 },
        { 8, 7, 0 }, { 8, 247, 240 }, { 8, 248, 248 }, { 8, 254, 248 }, { 8, 255, 255 },
        { 51, 50, 0 }, { 51, 204, 204 }, { 51, 205, 204 }, { 51, 253, 204 }, { 51, 254, 255 },
        { 51, 255, 255 },
    };
    for (const Case &c : cases) {
        Step s(c.step);
        EXPECT_EQ(ReduceChannel(c.in), c.out) << "step " << c.step << " value " << c.in;
    }
    // 1048592 has the channels 16, 0 and 16. Steps 1 and 8 leave 16 as it is; step 51 takes it to
    // 0.
    for (int16_t step : { 1, 8 }) {
        Step s(step);
        EXPECT_EQ(ReduceColor(1048592), 1048592);
    }
    Step web(51);
    EXPECT_EQ(ReduceColor(1048592), 0);
    EXPECT_EQ(ReduceColor(int32_t(0x7F0000FF) ), 255); // the high byte is dropped
}

TEST(ColorConversions, BytesAndInverse)
{
    ByteArray b;
    // The lowest byte comes first. With true the empty array is given the size it needs; with
    // false, below, an array of one byte is too short for two and the call throws.
    LongToBytes(0x030201, 3, b, true);
    EXPECT_EQ(b, (ByteArray { 1, 2, 3 }));
    // 256 needs a second byte, and a negative number is refused even when four bytes are asked
    // for.
    EXPECT_THROW(LongToBytes(256, 1, b, true), platform::RuntimeError);
    EXPECT_THROW(LongToBytes(-1, 4, b, true), platform::RuntimeError);
    ByteArray short1(1);
    EXPECT_THROW(LongToBytes(1, 2, short1, false), platform::RuntimeError);
    // Each channel is taken from 255: 10, 20, 30 become 245, 235, 225.
    EXPECT_EQ(InvertColor(rgb(10, 20, 30)), rgb(245, 235, 225));
    EXPECT_EQ(InvertColor(0), 16777215);

    ByteArray buffer(5, 0);
    int32_t position = 1;
    // Two bytes go to indexes 1 and 2 and the position moves on to 3. Three more would need index
    // 5 of a buffer that ends at 4, and the buffer is not enlarged.
    AppendBytes(buffer, { 7, 8 }, position);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(buffer, (ByteArray { 0, 7, 8, 0, 0 }));
    EXPECT_THROW(AppendBytes(buffer, { 1, 2, 3 }, position), platform::RuntimeError);
}

TEST(ColorConversions, TheThreeTextFormsBothWays)
{
    const int32_t c = rgb(10, 11, 12);
    EXPECT_EQ(DecimalText(16777215), "16777215");
    EXPECT_EQ(HexText(c), "#0A0B0C");
    EXPECT_EQ(HexText(16777215), "#FFFFFF");
    EXPECT_EQ(RgbText(16777215), "255,255,255");

    struct Case {
        const char *text;
        int32_t hex;
    };
    // The digits are read in pairs and missing ones count as 0, so "#F80" is F8, 0 and nothing,
    // not the short form of FF8800. A pair that is no number gives 0 for its channel only.
    const Case hex[] = {
        { "#0A0B0C", 789258 }, { "0A0B0C", 789258 }, { "0a0b0c", 789258 }, { "#", 0 }, { "", 0 },
        { "#FF8000", rgb(255, 128, 0) }, { "#F80", rgb(248, 0, 0) }, { "#G10000", rgb(0, 0, 0) },
        { "##FF", 3840 }, // one "#" goes; "#F" is no number
    };
    for (const Case &k : hex)
        EXPECT_EQ(HexToColor(k.text), k.hex) << k.text;
    EXPECT_THROW(HexToColor("FFFFFFFF"), platform::RuntimeError);
    EXPECT_DOUBLE_EQ(HexToNumber("ff"), 255);
    EXPECT_DOUBLE_EQ(HexToNumber("1g"), 0);
    // The result is 0 because of the length: the number itself, about 2 to the power 1020, would
    // still fit a double.
    EXPECT_DOUBLE_EQ(HexToNumber(QString(256, '1')), 0);

    // The parts are weighted and added without limiting them to 255, so 300 is 44 with 1 carried
    // into green. A fourth part counts 16777216 times, which makes 128 there 2147483648, one more
    // than int32_t holds.
    const Case rgbCases[] = {
        { "", 0 }, { "255", 255 }, { "0,0,255", 16711680 }, { "1,2,3,4", 67305985 },
        { "300,0,0", rgb(44, 1, 0) }, { "255,255,255", 16777215 }, { ",5", rgb(0, 5, 0) },
    };
    for (const Case &k : rgbCases)
        EXPECT_EQ(RgbTextToColor(k.text), k.hex) << k.text;
    EXPECT_THROW(RgbTextToColor("0,0,0,128"), platform::RuntimeError);

    EXPECT_EQ(DecimalTextToColor("16777215"), 16777215);
    EXPECT_EQ(DecimalTextToColor("2.5"), 2);
    EXPECT_EQ(DecimalTextToColor("abc"), 0);
    EXPECT_THROW(DecimalTextToColor("99999999999"), platform::RuntimeError);
}

TEST(ColorConversions, NamedColoursAndPalette)
{
    QComboBox list;
    FillWebColors(&list);
    // 140 names and the first entry, whose -1 can't be mistaken for a colour.
    ASSERT_EQ(list.count(), 141);
    EXPECT_EQ(list.itemText(0), "[not in the list]");
    EXPECT_EQ(list.itemData(0).toInt(), -1);
    const auto valueOf = [&](const char *name) {
        return list.itemData(list.findText(QString::fromLatin1(name))).toInt();
    };
    EXPECT_EQ(list.itemText(1), "aliceblue");
    EXPECT_EQ(valueOf("aliceblue"), 16775408);
    EXPECT_EQ(valueOf("black"), 0);
    EXPECT_EQ(valueOf("white"), 16777215);
    EXPECT_EQ(list.itemText(140), "yellowgreen");
    EXPECT_EQ(valueOf("yellowgreen"), 3329434);
    // The three differences from the keyword list, and no second spellings.
    EXPECT_EQ(valueOf("cornflower"), rgb(100, 149, 237));
    EXPECT_EQ(valueOf("fuchia"), rgb(255, 0, 255));
    EXPECT_EQ(valueOf("darkseagreen"), rgb(143, 188, 139));
    // findText compares the whole text, so an entry that merely contains one of these words would
    // not be found.
    for (const char *gone : { "cornflowerblue", "fuchsia", "grey", "darkgrey", "lightgray", "slategrey" })
        EXPECT_EQ(list.findText(gone), -1) << gone;
    EXPECT_LT(list.findText("aqua"), list.findText("cyan"));

    const auto &p = store().PaletteColors;
    // The palette is stored column by column, 14 cells each, starting at index 1: row 7 of column
    // 16 is 15 * 14 + 7 = 217.
    const auto cell = [&](int row, int col) { return p[size_t((col - 1) * 14 + row)]; };
    EXPECT_EQ(cell(1, 1), 16777215);
    EXPECT_EQ(cell(1, 2), rgb(0xFF, 0xFF, 0xCC));
    EXPECT_EQ(cell(2, 1), rgb(0xCC, 0x66, 0x00));
    EXPECT_EQ(cell(7, 16), rgb(0, 0, 0xFF));
    EXPECT_EQ(cell(14, 8), 0);
    EXPECT_EQ(cell(14, 16), 16777215);
    // The 216 web-safe colours each once, and eight more whites.
    std::map<int32_t, int> seen;
    for (int k = 1; k <= 224; ++k)
        ++seen[p[size_t(k)]];
    EXPECT_EQ(seen.size(), 216u);
    EXPECT_EQ(seen[16777215], 9);
}

TEST(ColorConversions, HueBarRows)
{
    struct Case {
        int row;
        int32_t colour;
    };
    // One channel changes by 6 a row, so row 41 has 41 * 6 = 246 and row 86 has 6. Row 42 is the
    // listed exception, with 253 instead of 252. The rows around 42, 85, 127, 170 and 212 show one
    // channel reaching its end and the next taking over.
    const Case cases[] = {
        { 0, rgb(255, 0, 0) }, { 41, rgb(255, 0, 246) }, { 42, rgb(255, 0, 253) },
        { 43, rgb(252, 0, 255) }, { 85, rgb(0, 0, 255) }, { 86, rgb(0, 6, 255) },
        { 127, rgb(0, 252, 255) }, { 128, rgb(0, 255, 252) }, { 170, rgb(0, 255, 0) },
        { 171, rgb(6, 255, 0) }, { 212, rgb(252, 255, 0) }, { 213, rgb(255, 252, 0) },
        { 255, rgb(255, 0, 0) },
    };
    const QImage bar = HueBar();
    ASSERT_EQ(bar.size(), QSize(19, 256));
    for (const Case &c : cases) {
        EXPECT_EQ(HueBarRow(c.row), c.colour) << c.row;
        EXPECT_EQ(bar.pixelColor(18, c.row), QColor(c.colour & 255, (c.colour >> 8) & 255, c.colour >> 16));
    }
}

TEST(ColorConversions, GradientSquareCornersAndBitmapBytes)
{
    // Step 1 leaves the channels unrounded, so the top right corner is exactly the colour asked
    // for.
    Step s(1);
    for (const int32_t colour : { rgb(255, 0, 0), rgb(12, 200, 99), 0, 16777215 }) {
        const QImage square = GradientSquare(colour);
        ASSERT_EQ(square.size(), QSize(256, 256));
        EXPECT_EQ(square.pixelColor(0, 0), QColor(255, 255, 255));
        EXPECT_EQ(square.pixelColor(255, 255), QColor(0, 0, 0));
        EXPECT_EQ(square.pixelColor(255, 0), QColor(colour & 255, (colour >> 8) & 255, colour >> 16));
        EXPECT_EQ(square.pixelColor(0, 255), QColor(255, 255, 255));
    }
    // This takes over from the Step above, and both put 0 back at the end. The channels 12, 200
    // and 99 go down to 0, 153 and 51.
    Step web(51);
    EXPECT_EQ(GradientSquare(rgb(12, 200, 99)).pixelColor(255, 0), QColor(0, 153, 51));

    // Blanks are skipped by fromHex.
    const QByteArray header = QByteArray::fromHex(
        "42 4D 36 00 03 00 00 00 00 00 36 00 00 00 28 00 00 00 00 01 00 00 00 01 00 00 01 00 18 00 "
        "00 00 00 00 00 00 03 00 C4 0E 00 00 C4 0E 00 00 00 00 00 00 00 00 00 00");
    ASSERT_EQ(header.size(), 54);
    const ByteArray bitmap = GradientBitmap(rgb(255, 0, 0));
    // 54 bytes of header and 256 * 256 * 3 = 196608 bytes of pixels.
    ASSERT_EQ(bitmap.size(), 196662u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(bitmap.data()), 54), header);

    testing_support::TestRoot root;
    ByteArray buffer(bitmap.begin(), bitmap.end());
    // With the header wiped from the buffer, a correct header in the file shows that SaveBitmap24
    // writes its own.
    std::fill(buffer.begin(), buffer.begin() + 54, 0);
    SaveBitmap24(256, 256, buffer, "C:\\cppal.bmp");
    const QByteArray file = root.readFile("C:\\cppal.bmp");
    EXPECT_EQ(file.size(), 196662);
    EXPECT_EQ(file.left(54), header);
    // The folder was never created, and saving reports that by throwing.
    EXPECT_THROW(SaveBitmap24(256, 256, buffer, "C:\\missing\\x.bmp"), platform::RuntimeError);
}
