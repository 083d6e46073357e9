#pragma once

#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"

#include <QString>

// The benches' scroll ad: the picture "still.bmp" at the bottom of a 1080-line frame with its
// text strip over it, listed for every day in the group "Bench.SC". dataFolder is stored
// ("C:\\Data"); the picture and the ad's text "Bench.mt" (kBenchScrollAdText) are the caller's.
constexpr const char *kBenchScrollAdText
    = "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\b\\fs60 "
      "Visit the new market hall on the river, open every day from nine}";

inline bool writeBenchScrollAd(const QString &dataFolder)
{
    ScrollLayout layout;
    layout.ScrollSpeed = 4;
    layout.ScrollLevel = 480;
    layout.TextBoxHeight = 60;
    AdFileRecord header;
    header.B = ScrollPositionString::make(layout, 1080).text;
    header.C = -3000;
    header.E = kTransparentColour;
    AdFileRecord graphic;
    graphic.B = QStringLiteral("still.bmp");
    graphic.D = 1;
    AdGroupRecord entry;
    entry.Ad = QStringLiteral("Bench.AD");
    entry.FromDate = QStringLiteral("01-Jan-2000");
    entry.ToDate = QStringLiteral("31-Dec-2099");
    return writeAdFile(dataFolder + QStringLiteral("\\ads\\Bench.AD"), header, { graphic })
        && writeGroupFile(dataFolder + QStringLiteral("\\scripts\\Bench.SC"), { entry });
}
