#pragma once

#include <QImage>

#include <cstddef>

typedef struct _GstAllocator GstAllocator;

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

// An allocator handing out such blocks, for the output graph's buffer pool (a new reference).
GstAllocator *newFrameAllocator();

} // namespace pexorin
