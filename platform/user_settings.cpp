#include "platform/user_settings.h"

#include "platform/paths.h"

#include <QDir>
#include <QSettings>

namespace platform::user_settings {

namespace {

QString groupKey(const QString &appName, const QString &section, const QString &key)
{
    // One INI section per application and section; QSettings escapes what INI cannot hold.
    return appName + u'/' + section + u'/' + key;
}

} // namespace

QString filePath()
{
    return QDir(paths::root()).filePath(QStringLiteral("user-settings.ini"));
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(groupKey(appName, section, key), defaultValue).toString();
}

bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    QDir().mkpath(paths::root());
    // QSettings writes through a temporary file renamed over the old one.
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(groupKey(appName, section, key), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace platform::user_settings
