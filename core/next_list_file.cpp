#include "core/next_list_file.h"

#include "core/bookkeeping_writer.h"
#include "core/playlist_record.h"
#include "platform/atomic_file.h"

#include <QFileInfo>

#include <atomic>

namespace {

const QString kSuffix = QStringLiteral("next");

} // namespace

struct NextListFile::Prepared {
    QByteArray bytes;
    std::atomic<bool> ready = false; // written and flushed beside the list
};

NextListFile::NextListFile() = default;

NextListFile::~NextListFile()
{
    // A session's end leaves nothing beside the list, once its changes are in.
    if (m_file)
        bookkeeping::run([file = m_file] { file->remove(); });
}

void NextListFile::prepare(const QString &nativePath, const QByteArray &bytes)
{
    drop(nativePath);
    if (!m_file)
        m_file = std::make_shared<platform::SpareFile>(nativePath, kSuffix);
    auto prepared = std::make_shared<Prepared>();
    prepared->bytes = bytes;
    m_prepared = prepared;
    bookkeeping::run([file = m_file, prepared] {
        prepared->ready = file->write(prepared->bytes) && file->sync();
    });
}

void NextListFile::change(const QString &nativePath, const QByteArray &over,
    const QByteArray &bytes, std::function<void(const QString &error, bool heldByOther)> done)
{
    std::shared_ptr<platform::SpareFile> spare;
    if (m_prepared && nativePath == m_path && m_prepared->bytes == bytes)
        spare = m_file;
    const std::shared_ptr<Prepared> prepared = std::exchange(m_prepared, nullptr);
    bookkeeping::replaceOver(nativePath, over, bytes,
        [spare, prepared, nativePath, over, bytes](const auto &commit, QString *error) {
            if (spare && prepared->ready) {
                if (commit([&] { return spare->replace(); }))
                    return true;
                *error = spare->errorString();
            }
            // An edited list, or no room for the file beside it: the whole file, as ever.
            platform::AtomicFile file(nativePath);
            if (!file.open() || !file.write(bytes) || !file.sync()) {
                *error = file.errorString();
                file.discard();
                // No room for a new file at all (a disk full from the start): a list that only
                // lost rows goes over the old one in place.
                if (!platform::isOutOfRoomText(*error)
                    || !platform::keepsSlotsOf(over, bytes, PlaylistRecord::SlotLength))
                    return false;
                // Its own failure says no more than the want of room.
                return commit([&] {
                    return platform::writeShorterInPlace(
                        nativePath, bytes, PlaylistRecord::SlotLength);
                });
            }
            if (commit([&] { return file.replace(); }))
                return true;
            if (!file.errorString().isEmpty())
                *error = file.errorString();
            return false;
        },
        std::move(done));
    // The rename is durable before any resume point of the next item reaches the disk.
    bookkeeping::syncFolder(QFileInfo(nativePath).absolutePath());
}

void NextListFile::drop(const QString &nativePath)
{
    m_prepared.reset();
    // Another list's file (the data folder moved) goes.
    if (m_file && nativePath != m_path) {
        bookkeeping::run([file = m_file] { file->remove(); });
        m_file.reset();
    }
    m_path = nativePath;
}
