#pragma once

#include <QWidget>

class FileListBox;
class QLabel;
class QPushButton;

// The group file chooser: lists the ad groups, makes a new group name, opens a group in the
// group builder and deletes a group file.
class frmScriptsForEdit : public QWidget {
    Q_OBJECT

public:
    frmScriptsForEdit();

    QPushButton *Command2; // "&Make New Group"
    QPushButton *Command1; // "&Open Existing Group"
    QPushButton *Command8; // "&Delete Existing Group"
    FileListBox *File1;
    QLabel *Label4;        // the selected group file with ".sc"
    QPushButton *Command9; // "Open &Painter"
    QPushButton *Command3; // "E&xit"

public slots:
    void Form_Load();
    void Form_Activate();

    void GetVarsFromSeq();
    void GoAheadGN(const QString &name);
    void GA2(int answer);

    void File1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command8_Click();
    void Command9_Click();
    void Command3_Click();

protected:
    void changeEvent(QEvent *event) override;
};
