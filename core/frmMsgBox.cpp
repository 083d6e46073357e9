#include "core/frmMsgBox.h"

#include "core/dialog_look.h"
#include "platform/windows.h"

#include <QKeyEvent>
#include <QPushButton>

KELVANE_REGISTER_WINDOW(frmMsgBox);

frmMsgBox::frmMsgBox()
{
    setUpMessageWindow(this, 330, 215);
    setWindowTitle(QStringLiteral("Message!"));

    Frame1 = messageFrame(this, QRect(8, 8, 314, 150));
    lblMsg = redMessage(Frame1);

    Command1 = dialogButton(QStringLiteral("OK"), this, QRect(125, 168, 80, 34));
    connect(Command1, &QPushButton::clicked, this, &frmMsgBox::Command1_Click);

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
    else
        QWidget::keyPressEvent(event);
}
