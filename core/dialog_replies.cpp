/*
 * Keeps a table of reply codes for each dialog and turns a code plus the user's reply into a call
 * on the window that asked. Rows are registered at program start; later yesNoAction or inputAction
 * looks the code up and builds a ReplyAction, and runReplyAction carries it out. Building is apart
 * from running, so an action can be inspected without side effects.
 */
#include "core/dialog_replies.h"

#include "core/code_rows.h"
#include "platform/faults.h"
#include "platform/windows.h"

#include <QDebug>

#include <exception>
#include <vector>

namespace {

// The tables are local statics, so they are constructed on first use, whichever file registers
// first.
std::vector<ReplyRow> &rowsOf(ReplyDialog dialog)
{
    // Filled while the program starts, from every window's file, in no set order.
    static std::vector<ReplyRow> yesNo, input;
    return dialog == ReplyDialog::YesNo ? yesNo : input;
}

// The pointer leads into the table itself: use it at once, since a later registration may move the
// rows.
const ReplyRow *rowFor(ReplyDialog dialog, const QString &code)
{
    // Codes compare exactly, case included.
    for (const ReplyRow &row : rowsOf(dialog)) {
        if (code == QLatin1String(row.code))
            return &row;
    }
    return nullptr;
}

ReplyAction actionOf(const ReplyRow &row, const QVariant &value)
{
    // The pass only decides whether the value is handed over; its type comes from the caller, a
    // number for yes/no and a string for input.
    ReplyAction action{QString::fromLatin1(row.window), QString::fromLatin1(row.procedure), {}};
    if (row.pass != ReplyPass::Nothing)
        action.args << value;
    return action;
}

} // namespace

void registerReplies(ReplyDialog dialog, std::initializer_list<ReplyRow> rows)
{
    addCodeRows(rowsOf(dialog), rows, "reply code");
}

std::optional<ReplyAction> yesNoAction(const QString &code, int answer)
{
    const ReplyRow *row = rowFor(ReplyDialog::YesNo, code);
    // With answer 7, a row whose onNo is false yields nothing, while one with onNo true calls the
    // same procedure as 6 does.
    if (!row || (answer != 6 && !row->onNo))
        return std::nullopt;
    return actionOf(*row, QVariant(qint32(answer)));
}

std::optional<ReplyAction> inputAction(const QString &code, const QString &text)
{
    const ReplyRow *row = rowFor(ReplyDialog::Input, code);
    if (!row)
        return std::nullopt;
    return actionOf(*row, QVariant(text));
}

void runReplyAction(const ReplyAction &action)
{
    // Must come before the call, as an empty procedure names nothing to call.
    if (action.closesWindow()) {
        platform::windows::unload(action.window);
        return;
    }
    // A failing callback must not keep the dialog open: it is reported and the dialog closes.
    platform::faults::guarded(action.window + '.' + action.procedure, [&action] {
        const auto result = platform::windows::call(action.window, action.procedure, action.args);
        if (!result.delivered())
            qWarning().noquote() << "dialog answer not delivered:"
                                 << action.window + '.' + action.procedure << "status"
                                 << int(result.status);
    });
}
