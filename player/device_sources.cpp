/*
 * Answers the question of which devices exist, either from a built-in table of test sources or
 * from the system's device monitor. A caller takes the source in use from deviceSource, asks it
 * for one class and calls bind on the entry it picks, which builds the GStreamer element; the
 * listing itself returns none. Capture devices with switchable inputs also carry a crossbar, and a
 * route on it selects the input shown. The installed source is one per process and is read and
 * replaced under one lock.
 */
#include "player/device_sources.h"

#include "player/graph.h"

#include <QByteArray>
#include <QFile>

#include <gst/gst.h>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace pexorin {

bool FakeCrossbar::canRoute(int output, int input) const
{
    if (output < 0 || output >= outputCount() || input < 0 || input >= inputCount())
        return false;
    return std::find(unroutable.begin(), unroutable.end(), std::make_pair(output, input))
           == unroutable.end();
}

// Logs the attempt before judging it, so routed also holds pairs that canRoute refuses and calls
// that end in a failing routeStatus. onRoute runs after the lock is released, so a callback may
// call route again without blocking on m_lock.
int32_t FakeCrossbar::route(int output, int input)
{
    {
        std::lock_guard guard(m_lock);
        routed.emplace_back(output, input);
    }
    if (!canRoute(output, input))
        return status::Fail;
    if (routeStatus == status::Ok && onRoute)
        onRoute(output, input);
    return routeStatus;
}

// Clears out before anything can fail, so entries of an earlier listing do not survive a failure.
// The copy shares its Device objects with the table.
int32_t FakeDeviceTable::devices(DeviceClass c, std::vector<DevicePtr> *out)
{
    out->clear();
    if (failAll)
        return status::ClassNotRegistered;
    switch (c) {
    case DeviceClass::VideoCapture:
        *out = videoCapture;
        break;
    case DeviceClass::AudioCapture:
        *out = audioCapture;
        break;
    case DeviceClass::VideoRenderer:
        *out = videoRenderers;
        break;
    case DeviceClass::AudioRenderer:
        *out = audioRenderers;
        break;
    }
    return out->empty() ? status::False : status::Ok;
}

namespace {

// Links a chain inside a bin whose source pad (padName) is the last element's, so a device is
// one element of the graph.
GstElement *chainInBin(std::initializer_list<GstElement *> chain, const char *padName = "video")
{
    GstElement *bin = gst_bin_new(nullptr);
    GstElement *previous = nullptr;
    for (GstElement *e : chain) {
        // Both ends of a link must have the same parent, so each element joins the bin before it
        // is linked to its predecessor.
        gst_bin_add(GST_BIN(bin), e);
        if (previous)
            gst_element_link(previous, e);
        previous = e;
    }
    GstPad *src = gst_element_get_static_pad(previous, "src");
    // An inner pad cannot be linked from outside the bin, so a ghost pad stands for it. The ghost
    // pad keeps its own hold on the target, and the reference from gst_element_get_static_pad is
    // dropped.
    gst_element_add_pad(bin, gst_ghost_pad_new(padName, src));
    gst_object_unref(src);
    return bin;
}

// Returns a floating element, or nullptr when the factory is not installed. Props are split at
// spaces, so a value cannot contain one: "is-live=true freq=1000" gives two settings, each parsed
// according to the property's type.
GstElement *make(const char *factory, const char *props = nullptr)
{
    GstElement *e = gst_element_factory_make(factory, nullptr);
    if (e && props) {
        // "name=value name=value" as gst-launch sets them.
        for (const QByteArray &pair : QByteArray(props).split(' ')) {
            const int eq = pair.indexOf('=');
            if (eq > 0)
                gst_util_set_object_arg(G_OBJECT(e), pair.left(eq).constData(),
                                        pair.mid(eq + 1).constData());
        }
    }
    return e;
}

GstElement *capsFilter(const char *caps)
{
    GstElement *f = gst_element_factory_make("capsfilter", nullptr);
    GstCaps *c = gst_caps_from_string(caps);
    g_object_set(f, "caps", c, nullptr);
    gst_caps_unref(c);
    return f;
}

// Sizes a fake camera offers; the first is its own.
constexpr const char *CameraSizes
    = "video/x-raw,width=320,height=240,framerate=25/1;"
      "video/x-raw,width=640,height=480,framerate=25/1;"
      "video/x-raw,width=720,height=576,framerate=25/1";

constexpr const char *ToneCaps = "audio/x-raw,format=S16LE,channels=2,rate=48000";

// The lambda keeps its own copy of the pattern, as bind may run long after the caller's pointer
// has gone.
DevicePtr fakeCamera(const QString &name, const char *pattern)
{
    auto d = std::make_shared<Device>();
    d->name = name;
    d->bind = [pattern = QByteArray(pattern)] {
        return chainInBin({make("videotestsrc", ("is-live=true pattern=" + pattern).constData()),
                           capsFilter(CameraSizes)});
    };
    return d;
}

// A capture card: one crossbar with tuner, composite and S-Video inputs (sound inputs beside
// them); each input shows its own plain colour, and the card offers its sound too.
DevicePtr fakeCaptureCard()
{
    // Shared by the crossbar's callback and by bind, which may run on different threads; both
    // lambdas hold the pointer, so it lives as long as either. The element is held weakly, so a
    // closed graph can free it.
    struct State {
        std::mutex lock;
        int input = 0;
        GWeakRef source;
    };
    // Indexed by crossbar input, so it needs one entry for each of the inputs below.
    static const uint32_t colours[] = {0xffff0000, 0, 0xff00ff00, 0, 0xff0000ff};
    auto state = std::make_shared<State>();
    g_weak_ref_init(&state->source, nullptr);
    auto xbar = std::make_shared<FakeCrossbar>();
    // The second number is the related pin: inputs 0 and 1 name each other, as do 2 and 3, while
    // input 4 has no partner.
    xbar->inputs = {{1, 1, {}}, {4096, 0, {}}, {2, 3, {}}, {4097, 2, {}}, {3, -1, {}}};
    xbar->outputs = {{12, 1, {}}, {4105, 0, {}}};
    // route has already checked the input against the five pins, so the index is in range. Routing
    // input 2 stores 2 and recolours a live source to 0xff00ff00; routing input 3 changes neither.
    xbar->onRoute = [state](int, int input) {
        if (colours[input] == 0)
            return; // a sound input
        std::lock_guard guard(state->lock);
        state->input = input;
        // g_weak_ref_get returns a strong reference or null, so the element cannot be freed during
        // the colour change. Without an element the stored input is enough, because the next bind
        // reads it.
        if (auto *src = static_cast<GstElement *>(g_weak_ref_get(&state->source))) {
            g_object_set(src, "foreground-color", colours[input], nullptr);
            gst_object_unref(src);
        }
    };
    auto d = std::make_shared<Device>();
    d->name = QStringLiteral("Kelvane Capture Card");
    d->hasAnalogInput = true;
    d->analogInput = {xbar, 0};
    d->bind = [state] {
        GstElement *src = make("videotestsrc", "is-live=true pattern=solid-color");
        {
            // Colour and weak reference are set under one lock, so a route from another thread
            // either comes before and is read here, or comes after and finds the element.
            std::lock_guard guard(state->lock);
            g_object_set(src, "foreground-color", colours[state->input], nullptr);
            g_weak_ref_set(&state->source, src);
        }
        GstElement *tone = make("audiotestsrc", "is-live=true freq=1000");
        GstElement *bin = chainInBin({src, capsFilter(CameraSizes)});
        GstElement *toneCaps = capsFilter(ToneCaps);
        gst_bin_add_many(GST_BIN(bin), tone, toneCaps, nullptr);
        gst_element_link(tone, toneCaps);
        GstPad *a = gst_element_get_static_pad(toneCaps, "src");
        gst_element_add_pad(bin, gst_ghost_pad_new("audio", a));
        gst_object_unref(a);
        return bin;
    };
    return d;
}

// A DV camera: PAL DV in its interleaved form (picture only: the muxer stalls on live sound), a
// ball on blue, so the picture's top line shows.
DevicePtr fakeDvCamera()
{
    auto d = std::make_shared<Device>();
    d->name = QStringLiteral("Kelvane DV Camera");
    d->bind = [] {
        GstElement *bin = gst_bin_new(nullptr);
        GstElement *src = make("videotestsrc", "is-live=true pattern=ball background-color=0xff2050c0");
        GstElement *size = capsFilter("video/x-raw,format=I420,width=720,height=576,"
                                      "framerate=25/1,pixel-aspect-ratio=16/15");
        GstElement *enc = make("avenc_dvvideo");
        GstElement *mux = make("avmux_dv");
        // Either factory may be missing from an installation. The elements are still floating and
        // no bin owns them, so each is sunk and then unreferenced to free it. The null return says
        // that the device does not bind.
        if (!enc || !mux) {
            for (GstElement *e : {src, size, enc, mux}) {
                if (e)
                    gst_object_unref(gst_object_ref_sink(e));
            }
            gst_object_unref(gst_object_ref_sink(bin));
            return static_cast<GstElement *>(nullptr);
        }
        gst_bin_add_many(GST_BIN(bin), src, size, enc, mux, nullptr);
        gst_element_link_many(src, size, enc, mux, nullptr);
        GstPad *out = gst_element_get_static_pad(mux, "src");
        gst_element_add_pad(bin, gst_ghost_pad_new("video", out));
        gst_object_unref(out);
        return bin;
    };
    return d;
}

DevicePtr fakeMicrophone(const QString &name, int frequency)
{
    auto d = std::make_shared<Device>();
    d->name = name;
    d->bind = [frequency] {
        GstElement *tone = make("audiotestsrc", "is-live=true");
        // g_object_set reads its variable arguments by the property's type; freq is a double, so a
        // plain int would be misread.
        g_object_set(tone, "freq", double(frequency), nullptr);
        return chainInBin({tone, capsFilter(ToneCaps)}, "audio");
    };
    return d;
}

DevicePtr fakeRenderer(const QString &name)
{
    auto d = std::make_shared<Device>();
    d->name = name;
    d->bind = [] { return make("fakesink", "sync=false"); };
    return d;
}

// ---- the system's devices

// A V4L2 device's inputs as a crossbar of one level.
class V4l2Crossbar : public Crossbar {
public:
    V4l2Crossbar(QByteArray path, std::vector<v4l2_input> inputs)
        : m_path(std::move(path)), m_inputs(std::move(inputs))
    {
    }
    int inputCount() const override { return int(m_inputs.size()); }
    int outputCount() const override { return 1; }
    int inputType(int i) const override
    {
        const v4l2_input &in = m_inputs.at(i);
        if (in.type == V4L2_INPUT_TYPE_TUNER)
            return 1;
        // V4L2 has no input type for composite or S-Video, so the name decides. "Composite 1"
        // becomes "composite1" and gives 2; "S Video" becomes "svideo" and gives 3.
        const QByteArray name
            = QByteArray(reinterpret_cast<const char *>(in.name)).toLower().replace(' ', "");
        if (name.contains("composite"))
            return 2;
        if (name.contains("s-video") || name.contains("svideo"))
            return 3;
        return 0;
    }
    int outputType(int) const override { return 12; }
    int relatedInput(int) const override { return -1; }
    int relatedOutput(int) const override { return -1; }
    bool canRoute(int output, int input) const override
    {
        return output == 0 && input >= 0 && input < inputCount();
    }
    int32_t route(int output, int input) override
    {
        if (!canRoute(output, input))
            return status::Fail;
        const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return status::Fail;
        // The argument is a position in m_inputs, while the ioctl wants the driver's own index, in
        // an int passed by address.
        int index = int(m_inputs.at(input).index);
        const int r = ::ioctl(fd, VIDIOC_S_INPUT, &index);
        ::close(fd);
        return r == 0 ? status::Ok : status::Fail;
    }
    CrossbarLink upstream(int) const override { return {}; }

private:
    QByteArray m_path;
    std::vector<v4l2_input> m_inputs;
};

std::vector<v4l2_input> v4l2Inputs(const QByteArray &path)
{
    std::vector<v4l2_input> inputs;
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return inputs;
    // Inputs are numbered from 0, and the ioctl fails past the last one, which ends the loop. The
    // bound of 64 ends it even if a driver never fails.
    for (uint32_t i = 0; i < 64; ++i) {
        v4l2_input in{};
        in.index = i;
        if (::ioctl(fd, VIDIOC_ENUMINPUT, &in) != 0)
            break;
        inputs.push_back(in);
    }
    ::close(fd);
    return inputs;
}

QByteArray deviceProperty(GstDevice *device, std::initializer_list<const char *> keys)
{
    QByteArray value;
    if (GstStructure *props = gst_device_get_properties(device)) {
        for (const char *key : keys) {
            if (const gchar *v = gst_structure_get_string(props, key)) {
                // Copies the text, since v points into props, which is freed below.
                value = v;
                break;
            }
        }
        gst_structure_free(props);
    }
    return value;
}

class SystemDeviceSource : public DeviceSource {
public:
    int32_t devices(DeviceClass c, std::vector<DevicePtr> *out) override
    {
        out->clear();
        ensureGStreamer();
        const char *klass = nullptr;
        const char *api = nullptr;
        switch (c) {
        case DeviceClass::VideoCapture:
            klass = "Video/Source";
            api = "v4l2";
            break;
        case DeviceClass::AudioCapture:
            klass = "Audio/Source";
            api = "alsa";
            break;
        case DeviceClass::VideoRenderer:
            klass = "Video/Sink";
            break;
        case DeviceClass::AudioRenderer:
            klass = "Audio/Sink";
            api = "alsa";
            break;
        }
        GstDeviceMonitor *monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, klass, nullptr);
        GList *list = gst_device_monitor_get_devices(monitor);
        struct Found {
            QByteArray key;
            DevicePtr device;
        };
        std::vector<Found> found;
        for (GList *l = list; l; l = l->next) {
            auto *dev = GST_DEVICE(l->data);
            // api stays null for video sinks, so that class takes whatever the monitor lists.
            if (api && deviceProperty(dev, {"device.api"}) != api)
                continue;
            auto d = std::make_shared<Device>();
            gchar *name = gst_device_get_display_name(dev);
            d->name = QString::fromUtf8(name);
            g_free(name);
            // The list's references go with g_list_free_full below, so bind needs one of its own.
            // Copies of the function share it through held, and the last to go releases it.
            gst_object_ref(dev);
            std::shared_ptr<GstDevice> held(dev, [](GstDevice *p) { gst_object_unref(p); });
            d->bind = [held] { return gst_device_create_element(held.get(), nullptr); };
            const QByteArray path = deviceProperty(dev, {"device.path", "api.v4l2.path"});
            if (c == DeviceClass::VideoCapture && !path.isEmpty()) {
                std::vector<v4l2_input> inputs = v4l2Inputs(path);
                // One camera input is a webcam: no crossbar.
                const bool webcam
                    = inputs.size() == 1 && inputs.front().type == V4L2_INPUT_TYPE_CAMERA;
                // A node that cannot be opened gives no inputs and so no crossbar. A single tuner
                // or two camera inputs do get one.
                if (!inputs.empty() && !webcam) {
                    d->hasAnalogInput = true;
                    d->analogInput = {std::make_shared<V4l2Crossbar>(path, std::move(inputs)), 0};
                }
            }
            // Keys are compared as bytes, so /dev/video10 sorts before /dev/video2. A device
            // without a path sorts by its display name.
            found.push_back({path.isEmpty() ? d->name.toUtf8() : path, d});
        }
        g_list_free_full(list, gst_object_unref);
        gst_object_unref(monitor);
        // The monitor's order depends on its providers; a path (or name) order is stable.
        std::stable_sort(found.begin(), found.end(),
                         [](const Found &a, const Found &b) { return a.key < b.key; });
        for (Found &f : found)
            out->push_back(std::move(f.device));
        return out->empty() ? status::False : status::Ok;
    }
};

std::mutex &sourceLock()
{
    static std::mutex lock;
    return lock;
}

// Callers hold sourceLock for as long as they use the reference.
std::shared_ptr<DeviceSource> &installedSource()
{
    static std::shared_ptr<DeviceSource> source;
    return source;
}

} // namespace

std::shared_ptr<FakeDeviceTable> FakeDeviceTable::builtIn()
{
    // One table serves the whole process, so a change to its public vectors, or a route on the
    // capture card's crossbar, is seen by each later user.
    static const std::shared_ptr<FakeDeviceTable> table = [] {
        auto t = std::make_shared<FakeDeviceTable>();
        t->videoCapture = {fakeCamera(QStringLiteral("Kelvane Test Camera"), "smpte"),
                           fakeCaptureCard(), fakeDvCamera()};
        t->audioCapture = {fakeMicrophone(QStringLiteral("Kelvane Test Microphone 1"), 440),
                           fakeMicrophone(QStringLiteral("Kelvane Test Microphone 2"), 880)};
        t->videoRenderers = {fakeRenderer(QStringLiteral("Kelvane Test Video Renderer"))};
        t->audioRenderers = {fakeRenderer(QStringLiteral("Kelvane Test Audio Renderer"))};
        return t;
    }();
    return table;
}

std::shared_ptr<DeviceSource> systemDeviceSource()
{
    static const std::shared_ptr<DeviceSource> source = std::make_shared<SystemDeviceSource>();
    return source;
}

// The shared pointer is copied under the lock, so a caller's source stays alive when another one
// is installed meanwhile.
std::shared_ptr<DeviceSource> deviceSource()
{
    std::lock_guard guard(sourceLock());
    if (installedSource())
        return installedSource();
    if (qEnvironmentVariable("KELVANE_FAKE_DEVICES") == QLatin1String("1"))
        return FakeDeviceTable::builtIn();
    return systemDeviceSource();
}

void setDeviceSource(std::shared_ptr<DeviceSource> source)
{
    std::lock_guard guard(sourceLock());
    installedSource() = std::move(source);
}

} // namespace pexorin
