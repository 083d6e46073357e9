#include "core/frmYesNo.h"

#include "core/dialog_replies.h"
#include "platform/windows.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmYesNo);

namespace {

void answer(QWidget *dialog, const QString &code, int value)
{
    if (const auto action = yesNoAction(code, value))
        runReplyAction(*action);
    dialog->close();
}

} // namespace

frmYesNo::frmYesNo()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);
    setFixedSize(306, 195);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(8, 8, 290, 130);
    lblInstruction = new QLabel(Frame1);
    lblInstruction->setTextFormat(Qt::PlainText);
    lblInstruction->setWordWrap(true);
    lblInstruction->setAlignment(Qt::AlignCenter);
    QPalette red = lblInstruction->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblInstruction->setPalette(red);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lblInstruction);

    lblCode = new QLabel(this);
    lblCode->hide();

    Command1 = new QPushButton(QStringLiteral("Yes"), this);
    Command1->setAutoDefault(false);
    Command1->setGeometry(50, 148, 90, 34);
    connect(Command1, &QPushButton::clicked, this, &frmYesNo::Command1_Click);
    Command2 = new QPushButton(QStringLiteral("No"), this);
    Command2->setAutoDefault(false);
    Command2->setGeometry(166, 148, 90, 34);
    connect(Command2, &QPushButton::clicked, this, &frmYesNo::Command2_Click);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
    if (event->key() == Qt::Key_Escape)
        Command2->click();
    else
        QWidget::keyPressEvent(event);
}

void frmYesNo::changeEvent(QEvent *event)
{
    // Each activation gives "No" the focus, so Enter or Space never answers Yes by accident.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Command2->setFocus(Qt::ActiveWindowFocusReason);
    QWidget::changeEvent(event);
}
