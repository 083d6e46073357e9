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

// A file replaced whole through a spare beside it (temporaryPath(nativePath, suffix)) that
// outlives each replace: the exchange leaves the old bytes in the spare, and the next content is
// written over them in place. So as long as the file does not grow, a replace needs no space
// the disk does not already give the file, and goes in on a full disk too. The file itself is
// never written in place; a crash leaves it whole, and at worst the spare damaged.
class SpareFile {
public:
    SpareFile(const QString &nativePath, const QString &suffix);
    SpareFile(const SpareFile &) = delete;
    SpareFile &operator=(const SpareFile &) = delete;

    // The spare holds bytes (not yet on disk).
    bool write(const QByteArray &bytes);
    // The spare's bytes flushed to disk; may run on a thread of its own.
    bool sync();
    // The spare in the file's place, the file's old bytes in the spare's. A folder that cannot
    // exchange two names keeps the old bytes under a second name first, renames the spare over
    // the file, then the second name to the spare's.
    bool replace();
    // Removes the spare.
    void remove();
    QString path() const { return m_path; }
    QString folder() const;
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_spare;
    int m_fd = -1;
    QString m_error;
    void close();
};

// For tests standing in for a full disk: runs before each write of this layer (atomic files,
// spares, whole appends) with the file's path and the bytes the write adds beyond the file's
// end; an error number it returns fails the write with that error, as the disk would.
void setWriteFault(std::function<int(const QString &nativePath, qint64 growth)> fault);

// The file's bytes; empty when it is missing or cannot be read.
QByteArray readWhole(const QString &nativePath);

// Appends bytes to the file (created when missing) whole or not at all: a write the disk takes
// only in part is cut back, so the file never ends in a piece of a line. False, and error set,
// when nothing was added; errorNumber gets the system's error number.
bool appendWhole(const QString &nativePath, const QByteArray &bytes, QString *error = nullptr,
                 int *errorNumber = nullptr);
// Makes the folder (with parents, those above it that are missing too); one that exists counts
// as made. False, error and errorNumber set as appendWhole() sets them, when it could not be
// made; the tests' write fault sees it as a write that adds nothing.
bool makeFolder(const QString &nativeFolder, bool parents, QString *error = nullptr,
                int *errorNumber = nullptr);
// Whether a write failed for a reason the data folder may lose again: want of room (a full
// disk, a quota, a size limit) or a folder that refuses writes for now (read-only, no
// permission). Such a write can go in later as it is.
bool isOutOfRoom(int errorNumber);
// The same of a failure known by its text only (errorString() of this layer's writers).
bool isOutOfRoomText(const QString &error);
// Whether the folder's disk has at least bytes free (through the test's stand-in when one is set,
// as a write of that many bytes); a disk that cannot be asked counts as having room.
bool hasRoom(const QString &nativeFolder, qint64 bytes);

// Runs before each file's bytes are flushed to disk, on the writing thread, with the target's
// path, and before each folder is flushed, with the folder's; for tests that count the disk's
// slow steps.
void setSyncHook(std::function<void(const QString &nativePath)> hook);

// Runs before each rename of this layer, on the renaming thread, with the target's path and
// whether the rename exchanges two names; an error number it returns fails that rename with it,
// as the disk would (EINVAL: a folder that cannot exchange names). For tests standing in for a
// slow or limited disk.
void setRenameHook(std::function<int(const QString &nativePath, bool exchange)> hook);

// Stands in for a slow or limited data disk in runs of the whole program, from the environment:
// KELVANE_SLOW_DISK=MS holds each flush and each rename of this layer that many milliseconds
// (with KELVANE_SLOW_DISK_WHILE=FILE only while FILE exists), and a lookup of the path resolver
// in a folder for as long as a rename there is held; KELVANE_NO_RENAME_EXCHANGE (any value)
// refuses every exchange of two names.
void setDiskFromEnvironment();

// Whether bytes are some of old's slots (records of slotLength bytes, the last one maybe cut
// short) in their order, and nothing else: a list that only lost rows.
bool keepsSlotsOf(const QByteArray &old, const QByteArray &bytes, int slotLength);
// Puts such a shorter content over the file in place, for a disk with no room for a new file,
// one slot fewer at a time: the slots from the first that changes are written over the front,
// flushed, and the file is cut (which needs no free block). A crash between a write and its cut
// leaves that step's old last slot once more at the end; every slot the new content keeps is in
// the file, in order, at every step. A step that fails puts its old slots back.
bool writeShorterInPlace(const QString &nativePath, const QByteArray &bytes, int slotLength,
    QString *error = nullptr);

// Makes the renames done in folder durable.
void syncFolder(const QString &nativeFolder);

// Replaces the file whole with bytes; false (and the old file untouched) on failure.
bool writeFileAtomically(const QString &nativePath, const QByteArray &bytes,
                         QString *error = nullptr);

} // namespace platform
