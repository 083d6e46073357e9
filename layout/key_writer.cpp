/*
 * Writes setting keys to the file that the store's IniPath names at that moment; after one failed
 * write it skips the later ones.
 */
#include "layout/key_writer.h"

#include "core/store.h"
#include "platform/profile.h"

bool KeyWriter::put(const QString &key, const QString &text)
{
    if (failed())
        return false;
    const QString file = store().IniPath;
    if (platform::profile::writeString(file, QStringLiteral("General"), key, text))
        return true;
    m_failedFile = file;
    return false;
}

QString KeyWriter::failureMessage() const
{
    return m_failedFile + QStringLiteral(" could not be written");
}
