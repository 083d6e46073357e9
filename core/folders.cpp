/*
 * Makes the fixed set of sub-folders that an edition needs under DataFolder, and supplies two
 * small facts: the Windows folder and a test of the time text. The edition number in the store
 * picks the list of names and DataFolder gives their root, so both must be set before
 * makeSubFolders runs.
 */
#include "core/folders.h"

#include "core/store.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QDir>
#include <QStringList>

void GetWindowsFolder()
{
    store().WinDir = QStringLiteral("C:\\Windows");
}

bool CheckTimeFormat()
{
    const QString time = platform::formatTime(platform::timeOfDay());
    // The length test comes first, so the two index reads stay inside the text: "09:05:00" passes,
    // "9:05:00" fails with seven characters.
    return time.size() == 8 && time[2] == u':' && time[5] == u':';
}

namespace {

// In the order they are made: a parent comes before its children.
QStringList subFolderNames()
{
    if (store().SonvelEdition == 1)
        return {"\\music", "\\Mp3", "\\playlists", "\\playlists\\Movies", "\\playlists\\Ads",
                "\\data", "\\ads", "\\AdRef", "\\PlayLogs"};
    return {"\\scripts", "\\logos1", "\\logos2", "\\logos3", "\\logos4", "\\PlayLogs",
            "\\images", "\\data", "\\ads", "\\music", "\\skins", "\\skins\\VideoBar",
            "\\skins\\InfoBarPNG1", "\\skins\\InfoBarPNG2", "\\skins\\InfoBarPNG3",
            "\\skins\\InfoBarPNG4", "\\Mp3", "\\Backgrounds", "\\images\\templates",
            "\\playlists", "\\playlists\\Movies", "\\playlists\\Ads", "\\VerticalAds",
            "\\NewsClips", "\\NewsText", "\\AdRef", "\\Temp", "\\Info1", "\\Info2", "\\Info3",
            "\\Info4", "\\tmp"};
}

} // namespace

void makeSubFolders()
{
    const QString dataFolder = store().DataFolder;
    for (const QString &name : subFolderNames()) {
        // mkdir, not mkpath: a missing DataFolder makes every creation fail.
        QDir().mkdir(platform::paths::toNative(dataFolder + name));
    }
}
