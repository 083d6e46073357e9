#pragma once

#include "playout/playout_ports.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class Playout;
class LiveSide;

// Spot advertisements over the live picture at the times of LiveAdList.ref, and the end of any
// video over live.
class AdsOverLive : public QObject {
    Q_OBJECT

public:
    AdsOverLive(Playout &playout, LiveSide &live);

    // Enabling a running clock keeps the moment it counts from.
    void enableClock();
    void tmrAds4Live_Timer();
    void tmrJustAsecBeforeIstartAds_Timer();

    // Also the output window's procedures by name: this is one of its providers.
public slots:
    void pexorun2_MovieOver();
    void StartLiveIPAfterAds();
    void StartLiveNormalAfterAds();

public:
    QTimer tmrAds4Live;
    QTimer tmrJustAsecBeforeIstartAds;
    QStringList lstAds4Live;
    int16_t LiveListAdPlaying = 0;

private:
    void PlayTopLiveAd();
    QString adFile(const QString &entry) const;
    // Tells the operator that the advertisement could not play, once, and leaves a trace.
    void adFailed(const QString &entry, const std::exception &e);

    Playout &p;
    LiveSide &m_live;
    QDateTime m_lastCheck;
    // An advertisement of this run replaced the live graph in the main player.
    bool m_mainPlayerUsed = false;
};

// The live side of the output window: live input 1 as the programme picture (capture device or
// network stream) with its chroma background and montage, the extra inputs 2 to 4, the
// picture-in-picture box and its fades, and the reconnection of a dropped stream.
class LiveSide : public QObject, public LiveInputs {
    Q_OBJECT
    Q_PROPERTY(short PIPIsRrunning READ PIPIsRrunning)

public:
    explicit LiveSide(Playout &playout);

    bool spotAdOverLivePlaying() const override { return ads.LiveListAdPlaying == 1; }
    void reconnectStream() override;
    void streamStarted() override;
    // PlayIPStream's steps, its errors left to the caller.
    void openStream();
    short PIPIsRrunning() const;

    // Also the output window's procedures by name: this is one of its providers.
public slots:
    void LiveStart() override;
    void StartTV() override;
    void StopChroma(int Liveno) override;
    void StopLive() override;
    void HidePIP() override;
    void StartPIP() override;
    void PlayIPStream();
    void ShowTVNo2() { showExtraInput(2); }
    void ShowTVNo3() { showExtraInput(3); }
    void ShowTVNo4() { showExtraInput(4); }
    void StartVideo4LivePIP(const QString &filename);

public:
    void tmrReadIPStream_Timer();
    void tmrCheckStreamConnection_Timer();
    void Pexor1_LayerVideoComplete(int) { }
    void tmrFade_Timer();

    // Live input 1's capture device as the programme picture again (StartTV's capture steps).
    void reopenCapture();
    // Ends a running fade without its last step.
    void stopFade();

    QTimer tmrReadIPStream;
    QTimer tmrCheckStreamConnection;
    QTimer tmrFade; // one step of a picture-in-picture fade every 10 ms
    int16_t StreamReconnectPending = 0;
    // The hidden picture box every background picture is loaded through.
    QImage picCHRBG1;
    // Places the window (left edge in twips) and shows it: the first StartTV of a load.
    std::function<void(int leftTwips)> placeWindow;

    AdsOverLive ads;

public slots:
    // The layout editor's apply moves a running picture-in-picture box to the layout's live
    // box; reference is the output frame's size.
    void PlacePIP(int RefWidth, int RefHeight);
    // The console's video over live: File on its layer over the whole frame; its end empties
    // the layer, puts it back at the frame's size when Restore is non-zero and hides it.
    void PlayVideoOverLive(const QString &File);
    void EndVideoOverLive(int Restore);
    // The console's chroma keying of live input 1: the montage under it and its background, a
    // picture or a video each, and its key; a colour and tolerance of -1 take the key off.
    void LayLiveMontagePicture(const QImage &Picture);
    void PlayLiveMontageVideo(const QString &File);
    void LayLiveBackgroundPicture(const QImage &Picture);
    void PlayLiveBackgroundVideo(const QString &File);
    void KeyLiveInput1(int Colour, int Tolerance);
    // The console's return from live: every live input's layers hidden.
    void HideLiveLayers();

private:
    // Runs one procedure of input: a player error or a picture that cannot load ends it with a
    // message naming the input and a trace line; what is on air stays.
    void guarded(int input, const char *procedure, const std::function<void()> &action);
    void openCapture();
    void captureSteps();
    void keyLive1();
    void showExtraInput(int n);
    void loadPicture(const QString &file);
    void markCardInUse(int card);
    void startFade(std::vector<int> alphas, std::function<void()> done);

    Playout &p;
    std::vector<int> m_fadeAlphas;
    size_t m_fadeStep = 0;
    std::function<void()> m_fadeDone;
};
