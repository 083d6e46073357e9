/*
 * Pins down the byte layout of a playlist record and the reading and writing of files made of such
 * records. A record is encoded into a slot of 712 bytes, 367 of fields and 345 of zeros, and
 * decoded from the same offsets. The file tests join encoded sample rows and cut them at chosen
 * lengths to see how a short last slot is treated. writePlaylistFile writes whole slots, while
 * PlaylistFileRows remembers how short the last one was and gives the same bytes back.
 */
#include "core/playlist_record.h"

#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

using platform::RecordBuffer;
using testing_support::TestRoot;

// The values are picked to show in the bytes: a negative Duration for the sign, a category above
// the plain ones, and texts shorter than their fields for the padding.
PlaylistRecord sampleRow()
{
    PlaylistRecord r;
    r.Time = "05/01/2026 09:30:05";
    r.File = "clip.avi";
    r.Duration = -2;
    r.CAT = PlaylistCategory::extra(3);
    r.VDOT = 1;
    r.COMT = 1;
    r.BLNK = 0;
    r.From = 12;
    // 345.5 has an exact binary form, so the tests can compare it for equality.
    r.To = 345.5;
    r.Inst = "Y";
    r.GBARS = "12345678";
    return r;
}

// Gives the text as a field holds it, filled with blanks on the right. The text must not be longer
// than the width.
QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// The doubles lie at offsets 217 and 225, which are not multiples of 8, so the bytes are copied
// out instead of being read through a double pointer.
double f64At(const QByteArray &bytes, int offset)
{
    double d;
    std::memcpy(&d, bytes.constData() + offset, 8); // the test host is little-endian
    return d;
}

} // namespace

TEST(PlaylistRecord, FieldsLandAtTheirOffsetsAndTheTailIsZero)
{
    // Stale bytes in the buffer must not leak into the unused tail.
    RecordBuffer slot(PlaylistRecord::SlotLength);
    slot.bytes().fill('x');
    sampleRow().encode(slot);
    const QByteArray b = slot.bytes();

    EXPECT_EQ(b.mid(0, 30), padded("05/01/2026 09:30:05", 30));
    EXPECT_EQ(b.mid(30, 180), padded("clip.avi", 180));
    // Duration is a 16-bit number with the low byte first: -2 is FFFE, stored as FE FF.
    EXPECT_EQ(b.mid(210, 2), QByteArray("\xfe\xff", 2));
    // extra(3) is category 103, which is 67 in hexadecimal.
    EXPECT_EQ(b.mid(212, 2), QByteArray("\x67\x00", 2));
    // VDOT, COMT and BLNK take one byte each, which puts From at the odd offset 217.
    EXPECT_EQ(b.mid(214, 3), QByteArray("\x01\x01\x00", 3));
    EXPECT_EQ(f64At(b, 217), 12.0);
    EXPECT_EQ(f64At(b, 225), 345.5);
    EXPECT_EQ(b.mid(233, 124), padded("Y", 124));
    EXPECT_EQ(b.mid(357, 10), "12345678  ");
    // The last field ends at 357 + 10 = 367, and 712 - 367 leaves 345 bytes of tail.
    EXPECT_EQ(b.mid(367), QByteArray(345, '\0'));
}

// Decoding does not trim: texts come back at full field width, so a caller that compares names has
// to trim them first. Numbers come back as they went in.
TEST(PlaylistRecord, DecodeKeepsTextRawAndRoundTrips)
{
    const PlaylistRecord r = sampleRow();
    const PlaylistRecord back = PlaylistRecord::decode(r.encode());
    EXPECT_EQ(back.Time, QString(padded("05/01/2026 09:30:05", 30)));
    EXPECT_EQ(back.File.size(), 180);
    EXPECT_EQ(back.File.trimmed(), "clip.avi");
    EXPECT_EQ(back.Duration, -2);
    EXPECT_EQ(back.CAT, 103);
    EXPECT_EQ(back.VDOT, 1);
    EXPECT_EQ(back.COMT, 1);
    EXPECT_EQ(back.BLNK, 0);
    EXPECT_EQ(back.From, 12);
    EXPECT_EQ(back.To, 345.5);
    EXPECT_EQ(back.Inst.trimmed(), "Y");
    EXPECT_EQ(back.GBARS, "12345678  ");

    // The leading blanks are part of this text and must survive; padding is added on the right
    // only.
    PlaylistRecord copied;
    copied.Time = "      COPIED";
    EXPECT_EQ(PlaylistRecord::decode(copied.encode()).Time, QString(padded("      COPIED", 30)));
}

TEST(PlaylistRecord, LongTextIsCutToItsField)
{
    struct Case {
        int length;
        int kept;
    };
    // 180 just fills the field and 181 is the first length to lose a character.
    for (const Case c : {Case{180, 180}, Case{181, 180}}) {
        PlaylistRecord r;
        r.File = QString(c.length, 'a');
        r.Duration = 7; // the field after File must survive the cut
        const PlaylistRecord back = PlaylistRecord::decode(r.encode());
        EXPECT_EQ(back.File, QString(c.kept, 'a')) << c.length;
        EXPECT_EQ(back.Duration, 7) << c.length;
    }
}

// The row count is the file length divided by 712, rounded half to even: 356 bytes are 0.5 and
// give 0 rows, 1068 are 1.5 and give 2, and 1791 are about 2.5154 and give 3.
TEST(PlaylistRecordFile, ReadCountsSlotsHalfToEvenAndCreatesAMissingFile)
{
    TestRoot root;
    const QString path = "C:\\Data\\PlayList.Ref";
    const QByteArray row = sampleRow().encode().bytes();
    struct Case {
        const char *name;
        bool missing;
        QByteArray bytes;
        int rows;
    };
    // Reading creates a missing file but not its folder, so the folder has to exist first.
    QDir().mkpath(root.native("C:\\Data"));
    const Case cases[] = {
        {"missing", true, {}, 0},
        {"empty", false, {}, 0},
        {"half a slot", false, row.left(356), 0},
        {"fields of the last slot only", false, row + row + row.left(367), 3},
        {"one and a half", false, row + row.left(356), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(root.native(path));
        if (!c.missing)
            root.writeFile(path, c.bytes);
        QList<PlaylistRecord> rows;
        // Starting from -1 shows that a successful read sets the error to 0 itself.
        int error = -1;
        ASSERT_TRUE(readPlaylistFile(path, rows, &error));
        EXPECT_EQ(error, 0);
        ASSERT_EQ(rows.size(), c.rows);
        if (c.rows > 0) {
            // File ends at byte 210, so even a last slot cut to 356 bytes still holds it whole.
            EXPECT_EQ(rows.last().File.trimmed(), "clip.avi");
        }
        EXPECT_TRUE(QFileInfo(root.native(path)).isFile());
    }
}

TEST(PlaylistRecordFile, ReadInAMissingFolderFailsWithPathNotFound)
{
    TestRoot root;
    // The list starts with a row in it, to show that a failed read empties it and leaves no old
    // rows to the caller.
    QList<PlaylistRecord> rows{sampleRow()};
    int error = 0;
    EXPECT_FALSE(readPlaylistFile("C:\\Nowhere\\PlayList.Ref", rows, &error));
    EXPECT_EQ(error, platform::RuntimeError::PathNotFound);
    EXPECT_TRUE(rows.isEmpty());
}

TEST(PlaylistRecordFile, WriteReplacesTheFileWhole)
{
    TestRoot root;
    const QString path = "C:\\Data\\list.ref";
    // The old file is five slots long and the new one two, so bytes left over from the old one
    // would show in the size.
    root.writeFile(path, QByteArray(712 * 5, 'z'));

    PlaylistRecord second = sampleRow();
    second.File = "LIVE";
    second.CAT = PlaylistCategory::Live;
    ASSERT_TRUE(writePlaylistFile(path, {sampleRow(), second}));

    const QByteArray bytes = root.readFile(path);
    ASSERT_EQ(bytes.size(), 2 * 712);
    EXPECT_EQ(bytes.mid(712), second.encode().bytes());

    QList<PlaylistRecord> rows;
    ASSERT_TRUE(readPlaylistFile(path, rows));
    ASSERT_EQ(rows.size(), 2);
    // The comparison is with a decoded sample, since the texts read back carry their padding and
    // the plain sample's do not.
    EXPECT_EQ(rows[0], PlaylistRecord::decode(sampleRow().encode()));
    EXPECT_EQ(rows[1].CAT, 97);

    // An empty list is written too, and leaves a file of no bytes.
    ASSERT_TRUE(writePlaylistFile(path, {}));
    EXPECT_TRUE(root.readFile(path).isEmpty());
}

TEST(PlaylistRecordFile, WriteIntoAMissingFolderFailsAndSaysWhy)
{
    TestRoot root;
    QString error;
    EXPECT_FALSE(writePlaylistFile("C:\\Nowhere\\list.ref", {sampleRow()}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PlaylistRecordFile, RowsAsTheyLieGoBackByteForByte)
{
    const QByteArray row = sampleRow().encode().bytes();
    struct Case {
        const char *name;
        QByteArray bytes;
        int rows;
    };
    // The last slot may end after its fields or in the middle of them. In both cases it counts as
    // a row, and bytes() must not fill it up to 712.
    const Case cases[] = {
        { "empty", {}, 0 },
        { "whole slots", row + row, 2 },
        { "the last slot's fields only", row + row.left(PlaylistRecord::FieldsLength), 2 },
        { "one and a half", row + row.left(356), 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaylistFileRows list = PlaylistFileRows::of(c.bytes);
        ASSERT_EQ(list.rows.size(), c.rows);
        EXPECT_EQ(list.bytes(), c.bytes);
    }

    // Rows taken off the front leave the last one as short as it was.
    PlaylistFileRows list = PlaylistFileRows::of(row + row + row.left(PlaylistRecord::FieldsLength));
    // The short length belongs to the last row, not to a fixed position: of 712 + 712 + 367 bytes,
    // 712 + 367 remain.
    list.rows.removeFirst();
    EXPECT_EQ(list.bytes(), row + row.left(PlaylistRecord::FieldsLength));
}
