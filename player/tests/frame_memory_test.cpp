#include "player/frame_memory.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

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

// A decoder hands each picture on while its codec still holds it mapped for writing, so each
// one is copied: the copy changes apart from the picture, and a copy let go is the block the
// next one takes, so no picture faults in fresh pages.
TEST(FrameMemoryTest, StillMappedPicturesAreCopiedIntoReusedFrameMemory)
{
    gst_init(nullptr, nullptr);
    GstAllocator *allocator = pexorin::newFrameAllocator(pexorin::FrameSharing::Private);
    GstAllocationParams params;
    gst_allocation_params_init(&params);
    params.prefix = 128;
    GstBuffer *picture = gst_buffer_new_allocate(allocator, 3 * 4096 + 17, &params);
    ASSERT_NE(picture, nullptr);
    GstMapInfo held;
    ASSERT_TRUE(gst_buffer_map(picture, &held, GST_MAP_READWRITE));
    for (gsize i = 0; i < held.size; ++i)
        held.data[i] = uint8_t(i * 13 + 1);

    const auto copyOnce = [&] {
        GstBuffer *out = gst_buffer_make_writable(gst_buffer_ref(picture));
        ASSERT_NE(out, picture);
        GstMapInfo map;
        ASSERT_TRUE(gst_buffer_map(out, &map, GST_MAP_READWRITE));
        ASSERT_EQ(map.size, held.size);
        EXPECT_NE(map.data, held.data);
        EXPECT_EQ(std::memcmp(map.data, held.data, map.size), 0);
        map.data[0] = 0;
        EXPECT_EQ(held.data[0], 1);
        gst_buffer_unmap(out, &map);
        gst_buffer_unref(out);
    };
    const auto faults = [] {
        rusage usage {};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    copyOnce();
    const long before = faults();
    for (int i = 0; i < 20; ++i)
        copyOnce();
    EXPECT_LT(faults() - before, 10);

    gst_buffer_unmap(picture, &held);
    gst_buffer_unref(picture);
    gst_object_unref(allocator);
}

// The decoders' picture pool: a picture handed on while its codec still holds it mapped for
// writing comes out as a view of its pixels, not a copy. While the view lives the picture is
// not handed out again to be decoded over, and writing through the view leaves it as it is.
TEST(FrameMemoryTest, APictureHandedOnWhileHeldIsViewedAndNotDecodedOverWhileViewed)
{
    gst_init(nullptr, nullptr);
    GstAllocator *allocator = pexorin::newFrameAllocator(pexorin::FrameSharing::Private);
    GstBufferPool *pool = pexorin::newPicturePool();
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, 64, 32);
    GstCaps *caps = gst_video_info_to_caps(&info);
    GstStructure *config = gst_buffer_pool_get_config(pool);
    GstAllocationParams params;
    gst_allocation_params_init(&params);
    gst_buffer_pool_config_set_params(config, caps, guint(info.size), 0, 0);
    gst_buffer_pool_config_set_allocator(config, allocator, &params);
    gst_caps_unref(caps);
    ASSERT_TRUE(gst_buffer_pool_set_config(pool, config));
    ASSERT_TRUE(gst_buffer_pool_set_active(pool, TRUE));

    GstBuffer *picture = nullptr;
    ASSERT_EQ(gst_buffer_pool_acquire_buffer(pool, &picture, nullptr), GST_FLOW_OK);
    GstMapInfo held;
    ASSERT_TRUE(gst_buffer_map(picture, &held, GST_MAP_READWRITE));
    for (gsize i = 0; i < held.size; ++i)
        held.data[i] = uint8_t(i * 13 + 1);
    const gsize bytes = held.size;

    GstBuffer *out = gst_buffer_make_writable(gst_buffer_ref(picture));
    ASSERT_NE(out, picture);
    GstMapInfo map;
    ASSERT_TRUE(gst_buffer_map(out, &map, GST_MAP_READ));
    EXPECT_EQ(map.data, held.data);
    gst_buffer_unmap(out, &map);

    // The codec lets the picture go while the view is still read; the next pictures are
    // decoded into whatever the pool hands out.
    gst_buffer_unmap(picture, &held);
    gst_buffer_unref(picture);
    for (int i = 0; i < 3; ++i) {
        GstBuffer *next = nullptr;
        ASSERT_EQ(gst_buffer_pool_acquire_buffer(pool, &next, nullptr), GST_FLOW_OK);
        GstMapInfo decoded;
        ASSERT_TRUE(gst_buffer_map(next, &decoded, GST_MAP_WRITE));
        std::memset(decoded.data, 0, decoded.size);
        gst_buffer_unmap(next, &decoded);
        gst_buffer_unref(next);
    }
    const auto intact = [&](const uint8_t *data) {
        for (gsize i = 0; i < bytes; ++i) {
            if (data[i] != uint8_t(i * 13 + 1))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(gst_buffer_map(out, &map, GST_MAP_READ));
    EXPECT_TRUE(intact(map.data));
    const uint8_t *viewed = map.data;
    gst_buffer_unmap(out, &map);

    ASSERT_TRUE(gst_buffer_map(out, &map, GST_MAP_READWRITE));
    EXPECT_NE(map.data, viewed);
    EXPECT_TRUE(intact(map.data));
    std::memset(map.data, 0xff, map.size);
    gst_buffer_unmap(out, &map);
    gst_buffer_unref(out);

    gst_buffer_pool_set_active(pool, FALSE);
    gst_object_unref(pool);
    gst_object_unref(allocator);
}
