/*
 * Drives the message, yes/no, input and loading windows as a user would and checks what is called
 * and when they close. A request carries a code; on an answer the code selects a registered row,
 * which names the window and procedure to call. Those windows are fakes that log their calls. Each
 * kind of dialog has one window, reused while it is open, so a test has to fetch it again after it
 * has closed.
 */
#include "core/tests/dialog_fixture.h"
#include "platform/faults.h"

#include <QWindow>

namespace {

using dialog_fixture::Dialog;
using dialog_fixture::FakeCallee;
using dialog_fixture::flush;

// The codes these cases ask with; the windows above core register the program's own.
// clang-format off
KELVANE_REGISTER_REPLIES(YesNo,
    { "5", "frmMakeScript", "GA5", ReplyPass::Answer, true },
    { "6", "frmMovieData", "GA6", ReplyPass::Answer, true },
    { "8", "frmMovieData", "GAExit8", ReplyPass::Nothing },
    { "10", "frmMovieData", "GA10", ReplyPass::Nothing },
    { "15", "frmPainter", "GA15", ReplyPass::Nothing });
// The typed text is handed to the procedure as its one argument. These codes are looked up apart
// from the yes/no ones.
KELVANE_REGISTER_REPLIES(Input,
    { "GN", "frmScriptsForEdit", "GoAheadGN", ReplyPass::Text },
    { "FN", "frmEditRTFNews", "SaveFilex", ReplyPass::Text },
    { "ES", "frmMovieData", "GoaheadES", ReplyPass::Text },
    { "CD", "frmMovieData", "GoaheadCD", ReplyPass::Text });
// clang-format on

} // namespace

TEST_F(Dialog, UnknownCodeOnlyCloses)
{
    // Codes are compared exactly: " 5" is not trimmed to 5, and "gn" is not taken for GN.
    for (const char *code : {"19", "0", "", " 5", "gn"}) {
        SCOPED_TRACE(code);
        AskYesNo("Title", "Question?", code);
        press(yesNo()->Command1);
        EXPECT_EQ(yesNo(), nullptr);
        AskInput("Title", "Prompt", code);
        // Blank input would keep the window open, so some text is needed to reach the lookup of
        // the code.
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
    // A QPointer turns null when its object is deleted, so the comparison below can't be met by a
    // new window at an old address.
    QPointer<frmYesNo> first = yesNo();
    AskYesNo("Clear!", "Clear Full List?", "10");
    EXPECT_EQ(yesNo(), first.data()) << "one yes/no window";
    EXPECT_EQ(yesNo()->windowTitle(), "Clear!");
    EXPECT_EQ(yesNo()->lblInstruction->text(), "Clear Full List?");
    press(yesNo()->Command1);
    // Code 6 was replaced before it was answered, so nothing is called for it.
    EXPECT_EQ(FakeCallee::calls, QStringList{"frmMovieData.GA10()"});

    // The input window keeps what was typed.
    AskInput("Ad Group Name", "Enter New Group Name :", "GN");
    QTest::keyClicks(inputBox()->Text1, "Spring");
    AskInput("Export Schedule", "Enter file name", "ES");
    EXPECT_EQ(inputBox()->Text1->text(), "Spring");
    EXPECT_EQ(inputBox()->lblInstruction->text(), "Enter file name");
    // The text typed for the first request goes to the procedure of the second, since only the
    // code, title and prompt were replaced.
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

    // Each request is captured as title and text, those that were replaced included.
    EXPECT_EQ(capture.all(), (QStringList{"Save!|Save as?", "Clear!|Clear Full List?",
                                          "Ad Group Name|Enter New Group Name :",
                                          "Export Schedule|Enter file name", "Message!|first",
                                          "Message!|second"}));
}

TEST_F(Dialog, BlankInputKeepsTheWindow)
{
    AskInput("Copy Schedule", "Copy Day Schedule for how many days?", "CD");
    // Blanks alone count as no input. Neither the text nor the code is cleared, so the user can go
    // on typing and answer the same request.
    for (const char *blank : {"", "    "}) {
        inputBox()->Text1->setText(blank);
        press(inputBox()->Command1);
        // Has to stop the test on failure, as the lines after it use the window.
        ASSERT_NE(inputBox(), nullptr);
        EXPECT_TRUE(inputBox()->isVisible());
        EXPECT_EQ(inputBox()->lblCode->text(), "CD");
        EXPECT_EQ(inputBox()->Text1->text(), blank);
    }
    press(inputBox()->Command2);
    EXPECT_EQ(inputBox(), nullptr);
    EXPECT_TRUE(FakeCallee::calls.isEmpty()) << "Cancel calls nothing";
}

TEST_F(Dialog, EscapeAndEnterAnswer)
{
    // Enter presses the focused button, else the default one: OK, and "No" of a question.
    ShowMsg("note");
    QTest::keyClick(msgBox()->Command1, Qt::Key_Return);
    flush();
    EXPECT_EQ(msgBox(), nullptr) << "Enter OKs a message";
    ShowMsg("note");
    // Sent to the window itself, not to a button, so the default button has to pick it up.
    QTest::keyClick(msgBox(), Qt::Key_Enter);
    flush();
    EXPECT_EQ(msgBox(), nullptr) << "the keypad's Enter too, wherever the focus is";
    ShowMsg("note");
    QTest::keyClick(msgBox()->Command1, Qt::Key_Escape);
    flush();
    EXPECT_EQ(msgBox(), nullptr);

    AskYesNo("Save!", "Save as?", "5");
    QTest::keyClick(yesNo(), Qt::Key_Return);
    flush();
    EXPECT_EQ(yesNo(), nullptr);
    // The procedure gets 7 for No and 6 for Yes. Code 5 is called for both answers.
    EXPECT_EQ(FakeCallee::calls, QStringList{"frmMakeScript.GA5(7)"}) << "Enter answers No";
    AskYesNo("Save!", "Save as?", "5");
    // The focus has to be moved to Yes first, because the question gives it to No when it is
    // activated.
    yesNo()->Command1->setFocus();
    QTest::keyClick(yesNo()->Command1, Qt::Key_Return);
    flush();
    EXPECT_EQ(FakeCallee::calls.last(), "frmMakeScript.GA5(6)") << "Enter on Yes answers Yes";
    AskYesNo("Save!", "Save as?", "5");
    // Sent to the Yes button on purpose: Escape means No wherever the focus is.
    QTest::keyClick(yesNo()->Command1, Qt::Key_Escape);
    flush();
    EXPECT_EQ(yesNo(), nullptr);
    EXPECT_EQ(FakeCallee::calls.last(), "frmMakeScript.GA5(7)") << "Esc answers No";
    // Emptied so that the check after the cancelled input sees only calls made from here on.
    FakeCallee::calls.clear();

    AskInput("File Name", "Enter the File Name to save as :", "FN");
    QTest::keyClicks(inputBox()->Text1, "news");
    QTest::keyClick(inputBox()->Text1, Qt::Key_Escape);
    flush();
    EXPECT_EQ(inputBox(), nullptr);
    EXPECT_TRUE(FakeCallee::calls.isEmpty()) << "Esc cancels";

    AskInput("File Name", "Enter the File Name to save as :", "FN");
    QTest::keyClicks(inputBox()->Text1, "news");
    QTest::keyClick(inputBox()->Text1, Qt::Key_Return);
    flush();
    EXPECT_EQ(inputBox(), nullptr);
    ASSERT_EQ(FakeCallee::calls.size(), 1) << "Enter answers";
    // The log line holds the typed text, so Enter passed it on.
    EXPECT_TRUE(FakeCallee::calls[0].contains("news")) << FakeCallee::calls[0].toStdString();
}

// The window a question is about takes no clicks while it stands; the others do, and the
// question still answers by its code and closes.
TEST_F(Dialog, AQuestionHoldsTheWindowItIsAbout)
{
    QWidget *asker = platform::windows::load(QStringLiteral("frmMovieData"));
    QWidget *other = platform::windows::load(QStringLiteral("frmPainter"));
    // As the window system hands a click over, so that a held window refuses it.
    const auto click = [](QPushButton *button) {
        QWidget *window = button->window();
        // The click goes to the native window in its own coordinates. A click sent straight to the
        // button would skip Qt's blocking of held windows and count every time.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
            button->mapTo(window, button->rect().center()));
    };
    int askerClicks = 0;
    int otherClicks = 0;
    auto *add = new QPushButton(QStringLiteral("Add"), asker);
    auto *paint = new QPushButton(QStringLiteral("Paint"), other);
    QObject::connect(add, &QPushButton::clicked, [&askerClicks] { ++askerClicks; });
    QObject::connect(paint, &QPushButton::clicked, [&otherClicks] { ++otherClicks; });
    // The native window that click() needs exists only once the widget is shown, so both are on
    // screen before the first click.
    for (QWidget *w : {asker, other}) {
        w->resize(200, 100);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    AskYesNo("Clear!", "Clear Full List?", "10");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(yesNo()));
    click(add);
    click(paint);
    EXPECT_EQ(askerClicks, 0) << "the working window is held while Clear! stands";
    EXPECT_EQ(otherClicks, 1) << "another window is not";
    // Handed the focus by the window manager, the held window gives it back to the question, so
    // that Enter still answers it.
    asker->activateWindow();
    // Handing the focus back depends on window events, which need a moment of event processing.
    QTest::qWait(50);
    EXPECT_TRUE(yesNo()->isActiveWindow());

    // A question about another window holds that one instead.
    AskYesNo("Clear!", "Clear All For New Picture?", "15");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(yesNo()));
    click(add);
    click(paint);
    EXPECT_EQ(askerClicks, 1);
    EXPECT_EQ(otherClicks, 1);

    press(yesNo()->Command1);
    EXPECT_EQ(FakeCallee::calls, QStringList{"frmPainter.GA15()"});
    click(paint);
    EXPECT_EQ(otherClicks, 2) << "answered, the window takes clicks again";

    AskYesNo("Clear!", "Clear Full List?", "10");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(yesNo()));
    // The question about frmMovieData held it again; answering No has to release it just as Yes
    // does.
    press(yesNo()->Command2);
    click(add);
    EXPECT_EQ(askerClicks, 2) << "No frees it too";
}

// No gets the focus whenever the question becomes active, not just when it opens, so a stray Enter
// doesn't answer Yes.
TEST_F(Dialog, YesNoGivesNoTheFocusOnEachActivation)
{
    AskYesNo("Exit!", "Exit without Saving?", "8");
    ASSERT_TRUE(QTest::qWaitForWindowActive(yesNo()));
    EXPECT_EQ(yesNo()->focusWidget(), yesNo()->Command2);

    // Yes is given the focus and another window activated, so that finding No focused afterwards
    // can only come from the new activation.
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
    // No row is registered for code 1. The window opens all the same, since the code matters only
    // when it is answered.
    AskYesNo("t", "q", "1");
    AskInput("t", "p", "GN");
    struct Case {
        QWidget *window;
        QSize size;
        // Null for the input window, whose prompt is not checked for red.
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
        // The default buttons: OK of the message and of the text box, "No" of the question.
        for (QPushButton *b : c.buttons)
            EXPECT_EQ(b->isDefault(), b == inputBox()->Command1 || b == msgBox()->Command1
                                          || b == yesNo()->Command2);
    }
    // The label carries the code of the request and is not meant to be seen.
    EXPECT_FALSE(yesNo()->lblCode->isVisible());
    EXPECT_FALSE(inputBox()->lblCode->isVisible());
    // The input window was opened last, so it is the one expected to be active, ready for typing.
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
    // There is no window to call, and the dialog closes as if there were.
    EXPECT_EQ(inputBox(), nullptr);

    FakeCallee::failNext = true;
    QStringList faults;
    // The handler writes to a local list, so the previous one is put back before the test ends.
    const auto previous = platform::faults::setHandler(
        [&faults](const QString &where, const QString &what, bool) { faults << where + ": " + what; });
    AskYesNo("Clear!", "Clear All For New Picture?", "15");
    press(yesNo()->Command1);
    platform::faults::setHandler(previous);
    EXPECT_EQ(yesNo(), nullptr);
    // The fake logs a call before it throws, so the failed call is listed here and the error in
    // the fault list below.
    EXPECT_EQ(FakeCallee::calls, QStringList{"frmPainter.GA15()"});
    // A type mismatch is reported as error 13, after the window and procedure it came from.
    EXPECT_EQ(faults, QStringList{"frmPainter.GA15: error 13"});
}

// Adds nothing of its own; it gives these tests their own name and the TearDown that unloads
// frmLoading.
class Loading : public Dialog {};

TEST_F(Loading, ClosesOnClickOnlyWhenAllowed)
{
    QPointer<frmLoading> w = qobject_cast<frmLoading *>(platform::windows::load("frmLoading"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << "loading shows it";
    EXPECT_EQ(w->CanStop, 0);
    EXPECT_EQ(w->size(), QSize(303, 387));

    QTest::mouseClick(w->lblNotice, Qt::LeftButton);
    // A deletion started by the click would happen here, so the checks below prove that the click
    // was ignored.
    flush();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());

    // Any test or program code holding the window can allow the click this way; the same click on
    // the same label now closes it.
    w->CanStop = 1;
    QTest::mouseClick(w->lblNotice, Qt::LeftButton);
    flush();
    EXPECT_TRUE(w.isNull());
    // Besides being deleted, the window must be gone from the list of loaded ones, or a later load
    // could not make a new one.
    EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
}
