#pragma once

#include "player/device_sources.h"

namespace pexorin {

// Friendly name of the virtual audio device the "VIR" capture sends the output sound to.
inline const QString VirtualAudioDeviceName = QStringLiteral("Speaker (e2eSoft VAudio)");

// The video output card: the first video renderer, in listing order, whose friendly name
// starts with "Decklink" in any case; null when there is none.
DevicePtr findCardVideoRenderer(DeviceSource &source);
// The card's audio renderer: the audio renderer named exactly like the card with every "Video"
// read as "Audio"; null when there is no card or no such renderer.
DevicePtr findCardAudioRenderer(DeviceSource &source);
// The first audio renderer named exactly VirtualAudioDeviceName; null when there is none.
DevicePtr findVirtualAudioDevice(DeviceSource &source);

} // namespace pexorin
