// The program's own reply codes, as every window above core registers them: each code answers
// the window and procedure it always has. Stand-ins replace the windows, so each case sees only
// the call its answer makes.

#include "core/dialog_replies.h"
#include "core/frmColorPicker.h"
#include "core/tests/browse_fixture.h"
#include "core/tests/dialog_fixture.h"

#include <gtest/gtest.h>

namespace {

using browse_fixture::Browse;
using browse_fixture::FakeAsker;
using browse_fixture::kSkins;
using dialog_fixture::Dialog;
using dialog_fixture::FakeCallee;

} // namespace

TEST_F(Dialog, YesNoCodesAnswerTheirWindows)
{
    // An empty call: the row closes its window.
    struct Case {
        const char *code;
        const char *window;
        const char *onYes;
        // Null means the answer makes no call and leaves the window loaded, which differs from the
        // empty call that closes it.
        const char *onNo;
    };
    const Case cases[] = {
        {"2", "frmScriptsForEdit", "frmScriptsForEdit.GA2(6)", nullptr},
        {"3", "frmMakeScript", "", nullptr},
        {"4", "frmMakeScript", "frmMakeScript.GA4()", nullptr},
        {"5", "frmMakeScript", "frmMakeScript.GA5(6)", "frmMakeScript.GA5(7)"},
        {"6", "frmMovieData", "frmMovieData.GA6(6)", "frmMovieData.GA6(7)"},
        {"7", "frmMovieData", "frmMovieData.GA7()", nullptr},
        {"8", "frmMovieData", "frmMovieData.GAExit8()", nullptr},
        {"9", "frmMovieData", "frmMovieData.ClearThisPlayList()", nullptr},
        {"10", "frmMovieData", "frmMovieData.GA10()", nullptr},
        {"11", "frmMovieData", "frmMovieData.GA11()", nullptr},
        {"12", "frmTBPLSelect", "frmTBPLSelect.GA12()", nullptr},
        {"13", "frmDirectCricketScores", "", nullptr},
        {"14", "frmPainter", "frmPainter.GA14()", nullptr},
        {"15", "frmPainter", "frmPainter.GA15()", nullptr},
        {"16", "frmPainter", "frmPainter.SaveItAll()", nullptr},
        {"17", "frmMovieData", "frmMovieData.ClearThisPlayList()", nullptr},
        {"18", "frmTBPLSave", "frmTBPLSave.GA18()", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        for (const bool yes : {true, false}) {
            FakeCallee::calls.clear();
            // Loaded again for each answer because a closing row has just unloaded it: after Yes
            // to code "3", the No pass still expects frmMakeScript to be loaded.
            platform::windows::load(c.window);
            AskYesNo("Title", "Question?", c.code);
            // A fatal check, since the next line dereferences the window; a failure here ends the
            // whole test, not only this code.
            ASSERT_NE(yesNo(), nullptr);
            press(yes ? yesNo()->Command1 : yesNo()->Command2);
            EXPECT_EQ(yesNo(), nullptr) << "every answer closes the window";

            const char *expected = yes ? c.onYes : c.onNo;
            // Null is ruled out before the first character is read. For code "13", Yes takes this
            // branch and expects the window gone, while No is null and goes to the other branch,
            // where no call is made and the window stays.
            if (expected && !*expected) {
                EXPECT_TRUE(FakeCallee::calls.isEmpty());
                EXPECT_FALSE(platform::windows::isLoaded(c.window)) << "Yes closes the asker";
            } else {
                // The whole list is compared, so an extra or repeated call fails as well as a
                // missing one.
                EXPECT_EQ(FakeCallee::calls, expected ? QStringList{expected} : QStringList{});
                EXPECT_TRUE(platform::windows::isLoaded(c.window));
            }
        }
    }

    // Code "1" ends the program, so only its row is looked at.
    EXPECT_EQ(yesNoAction("1", 6), (ReplyAction{"frmMain", "GA1", {6}}));
    EXPECT_FALSE(yesNoAction("1", 7).has_value());
}

TEST_F(Dialog, InputCodesPassTheTextAsTyped)
{
    const std::pair<const char *, const char *> cases[] = {
        {"GN", "frmScriptsForEdit.GoAheadGN"}, {"FN", "frmEditRTFNews.SaveFilex"},
        {"DA", "frmMakeScript.GoaheadDA"},     {"ED", "frmMakeScript.GoaheadED"},
        {"ES", "frmMovieData.GoaheadES"},      {"CD", "frmMovieData.GoaheadCD"},
        {"EX", "frmMovieData.GoaheadEX"},
    };
    for (const auto &[code, call] : cases) {
        SCOPED_TRACE(code);
        FakeCallee::calls.clear();
        AskInput("Title", "Prompt", code);
        ASSERT_NE(inputBox(), nullptr);
        // Blanks at both ends show up any trimming between the text box and the procedure that
        // receives the text.
        QTest::keyClicks(inputBox()->Text1, "  my list 2 ");
        press(inputBox()->Command1);
        EXPECT_EQ(FakeCallee::calls, QStringList{QString(call) + "(  my list 2 )"});
        EXPECT_EQ(inputBox(), nullptr);
    }
    // "ED" chained its yes/no question, which stays open after the input window went.
    ASSERT_NE(yesNo(), nullptr);
    // Three more input codes were answered after "ED", so the question also outlived their
    // windows. Its code "5" is the one whose answers go back to frmMakeScript.
    EXPECT_EQ(yesNo()->lblCode->text(), "5");
}

TEST_F(Browse, EachCodeAnswersItsWindow)
{
    // Four different extensions, so a pattern that let in a second kind of file would list more
    // than one name.
    for (const char *name : { "bar.png", "note.jpg", "intro.swf", "week.ref" })
        root.writeFile(kSkins + '\\' + name, "x");
    store().LastBrowseFolder = kSkins;

    struct Case {
        const char *code;
        const char *file;
        // In the order they are made: code "4" hands the path to its window first and shows the
        // picture second.
        QStringList calls; // "@" stands for the path handed over
    };
    const Case cases[] = {
        { "1", "bar.png", { "frmMakeAds.ShowPNG(@)" } },
        { "2", "bar.png", { "frmChannelLogos.CD2(@)" } },
        { "3", "note.jpg", { "frmEditRTFNews.CD3(@)" } },
        { "4", "bar.png", { "frmNewsRelevant.CD4(@)", "frmShowPNG.Show(BREAKING,@)" } },
        { "5", "bar.png", { "frmPref.CD5(@)", "frmShowPNG.Show(NOWONLY,@)" } },
        { "6", "intro.swf", { "frmNewsRelevant.CD6(@)" } },
        { "7", "week.ref", { "frmMovieData.CD7(@)" } },
        { "8", "week.ref", { "frmMovieData.CD8(@)" } },
        { "9", "bar.png", { "frmPref.CD9(@)", "frmShowPNG.Show(BACKIN,@)" } },
        { "10", "bar.png", { "frmPref.CD11(@)", "frmShowPNG.Show(NOWNEXT,@)" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        unloadAskers();
        // Cleared after the unloading, so nothing recorded while windows close counts towards this
        // case.
        FakeAsker::calls.clear();
        auto *asker = qobject_cast<FakeAsker *>(platform::windows::load("frmMakeAds"));
        ASSERT_TRUE(open(c.code));
        EXPECT_EQ(files(), QStringList { c.file }) << "the code's pattern";
        // The button stays disabled until a file is chosen, which is why the click on the file has
        // to come before the press.
        EXPECT_FALSE(browser()->Command2->isEnabled());
        clickFile(c.file);
        press(browser()->Command2);

        const QString path = kSkins + '\\' + c.file;
        // A copy, because the replacement works in place and the table is constant.
        QStringList expected = c.calls;
        expected.replaceInStrings("@", path);
        EXPECT_EQ(FakeAsker::calls, expected);
        EXPECT_EQ(browser(), nullptr);
        EXPECT_EQ(store().LastBrowseFolder, kSkins);
        if (QString(c.code) == "1") {
            // The row count is checked first because item() returns null for a row that does not
            // exist, and text() would then be called on it. The path belongs in the third column
            // of row 1.
            ASSERT_EQ(asker->grid->rowCount(), 2);
            QStringList row;
            for (int col = 0; col < 5; ++col)
                row << asker->grid->item(1, col)->text();
            EXPECT_EQ(row, (QStringList { "1", "0", path, "0", "0" }));
        }
    }
}

// Needs no window: pickModeCalls only returns the calls a mode stands for, and the test spells
// them out as text.
TEST(PickModes, EachModeCallsItsAskerInOrder)
{
    // CL2 and CL3 each have their own call before WriteAgain, and an empty list means the mode
    // calls nobody.
    const std::pair<const char *, QStringList> cases[] = {
        { "BGCOLOR", { "frmEditRTFNews.RefreshSamples(0)" } },
        { "CL1", { "frmPainter.WriteAgain()" } },
        { "CL2", { "frmPainter.CL2()", "frmPainter.WriteAgain()" } },
        { "CL3", { "frmPainter.CL3()", "frmPainter.WriteAgain()" } },
        { "", {} },
        { "RSSCOLOR", {} },
        { "STRCOLOR", {} },
        { "FCOLORRTF", {} },
        { "HILITE", {} },
    };
    for (const auto &[mode, expected] : cases) {
        SCOPED_TRACE(mode);
        QStringList calls;
        for (const PickModeCall &call : pickModeCalls(mode)) {
            QStringList args;
            for (const QVariant &arg : call.args)
                args << arg.toString();
            // Arguments are joined with commas, so a single 0 gives "RefreshSamples(0)" and no
            // arguments give "WriteAgain()". Calls are appended as returned, so the comparison
            // below also checks their order.
            calls << QString::fromLatin1(call.window) + '.' + call.procedure + '('
                    + args.join(',') + ')';
        }
        EXPECT_EQ(calls, expected);
    }
}
