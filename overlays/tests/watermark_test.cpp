/*
 * Tests the watermark, overlay 14. Showing it loads the bitmap into picWaterMark and lays it with
 * a colour key and an opacity; hiding it starts a timer that lays it again at falling opacity
 * until zero. The box keeps its last good picture, which later showings fall back on. The tests
 * run the fade by hand and compare the recorded overlay calls.
 */
#include "overlays_fixture.h"

#include "overlays/watermark.h"
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTimer>

using namespace overlays_testing;

class WatermarkTest : public OverlayTest {
protected:
    WatermarkTest()
    {
        SettingsStore &s = store();
        s.ShowLogo5 = 1;
        s.LogoName5 = "wm.bmp";
        s.LogoLeft5 = 5;
        s.LogoTop5 = 6;
        s.WMARKTRANS = 50;
    }
    Watermark &watermark() { return graphics().get<Watermark>(); }
    void picture(const QString &storedPath, QColor colour)
    {
        root.writeFile(storedPath, {});
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(colour);
        // Saved as BMP whatever the name ends in. The 12 by 8 size is what the tests look for on
        // air and in the box.
        ASSERT_TRUE(image.save(root.native(storedPath), "BMP"));
    }
};

TEST_F(WatermarkTest, ShownWithWhiteOrBlackKeyedOutAndFadedOutToZero)
{
    picture("C:\\Data\\wm.bmp", Qt::red);
    // SEETHRUCOLOR5 at 1 keys out white, 16777215, and at 0 black, 0.
    for (const auto &[seeThrough, key] : { std::pair { 1, 16777215 }, std::pair { 0, 0 } }) {
        SCOPED_TRACE(seeThrough);
        store().SEETHRUCOLOR5 = uint8_t(seeThrough);
        calls.clear();
        watermark().ShowWaterMark();
        EXPECT_EQ(
            calls, QStringList { QStringLiteral("Pexor1.SetBitmapOverlay 14 5 6 %1 50").arg(key) });
        EXPECT_EQ(Pexor1.laid[14].picture.size(), QSize(12, 8));
        EXPECT_EQ(watermark().picWaterMark->size(), QSize(12, 8));
    }
    calls.clear();
    watermark().HideWaterMark();
    // The limit of 100 ends the loop should the timer never stop; the fade from 50 needs about
    // half of that.
    for (int i = 0; i < 100 && watermark().tmrWaterMarkFade->isActive(); ++i)
        watermark().tmrWaterMarkFade_Timer();
    QStringList fade;
    // 50 down to 0 with both ends makes 51 calls. Their key is 0 because the last showing above
    // was the one with black.
    for (int alpha = 50; alpha >= 0; --alpha)
        fade << QStringLiteral("Pexor1.SetBitmapOverlay 14 5 6 0 %1").arg(alpha);
    EXPECT_EQ(calls, fade);
    EXPECT_FALSE(watermark().tmrWaterMarkFade->isActive());
}

TEST_F(WatermarkTest, TheBoxsEarlierPictureStandsInForAFileThatCannotBeLoaded)
{
    SettingsStore &s = store();
    picture("C:\\Data\\wm.bmp", Qt::red);
    // This good load gives the box the red picture that the cases below must keep.
    watermark().ShowWaterMark();
    struct Case {
        const char *why;
        std::function<void()> arrange;
    };
    // The cases run in order on one box, each changing the settings the one before left.
    const Case cases[] = {
        { "missing", [&] { s.LogoName5 = "gone.bmp"; } },
        { "no picture",
            [&] {
                s.LogoName5 = "text.bmp";
                root.writeFile("C:\\Data\\text.bmp", "text");
            } },
        // Loaded from file only when the setting is exactly 1.
        { "shown as 2",
            [&] {
                s.LogoName5 = "blue.bmp";
                s.ShowLogo5 = 2;
            } },
    };
    // Blue is a good file, so only the setting of 2 can keep red on air in the last case.
    picture("C:\\Data\\blue.bmp", Qt::blue);
    QDir().mkpath(root.native("C:\\Data\\playLogs"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        c.arrange();
        watermark().ShowWaterMark();
        EXPECT_EQ(Pexor1.laid[14].picture.pixel(0, 0), QColor(Qt::red).rgb());
    }
    // Said once a session: the first file that could not be loaded.
    EXPECT_EQ(root.readFile("C:\\Data\\playLogs\\DEBUG.txt"),
        "C:\\Data\\gone.bmp is missing or no picture: the watermark keeps its earlier one\r\n");
    // Off: nothing is laid, and no empty box ever goes on air.
    s.ShowLogo5 = 0;
    calls.clear();
    watermark().ShowWaterMark();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(WatermarkTest, AnEmptyBoxGoesNowhere)
{
    store().LogoName5.clear();
    // With no file name and no earlier picture, the show, the hide and even a direct fade step
    // must lay nothing.
    watermark().ShowWaterMark();
    watermark().HideWaterMark();
    watermark().tmrWaterMarkFade_Timer();
    EXPECT_TRUE(callsMatching("Pexor1.SetBitmapOverlay").isEmpty());
}
