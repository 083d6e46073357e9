#include "overlays/graphics_table.h"

#include "core/overlay_layers.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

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

const std::vector<OnAirGraphic> &onAirGraphics()
{
    using namespace OverlayLayerTable;
    using G = OverlayGraphics;
    using C = OnAirGraphics::Cue;
    using N = OnAirGraphics::NumberCue;
    static const std::vector<OnAirGraphic> rows = {
        { "info lines", { LayerInfoLine1, LayerInfoLine2, LayerInfoLine3, LayerInfoLine4 },
            [](G &g) -> QObject * { return &g.infoLines; },
            { { C::RefreshInfoLines, [](G &g) { g.infoLines.RefreshInfoLines(); } } }, {} },
        { "news bars", { LayerInfoBar1, LayerInfoBar2, LayerInfoBar3, LayerInfoBar4 },
            [](G &g) -> QObject * { return &g.newsBars; },
            { { C::HideInfoLinesOnly, [](G &g) { g.newsBars.HideInfoLinesOnly(); } },
                { C::clearNewsBarFlags, [](G &g) { g.newsBars.clearOnAirFlags(); } } },
            {} },
        { "emergency lines", {}, [](G &g) -> QObject * { return &g.emergency; },
            { { C::placeNewsBoxes, [](G &g) { g.emergency.placeNewsBoxes(); } } },
            { { N::LoadEmergencyLine, [](G &g, int n) { g.emergency.LoadEmergencyLine(n); } },
                { N::showEmergencyLine, [](G &g, int n) { g.emergency.showEmergencyLine(n); } } } },
        { "breaking news", { LayerBreakingNews, LayerBreakingNewsText },
            [](G &g) -> QObject * { return &g.breakingNews; },
            { { C::placeNewsBoxes, [](G &g) { g.breakingNews.placeBox(); } } },
            { { N::ShowBreakingNews, [](G &g, int n) { g.breakingNews.ShowBreakingNews(n); } } } },
        { "captions", { LayerCaption }, [](G &g) -> QObject * { return &g.captions; }, {}, {} },
        { "now/next bar", { LayerYouAreWatching, LayerMovieNamePicture, LayerNowNextText },
            [](G &g) -> QObject * { return &g.nowNext; },
            { { C::HideYouAreWatching, [](G &g) { g.nowNext.HideYouAreWatching(); } } }, {} },
        { "movie name", {}, [](G &g) -> QObject * { return &g.movieName; },
            { { C::HideMovieNameContinuous, [](G &g) { g.movieName.HideMovieNameContinuous(); } },
                { C::ShowMovieNameContinuous,
                    [](G &g) { g.movieName.ShowMovieNameContinuous(); } } },
            {} },
        { "coming-up list", { LayerComingUpList },
            [](G &g) -> QObject * { return &g.comingUpList; },
            { { C::FillComingUpFromPlaylist, [](G &g) { g.comingUpList.UpdateComingUpBanner(); } },
                { C::enableComingUpRefresh, [](G &g) { g.comingUpList.enableRefresh(); } },
                { C::FlashOver, [](G &g) { g.comingUpList.FlashOver(); } } },
            {} },
        { "watermark", { LayerWatermark }, [](G &g) -> QObject * { return &g.watermark; }, {}, {} },
        { "logo slots", { LayerLogo1, LayerLogo2, LayerLogo3, LayerLogo4 },
            [](G &g) -> QObject * { return &g.logos; },
            { { C::EnableLogos, [](G &g) { g.logos.EnableLogos(); } },
                { C::HideChannelLogozForAds, [](G &g) { g.logos.HideChannelLogozForAds(); } },
                { C::SetIniLogoNames, [](G &g) { g.logos.SetIniLogoNames(); } },
                { C::clearOverlayFlags, [](G &g) { g.logos.clearFlags(); } } },
            { { N::LoadNShowChannelLogoz,
                [](G &g, int slot) { g.logos.LoadNShowChannelLogoz(slot); } } } },
        { "item instructions", {}, [](G &g) -> QObject * { return &g.instructions; }, {}, {} },
        { "FLC strip", {}, [](G &g) -> QObject * { return &g.flcAds; }, {}, {} },
        { "signage player", {}, [](G &g) -> QObject * { return &g.signage; }, {}, {} },
        { "scroll ads", { LayerTextScroll, LayerGraphicScroll },
            [](G &g) -> QObject * { return &g.scrollAds; },
            { { C::HideScrollsOnly, [](G &g) { g.scrollAds.HideScrollsOnly(); } },
                { C::ShowScrollsOnly, [](G &g) { g.scrollAds.ShowScrollsOnly(); } },
                { C::tmrForScrollStart_Timer, [](G &g) { g.scrollAds.tmrForScrollStart_Timer(); } },
                { C::StopScrollEngine, [](G &g) { g.scrollAds.StopScrollEngine(); } },
                { C::SkipToNextAD, [](G &g) { g.scrollAds.SkipToNextAD(); } },
                { C::SetUpScrollArea, [](G &g) { g.scrollAds.SetUpScrollArea(); } } },
            {} },
        { "magic bars", { LayerMagicBar1, LayerMagicBar2 },
            [](G &g) -> QObject * { return &g.magicBars; },
            { { C::showMagicBarsNow, [](G &g) { g.magicBars.showMagicBarsNow(); } },
                { C::HideMagicBars, [](G &g) { g.magicBars.HideMagicBars(); } } },
            {} },
        { "time box", { LayerTimeBox }, [](G &g) -> QObject * { return &g.timeBox; },
            { { C::ShowTimeBoxNow, [](G &g) { g.timeBox.ShowTimeBoxNow(); } },
                { C::HideTimeBoxNow, [](G &g) { g.timeBox.HideTimeBoxNow(); } } },
            { { N::loadPanels,
                [](G &g, int step) {
                    if (step == 28)
                        g.timeBox.Form_Load();
                } } } },
        { "banner cycle", {}, [](G &g) -> QObject * { return &g.bannerCycle; },
            { { C::startBannerCycle, [](G &g) { g.bannerCycle.setEnabled(true); } },
                { C::stopBannerCycle, [](G &g) { g.bannerCycle.setEnabled(false); } },
                { C::resetBannerCycle, [](G &g) { g.bannerCycle.reset(); } } },
            {} },
        { "poll box", { LayerPoll }, [](G &g) -> QObject * { return &g.pollBox; }, {}, {} },
        { "weather box", { LayerWeather }, [](G &g) -> QObject * { return &g.weatherBox; },
            { { C::KeyForWeatherPressed, [](G &g) { g.weatherBox.KeyForWeatherPressed(); } } },
            {} },
        { "score panels", { LayerScores }, [](G &g) -> QObject * { return &g.scorePanels; }, {},
            { { N::loadPanels,
                [](G &g, int step) {
                    if (step == 8)
                        g.scorePanels.sizeDirectScores();
                    else if (step == 18)
                        g.scorePanels.Form_Load();
                } } } },
        { "vertical ads clock", {}, [](G &g) -> QObject * { return &g.verticalAds; }, {},
            { { N::loadPanels,
                [](G &g, int step) {
                    if (step == 32)
                        g.verticalAds.Form_Load();
                } } } },
    };
    return rows;
}
