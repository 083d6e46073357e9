/*
 * Checks the buttons and magic bars of the session console by loading the real movie window,
 * clicking or dragging its widgets and reading the effects. Those effects land in four places: the
 * widgets themselves, the shared store, the ini file under the test root, and the recorded output
 * calls or captured messages. Settings must be in the store before the window loads, because the
 * bars take their starting tops from it. Cases that need an output window load the recording one
 * themselves.
 */
#include "core/store.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "schedule/magic_bars.h"
#include "schedule/on_air_panels.h"
#include "schedule/session_console.h"
#include "schedule/tests/recording_output.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// GoogleTest finds this through the namespace of QString, so it stays in the global namespace and
// outside the unnamed one below. Failed comparisons then print readable text.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using recording_output::calls;

const QString kData = QStringLiteral("C:\\Kelvane\\Data");
// DataFolder joined with IniFileName. The save case expects IniPath to hold this same path.
const QString kIni = QStringLiteral("C:\\Kelvane\\Data\\keldra.ini");

class ConsoleButtonsTest : public ::testing::Test {
protected:
    // The order matters: store and ini file first, then the window that reads them, and the
    // clearing of calls and messages last, so that a case sees only what it caused. The panels and
    // bars pointers belong to the loaded window and are valid until it is unloaded.
    void SetUp() override
    {
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = kData;
        s.IniFileName = QStringLiteral("keldra.ini");
        s.MagicBar1Top = 12;
        s.MagicBar2Top = 150;
        s.ShowMagicBars = 1;
        root.writeFile(kIni, "[General]\r\n");
        w = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
        ASSERT_NE(w, nullptr);
        panels = &static_cast<SessionConsole *>(w->console())->panels();
        bars = &panels->magicBars();
        // A fixed panel height gives the save case its limit for the lower bar, 220 less the bar
        // height.
        w->Picture2->resize(320, 220);
        calls().clear();
        // The load's own messages (category folders of an empty root) are not the case's.
        messages.clear();
    }
    void TearDown() override
    {
        platform::windows::unload(QStringLiteral("frmMovieData"));
        // Delivers the deletions that are still posted, so the old window is gone before the next
        // case loads its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
    }
    // Reads one key of the General section. A missing key comes back as "absent", which tells a
    // key that was not written from one written empty.
    QString key(const char *name)
    {
        return platform::profile::readString(kIni, QStringLiteral("General"),
            QString::fromLatin1(name), QStringLiteral("absent"), 255);
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    recording_output::Registration output;
    frmMovieData *w = nullptr;
    OnAirPanels *panels = nullptr;
    MagicBars *bars = nullptr;
};

TEST_F(ConsoleButtonsTest, MagicBarsStartAtTheSavedTopsAndFollowADrag)
{
    EXPECT_EQ(bars->picMagicBar->parentWidget(), w->Picture2);
    EXPECT_EQ(bars->picMagicBar->y(), 12);
    EXPECT_EQ(bars->picMagicBar2->y(), 150);
    Pexor *preview = w->MediaBrowser1->PexorLoad;
    // isVisible is true only when the parents are shown as well, so the window has to be on screen
    // before the preview can be checked.
    w->show();
    ASSERT_TRUE(preview->isVisible());

    // Grabbed 10 down inside the upper bar, dropped at 70 on the panel.
    QTest::mousePress(bars->picMagicBar, Qt::LeftButton, {}, QPoint(5, 10));
    // The grab point inside the bar is remembered, so that the bar does not jump to the pointer:
    // released at 70 on the panel, its top is 70 - 10 = 60.
    EXPECT_EQ(bars->DragOffsetY, 10);
    EXPECT_FALSE(preview->isVisible());
    QTest::mouseMove(bars->picMagicBar, QPoint(5, 40));
    QTest::mouseRelease(bars->picMagicBar, Qt::LeftButton, {},
        bars->picMagicBar->mapFrom(w->Picture2, QPoint(30, 70)));
    // The pointer ended at x 30, but the bar moves only up and down and stays at x 0.
    EXPECT_EQ(bars->picMagicBar->pos(), QPoint(0, 60));
    EXPECT_TRUE(preview->isVisible());
    // Only the panel changed.
    EXPECT_EQ(store().MagicBar1Top, 12);
    // A drag leaves both store and ini file alone; the save button writes them.
    EXPECT_EQ(key("MagicBar1Top"), QStringLiteral("absent"));
}

// The previews are the station's bars, as wide as the panel: a station that lays none shows
// none over the preview picture.
TEST_F(ConsoleButtonsTest, MagicBarPreviewsShowOnlyTheBarsTheStationLays)
{
    w->show();
    for (const int show : { 0, 1 }) {
        SCOPED_TRACE(show);
        store().ShowMagicBars = int16_t(show);
        // The show setting is read when the bars load, so a changed value needs another Form_Load.
        bars->Form_Load();
        for (const int width : { 320, 510 }) {
            w->Picture2->resize(width, 220);
            for (QLabel *bar : { bars->picMagicBar, bars->picMagicBar2 }) {
                // isVisibleTo asks for the bar's state relative to the panel. The width follows
                // the panel for hidden bars too, so a bar shown later already fits.
                EXPECT_EQ(bar->isVisibleTo(w->Picture2), show == 1);
                EXPECT_EQ(bar->size(), QSize(width, MagicBars::kBarHeight));
            }
        }
    }
}

// Read fine as decimals, tops no whole number holds start their bar at 0, as the load gives a
// top too large for its key.
TEST_F(ConsoleButtonsTest, MagicBarTopsNoWholeNumberHoldsStartAt0)
{
    const struct {
        double top;
        // The fraction is cut off, 40.7 giving 40. The value 3e9 is above 2147483647, the largest
        // 32-bit int, and therefore starts at 0 like the two huge ones.
        int y;
    } cases[] = { { 40.7, 40 }, { 1e300, 0 }, { -1e300, 0 }, { 3e9, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.top);
        store().MagicBar1Top = c.top;
        store().MagicBar2Top = c.top;
        bars->Form_Load();
        EXPECT_EQ(bars->picMagicBar->y(), c.y);
        EXPECT_EQ(bars->picMagicBar2->y(), c.y);
    }
}

TEST_F(ConsoleButtonsTest, SaveClampsTheBarsToThePanelAndWritesBothKeys)
{
    // The highest place the lower bar may take: there its bottom edge meets the panel's. A top of
    // 200 lies below that and is kept, while 100 is pushed down to it.
    const int lowest = 220 - MagicBars::kBarHeight;
    struct Case {
        int top1, top2;
        bool reset;
        int saved1, saved2;
    };
    const Case cases[] = {
        { 12, 200, false, 0, 200 }, // the upper bar below the top edge goes back to it
        { -15, 100, false, -15, lowest }, // the lower bar above its place goes down to it
        { 0, 0, true, -40, lowest }, // reset: -40, and 160 or the lowest place
    };
    for (const Case &c : cases) {
        bars->picMagicBar->move(0, c.top1);
        bars->picMagicBar2->move(0, c.top2);
        // The reset button puts the bars at its own places, so the tops moved to above no longer
        // count in that case.
        if (c.reset)
            QTest::mouseClick(bars->Command14, Qt::LeftButton);
        QTest::mouseClick(bars->Command6, Qt::LeftButton);
        EXPECT_EQ(key("MagicBar1Top"), QString::number(c.saved1));
        EXPECT_EQ(key("MagicBar2Top"), QString::number(c.saved2));
        EXPECT_EQ(store().MagicBar1Top, c.saved1);
        EXPECT_EQ(store().MagicBar2Top, c.saved2);
        // One save has to leave the ini keys, the store and the window's own text with the same
        // number.
        EXPECT_EQ(w->MagicBar1Text, QString::number(c.saved1));
    }
    EXPECT_EQ(store().IniPath, kIni);
    // With a 160 + 40 panel the reset place itself is kept.
    w->Picture2->resize(320, 190);
    // A panel 30 pixels shorter raises the limit by 30 as well, so the reset place 160 is no
    // longer above it and is saved unchanged.
    QTest::mouseClick(bars->Command14, Qt::LeftButton);
    QTest::mouseClick(bars->Command6, Qt::LeftButton);
    EXPECT_EQ(key("MagicBar2Top"), QStringLiteral("160"));
}

TEST_F(ConsoleButtonsTest, SaveLaysTheBarsOnTheOutputOnlyWhenShownOnTheSecondDisplay)
{
    output.load();
    // The columns are show, second display and expected result; -1 stands for true. Either setting
    // at 0 is enough to keep the bars off the output.
    for (const auto &[show, second, laid] :
        { std::tuple { 1, -1, true }, std::tuple { 0, -1, false }, std::tuple { 1, 0, false } }) {
        calls().clear();
        store().ShowMagicBars = uint8_t(show);
        store().OutputOnSecondScreen = int16_t(second);
        bars->Command6_Click();
        EXPECT_EQ(calls().contains(QStringLiteral("showMagicBarsNow")), laid);
    }
}

TEST_F(ConsoleButtonsTest, RecordAsksTheOutputPlayerAndNamesTheFileWhenItFails)
{
    recording_output::Output *out = output.load();
    // The record button is hidden here, yet click() works on it, since Qt ignores the call only
    // for a disabled button.
    EXPECT_FALSE(panels->cmdRecord->isVisibleTo(w));
    panels->cmdRecord->click();
    EXPECT_EQ(calls(),
        QStringList {
            QStringLiteral("StartCapture c:\\Demo.avi, DV Video Encoder, MPEG Layer-3") });
    EXPECT_TRUE(messages.all().isEmpty());
    // Makes the player's next capture report a failure; the same click then has to name the file
    // in a message.
    out->player->captureResult = -1;
    panels->cmdRecord->click();
    EXPECT_EQ(messages.texts(),
        QStringList { QStringLiteral("The recording to c:\\Demo.avi could not be started.") });
}

TEST_F(ConsoleButtonsTest, StreamBeforeAirGivesTheMessageAndOpensNothing)
{
    // The login window comes from a module above this one: a plain window stands for it.
    platform::windows::registerWindow(QStringLiteral("frmOrbiloLogin"), [] { return new QWidget; });
    store().ChannelStarted = 0;
    // A disabled button ignores click(), so it is enabled by hand to reach its handler.
    w->cmdStream->setEnabled(true);
    w->cmdStream->click();
    EXPECT_EQ(
        messages.texts(), QStringList { QStringLiteral("Start the Channel and then try again") });
    // A null result shows that the login window was not even created, which is stronger than being
    // hidden.
    EXPECT_EQ(platform::windows::find(QStringLiteral("frmOrbiloLogin")), nullptr);
    messages.clear();
    store().ChannelStarted = 1;
    w->cmdStream->click();
    QWidget *login = platform::windows::find(QStringLiteral("frmOrbiloLogin"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
    // TearDown unloads only the movie window, so this case removes the login window itself.
    platform::windows::unload(QStringLiteral("frmOrbiloLogin"));
}

TEST_F(ConsoleButtonsTest, ConnectTwiceArmsThenDropsTheLine)
{
    output.load();
    w->cmdConnectRemote->setEnabled(true);
    w->cmdConnectRemote->click();
    EXPECT_EQ(w->cmdConnectRemote->text(), QStringLiteral("Disconnect"));
    w->cmdConnectRemote->click();
    EXPECT_EQ(w->cmdConnectRemote->text(), QStringLiteral("Connect"));
    // One key call per click: the first arms the line with 67, the second drops it with 68, and
    // the button text follows.
    EXPECT_EQ(calls(),
        (QStringList {
            QStringLiteral("Form_KeyDown 67, 0"), QStringLiteral("Form_KeyDown 68, 0") }));
}

TEST_F(ConsoleButtonsTest, TheLoadPlacesTheShortcutPanelHidden)
{
    QWidget *panel = platform::windows::find(QStringLiteral("frmToolsGoto"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    // Integer division: 5500 / 15 gives 366, the fraction being dropped.
    EXPECT_EQ(panel->x(), 5500 / 15);
}

} // namespace
