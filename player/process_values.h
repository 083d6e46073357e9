#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace pexorin {

// Shared by every control instance of the process.
struct ProcessValues {
    // Size of the composed output frame; 0 until the first open sets it.
    std::atomic<int32_t> OutputFrameWidth{0};
    std::atomic<int32_t> OutputFrameHeight{0};
    // Multiplier of horizontal scroll steps, 1 or 2; set when the output graph is built.
    std::atomic<int32_t> ScrollStepFactor{1};
    // Horizontal scroll end point of each bitmap slot; 0 = not set.
    std::array<std::atomic<int32_t>, 50> ScrollEndPoint{};
};

ProcessValues &processValues();

} // namespace pexorin
