#include "core/dialog_replies.h"

#include "platform/windows.h"

#include <QDebug>

#include <exception>

namespace {

enum class Pass { Nothing, Answer, Text };

struct ReplyRow {
    const char *code;
    const char *window;
    const char *procedure; // empty: close the window
    Pass pass;
    bool onNo; // "No" calls the procedure too
};

// The yes/no window's codes.
constexpr ReplyRow kYesNoRows[] = {
    {"1", "frmMain", "GA1", Pass::Answer, false},
    {"2", "frmScriptsForEdit", "GA2", Pass::Answer, false},
    {"3", "frmMakeScript", "", Pass::Nothing, false},
    {"4", "frmMakeScript", "GA4", Pass::Nothing, false},
    {"5", "frmMakeScript", "GA5", Pass::Answer, true},
    {"6", "frmMovieData", "GA6", Pass::Answer, true},
    {"7", "frmMovieData", "GA7", Pass::Nothing, false},
    {"8", "frmMovieData", "GAExit8", Pass::Nothing, false},
    {"9", "frmMovieData", "ClearThisPlayList", Pass::Nothing, false},
    {"10", "frmMovieData", "GA10", Pass::Nothing, false},
    {"11", "frmMovieData", "GA11", Pass::Nothing, false},
    {"12", "frmTBPLSelect", "GA12", Pass::Nothing, false},
    {"13", "frmDirectCricketScores", "", Pass::Nothing, false},
    {"14", "frmPainter", "GA14", Pass::Nothing, false},
    {"15", "frmPainter", "GA15", Pass::Nothing, false},
    {"16", "frmPainter", "SaveItAll", Pass::Nothing, false},
    {"17", "frmMovieData", "ClearThisPlayList", Pass::Nothing, false},
    {"18", "frmTBPLSave", "GA18", Pass::Nothing, false},
};

// The text-input window's codes.
constexpr ReplyRow kInputRows[] = {
    {"GN", "frmScriptsForEdit", "GoAheadGN", Pass::Text, false},
    {"FN", "frmEditRTFNews", "SaveFilex", Pass::Text, false},
    {"DA", "frmMakeScript", "GoaheadDA", Pass::Text, false},
    {"ED", "frmMakeScript", "GoaheadED", Pass::Text, false},
    {"ES", "frmMovieData", "GoaheadES", Pass::Text, false},
    {"CD", "frmMovieData", "GoaheadCD", Pass::Text, false},
    {"EX", "frmMovieData", "GoaheadEX", Pass::Text, false},
};

template <size_t N>
const ReplyRow *rowFor(const ReplyRow (&rows)[N], const QString &code)
{
    // Codes compare exactly, case included.
    for (const ReplyRow &row : rows) {
        if (code == QLatin1String(row.code))
            return &row;
    }
    return nullptr;
}

ReplyAction actionOf(const ReplyRow &row, const QVariant &value)
{
    ReplyAction action{QString::fromLatin1(row.window), QString::fromLatin1(row.procedure), {}};
    if (row.pass != Pass::Nothing)
        action.args << value;
    return action;
}

} // namespace

std::optional<ReplyAction> yesNoAction(const QString &code, int answer)
{
    const ReplyRow *row = rowFor(kYesNoRows, code);
    if (!row || (answer != 6 && !row->onNo))
        return std::nullopt;
    return actionOf(*row, QVariant(qint32(answer)));
}

std::optional<ReplyAction> inputAction(const QString &code, const QString &text)
{
    const ReplyRow *row = rowFor(kInputRows, code);
    if (!row)
        return std::nullopt;
    return actionOf(*row, QVariant(text));
}

void runReplyAction(const ReplyAction &action)
{
    if (action.closesWindow()) {
        platform::windows::unload(action.window);
        return;
    }
    try {
        const auto result = platform::windows::call(action.window, action.procedure, action.args);
        if (!result.delivered())
            qWarning().noquote() << "dialog answer not delivered:" << action.window + '.' + action.procedure
                                 << "status" << int(result.status);
    } catch (const std::exception &e) {
        // A failing callback must not keep the dialog open.
        qWarning().noquote() << "dialog answer failed:" << action.window + '.' + action.procedure
                             << e.what();
    }
}
