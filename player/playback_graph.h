#pragma once

#include "player/graph.h"
#include "player/yuv_convert.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace pexorin {

class AudioRing;
class FramePool;
class FrameRenderer;
struct RendererContext;

// How a file name is opened; the first rule that holds decides.
enum class PlaybackPath { Still, WindowsMedia, Avi, Listed, Unlisted };
PlaybackPath playbackPathFor(const QString &name);
// A name with a scheme ("http://...") is a network address: it opens through uridecodebin.
bool isNetworkAddress(const QString &name);

// Texts of the open's error report.
namespace open_errors {
inline constexpr char VideoNotInstalled[] = "Error FFD VIDEO Codecs Not Installed";
inline constexpr char AudioNotInstalled[] = "Error FFD AUDIO Codecs Not Installed";
} // namespace open_errors

// A playback graph: decodes one file beside the graph still playing, its pictures into a
// FrameRenderer and its sound into the output's AudioRing. The build prerolls it (paused, first
// frame decoded but kept back) so its length is known at once; nothing reaches the compositor
// until the control starts or pauses it (arm).
class PlaybackGraph : public CDSGraph {
public:
    // Load failure of the Windows Media reader: no report is made.
    static constexpr int32_t ReaderLoadFailed = -2;

    PlaybackGraph(RendererContext &context, int serial, std::shared_ptr<AudioRing> ring);
    ~PlaybackGraph() override;

    // Builds and prerolls the graph for name (nativePath is where the file lies); negative
    // when it cannot play. stillRate: frames per second of a still picture.
    int32_t build(const QString &name, const QString &nativePath, int stillRate);
    PlaybackPath path() const { return m_path; }
    // "%" and each element's name, then "%" and the error text.
    QString filterReport() const;
    QString errorText() const { return m_errorText; }

    // After a seek of the paused graph: waits until it holds its new first frame again.
    bool settle() { return waitForPreroll(pipeline()); }

    FrameRenderer &renderer() { return *m_renderer; }
    // Size of the video the renderer receives; empty without a picture.
    QSize videoSize() const;
    // Start or Stop: frames may reach the compositor from now on; a paused graph shows its
    // current frame at once.
    void arm(bool showNow);
    bool armed() const { return m_armed.load(); }
    // Converts the paused graph's first picture now, so that when it starts its first
    // hand-over waits for no conversion (a graph made ready ahead of its item).
    void convertFirstPicture();

    // Which decoder components count as installed (tests replace it); empty = the registry's
    // answer.
    enum class Component { VideoDecoder, AudioDecoder };
    static void setComponentCheck(std::function<bool(Component)> check);

private:
    struct Callbacks;

    int32_t buildPath(const QString &name, const QString &nativePath, int stillRate);
    // Waits until e holds its first buffer; false on a streaming error or after a long wait.
    bool waitForPreroll(GstElement *e);
    bool componentInstalled(Component c) const;
    void onPadAdded(GstPad *pad);
    bool linkVideo(GstPad *pad);
    bool linkAudio(GstPad *pad);
    void linkToFakeSink(GstPad *pad);
    void renderSample(GstSample *sample, bool pace);
    // Takes the sample's format (m_sampleLock held); false when it has none.
    bool takeFormat(GstSample *sample, GstVideoInfo &info);
    // A planar picture converted into a block of m_converted and handed to the renderer.
    void renderPlanar(const GstVideoInfo &info, GstBuffer *buffer, bool pace);
    // A converted picture and how to make it again into other pixels (the decoded picture
    // stays mapped while it lives).
    struct Converted {
        std::shared_ptr<uint8_t> block;
        std::function<void(uint8_t *, int)> redraw;
    };
    // The planar picture converted into a fresh block of m_converted; no block without memory.
    Converted convertPlanar(
        const GstVideoInfo &info, GstBuffer *buffer, bool blended, bool opaque);
    // An event reaching a renderer (bit: RendererVideo or RendererAudio).
    void onRendererEvent(int bit, GstEvent *event);
    bool endToldAhead() override;
    void watchEnd(GstElement *sink, int bit);

    RendererContext &m_context;
    std::unique_ptr<FrameRenderer> m_renderer;
    std::shared_ptr<AudioRing> m_ring;
    PlaybackPath m_path = PlaybackPath::Unlisted;
    QString m_errorText;
    QString m_report;                  // the elements as the build left them
    int m_stillRate = 25;
    GstElement *m_videoSink = nullptr; // borrowed from the pipeline
    std::atomic<bool> m_videoLinked{false};
    std::atomic<bool> m_audioLinked{false};
    std::atomic<bool> m_armed{false};
    // Renderers whose stream has reached its end since the last flush or stream start.
    std::atomic<int> m_rendererEnds{0};
    std::atomic<bool> m_endTold{false}; // told ahead; the pipeline's own end is not told again
    std::atomic<bool> m_dv{false};
    std::atomic<int> m_streamWidth{0};
    std::atomic<int> m_streamHeight{0};
    std::atomic<int64_t> m_mediaEnd{-1};        // the media's length, ns
    std::atomic<int64_t> m_pictureEnd{-1};      // end of the last picture rendered, ns
    std::atomic<int64_t> m_pictureDuration{0};
    GstCaps *m_lastCaps = nullptr;     // guarded by m_sampleLock
    // Planar pictures are converted into blocks of this pool (guarded by m_sampleLock).
    std::unique_ptr<FramePool> m_converted;
    yuv::Matrix m_matrix;
    std::vector<uint32_t> m_convertedRows; // the line-blended conversion's three rows
    // The first picture converted ahead (guarded by m_sampleLock): the buffer it came from
    // (held), its block, and how the conversion was made.
    struct ConvertedAhead {
        GstBuffer *from = nullptr;
        Converted converted;
        bool blended = false;
        bool opaque = false;
    } m_ahead;
    void dropConvertedAhead();
    std::mutex m_linkLock;             // pads appear on several streaming threads
    std::condition_variable m_allPads;
    bool m_noMorePads = false;         // guarded by m_linkLock
    std::mutex m_sampleLock;
};

} // namespace pexorin
