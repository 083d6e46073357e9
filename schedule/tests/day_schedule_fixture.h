/*
 * Gives schedule tests a DaySchedule working on a temporary data folder, with its messages
 * captured. SetUp resets the shared store, points its folders into the test root and prepares the
 * grid; a test then writes lists or slot files, fills cells, runs the schedule and reads the grid,
 * files or messages back. Paths are written in stored Windows form and mapped to real ones by the
 * root.
 */
#pragma once

#include "core/day_schedule_record.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "schedule/ad_slot_record.h"
#include "schedule/day_schedule.h"
#include "schedule/day_slot.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace schedule_testing {

// A data folder with the schedule's folders and a shown date, 5 June 2009 (a Friday).
class DayScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store outlives a single test, so it is reset before the paths are set and again in
        // TearDown.
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = "C:\\Data";
        s.AdPath = "C:\\Media\\Ads";
        s.VideoPath[1] = "C:\\Media\\Movies";
        // The placeholder files make the folders exist before a test writes into them.
        for (const char *folder : { "playlists\\Movies", "playlists\\Ads", "AdRef", "PlayLogs" })
            root.writeFile(QStringLiteral("C:\\Data\\") + folder + "\\keep.txt", "");
        root.writeFile("C:\\Media\\Ads\\keep.txt", "");
        root.writeFile("C:\\Media\\Movies\\keep.txt", "");
        day.SetupScheduleGrid();
        // Day first, then month; this text and the date below must name the same day.
        day.varLblDate = "05-06-2009";
        day.MonthView1 = QDate(2009, 6, 5);
    }
    void TearDown() override { resetStore(); }

    ScheduleGrid &grid() { return day.MSHFlexGrid1; }
    QString cell(int row, int col) const { return day.MSHFlexGrid1.text(row, col); }
    void set(int row, int col, const QString &text) { day.MSHFlexGrid1.setText(row, col, text); }

    QString dayFile(const QString &date = "05-06-2009") const { return dayFilePath(date); }
    QList<DayScheduleRecord> records(const QString &date = "05-06-2009") const
    {
        QList<DayScheduleRecord> rows;
        EXPECT_TRUE(readRecordList(dayFilePath(date), rows));
        return rows;
    }
    bool exists(const QString &storedPath) const { return QFile::exists(root.native(storedPath)); }

    // A slot file of ads with the given lengths, each ad present in the ad folder.
    void writeSlotFile(
        const QString &key, std::initializer_list<int16_t> durations, bool adsPresent = true)
    {
        QList<AdSlotRecord> ads;
        for (int16_t dur : durations) {
            AdSlotRecord r;
            r.Sno = int16_t(ads.size() + 1);
            // Numbers start at 1 but file names at 0: { 30, 15 } gives Sno 1 with spot0.avi and
            // Sno 2 with spot1.avi.
            r.AdFile = QStringLiteral("spot%1.avi").arg(ads.size());
            r.Dur = dur;
            if (adsPresent)
                root.writeFile("C:\\Media\\Ads\\" + r.AdFile, "x");
            ads.append(r);
        }
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(writeAdSlotFile(slotFilePath(key), ads));
    }

    // A list of videos of the movie category; missing names are listed but not made.
    void writeList(const QString &storedPath, const QList<std::pair<QString, int16_t>> &videos,
        const QStringList &missing = {})
    {
        QList<PlaylistRecord> rows;
        for (const auto &[name, seconds] : videos) {
            PlaylistRecord r;
            r.File = name;
            r.Duration = seconds;
            r.CAT = 1;
            // Leaving a name out does not delete it: a video made by an earlier call in the same
            // test stays present.
            if (!missing.contains(name))
                root.writeFile("C:\\Media\\Movies\\" + name, "x");
            rows.append(r);
        }
        ASSERT_TRUE(writePlaylistFile(storedPath, rows));
    }

    // Members are destroyed in reverse order, so day goes while the capture and the root still
    // exist.
    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    DaySchedule day;
};

} // namespace schedule_testing
