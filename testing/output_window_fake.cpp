#include "testing/output_window_fake.h"

#include "core/overlay_layers.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QImage>
#include <QLabel>
#include <QStringList>

#include <stdexcept>

namespace output_fake {

namespace {

Recorder &recorder()
{
    static Recorder r;
    return r;
}

const QString kOutput = QStringLiteral("frmPlay");

// The player takes a bitmap handle; it copies the picture, so the handle lives for one call.
void layPicture(int slot, const QImage &picture, int x = 0, int y = 0, int key = -1,
    int alpha = 255)
{
    const uint32_t handle = platform::handles::addBitmap(picture);
    output_link::callOutputPlayer(
        "SetBitmapOverlay", { slot, int(handle), x, y, key, alpha, 0, 0 });
    platform::handles::releaseBitmap(handle);
}

// A picture of one of the window's boxes laid on a layer, as the graphics lay their boxes.
void laySnapshot(QWidget &box, int slot, int x, int y, int key, int alpha)
{
    layPicture(slot, box.grab().toImage(), x, y, key, alpha);
}

} // namespace

// Placed where the session puts it, as the real one is.
KELVANE_WINDOW_PLACES_ITSELF(frmPlay);

void setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

void record(const QString &procedure, const QVariantList &args)
{
    if (recorder())
        recorder()(procedure, args);
}

QString line(const QString &procedure, const QVariantList &args, const QString &separator)
{
    QStringList parts;
    for (const QVariant &a : args)
        parts << a.toString();
    return parts.isEmpty() ? procedure : procedure + u' ' + parts.join(separator);
}

void Player::setVolume(int v)
{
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

Output::Output(QObject *outputPlayer)
{
    setObjectName(kOutput);
    if (!outputPlayer) {
        player = new Player;
        outputPlayer = player;
    }
    if (auto *widget = qobject_cast<QWidget *>(outputPlayer))
        widget->setParent(this);
    else
        outputPlayer->setParent(this);
    outputPlayer->setObjectName(QStringLiteral("Pexor1"));
    m_outputPlayer = outputPlayer;
    const auto child = [this](QWidget *widget, const char *name) {
        widget->setParent(this);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    for (const char *name : { "picCricketScore", "picPollswf" })
        child(new QWidget, name)->resize(20, 10);
    // A picture box, as the logo window loads the watermark's file into it.
    child(new QLabel, "picWaterMark")->resize(20, 10);
    for (const char *name : { "shockcricketscore", "shockPoll" })
        child(new Movie, name);
    child(new QWidget, "picDirectCricketScore")->resize(720, 57);
    child(new Movie, "shockDirectScores");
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
    connect(timer("tmrInfoLineFade", 5), &QTimer::timeout, this, &Output::lineFadeStep);
    // Running, as after LoadScala, so a stop has something to stop.
    tmrRefreshScala = timer("tmrRefreshScala", 60000);
    tmrRefreshScala->start();
    picbanner = new QLabel(this);
    picbanner->setObjectName(QStringLiteral("picbanner"));
    shockSWFBanner = new platform::ShockwaveFlash(picbanner);
    shockSWFBanner->setObjectName(QStringLiteral("shockSWFBanner"));
    PicShockwaveTimeBox = child(new QWidget, "PicShockwaveTimeBox");
    picWeatherBox = child(new QWidget, "picWeatherBox");
    picFLCContainer = child(new QWidget, "picFLCContainer");
    for (int i = 0; i < 4; ++i) {
        const QString line = QStringLiteral("picInfoLine(%1)").arg(i);
        picInfoLine[size_t(i)] = child(new QWidget, qPrintable(line));
        picInfoLine[size_t(i)]->hide();
        shockLogo[size_t(i)] = new platform::ShockwaveFlash(this);
        shockLogo[size_t(i)]->setObjectName(QStringLiteral("shockLogo(%1)").arg(i));
    }
    picFLCContainer->hide();
    picWeatherBox->hide();
    // The breaking-news and Now-text boxes, sized so their sizes show in what is laid.
    child(new QWidget, "picBN")->hide();
    child(new QWidget, "PicMovieName")->resize(300, 40);
    move(123, 45);
}

Output::~Output()
{
    if (m_bannerHandle)
        platform::handles::releaseBitmap(m_bannerHandle);
}

void Output::ShowInfoLine(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    QWidget *line = picInfoLine[size_t(Index)];
    line->show();
    line->move(width(), line->y());
}

void Output::FadeOutInfoLine(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    const int text = layerIndex(uint8_t(OverlayLayerTable::LayerInfoLine1 + Index));
    const int bar = layerIndex(uint8_t(OverlayLayerTable::LayerInfoBar1 + Index));
    const SettingsStore &s = store();
    const uint8_t trans[]
        = { s.InfoLine1Trans, s.InfoLine2Trans, s.InfoLine3Trans, s.InfoLine4Trans };
    QList<std::pair<int, int>> &fade = m_fadeOuts[size_t(Index)];
    fade.clear();
    for (int alpha = 255; alpha >= 5; alpha -= 10)
        fade.append({ text, alpha });
    for (int alpha = trans[Index]; alpha >= 0; alpha -= 10)
        fade.append({ bar, alpha });
    fade.append({ text, 0 });
    fade.append({ bar, 0 });
    QTimer *steps = timer("tmrInfoLineFade");
    if (!steps->isActive()) {
        lineFadeStep();
        steps->start();
    }
}

void Output::StopInfoLineFade(int Index)
{
    if (Index >= 0 && Index <= 3)
        m_fadeOuts[size_t(Index)].clear();
}

void Output::lineFadeStep()
{
    bool more = false;
    for (QList<std::pair<int, int>> &fade : m_fadeOuts) {
        if (fade.isEmpty())
            continue;
        const auto [layer, alpha] = fade.takeFirst();
        output_link::callOutputPlayer("SetOverlayAlpha", { layer, alpha });
        more = more || !fade.isEmpty();
    }
    if (!more)
        timer("tmrInfoLineFade")->stop();
}

void Output::SetLogoText(int Index, const QString &text)
{
    if (Index >= 0 && Index <= 3)
        shockLogo[size_t(Index)]->SetVariable(QStringLiteral("txtline1"), text);
}

void Output::SendDirectScores(const QStringList &Values, int Restart)
{
    auto *bar = findChild<Movie *>(QStringLiteral("shockDirectScores"));
    if (Restart == 1)
        bar->GotoFrame(1);
    for (qsizetype i = 0; i + 1 < Values.size(); i += 2)
        bar->SetVariable(Values[i], Values[i + 1]);
    if (Restart == 1)
        bar->Play();
}

void Output::ShowDirectScores(int Show)
{
    const int layer = layerIndex(OverlayLayerTable::LayerScores);
    if (Show != 1) {
        timer("tmrDCricket")->stop();
        output_link::callOutputPlayer("SetOverlayAlpha", { layer, 0 });
        return;
    }
    findChild<Movie *>(QStringLiteral("shockDirectScores"))->Play();
    timer("tmrCricketScoreswf")->stop();
    const SettingsStore &s = store();
    laySnapshot(control("picDirectCricketScore"), layer, s.SCORELEFT, s.SCORETOP, 65280, 255);
    timer("tmrDCricket")->start();
}

void Output::HideDirectScores(int Hide)
{
    output_link::callOutputPlayer(
        "SetOverlayAlpha", { layerIndex(OverlayLayerTable::LayerScores), Hide == 1 ? 0 : 255 });
}

void Output::ShowCricketScores(int Show)
{
    const int layer = layerIndex(OverlayLayerTable::LayerScores);
    if (Show == 0) {
        output_link::callOutputPlayer("SetOverlayAlpha", { layer, 0 });
        timer("tmrCricketScoreswf")->stop();
    } else if (Show == 1) {
        findChild<Movie *>(QStringLiteral("shockcricketscore"))->Play();
        const SettingsStore &s = store();
        laySnapshot(control("picCricketScore"), layer, s.SCORELEFT, s.SCORETOP, 65280, 255);
        timer("tmrDCricket")->stop();
        timer("tmrCricketScoreswf")->start();
    }
}

void Output::ShowPollBox(const QString &Question, const QString &YesLine, const QString &NoLine)
{
    auto *poll = findChild<Movie *>(QStringLiteral("shockPoll"));
    const std::pair<const char *, QString> lines[]
        = { { "txtLine1", Question }, { "txtLine2", YesLine }, { "txtLine3", NoLine },
              { "txtLine4", NoLine }, { "txtLine5", NoLine } };
    for (const auto &[name, text] : lines)
        poll->SetVariable(QString::fromLatin1(name), text);
    tmrPOLL_Timer();
    timer("tmrPOLL")->start();
    poll->GotoFrame(1);
    poll->Play();
    poll->setGeometry(0, 0, 200, 150);
    QWidget &box = control("picPollswf");
    box.resize(200, 150);
    const SettingsStore &s = store();
    laySnapshot(box, layerIndex(OverlayLayerTable::LayerPoll), s.PollBoxleft, s.PollBoxTop,
        -1, 255);
    timer("tmrPollswf")->start();
}

void Output::HidePollBox()
{
    timer("tmrPOLL")->stop();
    timer("tmrPollswf")->stop();
    output_link::callOutputPlayer(
        "SetOverlayAlpha", { layerIndex(OverlayLayerTable::LayerPoll), 0 });
}

void Output::RefreshWaterMark()
{
    if (PLAYINGSPOTADSCURRENTLY == 0 || store().LogoHide5ForBreaks != 1)
        PlaceWatermark();
}

void Output::SetLogoAlpha(int Index, int Alpha)
{
    if (Index >= 0 && Index <= 3)
        output_link::callOutputPlayer("SetOverlayAlpha",
            { layerIndex(uint8_t(OverlayLayerTable::LayerLogo1 + Index)), Alpha });
}

void Output::StopScalaWatch()
{
    tmrRefreshScala->stop();
}

void Output::StartBannerCycle()
{
    timer("tmrBannerAds")->start();
}

void Output::HideTimeBoxPicture()
{
    PicShockwaveTimeBox->hide();
}

void Output::HideBreakingNewsLayers()
{
    if (!BreakingNewsShowing)
        return;
    output_link::callOutputPlayer(
        "SetOverlayAlpha", { layerIndex(OverlayLayerTable::LayerBreakingNews), 0 });
    output_link::setTextOverlay(layerIndex(OverlayLayerTable::LayerBreakingNewsText), QString(), 0,
        0, QString(), 0, 0, 0, 0, 0, 0, 0);
}

void Output::ShowBackInPicture(const QString &Pattern)
{
    const SettingsStore &s = store();
    const int picture = layerIndex(OverlayLayerTable::LayerMovieNamePicture);
    output_link::callOutputPlayer("SetImageSequenceOverlay", { picture, QString(), 0, 0, 0, 0, 0 });
    output_link::callOutputPlayer(
        "SetImageSequenceOverlay", { picture, Pattern, s.BackinBGLeft, s.BackinBGTop, 0, 255, 1 });
}

void Output::ShowBackInCountdown(const QString &Text)
{
    const SettingsStore &s = store();
    output_link::setTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), Text,
        s.BackinMarginLeft + s.BackinBGLeft, s.BackinMarginTop + s.BackinBGTop, s.NowNextFont,
        s.NowTextSize, 1, s.NowTextItalics, 16777215, -1, 0, 0);
    output_link::callOutputPlayer(
        "SetOverlayAlpha", { layerIndex(OverlayLayerTable::LayerMovieNamePicture), 255 });
}

void Output::EndBackIn()
{
    const SettingsStore &s = store();
    output_link::setTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), QString(),
        s.NowNextMarginLeft + s.NowBGLeft, s.NowNextMarginTop + s.NowBGTop, s.NowNextFont,
        s.NowTextSize, 1, s.NowTextItalics, 16777215, -1, 0, 0);
    output_link::callOutputPlayer("SetImageSequenceOverlay",
        { layerIndex(OverlayLayerTable::LayerMovieNamePicture), QString(), 0, 0, 0, 0, 0 });
}

void Output::PlaceLogos(int RefWidth, int RefHeight)
{
    const SettingsStore &s = store();
    const std::pair<int, int> places[] = { { s.LogoLeft1, s.LogoTop1 }, { s.LogoLeft2, s.LogoTop2 },
        { s.LogoLeft3, s.LogoTop3 }, { s.LogoLeft4, s.LogoTop4 } };
    for (int k = 0; k < 4; ++k)
        output_link::callOutputPlayer("MoveOverlay",
            { layerIndex(uint8_t(OverlayLayerTable::LayerLogo1 + k)), places[k].first,
                places[k].second, -1, -1, RefWidth, RefHeight });
}

void Output::PlaceTimeBox()
{
    const SettingsStore &s = store();
    if (s.ShowTimeBox == 1)
        laySnapshot(*PicShockwaveTimeBox, layerIndex(OverlayLayerTable::LayerTimeBox), s.CLOCKLEFT,
            s.CLOCKTOP, 0, 255);
}

void Output::PlaceScores(int RefWidth, int RefHeight)
{
    const SettingsStore &s = store();
    const QWidget *box = findChild<QWidget *>(QStringLiteral("picCricketScore"));
    output_link::callOutputPlayer("MoveOverlay",
        { layerIndex(OverlayLayerTable::LayerScores), int(s.SCORELEFT), int(s.SCORETOP),
            box->width(), box->height(), RefWidth, RefHeight });
}

void Output::PlaceWeatherBox()
{
    if (picWeatherBox->isHidden())
        return;
    const SettingsStore &s = store();
    const int layer = layerIndex(OverlayLayerTable::LayerWeather);
    laySnapshot(*picWeatherBox, layer, s.WEATHERLEFT, s.WEATHERTOP, -1, s.WeatherAlpha);
    output_link::callOutputPlayer("UpdateBitmapOverlayFromWindow",
        { layer, int(platform::handles::windowHandle(picWeatherBox)) });
}

void Output::PlaceWatermark()
{
    const SettingsStore &s = store();
    auto *box = findChild<QLabel *>(QStringLiteral("picWaterMark"));
    if (s.ShowLogo5 == 1 && !box->pixmap().isNull())
        laySnapshot(*box, layerIndex(OverlayLayerTable::LayerWatermark), s.LogoLeft5,
            s.LogoTop5, s.SEETHRUCOLOR5 != 0 ? 16777215 : 0, s.WMARKTRANS);
}

void Output::PlacePIP(int RefWidth, int RefHeight)
{
    const SettingsStore &s = store();
    if (PIPIsRrunning == 1)
        output_link::callOutputPlayer("MoveOverlay",
            { layerIndex(OverlayLayerTable::LayerPIP), s.WLIVELEFT, s.WLIVETOP, s.WLIVEWIDTH,
                s.WLIVEHEIGHT, RefWidth, RefHeight });
}

void Output::PlayVideoOverLive(const QString &File)
{
    const SettingsStore &s = store();
    const int layer = layerIndex(OverlayLayerTable::LayerVideoOverLive);
    output_link::callOutputPlayer("SetVideoOverlay", { layer, File, 0, 0, -1, 255, 0 });
    const int width = int(s.FrameWidth);
    const int height = int(s.FrameHeight);
    output_link::callOutputPlayer("MoveOverlay", { layer, 0, 0, width, height, width, height });
}

void Output::EndVideoOverLive(int Restore)
{
    const SettingsStore &s = store();
    const int layer = layerIndex(OverlayLayerTable::LayerVideoOverLive);
    output_link::callOutputPlayer("SetVideoOverlay", { layer, QString(), 0, 0, 0, 0, 0 });
    if (Restore != 0)
        output_link::callOutputPlayer(
            "MoveOverlay", { layer, 0, 0, int(s.FrameWidth), int(s.FrameHeight), 0, 0 });
    output_link::callOutputPlayer("SetOverlayAlpha", { layer, 0 });
}

void Output::LayLiveMontagePicture(const QImage &Picture)
{
    layPicture(layerIndex(OverlayLayerTable::LayerLive1Montage), Picture);
}

void Output::PlayLiveMontageVideo(const QString &File)
{
    output_link::callOutputPlayer("SetVideoOverlay",
        { layerIndex(OverlayLayerTable::LayerLive1Montage), File, 0, 0, -1, 255, 0 });
}

void Output::LayLiveBackgroundPicture(const QImage &Picture)
{
    const int layer = layerIndex(OverlayLayerTable::LayerLive1Background);
    output_link::callOutputPlayer("SetVideoOverlay", { layer, QString(), 0, 0, -1, 255, 0 });
    layPicture(layer, Picture);
}

void Output::PlayLiveBackgroundVideo(const QString &File)
{
    output_link::callOutputPlayer("SetVideoOverlay",
        { layerIndex(OverlayLayerTable::LayerLive1Background), File, 0, 0, -1, 255, 0 });
}

void Output::KeyLiveInput1(int Colour, int Tolerance)
{
    output_link::callOutputPlayer(
        "SetChromaKey", { layerIndex(OverlayLayerTable::LayerLive1), Colour, Tolerance });
}

void Output::HideLiveLayers()
{
    for (int entry = OverlayLayerTable::LayerLive1Montage; entry <= 10; ++entry)
        output_link::callOutputPlayer("SetOverlayAlpha", { layerIndex(uint8_t(entry)), 0 });
}

void Output::LayItemChromaPicture(const QImage &Picture)
{
    layPicture(layerIndex(OverlayLayerTable::LayerComingUpList), Picture);
}

void Output::PlayCricketReplay(const QString &Pictures)
{
    output_link::callOutputPlayer("SetImageSequenceOverlay",
        { layerIndex(OverlayLayerTable::LayerCricketReplay), Pictures, 0, 0, -1, 255, 0 });
}

void Output::PlaceFromLayout(int Step, int RefWidth, int RefHeight)
{
    using namespace OverlayLayerTable;
    const SettingsStore &s = store();
    switch (Step) {
    case 1:
        PlaceWeatherBox();
        break;
    case 2:
        if (s.ScrollEngine == QLatin1String("SCALA")) {
            PlaceScalaWindow(int(platform::roundHalfEven(s.SignageLeftPixels * 15)),
                settings_loader::wholeSetting(
                    s.SCALATOP, &SettingsValues::SCALATOP, [](double top) { return top * 15; }));
            if (QWidget *console = platform::windows::find(QStringLiteral("frmMovieData"))) {
                console->findChild<QWidget *>(QStringLiteral("PictureCover"))->hide();
                console->findChild<QWidget *>(QStringLiteral("cmdExit"))->setEnabled(true);
            }
        }
        break;
    case 3:
        PlaceWatermark();
        break;
    case 4:
        PlaceLogos(RefWidth, RefHeight);
        break;
    case 5:
        PlaceTimeBox();
        break;
    case 6: {
        const QSize text = findChild<QWidget *>(QStringLiteral("PicMovieName"))->size();
        output_link::callOutputPlayer("MoveOverlay",
            { layerIndex(LayerMovieNamePicture), int(s.NowBGLeft), int(s.NowBGTop), 365, 67,
                RefWidth, RefHeight });
        output_link::callOutputPlayer("MoveOverlay",
            { layerIndex(LayerNowNextText), s.NowBGLeft + s.NowNextMarginLeft,
                s.NowBGTop + s.NowNextMarginTop, text.width(), text.height(), RefWidth,
                RefHeight });
        break;
    }
    case 8:
        PlaceScores(RefWidth, RefHeight);
        break;
    case 9:
        PlaceBreakingNews(RefWidth, RefHeight);
        break;
    default:
        break;
    }
}

void Output::ShowWaterMarkFile(const QString &file)
{
    auto *box = findChild<QLabel *>(QStringLiteral("picWaterMark"));
    box->setPixmap(QPixmap::fromImage(QImage(platform::paths::toNative(file))));
    box->resize(box->pixmap().size());
    ShowWaterMark();
}

void Output::PlaceFLCStrip()
{
    picFLCContainer->move(picFLCContainer->x(), int(store().SCROLLTOP));
}

void Output::PlaceFLCPlayer()
{
    if (auto *flc = findChild<QWidget *>(QStringLiteral("MasFLCPlayer1")))
        flc->move(flc->x(), store().FLCOffSet - int(store().OutHeight));
}

void Output::PlaceBreakingNews(int RefWidth, int RefHeight)
{
    using namespace OverlayLayerTable;
    const SettingsStore &s = store();
    auto *box = findChild<QWidget *>(QStringLiteral("picBN"));
    box->move(s.BNEWSLEFT, s.BNEWSTOP);
    if (!BreakingNewsShowing)
        return;
    if (s.BreakingNewsFileType != QLatin1String("PNG")) {
        laySnapshot(*box, layerIndex(LayerBreakingNews), s.BNEWSLEFT, s.BNEWSTOP, -1, 255);
        return;
    }
    output_link::callOutputPlayer("MoveOverlay",
        { layerIndex(LayerBreakingNews), int(s.BNEWSLEFT), int(s.BNEWSTOP), -1, -1, RefWidth,
            RefHeight });
    output_link::setTextOverlay(layerIndex(LayerBreakingNewsText), s.BreakingNewsLines[0],
        s.BNEWSLEFT + s.BNTextMarginLeft, s.BNEWSTOP + s.BNTextMarginTop, s.BNFont, s.BNSize, 1, 1,
        16777215, -1, 0, 0);
}

void Output::StopBannerRefresh()
{
    tmrSWFVA->stop();
}

void Output::LoadVerticalBanner(const QString &path)
{
    const SettingsStore &s = store();
    shockSWFBanner->setWMode(QStringLiteral("transparent"));
    if (m_bannerHandle)
        platform::handles::releaseBitmap(m_bannerHandle);
    m_bannerHandle = 0;
    if (path.right(3).toUpper() != QLatin1String("SWF")) {
        const QImage picture(platform::paths::toNative(path));
        if (!picture.isNull())
            m_bannerHandle = platform::handles::addBitmap(picture);
        picbanner->setPixmap(QPixmap::fromImage(picture));
        shockSWFBanner->hide();
    } else {
        shockSWFBanner->setMovie(path);
        shockSWFBanner->GotoFrame(1);
        shockSWFBanner->show();
        picbanner->clear();
        shockSWFBanner->Play();
    }
    shockSWFBanner->setGeometry(0, 0, int(s.FrameWidth), int(s.FrameHeight));
    picbanner->resize(s.OutWidth, s.OutHeight);
}

void Output::LayVerticalBanner(int Alpha)
{
    output_link::callOutputPlayer("SetBitmapOverlay",
        { layerIndex(OverlayLayerTable::LayerBanner), int(m_bannerHandle), 0, 0, 0, Alpha, 0, 0 });
}

void Output::HideVerticalBanner()
{
    output_link::callOutputPlayer(
        "SetOverlayAlpha", { layerIndex(OverlayLayerTable::LayerBanner), 0 });
}

void Output::KeyVerticalBanner()
{
    const int banner = layerIndex(OverlayLayerTable::LayerBanner);
    output_link::callOutputPlayer("SetChromaKey", { banner, 255, 1 });
    output_link::callOutputPlayer("UpdateBitmapOverlayFromWindow",
        { banner, int(platform::handles::windowHandle(picbanner)) });
    tmrSWFVA->start();
}

QTimer *Output::timer(const char *name) const
{
    return findChild<QTimer *>(QString::fromLatin1(name));
}

QWidget &Output::control(const char *name) const
{
    auto *found = findChild<QWidget *>(QString::fromLatin1(name));
    // A name the fake never made is a fault of the test itself: it must not pass as nothing laid.
    if (!found)
        qFatal("the output fake has no control %s", name);
    return *found;
}

bool Output::picWeatherBox_Visible() const
{
    return picWeatherBox->isVisibleTo(this);
}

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
void Output::showMagicBarsNow()
{
    magicBarsShowing = 1;
    record(QStringLiteral("showMagicBarsNow"));
}
void Output::HideMagicBars()
{
    magicBarsShowing = 0;
    record(QStringLiteral("HideMagicBars"));
}
int Output::MagicBarsAreShowing()
{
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
    record(QStringLiteral("DeleteTopVideo"));
    return topVideoDeleted;
}
void Output::KeyForWeatherPressed()
{
    record(QStringLiteral("KeyForWeatherPressed"));
    picWeatherBox->setVisible(!picWeatherBox->isVisibleTo(this));
}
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
    return qobject_cast<Output *>(platform::windows::find(kOutput));
}

Registration::Registration(std::function<QObject *()> makePlayer)
{
    platform::windows::registerWindow(
        kOutput, [makePlayer] { return new Output(makePlayer ? makePlayer() : nullptr); });
}

Registration::~Registration()
{
    platform::windows::unload(kOutput);
    platform::windows::registerWindow(kOutput, [] { return nullptr; });
}

Output *Registration::load()
{
    return qobject_cast<Output *>(platform::windows::load(kOutput));
}

} // namespace output_fake
