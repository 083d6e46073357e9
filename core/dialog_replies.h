#pragma once

#include <QString>
#include <QVariantList>

#include <initializer_list>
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

// Which dialog a reply code belongs to.
enum class ReplyDialog { YesNo, Input };

// What the procedure is handed: nothing, the answer (6 or 7) or the text as typed.
enum class ReplyPass { Nothing, Answer, Text };

// One reply code: the window that asks with it answers through its procedure.
struct ReplyRow {
    const char *code;
    const char *window;
    const char *procedure; // empty: close the window
    ReplyPass pass;
    bool onNo = false; // "No" calls the procedure too
};

// The asking window owns its codes, so core needs no knowledge of the windows above it. A code
// registered again replaces the earlier row.
void registerReplies(ReplyDialog dialog, std::initializer_list<ReplyRow> rows);

struct ReplyRegistrar {
    ReplyRegistrar(ReplyDialog dialog, std::initializer_list<ReplyRow> rows)
    {
        registerReplies(dialog, rows);
    }
};

// Registers a window's reply codes of one dialog when the program starts, so a code is known
// before its window is loaded:
//   KELVANE_REGISTER_REPLIES(YesNo, { code, window, procedure, ReplyPass::Answer, onNo }, ...);
#define KELVANE_REGISTER_REPLIES(Dialog, ...)                                                      \
    static const ::ReplyRegistrar kelvaneReplies_##Dialog(::ReplyDialog::Dialog, { __VA_ARGS__ })

// Answer 6 for "Yes", 7 for "No". Nothing when the code names no row or the row ignores "No".
std::optional<ReplyAction> yesNoAction(const QString &code, int answer);
// "OK" of the text-input window with the text as typed.
std::optional<ReplyAction> inputAction(const QString &code, const QString &text);

// Carries the action out. A call that is not delivered (the window is not built, say) or that
// fails is only reported on the debug output: the dialog closes all the same.
void runReplyAction(const ReplyAction &action);
