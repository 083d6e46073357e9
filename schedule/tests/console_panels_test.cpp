/*
 * Exercises the console's panels for live advertisements, online changes, chroma keying and live
 * video, by clicking their buttons or calling their handlers. The effects are compared as exact
 * journal lines in their order, together with messages, store values, timers and files. The base
 * fixture registers the fake play window, loads the movie window and then the output, and empties
 * journal and messages last. The chroma and live video fixtures build on it and add their own
 * starting state. Cases clear the journal between phases, so a comparison covers only the latest
 * action.
 */
#include "testing/console_output_fake.h"

#include "core/store.h"
#include "platform/back_color.h"
#include "platform/clock.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playlist/up_down.h"
#include "schedule/chroma_keying.h"
#include "schedule/live_ad_editor.h"
#include "schedule/live_ad_list.h"
#include "schedule/live_video_panel.h"
#include "schedule/online_changes.h"
#include "schedule/session_console.h"
#include "testing/message_capture.h"
#include "testing/real_output_window.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

// Kept in the global namespace, where GoogleTest looks for a printer of QString; failures then
// show the text itself.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using console_fake::journal;

namespace {

const QString kData = QStringLiteral("C:\\Kelvane\\Data");
const QString kLiveAds = QStringLiteral("C:\\Kelvane\\Data\\LiveAdList.ref");
const QString kIni = QStringLiteral("C:\\Kelvane\\Data\\keldra.ini");

class ConsolePanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before anything is loaded, so that a load of frmPlay creates the fake.
        platform::windows::registerWindow("frmPlay", [] { return new console_fake::Output; });
        console_fake::listen();
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = kData;
        s.IniPath = kIni;
        s.SoftwareName = QStringLiteral("Kelvane");
        s.FrameWidth = 720;
        s.FrameHeight = 576;
        // The folder is made below the test root before the window loads; native() turns the
        // program's path into one that QDir can use.
        QDir().mkpath(root.native(kData + QStringLiteral("\\PlayLogs")));
        w = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
        ASSERT_NE(w, nullptr);
        console = dynamic_cast<SessionConsole *>(w->console());
        // A fatal failure in SetUp keeps the test body from running, so the cases may use console
        // without a check of their own.
        ASSERT_NE(console, nullptr);
        platform::windows::load(QStringLiteral("frmPlay"));
        graphics = std::make_unique<real_output::Graphics>();
        // As during a session, every console tab is in use.
        for (int tab = 0; tab < 4; ++tab)
            w->SSTab2->setTabEnabled(tab, true);
        // Comes last, because loading the windows and enabling the tabs may themselves call the
        // output.
        journal().clear();
        messages.clear();
    }

    void TearDown() override
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        // Runs the posted deletions while the graphics and the recorder still exist; both are
        // dropped only afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Replaces the fake's factory, so that a later test in the same program does not get this
        // window by accident.
        platform::windows::registerWindow("frmPlay", [] { return nullptr; });
        graphics.reset();
        output_fake::setRecorder({});
        resetStore();
    }

    // Gives each row as "time|file". Both cells are trimmed because a loaded file name carries its
    // padding. Every row needs an item in both columns, as the items are used without a check.
    QStringList gridRows() const
    {
        QStringList rows;
        QTableWidget *grid = console->liveAds().LiveAdlistGrid;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << grid->item(r, 0)->text().trimmed() + u'|' + grid->item(r, 1)->text().trimmed();
        return rows;
    }

    // Takes the same way as the operator: the time from its field, the file from the main window's
    // Label31, then the add button. It does not check the outcome, because some cases expect a
    // refusal.
    void addAd(const char *time, const char *file)
    {
        LiveAdEditor &ads = console->liveAds();
        ads.txtLiveAdlistTime->setText(QString::fromLatin1(time));
        w->Label31->setText(QString::fromLatin1(file));
        ads.Command10->click();
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    platform::FakeClock clock { QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0)) };
    // Declared after clock, whose address it holds, and so destroyed before it.
    platform::ScopedClock useClock { &clock };
    frmMovieData *w = nullptr;
    SessionConsole *console = nullptr;
    // The graphics' procedures the console calls on the output reach the real graphics.
    std::unique_ptr<real_output::Graphics> graphics;
};

// ---- Live advertisement list ----

TEST_F(ConsolePanelsTest, LiveAdListAddsOnlySpotAdsAtAPlayableTime)
{
    LiveAdEditor &ads = console->liveAds();
    // Another category than spot ads: the message comes and no row is added, although the time is
    // valid.
    w->MediaBrowser1->SSTab1->setCurrentIndex(2);
    addAd("0930", "a.mpg");
    EXPECT_EQ(messages.texts(), QStringList { "You can Add only Videos from Spot Ads Category" });
    EXPECT_EQ(ads.LiveAdlistGrid->rowCount(), 0);

    w->MediaBrowser1->SSTab1->setCurrentIndex(MediaBrowser::AdsTab);
    // Four digits are needed, with hours up to 23 and minutes up to 59. 930 is one digit short,
    // 2400 and 1260 are one past the limits, and 09:3 has four characters but not four digits.
    // 0000 and 2359 are the accepted ends.
    const std::pair<const char *, bool> times[] = { { "0930", true }, { "930", false },
        { "2400", false }, { "1260", false }, { "0000", true }, { "2359", true }, { "09:3", false } };
    for (const auto &[time, ok] : times)
        EXPECT_EQ(LiveAdEditor::isPlayableTime(QString::fromLatin1(time)), ok) << time;
    messages.clear();
    addAd("930", "a.mpg");
    EXPECT_EQ(ads.LiveAdlistGrid->rowCount(), 0);
    // A bad time gives one message and no row, in the right category too.
    EXPECT_EQ(messages.texts().size(), 1);
    addAd("0930", "a.mpg");
    EXPECT_EQ(gridRows(), QStringList { "0930|a.mpg" });
}

TEST_F(ConsolePanelsTest, LiveAdListSavesLoadsMovesAndDeletesOnEmpty)
{
    LiveAdEditor &ads = console->liveAds();
    w->MediaBrowser1->SSTab1->setCurrentIndex(MediaBrowser::AdsTab);
    addAd("0930", "a.mpg");
    addAd("1015", "b.mpg");
    addAd("2200", "c.mpg");
    ads.cmdSaveLiveAdList->click();

    // 712-byte slots, the last one short: the file ends after the record's data.
    const QByteArray bytes = root.readFile(kLiveAds);
    // Three records: two full slots of 712 bytes and the 365 data bytes of the third, 1789 in all.
    ASSERT_EQ(bytes.size(), 712 * 2 + 365);
    // The record begins with the time in 30 bytes, followed by the file name in 180, both filled
    // up with spaces.
    EXPECT_EQ(bytes.mid(0, 30), QByteArray("0930").leftJustified(30, ' '));
    EXPECT_EQ(bytes.mid(712 + 30, 180), QByteArray("b.mpg").leftJustified(180, ' '));
    // The name ends at 30 + 180 = 210. Then come 21 zero bytes up to 231 and 134 spaces, which
    // makes 365. A change to these widths makes lists already saved unreadable.
    EXPECT_EQ(bytes.mid(712 * 2 + 210, 21), QByteArray(21, '\0'));
    EXPECT_EQ(bytes.mid(712 * 2 + 231, 134), QByteArray(134, ' '));

    // The grid is emptied first, so the rows that follow can only come from the file.
    ads.LiveAdlistGrid->setRowCount(0);
    ads.LoadLiveAdList();
    EXPECT_EQ(gridRows(), (QStringList { "0930|a.mpg", "1015|b.mpg", "2200|c.mpg" }));
    // The file name comes back as stored, padding and all.
    EXPECT_EQ(ads.LiveAdlistGrid->item(0, 1)->text().size(), 180);

    // Moves: the selection follows; the ends do nothing.
    ads.LiveAdlistGrid->setCurrentCell(0, 0);
    // Up on the first row changes nothing.
    ads.UpDown2_UpClick();
    EXPECT_EQ(gridRows().first(), "0930|a.mpg");
    ads.UpDown2_DownClick();
    EXPECT_EQ(gridRows(), (QStringList { "1015|b.mpg", "0930|a.mpg", "2200|c.mpg" }));
    // The moved row stays selected, so repeated clicks carry the same advertisement on.
    EXPECT_EQ(ads.LiveAdlistGrid->currentRow(), 1);
    ads.LiveAdlistGrid->setCurrentCell(2, 0);
    ads.UpDown2_DownClick();
    EXPECT_EQ(gridRows().last(), "2200|c.mpg");
    // The failed move down left c selected at row 2; moving it up swaps it with a.
    ads.UpDown2_UpClick();
    EXPECT_EQ(gridRows(), (QStringList { "1015|b.mpg", "2200|c.mpg", "0930|a.mpg" }));

    // Remove: the current row; the last one empties the grid; saving nothing deletes the file.
    ads.LiveAdlistGrid->setCurrentCell(0, 0);
    ads.Command15->click();
    // The selection is not set again after this removal: the two clicks that follow take the
    // remaining rows one by one.
    EXPECT_EQ(gridRows(), (QStringList { "2200|c.mpg", "0930|a.mpg" }));
    ads.Command15->click();
    ads.Command15->click();
    EXPECT_EQ(ads.LiveAdlistGrid->rowCount(), 0);
    ads.Command15->click();
    // Saving an empty grid removes the file instead of leaving an old list behind, and a load
    // without a file gives an empty grid.
    ads.cmdSaveLiveAdList->click();
    EXPECT_FALSE(QFile::exists(root.native(kLiveAds)));
    ads.LoadLiveAdList();
    EXPECT_EQ(ads.LiveAdlistGrid->rowCount(), 0);
}

TEST_F(ConsolePanelsTest, LiveAdListIsLoadedWithTheWindow)
{
    // Written straight to the file, behind the window's back, so that only a fresh load can bring
    // the row into the grid.
    ASSERT_TRUE(SaveLiveAdList({ { QStringLiteral("1200"), QStringLiteral("noon.mpg") } }));
    platform::windows::unload(QStringLiteral("frmMovieData"));
    // The old window has to be gone before the name is loaded again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
    // The previous console went with its window, so the pointer is fetched anew before gridRows
    // uses it.
    console = dynamic_cast<SessionConsole *>(w->console());
    EXPECT_EQ(gridRows(), QStringList { "1200|noon.mpg" });
}

// ---- Online Changes ----

TEST_F(ConsolePanelsTest, LogoBoxesActOnlyOnceArmedAndFadeTheSlotWithTheBoxesDisabled)
{
    SettingsStore &s = store();
    s.ShowLogo3 = 1;
    s.LogoTrans3 = 3;
    console_fake::output()->setProperty("LogoFilePath3", QStringLiteral("C:\\logo3.png"));
    s.LogoLeft3 = 10;
    s.LogoTop3 = 20;
    s.LogoHT3 = 30;
    s.LogoWD3 = 40;
    s.LogoTB3 = 2;
    // With the switches unarmed, ticking and unticking change only the box, and nothing reaches
    // the output.
    w->LogoSwitchesArmed = 0;
    w->chkLogo3->setChecked(true);
    w->chkLogo3->setChecked(false);
    EXPECT_TRUE(journal().isEmpty());

    w->LogoSwitchesArmed = -1;
    w->chkLogo3->setChecked(true);
    // Logo 3 is slot 2, counted from 0. Then follow the file, left 10, top 20, height 30, width 40
    // and the remaining settings, ending with LogoTrans3.
    EXPECT_EQ(journal(), QStringList { "OverlayLogo 2 C:\\logo3.png 10 20 30 40 2 1 3" });
    journal().clear();
    console_fake::output()->HideLogo3 = 1;
    // Unticking fades layer 43 from 3 to 0 in steps of 0.03 (101 values), then 0.
    w->chkLogo3->setChecked(false);
    // The fade goes on after setChecked has returned. All four boxes stay disabled until it ends,
    // not just the one that was clicked.
    for (QCheckBox *box : { w->chkLogo1, w->chkLogo2, w->chkLogo3, w->chkLogo4 })
        EXPECT_FALSE(box->isEnabled());
    ASSERT_TRUE(testing_support::waitFor([&] { return w->chkLogo1->isEnabled(); }));
    // Entry n holds 3 - 0.03 * n, rounded: 101 values for n from 0 to 100, and one closing 0.
    ASSERT_EQ(journal().size(), 102);
    EXPECT_EQ(journal().first(), "SetOverlayAlpha 43 3");
    EXPECT_EQ(journal()[16], "SetOverlayAlpha 43 3");  // 2.52 rounds to 3
    EXPECT_EQ(journal()[17], "SetOverlayAlpha 43 2");  // 2.49
    EXPECT_EQ(journal()[100], "SetOverlayAlpha 43 0"); // 0.00
    EXPECT_EQ(journal().last(), "SetOverlayAlpha 43 0");
    // Kept hidden when the output brings the logos back.
    EXPECT_EQ(console_fake::output()->HideLogo3, 1);

    // A slot whose show setting is off: the message, the box cleared and the slot faded out.
    journal().clear();
    s.ShowLogo2 = 0;
    // With a transparency of 0 the fade has a single value, so together with the closing 0 only
    // two calls are expected.
    s.LogoTrans2 = 0;
    w->chkLogo2->setChecked(true);
    EXPECT_EQ(messages.texts(), QStringList { "Logo 2 is Not Set" });
    // The handler itself clears the box, and that clearing starts the fade waited for below.
    EXPECT_FALSE(w->chkLogo2->isChecked());
    ASSERT_TRUE(testing_support::waitFor([&] { return w->chkLogo2->isEnabled(); }));
    EXPECT_EQ(journal(), (QStringList { "SetOverlayAlpha 42 0", "SetOverlayAlpha 42 0" }));
    EXPECT_EQ(console_fake::output()->HideLogo2, 1);
}

TEST_F(ConsolePanelsTest, LogoRefreshReloadsSlotsAndWatermark)
{
    SettingsStore &s = store();
    w->LogoSwitchesArmed = -1;
    s.ShowLogo5 = 1;
    s.LogoLeft5 = 600;
    s.LogoTop5 = 40;
    s.WMARKTRANS = 50;
    const QStringList reloads = { "LoadNShowChannelLogoz1", "LoadNShowChannelLogoz2",
        "LoadNShowChannelLogoz3", "LoadNShowChannelLogoz4" };
    struct Case {
        int crawlers, scrollState, seeThrough;
        bool ticks;
        const char *watermark;
    };
    // The watermark box holds a picture only once a watermark was loaded into it; an empty
    // one lays nothing (its grab would be a black box on air).
    auto *waterMark = graphics->window().findChild<QLabel *>(QStringLiteral("picWaterMark"));
    ASSERT_NE(waterMark, nullptr);
    // The columns are crawlers, scroll state, see-through colour, whether the logos are enabled
    // again, and the expected watermark call. Only crawlers on with scroll state 2 leaves out
    // SetIniLogoNames and EnableLogos. See-through turns the colour from 0 into 16777215.
    const Case cases[] = {
        { 0, 0, 0, true, nullptr },
        { 0, 0, 0, true, "SetBitmapOverlay 14 pic 600 40 0 50 0 0" },
        { 1, 1, 1, true, "SetBitmapOverlay 14 pic 600 40 16777215 50 0 0" },
        { 1, 2, 0, false, "SetBitmapOverlay 14 pic 600 40 0 50 0 0" },
    };
    for (const Case &c : cases) {
        journal().clear();
        QPixmap picture(20, 10);
        picture.fill(Qt::red);
        // An empty pixmap stands for a watermark box that was not loaded.
        waterMark->setPixmap(c.watermark ? picture : QPixmap());
        s.ShowCrawlers = uint8_t(c.crawlers);
        s.ScrollState = int16_t(c.scrollState);
        s.SEETHRUCOLOR5 = uint8_t(c.seeThrough);
        console->onlineChanges().cmdRefreshLogos_Click();
        QStringList expected;
        if (c.ticks)
            expected << "SetIniLogoNames" << "EnableLogos";
        // The four slots are reloaded in every case, after the enabling and before the watermark,
        // whatever the scroll state.
        expected << reloads;
        if (c.watermark)
            expected << QString::fromLatin1(c.watermark);
        EXPECT_EQ(journal(), expected);
        // The button must be usable again once the refresh is done.
        EXPECT_TRUE(console->onlineChanges().cmdRefreshLogos->isEnabled());
    }
}

TEST_F(ConsolePanelsTest, ScoreBarShowsAndHidesOnItsLayer)
{
    SettingsStore &s = store();
    s.SCORELEFT = 5;
    s.SCORETOP = 500;
    real_output::Output *out = &graphics->window();
    // Started by hand, so that the case can see the click stop it.
    out->timer("tmrDCricket")->start();
    auto *ticker = out->findChild<platform::ShockwaveFlash *>(QStringLiteral("shockcricketscore"));
    ASSERT_NE(ticker, nullptr);
    // Stopped first, so that Playing() afterwards proves the click started it.
    ticker->Stop();
    SessionConsole::of(*w).onlineChanges().cmdCricketScore_Click();
    EXPECT_EQ(w->CricketButtonPressed, -1);
    EXPECT_TRUE(ticker->Playing());
    // The place 5, 500 comes from SCORELEFT and SCORETOP.
    EXPECT_EQ(journal(), (QStringList { "SetBitmapOverlay 32 pic 5 500 65280 255 0 0" }));
    EXPECT_FALSE(out->timer("tmrDCricket")->isActive());
    EXPECT_TRUE(out->timer("tmrCricketScoreswf")->isActive());
    journal().clear();
    SessionConsole::of(*w).onlineChanges().cmdCricketScore_Click();
    EXPECT_EQ(w->CricketButtonPressed, 0);
    // Hiding sets the layer's alpha to 0 and lays no new bitmap.
    EXPECT_EQ(journal(), QStringList { "SetOverlayAlpha 32 0" });
    // The hidden ticker is no longer copied: a manual panel opened later keeps the layer.
    EXPECT_FALSE(out->timer("tmrCricketScoreswf")->isActive());
    journal().clear();
    // The value 2 neither shows nor hides the bar, so the layer is left as it is.
    SessionConsole::of(*w).onlineChanges().ShowHideCricketScores(2);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(ConsolePanelsTest, PollBoxTextsAndLayer)
{
    SettingsStore &s = store();
    // Without JOVAKID the click stops before anything is shown.
    SessionConsole::of(*w).onlineChanges().cmdSMSPoll_Click();
    EXPECT_TRUE(journal().isEmpty()) << "no poll service identifier";

    s.JOVAKID = QStringLiteral("ABC");
    s.PollQn = QStringLiteral("Rain today?");
    s.PollSMSNumber = QStringLiteral("5555");
    s.PollBoxleft = 30;
    s.PollBoxTop = 200;
    // Identifier and number go into a fixed text whose lines are parted by a carriage return, not
    // a line feed.
    EXPECT_EQ(OnlineChanges::pollYesLine("ABC", "5555"),
        "For Yes type \rQUENVAR ABC Y\rand Send it to 5555");
    const QString no = "For No type \rQUENVAR ABC N\rand Send it to 5555";
    real_output::Output *out = &graphics->window();
    auto *poll = out->findChild<platform::ShockwaveFlash *>(QStringLiteral("shockPoll"));
    ASSERT_NE(poll, nullptr);
    poll->Stop();
    SessionConsole::of(*w).onlineChanges().cmdSMSPoll_Click();
    const QList<QPair<QString, QString>> lines = { { "txtLine1", "Rain today?" },
        { "txtLine2", "For Yes type \rQUENVAR ABC Y\rand Send it to 5555" }, { "txtLine3", no },
        { "txtLine4", no }, { "txtLine5", no } };
    EXPECT_EQ(poll->variables(), lines);
    EXPECT_EQ(poll->CurrentFrame(), 1);
    EXPECT_TRUE(poll->Playing());
    // The place 30, 200 comes from PollBoxleft and PollBoxTop.
    EXPECT_EQ(journal(), (QStringList { "SetBitmapOverlay 0 pic 30 200 -1 255 0 0" }));
    EXPECT_EQ(w->ShockPoll_Visible, -1);
    EXPECT_TRUE(out->timer("tmrPOLL")->isActive());
    EXPECT_TRUE(out->timer("tmrPollswf")->isActive());
    EXPECT_EQ(out->findChild<QWidget *>("picPollswf")->size(), QSize(200, 150));
    journal().clear();
    // The same button hides the poll when it is shown, and stops both timers with it.
    SessionConsole::of(*w).onlineChanges().cmdSMSPoll_Click();
    EXPECT_EQ(w->ShockPoll_Visible, 0);
    EXPECT_EQ(journal(), QStringList { "SetOverlayAlpha 0 0" });
    EXPECT_FALSE(out->timer("tmrPOLL")->isActive());
    EXPECT_FALSE(out->timer("tmrPollswf")->isActive());
}

// Each of the console's output switches on its own.
class OutputSwitches : public ConsolePanelsTest { };

TEST_F(OutputSwitches, InfoLinesStartOnlyWithALineOnAndStop)
{
    OnlineChanges &on = console->onlineChanges();
    SettingsStore &s = store();

    // Info lines: nothing to start with every line off; then start and stop.
    SessionConsole::of(*w).onlineChanges().cmdStartStopInfoLines_Click();
    EXPECT_EQ(on.cmdStartStopInfoLines->text(), "Start");
    EXPECT_TRUE(journal().isEmpty());
    // One line switched on is enough: the start then goes out for all four indices, 0 to 3, not
    // just for this line.
    s.InfoLine3show = 1;
    SessionConsole::of(*w).onlineChanges().cmdStartStopInfoLines_Click();
    EXPECT_EQ(on.cmdStartStopInfoLines->text(), "Stop");
    EXPECT_EQ(w->InfoLinesStopped, 0);
    EXPECT_EQ(journal(), (QStringList { "tmrFlashNews_START 0", "tmrFlashNews_START 1",
                             "tmrFlashNews_START 2", "tmrFlashNews_START 3" }));
    journal().clear();
    SessionConsole::of(*w).onlineChanges().cmdStartStopInfoLines_Click();
    EXPECT_EQ(on.cmdStartStopInfoLines->text(), "Start");
    // The flag records that the operator stopped the lines; the start above had set it to 0.
    EXPECT_EQ(w->InfoLinesStopped, 1);
    EXPECT_EQ(journal(), QStringList { "HideInfoLinesOnly" });
}

TEST_F(OutputSwitches, GoToAdTakesAPositiveNumberOnly)
{
    OnlineChanges &on = console->onlineChanges();

    // Go to Ad: n + 1 for a positive number only.
    const std::pair<const char *, const char *> gotos[]
        = { { "4", "GotoAdRecordInScriptFile 5" }, { "0", nullptr }, { "-2", nullptr },
              { "abc", nullptr }, { "2.5", "GotoAdRecordInScriptFile 4" }, { "3e9", nullptr },
              { "1e400", nullptr }, { "94d824", nullptr } };
    // The 1 is added before rounding: 2.5 becomes 3.5 and then 4, where rounding first could have
    // given 3. Zero, negative numbers, words and numbers too large for a whole number call
    // nothing.
    for (const auto &[text, call] : gotos) {
        journal().clear();
        on.txtgoto->setText(QString::fromLatin1(text));
        on.cmdScrollGoto_Click();
        EXPECT_EQ(journal(), call ? QStringList { call } : QStringList {}) << text;
    }
}

TEST_F(OutputSwitches, ScrollsGoByEngine)
{
    OnlineChanges &on = console->onlineChanges();
    SettingsStore &s = store();

    // Scrolls by engine; refresh only for the own engine.
    journal().clear();
    // With this engine the start button sends SkeySPressed and the refresh sends RTXSCROOOOLPART2.
    s.ScrollEngine = QStringLiteral("QUENVAR");
    on.cmdStartStopScrolls_Click();
    on.cmdRefreshScrolls_Click();
    s.ScrollEngine = QStringLiteral("SCALA");
    s.SCALATOP = 500;
    // Expected to add nothing. The journal is not cleared in this case, so the four entries
    // compared at the end also prove this call silent.
    on.cmdRefreshScrolls_Click();
    on.cmdStartStopScrolls_Click();
    EXPECT_EQ(on.cmdStartStopScrolls->text(), "Start");
    // Stop and start alternate. Stopping moves the signage window far to the left, keeping its top
    // of 500 * 15 = 7500 twips, and starting loads it again.
    EXPECT_EQ(s.ScrollsStoppedByOperator, 1);
    on.cmdStartStopScrolls_Click();
    EXPECT_EQ(on.cmdStartStopScrolls->text(), "Stop");
    EXPECT_EQ(s.ScrollsStoppedByOperator, 0);
    EXPECT_EQ(journal(), (QStringList { "SkeySPressed", "RTXSCROOOOLPART2",
                             "PlaceScalaWindow -270000 7500", "LoadScala" }));
}

// Parked by Stop at the top it keeps; one too large for a whole number of twips is the 500 the
// load gives a top too large for its key.
TEST_F(OutputSwitches, StoppedSignageKeepsATopNoWholeNumberHoldsAtTheDefault)
{
    OnlineChanges &on = console->onlineChanges();
    SettingsStore &s = store();
    s.ScrollEngine = QStringLiteral("SCALA");
    // The limit applies to the top after the change to twips: 120 * 15 = 1800 fits, while 2e8 fits
    // an int by itself but 2e8 * 15 = 3e9 does not. The ones that do not fit get 500 * 15 = 7500.
    const struct {
        double top;
        const char *placed;
    } cases[] = { { 120, "PlaceScalaWindow -270000 1800" },
        { 1e300, "PlaceScalaWindow -270000 7500" }, { -1e300, "PlaceScalaWindow -270000 7500" },
        { 3e9, "PlaceScalaWindow -270000 7500" }, { 2e8, "PlaceScalaWindow -270000 7500" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.top);
        s.SCALATOP = c.top;
        // Set before each click, so that each one is taken as a stop and not, every second time,
        // as a start.
        console_fake::output()->setProperty("ScrollsStarted", true);
        journal().clear();
        on.cmdStartStopScrolls_Click();
        EXPECT_EQ(journal(), QStringList { c.placed });
    }
}

TEST_F(OutputSwitches, OverlayTogglesCallTheirProcedures)
{
    OnlineChanges &on = console->onlineChanges();
    SettingsStore &s = store();

    // Breaking news by what the output shows; the movie name toggles.
    s.BnewsSWF = QStringLiteral("SAMPLE1");
    journal().clear();
    on.cmdStartStopBreakingNews_Click();
    EXPECT_EQ(s.BreakingNewsOn, 1);
    // The fake only notes ShowBreakingNews, so the case itself says that the news is now showing;
    // the next click then stops it.
    console_fake::output()->BreakingNewsShowing = 1;
    on.cmdStartStopBreakingNews_Click();
    EXPECT_EQ(s.BreakingNewsOn, 0);
    SessionConsole::of(*w).onlineChanges().cmdMovieName_Click();
    EXPECT_EQ(w->MovieNameShown, 1);
    SessionConsole::of(*w).onlineChanges().cmdMovieName_Click();
    EXPECT_EQ(w->MovieNameShown, 0);
    s.ShowCrawlers = 1;
    // Loads the panel again with the crawlers on. This enables the scroll controls, and a disabled
    // button would ignore the click() below.
    SessionConsole::of(*w).onlineChanges().LoadOnlineVars();
    on.cmdWeatherBox->click();
    on.cmdNextScroll->click();
    on.cmdRefreshInfoLines->click();
    w->cmdComingUpBar->click();
    EXPECT_EQ(journal(), (QStringList { "ShowBreakingNews 1", "ShowBreakingNews 0",
                             "ShowMovieNameContinuous", "HideMovieNameContinuous",
                             "KeyForWeatherPressed", "SkipToNextAD", "RefreshInfoLines",
                             "ShowComingBAR" }));
}

// Before the news window chose a graphic, Start says what is missing instead of doing nothing.
TEST_F(OutputSwitches, BreakingNewsWithoutAGraphicSaysWhatIsMissing)
{
    OnlineChanges &on = console->onlineChanges();
    SettingsStore &s = store();
    // A name made of blanks counts as no graphic, just like an empty one.
    for (const char *graphic : { "", "   " }) {
        SCOPED_TRACE(graphic);
        s.BnewsSWF = QString::fromLatin1(graphic);
        journal().clear();
        messages.clear();
        on.cmdStartStopBreakingNews_Click();
        EXPECT_EQ(s.BreakingNewsOn, 0) << "a break's return would start it again";
        EXPECT_TRUE(journal().isEmpty()) << journal().join(' ').toStdString();
        EXPECT_EQ(messages.texts(),
            QStringList { "Breaking news has no graphic yet: choose one with \"Set\" (News Based "
                          "Items, Breaking News tab) and press \"Save\" there, then \"Start\"." });
    }
    // Showing, it stops whatever the setting says.
    console_fake::output()->BreakingNewsShowing = 1;
    // The name still holds the blanks of the last pass, and the stop goes through all the same.
    on.cmdStartStopBreakingNews_Click();
    EXPECT_EQ(journal(), QStringList { "ShowBreakingNews 0" });
}

TEST_F(OutputSwitches, ScrollControlsFollowCrawlersAndScoresNeedTheChannel)
{
    OnlineChanges &on = console->onlineChanges();
    SettingsStore &s = store();

    // Scroll controls follow ShowCrawlers; the score windows need the channel on air.
    s.ShowCrawlers = 0;
    // The controls follow the setting only when the variables are loaded again, hence one call
    // after each change.
    SessionConsole::of(*w).onlineChanges().LoadOnlineVars();
    EXPECT_FALSE(on.cmdScrollGoto->isEnabled());
    s.ShowCrawlers = 1;
    SessionConsole::of(*w).onlineChanges().LoadOnlineVars();
    EXPECT_TRUE(on.txtgoto->isEnabled());
    messages.clear();
    // The channel is not started in this case, so both score buttons must answer with their
    // message.
    on.Command22->click();
    on.cmdFootBall->click();
    EXPECT_EQ(messages.texts(), (QStringList { "For Direct Cricket Scores, Start the Channel First",
                                    "For Direct FootBall Scores, Start the Channel First" }));
}

// ---- Chroma keying ----

class ChromaTest : public ConsolePanelsTest {
protected:
    // The base fixture comes first, as it creates the test root and the console used here. The
    // journal is cleared again at the end, since setting the scroll bar may already call the
    // output.
    void SetUp() override
    {
        ConsolePanelsTest::SetUp();
        // A real picture file, because the background must load before it can be laid as a bitmap.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(root.native(kData + "\\bg.jpg")));
        chroma = &console->chroma();
        store().LiveIsOn = 1;
        // The scroll bar is the tolerance and Picture23's back colour is the key colour; both come
        // back as 65280 and 40 in the expected calls.
        chroma->HScroll1->setValue(40);
        platform::setBackColor(chroma->Picture23, 65280);
        journal().clear();
    }
    ChromaKeying *chroma = nullptr;
};

TEST_F(ChromaTest, SetChromaNowKeysInputOneOnTheLiveLayers)
{
    chroma->SetChromaNow(kData + "\\bg.jpg");
    // The empty video call first takes any clip off layer 2, then the picture is laid there, and
    // the key on layer 3 comes last.
    EXPECT_EQ(journal(), (QStringList { "SetVideoOverlay 2  0 0 -1 255 0",
                             "SetBitmapOverlay 2 pic 0 0 -1 255 0 0", "SetChromaKey 3 65280 40" }));
    EXPECT_EQ(chroma->lblBackImage->text(), kData + "\\bg.jpg");
    EXPECT_FALSE(chroma->Image1.isNull());

    // A video background plays on layer 2.
    journal().clear();
    chroma->SetChromaNow("C:\\clip.mpg");
    EXPECT_EQ(journal(), (QStringList { "SetVideoOverlay 2 C:\\clip.mpg 0 0 -1 255 0",
                             "SetChromaKey 3 65280 40" }));

    // An item with its own chroma: the picture under the main video, which is keyed; once.
    store().ItemChromaSet = 1;
    journal().clear();
    chroma->SetChromaNow("C:\\clip.mpg");
    // No SetVideoOverlay is made although a clip is given: in this mode only the picture is laid
    // and the main video keyed.
    EXPECT_EQ(journal(), (QStringList { "SetBitmapOverlay 49 pic 0 0 -1 255 0 0",
                             "SetChromaKey -1 65280 40" }));
    // The flag is used up by one call, so the next one keys the live layers again.
    EXPECT_EQ(store().ItemChromaSet, 0);
}

TEST_F(ChromaTest, SetChromaNowEdgeCases)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *file;
        const char *label; // lblBackImage afterwards
        bool calls;
    };
    // The label tells how far the call got. Where it still reads "before", the file was not taken
    // over; where it shows the file but no calls came, the file was taken and the key not sent.
    const Case cases[] = {
        { "no live, no video keying", [] { store().LiveIsOn = 0; }, "C:\\x.jpg", "before", false },
        { "ad over live", [] { store().AdOverLivePlaying = 1; }, "C:\\x.jpg", "before", false },
        { "input 2", [this] { chroma->Option1_Click(1); }, "C:\\x.jpg", "C:\\x.jpg", false },
        { "tolerance 0", [this] { chroma->lbltolerance->setText("0"); }, "C:\\x.jpg",
            "C:\\x.jpg", false },
        { "png", [] {}, "C:\\x.png", "before", false },
        { "news edition", [] {
             store().QuillorEdition = 1;
             store().MontageBG = "C:\\m.avi";
         },
            "C:\\x.jpg", "before", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass first goes back to the same starting state and only then applies its own
        // change, so the order of the cases does not matter.
        SettingsStore &s = store();
        s.LiveIsOn = 1;
        s.AdOverLivePlaying = 0;
        s.QuillorEdition = 0;
        s.MontageBG.clear();
        chroma->Option1_Click(0);
        // Must follow Option1_Click, which puts the chosen input's stored tolerance into the
        // scroll bar and would overwrite the 40.
        chroma->HScroll1->setValue(40);
        chroma->lblBackImage->setText("before");
        c.arrange();
        // After arrange, since choosing an input or changing the tolerance is not what the case
        // measures.
        journal().clear();
        chroma->SetChromaNow(QString::fromLatin1(c.file));
        EXPECT_EQ(chroma->lblBackImage->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(!journal().isEmpty(), c.calls) << journal().join(", ").toStdString();
        if (c.calls) {
            // This edition lays only the montage background on layer 1; no background on layer 2
            // and no key follow.
            EXPECT_EQ(journal(), QStringList { "SetVideoOverlay 1 C:\\m.avi 0 0 -1 255 0" });
        }
    }
}

TEST_F(ChromaTest, QuillorProKeysAsWellAsTheMontage)
{
    store().QuillorProEdition = 1;
    // A picture this time, so layer 1 gets a bitmap where the .avi in the case above gave a video.
    // Layer 2 and the key then follow, which the other edition leaves out.
    store().MontageBG = kData + "\\bg.jpg";
    chroma->SetChromaNow("C:\\clip.avi");
    EXPECT_EQ(journal(), (QStringList { "SetBitmapOverlay 1 pic 0 0 -1 255 0 0",
                             "SetVideoOverlay 2 C:\\clip.avi 0 0 -1 255 0",
                             "SetChromaKey 3 65280 40" }));
}

TEST_F(ChromaTest, SaveShowApplyAndReset)
{
    ASSERT_TRUE(platform::profile::writeString(kIni, "General", "Other", "1"));
    // The choices count from 0 and the inputs from 1: choice 1 is input 2, saved at index 2 of the
    // store's lists and under ini keys ending in 2.
    chroma->Option1_Click(1);
    chroma->HScroll1->setValue(25);
    platform::setBackColor(chroma->Picture23, 255);
    chroma->lblBackImage->setText("C:\\two.bmp");
    chroma->cmdSaveChromaSettings->click();
    const SettingsStore &s = store();
    EXPECT_EQ(s.ChromaImage[2], "C:\\two.bmp");
    // The colour is kept as text in the store, while the tolerance is a number.
    EXPECT_EQ(s.ChromaColor[2], "255");
    EXPECT_EQ(s.ChromaTolerance[2], 25);
    EXPECT_EQ(platform::profile::readString(kIni, "General", "chromaImage2", "", 255), "C:\\two.bmp");
    EXPECT_EQ(platform::profile::readString(kIni, "General", "ChromaColor2", "", 255), "255");
    EXPECT_EQ(platform::profile::readString(kIni, "General", "ChromaTolerance2", "", 255), "25");

    // Showing input 1 again takes its values; nothing goes to the output.
    store().ChromaTolerance[1] = 7;
    store().ChromaColor[1] = "16711680";
    store().ChromaImage[1] = "C:\\one.avi";
    chroma->Option1_Click(0);
    EXPECT_EQ(chroma->lbltolerance->text(), "7");
    // Label and scroll bar have to agree, because Apply decides by the scroll bar whether to key
    // or to stop.
    EXPECT_EQ(chroma->HScroll1->value(), 7);
    EXPECT_EQ(platform::backColor(chroma->Picture23), 16711680);
    // The kind comes from the extension of the stored file, in capitals.
    EXPECT_EQ(chroma->ChromaPictureKind, "AVI");
    EXPECT_TRUE(journal().isEmpty());

    // Apply: the key, or with the scroll bar at 0 the output's stop for the input shown.
    chroma->Command56_Click();
    EXPECT_EQ(journal().last(), "SetChromaKey 3 16711680 7");
    journal().clear();
    chroma->Option1_Click(2);
    // At 0 there is nothing to key, so Apply calls StopChroma with the choice, counted from 0,
    // instead of SetChromaKey.
    chroma->HScroll1->setValue(0);
    chroma->Command56_Click();
    EXPECT_EQ(journal(), QStringList { "StopChroma 2" });

    journal().clear();
    chroma->Command57_Click();
    // Reset sends -1 for both colour and tolerance, then puts the panel back to tolerance 0 and
    // colour 65280.
    EXPECT_EQ(journal(), QStringList { "SetChromaKey 3 -1 -1" });
    EXPECT_EQ(chroma->lbltolerance->text(), "0");
    EXPECT_EQ(platform::backColor(chroma->Picture23), 65280);
}

TEST_F(ChromaTest, AKeyColourThatIsNoColourNumberShowsBlack)
{
    SettingsStore &s = store();
    // A word, a value above 32 bits, one beyond the range of a double and a text with a letter
    // inside: none of them may leave the old colour in place.
    for (const char *colour : { "red", "5e9", "1e400", "-94d824" }) {
        SCOPED_TRACE(colour);
        // Another colour goes in before each check, so a 0 afterwards can only come from the call
        // under test.
        platform::setBackColor(chroma->Picture23, 255);
        // Both ways of showing an input are covered: LoadChromaPanel shows input 1, and
        // Option1_Click(2) shows input 3.
        s.ChromaColor[1] = s.ChromaColor[3] = QString::fromLatin1(colour);
        chroma->LoadChromaPanel();
        EXPECT_EQ(platform::backColor(chroma->Picture23), 0);
        platform::setBackColor(chroma->Picture23, 255);
        chroma->Option1_Click(2);
        EXPECT_EQ(platform::backColor(chroma->Picture23), 0);
    }
}

TEST_F(ChromaTest, AspectRatioAndTheLoadedPanel)
{
    store().MOVIELEFT = 10;
    store().MOVIETOP = 20;
    store().MOVIEWIDTH = 640;
    store().MOVIEHEIGHT = 360;
    SessionConsole::of(*w).chroma().SetAspectRatio();
    // The order is left, top, width, height.
    EXPECT_EQ(journal(), QStringList { "SetDestRect 10 20 640 360" });
    // The window passes the label's text on as a property, so it can be read without knowing the
    // chroma panel.
    EXPECT_EQ(w->property("lblBackImage").toString(), chroma->lblBackImage->text());
}

} // namespace

// ---- Live Video ----

namespace {

// Stands for the frmTV window with just what the live video panel touches, a tab widget found as
// SSTab1.
class RecordingTV : public QWidget {
    Q_OBJECT
public:
    RecordingTV()
    {
        SSTab1 = new QTabWidget(this);
        SSTab1->setObjectName(QStringLiteral("SSTab1"));
        SSTab1->addTab(new QWidget, QStringLiteral("Capture Card"));
        // Added second on purpose of the index: the cases ask for the links tab as tab 1.
        SSTab1->addTab(new QWidget, QStringLiteral("Links"));
    }
    QTabWidget *SSTab1;
};

class LiveVideoTest : public ConsolePanelsTest {
protected:
    // The window is registered before the base loads the console, so a lookup of frmTV finds this
    // one from the start.
    void SetUp() override
    {
        platform::windows::registerWindow("frmTV", [] { return new RecordingTV; });
        ConsolePanelsTest::SetUp();
        live = &console->liveVideo();
    }
    void TearDown() override
    {
        // Unloaded before the base's TearDown, which then delivers this window's deletion together
        // with the others. The factory is replaced last.
        platform::windows::unload(QStringLiteral("frmTV"));
        ConsolePanelsTest::TearDown();
        platform::windows::registerWindow("frmTV", [] { return nullptr; });
    }
    LiveVideoPanel *live = nullptr;
};

TEST_F(LiveVideoTest, LiveInputsComeOnInOrder)
{
    // Only the first button needs enabling by hand: each start disables its own button and enables
    // the next, so the inputs can only come on in the order 2, 3, 4.
    w->cmdStart2->setEnabled(true);
    w->cmdStart2->click();
    EXPECT_FALSE(w->cmdStart2->isEnabled());
    EXPECT_TRUE(w->cmdStart3->isEnabled());
    w->cmdStart3->click();
    EXPECT_TRUE(w->cmdStart4->isEnabled());
    w->cmdStart4->click();
    EXPECT_FALSE(w->cmdStart4->isEnabled());
    EXPECT_EQ(journal(), (QStringList { "ShowTVNo2", "ShowTVNo3", "ShowTVNo4" }));
    for (QFrame *line : { w->Line2, w->Line3, w->Line4 })
        EXPECT_TRUE(line->isVisibleTo(w));

    // The button goes by what the output reports, not by its own text. The fake does not change
    // this flag, so the case sets it before each click.
    console_fake::output()->PIPIsRrunning = 0;
    journal().clear();
    w->cmdPIP->click();
    EXPECT_EQ(w->cmdPIP->text(), "Hide");
    console_fake::output()->PIPIsRrunning = 1;
    w->cmdPIP->click();
    EXPECT_EQ(w->cmdPIP->text(), "Show");
    EXPECT_EQ(journal(), (QStringList { "StartPIP", "HidePIP" }));
}

TEST_F(LiveVideoTest, SettingsButtonsOpenTheInputWithTheLinksTabForInputOneOnly)
{
    for (int input = 1; input <= 4; ++input) {
        // The buttons are stored from 0 and the inputs numbered from 1.
        live->cmdInputSet[size_t(input - 1)]->click();
        EXPECT_EQ(w->LiveInputNumber, input);
        auto *tv = qobject_cast<RecordingTV *>(platform::windows::find("frmTV"));
        ASSERT_NE(tv, nullptr);
        EXPECT_TRUE(tv->isVisible());
        // Opening input 1 enables the links tab and opening any other input disables it, in the
        // same window.
        EXPECT_EQ(tv->SSTab1->isTabEnabled(1), input == 1) << input;
    }
    // The general button leaves the tab as it was.
    live->cmdLiveSettings->click();
    // The general button chooses input 1 too, yet the tab stays disabled as input 4 left it.
    EXPECT_EQ(w->LiveInputNumber, 1);
    EXPECT_FALSE(qobject_cast<RecordingTV *>(platform::windows::find("frmTV"))->SSTab1->isTabEnabled(1));
    // The loading window must not stay behind once the settings are open.
    EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
}

TEST_F(LiveVideoTest, VideoOverLiveByCategoryAndPip)
{
    SettingsStore &s = store();
    w->MediaBrowser1->MoreFFile = QStringLiteral("C:\\Ads\\spot.mpg");
    struct Case {
        int tab;
        bool pip;
        int offScreen;
        QStringList play;
        short hidden;
        QStringList stop;
    };
    // The two spaces after 11 stand for the empty file name that takes the video off the layer.
    // The sound comes back to 100, as the main video is muted during the insert.
    const QStringList fullStop = { "pexorun2_MovieOver", "Volume 100",
        "SetVideoOverlay 11  0 0 0 0 0", "MoveOverlay 11 0 0 720 576 0 0", "SetOverlayAlpha 11 0" };
    // A full-frame video covers FrameWidth by FrameHeight, 720 by 576, and the main volume goes to
    // 0 only after the start was reported.
    const QStringList fullPlay = { "SetVideoOverlay 11 C:\\Ads\\spot.mpg 0 0 -1 255 0",
        "MoveOverlay 11 0 0 720 576 720 576", "pexorun2_MovieStarted", "Volume 0" };
    // Logos and controls are hidden only for a spot ad played full frame. With off-screen output
    // the volume comes back to DecklinkVol, 80, instead of 100. With PIP neither volume nor
    // controls are touched.
    const Case cases[] = {
        { MediaBrowser::AdsTab, false, 0,
            QStringList { "HideChannelLogozForAds", "HideCONTROLS" } + fullPlay, 1, fullStop },
        { 0, false, 0, fullPlay, 0, fullStop },
        { 0, false, 1, fullPlay, 0,
            QStringList { "pexorun2_MovieOver", "Volume 80", "SetVideoOverlay 11  0 0 0 0 0",
                "MoveOverlay 11 0 0 720 576 0 0", "SetOverlayAlpha 11 0" } },
        { MediaBrowser::AdsTab, true, 0, QStringList { "StartVideo4LivePIP C:\\Ads\\now.mpg" }, 0,
            QStringList { "SetVideoOverlay 11  0 0 0 0 0", "SetOverlayAlpha 11 0" } },
    };
    s.DecklinkVol = 80;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab * 10 + c.pip);
        s.OffScreenOutput = int16_t(c.offScreen);
        w->MediaBrowser1->SSTab1->setCurrentIndex(c.tab);
        w->MediaBrowser1->MoreFFile = QStringLiteral("C:\\Ads\\spot.mpg");
        live->chkADPIP->setChecked(c.pip);
        live->cmdLoadVideoDuringLive->click();
        // Loading enables Play only; Stop follows once the video runs, and stopping brings back
        // the first state.
        EXPECT_TRUE(w->cmdPlayVideoDuringLive->isEnabled());
        EXPECT_FALSE(live->cmdStopVideoDuringLive->isEnabled());
        // With PIP the file chosen at the moment of playing goes, not the one loaded.
        w->MediaBrowser1->MoreFFile = QStringLiteral("C:\\Ads\\now.mpg");
        journal().clear();
        w->cmdPlayVideoDuringLive->click();
        EXPECT_EQ(journal(), c.play);
        EXPECT_EQ(w->ControlsHiddenDuringVideoPlayoutDuringLive, c.hidden);
        EXPECT_TRUE(live->cmdStopVideoDuringLive->isEnabled());
        // During a full-frame video the next one may already be loaded, but not during PIP.
        EXPECT_EQ(live->cmdLoadVideoDuringLive->isEnabled(), !c.pip);
        journal().clear();
        live->cmdStopVideoDuringLive->click();
        EXPECT_EQ(journal(), c.stop);
        EXPECT_TRUE(live->cmdLoadVideoDuringLive->isEnabled());
        EXPECT_FALSE(w->cmdPlayVideoDuringLive->isEnabled());
        EXPECT_FALSE(live->cmdStopVideoDuringLive->isEnabled());
    }
    // The banner timer comes back after a full-frame video when banners are compressed.
    s.CompressInterval = 5;
    // The last case left PIP ticked, and the banner timer is expected back only after a full-frame
    // video.
    live->chkADPIP->setChecked(false);
    // Called directly, since the stop button is disabled by now and would ignore a click.
    live->cmdStopVideoDuringLive_Click();
    EXPECT_TRUE(graphics->window().timer("tmrBannerAds")->isActive());
}

TEST_F(LiveVideoTest, ProgressBarGrowsByTheStepAndLoadResetsIt)
{
    // The step is 46.25, so two ticks give 92.5, shown as 93. Rounding at each tick would give 46
    // + 46 = 92, so the fraction has to be carried on.
    live->LiveVideoProgressStep = 185.0 / 4;
    live->Timer3Ad_Timer();
    live->Timer3Ad_Timer();
    EXPECT_EQ(live->picProgressBar->width(), 93);
    // Loading a new video starts the bar from 0 again.
    live->cmdLoadVideoDuringLive_Click();
    EXPECT_EQ(live->picProgressBar->width(), 0);
}

} // namespace

#include "console_panels_test.moc"
