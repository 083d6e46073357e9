/*
 * Writes settings to the General section of a profile file, either at once with put or queued by
 * add and written together by commit. The apply callbacks given to add run only once the file has
 * taken the keys.
 */
#include "core/key_writer.h"

#include "core/store.h"
#include "platform/profile.h"

namespace {

const QString &general()
{
    static const QString section = QStringLiteral("General");
    return section;
}

} // namespace

bool KeyWriter::put(const QString &key, const QString &text)
{
    if (failed())
        return false;
    const QString file = store().IniPath;
    if (platform::profile::writeString(file, general(), key, text))
        return true;
    m_failedFile = file;
    return false;
}

void KeyWriter::add(const QString &key, const QString &text, std::function<void()> apply)
{
    m_keys.append({ key, text });
    m_applies.push_back(std::move(apply));
}

bool KeyWriter::commit(const QString &file)
{
    // Both queues are emptied before anything can fail, so after a false return the keys have to
    // be added again.
    const auto keys = std::exchange(m_keys, {});
    const auto applies = std::exchange(m_applies, {});
    if (failed())
        return false;
    if (!platform::profile::writeStrings(file, general(), keys)) {
        m_failedFile = file;
        return false;
    }
    for (const std::function<void()> &apply : applies) {
        if (apply)
            apply();
    }
    return true;
}

QString KeyWriter::failureMessage() const
{
    return m_failedFile + QStringLiteral(" could not be written");
}
