#pragma once

#include <array>
#include <cstdint>

// Capture cards 0 to 9 that the output opened for a live input (1 = in use); the live input
// settings show such a card as in use. It lives as long as the program.
extern std::array<int16_t, 10> CaptureDeviceInUse;
