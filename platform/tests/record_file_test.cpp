/*
 * Checks a file of fixed-size slots, read and written by slot number, and the buffer that places
 * typed fields inside one slot. The tests use a 712-byte playlist row and compare the raw bytes on
 * disk, since the layout itself is what must hold. A buffer is filled through its setters, goes to
 * disk by write for one slot or rewrite for the whole file, and comes back through read. A
 * RecordFile has to be opened before it can count, read or write, while rewrite and countFor work
 * without an instance.
 */
#include "platform/record_file.h"
#include "testing/files.h"

#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The playlist row, the widest user of every field type.
constexpr int kSlot = 712;
// The fields are packed without padding, each starting where the one before ends: 0 + 30 = 30, 30
// + 180 = 210.
constexpr int kTime = 0, kTimeLen = 30;
constexpr int kFile = 30, kFileLen = 180;
constexpr int kDuration = 210, kCat = 212;
constexpr int kVdot = 214, kComt = 215, kBlnk = 216;
// These eight-byte numbers start at odd offsets, so they are not aligned within the slot.
constexpr int kFrom = 217, kTo = 225;
constexpr int kInst = 233, kInstLen = 124;
// The last field ends at 357 + 10 = 367; the other 345 bytes of the slot belong to no field.
constexpr int kGbars = 357, kGbarsLen = 10;

using testing_support::readAll;
using testing_support::writePlain;

// A slot whose bytes all carry a tag, so a misplaced slot is easy to spot.
platform::RecordBuffer tagged(char tag)
{
    platform::RecordBuffer r(kSlot);
    // Filling keeps the size set by the constructor, so a tagged buffer is exactly one slot long.
    r.bytes().fill(tag);
    return r;
}

} // namespace

TEST(RecordFile, CountRoundsHalfToEvenAndOverflowsPast32767)
{
    struct Case {
        qint64 length;
        int expected; // -1: overflow
    };
    // The count is length / 712 rounded, with exact halves going to the even number: 356 is 0.5
    // and gives 0, 1068 is 1.5 and gives 2. The limit is the largest signed 16-bit number, so 355
    // bytes beyond 32767 slots still round down to it, while 356 round up to 32768 and overflow.
    const Case cases[] = {
        {0, 0},
        {356, 0},                     // 0.5
        {712, 1},
        {712 * 2 + 367, 3},           // a last slot cut after its fields
        {1068, 2},                    // 1.5
        {712 * 3, 3},
        {712LL * 32767, 32767},
        {712LL * 32767 + 355, 32767},
        {712LL * 32767 + 356, -1},    // 32767.5 rounds up to even
        {712LL * 32768, -1},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        const QString path = dir.filePath(QString("f%1.ref").arg(c.length));
        {
            // The inner scope closes this handle before RecordFile opens the same path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Extends the file without writing data, which keeps the cases of about 23 million
            // bytes cheap.
            ASSERT_TRUE(f.resize(c.length)); // sparse
        }
        platform::RecordFile file(path, kSlot);
        ASSERT_TRUE(file.open());
        if (c.expected < 0) {
            try {
                file.count();
                // Reached only if count() returns, so a missing exception is a failure too.
                ADD_FAILURE() << "no overflow";
            } catch (const platform::RuntimeError &e) {
                EXPECT_EQ(e.number(), platform::RuntimeError::Overflow);
            }
        } else {
            EXPECT_EQ(file.count(), c.expected);
            // The static form must agree with the open file when given nothing but the length.
            EXPECT_EQ(platform::RecordFile::countFor(c.length, kSlot), c.expected);
        }
        file.close();
        QFile::remove(path);
    }
}

TEST(RecordFile, OpenCreatesMissingFileButNeverFolders)
{
    testing_support::TestRoot root;
    QTemporaryDir dir;

    // A missing file is made empty and reads as zeros.
    const QString path = dir.filePath("PlayList.Ref");
    platform::RecordFile file(path, kSlot);
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.count(), 0);
    // Filled with a tag first, so the zeros checked below must come from the read and not from a
    // fresh buffer.
    platform::RecordBuffer r = tagged('x');
    // Reading slot 1 succeeds although the count is 0, and the size check after closing shows that
    // the read did not lengthen the file.
    ASSERT_TRUE(file.read(1, r));
    EXPECT_EQ(r.bytes(), QByteArray(kSlot, '\0'));
    file.close();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    struct Case {
        const char *name;
        QString path;
        int error;
    };
    // A folder under the file's own name has an existing parent, so it must be reported as a bad
    // file name and not as a missing path.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ref"));
    const Case failures[] = {
        {"missing folder", dir.filePath("gone/PlayList.Ref"), platform::RuntimeError::PathNotFound},
        {"missing drive", R"(Q:\Data\PlayList.Ref)", platform::RuntimeError::PathNotFound},
        {"missing folder on a drive", R"(C:\Nowhere\PlayList.Ref)",
         platform::RuntimeError::PathNotFound},
        {"a folder in the way", dir.filePath("folder.ref"), platform::RuntimeError::BadFileName},
    };
    for (const Case &c : failures) {
        SCOPED_TRACE(c.name);
        platform::RecordFile bad(c.path, kSlot);
        EXPECT_FALSE(bad.open());
        EXPECT_FALSE(bad.isOpen());
        EXPECT_EQ(bad.openError(), c.error);
        EXPECT_FALSE(bad.errorString().isEmpty());
    }
    // A failed open must leave nothing behind: no folder, and no folder for drive Q either.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
    EXPECT_FALSE(QFileInfo::exists(root.native(R"(C:\Nowhere)")));
    EXPECT_FALSE(QFileInfo::exists(root.native(R"(Q:\)")));
}

TEST(RecordFile, StoredPathReachesTheFileUnderTheRoot)
{
    testing_support::TestRoot root;
    platform::RecordBuffer r = tagged('7');
    root.writeFile(R"(C:\Kelvane\PlayList.Ref)", r.bytes());

    // The names that mean this one file differ in case only.
    platform::RecordFile file(R"(C:\Kelvane\playlist.ref)", kSlot);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.count(), 1);
    // Slots are numbered from 1, so slot 2 is the first one past the end of this one-slot file.
    ASSERT_TRUE(file.write(2, tagged('8')));
    file.close();
    // Both slots being in the file with the original spelling shows that no second file was
    // created for the lower-case name.
    EXPECT_EQ(root.readFile(R"(C:\Kelvane\PlayList.Ref)"),
              QByteArray(kSlot, '7') + QByteArray(kSlot, '8'));
}

TEST(RecordFile, PlaylistFieldsRoundTripAtTheirOffsets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PlayList.Ref");

    struct TextCase {
        const char *name;
        QString file;
        QByteArray stored; // the 180 bytes of File
        QString readBack;  // trimmed
    };
    // Fills the field to its last byte, leaving no room for padding or a terminator; the row after
    // it adds one character, which must be cut.
    const QString exact(kFileLen, 'a');
    const QString accented = QString::fromUtf8("caf\u00e9 \u20ac");
    const TextCase cases[] = {
        {"short, padded", "clip.avi", "clip.avi" + QByteArray(kFileLen - 8, ' '), "clip.avi"},
        {"exactly 180, unpadded", exact, QByteArray(kFileLen, 'a'), exact},
        {"181, cut", exact + 'b', QByteArray(kFileLen, 'a'), exact},
        {"code page", accented, QByteArray("caf\xe9 \x80") + QByteArray(kFileLen - 6, ' '),
         accented},
        {"empty", QString(), QByteArray(kFileLen, ' '), QString()},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordBuffer out(kSlot);
        // The leading spaces are part of the text and have to survive, as do the 18 that fill the
        // field up to 30.
        out.setText(kTime, kTimeLen, u"      COPIED");
        out.setText(kFile, kFileLen, c.file);
        out.setI16(kDuration, -2);
        out.setI16(kCat, 0x1234);
        out.setU8(kVdot, 1);
        out.setU8(kComt, 0);
        out.setU8(kBlnk, 255);
        out.setF64(kFrom, 1.5);
        out.setF64(kTo, -7200.0);
        out.setText(kInst, kInstLen, u"Y");
        // Fifteen characters for a field of ten: the rest must be cut and not run on into the
        // bytes behind it.
        out.setText(kGbars, kGbarsLen, u"1234567890EXTRA");
        // Every round uses the same path, so from the second one on this replaces the row of the
        // round before.
        ASSERT_TRUE(platform::RecordFile::rewrite(path, {out}));

        const QByteArray raw = readAll(path);
        ASSERT_EQ(raw.size(), kSlot);
        EXPECT_EQ(raw.mid(kTime, kTimeLen), "      COPIED" + QByteArray(18, ' '));
        EXPECT_EQ(raw.mid(kFile, kFileLen), c.stored);
        // Spans the two neighbouring 16-bit fields, low byte first: -2 is FE FF and 0x1234 is 34
        // 12.
        EXPECT_EQ(raw.mid(kDuration, 4), QByteArray("\xfe\xff\x34\x12", 4));
        EXPECT_EQ(raw.mid(kVdot, 3), QByteArray("\x01\x00\xff", 3));
        // 1.5 as a double is 3FF8 followed by zeros, so in low-byte-first order F8 and 3F come
        // last.
        EXPECT_EQ(raw.mid(kFrom, 8), QByteArray("\0\0\0\0\0\0\xf8\x3f", 8));
        EXPECT_EQ(raw.mid(kGbars, kGbarsLen), "1234567890");
        // Nothing was set behind offset 367, so a new buffer has to start out as zeros.
        EXPECT_EQ(raw.mid(kGbars + kGbarsLen), QByteArray(kSlot - kGbars - kGbarsLen, '\0'));

        platform::RecordFile file(path, kSlot);
        ASSERT_TRUE(file.open());
        platform::RecordBuffer in(kSlot);
        ASSERT_TRUE(file.read(1, in));
        EXPECT_EQ(in.text(kTime, kTimeLen), "      COPIED" + QString(18, ' ')); // raw, untrimmed
        EXPECT_EQ(in.bytes(), out.bytes());
        EXPECT_EQ(in.text(kFile, kFileLen).trimmed(), c.readBack);
        EXPECT_EQ(in.i16(kDuration), -2);
        EXPECT_EQ(in.i16(kCat), 0x1234);
        EXPECT_EQ(in.u8(kVdot), 1);
        EXPECT_EQ(in.u8(kComt), 0);
        EXPECT_EQ(in.u8(kBlnk), 255);
        EXPECT_EQ(in.f64(kFrom), 1.5);
        EXPECT_EQ(in.f64(kTo), -7200.0);
        // A field can be read in part: one byte gives the flag without its 123 spaces of padding.
        EXPECT_EQ(in.text(kInst, 1), "Y");
    }

    platform::RecordBuffer wide(16);
    wide.setI32(2, -123456789);
    // -123456789 is F8A432EB in two's complement, stored from its low byte up, and again at an
    // offset that is not aligned.
    EXPECT_EQ(wide.bytes().mid(2, 4), QByteArray("\xeb\x32\xa4\xf8", 4));
    EXPECT_EQ(wide.i32(2), -123456789);
    wide.clear();
    EXPECT_EQ(wide.bytes(), QByteArray(16, '\0'));
}

TEST(RecordFile, ShortLastSlotReadsZeroPadded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PlayList.Ref");
    // Exactly the bytes up to the end of the last field, so the file lacks just the unused rest of
    // its second slot.
    const QByteArray fields(367, 'f');
    writePlain(path, QByteArray(kSlot, '1') + fields);

    platform::RecordFile file(path, kSlot);
    ASSERT_TRUE(file.open());
    // 712 + 367 = 1079 bytes make about 1.52 slots, which rounds up to 2.
    ASSERT_EQ(file.count(), 2);
    platform::RecordBuffer r = tagged('x');
    ASSERT_TRUE(file.read(2, r));
    // The 345 bytes the file does not have must be zeros, not the 'x' left in the buffer.
    EXPECT_EQ(r.bytes(), fields + QByteArray(kSlot - 367, '\0'));
    ASSERT_TRUE(file.read(1, r));
    EXPECT_EQ(r.bytes(), QByteArray(kSlot, '1'));
    // Zero is below the first slot number, so the read is refused.
    EXPECT_FALSE(file.read(0, r));
}

TEST(RecordFile, InPlaceWriteTouchesOnlyItsSlot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("movies.ref");
    ASSERT_TRUE(platform::RecordFile::rewrite(path, {tagged('1'), tagged('2'), tagged('3')}));

    platform::RecordFile file(path, kSlot);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write(2, tagged('B')));
    EXPECT_EQ(file.count(), 3);
    // Reads through the same handle see the write at once.
    platform::RecordBuffer r(kSlot);
    ASSERT_TRUE(file.read(2, r));
    EXPECT_EQ(r.bytes(), QByteArray(kSlot, 'B'));
    // Reads the file by its path while the other handle is still open, so the write must have
    // reached the file without a close.
    EXPECT_EQ(readAll(path),
              QByteArray(kSlot, '1') + QByteArray(kSlot, 'B') + QByteArray(kSlot, '3'));

    // Writing past the end extends the file; the gap reads as zeros.
    ASSERT_TRUE(file.write(5, tagged('5')));
    // Slot 5 starts at 4 * 712 = 2848 and ends at 3560, which makes five slots although slot 4 was
    // not written.
    EXPECT_EQ(file.count(), 5);
    ASSERT_TRUE(file.read(4, r));
    EXPECT_EQ(r.bytes(), QByteArray(kSlot, '\0'));
    file.close();
    EXPECT_FALSE(file.write(1, tagged('x')));
}

TEST(RecordFile, RewriteReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PlayList.Ref");
    // Starts longer than the new content, so old slots left at the end would show in the
    // comparison.
    writePlain(path, QByteArray(kSlot * 5, 'o'));

    ASSERT_TRUE(platform::RecordFile::rewrite(path, {tagged('a'), tagged('b')}));
    EXPECT_EQ(readAll(path), QByteArray(kSlot, 'a') + QByteArray(kSlot, 'b'));
    ASSERT_TRUE(platform::RecordFile::rewrite(path, {}));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    QString error;
    // The error text is optional, as the calls above leave it out; on failure it must be filled
    // in, and the missing folder must not be created.
    EXPECT_FALSE(platform::RecordFile::rewrite(dir.filePath("gone/x.ref"), {tagged('a')}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
}
