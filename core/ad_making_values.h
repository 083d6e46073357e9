#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

// The ad designer's program-wide values and the request values of its pickers.
struct AdMakingValues {
    // The file name (ad name and ".mt") under which the designer saves the ad's text; the
    // designer's FileNameToSaveAs.
    QString AdTextFileName;

    // The graphic picker's request (also known as PickerBox, PickerFile, PickerEffect,
    // PickerDuration, PickerEditRow and PickerLoading). Booleans are -1 (true) or 0.
    int16_t GraphicPickerBox = 0;
    QString GraphicPickerFile;
    double GraphicPickerEffect = 0;
    int16_t GraphicPickerDuration = 0;
    int16_t GraphicPickerEdit = 0;
    int16_t GraphicPickerLoading = 0;

    // The picture picker's request: its mode and the label that receives the chosen path.
    QString LogoPickerMode;
    QPointer<QObject> LogoPickerTarget;
};
