#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

typedef struct _GstAllocator GstAllocator;
typedef struct _GstBufferPool GstBufferPool;

namespace pexorin {

// Memory for whole output-size pictures. Each block starts on a 2 MB boundary and asks the
// kernel for huge pages: a 1080p frame then spans four pages instead of about two thousand, and
// reading or writing a frame no longer waits on page-table walks, which under a hypervisor cost
// as much as the copy itself. Blocks come zeroed.
constexpr size_t kHugePageBytes = size_t(2) << 20;
void *allocateFrameMemory(size_t bytes);
void freeFrameMemory(void *block, size_t bytes);

// A premultiplied ARGB32 picture over such a block, cleared; null when memory is short.
QImage framePicture(int width, int height);

// Blocks of frame memory of one size, taken back as their holders let them go and handed out
// again, so steady playback faults in no fresh pages. A block outlives the pool while held.
class FramePool {
public:
    // spares: how many returned blocks are kept for reuse; the rest are freed.
    explicit FramePool(size_t bytes, size_t spares = 4);
    size_t bytes() const;
    // Null when memory is short.
    std::shared_ptr<uint8_t> take();

private:
    struct Stock;
    std::shared_ptr<Stock> m_stock;
};

// An allocator handing out such blocks, for the output graph's buffer pool (a new reference).
// Decoded pictures, which are mostly converted before they are shown, can stay in private
// blocks while frame memory is shared: those keep their huge pages, end on the small page after
// their bytes instead of on a huge-page boundary, and are reused uncleared once given back.
enum class FrameSharing { AsFrames, Private };
GstAllocator *newFrameAllocator(FrameSharing sharing = FrameSharing::AsFrames);

// A video buffer pool for decoded pictures in such memory (a new reference). A decoder that
// hands a picture on while its codec still holds it gets a view of the picture, not a copy;
// the picture's buffer is then let go of instead of being decoded over while the view lives.
GstBufferPool *newPicturePool();

} // namespace pexorin
