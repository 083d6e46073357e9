#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace platform {

// Writes a file so that a crash mid-write leaves the old file whole: the bytes go to a
// temporary file in the same folder, which is flushed to disk and renamed over the target.
// Destroying the writer without commit() discards the temporary file.
class AtomicFile {
public:
    explicit AtomicFile(const QString &nativePath);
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
    void discard();
    QString errorString() const { return m_error; }

private:
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_temp;
    QString m_error;
    bool m_synced = false;
};

// Replaces the file whole with bytes; false (and the old file untouched) on failure.
bool writeFileAtomically(const QString &nativePath, const QByteArray &bytes,
                         QString *error = nullptr);

} // namespace platform
