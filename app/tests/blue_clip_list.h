#pragma once

// The list the in-process sessions play: one blue clip in C:\Clips as the station's saved
// playlist, which a direct start plays.
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "player/tests/media_fixtures.h"
#include "testing/test_root.h"

#include <QDir>
#include <QString>

inline bool writeBlueClipList(testing_support::TestRoot &root, int seconds, QString *error)
{
    media_fixtures::Clip clip;
    clip.seconds = seconds;
    clip.colour = 0x0000ff;
    QDir().mkpath(root.native("C:\\Clips"));
    if (!media_fixtures::makeMedia(
            root.native("C:\\Clips\\BLUE.AVI"), media_fixtures::Media::Avi, clip, error))
        return false;
    PlaylistRecord row;
    row.File = QStringLiteral("BLUE.AVI");
    row.CAT = 1;
    row.Duration = seconds;
    row.Time = QStringLiteral("17/12/2026 10:00:00");
    if (!writePlaylistFile("C:\\Keldra3\\PlayList.Ref", { row })) {
        *error = QStringLiteral("the playlist could not be written");
        return false;
    }
    return true;
}
