/*
 * Builds the console's controls for changing graphics on the running output and turns their clicks
 * into calls by name on the output window. Settings come from the shared store, on/off marks such
 * as MovieNameShown live on the console window, and two watches on frmPlay keep the info line and
 * scroll captions in step with the output's own values. Hiding a logo runs over time:
 * HideOverlayLogos prepares a fade, fadeTick steps it on tmrLogoFade while the logo boxes are
 * disabled, and the follow-up given by the caller runs at its end.
 */
#include "platform/windows.h"
#include "schedule/online_changes.h"

#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/value_rules.h"
#include "playlist/frmMovieData.h"
#include "schedule/output_link.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using namespace output_link;

namespace {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    return namedButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
}

// Another window, shown modeless, on the given tab of its SSTab1.
QWidget *showWindow(const char *name, int tab = -1)
{
    QWidget *window = platform::windows::show(QString::fromLatin1(name));
    // The default tab of -1 leaves the window on its current tab, and a window without an SSTab1
    // is simply shown.
    if (window && tab >= 0) {
        if (auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("SSTab1")))
            tabs->setCurrentIndex(tab);
    }
    return window;
}

// One logo's settings, copied from the store. logoSlot fills it by position, so the order of the
// fields must match its lists.
struct LogoSlot {
    int16_t show;
    int32_t left, top, height, width;
    int16_t kind;
    uint8_t transparency;
};

// Takes the logo number from 1 to 4, not the slot index from 0 to 3; any other number reads logo
// 4.
LogoSlot logoSlot(int n)
{
    const SettingsStore &s = store();
    switch (n) {
    case 1:
        return { s.ShowLogo1, s.LogoLeft1, s.LogoTop1, s.LogoHT1, s.LogoWD1, s.LogoTB1,
            s.LogoTrans1 };
    case 2:
        return { s.ShowLogo2, s.LogoLeft2, s.LogoTop2, s.LogoHT2, s.LogoWD2, s.LogoTB2,
            s.LogoTrans2 };
    case 3:
        return { s.ShowLogo3, s.LogoLeft3, s.LogoTop3, s.LogoHT3, s.LogoWD3, s.LogoTB3,
            s.LogoTrans3 };
    default:
        return { s.ShowLogo4, s.LogoLeft4, s.LogoTop4, s.LogoHT4, s.LogoWD4, s.LogoTB4,
            s.LogoTrans4 };
    }
}

// The file now shown in logo slot n, as the output window's logo loaders keep it.
QString logoFile(int n)
{
    static const char *const names[]
        = { "LogoFilePath1", "LogoFilePath2", "LogoFilePath3", "LogoFilePath4" };
    // There is no fallback as in logoSlot: n must be 1 to 4, or the index leaves the array.
    return outputValue(names[n - 1]).toString();
}

// Indexed by slot, 0 to 3. The value is set to 1 once a logo has been faded out by its box and
// back to 0 when the box lays it again.
const char *const kHideForSession[] = { "HideLogo1ForThisSession", "HideLogo2ForThisSession",
    "HideLogo3ForThisSession", "HideLogo4ForThisSession" };

} // namespace

OnlineChanges::OnlineChanges(frmMovieData &window, QWidget *panel)
    : QObject(panel)
    , w(window)
{
    cmdStartStopInfoLines = button(panel, "cmdStartStopInfoLines", "Start");
    cmdRefreshInfoLines = button(panel, "cmdRefreshInfoLines", "Refresh");
    cmdSetInfoLines = button(panel, "cmdSetInfoLines", "Set");
    cmdStartStopScrolls = button(panel, "cmdStartStopScrolls", "Stop");
    cmdRefreshScrolls = button(panel, "cmdRefreshScrolls", "Refresh");
    cmdNextScroll = button(panel, "cmdNextScroll", "Next Scroll");
    txtgoto = named(new QLineEdit(panel), QStringLiteral("txtgoto"));
    // Made before the range is set on txtgoto, since that call takes this button too. The range
    // ends at 2147483646 because cmdScrollGoto_Click adds 1, which then still fits a 32-bit record
    // number.
    cmdScrollGoto = button(panel, "cmdScrollGoto", "Go to Ad");
    // The ad's record number in the group's file.
    number_boxes::mark(txtgoto, QStringLiteral("Go to Ad"),
        [] { return number_boxes::Range { 0, 2147483646 }; }, cmdScrollGoto);
    Command5 = button(panel, "Command5", "Set");
    cmdStartStopBreakingNews = button(panel, "cmdStartStopBreakingNews", "Start");
    cmdSetBNEws = button(panel, "cmdSetBNEws", "Set");
    Command7 = button(panel, "Command7", "Captions");
    cmdWeatherBox = button(panel, "cmdWeatherBox", "Start");
    cmdSetWeather = button(panel, "cmdSetWeather", "Set");
    cmdRefreshLogos = button(panel, "cmdRefreshLogos", "Refresh");
    cmdSetLogos = button(panel, "cmdSetLogos", "Set");
    cmdSetPositions = button(panel, "cmdSetPositions", "Positions");
    cmdCricketScore = button(panel, "cmdCricketScore", "Live Score");
    cmdCricketScore->setToolTip(QStringLiteral("Display Live Crickets Scores from the Internet"));
    cmdSMSPoll = button(panel, "cmdSMSPoll", "SMS Poll");
    Picture17 = named(new QWidget(panel), QStringLiteral("Picture17"));
    Command22 = button(Picture17, "Command22", "Cricket");
    cmdCricketScores2 = button(Picture17, "cmdCricketScores2", "Cricket");
    cmdCricketScores2->hide();
    cmdFootBall = button(Picture17, "cmdFootBall", "FootBall");
    auto *extras = new QHBoxLayout(Picture17);
    for (QPushButton *b : { Command22, cmdCricketScores2, cmdFootBall })
        extras->addWidget(b);

    // The controls were created on the panel; adding them to this grid makes the box their parent.
    // Each group gets one row, with its caption in column 0 and its controls from column 1 on.
    auto *box = new QWidget(panel);
    auto *grid = new QGridLayout(box);
    const std::pair<const char *, std::vector<QWidget *>> groups[] = {
        { "Info Lines", { cmdStartStopInfoLines, cmdRefreshInfoLines, cmdSetInfoLines } },
        { "Scroll Ads", { cmdStartStopScrolls, cmdRefreshScrolls, cmdNextScroll, txtgoto,
                            cmdScrollGoto, Command5 } },
        { "Breaking News", { cmdStartStopBreakingNews, cmdSetBNEws, Command7 } },
        { "Weather Box", { cmdWeatherBox, cmdSetWeather } },
        { "Channel Logos", { cmdRefreshLogos, cmdSetLogos, cmdSetPositions } },
        { "Extras", { cmdCricketScore, cmdSMSPoll, Picture17 } },
    };
    int row = 0;
    for (const auto &[caption, controls] : groups) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), box), row, 0);
        int col = 1;
        for (QWidget *c : controls)
            grid->addWidget(c, row, col++);
        ++row;
    }
    if (QLayout *layout = panel->layout())
        layout->addWidget(box);

    tmrLogoFade.setInterval(20);
    connect(&tmrLogoFade, &QTimer::timeout, this, &OnlineChanges::fadeTick);
    // Each connection captures its own copy of n, so the boxes report logo numbers 1 to 4 in the
    // order of logoBoxes().
    int n = 1;
    for (QCheckBox *logo : logoBoxes()) {
        connect(logo, &QCheckBox::toggled, this, [this, n] { chkLogo_Click(n); });
        ++n;
    }
    connect(cmdStartStopInfoLines, &QPushButton::clicked, this,
        &OnlineChanges::cmdStartStopInfoLines_Click);
    // The button shows whether the info lines run, as the output window's graphic keeps it.
    platform::windows::watchValue(QStringLiteral("frmPlay"), QStringLiteral("InfoLinesRunning"),
        this, [this](const QVariant &running) {
            cmdStartStopInfoLines->setText(
                running.toBool() ? QStringLiteral("Stop") : QStringLiteral("Start"));
        });
    connect(cmdRefreshInfoLines, &QPushButton::clicked, this,
        [] { callOutput("RefreshInfoLines"); });
    connect(cmdSetInfoLines, &QPushButton::clicked, this, [] { showWindow("frmNewsRelevant", 1); });
    connect(cmdStartStopScrolls, &QPushButton::clicked, this,
        &OnlineChanges::cmdStartStopScrolls_Click);
    // The scrolls' button shows whether they are started, as the output window's scrolls keep it.
    platform::windows::watchValue(QStringLiteral("frmPlay"), QStringLiteral("ScrollsStarted"), this,
        [this](const QVariant &started) {
            cmdStartStopScrolls->setText(
                started.toBool() ? QStringLiteral("Stop") : QStringLiteral("Start"));
        });
    connect(cmdRefreshScrolls, &QPushButton::clicked, this,
        &OnlineChanges::cmdRefreshScrolls_Click);
    connect(cmdNextScroll, &QPushButton::clicked, this, [] { callOutput("SkipToNextAD"); });
    connect(cmdScrollGoto, &QPushButton::clicked, this, &OnlineChanges::cmdScrollGoto_Click);
    connect(Command5, &QPushButton::clicked, this, [] { showWindow("frmScriptsForEdit"); });
    connect(cmdStartStopBreakingNews, &QPushButton::clicked, this,
        &OnlineChanges::cmdStartStopBreakingNews_Click);
    connect(cmdSetBNEws, &QPushButton::clicked, this, [] { showWindow("frmNewsRelevant", 0); });
    connect(Command7, &QPushButton::clicked, this,
        [] { platform::windows::call("frmNewsRelevant", "cmdEditCaptions_Click"); });
    connect(cmdWeatherBox, &QPushButton::clicked, this,
        [] { callOutput("KeyForWeatherPressed"); });
    connect(cmdSetWeather, &QPushButton::clicked, this, [] { showWindow("frmWeather"); });
    connect(w.cmdComingUpBar, &QPushButton::clicked, this, [] { callOutput("ShowComingBAR"); });
    connect(w.cmdMovieName, &QPushButton::clicked, this, &OnlineChanges::cmdMovieName_Click);
    connect(cmdRefreshLogos, &QPushButton::clicked, this, &OnlineChanges::cmdRefreshLogos_Click);
    connect(cmdSetLogos, &QPushButton::clicked, this, [] { showWindow("frmChannelLogos"); });
    connect(cmdSetPositions, &QPushButton::clicked, this, [] { showWindow("frmPositioning2007"); });
    connect(cmdCricketScore, &QPushButton::clicked, this, &OnlineChanges::cmdCricketScore_Click);
    connect(cmdSMSPoll, &QPushButton::clicked, this, &OnlineChanges::cmdSMSPoll_Click);
    connect(Command22, &QPushButton::clicked, this, &OnlineChanges::Command22_Click);
    connect(cmdCricketScores2, &QPushButton::clicked, this, &OnlineChanges::Command22_Click);
    connect(cmdFootBall, &QPushButton::clicked, this, &OnlineChanges::cmdFootBall_Click);
}

std::array<QCheckBox *, 4> OnlineChanges::logoBoxes() const
{
    // The order is the slot order, index 0 for logo 1, and other methods rely on it. The
    // constructor already calls this, so the window's four boxes must exist before this object is
    // made.
    return { w.chkLogo1, w.chkLogo2, w.chkLogo3, w.chkLogo4 };
}

void OnlineChanges::LoadOnlineVars()
{
    // Any value but 0 enables the scroll controls. Command5, which opens the script editor, is
    // left out and stays usable without crawlers.
    const bool crawlers = store().ShowCrawlers != 0;
    for (QWidget *c : std::initializer_list<QWidget *> {
             cmdStartStopScrolls, cmdRefreshScrolls, cmdNextScroll, txtgoto, cmdScrollGoto })
        c->setEnabled(crawlers);
}

void OnlineChanges::chkLogo_Click(int n)
{
    // While the switches are not armed, a box can be ticked or unticked from code without any
    // effect on the output.
    if (w.LogoSwitchesArmed == 0)
        return;
    const int slot = n - 1;
    QCheckBox *box = logoBoxes()[size_t(slot)];
    if (!box->isChecked()) {
        // The session flag is set only when the fade has ended, since HideOverlayLogos returns
        // while the logo is still fading.
        HideOverlayLogos(slot, [n] { setOutputValue(kHideForSession[n - 1], 1); });
        return;
    }
    const LogoSlot logo = logoSlot(n);
    if (logo.show == 1) {
        callOutput("OverlayLogo", { slot, logoFile(n), logo.left, logo.top, logo.height,
                                      logo.width, logo.kind, 1, logo.transparency });
        setOutputValue(kHideForSession[slot], 0);
        return;
    }
    ShowMsg(QStringLiteral("Logo %1 is Not Set").arg(n));
    // Unticking emits toggled again, so this method runs a second time for the same logo and takes
    // the hiding branch above, with its fade and session flag.
    box->setChecked(false);
}

void OnlineChanges::HideOverlayLogos(int NOX)
{
    HideOverlayLogos(NOX, {});
}

// Fades one slot, 0 to 3, and returns before the fade is over; the follow-up runs from the last
// fadeTick. For any other slot number the follow-up runs before this method returns.
void OnlineChanges::HideOverlayLogos(int NOX, std::function<void()> then)
{
    // A fade still running ends first: each slot fades whole.
    while (fading())
        fadeTick();
    // Keeps the operator from switching a logo during the fade; the last fadeTick enables all four
    // boxes again.
    for (QCheckBox *box : logoBoxes())
        box->setEnabled(false);
    // Stored only after an earlier fade has been run out, because the last tick of that fade takes
    // and calls whatever m_afterFade holds.
    m_afterFade = std::move(then);
    if (NOX < 0 || NOX > 3) {
        // No slot: nothing fades.
        m_fadeSlot = -1;
        // One step, already done: fadeTick finds nothing to send and goes straight to its ending,
        // which enables the boxes and calls the follow-up.
        m_fadeSteps = 1;
        m_fadeDone = 1;
        fadeTick();
        return;
    }
    m_fadeSlot = NOX;
    m_fadeFrom = logoSlot(NOX + 1).transparency;
    // Steps count up from 0 to m_fadeSteps. A transparency of 255 gives 255 / 0.03 = 8500, so 8501
    // steps with both ends included; the added 1e-9 keeps a quotient that lands just below a whole
    // number from losing a step.
    m_fadeDone = 0;
    // The counter's values from the transparency down to 0 in steps of 0.03, then a last 0.
    m_fadeSteps = int(std::floor(m_fadeFrom / 0.03 + 1e-9)) + 1;
    tmrLogoFade.start();
}

void OnlineChanges::fadeTick()
{
    // Division rounded up, so the steps fit into at most kFadeTicks ticks and each tick makes at
    // least one. If kFadeTicks were 50, 8501 steps would go 171 to a tick.
    const int perTick = (m_fadeSteps + kFadeTicks - 1) / kFadeTicks;
    for (int i = 0; i < perTick && m_fadeDone < m_fadeSteps; ++i, ++m_fadeDone) {
        // Worked out from the start value each time, so rounding errors do not add up.
        // Neighbouring steps often send the same whole number: from 255, step 16 is 254.52 and
        // still sends 255, while step 17 is 254.49 and sends 254.
        const double counter = m_fadeFrom - 0.03 * m_fadeDone;
        if (m_fadeSlot >= 0)
            callOutput("SetLogoAlpha", { m_fadeSlot, int(platform::roundHalfEven(counter)) });
    }
    if (m_fadeDone < m_fadeSteps)
        return;
    tmrLogoFade.stop();
    if (m_fadeSlot >= 0)
        callOutput("SetLogoAlpha", { m_fadeSlot, 0 });
    // The step count is cleared and the boxes enabled before the follow-up runs, so the follow-up
    // meets a finished fade.
    m_fadeSteps = 0;
    for (QCheckBox *box : logoBoxes())
        box->setEnabled(true);
    // The member is emptied before the call, so a follow-up that starts another fade can store its
    // own without losing it here.
    if (std::function<void()> then = std::exchange(m_afterFade, {}))
        then();
}

void OnlineChanges::cmdRefreshLogos_Click()
{
    const SettingsStore &s = store();
    cmdRefreshLogos->setEnabled(false);
    // With crawlers on and ScrollState other than 1, the names and ticks are left alone and only
    // the loaders and the watermark below run. In all other cases the boxes are first brought back
    // to the saved settings.
    if (!(s.ShowCrawlers == 1 && s.ScrollState != 1)) {
        callOutput("SetIniLogoNames");
        callOutput("EnableLogos");
        const int16_t shows[] = { s.ShowLogo1, s.ShowLogo2, s.ShowLogo3, s.ShowLogo4 };
        int i = 0;
        // A box whose tick changes emits toggled, so with the switches armed chkLogo_Click also
        // runs. If two boxes lose their ticks in this loop, the second one runs the first one's
        // fade to its end at once.
        for (QCheckBox *box : logoBoxes())
            box->setChecked(shows[i++] == 1);
    }
    callOutput("LoadNShowChannelLogoz1");
    callOutput("LoadNShowChannelLogoz2");
    callOutput("LoadNShowChannelLogoz3");
    callOutput("LoadNShowChannelLogoz4");
    callOutput("RefreshWaterMark");
    cmdRefreshLogos->setEnabled(true);
}

void OnlineChanges::cmdCricketScore_Click()
{
    // -1 means the scores are showing; any other value is taken as hidden, and the click shows
    // them.
    if (w.CricketButtonPressed == -1) {
        ShowHideCricketScores(0);
        w.CricketButtonPressed = 0;
    } else {
        ShowHideCricketScores(1);
        w.CricketButtonPressed = -1;
    }
}

void OnlineChanges::ShowHideCricketScores(int flag)
{
    // Flags other than 0 (hide) and 1 (show) are dropped without a call.
    if (flag == 0 || flag == 1)
        callOutput("ShowCricketScores", { flag });
}

void OnlineChanges::cmdStartStopInfoLines_Click()
{
    const SettingsStore &s = store();
    // The direction comes from the output's own value, not from the caption. The caption is not
    // set here: it follows through the watch made in the constructor.
    if (outputValue("InfoLinesRunning").toBool()) {
        setOutputValue("InfoLinesRunning", false);
        w.InfoLinesStopped = 1;
        callOutput("HideInfoLinesOnly");
        return;
    }
    // With none of the four lines set to show, a click on Start changes nothing, not even the
    // running flag. One line is enough to go on, and then all four indexes are started.
    if (s.InfoLine1show != 1 && s.InfoLine2show != 1 && s.InfoLine3show != 1
        && s.InfoLine4show != 1)
        return;
    setOutputValue("InfoLinesRunning", true);
    w.InfoLinesStopped = 0;
    for (int index = 0; index < 4; ++index)
        callOutput("tmrFlashNews_START", { index });
}

void OnlineChanges::cmdStartStopScrolls_Click()
{
    SettingsStore &s = store();
    // The first engine gets a single call for both directions, while the second is switched here
    // through ScrollsStarted and the operator's stop mark in the store. Another engine name makes
    // the click do nothing.
    if (s.ScrollEngine == QLatin1String("QUENVAR")) {
        callOutput("SkeySPressed");
    } else if (s.ScrollEngine == QLatin1String("SCALA")) {
        if (!outputValue("ScrollsStarted").toBool()) {
            setOutputValue("ScrollsStarted", true);
            s.ScrollsStoppedByOperator = 0;
            callOutput("LoadScala");
        } else {
            setOutputValue("ScrollsStarted", false);
            s.ScrollsStoppedByOperator = 1;
            // Parked out of view; the watch would bring it back, and Start places it again.
            callOutput("StopScalaWatch");
            // The fraction is cut after the multiplication: a saved top of 40.5 gives 607.5 and so
            // 607. The left position passed below carries the same factor of 15.
            const int top = settings_loader::wholeSetting(
                s.SCALATOP, &SettingsValues::SCALATOP, [](double t) { return std::trunc(t * 15); });
            callOutput("PlaceScalaWindow", { -18000 * 15, top });
        }
    }
}

void OnlineChanges::cmdRefreshScrolls_Click()
{
    if (store().ScrollEngine == QLatin1String("QUENVAR"))
        callOutput("RTXSCROOOOLPART2");
}

void OnlineChanges::cmdScrollGoto_Click()
{
    if (!number_boxes::accept({ txtgoto }))
        return;
    // A number too large for a record number is none, as one too large to hold at all.
    const double n = platform::leadingNumberOrZero(txtgoto->text());
    // The record is one above the number typed: 5 asks for record 6, while 0 or less sends
    // nothing. The limit is checked while the value is still a double, because converting one
    // beyond the int range is undefined.
    const double record = platform::roundHalfEven(n + 1);
    if (n > 0 && record <= INT32_MAX)
        callOutput("GotoAdRecordInScriptFile", { int(record) });
}

void OnlineChanges::cmdStartStopBreakingNews_Click()
{
    SettingsStore &s = store();
    // The stop branch is tested first, so news that is showing can be taken off even when no
    // graphic is set any more.
    if (outputValue("BreakingNewsShowing").toInt() == 1) {
        s.BreakingNewsOn = 0;
        callOutput("ShowBreakingNews", { 0 });
    } else if (s.BnewsSWF.trimmed().isEmpty()) {
        // Nothing would show and nothing would say why.
        ShowMsg(QStringLiteral("Breaking news has no graphic yet: choose one with \"Set\" (News "
                               "Based Items, Breaking News tab) and press \"Save\" there, then "
                               "\"Start\"."));
    } else {
        s.BreakingNewsOn = 1;
        callOutput("ShowBreakingNews", { 1 });
    }
}

void OnlineChanges::cmdMovieName_Click()
{
    // The mark on the window decides the direction, as the output is not asked: 0 shows the name,
    // anything else hides it.
    if (w.MovieNameShown == 0) {
        w.MovieNameShown = 1;
        callOutput("ShowMovieNameContinuous");
    } else {
        callOutput("HideMovieNameContinuous");
        w.MovieNameShown = 0;
    }
}

QString OnlineChanges::pollYesLine(const QString &serviceId, const QString &smsNumber)
{
    // The carriage returns split the text into three lines; id 12 and number 5000 end it with "12
    // Y" on the second line and "and Send it to 5000" on the third.
    return QStringLiteral("For Yes type \rQUENVAR ") + serviceId
        + QStringLiteral(" Y\rand Send it to ") + smsNumber;
}

QString OnlineChanges::pollNoLine(const QString &serviceId, const QString &smsNumber)
{
    return QStringLiteral("For No type \rQUENVAR ") + serviceId
        + QStringLiteral(" N\rand Send it to ") + smsNumber;
}

void OnlineChanges::cmdSMSPoll_Click()
{
    const SettingsStore &s = store();
    // Tested before anything else, so without an id the click neither shows nor hides the box.
    if (s.JOVAKID.isEmpty())
        return;
    // -1 marks the box as showing. The texts are built anew at each showing, so a changed question
    // or number appears after hiding and showing it again.
    if (w.ShockPoll_Visible == -1) {
        w.ShockPoll_Visible = 0;
        callOutput("HidePollBox");
        return;
    }
    const QString sms = s.PollSMSNumber;
    callOutput(
        "ShowPollBox", { s.PollQn, pollYesLine(s.JOVAKID, sms), pollNoLine(s.JOVAKID, sms) });
    w.ShockPoll_Visible = -1;
}

void OnlineChanges::Command22_Click()
{
    // Any value but 0 counts as started here, while the Stream button in OnAirPanels asks for
    // exactly 1.
    if (store().ChannelStarted != 0)
        showWindow("frmDirectCricketScores");
    else
        ShowMsg(QStringLiteral("For Direct Cricket Scores, Start the Channel First"));
}

void OnlineChanges::cmdFootBall_Click()
{
    // No football score window exists: on air the button does nothing.
    if (store().ChannelStarted == 0)
        ShowMsg(QStringLiteral("For Direct FootBall Scores, Start the Channel First"));
}
