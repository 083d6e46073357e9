#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

// A list of the files of one folder that match a pattern ("*.AVI;*.MPG"), the way a file list
// control shows them: matched and sorted as the file browser does (core/file_listing.h).
class FileListBox : public QListWidget {
    Q_OBJECT

public:
    enum class ReadResult { Ok, PathNotFound, DeviceUnavailable };

    explicit FileListBox(QWidget *parent = nullptr);

    // The folder in stored form; setting it does not re-read.
    QString Path;
    QString Pattern = QStringLiteral("*.*");

    // Re-reads the folder. On failure the list is left empty.
    ReadResult Refresh();
    QString fileName(int row) const;
    QString selectedFileName() const;

signals:
    void Click();
    void DblClick();
};
