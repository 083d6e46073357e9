#include "core/frmInputBox.h"

#include "core/dialog_replies.h"
#include "platform/windows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

KELVANE_REGISTER_WINDOW(frmInputBox);

frmInputBox::frmInputBox()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);
    setFixedSize(353, 118);

    // Made first, so it leads the tab order and holds the focus when the window opens.
    Text1 = new QLineEdit(this);
    Text1->setGeometry(8, 32, 337, 26);
    Text1->setFocus();

    lblInstruction = new QLabel(QStringLiteral("Enter the File Name to save as :"), this);
    lblInstruction->setTextFormat(Qt::PlainText);
    lblInstruction->setGeometry(8, 6, 337, 22);

    lblCode = new QLabel(this);
    lblCode->hide();

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setAutoDefault(false);
    Command1->setGeometry(90, 72, 80, 34);
    connect(Command1, &QPushButton::clicked, this, &frmInputBox::Command1_Click);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setAutoDefault(false);
    Command2->setGeometry(183, 72, 80, 34);
    connect(Command2, &QPushButton::clicked, this, &frmInputBox::Command2_Click);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmInputBox::Command1_Click()
{
    const QString text = Text1->text();
    // Blank input is no answer: the window stays with its text and code.
    bool blank = true;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ')) {
            blank = false;
            break;
        }
    }
    if (blank)
        return;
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
