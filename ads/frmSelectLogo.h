#pragma once

#include <QWidget>

class FileListBox;
class QPushButton;

// Picks a picture or movie of the data folder for the request in LogoPickerMode: "VINSTR" names
// it in the instruction window's logo label, "GRTF" pastes it into the ad designer's text.
class frmSelectLogo : public QWidget {
    Q_OBJECT

public:
    frmSelectLogo();

    FileListBox *File1;
    QPushButton *Command1, *Command2;

public slots:
    void Form_Load();
    void Command1_Click(); // Ok
    void Command2_Click(); // Exit

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// Picks the JPG of a scrolling-picture ad from the ads folder into the designer's lblJPGSCROLL.
class frmSelectJPGSCROLL : public QWidget {
    Q_OBJECT

public:
    frmSelectJPGSCROLL();

    FileListBox *File1;
    QPushButton *Command1, *Command2, *Command3, *Command4;

public slots:
    void Form_Load();
    void Command1_Click(); // Ok
    void Command2_Click(); // Exit
    void Command3_Click(); // Open Folder
    void Command4_Click(); // Refresh Folder

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
