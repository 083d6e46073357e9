// The output window's graphics that the working window's overlay switches call: forwarded to
// the on-air graphics, with the movies, pictures and timers the console drives by name.
#include "playout/frmPlay.h"

#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "playout/output_stand_ins.h"
#include "playout/poll_result.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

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
    picBN = hidden(new QLabel, "picBN");
    picWeatherBox = hidden(new QLabel, "picWeatherBox");
    PicMovieName = hidden(new QLabel, "PicMovieName");
    m_graphics->weatherBox = picWeatherBox;
    for (int i = 0; i < 4; ++i) {
        const QString line = QStringLiteral("picInfoLine(%1)").arg(i);
        picInfoLine[size_t(i)] = hidden(new QLabel, qPrintable(line));
        shockLogo[size_t(i)] = named(
            new platform::ShockwaveFlash(this), QStringLiteral("shockLogo(%1)").arg(i));
        shockLogo[size_t(i)]->hide();
    }
    picFLCContainer = hidden(new QWidget, "picFLCContainer");
    picFLCContainer->setGeometry(0, int(store().SCROLLTOP), int(800 * store().ScaleX), 250);
    shockcricketscore
        = named(new platform::ShockwaveFlash(picCricketScore), QStringLiteral("shockcricketscore"));
    shockPoll = named(new platform::ShockwaveFlash(picPollswf), QStringLiteral("shockPoll"));
    const auto timer = [this](const char *name, int interval) {
        auto *t = named(new QTimer(this), QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    // Their work (score and poll requests, the layers' refresh) comes with the on-air graphics.
    tmrDCricket = timer("tmrDCricket", 1000);
    tmrCricketScoreswf = timer("tmrCricketScoreswf", 100);
    tmrPOLL = timer("tmrPOLL", 60000);
    tmrPollswf = timer("tmrPollswf", 100);
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->hide();
    m_poll = std::make_unique<PollResult>(
        Text1, [this](int yes, int no) { m_graphics->setPollCounts(yes, no); });
    // The banner cycle and the signage player's watch; off until a session switches them on.
    timer("tmrBannerAds", 1000);
    timer("tmrRefreshScala", 100);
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
