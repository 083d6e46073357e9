/*
 * Decodes a picture file into frames held in memory and steps through them with a timer. A
 * successful load leaves the first frame current but does not start playing; start does that, and
 * each tick moves on, sets the timer again and emits frameEvent. Listeners then fetch the frame
 * with picture.
 */
#include "overlays/ani_gif.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

// Delays this short are what many GIFs carry for "as fast as possible"; shown as viewers know them.
constexpr int kShortestDelay = 20;
constexpr int kDefaultDelay = 100;

} // namespace

AniGif::AniGif(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AniGif::tick);
}

AniGif::Load AniGif::load(const QString &storedPath)
{
    // Clearing first means a failed load leaves no old picture behind and also ends any playing.
    clear();
    const QString native = platform::paths::toNative(storedPath);
    if (storedPath.isEmpty() || !QFileInfo(native).isFile())
        return Load::NotFound;
    QImageReader reader(native);
    QList<QImage> frames;
    QList<int> delays;
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        frames << frame.convertToFormat(QImage::Format_ARGB32);
        const int delay = reader.nextImageDelay();
        // A delay of 0 becomes 100 ms, 10 becomes 20, and 50 stays.
        delays << (delay <= 0 ? kDefaultDelay : std::max(delay, kShortestDelay));
        if (!reader.supportsAnimation())
            break;
    }
    if (frames.isEmpty())
        return Load::Unreadable;
    m_file = storedPath;
    m_frames = std::move(frames);
    m_delays = std::move(delays);
    m_current = 0;
    return Load::Ok;
}

void AniGif::clear()
{
    stop();
    m_file.clear();
    m_frames.clear();
    m_delays.clear();
    m_current = -1;
}

void AniGif::setBackColor(const QColor &colour)
{
    m_back = colour;
}

void AniGif::start()
{
    if (m_running || m_frames.isEmpty())
        return;
    m_running = true;
    // A still has nothing to advance to.
    if (m_frames.size() > 1)
        scheduleNext();
}

// The current frame is kept, so a later start goes on from it.
void AniGif::stop()
{
    m_running = false;
    m_timer.stop();
}

QImage AniGif::picture() const
{
    if (m_current < 0)
        return {};
    // Frames keep their transparency; the back colour is laid under them here, so a new colour
    // shows at the next call without reloading.
    const QImage &frame = m_frames.at(m_current);
    QImage laid(frame.size(), QImage::Format_ARGB32);
    laid.fill(m_back);
    QPainter painter(&laid);
    painter.drawImage(0, 0, frame);
    return laid;
}

void AniGif::tick()
{
    if (!m_running || m_frames.size() < 2)
        return;
    m_current = (m_current + 1) % int(m_frames.size());
    // The timer is set before the signal, so a listener that calls stop or clear cancels it. The
    // other way round, it would be started again after the stop.
    scheduleNext();
    emit frameEvent();
}

void AniGif::scheduleNext()
{
    m_timer.start(m_delays.at(m_current));
}
