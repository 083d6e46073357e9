/*
 * Adapts the playout's ports to windows whose classes it does not need to know. A port method of
 * the working window passes a fixed name to a private helper, which finds the window and then the
 * procedure, value or control of that name. The compiler cannot check these names, so renaming
 * something in the window means changing the string here too. Values survive the window's absence;
 * procedure calls, visibility, enabling, timers and captions do not.
 */
#pragma once

#include "playout/playout_ports.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QVariant>

class Playout;

// The output window's on-air graphics as the window holds them: the playout's port. The
// graphics library implements it.
class OutputGraphics : public QObject, public OnAirGraphics {
    Q_OBJECT

public:
    explicit OutputGraphics(Playout &playout);

private:
    // Held by reference, so the playout must outlive the graphics.
    Playout &p;
};

// The filler random list window, reached by name: it takes the order whether shown or not.
class FillerListLink : public FillerListWindow {
public:
    void showOrder(const QStringList &names, const QString &folder) override;
};

// The working window, reached by name: its procedures are called when it is loaded, its values
// and labels read and set as its properties and controls; what is set while it is not loaded
// is kept here.
class WorkingWindowLink : public WorkingWindow {
public:
    void ContinueWhatever() override { callWorkingWindow("ContinueWhatever"); }
    void SetAspectRatio() override { callWorkingWindow("SetAspectRatio"); }
    // The braces make a list of one argument; the order in such a list is the order of the
    // procedure's parameters.
    void SetChromaNow(const QString &file) override { callWorkingWindow("SetChromaNow", { file }); }
    QString lblBackImage() const override { return workingValue("lblBackImage").toString(); }
    void cmdStopVideoDuringLive_Click() override
    {
        callWorkingWindow("cmdStopVideoDuringLive_Click");
    }
    void cmdStopSession_Click() override { callWorkingWindow("cmdStopSession_Click"); }
    // Reads false when the window is not loaded and nothing was set before.
    bool MovieHaltedForAds() const override { return workingValue("MovieHaltedForAds").toBool(); }
    void setMovieHaltedForAds(bool halted) override
    {
        // Goes through the kept values, so a flag set before the window loads can be read back
        // here; loading the window does not by itself hand it over.
        setWorkingValue("MovieHaltedForAds", halted);
    }
    QString TrackLine() const override { return workingValue("TrackLine").toString(); }
    void setAdPlayOverContinueMovie(int v) override
    {
        setWorkingValue("AdPlayOverContinueMovie", v);
    }
    // Read from the label's text and not as a value of the window, hence the separate pair of
    // methods.
    QString LBLTIME() const override;
    void setLBLTIME(const QString &text) override;
    void setPicLiveStatusVisible(bool visible) override { showControl("picLiveStatus", visible); }
    void hidePictureCover() override { showControl("PictureCover", false); }
    // Unlike hidePictureShield, this also brings the width back to 1.
    void resetPictureShield() override;
    void hidePictureShield() override { showControl("PictureShield", false); }
    // Enabling means starting the timer with the interval the window gave it.
    void enableTimer1() override { startTimer("Timer1"); }
    void enableBackIn() override { startTimer("tmrBackIn"); }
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
    // A number and not a flag; 0 when nothing is known.
    int ControlsHiddenDuringVideoPlayoutDuringLive() const override
    {
        return workingValue("ControlsHiddenDuringVideoPlayoutDuringLive").toInt();
    }
    void setControlsHiddenDuringVideoPlayoutDuringLive(int v) override
    {
        setWorkingValue("ControlsHiddenDuringVideoPlayoutDuringLive", v);
    }
    void endVideoOverLive() override;
    void setCmdWeatherBoxCaption(const QString &c) override { setCaption("cmdWeatherBox", c); }
    void enableCmdExit() override { enableControl("cmdExit", true); }
    // Takes away the start/stop button as well, whereas disableScrollNavigation leaves that one as
    // it is and shuts the goto field and its button.
    void disableScrollButtons() override
    {
        enableControl("cmdStartStopScrolls", false);
        enableControl("cmdRefreshScrolls", false);
        enableControl("cmdNextScroll", false);
    }
    void disableScrollNavigation() override
    {
        enableControl("cmdNextScroll", false);
        enableControl("txtgoto", false);
        enableControl("cmdScrollGoto", false);
    }

private:
    // Static because it depends on no state of the link; no window pointer is stored that could
    // dangle after a close.
    static QWidget *window();
    void callWorkingWindow(const char *procedure, const QVariantList &args = {});
    QVariant workingValue(const char *name) const;
    void setWorkingValue(const char *name, const QVariant &v);
    void showControl(const char *name, bool visible);
    void enableControl(const char *name, bool enabled);
    void startTimer(const char *name);
    void setCaption(const char *name, const QString &caption);

    // Last value set for a name, with the time label's text under LBLTIME. Entries are overwritten
    // but not removed, and are not replayed into a window that loads later.
    QMap<QString, QVariant> m_kept;
};
