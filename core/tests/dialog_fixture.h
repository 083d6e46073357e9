/*
 * Gives dialog tests a set of fake windows that log the calls made to them. The fixture registers
 * a FakeCallee under each name in kCallees, a test opens a dialog and presses a button, and the
 * reply ends in one of the slots, which adds a line to the shared log. Closed dialogs are deleted
 * later by Qt, so a test must flush before it checks that one is gone.
 */
#pragma once

// The dialog windows with a recording stand-in for every window that answers them; the reply
// codes come from whoever links this: test rows in core, the windows' own rows above it.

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

namespace dialog_fixture {

// Stands in for every window that answers a dialog; records each call as "window.procedure(arg)".
class FakeCallee : public QWidget {
    Q_OBJECT

public:
    // Shared by all fake windows, so a test can read the log without knowing which windows were
    // created, and it survives their unloading. SetUp empties it.
    static inline QStringList calls;
    static inline bool failNext = false;

public slots:
    // A reply code names its slot as text, so these names and parameter types must match the
    // registered rows: an int for an answer, a QString for typed text, nothing otherwise.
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
        // Recorded first, so the log has this call ahead of whatever the second question leads to.
        record("GoaheadED", name);
        AskYesNo("Save!", "Save as MS Excel Format?", "5"); // the chained question
    }
    void GoaheadES(const QString &name) { record("GoaheadES", name); }
    void GoaheadCD(const QString &days) { record("GoaheadCD", days); }
    void GoaheadEX(const QString &minutes) { record("GoaheadEX", minutes); }

private:
    // The name before the dot is the widget's object name, not its class. Without an argument the
    // QVariant is invalid and prints as nothing, which gives "frmPainter.GA15()".
    void record(const char *procedure, const QVariant &arg = {})
    {
        calls << objectName() + '.' + procedure + '(' + arg.toString() + ')';
        // The call is already in the log when it fails, and the flag is cleared before the throw,
        // so one setting fails one call.
        if (failNext) {
            failNext = false;
            throw platform::RuntimeError(platform::RuntimeError::TypeMismatch);
        }
    }
};

const char *const kCallees[] = {"frmScriptsForEdit", "frmMakeScript", "frmMovieData",
                                "frmTBPLSelect", "frmDirectCricketScores", "frmPainter",
                                "frmTBPLSave", "frmEditRTFNews"};

// Carries out pending deleteLater calls at once; a test has no running event loop to do it.
inline void flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered anew for each test, because a test may put another factory under one of these
        // names.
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
        // Unloaded windows may still await deletion; this ends them before the next test starts.
        flush();
    }

    // Gives null when the window isn't loaded, which the tests use to see that it closed.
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

} // namespace dialog_fixture
