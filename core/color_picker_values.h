#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

// The colour picker's program-wide values.
struct ColorPickerValues {
    // The reduction step: 1 ("24-bit color"), 8 ("16-bit color") or 51 ("Web safe color"); the
    // picker sets it to 1 when it loads (0 before: no reduction).
    int16_t ColorStep = 0;
    // Entries 1 to 224 of the Palette view; entry 0 is not used.
    std::array<int32_t, 225> PaletteColors {};

    // The request an asking window leaves for the picker's "&OK". The references are guarded:
    // a control whose window has closed reads as none.
    QPointer<QObject> PickTarget;
    QPointer<QObject> PickReturn;
    QString PickMode;
};
