/*
 * Runs the playlist check against a temporary file tree and compares the report it writes byte for
 * byte. A fixture test puts folder settings in the store, creates media files, writes
 * PlayList.Ref, calls CheckPlaylist and reads Missing.txt back. Message texts and openings of the
 * report are captured by members that live as long as the test. The settings must be in the store
 * before a check runs, because the expected paths are built from them.
 */
#include "core/playlist_check.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/launcher.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kRule = QByteArray(75, '-') + "\r\n";
const QByteArray kTitle = "Following Video File Entries are Invalid...\r\n";
const QByteArray kWarning = "WARNING : Please Edit or Delete the above Videos from Playlist before "
                            "running session to avoid Session Halting...\r\n";
const char *const kTime = "05/01/2026 09:30:05";

// All rows share one time, so an expected report line differs only by path, duration and category.
// A row that names no duration shows up in the report with 60.
PlaylistRecord row(int16_t cat, const QString &file, int16_t duration = 60)
{
    PlaylistRecord r;
    r.Time = QString::fromLatin1(kTime);
    r.File = file;
    r.Duration = duration;
    r.CAT = cat;
    return r;
}

// Opens files by appending their path to opened.txt next to itself.
class RecordingOpener {
public:
    RecordingOpener()
    {
        const QString script = m_dir.filePath("opener");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        // The script must be complete and closed before it is run: Linux refuses to execute a file
        // that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Kept so that the destructor can put it back. The destructor's body runs before m_dir is
        // destroyed, so the setting never points at a deleted script.
        m_before = platform::launcher::desktopOpener();
        platform::launcher::setDesktopOpener(script);
    }
    ~RecordingOpener() { platform::launcher::setDesktopOpener(m_before); }

    // Waits for count openings and returns every opening seen.
    QStringList opened(int count) const
    {
        // The script runs in a process of its own and may write its line after the check has
        // returned, hence the wait of up to 10 seconds. A timeout is not reported here: the lines
        // found so far are returned and the caller's comparison fails.
        const QString log = m_dir.filePath("opened.txt");
        (void)QTest::qWaitFor([&] { return lines(log).size() >= count; }, 10000);
        return lines(log);
    }

private:
    static QStringList lines(const QString &file)
    {
        QFile f(file);
        // The log does not exist until the first opening, so a file that can't be opened counts as
        // no openings.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The script ends each path with a line break, which leaves an empty last part to skip.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_before;
};

class CheckPlaylist : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store outlives a single test, so it is reset before the settings are made and again
        // in TearDown.
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = "C:\\Data";
        s.SoftwareName = "Keldra 3";
        for (int i = 0; i <= 10; ++i)
            s.VideoPath[i] = QStringLiteral("C:\\V%1").arg(i);
        s.AdPath = "C:\\Ads";
        // Category 104 takes entry 104 - 100 = 4, which is C:\E4. Entry 0 is a blank that keeps
        // the numbers in step.
        s.ExtraCategoryPaths = {"", "C:\\E1", "C:\\E2", "C:\\E3", "C:\\E4", "C:\\E5"};
        QDir().mkpath(root.native("C:\\Data"));
    }
    void TearDown() override { resetStore(); }

    void media(const QString &stored) const { root.writeFile(stored, "media"); }
    void playlist(const QList<PlaylistRecord> &rows) const
    {
        ASSERT_TRUE(writePlaylistFile("C:\\Data\\PlayList.Ref", rows));
    }
    QByteArray report() const { return root.readFile("C:\\Data\\Missing.txt"); }
    QString reportNative() const { return root.native("C:\\Data\\Missing.txt"); }

    static QByteArray head()
    {
        return kTitle + kRule + missingReportLine({"Video File", "Duration", "Ad", "PlayTime"}).toLatin1()
               + "\r\n" + kRule;
    }
    static QByteArray line(const QString &path, int duration, int cat)
    {
        // The time has 19 characters and is expected with 11 blanks after it, 30 in all.
        const QString time = QString::fromLatin1(kTime).leftJustified(30, ' ');
        return missingReportLine({path, QString::number(duration), QString::number(cat), time}).toLatin1()
               + "\r\n";
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    RecordingOpener opener;
};

} // namespace

TEST(CheckPlaylistReport, ItemsStandInColumns)
{
    // The second item starts at position 28 and the later ones 14 apart: 10 + 18 = 28, 28 + 8 + 6
    // = 42, 42 + 2 + 12 = 56.
    EXPECT_EQ(missingReportLine({"Video File", "Duration", "Ad", "PlayTime"}),
              QString("Video File") + QString(18, ' ') + "Duration" + QString(6, ' ') + "Ad"
                  + QString(12, ' ') + "PlayTime");
    // A long path pushes the rest to the next column, always leaving a blank.
    const QString path = "C:\\Clips\\" + QString(19, 'a'); // 28 characters
    // The path fills all 28 positions, so the duration moves on to 42, the category to 56 and the
    // time to 70.
    EXPECT_EQ(missingReportLine({path, "120", "11", "t"}),
              path + QString(14, ' ') + "120" + QString(11, ' ') + "11" + QString(12, ' ') + "t");
    // An empty first item still takes up its 28 positions, so a row without a path stays aligned.
    EXPECT_EQ(missingReportLine({"", "5"}), QString(28, ' ') + "5");
}

TEST_F(CheckPlaylist, ReportsOnlyMissingFilesAndOpensTheReportOnce)
{
    // Nothing to play, then nothing missing: the bare report, and nothing opened.
    EXPECT_TRUE(::CheckPlaylist());
    // No test code wrote this file, so the first check must have created it.
    EXPECT_TRUE(QFileInfo(root.native("C:\\Data\\PlayList.Ref")).isFile());
    EXPECT_EQ(report(), head() + kRule + kWarning);

    media("C:\\V1\\a.avi");
    playlist({row(1, "a.avi"), row(97, "LIVE")});
    EXPECT_TRUE(::CheckPlaylist());
    EXPECT_EQ(report(), head() + kRule + kWarning);

    media("C:\\V3\\b.avi");
    media("C:\\Ads\\adok.mpg");
    media("C:\\E4\\x.avi");
    // This file and the folder below exist on disk and are still expected in the report: a hidden
    // file and a directory do not count as media.
    media("C:\\V1\\.hidden.avi");
    QDir().mkpath(root.native("C:\\V2\\folder.avi"));
    // Eighteen rows, of which eight are reported, in playlist order. Blanks around a name are
    // trimmed. LIVEshow.mpg and BLANKET.avi have no file either but are passed over, so the start
    // of the name is enough to exempt them.
    playlist({
        row(99, "Intro", 5),          // no path yet: missing, with an empty path
        row(1, "  a.avi  "),
        row(1, "b.avi"),              // found in the folder of category 3
        row(1, "c.avi", 30),          // in none of folders 1 to 4: reported in folder 1
        row(11, "ad.mpg", 20),
        row(11, "adok.mpg"),
        row(104, "x.avi"),
        row(104, "y.avi", 45),
        row(97, "LIVE"),
        row(99, "BLANK"),
        row(98, "COMING UP LIST"),
        row(10, "FILLER - Songs"),
        row(2, "LIVEshow.mpg"),
        row(2, "BLANKET.avi"),
        row(2, "live.mpg", 7),        // names compare with case
        row(1, ".hidden.avi", 8),
        row(2, "folder.avi", 9),
        row(97, "Studio", 3),         // keeps the path of the row before
    });
    // Missing files do not make the check fail; it still returns true.
    EXPECT_TRUE(::CheckPlaylist());
    EXPECT_EQ(report(), head() + line("", 5, 99) + line("C:\\V1\\c.avi", 30, 1)
                            + line("C:\\Ads\\ad.mpg", 20, 11) + line("C:\\E4\\y.avi", 45, 104)
                            + line("C:\\V2\\live.mpg", 7, 2) + line("C:\\V1\\.hidden.avi", 8, 1)
                            + line("C:\\V2\\folder.avi", 9, 2) + line("C:\\V2\\folder.avi", 3, 97)
                            + kRule + kWarning);
    // The two earlier checks found nothing missing, so the list holds one path, that of the third.
    EXPECT_EQ(opener.opened(1), QStringList{reportNative()});
}

TEST_F(CheckPlaylist, UnreadableListStopsTheStartAndNamesTheDataFolder)
{
    // The program name and the data folder in this text come from the store settings made in
    // SetUp. Its lines are parted by a bare \r.
    const QString expected = "Error when loading Playlist... \r"
                             "Possible reason is that the Current Playlist is made in an older "
                             "version of Keldra 3....\r"
                             "Please delete the PLAYLIST.REF file from C:\\Data folder and try again...";
    struct Case {
        const char *name;
        int16_t cat;
        QStringList extras;
    };
    // Each category has no folder to look in: 15, 89 and -1 belong to no range, 104 needs entry 4
    // where the last is 3, and 101 needs entry 1 of an empty list.
    const Case cases[] = {
        {"category 15", 15, {"", "C:\\E1"}},
        {"category 89", 89, {"", "C:\\E1"}},
        {"category -1", -1, {"", "C:\\E1"}},
        {"extra 4 of 3", 104, {"", "C:\\E1", "C:\\E2", "C:\\E3"}},
        {"extra without extras", 101, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        store().ExtraCategoryPaths = c.extras;
        // The bad row stands between two missing files, so the report shows where the check
        // stopped: gone.avi is in it, after.avi is not, and the closing rule and warning are
        // absent.
        playlist({row(1, "gone.avi"), row(c.cat, "z.avi"), row(1, "after.avi")});
        EXPECT_FALSE(::CheckPlaylist());
        EXPECT_EQ(messages.texts(), QStringList{expected});
        // What was found before the bad row stays in the report.
        EXPECT_EQ(report(), head() + line("C:\\V1\\gone.avi", 60, 1));
    }
    // Never opened on a failed check: the one opening is this check's.
    playlist({row(1, "gone.avi")});
    // The list of extra folders is still empty from the last case, which doesn't matter to a row
    // of category 1.
    EXPECT_TRUE(::CheckPlaylist());
    EXPECT_EQ(opener.opened(1), QStringList{reportNative()});
}
