#pragma once

#include <QString>
#include <QStringList>

// The check of the running playlist before a session: every row whose media file is gone is
// listed in Missing.txt in the data folder, which is opened for the operator when it lists any.
// False when the playlist could not be checked (the operator has been told); the Start must
// then not go on.
bool CheckPlaylist();

// One line of Missing.txt without its line end: the items in print zones of 14 characters, the
// first one two zones wide.
QString missingReportLine(const QStringList &items);
