// A new station's first layout at each output resolution: its graphics, at their sizes on air,
// lie clear of each other, and the layout editor lists each one where the output puts it.
#include "core/settings_loader.h"
#include "core/news_text_files.h"
#include "core/station_files.h"
#include "layout/frmPositioning2007.h"
#include "layout/screen_layout.h"
#include "layout/tests/layout_fixture.h"
#include "platform/text_picture.h"
#include "platform/windows.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Resolution {
    int16_t resolution;
    double scaleX, scaleY;
    QSize frame;
};

// The output resolutions the editions run at, with their scales and composed frames.
const Resolution kResolutions[] = {
    { 720, 0.9, 0.96, { 720, 576 } },
    { 800, 1.0, 1.0, { 720, 576 } },
    { 1024, 1.28, 1.28, { 720, 576 } },
    { 1280, 1.6, 1.2, { 1280, 720 } },
    { 1920, 2.4, 1.8, { 1920, 1080 } },
};

class FirstLayout : public layout_fixture::DataFolderTest {
protected:
    // The first start of a station at the resolution: its settings read from an empty file,
    // the files it writes, then its new-station steps.
    void startNewStation(const Resolution &r)
    {
        for (const QString &file : { layout_fixture::kEditionFile, layout_fixture::kLogoFile })
            QFile::remove(root.native(file));
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = layout_fixture::kDataFolder;
        s.IniFileName = QStringLiteral("keldra.ini");
        s.IniPath = layout_fixture::kEditionFile;
        s.Resolution = r.resolution;
        s.ScaleX = r.scaleX;
        s.ScaleY = r.scaleY;
        s.OutWidth = int32_t(std::lround(800 * r.scaleX));
        s.OutHeight = int32_t(std::lround(600 * r.scaleY));
        s.FrameWidth = r.frame.width();
        s.FrameHeight = r.frame.height();
        Readini();
        writeMissingStationFiles();
        runNewStationSteps();
    }

    void TearDown() override
    {
        platform::windows::unload("frmPositioning2007");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFolderTest::TearDown();
    }
};

struct Graphic {
    const char *name;
    QRect place;
    bool text = false; // a text layer the graphic lays beside its picture
};

// Where each graphic of the layout shows on air, from the settings the output reads and the
// sizes the output gives them: the time box its movie's stage (90 x 32) at the output's scale,
// the weather box 125 x 75, the breaking news its animation with its text line under it, the
// caption box 265 x 66, the P-I-P its stored size, the cricket panel's score bar as wide as the
// frame (0.7 of it at 1920) and 57, 100 or 107 high, the coming-up bar 390 x 130, the poll box
// 200 x 150; the logos, the watermark, the Now box and the back-in box the pictures the operator
// gives them, which the editor's boxes stand for (80 x 60, 192 x 60 and 160 x 60). Over a picture
// sequence the breaking news lays its item as a text layer of its own at its text margins: the
// station's first item in white bold italic, one line as the player draws it.
std::vector<Graphic> onAir(const Resolution &r)
{
    const SettingsStore &s = store();
    const QFont itemFont = platform::text_picture::layerFont(s.BNFont, s.BNSize, true, true);
    const QRect item = platform::text_picture::lineBox(itemFont, defaultBreakingNewsLine())
                           .translated(s.BNEWSLEFT + s.BNTextMarginLeft,
                               s.BNEWSTOP + s.BNTextMarginTop);
    QFont font(s.BNFont);
    font.setPixelSize(int(std::lround(s.BNSize * 96.0 / 72.0)));
    const int bnHeight = s.BNswfHeight + int(std::lround(1.25 * QFontMetrics(font).height()));
    const int scoreHeight = r.resolution == 1920 ? 107 : r.resolution == 1280 ? 100 : 57;
    const int scoreWidth = int(std::lround(r.frame.width() * (r.resolution == 1920 ? 0.7 : 1)));
    const auto at = [](int left, int top, int width, int height) {
        return QRect(left, top, width, height);
    };
    return {
        { "Clock",
            at(s.CLOCKLEFT, s.CLOCKTOP, int(std::lround(90 * r.scaleX)),
                int(std::lround(32 * r.scaleY))) },
        { "Weather Box", at(s.WEATHERLEFT, s.WEATHERTOP, 125, 75) },
        { "Breaking News", at(s.BNEWSLEFT, s.BNEWSTOP, s.BNswfWidth, bnHeight) },
        { "Breaking News", item, true },
        { "Logo1", at(s.LogoLeft1, s.LogoTop1, 80, 60) },
        { "Logo2", at(s.LogoLeft2, s.LogoTop2, 80, 60) },
        { "Logo3", at(s.LogoLeft3, s.LogoTop3, 80, 60) },
        { "Logo4", at(s.LogoLeft4, s.LogoTop4, 80, 60) },
        { "Captions", at(s.CAPTIONLEFT, s.CAPTIONTOP, 265, 66) },
        { "P-I-P", at(s.WLIVELEFT, s.WLIVETOP, s.WLIVEWIDTH, s.WLIVEHEIGHT) },
        { "Cricket Score", at(s.SCORELEFT, s.SCORETOP, scoreWidth, scoreHeight) },
        { "Coming Up", at(s.ComingLEFT, s.ComingTOP, 390, 130) },
        { "Poll Box", at(s.PollBoxleft, s.PollBoxTop, 200, 150) },
        { "Watermark", at(s.LogoLeft5, s.LogoTop5, 80, 60) },
        { "Now Box BG", at(s.NowBGLeft, s.NowBGTop, 192, 60) },
        { "BackIn", at(s.BackinBGLeft, s.BackinBGTop, 160, 60) },
    };
}

} // namespace

// What each graphic draws, its pictures and its texts, lies clear of what the others draw (the
// score bar once printed over the breaking news's item at 1280).
TEST_F(FirstLayout, NoTwoGraphicsLieOnOneSpotAtAnyResolution)
{
    for (const Resolution &r : kResolutions) {
        SCOPED_TRACE(r.resolution);
        startNewStation(r);
        const std::vector<Graphic> graphics = onAir(r);
        const QRect frame(QPoint(0, 0), r.frame);
        for (size_t i = 0; i < graphics.size(); ++i) {
            for (size_t j = i + 1; j < graphics.size(); ++j) {
                if (qstrcmp(graphics[i].name, graphics[j].name) != 0) {
                    EXPECT_FALSE(graphics[i].place.intersects(graphics[j].place))
                        << graphics[i].name << (graphics[i].text ? " text" : "") << " and "
                        << graphics[j].name << (graphics[j].text ? " text" : "");
                }
            }
        }
        // The item shows whole in height; a long one may run out at the right.
        for (const Graphic &g : graphics) {
            if (g.text) {
                EXPECT_TRUE(g.place.top() >= 0 && g.place.bottom() < r.frame.height()) << g.name;
            }
        }
        // A graphic moved off its default place stays on the frame.
        LayoutModel defaults;
        applyDefaultLayout(defaults, r.resolution, r.frame.width(), r.frame.height());
        for (const Graphic &g : graphics) {
            const auto it = std::find_if(layoutComponents().begin(), layoutComponents().end(),
                [&](const LayoutComponent &c) { return qstrcmp(c.label, g.name) == 0; });
            ASSERT_NE(it, layoutComponents().end()) << g.name;
            const size_t no = size_t(it->no);
            if (no == 17 || no == 19 || g.text)
                continue;
            if (g.place.topLeft() != QPoint(defaults.left[no].toInt(), defaults.top[no].toInt())) {
                EXPECT_TRUE(frame.contains(g.place)) << g.name;
            }
        }
        // The weather box keeps the place the editor's defaults give it; the score bar moves.
        EXPECT_EQ(store().WEATHERTOP, defaults.top[2].toInt());
        EXPECT_EQ(store().WEATHERLEFT, defaults.left[2].toInt());
        EXPECT_NE(
            QPoint(store().SCORELEFT, store().SCORETOP), QPoint(store().WEATHERLEFT, store().WEATHERTOP));
    }
}

// The editor's own defaults stay those of its table, the weather box and the score bar at one
// place among them.
TEST_F(FirstLayout, TheEditorsDefaultsStayItsOwn)
{
    LayoutModel m;
    applyDefaultLayout(m, 1280, 1280, 720);
    EXPECT_EQ(m.top[2], "250");
    EXPECT_EQ(m.left[2], "20");
    EXPECT_EQ(m.top[12], "250");
    EXPECT_EQ(m.left[12], "20");
    EXPECT_EQ(m.top[layout_no::NewsLines], "20");
}

// After the first start the editor lists each graphic where the output puts it, the news lines
// where the emergency-line boxes stand.
TEST_F(FirstLayout, TheEditorListsEachGraphicWhereItRuns)
{
    for (const Resolution &r : kResolutions) {
        SCOPED_TRACE(r.resolution);
        startNewStation(r);
        SettingsStore &s = store();
        s.NEWSLINEBOXTOP = int16_t(r.frame.height() - 70);
        s.NEWSLINEBOXLEFT = 12;
        auto *w = qobject_cast<frmPositioning2007 *>(platform::windows::load("frmPositioning2007"));
        ASSERT_NE(w, nullptr);
        const struct {
            int no;
            int top, left;
        } rows[] = {
            { 0, s.NEWSLINEBOXTOP, s.NEWSLINEBOXLEFT },
            { 1, s.CLOCKTOP, s.CLOCKLEFT },
            { 2, s.WEATHERTOP, s.WEATHERLEFT },
            { 3, s.BNEWSTOP, s.BNEWSLEFT },
            { 4, s.LogoTop1, s.LogoLeft1 },
            { 7, s.LogoTop4, s.LogoLeft4 },
            { 8, s.CAPTIONTOP, s.CAPTIONLEFT },
            { 11, s.WLIVETOP, s.WLIVELEFT },
            { 12, s.SCORETOP, s.SCORELEFT },
            { 13, s.ComingTOP, s.ComingLEFT },
            { 14, s.PollBoxTop, s.PollBoxleft },
            { 15, s.LogoTop5, s.LogoLeft5 },
            { 17, s.NowBGTop, s.NowBGLeft },
            { 19, s.BackinBGTop, s.BackinBGLeft },
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(layoutComponents()[size_t(row.no)].label);
            EXPECT_EQ(w->lbltop[size_t(row.no)]->text(), QString::number(row.top));
            EXPECT_EQ(w->lblLeft[size_t(row.no)]->text(), QString::number(row.left));
        }
        platform::windows::unload("frmPositioning2007");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
