#pragma once

// A recording output window frmPlay and its player Pexor1 for the tests and benchmarks of what
// reaches the output window by name. Every name it supplies (procedure, value, child) is one the
// real window has, or one the name check lists as built later; the window-name test holds it to
// that. It notes each call and keeps the values callers read; it lays and draws nothing of its
// own: a test that reads what a graphic does passes the graphics' procedures on to the real ones
// (testing/real_output_window.h).

#include "platform/flash_player.h"
#include "schedule/output_link.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace output_fake {

// Where the fake reports each call: the procedure (or a player value such as Volume) and its
// arguments. A call on a movie carries the movie's name first. Nothing is reported while unset.
using Recorder = std::function<void(const QString &procedure, const QVariantList &args)>;
void setRecorder(Recorder recorder);
void record(const QString &procedure, const QVariantList &args = {});

// Where a call is taken before it is reported: a harness that passes a graphic's procedures on
// to the real output window answers true for those, and the real graphic's player calls are
// reported in their place. Unset: every call is reported.
using Route = std::function<bool(const QString &procedure, const QVariantList &args)>;
void setRoute(Route route);
// Reports a call to the recorder alone, past the route.
void report(const QString &procedure, const QVariantList &args = {});

// A call as one line: "Name a b c", or with separator ", " "Name a, b, c".
QString line(const QString &procedure, const QVariantList &args, const QString &separator = " ");

class Player : public QObject, public TextOverlayPlayer {
    Q_OBJECT
    Q_PROPERTY(int Volume READ Volume WRITE setVolume)

public:
    int volume = 100;
    // What StartCapture answers.
    int captureResult = 0;
    // When set, StartCapture and OpenFile refuse with this text, as the player's errors do.
    QString refusal;
    int lastBitmap = 0;
    int lastPreviewWindow = 0;
    // What OutputFrameSize answers.
    QSize frameSize { 720, 576 };

    int Volume() const { return volume; }
    void setVolume(int v);
    Q_INVOKABLE void SetDestRect(int X, int Y, int W, int H);
    Q_INVOKABLE void SetOverlayAlpha(int Index, int NewAlpha);
    Q_INVOKABLE void SetBitmapOverlay(int Index, int hBmp, int X, int Y, int TransparentColor,
        int Alpha, int ScrollX, int ScrollY);
    Q_INVOKABLE void SetVideoOverlay(int Index, const QString &VideoFile, int X, int Y,
        int TransparentColor, int Alpha, int LoopIt);
    Q_INVOKABLE void MoveOverlay(int Index, int NewX, int NewY, int NewW, int NewH, int L, int V);
    Q_INVOKABLE QSize OutputFrameSize() const { return frameSize; }
    Q_INVOKABLE int SetChromaKey(int Index, int TransparentColor, int Tolerance);
    Q_INVOKABLE int UpdateBitmapOverlayFromWindow(int Index, int hWnd);
    Q_INVOKABLE void SetImageSequenceOverlay(int Index, const QString &Filepath, int X, int Y,
        int TransparentColor, int Alpha, int bLoop);
    Q_INVOKABLE int SetPreviewWindow(int Index, int hWnd);
    Q_INVOKABLE int StartCapture(
        const QString &Filename, const QString &VideoCodec, const QString &AudioCodec);
    Q_INVOKABLE int StopCapture();
    Q_INVOKABLE int OpenFile(const QString &Filename, double StartTime, double EndTime, int X);
    Q_INVOKABLE int Start();
    void SetTextOverlay(int Index, const QString &Caption, int X, int Y, const QString &FontName,
        int FontSize, int fbold, int fitalic, int FColor, int BColor, int ScrollX,
        int ScrollY) override;
};

// A score or poll movie of the output window.
class Movie : public QWidget {
    Q_OBJECT
public slots:
    void SetVariable(const QString &name, const QString &value);
    void GotoFrame(int frame);
    void Play();
};

class Output : public QWidget {
    Q_OBJECT
    Q_PROPERTY(short PLAYINGFILLER MEMBER PLAYINGFILLER)
    Q_PROPERTY(short PLAYINGSPOTADSCURRENTLY MEMBER PLAYINGSPOTADSCURRENTLY)
    Q_PROPERTY(short PIPIsRrunning MEMBER PIPIsRrunning)
    Q_PROPERTY(short ScrollsRunning MEMBER ScrollsRunning)
    Q_PROPERTY(bool BreakingNewsShowing MEMBER BreakingNewsShowing)
    // The info lines' running state, kept as the graphic keeps it, and its change signal.
    Q_PROPERTY(bool InfoLinesRunning MEMBER InfoLinesRunning NOTIFY InfoLinesRunningChanged)
    Q_PROPERTY(bool picWeatherBox_Visible READ picWeatherBox_Visible)
    Q_PROPERTY(bool ScrollsStarted MEMBER ScrollsStarted NOTIFY ScrollsStartedChanged)
    Q_PROPERTY(bool OverlaysHiddenForAd MEMBER OverlaysHiddenForAd)
    Q_PROPERTY(short HideLogo1ForThisSession MEMBER HideLogo1)
    Q_PROPERTY(short HideLogo2ForThisSession MEMBER HideLogo2)
    Q_PROPERTY(short HideLogo3ForThisSession MEMBER HideLogo3)
    Q_PROPERTY(short HideLogo4ForThisSession MEMBER HideLogo4)
    Q_PROPERTY(QString LogoFilePath1 MEMBER LogoFilePath1)
    Q_PROPERTY(QString LogoFilePath2 MEMBER LogoFilePath2)
    Q_PROPERTY(QString LogoFilePath3 MEMBER LogoFilePath3)
    Q_PROPERTY(QString LogoFilePath4 MEMBER LogoFilePath4)
    Q_PROPERTY(QObject *Pexor1 READ outputPlayer)

public:
    // player: the output player, Pexor1; a recording one when none is given.
    explicit Output(QObject *player = nullptr);
    ~Output() override;

    // One of the window's timers by name.
    QTimer *timer(const char *name) const;
    bool picWeatherBox_Visible() const;
    QObject *outputPlayer() const { return m_outputPlayer; }

    Player *player = nullptr;
    QLabel *picbanner;
    platform::ShockwaveFlash *shockSWFBanner;
    QTimer *tmrSWFVA;
    QTimer *tmrRefreshScala;
    QWidget *PicShockwaveTimeBox;
    QWidget *picWeatherBox;
    short PLAYINGFILLER = 0;
    short PLAYINGSPOTADSCURRENTLY = 0;
    short PIPIsRrunning = 0;
    short ScrollsRunning = 0;
    bool BreakingNewsShowing = false;
    bool InfoLinesRunning = false;
    bool OverlaysHiddenForAd = false;
    bool ScrollsStarted = true;
    short HideLogo1 = 0, HideLogo2 = 0, HideLogo3 = 0, HideLogo4 = 0;
    QString LogoFilePath1, LogoFilePath2, LogoFilePath3, LogoFilePath4;
    // What MagicBarsAreShowing answers.
    int magicBarsShowing = 0;
    QWidget *picFLCContainer;
    std::array<QWidget *, 4> picInfoLine {};
    std::array<platform::ShockwaveFlash *, 4> shockLogo {};
    // What DeleteTopVideo answers: false when the running list could not be rewritten.
    bool topVideoDeleted = true;

public slots:
    void Form_Load();
    void Form_Unload();
    void Form_KeyDown(int KeyCode, int Shift);
    void PlayTopVideo();
    bool DeleteTopVideo();
    void StopAllTimers();
    void LiveStart();
    void DeletePowerOffVideos();
    void EndPlayAdForm();
    void CloseScalaPlayer();
    void HideInfoLinesOnly();
    void HideScrollsOnly();
    void ShowScrollsOnly();
    void HideMovieNameContinuous();
    void ShowMovieNameContinuous();
    void KeyForWeatherPressed();
    void HideChannelLogozForAds();
    void EnableLogos();
    void HideTimeBoxNow();
    void ShowTimeBoxNow();
    void ShowBreakingNews(int Bshow);
    void showMagicBarsNow();
    void HideMagicBars();
    int MagicBarsAreShowing();
    void RefreshInfoLines();
    void tmrFlashNews_START(int Index);
    // The procedures the graphics answer on the real window, noted with their arguments and
    // nothing more: what a graphic lays or draws is the real graphic's.
    void ShowInfoLine(int Index);
    void SetLogoText(int Index, const QString &text);
    void FadeOutInfoLine(int Index);
    void StopInfoLineFade(int Index);
    void SendDirectScores(const QStringList &Values, int Restart);
    void ShowDirectScores(int Show);
    void HideDirectScores(int Hide);
    void ShowCricketScores(int Show);
    void ShowPollBox(const QString &Question, const QString &YesLine, const QString &NoLine);
    void HidePollBox();
    void RefreshWaterMark();
    void SetLogoAlpha(int Index, int Alpha);
    void StopScalaWatch();
    void StartBannerCycle();
    void HideTimeBoxPicture();
    void HideBreakingNewsLayers();
    void ShowBackInPicture(const QString &Pattern);
    void ShowBackInCountdown(const QString &Text);
    void EndBackIn();
    void PlaceLogos(int RefWidth, int RefHeight);
    void PlaceTimeBox();
    void PlaceScores(int RefWidth, int RefHeight);
    void PlaceWeatherBox();
    void PlaceWatermark();
    void PlaceBreakingNews(int RefWidth, int RefHeight);
    void PlaceFromLayout(int Step, int RefWidth, int RefHeight);
    void PlacePIP(int RefWidth, int RefHeight);
    void PlayVideoOverLive(const QString &File);
    void EndVideoOverLive(int Restore);
    void LayLiveMontagePicture(const QImage &Picture);
    void PlayLiveMontageVideo(const QString &File);
    void LayLiveBackgroundPicture(const QImage &Picture);
    void PlayLiveBackgroundVideo(const QString &File);
    void KeyLiveInput1(int Colour, int Tolerance);
    void HideLiveLayers();
    void LayItemChromaPicture(const QImage &Picture);
    void PlayCricketReplay(const QString &Pictures);
    void ReadCaptions();
    void ShowCaption(const QString &name, const QString &heading);
    void ShowWeatherData();
    void SkeySPressed();
    void LoadScala();
    void PlaceScalaWindow(int left, int top);
    void RTXSCROOOOLPART2();
    void SkipToNextAD();
    void GotoAdRecordInScriptFile(int record);
    void ShowComingBAR();
    void OverlayLogo(int slot, const QString &file, int myleft, int mytop, int MYHEIGHT,
        int MYWIDTH, int mytype, int smooth, int alphaLevel);
    void SetIniLogoNames();
    void LoadNShowChannelLogoz1();
    void LoadNShowChannelLogoz2();
    void LoadNShowChannelLogoz3();
    void LoadNShowChannelLogoz4();
    void HideCONTROLS();
    void ShowWaterMark();
    void HideWaterMark();
    void ShowWaterMarkFile(const QString &file);
    void PlaceFLCStrip();
    void PlaceFLCPlayer();
    void tmrPOLL_Timer();
    void StopChroma(int Liveno);
    void ShowTVNo2();
    void ShowTVNo3();
    void ShowTVNo4();
    void StartPIP();
    void HidePIP();
    void StartVideo4LivePIP(const QString &filename);
    void pexorun2_MovieStarted();
    void pexorun2_MovieOver();
    void StopBannerRefresh();
    void LoadVerticalBanner(const QString &path);
    void LayVerticalBanner(int Alpha);
    void HideVerticalBanner();
    void KeyVerticalBanner();

signals:
    void InfoLinesRunningChanged(bool running);
    void ScrollsStartedChanged(bool started);

private:
    QObject *m_outputPlayer = nullptr;
};

// The fake output window while it is loaded, or nullptr.
Output *output();

// Registers the fake as frmPlay for the life of a scope, with the given player when one is made
// for each window, and unloads it at the end.
class Registration {
public:
    explicit Registration(std::function<QObject *()> makePlayer = {});
    ~Registration();
    Output *load();
};

} // namespace output_fake
