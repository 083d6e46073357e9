#pragma once

#include <cstdint>

// The layer of every on-air feature of the output player. A user passes LayerBase + entry as a
// layer index; the player takes every index modulo 50. Numbers 10, 23, 29, 33, 39, 40 and 45
// to 48 carry no feature.
namespace OverlayLayerTable {
constexpr uint8_t LayerPoll = 0; // under every other overlay
constexpr uint8_t LayerLive1Montage = 1;
constexpr uint8_t LayerLive1Background = 2;
constexpr uint8_t LayerLive1 = 3;
constexpr uint8_t LayerLive2Background = 4;
constexpr uint8_t LayerLive2 = 5;
constexpr uint8_t LayerLive3Background = 6;
constexpr uint8_t LayerLive3 = 7;
constexpr uint8_t LayerLive4Background = 8;
constexpr uint8_t LayerLive4 = 9;
constexpr uint8_t LayerVideoOverLive = 11; // one slot with the picture-in-picture box
constexpr uint8_t LayerPIP = 11;
constexpr uint8_t LayerMagicBar1 = 12;
constexpr uint8_t LayerMagicBar2 = 13;
constexpr uint8_t LayerWatermark = 14;
constexpr uint8_t LayerInfoBar1 = 15;
constexpr uint8_t LayerInfoBar2 = 16;
constexpr uint8_t LayerInfoBar3 = 17;
constexpr uint8_t LayerInfoBar4 = 18;
constexpr uint8_t LayerInfoLine1 = 19;
constexpr uint8_t LayerInfoLine2 = 20;
constexpr uint8_t LayerInfoLine3 = 21;
constexpr uint8_t LayerInfoLine4 = 22;
// The scroll ad's text runs over its graphic, as the ad designer shows it.
constexpr uint8_t LayerGraphicScroll = 24;
constexpr uint8_t LayerTextScroll = 25;
constexpr uint8_t LayerCaption = 26;
constexpr uint8_t LayerBreakingNews = 27;
constexpr uint8_t LayerBreakingNewsText = 28; // a text layer
constexpr uint8_t LayerMovieNamePicture = 30;
constexpr uint8_t LayerYouAreWatching = 31;
constexpr uint8_t LayerScores = 32;
constexpr uint8_t LayerBanner = 34;
constexpr uint8_t LayerNowNextText = 35; // a text layer
constexpr uint8_t LayerWeather = 36;
constexpr uint8_t LayerTimeBox = 37;
constexpr uint8_t LayerCricketReplay = 38; // an image sequence
constexpr uint8_t LayerLogo1 = 41;
constexpr uint8_t LayerLogo2 = 42;
constexpr uint8_t LayerLogo3 = 43;
constexpr uint8_t LayerLogo4 = 44;

// Layers used without an entry.
constexpr uint8_t LayerComingUpList = 49; // the background slot, under the video
constexpr uint8_t TextLayerPlaying = 6; // the radio edition's "Playing : " line
} // namespace OverlayLayerTable

// LayerBase (program-wide, 0 from the output window's load on) plus a table entry. Layer
// numbers are bytes: a sum above 255 raises the overflow error (6).
int layerIndex(uint8_t entry);
