#pragma once

#include <QWidget>

class FileListBox;
class QLabel;
class QPushButton;

// Loads a named movie or advertisement list into the grid.
class frmTBPLOpen : public QWidget {
    Q_OBJECT

public:
    frmTBPLOpen();

    FileListBox *File1; // Movie Lists
    FileListBox *File2; // Ad Lists
    QLabel *lblFileName;
    QPushButton *Command1; // Open
    QPushButton *Command2; // Exit

public slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
