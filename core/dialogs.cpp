#include "core/dialogs.h"

#include "core/dialog_replies.h"
#include "core/frmBrowse.h"
#include "core/frmInputBox.h"
#include "core/frmMsgBox.h"
#include "core/frmYesNo.h"
#include "platform/messages.h"
#include "platform/windows.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWindow>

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

// A window manager may hand the focus to the held window when it is clicked: the question takes
// it back, so that its keys (Enter, Esc) still answer.
class FocusBack : public QObject {
public:
    FocusBack(QWidget *dialog, QWidget *asker)
        : QObject(dialog)
        , m_dialog(dialog)
        , m_asker(asker)
    {
        asker->installEventFilter(this);
    }
    ~FocusBack() override
    {
        if (m_asker)
            m_asker->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_asker && event->type() == QEvent::WindowActivate && m_dialog->isVisible())
            QMetaObject::invokeMethod(m_dialog, [dialog = m_dialog] {
                dialog->raise();
                dialog->activateWindow();
            }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_dialog;
    QPointer<QWidget> m_asker;
};

// While a question stands, the window it is about (the one its code answers) takes no clicks or
// keys: they would change what is being asked about. Every other window stays usable, and the
// answer still comes by the code.
void holdTheAsker(QWidget *dialog, const QString &code)
{
    QWidget *asker = nullptr;
    if (const auto action = yesNoAction(code, 6))
        asker = platform::windows::find(action->window);
    if (asker && (!asker->isVisible() || !asker->isWindow() || asker == dialog))
        asker = nullptr;
    QWindow *parent = nullptr;
    if (asker) {
        asker->winId();
        parent = asker->windowHandle();
    }
    const Qt::WindowModality modality = parent ? Qt::WindowModal : Qt::NonModal;
    dialog->winId();
    QWindow *handle = dialog->windowHandle();
    if (!handle || (handle->transientParent() == parent && dialog->windowModality() == modality))
        return;
    // A shown window takes a new modality only when shown again.
    if (dialog->isVisible())
        dialog->hide();
    dialog->setWindowModality(modality);
    handle->setTransientParent(parent);
    // There is one yes/no window, so one of these at most.
    static QPointer<FocusBack> focusBack;
    delete focusBack;
    if (asker)
        focusBack = new FocusBack(dialog, asker);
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
    holdTheAsker(w, code);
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
