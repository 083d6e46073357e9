#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The text-input window: the typed text goes to the window that the reply code in lblCode names.
class frmInputBox : public QWidget {
    Q_OBJECT

public:
    frmInputBox();

    QLineEdit *Text1;
    QLabel *lblInstruction;
    QLabel *lblCode;
    QPushButton *Command1; // "OK"
    QPushButton *Command2; // "Cancel"

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
