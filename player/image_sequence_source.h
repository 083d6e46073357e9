#pragma once

#include "player/image_sequence.h"
#include "player/window_messages.h"

#include <QSize>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace pexorin {

class Compositor;

// Plays an image sequence into a bitmap slot on its own thread, one frame per 1 / rate seconds.
// Played once (not looping) it reports each frame as message 1031 (layer, frames delivered) and
// the end as 1030 (layer, 0), then stops delivering; looping it repeats silently. The counters
// never go back: a stopped and re-run source continues with the next frame, and one that has
// ended ends (and reports) again at once.
class ImageSequenceSource {
public:
    enum class State { Stopped, Paused, Running, Ended };

    // layer: the number reported; the slot written is layer mod 50. Without a poster the
    // sequence repeats whatever loop says, as it has no one to report to.
    ImageSequenceSource(Compositor &compositor, int32_t layer, const QString &pattern,
                        int32_t frameRate, int32_t fileLimit, bool loop, PostMessageFn post,
                        size_t cacheBudget = ImageSequence::kDefaultCacheBudget);
    ~ImageSequenceSource();
    ImageSequenceSource(const ImageSequenceSource &) = delete;
    ImageSequenceSource &operator=(const ImageSequenceSource &) = delete;

    uint32_t status() const { return m_sequence.status(); }
    int32_t layer() const { return m_layer; }
    int slot() const { return m_slot; }
    bool loops() const { return m_loop; }
    QSize frameSize() const { return {m_sequence.width(), m_sequence.height()}; }
    int bits() const { return m_sequence.bits(); }
    const QStringList &files() const { return m_sequence.files(); }

    // Gives the slot a fresh, empty picture of the frame size that this source then writes:
    // sizes from the frame, reference size the output frame, alpha, and the pictures' own alpha
    // as key (-2). The caller sets the position. False when the source has no frames.
    bool installSlot(int32_t alpha);

    // The source SetImageSequenceOverlay would make for these.
    bool madeFor(const QString &pattern, int32_t frameRate, bool loop) const;
    // A pass played to its end starts over on the same thread as a new source of the same
    // files would, stopped before its first frame (the slot is installed again). False, and
    // nothing changed, when the pass has not ended or a new source could differ.
    bool startPass();

    void run();
    void pause();
    void stop();
    // A pushed sequence cannot seek: nothing changes and the status says so.
    uint32_t rewind();
    static constexpr uint32_t kNotImpl = 0x80004001;

    State state() const;
    int64_t delivered() const { return m_delivered.load(); }

private:
    using Clock = std::chrono::steady_clock;

    void thread();
    Clock::time_point dueLocked() const;
    void writeSlot();

    Compositor &m_compositor;
    const int32_t m_layer;
    const int m_slot;
    const bool m_loop;
    PostMessageFn m_post;
    ImageSequence m_sequence; // the source thread's alone once it runs

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    State m_state = State::Stopped;
    bool m_quit = false;
    // Frame t is due at m_anchor + (start(t) - start(m_anchorTime)).
    Clock::time_point m_anchor;
    int64_t m_anchorTime = 0;
    int64_t m_nextTime = 0;
    Clock::time_point m_pausedAt;

    // Under the compositor's frame lock: the picture this source installed, by its cache key,
    // so a picture put in the slot by anyone else is never overwritten.
    qint64 m_pictureKey = 0;
    std::atomic<int64_t> m_delivered{0};
    std::thread m_thread;
};

} // namespace pexorin
