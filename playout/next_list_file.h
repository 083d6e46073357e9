#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <thread>

namespace platform {
class AtomicFile;
}

// The running list as it will be once the item on air leaves it, written beside the list and
// flushed to disk while the item plays, so that the change itself only renames it into place.
// It goes in only over the very bytes it was made for; a list edited since is rewritten as
// before.
class NextListFile {
public:
    NextListFile();
    ~NextListFile();
    NextListFile(const NextListFile &) = delete;
    NextListFile &operator=(const NextListFile &) = delete;

    // Writes bytes for the file at nativePath; the flush to disk runs on a thread of its own.
    void prepare(const QString &nativePath, const QByteArray &bytes);
    // Renames the prepared file over nativePath when it holds exactly bytes and reached the disk
    // whole; false, with nothing left beside the list, when the caller must write it itself.
    bool putInPlace(const QString &nativePath, const QByteArray &bytes);
    // Removes what was prepared, and one a crash left beside nativePath.
    void drop(const QString &nativePath);

private:
    void finish();

    std::unique_ptr<platform::AtomicFile> m_file;
    QString m_path;
    QByteArray m_bytes;
    std::thread m_flushing;
    bool m_flushed = false;
};
