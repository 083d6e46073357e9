#pragma once

#include "core/running_list.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace running_list_fixture {

// A movie row of a minute.
inline PlaylistRecord row(const char *file)
{
    PlaylistRecord r;
    r.File = QString::fromLatin1(file);
    r.CAT = 1;
    r.Duration = 60;
    return r;
}

// The files of the running list's rows as the file on disk holds them.
inline QStringList onDisk()
{
    QList<PlaylistRecord> rows;
    EXPECT_TRUE(readPlaylistFile(runningPlaylistPath(), rows));
    QStringList files;
    for (const PlaylistRecord &r : rows)
        files << r.File.trimmed();
    return files;
}

} // namespace running_list_fixture
