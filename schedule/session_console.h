#pragma once

#include "platform/windows.h"
#include "playlist/session_console_part.h"
#include "schedule/day_schedule.h"
#include "schedule/schedule_editor.h"

#include <QString>
#include <QVariantList>

#include <memory>

class OnAirPanels;
class ChromaKeying;
class LiveAdEditor;
class LiveVideoPanel;
class OnlineChanges;
class OutputWindowByName;
class PlaybackControls;
class QWidget;
class TimeBasedEngine;
class TimeBasedHost;

// Starting and stopping a session from the working window: the session values, the console's
// buttons and tabs, the running playlist and the output window frmPlay, which is reached only
// by name. The console and its parts are the window's procedure providers.
class SessionConsole : public QObject, public SessionConsolePart {
    Q_OBJECT

public:
    explicit SessionConsole(frmMovieData &window);
    ~SessionConsole() override;

    // The console of a working window built with one.
    static SessionConsole &of(frmMovieData &window);

    void LoadLiveAdList() override;
    void LoadSchedulePanel() override;
    void Form_Load() override;
    void LoadChromaPanel() override;
    DaySchedule *schedule() override { return &m_schedule; }
    void mnuPlayNS() override;
    void mnuRemovePlayNS() override;
    void resumePointCleared() override;

    ScheduleEditor &editor() { return *m_editor; }
    LiveAdEditor &liveAds() { return *m_liveAds; }
    OnlineChanges &onlineChanges() { return *m_online; }
    ChromaKeying &chroma() { return *m_chroma; }
    LiveVideoPanel &liveVideo() { return *m_liveVideo; }
    TimeBasedEngine &engine() { return *m_engine; }
    PlaybackControls &controls() { return *m_controls; }
    OnAirPanels &panels() { return *m_panels; }

public slots:
    // Also the settings window's, after its Save changed ShowCrawlers.
    void LoadOnlineVars() override;
    void cmdStartPlaylist_Click();
    void cmdStartLive_Click();
    void cmdStopSession_Click();
    void HideOrShowCetainButtonsForSession();
    void ShowCertainButtonsOnStopSession();
    // Lays the wizard's breaks over the day and shows the grid again.
    bool SuperImposeAdWizardList();

public:
    void StartPlaylistSession();
    // False when the running playlist could not be caught up, so nothing may start.
    bool SkipElapsedItems();
    // gridSaved: the caller has just saved the grid as the running playlist.
    void OpenOutputWindow(bool gridSaved = false);
    void OpenOutputWindowTimed();
    void SetButtonsForPlaylist();
    void SetButtonsForLive();

private:
    void resetLogosForSession();
    void chooseOutputPlacement();
    // bringIntoView: scrolls a window too large for the screen to the notice.
    void sayWhereTheOutputOpens(bool bringIntoView = true);
    // The notice from the start's screen line and the resume point as it now stands.
    void showNotice(bool bringIntoView);
    // Enables the session's buttons, then loads the output window and places it; nothing when
    // this build has none.
    QWidget *loadOutput();
    bool dropTopItem();
    void callWorkingWindow(const char *procedure);

    frmMovieData &w;
    // The start's word on where the output opened; empty when it opens in sight.
    QString m_screenLine;
    DaySchedule m_schedule;
    // After the schedule, so it goes first.
    std::unique_ptr<ScheduleEditor> m_editor;
    std::unique_ptr<OutputWindowByName> m_output;
    std::unique_ptr<PlaybackControls> m_controls;
    std::unique_ptr<TimeBasedHost> m_host;
    std::unique_ptr<TimeBasedEngine> m_engine;
    // The panels around the output: monitor, shortcuts, squeeze, back-in, magic bars, record.
    std::unique_ptr<OnAirPanels> m_panels;
    // The console's panels; children of their tab pages, so the window deletes them.
    LiveAdEditor *m_liveAds = nullptr;
    OnlineChanges *m_online = nullptr;
    ChromaKeying *m_chroma = nullptr;
    LiveVideoPanel *m_liveVideo = nullptr;
};
