#include "player/frame_memory.h"

#include <gst/gst.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

TEST(FrameMemoryTest, PicturesStartClearedOnAHugePageBoundary)
{
    const QImage picture = pexorin::framePicture(1920, 1080);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(picture.constBits()) % (2u << 20), 0u);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(picture.pixel(0, 0), 0u);
    EXPECT_EQ(picture.pixel(1919, 1079), 0u);
    QImage copy = picture; // shares, then detaches on write, leaving the block alone
    copy.setPixel(5, 5, 0xff102030);
    EXPECT_EQ(picture.pixel(5, 5), 0u);
    EXPECT_TRUE(pexorin::framePicture(0, 10).isNull());
}

// Buffers of the output graph's pool: writable, and a region shared from one reads the same
// bytes and outlives the buffer it came from.
TEST(FrameMemoryTest, AllocatorBuffersMapShareAndFree)
{
    gst_init(nullptr, nullptr);
    GstAllocator *allocator = pexorin::newFrameAllocator();
    GstAllocationParams params;
    gst_allocation_params_init(&params);
    params.prefix = 64;
    params.padding = 32;
    GstBuffer *buffer = gst_buffer_new_allocate(allocator, 4096 * 3, &params);
    ASSERT_NE(buffer, nullptr);
    GstMapInfo map;
    ASSERT_TRUE(gst_buffer_map(buffer, &map, GST_MAP_WRITE));
    ASSERT_EQ(map.size, 4096u * 3);
    for (gsize i = 0; i < map.size; ++i)
        map.data[i] = uint8_t(i * 7);
    gst_buffer_unmap(buffer, &map);

    GstBuffer *part = gst_buffer_copy_region(buffer, GST_BUFFER_COPY_MEMORY, 5000, 100);
    gst_buffer_unref(buffer);
    ASSERT_TRUE(gst_buffer_map(part, &map, GST_MAP_READ));
    ASSERT_EQ(map.size, 100u);
    for (gsize i = 0; i < map.size; ++i)
        ASSERT_EQ(map.data[i], uint8_t((5000 + i) * 7)) << i;
    gst_buffer_unmap(part, &map);
    gst_buffer_unref(part);
    gst_object_unref(allocator);
}

// Decoded pictures: each writable over its whole size from a huge-page boundary, and a block
// given back serves the next picture of its size, so a decoder's copy of each picture it still
// refers to faults in no fresh pages; a block of another size never comes back as this one.
TEST(FrameMemoryTest, DecodedPictureBlocksServeTheNextPictureOfTheirSize)
{
    gst_init(nullptr, nullptr);
    GstAllocator *allocator = pexorin::newFrameAllocator(pexorin::FrameSharing::Private);
    GstAllocationParams params;
    gst_allocation_params_init(&params);
    params.align = 63;
    const auto take = [&](gsize bytes, uint8_t fill) {
        GstBuffer *buffer = gst_buffer_new_allocate(allocator, bytes, &params);
        GstMapInfo map;
        EXPECT_TRUE(buffer && gst_buffer_map(buffer, &map, GST_MAP_WRITE));
        if (!buffer)
            return std::pair<GstBuffer *, const uint8_t *>(nullptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(map.data) % (2u << 20), 0u);
        std::memset(map.data, fill, map.size);
        EXPECT_EQ(map.data[bytes - 1], fill);
        const uint8_t *block = map.data;
        gst_buffer_unmap(buffer, &map);
        return std::pair<GstBuffer *, const uint8_t *>(buffer, block);
    };
    const gsize hd = 1920 * 1088 * 3 / 2, sd = 720 * 576 * 3 / 2;
    auto [first, firstBlock] = take(hd, 1);
    gst_buffer_unref(first);
    auto [again, againBlock] = take(hd, 2);
    EXPECT_EQ(againBlock, firstBlock);
    auto [small, smallBlock] = take(sd, 3);
    EXPECT_NE(smallBlock, firstBlock);
    gst_buffer_unref(again);
    gst_buffer_unref(small);
    auto [next, nextBlock] = take(sd, 4);
    EXPECT_EQ(nextBlock, smallBlock);
    auto [other, otherBlock] = take(hd, 5);
    EXPECT_NE(otherBlock, nextBlock);
    gst_buffer_unref(next);
    gst_buffer_unref(other);
    gst_object_unref(allocator);
}

} // namespace

// A block let go is handed out again; blocks held when the pool goes stay usable.
TEST(FrameMemoryTest, PoolHandsReturnedBlocksOutAgainAndHeldBlocksOutliveIt)
{
    std::shared_ptr<uint8_t> held;
    {
        pexorin::FramePool pool(1920 * 1080 * 4, 1);
        std::shared_ptr<uint8_t> first = pool.take();
        ASSERT_TRUE(first);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first.get()) % (2u << 20), 0u);
        const uint8_t *block = first.get();
        first.reset();
        held = pool.take();
        EXPECT_EQ(held.get(), block);
        std::shared_ptr<uint8_t> other = pool.take();
        ASSERT_TRUE(other);
        EXPECT_NE(other.get(), held.get());
    }
    std::memset(held.get(), 0x5a, 1920 * 1080 * 4);
    EXPECT_EQ(held.get()[1920 * 1080 * 4 - 1], 0x5a);
}
