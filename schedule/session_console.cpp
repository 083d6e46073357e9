/*
 * Starts, switches and stops a playout session from the working window. A fresh start resets
 * session flags in the shared settings store, saves the grid as the running playlist, may drop
 * items whose time has passed, and then loads the output window, whose load itself begins the
 * first item or the live source. While ChannelStarted is 1, the two start buttons merely switch
 * between playlist and live through calls to the output by name. Stopping silences timers first,
 * restores buttons and grid, and unloads the output near the end. The constructor builds the
 * parts, wires their timers and makes them answer procedures called by name.
 */
#include "schedule/session_console.h"

#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/playlist_alignment.h"
#include "core/playlist_record.h"
#include "core/playlist_row_kind.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/screen_fit.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "schedule/chroma_keying.h"
#include "schedule/live_ad_editor.h"
#include "schedule/live_video_panel.h"
#include "schedule/on_air_panels.h"
#include "schedule/online_changes.h"
#include "schedule/output_link.h"
#include "schedule/output_window.h"
#include "schedule/playback_controls.h"
#include "schedule/timebased_engine.h"
#include "schedule/video_squeeze.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

// These types match the objects the constructor passes to addProvider, though in another order; a
// part added there has its line here as well.
KELVANE_REGISTER_PROVIDER(frmMovieData, SessionConsole);
KELVANE_REGISTER_PROVIDER(frmMovieData, DaySchedule);
KELVANE_REGISTER_PROVIDER(frmMovieData, ScheduleEditor);
KELVANE_REGISTER_PROVIDER(frmMovieData, PlaybackControls);
KELVANE_REGISTER_PROVIDER(frmMovieData, TimeBasedEngine);
KELVANE_REGISTER_PROVIDER(frmMovieData, VideoSqueeze);
KELVANE_REGISTER_PROVIDER(frmMovieData, OnAirPanels);
KELVANE_REGISTER_PROVIDER(frmMovieData, LiveVideoPanel);
KELVANE_REGISTER_PROVIDER(frmMovieData, LiveAdEditor);
KELVANE_REGISTER_PROVIDER(frmMovieData, OnlineChanges);
KELVANE_REGISTER_PROVIDER(frmMovieData, ChromaKeying);

using output_link::askOutput;
using output_link::callOutput;
using output_link::outputValue;
using output_link::setOutputValue;

namespace {

const QString kOutput = QStringLiteral("frmPlay");

// Values are page positions in SSTab2, used for widget(), setTabEnabled() and setCurrentIndex(),
// so they must follow the order of the pages.
enum ConsoleTab { LiveVideo = 0, PlayList = 1, OnlineChangesTab = 2, ChromaKeyingTab = 3 };

// Placed this far left, the output goes to a video card and stays off the desktop.
constexpr double kOffDesktopTwips = -85000;

// Runs during static initialization, which puts the factory in place without a call from
// elsewhere. The lambda returns true just to give the constant a value; nobody reads it.
[[maybe_unused]] const bool registered = [] {
    frmMovieData::setSessionConsoleFactory(
        [](frmMovieData &w) { return std::make_unique<SessionConsole>(w); });
    return true;
}();

// The working window as the time-based playout calls it.
class ConsoleHost : public TimeBasedHost {
public:
    // Holds plain references to the console, window and controls. The console owns the host, and
    // the controls are declared before it, so they outlive it.
    ConsoleHost(SessionConsole &console, frmMovieData &window, PlaybackControls &controls)
        : c(console)
        , w(window)
        , k(controls)
    {
    }
    void HideOrShowCetainButtonsForSession() override { c.HideOrShowCetainButtonsForSession(); }
    void OpenOutputWindow() override { c.OpenOutputWindow(); }
    void OpenOutputWindowTimed() override { c.OpenOutputWindowTimed(); }
    void cmdStartLive_Click() override { c.cmdStartLive_Click(); }
    void hidePictureCover() override { w.PictureCover->hide(); }
    void enableBackIn() override { k.tmrBackIn->start(); }
    void showClock(const QString &text) override { k.lblTBTime->setText(text); }
    void setTrackLine(const QString &value) override { w.TrackLine = value; }
    void setAdPlayOverContinueMovie(int16_t value) override { w.AdPlayOverContinueMovie = value; }

private:
    SessionConsole &c;
    frmMovieData &w;
    PlaybackControls &k;
};

} // namespace

// Build order follows the dependencies: the controls take the output proxy, the host takes the
// controls, and the engine takes host, output, schedule and two timers, one from the window and
// one from the controls. Moving one of these up would dereference a pointer that is still empty.
SessionConsole::SessionConsole(frmMovieData &window)
    : w(window)
    , m_output(std::make_unique<OutputWindowByName>())
{
    // A callback rather than a copy: the media browser's paths are read at the time of use, so
    // later changes to them count.
    m_schedule.extraCategoryPaths = [this] { return w.MediaBrowser1->ExtraCategoryPaths; };
    m_editor = std::make_unique<ScheduleEditor>(w, m_schedule);
    m_controls = std::make_unique<PlaybackControls>(w, *m_output);
    // Loading the output window to align its list would start a session.
    m_controls->alignWithoutOutput = [this] { alignRunningPlaylist([this] { return dropTopItem(); }); };
    m_host = std::make_unique<ConsoleHost>(*this, w, *m_controls);
    m_engine = std::make_unique<TimeBasedEngine>(
        *m_host, *m_output, m_schedule, *w.tmrTimebasedPlayout, *m_controls->tmrLiveinTB);
    connect(w.tmrTimebasedPlayout, &QTimer::timeout, m_engine.get(),
        &TimeBasedEngine::tmrTimebasedPlayout_Timer);
    connect(m_controls->tmrLiveinTB, &QTimer::timeout, m_engine.get(),
        &TimeBasedEngine::tmrLiveinTB_Timer);
    // The panels share the controls' tmrBackIn, the same timer that ConsoleHost::enableBackIn
    // starts for the time-based playout.
    m_panels = std::make_unique<OnAirPanels>(w, *m_controls->tmrBackIn);
    m_liveVideo = new LiveVideoPanel(w, w.SSTab2->widget(LiveVideo));
    m_liveAds = new LiveAdEditor(w, w.SSTab2->widget(LiveVideo));
    m_online = new OnlineChanges(w, w.SSTab2->widget(OnlineChangesTab));
    m_chroma = new ChromaKeying(w, w.SSTab2->widget(ChromaKeyingTab));

    // The item that leaves takes its resume point with it.
    connect(&runningList(), &RunningList::itemLeft, this, [this] { resumePointCleared(); });
    connect(
        w.cmdStartPlaylist, &QPushButton::clicked, this, &SessionConsole::cmdStartPlaylist_Click);
    connect(w.cmdStartLive, &QPushButton::clicked, this, &SessionConsole::cmdStartLive_Click);
    connect(w.cmdStopSession, &QPushButton::clicked, this, &SessionConsole::cmdStopSession_Click);
    connect(w.Timer1, &QTimer::timeout, m_controls.get(), &PlaybackControls::Timer1_Timer);

    // The console first, so its own procedures answer before its parts' of the same name.
    for (QObject *part : std::initializer_list<QObject *> { this, &m_schedule, m_editor.get(),
             m_controls.get(), m_engine.get(), &m_panels->squeeze(), m_panels.get(), m_liveVideo,
             m_liveAds, m_online, m_chroma })
        platform::windows::addProvider(&w, part);
}

// Precondition: console() holds the object made by the factory registered above, since static_cast
// checks nothing at run time.
SessionConsole &SessionConsole::of(frmMovieData &window)
{
    return *static_cast<SessionConsole *>(window.console());
}

void SessionConsole::LoadLiveAdList()
{
    m_liveAds->LoadLiveAdList();
}
void SessionConsole::LoadSchedulePanel()
{
    m_editor->LoadSchedulePanel();
}
void SessionConsole::LoadChromaPanel()
{
    m_chroma->LoadChromaPanel();
}
void SessionConsole::LoadOnlineVars()
{
    m_online->LoadOnlineVars();
}
void SessionConsole::mnuPlayNS()
{
    m_editor->mnuPlayNS();
}
void SessionConsole::mnuRemovePlayNS()
{
    m_editor->mnuRemovePlayNS();
}
// The editor is refreshed whether or not the schedule reports success, so the grid shows whatever
// the overlay left behind; the caller still gets the schedule's own answer.
bool SessionConsole::SuperImposeAdWizardList()
{
    const bool saved = m_schedule.SuperImposeAdWizardList();
    m_editor->refresh();
    return saved;
}

// Takes back the mark that Form_Load sets, so the store stops reporting a loaded working window
// once its console is gone.
SessionConsole::~SessionConsole()
{
    store().MovieDataLoaded = 0;
}

// The name is looked up among the window's providers, so the procedure may belong to the console
// or to one of its parts.
void SessionConsole::callWorkingWindow(const char *procedure)
{
    platform::windows::callOn(&w, QLatin1String(procedure));
}

void SessionConsole::Form_Load()
{
    // True is -1 for this flag, as for LogoSwitchesArmed and OutputOnSecondScreen, while
    // ChannelStarted, LiveSession and SessionStopped use 1. A test against the wrong one fails
    // silently.
    store().MovieDataLoaded = -1;
    // Back in use only while a session runs.
    w.SSTab2->setTabEnabled(OnlineChangesTab, false);
    w.SSTab2->setTabEnabled(ChromaKeyingTab, false);
    m_controls->Form_Load();
    m_panels->Form_Load();
}

// Lifts the hides that applied to one session and brings the four logo boxes back to the stored
// settings. Both fresh starts call it before the output window is opened; a switch during a
// running session leaves the logos as they are.
void SessionConsole::resetLogosForSession()
{
    const SettingsStore &s = store();
    setOutputValue("HideLogo1ForThisSession", 0);
    setOutputValue("HideLogo2ForThisSession", 0);
    setOutputValue("HideLogo3ForThisSession", 0);
    setOutputValue("HideLogo4ForThisSession", 0);
    // Disarmed while the settings are copied, so the copy itself never acts on the output.
    w.LogoSwitchesArmed = 0;
    const std::pair<QCheckBox *, int16_t> logos[] = { { w.chkLogo1, s.ShowLogo1 },
        { w.chkLogo2, s.ShowLogo2 }, { w.chkLogo3, s.ShowLogo3 }, { w.chkLogo4, s.ShowLogo4 } };
    // Exactly 1 ticks the box; other stored values, -1 included, leave it unticked.
    for (const auto &[box, shown] : logos)
        box->setChecked(shown == 1);
    w.LogoSwitchesArmed = -1;
}

// ChannelStarted picks the path. At 1 a channel is already on, so the click just returns from live
// to the list and leaves early; otherwise the session flags are cleared and a new session is
// begun.
void SessionConsole::cmdStartPlaylist_Click()
{
    SettingsStore &s = store();
    w.cmdStart1->setEnabled(true);
    w.cmdStart2->setEnabled(false);
    w.cmdStart3->setEnabled(false);
    w.cmdStart4->setEnabled(false);

    if (s.ChannelStarted == 1) {
        // Back from live: the live chroma, the live source and the other inputs' layers go.
        callOutput("HideLiveLayers");
        SetButtonsForPlaylist();
        s.LiveIsOn = 0;
        s.AdOverLivePlaying = 0;
        // Time-based playout picks its item by the schedule through TBPLout; the plain playlist
        // goes on with the item at the top of its list.
        if (s.TimeBasedPlayout == 1)
            callWorkingWindow("TBPLout");
        else
            callOutput("PlayTopVideo");
        return;
    }

    // The last Stop left this at 1, and OpenOutputWindowTimed returns at once while it is, so it
    // is cleared before either path can try to open the output.
    s.SessionStopped = 0;
    s.LiveSession = 0;
    s.ChannelStarted = 0;
    s.CrawlerRunning = 0;
    resetLogosForSession();
    if (s.TimeBasedPlayout == 1)
        callWorkingWindow("TBPLout");
    else
        StartPlaylistSession();
    w.cmdMonitor->setEnabled(true);
}

// Works in three steps: save the grid, drop what should already have played, open the output. A
// return along the way leaves the output window unopened.
void SessionConsole::StartPlaylistSession()
{
    SettingsStore &s = store();
    // Saved first: the calibration drops the running list's records by their durations, which
    // must be the grid's items.
    if (!w.files().JustSave()) {
        // Going on without a saved grid is allowed when the save failed for want of room; another
        // failure ends the start here.
        if (!w.files().runningListWantedRoom())
            return;
        // A full disk: air starts from the list last saved, which the grid then shows.
        if (s.TimeBasedPlayout == 0)
            w.files().loadRunningList();
        w.files().writeRunningTextLists();
    }
    // The lag below is computed from this label's text, not from a second reading of the clock, so
    // the time shown is the time used.
    w.lblCurrentTime->setText(fullDateTime(platform::now()));
    // Row 0 is the heading, so more than one row means at least one item.
    if (w.FlexG->rowCount() > 1 && s.AlwaysCalibrate == 1) {
        const auto now = platform::textToDate(w.lblCurrentTime->text());
        const auto programmed = platform::textToDate(w.lblProgFrom->text());
        // A list never recalculated has no programmed start to align to.
        if (now && programmed) {
            // Programmed start minus now, negative when late. Programmed 10:00:00 and started at
            // 10:05:00 gives -300, and items are dropped for those 300 seconds; started at
            // 09:58:00 it gives 120, and the method returns without opening the output.
            w.StartLagSeconds = double(now->secsTo(*programmed));
            if (w.StartLagSeconds >= 0)
                return;
            if (!SkipElapsedItems())
                return;
        }
    }
    // The tabs and buttons change after the last early return, so an abandoned start does not
    // leave the console looking as if a session ran.
    HideOrShowCetainButtonsForSession();
    s.LiveSession = 0;
    // The argument is true because the save was dealt with above; a second save here would put the
    // grid over the list just prepared.
    OpenOutputWindow(true);
}

// Turns the negative lag into positive seconds to catch up, and lets the running list call
// dropTopItem for the items to remove. Stopped makes the caller give up the start; the other two
// outcomes let it go on, even when no item is left.
bool SessionConsole::SkipElapsedItems()
{
    switch (runningList().catchUpAtStart(-w.StartLagSeconds, [this] { return dropTopItem(); })) {
    case RunningList::CatchUp::Stopped:
        return false;
    case RunningList::CatchUp::AllPassed:
        // One row is the heading alone: the whole list lay in the past.
        w.FlexG->setRowCount(1);
        return true;
    case RunningList::CatchUp::Reached:
        // The running list was shortened, so the grid is read again from it. Time-based playout
        // keeps its grid as it is.
        if (store().TimeBasedPlayout == 0)
            w.files().loadRunningList();
        return true;
    }
    return true;
}

// Asks the output window first and edits the running list itself when the call was not delivered.
// A false result tells the catch-up to stop.
bool SessionConsole::dropTopItem()
{
    // A delivered call counts as success unless it answered with a bool that is false; a reply of
    // another type, or none, is taken as true.
    if (const platform::windows::CallResult result = askOutput("DeleteTopVideo");
        result.delivered())
        return result.value.metaType().id() != QMetaType::Bool || result.value.toBool();
    // The output window is not loaded before the session opens it, and loading it for the call
    // would start it on the uncut list: the item leaves here, as the output's would.
    RunningList &list = runningList();
    int error = 0;
    // The list is read afresh before it is changed, so the removal applies to what the file holds
    // now. A failed read is told to the operator with its error number.
    if (!list.pull(&error)) {
        ShowMsg(QStringLiteral("%1 could not be read (error %2); the session was not started.")
                    .arg(runningPlaylistPath())
                    .arg(error));
        return false;
    }
    // Nothing left to drop is no failure, so the caller may carry on.
    if (list.rows().isEmpty())
        return true;
    // The notice under the bottom bar is rebuilt from PlayPoint, so the point is zeroed before the
    // item leaves; otherwise a rebuild at that moment could still name it.
    store().PlayPoint = 0;
    // The resume point belonged to the dropped item.
    removeResumePointFile();
    list.removeFirst();
    return true;
}

// With Check1 ticked the output sits at x 0. Otherwise its left edge is the primary screen's
// width, where a second screen placed to the right begins: a primary 1920 pixels wide gives 1920.
void SessionConsole::chooseOutputPlacement()
{
    SettingsStore &s = store();
    if (w.Check1->isChecked()) {
        s.OutputOnSecondScreen = 0;
        if (QWidget *output = platform::windows::load(kOutput))
            platform::windows::placeOffScreenAllowed(output, QPoint(0, output->y()));
        s.SignageLeftPixels = 0;
        s.OutputLeftPixels = 0;
    } else {
        s.OutputOnSecondScreen = -1;
        if (s.ShowCrawlers == 1) {
            w.PictureCover->resize(platform::twipsToPixels(1024), platform::twipsToPixels(768));
            w.PictureCover->show();
            w.PictureCover->raise();
        }
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a primary screen the width cannot be asked, so the output falls back to 0.
        s.OutputLeftPixels = screen ? screen->geometry().width() : 0;
        s.SignageLeftPixels = s.OutputLeftPixels;
    }
    s.OutputLeft = s.OutputLeftPixels;
    // Comes last because the notice depends on OutputOnSecondScreen, which the branches above have
    // just set.
    sayWhereTheOutputOpens();
}

namespace {

// The first item starting at a resume point rather than from its top, as the play loop starts
// it: a movie or advertisement whose mark-in plus the point lies before its mark-out.
QString resumeLine()
{
    const SettingsStore &s = store();
    // A resume point matters to the plain playlist alone; live and time-based sessions get no
    // line, nor does a point of 0.
    if (s.LiveSession != 0 || s.TimeBasedPlayout != 0 || s.PlayPoint <= 0)
        return {};
    RunningList &list = runningList();
    if (!list.pull() || list.rows().isEmpty())
        return {};
    const PlaylistRecord &first = list.rows().first();
    // Mark-in 10, mark-out 60 and a point of 49 give 59, before the end, so the line is shown. A
    // point of 50 gives 60, which is not before the end, and no line appears.
    if (row_kind::play(first.File) != RowKind::Other || first.From + s.PlayPoint >= first.To)
        return {};
    return QStringLiteral("%1 starts at %2, its resume point, not from its top. \"Reset\" on the "
                          "Play List tab before \"Start Play\" clears the point.")
        .arg(first.File.trimmed(), SecsToTime(s.PlayPoint));
}

} // namespace

// The session start's notices under the bottom bar. With one screen the second screen is off
// the desktop: the operator would see no output. A pending resume point: the first item does
// not start from its top.
void SessionConsole::sayWhereTheOutputOpens(bool bringIntoView)
{
    // OffScreenOutput places the window off the desktop on purpose, for a video card, so a single
    // screen is then no reason for a notice.
    const bool offThisScreen = store().OutputOnSecondScreen == -1 && store().OffScreenOutput == 0
        && QGuiApplication::screens().size() < 2;
    // Cleared at each start, so a line from an earlier one does not stay when the output now opens
    // in sight.
    m_screenLine.clear();
    // The hint about the tick box is left out when that box is hidden. isHidden() reports an
    // explicit hide, so a box on a tab page that is merely not in front still counts as available.
    if (offThisScreen)
        m_screenLine = w.Check1->isHidden()
            ? QStringLiteral("This computer has one screen: the output window opens on the "
                             "second screen, off this one.")
            : QStringLiteral("This computer has one screen: the output window opens on the "
                             "second screen, off this one, unless \"Play in First Output\" "
                             "is ticked.");
    showNotice(bringIntoView);
}

void SessionConsole::showNotice(bool bringIntoView)
{
    QStringList lines;
    if (!m_screenLine.isEmpty())
        lines << m_screenLine;
    if (const QString resume = resumeLine(); !resume.isEmpty())
        lines << resume;
    w.lblOutputScreen->setText(lines.join(u'\n'));
    w.lblOutputScreen->setVisible(!lines.isEmpty());
    // The operator sees it without scrolling the window.
    if (bringIntoView && !lines.isEmpty())
        platform::windows::bringIntoView(w.lblOutputScreen);
}

// isVisibleTo asks whether the label would show if the window did, so the notice is corrected even
// while the window itself is hidden. With no notice up, none is created.
void SessionConsole::resumePointCleared()
{
    // A notice of the last start would go on naming a point that no longer exists; where the
    // output opened stays as the start found it.
    if (w.lblOutputScreen->isVisibleTo(&w))
        showNotice(false);
}

QWidget *SessionConsole::loadOutput()
{
    const SettingsStore &s = store();
    w.cmdStopSession->setEnabled(true);
    if (s.RivulenEdition == 1)
        w.cmdStream->setEnabled(true);
    // Must precede the load below: it sets the left edge used afterwards and the screen flags, and
    // playback begins with the load.
    chooseOutputPlacement();
    // Its load starts the first item or the live source.
    QWidget *output = platform::windows::load(kOutput);
    if (!output)
        return nullptr;
    // Both cases are brought to twips so that one conversion serves them: the pixel edge is
    // multiplied up here and divided back below, while the off-desktop constant is in twips
    // already.
    const double twips
        = s.OffScreenOutput != 0 ? kOffDesktopTwips : s.OutputLeftPixels * platform::kTwipsPerPixel;
    platform::windows::placeOffScreenAllowed(
        output, QPoint(platform::twipsToPixels(twips), output->y()));
    return output;
}

// Saves before loading, because the load starts playing from the running list and would otherwise
// use an older one. The on-air mark is skipped for live sessions and for an empty grid.
void SessionConsole::OpenOutputWindow(bool gridSaved)
{
    const SettingsStore &s = store();
    if (!gridSaved)
        w.files().JustSave();
    if (s.LiveSession == 0 && grid_cells::itemRows(w.FlexG) > 0)
        grid_cells::markOnAir(w.FlexG);
    QWidget *output = loadOutput();
    if (!output) {
        qInfo().noquote() << "frmMovieData: this build has no output window";
        return;
    }
    // Shown after loadOutput has moved it, so this call does not bring it up at its former
    // position.
    output->show();
}

// Unlike OpenOutputWindow, it neither saves the grid nor marks a row, and it opens nothing once
// the session has been stopped.
void SessionConsole::OpenOutputWindowTimed()
{
    // After Stop a load would start the session again.
    if (store().SessionStopped == 1)
        return;
    QWidget *output = loadOutput();
    if (!output)
        return;
    store().ControlsHidden = 0;
    output->show();
    callOutput("EnableLogos");
}

// With a channel already on, the output is told to go live and no window is opened. Otherwise a
// new session starts in live mode, and the output's load brings up the live source.
void SessionConsole::cmdStartLive_Click()
{
    SettingsStore &s = store();
    if (s.SoftwareName == QLatin1String("Quillor 3")) {
        w.cmdStartLive->setEnabled(false);
        w.SSTab2->setCurrentIndex(LiveVideo);
    }
    if (outputValue("PIPIsRrunning").toInt() == 1)
        callOutput("HidePIP");

    if (s.ChannelStarted == 1) {
        ShowCertainButtonsOnStopSession();
        SetButtonsForLive();
        s.PlaylistRunning = 0;
        w.ProgressTimerRunning = 0;
        callOutput("LiveStart");
        s.LiveSession = 1;
        s.AdOverLivePlaying = 0;
        return;
    }

    s.SessionStopped = 0;
    s.ChannelStarted = 0;
    s.CrawlerRunning = 0;
    resetLogosForSession();
    HideOrShowCetainButtonsForSession();
    // Set before the output is opened: OpenOutputWindow reads it to leave the grid's first row
    // unmarked, and the output's load depends on it too.
    s.LiveSession = 1;
    // The grid still becomes the running playlist, for a later switch back to it.
    OpenOutputWindow();
    SetButtonsForLive();
    s.LiveIsOn = 1;
}

void SessionConsole::HideOrShowCetainButtonsForSession()
{
    const SettingsStore &s = store();
    w.SSTab2->setTabEnabled(OnlineChangesTab, true);
    w.SSTab2->setTabEnabled(ChromaKeyingTab, !(s.QuillorEdition == 1 || s.QuillorProEdition == 1));
    // Follows the general enabling above because it overrides it; placed earlier, its disabled
    // tabs would be switched on again.
    if (s.SonvelEdition == 1) {
        for (int tab : { LiveVideo, OnlineChangesTab, ChromaKeyingTab })
            w.SSTab2->setTabEnabled(tab, false);
    }
    w.Command29->setEnabled(false);
    w.cmdStopSession->setEnabled(true);
}

// Also runs when a session on air switches to live, so it must not do anything that presumes the
// output is gone.
void SessionConsole::ShowCertainButtonsOnStopSession()
{
    const SettingsStore &s = store();
    w.Command29->setEnabled(true);
    if (s.RivulenEdition == 1)
        w.cmdStream->setEnabled(false);
    if (s.TimeBasedPlayout == 0) {
        w.cmdClear->setEnabled(true);
        w.CommandLoad->setEnabled(true);
    }
}

// Counterpart of SetButtonsForLive: the same nine buttons are enabled here and disabled there, so
// a button added to one list belongs in the other. Command12 is enabled by both, and PictureMP3 is
// for live alone.
void SessionConsole::SetButtonsForPlaylist()
{
    w.Command12->setEnabled(true);
    for (QPushButton *b : { w.cmdPause, w.cmdMovieName, w.cmdPIP, w.cmdRandomFillers,
             w.cmdNextVideo, w.cmdRewind1, w.cmdComingUpBar, w.cmdConnectRemote, w.cmdForward })
        b->setEnabled(true);
    w.PictureMP3->setEnabled(false);
}

void SessionConsole::SetButtonsForLive()
{
    for (QPushButton *b : { w.cmdPause, w.cmdRandomFillers, w.cmdNextVideo, w.cmdRewind1,
             w.cmdComingUpBar, w.cmdMovieName, w.cmdPIP, w.cmdConnectRemote, w.cmdForward })
        b->setEnabled(false);
    for (QWidget *c : std::initializer_list<QWidget *> {
             w.cmdStart1, w.cmdStart2, w.Command12, w.cmdMonitor, w.PictureMP3 })
        c->setEnabled(true);
}

void SessionConsole::cmdStopSession_Click()
{
    SettingsStore &s = store();
    // Exit stays disabled until the last line, so the window cannot be closed by it halfway
    // through the teardown.
    w.cmdExit->setEnabled(false);
    // Raised before anything else is stopped: a timed start that still comes through finds it in
    // OpenOutputWindowTimed and gives up.
    s.SessionStopped = 1;
    traceStep("CSS-1");
    // Nothing below may load the output window: a load would start a new session.
    callOutput("StopAllTimers");
    traceStep("CSS-2");
    s.CrawlerRunning = 0;
    if (s.TimeBasedPlayout == 1)
        w.tmrTimebasedPlayout->stop();
    // The live slot's minutes end with the session too.
    m_controls->tmrLiveinTB->stop();
    callOutput("StopScalaWatch");
    w.SSTab2->setTabEnabled(OnlineChangesTab, false);
    w.SSTab2->setTabEnabled(ChromaKeyingTab, false);
    w.cmdMonitor->setEnabled(false);
    traceStep("CSS-3");
    ShowCertainButtonsOnStopSession();
    traceStep("CSS-4");
    SetButtonsForPlaylist();
    traceStep("CSS-5");
    for (QFrame *l : { w.Line1, w.Line2, w.Line3, w.Line4 })
        l->hide();

    // The time in row 1 is read before the reload replaces the grid. With row 1 at 10:05:00 and a
    // shift of 300 seconds, the start time box gets 10:00:00.
    if (grid_cells::itemRows(w.FlexG) > 0) {
        // The list's start as the recalculation had it before shifting row 1.
        if (const auto first
            = platform::textToDate(grid_cells::text(w.FlexG, 1, PlaylistColumn::Time)))
            w.txtStartTime->setText(
                platform::formatHHMMSS(first->addSecs(-w.RecalShiftSeconds).time()));
        // Used up now; left in place, a second stop would take the same shift off again.
        w.RecalShiftSeconds = 0;
        traceStep("CSS-6");
        // PlayList.Ref now holds only what was not played.
        if (store().TimeBasedPlayout == 0)
            w.files().loadRunningList();
        traceStep("CSS-7");
    }
    if (outputValue("ScrollsRunning").toInt() == -1)
        callOutput("EndPlayAdForm");
    traceStep("CSS-8");
    callOutput("CloseScalaPlayer");
    // The rows are counted again because the reload may have left none. Row 1's file name returns
    // to black and keeps its boldness; a missing cell counts as not bold.
    if (grid_cells::itemRows(w.FlexG) > 0) {
        const std::optional<PlaylistCell> cell = w.FlexG->item(1, PlaylistColumn::File);
        grid_cells::setForeground(
            w.FlexG, 1, PlaylistColumn::File, Qt::black, cell && cell->font().bold());
    }
    w.cmdPlayVideoDuringLive->setEnabled(false);
    w.cmdStopSession->setEnabled(false);
    if (s.RivulenEdition == 1)
        w.cmdStream->setEnabled(false);
    if (s.TimeBasedPlayout == 0)
        w.CommandLoad->setEnabled(true);
    // SetButtonsForPlaylist enabled this button above, so it has to be disabled after that call.
    w.Command12->setEnabled(false);
    w.Timer1->stop();
    s.PlaylistRunning = 0;
    w.ProgressTimerRunning = 0;
    s.LiveIsOn = 0;
    traceStep("CSS-9");
    traceStep("CSS-10");
    platform::windows::unload(QStringLiteral("frmMonitor"));
    traceStep("CSS-10.6");
    platform::windows::unload(kOutput);
    traceStep("CSS-11");
    // Back to the first-screen value; the next start decides afresh from Check1.
    s.OutputOnSecondScreen = 0;
    traceStep("CSS-12");
    w.cmdExit->setEnabled(true);
}
