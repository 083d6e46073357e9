#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The message window: shows a text, "OK" closes it.
class frmMsgBox : public QWidget {
    Q_OBJECT

public:
    frmMsgBox();

    QFrame *Frame1;
    QLabel *lblMsg;
    QPushButton *Command1;

public slots:
    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
