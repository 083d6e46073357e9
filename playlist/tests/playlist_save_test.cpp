/*
 * Playlist saving is driven from grid cells through 712-byte slots to the running file, its
 * backup, named files and text lists, and back into the grid. The first two tests convert cells
 * without a window; the others fill a window's grid, act through its helpers or buttons, then
 * compare file bytes, grid cells and operator messages. They share the store's settings, the
 * running list and the captured messages, so loops reset what one turn would leave for the next.
 * Work done off the test's thread has to be settled, and its events processed, before its results
 * are compared.
 */
#include "playlist_fixture.h"

#include "core/bookkeeping_writer.h"
#include "core/held_writes.h"
#include "core/playlist_record.h"
#include "core/running_list.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/background_writes.h"
#include "playlist/playlist_commands.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_rows.h"
#include "playlist/up_down.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

#include <atomic>
#include <cerrno>

namespace {

// Rows a.mpg, b.mpg and c.mpg of a minute each, from 06:00.
void fillThreeMinutes(frmMovieData *w)
{
    // Each To cell is 00:01:01, one second more than the 60 s duration, and each start is the one
    // before plus 60 s, so the rows join without a gap.
    PlaylistWindowTest::fill(w,
        { { "14/12/2026 06:00:00", "a.mpg", "60", "1", "0", "0", "0", "00:00:00", "00:01:01" },
            { "14/12/2026 06:01:00", "b.mpg", "60", "1", "0", "0", "0", "00:00:00", "00:01:01" },
            { "14/12/2026 06:02:00", "c.mpg", "60", "1", "0", "0", "0", "00:00:00",
                "00:01:01" } });
}

using PlaylistSave = PlaylistWindowTest;

// File comes back padded to its slot width, so callers trim it before comparing names. The read is
// checked with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
QList<PlaylistRecord> readRows(const QString &path)
{
    QList<PlaylistRecord> rows;
    EXPECT_TRUE(readPlaylistFile(path, rows));
    return rows;
}

} // namespace

// Pins the slot layout field by field: Time at 0, File at 30, two 16-bit numbers at 210 and 212,
// three flag bytes at 214, From and To as doubles at 217 and 225, then text at 233 and 357. A
// field that changes width shifts those behind it and breaks their checks.
TEST(PlaylistSaveRecord, CellsBecomeTheExactSlotBytes)
{
    PlaylistCells cells { "14/12/2026 06:00:00", "film.mpg", "3.5", "11", "1", "1", "0", "00:00:05",
        "01:02:03", "Y", "00100204" };
    QString problem;
    const std::optional<PlaylistRecord> record = cellsToRecord(cells, false, &problem);
    ASSERT_TRUE(record);
    const QByteArray slot = record->encode().bytes();
    ASSERT_EQ(slot.size(), 712);
    EXPECT_EQ(slot.mid(0, 30), QByteArray("14/12/2026 06:00:00").leftJustified(30, ' '));
    EXPECT_EQ(slot.mid(30, 180), QByteArray("film.mpg").leftJustified(180, ' '));
    EXPECT_EQ(slot.mid(210, 2), QByteArray("\x04\x00", 2)); // 3.5 rounds to even
    // The low byte comes first, so 11 is 0b 00. Read the other way round, the same two bytes would
    // be 2816.
    EXPECT_EQ(slot.mid(212, 2), QByteArray("\x0b\x00", 2));
    EXPECT_EQ(slot.mid(214, 3), QByteArray("\x01\x01\x00", 3));
    double from = 0;
    double to = 0;
    // Offsets 217 and 225 are not multiples of 8, so the bytes are copied into real doubles
    // instead of being read through a cast pointer.
    memcpy(&from, slot.constData() + 217, 8);
    memcpy(&to, slot.constData() + 225, 8);
    // 00:00:05 is stored as 5 s, and 01:02:03 as 3600 + 120 + 3 = 3723 s.
    EXPECT_EQ(from, 5.0);
    EXPECT_EQ(to, 3723.0);
    EXPECT_EQ(slot.mid(233, 124), QByteArray("Y").leftJustified(124, ' '));
    EXPECT_EQ(slot.mid(357, 10), QByteArray("00100204  "));
    // Text fields are filled up with spaces, but the tail is zero bytes: 367 + 345 = 712.
    EXPECT_EQ(slot.mid(367), QByteArray(345, '\0'));
}

// A Duration cell gives the number it starts with, so "12abc" stores 12 and "abc" stores 0.
// Refusals are for numbers too large for their field, such as 32768 in a signed 16-bit number or
// 256 in one byte, and for From and To text that is not a full time.
TEST(PlaylistSaveRecord, NumbersTakeTheirLeadingNumberAndOnlyUnstorableValuesRefuse)
{
    struct Case {
        int column;
        const char *text;
        bool stores;
        double stored; // the field as written
    };
    // 2.5 is stored as 2, whereas 3.5 in the test before becomes 4: halves go to the even
    // neighbour. 100:00:01 is 100 * 3600 + 1 = 360001 s, so hours may pass two digits. Time is
    // kept as text, which lets a row marked COPIED be stored.
    const Case cases[] = {
        { PlaylistColumn::Duration, "12abc", true, 12 },
        { PlaylistColumn::Duration, "2.5", true, 2 },
        { PlaylistColumn::Duration, "abc", true, 0 },
        { PlaylistColumn::Duration, "32767", true, 32767 },
        { PlaylistColumn::Duration, "32768", false, 0 },
        { PlaylistColumn::CAT, "-32769", false, 0 },
        { PlaylistColumn::VDOT, "256", false, 0 },
        { PlaylistColumn::From, "1:00", false, 0 },
        { PlaylistColumn::To, "", false, 0 },
        { PlaylistColumn::To, "100:00:01", true, 360001 },
        { PlaylistColumn::Time, "      COPIED", true, 0 },
        { PlaylistColumn::Time, "", true, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.text);
        // The other cells all convert, so a refusal can come only from the one cell replaced
        // below.
        PlaylistCells cells { "MULTI", "a.mpg", "10", "1", "0", "0", "0", "00:00:00", "00:00:11",
            "", "" };
        cells[c.column] = QString::fromLatin1(c.text);
        QString problem;
        const auto record = cellsToRecord(cells, false, &problem);
        ASSERT_EQ(record.has_value(), c.stores) << problem.toStdString();
        if (!record) {
            // The refusal has to quote the cell's own text, so that the operator can find it in
            // the grid.
            EXPECT_TRUE(problem.contains(QString::fromLatin1(c.text))) << problem.toStdString();
            continue;
        }
        // Only Duration and To are read back as numbers. The CAT, VDOT and From cases are refusals
        // and have left the loop by now; the Time cases are compared as text below.
        const double stored = c.column == PlaylistColumn::Duration ? record->Duration
            : c.column == PlaylistColumn::To                       ? record->To
                                                                   : c.stored;
        EXPECT_EQ(stored, c.stored);
        if (c.column == PlaylistColumn::Time) {
            EXPECT_EQ(record->Time, QString::fromLatin1(c.text));
        }
    }
}

TEST_F(PlaylistSave, SavedFileHoldsOneSlotPerRowAndPartialFilesCountByRounding)
{
    frmMovieData *w = open();
    fill(w,
        { { "14/12/2026 06:00:00", "a.mpg", "600", "1", "0", "0", "0", "00:00:00", "00:10:01" },
            { "14/12/2026 06:10:00", "b.mpg", "1200", "1", "0", "0", "0", "00:00:00", "00:20:01" },
            { "14/12/2026 06:30:00", "c.mpg", "300", "1", "0", "0", "0", "00:00:00",
                "00:05:01" } });
    w->files().JustSave();
    const QByteArray bytes = root.readFile(kRunning);
    ASSERT_EQ(bytes.size(), 3 * 712);
    // A save that succeeds clears this flag, while a refused one has to leave it set.
    EXPECT_FALSE(w->ListChanged);

    struct Case {
        qsizetype length;
        int rows;
    };
    // The row count is the length divided by 712 and rounded, halves to even: 1791 bytes are about
    // 2.52 slots and give 3 rows, 356 are exactly 0.5 and give 0, 1068 are exactly 1.5 and give 2.
    // The first case cuts the third slot after 367 bytes, just where its last text field ends.
    for (const Case &c :
        { Case { 712 * 2 + 367, 3 }, Case { 356, 0 }, Case { 1068, 2 }, Case { 0, 0 } }) {
        SCOPED_TRACE(c.length);
        // Cut from the bytes first saved and not from the file, which the turn before has already
        // shortened.
        root.writeFile(kRunning, bytes.left(c.length));
        w->files().loadRunningList();
        // Grid row 0 is the header, so an empty list still shows one row.
        EXPECT_EQ(w->FlexG->rowCount(), c.rows + 1);
    }
}

// The rows sit on the edges: a start just before midnight, a date without a time, the largest
// 16-bit duration and a file name with a backslash. They also join up: 23:59:00 + 60 s is
// midnight, and midnight + 32767 s is 09:06:07.
TEST_F(PlaylistSave, EveryFieldSurvivesASaveAndAnOpen)
{
    frmMovieData *w = open();
    fill(w,
        { { "14/12/2026 23:59:00", "sub\\x.mpg", "60", "104", "1", "1", "0", "00:00:07", "00:01:08",
              "Y", "00100204" },
            { "15/12/2026", "BLANK", "32767", "99", "0", "0", "1", "00:00:00", "09:06:08", "",
                "00120300" },
            { "15/12/2026 09:06:07", "COMING UP LIST", "10", "98", "0", "1", "0", "00:00:00",
                "00:00:00" } });
    const QString named = QString::fromLatin1(kData) + "\\playlists\\Movies\\week.ref";
    QDir().mkpath(root.native(QString::fromLatin1(kData) + "\\playlists\\Movies"));
    ASSERT_TRUE(w->files().SavePL(named, 0));
    QList<PlaylistCells> saved;
    // The cells are copied after the save, so if saving rewrites the grid, the rewritten text is
    // what the open has to match.
    for (int r = 1; r < w->FlexG->rowCount(); ++r)
        saved << grid_cells::row(w->FlexG, r);

    // Leaves only the header, so the rows seen after OpenREF must come from the file.
    w->FlexG->setRowCount(1);
    w->files().OpenREF(named, 0);
    ASSERT_EQ(w->FlexG->rowCount(), 4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid_cells::row(w->FlexG, r), saved[r - 1]) << r;
    EXPECT_EQ(w->txtStartTime->text(), "235900");
    EXPECT_EQ(w->lblProgFrom->text(), "14/12/2026 23:59:00");
    // The end is the last start plus its duration, 09:06:07 + 10 s. The seconds below are the sum
    // of the durations, 60 + 32767 + 10 = 32837.
    EXPECT_EQ(w->lblProgTo->text(), "15/12/2026 09:06:17");
    EXPECT_EQ(w->ListSeconds, "32837");
}

// One bad row stops the whole save: the running file keeps its bytes, no backup appears, and the
// list stays marked as changed so the edits are not taken for saved.
TEST_F(PlaylistSave, ARefusedRowLeavesTheOldFileByteForByte)
{
    frmMovieData *w = open();
    const QByteArray old = QByteArray("old playlist").leftJustified(712, ' ');
    struct Case {
        const char *duration;
        const char *from;
        int rows;
        const char *says;
    };
    // 40000 is above the 32767 that Duration can hold, and "0:0" is not a full time. In the third
    // case both filled rows are good and the number of rows is the reason for the refusal.
    const Case cases[] = {
        { "40000", "00:00:00", 2, "row 2 holds Duration \"40000\"" },
        { "10", "0:0", 2, "row 2 holds From \"0:0\"" },
        { "10", "00:00:00", 32768, "32768 rows are more than the 32767" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        root.writeFile(kRunning, old);
        messages.clear();
        fill(w,
            { { "14/12/2026 06:00:00", "a.mpg", "10", "1", "0", "0", "0", "00:00:00", "00:00:11" },
                { "14/12/2026 06:00:10", "b.mpg", c.duration, "1", "0", "0", "0", c.from,
                    "00:00:11" } });
        // One is added for the header. The extra rows are blank, yet the message has to name the
        // row count and not an empty cell.
        if (c.rows > 2)
            w->FlexG->setRowCount(c.rows + 1);
        w->ListChanged = true;
        w->files().cmdSave_Click();
        EXPECT_EQ(root.readFile(kRunning), old);
        EXPECT_FALSE(QFile::exists(root.native(kBackup)));
        EXPECT_TRUE(w->ListChanged);
        // ASSERT stops the test here, because the index 0 used below would be out of range on an
        // empty list.
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(
            messages.texts()[0].startsWith(QString::fromLatin1(kRunning) + " was not saved"));
        EXPECT_TRUE(messages.texts()[0].contains(QString::fromLatin1(c.says)))
            << messages.texts()[0].toStdString();
    }
}

// A grid with nothing but its header must not empty the running file, so JustSave leaves the old
// bytes alone.
TEST_F(PlaylistSave, EmptyGridWritesNothing)
{
    frmMovieData *w = open();
    const QByteArray old = QByteArray(712, 'x');
    root.writeFile(kRunning, old);
    w->FlexG->setRowCount(1);
    w->files().JustSave();
    EXPECT_EQ(root.readFile(kRunning), old);
    // Time-based playout never writes the running playlist.
    store().TimeBasedPlayout = 1;
    // The grid has a row again, so the playout mode is the one thing left that can stop the write.
    fill(w, { { "06:00:00", "a.mpg", "10", "1", "0", "0", "0", "00:00:00", "00:00:11" } });
    w->files().JustSave();
    EXPECT_EQ(root.readFile(kRunning), old);
}

// The CAT column picks the list: 1 and 2 go to MOVIES and 11 goes to ADS, while SEQUENCE takes all
// three rows in order.
TEST_F(PlaylistSave, TheRunningPlaylistWritesItsThreeTextLists)
{
    frmMovieData *w = open();
    // A file under the undated name must be gone after the save, which writes the sequence under a
    // name with the date and minute.
    root.writeFile(QString::fromLatin1(kData) + "\\PlayLogs\\SEQUENCE.txt", "stale");
    fill(w,
        { { "14/12/2026 06:00:00", "a.mpg", "600", "1", "1", "1", "0", "00:00:00", "00:10:01", "",
              "00100204" },
            { "14/12/2026 06:10:00", "spot.mpg", "30", "11", "0", "0", "0", "00:00:00", "00:00:31",
                "", " 0010" },
            { "14/12/2026 06:10:30", "b.mpg", "300", "2", "0", "1", "0", "00:00:00",
                "00:05:01" } });
    w->files().JustSave();
    // Twenty seconds later it is still 09:30, so the second save gets the same sequence name and
    // adds a second block to that file. MOVIES and ADS are replaced instead and hold one block
    // each.
    clock.advanceSecs(20);
    w->files().JustSave();

    const QString logs = QString::fromLatin1(kData) + "\\PlayLogs\\";
    const QByteArray header1 = "Kelvane DATA SAVED ON 14/12/2026 09:30:00 AT 09:30:00\r\n";
    const QByteArray header2 = "Kelvane DATA SAVED ON 14/12/2026 09:30:20 AT 09:30:20\r\n";
    const QByteArray rule = QByteArray(58, '-') + "\r\n";
    // A line starts with the GBARS text without its padding, though a leading space stays. The
    // third row has no GBARS cell, so its line begins at the separator.
    const QByteArray rows = "00100204 - 14/12/2026 06:00:00 - a.mpg\r\n"
                            " 0010 - 14/12/2026 06:10:00 - spot.mpg\r\n"
                            " - 14/12/2026 06:10:30 - b.mpg\r\n";
    EXPECT_EQ(root.readFile(logs + "SEQUENCE-14Dec2026-0930.txt"),
        header1 + rule + rows + header2 + rule + rows);
    // Lets the background writes finish before MOVIES and ADS are read.
    platform::background::settle();
    EXPECT_EQ(root.readFile(logs + "MOVIES.txt"),
        "Kelvane MOVIE DATA\r\n" + rule
            + "14/12/2026 06:00:00 - a.mpg\r\n"
              "14/12/2026 06:10:30 - b.mpg\r\n");
    EXPECT_EQ(root.readFile(logs + "ADS.txt"),
        "Kelvane AD DATA\r\n" + rule + "14/12/2026 06:10:00 - spot.mpg\r\n");
    EXPECT_FALSE(QFile::exists(root.native(logs + "SEQUENCE.txt")));
    EXPECT_TRUE(messages.all().isEmpty());
}

// A station whose play-log folder is not there yet: the save makes it. Where the disk refuses
// the folder, the lists wait for it, and the operator is told the disk's reason once.
TEST_F(PlaylistSave, TheTextListsMakeTheirFolderOrWaitForIt)
{
    frmMovieData *w = open();
    const QString logs = QString::fromLatin1(kData) + "\\PlayLogs";
    fill(w, { { "14/12/2026 06:00:00", "a.mpg", "600", "1", "1", "1", "0", "00:00:00", "00:10:01" } });
    for (const bool refused : { false, true }) {
        SCOPED_TRACE(refused ? "refused" : "writable");
        held_writes::reset();
        messages.clear();
        // The first turn creates the folder, so it is removed again for the refused turn to find
        // it missing.
        QDir(platform::paths::toNative(logs)).removeRecursively();
        // Atomic because the fault hook can read it on the writing thread while this thread
        // changes it.
        std::atomic<bool> refusing = refused;
        // The hook returns an errno, or 0 to let the write through. It sees the native path, hence
        // the forward slash. It holds refusing by reference, so it has to be taken out before the
        // turn ends.
        platform::setWriteFault([&](const QString &path, qint64) {
            return refusing && path.contains("/PlayLogs", Qt::CaseInsensitive) ? EROFS : 0;
        });
        w->files().JustSave();
        // The lists go in off this thread; what the disk refused comes back here to be held.
        platform::background::settle();
        QCoreApplication::processEvents();
        if (refused) {
            EXPECT_FALSE(QFileInfo::exists(platform::paths::toNative(logs)));
            EXPECT_EQ(messages.all().size(), 1) << qPrintable(messages.all().join('\n'));
            // value(0) gives an empty string when there is no message, so a failed count above is
            // reported without an index out of range.
            EXPECT_TRUE(messages.all().value(0).contains("(Read-only file system)"))
                << qPrintable(messages.all().join('\n'));
            // The disk accepts writes again, and the retry must bring out the held lists without
            // another save.
            refusing = false;
            held_writes::retry();
        } else {
            EXPECT_TRUE(messages.all().isEmpty()) << qPrintable(messages.all().join('\n'));
        }
        platform::setWriteFault(nullptr);
        // ADS.txt is expected although the only row is a movie: a list without rows is written
        // too.
        for (const char *name : { "\\MOVIES.txt", "\\ADS.txt", "\\SEQUENCE-14Dec2026-0930.txt" })
            EXPECT_TRUE(QFileInfo::exists(platform::paths::toNative(logs + name))) << name;
    }
    held_writes::reset();
}

TEST_F(PlaylistSave, SaveKeepsABackupThatRestoreBringsBack)
{
    frmMovieData *w = open();
    messages.clear();
    w->cmdRestore->click();
    // The question is asked before the backup is looked for, so both texts appear, in this order,
    // even with nothing to restore.
    EXPECT_EQ(messages.texts(),
        (QStringList { "Restore Saved Playlist?", "Playlist Backup not found!" }));
    EXPECT_EQ(root.readFile(kRunning), QByteArray());

    fill(w,
        { { "14/12/2026 06:00:00", "a.mpg", "600", "1", "0", "0", "0", "00:00:00", "00:10:01" } });
    w->cmdSave->click();
    const QByteArray saved = root.readFile(kRunning);
    EXPECT_EQ(saved.size(), 712);
    // The Save button writes both files with the same bytes, unlike JustSave, which leaves the
    // backup as it is.
    EXPECT_EQ(root.readFile(kBackup), saved);

    // Later changes go to the running list only, until Restore brings the backup back.
    fill(w,
        { { "14/12/2026 07:00:00", "b.mpg", "60", "1", "0", "0", "0", "00:00:00", "00:01:01" },
            { "14/12/2026 07:01:00", "c.mpg", "60", "1", "0", "0", "0", "00:00:00", "00:01:01" } });
    w->files().JustSave();
    EXPECT_EQ(root.readFile(kRunning).size(), 2 * 712);
    w->cmdRestore->click();
    EXPECT_EQ(root.readFile(kRunning), saved);
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), QStringList { "a.mpg" });

    // In time-based playout the file comes back but the grid stays.
    store().TimeBasedPlayout = 1;
    // The running file is emptied so that the bytes read afterwards must come from the backup. The
    // grid gets b.mpg, which the backup does not hold, so a reload would show.
    root.writeFile(kRunning, QByteArray());
    fill(w, { { "07:00:00", "b.mpg" } });
    w->cmdRestore->click();
    EXPECT_EQ(root.readFile(kRunning), saved);
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), QStringList { "b.mpg" });
}

TEST_F(PlaylistSave, CopiedRowsGoToAndComeFromFiles)
{
    frmMovieData *w = open();
    fill(w,
        { { "14/12/2026 06:00:00", "a.mpg", "600", "1", "0", "0", "0", "00:00:00", "00:10:01" },
            { "14/12/2026 06:10:00", "b.mpg", "300", "1", "0", "0", "0", "00:00:00", "00:05:01" },
            { "14/12/2026 06:15:00", "c.mpg", "60", "1", "0", "0", "0", "00:00:00", "00:01:01" } });
    // Selected upwards from row 3 to row 2.
    w->LabelFrom->setText("3");
    w->LabelTo->setText("2");
    const QString name = QString::fromLatin1(kData) + "\\part";
    w->commands().CD82(name);
    EXPECT_EQ(messages.texts().last(), "Playlist saved as " + name + ".REF");
    // The range 3 to 2 is put in order, which changes this label to 2. The saved part holds grid
    // rows 2 and 3 from the top down.
    EXPECT_EQ(w->LabelFrom->text(), "2");
    const QList<PlaylistRecord> part = readRows(name + ".REF");
    ASSERT_EQ(part.size(), 2);
    EXPECT_EQ(part[0].File.trimmed(), "b.mpg");

    // Add From File appends at the current time; Insert From File puts rows marked COPIED
    // before the current row.
    w->commands().CD7(name + ".REF");
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File),
        (QStringList { "a.mpg", "b.mpg", "c.mpg", "b.mpg", "c.mpg" }));
    // The first added row starts at the test clock's 09:30:00 and not at the 06:10:00 stored in
    // the file.
    EXPECT_EQ(grid_cells::text(w->FlexG, 4, PlaylistColumn::Time), "14/12/2026 09:30:00");
    w->FlexG->setCurrentCell(2, 0);
    w->commands().CD8(name + ".REF");
    // Row 2 was current, so the two copies take rows 2 and 3 and push the old b.mpg to row 4. Its
    // own start of 06:10:00, checked below, tells it from the copy.
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File).mid(0, 4),
        (QStringList { "a.mpg", "b.mpg", "c.mpg", "b.mpg" }));
    EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::Time), "      COPIED");
    EXPECT_EQ(grid_cells::text(w->FlexG, 4, PlaylistColumn::Time), "14/12/2026 06:10:00");
    // Inst and GBARS come from a file at their full widths.
    EXPECT_EQ(grid_cells::text(w->GridCopy, 0, PlaylistColumn::GBARS), QString(10, ' '));

    messages.clear();
    // The record encodes to a slot of the normal size, so it is the From value of 1e12 s that
    // makes the read fail.
    PlaylistRecord unreadable;
    unreadable.From = 1e12;
    root.writeFile(QString::fromLatin1(kData) + "\\bad.ref", unreadable.encode().bytes());
    w->commands().CD7(QString::fromLatin1(kData) + "\\bad.ref");
    EXPECT_EQ(messages.texts(), QStringList { "Invalid Playlist File..." });
    // A failed read leaves no rows ready to paste. The working grid is untouched: 3 rows, 2 added,
    // 2 inserted and the header make 8.
    EXPECT_EQ(w->GridCopy->rowCount(), 0);
    EXPECT_EQ(w->FlexG->rowCount(), 8);
}

// The item change takes row 1 off the running list while the grid holds a move not saved yet.
// On the second screen the grid shows the shortened list at once; on the first it keeps the
// played row in view, and the next save leaves it out: it never goes on air again, and the
// move stays.
TEST_F(PlaylistSave, ARowThatLeftTheRunningListOnAirNeverReturnsWithASave)
{
    // After the move the grid reads a, c, b while the running list is still a, b, c. The first
    // screen keeps that order and saves c, b. The second screen takes over the list's b, c, so the
    // unsaved move gives way to it.
    const struct {
        const char *screen;
        int16_t secondScreen;
        QStringList afterChange, saved;
    } cases[] = {
        { "first", 0, { "a.mpg", "c.mpg", "b.mpg" }, { "c.mpg", "b.mpg" } },
        { "second", -1, { "b.mpg", "c.mpg" }, { "b.mpg", "c.mpg" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        frmMovieData *w = open();
        fillThreeMinutes(w);
        ASSERT_TRUE(w->files().JustSave());
        store().OutputWindowRunning = 1;
        store().OutputOnSecondScreen = c.secondScreen;
        grid_cells::setCurrent(w->FlexG, 2, PlaylistColumn::File);
        // With row 2 current this swaps b.mpg and c.mpg in the grid alone; the running list keeps
        // its order until a save.
        w->UpDown4->downButton->click();

        runningList().removeFirst();
        // The bookkeeping of the item change has to finish first, and then the events that carry
        // it to the window, or the grid would be compared too early.
        bookkeeping::settle();
        QCoreApplication::processEvents();
        EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), c.afterChange);

        w->cmdSave->click();
        QStringList files;
        for (const PlaylistRecord &r : readRows(kRunning))
            files << r.File.trimmed();
        EXPECT_EQ(files, c.saved);
        // The save drops the played row from the grid as well, so the screen and the file agree
        // again.
        EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), c.saved);
        EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
        // Ends the session, so that the next turn's window does not open into a running output.
        store().OutputWindowRunning = 0;
    }
}

// The purple mark follows the item on air, on either screen; a row kept after it played loses it.
TEST_F(PlaylistSave, TheOnAirMarkFollowsTheItemOnAir)
{
    // The mark is found by its look, a bold purple File cell, and rows without such a cell are
    // skipped. All matches are returned, so a mark left on a played row shows up as an extra name.
    const auto marked = [](frmMovieData *w) {
        QStringList files;
        for (int r = 1; r < w->FlexG->rowCount(); ++r) {
            const std::optional<PlaylistCell> cell = w->FlexG->item(r, PlaylistColumn::File);
            if (cell && cell->font().bold() && cell->foreground().color() == QColor(200, 0, 200))
                files << cell->text().trimmed();
        }
        return files;
    };
    for (const int16_t second : { 0, -1 }) {
        SCOPED_TRACE(second);
        frmMovieData *w = open();
        fillThreeMinutes(w);
        ASSERT_TRUE(w->files().JustSave());
        store().OutputWindowRunning = 1;
        store().OutputOnSecondScreen = second;
        // Only the first mark is set by a direct call; the later ones have to come from the item
        // change.
        grid_cells::markOnAir(w->FlexG);
        EXPECT_EQ(marked(w), QStringList { "a.mpg" });
        // Two changes in a row show that the mark keeps moving. On the first screen it passes down
        // over rows that stay in view; on the second the list itself shortens.
        for (const char *onAir : { "b.mpg", "c.mpg" }) {
            runningList().removeFirst();
            bookkeeping::settle();
            QCoreApplication::processEvents();
            EXPECT_EQ(marked(w), QStringList { onAir });
        }
        store().OutputWindowRunning = 0;
    }
}

// The working grid and the running list share one row model, so a change to the list can flag the
// very row on view. GridCopy has a model of its own and is not affected.
TEST_F(PlaylistSave, TheWorkingGridShowsTheRunningListsRowsWhereTheItemChangeMarksItsRow)
{
    frmMovieData *w = open();
    PlaylistRowsModel &table = runningList().gridRows();
    EXPECT_EQ(w->FlexG->model(), &table);
    EXPECT_NE(w->GridCopy->model(), &table);
    fill(w,
        { { "14/12/2026 06:00:00", "a.mpg", "60", "1", "0", "0", "0", "00:00:00", "00:01:01" },
            { "14/12/2026 06:01:00", "b.mpg", "60", "1", "0", "0", "0", "00:00:00", "00:01:01" } });
    ASSERT_TRUE(w->files().JustSave());
    store().OutputWindowRunning = 1;
    runningList().removeFirst();
    bookkeeping::settle();
    QCoreApplication::processEvents();
    // The played row is flagged and not removed, so b.mpg is still row 2.
    EXPECT_TRUE(table.hasLeft(1));
    EXPECT_FALSE(table.hasLeft(2));
    store().OutputWindowRunning = 0;

    // A window built anew views the same rows, filled from the list as it stands.
    w = open();
    EXPECT_EQ(w->FlexG->model(), &table);
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), QStringList { "b.mpg" });
    EXPECT_FALSE(table.hasLeft(1));
    // Grid rows start at 1 below the header and list items at 0, so these are the same place.
    // Comparing ids shows that it is the same item, which an equal file name would not.
    EXPECT_EQ(table.rowId(1), runningList().idAt(0));
}
