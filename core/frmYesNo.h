#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The yes/no window: the answer goes to the window that the reply code in lblCode names.
class frmYesNo : public QWidget {
    Q_OBJECT

public:
    frmYesNo();

    QFrame *Frame1;
    QLabel *lblInstruction;
    QLabel *lblCode;
    QPushButton *Command1; // "Yes"
    QPushButton *Command2; // "No"

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
};
