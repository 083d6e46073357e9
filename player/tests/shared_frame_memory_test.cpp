#include "player/frame_memory.h"
#include "player/shared_frame_memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

using namespace pexorin;

// A shared block is found from any range inside it, and its descriptor maps the same bytes, as
// the display server maps them; once freed it is found no more.
TEST(SharedFrameMemoryTest, BlocksAreFoundByTheirMemoryAndMapTheSameBytesElsewhere)
{
    const size_t bytes = 2 * kHugePageBytes;
    auto *block = static_cast<uint8_t *>(allocateSharedFrameBlock(bytes, kHugePageBytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHugePageBytes, 0u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[bytes - 1], 0);

    const SharedFrameBlock inside = sharedFrameBlockOf(block + 4096, bytes - 4096, true);
    ASSERT_NE(inside.id, 0u);
    EXPECT_EQ(inside.start, block);
    EXPECT_EQ(inside.bytes, bytes);
    ASSERT_GE(inside.fd, 0);
    auto *elsewhere = static_cast<uint8_t *>(
        mmap(nullptr, bytes, PROT_READ, MAP_SHARED, inside.fd, 0));
    close(inside.fd);
    ASSERT_NE(elsewhere, MAP_FAILED);
    block[bytes - 5] = 0x5a;
    EXPECT_EQ(elsewhere[bytes - 5], 0x5a);
    munmap(elsewhere, bytes);

    EXPECT_EQ(sharedFrameBlockOf(block + 4096, bytes, false).id, 0u) << "past its end";
    int privateByte = 0;
    EXPECT_EQ(sharedFrameBlockOf(&privateByte, 1, false).id, 0u);

    EXPECT_TRUE(sharedFrameBlockLive(inside.id));
    EXPECT_TRUE(freeSharedFrameBlock(block));
    EXPECT_FALSE(sharedFrameBlockLive(inside.id));
    EXPECT_EQ(sharedFrameBlockOf(block, 1, false).id, 0u);
    EXPECT_FALSE(freeSharedFrameBlock(&privateByte));
}

} // namespace
