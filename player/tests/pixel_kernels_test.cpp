// The vector kernels against the plain rules they stand for.
#include "player/blend.h"
#include "player/frame_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace pexorin;

namespace {

int lineBlendRule(int a, int b, int c)
{
    return (((a >> 1) + (c >> 1) + (a & b & 1)) >> 1) + (b >> 1);
}

} // namespace

// Every byte triple, at offsets that leave a tail after the last whole vector.
TEST(PixelKernels, LineBlendRowFollowsTheRuleForEveryByteTriple)
{
    const int n = 65536 + 13;
    std::vector<uint8_t> above(n), row(n), below(n), out(n);
    for (int i = 0; i < n; ++i) {
        above[size_t(i)] = uint8_t(i);
        row[size_t(i)] = uint8_t(i >> 8);
    }
    for (int c = 0; c < 256; ++c) {
        std::fill(below.begin(), below.end(), uint8_t(c));
        blend::lineBlendRow(above.data(), row.data(), below.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(out[size_t(i)], lineBlendRule(above[size_t(i)], row[size_t(i)], c))
                << "above " << int(above[size_t(i)]) << " row " << int(row[size_t(i)])
                << " below " << c << " at " << i;
    }
}

TEST(PixelKernels, PickRowTakesTheNamedColumnsOpaque)
{
    const std::vector<uint32_t> from = {0x00000001u, 0x80102030u, 0xff405060u, 0x7f000000u,
                                        0x00abcdefu};
    for (const std::vector<int> &columns :
         {std::vector<int>{}, {2}, {0, 1, 2}, {4, 3, 2, 1, 0}, {0, 0, 1, 1, 2, 2, 3, 3, 4}}) {
        std::vector<uint32_t> to(columns.size() + 1, 0x12345678u);
        blend::pickRow(to.data(), from.data(), columns.data(), int(columns.size()));
        for (size_t x = 0; x < columns.size(); ++x)
            EXPECT_EQ(to[x], from[size_t(columns[x])] | 0xff000000u) << x;
        EXPECT_EQ(to.back(), 0x12345678u) << "nothing past the row";
    }
}
