#include "playout/next_list_file.h"

#include "core/bookkeeping_writer.h"
#include "platform/atomic_file.h"

namespace {

const QString kSuffix = QStringLiteral("next");

} // namespace

NextListFile::NextListFile() = default;

NextListFile::~NextListFile()
{
    finish();
    // A session's end leaves nothing beside the list.
    if (m_file)
        m_file->remove();
}

void NextListFile::finish()
{
    if (m_flushing.joinable())
        m_flushing.join();
}

void NextListFile::prepare(const QString &nativePath, const QByteArray &bytes)
{
    drop(nativePath);
    if (!m_file)
        m_file = std::make_unique<platform::SpareFile>(nativePath, kSuffix);
    if (!m_file->write(bytes))
        return;
    m_bytes = bytes;
    m_ready = true;
    m_flushed = false;
    m_flushing = std::thread([this, file = m_file.get()] { m_flushed = file->sync(); });
}

bool NextListFile::putInPlace(const QString &nativePath, const QByteArray &bytes)
{
    finish();
    if (!m_ready || nativePath != m_path || bytes != m_bytes || !m_flushed) {
        drop(nativePath);
        return false;
    }
    m_ready = false;
    m_bytes.clear();
    if (!m_file->replace())
        return false;
    // The rename is durable before any resume point of the next item reaches the disk; the
    // change does not wait for it.
    bookkeeping::syncFolder(m_file->folder());
    return true;
}

void NextListFile::drop(const QString &nativePath)
{
    finish();
    m_ready = false;
    m_bytes.clear();
    // Another list's file (the data folder moved) goes.
    if (m_file && nativePath != m_path) {
        m_file->remove();
        m_file.reset();
    }
    m_path = nativePath;
}
