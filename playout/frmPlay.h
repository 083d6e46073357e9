#pragma once

#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

class Pexor;
class Chanlogo;
class Playout;
class PexorPlayer;
class OutputGraphics;
class LiveSide;
class FillerListLink;
class WorkingWindowLink;
class OverlayVisibility;
class OperatorKeys;
class PlayReports;
class PollResult;
class ScheduledShutdown;
class TelephoneControl;
class VerticalBanner;
class QLineEdit;
class QTimer;
namespace platform {
class ShockwaveFlash;
}

// The output window: the output player with every on-air layer, and the playout that runs the
// session. It owns its controls; the playout, the overlays' hide and show and the operator keys
// live in their own objects; the on-air graphics and the overlays' hide and show are its
// procedure providers, the other procedures other windows call are forwarded here.
class frmPlay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(short PLAYINGFILLER READ PLAYINGFILLER WRITE setPLAYINGFILLER)
    Q_PROPERTY(
        short PLAYINGSPOTADSCURRENTLY READ PLAYINGSPOTADSCURRENTLY WRITE setPLAYINGSPOTADSCURRENTLY)
    Q_PROPERTY(
        short SCROLLS_ALREADY_INITED READ SCROLLS_ALREADY_INITED WRITE setSCROLLS_ALREADY_INITED)
    Q_PROPERTY(short PlayMP3 READ PlayMP3)
    Q_PROPERTY(short PIPIsRrunning READ PIPIsRrunning)
    // The filler list's entry count, for the time-based playout.
    Q_PROPERTY(int fileFillersCount READ fileFillersCount)
    // How many files the session's filler order holds (0: none made).
    Q_PROPERTY(int FillerCount READ FillerCount)
    // The on-air graphics the working window's console switches.
    Q_PROPERTY(short HideLogo1ForThisSession MEMBER HideLogo1ForThisSession)
    Q_PROPERTY(short HideLogo2ForThisSession MEMBER HideLogo2ForThisSession)
    Q_PROPERTY(short HideLogo3ForThisSession MEMBER HideLogo3ForThisSession)
    Q_PROPERTY(short HideLogo4ForThisSession MEMBER HideLogo4ForThisSession)
    Q_PROPERTY(QString LogoFilePath1 MEMBER LogoFilePath1)
    Q_PROPERTY(QString LogoFilePath2 MEMBER LogoFilePath2)
    Q_PROPERTY(QString LogoFilePath3 MEMBER LogoFilePath3)
    Q_PROPERTY(QString LogoFilePath4 MEMBER LogoFilePath4)
    // The output player, as the windows that call it by name find it.
    Q_PROPERTY(QObject *Pexor1 READ outputPlayer)

public:
    frmPlay();
    ~frmPlay() override;

    Pexor *Pexor1;
    Pexor *PexorMP3;
    QObject *outputPlayer() const;
    // The channel-logo control above the player's window; empty, never part of the output frame.
    Chanlogo *Chanlive;

    // Makes the on-air graphics when the window is built; the overlays library sets it.
    using GraphicsFactory = std::unique_ptr<OutputGraphics> (*)(frmPlay &window, Playout &playout);
    static GraphicsFactory &graphicsFactory();

    Playout &playout() { return *m_playout; }
    OverlayVisibility &overlays() { return *m_overlays; }
    OperatorKeys &keys() { return *m_keys; }
    OutputGraphics &graphics() { return *m_graphics; }
    LiveSide &live() { return *m_live; }

    // Advertisement play reports: the report timer and the hidden box of the last reply.
    PlayReports &reports() { return *m_reports; }
    QLineEdit *txtadlog;
    // The minute check of the scheduled shutdown and program end.
    ScheduledShutdown &shutdown() { return *m_shutdown; }
    // Telephone remote control: the line, the call and its panel PICtapi.
    TelephoneControl &telephone() { return *m_telephone; }

    short PLAYINGFILLER() const;
    void setPLAYINGFILLER(short value);
    short PLAYINGSPOTADSCURRENTLY() const;
    void setPLAYINGSPOTADSCURRENTLY(short value);
    short SCROLLS_ALREADY_INITED() const;
    void setSCROLLS_ALREADY_INITED(short value);
    short PlayMP3() const;
    short PIPIsRrunning() const;
    int fileFillersCount() const;

    // Starts the scroll engine once when it fires (the time-based playout enables it).
    QTimer *tmrForScrollStart;
    int FillerCount() const;

    // The vertical banner of the video squeeze: picbanner, shockSWFBanner and tmrSWFVA; a
    // procedure provider.
    VerticalBanner &banner() { return *m_banner; }
    // The logo slots the working window's console keeps hidden for the session.
    short HideLogo1ForThisSession = 0;
    short HideLogo2ForThisSession = 0;
    short HideLogo3ForThisSession = 0;
    short HideLogo4ForThisSession = 0;
    // The file now shown in each logo slot, as the logo loaders keep it.
    QString LogoFilePath1;
    QString LogoFilePath2;
    QString LogoFilePath3;
    QString LogoFilePath4;
    // The Now box's text, whose size the movie name gives its layer when the layout moves it.
    QWidget *PicMovieName = nullptr;
    // The poll result request, its 15-second timer and the hidden box of its last reply.
    QTimer *tmrPOLL = nullptr;
    PollResult &poll() { return *m_poll; }
    QLineEdit *Text1 = nullptr;

public slots:
    void Form_Load();
    // The stop sequence, once, whether the window is unloaded, closed or destroyed.
    void Form_Unload();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyPress(int) { }
    void SetMoviePositionS();

    void PlayTopVideo();
    // False when the running playlist could not be rewritten.
    bool DeleteTopVideo();
    QVariant GetBalAdvTime();
    QVariant GetNextMovieName();
    void DeletePowerOffVideos();
    void PlayFillers();
    void MakeRandomChart2011();
    void MakeRandomNosList();
    void pexorun2_MovieStarted();
    void StopAllTimers();
    void SkeySPressed();
    void ShowMouse() { }
    void LiveStart();
    void StartTV();
    void HidePIP();
    void StartPIP();
    // Live inputs, picture-in-picture and advertisements over live.
    void PlayIPStream();
    void ShowTVNo2();
    void ShowTVNo3();
    void ShowTVNo4();
    void StopChroma(int Liveno);
    void StartVideo4LivePIP(const QString &filename);
    void StopLive();
    void pexorun2_MovieOver();
    void StartLiveIPAfterAds();
    void StartLiveNormalAfterAds();

    // Telephone remote control.
    void TapiStart();
    void OnTheLine();
    void OffTheLine();
    void DisconnectCall();
    void AnswerIncomingCall();
    void RUNCMD(int cmdno);
    // What the time-based playout of the working window calls.
    void SetFillerPath(short fillno);
    void SelectFirstFiller();
    void EnableGapToShowControls(int interval);
    void EnableScrollStart();
    void tmrPOLL_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetContainerZOrder();
    void runLoadStep(int step, const std::function<void()> &action);
    void buildConsoleGraphics();

    std::unique_ptr<PexorPlayer> m_output;
    std::unique_ptr<PexorPlayer> m_music;
    std::unique_ptr<OutputGraphics> m_graphics;
    std::unique_ptr<LiveSide> m_live;
    std::unique_ptr<VerticalBanner> m_banner;
    std::unique_ptr<PlayReports> m_reports;
    std::unique_ptr<PollResult> m_poll;
    std::unique_ptr<ScheduledShutdown> m_shutdown;
    std::unique_ptr<FillerListLink> m_fillerList;
    std::unique_ptr<TelephoneControl> m_telephone;
    std::unique_ptr<WorkingWindowLink> m_working;
    std::unique_ptr<Playout> m_playout;
    std::unique_ptr<OverlayVisibility> m_overlays;
    std::unique_ptr<OperatorKeys> m_keys;
    bool m_unloaded = false;
};
