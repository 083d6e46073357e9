// The output window's graphics that the working window's overlay switches call: forwarded to
// the on-air graphics, with the movies, pictures and timers the console drives by name.
#include "playout/frmPlay.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/handles.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "player/Pexor.h"
#include "playout/output_stand_ins.h"
#include "playout/poll_result.h"
#include "playout/score_bar_movie.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

void frmPlay::buildConsoleGraphics()
{
    const auto hidden = [this](QWidget *widget, const char *name) {
        widget->setParent(this);
        widget->hide();
        return named(widget, QString::fromLatin1(name));
    };
    picWaterMark = hidden(new QLabel, "picWaterMark");
    picCricketScore = hidden(new QLabel, "picCricketScore");
    picPollswf = hidden(new QLabel, "picPollswf");
    picBN = m_graphics->breakingNewsBox();
    picWeatherBox = hidden(new QLabel, "picWeatherBox");
    PicMovieName = hidden(new QLabel, "PicMovieName");
    m_graphics->weatherBox = picWeatherBox;
    for (int i = 0; i < 4; ++i) {
        picInfoLine[size_t(i)] = m_graphics->infoLinePicture(i);
        shockLogo[size_t(i)] = named(
            new platform::ShockwaveFlash(this), QStringLiteral("shockLogo(%1)").arg(i));
        shockLogo[size_t(i)]->hide();
    }
    picFLCContainer = m_graphics->flcContainer();
    shockcricketscore
        = named(new platform::ShockwaveFlash(picCricketScore), QStringLiteral("shockcricketscore"));
    shockPoll = named(new platform::ShockwaveFlash(picPollswf), QStringLiteral("shockPoll"));
    picDirectCricketScore = hidden(new QLabel, "picDirectCricketScore");
    picDirectCricketScore->setStyleSheet(QStringLiteral("background-color: black"));
    shockDirectScores = named(
        new platform::ShockwaveFlash(picDirectCricketScore), QStringLiteral("shockDirectScores"));
    const auto timer = [this](const char *name, int interval) {
        auto *t = named(new QTimer(this), QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    // The window-copy refresh timers are the on-air graphics'; tmrDCricket copies the manual
    // score bar. The score request's and the poll's work comes with their graphics.
    tmrDCricket = m_graphics->refreshTimer(QStringLiteral("tmrDCricket"));
    m_graphics->setRefreshBox(QStringLiteral("tmrDCricket"), picDirectCricketScore);
    tmrWaterMarkFade = timer("tmrWaterMarkFade", 10);
    connect(tmrWaterMarkFade, &QTimer::timeout, this, &frmPlay::tmrWaterMarkFade_Timer);
    tmrCricketScoreswf = m_graphics->refreshTimer(QStringLiteral("tmrCricketScoreswf"));
    tmrPOLL = timer("tmrPOLL", 60000);
    tmrPollswf = m_graphics->refreshTimer(QStringLiteral("tmrPollswf"));
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->hide();
    m_poll = std::make_unique<PollResult>(
        Text1, [this](int yes, int no) { m_graphics->setPollCounts(yes, no); });
    // The banner cycle; off until a session switches it on.
    timer("tmrBannerAds", 1000);
}

void frmPlay::RefreshInfoLines()
{
    m_graphics->RefreshInfoLines();
}
void frmPlay::RTXSCROOOOLPART2()
{
    m_graphics->RTXSCROOOOLPART2();
}
void frmPlay::ShowComingBAR()
{
    m_graphics->ShowComingBAR();
}
void frmPlay::SetIniLogoNames()
{
    m_graphics->SetIniLogoNames();
}
void frmPlay::LoadNShowChannelLogoz1()
{
    m_graphics->LoadNShowChannelLogoz(1);
}
void frmPlay::LoadNShowChannelLogoz2()
{
    m_graphics->LoadNShowChannelLogoz(2);
}
void frmPlay::LoadNShowChannelLogoz3()
{
    m_graphics->LoadNShowChannelLogoz(3);
}
void frmPlay::LoadNShowChannelLogoz4()
{
    m_graphics->LoadNShowChannelLogoz(4);
}
void frmPlay::tmrPOLL_Timer()
{
    m_poll->tmrPOLL_Timer();
}

void frmPlay::sizeScorePanels()
{
    const SettingsStore &s = store();
    // 106.875 at 1920 wide, to the nearest pixel.
    const int height = s.Resolution == 1920 ? 107 : s.Resolution == 1280 ? 100 : 57;
    const double frameWidth = std::max(1.0, double(s.FrameWidth));
    const bool wide = s.Resolution == 1920;
    picDirectCricketScore->resize(int(std::lround(wide ? frameWidth * 0.7 : frameWidth)), height);
    const QSize movie(int(std::lround(wide ? frameWidth * 0.75 : frameWidth)), height);
    shockDirectScores->setGeometry(QRect(QPoint(0, 0), movie));
    static_cast<platform::ShockwaveFlash *>(shockDirectScores)
        ->setMovieData(score_bar::movie(movie), QStringLiteral("directscores.swf"));
}

namespace {

void layWaterMark(Pexor *player, QWidget *picWaterMark, int alpha)
{
    const auto *box = qobject_cast<QLabel *>(picWaterMark);
    const QImage picture = box ? box->pixmap().toImage() : QImage();
    if (picture.isNull())
        return;
    const SettingsStore &s = store();
    const uint32_t handle = platform::handles::addBitmap(picture);
    player->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerWatermark), int(handle),
        s.LogoLeft5, s.LogoTop5, s.SEETHRUCOLOR5 != 0 ? 16777215 : 0, alpha, 0, 0);
    platform::handles::releaseBitmap(handle);
}

} // namespace

void frmPlay::ShowWaterMark()
{
    const SettingsStore &s = store();
    if (s.ShowLogo5 == 0)
        return;
    tmrWaterMarkFade->stop();
    const QString file = s.DataFolder + QLatin1Char('\\') + s.LogoName5;
    if (!s.LogoName5.isEmpty() && platform::paths::isFile(file)) {
        if (auto *box = qobject_cast<QLabel *>(picWaterMark)) {
            box->setPixmap(QPixmap::fromImage(QImage(platform::paths::toNative(file))));
            // Grabs of the box (the console's logo refresh) take the picture's size.
            box->resize(box->pixmap().size());
        }
    }
    layWaterMark(Pexor1, picWaterMark, s.WMARKTRANS);
}

void frmPlay::HideWaterMark()
{
    m_waterMarkAlpha = store().WMARKTRANS;
    tmrWaterMarkFade->start();
}

void frmPlay::tmrWaterMarkFade_Timer()
{
    layWaterMark(Pexor1, picWaterMark, std::max(0, m_waterMarkAlpha));
    if (--m_waterMarkAlpha < 0)
        tmrWaterMarkFade->stop();
}
