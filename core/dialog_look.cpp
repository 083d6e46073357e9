/*
 * Gives the message and question windows their common look and their handling of Enter. A window
 * is set up first, then its frame, text and buttons are placed in it by fixed geometry. Enter is
 * answered either by enterPresses, which the window calls itself, or by the connections
 * pressedByEnter makes to its text boxes.
 */
#include "core/dialog_look.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

QFont dialogFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

void setUpMessageWindow(QWidget *window, int width, int height)
{
    // Replaces all earlier flags, and Qt hides a visible window when they change, so this belongs
    // before show().
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint);
    window->setFont(dialogFont());
    window->setFixedSize(width, height);
}

QFrame *messageFrame(QWidget *window, const QRect &geometry)
{
    auto *frame = new QFrame(window);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(geometry);
    return frame;
}

QLabel *redMessage(QFrame *frame)
{
    auto *label = new QLabel(frame);
    // Markup in a message, such as "<b>", is shown as typed instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(red);
    // A widget holds one layout, so call this once per frame.
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(label);
    return label;
}

QPushButton *dialogButton(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

void enterPresses(QWidget *window, QPushButton *defaultButton)
{
    auto *focused = qobject_cast<QPushButton *>(window->focusWidget());
    // A disabled button with the focus gives way to the default one, which must not be null.
    QPushButton *pressed = focused && focused->window() == window && focused->isEnabled()
        ? focused
        : defaultButton;
    pressed->click();
}

void pressedByEnter(QPushButton *button)
{
    button->setDefault(true);
    // Each call connects again: a second one would make a single Enter click twice.
    for (QLineEdit *box : button->window()->findChildren<QLineEdit *>())
        QObject::connect(box, &QLineEdit::returnPressed, button, &QPushButton::click);
}

void centreOnScreen(QWidget *window)
{
    // Uses the current size, so set that first. A 400 by 200 window on a 1920 by 1040 area at the
    // origin moves to (959 - 199, 519 - 99) = (760, 420).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
