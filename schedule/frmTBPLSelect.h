#pragma once

#include <QWidget>

class FileListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Select List": picks the movie list, live stretch or ad list of a schedule slot and hands it to
// the working window's REFSelected; also deletes saved lists.
class frmTBPLSelect : public QWidget {
    Q_OBJECT

public:
    frmTBPLSelect();

    FileListBox *File1;
    QLabel *Label1;
    QLabel *lblFTYPE; // hidden: "M" movie track, "A" ad track
    QLabel *Label4; // hidden: the file last clicked
    QWidget *Picture1;
    QCheckBox *Check1;
    QLineEdit *text1; // hours
    QLineEdit *Text2; // minutes
    QLabel *Label3;
    QPushButton *Command2;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command1;
    QPushButton *Command3;

public slots:
    void Form_Load();
    void File1_Click();
    void File1_DblClick();
    void Check1_Click();
    void text1_LostFocus();
    void Text2_LostFocus();
    void Command2_Click();
    void Command4_Click();
    void GA12();
    void Command5_Click();
    void Command1_Click();
    void Command3_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
