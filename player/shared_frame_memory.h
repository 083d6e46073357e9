#pragma once

#include <cstddef>
#include <cstdint>

namespace pexorin {

// Frame blocks the display server can map as well: each block is a memory file of its own, so
// the window can hand the server the block a frame lies in instead of copying the frame out.
// Off until shareFrameMemory(); blocks made before stay private.
void shareFrameMemory();
bool frameMemoryShared();

// A block of `bytes` (a whole number of pages) starting on an `alignment` boundary, zeroed;
// null when it cannot be made.
void *allocateSharedFrameBlock(size_t bytes, size_t alignment);
// False when the block is not one of these (it is then left alone).
bool freeSharedFrameBlock(void *block);

struct SharedFrameBlock {
    uint64_t id = 0; // 0: the memory lies in no shared block
    const uint8_t *start = nullptr;
    size_t bytes = 0;
    int fd = -1; // a duplicate of the block's descriptor for the caller to close, when asked
};
// The shared block holding the `bytes` from `memory` on.
SharedFrameBlock sharedFrameBlockOf(const void *memory, size_t bytes, bool duplicateFd);
// Whether the block of that id still exists.
bool sharedFrameBlockLive(uint64_t id);

} // namespace pexorin
