/*
 * Checks picture loading against small PNGs painted on the spot, so the expected colour of each
 * sampled pixel follows from plain arithmetic. The pictures go into a temporary root under
 * Windows-style names, and the loader is given those names. Width and height are passed by
 * reference: they carry the wanted size in and, when -1 is given, the picture's own size out.
 */
#include "core/gdiplus.h"
#include "core/raised_error.h"
#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A picture file: red, with a see-through right half when asked.
QString makePicture(const testing_support::TestRoot &root, const QString &name, QSize size,
                    bool seeThroughHalf = false)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    if (seeThroughHalf) {
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x)
                image.setPixelColor(x, y, Qt::transparent);
    }
    const QString stored = "C:\\" + name;
    root.writeFile(stored, QByteArray());
    // QImage needs a host path, so the name is translated first; the PNG then replaces the empty
    // file just written under it.
    image.save(root.native(stored), "PNG");
    return stored;
}

// Blue is in the high byte and red in the low one, the reverse of QRgb: this value is expected
// back as QColor(0, 0, 255).
const int32_t kBlue = 0xFF0000;

} // namespace

TEST(LoadPictureGDIPlus, OwnSizeStretchAndBothAspectCases)
{
    testing_support::TestRoot root;
    const int32_t token = StartGDIPlus();
    const QString wide = makePicture(root, "wide.png", { 200, 100 });
    const QString tall = makePicture(root, "tall.png", { 100, 200 });

    int32_t w = -1, h = 50; // one -1 replaces both
    QImage own = LoadPictureGDIPlus(wide, w, h, kBlue, 0);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(own.size(), QSize(200, 100));
    EXPECT_FALSE(own.hasAlphaChannel());

    w = 100, h = 100;
    // Mode 0 ignores the aspect: had it been kept, the picture would be 50 high and row 90 would
    // be blue.
    const QImage stretched = LoadPictureGDIPlus(wide, w, h, kBlue, 0);
    EXPECT_EQ(stretched.pixelColor(50, 90), QColor(255, 0, 0));

    // 200x100 fitted to a width of 100 is 50 high, so row 25 is picture and row 75 is not.
    const QImage top = LoadPictureGDIPlus(wide, w, h, kBlue, 1);
    EXPECT_EQ(top.pixelColor(50, 25), QColor(255, 0, 0));
    EXPECT_EQ(top.pixelColor(50, 75), QColor(0, 0, 255)); // the lower half keeps the back colour

    // 100x200 fitted to a height of 100 is 50 wide, so column 75 lies outside it.
    const QImage left = LoadPictureGDIPlus(tall, w, h, kBlue, -1);
    EXPECT_EQ(left.pixelColor(25, 50), QColor(255, 0, 0));
    EXPECT_EQ(left.pixelColor(75, 50), QColor(0, 0, 255));
    StopGDIPlus(token);
}

TEST(LoadPictureGDIPlus, SeeThroughPartsShowTheBackColour)
{
    testing_support::TestRoot root;
    const QString half = makePicture(root, "half.png", { 40, 20 }, true);
    int32_t w = -1, h = -1;
    const QImage picture = LoadPictureGDIPlus(half, w, h, 0x00FF00, 0);
    EXPECT_EQ(picture.pixelColor(5, 10), QColor(255, 0, 0));
    // Columns 20 to 39 are transparent in the file.
    EXPECT_EQ(picture.pixelColor(35, 10), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(35, 10).alpha(), 255);
}

TEST(LoadPictureGDIPlus, AFileThatCannotBeReadIsError999)
{
    testing_support::TestRoot root;
    root.writeFile("C:\\broken.png", "not a picture");
    for (const QString &name : { QString("C:\\missing.png"), QString("C:\\broken.png") }) {
        int32_t w = -1, h = -1;
        try {
            LoadPictureGDIPlus(name, w, h, 0, 0);
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const RaisedError &e) {
            EXPECT_EQ(e.Number, 999);
            EXPECT_EQ(e.Source, "GDI+ Module");
            EXPECT_EQ(e.Description, "Error loading picture " + name);
            EXPECT_EQ(w, -1); // nothing else happened
        }
    }
    const QString ok = makePicture(root, "ok.png", { 4, 4 });
    // The file is readable here, so it is the size that is refused.
    int32_t w = 0, h = 10;
    EXPECT_THROW(LoadPictureGDIPlus(ok, w, h, 0, 0), platform::RuntimeError);
    w = 100000;
    EXPECT_THROW(LoadPictureGDIPlus(ok, w, h, 0, 0), platform::RuntimeError);
}
