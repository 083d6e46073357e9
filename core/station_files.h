#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// The files a station's default settings name and the output expects to find, laid down at
// start-up where the station has none: the now/next bar movie at its default place, the time
// box's movie, the info lines' bar skins and the skin picker's checked background. A file that
// exists is never touched; one that cannot be written is left out with a line in DEBUG.txt.
void writeMissingStationFiles();

// True while the data folder holds no edition settings file: a station never configured.
bool isNewStation();

// What a new station's first start writes besides its files (the layout's default positions),
// registered by the module that owns it; run in the order registered.
using NewStationStep = void (*)();
bool registerNewStationStep(NewStationStep step);
void runNewStationSteps();

// A station whose category file names no folder gets the media folders in its data folder and a
// category file naming them, as the set-up script writes them; an existing file is kept.
void writeMissingCategoryFolders();

namespace station_files {

// Writes the file unless one exists under the stored path, in any case of its name; its bytes
// are made only then. It goes in off this thread: on a slow disk the start would wait seconds
// for each rename, and the session's first item with it. Its readers see its bytes meanwhile; a
// full disk, or one that refuses writes, takes it once it can.
void writeUnlessPresent(const QString &stored, const std::function<QByteArray()> &make);

QString defaultBarSkin(); // <DataFolder>\skins\videobar\YouAre390-Pink.swf
QString timeBoxMovie(); // <DataFolder>\skins\timebox\timebox.swf
QByteArray nowNextBarMovie();
QByteArray timeBoxMovieBytes();
// The bar skins of info line n (1 to 4), as wide as the output.
QImage newsBarPicture(int width);

} // namespace station_files
