#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The channel-logo settings of chlogo.ini. Slots 1 to 4 are the logos, slot 5 the watermark.
struct LogoValues {
    int16_t LiveOnlyLogo4 = 0;
    int16_t ShowLogo1 = 0;
    int16_t ShowLogo2 = 0;
    int16_t ShowLogo3 = 0;
    int16_t ShowLogo4 = 0;
    int16_t ShowLogo5 = 0;
    int16_t LogoTB1 = 0;
    int16_t LogoTB2 = 0;
    int16_t LogoTB3 = 0;
    int16_t LogoTB4 = 0;
    int16_t LogoHide1ForBreaks = 0;
    int16_t LogoHide2ForBreaks = 0;
    int16_t LogoHide3ForBreaks = 0;
    int16_t LogoHide4ForBreaks = 0;
    int16_t LogoHide5ForBreaks = 0;
    int32_t LogoTop1 = 0;
    int32_t LogoTop2 = 0;
    int32_t LogoTop3 = 0;
    int32_t LogoTop4 = 0;
    int32_t LogoTop5 = 0;
    int32_t LogoLeft1 = 0;
    int32_t LogoLeft2 = 0;
    int32_t LogoLeft3 = 0;
    int32_t LogoLeft4 = 0;
    int32_t LogoLeft5 = 0;
    QString LogoText1;
    QString LogoText2;
    QString LogoText3;
    QString LogoText4;
    QString LogoName1;
    QString LogoName2;
    QString LogoName3;
    QString LogoName4;
    QString LogoName5;
    int16_t WMARKTRANS = 0;
    uint8_t LogoTrans1 = 0;
    uint8_t LogoTrans2 = 0;
    uint8_t LogoTrans3 = 0;
    uint8_t LogoTrans4 = 0;
    uint8_t SEETHRUCOLOR5 = 0;
    int32_t LogoWD1 = 0;
    int32_t LogoWD2 = 0;
    int32_t LogoWD3 = 0;
    int32_t LogoWD4 = 0;
    int32_t LogoHT1 = 0;
    int32_t LogoHT2 = 0;
    int32_t LogoHT3 = 0;
    int32_t LogoHT4 = 0;
    // The watermark's size as the logo window showed it; written, never read back.
    int32_t LogoWD5 = 0;
    int32_t LogoHT5 = 0;
    double LogoInterval1 = 0;
    double LogoInterval2 = 0;
    double LogoInterval3 = 0;
    double LogoInterval4 = 0;
    // Element n (1 to 5) copies ShowLogo n.
    std::array<uint8_t, 6> LogoIsSet{};
};
