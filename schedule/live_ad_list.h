#pragma once

#include <QList>
#include <QString>

// The live advertisement list as the console's grid holds it: the time "HHMM" and the file name
// inside the spot-advertisement folder.
struct LiveAdRow {
    QString time;
    QString file;
    bool operator==(const LiveAdRow &) const = default;
};

// The rows of LiveAdList.ref: the time trimmed, the file name as stored, padding blanks and all.
// A missing file gives no rows. False (with a message naming the file) when it cannot be read.
bool LoadLiveAdList(QList<LiveAdRow> &rows);
// Rewrites LiveAdList.ref from the rows, atomically; an empty list removes the file. False
// (with a message naming the file) when nothing was saved.
bool SaveLiveAdList(const QList<LiveAdRow> &rows);
