/*
 * Makes frame blocks, each a memory file of its own mapped at an aligned address, and records them
 * in a table ordered by start address. Allocation enters a block, freeing takes it out, and a
 * lookup leads from an address inside a block back to its id and descriptor. One mutex guards the
 * table; the sharing switch is a separate atomic that allocation here does not consult.
 */
#include "player/shared_frame_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <fcntl.h>
#include <map>
#include <mutex>

namespace pexorin {

namespace {

struct Block {
    uint64_t id;
    size_t bytes;
    int fd;
};

struct Blocks {
    std::mutex lock;
    std::map<uintptr_t, Block> byStart;
    // Raised before use, so ids start at 1 and 0 can mean no block.
    uint64_t lastId = 0;
};

Blocks &blocks()
{
    static Blocks *all = new Blocks; // frames may be freed while the process exits
    return *all;
}

std::atomic<bool> shared { false };

} // namespace

void shareFrameMemory()
{
    shared = true;
}

bool frameMemoryShared()
{
    return shared.load(std::memory_order_relaxed);
}

void *allocateSharedFrameBlock(size_t bytes, size_t alignment)
{
    if (bytes == 0)
        return nullptr;
    const int fd = memfd_create("kelvane-frame", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, off_t(bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    // Address space reserved with room to align, the file mapped over the aligned part.
    void *reserved = mmap(nullptr, bytes + alignment, PROT_NONE,
        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    const auto start = reinterpret_cast<uintptr_t>(reserved);
    // With start 0x12000 and alignment 0x10000 this gives 0x20000; the 0xE000 bytes before the
    // block and 0x2000 after it are unmapped below.
    const uintptr_t aligned = (start + alignment - 1) / alignment * alignment;
    // MAP_FIXED replaces whatever is mapped there, so the range must lie inside the reservation.
    void *block = mmap(reinterpret_cast<void *>(aligned), bytes, PROT_READ | PROT_WRITE,
        MAP_SHARED | MAP_FIXED, fd, 0);
    if (block == MAP_FAILED) {
        munmap(reserved, bytes + alignment);
        close(fd);
        return nullptr;
    }
    if (aligned > start)
        munmap(reserved, aligned - start);
    if (const size_t tail = start + alignment - aligned)
        munmap(reinterpret_cast<void *>(aligned + bytes), tail);
    Blocks &all = blocks();
    std::lock_guard guard(all.lock);
    all.byStart[aligned] = Block { ++all.lastId, bytes, fd };
    return block;
}

bool freeSharedFrameBlock(void *block)
{
    Block found {};
    {
        Blocks &all = blocks();
        std::lock_guard guard(all.lock);
        const auto it = all.byStart.find(reinterpret_cast<uintptr_t>(block));
        if (it == all.byStart.end())
            return false;
        found = it->second;
        // Erased before munmap: afterwards a new block could get the same address, and its entry
        // would be lost.
        all.byStart.erase(it);
    }
    munmap(block, found.bytes);
    close(found.fd);
    return true;
}

SharedFrameBlock sharedFrameBlockOf(const void *memory, size_t bytes, bool duplicateFd)
{
    const auto at = reinterpret_cast<uintptr_t>(memory);
    Blocks &all = blocks();
    std::lock_guard guard(all.lock);
    // Finds the first block starting beyond the address; only the one before it can hold the
    // range.
    auto it = all.byStart.upper_bound(at);
    if (it == all.byStart.begin())
        return {};
    --it;
    if (at + bytes > it->first + it->second.bytes)
        return {};
    SharedFrameBlock found { it->second.id, reinterpret_cast<const uint8_t *>(it->first),
        it->second.bytes, -1 };
    if (duplicateFd) {
        // Duplicated under the lock, so a concurrent free cannot close the original first.
        found.fd = fcntl(it->second.fd, F_DUPFD_CLOEXEC, 0);
        if (found.fd < 0)
            return {};
    }
    return found;
}

bool sharedFrameBlockLive(uint64_t id)
{
    Blocks &all = blocks();
    std::lock_guard guard(all.lock);
    for (const auto &[start, block] : all.byStart) {
        if (block.id == id)
            return true;
    }
    return false;
}

} // namespace pexorin
