#include "player/image_sequence_source.h"

#include "player/compositor.h"
#include "player/output_format.h"

namespace pexorin {

ImageSequenceSource::ImageSequenceSource(Compositor &compositor, int32_t layer,
                                         const QString &pattern, int32_t frameRate,
                                         int32_t fileLimit, bool loop, PostMessageFn post,
                                         size_t cacheBudget)
    : m_compositor(compositor)
    , m_layer(layer)
    , m_slot(layer < 0 ? -1 : int(layer % Compositor::kSlots))
    , m_loop(loop)
    , m_post(std::move(post))
    , m_sequence(pattern, frameRate, fileLimit, cacheBudget)
{
    if (m_sequence.isValid())
        m_thread = std::thread([this] { thread(); });
}

ImageSequenceSource::~ImageSequenceSource()
{
    {
        std::lock_guard guard(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool ImageSequenceSource::installSlot(int32_t alpha)
{
    if (!m_sequence.isValid() || m_slot < 0)
        return false;
    // A sequence started again (a logo at each item's refresh, the breaking news at each pass)
    // shows its first picture from the start, not an empty layer until the thread's first frame.
    QImage picture = m_sequence.knownFirstFrame();
    if (picture.isNull()) {
        picture = QImage(m_sequence.width(), m_sequence.height(),
                         QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return false;
        picture.fill(0);
    }
    std::lock_guard guard(m_compositor.frameLock());
    BitmapSlot &slot = m_compositor.bitmapSlot(m_slot);
    slot.picture = picture;
    slot.Width = slot.DrawnWidth = picture.width();
    slot.Height = slot.DrawnHeight = picture.height();
    // Before any open the compositor draws at the default output size. Taken under the lock that
    // the frame's build takes, so a build in between cannot leave the layer at the old size.
    m_compositor.takeReferenceInForce(slot);
    slot.Alpha = uint8_t(alpha & 0xff);
    slot.TransparentColor = -2;
    slot.scrollOutPosted = false;
    m_pictureKey = slot.picture.cacheKey();
    return true;
}

bool ImageSequenceSource::madeFor(const QString &pattern, int32_t frameRate, bool loop) const
{
    return m_sequence.isValid() && loop == m_loop && float(frameRate) == m_sequence.frameRate()
        && pattern == m_sequence.pattern();
}

bool ImageSequenceSource::startPass()
{
    std::lock_guard guard(m_mutex);
    // Once it has ended the thread no longer touches the sequence.
    if (m_state != State::Ended || m_quit || !m_sequence.startAgain())
        return false;
    m_state = State::Stopped;
    m_anchorTime = 0;
    m_nextTime = 0;
    m_delivered = 0;
    return true;
}

void ImageSequenceSource::run()
{
    {
        std::lock_guard guard(m_mutex);
        switch (m_state) {
        case State::Stopped:
            // The time count goes on, but the first frame of a new run is due at once.
            m_anchor = Clock::now();
            m_anchorTime = m_nextTime;
            m_state = State::Running;
            break;
        case State::Paused:
            m_anchor += Clock::now() - m_pausedAt;
            m_state = State::Running;
            break;
        case State::Running:
        case State::Ended:
            break;
        }
    }
    m_wake.notify_all();
}

void ImageSequenceSource::pause()
{
    std::lock_guard guard(m_mutex);
    const auto now = Clock::now();
    if (m_state == State::Stopped) {
        m_anchor = now;
        m_anchorTime = m_nextTime;
    }
    if (m_state == State::Stopped || m_state == State::Running) {
        m_pausedAt = now;
        m_state = State::Paused;
    }
}

void ImageSequenceSource::stop()
{
    std::lock_guard guard(m_mutex);
    m_state = State::Stopped;
}

uint32_t ImageSequenceSource::rewind()
{
    return kNotImpl;
}

ImageSequenceSource::State ImageSequenceSource::state() const
{
    std::lock_guard guard(m_mutex);
    return m_state;
}

ImageSequenceSource::Clock::time_point ImageSequenceSource::dueLocked() const
{
    const float rate = m_sequence.frameRate();
    const int64_t ticks = frameTime100ns(m_nextTime, rate) - frameTime100ns(m_anchorTime, rate);
    return m_anchor
        + std::chrono::duration_cast<Clock::duration>(
               std::chrono::duration<int64_t, std::ratio<1, 10000000>>(ticks));
}

void ImageSequenceSource::writeSlot()
{
    if (m_slot < 0)
        return;
    const QImage &frame = m_sequence.frame();
    std::lock_guard guard(m_compositor.frameLock());
    BitmapSlot &slot = m_compositor.bitmapSlot(m_slot);
    if (m_pictureKey == 0 || slot.picture.cacheKey() != m_pictureKey
        || slot.picture.size() != frame.size())
        return;
    // The sequence's pictures are never written once filled: the slot shares the frame's.
    slot.picture = frame;
    m_pictureKey = slot.picture.cacheKey();
}

void ImageSequenceSource::thread()
{
    const bool reporting = !m_loop && m_post;
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (m_state != State::Running) {
            m_wake.wait(lock);
            continue;
        }
        const auto due = dueLocked();
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        lock.unlock();
        const auto fill = m_sequence.fillNext(reporting);
        if (fill == ImageSequence::Fill::End) {
            lock.lock();
            if (m_state == State::Running)
                m_state = State::Ended;
            lock.unlock();
            m_post(messages::LayerComplete, m_layer, 0);
            lock.lock();
            continue;
        }
        writeSlot();
        m_delivered = m_sequence.delivered();
        if (reporting)
            m_post(messages::FrameComplete, m_layer, m_sequence.delivered());
        // The next pictures are decoded while this one is on air, so each is ready when due.
        m_sequence.decodeAhead(reporting);
        lock.lock();
        ++m_nextTime;
    }
}

} // namespace pexorin
