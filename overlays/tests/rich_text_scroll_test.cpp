#include "overlays/tests/scroll_ads_fixture.h"

#include "player/compositor.h"
#include "player/process_values.h"

#include <gtest/gtest.h>

using namespace overlays_testing;

namespace {

// The recording player that also hands every picture to a real compositor, whose frames the
// test steps.
class ComposingPlayer : public FakePlayer {
public:
    ComposingPlayer(QStringList &log, pexorin::Compositor &compositor)
        : FakePlayer(log, "Pexor1")
        , m_compositor(compositor)
    {
    }
    void SetBitmapOverlay(
        int index, const QImage &picture, int x, int y, int key, int alpha, int sx, int sy) override
    {
        FakePlayer::SetBitmapOverlay(index, picture, x, y, key, alpha, sx, sy);
        m_compositor.SetBitmapOverlay(index, picture, x, y, key, alpha, sx, sy);
    }

private:
    pexorin::Compositor &m_compositor;
};

class StripOnCompositorTest : public ScrollAdsTest {
protected:
    StripOnCompositorTest()
        : composing(calls, compositor)
    {
        auto &pv = pexorin::processValues();
        pv.OutputFrameWidth = 720;
        pv.OutputFrameHeight = 64;
        pv.ScrollStepFactor = 1;
        for (auto &e : pv.ScrollEndPoint)
            e = 0;
        compositor.setFrameSize(720, 64);
        compositor.setPostMessage([this](int message, int64_t index, int64_t) {
            if (message == 1027 && index == 25 && overAt < 0)
                overAt = frames;
        });
        ports.Pexor1 = &composing;
        store().FrameWidth = 720;
    }
    ~StripOnCompositorTest() override
    {
        auto &pv = pexorin::processValues();
        pv.OutputFrameWidth = 0;
        pv.OutputFrameHeight = 0;
    }
    // Frames until the text layer reports its scroll over, at most limit.
    void stepUntilOver(int limit)
    {
        while (overAt < 0 && frames < limit) {
            ++frames;
            compositor.composeFrame(nullptr, 0, 0, 0, frames);
        }
    }

    pexorin::Compositor compositor;
    ComposingPlayer composing;
    int frames = 0;
    int overAt = -1;
};

TEST_F(StripOnCompositorTest, TheStripEntersFromItsEdgeAndIsOverWhenItsEndPasses)
{
    struct Case {
        int speed;
        double endPoint;
        int width, startX, overFrame;
    };
    const Case cases[] = {
        // Left: over at the first frame its right edge stands left of pixel 720.
        { 2, 16838, 18278, 0, 8780 },
        // Right: the text enters from the left edge; over once the left edge passes 0.
        { -2, -3000, 4440, -3720, 1861 },
        // Right without an end point: over at once.
        { -2, 16838, 18278, 16118, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed * c.endPoint);
        writeAd("S.AD", layout(c.speed, 10), "None", 0, c.endPoint);
        writeRichText("S", "A moving line");
        writeScript({ { "S.AD" } });
        frames = 0;
        overAt = -1;
        ads().OpenScriptFile();
        const pexorin::BitmapSlot &slot = compositor.bitmapSlot(25);
        EXPECT_EQ(composing.laid.at(25).picture.width(), c.width);
        EXPECT_EQ(slot.X, c.startX);
        stepUntilOver(20000);
        EXPECT_EQ(overAt, c.overFrame);
        compositor.endBitmapScroll(25);
    }
}

} // namespace
