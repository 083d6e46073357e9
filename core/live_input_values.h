#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The settings of live inputs 1 to 4. The keys of input 1 carry no number, except its name and
// its stream addresses; the chroma arrays are indexed by input (element 0 unused).
struct LiveInputValues {
    QString FriendlyName1;
    int16_t InCardNo = 0;
    int16_t InputNo = 0;
    int16_t AudioCardNo = 0;
    QString MontageBG;
    std::array<QString, 5> ChromaImage;
    std::array<QString, 5> ChromaColor;
    std::array<int16_t, 5> ChromaTolerance{};
    int16_t InHeight = 0;
    int16_t InWidth = 0;
    int16_t InInterlace = 0;

    int16_t InCardNo2 = 0;
    int16_t InputNo2 = 0;
    int16_t AudioCardNo2 = 0;
    int16_t InCardNo3 = 0;
    int16_t InputNo3 = 0;
    int16_t AudioCardNo3 = 0;
    int16_t InCardNo4 = 0;
    int16_t InputNo4 = 0;
    int16_t AudioCardNo4 = 0;
    int16_t InHeight2 = 0;
    int16_t InWidth2 = 0;
    int16_t InInterlace2 = 0;
    int16_t InHeight3 = 0;
    int16_t InWidth3 = 0;
    int16_t InInterlace3 = 0;
    int16_t InHeight4 = 0;
    int16_t InWidth4 = 0;
    int16_t InInterlace4 = 0;
    QString FriendlyName2;
    QString FriendlyName3;
    QString FriendlyName4;

    // Stream addresses: empty means no stream is configured.
    QString IPAddress1;
    QString IPAddress2;
    QString IPAddress3;
    QString IPAddress4;
    QString YTAddress1;
    QString YTAddress2;
    QString YTAddress3;
    QString YTAddress4;
    uint8_t UseIPLive = 0;
    uint8_t UseIPLive2 = 0;
    uint8_t UseIPLive3 = 0;
    uint8_t UseIPLive4 = 0;
};
