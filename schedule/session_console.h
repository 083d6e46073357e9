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
// by name.
class SessionConsole : public SessionConsolePart {
public:
    explicit SessionConsole(frmMovieData &window);
    ~SessionConsole() override;

    void Form_Load() override;

    void cmdStartPlaylist_Click() override;
    void cmdStartLive_Click() override;
    void cmdStopSession_Click() override;
    void HideOrShowCetainButtonsForSession() override;
    void ShowCertainButtonsOnStopSession() override;
    void Timer1_Timer() override;

    DaySchedule *schedule() override { return &m_schedule; }
    bool SaveDaySchedule() override { return m_schedule.SaveDaySchedule(); }
    bool LoadDaySchedule() override { return m_schedule.LoadDaySchedule(); }
    bool CarryOverToNextDay(int16_t carried) override
    {
        return m_schedule.CarryOverToNextDay(carried);
    }
    bool SuperImposeAdWizardList() override
    {
        const bool saved = m_schedule.SuperImposeAdWizardList();
        m_editor->refresh();
        return saved;
    }
    void LayOutContinuations() override { m_schedule.LayOutContinuations(); }
    int16_t CheckIfWIZAdsAreThereForThisSlot(const QString &key) override
    {
        return m_schedule.CheckIfWIZAdsAreThereForThisSlot(key);
    }
    double getDurationOfAdFile(const QString &fname) override
    {
        return m_schedule.getDurationOfAdFile(fname);
    }
    double getDurationOfREF(const QString &fname) override
    {
        return m_schedule.getDurationOfREF(fname);
    }
    uint8_t getAvailabilityOfREF(const QString &fname) override
    {
        return m_schedule.getAvailabilityOfREF(fname);
    }
    uint8_t getAvailabilityOfREFWIZ(const QString &fname) override
    {
        return m_schedule.getAvailabilityOfREFWIZ(fname);
    }

    // The day-schedule panel.
    void LoadSchedulePanel() override { m_editor->LoadSchedulePanel(); }
    void REFSelected(const QString &fname, const QString &filetitle, const QString &filetype,
        int32_t tim) override
    {
        m_editor->REFSelected(fname, filetitle, filetype, tim);
    }
    void GotoPointInRef(const QString &fname, int32_t pointx) override
    {
        m_editor->GotoPointInRef(fname, pointx);
    }
    void GA6(int32_t fmt) override { m_editor->GA6(fmt); }
    void GA7() override { m_editor->GA7(); }
    void GA10() override { m_editor->GA10(); }
    void GoaheadES(const QString &name) override { m_editor->GoaheadES(name); }
    void GoaheadCD(const QString &text) override { m_editor->GoaheadCD(text); }
    void mnuPlayNS() override { m_editor->mnuPlayNS(); }
    void mnuRemovePlayNS() override { m_editor->mnuRemovePlayNS(); }
    ScheduleEditor &editor() { return *m_editor; }
    // The time-based playout.
    void TBPLout() override;
    void ContinueWhatever() override;
    QString GetNearestSlot() override;
    void MakeWIZADFILE(const QString &ftime) override;
    double DeletePoweroffVideos2007Lvo4(double secs) override;
    void tmrTimebasedPlayout_Timer() override;
    void tmrLiveinTB_Timer() override;
    void lblTBTime_Click() override;
    // The playback controls.
    void cmdPause_Click() override;
    void cmdNextVideo_Click() override;
    void cmdRewind1_Click() override;
    void cmdForward_Click() override;
    void cmdResetTimer_Click() override;
    void Command29_Click() override;
    void GA11() override;
    void Command38_Click() override;
    void GoaheadEX(const QString &extmin) override;
    void cmdRandomFillers_Click() override;
    void PictureShield_Click() override;
    void Timer2_Timer() override;
    void fileMP3_Click() override;
    void Command40_Click() override;
    void Command23_Click() override;
    // The video squeeze.
    bool ContractVideo() override;
    void ExpandVideo() override;
    void cmdCompressVideo_Click() override;
    void ContractVideoScheduled(const QString &fname, int16_t Durn) override;
    void ExpandVideoScheduled() override;

    // The on-air console's panels.
    void LoadLiveAdList() override;
    void LoadChromaPanel() override;
    void LoadOnlineVars() override;
    void SetAspectRatio() override;
    void SetChromaNow(const QString &filenameX) override;
    void cmdSMSPoll_Click() override;
    void ShowHideCricketScores(int flag) override;
    void cmdCricketScore_Click() override;
    void cmdRefreshLogos_Click() override;
    void cmdStartStopInfoLines_Click() override;
    void cmdMovieName_Click() override;
    void HideOverlayLogos(int32_t NOX) override;
    LiveAdEditor &liveAds() { return *m_liveAds; }
    OnlineChanges &onlineChanges() { return *m_online; }
    ChromaKeying &chroma() { return *m_chroma; }
    LiveVideoPanel &liveVideo() { return *m_liveVideo; }
    void cmdStopVideoDuringLive_Click() override;

    TimeBasedEngine &engine() { return *m_engine; }
    PlaybackControls &controls() { return *m_controls; }
    OnAirPanels &panels() { return *m_panels; }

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
    // Enables the session's buttons, then loads the output window and places it; nothing when
    // this build has none.
    QWidget *loadOutput();
    bool dropTopItem();
    void callWorkingWindow(const char *procedure);

    frmMovieData &w;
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
