/*
 * Checks the byte layout and file handling of ad slot files, the live ad list and the vertical
 * schedule, along with the keys, dates and paths that name them. The record tests encode one
 * record and compare it at fixed offsets. The file tests use the ScheduleFiles fixture, which
 * supplies a file root and a message capture and points DataFolder at C:\Data. The store outlives
 * a single test, so it is reset before and after use.
 */
#include "core/store.h"
#include "schedule/ad_slot_record.h"
#include "schedule/day_slot.h"
#include "schedule/live_ad_list.h"
#include "schedule/vertical_schedule.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using testing_support::MessageCapture;
using testing_support::TestRoot;

// Blanks fill the text up to its field width; the width must not be smaller than the text, which
// is never cut here.
QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray i16(int16_t v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 2); // the test host is little-endian
}

class ScheduleFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = "C:\\Data";
        // keep.txt lies in AdRef, the folder slotFilePath() builds its paths in.
        root.writeFile("C:\\Data\\AdRef\\keep.txt", "");
    }
    void TearDown() override { resetStore(); }

    TestRoot root;
    MessageCapture messages;
};

AdSlotRecord sampleAd()
{
    AdSlotRecord r;
    r.Sno = 1;
    r.AdFile = "spot.avi";
    r.FromDate = "01-01-2026";
    r.ToDate = "01-02-2026";
    r.Dur = 30;
    return r;
}

} // namespace

TEST(SlotKeys, DayCodesComeFromTheDateAndKeysFromTheSlotStart)
{
    // 5 June 2009 was a Friday; 7 June a Sunday; 6 June a Saturday.
    EXPECT_EQ(WeekdayCode(QDate(2009, 6, 5)), "06");
    // The codes run from 01 on Sunday to 07 on Saturday; 00 is the code for a slot that holds on
    // every day.
    EXPECT_EQ(WeekdayCode(QDate(2009, 6, 7)), "01");
    EXPECT_EQ(WeekdayCode(QDate(2009, 6, 6)), "07");
    EXPECT_EQ(WeekdayCode(QDate(2026, 12, 15)), "03"); // a Tuesday

    EXPECT_EQ(SlotKey(EveryDayCode, 12 * 3600 + 30 * 60), "001230");
    // Row 152 is 12:30 because slots last five minutes and the first one is row 2: 150 * 300 s =
    // 45000 s.
    EXPECT_EQ(SlotKey("03", DaySlot::nominalStart(152)), "031230");
    // Seconds are dropped, not rounded: 12:29:50 gives 1229.
    EXPECT_EQ(SlotKey("00", QString("12:29:50")), "001229");
    EXPECT_TRUE(isSlotKey("001230"));
    // "00 230" has the right length, so checking the length alone would let it through.
    for (const char *bad : { "00123", "0012301", "..\\x1", "00 230" })
        EXPECT_FALSE(isSlotKey(bad)) << bad;

    EXPECT_EQ(scheduleDateText(QDate(2009, 6, 5)), "05-06-2009");
    EXPECT_EQ(scheduleDate("05-06-2009"), QDate(2009, 6, 5));
    // 31-02-2009 has the right shape but names no real day, so the calendar is checked as well as
    // the form.
    for (const char *bad : { "", "5-6-2009", "31-02-2009", "05/06/2009", "..-..-...." })
        EXPECT_FALSE(scheduleDate(bad)) << bad;

    resetStore();
    store().DataFolder = "D:\\Keldra3";
    EXPECT_EQ(dayFilePath("05-06-2009"), "D:\\Keldra3\\playlists\\MV-05-06-2009.ref");
    EXPECT_EQ(timeListPath("05-06-2009"), "D:\\Keldra3\\PlayLogs\\TimeList-05-06-2009.txt");
    EXPECT_EQ(slotFilePath("031230"), "D:\\Keldra3\\AdRef\\AD-031230.ref");
    resetStore();
}

TEST(AdSlotRecord, FieldsAtTheirOffsetsReservedTextAsZeroBytes)
{
    const QByteArray b = sampleAd().encode().bytes();
    ASSERT_EQ(b.size(), 2364);
    EXPECT_EQ(b.mid(0, 2), i16(1));
    EXPECT_EQ(b.mid(2, 180), padded("spot.avi", 180));
    EXPECT_EQ(b.mid(182, 100), padded("01-01-2026", 100));
    EXPECT_EQ(b.mid(282, 100), padded("01-02-2026", 100));
    // The used fields end at 2 + 180 + 100 + 100 + 2 = 384.
    EXPECT_EQ(b.mid(382, 2), i16(30));
    // Reserved numbers and text, then the unused rest of the slot: zero bytes, never blanks.
    EXPECT_EQ(b.mid(384), QByteArray(2364 - 384, '\0'));
    EXPECT_EQ(AdSlotRecord::decode(sampleAd().encode()).Dur, 30);
}

TEST_F(ScheduleFiles, SlotFileCountsAShortLastRecordAndWritesExactBytes)
{
    const QString path = slotFilePath("001230");
    AdSlotRecord second = sampleAd();
    second.Sno = 2;
    second.Dur = 45;
    ASSERT_TRUE(writeAdSlotFile(path, { sampleAd(), second }));
    // Two records make 2364 + 1204 = 3568 bytes. Dividing the size by 2364 and dropping the
    // remainder would lose the second one.
    EXPECT_EQ(
        root.readFile(path), sampleAd().encode().bytes() + second.encode().bytes().left(1204));

    QList<AdSlotRecord> back;
    ASSERT_TRUE(readAdSlotFile(path, back));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].Dur, 45);
    EXPECT_EQ(back[1].AdFile.trimmed(), "spot.avi");

    // back still holds two rows here, so a size of 1 also shows that reading replaces the list
    // instead of adding to it.
    root.writeFile(path, QByteArray(1204, '\0'));
    ASSERT_TRUE(readAdSlotFile(path, back));
    EXPECT_EQ(back.size(), 1);
}

TEST(VerticalAdRecord, FieldsAtTheirOffsets)
{
    VerticalAdRecord r;
    r.AdTime = "07:05";
    r.FlashFile = "banner.swf";
    r.Seconds = 600;
    r.AdType = "X";
    const QByteArray b = r.encode().bytes();
    ASSERT_EQ(b.size(), 342);
    EXPECT_EQ(b.mid(0, 50), padded("07:05", 50));
    EXPECT_EQ(b.mid(50, 100), padded("banner.swf", 100));
    EXPECT_EQ(b.mid(150, 2), i16(600));
    EXPECT_EQ(b.mid(152, 20), padded("X", 20));
    EXPECT_EQ(b.mid(172), QByteArray(342 - 172, '\0'));
}

TEST_F(ScheduleFiles, LiveAdListRoundTripsAndAnEmptyListRemovesTheFile)
{
    // 0930 and 930 must both come back as written and in this order: times are neither normalised
    // nor sorted.
    const QList<LiveAdRow> rows = { { "0930", "a.avi" }, { "930", "b.avi" }, { "2359", "c.avi" } };
    ASSERT_TRUE(SaveLiveAdList(rows));
    const QString file = root.native("C:\\Data\\LiveAdList.ref");
    // Like the ad slot file, the last record is short: 712 + 712 + 365 = 1789 bytes.
    EXPECT_EQ(QFile(file).size(), 2 * 712 + 365);

    QList<LiveAdRow> back;
    ASSERT_TRUE(LoadLiveAdList(back));
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].time, rows[i].time);
        // The file name as stored, padding and all.
        EXPECT_EQ(back[i].file, QString(padded(rows[i].file.toLatin1(), 180)));
    }

    ASSERT_TRUE(SaveLiveAdList({}));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(LoadLiveAdList(back));
    EXPECT_TRUE(back.isEmpty());
    EXPECT_FALSE(QFile::exists(file)); // reading creates nothing
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(ScheduleFiles, VerticalScheduleRoundTripsRoundingSecondsAndKeepingTheType)
{
    const QList<VerticalScheduleRow> rows = { { "07:05", "banner.swf", "30.6", "" },
        { "07:05", "b.jpg", "600", "KEPT" }, { "23:59", "c.bmp", "12.5", "" } };
    ASSERT_TRUE(SaveVerticalSchedule(rows));
    // The last record stops after its type field, 50 + 100 + 2 + 20 = 172, which makes 856 bytes.
    EXPECT_EQ(QFile(root.native("C:\\Data\\VerticalSchedule.ref")).size(), 2 * 342 + 172);
    QList<VerticalScheduleRow> back;
    ASSERT_TRUE(LoadVerticalSchedule(back));
    // A half is not simply rounded up: 12.5 becomes 12, while 30.6 becomes 31.
    EXPECT_EQ(back,
        (QList<VerticalScheduleRow> { { "07:05", "banner.swf", "31", "" },
            { "07:05", "b.jpg", "600", "KEPT" }, { "23:59", "c.bmp", "12", "" } }));
}

TEST_F(ScheduleFiles, VerticalSaveThatCannotStoreARowWritesNothing)
{
    ASSERT_TRUE(SaveVerticalSchedule({ { "07:05", "a.swf", "30", "" } }));
    const QByteArray before = root.readFile("C:\\Data\\VerticalSchedule.ref");
    // The seconds field is a signed 16-bit number, at most 32767, so 40000 cannot be stored. Row 1
    // is fine by itself, but a later bad row must not leave a half-written file behind.
    EXPECT_FALSE(SaveVerticalSchedule(
        { { "08:00", "b.swf", "30", "" }, { "09:00", "c.swf", "40000", "" } }));
    EXPECT_EQ(root.readFile("C:\\Data\\VerticalSchedule.ref"), before);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("VerticalSchedule.ref"))
        << messages.texts()[0].toStdString();
    // The message counts rows from 1.
    EXPECT_TRUE(messages.texts()[0].contains("row 2"));
}
