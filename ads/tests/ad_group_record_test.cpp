/*
 * Checks how rows of grid cells become group records, how those lie in a file and how they are
 * read back. groupRecordFromCells converts a row or reports an error, writeGroupFile stores the
 * records from the second slot on, and readGroupFile returns them without the first slot.
 * groupCellsFromRecord then rebuilds a row, and groupEntryOutOfRange tests a record's dates
 * against a given day. Slots are 1072 bytes apart and a record fills 540 of them, which the
 * expected sizes and offsets rely on.
 */
#include "ads/ad_group_record.h"

#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("C:\\Data\\scripts\\g.sc");

// The cells are in grid order, with each date followed by its time. The fixed 9 in front differs
// from the row numbers, which shows whether output takes the stored number or the position.
QStringList cells(const QString &ad, const QString &billed = QStringLiteral("0"),
                  const QString &advertiser = QString())
{
    return { QStringLiteral("9"), ad, QStringLiteral("01-Jan-2021"), QStringLiteral("0001"),
             QStringLiteral("31-Dec-2030"), QStringLiteral("10:15:00"), advertiser, billed,
             QStringLiteral("50"), QStringLiteral("note") };
}

// A failed conversion is reported with its error text but does not stop the test; the default
// record returned then avoids reading an empty optional.
AdGroupRecord entry(const QStringList &c)
{
    QString error;
    const auto r = groupRecordFromCells(c, &error);
    EXPECT_TRUE(r.has_value()) << error.toStdString();
    return r.value_or(AdGroupRecord());
}

QByteArray field(const QByteArray &bytes, qsizetype at, qsizetype width)
{
    return bytes.mid(at, width);
}

} // namespace

TEST(AdGroupFile, ThreeEntriesLayOutTheirBytesAndEndAfterTheLastData)
{
    testing_support::TestRoot root;
    QList<AdGroupRecord> entries;
    for (const char *ad : { "a.ad", "b.swf", "c.flc" })
        entries << entry(cells(QString::fromLatin1(ad)));
    root.writeFile(kPath, "");
    ASSERT_TRUE(writeGroupFile(kPath, entries));

    const QByteArray bytes = root.readFile(kPath);
    // Three entries need four slots because the first stays blank: three full slots and then the
    // 540 data bytes of the last entry.
    ASSERT_EQ(bytes.size(), 3 * 1072 + 540);
    EXPECT_EQ(bytes.left(1072), QByteArray(1072, '\0'));
    const QByteArray slot2 = bytes.mid(1072, 1072);
    EXPECT_EQ(qFromLittleEndian<qint16>(slot2.constData()), 9);
    EXPECT_EQ(field(slot2, 2, 120), QByteArray("a.ad").leftJustified(120, ' '));
    EXPECT_EQ(field(slot2, 122, 50), QByteArray("01-Jan-2021").leftJustified(50, ' '));
    // The record keeps ToDate before FromTime, unlike the grid.
    EXPECT_EQ(field(slot2, 172, 50), QByteArray("31-Dec-2030").leftJustified(50, ' '));
    EXPECT_EQ(field(slot2, 222, 50), QByteArray("0001").leftJustified(50, ' '));
    EXPECT_EQ(field(slot2, 272, 50), QByteArray("10:15:00").leftJustified(50, ' '));
    // Offset 416 follows from the widths: the advertiser takes 90 bytes from 322, and the
    // four-byte Billed starts at 412.
    EXPECT_EQ(qFromLittleEndian<qint32>(slot2.constData() + 416), 50);
    EXPECT_EQ(field(slot2, 420, 120), QByteArray("note").leftJustified(120, ' '));
    EXPECT_EQ(field(slot2, 540, 532), QByteArray(532, '\0'));
    EXPECT_EQ(field(bytes, 3 * 1072 + 2, 5), QByteArray("c.flc"));

    const auto read = readGroupFile(kPath);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 3);
    // Rows are numbered by position, whatever Sno holds.
    const QStringList third = groupCellsFromRecord(read->at(2), 3);
    // The cells come back without padding and in grid order again, so the time 0001 stands before
    // the end date.
    EXPECT_EQ(third, (QStringList { "3", "c.flc", "01-Jan-2021", "0001", "31-Dec-2030",
                                    "10:15:00", "", "0", "50", "note" }));
}

TEST(AdGroupFile, NoEntriesGiveAnEmptyFileAndMissingOrEmptyFilesHoldNoRecord)
{
    testing_support::TestRoot root;
    // Old content longer than the new makes sure that writing no entries empties the file and
    // leaves no stale records.
    root.writeFile(kPath, QByteArray(1072 + 540, 'x'));
    ASSERT_TRUE(writeGroupFile(kPath, {}));
    EXPECT_TRUE(QFile::exists(root.native(kPath)));
    EXPECT_EQ(root.readFile(kPath).size(), 0);
    // An empty file gives no value at all, which differs from a file holding just the first slot:
    // that gives an empty list.
    EXPECT_FALSE(readGroupFile(kPath).has_value());

    const QString gone = QStringLiteral("C:\\Data\\scripts\\gone.sc");
    EXPECT_FALSE(readGroupFile(gone).has_value());
    EXPECT_FALSE(QFile::exists(root.native(gone))) << "reading made the file";
}

TEST(AdGroupFile, RecordCountsOfShortAndPartialFiles)
{
    testing_support::TestRoot root;
    struct Case {
        int length;
        int entries; // -1: no record at all
    };
    // N = length / 1072 rounded half to even; record 1 is never an entry.
    const Case cases[] = { { 535, -1 }, { 536, -1 }, { 537, 0 }, { 1072, 0 },
                           { 1072 + 540, 1 }, { 2 * 1072 + 536, 1 }, { 2 * 1072 + 537, 2 },
                           { 3 * 1072 + 536, 3 } };
    for (const Case &c : cases) {
        root.writeFile(kPath, QByteArray(c.length, ' '));
        const auto read = readGroupFile(kPath);
        EXPECT_EQ(read ? int(read->size()) : -1, c.entries) << c.length;
    }
}

TEST(AdGroupFile, CellsBecomeFieldsByTheLeadingNumberAndTheFieldWidths)
{
    struct Case {
        const char *billed;
        int32_t stored;
    };
    // Halves go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. Reading stops at the
    // comma in 1,500, and text without a leading number counts as 0.
    const Case cases[] = { { "12.5", 12 }, { "13.5", 14 }, { "12.51", 13 }, { "1,500", 1 },
                           { "abc", 0 }, { "", 0 }, { " -7", -7 }, { "2147483647", 2147483647 } };
    for (const Case &c : cases)
        EXPECT_EQ(entry(cells("a.ad", QString::fromLatin1(c.billed))).Billed, c.stored) << c.billed;

    const AdGroupRecord longName = entry(cells("a.ad", "0", QString(100, u'x')));
    // The name is checked after a trip through the buffer, where its field holds 90 characters.
    EXPECT_EQ(AdGroupRecord::fromBuffer(longName.toBuffer()).Advertiser, QString(90, u'x'));

    QString error;
    // One above the largest 32-bit value is refused with a message rather than wrapped or held at
    // the limit.
    EXPECT_FALSE(groupRecordFromCells(cells("a.ad", "2147483648"), &error).has_value());
    EXPECT_EQ(error, "Billed does not fit its field");
}

TEST(AdGroupFile, DatesOutsideTheRangeAreMarkedAndTextsThatAreNoDatesAreNot)
{
    // The day is passed in, so the results do not depend on when the test runs.
    const QDate today(2026, 3, 10);
    const auto out = [&](const char *from, const char *to) {
        AdGroupRecord r;
        // Padding to 50 mimics the width of the stored field, so the date must be recognised
        // despite trailing spaces.
        r.FromDate = QString::fromLatin1(from).leftJustified(50, ' ');
        r.ToDate = QString::fromLatin1(to);
        return groupEntryOutOfRange(r, today);
    };
    EXPECT_FALSE(out("01-Jan-2021", "31-Dec-2030"));
    // Both ends count as inside the range, and the case of the month name does not matter.
    EXPECT_FALSE(out("10-mar-2026", "10-MAR-2026"));
    EXPECT_TRUE(out("01-Jan-2021", "31-Dec-2000"));
    EXPECT_TRUE(out("11-Mar-2026", "31-Dec-2030"));
    // An unreadable start date leaves the entry unmarked even though its end date has passed. The
    // same holds for 31 February, which has the form of a date but does not exist.
    EXPECT_FALSE(out("soon", "31-Dec-2000"));
    EXPECT_FALSE(out("31-Feb-2026", "31-Dec-2000"));
}
