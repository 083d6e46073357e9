#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class DaySchedule;
class frmMovieData;

// The on-air console of the working window. It belongs to a module above the playlist, so the
// window reaches it only through this interface; the module registers its factory with
// frmMovieData::setSessionConsoleFactory when the program starts.
class SessionConsolePart {
public:
    virtual ~SessionConsolePart() = default;

    // The console's steps of the window's load, run before the playlist is shown.
    virtual void Form_Load() = 0;

    virtual void cmdStartPlaylist_Click() = 0;
    virtual void cmdStartLive_Click() = 0;
    virtual void cmdStopSession_Click() = 0;
    virtual void HideOrShowCetainButtonsForSession() = 0;
    virtual void ShowCertainButtonsOnStopSession() = 0;
    // The one-second playing progress clock.
    virtual void Timer1_Timer() = 0;

    // The day schedule of the time-based panel, when the console has one. A console without it
    // saves and loads nothing, and counts every list and slot file as a problem.
    virtual DaySchedule *schedule() { return nullptr; }
    virtual bool SaveDaySchedule() { return false; }
    virtual bool LoadDaySchedule() { return false; }
    virtual bool CarryOverToNextDay(int16_t) { return false; }
    virtual bool SuperImposeAdWizardList() { return false; }
    virtual void LayOutContinuations() {}
    virtual int16_t CheckIfWIZAdsAreThereForThisSlot(const QString &) { return 0; }
    virtual double getDurationOfAdFile(const QString &) { return 0; }
    virtual double getDurationOfREF(const QString &) { return 0; }
    virtual uint8_t getAvailabilityOfREF(const QString &) { return 1; }
    virtual uint8_t getAvailabilityOfREFWIZ(const QString &) { return 1; }

    // The day-schedule panel: its steps of the window's load, and the procedures that other
    // windows call. A console without the panel does nothing here.
    virtual void LoadSchedulePanel() {}
    virtual void REFSelected(const QString &, const QString &, const QString &, int32_t) {}
    virtual void GotoPointInRef(const QString &, int32_t) {}
    virtual void GA6(int32_t) {}
    virtual void GA7() {}
    virtual void GA10() {}
    virtual void GoaheadES(const QString &) {}
    virtual void GoaheadCD(const QString &) {}
    virtual void mnuPlayNS() {}
    virtual void mnuRemovePlayNS() {}
    // The time-based playout and the playback controls; a console without them does nothing.
    virtual void TBPLout() {}
    virtual void ContinueWhatever() {}
    virtual QString GetNearestSlot() { return {}; }
    virtual void MakeWIZADFILE(const QString &) {}
    // The seconds back, as the seek may have moved them.
    virtual double DeletePoweroffVideos2007Lvo4(double secs) { return secs; }
    virtual void tmrTimebasedPlayout_Timer() {}
    virtual void tmrLiveinTB_Timer() {}
    virtual void lblTBTime_Click() {}
    virtual void cmdPause_Click() {}
    virtual void cmdNextVideo_Click() {}
    virtual void cmdRewind1_Click() {}
    virtual void cmdForward_Click() {}
    virtual void cmdResetTimer_Click() {}
    virtual void Command29_Click() {}
    virtual void GA11() {}
    virtual void Command38_Click() {}
    virtual void GoaheadEX(const QString &) {}
    virtual void cmdRandomFillers_Click() {}
    virtual void PictureShield_Click() {}
    virtual void Timer2_Timer() {}
    virtual void fileMP3_Click() {}
    virtual void Command40_Click() {}
    virtual void Command23_Click() {}
    // The video squeeze with its vertical banners; a console without it never squeezes.
    virtual bool ContractVideo() { return false; }
    virtual void ExpandVideo() {}
    virtual void cmdCompressVideo_Click() {}
    virtual void ContractVideoScheduled(const QString &, int16_t) {}
    virtual void ExpandVideoScheduled() {}

    // The on-air console's panels (live video, live ad list, online changes, chroma keying):
    // their steps of the window's load and the procedures other windows call. A console without
    // them does nothing.
    virtual void LoadLiveAdList() {}
    virtual void LoadChromaPanel() {}
    virtual void LoadOnlineVars() {}
    virtual void SetAspectRatio() {}
    virtual void SetChromaNow(const QString &) {}
    virtual void cmdStopVideoDuringLive_Click() {}
    virtual void cmdSMSPoll_Click() {}
    virtual void ShowHideCricketScores(int) {}
    virtual void cmdCricketScore_Click() {}
    virtual void cmdRefreshLogos_Click() {}
    virtual void cmdStartStopInfoLines_Click() {}
    virtual void cmdMovieName_Click() {}
    virtual void HideOverlayLogos(int32_t) {}
};

using SessionConsoleFactory = std::function<std::unique_ptr<SessionConsolePart>(frmMovieData &)>;
