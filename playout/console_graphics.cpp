// The output window's graphics that the working window's overlay switches call: forwarded to
// the on-air graphics, with the movies, pictures and timers the console drives by name.
#include "playout/frmPlay.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "player/Pexor.h"
#include "playout/output_neighbours.h"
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
    picBN = m_graphics->breakingNewsBox();
    PicMovieName = hidden(new QLabel, "PicMovieName");
    for (int i = 0; i < 4; ++i) {
        picInfoLine[size_t(i)] = m_graphics->infoLinePicture(i);
    }
    picFLCContainer = m_graphics->flcContainer();
    const auto timer = [this](const char *name, int interval) {
        auto *t = named(new QTimer(this), QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    // The window-copy refresh timers are the on-air graphics'; tmrDCricket copies the manual
    // score bar.
    tmrDCricket = m_graphics->refreshTimer(QStringLiteral("tmrDCricket"));
    tmrCricketScoreswf = m_graphics->refreshTimer(QStringLiteral("tmrCricketScoreswf"));
    tmrPOLL = timer("tmrPOLL", 15000);
    connect(tmrPOLL, &QTimer::timeout, this, &frmPlay::tmrPOLL_Timer);
    tmrPollswf = m_graphics->refreshTimer(QStringLiteral("tmrPollswf"));
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->hide();
    m_poll = std::make_unique<PollResult>(
        Text1, [this](int yes, int no) { m_graphics->setPollCounts(yes, no); });
}

void frmPlay::tmrPOLL_Timer()
{
    m_poll->tmrPOLL_Timer();
}

void frmPlay::sizeScorePanels()
{
    if (!picDirectCricketScore || !shockDirectScores)
        return;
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
