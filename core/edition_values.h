#pragma once

#include <QString>

#include <cstdint>

// The edition, the output geometry and the folders fixed once at start-up.
struct EditionValues {
    // Edition flags, 1 for the running edition.
    int16_t VistrelEdition = 0;
    int16_t Vistrel2Edition = 0;
    int16_t PyrrellEdition = 0;
    int16_t TessivoEdition = 0;
    int16_t LumivoEdition = 0;
    int16_t LumivoPlusEdition = 0;
    int16_t NumbreloEdition = 0;
    int16_t QuillorEdition = 0;
    int16_t QuillorProEdition = 0;
    int16_t FennickEdition = 0;
    int16_t RivulenEdition = 0;
    int16_t KeldraEdition = 0;
    int16_t ParvelEdition = 0;
    int16_t SonvelEdition = 0;

    // 1 = the output goes to a video card, off the desktop.
    int16_t OffScreenOutput = 0;
    int16_t Resolution = 0;
    // From the 800 x 600 design space to the output.
    double ScaleX = 0;
    double ScaleY = 0;
    int32_t OutWidth = 0;
    int32_t OutHeight = 0;
    double FrameWidth = 0;
    double FrameHeight = 0;
    int16_t OutputOnSecondScreen = 0;

    // Pattern of playable media, upper case.
    QString MediaFilter;
    QString DataDrive;
    QString DataFolder;
    QString IniFileName;
    // The settings file that the next profile read or write uses.
    QString IniPath;
    QString SoftwareName;
    QString VersionYear;
    QString WinDir;
};
