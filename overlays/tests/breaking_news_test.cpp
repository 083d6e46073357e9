/*
 * Checks breaking news by the calls it makes: a test writes the items file, chooses a style in the
 * settings store, starts the news with ShowBreakingNews(1) and compares the recorded overlay calls
 * with exact strings. Picture sequences put the bar on layer 27 and the text on layer 28, while
 * the Flash styles play a movie in a box that goes to layer 27. Timers and movie frames are
 * stepped by hand instead of waiting for real time. Recorded calls pile up until a test clears
 * them, so the place of each clearing decides which step a comparison covers.
 */
#include "overlays_fixture.h"

#include "core/breaking_news_samples.h"
#include "platform/flash_player.h"
#include "platform/swf_writer.h"

#include "overlays/breaking_news.h"
#include <QLabel>
#include <QTimer>

using namespace overlays_testing;

namespace {

constexpr int kLayer = 27;
constexpr int kTextLayer = 28;

} // namespace

// The box stands at 100,400 and the text margins are 10 and 5. The expected strings are worked out
// from these numbers, so a change here has to be carried into them. The in and out times are not
// set here; a test that needs the text clock sets them itself.
class BreakingNewsTest : public OverlayTest {
protected:
    BreakingNewsTest()
    {
        SettingsStore &s = store();
        s.BNEWSLEFT = 100;
        s.BNEWSTOP = 400;
        s.BNTextMarginLeft = 10;
        s.BNTextMarginTop = 5;
        s.BNFont = QStringLiteral("Arial");
        s.BNSize = 20;
        s.BNswfWidth = 360;
        s.BNswfHeight = 55;
        s.BnewsSWF = QStringLiteral("C:\\BN\\bar0001.png");
    }

    BreakingNews &news() { return graphics().get<BreakingNews>(); }
    // The news takes its items from this file at a start, so a test writes it before
    // ShowBreakingNews(1).
    void items(const QByteArray &text) { root.writeFile("C:\\Data\\breakingnews.txt", text); }
    // What a pass puts on the text layer.
    static QString text(const QString &item)
    {
        // Left is 100 + 10 = 110 and top is 400 + 5 = 405. This holds only for the constructor's
        // layout; the test that moves the box spells its strings out.
        return QStringLiteral("Pexor1.SetTextOverlay 28 %1 110 405 Arial 20 16777215 -1 1 1 0 0")
            .arg(item);
    }
    // The prefix matches a put and a clearing alike, so a stray clearing also breaks a comparison
    // with this list.
    QStringList textCalls() const { return callsMatching("Pexor1.SetTextOverlay 28"); }
};

TEST_F(BreakingNewsTest, ASequencePassShowsEachItemInTurnSkippingCommentsAndBlankLines)
{
    // 103 lines are two more than the 101 items kept, so L101 must be the last one and L102 and
    // L103 must vanish.
    QByteArray many;
    for (int n = 1; n <= 103; ++n)
        many += "L" + QByteArray::number(n) + "\r\n";
    struct Case {
        const char *what;
        QByteArray file;
        QStringList passes; // the text of the start and of each pass after it
    };
    const Case cases[] = {
        { "comments anywhere, a blank and an all-blank line between items",
            "*first comment\r\nOne\r\n\r\n   \r\n*Two is next\r\nTwo\r\nThree\r\n*last\r\n",
            { "One", "Two", "Three", "One", "Two" } },
        { "an empty file: an empty item", "", { "", "" } },
        { "lines past the 101st item left out, no error", many, {} },
    };
    // No stop stands between the cases, so each start after the first is also a restart over a
    // running sequence. It has to begin with item 0 again and must not clear the text layer on the
    // way, as that call would show up in the comparison.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        items(c.file);
        calls.clear();
        news().ShowBreakingNews(1);
        // The start itself shows the first entry, so n entries need n - 1 further passes. With
        // three items, the fourth entry proves the wrap back to the first.
        for (int pass = 1; pass < c.passes.size(); ++pass)
            news().nextItem();
        QStringList want;
        for (const QString &item : c.passes)
            want << text(item);
        // The long file is only loaded here. Its start does put L1, which would not match an empty
        // list; its far end is checked after the loop.
        if (!c.passes.isEmpty()) {
            EXPECT_EQ(textCalls(), want);
        }
    }
    // From item 100 back to item 0.
    EXPECT_EQ(store().BreakingNewsLines[100], "L101");
    // The index names the item last shown and nextItem moves on before it shows: 99 becomes 100,
    // which is L101, and the pass after that wraps to 0, which is L1. This relies on the long file
    // being the last case.
    news().BreakingNewsIndex = 99;
    calls.clear();
    news().nextItem();
    news().nextItem();
    EXPECT_EQ(textCalls(), QStringList({ text("L101"), text("L1") }));
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(BreakingNewsTest, ASequenceStartsItsPatternOnceAPassAndTheStopEmptiesBothLayers)
{
    items("Flood warning\r\nRoads closed\r\n");
    struct Case {
        QString setting;
        QString pattern;
    };
    // The file name gives way to a star, while the folder and the extension stay as written, upper
    // case included. A setting without a folder gives a pattern without one.
    const Case cases[] = {
        { "C:\\BN\\bar0001.png", "C:\\BN\\*.png" },
        { "bar0001.TGA", "*.TGA" },
    };
    for (const Case &c : cases) {
        store().BnewsSWF = c.setting;
        calls.clear();
        news().ShowBreakingNews(1);
        // The comparison takes in all calls, so it also fixes their order: the bar first, then its
        // text, and the button last. The button's caption names what the next press would do,
        // hence Stop while the news is on air.
        EXPECT_EQ(calls,
            QStringList({ "Pexor1.SetImageSequenceOverlay 27 " + c.pattern, text("Flood warning"),
                "cmdStartStopBreakingNews Stop" }));
        EXPECT_TRUE(news().BreakingNewsShowing());
        EXPECT_TRUE(graphics().get<BreakingNews>().isSequence());
        calls.clear();
        // A later pass starts the pattern again along with the next item but leaves the button
        // alone. In the second case the item last shown was already number two, so getting it here
        // again shows that the restart took the sequence back to its beginning.
        news().nextItem();
        EXPECT_EQ(calls,
            QStringList(
                { "Pexor1.SetImageSequenceOverlay 27 " + c.pattern, text("Roads closed") }));
    }
    calls.clear();
    news().ShowBreakingNews(0);
    // Layer 27 is emptied by a sequence call with no pattern. The double spaces in the text call
    // are its empty text and empty font, so they must be kept in the string.
    EXPECT_EQ(calls,
        QStringList({ "Pexor1.SetImageSequenceOverlay 27 ",
            "Pexor1.SetTextOverlay 28  0 0  0 0 0 0 0 0 0", "cmdStartStopBreakingNews Start" }));
    EXPECT_FALSE(news().BreakingNewsShowing());
}

TEST_F(BreakingNewsTest, TheTextComesInAndGoesOutOnItsClockAndAStopEndsTheClock)
{
    items("One\r\nTwo\r\n");
    struct Case {
        int in, out;
        int stopAfter; // seconds, 0: no stop
        QStringList perSecond; // what each second of the clock did to the text layer
    };
    const QString put = "put", cleared = "clear", none = "";
    // Times count in seconds from the start. With 2 and 5 the second tick puts the text and the
    // fifth clears it; with 3 and 3 one tick does both, in that order, and so gives "putclear".
    const Case cases[] = {
        { 2, 5, 0, { none, put, none, none, cleared, none } },
        { 3, 3, 0, { none, none, put + cleared, none } },
        // A stop before the in-time: the text never comes on air.
        { 4, 6, 2, { none, none, none, none, none, none, none } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " " << c.out << " stop " << c.stopAfter);
        store().BNTextIn = int16_t(c.in);
        store().BNTextOut = int16_t(c.out);
        news().ShowBreakingNews(1);
        ASSERT_TRUE(news().tmrBNTextInOut->isActive());
        EXPECT_EQ(news().tmrBNTextInOut->interval(), 1000);
        QStringList seen;
        for (int second = 1; second <= c.perSecond.size(); ++second) {
            // This also drops the calls of a stop made at the end of the round before, so that its
            // own clearing is not counted as the clock's work.
            calls.clear();
            // The slot is called directly and would run even with the timer stopped. The check
            // makes the loop act as a real timer would, which no longer fires after a stop.
            if (news().tmrBNTextInOut->isActive())
                news().tmrBNTextInOut_Timer();
            QString did;
            for (const QString &call : textCalls())
                did += call == text("One") ? put : cleared;
            seen << did;
            // The stop comes after this second has been recorded, so a stop after 2 still lets two
            // ticks through and all later seconds have to stay empty.
            if (second == c.stopAfter) {
                news().ShowBreakingNews(0);
                EXPECT_FALSE(news().tmrBNTextInOut->isActive());
            }
        }
        EXPECT_EQ(seen, c.perSecond);
        EXPECT_FALSE(news().tmrBNTextInOut->isActive());
        // Takes the news off air before the next case. For the case with a stop of its own this is
        // a second stop in a row.
        news().ShowBreakingNews(0);
    }
    // Taken off for a break, the clock stops with it.
    store().BNTextIn = 3;
    store().BNTextOut = 6;
    news().ShowBreakingNews(1);
    // The clock has not ticked yet, so the text is still due at second 3. If the timer lived on,
    // that text would come on air during the break.
    graphics().at(OnAirGraphics::BreakHide::BreakingNews);
    EXPECT_FALSE(news().tmrBNTextInOut->isActive());

    // The next pass starts the clock from 0 with the next item.
    store().BNTextIn = 1;
    store().BNTextOut = 2;
    news().ShowBreakingNews(1);
    // This tick brings the count to 1 and puts One. If nextItem did not reset the count, the next
    // tick would be second 2, the out-time, and would clear the layer too; the single put of Two
    // rules that out.
    news().tmrBNTextInOut_Timer();
    news().nextItem();
    calls.clear();
    news().tmrBNTextInOut_Timer();
    EXPECT_EQ(textCalls(), QStringList({ text("Two") }));
}

TEST_F(BreakingNewsTest, TheFlashStylesShowTheirMovieInTheBoxOnTheLayer)
{
    items("One\r\nTwo\r\n");
    // At 400 by 60 the movie differs from the 360 by 55 box, so the geometry check below proves
    // that the control takes the size of the box and not that of the movie.
    platform::SwfWriter own(QSize(400, 60), 25);
    own.showFrame();
    root.writeFile("C:\\BN\\own.swf", own.bytes());
    struct Case {
        const char *setting;
        int edition; // 0 none, 1 Quillor, 2 Vistrel, 3 Lumivo Plus
        int dnd;
        int control; // index into shockSample, -1: nothing shown
        QString message;
    };
    // Each of the first three samples shows with its own edition flag, while a movie given by path
    // needs none. A style that may not show stays silent; only a movie file that is missing raises
    // a message.
    const Case cases[] = {
        { "SAMPLE1", 1, 0, 0, "" },
        { "SAMPLE2", 2, 1, 1, "" },
        { "SAMPLE3", 3, 0, 2, "" },
        { "SAMPLE2", 0, 0, -1, "" }, // the edition gate
        { "SAMPLE4", 1, 0, -1, "" },
        { "C:\\BN\\own.swf", 0, 0, 3, "" },
        { "C:\\BN\\missing.SWF", 0, 0, -1, "Error when showing Breaking News SBN53" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        SettingsStore &s = store();
        s.BnewsSWF = c.setting;
        s.QuillorEdition = c.edition == 1;
        s.VistrelEdition = c.edition == 2;
        s.LumivoPlusEdition = c.edition == 3;
        s.DNDTextInBNews = int16_t(c.dnd);
        // Stops whatever the last case left running. The clearing of calls and messages has to
        // follow it, or the stop's own calls would count against this case.
        news().ShowBreakingNews(0);
        calls.clear();
        messages.clear();
        news().ShowBreakingNews(1);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList(c.message));
        // isVisibleTo asks whether the control would be visible if the box were, so it works
        // without a window on screen. The loop also proves that no second control is left showing
        // from an earlier case.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(news().shockSample[size_t(i)]->isVisibleTo(news().picBN), i == c.control);
        // A start that shows nothing must leave no trace: no layer is touched and the button does
        // not change to Stop.
        if (c.control < 0) {
            EXPECT_EQ(calls, QStringList());
            EXPECT_FALSE(news().BreakingNewsShowing());
            continue;
        }
        platform::ShockwaveFlash *flash = news().shockSample[size_t(c.control)];
        EXPECT_EQ(flash->geometry(), QRect(0, 0, 360, 55));
        EXPECT_TRUE(flash->Playing());
        EXPECT_EQ(flash->CurrentFrame(), 1);
        EXPECT_EQ(flash->GetVariable("text1"), "One");
        EXPECT_EQ(news().lblBreakingNews->text(), "One");
        // The box is the movie's height plus a strip of 1.25 label font heights, rounded: a font
        // height of 16 would give 55 + 20 = 75. With the setting at 1 the strip is left out,
        // though the label still receives its text. The height is measured here because it depends
        // on the machine's fonts.
        const int label = QFontMetrics(news().lblBreakingNews->font()).height();
        EXPECT_EQ(news().picBN->size(),
            QSize(360, c.dnd == 1 ? 55 : 55 + int(std::lround(1.25 * label))));
        EXPECT_EQ(calls,
            QStringList(
                { "Pexor1.SetBitmapOverlay 27 100 400 -1 255", "cmdStartStopBreakingNews Stop" }));
        EXPECT_TRUE(news().tmrBNswf->isActive());
        EXPECT_FALSE(graphics().get<BreakingNews>().isSequence());
    }
    EXPECT_FALSE(news().shockSample[3]->EmbedMovie());
}

TEST_F(BreakingNewsTest, EachEndOfAPassShowsTheNextItemAndARestartBeginsWithTheFirst)
{
    items("One\r\nTwo\r\nThree\r\n");
    store().BnewsSWF = "SAMPLE1";
    store().QuillorEdition = 1;
    news().ShowBreakingNews(1);
    platform::ShockwaveFlash *flash = news().shockSample[0];
    WindowCopy &copy = *news().tmrBNswf;
    // The movie's variable and the label have to carry the same item at all times, so each look at
    // one also checks the other.
    const auto shown = [&] {
        EXPECT_EQ(flash->GetVariable("text1"), news().lblBreakingNews->text());
        return news().lblBreakingNews->text();
    };
    // The movie's own passes: its arrival at the last frame ends each.
    QStringList seen { shown() };
    for (int pass = 0; pass < 4; ++pass) {
        // Reaching the last frame is the end that brings the next item, so the text is read there.
        // The tick after it goes back to frame 1; without that tick the loop would not run again.
        while (flash->CurrentFrame() < flash->TotalFrames())
            flash->tick();
        seen << shown();
        flash->tick(); // back to frame 1
    }
    EXPECT_EQ(seen, QStringList({ "One", "Two", "Three", "One", "Two" }));
    // Once the band has slid in, frames that only count copy nothing; a new item is copied once.
    flash->GotoFrame(30);
    // Takes the copy of the current picture first, so that the count read next is a baseline with
    // nothing outstanding.
    copy.tick();
    const int copies = copy.copies();
    // Stops one frame short of the last, as the last would bring the next item and so a picture
    // worth copying.
    while (flash->CurrentFrame() < flash->TotalFrames() - 1) {
        flash->tick();
        copy.tick();
    }
    EXPECT_EQ(copy.copies(), copies);
    // Only the "end" command moves the news on; any other command from the movie must neither
    // change the item nor cause a copy.
    news().BreakingNewsFlashCommand("other", "");
    copy.tick();
    EXPECT_EQ(copy.copies(), copies);
    news().BreakingNewsFlashCommand("end", "");
    EXPECT_EQ(shown(), "Three");
    // Two ticks for one new item: the first copies it, the second finds the same picture and
    // copies nothing.
    copy.tick();
    copy.tick();
    EXPECT_EQ(copy.copies(), copies + 1);

    // Off air the movie stands still; back on air item 0 shows, and the next end goes on from
    // the item shown before the stop.
    news().ShowBreakingNews(0);
    EXPECT_FALSE(flash->Playing());
    EXPECT_FALSE(news().tmrBNswf->isActive());
    news().ShowBreakingNews(1);
    EXPECT_EQ(shown(), "One");
    news().BreakingNewsFlashCommand("end", "");
    EXPECT_EQ(shown(), "One"); // after Three
    news().BreakingNewsFlashCommand("end", "");
    EXPECT_EQ(shown(), "Two");
}

TEST_F(BreakingNewsTest, ARestartInAnotherStyleLeavesNothingOfTheOneBefore)
{
    items("One\r\nTwo\r\n");
    store().QuillorEdition = 1;
    store().BNTextIn = 2;
    store().BNTextOut = 9;
    news().ShowBreakingNews(1);
    // The in-time is 2, so it takes both ticks to put the text. The assertion makes sure there is
    // text on the layer for the change of style to clean up.
    news().tmrBNTextInOut_Timer();
    news().tmrBNTextInOut_Timer();
    ASSERT_EQ(textCalls(), QStringList({ text("One") }));

    store().BnewsSWF = "SAMPLE1";
    calls.clear();
    // There is no stop in between, so the start itself has to end the text clock and clear layer
    // 28 before it lays the box. Otherwise the old item would stand over the movie.
    news().ShowBreakingNews(1);
    EXPECT_FALSE(news().tmrBNTextInOut->isActive());
    EXPECT_TRUE(news().tmrBNswf->isActive());
    EXPECT_EQ(calls,
        QStringList({ "Pexor1.SetTextOverlay 28  0 0  0 0 0 0 0 0 0",
            "Pexor1.SetBitmapOverlay 27 100 400 -1 255", "cmdStartStopBreakingNews Stop" }));

    store().BnewsSWF = "C:\\BN\\bar0001.png";
    // The way back needs the same care: the movie and the copying of its box must both end, since
    // layer 27 now belongs to the sequence.
    news().ShowBreakingNews(1);
    EXPECT_FALSE(news().tmrBNswf->isActive());
    EXPECT_FALSE(news().shockSample[0]->Playing());
}

TEST_F(BreakingNewsTest, ANewLayoutMovesTheBoxAndOnlyANewsOnAirMovesItsLayerAndText)
{
    items("Flood warning\r\n");
    SettingsStore &s = store();
    s.BNEWSLEFT = 4;
    s.BNEWSTOP = 300;
    calls.clear();
    // Off air only the box moves. A layer call here would act on a layer the news does not hold at
    // the moment.
    news().PlaceBreakingNews(720, 576);
    EXPECT_EQ(news().picBN->pos(), QPoint(4, 300));
    EXPECT_TRUE(calls.isEmpty()) << calls.join('\n').toStdString();

    news().ShowBreakingNews(1);
    s.BNEWSLEFT = 20;
    s.BNEWSTOP = 350;
    calls.clear();
    news().PlaceBreakingNews(720, 576);
    EXPECT_EQ(news().picBN->pos(), QPoint(20, 350));
    // The text has no place relative to the bar, so it is put again at 20 + 10 = 30 and 350 + 5 =
    // 355. The size passed in reaches the end of the move call.
    EXPECT_EQ(calls,
        QStringList({ "Pexor1.MoveOverlay 27 20 350 -1 -1 720 576",
            "Pexor1.SetTextOverlay 28 Flood warning 30 355 Arial 20 16777215 -1 1 1 0 0" }));

    // A TGA sequence is on its layer as a PNG one is: the movie's box, empty, is not laid over it.
    s.BnewsSWF = "C:\\BN\\bar0001.TGA";
    // Starts again in the new style while the PNG sequence is still on air; the clearing after it
    // leaves only the calls of the move.
    news().ShowBreakingNews(1);
    calls.clear();
    news().PlaceBreakingNews(720, 576);
    EXPECT_EQ(calls,
        QStringList({ "Pexor1.MoveOverlay 27 20 350 -1 -1 720 576",
            "Pexor1.SetTextOverlay 28 Flood warning 30 355 Arial 20 16777215 -1 1 1 0 0" }));
}
