#pragma once

#include "core/weather_table.h"
#include "playout/playout_ports.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class Playout;

// The on-air graphics of the output window not built yet: each procedure does the least its
// callers rely on (flags they read back, the coming-up list and its end), nothing is drawn but
// the coming-up list. The built graphics derive from it and bring the rest.
class GraphicsStandIn : public QObject, public OnAirGraphics {
    Q_OBJECT

public:
    explicit GraphicsStandIn(Playout &playout);

    // The coming-up movie: its variables, and how long it runs before it ends by itself.
    QMap<QString, QString> comingUpVariables;
    QTimer comingUpMovie;
    static constexpr int kComingUpMilliseconds = 15000;

    // The logo pictures come with the on-air graphics; here the slots are marked, the logo
    // timers stopped and the scrolls hidden as the file says.
    void ApplyInstructionFile(const QString &path) override;

    // Also the output window's procedures by name: the stand-in is one of its providers.
public slots:
    void HideMovieNameContinuous() override { }
    void ShowMovieNameContinuous() override { }
    void EnableLogos() override { }
    void LoadNShowChannelLogoz(int) override { }
    void HideChannelLogozForAds() override { }
    void ShowWaterMark(const QImage &) override { }
    void showMagicBarsNow() override { m_magicBars = 1; }
    void HideMagicBars() override { m_magicBars = 0; }
    int MagicBarsAreShowing() const override { return m_magicBars; }
    void HideYouAreWatching() override { }
    void setBannerCycleEnabled(bool) override { }
    void resetBannerCycle() override { }
    void FillComingUpFromPlaylist() override;
    void FillComingUpFromSchedule(const QString &date) override;
    void startComingUpMovie(int width, int height) override;
    QImage comingUpPicture() override { return m_comingUp; }
    void enableComingUpRefresh() override { }
    void FlashOver() override;
    void clearOverlayFlags() override { }
    bool weatherBoxVisible() const override { return m_weather; }
    void KeyForWeatherPressed() override
    {
        m_weather = !m_weather;
        if (weatherBox)
            weatherBox->setVisible(m_weather);
    }
    void ShowTimeBoxNow() override { }
    void HideTimeBoxNow() override { }

    // The boxes other windows move: the breaking-news box and the info lines' pictures (0 to 3).
    virtual QWidget *breakingNewsBox() { return nullptr; }
    virtual QWidget *infoLinePicture(int) { return nullptr; }
    // The refresh timers of the window-copy layers, by name, and the box a timer copies.
    virtual QTimer *refreshTimer(const QString &) { return nullptr; }
    virtual void setRefreshBox(const QString &, QWidget *) { }

    // Layer restarts after a pass: no style or sequence is kept until these graphics exist.
    virtual QString movieNameStyle() const { return {}; }
    virtual QString movieNameSequencePath() const { return {}; }
    // The scroll advertisements' boxes and timers, made ready as the window's load ends.
    virtual void SetUpScrollArea() { }
    // The scroll advertisements' FLC strip: start an animation of the ads folder, hide the strip
    // (the animation runs on to its end).
    virtual void startFlcAd(const QString & /*adName*/) { }
    virtual void hideFlcStrip() { }
    // The scroll advertisements' GIF graphic on the logo slots' fourth GIF player.
    virtual void startScrollAdGif(const QString & /*file*/, int /*topOffset*/, int /*alpha*/) { }
    virtual void stopScrollAdGif() { }

    // An empty table sets the console's weather button to "Start" and opens the weather editor;
    // otherwise the cities are kept and the box marked on.
    void ShowWeatherData();
    void LoadScala() override { scalaLoaded = true; }
    void PlaceScalaWindow(int left, int top) override { scalaPlace = { left, top }; }
    void setPollCounts(int yes, int no) override { pollCounts = { yes, no }; }
    void OverlayLogo(int slot, const QString &file, int, int, int, int, int, int, int) override
    {
        if (slot >= 0 && slot < 4)
            overlayLogoFiles[size_t(slot)] = file;
    }

public:
    QList<WeatherRecord> weatherCities;
    bool scalaLoaded = false;
    QPoint scalaPlace;
    QPoint pollCounts; // yes, no as last handed over
    std::array<QString, 4> overlayLogoFiles;
    // The output window's picWeatherBox, shown while the weather box is on.
    QPointer<QWidget> weatherBox;

private:
    Playout &p;
    int m_magicBars = 0;
    bool m_weather = false;
    QStringList m_titles, m_times;
    QImage m_comingUp;
};

// The filler random list window, reached by name: it takes the order whether shown or not.
class FillerListLink : public FillerListWindow {
public:
    void showOrder(const QStringList &names, const QString &folder) override;
};

// The working window, reached by name: its procedures are called when it is loaded, its values
// and labels read and set as its properties and controls; a value it does not have yet is kept
// here.
class WorkingWindowLink : public WorkingWindow {
public:
    void SHOWPLAYLIST() override { callWorkingWindow("SHOWPLAYLIST"); }
    void ContinueWhatever() override { callWorkingWindow("ContinueWhatever"); }
    void SetAspectRatio() override { callWorkingWindow("SetAspectRatio"); }
    void SetChromaNow(const QString &file) override { callWorkingWindow("SetChromaNow", { file }); }
    QString lblBackImage() const override { return workingValue("lblBackImage").toString(); }
    void cmdStopVideoDuringLive_Click() override
    {
        callWorkingWindow("cmdStopVideoDuringLive_Click");
    }
    void cmdStopSession_Click() override { callWorkingWindow("cmdStopSession_Click"); }
    bool MovieHaltedForAds() const override { return workingValue("MovieHaltedForAds").toBool(); }
    void setMovieHaltedForAds(bool halted) override
    {
        setWorkingValue("MovieHaltedForAds", halted);
    }
    QString TrackLine() const override { return workingValue("TrackLine").toString(); }
    void setAdPlayOverContinueMovie(int v) override
    {
        setWorkingValue("AdPlayOverContinueMovie", v);
    }
    QString LBLTIME() const override;
    void setLBLTIME(const QString &text) override;
    void setPicLiveStatusVisible(bool visible) override { showControl("picLiveStatus", visible); }
    void hidePictureCover() override { showControl("PictureCover", false); }
    void resetPictureShield() override;
    void hidePictureShield() override { showControl("PictureShield", false); }
    void enableTimer1() override { startTimer("Timer1"); }
    void enableBackIn() override { startTimer("tmrBackIn"); }
    void setCmdStartStopInfoLinesCaption(const QString &c) override
    {
        setCaption("cmdStartStopInfoLines", c);
    }
    void setCmdStartStopBreakingNewsCaption(const QString &c) override
    {
        setCaption("cmdStartStopBreakingNews", c);
    }
    void cmdStartStopInfoLines_Click() override
    {
        callWorkingWindow("cmdStartStopInfoLines_Click");
    }
    bool ShockPoll_Visible() const override { return workingValue("ShockPoll_Visible").toBool(); }
    void setShockPoll_Visible(bool v) override { setWorkingValue("ShockPoll_Visible", v); }
    void cmdSMSPoll_Click() override { callWorkingWindow("cmdSMSPoll_Click"); }
    bool CricketButtonPressed() const override
    {
        return workingValue("CricketButtonPressed").toBool();
    }
    void ShowHideCricketScores(int show) override
    {
        callWorkingWindow("ShowHideCricketScores", { show });
    }
    void cmdRefreshLogos_Click() override { callWorkingWindow("cmdRefreshLogos_Click"); }
    void setCmdStartStopScrollsCaption(const QString &c) override
    {
        setCaption("cmdStartStopScrolls", c);
    }
    int ControlsHiddenDuringVideoPlayoutDuringLive() const override
    {
        return workingValue("ControlsHiddenDuringVideoPlayoutDuringLive").toInt();
    }
    void setControlsHiddenDuringVideoPlayoutDuringLive(int v) override
    {
        setWorkingValue("ControlsHiddenDuringVideoPlayoutDuringLive", v);
    }
    void endVideoOverLive() override;

private:
    static QWidget *window();
    void callWorkingWindow(const char *procedure, const QVariantList &args = {});
    QVariant workingValue(const char *name) const;
    void setWorkingValue(const char *name, const QVariant &v);
    void showControl(const char *name, bool visible);
    void startTimer(const char *name);
    void setCaption(const char *name, const QString &caption);

    QMap<QString, QVariant> m_kept;
};
