#pragma once

#include <QString>

#include <array>
#include <cstdint>

// One value per key of the edition settings file, named like the key the loader asks for,
// plus the values filled from the small files read on the way.
struct SettingsValues {
    // Playout, session and output.
    int32_t BackInSecsMargin = 0;
    QString JOVAKID;
    int16_t DebugVersion = 0;
    QString BannerAdFileName;
    int16_t CompressInterval = 0;
    int16_t CompressDuration = 0;
    int16_t RunVertForFillers = 0;
    uint8_t KeepAspectRatio = 0;
    uint8_t RenderSoundCard = 0;
    int16_t RefreshScrolls = 0;
    uint8_t DIRECTSTART = 0;
    uint8_t TimeBasedPlayout = 0;
    uint8_t TBVerticalAds = 0;
    int16_t AudioUnitNo = 0;
    int16_t DisplayUnitNumber = 0;
    uint8_t DecklinkVol = 0;
    QString ScrollFileForSession;
    QString PollQn;
    int16_t PollFontSize = 0;
    int16_t ShowPolls = 0;
    int32_t SecretPhoneCode = 0;
    QString ShutPCTime;
    QString ShutSWTime;
    int16_t RefHz = 0;
    int16_t FLCOffSet = 0;
    QString FLCBGCOLOR;
    uint8_t ShowCrawlers = 0;
    uint8_t LiveAfterPLEnds = 0;
    uint8_t LoopPlaylist = 0;
    uint8_t ChromaOnVideo = 0;
    uint8_t DoNotLogVexumo = 0;
    uint8_t AlwaysCalibrate = 0;
    uint8_t ShowTBOXonGraphic = 0;
    uint8_t RunTickerWithAnimation = 0;
    uint8_t MakeBlackGraphicsTransparent = 0;
    uint8_t HideFillerScrolls = 0;
    uint8_t ShowMovieNameCont = 0;
    uint8_t ShowFillerNameCont = 0;
    uint8_t PicInPic = 0;
    uint8_t DontLoopSWF = 0;
    uint8_t TimeBasedScrolls = 0;
    uint8_t ShowTimeBox = 0;
    // The advertisement-report service and the telephone line of the remote control.
    QString StationNumber;
    // The channel name the coming-up list shows; empty shows SoftwareName.
    QString StationName;
    QString ReportServiceHost; // "host" or "host:port"; empty sends no report
    // The poll and game, streaming and support services: "host", "host:port",
    // "http[s]://host[:port]"; empty means no connection.
    QString PollServiceHost;
    QString StreamServiceHost;
    QString SupportServiceHost;
    QString PhoneLine; // empty: line0.sock in the data folder
    QString PollSMSNumber; // the number the poll box asks viewers to send their answer to
    // The relay that fetches RSS feeds: "host", "host:port", "http[s]://host[:port]"; empty
    // fetches none.
    QString RSSRelayHost;
    QString SignagePlayerPath; // the outside signage player's program; its set-up takes "/c"

    // Screen layout, bars and skins.
    double SCROLLTOP = 0;
    int32_t swf640 = 0;
    int32_t SWFBANNERWIDTH = 0;
    int32_t SWFBANNEHEIGHT = 0;
    int16_t VinfoGap = 0;
    int16_t NowTextSize = 0;
    int16_t NowTextItalics = 0;
    QString NowNextFont;
    int16_t NowNextMarginTop = 0;
    int16_t NowNextMarginLeft = 0;
    int16_t NowTextIn = 0;
    int16_t NowTextOut = 0;
    int16_t NextTextIn = 0;
    int16_t NextTextOut = 0;
    int16_t BackinMarginTop = 0;
    int16_t OnlyNowLeft = 0;
    int16_t OnlyNowTop = 0;
    int16_t BackinMarginLeft = 0;
    int16_t BackinTextIn = 0;
    int16_t BackinTextOut = 0;
    double SCALATOP = 0;
    int32_t VVTOP = 0;
    int32_t VVLEFT = 0;
    int32_t VVWIDTH = 0;
    int32_t VVHEIGHT = 0;
    int32_t VATOP = 0;
    int32_t VALEFT = 0;
    int32_t VAWIDTH = 0;
    int32_t VAHEIGHT = 0;
    int16_t NEWSLINEBOXTOP = 0;
    int16_t NEWSLINEBOXLEFT = 0;
    int16_t BNEWSTOP = 0;
    int16_t BNEWSLEFT = 0;
    int16_t WEATHERTOP = 0;
    int16_t WEATHERLEFT = 0;
    int16_t CAPTIONTOP = 0;
    int16_t CAPTIONLEFT = 0;
    uint8_t ShowMagicBars = 0;
    double MagicBar1Top = 0;
    double MagicBar2Top = 0;
    QString BarSkin;
    QString NowBGSkin;
    QString BackInPNGSkin;
    int16_t MOVIETOP = 0;
    int16_t MOVIELEFT = 0;
    int16_t MOVIEWIDTH = 0;
    int16_t MOVIEHEIGHT = 0;
    int16_t WLIVETOP = 0;
    int16_t WLIVELEFT = 0;
    int16_t WLIVEWIDTH = 0;
    int16_t WLIVEHEIGHT = 0;
    int16_t SCORETOP = 0;
    int16_t SCORELEFT = 0;
    int16_t ComingTOP = 0;
    int16_t ComingLEFT = 0;
    int16_t NowBGTop = 0;
    int16_t NowBGLeft = 0;
    int16_t BackinBGTop = 0;
    int16_t BackinBGLeft = 0;
    int16_t PollBoxTop = 0;
    int16_t PollBoxleft = 0;
    int16_t CLOCKLEFT = 0;
    int16_t CLOCKTOP = 0;

    // Text lines, news, captions and weather.
    int16_t WeatherAlpha = 0;
    int16_t WeatherOnStartup = 0;
    std::array<QString, 3> MsgFont;       // keys MsgFont1, MsgFont2
    QString MsgCol1;
    QString MsgCol2;
    QString MsgbgCol1;
    QString MsgbgCol2;
    QString MsgbgCol3;
    QString MsgbgCol4;
    QString MsgbgColto1;
    QString MsgbgColto2;
    QString MsgbgColto3;
    QString MsgbgColto4;
    QString RSSSite1;
    QString RSSSite2;
    QString RSSSite3;
    QString RSSSite4;
    int16_t Emline1Show = 0;
    int16_t Emline2Show = 0;
    QString RTFNEWSCOLOR1;
    QString RTFNEWSCOLOR2;
    QString RTFNEWSCOLOR3;
    QString RTFNEWSCOLOR4;
    QString ENDPOINTRTF1;
    QString ENDPOINTRTF2;
    QString ENDPOINTRTF3;
    QString ENDPOINTRTF4;
    int16_t InfoLine1Top = 0;
    int16_t InfoLine2Top = 0;
    int16_t InfoLine3Top = 0;
    int16_t InfoLine4Top = 0;
    int16_t InfoLine1show = 0;
    int16_t InfoLine2show = 0;
    int16_t InfoLine3show = 0;
    int16_t InfoLine4show = 0;
    int16_t InfoLine1Height = 0;
    int16_t InfoLine2Height = 0;
    int16_t InfoLine3Height = 0;
    int16_t InfoLine4Height = 0;
    int16_t InfoLine1Speed = 0;
    int16_t InfoLine2Speed = 0;
    int16_t InfoLine3Speed = 0;
    int16_t InfoLine4Speed = 0;
    uint8_t InfoLine1Trans = 0;
    uint8_t InfoLine2Trans = 0;
    uint8_t InfoLine3Trans = 0;
    uint8_t InfoLine4Trans = 0;
    QString BnewsSWF;
    int16_t EmSpeed = 0;
    int16_t EmSpeed2 = 0;
    QString Sep1;
    QString Sep2;
    int16_t ShowNewsbar1 = 0;
    int16_t ShowNewsbar2 = 0;
    int16_t ShowNewsbar3 = 0;
    int16_t ShowNewsbar4 = 0;
    int16_t DNDTextInBNews = 0;
    std::array<int16_t, 3> EmergencySize{}; // keys EmergencySize1, EmergencySize2
    QString BNFont;
    int16_t BNSize = 0;
    int16_t BNswfHeight = 0;
    int16_t BNswfWidth = 0;
    int16_t BNTextMarginTop = 0;
    int16_t BNTextMarginLeft = 0;
    int16_t BNTextIn = 0;
    int16_t BNTextOut = 0;
    uint8_t BnewsAutoStart = 0;
    QString capFont;
    int16_t capfontSize = 0;
    int16_t CaptionScrollSpeed = 0;

    // Filled from other files on the way.
    double ScrollTopSetting = 0;    // SCROLLTOP as configured; SCROLLTOP may move in a session
    QString TopVideoTime;           // "HHMMSS" of the running playlist's first item
    int16_t PollYesCount = 0;       // Polly of Poll.ini
    int16_t PollNoCount = 0;        // Polln of Poll.ini
    int32_t PlayPoint = 0;          // resume point of the item on air, seconds
    std::array<QString, 12> VideoPath; // category folders 1 to 10 (the list runs 0 to 11)
    std::array<QString, 12> catName;   // category names 1 to 10; 11 is set by the fixed-time window
    QString AdPath;                 // spot-advertisement folder
};
