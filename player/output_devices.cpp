/*
 * Each lookup lists one device class afresh and takes the first entry whose name fits; the card's
 * audio search first runs the video search and derives its name from that.
 */
#include "player/output_devices.h"

#include "player/output_format.h"

namespace pexorin {

namespace {

template <typename Match>
DevicePtr firstDevice(DeviceSource &source, DeviceClass c, Match matches)
{
    std::vector<DevicePtr> devices;
    source.devices(c, &devices);
    for (const DevicePtr &d : devices) {
        // Null entries and devices whose name could not be read are passed over, so matchers get
        // only names actually read.
        if (d && d->nameRead == Device::NameRead::Ok && matches(d->name))
            return d;
    }
    return nullptr;
}

} // namespace

DevicePtr findCardVideoRenderer(DeviceSource &source)
{
    return firstDevice(source, DeviceClass::VideoRenderer, &isDeckLinkDeviceName);
}

DevicePtr findCardAudioRenderer(DeviceSource &source)
{
    const DevicePtr card = findCardVideoRenderer(source);
    if (!card)
        return nullptr;
    // Replaces in a copy, leaving the device's own name intact; case counts, so "Decklink Video
    // Render" gives "Decklink Audio Render".
    const QString wanted = QString(card->name).replace(QStringLiteral("Video"), QStringLiteral("Audio"));
    return firstDevice(source, DeviceClass::AudioRenderer,
                       [&](const QString &name) { return name == wanted; });
}

DevicePtr findVirtualAudioDevice(DeviceSource &source)
{
    return firstDevice(source, DeviceClass::AudioRenderer,
                       [](const QString &name) { return name == VirtualAudioDeviceName; });
}

} // namespace pexorin
