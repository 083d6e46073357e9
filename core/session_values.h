#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Program-wide values of a session that the working window, the output window and the windows
// beside them read and set. Integer values are 16-bit, flags set to True hold -1.
struct SessionValues {
    // Set by the working window when a session starts or stops.
    int16_t LiveSession = 0;
    int16_t MovieDataLoaded = 0;
    uint8_t SessionStopped = 0;
    int16_t PlaylistRunning = 0;
    int16_t CrawlerRunning = 0;
    // Left edges in pixels of the output window and of the outside signage player; OutputLeft
    // is the same edge under the name the output's neighbours read.
    double OutputLeftPixels = 0;
    double SignageLeftPixels = 0;
    double OutputLeft = 0;
    int16_t LiveIsOn = 0;
    int16_t ChannelStarted = 0;
    int16_t AdOverLivePlaying = 0;
    QString CurrentListName;
    int16_t VideoSqueezed = 0;
    QString OverLiveVideoKind;

    // Written by the output window's play loop.
    int16_t FillerCategory = 0;
    int16_t FirstItemStarted = 0;
    int32_t BackInDelaySecs = 0;
    int32_t BackInCountdownSecs = 0;
    // 1 while the back-in countdown is on the output (it shares the movie name's layer).
    uint8_t BackInShowing = 0;
    int16_t ItemChromaSet = 0;
    int16_t NoScrollItem = 0;
    int16_t HoldOverlaysHidden = 0;

    // Written by the output window's load and unload.
    uint8_t LayerBase = 0;
    uint8_t OverlaysShown = 0;
    int16_t OutputWindowRunning = 0;
    int16_t OutputPlacedByLive = 0;
    QString ScrollEngine;
    int16_t ScrollState = 0;
    int16_t SignagePlayerRunning = 0;
    int16_t RtfScrollOnLayer = 0;
    uint8_t BreakingNewsOn = 0;
    // The breaking news as the output window loaded it: its picture file's upper-case type
    // ("SWF", "PNG" or "TGA") and the lines of breakingnews.txt; empty until the on-air graphics
    // fill them.
    QString BreakingNewsFileType;
    std::array<QString, 101> BreakingNewsLines;
    int16_t ScrollAdsHalted = 0;
    // The scroll advertisement script's record on air (2 is its first advertisement) and its
    // number of records.
    int16_t CurrentAdRecord = 0;
    int16_t ScriptRecordCount = 0;

    // Overlays as a whole, and the features they bring back.
    int16_t ControlsHidden = 0;
    int16_t DirectScoresOn = 0;
    // InfoLine<n>Started: line n was started since the output window loaded.
    uint8_t InfoLine1Started = 0;
    uint8_t InfoLine2Started = 0;
    uint8_t InfoLine3Started = 0;
    uint8_t InfoLine4Started = 0;
    // The info line (1 to 4) the message editor works on; the news settings window's CurrRTF.
    uint8_t CurrRTF = 0;
    int16_t ApplyChromaAfterStart = 0;
    int16_t ScrollsStoppedByOperator = 0;
    int16_t SupressScroll = 0;

    // Written by the time-based playout: the next movie entry of the day for the coming-up
    // displays, and the non-stop marks of the last movie and ad entries.
    QString NextListName;
    QString NextListTime;
    int16_t MovieNonStop = 0;
    int16_t AdNonStop = 0;

    // The web service logins: the number sent with the last poll login, and the address of the
    // last accepted streaming login.
    QString JovakLoginNumber;
    QString StreamAddress;
};
