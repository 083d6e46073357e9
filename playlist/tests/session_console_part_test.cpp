#include "playlist/session_console_part.h"

#include "playlist/tests/playlist_fixture.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Stands in for the console of the module above: it records what the window hands it.
class RecordingConsole : public SessionConsolePart {
public:
    explicit RecordingConsole(QStringList &log)
        : m_log(log)
    {
    }

    void Form_Load() override { m_log << "Form_Load"; }
    void cmdStartPlaylist_Click() override { m_log << "cmdStartPlaylist_Click"; }
    void cmdStartLive_Click() override { m_log << "cmdStartLive_Click"; }
    void cmdStopSession_Click() override { m_log << "cmdStopSession_Click"; }
    void HideOrShowCetainButtonsForSession() override
    {
        m_log << "HideOrShowCetainButtonsForSession";
    }
    void ShowCertainButtonsOnStopSession() override { m_log << "ShowCertainButtonsOnStopSession"; }
    void Timer1_Timer() override { m_log << "Timer1_Timer"; }

private:
    QStringList &m_log;
};

class SessionConsoleSeam : public PlaylistWindowTest {
protected:
    void TearDown() override
    {
        PlaylistWindowTest::TearDown();
        frmMovieData::setSessionConsoleFactory(nullptr);
    }
};

} // namespace

TEST_F(SessionConsoleSeam, ButtonsTimerAndCallsByNameReachTheConsole)
{
    QStringList log;
    frmMovieData::setSessionConsoleFactory(
        [&log](frmMovieData &) { return std::make_unique<RecordingConsole>(log); });
    frmMovieData *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(log, QStringList { "Form_Load" });

    log.clear();
    w->cmdStartPlaylist->setEnabled(true);
    w->cmdStartLive->setEnabled(true);
    w->cmdStopSession->setEnabled(true);
    w->cmdStartPlaylist->click();
    w->cmdStartLive->click();
    w->cmdStopSession->click();
    QMetaObject::invokeMethod(w->Timer1, "timeout", Qt::DirectConnection);
    // What other windows call by name.
    for (const char *procedure : { "HideOrShowCetainButtonsForSession",
             "ShowCertainButtonsOnStopSession", "cmdStartPlaylist_Click" })
        EXPECT_TRUE(platform::windows::call("frmMovieData", procedure).delivered()) << procedure;
    EXPECT_EQ(log,
        (QStringList { "cmdStartPlaylist_Click", "cmdStartLive_Click", "cmdStopSession_Click",
            "Timer1_Timer", "HideOrShowCetainButtonsForSession", "ShowCertainButtonsOnStopSession",
            "cmdStartPlaylist_Click" }));
}
