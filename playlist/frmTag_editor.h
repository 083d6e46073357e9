#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The tag editor: the ID3v1 title, artist, album, year and comment of one media file.
class frmTag_editor : public QWidget {
    Q_OBJECT

public:
    frmTag_editor();

    QLineEdit *Text1; // title
    QLineEdit *Text2; // artist
    QLineEdit *Text3; // album
    QLineEdit *Text4; // year
    QLineEdit *Text5; // comment
    QLineEdit *Text8; // the file's full path
    QPushButton *Command2; // Save
    QPushButton *close_;   // Exit (the control's name is "close")
    // Kept out of sight: the genre is neither shown nor edited.
    QLabel *lblGenre;
    QListWidget *lstGenre;
    QLineEdit *Text6;

    // The message Save shows for a failed write with the system's error number.
    static QString writeFailureText(int error);

public slots:
    void Form_Load();
    void Command2_Click();
    void close_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void ShowTags();
};
