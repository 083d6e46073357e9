#pragma once

#include <QString>
#include <QWidget>

class DirListBox;
class DriveListBox;
class FileListBox;

// The small folder browser of the live view: a drive, its folders and the videos of the open
// folder; a double-clicked video is the one to play over the live picture.
class LiveFolderBrowser : public QWidget {
    Q_OBJECT

public:
    explicit LiveFolderBrowser(QWidget *parent = nullptr);

    DriveListBox *Drive1;
    DirListBox *Dir1;
    FileListBox *FileVideo;

    void Drive1_Change();
    void Dir1_Change();
    void FileVideo_DblClick();

signals:
    // The full path (folder, a backslash, file name) of the double-clicked video.
    void videoChosen(const QString &path);
};
