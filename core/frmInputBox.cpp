/*
 * Collects one line of typed text and passes it on with a reply code. The constructor gives
 * lblCode no text, so the code has to be set from outside before OK can use it. OK runs whatever
 * action inputAction finds and then closes; Cancel and Escape close without a reply.
 */
#include "core/frmInputBox.h"

#include "core/dialog_look.h"
#include "core/dialog_replies.h"
#include "core/number_boxes.h"
#include "platform/named_widget.h"
#include "platform/windows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

KELVANE_REGISTER_WINDOW(frmInputBox);

frmInputBox::frmInputBox()
{
    setUpMessageWindow(this, 353, 118);

    // Made first, so it leads the tab order and holds the focus when the window opens.
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->setGeometry(8, 32, 337, 26);
    Text1->setFocus();

    lblInstruction = named(new QLabel(QStringLiteral("Enter the File Name to save as :"), this),
        QStringLiteral("lblInstruction"));
    // Plain text keeps a character such as < in an instruction visible instead of having it read
    // as markup.
    lblInstruction->setTextFormat(Qt::PlainText);
    lblInstruction->setGeometry(8, 6, 337, 22);

    lblCode = named(new QLabel(this), QStringLiteral("lblCode"));
    lblCode->hide();

    Command1 = named(dialogButton(QStringLiteral("OK"), this, QRect(90, 72, 80, 34)),
        QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmInputBox::Command1_Click);
    Command2 = named(dialogButton(QStringLiteral("Cancel"), this, QRect(183, 72, 80, 34)),
        QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &frmInputBox::Command2_Click);
    pressedByEnter(Command1);

    centreOnScreen(this);
    number_boxes::markText({ Text1 });
}

void frmInputBox::Command1_Click()
{
    // all_of is also true for an empty text, so "" and "   " both keep the window open, while a
    // tab counts as an answer.
    const QString text = Text1->text();
    // Blank input is no answer: the window stays with its text and code.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; }))
        return;
    // The text goes on as typed, outer spaces included; a code that yields no action still closes
    // the window.
    if (const auto action = inputAction(lblCode->text(), text))
        runReplyAction(*action);
    close();
}

void frmInputBox::Command2_Click()
{
    close();
}

void frmInputBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Command2->click();
    else
        QWidget::keyPressEvent(event);
}
