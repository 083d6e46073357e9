/*
 * Runs a cricket score bar on the output window from boxes that an operator types into or steps
 * with arrows. The boxes are turned into name and value pairs; changed pairs go out through
 * sendToBar, which also keeps the latest value of each name so that PutBarOnAir can lay the whole
 * bar again. A change to the runs, wickets or overs updates the run rate and the bar at once,
 * while the buttons check their number boxes and then send a target or a status line.
 * CompletedOvers and BallsInOver carry the over count between arrow presses and the "To Win
 * Equation". Form_Load shows the bar and closing the panel takes it off.
 */
#include "text/frmDirectCricketScores.h"

#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "schedule/output_link.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

KELVANE_REGISTER_WINDOW(frmDirectCricketScores);
// "Yes" to the exit question unloads the panel.
KELVANE_REGISTER_REPLIES(YesNo, { "13", "frmDirectCricketScores", "", ReplyPass::Nothing });

using namespace output_link;

namespace {

// Command25 captures into this file and Command17 plays it back, so both must use the same path.
const QString kReplayFile = QStringLiteral("c:\\shot.avi");
const QString kReplayPictures = QStringLiteral("c:\\Replay\\*.png");

// A number too large to hold counts as none, as text that is no number does.
double number(QStringView text)
{
    return platform::leadingNumberOrZero(text);
}

double number(const QLineEdit *box)
{
    return number(box->text());
}

bool isEmpty(const QLineEdit *box)
{
    return platform::trimBlanks(box->text()).isEmpty();
}

// A whole number for the panel's 16-bit state; typed numbers too large for it are held at its
// ends instead of failing.
int16_t whole16(double value)
{
    // Clamped before the cast, because converting a double outside the 16-bit range is undefined.
    // Halves round to the even number: 2.5 gives 2, and 40000 is held at 32767.
    return int16_t(std::clamp(platform::roundHalfEven(value), -32768.0, 32767.0));
}

// The player refuses some calls with an error; the panel says so and the output goes on.
void tryOnPlayer(const std::function<void()> &call)
{
    // The call runs here and now, so its exception is caught in this frame and does not escape
    // into the event loop from a button's slot.
    try {
        call();
    } catch (const std::exception &e) {
        ShowMsg(QString::fromStdString(e.what()));
    }
}

} // namespace

frmDirectCricketScores::frmDirectCricketScores()
{
    setObjectName(QStringLiteral("frmDirectCricketScores"));
    setWindowTitle(QStringLiteral("Direct Cricket Scores"));
    setWindowIcon(QApplication::windowIcon());

    const auto box = [this](const char *name) {
        return named(new QLineEdit(this), QString::fromLatin1(name));
    };
    const auto push = [this](const char *name, const char *caption) {
        return namedButton(this, QString::fromLatin1(name), QString::fromLatin1(caption));
    };
    // Index 0 is the down arrow and index 1 the up arrow. The stacking in pair() and the click
    // table below both rely on this order.
    const auto upDown = [this](QToolButton *(&arrows)[2], const char *name) {
        for (int i = 0; i < 2; ++i) {
            arrows[i] = named(new QToolButton(this),
                QString::fromLatin1(name)
                    + (i == 0 ? QStringLiteral("_Down") : QStringLiteral("_Up")));
            arrows[i]->setArrowType(i == 0 ? Qt::DownArrow : Qt::UpArrow);
        }
    };
    const auto label
        = [this](const char *caption) { return new QLabel(QString::fromLatin1(caption), this); };

    Text8 = box("Text8");
    Text15 = box("Text15");
    Text6 = box("Text6");
    Text7 = box("Text7");
    Text9 = box("Text9");
    Text10 = box("Text10");
    Text11 = box("Text11");
    Text12 = box("Text12");
    Text3 = box("Text3");
    Text4 = box("Text4");
    Text5 = box("Text5");
    Text14 = box("Text14");
    // Form_Load does not reset the total overs, so this default or the operator's later entry
    // stays.
    Text14->setText(QStringLiteral("25"));
    // Only UpdateRunRate writes this label afterwards; it shows 0 until a score with overs above
    // zero has been entered.
    Label11 = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("Label11"));
    Text13 = box("Text13");
    Text16 = box("Text16");
    Text17 = box("Text17");
    upDown(UpDown1, "UpDown1");
    upDown(UpDown2, "UpDown2");
    upDown(UpDown3, "UpDown3");
    upDown(UpDownP1, "UpDownP1");
    upDown(UpDownP2, "UpDownP2");
    Command6 = push("Command6", "Show Target Score");
    Command7 = push("Command7", "To Win Equation");
    Command4 = push("Command4", "Batsman and Runs");
    Command11 = push("Command11", "Hide / Show");
    Command1 = push("Command1", "Update");
    Command9 = push("Command9", "Update");
    Command10 = push("Command10", "Update");
    Command25 = push("Command25", "Grab");
    Command16 = push("Command16", "Stop");
    Command19 = push("Command19", "Fire");
    Command17 = push("Command17", "Replay");
    Command12 = push("Command12", "Live");
    Command8 = push("Command8", "Exit");
    Command8->setToolTip(QStringLiteral("Exit the Scroll"));

    // The holder has no parent of its own; the layout it is added to gives it one. The up arrow
    // goes in first so that it sits on top.
    const auto pair = [](QToolButton *(&arrows)[2]) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(arrows[1]);
        l->addWidget(arrows[0]);
        return w;
    };
    auto *match = new QFrame(this);
    match->setStyleSheet(QStringLiteral("QFrame { background: #f4f0d8; }"));
    auto *m = new QGridLayout(match);
    m->addWidget(label("Curent Team"), 0, 0);
    m->addWidget(Text8, 0, 1);
    m->addWidget(label("Opposite Team"), 0, 2);
    m->addWidget(Text15, 0, 3);
    m->addWidget(label("Target"), 1, 0);
    m->addWidget(Text6, 1, 1);
    m->addWidget(label("in Overs "), 1, 2);
    m->addWidget(Text7, 1, 3);
    m->addWidget(label("Batsman 1"), 2, 0);
    m->addWidget(Text9, 2, 1);
    m->addWidget(label("Runs"), 2, 2);
    m->addWidget(Text10, 2, 3);
    m->addWidget(pair(UpDownP1), 2, 4);
    m->addWidget(label("Batsman 2"), 3, 0);
    m->addWidget(Text11, 3, 1);
    m->addWidget(label("Runs"), 3, 2);
    m->addWidget(Text12, 3, 3);
    m->addWidget(pair(UpDownP2), 3, 4);

    auto *score = new QFrame(this);
    score->setStyleSheet(QStringLiteral("QFrame { background: #e0ecf8; }"));
    auto *sc = new QHBoxLayout(score);
    sc->addWidget(label("Score "));
    sc->addWidget(Text3);
    sc->addWidget(pair(UpDown1));
    sc->addWidget(label("For"));
    sc->addWidget(Text4);
    sc->addWidget(pair(UpDown2));
    sc->addWidget(label("In"));
    sc->addWidget(Text5);
    sc->addWidget(pair(UpDown3));
    sc->addWidget(label("Overs"));
    sc->addWidget(label("Total Overs"));
    sc->addWidget(Text14);
    sc->addWidget(label("Run Rate"));
    sc->addWidget(Label11);

    auto *shows = new QFrame(this);
    auto *sh = new QHBoxLayout(shows);
    for (QPushButton *b : { Command6, Command7, Command4, Command11 })
        sh->addWidget(b);

    Frame1 = named(new QFrame(this), QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *f = new QGridLayout(Frame1);
    f->addWidget(label("Final"), 0, 0);
    f->addWidget(label("Status :"), 1, 0);
    f->addWidget(Text13, 1, 1);
    f->addWidget(Command1, 1, 2);
    f->addWidget(Text16, 2, 1);
    f->addWidget(Command9, 2, 2);
    f->addWidget(Text17, 3, 1);
    f->addWidget(Command10, 3, 2);

    auto *replay = new QHBoxLayout;
    for (QPushButton *b : { Command25, Command16, Command19, Command17, Command12 })
        replay->addWidget(b);
    replay->addStretch();
    replay->addWidget(Command8);

    auto *all = new QVBoxLayout(this);
    all->addWidget(match);
    all->addWidget(score);
    all->addWidget(shows);
    all->addWidget(Frame1);
    all->addLayout(replay);

    // What goes on the bar as a number: runs, wickets and overs a match can reach. The names
    // and the three lines are free text.
    namespace nb = number_boxes;
    // Returns a function that yields the range, always starting at 0, so a negative number is
    // outside every marked box.
    const auto upTo = [](double high, bool whole = true) -> nb::RangeOf {
        return [=] { return nb::Range { 0, high, whole }; };
    };
    nb::mark(Text3, QStringLiteral("Score"), upTo(9999), Command1);
    nb::mark(Text4, QStringLiteral("For (wickets)"), upTo(10), Command1);
    // The only box that takes a fraction, because the digit after the point counts balls:
    // ParseOvers reads the upper end, 999.5, as 999 overs and 5 balls.
    nb::mark(Text5, QStringLiteral("In (overs)"), upTo(999.5, false), Command1);
    nb::mark(Text14, QStringLiteral("Total Overs"), upTo(999), Command1);
    nb::mark(Text6, QStringLiteral("Target"), upTo(9999), Command6);
    nb::mark(Text7, QStringLiteral("in Overs"), upTo(999), Command7);
    nb::mark(Text10, QStringLiteral("Batsman 1 Runs"), upTo(999), Command4);
    nb::mark(Text12, QStringLiteral("Batsman 2 Runs"), upTo(999), Command4);
    nb::markText({ Text8, Text15, Text9, Text11, Text13, Text16, Text17 });

    // textChanged also fires for setText, so arrow presses and Form_Load refresh the bar just as
    // typing does. Total overs is not connected; a change there goes out with the next send.
    for (QLineEdit *runs : { Text3, Text4, Text5 })
        connect(runs, &QLineEdit::textChanged, this, &frmDirectCricketScores::UpdateRunRate);
    const std::pair<QPushButton *, void (frmDirectCricketScores::*)()> clicks[] = {
        { Command6, &frmDirectCricketScores::Command6_Click },
        { Command7, &frmDirectCricketScores::Command7_Click },
        { Command4, &frmDirectCricketScores::Command4_Click },
        { Command11, &frmDirectCricketScores::Command11_Click },
        { Command1, &frmDirectCricketScores::Command1_Click },
        { Command9, &frmDirectCricketScores::Command9_Click },
        { Command10, &frmDirectCricketScores::Command10_Click },
        { Command25, &frmDirectCricketScores::Command25_Click },
        { Command16, &frmDirectCricketScores::Command16_Click },
        { Command19, &frmDirectCricketScores::Command19_Click },
        { Command17, &frmDirectCricketScores::Command17_Click },
        { Command12, &frmDirectCricketScores::Command12_Click },
        { Command8, &frmDirectCricketScores::Command8_Click },
    };
    for (const auto &[button, slot] : clicks)
        connect(button, &QPushButton::clicked, this, slot);
    // Each row names the down slot before the up slot, to match indexes 0 and 1 of its arrow pair.
    const std::tuple<QToolButton *const *, void (frmDirectCricketScores::*)(),
        void (frmDirectCricketScores::*)()>
        arrows[] = {
            { UpDown1, &frmDirectCricketScores::UpDown1_DownClick,
                &frmDirectCricketScores::UpDown1_UpClick },
            { UpDown2, &frmDirectCricketScores::UpDown2_DownClick,
                &frmDirectCricketScores::UpDown2_UpClick },
            { UpDown3, &frmDirectCricketScores::UpDown3_DownClick,
                &frmDirectCricketScores::UpDown3_UpClick },
            { UpDownP1, &frmDirectCricketScores::UpDownP1_DownClick,
                &frmDirectCricketScores::UpDownP1_UpClick },
            { UpDownP2, &frmDirectCricketScores::UpDownP2_DownClick,
                &frmDirectCricketScores::UpDownP2_UpClick },
        };
    for (const auto &[pairOf, down, up] : arrows) {
        connect(pairOf[0], &QToolButton::clicked, this, down);
        connect(pairOf[1], &QToolButton::clicked, this, up);
    }
}

frmDirectCricketScores::~frmDirectCricketScores() = default;

void frmDirectCricketScores::Form_Load()
{
    CompletedOvers = 0;
    BallsInOver = 0;
    ScoreBarHidden = 0;
    Text8->setText(QString());
    Text3->setText(QStringLiteral("0"));
    Text4->setText(QStringLiteral("0"));
    // On a fresh panel this is the first change that finds runs, wickets and overs all filled, so
    // UpdateRunRate sends the zero scores here, before the bar is shown.
    Text5->setText(QStringLiteral("0.0"));
    Text6->setText(QStringLiteral("0"));
    Text7->setText(QStringLiteral("0"));
    Text9->setText(QString());
    Text10->setText(QStringLiteral("0"));
    Text11->setText(QString());
    Text12->setText(QStringLiteral("0"));
    Text13->setText(QString());
    // The target starts as one space, so no TARGET text stands on the bar until Command6 sends
    // one.
    sendToBar({ QStringLiteral("txtTGT"), QStringLiteral(" ") });
    store().DirectScoresOn = 1;
    callOutput("ShowDirectScores", { 1 });
}

void frmDirectCricketScores::Form_Unload()
{
    // Unloading takes effect once per panel: a later call finds the flag set and leaves the store
    // and the output as they are.
    if (m_unloaded)
        return;
    m_unloaded = true;
    store().DirectScoresOn = 0;
    callOutput("ShowDirectScores", { 0 });
}

// Takes a flat list of name, value, name, value. A name already kept gets its new value in place
// and a new one is appended, so after " " and then "TARGET 180" for txtTGT only the second is
// held. The search steps by two, so a value that happens to equal a name is not taken for one. A
// last name without a value is not stored.
void frmDirectCricketScores::sendToBar(const QStringList &values, bool restart)
{
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        qsizetype at = 0;
        while (at < m_barValues.size() && m_barValues[at] != values[i])
            at += 2;
        if (at < m_barValues.size())
            m_barValues[at + 1] = values[i + 1];
        else
            m_barValues << values[i] << values[i + 1];
    }
    // Only this call's pairs are sent, not the whole kept set.
    callOutput("SendDirectScores", { values, restart ? 1 : 0 });
}

// The values go first, so the bar comes up with its latest contents. It is then hidden again if
// the operator had hidden it with Command11, because the show call alone knows nothing of that
// state.
void frmDirectCricketScores::PutBarOnAir()
{
    callOutput("SendDirectScores", { m_barValues, 0 });
    callOutput("ShowDirectScores", { 1 });
    if (ScoreBarHidden == 1)
        callOutput("HideDirectScores", { 1 });
}

// Gathers the values that belong to every score update; team "Lions" with 120 runs and 3 wickets
// gives "Lions 120-3". The target is not among them, so one sent earlier stays on the bar.
QStringList frmDirectCricketScores::scores(const QString &line) const
{
    const std::pair<const char *, QString> variables[] = {
        { "txtCurrTeamScore", Text8->text() + u' ' + Text3->text() + u'-' + Text4->text() },
        { "txtCurrOver", Text5->text() },
        { "txtTotalOvers", Text14->text() },
        { "txtRR", QStringLiteral("RUN RATE ") + Label11->text() },
        { "txtline3", line },
        { "txtOppTeam", Text15->text() },
    };
    QStringList values;
    for (const auto &[name, value] : variables)
        values << QString::fromLatin1(name) << value;
    return values;
}

bool frmDirectCricketScores::scoresHold()
{
    // Total overs is checked with the three score boxes because scores() sends it along with them.
    return number_boxes::accept({ Text3, Text4, Text5, Text14 });
}

void frmDirectCricketScores::SendScores(const QString &line)
{
    // If a box is refused nothing is sent, so the bar keeps its last complete set of values.
    if (scoresHold())
        sendToBar(scores(line));
}

void frmDirectCricketScores::UpdateRunRate()
{
    // A box emptied to type a new value in holds no score yet: the bar keeps the last one.
    if (isEmpty(Text3) || isEmpty(Text4) || isEmpty(Text5))
        return;
    if (!scoresHold())
        return;
    const double overs = number(Text5);
    // No overs yet: the last run rate stays.
    if (overs != 0) {
        // Rounded to two decimals: 100 runs in 12 overs is 8.3333, times 100 rounds to 833, which
        // gives 8.33.
        const double rate = platform::roundHalfEven(number(Text3) / overs * 100) / 100;
        Label11->setText(platform::numberText(rate));
    }
    // Sends Text13 as the third line, so a score change replaces a line that Command9 or Command10
    // had put there.
    sendToBar(scores(Text13->text()));
}

// Splits overs and balls at the point: "12.4" gives 12 and 4, and "12." gives 12 and 0 because its
// last character is no digit. Text without a point leaves both fields as they were.
void frmDirectCricketScores::ParseOvers(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'.')
            continue;
        CompletedOvers = whole16(number(QStringView(text).left(i + 1)));
        const QChar last = text.back();
        BallsInOver = int16_t(last.isDigit() ? last.digitValue() : 0);
    }
}

void frmDirectCricketScores::prompt(const QString &text, QLineEdit *box)
{
    ShowMsg(text);
    box->setFocus();
}

void frmDirectCricketScores::showStep()
{
    if (!scoresHold())
        return;
    // Unlike SendScores, this sets the restart flag; it is used after a button has written a new
    // line into Text13.
    sendToBar(scores(Text13->text()), true);
}

bool frmDirectCricketScores::targetHolds()
{
    // No target at all gets the prompt below; a target that is no number its refusal.
    return isEmpty(Text6) || number_boxes::accept({ Text6 });
}

void frmDirectCricketScores::Command6_Click()
{
    if (!targetHolds())
        return;
    if (number(Text6) == 0) {
        prompt(QStringLiteral("Enter Target Runs"), Text6);
        return;
    }
    // Sends the target alone, as typed; the scores already on the bar are not sent again.
    sendToBar({ QStringLiteral("txtTGT"), QStringLiteral("TARGET ") + Text6->text() });
}

void frmDirectCricketScores::Command7_Click()
{
    // All the boxes the equation reads are checked before any field or text changes, so a refusal
    // leaves the panel as it was.
    if (!targetHolds() || !number_boxes::accept({ Text7 }) || !scoresHold())
        return;
    // An empty target passes targetHolds and reads as 0, so it gets this prompt as well.
    if (number(Text6) == 0) {
        prompt(QStringLiteral("Enter Target Runs"), Text6);
        return;
    }
    const QString overs = Text5->text();
    if (overs.contains(u'.')) {
        ParseOvers(overs);
    } else {
        // ParseOvers would change nothing without a point, and balls left from an earlier press
        // would enter the sum.
        CompletedOvers = whole16(number(overs));
        BallsInOver = 0;
    }
    // With target 200, score 150, 25 overs in all and 20.3 bowled, 50 runs are needed and 150 -
    // 120 - 3 = 27 balls remain.
    const double needed = platform::roundHalfEven(number(Text6) - number(Text3));
    const double balls
        = platform::roundHalfEven(number(Text7) * 6 - CompletedOvers * 6.0 - BallsInOver);
    RunsNeeded = whole16(needed);
    BallsLeft = whole16(balls);
    // The line is built from the rounded doubles, not from the 16-bit fields, which may have been
    // clamped.
    Text13->setText(QStringLiteral("NEED ") + platform::numberText(needed)
        + QStringLiteral(" MORE TO WIN FROM ") + platform::numberText(balls)
        + QStringLiteral(" BALLS"));
    showStep();
}

void frmDirectCricketScores::Command4_Click()
{
    if (!number_boxes::accept({ Text10, Text12 }) || !scoresHold())
        return;
    if (Text8->text().isEmpty()) {
        prompt(QStringLiteral("Enter Team Name"), Text8);
        return;
    }
    // Only the first batsman's name is required; the second may stay empty.
    if (Text9->text().isEmpty()) {
        prompt(QStringLiteral("Enter Batsman 1/2 Name and Score"), Text9);
        return;
    }
    // Upper case is applied to the line only, the name boxes keep what was typed: "one" 45 and
    // "two" 12 give "ONE 45  TWO 12".
    Text13->setText(Text9->text().toUpper() + u' ' + Text10->text() + QStringLiteral("  ")
        + Text11->text().toUpper() + u' ' + Text12->text());
    showStep();
}

void frmDirectCricketScores::Command11_Click()
{
    // Each press flips the state. The flag is kept here because PutBarOnAir needs it to bring the
    // bar back as the operator left it.
    const bool hide = ScoreBarHidden == 0;
    callOutput("HideDirectScores", { hide ? 1 : 0 });
    ScoreBarHidden = hide ? 1 : 0;
}

void frmDirectCricketScores::Command1_Click()
{
    // This button and the next two fill the same txtline3 from different boxes, so the last one
    // pressed decides what the bar shows.
    SendScores(Text13->text());
}

void frmDirectCricketScores::Command9_Click()
{
    SendScores(Text16->text());
}

void frmDirectCricketScores::Command10_Click()
{
    SendScores(Text17->text());
}

void frmDirectCricketScores::Command25_Click()
{
    tryOnPlayer([] {
        callOutputPlayer(
            "StartCapture", { kReplayFile, QStringLiteral("DV Video Encoder"), QString() });
    });
}

void frmDirectCricketScores::Command16_Click()
{
    tryOnPlayer([] { callOutputPlayer("StopCapture"); });
}

void frmDirectCricketScores::Command19_Click()
{
    // This goes to the output window with a picture pattern, not to the player, and does not use
    // the captured file.
    tryOnPlayer([] { callOutput("PlayCricketReplay", { kReplayPictures }); });
}

void frmDirectCricketScores::Command17_Click()
{
    // Both calls share one guarded block: if opening the file fails, Start is skipped and the
    // player is not started on whatever it had before.
    tryOnPlayer([] {
        callOutputPlayer("OpenFile", { kReplayFile, 0.0, 0.0, 0 });
        callOutputPlayer("Start");
    });
}

void frmDirectCricketScores::Command12_Click()
{
    callOutput("pexorun2_MovieOver");
}

void frmDirectCricketScores::Command8_Click()
{
    // Nothing is unloaded here. The tag "13" ties the question to the reply registered at the top,
    // which handles the "Yes"; the two must stay the same.
    AskYesNo(QStringLiteral("Reset!"),
        QStringLiteral(
            "Are you sure you want to stop Direct Cricket Scores?\nScores will reset to 0"),
        QStringLiteral("13"));
}

namespace {

// An arrow stops at the ends of its box's range, so it never makes a score the bar refuses.
void step(QLineEdit *box, double by)
{
    // With 10 wickets, one more gives 11, outside the box's range, so the text stays; stepping
    // down from 0 is refused in the same way.
    const QString next = platform::numberText(number(box) + by);
    if (number_boxes::holdsNumber(box, next))
        box->setText(next);
}

} // namespace

void frmDirectCricketScores::UpDown1_UpClick()
{
    step(Text3, 1);
}
void frmDirectCricketScores::UpDown1_DownClick()
{
    step(Text3, -1);
}
void frmDirectCricketScores::UpDown2_UpClick()
{
    step(Text4, 1);
}
void frmDirectCricketScores::UpDown2_DownClick()
{
    step(Text4, -1);
}
void frmDirectCricketScores::UpDownP1_UpClick()
{
    // The batsman's arrows move the team total too. The total reaches the bar at once through
    // UpdateRunRate, while the batsman's own runs wait for Command4.
    step(Text3, 1);
    step(Text10, 1);
}
void frmDirectCricketScores::UpDownP1_DownClick()
{
    step(Text3, -1);
    step(Text10, -1);
}
void frmDirectCricketScores::UpDownP2_UpClick()
{
    step(Text3, 1);
    step(Text12, 1);
}
void frmDirectCricketScores::UpDownP2_DownClick()
{
    step(Text3, -1);
    step(Text12, -1);
}

void frmDirectCricketScores::UpDown3_UpClick()
{
    // Reads the box first, so an over count typed with a point is the one that is stepped.
    ParseOvers(Text5->text());
    // Balls run from 0 to 5: 12.4 becomes 12.5, and 12.5 becomes 13.0.
    if (BallsInOver == 5) {
        BallsInOver = 0;
        ++CompletedOvers;
    } else {
        ++BallsInOver;
    }
    Text5->setText(QStringLiteral("%1.%2").arg(CompletedOvers).arg(BallsInOver));
}

void frmDirectCricketScores::UpDown3_DownClick()
{
    // Works on what the last press or "To Win Equation" left, not on the box.
    if (CompletedOvers == 0 && BallsInOver == 0)
        return;
    if (BallsInOver > 0) {
        --BallsInOver;
    } else {
        // Borrows from the overs, so 13.0 becomes 12.5. The check for 0.0 above keeps the overs
        // from going below zero.
        BallsInOver = 5;
        --CompletedOvers;
    }
    Text5->setText(QStringLiteral("%1.%2").arg(CompletedOvers).arg(BallsInOver));
}

void frmDirectCricketScores::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the Exit button's path, so the same question is asked before the panel
        // goes.
        Command8->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmDirectCricketScores::closeEvent(QCloseEvent *event)
{
    // Any close unloads, so the bar leaves the output.
    Form_Unload();
    QWidget::closeEvent(event);
}
