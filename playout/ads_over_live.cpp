/*
 * Puts scheduled advertisements over a running live picture. Once a second the clock reads the
 * list, queues the files whose minute has just come and lays the first of them over the live as a
 * video layer; a one-shot timer starts it a second later. While it runs the clock stands still,
 * and the movie-over handler plays the rest of the queue on the main player. With the queue empty,
 * that handler restarts the clock and brings the live back.
 */
#include "core/dialogs.h"
#include "core/live_ad_record.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/value_rules.h"
#include "player/automation_error.h"
#include "playout/live_inputs.h"
#include "playout/playout.h"

#include <optional>

namespace {
constexpr int kAds4LiveMs = 1000;
constexpr int kJustAsecMs = 1000;

// The time of day a list row is due at: four digits "HHMM", anything else is never due.
std::optional<QTime> dueTime(const QString &field)
{
    const QString t = field.trimmed();
    if (t.size() != 4)
        return std::nullopt;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // Digits alone are not enough: "0930" gives 09:30, while "2460" passes the digit check but is
    // no valid time, so that row is never due.
    const QTime time(t.left(2).toInt(), t.mid(2).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Whether second 00 of the row's minute came after the previous check and by now.
bool dueBetween(const QTime &time, const QDateTime &previous, const QDateTime &now)
{
    // A time later than now is taken as yesterday's, which carries the check over midnight. With
    // checks at 23:59:59 and 00:00:00, row "0000" is due exactly now and counts, while row "2359"
    // becomes yesterday 23:59:00, which lies before the previous check.
    QDateTime due(now.date(), time);
    if (due > now)
        due = due.addDays(-1);
    return due > previous;
}

QString errorNumberText(const std::exception &e)
{
    // Only the low 16 bits are shown: a code of 0x800A0035 reads as 53. Other exceptions give
    // their text.
    if (const auto *automation = dynamic_cast<const pexorin::AutomationError *>(&e))
        return QString::number(automation->code() & 0xffff);
    return QString::fromUtf8(e.what());
}
} // namespace

AdsOverLive::AdsOverLive(Playout &playout, LiveSide &live)
    : p(playout)
    , m_live(live)
{
    tmrAds4Live.setInterval(kAds4LiveMs);
    tmrJustAsecBeforeIstartAds.setInterval(kJustAsecMs);
    tmrJustAsecBeforeIstartAds.setSingleShot(true);
    connect(&tmrAds4Live, &QTimer::timeout, this, &AdsOverLive::tmrAds4Live_Timer);
    connect(&tmrJustAsecBeforeIstartAds, &QTimer::timeout, this,
        &AdsOverLive::tmrJustAsecBeforeIstartAds_Timer);
}

void AdsOverLive::enableClock()
{
    // A clock already running keeps its last check, or rows due since then would be passed over. A
    // stopped one begins from now, so minutes that went by while it stood still are not made up.
    if (tmrAds4Live.isActive())
        return;
    m_lastCheck = platform::now();
    tmrAds4Live.start();
}

void AdsOverLive::tmrAds4Live_Timer()
{
    const QDateTime now = platform::now();
    const QDateTime previous = m_lastCheck.isValid() ? m_lastCheck : now;
    m_lastCheck = now;
    QList<LiveAdRecord> rows;
    int error = 0;
    if (!readLiveAdList(rows, &error)) {
        SessionLog::debugTrace(QStringLiteral("LiveAdList.ref could not be read (%1)").arg(error));
        return;
    }
    if (rows.isEmpty())
        return;
    for (const LiveAdRecord &row : rows) {
        const std::optional<QTime> time = dueTime(row.Time);
        if (time && dueBetween(*time, previous, now))
            lstAds4Live << row.File.trimmed();
    }
    // Called on ticks without a newly due row too, so an entry left behind by a failed one gets
    // its turn a second later.
    PlayTopLiveAd();
}

QString AdsOverLive::adFile(const QString &entry) const
{
    return store().AdPath + QLatin1Char('\\') + entry;
}

void AdsOverLive::adFailed(const QString &entry, const std::exception &e)
{
    SessionLog::debugTrace(
        QStringLiteral("Advertisement over live \"%1\" could not play: %2").arg(entry, e.what()));
    ShowMsg(QStringLiteral("Error when Playing Top Ad in Live PTAL ") + errorNumberText(e));
}

void AdsOverLive::PlayTopLiveAd()
{
    if (lstAds4Live.isEmpty())
        return;
    SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    p.ports.graphics->at(OnAirGraphics::AdOverLiveStart::LogoSlots);
    p.ports.overlays->HideCONTROLS();
    const QString entry = lstAds4Live.first();
    const int layer = layerIndex(OverlayLayerTable::LayerVideoOverLive);
    m_live.stopFade();
    try {
        player.SetVideoOverlay(layer, adFile(entry), 0, 0, -1, 255, 0);
        player.MoveOverlay(layer, 0, 0, platform::toI32(s.FrameWidth),
            platform::toI32(s.FrameHeight), platform::toI32(s.FrameWidth),
            platform::toI32(s.FrameHeight));
    } catch (const std::exception &e) {
        // The entry goes, the clock runs on, and the overlays come back as they were.
        lstAds4Live.removeFirst();
        adFailed(entry, e);
        p.ports.graphics->at(OnAirGraphics::AdOverLiveEnd::LogoSlots);
        p.ports.overlays->enableGapToShowControls();
        return;
    }
    // Reached only when both player calls went through, so a failure leaves these flags untouched
    // and the clock running.
    p.ports.working->setControlsHiddenDuringVideoPlayoutDuringLive(1);
    s.AdOverLivePlaying = 1;
    LiveListAdPlaying = 1;
    lstAds4Live.removeFirst();
    // Stopped so that no tick lays a second advertisement over this one; the movie-over handler
    // starts it again.
    tmrAds4Live.stop();
    tmrJustAsecBeforeIstartAds.start();
}

void AdsOverLive::tmrJustAsecBeforeIstartAds_Timer()
{
    tmrJustAsecBeforeIstartAds.stop();
    p.ports.Pexor1->Start();
    p.loop.pexorun2_MovieStarted();
}

// Ends one video over live. With B and C queued and B unreadable, B is reported and dropped, C is
// opened and started, and the method returns. The way back to the live is taken only when nothing
// is left to open, or when the video was not from the list; the clock is then left alone.
void AdsOverLive::pexorun2_MovieOver()
{
    SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    WorkingWindow &working = *p.ports.working;
    if (LiveListAdPlaying == 1) {
        // The next of the run replaces the programme picture; one that cannot open is dropped.
        while (!lstAds4Live.isEmpty()) {
            const QString entry = lstAds4Live.takeFirst();
            p.ports.graphics->at(OnAirGraphics::AdOverLiveStart::LogoSlots);
            p.ports.overlays->HideCONTROLS();
            try {
                player.OpenFile(adFile(entry), 0, 0, 0);
            } catch (const std::exception &e) {
                adFailed(entry, e);
                continue;
            }
            // The first of a run is a layer over the capture, but this one took the main player
            // itself, so the capture has to be opened again at the end.
            m_mainPlayerUsed = true;
            working.setControlsHiddenDuringVideoPlayoutDuringLive(1);
            s.AdOverLivePlaying = 1;
            LiveListAdPlaying = 1;
            player.Start();
            p.loop.pexorun2_MovieStarted();
            return;
        }
        LiveListAdPlaying = 0;
        enableClock();
    }
    s.AdOverLivePlaying = 0;
    working.endVideoOverLive();
    if (s.LiveIsOn == 1 && s.UseIPLive == 1) {
        StartLiveIPAfterAds();
    } else {
        StartLiveNormalAfterAds();
        // The main player holds the last advertisement's picture: the capture comes back.
        if (m_mainPlayerUsed && s.LiveIsOn == 1)
            m_live.reopenCapture();
    }
    m_mainPlayerUsed = false;
    if (working.ControlsHiddenDuringVideoPlayoutDuringLive() == 1) {
        p.ports.graphics->at(OnAirGraphics::AdOverLiveEnd::LogoSlots);
        p.ports.overlays->enableGapToShowControls();
    }
}

void AdsOverLive::StartLiveIPAfterAds()
{
    // A failure is only traced, so the caller still gets to bring the overlays back.
    try {
        m_live.openStream();
    } catch (const std::exception &e) {
        SessionLog::debugTrace(
            QStringLiteral("Live stream after advertisements: %1").arg(e.what()));
    }
}

void AdsOverLive::StartLiveNormalAfterAds()
{
    m_live.stopFade();
    // Once for the video over live and once for the picture-in-picture entry: one layer.
    try {
        for (uint8_t entry : { OverlayLayerTable::LayerVideoOverLive, OverlayLayerTable::LayerPIP })
            p.ports.Pexor1->SetVideoOverlay(layerIndex(entry), QString(), 0, 0, 0, 0, 0);
    } catch (const std::exception &e) {
        SessionLog::debugTrace(QStringLiteral("Video over live not removed: %1").arg(e.what()));
    }
}
