#pragma once

#include "schedule/schedule_grid.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The day schedule of the working window's time-based panel: the grid MSHFlexGrid1 with one row
// per five-minute slot of the shown date, the panel's labels, and the routines that move the
// grid to and from the day files, lay the ad-wizard breaks over it and work out which list
// runs through which slot.
class DaySchedule : public QObject {
    Q_OBJECT

public:
    // Grid columns.
    enum Column {
        SlotTime = 0,
        MovieTrack = 1,
        AdTrack = 2,
        AdDurn = 3,
        MovDur = 4,
        Sup2Play = 5,
        PartNO = 6,
        MovAd = 7,
        FillerTrack = 8,
        FILNO = 9,
    };

    static const QColor White;
    static const QColor BandBlue;
    static const QColor BandPink;
    static const QColor MissingRed;

    ScheduleGrid MSHFlexGrid1;
    // The shown date "DD-MM-YYYY", the key of every file name; empty until a date is shown.
    QString varLblDate;
    QString lblStatus;
    QString Label26;
    // The date selected in the calendar MonthView1.
    QDate MonthView1;
    // The folders of the extra categories the working window has loaded (element k for
    // category 100 + k).
    std::function<QStringList()> extraCategoryPaths;

    void SetupScheduleGrid();
    void FillSlotTimes();
    void ClearScheduleGrid();

    // The save's answer. The console's procedure of that name also refreshes the grid shown.
    bool SuperImposeAdWizardList();
    void OverlayDailyWizardAds();
    void OverlayWeekdayWizardAds();
    void CheckScheduleLists();

public slots:
    // False when nothing was written: no date shown, a row refused, or the file could not be
    // replaced (the old file then stays whole).
    bool SaveDaySchedule();
    // False when the day file could not be read; the date is then no longer shown, so no save
    // can replace the file with an empty day.
    bool LoadDaySchedule();
    // Writes record 1 of the next date's file for a list running past midnight. False when
    // nothing was written.
    bool CarryOverToNextDay(int16_t carried);
    int16_t CheckIfWIZAdsAreThereForThisSlot(const QString &key) const;
    double getDurationOfAdFile(const QString &path) const;

    void LayOutContinuations();
    double getDurationOfREF(const QString &path) const;
    // 1 for a problem (no records, a video missing, the file missing or unreadable), else 0.
    uint8_t getAvailabilityOfREF(const QString &path) const;
    uint8_t getAvailabilityOfREFWIZ(const QString &path) const;

private:
    // The folder of a playlist category; empty when it has none.
    QString categoryFolder(int16_t cat) const;
    // Whether a list row's video lies in the folder of its category.
    bool videoExists(const QString &file, int16_t cat) const;
    void overlayPass(const QString &dayCode, bool removeStale);
    // Writes columns 5 to 7 for the entry of a row over the rows it covers, down to lastRow.
    void layOutEntry(int row, int column, const QString &track, int lastRow);
};
