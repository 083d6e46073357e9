/*
 * Ties the playout's cues, numbered cues, timer stops and layout steps to the graphics that answer
 * them, as one constant table of small functions. A caller picks a cue or a step, finds the rows
 * that list it and calls their functions with the OverlayGraphics it holds, which lead on to the
 * part's own method. One cue may have several takers: placeNewsBoxes is answered by both the
 * emergency lines and the breaking news, and loadPanels by three rows that each wait for their own
 * step number. The table itself holds no state of any window.
 */
#include "overlays/graphics_table.h"

#include "core/overlay_layers.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include <QTimer>

// These registrations let the parts answer by name for frmPlay. They do not mirror the table:
// captions, watermark, logo slots, FLC strip, signage player and scroll ads have rows below but no
// line here. InfoLines is abstract, since restartLine() is pure virtual, so the object reached
// under this name is of a derived class.
KELVANE_REGISTER_PROVIDER(frmPlay, InfoLines);
KELVANE_REGISTER_PROVIDER(frmPlay, NewsBars);
KELVANE_REGISTER_PROVIDER(frmPlay, EmergencyLines);
KELVANE_REGISTER_PROVIDER(frmPlay, BreakingNews);
KELVANE_REGISTER_PROVIDER(frmPlay, NowNext);
KELVANE_REGISTER_PROVIDER(frmPlay, MovieName);
KELVANE_REGISTER_PROVIDER(frmPlay, ComingUpList);
KELVANE_REGISTER_PROVIDER(frmPlay, ItemInstructions);
KELVANE_REGISTER_PROVIDER(frmPlay, OnAirMagicBars);
KELVANE_REGISTER_PROVIDER(frmPlay, TimeBox);
KELVANE_REGISTER_PROVIDER(frmPlay, BannerCycle);
KELVANE_REGISTER_PROVIDER(frmPlay, PollBox);
KELVANE_REGISTER_PROVIDER(frmPlay, WeatherBox);
KELVANE_REGISTER_PROVIDER(frmPlay, ScorePanels);
KELVANE_REGISTER_PROVIDER(frmPlay, VerticalAds);

namespace {

// A timer or a window copy the playout stops; one not made yet has nothing to stop.
template <typename Timer> void stop(Timer *timer)
{
    // The pointer itself stays set after the stop, so the same object can be started again later.
    if (timer)
        timer->stop();
}

} // namespace

// The rows are built on the first call and never change, so a reference or a pointer to a row
// stays good until the program ends. The functions in them capture nothing, which is what lets
// them be plain function pointers; whatever they need has to come from the OverlayGraphics passed
// in at the call.
const std::vector<OnAirGraphic> &onAirGraphics()
{
    using namespace OverlayLayerTable;
    using G = OverlayGraphics;
    using C = OnAirGraphics::Cue;
    using N = OnAirGraphics::NumberCue;
    using T = OnAirGraphics::Timer;
    // The braces fill OnAirGraphic by position: name, layers, part, cues, number cues, timers,
    // place. Fields left off at the end take their defaults, but an empty pair is needed to get
    // past one, as the watermark's three are before its place. No layer stands in two rows. The
    // place steps run in another order than the rows: weather box 1, signage 2, watermark 3, logos
    // 4, time box 5, movie name 6, scores 8, breaking news 9. Step 7 belongs to no row.
    static const std::vector<OnAirGraphic> rows = {
        { "info lines", { LayerInfoLine1, LayerInfoLine2, LayerInfoLine3, LayerInfoLine4 },
            [](G &g) -> QObject * { return &g.infoLines; },
            { { C::RefreshInfoLines, [](G &g) { g.infoLines.RefreshInfoLines(); } } }, {} },
        { "news bars", { LayerInfoBar1, LayerInfoBar2, LayerInfoBar3, LayerInfoBar4 },
            [](G &g) -> QObject * { return &g.newsBars; },
            { { C::HideInfoLinesOnly, [](G &g) { g.newsBars.HideInfoLinesOnly(); } },
                { C::clearNewsBarFlags, [](G &g) { g.newsBars.clearOnAirFlags(); } } },
            { { N::clearInfoBarSequence,
                [](G &g, int bar) { g.newsBars.clearBarSequence(bar); } } } },
        { "emergency lines", {}, [](G &g) -> QObject * { return &g.emergency; },
            { { C::placeNewsBoxes, [](G &g) { g.emergency.placeNewsBoxes(); } } },
            { { N::LoadEmergencyLine, [](G &g, int n) { g.emergency.LoadEmergencyLine(n); } },
                { N::showEmergencyLine, [](G &g, int n) { g.emergency.showEmergencyLine(n); } } } },
        { "breaking news", { LayerBreakingNews, LayerBreakingNewsText },
            [](G &g) -> QObject * { return &g.breakingNews; },
            { { C::placeNewsBoxes, [](G &g) { g.breakingNews.placeBox(); } },
                { C::takeBreakingNewsOff, [](G &g) { g.breakingNews.takeOffForBreak(); } },
                { C::clearBreakingNewsSequence, [](G &g) { g.breakingNews.clearSequence(); } } },
            { { N::ShowBreakingNews, [](G &g, int n) { g.breakingNews.ShowBreakingNews(n); } } },
            { { T::tmrBNswf, [](G &g, int) { stop(g.breakingNews.tmrBNswf); } } },
            { 9, [](G &g, QSize r) { g.breakingNews.PlaceBreakingNews(r.width(), r.height()); } } },
        { "captions", { LayerCaption }, [](G &g) -> QObject * { return &g.captions; }, {}, {},
            { { T::tmrCaptionswf, [](G &g, int) { stop(g.captions.tmrCaptionswf); } } } },
        { "now/next bar", { LayerYouAreWatching, LayerMovieNamePicture, LayerNowNextText },
            [](G &g) -> QObject * { return &g.nowNext; },
            { { C::HideYouAreWatching, [](G &g) { g.nowNext.HideYouAreWatching(); } } }, {},
            { { T::tmrYoureDecklink, [](G &g, int) { stop(g.nowNext.tmrYoureDecklink); } },
                { T::tmrBARSSHOW, [](G &g, int) { stop(g.nowNext.tmrBARSSHOW); } } } },
        { "movie name", {}, [](G &g) -> QObject * { return &g.movieName; },
            { { C::HideMovieNameContinuous, [](G &g) { g.movieName.HideMovieNameContinuous(); } },
                { C::ShowMovieNameContinuous, [](G &g) { g.movieName.ShowMovieNameContinuous(); } },
                { C::clearMovieNameSequence, [](G &g) { g.movieName.clearSequence(); } } },
            {}, {}, { 6, [](G &g, QSize r) { g.movieName.PlaceMovieName(r); } } },
        { "coming-up list", { LayerComingUpList },
            [](G &g) -> QObject * { return &g.comingUpList; },
            { { C::FillComingUpFromPlaylist, [](G &g) { g.comingUpList.UpdateComingUpBanner(); } },
                { C::layComingUpList, [](G &g) { g.comingUpList.lay(); } },
                { C::enableComingUpRefresh, [](G &g) { g.comingUpList.enableRefresh(); } },
                { C::FlashOver, [](G &g) { g.comingUpList.FlashOver(); } } },
            {} },
        { "watermark", { LayerWatermark }, [](G &g) -> QObject * { return &g.watermark; }, {}, {},
            {}, { 3, [](G &g, QSize) { g.watermark.PlaceWatermark(); } } },
        { "logo slots", { LayerLogo1, LayerLogo2, LayerLogo3, LayerLogo4 },
            [](G &g) -> QObject * { return &g.logos; },
            { { C::EnableLogos, [](G &g) { g.logos.EnableLogos(); } },
                { C::HideChannelLogozForAds, [](G &g) { g.logos.HideChannelLogozForAds(); } },
                { C::SetIniLogoNames, [](G &g) { g.logos.SetIniLogoNames(); } },
                { C::clearOverlayFlags, [](G &g) { g.logos.clearFlags(); } } },
            { { N::LoadNShowChannelLogoz,
                [](G &g, int slot) { g.logos.LoadNShowChannelLogoz(slot); } } },
            { { T::tmrChannelLogo,
                  [](G &g, int slot) {
                      // This timer's index counts from 1: slot 1 stops element 0 of the array, and
                      // slot 0 or a slot past the end stops nothing. Apart from the two logo
                      // timers, the timer answers in this table ignore their index.
                      if (slot >= 1 && slot <= int(g.logos.slot.size()))
                          stop(g.logos.slot[size_t(slot - 1)].tmrChannelLogo);
                  } },
                { T::tmrLogoswf,
                    [](G &g, int i) {
                        // Here the index counts from 0, unlike tmrChannelLogo just above: the
                        // number 1 stops element 1, the second slot, where the other timer would
                        // take it as the first. Callers must keep the two apart, because a number
                        // inside the range is accepted either way and would merely stop the wrong
                        // slot.
                        if (i >= 0 && i < int(g.logos.slot.size()))
                            stop(g.logos.slot[size_t(i)].tmrLogoswf);
                    } } },
            { 4, [](G &g, QSize r) { g.logos.PlaceLogos(r.width(), r.height()); } } },
        { "item instructions", {}, [](G &g) -> QObject * { return &g.instructions; }, {}, {} },
        { "FLC strip", {}, [](G &g) -> QObject * { return &g.flcAds; }, {}, {} },
        { "signage player", {}, [](G &g) -> QObject * { return &g.signage; }, {}, {}, {},
            { 2, [](G &g, QSize) { g.signage.placeFromLayout(); } } },
        { "scroll ads", { LayerTextScroll, LayerGraphicScroll },
            [](G &g) -> QObject * { return &g.scrollAds; },
            { { C::HideScrollsOnly, [](G &g) { g.scrollAds.HideScrollsOnly(); } },
                { C::ShowScrollsOnly, [](G &g) { g.scrollAds.ShowScrollsOnly(); } },
                { C::tmrForScrollStart_Timer, [](G &g) { g.scrollAds.tmrForScrollStart_Timer(); } },
                { C::StopScrollEngine, [](G &g) { g.scrollAds.StopScrollEngine(); } },
                { C::SkipToNextAD, [](G &g) { g.scrollAds.SkipToNextAD(); } },
                { C::SetUpScrollArea, [](G &g) { g.scrollAds.SetUpScrollArea(); } } },
            {},
            { { T::tmrCheckForTBScrolls,
                  [](G &g, int) { stop(g.scrollAds.tmrCheckForTBScrolls); } },
                { T::tmrForSWFBanners, [](G &g, int) { stop(g.scrollAds.tmrForSWFBanners); } },
                { T::tmrScrollGraphicswf,
                    [](G &g, int) { stop(g.scrollAds.tmrScrollGraphicswf); } },
                { T::TmrWaitAminute, [](G &g, int) { stop(g.scrollAds.TmrWaitAminute); } },
                { T::timer1playad, [](G &g, int) { stop(g.scrollAds.timer1playad); } },
                { T::timer2playad, [](G &g, int) { stop(g.scrollAds.timer2playad); } },
                { T::tmrForScrollStart,
                    [](G &g, int) { stop(g.scrollAds.tmrForScrollStart); } } } },
        { "magic bars", { LayerMagicBar1, LayerMagicBar2 },
            [](G &g) -> QObject * { return &g.magicBars; },
            { { C::showMagicBarsNow, [](G &g) { g.magicBars.showMagicBarsNow(); } },
                { C::HideMagicBars, [](G &g) { g.magicBars.HideMagicBars(); } } },
            {} },
        { "time box", { LayerTimeBox }, [](G &g) -> QObject * { return &g.timeBox; },
            { { C::ShowTimeBoxNow, [](G &g) { g.timeBox.ShowTimeBoxNow(); } },
                { C::HideTimeBoxNow, [](G &g) { g.timeBox.HideTimeBoxNow(); } },
                { C::hideTimeBoxLayer, [](G &g) { g.timeBox.hideLayer(); } } },
            { { N::loadPanels,
                [](G &g, int step) {
                    // loadPanels is one cue sent with a step number, and each row that lists it
                    // picks out its own. The time box loads at step 28 and lets the other numbers
                    // pass, so a new taker needs a test like this one; without it the panel would
                    // load again at each step sent.
                    if (step == 28)
                        g.timeBox.Form_Load();
                } } },
            { { T::tmrDeckLinkShockTime, [](G &g, int) { stop(g.timeBox.tmrDeckLinkShockTime); } },
                { T::Timer4, [](G &g, int) { stop(g.timeBox.Timer4); } } },
            { 5, [](G &g, QSize) { g.timeBox.PlaceTimeBox(); } } },
        { "banner cycle", {}, [](G &g) -> QObject * { return &g.bannerCycle; },
            { { C::startBannerCycle, [](G &g) { g.bannerCycle.setEnabled(true); } },
                { C::stopBannerCycle, [](G &g) { g.bannerCycle.setEnabled(false); } },
                { C::resetBannerCycle, [](G &g) { g.bannerCycle.reset(); } } },
            {} },
        { "poll box", { LayerPoll }, [](G &g) -> QObject * { return &g.pollBox; }, {}, {},
            { { T::tmrPollswf, [](G &g, int) { stop(g.pollBox.tmrPollswf); } } } },
        { "weather box", { LayerWeather }, [](G &g) -> QObject * { return &g.weatherBox; },
            { { C::KeyForWeatherPressed, [](G &g) { g.weatherBox.KeyForWeatherPressed(); } } }, {},
            {}, { 1, [](G &g, QSize) { g.weatherBox.PlaceWeatherBox(); } } },
        { "score panels", { LayerScores, LayerCricketReplay },
            [](G &g) -> QObject * { return &g.scorePanels; },
            { { C::hideScoreLayer, [](G &g) { g.scorePanels.HideDirectScores(1); } },
                { C::showScoreLayer, [](G &g) { g.scorePanels.HideDirectScores(0); } } },
            { { N::loadPanels,
                [](G &g, int step) {
                    // The score panels answer two steps of the same cue: at 8 they are sized, at
                    // 18 they are loaded. With the steps sent in rising order the sizing therefore
                    // comes before the load, and both come before the time box at 28.
                    if (step == 8)
                        g.scorePanels.sizeDirectScores();
                    else if (step == 18)
                        g.scorePanels.Form_Load();
                } } },
            { { T::tmrCricketScoreswf,
                [](G &g, int) { stop(g.scorePanels.tmrCricketScoreswf); } } },
            { 8, [](G &g, QSize r) { g.scorePanels.PlaceScores(r.width(), r.height()); } } },
        { "vertical ads clock", {}, [](G &g) -> QObject * { return &g.verticalAds; }, {},
            { { N::loadPanels,
                [](G &g, int step) {
                    // Step 32 is the highest that a row of this table answers, so with rising
                    // steps the vertical ads load after the score panels and the time box.
                    if (step == 32)
                        g.verticalAds.Form_Load();
                } } },
            { { T::tmrTBVertAds, [](G &g, int) { stop(g.verticalAds.tmrTBVertAds); } } } },
    };
    // Handed out by reference and const, so callers share the one table and cannot alter it.
    return rows;
}
