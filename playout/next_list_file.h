#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <thread>

namespace platform {
class SpareFile;
}

// The running list as it will be once the item on air leaves it, written beside the list and
// flushed to disk while the item plays, so that the change itself only puts it into place. It
// goes in only over the very bytes it was made for; a list edited since is rewritten as before.
// The file beside the list is kept from change to change, holding the list as it was, and the
// next list is written over it: as the list only shrinks while it plays, the changes need no
// room the disk has not already given, and go on when it is full.
class NextListFile {
public:
    NextListFile();
    ~NextListFile();
    NextListFile(const NextListFile &) = delete;
    NextListFile &operator=(const NextListFile &) = delete;

    // Writes bytes for the file at nativePath; the flush to disk runs on a thread of its own.
    void prepare(const QString &nativePath, const QByteArray &bytes);
    // Puts the prepared file in the place of nativePath when it holds exactly bytes and reached
    // the disk whole; false when the caller must write it itself.
    bool putInPlace(const QString &nativePath, const QByteArray &bytes);
    // Forgets what was prepared: it never goes in. The file beside the list stays for the next
    // list (one a crash left there is written over).
    void drop(const QString &nativePath);

private:
    void finish();

    std::unique_ptr<platform::SpareFile> m_file;
    QString m_path;
    QByteArray m_bytes;
    bool m_ready = false;
    std::thread m_flushing;
    bool m_flushed = false;
};
