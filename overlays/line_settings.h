#pragma once

#include <QString>

#include <cstdint>

// The settings values of info line n (1 to 4) that its text and bar read, and its on-air flag.
struct InfoLineSettings {
    int16_t show = 0; // InfoLine<n>show
    int16_t top = 0; // InfoLine<n>Top
    int16_t height = 0; // InfoLine<n>Height
    int16_t speed = 0; // InfoLine<n>Speed
    uint8_t trans = 0; // InfoLine<n>Trans
    int16_t style = 0; // ShowNewsbar<n>
    QString backColor; // RTFNEWSCOLOR<n>
    QString startX; // ENDPOINTRTF<n>
};
InfoLineSettings infoLineSettings(int line);

// InfoLine1Started to InfoLine4Started: 1 once the line was started since the output loaded.
uint8_t &infoLineOnAir(int line);
