#pragma once

#include <QSize>
#include <QString>

#include <cstdint>

namespace pexorin {

// VideoOutput value that sends the output to the video output card.
constexpr int32_t DeckLinkVideoOutput = 2;
// The card always runs at this rate, whatever FramesPerSecond holds.
constexpr double DeckLinkFrameRate = 25.0;
// Used when no output frame size is in force yet.
constexpr QSize DefaultOutputFrameSize { 720, 576 };

// Output frame size for a FrameSize value. A value the table does not list keeps the size in
// force, or the default size when none is (an empty size).
QSize outputFrameSizeFor(int32_t frameSize, QSize inForce);
// The output frame size in force for the process; the default size while no open has set one.
QSize outputFrameSizeInForce();

// Start of output frame n in 100-ns units: n * 10,000,000 / rate in extended precision,
// truncated toward zero. Frame n lasts until the start of frame n + 1.
int64_t frameTime100ns(int64_t n, double rate);

// Whether a device's friendly name marks the video output card: its first 8 characters read
// "Decklink" without regard to case.
bool isDeckLinkDeviceName(const QString &friendlyName);

} // namespace pexorin
