#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

// A list of the files of one folder that match a pattern ("*.AVI;*.MPG"), the way a file list
// control shows them: names matched and sorted without regard to case.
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

    // The names in nativeFolder matching pattern, sorted without regard to case.
    static QStringList matchingFiles(const QString &nativeFolder, const QString &pattern);

signals:
    void Click();
    void DblClick();
};
