#include "ads/ad_group_record.h"
#include "overlays/flc_ads.h"
#include "overlays/scroll_ads.h"
#include "overlays/tests/overlays_fixture.h"
#include "player/flc_player.h"
#include "testing/flc_file.h"
#include "testing/wait_for.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using testing_support::flushPostedEvents;
using testing_support::waitFor;

// Where the strip's end sends the script walk, recorded.
struct WalkLog : ScriptWalk {
    void playFromRecord(int record) override { records << record; }
    QList<int> records;
};

// The graphics with the script walk recording where it is sent.
class FlcGraphics : public WalkLog, public OverlayGraphics {
public:
    FlcGraphics(Playout &playout, QWidget &window)
        : OverlayGraphics(playout, window, links(this))
    {
    }

private:
    // Static and given the base: this object is not built yet when its base takes the links.
    static Links links(WalkLog *log)
    {
        Links l;
        l.walk = log;
        return l;
    }
};

class FlcAdsTest : public overlays_testing::OverlayTest {
protected:
    FlcAdsTest()
    {
        SettingsStore &s = store();
        s.ScaleX = 1;
        s.ScaleY = 1;
        s.OutHeight = 600;
        s.SCROLLTOP = 300;
        s.FLCOffSet = 250;
        root.writeFile(QStringLiteral("C:\\Data\\ads\\promo.flc"),
            testing_support::flcFile(32, 16, { Qt::red, Qt::green, Qt::blue }, 20));
        root.writeFile(QStringLiteral("C:\\Data\\ads\\broken.flc"), QByteArray(300, 'x'));
    }

    FlcGraphics &flc()
    {
        if (!m_graphics) {
            m_graphics = std::make_unique<FlcGraphics>(playout(), window);
            QObject::connect(m_graphics->get<FlcAds>().MasFLCPlayer1, &FlcPlayer::EndAnimation,
                [this] { ++ends; });
        }
        return *m_graphics;
    }

    int ends = 0;

private:
    std::unique_ptr<FlcGraphics> m_graphics;
};

TEST_F(FlcAdsTest, TheStripPlaysTheAdThenTheScriptMovesOn)
{
    struct Case {
        const char *ad;
        int current, count, halted;
        bool hiddenWhilePlaying;
        int next; // 0: none asked
    };
    const Case cases[] = {
        { "promo.flc", 2, 5, 0, false, 3 },
        // The last record: the script starts again with its first advertisement.
        { "promo.flc", 5, 5, 0, false, 2 },
        // Hidden by the scrolls' hide: it still ends and moves on.
        { "promo.flc", 3, 5, 0, true, 4 },
        // Halted for a break: the end shows and starts nothing.
        { "promo.flc", 3, 3, -1, false, 0 },
        // Neither a file that does not decode nor a missing one stalls the script.
        { "broken.flc", 4, 6, 0, false, 5 },
        { "missing.flc", 6, 6, 0, false, 2 },
    };
    FlcAds &ads = flc().get<FlcAds>();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ad << " " << c.current << "/" << c.count);
        SettingsStore &s = store();
        s.CurrentAdRecord = int16_t(c.current);
        s.ScriptRecordCount = int16_t(c.count);
        s.ScrollAdsHalted = int16_t(c.halted);
        flc().records.clear();
        ends = 0;

        flc().get<FlcAds>().startFlcAd(QString::fromLatin1(c.ad));
        EXPECT_EQ(ads.MasFLCPlayer1->FileName(), QStringLiteral("C:\\Data\\ads\\") + c.ad);
        EXPECT_EQ(ads.MasFLCPlayer1->StartFrame(), 1);
        EXPECT_EQ(ads.MasFLCPlayer1->PlayState(), 1);
        EXPECT_FALSE(ads.picFLCContainer->isHidden());
        EXPECT_EQ(ads.picFLCContainer->geometry(), QRect(0, 300, 800, 250));
        EXPECT_EQ(ads.MasFLCPlayer1->pos(), QPoint(0, 250 - 600));
        if (c.hiddenWhilePlaying)
            flc().get<FlcAds>().hideFlcStrip();

        ASSERT_TRUE(waitFor([&] { return ends > 0; }, 10000));
        flushPostedEvents();
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(ads.MasFLCPlayer1->PlayState(), 0);
        EXPECT_TRUE(ads.picFLCContainer->isHidden());
        // Sizes first: Qt compares two empty lists with a memcmp that may get a null pointer.
        ASSERT_EQ(flc().records.size(), c.next ? 1 : 0);
        if (c.next) {
            EXPECT_EQ(flc().records.first(), c.next);
        }
        EXPECT_EQ(s.CurrentAdRecord, c.next ? c.next : c.current);
    }
}

TEST_F(FlcAdsTest, TheStripShowsTheBandTheOffsetSelects)
{
    // 60 rows in four bands, 150 output rows each once drawn at output size.
    root.writeFile(QStringLiteral("C:\\Data\\ads\\bands.flc"),
        testing_support::flcBandsFile(64, 60,
            { { Qt::red, Qt::green, Qt::blue, Qt::yellow },
                { Qt::red, Qt::green, Qt::blue, Qt::yellow } },
            300));
    struct Case {
        int offset;
        QColor top, bottom; // strip rows 10 and 240
    };
    const Case cases[] = {
        { 250, Qt::blue, Qt::yellow }, // the bottom 250 rows
        { 400, Qt::green, Qt::blue }, { 600, Qt::red, Qt::green }, // the top 250 rows
        { 0, Qt::black, Qt::black }, // nothing of it
    };
    window.resize(800, 600);
    window.show();
    FlcAds &ads = flc().get<FlcAds>();
    QImage strip;
    QObject::connect(ads.MasFLCPlayer1, &FlcPlayer::StartAnimation,
        [&] { strip = ads.picFLCContainer->grab().toImage(); });
    store().ScrollAdsHalted = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        store().FLCOffSet = int16_t(c.offset);
        strip = QImage();
        ends = 0;
        flc().get<FlcAds>().startFlcAd(QStringLiteral("bands.flc"));
        ASSERT_TRUE(waitFor([&] { return ends > 0; }, 10000));
        ASSERT_EQ(strip.size(), QSize(800, 250));
        for (int x : { 5, 400, 795 }) {
            EXPECT_EQ(strip.pixelColor(x, 10), c.top) << x;
            EXPECT_EQ(strip.pixelColor(x, 240), c.bottom) << x;
        }
    }
}

// The output's own graphics hand the scroll ads the strip and the strip the script: an FLC record
// plays in the strip and its end plays the script's next record.
TEST_F(FlcAdsTest, InTheOutputsGraphicsTheStripsEndWalksTheScriptOn)
{
    SettingsStore &s = store();
    s.ShowCrawlers = 1;
    s.ScrollFileForSession = QStringLiteral("Day.SC");
    s.ScrollEngine = QStringLiteral("QUENVAR");
    QDir().mkpath(root.native(QStringLiteral("C:\\Data\\scripts")));
    root.writeFile(QStringLiteral("C:\\Data\\ads\\second.flc"),
        testing_support::flcFile(32, 16, QList<QColor>(50, Qt::blue), 200));
    QList<AdGroupRecord> entries;
    for (const char *ad : { "promo.flc", "second.flc" }) {
        AdGroupRecord e;
        e.Ad = QString::fromLatin1(ad);
        e.FromDate = QStringLiteral("01-Dec-2026");
        e.ToDate = QStringLiteral("31-Dec-2026");
        entries << e;
    }
    ASSERT_TRUE(writeGroupFile(QStringLiteral("C:\\Data\\scripts\\Day.SC"), entries));
    FlcAds &strip = graphics().get<FlcAds>();
    int stripEnds = 0;
    QObject::connect(strip.MasFLCPlayer1, &FlcPlayer::EndAnimation, [&] { ++stripEnds; });

    graphics().get<ScrollAds>().OpenScriptFile();
    EXPECT_EQ(strip.MasFLCPlayer1->FileName(), QStringLiteral("C:\\Data\\ads\\promo.flc"));
    EXPECT_FALSE(strip.picFLCContainer->isHidden());
    // The second runs ten seconds: it is still on when the first's end has moved the script.
    ASSERT_TRUE(waitFor([&] { return stripEnds > 0; }, 10000));
    flushPostedEvents();
    EXPECT_EQ(stripEnds, 1);
    EXPECT_EQ(s.CurrentAdRecord, 3);
    EXPECT_EQ(strip.MasFLCPlayer1->FileName(), QStringLiteral("C:\\Data\\ads\\second.flc"));
    EXPECT_EQ(strip.MasFLCPlayer1->PlayState(), 1);
    EXPECT_FALSE(strip.picFLCContainer->isHidden());
    strip.MasFLCPlayer1->setPlayState(0);
}

} // namespace
