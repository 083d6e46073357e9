#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/frmInputBox.h"
#include "core/frmLoading.h"
#include "core/frmMsgBox.h"
#include "core/frmYesNo.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "testing/message_capture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for every window that answers a dialog; records each call as "window.procedure(arg)".
class FakeCallee : public QWidget {
    Q_OBJECT

public:
    static inline QStringList calls;
    static inline bool failNext = false;

public slots:
    void GA2(int answer) { record("GA2", answer); }
    void GA4() { record("GA4"); }
    void GA5(int answer) { record("GA5", answer); }
    void GA6(int answer) { record("GA6", answer); }
    void GA7() { record("GA7"); }
    void GAExit8() { record("GAExit8"); }
    void ClearThisPlayList() { record("ClearThisPlayList"); }
    void GA10() { record("GA10"); }
    void GA11() { record("GA11"); }
    void GA12() { record("GA12"); }
    void GA14() { record("GA14"); }
    void GA15() { record("GA15"); }
    void SaveItAll() { record("SaveItAll"); }
    void GA18() { record("GA18"); }
    void GoAheadGN(const QString &name) { record("GoAheadGN", name); }
    void SaveFilex(const QString &name) { record("SaveFilex", name); }
    void GoaheadDA(const QString &name) { record("GoaheadDA", name); }
    void GoaheadED(const QString &name)
    {
        record("GoaheadED", name);
        AskYesNo("Save!", "Save as MS Excel Format?", "5"); // the chained question
    }
    void GoaheadES(const QString &name) { record("GoaheadES", name); }
    void GoaheadCD(const QString &days) { record("GoaheadCD", days); }
    void GoaheadEX(const QString &minutes) { record("GoaheadEX", minutes); }

private:
    void record(const char *procedure, const QVariant &arg = {})
    {
        calls << objectName() + '.' + procedure + '(' + arg.toString() + ')';
        if (failNext) {
            failNext = false;
            throw platform::RuntimeError(platform::RuntimeError::TypeMismatch);
        }
    }
};

const char *const kCallees[] = {"frmScriptsForEdit", "frmMakeScript", "frmMovieData",
                                "frmTBPLSelect", "frmDirectCricketScores", "frmPainter",
                                "frmTBPLSave", "frmEditRTFNews"};

void flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : kCallees)
            platform::windows::registerWindow(name, [] { return new FakeCallee; });
        FakeCallee::calls.clear();
        FakeCallee::failNext = false;
    }
    void TearDown() override
    {
        for (const char *name : kCallees)
            platform::windows::unload(name);
        for (const char *name : {"frmMsgBox", "frmYesNo", "frmInputBox", "frmLoading"})
            platform::windows::unload(name);
        flush();
    }

    static frmMsgBox *msgBox() { return qobject_cast<frmMsgBox *>(platform::windows::find("frmMsgBox")); }
    static frmYesNo *yesNo() { return qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo")); }
    static frmInputBox *inputBox()
    {
        return qobject_cast<frmInputBox *>(platform::windows::find("frmInputBox"));
    }
    // Presses a button and lets the closed dialog go.
    static void press(QPushButton *button)
    {
        button->click();
        flush();
    }
};

} // namespace

TEST_F(Dialog, YesNoCodesAnswerTheirWindows)
{
    // An empty call: the row closes its window.
    struct Case {
        const char *code;
        const char *window;
        const char *onYes;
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
            platform::windows::load(c.window);
            AskYesNo("Title", "Question?", c.code);
            ASSERT_NE(yesNo(), nullptr);
            press(yes ? yesNo()->Command1 : yesNo()->Command2);
            EXPECT_EQ(yesNo(), nullptr) << "every answer closes the window";

            const char *expected = yes ? c.onYes : c.onNo;
            if (expected && !*expected) {
                EXPECT_TRUE(FakeCallee::calls.isEmpty());
                EXPECT_FALSE(platform::windows::isLoaded(c.window)) << "Yes closes the asker";
            } else {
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
        QTest::keyClicks(inputBox()->Text1, "  my list 2 ");
        press(inputBox()->Command1);
        EXPECT_EQ(FakeCallee::calls, QStringList{QString(call) + "(  my list 2 )"});
        EXPECT_EQ(inputBox(), nullptr);
    }
    // "ED" chained its yes/no question, which stays open after the input window went.
    ASSERT_NE(yesNo(), nullptr);
    EXPECT_EQ(yesNo()->lblCode->text(), "5");
}

TEST_F(Dialog, UnknownCodeOnlyCloses)
{
    for (const char *code : {"19", "0", "", " 5", "gn"}) {
        SCOPED_TRACE(code);
        AskYesNo("Title", "Question?", code);
        press(yesNo()->Command1);
        EXPECT_EQ(yesNo(), nullptr);
        AskInput("Title", "Prompt", code);
        inputBox()->Text1->setText("name");
        press(inputBox()->Command1);
        EXPECT_EQ(inputBox(), nullptr);
    }
    EXPECT_TRUE(FakeCallee::calls.isEmpty());
}

TEST_F(Dialog, NewRequestReplacesThePendingOne)
{
    testing_support::MessageCapture capture;
    AskYesNo("Save!", "Save as?", "6");
    QPointer<frmYesNo> first = yesNo();
    AskYesNo("Clear!", "Clear Full List?", "10");
    EXPECT_EQ(yesNo(), first.data()) << "one yes/no window";
    EXPECT_EQ(yesNo()->windowTitle(), "Clear!");
    EXPECT_EQ(yesNo()->lblInstruction->text(), "Clear Full List?");
    press(yesNo()->Command1);
    EXPECT_EQ(FakeCallee::calls, QStringList{"frmMovieData.GA10()"});

    // The input window keeps what was typed.
    AskInput("Ad Group Name", "Enter New Group Name :", "GN");
    QTest::keyClicks(inputBox()->Text1, "Spring");
    AskInput("Export Schedule", "Enter file name", "ES");
    EXPECT_EQ(inputBox()->Text1->text(), "Spring");
    EXPECT_EQ(inputBox()->lblInstruction->text(), "Enter file name");
    press(inputBox()->Command1);
    EXPECT_EQ(FakeCallee::calls.last(), "frmMovieData.GoaheadES(Spring)");

    // The message window shows the newest text; one OK closes it.
    ShowMsg("first");
    QPointer<frmMsgBox> box = msgBox();
    ShowMsg("second");
    EXPECT_EQ(msgBox(), box.data());
    EXPECT_EQ(box->lblMsg->text(), "second");
    EXPECT_EQ(box->windowTitle(), "Message!");
    press(box->Command1);
    EXPECT_TRUE(box.isNull());

    EXPECT_EQ(capture.all(), (QStringList{"Save!|Save as?", "Clear!|Clear Full List?",
                                          "Ad Group Name|Enter New Group Name :",
                                          "Export Schedule|Enter file name", "Message!|first",
                                          "Message!|second"}));
}

TEST_F(Dialog, BlankInputKeepsTheWindow)
{
    AskInput("Copy Schedule", "Copy Day Schedule for how many days?", "CD");
    for (const char *blank : {"", "    "}) {
        inputBox()->Text1->setText(blank);
        press(inputBox()->Command1);
        ASSERT_NE(inputBox(), nullptr);
        EXPECT_TRUE(inputBox()->isVisible());
        EXPECT_EQ(inputBox()->lblCode->text(), "CD");
        EXPECT_EQ(inputBox()->Text1->text(), blank);
    }
    press(inputBox()->Command2);
    EXPECT_EQ(inputBox(), nullptr);
    EXPECT_TRUE(FakeCallee::calls.isEmpty()) << "Cancel calls nothing";
}

TEST_F(Dialog, EscapeAnswersAndEnterDoesNot)
{
    // Enter on any button or in the text box is no answer: there is no default button.
    ShowMsg("note");
    QTest::keyClick(msgBox()->Command1, Qt::Key_Return);
    ASSERT_NE(msgBox(), nullptr);
    QTest::keyClick(msgBox()->Command1, Qt::Key_Escape);
    flush();
    EXPECT_EQ(msgBox(), nullptr);

    AskYesNo("Save!", "Save as?", "5");
    QTest::keyClick(yesNo()->Command1, Qt::Key_Return);
    EXPECT_TRUE(FakeCallee::calls.isEmpty());
    QTest::keyClick(yesNo()->Command1, Qt::Key_Escape);
    flush();
    EXPECT_EQ(yesNo(), nullptr);
    EXPECT_EQ(FakeCallee::calls, QStringList{"frmMakeScript.GA5(7)"}) << "Esc answers No";

    AskInput("File Name", "Enter the File Name to save as :", "FN");
    QTest::keyClicks(inputBox()->Text1, "news");
    QTest::keyClick(inputBox()->Text1, Qt::Key_Return);
    ASSERT_NE(inputBox(), nullptr);
    QTest::keyClick(inputBox()->Text1, Qt::Key_Escape);
    flush();
    EXPECT_EQ(inputBox(), nullptr);
    EXPECT_EQ(FakeCallee::calls.size(), 1) << "Esc cancels";
}

TEST_F(Dialog, YesNoGivesNoTheFocusOnEachActivation)
{
    AskYesNo("Exit!", "Exit without Saving?", "8");
    ASSERT_TRUE(QTest::qWaitForWindowActive(yesNo()));
    EXPECT_EQ(yesNo()->focusWidget(), yesNo()->Command2);

    yesNo()->Command1->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    yesNo()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(yesNo()));
    EXPECT_EQ(yesNo()->focusWidget(), yesNo()->Command2);
}

TEST_F(Dialog, LookOfTheWindows)
{
    ShowMsg("m");
    AskYesNo("t", "q", "1");
    AskInput("t", "p", "GN");
    struct Case {
        QWidget *window;
        QSize size;
        QLabel *red;
        std::vector<QPushButton *> buttons;
    };
    const Case cases[] = {
        {msgBox(), {330, 215}, msgBox()->lblMsg, {msgBox()->Command1}},
        {yesNo(), {306, 195}, yesNo()->lblInstruction, {yesNo()->Command1, yesNo()->Command2}},
        {inputBox(), {353, 118}, nullptr, {inputBox()->Command1, inputBox()->Command2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window->metaObject()->className());
        EXPECT_EQ(c.window->size(), c.size);
        EXPECT_TRUE(c.window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(c.window->font().bold());
        EXPECT_DOUBLE_EQ(c.window->font().pointSizeF(), 9.75);
        if (c.red) {
            EXPECT_EQ(c.red->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
        for (QPushButton *b : c.buttons)
            EXPECT_FALSE(b->autoDefault() || b->isDefault());
    }
    EXPECT_FALSE(yesNo()->lblCode->isVisible());
    EXPECT_FALSE(inputBox()->lblCode->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(inputBox()));
    EXPECT_EQ(inputBox()->focusWidget(), inputBox()->Text1);
}

TEST_F(Dialog, FailedCallbackStillCloses)
{
    // A window that cannot be made, and a callback that raises an error.
    platform::windows::registerWindow("frmEditRTFNews", [] { return nullptr; });
    AskInput("File Name", "Enter the File Name to save as :", "FN");
    inputBox()->Text1->setText("news");
    press(inputBox()->Command1);
    EXPECT_EQ(inputBox(), nullptr);

    FakeCallee::failNext = true;
    AskYesNo("Clear!", "Clear All For New Picture?", "15");
    press(yesNo()->Command1);
    EXPECT_EQ(yesNo(), nullptr);
    EXPECT_EQ(FakeCallee::calls, QStringList{"frmPainter.GA15()"});
}

class Loading : public Dialog {};

TEST_F(Loading, ClosesOnClickOnlyWhenAllowed)
{
    QPointer<frmLoading> w = qobject_cast<frmLoading *>(platform::windows::load("frmLoading"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << "loading shows it";
    EXPECT_EQ(w->CanStop, 0);
    EXPECT_EQ(w->size(), QSize(303, 387));

    QTest::mouseClick(w->lblNotice, Qt::LeftButton);
    flush();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());

    w->CanStop = 1;
    QTest::mouseClick(w->lblNotice, Qt::LeftButton);
    flush();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
}

#include "dialogs_test.moc"
