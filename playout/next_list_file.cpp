#include "playout/next_list_file.h"

#include "core/bookkeeping_writer.h"
#include "platform/atomic_file.h"

#include <QFile>

namespace {

const QString kSuffix = QStringLiteral("next");

} // namespace

NextListFile::NextListFile() = default;

NextListFile::~NextListFile()
{
    finish();
    m_file.reset();
}

void NextListFile::finish()
{
    if (m_flushing.joinable())
        m_flushing.join();
}

void NextListFile::prepare(const QString &nativePath, const QByteArray &bytes)
{
    drop(nativePath);
    auto file = std::make_unique<platform::AtomicFile>(nativePath, kSuffix);
    if (!file->open() || !file->write(bytes))
        return;
    m_file = std::move(file);
    m_path = nativePath;
    m_bytes = bytes;
    m_flushed = false;
    m_flushing = std::thread([this, file = m_file.get()] { m_flushed = file->sync(); });
}

bool NextListFile::putInPlace(const QString &nativePath, const QByteArray &bytes)
{
    if (!m_file || nativePath != m_path || bytes != m_bytes) {
        drop(nativePath);
        return false;
    }
    finish();
    if (!m_flushed || !m_file->replace()) {
        drop(nativePath);
        return false;
    }
    // The rename is durable before any resume point of the next item reaches the disk; the
    // change does not wait for it.
    bookkeeping::syncFolder(m_file->folder());
    m_file.reset();
    m_path.clear();
    m_bytes.clear();
    return true;
}

void NextListFile::drop(const QString &nativePath)
{
    finish();
    m_file.reset();
    m_path.clear();
    m_bytes.clear();
    QFile::remove(platform::AtomicFile::temporaryPath(nativePath, kSuffix));
}
