#pragma once

#include <QString>

// The per-user program settings (application, section, key), kept in one INI file under the
// root outside the drives, so each test keeps them in its own temporary root.
namespace platform::user_settings {

QString filePath(); // <root>/user-settings.ini

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
// False when the file cannot be written; the old file then stays whole.
bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);

} // namespace platform::user_settings
