/*
 * Checks that a console installed through the factory of frmMovieData receives the window's button
 * clicks, its timer ticks and the calls other windows make by name. A recording console appends
 * the name of each slot it runs to a list owned by the test, so one comparison covers both
 * delivery and order. The factory outlives the window it serves, so the fixture clears it after
 * each test.
 */
#include "playlist/session_console_part.h"

#include "playlist/tests/playlist_fixture.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Stands in for the console of the module above: it wires the session buttons and registers
// as the window's procedure provider as a console does, and records what reaches it.
class RecordingConsole : public QObject, public SessionConsolePart {
    Q_OBJECT

public:
    RecordingConsole(frmMovieData &w, QStringList &log)
        : m_log(log)
    {
        connect(w.cmdStartPlaylist, &QPushButton::clicked, this,
            &RecordingConsole::cmdStartPlaylist_Click);
        connect(w.cmdStartLive, &QPushButton::clicked, this, &RecordingConsole::cmdStartLive_Click);
        connect(
            w.cmdStopSession, &QPushButton::clicked, this, &RecordingConsole::cmdStopSession_Click);
        connect(w.Timer1, &QTimer::timeout, this, &RecordingConsole::Timer1_Timer);
        platform::windows::addProvider(&w, this);
    }

    // Form_Load alone records among these overrides, so the list after a load holds that single
    // entry.
    void LoadLiveAdList() override { }
    void LoadSchedulePanel() override { }
    void Form_Load() override { m_log << "Form_Load"; }
    void LoadChromaPanel() override { }
    void LoadOnlineVars() override { }
    DaySchedule *schedule() override { return nullptr; }
    void mnuPlayNS() override { }
    void mnuRemovePlayNS() override { }

public slots:
    void cmdStartPlaylist_Click() { m_log << "cmdStartPlaylist_Click"; }
    void cmdStartLive_Click() { m_log << "cmdStartLive_Click"; }
    void cmdStopSession_Click() { m_log << "cmdStopSession_Click"; }
    void HideOrShowCetainButtonsForSession() { m_log << "HideOrShowCetainButtonsForSession"; }
    void ShowCertainButtonsOnStopSession() { m_log << "ShowCertainButtonsOnStopSession"; }
    void Timer1_Timer() { m_log << "Timer1_Timer"; }

private:
    // Not owned: the test clears the list between steps while the console goes on appending to it.
    QStringList &m_log;
};

class SessionConsoleSeam : public PlaylistWindowTest {
protected:
    void TearDown() override
    {
        PlaylistWindowTest::TearDown();
        // A factory left in place would let the next window build its console around a list that
        // is gone.
        frmMovieData::setSessionConsoleFactory(nullptr);
    }
};

} // namespace

TEST_F(SessionConsoleSeam, ButtonsTimerAndCallsByNameReachTheConsole)
{
    QStringList log;
    frmMovieData::setSessionConsoleFactory(
        [&log](frmMovieData &w) { return std::make_unique<RecordingConsole>(w, log); });
    frmMovieData *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(log, QStringList { "Form_Load" });

    log.clear();
    // click() does nothing on a disabled button, so the three are enabled whatever the load
    // decided.
    w->cmdStartPlaylist->setEnabled(true);
    w->cmdStartLive->setEnabled(true);
    w->cmdStopSession->setEnabled(true);
    w->cmdStartPlaylist->click();
    w->cmdStartLive->click();
    w->cmdStopSession->click();
    // Raises the signal by name at once, without waiting for the timer's interval.
    QMetaObject::invokeMethod(w->Timer1, "timeout", Qt::DirectConnection);
    // What other windows call by name.
    for (const char *procedure : { "HideOrShowCetainButtonsForSession",
             "ShowCertainButtonsOnStopSession", "cmdStartPlaylist_Click" })
        EXPECT_TRUE(platform::windows::call("frmMovieData", procedure).delivered()) << procedure;
    // cmdStartPlaylist_Click stands twice: first from the button, last from the call by name.
    EXPECT_EQ(log,
        (QStringList { "cmdStartPlaylist_Click", "cmdStartLive_Click", "cmdStopSession_Click",
            "Timer1_Timer", "HideOrShowCetainButtonsForSession", "ShowCertainButtonsOnStopSession",
            "cmdStartPlaylist_Click" }));
}

#include "session_console_part_test.moc"
