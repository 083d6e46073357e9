#include "app/frmMain.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace {

int overflowOf(frmMain &w, int low, int high)
{
    try {
        w.Rand(low, high);
    } catch (const platform::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

// Puts the program's own source back however the test ends.
struct ProgramRandomSource {
    ~ProgramRandomSource() { frmMain::setRandomSource({}); }
};

} // namespace

TEST(FrmMainRand, WholeNumberFromLowToHighCalledByName)
{
    frmMain w;
    const ProgramRandomSource restore;
    double draw = 0;
    frmMain::setRandomSource([&] { return draw; });
    const double top = std::nextafter(1.0, 0.0);
    const struct {
        int low, high;
        double draw;
        int want;
    } cases[] = {
        {1, 6, 0.0, 1},
        {1, 6, 0.5, 4},
        {1, 6, top, 6},
        {-10, -8, top, -8},
        {7, 7, top, 7},
        {11111, 99999, 0.5, 55555},
        {INT_MIN, -2, top, -2},
        {1, INT_MAX, top, INT_MAX},
        // High below low: the count is negative, so the draw steps down from low.
        {5, 1, 0.5, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " at " << c.draw);
        draw = c.draw;
        const auto r = platform::windows::callOn(&w, QStringLiteral("Rand"), {c.low, c.high});
        ASSERT_TRUE(r.delivered());
        EXPECT_EQ(r.value.toInt(), c.want);
    }

    // The count high - low + 1 must fit 32 bits.
    EXPECT_EQ(overflowOf(w, 0, INT_MAX), platform::RuntimeError::Overflow);
    EXPECT_EQ(overflowOf(w, INT_MIN, INT_MAX), platform::RuntimeError::Overflow);
    EXPECT_EQ(overflowOf(w, 2, INT_MIN), platform::RuntimeError::Overflow);
    EXPECT_EQ(overflowOf(w, 1, INT_MIN), 0);

    // The program's own source covers the whole range and nothing outside it.
    frmMain::setRandomSource({});
    std::set<int> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(w.Rand(3, 5));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}
