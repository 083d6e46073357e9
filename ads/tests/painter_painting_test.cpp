/*
 * Checks the painter's drawing on plain images, without a window. Small builders make a background
 * and a one-layer painting, another paints them on a fresh canvas, and the tests then look at
 * pixels: exact colours for gradients, whole-image equality where two paintings should come out
 * the same, and the box of inked pixels for text. Text is measured on a gradient from white to
 * white, so that whatever is not white must be ink.
 */
#include "ads/painter_painting.h"
#include "platform/value_rules.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int32_t kRed = 255, kYellow = 65535, kWhite = 0xFFFFFF, kBlue = 0xFF0000;

// The colours are held both as numbers and split into parts, and both forms are filled here so
// that they agree: 65535 goes with 255, 255, 0.
PainterBackground gradient(PainterBackground::Mode mode, int32_t from, int32_t to)
{
    PainterBackground b;
    b.mode = mode;
    b.colour1 = from;
    b.colour2 = to;
    b.parts1 = ColorToRGB(from);
    b.parts2 = ColorToRGB(to);
    return b;
}

// Starting from a fresh canvas lets two results be compared as whole images, with nothing left
// over from an earlier painting.
QImage painted(QSize size, const PainterBackground &b, const PainterLayers &layers = {})
{
    QImage canvas = PainterCanvasImage(size);
    PaintPainting(canvas, b, layers, PainterPattern);
    return canvas;
}

// Layer 0 alone gets text, while its size and font keep their defaults. Positions are cut to 16
// bits, so callers must stay within that range.
PainterLayers oneLayer(const QString &text, int x, int y, int32_t colour = kRed)
{
    PainterLayers layers;
    layers[0].text = text;
    layers[0].x = int16_t(x);
    layers[0].y = int16_t(y);
    layers[0].colour = colour;
    return layers;
}

// The smallest rectangle holding every pixel that is not the background colour.
QRect inkBox(const QImage &image, QRgb background)
{
    // Uniting a null rectangle with a 1 x 1 one gives the latter, so the box grows from the first
    // inked pixel. Without ink it stays null, which callers can test for.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(PainterPainting, GradientLinesAreExact)
{
    using Mode = PainterBackground::Mode;
    const int green[] = { 0, 3, 7, 10, 14 }; // 3.4 a line, rounded half to even
    struct Case {
        const char *what;
        Mode mode;
        QSize size;
        int32_t from, to;
        std::function<QRgb(int x, int y)> expected;
    };
    const Case cases[] = {
        { "red to yellow down 75 rows", Mode::TopToBottom, { 12, 75 }, kRed, kYellow,
            [](int, int y) { return qRgb(255, int(platform::roundHalfEven(3.4 * y)), 0); } },
        { "red to yellow across 75 columns", Mode::LeftToRight, { 75, 4 }, kRed, kYellow,
            [](int x, int) { return qRgb(255, int(platform::roundHalfEven(3.4 * x)), 0); } },
        { "the pattern mode draws left to right underneath", Mode::Pattern, { 75, 4 }, kRed,
            kYellow,
            [](int x, int) { return qRgb(255, int(platform::roundHalfEven(3.4 * x)), 0); } },
        { "equal colours are flat", Mode::TopToBottom, { 30, 20 }, kBlue, kBlue,
            [](int, int) { return qRgb(0, 0, 255); } },
        { "one row is colour 1", Mode::TopToBottom, { 9, 1 }, kRed, kBlue,
            [](int, int) { return qRgb(255, 0, 0); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PainterBackground b = gradient(c.mode, c.from, c.to);
        b.pattern = 0; // no pattern over the pattern mode's gradient
        const QImage canvas = painted(c.size, b);
        // Counting goes on after the first wrong pixel but that one alone is reported, so a broken
        // gradient gives one position and a total instead of a failure per pixel.
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixel(x, y) != c.expected(x, y) && wrong++ == 0)
                    ADD_FAILURE() << "first wrong pixel " << x << "," << y;
        EXPECT_EQ(wrong, 0);
    }
    const QImage down = painted({ 2, 75 }, gradient(Mode::TopToBottom, kRed, kYellow));
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(qGreen(down.pixel(1, y)), green[y]) << y;
    // Row 74 has 3.4 * 74 = 251.6 of green, rounded to 252.
    EXPECT_EQ(down.pixel(0, 74), qRgb(255, 252, 0)) << "yellow lies one row below the canvas";

    // A canvas without rows has nothing to paint.
    QImage none = PainterCanvasImage({ 5, 0 });
    PaintPainting(none, gradient(Mode::TopToBottom, kRed, kBlue), {}, PainterPattern);
    EXPECT_TRUE(none.isNull());
}

TEST(PainterPainting, ThePatternIsStretchedOverTheWholeCanvas)
{
    PainterBackground b = gradient(PainterBackground::Mode::Pattern, kRed, kYellow);
    b.pattern = 5;
    EXPECT_EQ(painted({ 468, 60 }, b), PainterPattern(5).convertToFormat(QImage::Format_RGB32))
        << "at its own size the pattern is the canvas";

    // Stretched, the canvas shows the pattern's colours and nothing of the gradient.
    const auto colours = [](const QImage &image) {
        QSet<QRgb> set;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                set.insert(image.pixel(x, y));
        return set;
    };
    // Asking a QSet whether it contains another set tests for a subset. Stretching that blended
    // neighbouring pixels would make new colours and fail here, whether the pattern is enlarged or
    // shrunk to 3 x 2.
    for (const QSize size : { QSize(1024, 163), QSize(140, 75), QSize(3, 2) })
        EXPECT_TRUE(colours(PainterPattern(5)).contains(colours(painted(size, b)))) << size.width();

    // A number outside 1 to 100 leaves the left-to-right gradient.
    for (const int outside : { 0, 101, -3 }) {
        b.pattern = outside;
        PainterBackground plain = b;
        plain.mode = PainterBackground::Mode::LeftToRight;
        EXPECT_EQ(painted({ 40, 10 }, b), painted({ 40, 10 }, plain)) << outside;
    }
}

TEST(PainterPainting, PatternsAreAHundredDifferentPicturesMadeTheSameEachTime)
{
    QSet<QByteArray> seen;
    for (int n = 1; n <= kPainterPatterns; ++n) {
        const QImage picture = PainterPattern(n);
        const QSize expected = n >= 14 && n <= 17 ? QSize(728, 90) : QSize(468, 60);
        EXPECT_EQ(picture.size(), expected) << n;
        EXPECT_EQ(picture, PainterPattern(n)) << n;
        // The pixels are copied into the array as bytes, so the set counts distinct contents; two
        // equal patterns would leave it smaller than kPainterPatterns.
        seen.insert(
            QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), kPainterPatterns);
    EXPECT_TRUE(PainterPattern(0).isNull());
    EXPECT_TRUE(PainterPattern(101).isNull());
}

TEST(PainterPainting, ALayersInkStartsAtItsCornerAndMovesWithIt)
{
    const PainterBackground white = gradient(PainterBackground::Mode::TopToBottom, kWhite, kWhite);
    const QImage at = painted({ 300, 120 }, white, oneLayer("HEL", 30, 20));
    const QRect box = inkBox(at, qRgb(255, 255, 255));
    ASSERT_FALSE(box.isNull());
    // The corner is the top-left of the text's cell: the ink starts at or just inside it.
    EXPECT_GE(box.left(), 30);
    EXPECT_LE(box.left(), 34);
    EXPECT_GE(box.top(), 20);
    EXPECT_LE(box.top(), 28);
    // 18 points at 96 dots per inch: capitals about 17 pixels tall.
    EXPECT_NEAR(box.height(), 17, 2);

    const QImage moved = painted({ 300, 120 }, white, oneLayer("HEL", 75, 61));
    // The corner went from 30, 20 to 75, 61, which is 45 to the right and 41 down. The ink must
    // move by exactly that and keep its pixels.
    EXPECT_EQ(inkBox(moved, qRgb(255, 255, 255)), box.translated(45, 41));
    EXPECT_EQ(moved.copy(box.translated(45, 41)), at.copy(box));
}

TEST(PainterPainting, ALaterLayerIsDrawnOverAnEarlierOne)
{
    const PainterBackground white = gradient(PainterBackground::Mode::TopToBottom, kWhite, kWhite);
    const QImage first = painted({ 200, 80 }, white, oneLayer("H", 10, 10, kRed));
    // A pixel the red letter covers whole.
    QPoint solid(-1, -1);
    for (int y = 0; y < first.height() && solid.x() < 0; ++y)
        for (int x = 0; x < first.width() && solid.x() < 0; ++x)
            if (first.pixel(x, y) == qRgb(255, 0, 0))
                solid = QPoint(x, y);
    ASSERT_GE(solid.x(), 0);

    PainterLayers both = oneLayer("H", 10, 10, kRed);
    // The same letter at the same place in layer 4 hides the one in layer 0, so blue wins. After
    // the swap red is in the later layer and wins, which shows that the index decides.
    both[4] = oneLayer("H", 10, 10, kBlue)[0];
    EXPECT_EQ(painted({ 200, 80 }, white, both).pixel(solid), qRgb(0, 0, 255));
    std::swap(both[0], both[4]);
    EXPECT_EQ(painted({ 200, 80 }, white, both).pixel(solid), qRgb(255, 0, 0));
}

TEST(PainterPainting, SizesAndFontsALayerDrawsWith)
{
    // Text without a number, or with zero, gives 12. Otherwise the leading number counts, past
    // blanks and before other letters, so " 20pt" is 20. The result is held between 1 and 1638
    // points.
    const std::pair<const char *, double> sizes[] = {
        { "", 12 },
        { "0", 12 },
        { "abc", 12 },
        { "18", 18 },
        { " 20pt", 20 },
        { "12.5", 12.5 },
        { "-4", 1 },
        { "0.2", 1 },
        { "99999", 1638 },
    };
    for (const auto &[text, points] : sizes)
        EXPECT_EQ(PainterDrawSize(QString::fromLatin1(text)), points) << text;
    // The placeholder is matched with its exact case: "Font" turns into Arial, while "font" passes
    // through as a name.
    EXPECT_EQ(PainterDrawFont("Font"), "Arial");
    EXPECT_EQ(PainterDrawFont("font"), "font");
    EXPECT_EQ(PainterDrawFont("Liberation Serif"), "Liberation Serif");

    // The rules act in the drawing too.
    const PainterBackground white = gradient(PainterBackground::Mode::TopToBottom, kWhite, kWhite);
    PainterLayers twelve = oneLayer("Size", 5, 5);
    twelve[0].size = "12";
    for (const char *zero : { "", "0", "abc" }) {
        PainterLayers layers = twelve;
        layers[0].size = QString::fromLatin1(zero);
        EXPECT_EQ(painted({ 120, 40 }, white, layers), painted({ 120, 40 }, white, twelve)) << zero;
    }
    PainterLayers placeholder = twelve, arial = twelve;
    placeholder[0].fontName = "Font";
    arial[0].fontName = "Arial";
    EXPECT_EQ(painted({ 120, 40 }, white, placeholder), painted({ 120, 40 }, white, arial));
}

TEST(PainterPainting, EmptyLayersLeaveTheBackgroundByteForByte)
{
    const PainterBackground b = gradient(PainterBackground::Mode::LeftToRight, 0x204080, kYellow);
    PainterLayers layers;
    // The layers differ in everything but their empty text, so a layer that drew anything would
    // show. Layer 3, for example, is 31 points, bold and italic, in grey 0x3C3C3C at 33, 9.
    for (int k = 0; k < kPainterLayers; ++k) {
        layers[k].size = QString::number(10 + 7 * k);
        layers[k].bold = k % 2;
        layers[k].italic = k % 3 == 0;
        layers[k].colour = 0x010101 * (20 * k);
        layers[k].x = int16_t(11 * k);
        layers[k].y = int16_t(3 * k);
    }
    QImage expected = PainterCanvasImage({ 140, 75 });
    PaintGradient(expected, b.parts1, b.parts2, GradientDirection::LeftToRight);
    const QImage canvas = painted({ 140, 75 }, b, layers);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(canvas.constBits()), canvas.sizeInBytes()),
        QByteArray(reinterpret_cast<const char *>(expected.constBits()), expected.sizeInBytes()));
}

TEST(PainterPainting, EveryColourSplitsIntoItsThreeBytes)
{
    int32_t firstWrong = -1;
    // The loop covers 16,777,216 colours, so it stops at the first wrong one and asserts once
    // afterwards. Red is the low byte: 0x204080 splits into 0x80, 0x40 and 0x20.
    for (int32_t colour = 0; colour <= 0xFFFFFF && firstWrong < 0; ++colour) {
        const RGBParts p = ColorToRGB(colour);
        if (p != RGBParts { colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16 })
            firstWrong = colour;
    }
    EXPECT_EQ(firstWrong, -1);
}
