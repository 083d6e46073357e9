// The control's live inputs: capture device tables, device lists and OpenLive.
#include "player/pexor_live.h"

#include "player/compositor.h"
#include "player/event_pump.h"
#include "player/frame_renderer.h"
#include "player/input_router.h"
#include "player/layer_renderer.h"
#include "player/live_graph.h"
#include "player/output_graph.h"

#include <chrono>

using namespace pexorin;

namespace {

// Must match the length of the video and audio arrays in Pexor::Live, since the index checks here
// are all that guards them.
constexpr int TableSize = 100;
// One past the last table index, so audioDevice() returns null for it and it can never mean a
// listed device.
constexpr int OwnAudio = 100;    // AudioDeviceIndex: the video device's own sound
// The same bitmap slot that layer index 3 draws in.
constexpr int DvMixerSlot = 3;
constexpr int CaptureBytes = 4096;

// An unreadable device overwrites the text collected so far, and readable ones after it append to
// the error. Devices A, one without a name, then B give "Error: 5B;". An empty list gives an empty
// string with status Ok.
QString deviceList(DeviceClass c, int32_t *status)
{
    std::vector<DevicePtr> devices;
    *status = deviceSource()->devices(c, &devices);
    if (*status != status::Ok)
        return QStringLiteral("Error: 2");
    // A device that cannot be read marks the whole list; later names still follow.
    QString text;
    for (const DevicePtr &d : devices) {
        if (d->nameRead == Device::NameRead::NoPropertyBag)
            text = QStringLiteral("Error: 4");
        else if (d->nameRead == Device::NameRead::NoName)
            text = QStringLiteral("Error: 5");
        else
            text += d->name + QLatin1Char(';');
    }
    return text;
}

// The DV decoder's output: full size above 360, half above 180, a quarter above 88, an eighth
// above 0, else as the decoder gives it.
int dvScaleDivisor(int videoWidth)
{
    // The comparisons are strict: 720 gives 1, but 360 itself gives 2 and 180 gives 4. Zero or a
    // negative width gives 0.
    if (videoWidth > 360)
        return 1;
    if (videoWidth > 180)
        return 2;
    if (videoWidth > 88)
        return 4;
    return videoWidth > 0 ? 8 : 0;
}

} // namespace

// Callers hold m_live->lock, because both the control's thread and OpenLive's workers fill and
// read these tables.
void Pexor::RefreshDeviceTables()
{
    m_DeviceString = QStringLiteral("%VIDEO:%");
    // A filled first video entry marks the tables as loaded, so indexes keep meaning the same
    // device from one call to the next. While no video device has been found, each call lists the
    // devices again.
    if (m_live->video[0])
        return;
    const std::shared_ptr<DeviceSource> source = deviceSource();
    std::vector<DevicePtr> devices;
    m_status = source->devices(DeviceClass::VideoCapture, &devices);
    if (m_status == status::Ok) {
        // Devices past the table's end are left out: of 120 found, the first 100 can be opened.
        for (size_t n = 0; n < devices.size() && n < TableSize; ++n)
            m_live->video[n] = devices[n];
    }
    m_DeviceString += QStringLiteral("%AUDIO:%");
    m_status = source->devices(DeviceClass::AudioCapture, &devices);
    if (m_status == status::Ok) {
        for (size_t n = 0; n < devices.size() && n < TableSize; ++n) {
            m_live->audio[n] = devices[n];
            // The separator is added even when the name cannot be read, so a name's position still
            // matches its table index. Mic, an unreadable device and Line give
            // "%AUDIO:%%Mic%%Line".
            m_DeviceString += QLatin1Char('%');
            if (devices[n]->nameRead == Device::NameRead::Ok)
                m_DeviceString += devices[n]->name;
        }
    }
}

// Null for an index outside the table as well as for an empty entry, so callers test only the
// result.
std::shared_ptr<const Device> Pexor::videoDevice(int index) const
{
    return index >= 0 && index < TableSize ? m_live->video[index] : nullptr;
}

std::shared_ptr<const Device> Pexor::audioDevice(int index) const
{
    return index >= 0 && index < TableSize ? m_live->audio[index] : nullptr;
}

void Pexor::setLiveWait(int ms)
{
    m_live->waitMs = ms;
}

QString Pexor::GetDevices(int VideoAudio)
{
    return deviceList(VideoAudio == 0 ? DeviceClass::VideoCapture : DeviceClass::AudioCapture,
                      &m_status);
}

QString Pexor::GetOutDevices(int VideoAudio)
{
    return deviceList(VideoAudio == 0 ? DeviceClass::VideoRenderer : DeviceClass::AudioRenderer,
                      &m_status);
}

// Runs the open on a worker thread and waits for it at most waitMs, so a slow device cannot hold
// the control's thread for longer. The job is shared with the worker and the workers list, so it
// outlives this call when the wait runs out.
int Pexor::OpenLive(int VideoDeviceIndex, int VideoInputIndex, int VideoWidth, int VideoHeight,
                    int AudioDeviceIndex, int)
{
    // Done before the worker starts, because the worker takes the sound ring from m_output.
    ensureOutputGraph();
    auto job = std::make_shared<LiveJob>();
    job->videoIndex = VideoDeviceIndex;
    job->inputIndex = VideoInputIndex;
    job->width = VideoWidth;
    job->height = VideoHeight;
    job->audioIndex = AudioDeviceIndex;

    // Workers that have ended are joined now; a late one is joined at the next open or at the
    // end of the control.
    {
        auto &workers = m_live->workers;
        std::lock_guard guard(m_live->lock);
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->first->finished) {
                // Joining under the lock cannot deadlock: a worker sets finished while holding
                // this lock and does not take it again afterwards.
                it->second.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::thread worker([this, job] { liveWorker(*job); });
    std::vector<int32_t> codes;
    {
        // The predicate is tested before waiting, so a worker that finished before this point is
        // not missed.
        std::unique_lock lock(m_live->lock);
        m_live->done.wait_for(lock, std::chrono::milliseconds(m_live->waitMs),
                              [&job] { return job->finished; });
        // From here on a worker still running writes nothing of the control.
        job->abandoned = true;
        codes.swap(job->debugCodes);
        m_live->workers.emplace_back(job, std::move(worker));
    }
    // Shown after the lock is released, so a worker is not held up while the codes are reported.
    for (int32_t code : codes)
        debugBox(code);
    startEndTimeTimer();
    return m_status;
}

// Works in three steps: under the lock it copies what it needs from the control, without the lock
// it builds the graph, and under the lock again it either makes the graph current or gives it up.
// Between the two locked steps it must not write the control's members, as OpenLive may have
// returned.
void Pexor::liveWorker(LiveJob &job)
{
    auto finish = [this, &job] {
        std::lock_guard guard(m_live->lock);
        job.finished = true;
        m_live->done.notify_all();
    };
    auto fail = [&job, this](int32_t code) {
        std::lock_guard guard(m_live->lock);
        if (!job.abandoned)
            job.debugCodes.push_back(code);
    };

    DevicePtr video, audio;
    std::shared_ptr<AudioRing> ring;
    int serial = 0;
    bool dvMixer = false;
    {
        std::lock_guard guard(m_live->lock);
        if (job.abandoned) {
            job.finished = true;
            return;
        }
        RefreshDeviceTables();
        video = videoDevice(job.videoIndex);
        if (!video) {
            job.finished = true;
            m_live->done.notify_all();
            return;
        }
        audio = audioDevice(job.audioIndex);
        // A negative audio index asks for no sound, so no ring is taken and no audio renderer is
        // added.
        if (m_output && job.audioIndex >= 0)
            ring = m_output->audioRing();
        serial = ++m_lastSerial;
        dvMixer = m_DVMixer == 1;
    }

    // The graph is built outside the lock: a device may take its time to bind.
    auto graph = std::make_unique<LiveGraph>(*m_rendererContext, serial);
    if (int32_t s = graph->addVideoRenderer(); s < 0)
        fail(s);
    if (ring) {
        if (int32_t s = graph->addAudioRenderer(ring); s < 0)
            fail(s);
    }
    GstElement *vr = graph->element("vr");
    GstElement *ar = graph->element("ar");
    GstElement *device = nullptr;
    bool bound = false;
    if (GstElement *e = video->bind ? video->bind() : nullptr) {
        const int32_t added = graph->addDevice(e, "LiveVideo");
        if (added < 0)
            fail(added);
        device = graph->element("LiveVideo");
        // Only an exact Ok counts as bound. A positive code is not reported as a failure, but the
        // capture size is then left alone.
        bound = added == status::Ok;
    }
    const bool dv = device && CDSGraph::isDvPin(CDSGraph::nthOutputPin(device, 0));
    CrossbarSetup crossbar;
    std::shared_ptr<LayerRenderer> overlay;
    QSize overlaySize;
    // A DV stream carries picture and sound together, so both come from the splitter, and a
    // separate audio device is not opened. A requested width of 352 makes the decoder's divisor 2.
    if (dv) {
        GstElement *splitter = graph->makeElement("dvdemux", "DVSplitter");
        if (int32_t s = graph->addDvDecoder("DVCodec", dvScaleDivisor(job.width)); s < 0)
            fail(s);
        GstElement *codec = graph->element("DVCodec");
        if (int32_t s = graph->connect(device, splitter, LiveGraph::Kind::Interleaved); s < 0)
            fail(s);
        if (int32_t s = graph->connect(splitter, codec, LiveGraph::Kind::Video); s < 0)
            fail(s);
        if (int32_t s = graph->connect(codec, vr, LiveGraph::Kind::Video); s < 0)
            fail(s);
        if (int32_t s = graph->connect(splitter, ar, LiveGraph::Kind::Audio); s < 0)
            fail(s);
    } else {
        // A size the device does not offer leaves its format alone.
        if (bound && job.width != 0)
            graph->setCaptureSize("LiveVideo", job.width, job.height);
        if (device)
            crossbar = setUpCrossbar(*video, job.inputIndex);
        int32_t connected = status::Pointer;
        // With the mixer on, the picture goes into a bitmap slot instead of the main video
        // renderer. The size can be read only after connecting, when the format is agreed.
        if (dvMixer) {
            overlay = std::make_shared<LayerRenderer>(*m_compositor, DvMixerSlot,
                                                      m_rendererContext->deinterlaceInput);
            graph->addElement(overlay->makeElement(), "Render");
            connected = graph->connect(device, graph->element("Render"), LiveGraph::Kind::Video);
            overlaySize = overlay->negotiatedSize();
        } else {
            connected = graph->connect(device, vr, LiveGraph::Kind::Any);
        }
        if (connected < 0)
            fail(connected);
        // Sound is connected only once the picture is.
        if (connected == status::Ok) {
            if (job.audioIndex == OwnAudio) {
                if (int32_t s = graph->connect(device, ar, LiveGraph::Kind::Audio); s < 0)
                    fail(s);
            } else if (job.audioIndex >= 0 && job.audioIndex < TableSize && audio) {
                int32_t last = status::Pointer;
                if (GstElement *e = audio->bind ? audio->bind() : nullptr) {
                    last = graph->addDevice(e, "LiveAudio");
                    GstElement *liveAudio = graph->element("LiveAudio");
                    // With no output pin the adding decides.
                    if (liveAudio && CDSGraph::nthOutputPin(liveAudio, 0))
                        last = graph->suggestBufferBytes(liveAudio, CaptureBytes);
                }
                // If the audio device does not bind, or adding it or setting its buffer size gives
                // anything but Ok, the graph goes on without its sound.
                if (last == status::Ok) {
                    if (int32_t s = graph->connect(graph->element("LiveAudio"), ar,
                                                   LiveGraph::Kind::Audio);
                        s < 0)
                        fail(s);
                }
            }
        }
    }
    graph->dropUnconnected(device);
    graph->renderer().setLineShift(dv);
    graph->overlay = overlay;

    // Declared outside the locked block so that an abandoned graph is torn down after the lock is
    // released; closing a device could otherwise hold up the control's thread.
    std::unique_ptr<CDSGraph> late;
    {
        std::lock_guard guard(m_live->lock);
        if (job.abandoned) {
            // OpenLive has returned: the graph goes, nothing of the control changes.
            late = std::move(graph);
        } else {
            // At most two graphs are kept: the older one is stopped and freed, and the current one
            // moves to m_previous without being stopped here.
            if (m_previous) {
                m_previous->stop();
                m_previous.reset();
            }
            m_previous = std::move(m_current);
            m_TVTString = crossbar.inputNames;
            m_FilterString += graph->filterReport();
            graph->setNotify(m_pump->poster(), messages::GraphEvent);
            graph->startTime = 0.0;
            graph->endTime = 0.0;
            // In mixer mode the main renderer gets no picture, so the video size is 0 by 0. A DV
            // device still plays through the main renderer and keeps its size.
            const QSize size = dvMixer && !dv ? QSize(0, 0) : graph->videoSize();
            m_videoWidth = size.width();
            m_videoHeight = size.height();
            if (overlay && overlaySize.isValid() && !overlaySize.isEmpty()) {
                overlay->installSlot(overlaySize.width(), overlaySize.height(), 255, -1);
                // The frame lock is taken inside the live lock. Code that needs both must keep
                // this order, or the two threads can deadlock.
                std::lock_guard frame(m_compositor->frameLock());
                BitmapSlot &slot = m_compositor->bitmapSlot(DvMixerSlot);
                slot.X = slot.Y = 0;
                slot.ScrollYStep = 0;
            }
            m_current = std::move(graph);
            applyVolume();
            // Failures of single building steps do not show in this status; they reach OpenLive
            // through debugCodes.
            m_status = status::Ok;
        }
    }
    late.reset();
    // Comes last, after any abandoned graph is gone, because finished tells OpenLive that this
    // thread can be joined without a long wait.
    finish();
}
