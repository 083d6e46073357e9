#include "player/frame_memory.h"

#include "player/shared_frame_memory.h"

#include <gst/gst.h>

#include <sys/mman.h>

#include <cstdint>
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

// Decoded pictures given back, kept for the next ones of their size. A decoder hands on a copy
// of each picture it still refers to, each in a new block: without these, every picture would
// fault in fresh pages. Only blocks of the size given back last are kept.
constexpr size_t kSparePictures = 2;
struct SparePictures {
    std::mutex lock;
    size_t bytes = 0;
    std::vector<void *> blocks;
};

// Never destroyed: pictures may still be given back while the program ends.
SparePictures &spares()
{
    static auto *kept = new SparePictures;
    return *kept;
}

// A decoded picture spans its whole huge pages and small pages for the rest: a 1080p 4:2:0
// picture of 3.1 MB then holds 3.1 MB, not the 4 MB of two huge pages. A reused block is not
// cleared.
void *allocatePicture(size_t bytes)
{
    const size_t size = pictureBytes(bytes);
    SparePictures &kept = spares();
    {
        std::lock_guard guard(kept.lock);
        if (kept.bytes == size && !kept.blocks.empty()) {
            void *block = kept.blocks.back();
            kept.blocks.pop_back();
            return block;
        }
    }
    return mapFromBoundary(size);
}

void freePicture(void *block, size_t bytes)
{
    if (!block)
        return;
    const size_t size = pictureBytes(bytes);
    std::vector<void *> others;
    size_t otherBytes = 0;
    bool spare = false;
    SparePictures &kept = spares();
    {
        std::lock_guard guard(kept.lock);
        if (kept.bytes != size) {
            others.swap(kept.blocks);
            otherBytes = kept.bytes;
            kept.bytes = size;
        }
        if (kept.blocks.size() < kSparePictures) {
            kept.blocks.push_back(block);
            spare = true;
        }
    }
    for (void *other : others)
        munmap(other, otherBytes);
    if (!spare)
        munmap(block, size);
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
    return memory;
}

GstMemory *frameAlloc(GstAllocator *allocator, gsize size, GstAllocationParams *params)
{
    // Any alignment up to a huge page is met by the block itself.
    if (params->align >= kHugePage)
        return nullptr;
    const gsize maxsize = params->prefix + size + params->padding;
    auto *data = static_cast<uint8_t *>(reinterpret_cast<FrameAllocator *>(allocator)->privateMemory
            ? allocatePicture(maxsize)
            : allocateFrameMemory(maxsize));
    if (!data)
        return nullptr;
    return GST_MEMORY_CAST(newMemory(
        allocator, nullptr, params->flags, data, maxsize, params->align, params->prefix, size));
}

void frameFree(GstAllocator *allocator, GstMemory *mem)
{
    auto *memory = reinterpret_cast<FrameMemory *>(mem);
    if (!mem->parent) {
        if (reinterpret_cast<FrameAllocator *>(allocator)->privateMemory)
            freePicture(memory->data, mem->maxsize);
        else
            freeFrameMemory(memory->data, mem->maxsize);
    }
    g_free(memory);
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

} // namespace

GstAllocator *newFrameAllocator(FrameSharing sharing)
{
    auto *allocator = static_cast<FrameAllocator *>(
        gst_object_ref_sink(g_object_new(frame_allocator_get_type(), nullptr)));
    allocator->privateMemory = sharing == FrameSharing::Private;
    return GST_ALLOCATOR_CAST(allocator);
}

} // namespace pexorin
