/*
 * Drives the cricket score panel through its boxes, buttons and arrows and checks what comes out:
 * the score variables and graphics calls recorded by the fakes, the bar movie and timers of a real
 * output window, the prompts, and the panel's own state. The fixture loads the panel over a reset
 * store, and the tests then act on that window or load it afresh. Changing a box can send a score
 * by itself, so the records are cleared right before the step to be judged; without that, earlier
 * sends would be counted with it.
 */
#include "core/frmYesNo.h"
#include "core/store.h"
#include "platform/windows.h"
#include "testing/console_output_fake.h"
#include "testing/message_capture.h"
#include "testing/real_output_window.h"
#include "platform/flash_player.h"
#include "platform/swf_writer.h"
#include "text/frmDirectCricketScores.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Stands in the global namespace, where QString lives, so that gtest finds it by argument lookup
// and a failed comparison shows the text.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <functional>

using console_fake::journal;

namespace {

// The name under which the window registry loads, finds and unloads the panel.
const QString kPanel = QStringLiteral("frmDirectCricketScores");

// Only the score bar's variables the panel sends the output, as "name=value".
QStringList sentVariables()
{
    // The first argument is a flat list of names and values in turn: "txtRR", "RUN RATE 0" becomes
    // "txtRR=RUN RATE 0". The i + 1 bound leaves out a last name without a value.
    QStringList out;
    for (const auto &[procedure, args] : console_fake::calls()) {
        if (procedure == QLatin1String("SendDirectScores")) {
            const QStringList values = args.at(0).toStringList();
            for (qsizetype i = 0; i + 1 < values.size(); i += 2)
                out << values[i] + u'=' + values[i + 1];
        }
    }
    return out;
}

// The sends that restart the bar from its first frame.
int restarts()
{
    // A restart is a SendDirectScores whose second argument is 1; the comparison adds 0 or 1 to
    // the count. The second argument is read for that procedure alone, so calls with fewer
    // arguments are not indexed past their end.
    int count = 0;
    for (const auto &[procedure, args] : console_fake::calls())
        count += procedure == QLatin1String("SendDirectScores") && args.at(1).toInt() == 1;
    return count;
}

// There are two records, journal() with calls as text and calls() with procedure and arguments.
// Clearing one would leave old entries in the other.
void clearJournal()
{
    journal().clear();
    console_fake::calls().clear();
}

} // namespace

// Hands each test a panel already loaded and shown. What the load sent is still in the records, so
// a test that judges a later step clears them first.
class CricketPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before the windows load, so settings left by another test do not reach them.
        resetStore();
        SettingsStore &s = store();
        s.ChannelStarted = 1;
        s.SCORELEFT = 40;
        s.SCORETOP = 480;
        out = registration.load();
        real = &graphics.window();
        bar = real->findChild<platform::ShockwaveFlash *>(QStringLiteral("shockDirectScores"));
        // A fatal failure in SetUp skips the test body, so no test goes on with a null bar;
        // TearDown still runs.
        ASSERT_NE(bar, nullptr);
        // A bar movie of two frames, so its play and its first frame show.
        platform::SwfWriter movie(QSize(720, 57), 25);
        movie.showFrame();
        movie.showFrame();
        bar->setMovieData(movie.bytes(), QStringLiteral("C:\\Skins\\scores.swf"));
        // Stopped, so that a bar found playing later was started by the panel.
        bar->Stop();
        // Running before the panel loads; otherwise the load test's check that it has stopped
        // would prove nothing.
        real->timer("tmrCricketScoreswf")->start();
        // Recording starts and is emptied just before the load, so the load's own sends are there
        // to read without those of the setup.
        console_fake::listen();
        clearJournal();
        panel = qobject_cast<frmDirectCricketScores *>(platform::windows::load(kPanel));
        ASSERT_TRUE(panel);
        panel->show();
    }

    void TearDown() override
    {
        // The windows go first, the panel and the two prompts a test may leave open. The panel's
        // unload still calls the output and changes the store, so the recorder, the records and
        // the store are dealt with after it.
        for (const char *name : { "frmDirectCricketScores", "frmYesNo", "frmMsgBox" })
            platform::windows::unload(QString::fromLatin1(name));
        output_fake::setRecorder(nullptr);
        clearJournal();
        resetStore();
    }

    // Boxes typed in, each a change as the operator's.
    void type(std::initializer_list<std::pair<QLineEdit *, const char *>> boxes)
    {
        // setText emits textChanged, as typing does, so the panel reacts after each box in list
        // order, while the later boxes still hold their old text.
        for (const auto &[box, text] : boxes)
            box->setText(QString::fromLatin1(text));
    }

    // Declared first and so destroyed last, after the graphics and the message capture.
    output_fake::Registration registration;
    // The score graphic the panel's calls reach.
    real_output::Graphics graphics;
    // This and the three pointers below are borrowed and set in SetUp. A test that unloads the
    // panel and loads it again must set panel anew before it uses it or calls type.
    console_fake::Output *out = nullptr;
    real_output::Output *real = nullptr;
    platform::ShockwaveFlash *bar = nullptr;
    frmDirectCricketScores *panel = nullptr;
    testing_support::MessageCapture messages;
};

TEST_F(CricketPanel, LoadZeroesTheScoreOnTheBarAndPutsItOnTheScoreLayer)
{
    // The load's changes send the score once its three boxes hold their zeros.
    const QStringList sent = sentVariables();
    // Six variables of one score and then the target. A score sent for each box as it is zeroed
    // would make the list longer.
    ASSERT_EQ(sent.size(), 6 + 1);
    // The blank before 0-0 parts the team name, still empty here, from runs and wickets.
    EXPECT_EQ(sent.mid(0, 7),
        QStringList({ "txtCurrTeamScore= 0-0", "txtCurrOver=0.0", "txtTotalOvers=25",
            "txtRR=RUN RATE 0", "txtline3=", "txtOppTeam=", "txtTGT= " }));
    EXPECT_EQ(bar->GetVariable("txtTGT"), " ");
    // Walks back to the last score send, so that the comparison below sees just what followed it.
    // With no send at all tgt ends at -1 and the whole journal is compared.
    qsizetype tgt = journal().size() - 1;
    while (tgt >= 0 && !journal().at(tgt).startsWith("SendDirectScores "))
        --tgt;
    EXPECT_TRUE(bar->Playing());
    // The layer is put on in one call after the last send, so the bar appears with its values in
    // it. 40 and 480 are SCORELEFT and SCORETOP from SetUp.
    EXPECT_EQ(journal().mid(tgt + 1),
        QStringList({ "SetBitmapOverlay 32 pic 40 480 65280 255 0 0" }));
    EXPECT_EQ(store().DirectScoresOn, 1);
    EXPECT_TRUE(real->timer("tmrDCricket")->isActive());
    // One owner for the score layer.
    EXPECT_FALSE(real->timer("tmrCricketScoreswf")->isActive());
    // Without overs the run rate reads 0. The 25 total overs below come from the load, and the
    // score lines expected in the next test count on them.
    EXPECT_EQ(panel->Label11->text(), "0");
    EXPECT_EQ(panel->Text14->text(), "25");
}

TEST_F(CricketPanel, EdgeCasesOfTheScoreLines)
{
    using Panel = frmDirectCricketScores;
    // setUp runs before the records are cleared and press after, so a case is judged by its press
    // alone.
    struct Case {
        const char *what;
        std::function<void(Panel &)> setUp;
        std::function<void(Panel &)> press;
        QString line; // Text13 afterwards; "-" when it stays empty
        QStringList sent; // variables sent by the press (all of them, in order)
        QString message; // prompt shown, "" for none
        // A pointer to member, because the panel is loaded anew for each case and a plain pointer
        // to a box would be stale.
        QLineEdit *Panel::*focus; // where the prompt leaves the focus
    };
    // The six variables of one send, in order; the defaults are those of a freshly loaded panel.
    // Total overs stay at 25 because the cases set Text7 and leave Text14 alone.
    const auto score = [](const QString &team, const QString &line, const QString &rr = "0",
                           const QString &over = "0.0") {
        return QStringList { "txtCurrTeamScore=" + team, "txtCurrOver=" + over, "txtTotalOvers=25",
            "txtRR=RUN RATE " + rr, "txtline3=" + line, "txtOppTeam=" };
    };
    // Makes a press out of a button member, to be used on whichever panel the loop has loaded. The
    // member is captured by value, as the function outlives this call.
    const auto click
        = [](QPushButton *Panel::*button) { return [button](Panel &p) { (p.*button)->click(); }; };
    const auto toWin
        = [](const char *target, const char *runs, const char *overs, const char *chase) {
              return [=](Panel &p) {
                  // Runs and overs are set with their signals held back, so the run rate is not
                  // worked out. That is why these cases expect RUN RATE 0 beside 361 runs in 42.5
                  // overs.
                  QSignalBlocker b3(p.Text3), b5(p.Text5);
                  p.Text6->setText(target);
                  p.Text3->setText(runs);
                  p.Text5->setText(overs);
                  p.Text7->setText(chase);
              };
          };
    // 421 less 361 is 60 runs. 50 overs are 300 balls and 42.5 is 42 overs and 5 balls, 257 in
    // all, which leaves 43.
    const QString need60 = "NEED 60 MORE TO WIN FROM 43 BALLS";
    // The other chases count the same way: 20 overs less 0.3 is 120 - 3 = 117 balls, and 43
    // without a point is 43 full overs, 300 - 258 = 42.
    const Case cases[] = {
        { "run rate of 361 in 42.5",
            [](Panel &p) {
                // The rate comes from the press, the change of Text5: 361 / 42.5 is 8.494, shown
                // as 8.49.
                QSignalBlocker b(p.Text3);
                p.Text3->setText("361");
            },
            [](Panel &p) { p.Text5->setText("42.5"); }, "-", score(" 361-0", "", "8.49", "42.5"),
            "", nullptr },
        { "run rate kept at 0 overs",
            [](Panel &p) {
                // 10 runs in 2 overs set the rate to 5. At 0 overs there is nothing to divide by,
                // so the 5 stays.
                p.Text3->setText("10");
                p.Text5->setText("2");
            },
            [](Panel &p) { p.Text5->setText("0"); }, "-", score(" 10-0", "", "5", "0"), "",
            nullptr },
        { "to win, 421 against 361 in 42.5 of 50", toWin("421", "361", "42.5", "50"),
            click(&Panel::Command7), need60, score(" 361-0", need60, "0", "42.5"), "", nullptr },
        { "to win, 0.3 of 20", toWin("100", "10", "0.3", "20"), click(&Panel::Command7),
            "NEED 90 MORE TO WIN FROM 117 BALLS",
            score(" 10-0", "NEED 90 MORE TO WIN FROM 117 BALLS", "0", "0.3"), "", nullptr },
        { "to win, overs without a point", toWin("100", "10", "43", "50"), click(&Panel::Command7),
            "NEED 90 MORE TO WIN FROM 42 BALLS",
            score(" 10-0", "NEED 90 MORE TO WIN FROM 42 BALLS", "0", "43"), "", nullptr },
        { "to win, target empty", toWin("", "10", "4.0", "20"), click(&Panel::Command7), "-", {},
            "Enter Target Runs", &Panel::Text6 },
        { "to win, target 0", toWin("0", "10", "4.0", "20"), click(&Panel::Command7), "-", {},
            "Enter Target Runs", &Panel::Text6 },
        { "show target, letters", toWin("abc", "10", "4.0", "20"), click(&Panel::Command6), "-", {},
            "Not saved: Target must be a number from 0 to 9999", &Panel::Text6 },
        { "to win, a target too large to hold", toWin("1e400", "10", "4.0", "20"),
            click(&Panel::Command7), "-", {}, "Not saved: Target must be a number from 0 to 9999",
            &Panel::Text6 },
        { "overs past the range are refused and the bar keeps its score",
            [](Panel &p) {
                // The bar already holds 10 runs in 2 overs when the press comes. The refused text
                // sends no variable at all, so that score stays up.
                p.Text3->setText("10");
                p.Text5->setText("2");
            },
            [](Panel &p) { p.Text5->setText("94d824"); }, "-", {},
            "Not saved: In (overs) must be a number from 0 to 999.5", &Panel::Text5 },
        { "show target", toWin("421", "10", "4.0", "20"), click(&Panel::Command6), "-",
            { "txtTGT=TARGET 421" }, "", nullptr },
        { "batsmen in capitals, two blanks apart",
            [](Panel &p) {
                // Typed batsmen's runs do not add to the team's: with 41 and 25 here the score
                // still says 0-0. The arrows UpDownP1 and UpDownP2 do change both.
                p.Text8->setText("ABC");
                p.Text9->setText("player a");
                p.Text10->setText("41");
                p.Text11->setText("player b");
                p.Text12->setText("25");
            },
            click(&Panel::Command4), "PLAYER A 41  PLAYER B 25",
            score("ABC 0-0", "PLAYER A 41  PLAYER B 25"), "", nullptr },
        { "batsmen without a team", [](Panel &p) { p.Text9->setText("player a"); },
            click(&Panel::Command4), "-", {}, "Enter Team Name", &Panel::Text8 },
        { "batsmen without a first batsman",
            [](Panel &p) {
                // Text9 stays empty, so the prompt puts the focus there even though the second
                // batsman is named.
                p.Text8->setText("ABC");
                p.Text11->setText("player b");
            },
            click(&Panel::Command4), "-", {}, "Enter Batsman 1/2 Name and Score", &Panel::Text9 },
        { "update without a team: a leading blank",
            [](Panel &p) { p.Text13->setText("RAIN DELAY"); }, click(&Panel::Command1),
            "RAIN DELAY", score(" 0-0", "RAIN DELAY"), "", nullptr },
        { "the other update buttons send their own lines",
            [](Panel &p) {
                p.Text16->setText("LUNCH");
                p.Text17->setText("STUMPS");
            },
            [](Panel &p) {
                // Two presses in one case, so two whole sends are expected one after the other.
                // Each button sends its own box, and Text13 stays empty.
                p.Command9->click();
                p.Command10->click();
            },
            "-", score(" 0-0", "LUNCH") + score(" 0-0", "STUMPS"), "", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case, so no box text, run rate or focus is carried over from the
        // one before.
        platform::windows::unload(kPanel);
        panel = qobject_cast<Panel *>(platform::windows::load(kPanel));
        panel->show();
        c.setUp(*panel);
        // Cleared after setUp, whose changes may have sent scores or raised prompts. The bar is
        // stopped too, as the load leaves it playing.
        clearJournal();
        messages.clear();
        bar->Stop();
        c.press(*panel);
        EXPECT_EQ(panel->Text13->text(), c.line == "-" ? QString() : c.line);
        EXPECT_EQ(sentVariables(), c.sent);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('/').toStdString();
        } else {
            EXPECT_EQ(messages.texts(), QStringList { c.message });
            // focusWidget() is the panel's own record of its focused child, so this holds even
            // when the window is not the active one.
            EXPECT_EQ(panel->focusWidget(), panel->*c.focus);
        }
        // The bar restarts only for a line the panel built.
        const bool built = c.line.startsWith("NEED") || c.line.startsWith("PLAYER");
        EXPECT_EQ(restarts() > 0, built);
        if (built) {
            // The restart is the last call recorded, and it leaves the bar, stopped above, playing
            // from its first frame.
            EXPECT_EQ(console_fake::calls().last().first, "SendDirectScores");
            EXPECT_EQ(console_fake::calls().last().second.at(1).toInt(), 1);
            EXPECT_EQ(bar->CurrentFrame(), 1);
            EXPECT_TRUE(bar->Playing());
        }
    }
}

TEST_F(CricketPanel, UpDownsStepTheirBoxesAndTheOversByBalls)
{
    using Panel = frmDirectCricketScores;
    struct Case {
        const char *what;
        // A pointer to a member array of two buttons; it is applied to the panel first and indexed
        // with arrow after.
        QToolButton *(Panel::*arrows)[2];
        int arrow; // 0 down, 1 up
        // Boxes with their texts before and after the click. A text that is the same in both shows
        // that the step was held at its limit or had nothing to work on.
        std::vector<std::pair<QLineEdit * Panel::*, const char *>> before, after;
    };
    // Overs count in balls: 0.5 and one ball more is 1.0, not 0.6. In 94d824.3 the overs count as
    // none but the 3 balls are kept, which gives 0.4. Stepping down goes by the overs the panel
    // has stored, and typing 3.2 does not store them, so the box keeps 3.2.
    const Case cases[] = {
        { "runs stay at 0", &Panel::UpDown1, 0, { { &Panel::Text3, "0" } },
            { { &Panel::Text3, "0" } } },
        { "runs up, leading number", &Panel::UpDown1, 1, { { &Panel::Text3, "12abc" } },
            { { &Panel::Text3, "13" } } },
        { "wickets stop at 10", &Panel::UpDown2, 1, { { &Panel::Text4, "10" } },
            { { &Panel::Text4, "10" } } },
        { "batsman 1 scores", &Panel::UpDownP1, 1,
            { { &Panel::Text3, "5" }, { &Panel::Text10, "3" } },
            { { &Panel::Text3, "6" }, { &Panel::Text10, "4" } } },
        { "batsman 2 taken back", &Panel::UpDownP2, 0,
            { { &Panel::Text3, "5" }, { &Panel::Text12, "0" } },
            { { &Panel::Text3, "4" }, { &Panel::Text12, "0" } } },
        { "a ball into the next over", &Panel::UpDown3, 1, { { &Panel::Text5, "0.5" } },
            { { &Panel::Text5, "1.0" } } },
        { "a ball within the over", &Panel::UpDown3, 1, { { &Panel::Text5, "42.4" } },
            { { &Panel::Text5, "42.5" } } },
        { "runs too large to hold count as none", &Panel::UpDown1, 1,
            { { &Panel::Text3, "1e400" } }, { { &Panel::Text3, "1" } } },
        { "overs too large to hold count as none", &Panel::UpDown3, 1,
            { { &Panel::Text5, "94d824.3" } }, { { &Panel::Text5, "0.4" } } },
        { "down works on the stored overs, 0.0 stays", &Panel::UpDown3, 0,
            { { &Panel::Text5, "3.2" } }, { { &Panel::Text5, "3.2" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        platform::windows::unload(kPanel);
        panel = qobject_cast<Panel *>(platform::windows::load(kPanel));
        for (const auto &[box, text] : c.before)
            (panel->*box)->setText(text);
        (panel->*c.arrows)[c.arrow]->click();
        for (const auto &[box, text] : c.after)
            EXPECT_EQ((panel->*box)->text(), text);
    }

    // Up then down comes back over the over's end; each change recomputes the run rate.
    platform::windows::unload(kPanel);
    panel = qobject_cast<Panel *>(platform::windows::load(kPanel));
    // Unlike the typed 3.2 in the table, the step up stores its overs, so the step down can take
    // the ball back. The rates are 60 / 10.0 = 6 and 60 / 9.5 = 6.316, shown as 6.32.
    type({ { panel->Text3, "60" }, { panel->Text5, "9.5" } });
    panel->UpDown3[1]->click();
    EXPECT_EQ(panel->Text5->text(), "10.0");
    EXPECT_EQ(panel->Label11->text(), "6");
    clearJournal();
    panel->UpDown3[0]->click();
    EXPECT_EQ(panel->Text5->text(), "9.5");
    EXPECT_TRUE(sentVariables().contains("txtCurrOver=9.5"));
    EXPECT_EQ(panel->Label11->text(), "6.32");
}

// What the bar shows as a number goes on air only as one: a letter typed into a score box is
// refused at once and the bar keeps the last score; the three lines stay free text.
TEST_F(CricketPanel, ABoxTheBarShowsAsANumberSendsNothingButANumber)
{
    // A good score goes out first, so there is something on the bar to keep when the letters are
    // refused.
    type({ { panel->Text8, "ABC" }, { panel->Text3, "120" }, { panel->Text4, "3" } });
    clearJournal();
    messages.clear();
    type({ { panel->Text3, "abc" } });
    EXPECT_TRUE(sentVariables().isEmpty()) << sentVariables().join(' ').toStdString();
    EXPECT_EQ(messages.texts(),
        QStringList { "Not saved: Score must be a number from 0 to 9999" });
    // Emptied to be typed again, the box sends nothing and says nothing.
    messages.clear();
    type({ { panel->Text3, "" } });
    EXPECT_TRUE(messages.texts().isEmpty());
    struct Case {
        QLineEdit *frmDirectCricketScores::*box;
        const char *typed;
        QPushButton *frmDirectCricketScores::*send;
        const char *told;
    };
    using P = frmDirectCricketScores;
    // Each row pairs one bad text with a button that would send it. The arrows take the leading
    // number of "12abc", but a send wants the whole text to be a number, so "4o" is refused and
    // not read as 4.
    const Case cases[] = {
        { &P::Text3, "-1", &P::Command1, "Not saved: Score must be a number from 0 to 9999" },
        { &P::Text4, "11", &P::Command9, "Not saved: For (wickets) must be a number from 0 to 10" },
        { &P::Text14, "T20", &P::Command10,
            "Not saved: Total Overs must be a number from 0 to 999" },
        { &P::Text6, "abc", &P::Command6, "Not saved: Target must be a number from 0 to 9999" },
        { &P::Text7, "x", &P::Command7, "Not saved: in Overs must be a number from 0 to 999" },
        { &P::Text10, "4o", &P::Command4,
            "Not saved: Batsman 1 Runs must be a number from 0 to 999" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts good values back, so that a bad text left in one of these boxes by the row before
        // is not the one refused.
        type({ { panel->Text3, "120" }, { panel->Text4, "3" }, { panel->Text5, "20.1" },
            { panel->Text6, "250" }, { panel->Text7, "50" }, { panel->Text9, "RAM" },
            { panel->Text10, "40" } });
        type({ { panel->*c.box, c.typed } });
        // Typing the bad text can already raise a prompt, as Text3 did above. Clearing after it
        // leaves just the button's own refusal to compare.
        clearJournal();
        messages.clear();
        (panel->*c.send)->click();
        EXPECT_TRUE(sentVariables().isEmpty()) << sentVariables().join(' ').toStdString();
        EXPECT_EQ(messages.texts(), QStringList { c.told });
    }
    // Text14 still holds "T20" and Text10 "4o" from the table; both need a number again before a
    // send is expected to pass.
    type({ { panel->Text14, "50" }, { panel->Text10, "40" }, { panel->Text16, "120/3 (20.1)" } });
    clearJournal();
    panel->Command9->click();
    // This score is built from Text3 and Text4, 120 and 3. The same figures in Text16 pass with
    // slash and brackets because that line is free text.
    EXPECT_TRUE(sentVariables().contains("txtCurrTeamScore=ABC 120-3"));
    EXPECT_TRUE(sentVariables().contains("txtline3=120/3 (20.1)"));
}

TEST_F(CricketPanel, HideShowTogglesTheScoreLayer)
{
    clearJournal();
    panel->Command11->click();
    panel->Command11->click();
    panel->Command11->click();
    // The load leaves the bar shown, so the first press hides it: alpha 0, then 255, then 0 on
    // layer 32, the layer the load put the bar on. An odd number of presses leaves ScoreBarHidden
    // at 1.
    EXPECT_EQ(journal(),
        QStringList({ "SetOverlayAlpha 32 0", "SetOverlayAlpha 32 255", "SetOverlayAlpha 32 0" }));
    EXPECT_EQ(panel->ScoreBarHidden, 1);
}

TEST_F(CricketPanel, ExitAsksAndOnlyYesUnloads)
{
    // Escape in a box asks the same question as the Command8 button further down.
    QTest::keyClick(panel->Text3, Qt::Key_Escape);
    // The question does not block: the key press returns with the prompt still open, and the test
    // finds it by name to answer it.
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->windowTitle(), "Reset!");
    EXPECT_EQ(question->lblInstruction->text(),
        "Are you sure you want to stop Direct Cricket Scores?\nScores will reset to 0");
    clearJournal();
    // Answered with No: the panel stays loaded and nothing reaches the output.
    question->Command2->click();
    EXPECT_TRUE(platform::windows::isLoaded(kPanel));
    EXPECT_TRUE(journal().isEmpty());

    panel->Command8->click();
    // Looked up again, since the pointer above belongs to the question already answered.
    question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_TRUE(question);
    question->Command1->click();
    EXPECT_FALSE(platform::windows::isLoaded(kPanel));
    // After Yes the unload hides the score layer, stops the score timer and clears DirectScoresOn,
    // so nothing goes on refreshing a bar without a panel.
    EXPECT_EQ(journal(), QStringList({ "SetOverlayAlpha 32 0" }));
    EXPECT_FALSE(real->timer("tmrDCricket")->isActive());
    EXPECT_EQ(store().DirectScoresOn, 0);

    // Opened again: zeroed boxes and state, whatever was left.
    panel = qobject_cast<frmDirectCricketScores *>(platform::windows::load(kPanel));
    EXPECT_EQ(panel->Text3->text(), "0");
    EXPECT_EQ(panel->Text5->text(), "0.0");
    // The stored overs start from zero along with the boxes; left over, they would give the down
    // arrow a wrong start.
    EXPECT_EQ(panel->CompletedOvers, 0);
    EXPECT_EQ(store().DirectScoresOn, 1);

    // Closing the window any other way unloads it the same.
    clearJournal();
    // close() does not ask: the window unloads at once, with the same single call to the output.
    panel->close();
    EXPECT_EQ(journal(), QStringList({ "SetOverlayAlpha 32 0" }));
    EXPECT_EQ(store().DirectScoresOn, 0);
}

TEST_F(CricketPanel, TheReplayStripDrivesThePlayerAndARefusalIsShown)
{
    clearJournal();
    for (QPushButton *b : { panel->Command25, panel->Command16, panel->Command19, panel->Command17,
             panel->Command12 })
        b->click();
    // Five presses give six entries, so one press can make more than one call. The order expected
    // is that of the buttons in the loop.
    EXPECT_EQ(journal(),
        QStringList({ "StartCapture c:\\shot.avi DV Video Encoder ", "StopCapture",
            "SetImageSequenceOverlay 38 c:\\Replay\\*.png 0 0 -1 255 0",
            "OpenFile c:\\shot.avi 0 0 0", "Start", "pexorun2_MovieOver" }));

    // Pressed as the operator presses them: the handler's own trap takes the player's refusal.
    out->player->refusal = "Can't find codec 'DV Video Encoder'";
    QTest::mouseClick(panel->Command25, Qt::LeftButton);
    QTest::mouseClick(panel->Command17, Qt::LeftButton);
    // The player's own words are shown, once for each press, and neither window goes away because
    // of it.
    EXPECT_EQ(messages.texts(), QStringList({ out->player->refusal, out->player->refusal }));
    EXPECT_TRUE(platform::windows::isLoaded(kPanel));
    EXPECT_TRUE(platform::windows::isLoaded("frmPlay"));
}

TEST_F(CricketPanel, AfterTheOutputClosesNothingReachesOrReopensIt)
{
    // frmPlay is the output window. It is closed while the panel stays open, so all the steps
    // below run without an output.
    platform::windows::unload("frmPlay");
    clearJournal();
    type({ { panel->Text3, "50" }, { panel->Text5, "5" }, { panel->Text6, "100" },
        { panel->Text7, "20" } });
    for (QPushButton *b :
        { panel->Command6, panel->Command7, panel->Command11, panel->Command1, panel->Command25,
            panel->Command16, panel->Command19, panel->Command17, panel->Command12 })
        b->click();
    panel->UpDown1[1]->click();
    // The panel still reckons by itself: the arrow makes 50 runs 51, and 51 / 5 is 10.2.
    EXPECT_EQ(panel->Label11->text(), "10.2");
    platform::windows::unload(kPanel);
    // Covers the panel's unload as well, which hides the score layer when the output is open and
    // here must leave no entry.
    EXPECT_TRUE(journal().isEmpty()) << journal().join('\n').toStdString();
    // An empty journal alone would not show that a press had loaded the output window again, so
    // that is checked by name.
    EXPECT_FALSE(platform::windows::isLoaded("frmPlay"));
}
