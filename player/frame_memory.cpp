#include "player/frame_memory.h"

#include "player/shared_frame_memory.h"

#include <gst/gst.h>
#include <gst/video/gstvideopool.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace pexorin {

namespace {

constexpr size_t kHugePage = kHugePageBytes;

size_t blockBytes(size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

constexpr size_t kPage = 4096;

size_t pictureBytes(size_t bytes)
{
    return (bytes + kPage - 1) / kPage * kPage;
}

// size bytes from a huge-page boundary, zeroed; null when memory is short.
void *mapFromBoundary(size_t size)
{
    if (size == 0)
        return nullptr;
    // Over-mapped by one huge page so the block can start on a boundary; the rest goes back.
    void *mapped = mmap(
        nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const size_t tail = start + kHugePage - aligned)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    // Advice only: where huge pages are off the block still works with small ones. Only the
    // whole huge pages of the block get them; a shorter tail keeps small pages.
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void *allocatePrivateFrameMemory(size_t bytes)
{
    return mapFromBoundary(blockBytes(bytes));
}

} // namespace

void *allocateFrameMemory(size_t bytes)
{
    if (bytes > 0 && frameMemoryShared())
        return allocateSharedFrameBlock(blockBytes(bytes), kHugePage);
    return allocatePrivateFrameMemory(bytes);
}

void freeFrameMemory(void *block, size_t bytes)
{
    if (block && !freeSharedFrameBlock(block))
        munmap(block, blockBytes(bytes));
}

QImage framePicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    struct Block {
        void *data;
        size_t bytes;
    };
    const size_t bytes = size_t(width) * 4 * size_t(height);
    void *data = allocateFrameMemory(bytes);
    if (!data)
        return QImage();
    auto *block = new Block { data, bytes };
    return QImage(
        static_cast<uchar *>(data), width, height, width * 4, QImage::Format_ARGB32_Premultiplied,
        [](void *info) {
            auto *b = static_cast<Block *>(info);
            freeFrameMemory(b->data, b->bytes);
            delete b;
        },
        block);
}

struct FramePool::Stock {
    size_t bytes;
    size_t spares;
    std::mutex lock;
    std::vector<void *> free;

    ~Stock()
    {
        for (void *block : free)
            freeFrameMemory(block, bytes);
    }
};

FramePool::FramePool(size_t bytes, size_t spares)
    : m_stock(std::make_shared<Stock>())
{
    m_stock->bytes = bytes;
    m_stock->spares = spares;
}

size_t FramePool::bytes() const
{
    return m_stock->bytes;
}

std::shared_ptr<uint8_t> FramePool::take()
{
    void *block = nullptr;
    {
        std::lock_guard guard(m_stock->lock);
        if (!m_stock->free.empty()) {
            block = m_stock->free.back();
            m_stock->free.pop_back();
        }
    }
    if (!block)
        block = allocateFrameMemory(m_stock->bytes);
    if (!block)
        return {};
    return std::shared_ptr<uint8_t>(static_cast<uint8_t *>(block), [stock = m_stock](uint8_t *b) {
        {
            std::lock_guard guard(stock->lock);
            if (stock->free.size() < stock->spares) {
                stock->free.push_back(b);
                return;
            }
        }
        freeFrameMemory(b, stock->bytes);
    });
}

namespace {

struct FrameMemory {
    GstMemory mem;
    uint8_t *data;
    GstMemory *source; // held by a view of another memory's pixels; null for a block's own
    gint views;        // views of this memory alive
    gint watched;      // its buffer's pool lets it go rather than reuse it while views live
};

struct FrameAllocator {
    GstAllocator parent;
    bool privateMemory;
};

struct FrameAllocatorClass {
    GstAllocatorClass parent_class;
};

GType frame_allocator_get_type();
G_DEFINE_TYPE(FrameAllocator, frame_allocator, GST_TYPE_ALLOCATOR)

FrameMemory *newMemory(GstAllocator *allocator, GstMemory *parent, GstMemoryFlags flags,
    uint8_t *data, size_t maxsize, size_t align, size_t offset, size_t size)
{
    auto *memory = g_new(FrameMemory, 1);
    gst_memory_init(
        GST_MEMORY_CAST(memory), flags, allocator, parent, maxsize, align, offset, size);
    memory->data = data;
    memory->source = nullptr;
    memory->views = 0;
    memory->watched = 0;
    return memory;
}

// Private blocks let go of, kept for the next of their size: the decoders' pool makes a new
// picture for each one still viewed when let go (see frameCopy), and a fresh block would fault
// in its pages every time.
struct SpareBlocks {
    static constexpr size_t kPerSize = 4;
    static constexpr size_t kTotal = 8;
    std::mutex lock;
    std::vector<std::pair<size_t, void *>> blocks; // block size, block; oldest first
};

SpareBlocks &spareBlocks()
{
    static SpareBlocks *const spares = new SpareBlocks;
    return *spares;
}

// A decoded picture spans its whole huge pages and small pages for the rest: a 1080p 4:2:0
// picture of 3.1 MB then holds 3.1 MB, not the 4 MB of two huge pages. A reused block is not
// cleared.
void *takePrivateBlock(size_t bytes)
{
    const size_t size = pictureBytes(bytes);
    {
        SpareBlocks &spares = spareBlocks();
        std::lock_guard guard(spares.lock);
        for (auto it = spares.blocks.rbegin(); it != spares.blocks.rend(); ++it) {
            if (it->first == size) {
                void *block = it->second;
                spares.blocks.erase(std::next(it).base());
                return block;
            }
        }
    }
    return mapFromBoundary(size);
}

void givePrivateBlock(void *block, size_t bytes)
{
    std::pair<size_t, void *> dropped { pictureBytes(bytes), block };
    {
        SpareBlocks &spares = spareBlocks();
        std::lock_guard guard(spares.lock);
        const size_t sameSize = size_t(std::count_if(spares.blocks.begin(), spares.blocks.end(),
            [&](const auto &spare) { return spare.first == dropped.first; }));
        if (sameSize < SpareBlocks::kPerSize) {
            spares.blocks.push_back(dropped);
            dropped = {};
            // Spares of sizes no longer played go first.
            if (spares.blocks.size() > SpareBlocks::kTotal) {
                dropped = spares.blocks.front();
                spares.blocks.erase(spares.blocks.begin());
            }
        }
    }
    if (dropped.second)
        munmap(dropped.second, dropped.first);
}

bool isPrivate(GstAllocator *allocator)
{
    return reinterpret_cast<FrameAllocator *>(allocator)->privateMemory;
}

GstMemory *frameAlloc(GstAllocator *allocator, gsize size, GstAllocationParams *params)
{
    // Any alignment up to a huge page is met by the block itself.
    if (params->align >= kHugePage)
        return nullptr;
    const gsize maxsize = params->prefix + size + params->padding;
    auto *data = static_cast<uint8_t *>(
        isPrivate(allocator) ? takePrivateBlock(maxsize) : allocateFrameMemory(maxsize));
    if (!data)
        return nullptr;
    return GST_MEMORY_CAST(newMemory(
        allocator, nullptr, params->flags, data, maxsize, params->align, params->prefix, size));
}

void frameFree(GstAllocator *allocator, GstMemory *mem)
{
    auto *memory = reinterpret_cast<FrameMemory *>(mem);
    if (GstMemory *source = memory->source) {
        g_atomic_int_add(&reinterpret_cast<FrameMemory *>(source)->views, -1);
        gst_memory_unref(source);
    } else if (!mem->parent) {
        if (isPrivate(allocator))
            givePrivateBlock(memory->data, mem->maxsize);
        else
            freeFrameMemory(memory->data, mem->maxsize);
    }
    g_free(memory);
}

GstMemory *copyOf(GstMemory *mem, gssize offset, gssize size)
{
    GstAllocationParams params;
    gst_allocation_params_init(&params);
    params.align = mem->align;
    GstMemory *copy = frameAlloc(mem->allocator, gsize(size), &params);
    if (!copy)
        return nullptr;
    GstMapInfo from;
    if (!gst_memory_map(mem, &from, GST_MAP_READ)) {
        gst_memory_unref(copy);
        return nullptr;
    }
    std::memcpy(reinterpret_cast<FrameMemory *>(copy)->data, from.data + offset, size_t(size));
    gst_memory_unmap(mem, &from);
    return copy;
}

// A decoder hands on each picture while its codec still holds it mapped for writing, so the
// picture cannot be shared and is copied. The codec never writes a picture it has handed on,
// so one from a picture pool is given as a read-only view of its pixels instead; writing to
// the view makes a real copy. Any other is copied into a block of the same kind, not into
// fresh heap.
GstMemory *frameCopy(GstMemory *mem, gssize offset, gssize size)
{
    if (size == -1)
        size = gssize(mem->size) - offset;
    if (offset < 0 || size < 0 || gsize(offset + size) > mem->size)
        return nullptr;
    auto *memory = reinterpret_cast<FrameMemory *>(mem);
    const bool heldForWriting
        = (g_atomic_int_get(&GST_MINI_OBJECT_CAST(mem)->lockstate) & GST_LOCK_FLAG_WRITE) != 0;
    if (mem->parent || memory->source || !g_atomic_int_get(&memory->watched) || !heldForWriting)
        return copyOf(mem, offset, size);
    FrameMemory *view = newMemory(mem->allocator, nullptr,
        GstMemoryFlags(GST_MEMORY_FLAG_READONLY), memory->data, mem->maxsize, mem->align,
        mem->offset + gsize(offset), gsize(size));
    view->source = gst_memory_ref(mem);
    g_atomic_int_add(&memory->views, 1);
    return GST_MEMORY_CAST(view);
}

gpointer frameMap(GstMemory *mem, gsize, GstMapFlags)
{
    return reinterpret_cast<FrameMemory *>(mem)->data;
}

void frameUnmap(GstMemory *) { }

GstMemory *frameShare(GstMemory *mem, gssize offset, gssize size)
{
    GstMemory *parent = mem->parent ? mem->parent : mem;
    if (size == -1)
        size = gssize(mem->size) - offset;
    const auto flags
        = GstMemoryFlags(GST_MINI_OBJECT_FLAGS(parent) | GST_MINI_OBJECT_FLAG_LOCK_READONLY);
    return GST_MEMORY_CAST(
        newMemory(mem->allocator, parent, flags, reinterpret_cast<FrameMemory *>(mem)->data,
            mem->maxsize, mem->align, mem->offset + offset, size));
}

void frame_allocator_class_init(FrameAllocatorClass *klass)
{
    auto *allocatorClass = GST_ALLOCATOR_CLASS(klass);
    allocatorClass->alloc = frameAlloc;
    allocatorClass->free = frameFree;
}

void frame_allocator_init(FrameAllocator *self)
{
    auto *allocator = GST_ALLOCATOR_CAST(self);
    allocator->mem_type = "KelvaneFrameMemory";
    allocator->mem_map = frameMap;
    allocator->mem_unmap = frameUnmap;
    allocator->mem_share = frameShare;
}

bool isFrameMemory(GstMemory *mem)
{
    return mem->allocator && G_TYPE_CHECK_INSTANCE_TYPE(mem->allocator, frame_allocator_get_type());
}

struct PicturePool {
    GstVideoBufferPool parent;
};

struct PicturePoolClass {
    GstVideoBufferPoolClass parent_class;
};

GType picture_pool_get_type();
G_DEFINE_TYPE(PicturePool, picture_pool, GST_TYPE_VIDEO_BUFFER_POOL)

GstFlowReturn pictureAlloc(
    GstBufferPool *pool, GstBuffer **buffer, GstBufferPoolAcquireParams *params)
{
    const GstFlowReturn made
        = GST_BUFFER_POOL_CLASS(picture_pool_parent_class)->alloc_buffer(pool, buffer, params);
    if (made == GST_FLOW_OK) {
        for (guint i = 0; i < gst_buffer_n_memory(*buffer); ++i) {
            GstMemory *mem = gst_buffer_peek_memory(*buffer, i);
            if (isFrameMemory(mem))
                g_atomic_int_set(&reinterpret_cast<FrameMemory *>(mem)->watched, 1);
        }
    }
    return made;
}

void pictureRelease(GstBufferPool *pool, GstBuffer *buffer)
{
    // A picture still read through a view is not decoded over: its buffer is let go.
    for (guint i = 0; i < gst_buffer_n_memory(buffer); ++i) {
        GstMemory *mem = gst_buffer_peek_memory(buffer, i);
        if (isFrameMemory(mem)
            && g_atomic_int_get(&reinterpret_cast<FrameMemory *>(mem)->views) > 0)
            GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_TAG_MEMORY);
    }
    GST_BUFFER_POOL_CLASS(picture_pool_parent_class)->release_buffer(pool, buffer);
}

void picture_pool_class_init(PicturePoolClass *klass)
{
    auto *poolClass = GST_BUFFER_POOL_CLASS(klass);
    poolClass->alloc_buffer = pictureAlloc;
    poolClass->release_buffer = pictureRelease;
}

void picture_pool_init(PicturePool *) { }

} // namespace

GstBufferPool *newPicturePool()
{
    return GST_BUFFER_POOL_CAST(
        gst_object_ref_sink(g_object_new(picture_pool_get_type(), nullptr)));
}

GstAllocator *newFrameAllocator(FrameSharing sharing)
{
    auto *allocator = static_cast<FrameAllocator *>(
        gst_object_ref_sink(g_object_new(frame_allocator_get_type(), nullptr)));
    allocator->privateMemory = sharing == FrameSharing::Private;
    if (allocator->privateMemory)
        GST_ALLOCATOR_CAST(allocator)->mem_copy = frameCopy;
    return GST_ALLOCATOR_CAST(allocator);
}

} // namespace pexorin
