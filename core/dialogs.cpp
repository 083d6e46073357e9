#include "core/dialogs.h"

#include "core/frmBrowse.h"
#include "core/frmInputBox.h"
#include "core/frmMsgBox.h"
#include "core/frmYesNo.h"
#include "platform/messages.h"
#include "platform/windows.h"

#include <QLabel>

namespace {

template <typename W>
W *dialog(const char *name)
{
    return qobject_cast<W *>(platform::windows::load(QLatin1String(name)));
}

void present(QWidget *w)
{
    w->show();
    w->activateWindow();
}

} // namespace

void ShowMsg(const QString &text)
{
    platform::messages::log(QStringLiteral("Message!"), text);
    frmMsgBox *w = dialog<frmMsgBox>("frmMsgBox");
    if (!w)
        return;
    w->lblMsg->setText(text);
    present(w);
}

void AskYesNo(const QString &title, const QString &question, const QString &code)
{
    platform::messages::log(title, question);
    frmYesNo *w = dialog<frmYesNo>("frmYesNo");
    if (!w)
        return;
    w->setWindowTitle(title);
    w->lblInstruction->setText(question);
    w->lblCode->setText(code);
    present(w);
}

void AskInput(const QString &title, const QString &prompt, const QString &code)
{
    platform::messages::log(title, prompt);
    frmInputBox *w = dialog<frmInputBox>("frmInputBox");
    if (!w)
        return;
    // The text box keeps what it holds.
    w->setWindowTitle(title);
    w->lblInstruction->setText(prompt);
    w->lblCode->setText(code);
    present(w);
}

void BrowseFile(const QString &title, const QString &pattern, const QString &code)
{
    // An open browser keeps its folder: only title, pattern and code are replaced.
    frmBrowse *w = dialog<frmBrowse>("frmBrowse");
    if (!w)
        return;
    w->setWindowTitle(title);
    w->setFilePattern(pattern);
    w->lblCode->setText(code);
    present(w);
}
