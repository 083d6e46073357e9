/*
 * Holds the single definition of the flags, all starting at 0.
 */
#include "core/capture_device_use.h"

std::array<int16_t, 10> CaptureDeviceInUse {};
