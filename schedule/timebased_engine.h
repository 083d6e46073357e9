#pragma once

#include "core/playlist_record.h"

#include <QObject>
#include <QString>

#include <optional>

#include <cstdint>

class DaySchedule;
class OutputWindowPort;
class QTimer;
struct DayScheduleRecord;

// What the time-based playout calls on its own working window.
class TimeBasedHost {
public:
    virtual ~TimeBasedHost() = default;
    virtual void HideOrShowCetainButtonsForSession() = 0;
    virtual void OpenOutputWindow() = 0;
    virtual void OpenOutputWindowTimed() = 0;
    virtual void cmdStartLive_Click() = 0;
    virtual void hidePictureCover() = 0;
    // tmrBackIn enabled.
    virtual void enableBackIn() = 0;
    // The caption of lblTBTime.
    virtual void showClock(const QString &text) = 0;
    virtual void setTrackLine(const QString &value) = 0;
    virtual void setAdPlayOverContinueMovie(int16_t value) = 0;
};

// Time-based playout: a one-second clock of its own runs today's day schedule, handing the output
// window at each slot the list, break, live input or fillers the slot holds, and resuming a
// movie list after the break that interrupted it. Every rule reads the program's clock.
class TimeBasedEngine : public QObject {
    Q_OBJECT

public:
    TimeBasedEngine(TimeBasedHost &host, OutputWindowPort &output, DaySchedule &day,
        QTimer &tmrTimebasedPlayout, QTimer &tmrLiveinTB);

    // secs by reference: outside time-based playout it is moved back as the seek moves it.
    void DeletePoweroffVideos2007Lvo4(double &secs);
    // Stop: both timers still.
    void stop();

public slots:
    void TBPLout();
    void ContinueWhatever();
    QString GetNearestSlot() const;
    void MakeWIZADFILE(const QString &ftime);
    void tmrTimebasedPlayout_Timer();
    void tmrLiveinTB_Timer();
    void lblTBTime_Click();

public:
    // The clock and the state of the schedule on air.
    int16_t ClockHours = 0;
    int16_t ClockMinutes = 0;
    int16_t ClockSeconds = 0;
    QString MovieEntry;
    QString lastMFile;
    int32_t lastMDur = 0;
    int16_t MovieSlotRecord = 0;
    double SecsSinceMovieSlot = 0;
    int32_t AdSecsSinceMovie = 0;
    double SecsSinceAdSlot = 0;
    QString ResumeAfterList;
    int16_t MovieListOnAir = 0;
    int16_t AdBreakOnAir = 0;
    int16_t ReloadMovieAfterBreak = 0;
    int32_t ParkedPlayPoint = 0;
    double LiveSlotMinutes = 0;
    double LiveElapsedMinutes = 0;

    // Files of the data folder the engine writes.
    static QString wizardBreakPath();
    static QString parkedListPath();
    static QString switchLogPath();

private:
    void StartTimeBasedDay();
    void CheckSlotSwitch(QString &t);
    // Opens the schedule of the engine's day: an empty one is first made from the grid. False
    // when it cannot be read (reported once per day file).
    bool openTodaysSchedule(QList<DayScheduleRecord> &rows);
    QString engineDateText() const;
    void setClockFromSystem();
    QString clockText() const;

    // The switch of one slot; false when the slot holds no entry, so the scan goes on.
    bool switchSlot(const DayScheduleRecord &r, int record);
    void adSlot(const DayScheduleRecord &r, int record);
    void movieSlot(const DayScheduleRecord &r, int record);
    void appendSwitchLog();
    void startFillersAtStart();
    void armLiveMinutes(double minutes);

    // A list the schedule names: true when it holds records; a missing or unreadable list is
    // reported naming the slot, an empty one traced.
    bool listReady(const QString &path, const QString &slotTime);
    // The rows of a list the schedule names, when it holds records (reported as listReady
    // does); the wizard break is the one made last, also when the disk did not take it.
    std::optional<PlaylistFileRows> slotList(const QString &path, const QString &slotTime);
    // Puts a slot's list (its elapsed items skipped by secs first, when given) over PlayList.Ref.
    // A disk without room for it changes nothing: the list plays from memory and is written
    // when the disk has room. False only for another failure (reported).
    bool putRunningList(const PlaylistFileRows &list, double *secs = nullptr);
    // Starts the first item of the list put last.
    void playRunningList();
    // The source of an ad entry without "NS:": the wizard break it builds or the ad list.
    QString breakSource(const QString &entry);

    TimeBasedHost &host;
    OutputWindowPort &out;
    DaySchedule &day;
    QTimer &tmrTimebasedPlayout;
    QTimer &tmrLiveinTB;
    // Seconds of day of the last clock text checked: a text not after it never switches again.
    int m_lastChecked = -1;
    QString m_unreadableReported;
    QString m_emptyDaySaved;
    // The movie list parked by a break, and the wizard break made last: in memory, so neither
    // depends on the disk taking its file.
    std::optional<PlaylistFileRows> m_parkedList;
    std::optional<PlaylistFileRows> m_wizardBreak;
};

// An entry without every "CONT:" and "NS:".
QString plainEntryName(const QString &entry);
// A list name without its last four characters.
QString listDisplayName(const QString &name);
