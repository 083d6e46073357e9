#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// Writes a file so that a crash mid-write leaves the old file whole: the bytes go to a
// temporary file in the same folder, which is flushed to disk and renamed over the target.
// Destroying the writer without commit() discards the temporary file.
class AtomicFile {
public:
    explicit AtomicFile(const QString &nativePath);
    // With a fixed temporary, temporaryPath(nativePath, suffix), in place of a unique one: for
    // bytes kept ready for a long time, which a crash would leave behind where the next run
    // finds them.
    AtomicFile(const QString &nativePath, const QString &temporarySuffix);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    QIODevice *device();
    bool write(const QByteArray &bytes);
    bool commit();
    // commit() in its steps, for a caller that decides between them whether the file still goes
    // in: the bytes flushed to disk (the slow step), the rename over the target, then the rename
    // made durable.
    bool sync();
    bool replace();
    void syncFolder();
    // The folder that syncFolder() flushes.
    QString folder() const;
    void discard();
    QString errorString() const { return m_error; }

    // The fixed temporary of the file nativePath names (through a link, of its target).
    static QString temporaryPath(const QString &nativePath, const QString &suffix);

private:
    QString m_path;
    QString m_fixedTemp;
    std::unique_ptr<QFile> m_temp;
    QString m_error;
    bool m_synced = false;
};

// Runs before each file's bytes are flushed to disk, on the writing thread, with the target's
// path, and before each folder is flushed, with the folder's; for tests that count the disk's
// slow steps.
void setSyncHook(std::function<void(const QString &nativePath)> hook);

// Makes the renames done in folder durable.
void syncFolder(const QString &nativeFolder);

// Replaces the file whole with bytes; false (and the old file untouched) on failure.
bool writeFileAtomically(const QString &nativePath, const QByteArray &bytes,
                         QString *error = nullptr);

} // namespace platform
