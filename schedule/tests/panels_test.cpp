/*
 * Checks the console's side panels and the helpers behind them: the processor load, the memory
 * text, the shortcut panel and the monitor window. The load tests feed prepared /proc/stat texts
 * through a reader function, so each reading is known. The window tests set an edition flag in the
 * store, load the window by name, call its timer or click handlers directly and read the widgets.
 * The recording output has to be registered and loaded before the monitor where its calls are
 * checked.
 */
#include "core/store.h"
#include "platform/handles.h"
#include "platform/windows.h"
#include "schedule/cpu_usage.h"
#include "schedule/frmMonitor.h"
#include "schedule/frmToolsGoto.h"
#include "schedule/memory_text.h"
#include "schedule/tests/recording_output.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A /proc/stat text whose first processor has the given counters
// (user nice system idle iowait irq softirq steal).
QByteArray stat(uint64_t user, uint64_t idle, uint64_t iowait = 0, uint64_t steal = 0)
{
    // The cpu and cpu1 lines are decoys with fixed counters: a parser that picked one of them
    // would see no change between readings. Each arg() fills the lowest marker left, so the order
    // of the calls matters.
    return QStringLiteral(
        "cpu  1 2 3 4 5 6 7 8 0 0\ncpu0 %1 0 0 %2 %3 0 0 %4 0 0\ncpu1 9 9 9 9 9 9 9 9 0 0\n")
        .arg(user)
        .arg(idle)
        .arg(iowait)
        .arg(steal)
        .toLatin1();
}

TEST(CpuUsage, BusyShareOfTheChangeSinceTheLastReadingRoundedHalfToEven)
{
    // One entry is taken for each reading, the first by the constructor, so the list must hold one
    // more entry than there are calls to Usage().
    QList<QByteArray> readings { stat(100, 100), stat(101, 107), stat(104, 112),
        stat(200, 200, 4, 96), "no processor line", stat(300, 300) };
    clsCPUUsage cpu([&] { return readings.takeFirst(); });
    // The first reading only primed.
    EXPECT_EQ(readings.size(), 5);
    EXPECT_EQ(cpu.Usage(), 12); // 1 of 8: 12.5 goes to the even 12
    EXPECT_EQ(cpu.Usage(), 38); // 3 of 8: 37.5 goes to 38
    // Steal is busy, iowait idle: busy 104 -> 296, total 216 -> 500, 192 of 284.
    EXPECT_EQ(cpu.Usage(), 68);
    EXPECT_EQ(cpu.Usage(), 68); // nothing readable keeps the last value
    // Measured from the last readable entry, not from the unreadable one: busy 296 to 300 and
    // total 500 to 600 give 4 of 100.
    EXPECT_EQ(cpu.Usage(), 4);
}

TEST(CpuUsage, ParsesOnlyTheFirstProcessorsLine)
{
    const clsCPUUsage::Times t = clsCPUUsage::parseCpu0("cpu0 1 2 3 4 5 6 7 8 9 10\n");
    EXPECT_TRUE(t.valid);
    // The last two counters, 9 and 10, are guest times, which Linux already counts in user and
    // nice; adding them would count them twice. Busy is 27 and total 36.
    EXPECT_EQ(t.busy, 1u + 2 + 3 + 6 + 7 + 8);
    EXPECT_EQ(t.total, t.busy + 4 + 5);
    EXPECT_FALSE(clsCPUUsage::parseCpu0("cpu0 1 2 x\n").valid);
    EXPECT_FALSE(clsCPUUsage::parseCpu0("cpu 1 2 3 4 5 6 7 8\n").valid);
}

class PanelsTest : public ::testing::Test {
protected:
    // Unloading leaves deferred deletions behind, which are delivered before the store is reset,
    // so no window of this test is left for the next one.
    void TearDown() override
    {
        for (const char *name :
            { "frmToolsGoto", "frmMonitor", "frmPref", "frmNewsRelevant", "frmLoading" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
    }
    testing_support::TestRoot root;
};

TEST_F(PanelsTest, ShortcutPanelShowsTheLoadAsTheLabelFormulaHasIt)
{
    frmToolsGoto::PlaceHidden();
    auto *panel
        = qobject_cast<frmToolsGoto *>(platform::windows::find(QStringLiteral("frmToolsGoto")));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(panel->windowTitle(), QString(25, u' ') + QStringLiteral("Short Cuts to Options"));
    EXPECT_TRUE(panel->Timer1->isActive());
    EXPECT_EQ(panel->Timer1->interval(), 300);
    // Ticked by hand below.
    panel->Timer1->stop();

    // A usage of 100, 0 and 39 percent.
    struct Case {
        uint64_t busy, idle;
        const char *label;
    };
    // The labels fit a quarter of the usage plus 2 with the fraction dropped: 39 gives 9.75 + 2 =
    // 11.75, shown as 11.
    for (const Case &c : { Case { 100, 0, "CPU : 27%" }, Case { 0, 100, "CPU : 2%" },
             Case { 39, 61, "CPU : 11%" } }) {
        SCOPED_TRACE(c.label);
        // A counter over a fixture: the first reading primes, the next moves by the case.
        QList<QByteArray> readings { stat(0, 0), stat(c.busy, c.idle) };
        // Replacing the reader primes it at once with the zero counters. It refers to this pass's
        // list, so the panel's timer has to stay stopped.
        panel->cpu() = clsCPUUsage([&] { return readings.takeFirst(); });
        panel->Timer1_Timer();
        EXPECT_EQ(panel->lblCPU->text(), QString::fromLatin1(c.label));
    }
}

// A window a shortcut opens, standing in for the settings window.
class Target : public QWidget {
public:
    // Counts constructions, so a test can tell a window brought forward from one made again.
    static int made;
    Target() { ++made; }
};
int Target::made = 0;

TEST_F(PanelsTest, ShortcutButtonsShowTheirWindowAndBringTheSameOneForward)
{
    // The count is static and would carry over if the test ran more than once in a process.
    Target::made = 0;
    platform::windows::registerWindow(QStringLiteral("frmPref"), [] { return new Target; });
    platform::windows::registerWindow(QStringLiteral("frmNewsRelevant"), [] { return new Target; });
    frmToolsGoto::PlaceHidden();
    auto *panel
        = qobject_cast<frmToolsGoto *>(platform::windows::find(QStringLiteral("frmToolsGoto")));
    ASSERT_NE(panel, nullptr);
    panel->Command2->click();
    QWidget *pref = platform::windows::find(QStringLiteral("frmPref"));
    ASSERT_NE(pref, nullptr);
    EXPECT_TRUE(pref->isVisible());
    panel->Command2->click();
    EXPECT_EQ(platform::windows::find(QStringLiteral("frmPref")), pref);
    EXPECT_EQ(Target::made, 1);
    // News: the loading notice comes and goes around it.
    panel->Command4->click();
    EXPECT_TRUE(platform::windows::find(QStringLiteral("frmNewsRelevant"))->isVisible());
    // The notice must be unloaded by the time the click returns, not merely hidden.
    EXPECT_EQ(platform::windows::find(QStringLiteral("frmLoading")), nullptr);
    // Replaces the factories that make a Target, so that a later load by these names does not get
    // one.
    platform::windows::registerWindow(QStringLiteral("frmPref"), [] { return nullptr; });
    platform::windows::registerWindow(QStringLiteral("frmNewsRelevant"), [] { return nullptr; });
}

TEST(MemoryText, FormatByteSize)
{
    struct Case {
        double bytes;
        const char *text;
    };
    // Below 10 two decimals are shown, from 10 one, and from 100 two again, with trailing zeros
    // dropped. For example 102348 / 1024 = 99.949 shows as 99.9, and 123456789 bytes are 117.74
    // MB. The leading space belongs to the text, and less than one byte gives an empty text.
    const Case cases[] = {
        { 1536, " 1.5 KB" },
        { 123456789, " 117.74 MB" },
        { 1, " 1 Bytes" },
        { 1023, " 1023 Bytes" },
        { 1024, " 1 KB" },
        { 10752, " 10.5 KB" },
        { 102348, " 99.9 KB" },
        { 102390, " 100 KB" }, // 99.99 shown with one decimal is 100.0
        { 5.0 * 1024 * 1024 * 1024, " 5 GB" },
        { 0.5, "" },
        { 0, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    EXPECT_EQ(RoundForDisplay(1.2345), 1.23);
    EXPECT_EQ(RoundForDisplay(12.345), 12.3);
    EXPECT_EQ(RoundForDisplay(123.456), 123.46);
}

TEST(MemoryText, WorkingSetFromTheStatusText)
{
    // VmSize is there to be passed over; 2048 kB * 1024 = 2097152 bytes.
    EXPECT_EQ(
        workingSetFromStatus("Name:\tkelvane\nVmSize:\t 9000 kB\nVmRSS:\t    2048 kB\n"), 2097152);
    EXPECT_EQ(workingSetFromStatus("Name:\tkelvane\n"), 0);
    EXPECT_TRUE(GetWorkingSetText().endsWith(QLatin1String("MB")));
}

struct Layout {
    // A pointer to the store's flag, so that one loop can switch on a different edition in each
    // row.
    int16_t SettingsStore::*edition;
    bool vuRunning;
    int width, height; // twips
    int pictureHeight;
    int meter;
    bool memoryShown;
};

TEST_F(PanelsTest, MonitorLayoutPerEdition)
{
    const Layout layouts[] = {
        { &SettingsStore::LumivoEdition, false, 4095, 3495, 201, 200, false },
        { &SettingsStore::VistrelEdition, true, 4485, 3495, 201, 200, true },
        { &SettingsStore::KeldraEdition, true, 4485, 2700, 150, 150, true },
        { &SettingsStore::QuillorProEdition, true, 4485, 2700, 150, 150, true },
        { &SettingsStore::ParvelEdition, false, 4095, 3495, 201, 200, false },
    };
    recording_output::Registration output;
    output.load();
    for (const Layout &l : layouts) {
        resetStore();
        store().*l.edition = 1;
        auto *m = frmMonitor::ShowFromConsole();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Timer1->isActive(), l.vuRunning);
        // 15 twips make a pixel: 4095 x 3495 becomes 273 x 233. The position below is cut to whole
        // pixels, 23 and 56.
        EXPECT_EQ(m->size(), QSize(l.width / 15, l.height / 15));
        EXPECT_EQ(m->Picture1->size(), QSize(273, l.pictureHeight));
        EXPECT_EQ(m->MeterHeight, l.meter);
        EXPECT_EQ(m->Picture2->isVisibleTo(m), l.memoryShown);
        EXPECT_EQ(m->TimerRam->isActive(), l.memoryShown);
        EXPECT_EQ(m->pos(), QPoint(350 / 15, 850 / 15));
        EXPECT_TRUE(m->windowFlags() & Qt::WindowStaysOnTopHint);
        // The output's frames go to Picture1, through window slot 0.
        EXPECT_EQ(output.load()->player->lastPreviewWindow,
            int(platform::handles::windowHandle(m->Picture1)));
        // The next pass needs a new window, since the layout is checked as it stands after loading
        // under that edition.
        platform::windows::unload(QStringLiteral("frmMonitor"));
    }
    // None of these five editions writes text on the output; the radio edition below does.
    EXPECT_TRUE(recording_output::callsStartingWith(QStringLiteral("SetTextOverlay")).isEmpty());
}

TEST_F(PanelsTest, MonitorOfTheRadioEditionPutsOnAirOnTheOutput)
{
    recording_output::Registration output;
    output.load();
    store().SonvelEdition = 1;
    ASSERT_NE(frmMonitor::ShowFromConsole(), nullptr);
    EXPECT_EQ(recording_output::callsStartingWith(QStringLiteral("SetTextOverlay")),
        QStringList {
            QStringLiteral("SetTextOverlay 5, ON AIR, 250, 100, Arial, 50, 0, 0, 255, -1, 0, 0") });
}

TEST_F(PanelsTest, VuCoversHideTheUnlitPartOfTheBars)
{
    store().KeldraEdition = 1;
    auto *m = qobject_cast<frmMonitor *>(platform::windows::load(QStringLiteral("frmMonitor")));
    ASSERT_NE(m, nullptr);
    struct Case {
        int left, right, leftCover, rightCover;
    };
    // With a meter height of 150 a cover is 150 - 2 * level high and never below 0: level 30
    // leaves 90, 74 leaves 2, and 100 would give -50 and is held at 0.
    for (const Case &c :
        { Case { 100, 30, 0, 90 }, Case { 0, 75, 150, 0 }, Case { 74, 1, 2, 148 } }) {
        m->audioLevels = [&](int &l, int &r) {
            l = c.left;
            r = c.right;
        };
        m->Timer1_Timer();
        EXPECT_EQ(m->picVUBARDL[0]->height(), c.leftCover);
        EXPECT_EQ(m->picVUBARDR[0]->height(), c.rightCover);
    }
    // Closing by hand stops the bars first.
    m->close();
    EXPECT_FALSE(m->Timer1->isActive());
}

TEST_F(PanelsTest, MonitorZoomsOnlyInTheMovieEdition)
{
    store().LumivoEdition = 1;
    auto *m = qobject_cast<frmMonitor *>(platform::windows::load(QStringLiteral("frmMonitor")));
    ASSERT_NE(m, nullptr);
    const QSize window = m->size();
    m->Picture1_Click();
    EXPECT_EQ(m->MonitorZoomed, 1);
    // Twice the normal 273 x 201; the window doubles with it.
    EXPECT_EQ(m->Picture1->size(), QSize(546, 402));
    EXPECT_EQ(m->size(), window * 2);
    EXPECT_FALSE(m->picVUBARL[0]->isVisibleTo(m));
    m->Picture1_Click();
    EXPECT_EQ(m->MonitorZoomed, 0);
    EXPECT_EQ(m->Picture1->size(), QSize(273, 201));
    EXPECT_EQ(m->size(), QSize(4095 / 15, 3495 / 15));
    // The bars were hidden before the zoom as well, so zooming back must not bring them up.
    EXPECT_FALSE(m->picVUBARL[0]->isVisibleTo(m));
    platform::windows::unload(QStringLiteral("frmMonitor"));
    store().LumivoEdition = 0;
    m = qobject_cast<frmMonitor *>(platform::windows::load(QStringLiteral("frmMonitor")));
    m->Picture1_Click();
    EXPECT_EQ(m->MonitorZoomed, 0);
}

} // namespace
