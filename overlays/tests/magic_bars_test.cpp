/*
 * Checks how two Flash skins are laid as bands on layers 12 and 13 of Pexor1, copied while their
 * movies change, and taken off again. The fixture writes both skins; a test then sets the store,
 * calls showMagicBarsNow or a playout step, and reads Pexor1.laid for the resulting state or the
 * call log for what was sent. Movies and the copy timer are moved on by explicit ticks, so nothing
 * waits for real time.
 */
#include "overlays_fixture.h"

#include "platform/flash_player.h"
#include "platform/swf_writer.h"

#include "overlays/magic_bars.h"
#include <QDir>

using namespace overlays_testing;

namespace {

// A skin on the bands' black: a white box over its left half, or over its right half.
QByteArray skin(bool left)
{
    // The 400 by 100 stage has the same 4 to 1 shape as a band, so in a 720 by 180 band the box
    // edge at 200 falls at 360.
    platform::SwfWriter movie(QSize(400, 100), 25);
    movie.setBackground(Qt::darkGray);
    platform::SwfEditText box;
    box.id = 1;
    box.bounds = QRect(0, 0, 200, 100);
    box.border = true;
    movie.defineEditText(box);
    movie.place(1, 1, QPoint(left ? 0 : 200, 0));
    movie.showFrame();
    // A second, equal frame lets a test see the movie move from frame 1 to 2 while its picture
    // stays the same.
    movie.showFrame();
    return movie.bytes();
}

} // namespace

class MagicBarsTest : public OverlayTest {
protected:
    MagicBarsTest()
    {
        // starsu.swf feeds the first band on layer 12, starsd.swf the second on layer 13. Their
        // boxes lie on opposite halves, so swapped skins fail the pixel checks.
        root.writeFile("C:\\Data\\skins\\starsu.swf", skin(true));
        root.writeFile("C:\\Data\\skins\\starsd.swf", skin(false));
    }
    OnAirMagicBars &bars() { return graphics().get<OnAirMagicBars>(); }
    int copies(int layer) const
    {
        // The blank after the layer number ends it, so a search for 12 does not count a longer
        // number that begins with 12.
        return int(
            callsMatching(QStringLiteral("Pexor1.UpdateBitmapOverlayFromWindow %1 ").arg(layer))
                .size());
    }
};

TEST_F(MagicBarsTest, BandsAreAQuarterOfTheWidthHighAtTheirTwoTops)
{
    struct Case {
        double frameWidth, frameHeight, top1, top2;
        QSize band;
        int y1, y2;
    };
    // A quarter of the width 1920 gives the height 480. The second top is scaled by the frame
    // height over 175: 100 * 576 / 175 = 329.1, laid at 329. The first does not follow the frame
    // height: 100 gives 427 in 576 lines and 50 gives half of that, 213, in 1080.
    const Case cases[] = {
        { 720, 576, 100, 100, { 720, 180 }, 427, 329 },
        { 1920, 1080, 50, 87.5, { 1920, 480 }, 213, 540 },
        { 1280, 720, 0, 175, { 1280, 320 }, 0, 720 },
        // Halves go to the even neighbour: 341.5, 0.5 and 1.5.
        { 1366, 350, 0, 0.25, { 1366, 342 }, 0, 0 },
        { 1362, 350, 0, 0.75, { 1362, 340 }, 0, 2 },
    };
    for (const Case &c : cases) {
        SettingsStore &s = store();
        s.FrameWidth = c.frameWidth;
        s.FrameHeight = c.frameHeight;
        s.MagicBar1Top = c.top1;
        s.MagicBar2Top = c.top2;
        graphics().get<OnAirMagicBars>().showMagicBarsNow();
        const auto &first = Pexor1.laid.at(12);
        const auto &second = Pexor1.laid.at(13);
        EXPECT_EQ(first.picture.size(), c.band) << c.frameWidth;
        EXPECT_EQ(second.picture.size(), c.band) << c.frameWidth;
        EXPECT_EQ(QPoint(first.x, first.y), QPoint(0, c.y1)) << c.frameWidth;
        EXPECT_EQ(QPoint(second.x, second.y), QPoint(0, c.y2)) << c.frameWidth;
        for (const auto *laid : { &first, &second }) {
            EXPECT_EQ(laid->key, -1);
            EXPECT_EQ(laid->alpha, 255);
        }
        // Each band shows its own skin over black.
        const QPoint left(c.band.width() / 4, c.band.height() / 2);
        // Points at a quarter and three quarters of the width, halfway down, keep clear of the
        // box's border and of the seam in the middle.
        const QPoint right(c.band.width() * 3 / 4, c.band.height() / 2);
        EXPECT_EQ(first.picture.pixelColor(left), QColor(Qt::white)) << c.frameWidth;
        EXPECT_EQ(first.picture.pixelColor(right), QColor(Qt::black)) << c.frameWidth;
        EXPECT_EQ(second.picture.pixelColor(left), QColor(Qt::black)) << c.frameWidth;
        EXPECT_EQ(second.picture.pixelColor(right), QColor(Qt::white)) << c.frameWidth;
        EXPECT_EQ(graphics().get<OnAirMagicBars>().MagicBarsAreShowing(), 1);
        EXPECT_TRUE(bars().tmrMagicBarSWF->isActive());
    }
}

// Read fine as decimals, tops whose place no whole number holds lay their band at the top of the
// frame: the 0 the load gives a top too large for its key.
TEST_F(MagicBarsTest, ATopWhosePlaceNoWholeNumberHoldsCountsAsTop0)
{
    struct Case {
        double top1, top2;
        int y1, y2;
    };
    // In the last row 1e9 * 576 / 175 is about 3.29e9, past the 32-bit limit of 2147483647, so the
    // second band goes to 0. An unusable top affects its own band alone: the first row still lays
    // the other at 329.
    const Case cases[] = {
        { 1e300, 100, 0, 329 },
        { 100, -1e300, 427, 0 },
        { 3e9, 3e9, 0, 0 },
        // The tops fit 32 bits; their places do not.
        { 6e8, 1e9, 0, 0 },
    };
    SettingsStore &s = store();
    s.FrameWidth = 720;
    s.FrameHeight = 576;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.top1 << " " << c.top2);
        s.MagicBar1Top = c.top1;
        s.MagicBar2Top = c.top2;
        // With the record emptied, the count below proves that this call laid both bands, and the
        // assertion ends the test before a missing layer is looked up.
        Pexor1.laid.clear();
        graphics().get<OnAirMagicBars>().showMagicBarsNow();
        ASSERT_EQ(Pexor1.laid.count(12) + Pexor1.laid.count(13), 2u);
        EXPECT_EQ(Pexor1.laid.at(12).y, c.y1);
        EXPECT_EQ(Pexor1.laid.at(13).y, c.y2);
        EXPECT_EQ(graphics().get<OnAirMagicBars>().MagicBarsAreShowing(), 1);
        graphics().get<OnAirMagicBars>().HideMagicBars();
    }
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(MagicBarsTest, ABandWithoutAReadableSkinLeavesItsLayerEmpty)
{
    struct Case {
        const char *name;
        QByteArray up, down; // empty: no file
        bool laidUp, laidDown;
    };
    const Case cases[] = {
        { "both", skin(true), skin(false), true, true },
        { "first missing", {}, skin(false), false, true },
        { "second unreadable", skin(true), "not a movie at all", true, false },
        { "none", {}, {}, false, false },
    };
    QDir().mkpath(root.native("C:\\Data\\playLogs"));
    for (const Case &c : cases) {
        // Both files go first, because the constructor or the row before may have left a readable
        // skin.
        QFile::remove(root.native("C:\\Data\\skins\\starsu.swf"));
        QFile::remove(root.native("C:\\Data\\skins\\starsd.swf"));
        if (!c.up.isEmpty())
            root.writeFile("C:\\Data\\skins\\starsu.swf", c.up);
        if (!c.down.isEmpty())
            root.writeFile("C:\\Data\\skins\\starsd.swf", c.down);
        calls.clear();
        graphics().get<OnAirMagicBars>().showMagicBarsNow();
        // The first row lays both bands and the record is not cleared afterwards, so a null
        // picture in a later row shows that the earlier band was really taken off its layer.
        EXPECT_EQ(!Pexor1.laid.at(12).picture.isNull(), c.laidUp) << c.name;
        EXPECT_EQ(!Pexor1.laid.at(13).picture.isNull(), c.laidDown) << c.name;
        // The flag does not depend on a band being visible: it is 1 even in the row without skins.
        EXPECT_EQ(graphics().get<OnAirMagicBars>().MagicBarsAreShowing(), 1) << c.name;
        // Only a laid band is copied when its movie changes.
        bars().tmrMagicBarSWF->markChanged();
        bars().tmrMagicBarSWF->tick();
        EXPECT_EQ(copies(12), c.laidUp ? 1 : 0) << c.name;
        EXPECT_EQ(copies(13), c.laidDown ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(messages.all().isEmpty());
    // The session's first band without its movie is said once, the later ones not again.
    EXPECT_EQ(root.readFile("C:\\Data\\playLogs\\DEBUG.txt"),
        "C:\\Data\\skins\\starsu.swf is missing or no movie: its magic bar is not shown\r\n");
}

// Laying the bars restarts their movies: a start lays them only when they are off.
TEST_F(MagicBarsTest, AnItemsAFillersOrTheLiveInputsStartLaysTheBarsOnlyWhenOff)
{
    const OnAirGraphics::Step starts[] = { OnAirGraphics::ItemStart::MovieMagicBars,
        OnAirGraphics::FillerStart::MagicBars, OnAirGraphics::LiveStart::MagicBars };
    for (const OnAirGraphics::Step step : starts) {
        SCOPED_TRACE(step.number);
        bars().HideMagicBars();
        graphics().at(step);
        EXPECT_EQ(bars().MagicBarsAreShowing(), 1);
        EXPECT_EQ(bars().shockMagicU->CurrentFrame(), 1);
        // Frame 2 marks the running movie: laying it again would put it back at frame 1.
        bars().shockMagicU->tick();
        calls.clear();
        graphics().at(step);
        EXPECT_EQ(bars().shockMagicU->CurrentFrame(), 2);
        EXPECT_TRUE(callsMatching(QStringLiteral("Pexor1.SetBitmapOverlay 12 ")).isEmpty());
    }
    // An advertisement takes them off.
    graphics().at(OnAirGraphics::ItemStart::AdMagicBars);
    EXPECT_EQ(bars().MagicBarsAreShowing(), 0);
}

TEST_F(MagicBarsTest, ShownTwiceRestartsBothMoviesAndCopiesOnlyOnChange)
{
    graphics().get<OnAirMagicBars>().showMagicBarsNow();
    bars().tmrMagicBarSWF->tick();
    bars().shockMagicU->tick();
    EXPECT_EQ(bars().shockMagicU->CurrentFrame(), 2);
    // A frame that only counts is no change: the layers are not copied again.
    bars().tmrMagicBarSWF->tick();
    // Counted once the move to frame 2 has been seen by the copy timer, so the next tick must add
    // nothing, whatever the number is.
    const int before = copies(12);
    bars().tmrMagicBarSWF->tick();
    EXPECT_EQ(copies(12), before);

    graphics().get<OnAirMagicBars>().showMagicBarsNow();
    EXPECT_EQ(bars().shockMagicU->CurrentFrame(), 1);
    EXPECT_EQ(bars().shockMagicD->CurrentFrame(), 1);
    EXPECT_TRUE(bars().shockMagicU->Playing());
    EXPECT_TRUE(bars().shockMagicD->Playing());
    // The log is not cleared in this test, so both showings count, with one lay of layer 12 each.
    EXPECT_EQ(callsMatching("Pexor1.SetBitmapOverlay 12 ").size(), 2);
}

TEST_F(MagicBarsTest, HidingTakesBothBandsOffAndStopsTheirCopy)
{
    graphics().get<OnAirMagicBars>().showMagicBarsNow();
    graphics().get<OnAirMagicBars>().HideMagicBars();
    EXPECT_EQ(graphics().get<OnAirMagicBars>().MagicBarsAreShowing(), 0);
    EXPECT_FALSE(bars().tmrMagicBarSWF->isActive());
    for (int layer : { 12, 13 }) {
        EXPECT_EQ(Pexor1.laid.at(layer).alpha, 0);
        EXPECT_EQ(Pexor1.laid.at(layer).key, -1);
    }
}
