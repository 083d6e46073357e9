#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// What the output window's playout believes is on air. Player events of any other graph, and
// events that do not end the item on air, change nothing.
enum class OnAirKind {
    Nothing, // before the first item, or after an item that could not start
    Movie, // a movie or advertisement row: its graph's Complete ends it
    Fillers, // fillers before the next row's time: each filler's Complete plays the next
    Blank, // blank or live row, already removed: ends by its minute counter
    Live,
    ComingUp, // coming-up list, already removed: ends with its movie
    ListEnded, // no row left: banner, live input or the last picture
};

// The output window's members that the playout keeps, named as the window has them. Flags
// set to True hold -1.
struct PlayoutState {
    // Play loop.
    int16_t PLAYINGFILLER = 0;
    int16_t PLAYINGSPOTADSCURRENTLY = 0;
    int16_t SCROLLS_ALREADY_INITED = 0;
    int16_t PlayMP3 = 0;
    int16_t CurrentItemCategory = 0;
    int32_t CurrentMarkIn = 0;
    int16_t IgnoreNextComplete = 0;
    int16_t ListHandedOver = 0;
    int16_t ScrollStartDone = 0;
    int16_t SkipScrollAdAtStart = 0;
    std::array<int16_t, 5> LogoChangedByItem {}; // slots 1 to 4
    int16_t ScrollsHiddenByItem = 0;
    int16_t MP3Index = 0;
    QString AdReportFile;
    QString AdReportKind;
    QString AdReportSeconds;

    // Fillers.
    std::vector<int32_t> FillerOrder; // elements 0 to FillerCount
    int32_t FillerCount = 0;
    int32_t FillerPosition = 0;
    int16_t FillerTimePassed = 0;

    // Coming-up list, keys and the window's close.
    uint8_t NothingComingUp = 0;
    int16_t PlayPointAdvanced = 0;
    int16_t WindowClosing = 0;
    int16_t PIPIsRrunning = 0;

    // Hidden working labels of the window.
    QString Label1; // title on air, upper case
    std::array<QString, 1> lblVideo; // title for the now/next bar (VDOT rows)
    QString Label10; // From of the item on air
    QString Label12; // To of the item on air
    QString lblTimeCount = QStringLiteral("0"); // the item's schedule clock, seconds
    QString lblTotalMP3 = QStringLiteral("0");
    QString lblNextVideoAfterFillerPlayTime = QStringLiteral("00:00:00");
    QString lblCurrentTime = QStringLiteral("00:00:00");

    // What is on air, and the serial of the player graph that ends it (0 = none).
    OnAirKind onAir = OnAirKind::Nothing;
    int onAirSerial = 0;
    // Rows in a row that could not start; the loop stops at ten.
    int failedRows = 0;
    // The window is closing: nothing starts any more, and no row leaves the list.
    bool sessionEnding = false;
};
