#pragma once

#include "overlays/breaking_news.h"
#include "overlays/captions.h"
#include "overlays/coming_up_list.h"
#include "overlays/emergency_lines.h"
#include "overlays/flc_ads.h"
#include "overlays/info_lines.h"
#include "overlays/item_instructions.h"
#include "overlays/layer_router.h"
#include "overlays/logo_slots.h"
#include "overlays/news_bars.h"
#include "overlays/movie_name.h"
#include "overlays/now_next.h"
#include "overlays/scroll_ads.h"
#include "overlays/signage_player.h"
#include "overlays/watermark.h"
#include "overlays/window_copy.h"
#include "playout/output_stand_ins.h"
// Magic bars, time box, banner cycle, poll, weather and score boxes, vertical-ad clock.
#include "overlays/banner_cycle.h"
#include "overlays/magic_bars.h"
#include "overlays/poll_box.h"
#include "overlays/score_panels.h"
#include "overlays/time_box.h"
#include "overlays/vertical_ads.h"
#include "overlays/weather_box.h"

#include <memory>
#include <vector>

// The on-air graphics of the output window: the layer router, the refresh timers of the
// window-copy layers, the info lines with their news bars, the emergency lines, breaking news and
// captions. Graphics of features not built yet keep the stand-in's least behaviour it derives
// from. Its children (hidden boxes, labels, timers) belong to the output window under their names.
class OverlayGraphics : public GraphicsStandIn {
    Q_OBJECT

public:
    OverlayGraphics(Playout &playout, QWidget &window);
    ~OverlayGraphics() override;

    const PlayoutPorts &ports() const;

    InfoLines infoLines;
    NewsBars newsBars;
    EmergencyLines emergency;
    BreakingNews breakingNews;
    Captions captions;
    LayerRouter router;
    // Now/next bar, continuous movie name and the full-screen coming-up list.
    NowNext nowNext;
    MovieName movieName;
    ComingUpList comingUpList;
    void FillComingUpFromPlaylist() override { comingUpList.UpdateComingUpBanner(); }
    void FillComingUpFromSchedule(const QString &date) override
    {
        comingUpList.UpdateComingUpBannerTB(date);
    }
    void startComingUpMovie(int width, int height) override { comingUpList.start(width, height); }
    QImage comingUpPicture() override { return comingUpList.picture(); }
    void enableComingUpRefresh() override { comingUpList.enableRefresh(); }

    // Logo slots, watermark and the items' own instructions.
    Watermark watermark;
    LogoSlots logos;
    ItemInstructions instructions;
    void ApplyInstructionFile(const QString &path) override
    {
        instructions.ApplyItemInstructions(path);
    }
    void EnableLogos() override { logos.EnableLogos(); }
    void LoadNShowChannelLogoz(int slot) override { logos.LoadNShowChannelLogoz(slot); }
    void HideChannelLogozForAds() override { logos.HideChannelLogozForAds(); }
    void ShowWaterMark(const QImage &picture) override { watermark.showPicture(picture); }
    void OverlayLogo(int slot, const QString &file, int left, int top, int height, int width,
        int kind, int smooth, int alpha) override
    {
        logos.OverlayLogo(slot, file, left, top, height, width, kind, smooth, alpha);
    }
    void SetIniLogoNames() override { logos.SetIniLogoNames(); }
    void clearOverlayFlags() override { logos.clearFlags(); }
    void startScrollAdGif(const QString &file, int topOffset, int alpha) override
    {
        logos.startScrollAdGif(file, topOffset, alpha);
    }
    void stopScrollAdGif() override { logos.stopScrollAdGif(); }

    // The refresh timers by name; nullptr for a name that is none.
    WindowCopy *refresh(const QString &timerName) const;
    const std::vector<std::unique_ptr<WindowCopy>> &refreshTimers() const { return m_refresh; }
    QTimer *refreshTimer(const QString &name) override;
    void setRefreshBox(const QString &name, QWidget *box) override;

    QWidget *breakingNewsBox() override { return breakingNews.picBN; }
    QWidget *infoLinePicture(int line) override;
    void clearNewsBarFlags() override { newsBars.clearOnAirFlags(); }
    bool breakingNewsIsSequence() const override { return breakingNews.isSequence(); }
    void disableTimer(const QString &name) override;
    bool BreakingNewsShowing() const override { return breakingNews.BreakingNewsShowing(); }
    void setBreakingNewsShowing(bool showing) override
    {
        breakingNews.setBreakingNewsShowing(showing);
    }
    // The emergency lines' boxes and the breaking-news box back at their places.
    void placeNewsBoxes() override;
    void LoadEmergencyLine(int n) override { emergency.LoadEmergencyLine(n); }
    void showEmergencyLine(int n) override { emergency.showEmergencyLine(n); }
    void stackEmergencyLines(bool line1, bool line2) override
    {
        emergency.stackEmergencyLines(line1, line2);
    }

    // FLC advertisements and the outside signage player: windows over the output.
    FlcAds flcAds;
    QWidget *flcContainer() override { return flcAds.picFLCContainer; }
    void startFlcAd(const QString &adName) override { flcAds.start(adName); }
    void hideFlcStrip() override { flcAds.hideStrip(); }
    SignagePlayer signage;
    void LoadScala() override { signage.LoadScala(); }
    void PlaceScalaWindow(int left, int top) override { signage.PlaceScalaWindow(left, top); }
    // Scroll advertisements: engine, set-up, scripts, playback and the rich-text scroll.
    ScrollAds scrollAds;
    void HideScrollsOnly() override { scrollAds.HideScrollsOnly(); }
    void ShowScrollsOnly() override { scrollAds.ShowScrollsOnly(); }
    void tmrForScrollStart_Timer() override { scrollAds.tmrForScrollStart_Timer(); }
    void StopScrollEngine() override { scrollAds.StopScrollEngine(); }
    void SkipToNextAD() override { scrollAds.SkipToNextAD(); }
    void SetUpScrollArea() override { scrollAds.SetUpScrollArea(); }
    void RTXSCROOOOLPART2() override { scrollAds.RTXSCROOOOLPART2(); }
    // The script's own position is the record asked for: it takes the record that played.
    void GotoAdRecordInScriptFile(int record) override;
    virtual void StartScrollnowx() { scrollAds.StartScrollnowx(); }
    virtual void PUSH2NEXTSCROLL() { scrollAds.PUSH2NEXTSCROLL(); }

    // Also the output window's procedures by name.
public slots:
    void HideInfoLinesOnly() override { newsBars.HideInfoLinesOnly(); }
    void RefreshInfoLines() override { infoLines.RefreshInfoLines(); }
    void tmrFlashNews_START(int Index) override { newsBars.tmrFlashNews_START(Index); }
    void SetINfoLinePositions() { }
    void refreshEmergencylines() { }
    void ShowBreakingNews(int Bshow) override { breakingNews.ShowBreakingNews(Bshow); }
    // Now/next bar, continuous movie name and the full-screen coming-up list.
    void ShowComingBAR() override { nowNext.ShowComingBAR(); }
    void HideYouAreWatching() override { nowNext.HideYouAreWatching(); }
    void ShowMovieNameContinuous() override { movieName.ShowMovieNameContinuous(); }
    void HideMovieNameContinuous() override { movieName.HideMovieNameContinuous(); }
    void FlashOver() override { comingUpList.FlashOver(); }

private:
    Playout &m_playout;
    QWidget &m_window;
    std::vector<std::unique_ptr<WindowCopy>> m_refresh;

    // Magic bars, time box, banner cycle, poll, weather and score boxes, vertical-ad clock.
public:
    OnAirMagicBars magicBars;
    TimeBox timeBox;
    BannerCycle bannerCycle;
    PollBox pollBox;
    WeatherBox weatherBox;
    ScorePanels scorePanels;
    VerticalAds verticalAds;
    void setBannerCycleEnabled(bool enabled) override { bannerCycle.setEnabled(enabled); }
    void resetBannerCycle() override { bannerCycle.reset(); }
    bool weatherBoxVisible() const override { return weatherBox.visible(); }
    void setPollCounts(int yes, int no) override { pollBox.setPollCounts(yes, no); }
    void loadPanels(int step) override;

public slots:
    void showMagicBarsNow() override { magicBars.showMagicBarsNow(); }
    void HideMagicBars() override { magicBars.HideMagicBars(); }
    int MagicBarsAreShowing() const override { return magicBars.MagicBarsAreShowing; }
    void ShowTimeBoxNow() override { timeBox.ShowTimeBoxNow(); }
    void HideTimeBoxNow() override { timeBox.HideTimeBoxNow(); }
    void ShowWeatherData() { weatherBox.ShowWeatherData(); }
    void KeyForWeatherPressed() override { weatherBox.KeyForWeatherPressed(); }
    void tmrWeather_Timer() { weatherBox.tmrWeather_Timer(); }
    void tmrBannerAds_Timer() { bannerCycle.tmrBannerAds_Timer(); }
    void tmrTBVertAds_Timer() { verticalAds.tmrTBVertAds_Timer(); }
};
