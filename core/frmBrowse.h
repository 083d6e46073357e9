#pragma once

#include "core/folder_lists.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidgetItem;

// The file-browse window: drive, folder and file; "OK" answers the window that the reply code
// in lblCode names.
class frmBrowse : public QWidget {
    Q_OBJECT

public:
    frmBrowse();

    QLabel *lblLookIn;
    QComboBox *Combo2; // drive letters
    DirListBox *Dir1; // folders
    QListWidget *File1; // files of Dir1's folder that match the pattern
    QLabel *lblFileName;
    QLineEdit *Text2; // the name box of save mode
    QPushButton *Command2; // "&OK"
    QPushButton *Command1; // "E&xit"
    QLabel *lblCode;
    QLineEdit *Text1; // full path of the last file clicked; never shown
    QStringList PathList; // "C", character 16, "C:\" per drive

    // The folder of the folder and file lists (a stored path).
    QString dirPath() const { return m_folder; }
    // Opens a folder; false, with the lists unchanged, when it is no folder.
    bool setDirPath(const QString &folder);
    QString filePattern() const { return m_pattern; }
    void setFilePattern(const QString &pattern);
    // The file selected in the list now shown; empty when none.
    QString selectedFile() const;

    // The window whose icon the browser wears while that window is loaded; set by the program's
    // main window, which core does not know.
    static void setIconWindow(const char *window);

public slots:
    void Form_Load();
    void Form_Activate();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Dir1_Click(QTreeWidgetItem *item);
    void File1_Click();
    void fillFiles();
    void showDriveOf(const QString &folder);

    QString m_folder;
    QString m_pattern;
    static inline const char *s_iconWindow = nullptr;
};
