/*
 * Shows a message in a frame above a single OK button. Escape clicks that button in code, so key
 * and mouse both end in Command1_Click, which closes the window.
 */
#include "core/frmMsgBox.h"

#include "core/dialog_look.h"
#include "platform/named_widget.h"
#include "platform/windows.h"

#include <QKeyEvent>
#include <QPushButton>

KELVANE_REGISTER_WINDOW(frmMsgBox);

frmMsgBox::frmMsgBox()
{
    setUpMessageWindow(this, 330, 215);
    setWindowTitle(QStringLiteral("Message!"));

    Frame1 = named(messageFrame(this, QRect(8, 8, 314, 150)), QStringLiteral("Frame1"));
    lblMsg = named(redMessage(Frame1), QStringLiteral("lblMsg"));

    // Centred by hand: 125 on the left plus a width of 80 leaves 330 - 205 = 125 on the right.
    Command1 = named(dialogButton(QStringLiteral("OK"), this, QRect(125, 168, 80, 34)),
        QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmMsgBox::Command1_Click);
    // Enter presses it, as Esc does.
    Command1->setDefault(true);

    centreOnScreen(this);
}

void frmMsgBox::Command1_Click()
{
    close();
}

void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Command1->click();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        enterPresses(this, Command1);
    else
        QWidget::keyPressEvent(event);
}
