/*
 * Stateless helpers that take a folder path from typing, choosing or dropping and name, check or
 * open it. droppedFolder works on native paths and converts its result to the stored form, whereas
 * folderExists and openFolder take the stored form and convert it themselves.
 */
#include "config/folder_choice.h"

#include "core/dialogs.h"
#include "platform/launcher.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace folder_choice {

QString folderNameOf(const QString &path)
{
    // Taking the larger index lets the two separators mix: "C:\Data/clips" gives "clips".
    const int cut
        = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (cut < 0)
        return QString();
    return path.mid(cut + 1);
}

QString chosenCase(const QString &path)
{
    const bool driveForm = path.size() >= 2 && path.at(1) == QLatin1Char(':');
    return driveForm ? path.toUpper() : path;
}

QString droppedFolder(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    QString native;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            native = url.toLocalFile();
    }
    if (native.isEmpty())
        return QString();
    // A trailing slash has to go first, or the search for the last '/' below would stop at it and
    // keep the file name.
    native = QDir::cleanPath(native);
    const QFileInfo info(native);
    bool isFile = false;
    if (info.exists())
        isFile = !info.isDir();
    else
        isFile = native.contains(QLatin1Char('.'));
    if (isFile) {
        const int cut = native.lastIndexOf(QLatin1Char('/'));
        // A file directly under the root has its slash at 0, so "/a.mpg" gives "/" and not an
        // empty path.
        native = cut > 0 ? native.left(cut) : QStringLiteral("/");
    }
    return platform::paths::toStored(native);
}

bool folderExists(const QString &storedPath)
{
    return QFileInfo(platform::paths::toNative(storedPath)).isDir();
}

QString notFoundText(const QString &folder)
{
    return QStringLiteral("Folder Path '") + folder + QStringLiteral("' not found");
}

void openFolder(const QString &storedPath)
{
    if (storedPath.trimmed().isEmpty() || !folderExists(storedPath)) {
        ShowMsg(notFoundText(storedPath));
        return;
    }
    QString error;
    if (!platform::launcher::openWithDesktop(platform::paths::toNative(storedPath), &error))
        ShowMsg(error);
}

} // namespace folder_choice
