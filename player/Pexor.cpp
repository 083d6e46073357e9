/*
 * Runs the player control: it opens, prepares, hands over and destroys playback graphs, and passes
 * overlay calls on to the compositor. OpenFile makes sure the output graph exists, takes a
 * matching prepared graph or builds one, and keeps the graph on air in m_previous while the new
 * one becomes m_current. The renderer context, the compositor and the current graph report back
 * through the event pump's poster. The output graph calls the compositor for each frame, so it
 * must be stopped before the compositor goes. A background build may be touched from the control's
 * thread only after its worker has been joined.
 */
#include "player/Pexor.h"

#include "player/audio_renderer.h"
#include "player/audio_ring.h"
#include "player/automation_error.h"
#include "player/capture_control.h"
#include "player/compositor.h"
#include "player/event_pump.h"
#include "player/frame_renderer.h"
#include "player/graph.h"
#include "player/output_format.h"
#include "player/output_graph.h"
#include "player/pexor_live.h"
#include "player/playback_graph.h"
#include "player/process_values.h"
#include "player/x11_frame_output.h"

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/product.h"

#include <QPainter>
#include <QSettings>
#include <QTimer>

#include <gst/gst.h>

#include <algorithm>
#include <optional>
#include <thread>

using namespace pexorin;

namespace {

// The saved property set's version (1.0); any other version is saved back as this.
constexpr int PropertySetVersion = 0x10000;

int32_t clampToI32(int64_t v)
{
    // Saturates instead of wrapping: 2,999,990,000 becomes 2,147,483,647.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The slot a layer index names, as the compositor reads it; -1 for none.
int layerSlot(int Index)
{
    // The sign is tested first because % keeps the sign of its left operand in C++. Other indexes
    // wrap: kSlots gives slot 0 and kSlots + 1 gives slot 1.
    return Index < 0 ? -1 : Index % Compositor::kSlots;
}

} // namespace

// How long after it is named the next item's graph begins to be built.
constexpr int PrepareDelayMs = 1000;

// The next item's graph, built on a thread of its own while the current one plays.
struct Pexor::Preparation {
    QString name;
    // Together with name and stillRate this is the key OpenFile compares, with exact equality,
    // before it takes the graph.
    double start = 0;
    int stillRate = 0;
    // Lets a delay timer tell whether the preparation it was started for is still the one held.
    int generation = 0;
    std::unique_ptr<PlaybackGraph> graph; // made when the build starts
    // The build's outcome, negative on failure. The worker writes it and seekStatus without a
    // lock, so they are read only after the join.
    int32_t result = 0;
    int32_t seekStatus = status::Ok;
    std::thread worker;

    // Waits for a running build to end. The worker uses this object through a raw pointer, and
    // destroying a joinable std::thread would end the program. The members are destroyed after
    // this body, so the graph outlives the worker.
    ~Preparation()
    {
        if (worker.joinable())
            worker.join();
    }
};

Pexor::Pexor(QWidget *parent)
    : QWidget(parent), m_compositor(std::make_unique<Compositor>())
{
    // GStreamer is initialised before anything below can make a frame or a graph. The pump comes
    // before the renderer context because its poster is handed to the context and the compositor.
    m_live = std::make_unique<Live>();
    ensureGStreamer();
    // Frames made from now on can be put on an X11 window by the server itself.
    X11FrameOutput::prepare();
    // Qt then skips erasing the background, which is sound because paintEvent fills the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pump = std::make_unique<EventPump>(*this);
    m_rendererContext = std::make_unique<RendererContext>(*m_compositor);
    m_rendererContext->post = m_pump->poster();
    m_compositor->setPostMessage(m_pump->poster());
    // Mirror windows are painted here on the control's thread, one paint per burst of frames.
    m_compositor->setMirrorFrameReady([this, post = m_pump->poster()] {
        // Only the call that turns the flag from false to true posts. Ten frames arriving before
        // the control's thread gets round to painting therefore cost one message, and paintMirrors
        // lowers the flag again.
        if (!m_mirrorPaintQueued.exchange(true))
            post(messages::MirrorFrameReady, 0, 0);
    });
    // Until a file is opened the video size reads as the process-wide output frame size.
    m_videoWidth = processValues().OutputFrameWidth.load();
    m_videoHeight = processValues().OutputFrameHeight.load();
}

Pexor::~Pexor()
{
    // A recording is finished whole while the output still feeds it.
    m_capture.reset();
    // A late live worker frees its graph before the renderers' context goes.
    m_live.reset();
    // Joins a build still under way, which uses the renderer context and through it the
    // compositor.
    dropPrepared();
    // The output's thread composes from the slots: it ends before anything it reads.
    if (m_current)
        m_current->stop();
    // Both playback graphs and the output are stopped before any of them is destroyed, so none
    // still runs while another is taken apart.
    if (m_previous)
        m_previous->stop();
    if (m_output)
        m_output->stop();
    m_output.reset();
    m_previous.reset();
    m_current.reset();
    for (auto &g : m_layerGraphs)
        g.reset();
    m_pump.reset();
    m_compositor.reset();
}

QString Pexor::mediaFrameworkVersion()
{
    // This is static and may be called before any control exists, so it cannot count on the
    // constructor having initialised GStreamer.
    ensureGStreamer();
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    return QStringLiteral("GStreamer %1.%2.%3").arg(major).arg(minor).arg(micro);
}

void Pexor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

// ---- properties

double Pexor::Position()
{
    // Until the new graph shows its first frame, the one on air answers.
    CDSGraph *g = m_previous ? m_previous.get() : m_current.get();
    if (!g)
        return 0.0;
    double seconds = 0.0;
    m_status = g->position(&seconds);
    return seconds;
}

void Pexor::setPosition(double seconds)
{
    m_modified = true;
    // Sound already queued belongs to the old position and would be heard after the jump. It is
    // dropped even when no graph is open.
    dropQueuedAudio();
    // The same choice as in Position, so a seek during a hand-over moves the graph that Position
    // reports on.
    CDSGraph *g = m_previous ? m_previous.get() : m_current.get();
    if (g)
        m_status = g->seek(seconds);
}

double Pexor::Duration()
{
    // Asks the newest graph even during a hand-over, unlike Position, which prefers the outgoing
    // one.
    if (!m_current)
        return 0.0;
    double seconds = 0.0;
    m_status = m_current->duration(&seconds);
    // A length the media does not know (a still picture) reads as none.
    return std::max(0.0, seconds);
}

void Pexor::setDuration(double)
{
    throw AutomationError::setNotSupported();
}

void Pexor::setVolume(int value)
{
    m_Volume = value;
    applyVolume();
    m_modified = true;
}

void Pexor::applyVolume()
{
    // Volume 100 gives level 0, 50 gives -5000 and 0 gives -10000. The sum is done in 64 bits so
    // that an extreme Volume is clamped rather than overflowing.
    const int32_t level = clampToI32((static_cast<int64_t>(m_Volume) - 100) * 100);
    // During a hand-over both graphs get the level, so the outgoing one follows a change too.
    // m_status keeps the answer of the last graph called, which is m_previous when there is one.
    for (CDSGraph *g : {m_current.get(), m_previous.get()}) {
        if (g)
            m_status = g->setVolume(level);
    }
}

void Pexor::setDeinterlaceInput(int value)
{
    m_DeinterlaceInput = value;
    m_rendererContext->deinterlaceInput = value;
}

void Pexor::setInterlace(bool on)
{
    m_Interlace = on;
    m_compositor->setInterlace(on);
}

// ---- persisted properties

void Pexor::saveProperties(QSettings &settings, const QString &group) const
{
    settings.beginGroup(group);
    settings.setValue("_Version", PropertySetVersion);
    // Multiplying before dividing keeps the precision: 96 pixels give 2540 and 100 give 2645, the
    // fraction being cut off.
    settings.setValue("_ExtentX", width() * 2540 / 96); // hundredths of a millimetre
    settings.setValue("_ExtentY", height() * 2540 / 96);
    settings.setValue("_StockProps", 0);
    // True is stored as -1, and loadFrom takes any non-zero number as true.
    settings.setValue("DebugMode", m_DebugMode ? -1 : 0);
    settings.setValue("VideoOutput", m_VideoOutput);
    settings.setValue("DVMixer", m_DVMixer);
    settings.setValue("FramesPerSecond", static_cast<double>(m_FramesPerSecond));
    settings.setValue("Volume", m_Volume);
    settings.setValue("VolumeLayer", m_VolumeLayer);
    settings.setValue("DeinterlaceInput", m_DeinterlaceInput);
    settings.setValue("Interlace", m_Interlace ? 1 : 0);
    settings.endGroup();
}

void Pexor::loadProperties(QSettings &settings, const QString &group)
{
    settings.beginGroup(group);
    // The group must stay open while loadFrom runs, since each key is looked up relative to it at
    // that moment.
    loadFrom([&settings](const char *key) { return settings.value(key); });
    settings.endGroup();
}

void Pexor::resetProperties()
{
    // An invalid QVariant does not convert to a number, so each property with a default takes it,
    // while DebugMode keeps its present value.
    loadFrom([](const char *) { return QVariant(); });
}

// Shared by loading and resetting; value looks up one key and may return an invalid QVariant. The
// members are written without setVolume, so a load does not mark the control as modified. The
// version and extent keys are not read back.
void Pexor::loadFrom(const std::function<QVariant(const char *)> &value)
{
    // A missing key and a text that is not a number both end in the fallback.
    auto readInt = [&value](const char *key, int fallback) {
        bool ok = false;
        const int v = value(key).toInt(&ok);
        return ok ? v : fallback;
    };
    // DebugMode has no default: a set without it leaves the member as it is.
    bool ok = false;
    const int debug = value("DebugMode").toInt(&ok);
    if (ok)
        m_DebugMode = debug != 0;
    m_VideoOutput = readInt("VideoOutput", 0);
    m_DVMixer = readInt("DVMixer", 0);
    const float fps = value("FramesPerSecond").toFloat(&ok);
    m_FramesPerSecond = ok ? fps : 25.0f;
    m_Volume = readInt("Volume", 100);
    m_VolumeLayer = readInt("VolumeLayer", 100);
    m_DeinterlaceInput = readInt("DeinterlaceInput", 0);
    // Goes through the setter so that the compositor learns the value as well.
    setInterlace(readInt("Interlace", 0) != 0);
}

// ---- members of the control itself

void Pexor::AboutBox()
{
    platform::messages::systemBox(
        this, QMessageBox::Information, QStringLiteral("About Pexor Control"),
        QStringLiteral("Pexor, Version V18\nPart of %1").arg(platform::productName()));
}

int Pexor::SetRTFOverlay(int Index, const QString &txtRTF, int Left, int Top, int Height,
                         int ScrollX, int ScrollY, int BackColor, int OutlineWidth,
                         int OutlineColor, int Alpha)
{
    return m_compositor->SetRTFOverlay(Index, txtRTF, Left, Top, Height, ScrollX, ScrollY,
                                       BackColor, OutlineWidth, OutlineColor, Alpha);
}

int Pexor::FsCommand(int Index, const QString &Command, const QString &Args)
{
    return m_compositor->FsCommand(Index, Command, Args);
}

int Pexor::RunEffect(int, int, int)
{
    return 0;
}

void Pexor::ShowProperty(const QString &, const QString &, const QString &, int) {}

// ---- playback graph

int Pexor::OpenFile(const QString &Filename, double StartTime, double EndTime, int)
{
    // Cleared before anything can fail, so a failed open never leaves the previous file's report
    // behind.
    m_FilterString.clear();
    // Comes before any graph is built here, because a new graph is given the output's sound ring.
    // The result is not checked: opening goes on even when the output cannot run.
    ensureOutputGraph();

    // Hand-over: a graph still waiting for its successor's first frame goes now; the one
    // playing stays on air beside the new graph until the new one shows.
    if (m_previous) {
        m_previous->stop();
        m_previous.reset();
    }
    // m_current is empty from here on, and the failure branch below relies on m_previous to put
    // the playing graph back.
    m_previous = std::move(m_current);
    std::unique_ptr<PlaybackGraph> graph;
    int32_t result = status::Ok;
    // Holds a value only when a prepared graph was taken, which decides below whether the seek is
    // still to be done.
    std::optional<int32_t> preparedSeek;
    // The fraction is cut off, so 29.97 gives 29. The rate is part of the match because a graph
    // prepared for another rate was built with the wrong value.
    const int stillRate = static_cast<int>(m_FramesPerSecond);
    // The worker is joinable only once the build has begun. During the delay there is no graph to
    // take, so the other branch runs.
    if (m_prepared && m_prepared->worker.joinable() && m_prepared->name == Filename
        && m_prepared->start == StartTime && m_prepared->stillRate == stillRate) {
        // Blocks for whatever remains of the build, and makes the worker's writes to the graph and
        // both statuses visible here.
        m_prepared->worker.join();
        graph = std::move(m_prepared->graph);
        result = m_prepared->result;
        preparedSeek = m_prepared->seekStatus;
        m_prepared.reset();
    } else {
        // Dropped first, so the new graph's serial is the newest.
        dropPrepared();
        std::shared_ptr<AudioRing> ring = m_output ? m_output->audioRing() : nullptr;
        graph = std::make_unique<PlaybackGraph>(*m_rendererContext, ++m_lastSerial, ring);
        // Anything containing "://" is taken as an address and handed over unchanged; other names
        // are converted to a native path.
        const bool remote = Filename.contains(QLatin1String("://"));
        result = graph->build(
            Filename, remote ? Filename : platform::paths::toNative(Filename), stillRate);
    }
    if (result != PlaybackGraph::ReaderLoadFailed)
        m_FilterString += graph->filterReport();
    // The failed graph, prepared or new, never became m_current. The one that was playing returns
    // to its place before the exception leaves, and the video size stays as it was.
    if (result < 0) {
        if (graph->path() == PlaybackPath::Avi)
            debugBox(result);
        graph.reset();
        m_current = std::move(m_previous);
        throw AutomationError::cantConnectVideo();
    }
    m_videoWidth = graph->videoSize().width();
    m_videoHeight = graph->videoSize().height();
    m_current = std::move(graph);
    const int serial = m_current->serial;

    postMessage(messages::OpenComplete, 0, serial);
    startEndTimeTimer();
    int32_t last = status::Ok;
    // Remembers the latest status other than Ok. If the seek reports one and the volume call then
    // succeeds, OpenFile still returns the seek's, while m_status holds the later Ok.
    auto keep = [&last](int32_t s) {
        if (s != status::Ok)
            last = s;
    };
    m_current->setNotify(m_pump->poster(), messages::GraphEvent);
    if (preparedSeek) {
        // The prepared graph was sought to StartTime and settled there in the background.
        keep(m_status = *preparedSeek);
    } else {
        // The seek alone may still be under way when it returns, hence the settle that follows.
        // The cast holds because m_current was set from a PlaybackGraph just above.
        keep(m_status = m_current->seek(StartTime));
        // Position and Duration answer for the new start as soon as OpenFile returns.
        static_cast<PlaybackGraph *>(m_current.get())->settle();
    }
    // The end time is first given to the graph here, so a prepared graph fits any EndTime and
    // prepareNext need not ask for one.
    m_current->startTime = StartTime;
    m_current->endTime = EndTime;
    applyVolume();
    keep(m_status);
    return last;
}

void Pexor::prepareNext(const QString &Filename, double StartTime)
{
    const int stillRate = static_cast<int>(m_FramesPerSecond);
    // Naming the same item again leaves its running delay or build alone instead of starting over.
    if (m_prepared && m_prepared->name == Filename && m_prepared->start == StartTime
        && m_prepared->stillRate == stillRate)
        return;
    // If the replaced item is being built, this waits for that build to end. An empty name
    // therefore serves to cancel the preparation.
    dropPrepared();
    // Only beside a running output, whose sound ring the graph feeds; the first open builds it.
    if (Filename.isEmpty() || !m_output || !m_output->isRunning())
        return;
    auto prepared = std::make_unique<Preparation>();
    prepared->name = Filename;
    prepared->start = StartTime;
    prepared->stillRate = stillRate;
    prepared->generation = ++m_preparations;
    m_prepared = std::move(prepared);
    // The build waits until the item just started runs smoothly: decoding the next one's first
    // pictures beside its first ones would hold them up.
    QTimer::singleShot(PrepareDelayMs, this, [this, generation = m_preparations] {
        // Timers are not cancelled, only outdated. If A is named (1) and B half a second later
        // (2), A's timer finds 2 and does nothing, and B's starts the build a full second after B
        // was named. With this as the timer's context, it does not fire once the control is gone.
        if (m_prepared && m_prepared->generation == generation)
            startPreparation();
    });
}

void Pexor::startPreparation()
{
    Preparation *p = m_prepared.get();
    // The output may have stopped during the delay. No worker is started then, so OpenFile will
    // build its own graph.
    if (!m_output || !m_output->isRunning())
        return;
    // Made on the control's thread, so m_lastSerial needs no lock and preparedGraph can return the
    // graph while the worker fills it.
    p->graph
        = std::make_unique<PlaybackGraph>(*m_rendererContext, ++m_lastSerial, m_output->audioRing());
    const bool remote = p->name.contains(QLatin1String("://"));
    const QString native = remote ? p->name : platform::paths::toNative(p->name);
    // The raw pointer stays valid because a Preparation joins its worker before its members go.
    // While the worker runs, the control's thread must not touch result or seekStatus.
    p->worker = std::thread([p, name = p->name, native, start = p->start, rate = p->stillRate] {
        p->result = p->graph->build(name, native, rate);
        // After a failed build the seek is skipped and seekStatus stays Ok; OpenFile reports the
        // failure from result. Otherwise seek and settle run in the order OpenFile uses for a
        // graph it builds itself.
        if (p->result >= 0) {
            p->seekStatus = p->graph->seek(start);
            p->graph->settle();
            p->graph->renderer().preparePictures();
            p->graph->convertFirstPicture();
        }
    });
}

QString Pexor::preparedName() const
{
    return m_prepared ? m_prepared->name : QString();
}

const CDSGraph *Pexor::preparedGraph() const
{
    // Null during the delay. Once the build has begun the worker may still be at work on the
    // graph, and the pointer is good only until the preparation is taken or dropped.
    return m_prepared ? m_prepared->graph.get() : nullptr;
}

void Pexor::dropPrepared()
{
    // Can block, since the destructor joins the worker. A delay timer still pending finds nothing
    // to start.
    m_prepared.reset();
}

void Pexor::Close()
{
    // The output graph and the layer graphs are left alone, so overlays can stay on air. Position,
    // Duration and graphSerial read 0 afterwards.
    dropPrepared();
    m_previous.reset();
    m_current.reset();
}

int Pexor::Start()
{
    if (!m_current || !m_current->pipeline())
        return -1;
    // The audio renderer is told before the pipeline runs, so it is ready when the first sound
    // arrives.
    if (m_current->audioRenderer)
        m_current->audioRenderer->onStartStreaming();
    // The current graph can be of another kind, put there through setCurrentGraph, hence the
    // checked cast. This undoes the arm(true) of Stop.
    if (auto *g = dynamic_cast<PlaybackGraph *>(m_current.get()))
        g->arm(false);
    return m_status = m_current->run();
}

int Pexor::Stop()
{
    // Without this, sound already in the ring would play on after the picture has halted. The
    // graph is only paused, so Start can resume it.
    dropQueuedAudio();
    if (!m_current || !m_current->pipeline())
        return -1;
    m_status = m_current->pause();
    // A paused graph shows its current frame.
    if (auto *g = dynamic_cast<PlaybackGraph *>(m_current.get()))
        g->arm(true);
    return m_status;
}

int Pexor::graphSerial() const
{
    return m_current ? m_current->serial : 0;
}

void Pexor::dropQueuedAudio()
{
    if (m_output) {
        // The shared pointer keeps the ring alive for the length of the call.
        if (const std::shared_ptr<AudioRing> ring = m_output->audioRing())
            ring->drop();
    }
}

// ---- compositor

int Pexor::SetPreviewWindow(int Index, int hWnd)
{
    return m_compositor->SetPreviewWindow(Index, hWnd);
}

void Pexor::SetTextOverlay(int Index, const QString &Caption, int X, int Y,
                           const QString &FontName, int FontSize, int fbold, int fitalic,
                           int FColor, int BColor, int ScrollX, int ScrollY)
{
    m_compositor->SetTextOverlay(Index, Caption, X, Y, FontName, FontSize, fbold, fitalic, FColor,
                                 BColor, ScrollX, ScrollY);
}

void Pexor::SetBitmapOverlay(int Index, int hBmp, int X, int Y, int TransparentColor, int Alpha,
                             int ScrollX, int ScrollY)
{
    // The layer graph goes first; if it still ran, its next picture could replace the one set
    // here. The other members that fill a slot with a picture keep the same order.
    dropLayerGraphWriting(layerSlot(Index));
    m_compositor->SetBitmapOverlay(Index, hBmp, X, Y, TransparentColor, Alpha, ScrollX, ScrollY);
}

void Pexor::SetBitmapOverlay(int Index, const QImage &bitmap, int X, int Y, int TransparentColor,
                             int Alpha, int ScrollX, int ScrollY)
{
    dropLayerGraphWriting(layerSlot(Index));
    m_compositor->SetBitmapOverlay(Index, bitmap, X, Y, TransparentColor, Alpha, ScrollX, ScrollY);
}

QSize Pexor::OutputFrameSize() const
{
    return m_compositor->sizeInForce();
}

void Pexor::MoveOverlay(int Index, int NewX, int NewY, int NewW, int NewH, int L, int V)
{
    m_compositor->MoveOverlay(Index, NewX, NewY, NewW, NewH, L, V);
}

int Pexor::SetImgSeqOverlay(int Index, const QString &ImagePath, int StartFrame, int EndFrame,
                            int X, int Y, int TransparentColor, int Alpha)
{
    dropLayerGraphWriting(layerSlot(Index));
    return m_compositor->SetImgSeqOverlay(Index, ImagePath, StartFrame, EndFrame, X, Y,
                                          TransparentColor, Alpha);
}

void Pexor::SetOverlayAlpha(int Index, int NewAlpha)
{
    m_compositor->SetOverlayAlpha(Index, NewAlpha);
}

void Pexor::SetDestRect(int X, int Y, int W, int H)
{
    m_compositor->SetDestRect(X, Y, W, H);
}

int Pexor::SetChromaKey(int Index, int TransparentColor, int Tolerance)
{
    return m_compositor->SetChromaKey(Index, TransparentColor, Tolerance);
}

int Pexor::UpdateBitmapOverlayFromWindow(int Index, int hWnd)
{
    return m_compositor->UpdateBitmapOverlayFromWindow(Index, hWnd);
}

int Pexor::SetPreviewWindowLIVE(int Index, int hWnd)
{
    return m_compositor->SetPreviewWindowLIVE(Index, hWnd);
}

int Pexor::SetCloneWindow(int Index, int hWnd)
{
    return m_compositor->SetCloneWindow(Index, hWnd);
}

int Pexor::SetZorder(int Index, int hWnd)
{
    // hWnd is checked here as a number from 0 to 49. Index 3 with 7 ends the graph writing layer
    // 3, while Index 3 with 3 or with 50 leaves it running.
    if (Index != hWnd && hWnd >= 0 && hWnd < 50)
        dropLayerGraphWriting(Index);
    return m_compositor->SetZorder(Index, hWnd);
}

int Pexor::SetEndPoint(int Index, const QString &txtRTF, int Left, int Top, int Height,
                       int ScrollX, int ScrollY, int BackColor, int OutlineWidth,
                       int OutlineColor, int Alpha)
{
    return m_compositor->SetEndPoint(Index, txtRTF, Left, Top, Height, ScrollX, ScrollY,
                                     BackColor, OutlineWidth, OutlineColor, Alpha);
}

void Pexor::paintMirrors()
{
    // Lowered before painting, so a frame that arrives during the paint queues another one.
    // Lowered afterwards, that frame's request would be lost and the mirrors could stay a frame
    // behind.
    m_mirrorPaintQueued = false;
    m_compositor->paintMirrorWindows();
}

// ---- capture, broadcast, audio, devices

int Pexor::GetAudioLevel(int &Left, int &Right)
{
    // Without an output audio source the two levels are not written.
    if (m_output) {
        const std::shared_ptr<AudioRing> ring = m_output->audioRing();
        // Scales the peak to a whole number and cuts the fraction off: 0.5 gives 50 and 0.999
        // gives 99.
        Left = static_cast<int>(ring->peakLeft() * 100.0f);
        Right = static_cast<int>(ring->peakRight() * 100.0f);
    }
    return 0;
}

// ---- plumbing

void Pexor::postMessage(int message, int64_t wParam, int64_t lParam)
{
    m_pump->postMessage(message, wParam, lParam);
}

bool Pexor::ensureOutputGraph()
{
    ProcessValues &pv = processValues();
    // Runs on every call, so the process-wide size follows FrameSize even though an existing
    // output keeps the size it was built with.
    const QSize size = outputFrameSizeFor(m_FrameSize, outputFrameSizeInForce());
    pv.OutputFrameWidth = size.width();
    pv.OutputFrameHeight = size.height();
    // The output is built once. After a failed build m_output still exists, so later calls report
    // whether it runs and do not build again.
    if (m_output)
        return m_output->isRunning();

    // The output keeps the size, renderer and rate it is built with for the control's life.
    m_compositor->setFrameSize(size.width(), size.height());
    // The compositor is set up before the output is built, because the output may ask for its
    // first frame as soon as it runs.
    m_compositor->setInterlace(m_Interlace);
    m_compositor->setOutputGraphExists(true);
    m_output = std::make_unique<OutputGraph>();
    m_output->setAudioOutput(m_AudioOutput);
    // The callback keeps a plain pointer, valid because the destructor stops and frees the output
    // before the compositor.
    Compositor *c = m_compositor.get();
    const bool ok = m_output->buildWithView(
        size.width(), size.height(), m_FramesPerSecond, m_VideoOutput,
        [c](uint8_t *bgra, int stride, int w, int h, int64_t n, const uint8_t *previous,
            const FrameView *view, SharedPicture *shared) {
            return c->composeFrame(bgra, stride, w, h, n, previous, view, shared);
        },
        this);
    if (!ok)
        debugBox(status::Fail);
    // Takes the rate the output reports rather than the one asked for, and 0 when it could not be
    // built.
    m_rendererContext->compositorRate = ok ? m_output->frameRate() : 0.0;
    return ok;
}

void Pexor::setCurrentGraph(std::unique_ptr<CDSGraph> graph)
{
    // Takes ownership and destroys the graph held before; a null pointer just empties the place.
    m_current = std::move(graph);
}

void Pexor::setPreviousGraph(std::unique_ptr<CDSGraph> graph)
{
    m_previous = std::move(graph);
}

CDSGraph *Pexor::layerGraph(int index) const
{
    // Unlike layerSlot this does not wrap: an index outside the 50 entries gives nullptr.
    return index >= 0 && index < int(m_layerGraphs.size()) ? m_layerGraphs[index].get() : nullptr;
}

void Pexor::setLayerGraph(int index, std::unique_ptr<CDSGraph> graph)
{
    // With an index out of range the graph is not stored and is destroyed on return, as the
    // parameter still owns it.
    if (index >= 0 && index < int(m_layerGraphs.size()))
        m_layerGraphs[index] = std::move(graph);
}

void Pexor::startEndTimeTimer()
{
    m_pump->startEndTimeTimer();
}

bool Pexor::endTimeTimerActive() const
{
    return m_pump->endTimeTimerActive();
}

void Pexor::debugBox(int32_t code)
{
    if (!m_DebugMode)
        return;
    // The cast to unsigned shows a negative code in eight hex digits, so -2 appears as fffffffe.
    platform::messages::systemBox(this, QMessageBox::NoIcon, QStringLiteral("Debug message"),
                                  QStringLiteral(" %1").arg(static_cast<uint32_t>(code), 0, 16));
}
