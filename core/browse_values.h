#pragma once

#include <QString>

struct BrowseValues {
    // The file list's folder at the last "OK" of the file browser (a stored path); the next
    // browse starts there.
    QString LastBrowseFolder;
};
