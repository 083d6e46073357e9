#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// What a dialog button does with the reply code its asker left in it: call a public procedure
// of the window the code names, or close that window (an empty procedure).
struct ReplyAction {
    QString window;
    QString procedure;
    QVariantList args;

    bool closesWindow() const { return procedure.isEmpty(); }
    bool operator==(const ReplyAction &) const = default;
};

// Answer 6 for "Yes", 7 for "No". Nothing when the code names no row or the row ignores "No".
std::optional<ReplyAction> yesNoAction(const QString &code, int answer);
// "OK" of the text-input window with the text as typed.
std::optional<ReplyAction> inputAction(const QString &code, const QString &text);

// Carries the action out. A call that is not delivered (the window is not built, say) or that
// fails is only reported on the debug output: the dialog closes all the same.
void runReplyAction(const ReplyAction &action);
