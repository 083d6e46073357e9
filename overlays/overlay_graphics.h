#pragma once

#include "overlays/breaking_news.h"
#include "overlays/captions.h"
#include "overlays/emergency_lines.h"
#include "overlays/info_lines.h"
#include "overlays/layer_router.h"
#include "overlays/news_bars.h"
#include "overlays/scroll_ads.h"
#include "overlays/window_copy.h"
#include "playout/output_stand_ins.h"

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

private:
    Playout &m_playout;
    QWidget &m_window;
    std::vector<std::unique_ptr<WindowCopy>> m_refresh;
};
