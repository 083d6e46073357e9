#include "layout/apply_to_output.h"

#include "layout/tests/layout_fixture.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "testing/console_output_fake.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

using console_fake::journal;

namespace {

// A session on air: the console loaded, the recording output window loaded and running, each
// position distinct so every argument tells where it came from.
class ApplyToOutputTest : public layout_fixture::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        platform::windows::registerWindow("frmPlay", [] { return new console_fake::Output; });
        console_fake::listen();
        SettingsStore &s = store();
        s.SoftwareName = "Kelvane";
        s.LogoTop1 = 11, s.LogoLeft1 = 12, s.LogoTop2 = 21, s.LogoLeft2 = 22;
        s.LogoTop3 = 31, s.LogoLeft3 = 32, s.LogoTop4 = 41, s.LogoLeft4 = 42;
        s.LogoTop5 = 51, s.LogoLeft5 = 52, s.WMARKTRANS = 60;
        s.BNEWSTOP = 400, s.BNEWSLEFT = 4, s.BNTextMarginLeft = 7, s.BNTextMarginTop = 9;
        s.BNFont = "Arial", s.BNSize = 18;
        s.WEATHERTOP = 200, s.WEATHERLEFT = 20, s.WeatherAlpha = 180;
        s.CLOCKTOP = 120, s.CLOCKLEFT = 600;
        s.WLIVETOP = 250, s.WLIVELEFT = 500, s.WLIVEWIDTH = 176, s.WLIVEHEIGHT = 144;
        s.NowBGTop = 328, s.NowBGLeft = 24, s.NowNextMarginLeft = 5, s.NowNextMarginTop = 6;
        s.SCORETOP = 300, s.SCORELEFT = 30;
        s.SCALATOP = 480.4, s.SignageLeftPixels = 1280;
        console = qobject_cast<frmMovieData *>(platform::windows::load("frmMovieData"));
        ASSERT_NE(console, nullptr);
        output = static_cast<console_fake::Output *>(platform::windows::load("frmPlay"));
        ASSERT_NE(output, nullptr);
        s.OutputWindowRunning = 1;
        journal().clear();
    }

    void TearDown() override
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::windows::registerWindow("frmPlay", [] { return nullptr; });
        output_fake::setRecorder({});
        DataFolderTest::TearDown();
    }

    QWidget *outputChild(const char *name) const
    {
        return output->findChild<QWidget *>(QString::fromLatin1(name));
    }

    // The watermark's box as the output's watermark step leaves it: holding its picture.
    void loadWatermark() const
    {
        QPixmap picture(20, 10);
        picture.fill(Qt::red);
        qobject_cast<QLabel *>(outputChild("picWaterMark"))->setPixmap(picture);
    }

    // The logo layers every apply moves, whatever is on air.
    static QStringList logoMoves()
    {
        return { "MoveOverlay 41 12 11 -1 -1 720 576", "MoveOverlay 42 22 21 -1 -1 720 576",
            "MoveOverlay 43 32 31 -1 -1 720 576", "MoveOverlay 44 42 41 -1 -1 720 576" };
    }

    frmMovieData *console = nullptr;
    console_fake::Output *output = nullptr;
};

TEST_F(ApplyToOutputTest, NothingOnAirMovesTheFixedLayersOnly)
{
    store().DebugVersion = 1;
    ApplyToOutput();
    EXPECT_EQ(journal(),
        (logoMoves()
            + QStringList { "MoveOverlay 30 24 328 365 67 720 576",
                "MoveOverlay 35 29 334 300 40 720 576", "ShowMovieNameContinuous",
                "HideMovieNameContinuous", "MoveOverlay 32 30 300 20 10 720 576" }));
    EXPECT_EQ(outputChild("picBN")->pos(), QPoint(4, 400));
    EXPECT_EQ(console->MovieNameShown, 0);
    EXPECT_EQ(root.readFile("C:\\Keldra3\\playLogs\\DEBUG.txt"),
        "RPO-1\r\nRPO-2\r\nRPO-3\r\nRPO-4\r\nRPO-5\r\nRPO-6\r\nRPO-7\r\nRPO-8\r\nRPO-10-END\r\n");
}

TEST_F(ApplyToOutputTest, EverythingOnAirIsMovedInOrder)
{
    SettingsStore &s = store();
    s.ShowLogo5 = 1;
    s.SEETHRUCOLOR5 = 1;
    loadWatermark();
    s.ShowTimeBox = 1;
    s.ScrollEngine = "SCALA";
    s.BreakingNewsFileType = "PNG";
    s.BreakingNewsLines[0] = "Flood warning";
    output->PIPIsRrunning = 1;
    output->BreakingNewsShowing = true;
    output->KeyForWeatherPressed();
    console->MovieNameShown = 1;
    console->PictureCover->show();
    console->cmdExit->setEnabled(false);
    journal().clear();

    ApplyToOutput();

    EXPECT_EQ(journal(),
        (QStringList { "SetBitmapOverlay 36 pic 20 200 -1 180 0 0",
             "UpdateBitmapOverlayFromWindow 36 win", "PlaceScalaWindow 19200 7206",
             "SetBitmapOverlay 14 pic 52 51 16777215 60 0 0" }
            + logoMoves()
            + QStringList { "SetBitmapOverlay 37 pic 600 120 0 255 0 0",
                "MoveOverlay 11 500 250 176 144 720 576", "MoveOverlay 30 24 328 365 67 720 576",
                "MoveOverlay 35 29 334 300 40 720 576", "HideMovieNameContinuous",
                "ShowMovieNameContinuous", "MoveOverlay 32 30 300 20 10 720 576",
                "MoveOverlay 27 4 400 -1 -1 720 576",
                "SetTextOverlay 28 Flood warning 11 409 Arial 18 1 1 16777215 -1 0 0" }));
    EXPECT_EQ(console->MovieNameShown, 1);
    EXPECT_TRUE(console->PictureCover->isHidden());
    EXPECT_TRUE(console->cmdExit->isEnabled());
}

// A signage top too large for a whole number of twips places the window at the 500 the load
// gives a top too large for its key.
TEST_F(ApplyToOutputTest, ASignageTopNoWholeNumberOfTwipsHoldsIsTheDefault)
{
    store().ScrollEngine = "SCALA";
    for (double top : { 1e300, -1e300, 3e9, 2e8 }) {
        SCOPED_TRACE(top);
        store().SCALATOP = top;
        journal().clear();
        ApplyToOutput();
        EXPECT_TRUE(journal().contains("PlaceScalaWindow 19200 7500"));
    }
}

// The variants whose calls differ: the watermark's see-through colour, its box still empty, and
// the breaking news from a picture that is not a PNG sequence.
TEST_F(ApplyToOutputTest, WatermarkKeyAndBreakingNewsPicture)
{
    SettingsStore &s = store();
    s.ShowLogo5 = 1;
    s.SEETHRUCOLOR5 = 0;
    ApplyToOutput();
    EXPECT_TRUE(journal().filter("SetBitmapOverlay 14").isEmpty());
    journal().clear();
    loadWatermark();
    s.BreakingNewsFileType = "SWF";
    output->BreakingNewsShowing = true;
    ApplyToOutput();
    EXPECT_TRUE(journal().contains("SetBitmapOverlay 14 pic 52 51 0 60 0 0"));
    EXPECT_EQ(journal().last(), "SetBitmapOverlay 27 pic 4 400 -1 255 0 0");
    EXPECT_FALSE(journal().filter("SetTextOverlay").size());
    EXPECT_FALSE(journal().filter("MoveOverlay 27").size());
}

TEST_F(ApplyToOutputTest, NoOutputWindowNoCallAndNoLoad)
{
    store().OutputWindowRunning = 0;
    ApplyToOutput();
    showBackInOnOutput();
    EXPECT_TRUE(journal().isEmpty());

    platform::windows::unload("frmPlay");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    store().OutputWindowRunning = 1;
    journal().clear();
    ApplyToOutput();
    showBackInOnOutput();
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_FALSE(platform::windows::isLoaded("frmPlay"));
}

TEST_F(ApplyToOutputTest, BackInPatternTakesEveryPictureOfTheSkinsKind)
{
    root.writeFile("C:\\Keldra3\\skins\\backin\\b001.png", "png");
    root.writeFile("C:\\Keldra3\\skins\\backin\\b001.tga", "tga");
    const std::pair<const char *, const char *> cases[] = {
        { "C:\\Keldra3\\skins\\backin\\b001.png", "C:\\Keldra3\\skins\\backin\\*.png" },
        { "C:\\Keldra3\\skins\\backin\\b001.tga", "C:\\Keldra3\\skins\\backin\\*.tga" },
        { "C:\\Keldra3\\skins\\backin\\gone.png", "" },
        { "", "" },
    };
    for (const auto &[skin, pattern] : cases)
        EXPECT_EQ(backInPattern(skin), pattern) << skin;

    SettingsStore &s = store();
    s.BackInPNGSkin = "C:\\Keldra3\\skins\\backin\\b001.png";
    s.BackinBGLeft = 14, s.BackinBGTop = 8, s.BackinMarginLeft = 40, s.BackinMarginTop = 12;
    s.NowNextFont = "Tahoma", s.NowTextSize = 20, s.NowTextItalics = 1;
    showBackInOnOutput();
    EXPECT_EQ(journal(),
        (QStringList { "SetImageSequenceOverlay 30  0 0 0 0 0",
            "SetImageSequenceOverlay 30 C:\\Keldra3\\skins\\backin\\*.png 14 8 0 255 1",
            "SetTextOverlay 35 00:00 54 20 Tahoma 20 1 1 16777215 -1 0 0",
            "SetOverlayAlpha 30 255" }));

    journal().clear();
    s.BackInPNGSkin = "C:\\Keldra3\\skins\\backin\\gone.png";
    showBackInOnOutput();
    EXPECT_EQ(journal().at(1), "SetImageSequenceOverlay 30  14 8 0 255 1");
}

} // namespace
