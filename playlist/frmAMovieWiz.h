#pragma once

#include "core/playlist_record.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class Pexor;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class UpDownControl;

// Makes a named movie list of every media file of one sub-folder of a category folder, one
// record a second, measuring each file in the window's own player.
class frmAMovieWiz : public QWidget {
    Q_OBJECT

public:
    frmAMovieWiz();

    QComboBox *Combo1;
    QListWidget *List1; // sub-folders
    QListWidget *List2; // media files, in the order they are written
    QPushButton *cmdRemove;
    UpDownControl *UpDown1;
    QCheckBox *chkShowTitle;
    QCheckBox *chkShowComing;
    QPushButton *cmdCreate;
    QPushButton *cmdExit;
    QPushButton *Command1; // Folders
    QLabel *lblStatus;
    QTimer *Timer1;
    Pexor *Pexor1; // a probe: it never shows its output
    QLabel *lblPath;
    QLabel *lblMultiCat;
    QLabel *Label2;
    QLabel *Label1;

    QStringList ExtraCategoryPaths;

    // The list a run writes: the movie list folder, the sub-folder's name and ".ref".
    QString listPath() const;
    // Records of the run so far.
    const QList<PlaylistRecord> &writtenRecords() const { return m_records; }

public slots:
    void Form_Load();
    void Combo1_Click();
    void List1_Click();
    void List2_Click();
    void cmdRemove_Click();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void cmdCreate_Click();
    void cmdExit_Click();
    void Command1_Click();
    void Timer1_Timer();
    // Record n of the run for the file at the current index of List2; false when its length
    // does not fit a row.
    bool SavePL(const QString &path, int recordNumber);
    void ListSubDirs(const QString &folder);
    void ListFiles(const QString &folder);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void FillFolderList();
    void WriteWizardRecord();
    // Replaces the list with the records of the run; false (and a message) when it cannot.
    bool storeList();
    void endRun();
    void failRun();

    int m_folderIndex = -1;
    QString m_clickedName;
    int m_fileIndex = 0;
    int m_recordNumber = 0;
    QList<PlaylistRecord> m_records;
};
