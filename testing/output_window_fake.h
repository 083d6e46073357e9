#pragma once

// A recording output window frmPlay and its player Pexor1 for the tests and benchmarks of what
// reaches the output window by name. Every name it supplies (procedure, value, child) is one the
// real window has, or one the name check lists as built later; the window-name test holds it to
// that.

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
    Q_PROPERTY(bool picWeatherBox_Visible READ picWeatherBox_Visible)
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
    short HideLogo1 = 0, HideLogo2 = 0, HideLogo3 = 0, HideLogo4 = 0;
    QString LogoFilePath1, LogoFilePath2, LogoFilePath3, LogoFilePath4;
    // What MagicBarsAreShowing answers; showMagicBarsNow and HideMagicBars set it.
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
    // Also shows or hides picWeatherBox, as the weather key does.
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
    // The line's picture and the logo's text, as the info lines and logo slots answer them.
    void ShowInfoLine(int Index);
    void SetLogoText(int Index, const QString &text);
    // A line switched off fading out and a switch on stopping it, as the news bars answer them:
    // the same alpha steps on the player, one of every fading line a tick of tmrInfoLineFade.
    void FadeOutInfoLine(int Index);
    void StopInfoLineFade(int Index);
    // The manual score bar, as the score graphic answers it: its movie, its box laid on the
    // score layer, its copy and the ticker's.
    void SendDirectScores(const QStringList &Values, int Restart);
    void ShowDirectScores(int Show);
    void HideDirectScores(int Hide);
    // The console's switches and the squeeze and back-in steps, as the score graphic, the poll
    // box, the watermark, the logo slots, the signage player, the banner cycle, the time box,
    // breaking news and the movie name answer them.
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
    // The layout's places, as the logo slots, the time box and the score graphic answer them.
    void PlaceLogos(int RefWidth, int RefHeight);
    void PlaceTimeBox();
    void PlaceScores(int RefWidth, int RefHeight);
    void PlaceWeatherBox();
    void PlaceWatermark();
    void PlaceBreakingNews(int RefWidth, int RefHeight);
    // The layout editor's apply a step at a time, as the graphics that place themselves answer
    // it: the signage player's window and the console's cover and exit, and the Now box, besides
    // the places above.
    void PlaceFromLayout(int Step, int RefWidth, int RefHeight);
    void PlacePIP(int RefWidth, int RefHeight);
    void PlayVideoOverLive(const QString &File);
    void EndVideoOverLive(int Restore);
    // The console's chroma keying and return from live and the cricket window's replay, as the
    // live side, the coming-up list and the score graphic answer them.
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
    // The logo window's file in the watermark's box and the FLC
    // strip's and player's places, as those graphics answer them.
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
    // The squeeze's banner, as the vertical banner answers it.
    void StopBannerRefresh();
    void LoadVerticalBanner(const QString &path);
    void LayVerticalBanner(int Alpha);
    void HideVerticalBanner();
    void KeyVerticalBanner();

private:
    // One of the window's controls by name; a name it does not have ends the test run.
    QWidget &control(const char *name) const;

    void lineFadeStep();

    QObject *m_outputPlayer = nullptr;
    uint32_t m_bannerHandle = 0;
    // Per line the fade-out's steps still to come: layer and alpha.
    std::array<QList<std::pair<int, int>>, 4> m_fadeOuts;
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
