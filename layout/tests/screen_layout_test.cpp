/*
 * Checks how the on-screen layout travels between a settings store, an editing model and two ini
 * files. The model holds a component both as text labels in output units and as a box on a canvas
 * at half that scale, so a label of 121 goes with a box at 60.5. LoadPositions fills the model
 * from the store or from defaults, and SavePositions writes the labels to the files and back into
 * the store. The fixture's tests work through one shared store, so a test that needs a fresh start
 * in its middle calls resetStore itself.
 */
#include "layout/screen_layout.h"

#include "core/logo_settings.h"
#include "core/settings_loader.h"
#include "layout/tests/layout_fixture.h"

#include <gtest/gtest.h>

using layout_fixture::kEditionFile;
using layout_fixture::kLogoFile;

namespace {

class ScreenLayout : public layout_fixture::DataFolderTest {
protected:
    // Labels 10 × n + 1 for tops and 10 × n + 2 for lefts, so every key is told apart.
    static LayoutModel numberedLabels()
    {
        LayoutModel m;
        for (int n = 0; n < kLayoutComponents; ++n) {
            m.top[size_t(n)] = QString::number(10 * n + 1);
            m.left[size_t(n)] = QString::number(10 * n + 2);
        }
        // Movie and PIP are the two components with size keys in the expected file. Their sizes
        // are not zero here, because SavePositions replaces a zero size by its default.
        m.width[layout_no::Movie] = "640";
        m.height[layout_no::Movie] = "480";
        m.width[layout_no::PIP] = "176";
        m.height[layout_no::PIP] = "144";
        return m;
    }
};

// A value names its source: CLOCKTOP=11 comes from component 1 and NowBGTop=171 from component 17.
// Components 0, 16 and 18 reach neither file, and Scala writes its top but not its left, so 102 is
// missing from both lists.
TEST_F(ScreenLayout, SaveWritesEachKeyToItsFileInOrder)
{
    // DIRECTSTART has to survive the save, and the old CLOCKTOP has to be replaced where it
    // stands. New keys are appended after them.
    root.writeFile(kEditionFile, "[General]\r\nDIRECTSTART=0\r\nCLOCKTOP=999\r\n");
    root.writeFile(kLogoFile, "[General]\r\nShowLogo1=1\r\n");
    // Starting from another path shows that the save itself points IniPath at the edition file.
    store().IniPath = "C:\\elsewhere.ini";
    store().DebugVersion = 1;
    LayoutModel m = numberedLabels();
    m.top[layout_no::Watermark] = "151.50"; // written as its number
    m.top[layout_no::Scala] = "101.5";

    ASSERT_TRUE(SavePositions(m).written);

    // Comparing the whole file makes order and spelling count: MOVIE has its width first, WLIVE
    // its height first, and PollBoxleft ends in a small "left".
    EXPECT_EQ(lines(kEditionFile),
        (QStringList { "[General]", "DIRECTSTART=0", "CLOCKTOP=11", "CLOCKLEFT=12", "WEATHERTOP=21",
            "WEATHERLEFT=22", "BNEWSTOP=31", "BNEWSLEFT=32", "CAPTIONTOP=81", "CAPTIONLEFT=82",
            "MOVIETOP=91", "MOVIELEFT=92", "MOVIEWIDTH=640", "MOVIEHEIGHT=480", "WLIVETOP=111",
            "WLIVELEFT=112", "WLIVEHEIGHT=144", "WLIVEWIDTH=176", "SCORETOP=121", "SCORELEFT=122",
            "ComingTOP=131", "ComingLEFT=132", "NowBGTop=171", "NowBGLeft=172", "BackinBGTop=191",
            "BackinBGLeft=192", "PollBoxTop=141", "PollBoxleft=142", "SCALATOP=101.5" }));
    // The watermark is kept as a fifth logo. It is component 15, hence the left label 152.
    EXPECT_EQ(lines(kLogoFile),
        (QStringList { "[General]", "ShowLogo1=1", "LogoTop1=41", "LogoLeft1=42", "LogoTop2=51",
            "LogoLeft2=52", "LogoTop3=61", "LogoLeft3=62", "LogoTop4=71", "LogoLeft4=72",
            "LogoTop5=151.5", "LogoLeft5=152" }));
    EXPECT_EQ(store().IniPath, kEditionFile);
    EXPECT_EQ(root.readFile("C:\\Keldra3\\playLogs\\DEBUG.txt"), "SP-1-SP\r\n");
    // The file keeps the fraction of 151.5 while LogoTop5 holds a whole number in the store;
    // SCALATOP keeps its fraction in both.
    const SettingsStore &s = store();
    EXPECT_EQ(s.CLOCKTOP, 11);
    EXPECT_EQ(s.LogoTop5, 152); // 151.5, half to even
    EXPECT_EQ(s.SCALATOP, 101.5);
    EXPECT_EQ(s.WLIVEWIDTH, 176);

    // The start-up reads the same values back.
    const SettingsStore saved = store();
    // The copy has to be taken before this reset, since s still refers to the live store. After
    // the reset, equal values can come only from the files that Readini reads.
    resetStore();
    store().DataFolder = layout_fixture::kDataFolder;
    store().IniFileName = "keldra.ini";
    store().OutWidth = 720;
    store().OutHeight = 576;
    Readini();
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    // Pointers to members let one comparison serve the whole list. A braced list under auto needs
    // a single type, so the LogoValues members have a loop of their own and SCALATOP, which holds
    // a fraction, is checked separately.
    for (auto member :
        { &SettingsValues::CLOCKTOP, &SettingsValues::CLOCKLEFT, &SettingsValues::WEATHERTOP,
            &SettingsValues::WEATHERLEFT, &SettingsValues::BNEWSTOP, &SettingsValues::BNEWSLEFT,
            &SettingsValues::CAPTIONTOP, &SettingsValues::CAPTIONLEFT, &SettingsValues::MOVIETOP,
            &SettingsValues::MOVIELEFT, &SettingsValues::MOVIEWIDTH, &SettingsValues::MOVIEHEIGHT,
            &SettingsValues::WLIVETOP, &SettingsValues::WLIVELEFT, &SettingsValues::WLIVEWIDTH,
            &SettingsValues::WLIVEHEIGHT, &SettingsValues::SCORETOP, &SettingsValues::SCORELEFT,
            &SettingsValues::ComingTOP, &SettingsValues::ComingLEFT, &SettingsValues::NowBGTop,
            &SettingsValues::NowBGLeft, &SettingsValues::BackinBGTop, &SettingsValues::BackinBGLeft,
            &SettingsValues::PollBoxTop, &SettingsValues::PollBoxleft })
        EXPECT_EQ(store().*member, saved.*member);
    for (auto member : { &LogoValues::LogoTop1, &LogoValues::LogoLeft1, &LogoValues::LogoTop2,
             &LogoValues::LogoLeft2, &LogoValues::LogoTop3, &LogoValues::LogoLeft3,
             &LogoValues::LogoTop4, &LogoValues::LogoLeft4, &LogoValues::LogoTop5,
             &LogoValues::LogoLeft5 })
        EXPECT_EQ(store().*member, saved.*member);
    EXPECT_EQ(store().SCALATOP, 101.5);
}

// Movie falls back to the output size and PIP to a fixed 160 by 120.
TEST_F(ScreenLayout, SizesAtZeroTakeTheirDefaultsBeforeTheyAreWritten)
{
    store().OutWidth = 1280;
    store().OutHeight = 720;
    LayoutModel m = numberedLabels();
    m.width[layout_no::Movie] = "0";
    m.height[layout_no::Movie] = "0";
    m.width[layout_no::PIP] = "0";
    m.height[layout_no::PIP] = "0";
    // The model is changed in place: its "0" labels become the defaults, so the model, the file
    // and the store agree afterwards.
    ASSERT_TRUE(SavePositions(m).written);
    EXPECT_EQ(m.width[layout_no::Movie], "1280");
    EXPECT_EQ(m.height[layout_no::Movie], "720");
    EXPECT_EQ(m.width[layout_no::PIP], "160");
    EXPECT_EQ(m.height[layout_no::PIP], "120");
    const QStringList edition = lines(kEditionFile);
    for (const char *line :
        { "MOVIEWIDTH=1280", "MOVIEHEIGHT=720", "WLIVEWIDTH=160", "WLIVEHEIGHT=120" })
        EXPECT_TRUE(edition.contains(line)) << line;
    EXPECT_EQ(store().WLIVEHEIGHT, 120);
    EXPECT_EQ(store().MOVIEWIDTH, 1280);
    // No debug setting, no mark.
    EXPECT_TRUE(root.readFile("C:\\Keldra3\\playLogs\\DEBUG.txt").isEmpty());
}

// The save goes group by group: clock, weather and breaking news, then the logos, then the
// captions. A group reaches the store after its write, so the failure at the logos leaves the
// earlier groups both on disk and in the store.
TEST_F(ScreenLayout, AFailedWriteStopsTheSaveAndKeepsWhatWasWritten)
{
    root.writeFile(kEditionFile, "[General]\r\n");
    // chlogo.ini is a folder: the logo keys cannot be written.
    root.writeFile("C:\\Keldra3\\chlogo.ini\\x", "");
    LayoutModel m = numberedLabels();
    const PositionSaveResult result = SavePositions(m);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(messages.texts(), QStringList { "C:\\Keldra3\\chlogo.ini could not be written" });
    // One section line and three pairs of keys make 7.
    EXPECT_EQ(lines(kEditionFile).size(), 7); // the clock, weather and breaking-news keys
    // Component 3 was written before the failure, and its left label is 10 × 3 + 2. The logo and
    // caption tops below stay 0.
    EXPECT_EQ(store().BNEWSLEFT, 32);
    EXPECT_EQ(store().LogoTop1, 0);
    EXPECT_EQ(store().CAPTIONTOP, 0);
    EXPECT_EQ(store().IniPath, kEditionFile);
}

// The stored values the default layout gives, top and left of components 0 to 15.
TEST_F(ScreenLayout, DefaultsPerResolution)
{
    using Row = std::array<std::pair<int, int>, 16>;
    // The outer pair of braces is for the std::array, the next for the plain array inside it.
    // Entry n holds the top, then the left, of component n.
    const Row sd = { { { 16, 0 }, { 120, 600 }, { 200, 20 }, { 400, 0 }, { 40, 20 }, { 40, 600 },
        { 240, 25 }, { 400, 600 }, { 300, 250 }, { 0, 0 }, { 480, 687 }, { 200, 500 }, { 200, 20 },
        { 300, 102 }, { 300, 500 }, { 120, 20 } } };
    // Tops grow with the frame height from the 576-line row: 120 becomes 150 at 720 lines and 225
    // at 1080. Some lefts, such as 20 and 102, are the same in all three rows.
    const Row hd = { { { 20, 0 }, { 150, 853 }, { 250, 20 }, { 500, 0 }, { 50, 20 }, { 50, 853 },
        { 300, 35 }, { 500, 853 }, { 375, 355 }, { 0, 0 }, { 600, 977 }, { 250, 711 }, { 250, 20 },
        { 375, 102 }, { 375, 711 }, { 150, 20 } } };
    const Row fullHd = { { { 30, 0 }, { 225, 1280 }, { 375, 20 }, { 750, 0 }, { 75, 20 },
        { 75, 1280 }, { 450, 53 }, { 750, 1280 }, { 562, 533 }, { 0, 0 }, { 900, 1466 },
        { 375, 1066 }, { 375, 20 }, { 562, 102 }, { 562, 1066 }, { 225, 20 } } };
    struct Case {
        int resolution;
        double frameWidth, frameHeight;
        const Row &expected;
    };
    // 720, 800 and 1024 share one row although their frames differ, so the positions follow the
    // resolution while the Movie size follows the frame.
    const Case cases[] = { { 720, 720, 576, sd }, { 800, 800, 600, sd }, { 1024, 1024, 768, sd },
        { 1280, 1280, 720, hd }, { 1920, 1920, 1080, fullHd } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resolution);
        LayoutModel m;
        // These values are set beforehand to show what the defaults leave alone: the NowBG label
        // and box, and the left of BackInText.
        m.top[layout_no::NowBG] = "328";
        m.boxes[layout_no::NowBG].top = 164;
        m.boxes[layout_no::BackInText].left = 33;
        applyDefaultLayout(m, c.resolution, c.frameWidth, c.frameHeight);
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(m.top[size_t(n)], QString::number(c.expected[size_t(n)].first)) << n;
            EXPECT_EQ(m.left[size_t(n)], QString::number(c.expected[size_t(n)].second)) << n;
        }
        // QString::number prints a whole double without a decimal point, so 1280.0 compares equal
        // to the label "1280".
        EXPECT_EQ(m.width[layout_no::Movie], QString::number(c.frameWidth));
        EXPECT_EQ(m.height[layout_no::Movie], QString::number(c.frameHeight));
        EXPECT_EQ(m.width[layout_no::PIP], "160");
        EXPECT_EQ(m.height[layout_no::PIP], "120");
        // 16 and 18 go below the canvas, 17 and 19 keep their places and labels.
        EXPECT_EQ(m.boxes[layout_no::NowText].top, 5000);
        EXPECT_EQ(m.boxes[layout_no::NowText].left, 50);
        EXPECT_EQ(m.boxes[layout_no::BackInText].top, 5000);
        EXPECT_EQ(m.boxes[layout_no::BackInText].left, 33);
        EXPECT_EQ(m.boxes[layout_no::NowBG].top, 164);
        EXPECT_EQ(m.top[layout_no::NowBG], "328");
        // The label still reads "0" with the box at 5000, so code must not take a label to be
        // twice its box in every state.
        EXPECT_EQ(m.top[layout_no::NowText], "0");
    }
}

// Boxes are half the stored values with the fraction kept: 121 gives 60.5 and 500.5 gives 250.25.
// Rounding a box would lose half a unit on the way back.
TEST_F(ScreenLayout, LoadKeepsFractionsAndDefaultsOnlyWithoutStoredTops)
{
    SettingsStore &s = store();
    s.CLOCKTOP = 121;
    s.CLOCKLEFT = 37;
    s.NEWSLINEBOXLEFT = 8;
    s.SCALATOP = 500.5;
    s.MOVIEWIDTH = 720;
    s.MOVIEHEIGHT = 576;
    s.WLIVEWIDTH = 352;
    s.WLIVEHEIGHT = 288;
    LayoutModel m;
    LoadPositions(m);
    EXPECT_EQ(m.boxes[layout_no::Clock].top, 60.5);
    EXPECT_EQ(m.boxes[layout_no::Clock].left, 18.5);
    EXPECT_EQ(m.top[layout_no::Clock], "121");
    EXPECT_EQ(m.left[layout_no::NewsLines], "8");
    EXPECT_EQ(m.top[layout_no::NewsLines], "0");
    EXPECT_EQ(m.boxes[layout_no::Scala].top, 250.25);
    EXPECT_EQ(m.left[layout_no::Scala], "0");
    EXPECT_EQ(m.boxes[layout_no::Movie].width, 360);
    // The P-I-P box opens at the default size; its labels show the stored one.
    EXPECT_EQ(m.boxes[layout_no::PIP].width, 80);
    EXPECT_EQ(m.width[layout_no::PIP], "352");
    EXPECT_TRUE(m.boxes[layout_no::Scala].visible);

    // Saved without a move, the stored values come back unchanged.
    ASSERT_TRUE(SavePositions(m).written);
    EXPECT_TRUE(lines(kEditionFile).contains("CLOCKTOP=121"));
    EXPECT_TRUE(lines(kEditionFile).contains("SCALATOP=500.5"));

    // Only logo 1 stored: no defaults either.
    resetStore();
    store().LogoTop1 = 44;
    // With this resolution the default clock top would be "120", so the "0" below proves that one
    // stored logo top is enough to hold the defaults back.
    store().Resolution = 720;
    LayoutModel logoOnly;
    LoadPositions(logoOnly);
    EXPECT_EQ(logoOnly.top[layout_no::Clock], "0");
    EXPECT_EQ(logoOnly.top[layout_no::Logo1], "44");

    // No tops of 0 to 4: the default layout, and the Scala box hidden under the output's own
    // scripts.
    store().LogoTop1 = 0;
    // Logo 2 is component 5, outside the tops that decide, so its value does not stop the
    // defaults. Resolution is still 720 from the step above.
    store().LogoTop2 = 70;
    // This engine value hides the Scala box; the first load, which sets no engine, leaves it
    // visible.
    store().ScrollEngine = "QUENVAR";
    LayoutModel defaults;
    LoadPositions(defaults);
    EXPECT_EQ(defaults.top[layout_no::Clock], "120");
    EXPECT_EQ(defaults.left[layout_no::Clock], "600");
    EXPECT_EQ(defaults.top[5], "40"); // the stored 70 gives way to the default
    EXPECT_FALSE(defaults.boxes[layout_no::Scala].visible);
}

// Works on the model alone, without store or files. The argument order differs between the calls:
// moveBy takes the top step before the left one, growBy the width before the height.
TEST(LayoutModelEdits, MovesSizesAndDrops)
{
    LayoutModel m;
    // Five steps of 2 put the box at 10 on the canvas, which the label shows as 20.
    for (int i = 0; i < 5; ++i)
        m.moveBy(layout_no::Clock, 2, 0);
    EXPECT_EQ(m.top[layout_no::Clock], "20");
    m.moveBy(layout_no::Clock, 0, -2);
    EXPECT_EQ(m.left[layout_no::Clock], "-4"); // boxes may leave the canvas
    // The box starts 80 wide; 82 on the canvas makes the label 164.
    m.growBy(layout_no::PIP, 2, 0);
    EXPECT_EQ(m.width[layout_no::PIP], "164");
    // From 1, a step of -2 stops at 0 instead of reaching -1, and the second step changes nothing.
    // Positions have no such floor.
    m.boxes[layout_no::Movie].height = 1;
    m.growBy(layout_no::Movie, 0, -2);
    m.growBy(layout_no::Movie, 0, -2);
    EXPECT_EQ(m.boxes[layout_no::Movie].height, 0);
    EXPECT_EQ(m.height[layout_no::Movie], "0");

    // The pointer's x and y come first, then where inside the box it was grabbed: left is 100 - 7
    // = 93 and top is 50 - 3 = 47, doubled in the labels.
    m.dropAt(layout_no::Weather, 100, 50, 7, 3);
    EXPECT_EQ(m.boxes[layout_no::Weather].top, 47);
    EXPECT_EQ(m.boxes[layout_no::Weather].left, 93);
    EXPECT_EQ(m.top[layout_no::Weather], "94");
    EXPECT_EQ(m.left[layout_no::Weather], "186");
    for (int i = 0; i < kLayoutComponents; ++i)
        EXPECT_EQ(m.boxes[size_t(i)].visible, i != layout_no::NewsLines && i != layout_no::Movie);
}

} // namespace
