#include "player/graph.h"

#include "player/audio_renderer.h"

#include <gst/audio/streamvolume.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>

namespace pexorin {

namespace {

int32_t fromStateChange(GstStateChangeReturn r)
{
    switch (r) {
    case GST_STATE_CHANGE_SUCCESS:
        return status::Ok;
    case GST_STATE_CHANGE_ASYNC:
        return status::False;
    case GST_STATE_CHANGE_NO_PREROLL:
        return status::CantCue;
    default:
        return status::Fail;
    }
}

int eventCode(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        return graph_events::Complete;
    case GST_MESSAGE_ERROR:
        return graph_events::ErrorAbort;
    default:
        return 0;
    }
}

// A software decoder's frame threads each hold a picture in flight, and the pool its pictures
// come from keeps as many blocks as were ever held at once. Its own choice, a thread a core up
// to 16, holds some 30 pictures of 1080p in each graph; four threads still decode 1080p at
// many times its rate, and with less processor time.
constexpr int DecoderThreads = 4;

void limitDecoderThreads(GstBin *, GstBin *, GstElement *element, gpointer)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (factory && g_str_has_prefix(GST_OBJECT_NAME(factory), "avdec_")
        && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads"))
        g_object_set(element, "max-threads", DecoderThreads, nullptr);
}

} // namespace

// Blocks of a quarter megabyte and more (pictures, their conversions, the codecs' buffers) get
// pages of their own, given back when freed. Left to itself the allocator raises this bound to
// the largest block freed so far; such blocks then come from the threads' heaps, where what they
// leave free stays resident, and a long day of items grew by the heaps' free space.
constexpr int kOwnPagesFrom = 256 << 10;

void ensureGStreamer()
{
    static const bool ready = [] {
        mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
        gst_init(nullptr, nullptr);
        return true;
    }();
    (void)ready;
}

CDSGraph::CDSGraph()
{
    ensureGStreamer();
    m_pipeline = gst_pipeline_new(nullptr);
    if (!m_pipeline) {
        m_status = status::Fail;
        return;
    }
    gst_object_ref_sink(m_pipeline);
    g_signal_connect(m_pipeline, "deep-element-added", G_CALLBACK(&limitDecoderThreads), nullptr);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, &CDSGraph::onBusMessage, this, nullptr);
    gst_object_unref(bus);
}

CDSGraph::~CDSGraph()
{
    setNotify({});
    finishStop();
    if (!m_pipeline)
        return;
    const bool heldElements = GST_BIN_NUMCHILDREN(GST_BIN(m_pipeline)) > 0;
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    removeAllFilters();
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_bus_set_flushing(bus, TRUE);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
    // Each graph's streaming threads allocate from malloc arenas of their own; what they freed
    // stays resident in those arenas unless handed back, so a long list of items grows the
    // process by the arenas' high-water marks. A graph that never held an element had no
    // streaming thread: trimming then only makes every thread fault its freed pages in again
    // (a picture sequence restarted at each pass of the breaking news).
    if (heldElements)
        malloc_trim(0);
}

GstElement *CDSGraph::makeElement(const char *factory, const char *name)
{
    if (!m_pipeline) {
        m_status = status::Pointer;
        return nullptr;
    }
    GstElement *e = gst_element_factory_make(factory, name);
    if (!e) {
        m_status = status::ClassNotRegistered;
        return nullptr;
    }
    if (addElement(e, name) < 0)
        return nullptr;
    return e;
}

int32_t CDSGraph::addElement(GstElement *element, const char *name)
{
    if (!m_pipeline || !element) {
        if (element)
            gst_object_unref(gst_object_ref_sink(element));
        return m_status = status::Pointer;
    }
    if (name && !gst_object_set_name(GST_OBJECT(element), name)) {
        gst_object_unref(gst_object_ref_sink(element));
        return m_status = status::Fail;
    }
    // A name already in the pipeline makes the add fail; the element is then released.
    return m_status = gst_bin_add(GST_BIN(m_pipeline), element) ? status::Ok : status::Fail;
}

GstElement *CDSGraph::element(const char *name) const
{
    if (!m_pipeline)
        return nullptr;
    GstElement *e = gst_bin_get_by_name(GST_BIN(m_pipeline), name);
    if (e)
        gst_object_unref(e); // the pipeline keeps it alive
    return e;
}

int CDSGraph::elementCount() const
{
    if (!m_pipeline)
        return 0;
    GST_OBJECT_LOCK(m_pipeline);
    const int n = GST_BIN_NUMCHILDREN(GST_BIN(m_pipeline));
    GST_OBJECT_UNLOCK(m_pipeline);
    return n;
}

int32_t CDSGraph::link(std::initializer_list<const char *> names)
{
    GstElement *previous = nullptr;
    for (const char *name : names) {
        GstElement *e = element(name);
        if (!e)
            return m_status = status::NotFound;
        if (previous && !gst_element_link(previous, e))
            return m_status = status::CannotConnect;
        previous = e;
    }
    return m_status = status::Ok;
}

int32_t CDSGraph::setState(GstState target)
{
    if (!m_pipeline)
        return m_status = status::Pointer;
    finishStop();
    return m_status = fromStateChange(gst_element_set_state(m_pipeline, target));
}

void CDSGraph::finishStop()
{
    if (m_stopper.joinable())
        m_stopper.join();
}

int32_t CDSGraph::run()
{
    m_stopped = false;
    const int32_t result = setState(GST_STATE_PLAYING);
    // An end that came while the graph did not run is told again now that it runs.
    announceWaitingEvents();
    return result;
}

int32_t CDSGraph::pause()
{
    m_stopped = false;
    return setState(GST_STATE_PAUSED);
}

int32_t CDSGraph::stop()
{
    if (!m_stopped) {
        double at = 0.0;
        const int32_t kept = m_status;
        m_stoppedAt = position(&at) >= 0 ? at : 0.0;
        m_status = kept;
    }
    const int32_t result = setState(GST_STATE_READY);
    m_stopped = result >= 0;
    return result;
}

int32_t CDSGraph::stopEnded()
{
    if (m_stopped || !m_pipeline)
        return stop();
    double at = 0.0;
    const int32_t kept = m_status;
    m_stoppedAt = position(&at) >= 0 ? at : 0.0;
    m_status = kept;
    if (setState(GST_STATE_PAUSED) < 0)
        return stop();
    m_stopped = true;
    GstElement *pipeline = GST_ELEMENT(gst_object_ref(m_pipeline));
    m_stopper = std::thread([pipeline] {
        gst_element_set_state(pipeline, GST_STATE_READY);
        gst_object_unref(pipeline);
    });
    return m_status = status::Ok;
}

int32_t CDSGraph::state(int waitMs, State *state)
{
    *state = State::Stopped;
    if (!m_pipeline)
        return m_status = status::Pointer;
    // Stopped already, while the pipeline is still on its way there.
    if (m_stopped && m_stopper.joinable())
        return m_status = status::Ok;
    GstState current = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    const GstStateChangeReturn r = gst_element_get_state(
        m_pipeline, &current, &pending, static_cast<GstClockTime>(waitMs) * GST_MSECOND);
    // While a change is pending the graph reports where it is going.
    const GstState shown = (r == GST_STATE_CHANGE_ASYNC && pending != GST_STATE_VOID_PENDING)
                               ? pending
                               : current;
    *state = shown == GST_STATE_PLAYING  ? State::Running
             : shown == GST_STATE_PAUSED ? State::Paused
                                         : State::Stopped;
    m_status = r == GST_STATE_CHANGE_ASYNC ? status::StateIntermediate : fromStateChange(r);
    return m_status;
}

bool CDSGraph::isRunning(int waitMs)
{
    State s;
    return state(waitMs, &s) >= 0 && s == State::Running;
}

int32_t CDSGraph::position(double *seconds)
{
    *seconds = 0.0;
    if (m_stopped) {
        *seconds = m_stoppedAt;
        return m_status = status::Ok;
    }
    gint64 ns = 0;
    if (!m_pipeline || !gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &ns))
        return m_status = status::Fail;
    *seconds = static_cast<double>(ns) / GST_SECOND;
    return m_status = status::Ok;
}

int32_t CDSGraph::duration(double *seconds)
{
    *seconds = 0.0;
    rememberDuration();
    if (m_knownDuration < 0.0)
        return m_status = status::Fail;
    *seconds = m_knownDuration;
    return m_status = status::Ok;
}

void CDSGraph::rememberDuration()
{
    gint64 ns = 0;
    if (m_pipeline && gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &ns))
        m_knownDuration = static_cast<double>(ns) / GST_SECOND;
}

int32_t CDSGraph::seek(double seconds)
{
    if (!m_pipeline)
        return m_status = status::Pointer;
    finishStop();
    const gint64 ns = static_cast<gint64>(std::max(0.0, seconds) * GST_SECOND);
    const bool ok = gst_element_seek_simple(
        m_pipeline, GST_FORMAT_TIME,
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), ns);
    return m_status = ok ? status::Ok : status::Fail;
}

int32_t CDSGraph::setVolume(int32_t hundredthsOfDb)
{
    if (audioRenderer) {
        audioRenderer->put_Volume(hundredthsOfDb);
        return m_status = status::Ok;
    }
    if (!m_pipeline)
        return m_status = status::Pointer;
    GstIterator *it = gst_bin_iterate_all_by_interface(GST_BIN(m_pipeline), GST_TYPE_STREAM_VOLUME);
    GValue item = G_VALUE_INIT;
    GstElement *control = nullptr;
    if (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        control = GST_ELEMENT(g_value_dup_object(&item));
        g_value_unset(&item);
    }
    gst_iterator_free(it);
    if (!control)
        return m_status = status::NoInterface;
    // -10000 and below is silence, as the platform's basic-audio scale has it.
    gst_stream_volume_set_volume(GST_STREAM_VOLUME(control), GST_STREAM_VOLUME_FORMAT_LINEAR,
                                 linearVolume(hundredthsOfDb));
    gst_object_unref(control);
    return m_status = status::Ok;
}

QString capsName(GstCaps *caps)
{
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps))
        return {};
    return QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
}

QString padCapsName(GstPad *pad)
{
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const QString name = capsName(caps);
    if (caps)
        gst_caps_unref(caps);
    return name;
}

double linearVolume(int64_t hundredthsOfDb)
{
    return hundredthsOfDb <= -10000
               ? 0.0
               : std::pow(10.0, double(std::min<int64_t>(hundredthsOfDb, 0)) / 2000.0);
}

bool isWindowsMediaName(const QString &lowerName)
{
    for (const char *mark : {".asf", ".wma", ".wmv", "mms://"}) {
        if (lowerName.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

QString CDSGraph::elementNames(bool recurse) const
{
    QString names;
    if (!m_pipeline)
        return names;
    GstIterator *it = recurse ? gst_bin_iterate_recurse(GST_BIN(m_pipeline))
                              : gst_bin_iterate_elements(GST_BIN(m_pipeline));
    GValue item = G_VALUE_INIT;
    for (bool done = false; !done;) {
        switch (gst_iterator_next(it, &item)) {
        case GST_ITERATOR_OK: {
            gchar *n = gst_object_get_name(GST_OBJECT(g_value_get_object(&item)));
            names += QLatin1Char('%') + QString::fromUtf8(n);
            g_free(n);
            g_value_reset(&item);
            break;
        }
        case GST_ITERATOR_RESYNC:
            names.clear();
            gst_iterator_resync(it);
            break;
        default:
            done = true;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return names;
}

void CDSGraph::removeAllFilters()
{
    if (!m_pipeline)
        return;
    for (;;) {
        GST_OBJECT_LOCK(m_pipeline);
        GList *children = GST_BIN_CHILDREN(GST_BIN(m_pipeline));
        GstElement *first = children ? GST_ELEMENT(gst_object_ref(children->data)) : nullptr;
        GST_OBJECT_UNLOCK(m_pipeline);
        if (!first)
            break;
        gst_element_set_state(first, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(m_pipeline), first);
        gst_object_unref(first);
    }
    firstTee = nullptr;
    secondTee = nullptr;
}

void CDSGraph::setNotify(PostMessageFn post, int message)
{
    QMutexLocker lock(&m_eventLock);
    m_notify = std::move(post);
    m_notifyMessage = message;
    if (m_notify && !m_events.empty())
        m_notify(m_notifyMessage, 0, 0);
}

void CDSGraph::announceWaitingEvents()
{
    QMutexLocker lock(&m_eventLock);
    if (m_notify && !m_events.empty())
        m_notify(m_notifyMessage, 0, 0);
}

GstBusSyncReply CDSGraph::onBusMessage(GstBus *, GstMessage *message, gpointer self)
{
    // Every message is released here: one left on the bus holds its element, and through it
    // the whole pipeline, after the graph is gone. Only what the event pump tests is kept, in
    // the graph itself, before anyone is told, so a reader never finds the notice without its
    // event.
    auto *graph = static_cast<CDSGraph *>(self);
    const int code = eventCode(message);
    if (code && !(code == graph_events::Complete && graph->endToldAhead())) {
        QString error;
        if (code == graph_events::ErrorAbort) {
            GError *e = nullptr;
            gst_message_parse_error(message, &e, nullptr);
            error = e ? QString::fromUtf8(e->message) : QString();
            g_clear_error(&e);
        }
        graph->recordEvent(code, std::move(error));
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void CDSGraph::recordEvent(int code, QString error)
{
    QMutexLocker lock(&m_eventLock);
    m_events.push_back(Event {code, std::move(error)});
    if (m_notify)
        m_notify(m_notifyMessage, 0, 0);
}

std::vector<int> CDSGraph::takeEvents()
{
    std::vector<Event> events;
    {
        QMutexLocker lock(&m_eventLock);
        events.swap(m_events);
    }
    std::vector<int> codes;
    codes.reserve(events.size());
    for (Event &e : events) {
        if (e.code == graph_events::ErrorAbort)
            m_lastError = std::move(e.error);
        codes.push_back(e.code);
    }
    return codes;
}

bool CDSGraph::hasEvents() const
{
    QMutexLocker lock(&m_eventLock);
    return !m_events.empty();
}

GstPad *CDSGraph::nthOutputPin(GstElement *element, int n)
{
    if (!element || n < 0)
        return nullptr;
    GstPad *found = nullptr;
    GST_OBJECT_LOCK(element);
    int i = 0;
    for (GList *l = element->srcpads; l; l = l->next, ++i) {
        if (i == n) {
            found = GST_PAD(l->data);
            break;
        }
    }
    GST_OBJECT_UNLOCK(element);
    return found;
}

bool CDSGraph::isDvPin(GstPad *pad)
{
    if (!pad)
        return false;
    GstCaps *caps = gst_pad_query_caps(pad, nullptr);
    bool dv = false;
    if (caps && !gst_caps_is_any(caps)) {
        for (guint i = 0; i < gst_caps_get_size(caps) && !dv; ++i)
            dv = gst_structure_has_name(gst_caps_get_structure(caps, i), "video/x-dv");
    }
    if (caps)
        gst_caps_unref(caps);
    return dv;
}

GstElement *sinkBin(std::initializer_list<GstElement *> chain)
{
    GstElement *bin = gst_bin_new(nullptr);
    GstElement *previous = nullptr;
    for (GstElement *e : chain) {
        gst_bin_add(GST_BIN(bin), e);
        if (previous)
            gst_element_link(previous, e);
        previous = e;
    }
    GstPad *pad = gst_element_get_static_pad(*chain.begin(), "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    return bin;
}

} // namespace pexorin
