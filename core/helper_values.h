#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

struct HelperValues {
    // Installed font names, indexes 0 to FontCount; the last one stays empty.
    QStringList FontNames;
    double FontCount = 0;
    // Background double-clicks of all windows together, for the screenshot aid.
    int16_t ShotClicks = 0;
    // Where the screenshot aid saves its pictures (a stored path).
    QString ManualsFolder = QStringLiteral("C:\\Kelvane\\Manuals");
};
