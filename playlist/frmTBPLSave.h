#pragma once

#include <QWidget>

class FileListBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Saves the grid as a named movie or advertisement list.
class frmTBPLSave : public QWidget {
    Q_OBJECT

public:
    frmTBPLSave();

    QRadioButton *Option1; // Movies
    QRadioButton *Option2; // Full Screen Ads
    FileListBox *File1;
    FileListBox *File2;
    QLineEdit *Text1;
    QPushButton *Command1; // OK
    QPushButton *Command2; // Exit

    // The named-list folders: "\playlists\movies" and "\playlists\ads" of the data folder.
    static QString movieListFolder();
    static QString adListFolder();
    // The list's path for a typed name: ".REF" added unless the path already ends in "ref".
    static QString listPath(const QString &folder, const QString &name);
    // Saves the working grid (the offline one while it is open) into path, making the folder
    // when it is missing.
    static bool saveList(const QString &path);

    // The path of the list being saved; it outlives the window for the overwrite answer.
    static QString &savingPath();

public slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void GA18();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
