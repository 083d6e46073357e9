#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class SpareFile;
}

// The running list's rewrites at the item changes, all on the session's writer thread in the
// order asked, so that no change waits on the disk. The list as it will be once the item on air
// leaves it is written beside the list and flushed while the item plays, so that the change
// itself only puts it into place. The file beside the list is kept from change to change,
// holding the list as it was, and the next list is written over it: as the list only shrinks
// while it plays, the changes need no room the disk has not already given, and go on when it
// is full.
class NextListFile {
public:
    NextListFile();
    ~NextListFile();
    NextListFile(const NextListFile &) = delete;
    NextListFile &operator=(const NextListFile &) = delete;

    // Writes bytes beside the file at nativePath and flushes them, in the writer's turn.
    void prepare(const QString &nativePath, const QByteArray &bytes);
    // Replaces the file's content over (as its caller read it) with bytes: through the file
    // prepared beside it when that holds bytes, else written whole; then the rename made
    // durable. A file written since by another hand keeps that hand's content. done runs on the
    // user-interface thread with the error (empty when the list went in), or heldByOther when
    // the other hand's content held.
    void change(const QString &nativePath, const QByteArray &over, const QByteArray &bytes,
        std::function<void(const QString &error, bool heldByOther)> done);
    // Forgets what was prepared: it never goes in. The file beside the list stays for the next
    // list (one a crash left there is written over); another list's goes.
    void drop(const QString &nativePath);

private:
    struct Prepared;
    std::shared_ptr<platform::SpareFile> m_file;
    QString m_path;
    std::shared_ptr<Prepared> m_prepared;
};
