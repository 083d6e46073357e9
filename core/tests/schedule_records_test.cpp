/*
 * Pins the byte layout of the day schedule and live ad records, and the rules by which files of
 * them are written, counted and read. The layouts are compared with bytes put together by hand, so
 * a mistake made alike in encode and decode would still show. The file tests then use
 * writeRecordList and readRecordList, which take either type. Both parts hang together: where a
 * record's data ends decides how long a written file is, and that length decides how many records
 * are counted on reading.
 */
#include "core/day_schedule_record.h"
#include "core/live_ad_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testing_support::TestRoot;

// The text has to fit the width, because nothing here cuts it.
QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// Low byte first: 3600 is 0x0E10 and gives the bytes 10 0E.
QByteArray i16(int16_t v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 2); // the test host is little-endian
}

QByteArray f64(double v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 8);
}

// AdDurn is negative to show that the number keeps its sign, and the neighbouring numbers differ
// so that a swap would be seen.
DayScheduleRecord sampleDay()
{
    DayScheduleRecord r;
    r.SlotTime = "12:30:00";
    r.MovieTrack = "Evening.REF";
    r.AdTrack = "WIZ AD 001230";
    r.MovDur = 3600;
    r.AdDurn = -75;
    r.Sup2Play = "Evening.REF";
    r.PartNO = 2;
    r.MovAd = "MOV";
    r.FillerTrack = "Songs";
    r.FILNO = 102;
    return r;
}

LiveAdRecord sampleLiveAd()
{
    LiveAdRecord r;
    r.Time = "0930";
    r.File = "spot.avi";
    r.Duration = 5;
    r.CAT = 11;
    r.VDOT = 1;
    r.From = 1.5;
    r.To = -2;
    r.Inst = "I";
    r.GBARS = "G";
    return r;
}

} // namespace

TEST(DayScheduleRecord, FieldsLandAtTheirOffsetsAndReservedAreasAreZero)
{
    const QByteArray b = sampleDay().encode().bytes();
    ASSERT_EQ(b.size(), 2384);
    // Each field starts where the one before ends: 30 + 180 + 180 = 390, two numbers of 2 bytes
    // reach 394, and the next text of 180 reaches 574. A change in one width moves everything
    // after it.
    EXPECT_EQ(b.mid(0, 30), padded("12:30:00", 30));
    EXPECT_EQ(b.mid(30, 180), padded("Evening.REF", 180));
    EXPECT_EQ(b.mid(210, 180), padded("WIZ AD 001230", 180));
    EXPECT_EQ(b.mid(390, 2), i16(3600)); // MovDur before AdDurn
    EXPECT_EQ(b.mid(392, 2), i16(-75));
    EXPECT_EQ(b.mid(394, 180), padded("Evening.REF", 180));
    EXPECT_EQ(b.mid(574, 2), i16(2));
    EXPECT_EQ(b.mid(576, 200), padded("MOV", 200));
    EXPECT_EQ(b.mid(776, 200), padded("Songs", 200));
    // A reserved stretch is filled with zeros, whereas unused room in a text field is filled with
    // blanks.
    EXPECT_EQ(b.mid(976, 200), QByteArray(200, '\0'));
    EXPECT_EQ(b.mid(1176, 2), i16(102));
    EXPECT_EQ(b.mid(1178), QByteArray(2384 - 1178, '\0'));

    EXPECT_EQ(DayScheduleRecord::decode(sampleDay().encode()).MovieTrack.trimmed(), "Evening.REF");
    DayScheduleRecord back = DayScheduleRecord::decode(sampleDay().encode());
    EXPECT_EQ(back.MovDur, 3600);
    EXPECT_EQ(back.AdDurn, -75);
    EXPECT_EQ(back.PartNO, 2);
    EXPECT_EQ(back.FILNO, 102);
    // Decoding keeps the padding, so text comes back at its full field width and callers trim it.
    EXPECT_EQ(back.FillerTrack, QString(padded("Songs", 200)));
}

TEST(LiveAdRecord, LaidOutLikeAPlaylistRowWithOneByteLess)
{
    const QByteArray b = sampleLiveAd().encode().bytes();
    ASSERT_EQ(b.size(), 712);
    EXPECT_EQ(b.mid(0, 30), padded("0930", 30));
    EXPECT_EQ(b.mid(30, 180), padded("spot.avi", 180));
    EXPECT_EQ(b.mid(210, 2), i16(5));
    EXPECT_EQ(b.mid(212, 2), i16(11));
    // VDOT takes a single byte, so From starts at the odd offset 215; the fields are packed
    // without alignment.
    EXPECT_EQ(b.at(214), '\x01');
    EXPECT_EQ(b.mid(215, 8), f64(1.5));
    EXPECT_EQ(b.mid(223, 8), f64(-2));
    EXPECT_EQ(b.mid(231, 124), padded("I", 124));
    EXPECT_EQ(b.mid(355, 10), padded("G", 10));
    // The data ends at 355 + 10 = 365, and the rest of the 712-byte slot is zeros.
    EXPECT_EQ(b.mid(365), QByteArray(712 - 365, '\0'));
    const LiveAdRecord back = LiveAdRecord::decode(sampleLiveAd().encode());
    EXPECT_EQ(back.Time.trimmed(), "0930");
    EXPECT_EQ(back.VDOT, 1);
    EXPECT_EQ(back.From, 1.5);
    EXPECT_EQ(back.To, -2);
    EXPECT_EQ(back.GBARS, "G         ");
}

TEST(ScheduleRecordFiles, AWrittenFileEndsAfterTheLastRecordsDataAndReadsBack)
{
    TestRoot root;
    resetStore();
    store().DataFolder = "C:\\Data";
    // Puts the playlists folder in place before a schedule is written there.
    root.writeFile("C:\\Data\\playlists\\keep.txt", "");

    const QString day = dayScheduleFilePath("05-06-2009");
    EXPECT_EQ(day, "C:\\Data\\playlists\\MV-05-06-2009.ref");
    // A default record comes last to show that its data is written in full even when its fields
    // are unset.
    const QList<DayScheduleRecord> rows = { sampleDay(), DayScheduleRecord() };
    ASSERT_TRUE(writeRecordList(day, rows));
    // The expected length is one whole slot and the data of the second record: 2384 + 1212 = 3596
    // bytes.
    const QByteArray bytes = root.readFile(day);
    // Zeros between a record's data and the next slot, none after the last record's data.
    EXPECT_EQ(
        bytes, sampleDay().encode().bytes() + DayScheduleRecord().encode().bytes().left(1212));

    QList<DayScheduleRecord> back;
    ASSERT_TRUE(readDayScheduleFile(day, back));
    ASSERT_EQ(back.size(), 2);
    // Compared with a decoded copy because the fields come back padded, which sampleDay's own are
    // not.
    EXPECT_EQ(back[0], DayScheduleRecord::decode(sampleDay().encode()));

    const QList<LiveAdRecord> ads = { sampleLiveAd() };
    ASSERT_TRUE(writeRecordList(liveAdListPath(), ads));
    EXPECT_EQ(root.readFile(liveAdListPath()), sampleLiveAd().encode().bytes().left(365));
    QList<LiveAdRecord> adsBack;
    ASSERT_TRUE(readLiveAdList(adsBack));
    EXPECT_EQ(adsBack, QList<LiveAdRecord> { LiveAdRecord::decode(sampleLiveAd().encode()) });
}

TEST(ScheduleRecordFiles, CountRuleCountsAShortLastRecordAndAMissingFileIsNotMade)
{
    TestRoot root;
    struct Case {
        qint64 length;
        int slot;
        int records;
    };
    // The count is the file length over the slot, rounded to the nearest whole. A last day record
    // of 1212 bytes is over half of 2384 and counts, while 1191 is just under the half of 1192 and
    // does not. The same goes for 365 bytes in a slot of 712, where half is 356. This is what lets
    // a file end after its last record's data.
    const Case cases[] = {
        { 288 * 2384 + 1212, 2384, 289 }, // short last record
        { 289 * 2384, 2384, 289 }, // full last record
        { 288 * 2384 + 1191, 2384, 288 }, // less than half a slot
        { 2 * 712 + 365, 712, 3 },
        { 0, 712, 0 },
    };
    for (const Case &c : cases) {
        const QString path = "C:\\Data\\n.ref";
        // Blanks will do as content, since only the length decides the count.
        root.writeFile(path, QByteArray(c.length, ' '));
        QList<DayScheduleRecord> days;
        QList<LiveAdRecord> ads;
        if (c.slot == DayScheduleRecord::SlotLength) {
            ASSERT_TRUE(readRecordList(path, days));
            EXPECT_EQ(days.size(), c.records) << c.length;
        } else {
            ASSERT_TRUE(readRecordList(path, ads));
            EXPECT_EQ(ads.size(), c.records) << c.length;
        }
    }

    QList<LiveAdRecord> none;
    // Starts at -1 so that a 0 set by the call can be told from a value left alone.
    int error = -1;
    EXPECT_TRUE(readRecordList("C:\\Data\\gone.ref", none, &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(QFile::exists(root.native("C:\\Data\\gone.ref")));
    // Unless asked to, as the day schedule's load is.
    EXPECT_TRUE(readRecordList("C:\\Data\\made.ref", none, &error, true));
    EXPECT_TRUE(QFile::exists(root.native("C:\\Data\\made.ref")));
}
