#pragma once

#include <QFont>

class QFrame;
class QLabel;
class QPushButton;
class QRect;
class QString;
class QWidget;

// Bold 9.75-point Arial, the type of the message windows.
QFont dialogFont();
// A topmost dialog window of a fixed size in dialogFont().
void setUpMessageWindow(QWidget *window, int width, int height);
QFrame *messageFrame(QWidget *window, const QRect &geometry); // a plain box
// Fills the frame with a centred, wrapped, red text.
QLabel *redMessage(QFrame *frame);
// Enter alone does not press it; a window that answers Enter calls enterPresses.
QPushButton *dialogButton(const QString &text, QWidget *parent, const QRect &geometry);
// Enter in a message or question window: presses the window's button that has the focus, else
// its default one (marked as such).
void enterPresses(QWidget *window, QPushButton *defaultButton);
// Enter in any text box of the button's window presses it, as in a name dialog's OK. Call it
// once the window's text boxes exist.
void pressedByEnter(QPushButton *button);
void centreOnScreen(QWidget *window);
