#include "core/frmMsgBox.h"

#include "platform/windows.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmMsgBox);

frmMsgBox::frmMsgBox()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Message!"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);
    setFixedSize(330, 215);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(8, 8, 314, 150);
    lblMsg = new QLabel(Frame1);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignCenter);
    QPalette red = lblMsg->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblMsg->setPalette(red);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lblMsg);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setAutoDefault(false);
    Command1->setGeometry(125, 168, 80, 34);
    connect(Command1, &QPushButton::clicked, this, &frmMsgBox::Command1_Click);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
