#pragma once

#include <QString>
#include <QStringList>

// What a look inside one ad of a group found.
enum class AdFileCheck {
    NotLooked,      // a Flash movie or an animation: present is enough
    NoGraphics,     // a definition without graphic rows: reported, the row not coloured
    AllPresent,
    GraphicMissing, // at least one graphic named inside is missing
};

struct AdFileCheckResult {
    AdFileCheck outcome = AdFileCheck::NotLooked;
    QStringList reportLines; // without line ends
};

// Looks for every graphic an ad definition (a name in the data folder's "ads") names: a PNG or
// TGA banner at its full path, any other graphic in the data folder's "images". The
// placeholder "None" names no graphic.
AdFileCheckResult checkAdFile(const QString &dataFolder, const QString &name);

// The report line of an ad missing from the library.
QString missingAdLine(const QString &name);

// One export line: the cells of the columns Sno, Ad, From Date, To Date, Advertiser, Billed,
// Recd and Remark, tab-separated.
QString exportLine(const QStringList &cells);
