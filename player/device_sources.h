#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;

namespace pexorin {

enum class DeviceClass { VideoCapture, AudioCapture, VideoRenderer, AudioRenderer };

class Crossbar;

// What feeds a pin: output `output` of a crossbar, or nothing (a physical connector).
struct CrossbarLink {
    std::shared_ptr<Crossbar> crossbar;
    int output = -1;
};

// A switch in front of a capture device's analog video input: inputs are connectors (or the
// outputs of a crossbar further away), outputs lead towards the capture device. Connector
// types are the physical connector numbers that InputRouter names.
class Crossbar {
public:
    virtual ~Crossbar() = default;
    virtual int inputCount() const = 0;
    virtual int outputCount() const = 0;
    virtual int inputType(int input) const = 0;
    virtual int outputType(int output) const = 0;
    // The audio pin that goes with a video pin, -1 when none.
    virtual int relatedInput(int input) const = 0;
    virtual int relatedOutput(int output) const = 0;
    virtual bool canRoute(int output, int input) const = 0;
    virtual int32_t route(int output, int input) = 0;
    // What is connected to input; an empty link for a physical connector.
    virtual CrossbarLink upstream(int input) const = 0;
};

// A crossbar described by a table, for tests and the fake devices.
class FakeCrossbar : public Crossbar {
public:
    struct Pin {
        Pin(int type = 0, int related = -1, CrossbarLink upstream = {})
            : type(type), related(related), upstream(std::move(upstream))
        {
        }
        int type;
        int related;
        CrossbarLink upstream; // inputs only
    };
    std::vector<Pin> inputs;
    std::vector<Pin> outputs;
    // (output, input) pairs that cannot be routed.
    std::vector<std::pair<int, int>> unroutable;
    // Every route call made, in order.
    std::vector<std::pair<int, int>> routed;
    int32_t routeStatus = 0;
    // Called on every successful route call.
    std::function<void(int output, int input)> onRoute;

    int inputCount() const override { return int(inputs.size()); }
    int outputCount() const override { return int(outputs.size()); }
    int inputType(int i) const override { return inputs.at(i).type; }
    int outputType(int o) const override { return outputs.at(o).type; }
    int relatedInput(int i) const override { return inputs.at(i).related; }
    int relatedOutput(int o) const override { return outputs.at(o).related; }
    bool canRoute(int output, int input) const override;
    int32_t route(int output, int input) override;
    CrossbarLink upstream(int i) const override { return inputs.at(i).upstream; }

private:
    mutable std::mutex m_lock;
};

// One device of a class, as a table entry holds it.
struct Device {
    // How reading the friendly name goes.
    enum class NameRead { Ok, NoPropertyBag, NoName };

    QString name;
    NameRead nameRead = NameRead::Ok;
    // Makes the device's element (a new floating reference); nullptr when the device does not
    // bind. Capture elements offer their picture on a source pad and, for a capture card with
    // sound, their sound on another.
    std::function<GstElement *()> bind;
    // Whether the capture device has an analog video input, and what is in front of it.
    bool hasAnalogInput = false;
    CrossbarLink analogInput;
};
using DevicePtr = std::shared_ptr<const Device>;

// Lists the devices of a class in a stable order.
class DeviceSource {
public:
    virtual ~DeviceSource() = default;
    // Ok (0) with at least one device; status False (1) for an empty class; negative when the
    // class cannot be listed.
    virtual int32_t devices(DeviceClass c, std::vector<DevicePtr> *out) = 0;
};

// A fixed table of devices per class.
class FakeDeviceTable : public DeviceSource {
public:
    std::vector<DevicePtr> videoCapture, audioCapture, videoRenderers, audioRenderers;
    // A class whose listing fails as a whole.
    bool failAll = false;
    int32_t devices(DeviceClass c, std::vector<DevicePtr> *out) override;

    // The built-in table: cameras as test patterns (a webcam, a capture card behind a crossbar
    // of tuner, composite and S-Video inputs with its own sound, a DV camera), two microphones
    // as tones and one renderer of each kind that discards what it gets.
    static std::shared_ptr<FakeDeviceTable> builtIn();
};

// Devices through the system's device monitor: V4L2 cameras, ALSA sound devices.
std::shared_ptr<DeviceSource> systemDeviceSource();

// The device source in use: one installed by setDeviceSource, else the built-in fake table when
// KELVANE_FAKE_DEVICES=1, else the system's.
std::shared_ptr<DeviceSource> deviceSource();
// Installs a source for the whole process; nullptr goes back to the default.
void setDeviceSource(std::shared_ptr<DeviceSource> source);

} // namespace pexorin
