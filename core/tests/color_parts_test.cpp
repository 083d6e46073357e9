/*
 * Checks how a colour number is split into channels and how gradients between two colours are
 * computed and painted. Red is the lowest byte of the number, then green, then blue. GradientLines
 * gives one colour more than the area has lines, and PaintGradient uses those that fall inside the
 * image.
 */
#include "core/color_parts.h"

#include <gtest/gtest.h>

TEST(ColorToRGB, SplitsTheThreeBytes)
{
    const struct {
        double colour;
        RGBParts parts;
    } cases[] = {
        { 0, { 0, 0, 0 } },
        { 16777215, { 255, 255, 255 } },
        { 65280, { 0, 255, 0 } },
        { 16711680, { 0, 0, 255 } },
        { 255, { 255, 0, 0 } },
        { 1048592, { 16, 0, 16 } },
        { 8421504, { 128, 128, 128 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorToRGB(c.colour), c.parts) << c.colour;
    // 4099 is 3 + 16 * 256, so each step moves red and green, and their carries move blue.
    for (int32_t colour = 0; colour <= 0xFFFFFF; colour += 4099) {
        const RGBParts p = ColorToRGB(colour);
        EXPECT_EQ(p.red + 256 * p.green + 65536 * p.blue, colour);
        // The sum above would also accept a wrong split, such as red 256 with green one too low,
        // so the ranges are checked too.
        ASSERT_TRUE(p.red >= 0 && p.red < 256 && p.green >= 0 && p.green < 256 && p.blue < 256);
    }
}

TEST(GradientLines, StepsFromTheFirstColourToTheSecondOneLinePastTheArea)
{
    const auto red = RGBParts { 255, 0, 0 }, blue = RGBParts { 0, 0, 255 };
    // Three lines give steps of 255 / 3 = 85, with pure blue as the fourth entry. An area of 0
    // leaves just the first colour.
    EXPECT_EQ(GradientLines(red, blue, 3),
        (std::vector<QRgb> {
            qRgb(255, 0, 0), qRgb(170, 0, 85), qRgb(85, 0, 170), qRgb(0, 0, 255) }));
    EXPECT_EQ(GradientLines(red, blue, 0), std::vector<QRgb> { qRgb(255, 0, 0) });
    const auto flat = GradientLines(blue, blue, 10);
    EXPECT_EQ(flat, std::vector<QRgb>(11, qRgb(0, 0, 255)));

    // Red to yellow over 75: green runs by 3.4 a line, halves to even (2.5 -> 2 at 1 over 2).
    const auto yellow = GradientLines(red, RGBParts { 255, 255, 0 }, 75);
    // 3.4 * y has a fraction in fifths and is never an exact half, so qRound agrees with rounding
    // to even here.
    for (int y = 0; y <= 75; ++y)
        EXPECT_EQ(qGreen(yellow[y]), qRound(3.4 * y)) << y;
    EXPECT_EQ(GradientLines({ 0, 0, 0 }, { 0, 5, 0 }, 2)[1], qRgb(0, 2, 0));
}

TEST(PaintGradient, FillsEveryRowOrColumnInsideTheImage)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    PaintGradient(image, { 255, 0, 0 }, { 0, 0, 255 }, GradientDirection::TopToBottom);
    // The fourth colour, pure blue, would be row 3 and lies outside the image.
    const QRgb rows[] = { qRgb(255, 0, 0), qRgb(170, 0, 85), qRgb(85, 0, 170) };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), rows[y]) << x << "," << y;

    // Width 4 gives steps of 200 / 4 = 50, so the columns hold 0, 50, 100 and 150.
    PaintGradient(image, { 0, 0, 0 }, { 0, 0, 200 }, GradientDirection::LeftToRight);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.pixel(x, 2), qRgb(0, 0, 50 * x)) << x;
}
