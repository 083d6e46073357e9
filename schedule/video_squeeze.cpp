/*
 * Moves the output's video into a smaller rectangle and back, one timer tick at a time, with a
 * banner laid over the frame. Each squeeze or restore is a queue of phases (move, fade, finishing
 * calls); the tick handler runs the front phase until it reports done, then starts the next with a
 * fresh step count and start time. A request made while phases remain goes into a second queue and
 * is replayed once they end, so two animations never share that progress state. The button and the
 * scheduled calls both go through ContractVideo and ExpandVideo, and a restore proceeds only while
 * the store's VideoSqueezed is 1.
 */
#include "schedule/video_squeeze.h"

#include "core/dialogs.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "schedule/output_link.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

using output_link::callOutput;
using output_link::callOutputPlayer;
using output_link::outputValue;
using output_link::setOutputValue;

namespace {

const QString kCompress = QStringLiteral("Compress");
// A move is cut into 50 units. The offset is the distance per unit times u, which runs from 1 to
// 50, so the full distance is reached at u = 50.
constexpr double kUnits = 50;

int rounded(double v)
{
    return int(platform::roundHalfEven(v));
}

// The output window's values read as the output holds them (0 while it is not loaded).
int outputNumber(const char *name)
{
    return outputValue(name).toInt();
}

// The working window's procedures of the console's overlay switches.
void callWorkingWindow(QObject *window, const char *procedure)
{
    platform::windows::callOn(window, QLatin1String(procedure));
}

bool isSpotAdBreak()
{
    // The output's flag is -1 when set. While the output is not loaded it reads 0, which counts as
    // no break.
    return outputNumber("PLAYINGSPOTADSCURRENTLY") == -1;
}

// SetDestRect is called up to 122,501 times a squeeze: straight to the player when it is one.
void setDestRect(QObject *player, int x, int y, int w, int h)
{
    if (auto *pexor = qobject_cast<Pexor *>(player))
        pexor->SetDestRect(x, y, w, h);
    else if (player)
        callOutputPlayer("SetDestRect", { x, y, w, h });
}

} // namespace

VideoSqueeze::VideoSqueeze(frmMovieData &window)
    : w(window)
{
    fileVbanners = named(new FileListBox(&w), QStringLiteral("fileVbanners"));
    fileVbanners->hide();
    // On the console page of the output's graphics switches.
    QWidget *page = w.SSTab2->widget(2);
    cmdCompressVideo = namedButton(page, QStringLiteral("cmdCompressVideo"), kCompress);
    if (page->layout())
        page->layout()->addWidget(cmdCompressVideo);
    tmrTBVertAdsDur = named(new QTimer(&w), QStringLiteral("tmrTBVertAdsDur"));
    tmrTBVertAdsDur->setInterval(1000);
    tmrSqueezeStep = named(new QTimer(this), QStringLiteral("tmrSqueezeStep"));
    tmrSqueezeStep->setInterval(kStepMilliseconds);
    // The fade goes one alpha a tick, so its length follows the tick rate; the moves use elapsed
    // time and catch up after a late tick.
    tmrSqueezeStep->setTimerType(Qt::PreciseTimer);
    // Shared with the lambda, which keeps it alive after the constructor returns. Only differences
    // between readings are used.
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    clock = [steady] { return steady->elapsed(); };
    connect(cmdCompressVideo, &QPushButton::clicked, this, &VideoSqueeze::cmdCompressVideo_Click);
    connect(tmrTBVertAdsDur, &QTimer::timeout, this, &VideoSqueeze::tmrTBVertAdsDur_Timer);
    connect(tmrSqueezeStep, &QTimer::timeout, this, &VideoSqueeze::tmrSqueezeStep_Timer);
}

void VideoSqueeze::Form_Load()
{
    const SettingsStore &s = store();
    if (s.SonvelEdition == 1)
        return;
    fileVbanners->Path = platform::paths::join(s.DataFolder, QStringLiteral("verticalads"));
    fileVbanners->Pattern = QStringLiteral("*.bmp;*.jpg;*.swf");
    fileVbanners->Refresh();
}

bool VideoSqueeze::blocked()
{
    const SettingsStore &s = store();
    // A filler blocks only while RunVertForFillers is 0; the other two conditions block regardless
    // of that setting.
    return s.FirstItemStarted == 1 || isSpotAdBreak()
        || (outputNumber("PLAYINGFILLER") == -1 && s.RunVertForFillers == 0);
}

bool VideoSqueeze::bannersEmpty()
{
    return fileVbanners->count() == 0;
}

void VideoSqueeze::enqueue(std::function<void()> operation)
{
    m_waiting.push_back(std::move(operation));
}

bool VideoSqueeze::ContractVideo()
{
    if (animating()) {
        // The replay calls the whole method again, so the guards and the choice of banner are
        // decided when it runs, not when it was asked.
        enqueue([this] { ContractVideo(); });
        return false;
    }
    SettingsStore &s = store();
    fileVbanners->Refresh();
    if (blocked() || bannersEmpty())
        return false;
    callOutput("StopBannerRefresh");
    callOutput("HideTimeBoxPicture");
    // Successive squeezes rotate through the files: with three of them the index goes 0, 1, 2 and
    // back to 0. The test also covers a list that the refresh made shorter.
    if (BannerIndex >= fileVbanners->count())
        BannerIndex = 0;
    CurrentBanner = fileVbanners->fileName(BannerIndex);
    ++BannerIndex;

    const QString kind = CurrentBanner.right(3).toUpper();
    const QString path = s.DataFolder + QStringLiteral("\\verticalads\\") + CurrentBanner;
    callOutput("LoadVerticalBanner", { path });

    callOutput("HideInfoLinesOnly");
    callOutput("HideScrollsOnly");
    callOutput("HideBreakingNewsLayers");
    callOutput("HideMovieNameContinuous");
    if (outputValue("picWeatherBox_Visible").toBool()) {
        callOutput("KeyForWeatherPressed");
        // Remembers that the squeeze itself pressed the weather key, so afterRestore presses it
        // again only in that case.
        setOutputValue("OverlaysHiddenForAd", true);
    }

    std::deque<Phase> phases { moveVideo(true) };
    if (kind == QLatin1String("BMP") || kind == QLatin1String("JPG"))
        phases.push_back(fade(true));
    // Last in the queue, so keying waits until the video is in place and a bitmap banner has faded
    // in.
    phases.push_back([this, kind] {
        afterSqueeze(kind);
        return true;
    });
    startPhases(std::move(phases));
    return true;
}

void VideoSqueeze::afterSqueeze(const QString &kind)
{
    // SWF banners get no fade phase, so this lays them at full alpha at once; BMP and JPG arrive
    // here at 250 from the fade.
    if (kind == QLatin1String("SWF"))
        callOutput("LayVerticalBanner", { 255 });
    if (kind == QLatin1String("SWF") || kind == QLatin1String("BMP")
        || kind == QLatin1String("JPG"))
        callOutput("KeyVerticalBanner");
    // Set while the squeeze still counts as animating, so an ExpandVideo queued during the
    // movement finds 1 when it is replayed.
    store().VideoSqueezed = 1;
    callOutput("HideChannelLogozForAds");
    callOutput("HideTimeBoxNow");
}

void VideoSqueeze::ExpandVideo()
{
    if (animating()) {
        enqueue([this] { ExpandVideo(); });
        return;
    }
    // Only a squeezed video moves back: the rectangle would otherwise be stale.
    if (store().VideoSqueezed != 1)
        return;
    if (blocked() || bannersEmpty())
        return;
    // The reverse order of the squeeze: the banner is faded out and hidden before the video grows
    // back.
    startPhases({ fade(false), moveVideo(false), [this] {
                     afterRestore();
                     return true;
                 } });
}

void VideoSqueeze::afterRestore()
{
    SettingsStore &s = store();
    if (outputValue("OverlaysHiddenForAd").toBool()) {
        setOutputValue("OverlaysHiddenForAd", false);
        callOutput("KeyForWeatherPressed");
    }
    callOutput("StopBannerRefresh");
    s.VideoSqueezed = 0;
    // Lines the operator left running count as stopped first, so the button's click starts them.
    if (!isSpotAdBreak() && w.InfoLinesStopped == 0) {
        setOutputValue("InfoLinesRunning", false);
        callWorkingWindow(&w, "cmdStartStopInfoLines_Click");
    }
    // ExpandVideo refuses to start in a spot ad break, so this catches a break that began while
    // the restore was moving. Scrolls, logos and the time box then stay as they are.
    if (!isSpotAdBreak()) {
        callOutput("ShowScrollsOnly");
        callOutput("EnableLogos");
    }
    if (!isSpotAdBreak())
        callOutput("ShowTimeBoxNow");
    callOutput("ShowMovieNameContinuous");
    if (outputValue("BreakingNewsShowing").toBool())
        callOutput("ShowBreakingNews", { 1 });
}

void VideoSqueeze::cmdCompressVideo_Click()
{
    if (isSpotAdBreak()) {
        ShowMsg(QStringLiteral("Cannot Compress Video when a \r\nFull Screen Ad is Playing...."));
        return;
    }
    // The caption is the button's only state: "Compress" means the next click squeezes, anything
    // else means it restores. The spot ad check above returns before the caption changes.
    if (cmdCompressVideo->text() != kCompress) {
        cmdCompressVideo->setText(kCompress);
        ExpandVideo();
    } else {
        cmdCompressVideo->setText(QStringLiteral("Expand"));
        ContractVideo();
    }
}

void VideoSqueeze::ContractVideoScheduled(const QString &fname, int16_t Durn)
{
    if (animating()) {
        // Queued here with its duration, before ContractVideo could queue itself, so the countdown
        // starts together with the delayed squeeze.
        enqueue([this, fname, Durn] { ContractVideoScheduled(fname, Durn); });
        return;
    }
    if (store().FirstItemStarted == 1)
        return;
    if (outputNumber("PLAYINGFILLER") != -1 || store().RunVertForFillers != 0) {
        if (!ContractVideo())
            return;
        store().VideoSqueezed = 1;
        VertAdElapsed = 0;
        VertAdDuration = Durn;
        tmrTBVertAdsDur->start();
    }
}

void VideoSqueeze::tmrTBVertAdsDur_Timer()
{
    // Counted before the test: a duration of 10 asks for the restore on the tenth tick, and 0
    // still lasts one tick.
    ++VertAdElapsed;
    if (VertAdElapsed >= VertAdDuration) {
        tmrTBVertAdsDur->stop();
        ExpandVideoScheduled();
    }
}

void VideoSqueeze::ExpandVideoScheduled()
{
    if (animating()) {
        enqueue([this] { ExpandVideoScheduled(); });
        return;
    }
    if (store().FirstItemStarted == 1)
        return;
    ExpandVideo();
}

VideoSqueeze::Phase VideoSqueeze::moveVideo(bool squeeze)
{
    return [this, squeeze] {
        const SettingsStore &s = store();
        const bool hd = s.KeldraEdition == 1 || s.QuillorProEdition == 1;
        const double increment = squeeze && !hd ? 0.0004 : 0.5;
        // u = 1 + k x increment, the last exactly 50.
        const int count = int(std::lround((kUnits - 1) / increment)) + 1;
        if (m_stepsDone == 0 && squeeze) {
            // Distance per unit for each edge, fixed at the first step and reused by the restore.
            // A frame 720 wide squeezed to 540 gives 3.6 a unit, so u = 50 takes off 180.
            SqueezeSteps = { s.VVLEFT / kUnits, s.VVTOP / kUnits,
                (s.FrameWidth - s.VVWIDTH) / kUnits, (s.FrameHeight - s.VVHEIGHT) / kUnits };
        }
        const int64_t elapsed = clock() - m_phaseStart;
        // Steps due by elapsed time: at 500 ms, 49 of 99. The lower bound forces at least one new
        // step a tick, so the move starts at zero elapsed and still ends if the clock stands
        // still; the upper bound stops it at count.
        const int due = std::clamp(
            int(elapsed * count / kAnimationMilliseconds), std::min(m_stepsDone + 1, count), count);
        QObject *player = output_link::outputPlayer();
        const Steps &d = SqueezeSteps;
        const Rect from = SqueezeRect;
        for (int k = m_stepsDone; k < due; ++k) {
            const double u = k == count - 1 ? kUnits : 1 + k * increment;
            if (squeeze) {
                const Rect r { rounded(u * d.left), rounded(u * d.top),
                    rounded(s.FrameWidth - u * d.width), rounded(s.FrameHeight - u * d.height) };
                setDestRect(player, r.X, r.Y, r.W, r.H);
                SqueezeRect = r;
            } else {
                // Measured from the squeezed rectangle, which the restore leaves unchanged, so
                // every tick computes from the same start. At u = 50 the left offset, for example,
                // is back to about 0.
                setDestRect(player, rounded(from.X - u * d.left), rounded(from.Y - u * d.top),
                    rounded(from.W + u * d.width), rounded(from.H + u * d.height));
            }
        }
        m_stepsDone = due;
        return due >= count;
    };
}

VideoSqueeze::Phase VideoSqueeze::fade(bool in)
{
    // 26 alphas, one a tick; the fade out then hides the layer.
    return [this, in] {
        if (m_stepsDone == 26) {
            callOutput("HideVerticalBanner");
            return true;
        }
        // Fading in runs 0, 10, up to 250 and is done with the 26th call. Fading out runs 255,
        // 245, down to 5 and needs one more tick, which hides the layer.
        const int alpha = in ? m_stepsDone * 10 : 255 - m_stepsDone * 10;
        callOutput("LayVerticalBanner", { alpha });
        ++m_stepsDone;
        return in && m_stepsDone == 26;
    };
}

void VideoSqueeze::startPhases(std::deque<Phase> phases)
{
    m_phases = std::move(phases);
    m_stepsDone = 0;
    m_phaseStart = clock();
    // The first step goes at once, as the press or the schedule asked.
    tmrSqueezeStep_Timer();
    if (animating())
        tmrSqueezeStep->start();
}

void VideoSqueeze::tmrSqueezeStep_Timer()
{
    // A phase that ends lets the next one begin in the same tick.
    while (!m_phases.empty()) {
        // The phase stays at the front while it runs, so animating() holds during its calls and a
        // request made from within them is queued.
        if (!m_phases.front()())
            return;
        m_phases.pop_front();
        m_stepsDone = 0;
        m_phaseStart = clock();
    }
    // Stopped before the replay, because a replayed request may start this timer again for its own
    // animation.
    tmrSqueezeStep->stop();
    // What asked meanwhile runs now, in order; each may start an animation of its own.
    while (!m_waiting.empty() && !animating()) {
        auto next = std::move(m_waiting.front());
        // Removed before it is called, since the request can re-enter this method through
        // startPhases and work on the same queue.
        m_waiting.pop_front();
        next();
    }
}
