/*
 * Checks how a code of digits, held with up to four picture names in an INI file, turns into a
 * plan of what to show, hide or delete. The tests go from reading one digit, to the plan built
 * from the digits, to writing the values into an existing file and reading them back. Only the
 * last one touches files, under a test root.
 */
#include "core/video_instruction_file.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoInstructionFile, DigitsOfShortAndOddCodes)
{
    struct Case {
        const char *code;
        int position;
        int digit;
    };
    // Positions count from 1; a position past the end or a character that is no digit gives 0.
    const Case cases[] = {
        { "1", 1, 1 }, { "1", 2, 0 }, { "", 1, 0 }, { "010101", 6, 1 }, { "01x101", 3, 0 },
        { "2", 1, 2 }, { "000000", 7, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(VideoInstructions::digit(c.code, c.position), c.digit) << c.code << c.position;
}

TEST(VideoInstructionFile, PlanFollowsTheCode)
{
    VideoInstructions file;
    file.LOGO = { "a.bmp", "", "c.jpg", "..\\x.bmp" };
    EXPECT_FALSE(planInstructions(file, "D:\\Data").apply); // empty code: nothing at all

    file.IC = "1";
    // The five missing digits count as 0, so only the first picture is shown, and both hideScrolls
    // and deleteFile come out true: a 0 switches those two on.
    InstructionPlan plan = planInstructions(file, "D:\\Data");
    EXPECT_TRUE(plan.apply);
    EXPECT_EQ(plan.logoPicture[0], "D:\\Data\\a.bmp");
    EXPECT_EQ(plan.logoPicture[2], "");
    EXPECT_TRUE(plan.hideScrolls);
    EXPECT_TRUE(plan.deleteFile);

    file.IC = "111111";
    plan = planInstructions(file, "D:\\Data");
    EXPECT_EQ(plan.logoPicture[1], ""); // ticked without a picture: hidden
    EXPECT_EQ(plan.logoPicture[2], "D:\\Data\\c.jpg");
    EXPECT_FALSE(plan.hideScrolls);
    EXPECT_FALSE(plan.deleteFile);
    // A picture outside the data folder counts as none.
    for (const char *bad : { "..\\x.bmp", "sub/x.bmp", "C:x.bmp", ".." }) {
        // The fourth digit is still 1 here, so the empty result comes from the name and not from
        // an unticked picture.
        file.LOGO[3] = bad;
        EXPECT_EQ(planInstructions(file, "D:\\Data").logoPicture[3], "") << bad;
    }
}

TEST(VideoInstructionFile, WriteKeepsOtherKeysAndReadsBack)
{
    testing_support::TestRoot root;
    const QString path = "C:\\Media\\clip.avi.ini";
    // The old IC must be replaced, while OWN in the same section and the whole of [Other] must
    // survive the write.
    root.writeFile(path, "[General]\r\nOWN=kept\r\nIC=000000\r\n[Other]\r\nX=1\r\n");
    VideoInstructions v;
    v.IC = "100011";
    v.LOGO = { "a.bmp", "", "", "d.swf" };
    ASSERT_TRUE(v.write(path));
    const VideoInstructions back = VideoInstructions::read(path);
    EXPECT_EQ(back.IC, "100011");
    EXPECT_EQ(back.LOGO[0], "a.bmp");
    EXPECT_EQ(back.LOGO[3], "d.swf");
    const QByteArray text = root.readFile(path);
    EXPECT_TRUE(text.contains("OWN=kept\r\n"));
    EXPECT_TRUE(text.contains("[Other]\r\nX=1"));
    // SCROLL was never set, yet its key is written with an empty value.
    EXPECT_TRUE(text.contains("SCROLL=\r\n"));
    EXPECT_EQ(VideoInstructions::read("C:\\Media\\none.ini").IC, "");
}

} // namespace
