/*
 * Follows the walk through a script: which record plays next, which are passed over and why, and
 * what is written or shown about it. Tests write a group file with its ads, open it, and move on
 * through the same entry points as the console, the timers and the breaks. The ad on air is read
 * from the form's file label, the position from the settings store, and starts from the daily log.
 * The fixture's clock begins at 10:00:00 on 14 December 2026, and dates, log names and time-based
 * starts all depend on it.
 */
#include "overlays/flc_ads.h"
#include "overlays/logo_slots.h"
#include "overlays/scroll_ads.h"
#include "overlays/tests/gif_file.h"
#include "overlays/tests/scroll_ads_fixture.h"

#include "platform/flash_player.h"
#include "playout/operator_keys.h"
#include "testing/flc_file.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

#include <optional>

using namespace overlays_testing;

namespace {

class ScrollScriptsTest : public ScrollAdsTest {
protected:
    // Plain text ads: a still picture standing a second, then its text.
    void writeTextAd(const QString &name)
    {
        // The picture keeps the whole ad name, so A1.AD shows A1.AD.bmp. Other tests borrow
        // GOOD.AD.bmp as a graphic known to exist.
        writePicture("C:\\Data\\images\\" + name + ".bmp", { 100, 40 }, Qt::red);
        writeAd(name, layout(), name + ".bmp", 1);
        // The text file is named after the ad without its extension, so the last three characters,
        // ".AD", are cut off.
        writeRichText(name.left(name.size() - 3), "Text of " + name);
    }
    // The label keeps its last value until another ad sets it, so tests that expect nothing to
    // play clear it first.
    QString playing() { return ads().lblAdfile->text(); }
};

TEST_F(ScrollScriptsTest, TheWalkPlaysTheFirstAdAndWrapsAfterTheLastBackToRecordTwo)
{
    writeTextAd("A1.AD");
    writeTextAd("A2.AD");
    writeScript({ { "A1.AD" }, { "A2.AD" } });
    ads().OpenScriptFile();
    // Two ads make three records, as the first ad is record 2. Positions therefore run from 2 to
    // the count, and wrapping goes to 2, not 1.
    EXPECT_EQ(store().ScriptRecordCount, 3);
    EXPECT_EQ(store().CurrentAdRecord, 2);
    EXPECT_EQ(playing(), "A1.AD");
    ads().PUSH2NEXTSCROLL();
    EXPECT_EQ(store().CurrentAdRecord, 3);
    EXPECT_EQ(playing(), "A2.AD");
    ads().PUSH2NEXTSCROLL();
    EXPECT_EQ(store().CurrentAdRecord, 2);
    EXPECT_EQ(playing(), "A1.AD");
    // Three starts, three lines: the wrap logs A1.AD a second time.
    EXPECT_EQ(scrollLog().count("\r\n"), 3);
}

TEST_F(ScrollScriptsTest, ARecordBeyondTheCountPlaysRecordTwoAndGoToAdKeepsTheScriptPosition)
{
    writeTextAd("A1.AD");
    writeTextAd("A2.AD");
    writeScript({ { "A1.AD" }, { "A2.AD" } });
    // With two ads the last record is 3, so 9 is out of range and has to be brought back, as a
    // stored position may outlive a longer script.
    store().CurrentAdRecord = 9;
    ads().playFromRecord(store().CurrentAdRecord);
    EXPECT_EQ(store().CurrentAdRecord, 2);
    EXPECT_EQ(playing(), "A1.AD");

    // The console's "Go to Ad" by name: record 3 plays, the cycle stays where it was.
    ads().GotoAdRecordInScriptFile(3);
    EXPECT_EQ(playing(), "A2.AD");
    EXPECT_EQ(store().CurrentAdRecord, 2);
}

TEST_F(ScrollScriptsTest, DatesCountBothEndsAndReadInEnglishWhateverTheLocale)
{
    // In German the month is "Dez", so reading the dates with the default locale would fail on
    // every row.
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case {
        QString from, to;
        bool plays;
    };
    // Today is 14 Dec 2026.
    const Case cases[] = {
        { "14-Dec-2026", "14-Dec-2026", true },
        { "01-Dec-2026", "14-Dec-2026", true },
        { "14-dec-2026", "20-DEC-2026", true },
        { "15-Dec-2026", "20-Dec-2026", false },
        { "01-Dec-2026", "13-Dec-2026", false },
    };
    writeTextAd("A1.AD");
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from + " to " + c.to).toStdString());
        writeScript({ { "A1.AD", c.from, c.to } });
        // Without this, a row that must not play would still show the ad of the row before.
        ads().lblAdfile->clear();
        ads().OpenScriptFile();
        EXPECT_EQ(playing() == "A1.AD", c.plays);
    }
    // The default locale belongs to the whole process and would reach the tests that run later.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ScrollScriptsTest, ARecordThatCannotPlayIsSkippedWithoutLogLineOrReportAndTheNextPlaysAtOnce)
{
    writeTextAd("GOOD.AD");
    writePicture("C:\\Data\\images\\gone.bmp", { 10, 10 }, Qt::red);
    writeAd("NOGRAPHIC.AD", layout(), "missing.bmp");
    writeAd("NOSEQ.AD", layout(), "C:\\Data\\images\\seq\\f001.png");
    root.writeFile("C:\\Data\\ads\\EMPTY.AD", QByteArray());
    root.writeFile("C:\\Data\\ads\\BAD.SWF", "not a movie");
    // The file is long enough for an FLC header but has no valid content, so it is its content
    // that must be rejected.
    root.writeFile("C:\\Data\\ads\\BAD.FLC", QByteArray(200, 'x'));
    // The last argument makes the palette claim 200 colours, more than its data holds.
    root.writeFile("C:\\Data\\ads\\PALETTE.FLC",
        testing_support::flcFile(32, 16, { Qt::red, Qt::green }, 20, 200));
    const QByteArray flc = testing_support::flcFile(32, 16, { Qt::red, Qt::green }, 20);
    // Only the last byte is missing. The header and the first frame are still good, so the damage
    // shows only when the frames are followed to the end.
    root.writeFile("C:\\Data\\ads\\CUT.FLC", flc.left(flc.size() - 1));
    // Definitions with a number that does not fit where the ad puts it.
    writeAd("BACK.AD", layout(), "GOOD.AD.bmp", 1, -3000, 1e10);
    writeAd("ENDPOINT.AD", layout(), "GOOD.AD.bmp", 1, 3e9);
    writeAd("ENDMAX.AD", layout(), "GOOD.AD.bmp", 1, std::numeric_limits<double>::max());
    writeAd("ENDINF.AD", layout(), "GOOD.AD.bmp", 1, std::numeric_limits<double>::infinity());
    AdFileRecord damaged { 0, ScrollPositionString::make(layout(), 576).text, -3000, 0, 0 };
    // The replacement is as long as the field, so the rest of the layout keeps its place. 1E999 is
    // a well-formed number but too large for a double.
    damaged.B.replace(12, 5, "1E999"); // the graphic's left
    ASSERT_TRUE(
        writeAdFile("C:\\Data\\ads\\LAYOUT.AD", damaged, { { 0, "GOOD.AD.bmp", 0, 1, 0 } }));
    struct Case {
        GroupRow row;
        const char *why;
    };
    // Each row pairs a bad record with the reason its trace line must give. The last one uses the
    // good ad, so only the unreadable month can stop it.
    const Case cases[] = {
        { { "ODD.TXT" }, "its kind is unknown" },
        { { "MISSING.AD" }, "its definition is missing or empty" },
        { { "EMPTY.AD" }, "its definition is missing or empty" },
        { { "NOGRAPHIC.AD" }, "its graphic is missing" },
        { { "NOSEQ.AD" }, "its picture sequence is missing" },
        { { "BAD.SWF" }, "its movie is missing or does not read" },
        { { "BAD.FLC" }, "its FLC file is missing or does not read" },
        { { "PALETTE.FLC" },
            "its FLC file is damaged: a palette of frame 1 claims more colours than it holds" },
        { { "CUT.FLC" }, "its FLC file is damaged: frame 2 runs past the end of the file" },
        { { "BACK.AD" }, "its back colour does not fit" },
        { { "ENDPOINT.AD" }, "its end point does not fit" },
        { { "ENDMAX.AD" }, "its end point does not fit" },
        { { "ENDINF.AD" }, "its end point does not fit" },
        { { "LAYOUT.AD" }, "its layout holds a number too large" },
        { { "GOOD.AD", "1-Dex-2026", "31-Dec-2026" }, "its dates do not read" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.ad.toStdString());
        // The log and the trace are appended to, so both are emptied for each row; otherwise the
        // exact comparisons below would also see earlier rows.
        root.writeFile("C:\\Data\\PlayLogs\\DEBUG.txt", QByteArray());
        root.writeFile("C:\\Data\\PlayLogs\\ScrollAds-14Dec2026.txt", QByteArray());
        writeScript({ c.row, { "GOOD.AD" } });
        calls.clear();
        // Stopped so that an earlier row's pending report cannot run into this one.
        ads().tmrVexumoForScroll->stop();
        ads().OpenScriptFile();
        EXPECT_EQ(playing(), "GOOD.AD");
        // The bad record is 2 and the good one 3, so one call to open the script has moved past
        // the first and started the second.
        EXPECT_EQ(store().CurrentAdRecord, 3);
        EXPECT_EQ(scrollLog(), "14-12-2026 10:00:00 GOOD.AD\r\n");
        EXPECT_EQ(ads().ScrollAdToReport, "GOOD.AD");
        EXPECT_EQ(traces().count("\r\n"), 1);
        EXPECT_TRUE(traces().contains(c.why)) << traces().toStdString();
        // Damage must be found before the FLC player is asked to start, not while it is playing.
        EXPECT_FALSE(calls.contains("startFlcAd " + c.row.ad));
        // The count of skipped ads goes back to zero once an ad plays. Were it to add up over
        // passes, scattered bad records could end a walk that still has ads to show.
        EXPECT_EQ(ads().SkippedAdCount, 0);
    }
}

TEST_F(ScrollScriptsTest, APassWithNothingPlayableStopsTheWalkWithItsMessage)
{
    struct Case {
        QList<GroupRow> rows;
        QString message;
    };
    const QString barred
        = "All Scrolls are Time Barred... \r\nPlease check FROM TO dates of scrolls";
    writeTextAd("A1.AD");
    // The first group has one ad already over and one still to come, so dates are the only reason.
    // In the second a missing file is among the reasons, and the message must not blame the dates
    // alone.
    const Case cases[] = {
        { { { "A1.AD", "01-Jan-2026", "31-Jan-2026" }, { "A1.AD", "01-Jan-2027", "02-Jan-2027" } },
            barred },
        { { { "A1.AD", "01-Jan-2026", "31-Jan-2026" }, { "NONE.AD" } },
            "No ad of Day.SC can be shown" },
    };
    for (const Case &c : cases) {
        writeScript(c.rows);
        messages.clear();
        ads().lblAdfile->clear();
        ads().OpenScriptFile();
        // Exactly one message: the walk has to end after one pass instead of going round the
        // script for ever.
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        EXPECT_EQ(playing(), QString());
        EXPECT_EQ(store().ShowCrawlers, 1);
    }
}

TEST_F(ScrollScriptsTest, AGroupMendedAfterItsMessagePlaysAtNextScrollNotAtRefresh)
{
    writeTextAd("A1.AD");
    writeScript({ { "A1.AD", "01-Jan-2021", "31-Dec-2025" } });
    ads().OpenScriptFile();
    EXPECT_EQ(messages.texts(),
        QStringList { "All Scrolls are Time Barred... \r\nPlease check FROM TO dates of scrolls" });
    // The group saved again with its dates put right, as the group builder does.
    writeScript({ { "A1.AD", "01-Jan-2021", "31-Dec-2026" } });
    // The refresh must not restart a stopped walk, even though the group on disk could now play.
    ads().RTXSCROOOOLPART2();
    EXPECT_EQ(playing(), QString());
    // The group is not opened again, so the new dates can only take effect if this step reads the
    // record from disk.
    ads().SkipToNextAD();
    EXPECT_EQ(playing(), "A1.AD");
    EXPECT_EQ(scrollLog(), "14-12-2026 10:00:00 A1.AD\r\n");
}

TEST_F(ScrollScriptsTest, AnEmptyMissingOrForeignScriptStartsNothing)
{
    struct Case {
        QString file;
        bool write;
        QString message;
        int crawlers;
    };
    const QString none = "There are No ads in the file %1\rPlease Stop this session and select "
                         "some other file.... ";
    // An empty group and a missing one are treated alike and turn the crawlers off. A name that
    // leads out of the scripts folder is refused with its own message and leaves them on.
    const Case cases[] = {
        { "Day.SC", true, none.arg("Day.SC"), 0 },
        { "Gone.SC", false, none.arg("Gone.SC"), 0 },
        { "..\\ads\\Day.SC", false,
            "The scroll file ..\\ads\\Day.SC is not a file of the scripts folder", 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Set again for each row, because the rows before have turned it off.
        store().ShowCrawlers = 1;
        store().ScrollFileForSession = c.file;
        if (c.write)
            writeScript({}, c.file);
        messages.clear();
        ads().OpenScriptFile();
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        EXPECT_EQ(store().ShowCrawlers, c.crawlers);
        // The walk reads the group file and never makes it.
        EXPECT_FALSE(QFile::exists(root.native("C:\\Data\\scripts\\Gone.SC")));
    }
}

TEST_F(ScrollScriptsTest, TheLogAppendsOneLinePerStartEvenForAHaltedAdPlayedAgain)
{
    writeTextAd("A1.AD");
    writeTextAd("B2.AD");
    writeScript({ { "A1.AD" }, { "B2.AD" } });
    g().get<ScrollAds>().SetUpScrollArea();
    ads().OpenScriptFile();
    // 10:00:00 plus 65 seconds gives the 10:01:05 of the second line.
    clock.advanceSecs(65);
    ads().PUSH2NEXTSCROLL();
    g().get<ScrollAds>().HideScrollsOnly();
    EXPECT_EQ(store().ScrollAdsHalted, -1);
    // Fourteen hours after 10:01:05 it is 00:01:05 on the next day, so the replay belongs in
    // another log file.
    clock.advanceSecs(3600 * 14);
    g().get<ScrollAds>().ShowScrollsOnly();
    // A halted ad is played again from its own record; the walk does not move on to the next one.
    EXPECT_EQ(store().CurrentAdRecord, 3);
    EXPECT_EQ(scrollLog(), "14-12-2026 10:00:00 A1.AD\r\n14-12-2026 10:01:05 B2.AD\r\n");
    // Each day has its own log, named in English.
    EXPECT_EQ(root.readFile("C:\\Data\\PlayLogs\\ScrollAds-15Dec2026.txt"),
        "15-12-2026 00:01:05 B2.AD\r\n");
}

TEST_F(ScrollScriptsTest, AReportIsArmedForEachAdStartedUnlessReportsAreOff)
{
    writeTextAd("A1.AD");
    // The blanks around the name must be gone before it is used as a file name and in the report.
    writeScript({ { "  A1.AD  " } });
    ads().OpenScriptFile();
    EXPECT_TRUE(ads().tmrVexumoForScroll->isActive());
    EXPECT_EQ(ads().tmrVexumoForScroll->interval(), 1000);
    EXPECT_EQ(ads().ScrollAdToReport, "A1.AD");

    ads().tmrVexumoForScroll->stop();
    ads().ScrollAdToReport.clear();
    store().DoNotLogVexumo = 1;
    // With one ad in the script, the next ad is the same one. It still gets its log line, as
    // turning reports off leaves the play log alone.
    ads().SkipToNextAD();
    EXPECT_FALSE(ads().tmrVexumoForScroll->isActive());
    EXPECT_EQ(ads().ScrollAdToReport, QString());
    EXPECT_EQ(scrollLog().count("A1.AD"), 2);
}

TEST_F(ScrollScriptsTest, TimeBasedScrollsPlayEachRecordOnceAtTheFirstTickOfItsMinute)
{
    writeTextAd("A1.AD");
    writeTextAd("B2.AD");
    writeTextAd("C3.AD");
    // The third record writes its time with dots and the second has seconds other than 00. Neither
    // plays in its minute, while B2.AD does play from the fourth record.
    writeScript({ { "A1.AD", "01-Dec-2026", "31-Dec-2026", "10:01:00" },
        { "B2.AD", "01-Dec-2026", "31-Dec-2026", "10:02:30" },
        { "C3.AD", "01-Dec-2026", "31-Dec-2026", "10.03.00" },
        { "B2.AD", "01-Dec-2026", "31-Dec-2026", "10:04:00" } });
    store().TimeBasedScrolls = 1;
    struct Tick {
        QTime at;
        QString plays;
    };
    // Second 00 of 10:01 is missed: the first tick of the minute still plays its ad, once.
    const Tick ticks[] = {
        { QTime(10, 0, 59), "" },
        { QTime(10, 1, 1), "A1.AD" },
        { QTime(10, 1, 2), "" },
        { QTime(10, 2, 30), "" },
        { QTime(10, 3, 0), "" },
        { QTime(10, 4, 0), "B2.AD" },
    };
    for (const Tick &t : ticks) {
        SCOPED_TRACE(t.at.toString().toStdString());
        clock.set(QDateTime(QDate(2026, 12, 14), t.at));
        ads().lblAdfile->clear();
        // The handler is called directly with the clock already set, so the ticks come at exact
        // times without waiting.
        ads().tmrCheckForTBScrolls_Timer();
        EXPECT_EQ(playing(), t.plays);
    }
    // The walk's own position is not moved by a time-based play, and its end plays nothing.
    EXPECT_EQ(store().CurrentAdRecord, 0);
    ads().lblAdfile->clear();
    ads().PUSH2NEXTSCROLL();
    EXPECT_EQ(playing(), QString());
}

TEST_F(ScrollScriptsTest, KeySStopsTheScrollsAndStartsThemAgainAtTheNextAd)
{
    writeTextAd("A1.AD");
    writeTextAd("B2.AD");
    writeScript({ { "A1.AD" }, { "B2.AD" } });
    g().get<ScrollAds>().SetUpScrollArea();
    ads().OpenScriptFile();
    OperatorKeys keys(playout());
    // The key acts according to this state, so the scrolls are marked as on air before the first
    // press.
    keys.ScrollsOnAir = -1;
    calls.clear();
    keys.SkeySPressed();
    EXPECT_EQ(store().ScrollsStoppedByOperator, 1);
    // A stop by the operator halts the ads as a break does, but also sets its own flag. That flag
    // keeps a break's end from bringing them back.
    EXPECT_EQ(store().ScrollAdsHalted, -1);
    EXPECT_EQ(store().ScrollState, 2);
    EXPECT_TRUE(calls.contains("Pexor1.SetOverlayAlpha 25 0"));
    // Hidden by the operator, a break's end shows nothing.
    g().get<ScrollAds>().ShowScrollsOnly();
    EXPECT_EQ(playing(), "A1.AD");
    EXPECT_EQ(store().CurrentAdRecord, 2);
    keys.SkeySPressed();
    EXPECT_EQ(store().ScrollsStoppedByOperator, 0);
    // The second press goes on to the next ad, unlike the end of a break, which plays the halted
    // one again.
    EXPECT_EQ(playing(), "B2.AD");
}

TEST_F(ScrollScriptsTest, AnFlcAdClearsTheDesignedBoxesAndHandsItsNameOver)
{
    // An FLC header alone: 128 bytes with the type mark 0xAF12 at offset 4, low byte first, and no
    // frames behind it.
    QByteArray flc(128, '\0');
    flc[4] = char(0x12);
    flc[5] = char(0xAF);
    root.writeFile("C:\\Data\\ads\\Spin.flc", flc);
    writeScript({ { "Spin.flc" } });
    // Shown first, so that finding it hidden afterwards proves the FLC ad cleared it.
    ads().xpic4[0]->show();
    ads().OpenScriptFile();
    EXPECT_TRUE(calls.contains("startFlcAd Spin.flc"));
    EXPECT_FALSE(ads().xpic4[0]->isVisibleTo(&window));
    EXPECT_EQ(scrollLog(), "14-12-2026 10:00:00 Spin.flc\r\n");
}

TEST_F(ScrollScriptsTest, AWholeMovieAdShowsCentredAndTheNextFollowsItsLastTenFrames)
{
    store().FrameWidth = 1920;
    store().ScrollTopSetting = 450;
    writeMovie("C:\\Data\\ads\\Promo.SWF", 30);
    writeTextAd("A1.AD");
    writeScript({ { "Promo.SWF" }, { "A1.AD" } });
    g().get<ScrollAds>().SetUpScrollArea();
    ads().OpenScriptFile();
    const FakePlayer::Laid &laid = Pexor1.laid.at(24);
    // Centred in a frame 1920 wide, x 600 leaves the movie the middle 720 pixels. The top is the
    // configured one.
    EXPECT_EQ(QPoint(laid.x, laid.y), QPoint(600, 450));
    EXPECT_EQ(laid.key, -1);
    // The text layer is made fully transparent, as a movie ad brings no text of its own.
    EXPECT_EQ(Pexor1.laid.at(25).alpha, 0);
    EXPECT_TRUE(ads().tmrForENDswfUCN->isActive());
    EXPECT_TRUE(g().refresh("tmrShockUCN")->isActive());
    EXPECT_EQ(ads().SwfTotalFrames, 30);

    // The hand-over comes ten frames before the end: with 30 frames, 19 is still too early and 20
    // is enough.
    ads().ShockUCN->GotoFrame(19);
    ads().tmrForENDswfUCN_Timer();
    EXPECT_EQ(playing(), QString());
    ads().ShockUCN->GotoFrame(20);
    ads().tmrForENDswfUCN_Timer();
    // The movie's refresh has to stop before the next ad uses layer 24, or it would go on drawing
    // over that ad's picture.
    EXPECT_FALSE(g().refresh("tmrShockUCN")->isActive());
    EXPECT_EQ(playing(), "A1.AD");
    EXPECT_EQ(store().CurrentAdRecord, 3);
}

// Read fine as decimals, tops no whole number holds go on air at the 450 the load gives a top
// too large for its key.
TEST_F(ScrollScriptsTest, AScrollTopNoWholeNumberHoldsCountsAsTheDefaultTop)
{
    struct Case {
        double top;
        int y;
    };
    // 300.4 loses its fraction. The others lie outside the range of a 32-bit whole number, where
    // converting them directly would be undefined.
    const Case cases[] = { { 300.4, 300 }, { 1e300, 450 }, { -1e300, 450 }, { 3e9, 450 } };
    store().FrameWidth = 720;
    writeMovie("C:\\Data\\ads\\Promo.SWF", 30);
    writeScript({ { "Promo.SWF" } });
    root.writeFile("C:\\Data\\images\\ad.gif",
        gif_file::make(2, 2, { qRgb(255, 0, 0), 0, 0, 0 }, { { 0, 0, 0, 0 } }));
    g().get<ScrollAds>().SetUpScrollArea();
    // Gives no value when layer 24 is empty, so a graphic that was never laid fails the comparison
    // instead of throwing.
    const auto graphicTop = [this] {
        return Pexor1.laid.count(24) ? std::optional(Pexor1.laid.at(24).y) : std::nullopt;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top);
        SettingsStore &s = store();
        // Both tops are set because the users below differ: the movie goes by the configured one,
        // the GIF by the running one.
        s.SCROLLTOP = c.top;
        s.ScrollTopSetting = c.top;
        // The FLC strip, placed as the output window loads.
        const FlcAds flc(window);
        EXPECT_EQ(flc.picFLCContainer->y(), c.y);
        // A whole-movie ad, at the configured top.
        Pexor1.laid.erase(24);
        ads().OpenScriptFile();
        EXPECT_EQ(graphicTop(), c.y);
        // A GIF graphic's frames, at the running top.
        Pexor1.laid.erase(24);
        g().get<LogoSlots>().startScrollAdGif("ad.gif", 12, 180);
        // The graphic's own top of 12 is added after the fallback: 300 + 12 = 312, or 450 + 12 =
        // 462.
        EXPECT_EQ(graphicTop(), c.y + 12);
        g().get<LogoSlots>().stopScrollAdGif();
    }
}

} // namespace
