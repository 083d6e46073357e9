// The scroll ads against the real player in this process: a playlist session whose group file
// holds a still picture with rich text, a still picture with a Unicode line and a picture
// sequence without text; each shows its graphic and its strip moving in the composed frame, is
// logged once, and a halt and resume plays the ad on air again.
#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "ads/frmMakeAds.h"
#include "ads/frmMakeScript.h"
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/overlay_graphics.h"
#include "overlays/scroll_ads.h"
#include "platform/clock.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "playlist/file_list_box.h"
#include "playout/frmPlay.h"
#include "testing/wait_for.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidgetItem>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QPushButton>
#include <QCheckBox>
#include <QLabel>
#include "platform/rich_text_box.h"
#include "platform/change_label.h"

#include <gtest/gtest.h>

namespace {

using session_frame::near;
using session_frame::pixelAt;
using testing_support::waitFor;

constexpr int WaitMs = 30000;

class ScrollAdsSession : public LiveFixture {
protected:
    void TearDown() override
    {
        for (const char *w : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QLatin1String(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        LiveFixture::TearDown();
    }

    void writePicture(const QString &storedPath, QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString native = root.native(storedPath);
        QDir().mkpath(QFileInfo(native).path());
        const QString kind = storedPath.right(3).toUpper();
        picture.save(native, kind == "JPG" ? "JPG" : kind == "BMP" ? "BMP" : "PNG");
    }
    // An ad of the band at 400: its graphic at 40, 400, its strip 40 high at 460, moving 10
    // pixels a frame, on its own back colour.
    void writeAd(const QString &name, const QString &graphic, bool unicode, QColor back)
    {
        writeAd(
            name, graphic, unicode, double(back.red() + 256 * back.green() + 65536 * back.blue()));
    }
    void writeAd(const QString &name, const QString &graphic, bool unicode, double back)
    {
        ScrollLayout l;
        l.ScrollSpeed = 10;
        l.ScrollLevel = 400;
        l.ScrollLeft = 40;
        l.TextTop = 60;
        l.TextBoxHeight = 40;
        l.Unicode = unicode;
        l.FontSize = 20;
        AdFileRecord header;
        header.B = ScrollPositionString::make(l, 576).text;
        header.C = -200;
        header.E = back;
        AdFileRecord row;
        row.B = graphic;
        row.D = 1;
        ASSERT_TRUE(writeAdFile("C:\\Keldra3\\ads\\" + name, header, { row }));
    }

    frmPlay *startSession(const QStringList &ads = { "A1.AD", "B2.AD", "C3.AD" })
    {
        prepareDirectStart(root, "ShowCrawlers=1\r\nScrollFileForSession=Day.SC\r\n");
        QString error;
        EXPECT_TRUE(writeBlueClipList(root, 60, &error)) << error.toStdString();

        for (const char *folder : { "C:\\Keldra3\\ads", "C:\\Keldra3\\scripts" })
            QDir().mkpath(root.native(QLatin1String(folder)));
        writePicture("C:\\Keldra3\\images\\still.bmp", { 200, 50 }, QColor(255, 0, 0));
        writeAd("A1.AD", "still.bmp", false, QColor(0, 255, 0));
        root.writeFile("C:\\Keldra3\\ads\\A1.mt", "{\\rtf1\\ansi\\fs40 Market hall opens}");
        writePicture("C:\\Keldra3\\images\\second.jpg", { 200, 50 }, QColor(255, 0, 255));
        writeAd("B2.AD", "second.jpg", true, QColor(255, 255, 0));
        root.writeFile("C:\\Keldra3\\ads\\B2.mt.UTF",
            "\xEF\xBB\xBFMarkthalle \xC3\xB6"
            "ffnet\r\n");
        for (int i = 1; i <= 50; ++i)
            writePicture(
                QStringLiteral("C:\\Keldra3\\images\\seq\\s%1.png").arg(i, 2, 10, QChar('0')),
                { 200, 50 }, QColor(0, 255, 255));
        writeAd("C3.AD", "C:\\Keldra3\\images\\seq\\s01.png", false, QColor(0, 255, 0));
        // A back colour too large for a colour number.
        writeAd("D0.AD", "still.bmp", false, 1e10);
        QList<AdGroupRecord> entries;
        for (const QString &ad : ads) {
            AdGroupRecord e;
            e.Ad = ad;
            e.FromDate = "01-Jan-2000";
            e.ToDate = "31-Dec-2099";
            entries << e;
        }
        EXPECT_TRUE(writeGroupFile("C:\\Keldra3\\scripts\\Day.SC", entries));

        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        return qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    }
    QString scrollLog() const { return playLog("ScrollAds-*.txt"); }
    QString playLog(const QString &pattern) const
    {
        // The log folder as the program spells it, whatever the case.
        QDirIterator it(
            root.native("C:\\Keldra3"), { pattern }, QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext())
            return {};
        QFile log(it.next());
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }
    static int stripX(frmPlay *output)
    {
        std::lock_guard lock(output->Pexor1->compositor().frameLock());
        return output->Pexor1->compositor()
            .bitmapSlot(layerIndex(OverlayLayerTable::LayerTextScroll))
            .X;
    }
    // The ad's graphic, then its strip on its back colour, moving.
    ::testing::AssertionResult graphicThenMovingStrip(frmPlay *output, QRgb graphic, QRgb strip)
    {
        if (!waitFor([&] { return near(pixelAt(output, 100, 420), graphic); }, WaitMs))
            return ::testing::AssertionFailure()
                << "no graphic: " << std::hex << pixelAt(output, 100, 420);
        if (!waitFor([&] { return near(pixelAt(output, 300, 480), strip); }, WaitMs))
            return ::testing::AssertionFailure()
                << "no strip: " << std::hex << pixelAt(output, 300, 480);
        const int x = stripX(output);
        if (!waitFor([&] { return stripX(output) < x - 20; }, WaitMs))
            return ::testing::AssertionFailure() << "the strip stands at " << x;
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<frmMain> m_main;
};

} // namespace

TEST_F(ScrollAdsSession, ThreeAdsShowTheirGraphicsAndStripsAndAHaltPlaysTheAdAgain)
{
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(output, 40, 200), qRgb(0, 0, 255)); }, WaitMs))
        << said();

    ASSERT_TRUE(graphicThenMovingStrip(output, qRgb(255, 0, 0), qRgb(0, 255, 0))) << said();
    ASSERT_TRUE(graphicThenMovingStrip(output, qRgb(255, 0, 255), qRgb(255, 255, 0)));
    // The sequence without text plays once, then the first ad comes round again.
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(output, 100, 420), qRgb(0, 255, 255)); }, WaitMs))
        << std::hex << pixelAt(output, 100, 420);
    // The first ad comes round again after the other two, each logged once.
    EXPECT_TRUE(waitFor(
        [&] { return scrollLog().endsWith(" A1.AD\r\n") && scrollLog().contains(" C3.AD"); },
        WaitMs))
        << scrollLog().toStdString();
    const QString log = scrollLog();
    EXPECT_EQ(log.count(" A1.AD"), 2);
    EXPECT_EQ(log.count(" B2.AD"), 1);
    EXPECT_EQ(log.count(" C3.AD"), 1);
    EXPECT_LT(log.indexOf(" B2.AD"), log.indexOf(" C3.AD"));
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d A1\\.AD\r\n")
                    .match(log)
                    .hasMatch());
    // One strip rendered per ad started, the sequence's empty one included.
    auto &ads = static_cast<OverlayGraphics &>(output->graphics()).get<ScrollAds>();
    EXPECT_EQ(ads.stripRenders, log.count("\r\n"));

    // A break hides the band and halts the ad; its end plays the same ad again from its start.
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(output, 100, 420), qRgb(255, 0, 0)); }, WaitMs));
    const int16_t record = store().CurrentAdRecord;
    const int started = scrollLog().count(" A1.AD");
    platform::windows::call("frmPlay", "HideScrollsOnly");
    EXPECT_EQ(store().ScrollAdsHalted, -1);
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(output, 100, 420), qRgb(0, 0, 255)); }, WaitMs));
    platform::windows::call("frmPlay", "ShowScrollsOnly");
    EXPECT_EQ(store().CurrentAdRecord, record);
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(output, 100, 420), qRgb(255, 0, 0)); }, WaitMs));
    EXPECT_EQ(scrollLog().count(" A1.AD"), started + 1);
}

TEST_F(ScrollAdsSession, ADamagedDefinitionIsSkippedWithOneLineAndTheFirstAdIsLoggedOnce)
{
    frmPlay *output = startSession({ "D0.AD", "A1.AD", "B2.AD" });
    ASSERT_NE(output, nullptr) << said();
    ASSERT_TRUE(graphicThenMovingStrip(output, qRgb(255, 0, 0), qRgb(0, 255, 0))) << said();
    ASSERT_TRUE(waitFor([&] { return scrollLog().contains(" B2.AD"); }, WaitMs));
    // The overlays' return after the first item left the ad on air as it was.
    EXPECT_EQ(scrollLog().count(" A1.AD"), 1) << scrollLog().toStdString();
    EXPECT_FALSE(scrollLog().contains("D0.AD"));
    const QString debug = playLog("DEBUG.txt");
    EXPECT_EQ(debug.count("record 2 of Day.SC skipped: its back colour does not fit"), 1)
        << debug.toStdString();
}

TEST_F(ScrollAdsSession, AnAdGroupMadeTodayAfterTheBuildYearPlaysInTheNextSession)
{
    // The program's clock a year after the build year, as a station started with it runs.
    qputenv("KELVANE_CLOCK", "2026-12-24T10:00:00");
    platform::setClockFromEnvironment();
    struct RestoreClock {
        ~RestoreClock()
        {
            platform::setClock(nullptr);
            qunsetenv("KELVANE_CLOCK");
        }
    } restore;
    ASSERT_EQ(platform::today(), QDate(2026, 12, 24));

    prepareDirectStart(root, "ShowCrawlers=1\r\nScrollFileForSession=Day.sc\r\n");
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 60, &error)) << error.toStdString();
    for (const char *folder : { "C:\\Keldra3\\ads", "C:\\Keldra3\\scripts" })
        QDir().mkpath(root.native(QLatin1String(folder)));
    writePicture("C:\\Keldra3\\images\\still.bmp", { 200, 50 }, QColor(255, 0, 0));
    writeAd("A1.AD", "still.bmp", false, QColor(0, 255, 0));
    root.writeFile("C:\\Keldra3\\ads\\A1.mt", "{\\rtf1\\ansi\\fs40 Market hall opens}");
    m_main = std::make_unique<frmMain>();
    m_main->Form_Load();

    // The group builder: the ad added with its default dates, saved as the session's group.
    auto *builder = qobject_cast<frmMakeScript *>(platform::windows::load("frmMakeScript"));
    ASSERT_NE(builder, nullptr);
    builder->Form_Activate();
    const QList<QListWidgetItem *> found = builder->File1->findItems("A1.AD", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    builder->File1->setCurrentItem(found.first());
    builder->File1_Click();
    builder->cmdAdd_Click();
    builder->lblSeqFile->setText("Day");
    builder->cmdSave_Click();
    ASSERT_EQ(builder->lblChanged->text(), "0") << said();
    platform::windows::unload("frmMakeScript");
    const std::optional<QList<AdGroupRecord>> group = readGroupFile("C:\\Keldra3\\scripts\\Day.sc");
    ASSERT_TRUE(group && group->size() == 1);
    EXPECT_EQ(group->first().ToDate.trimmed(), "31-Dec-2026");

    m_main->tmrDirectStart_Timer();
    auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(output, nullptr) << said();
    EXPECT_TRUE(graphicThenMovingStrip(output, qRgb(255, 0, 0), qRgb(0, 255, 0))) << said();
    EXPECT_TRUE(scrollLog().startsWith("24-12-2026 ")) << scrollLog().toStdString();
    EXPECT_FALSE(said().find("Time Barred") != std::string::npos) << said();
}

// An ad made in the designer as an operator makes it: a banner picture across the box, a white
// text over it in the Text tab, the Move arrows pressed without Show, Set, Save. In a session the
// text runs over the banner, as the designer shows it.
TEST_F(ScrollAdsSession, AnAdMadeInTheDesignerShowsItsTextOverItsBannerOnAir)
{
    prepareDirectStart(root, "ShowCrawlers=1\r\nScrollFileForSession=Day.SC\r\n");
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 60, &error)) << error.toStdString();
    for (const char *folder : { "C:\\Keldra3\\ads", "C:\\Keldra3\\scripts" })
        QDir().mkpath(root.native(QLatin1String(folder)));
    writePicture("C:\\Keldra3\\images\\bn\\b001.png", { 1280, 75 }, QColor(255, 0, 0));
    m_main = std::make_unique<frmMain>();
    m_main->Form_Load();

    auto *builder = qobject_cast<frmMakeScript *>(platform::windows::load("frmMakeScript"));
    ASSERT_NE(builder, nullptr);
    store().AdTextFileName = QStringLiteral("sale.mt");
    builder->GoaheadNF(QStringLiteral("sale.MT"), QStringLiteral("sale"));
    auto *d = qobject_cast<frmMakeAds *>(platform::windows::find("frmMakeAds"));
    ASSERT_NE(d, nullptr) << said();
    // The banner's row as the file browser writes it.
    d->MSFlexGrid1->setRowCount(2);
    const QStringList cells { "1", "0", "C:\\Keldra3\\images\\bn\\b001.png", "0", "0" };
    for (int c = 0; c < 5; ++c)
        d->MSFlexGrid1->setItem(1, c, new QTableWidgetItem(cells[c]));
    d->SSTab1->setCurrentIndex(1);
    d->RichTextBox1->setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;"
                                "\\red255\\green255\\blue255;}\\cf1\\fs40 WWWWWWWW\\par}");
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(d->UpDown2Left, Qt::LeftButton);
    QTest::mouseClick(d->cmdSetEndPoint, Qt::LeftButton);
    EXPECT_EQ(d->lblEndPoint->text(), "-200");
    QTest::mouseClick(d->Command4, Qt::LeftButton);
    ASSERT_FALSE(root.readFile("C:\\Keldra3\\ads\\sale.ad").isEmpty()) << said();
    platform::windows::unload("frmMakeAds");
    platform::windows::unload("frmMakeScript");
    AdGroupRecord entry;
    entry.Ad = "sale.ad";
    entry.FromDate = "01-Jan-2000";
    entry.ToDate = "31-Dec-2099";
    ASSERT_TRUE(writeGroupFile("C:\\Keldra3\\scripts\\Day.SC", { entry }));

    m_main->tmrDirectStart_Timer();
    auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(output, nullptr) << said();
    // The banner at the box's top, 320; the text's rows, 320 to 370, run over it.
    const QRect textRows(0, 320, 1280, 50);
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(output, 20, 390), qRgb(255, 0, 0)); }, WaitMs))
        << std::hex << pixelAt(output, 20, 390) << said();
    EXPECT_TRUE(waitFor(
        [&] { return session_frame::pixelsNear(output, textRows, qRgb(255, 255, 255)) > 50; },
        WaitMs))
        << said();
}

// Whether the scrolls are started is the scrolls' own state: the console's start/stop button
// shows it whoever changes it, the key, the button's own click or a value set by name.
TEST_F(ScrollAdsSession, TheScrollButtonShowsWhetherTheScrollsAreStarted)
{
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << said();
    auto &ads = static_cast<OverlayGraphics &>(output->graphics()).get<ScrollAds>();
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(output, 100, 420), qRgb(255, 0, 0)); }, WaitMs))
        << said();
    QWidget *console = platform::windows::find("frmMovieData");
    ASSERT_NE(console, nullptr);
    auto *button = console->findChild<QPushButton *>(QStringLiteral("cmdStartStopScrolls"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(ads.ScrollsStarted());
    EXPECT_EQ(button->text(), "Stop");

    ASSERT_TRUE(platform::windows::call("frmPlay", "SkeySPressed").delivered());
    EXPECT_FALSE(ads.ScrollsStarted());
    EXPECT_EQ(button->text(), "Start");
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(output, 100, 420), qRgb(0, 0, 255)); }, WaitMs));
    // Stopped by the operator, the scrolls stay stopped through a break's return.
    ASSERT_TRUE(platform::windows::call("frmPlay", "ShowScrollsOnly").delivered());
    EXPECT_EQ(button->text(), "Start");

    button->click();
    EXPECT_TRUE(ads.ScrollsStarted());
    EXPECT_EQ(button->text(), "Stop");

    ASSERT_TRUE(platform::windows::setValue(output, "ScrollsStarted", false));
    EXPECT_EQ(button->text(), "Start");
    ASSERT_TRUE(platform::windows::setValue(output, "ScrollsStarted", true));
    EXPECT_EQ(button->text(), "Stop");
}
