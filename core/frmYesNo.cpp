/*
 * Asks a yes/no question and turns the answer into a reply action. Both buttons go through
 * answer(), which looks up the action by the code in lblCode and the number of the button, runs it
 * and closes the window. The code must therefore be in lblCode before a button is pressed.
 */
#include "core/frmYesNo.h"

#include "core/dialog_look.h"
#include "core/dialog_replies.h"
#include "platform/named_widget.h"
#include "platform/windows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

KELVANE_REGISTER_WINDOW(frmYesNo);

namespace {

void answer(QWidget *dialog, const QString &code, int value)
{
    // The action runs while the window is still open; a code without an action just closes it.
    if (const auto action = yesNoAction(code, value))
        runReplyAction(*action);
    dialog->close();
}

} // namespace

frmYesNo::frmYesNo()
{
    setUpMessageWindow(this, 306, 195);

    Frame1 = named(messageFrame(this, QRect(8, 8, 290, 130)), QStringLiteral("Frame1"));
    lblInstruction = named(redMessage(Frame1), QStringLiteral("lblInstruction"));

    lblCode = named(new QLabel(this), QStringLiteral("lblCode"));
    lblCode->hide();

    Command1 = named(dialogButton(QStringLiteral("Yes"), this, QRect(50, 148, 90, 34)),
        QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmYesNo::Command1_Click);
    Command2 = named(dialogButton(QStringLiteral("No"), this, QRect(166, 148, 90, 34)),
        QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &frmYesNo::Command2_Click);
    // Enter presses the button with the focus, "No" unless the operator moved it.
    Command2->setDefault(true);

    centreOnScreen(this);
}

void frmYesNo::Command1_Click()
{
    answer(this, lblCode->text(), 6);
}

void frmYesNo::Command2_Click()
{
    answer(this, lblCode->text(), 7);
}

void frmYesNo::keyPressEvent(QKeyEvent *event)
{
    // Escape counts as a real "No": it clicks the button, so the reply for 7 runs too.
    if (event->key() == Qt::Key_Escape)
        Command2->click();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        enterPresses(this, Command2);
    else
        QWidget::keyPressEvent(event);
}

// Losing activation sends the same event type, so isActiveWindow() picks out the gain.
void frmYesNo::changeEvent(QEvent *event)
{
    // Each activation gives "No" the focus, so Enter or Space never answers Yes by accident.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Command2->setFocus(Qt::ActiveWindowFocusReason);
    QWidget::changeEvent(event);
}
