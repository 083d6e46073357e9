#pragma once

#include <QStringList>

#include <cstdint>

// The extra video categories of extracats.ref: extra category k is category 100 + k in playlist
// rows.
struct ExtraCategoryValues {
    // Record count of extracats.ref as last counted.
    int16_t ExtraCategoryCount = 0;
    // Element k (1 to n) is record k's folder, trimmed; element 0 stays empty. No elements until a
    // read finds a record.
    QStringList ExtraCategoryPaths;
    // The folder the folder chooser or a folder drop hands to the window that asked.
    QString SelectedFolder;
};
