#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pexorin {

// The queued sound of the output: 48 kHz, 16-bit, stereo, interleaved (S16LE), 5 seconds.
// Writers are the playback and live graphs' audio renderers (AudioRenderer, on their streaming
// threads); the reader is the output's audio thread, which takes 40 ms blocks. The ring's own
// lock guards the queue, the fill and the peaks; it is never held together with the frame or
// slot locks.
class AudioRing {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;
    static constexpr int BytesPerFrame = 4;
    static constexpr int BytesPerSecond = SampleRate * BytesPerFrame; // 192000
    static constexpr int Capacity = 960000; // bytes
    static constexpr int BlockBytes = 7680; // 40 ms

    // One block for the output; start and end in 100 ns units from the output's start.
    struct Block {
        std::vector<int16_t> samples; // interleaved L R; bytes / 2 values
        int bytes = 0;
        int64_t start = 0;
        int64_t end = 0;
        bool silent = false; // the ring was empty
    };

    AudioRing();

    // Output side: the ring's memory exists only while the output runs. allocate() empties
    // the queue and restarts the stream time at 0; release() frees the memory.
    void allocate();
    void release();
    bool isAllocated() const;

    // A new writer takes the ring over: the generation goes up by one and it gets the number.
    int takeOver();
    int generation() const { return m_generation.load(); }

    // Appends whole stereo frames for writer generation (volume in hundredths of a decibel,
    // 0 bit-exact, -10000 silence, linear in between). Dropped (false) while the ring is not
    // allocated or when another writer has taken it over. A push that would overflow the ring
    // empties it first.
    bool push(const int16_t *interleaved, int frames, int generation, int32_t volume = 0);

    // Empties the queue (a graph starts streaming or ends its stream).
    void clear();
    // Drops the queue and adds what was waiting to the running byte total (Stop, seeking).
    void drop();
    int64_t droppedBytes() const;
    int queuedBytes() const;

    // Takes the next block: up to BlockBytes from the queue, or BlockBytes of silence when it
    // is empty. Sets the peaks and moves the stream end time on.
    Block takeBlock();
    int64_t streamEndTime() const;

    // Peaks of the last block, 0.0 to 1.0; negative excursions do not count. Read without
    // the lock by the level meter.
    float peakLeft() const { return m_peakLeft.load(); }
    float peakRight() const { return m_peakRight.load(); }

private:
    mutable std::mutex m_lock;
    std::vector<uint8_t> m_ring; // empty while not allocated
    int m_fill = 0;
    int64_t m_streamEnd = 0;
    int64_t m_droppedTotal = 0;
    std::atomic<float> m_peakLeft { 0.0f };
    std::atomic<float> m_peakRight { 0.0f };
    std::atomic<int> m_generation { 0 };
};

} // namespace pexorin
