/*
 * Stands in for the output window by turning calls into a procedure name and a list of arguments.
 * The faked procedures hand these to record(), which offers them to the route and, if it declines,
 * to the recorder; both hooks are shared by the whole process. Registration puts a factory under
 * the window's name, so code that looks the window up gets an Output, whose constructor builds the
 * children and timers found by name. Answers and state come from public fields that a test sets,
 * not from the calls themselves.
 */
#include "testing/output_window_fake.h"

#include "platform/flash_player.h"
#include "platform/windows.h"

#include <QImage>
#include <QLabel>
#include <QStringList>

#include <stdexcept>

namespace output_fake {

namespace {

// Function-local statics, here and in route(), are made at first use, so a hook may be set from
// another file's static initialisation. Each starts empty and stays as last set until it is
// replaced, even after the window has gone.
Recorder &recorder()
{
    static Recorder r;
    return r;
}

Route &route()
{
    static Route r;
    return r;
}

const QString kOutput = QStringLiteral("frmPlay");

} // namespace

// Placed where the session puts it, as the real one is.
KELVANE_WINDOW_PLACES_ITSELF(frmPlay);

// Replaces the previous recorder; an empty one turns reporting off. Whatever the recorder captures
// must live until then. The same goes for setRoute.
void setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

void setRoute(Route r)
{
    route() = std::move(r);
}

// A route that wants a call noted under its own terms uses this one: calling record() from inside
// the route would enter the route again.
void report(const QString &procedure, const QVariantList &args)
{
    if (recorder())
        recorder()(procedure, args);
}

void record(const QString &procedure, const QVariantList &args)
{
    // The route is asked first and true ends the call here, so the recorder sees nothing of it.
    // With no route, or on false, the call is reported.
    if (!route() || !route()(procedure, args))
        report(procedure, args);
}

QString line(const QString &procedure, const QVariantList &args, const QString &separator)
{
    QStringList parts;
    // A string list is joined with spaces whatever the separator, because QVariant turns a list of
    // several strings into an empty string. With ", " the arguments (["10", "20"], 1) of
    // SendDirectScores give "SendDirectScores 10 20, 1".
    for (const QVariant &a : args)
        parts << (a.typeId() == QMetaType::QStringList ? a.toStringList().join(u' ') : a.toString());
    // Without arguments the bare name is returned, with no trailing space to upset a comparison.
    return parts.isEmpty() ? procedure : procedure + u' ' + parts.join(separator);
}

void Player::setVolume(int v)
{
    // Stored before the record, so a recorder that reads Volume back sees the new value. Setting
    // the same value again is noted again.
    volume = v;
    record(QStringLiteral("Volume"), { v });
}
void Player::SetDestRect(int X, int Y, int W, int H)
{
    record(QStringLiteral("SetDestRect"), { X, Y, W, H });
}
void Player::SetOverlayAlpha(int Index, int NewAlpha)
{
    record(QStringLiteral("SetOverlayAlpha"), { Index, NewAlpha });
}
void Player::SetBitmapOverlay(
    int Index, int hBmp, int X, int Y, int TransparentColor, int Alpha, int ScrollX, int ScrollY)
{
    // One field serves all overlay indexes: a bitmap laid on index 2 replaces the handle
    // remembered from index 1. The recorded arguments tell them apart.
    lastBitmap = hBmp;
    record(QStringLiteral("SetBitmapOverlay"),
        { Index, hBmp, X, Y, TransparentColor, Alpha, ScrollX, ScrollY });
}
void Player::SetVideoOverlay(
    int Index, const QString &VideoFile, int X, int Y, int TransparentColor, int Alpha, int LoopIt)
{
    record(QStringLiteral("SetVideoOverlay"),
        { Index, VideoFile, X, Y, TransparentColor, Alpha, LoopIt });
}
void Player::MoveOverlay(int Index, int NewX, int NewY, int NewW, int NewH, int L, int V)
{
    record(QStringLiteral("MoveOverlay"), { Index, NewX, NewY, NewW, NewH, L, V });
}
int Player::SetChromaKey(int Index, int TransparentColor, int Tolerance)
{
    record(QStringLiteral("SetChromaKey"), { Index, TransparentColor, Tolerance });
    return 0;
}
int Player::UpdateBitmapOverlayFromWindow(int Index, int hWnd)
{
    record(QStringLiteral("UpdateBitmapOverlayFromWindow"), { Index, hWnd });
    return 0;
}
void Player::SetImageSequenceOverlay(
    int Index, const QString &Filepath, int X, int Y, int TransparentColor, int Alpha, int bLoop)
{
    record(QStringLiteral("SetImageSequenceOverlay"),
        { Index, Filepath, X, Y, TransparentColor, Alpha, bLoop });
}
int Player::SetPreviewWindow(int Index, int hWnd)
{
    lastPreviewWindow = hWnd;
    record(QStringLiteral("SetPreviewWindow"), { Index, hWnd });
    return 0;
}
int Player::StartCapture(
    const QString &Filename, const QString &VideoCodec, const QString &AudioCodec)
{
    record(QStringLiteral("StartCapture"), { Filename, VideoCodec, AudioCodec });
    // Thrown after the record, so a refused attempt still shows up among the calls. The text stays
    // set, and each later StartCapture or OpenFile throws too until a test clears it.
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    return captureResult;
}
int Player::StopCapture()
{
    record(QStringLiteral("StopCapture"));
    return 0;
}
int Player::OpenFile(const QString &Filename, double StartTime, double EndTime, int X)
{
    record(QStringLiteral("OpenFile"), { Filename, StartTime, EndTime, X });
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    return 0;
}
int Player::Start()
{
    record(QStringLiteral("Start"));
    return 0;
}
// Not invokable by name like its neighbours: callers reach it through the TextOverlayPlayer
// interface that Player implements.
void Player::SetTextOverlay(int Index, const QString &Caption, int X, int Y,
    const QString &FontName, int FontSize, int fbold, int fitalic, int FColor, int BColor,
    int ScrollX, int ScrollY)
{
    record(QStringLiteral("SetTextOverlay"),
        { Index, Caption, X, Y, FontName, FontSize, fbold, fitalic, FColor, BColor, ScrollX,
            ScrollY });
}

void Movie::SetVariable(const QString &name, const QString &value)
{
    // The movie's object name goes first because several movies share these procedures: setting
    // "a" to "1" on shockPoll is noted as shockPoll, a, 1. The name is read at each call, so it
    // must be set before the movie is used.
    record(QStringLiteral("SetVariable"), { objectName(), name, value });
}
void Movie::GotoFrame(int frame)
{
    record(QStringLiteral("GotoFrame"), { objectName(), frame });
}
void Movie::Play()
{
    record(QStringLiteral("Play"), { objectName() });
}

// With a player passed in, the field named player stays null and only outputPlayer() reaches it;
// with none, both give the recording Player.
Output::Output(QObject *outputPlayer)
{
    setObjectName(kOutput);
    if (!outputPlayer) {
        player = new Player;
        outputPlayer = player;
    }
    // QObject::setParent is not virtual and a widget needs QWidget's own version, so the cast
    // picks the right one. Either way the window takes ownership and deletes the player with
    // itself.
    if (auto *widget = qobject_cast<QWidget *>(outputPlayer))
        widget->setParent(this);
    else
        outputPlayer->setParent(this);
    outputPlayer->setObjectName(QStringLiteral("Pexor1"));
    m_outputPlayer = outputPlayer;
    // The controls and timers by name that callers find on the real window; nothing lays them.
    const auto child = [this](QWidget *widget, const char *name) {
        widget->setParent(this);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    for (const char *name : { "picCricketScore", "picPollswf" })
        child(new QWidget, name)->resize(20, 10);
    child(new QLabel, "picWaterMark")->resize(20, 10);
    for (const char *name : { "shockcricketscore", "shockPoll" })
        child(new Movie, name);
    child(new QWidget, "picDirectCricketScore")->resize(720, 57);
    child(new Movie, "shockDirectScores");
    // Intervals are in milliseconds, so 60000 is one minute. No timer is started or connected to
    // anything here; a test starts or inspects one through timer().
    const auto timer = [this](const char *name, int interval) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    for (const char *name :
        { "tmrDCricket", "tmrCricketScoreswf", "tmrPOLL", "tmrPollswf", "tmrBannerAds" })
        timer(name, 60000);
    tmrSWFVA = timer("tmrSWFVA", 100);
    timer("tmrInfoLineFade", 5);
    tmrRefreshScala = timer("tmrRefreshScala", 60000);
    picbanner = new QLabel(this);
    picbanner->setObjectName(QStringLiteral("picbanner"));
    // The movie's parent is the picbanner label, not the window, so it moves and hides with the
    // label. A recursive findChild on the window still finds it.
    shockSWFBanner = new platform::ShockwaveFlash(picbanner);
    shockSWFBanner->setObjectName(QStringLiteral("shockSWFBanner"));
    PicShockwaveTimeBox = child(new QWidget, "PicShockwaveTimeBox");
    picWeatherBox = child(new QWidget, "picWeatherBox");
    picFLCContainer = child(new QWidget, "picFLCContainer");
    // The index is part of the object name, parentheses included: i = 2 makes picInfoLine(2) and
    // shockLogo(2), and a lookup must spell them that way.
    for (int i = 0; i < 4; ++i) {
        const QString line = QStringLiteral("picInfoLine(%1)").arg(i);
        // The pointer from qPrintable is valid only until this statement ends; child copies it
        // into the object name before that.
        picInfoLine[size_t(i)] = child(new QWidget, qPrintable(line));
        picInfoLine[size_t(i)]->hide();
        shockLogo[size_t(i)] = new platform::ShockwaveFlash(this);
        shockLogo[size_t(i)]->setObjectName(QStringLiteral("shockLogo(%1)").arg(i));
    }
    // Hidden explicitly, so that showing the window does not bring these up with it.
    picFLCContainer->hide();
    picWeatherBox->hide();
    child(new QWidget, "picBN")->hide();
    child(new QWidget, "PicMovieName")->resize(300, 40);
    move(123, 45);
}

Output::~Output() = default;

// Each procedure a graphic answers on the real window is noted with its arguments: what the
// graphic then lays or draws is the real graphic's, which a test reaches through the harness
// over the real window.
#define RECORD_ARGS(procedure, params, ...)                                                        \
    void Output::procedure params                                                                  \
    {                                                                                              \
        record(QStringLiteral(#procedure), { __VA_ARGS__ });                                       \
    }
// Each line defines one void slot: ShowInfoLine(2) becomes record("ShowInfoLine", { 2 }). The
// recorded name is the slot's own token, so the two cannot drift apart, and the values must be
// listed in parameter order. The parameter list keeps its parentheses so that its commas do not
// split the macro's arguments.
RECORD_ARGS(ShowInfoLine, (int Index), Index)
RECORD_ARGS(FadeOutInfoLine, (int Index), Index)
RECORD_ARGS(StopInfoLineFade, (int Index), Index)
RECORD_ARGS(SetLogoText, (int Index, const QString &text), Index, text)
RECORD_ARGS(SendDirectScores, (const QStringList &Values, int Restart), Values, Restart)
RECORD_ARGS(ShowDirectScores, (int Show), Show)
RECORD_ARGS(HideDirectScores, (int Hide), Hide)
RECORD_ARGS(ShowCricketScores, (int Show), Show)
RECORD_ARGS(ShowPollBox, (const QString &Question, const QString &YesLine, const QString &NoLine),
    Question, YesLine, NoLine)
RECORD_ARGS(HidePollBox, ())
RECORD_ARGS(RefreshWaterMark, ())
RECORD_ARGS(SetLogoAlpha, (int Index, int Alpha), Index, Alpha)
RECORD_ARGS(StopScalaWatch, ())
RECORD_ARGS(StartBannerCycle, ())
RECORD_ARGS(HideTimeBoxPicture, ())
RECORD_ARGS(HideBreakingNewsLayers, ())
RECORD_ARGS(ShowBackInPicture, (const QString &Pattern), Pattern)
RECORD_ARGS(ShowBackInCountdown, (const QString &Text), Text)
RECORD_ARGS(EndBackIn, ())
RECORD_ARGS(PlaceLogos, (int RefWidth, int RefHeight), RefWidth, RefHeight)
RECORD_ARGS(PlaceTimeBox, ())
RECORD_ARGS(PlaceScores, (int RefWidth, int RefHeight), RefWidth, RefHeight)
RECORD_ARGS(PlaceWeatherBox, ())
RECORD_ARGS(PlaceWatermark, ())
RECORD_ARGS(PlacePIP, (int RefWidth, int RefHeight), RefWidth, RefHeight)
RECORD_ARGS(PlayVideoOverLive, (const QString &File), File)
RECORD_ARGS(EndVideoOverLive, (int Restore), Restore)
RECORD_ARGS(LayLiveMontagePicture, (const QImage &Picture), Picture)
RECORD_ARGS(PlayLiveMontageVideo, (const QString &File), File)
RECORD_ARGS(LayLiveBackgroundPicture, (const QImage &Picture), Picture)
RECORD_ARGS(PlayLiveBackgroundVideo, (const QString &File), File)
RECORD_ARGS(KeyLiveInput1, (int Colour, int Tolerance), Colour, Tolerance)
RECORD_ARGS(HideLiveLayers, ())
RECORD_ARGS(LayItemChromaPicture, (const QImage &Picture), Picture)
RECORD_ARGS(PlayCricketReplay, (const QString &Pictures), Pictures)
RECORD_ARGS(PlaceFromLayout, (int Step, int RefWidth, int RefHeight), Step, RefWidth, RefHeight)
RECORD_ARGS(ShowWaterMarkFile, (const QString &file), file)
RECORD_ARGS(PlaceFLCStrip, ())
RECORD_ARGS(PlaceFLCPlayer, ())
RECORD_ARGS(PlaceBreakingNews, (int RefWidth, int RefHeight), RefWidth, RefHeight)
RECORD_ARGS(StopBannerRefresh, ())
RECORD_ARGS(LoadVerticalBanner, (const QString &path), path)
RECORD_ARGS(LayVerticalBanner, (int Alpha), Alpha)
RECORD_ARGS(HideVerticalBanner, ())
RECORD_ARGS(KeyVerticalBanner, ())
RECORD_ARGS(showMagicBarsNow, ())
RECORD_ARGS(HideMagicBars, ())
RECORD_ARGS(KeyForWeatherPressed, ())
#undef RECORD_ARGS

QTimer *Output::timer(const char *name) const
{
    // Gives nullptr for a name the constructor did not create, so a misspelt name must be caught
    // before the result is used.
    return findChild<QTimer *>(QString::fromLatin1(name));
}


bool Output::picWeatherBox_Visible() const
{
    // isVisibleTo asks whether the box would show if the window did, so the answer follows show
    // and hide on the box even while the window itself is never shown.
    return picWeatherBox->isVisibleTo(this);
}

// For slots without arguments or an answer; record() then gets its default empty list. The body
// only notes the call and changes no field: StartPIP leaves PIPIsRrunning as the test set it.
#define RECORD(procedure)                                                                          \
    void Output::procedure()                                                                       \
    {                                                                                              \
        record(QStringLiteral(#procedure));                                                        \
    }
RECORD(Form_Load)
RECORD(Form_Unload)
RECORD(PlayTopVideo)
RECORD(StopAllTimers)
RECORD(LiveStart)
RECORD(DeletePowerOffVideos)
RECORD(EndPlayAdForm)
RECORD(CloseScalaPlayer)
RECORD(HideInfoLinesOnly)
RECORD(HideScrollsOnly)
RECORD(ShowScrollsOnly)
RECORD(HideMovieNameContinuous)
RECORD(ShowMovieNameContinuous)
RECORD(HideChannelLogozForAds)
RECORD(EnableLogos)
RECORD(HideTimeBoxNow)
RECORD(ShowTimeBoxNow)
int Output::MagicBarsAreShowing()
{
    // Answered without a record, so asking leaves no trace for the route or the recorder.
    // showMagicBarsNow and HideMagicBars do not change the value; a test sets it.
    return magicBarsShowing;
}
RECORD(RefreshInfoLines)
RECORD(ReadCaptions)
RECORD(ShowWeatherData)
RECORD(SkeySPressed)
RECORD(LoadScala)
RECORD(RTXSCROOOOLPART2)
RECORD(SkipToNextAD)
RECORD(ShowComingBAR)
RECORD(SetIniLogoNames)
RECORD(LoadNShowChannelLogoz1)
RECORD(LoadNShowChannelLogoz2)
RECORD(LoadNShowChannelLogoz3)
RECORD(LoadNShowChannelLogoz4)
RECORD(HideCONTROLS)
RECORD(ShowWaterMark)
RECORD(HideWaterMark)
RECORD(tmrPOLL_Timer)
RECORD(ShowTVNo2)
RECORD(ShowTVNo3)
RECORD(ShowTVNo4)
RECORD(StartPIP)
RECORD(HidePIP)
RECORD(pexorun2_MovieStarted)
RECORD(pexorun2_MovieOver)
#undef RECORD

void Output::Form_KeyDown(int KeyCode, int Shift)
{
    record(QStringLiteral("Form_KeyDown"), { KeyCode, Shift });
}
bool Output::DeleteTopVideo()
{
    // Noted whatever the answer will be. A route that takes the call cannot change the answer,
    // which comes from the field alone.
    record(QStringLiteral("DeleteTopVideo"));
    return topVideoDeleted;
}
// BreakingNewsShowing is not updated from Bshow; a test that needs the two to agree sets the
// field.
void Output::ShowBreakingNews(int Bshow)
{
    record(QStringLiteral("ShowBreakingNews"), { Bshow });
}
void Output::ShowCaption(const QString &name, const QString &heading)
{
    record(QStringLiteral("ShowCaption"), { name, heading });
}
void Output::tmrFlashNews_START(int Index)
{
    record(QStringLiteral("tmrFlashNews_START"), { Index });
}
void Output::PlaceScalaWindow(int left, int top)
{
    record(QStringLiteral("PlaceScalaWindow"), { left, top });
}
// The parameter's trailing underscore keeps it from hiding the function record(), which the body
// calls.
void Output::GotoAdRecordInScriptFile(int record_)
{
    record(QStringLiteral("GotoAdRecordInScriptFile"), { record_ });
}
void Output::OverlayLogo(int slot, const QString &file, int myleft, int mytop, int MYHEIGHT,
    int MYWIDTH, int mytype, int smooth, int alphaLevel)
{
    record(QStringLiteral("OverlayLogo"),
        { slot, file, myleft, mytop, MYHEIGHT, MYWIDTH, mytype, smooth, alphaLevel });
}
void Output::StopChroma(int Liveno)
{
    record(QStringLiteral("StopChroma"), { Liveno });
}
void Output::StartVideo4LivePIP(const QString &filename)
{
    record(QStringLiteral("StartVideo4LivePIP"), { filename });
}

Output *output()
{
    // The cast also gives nullptr when the window found under the name is of another class.
    return qobject_cast<Output *>(platform::windows::find(kOutput));
}

Registration::Registration(std::function<QObject *()> makePlayer)
{
    // The lambda keeps its own copy of makePlayer, which therefore outlives this constructor, and
    // calls it once for each window made, so each window owns a player of its own. An empty
    // makePlayer passes nullptr, and Output then makes the recording one.
    platform::windows::registerWindow(
        kOutput, [makePlayer] { return new Output(makePlayer ? makePlayer() : nullptr); });
}

Registration::~Registration()
{
    // The window is unloaded first, then the factory is replaced by one that makes nothing, so the
    // captured makePlayer is not called after the scope ends. An earlier registration of the name
    // is not restored: when scopes are nested, the outer one is left without its factory once the
    // inner one ends.
    platform::windows::unload(kOutput);
    platform::windows::registerWindow(kOutput, [] { return nullptr; });
}

// Valid while this registration is the latest for the name; a window of another class gives
// nullptr.
Output *Registration::load()
{
    return qobject_cast<Output *>(platform::windows::load(kOutput));
}

} // namespace output_fake
