/*
 * Checks how stored Windows-style paths turn into native paths below a root folder, and how native
 * paths turn back. The mapping depends on which names exist on disk, so most tests first build a
 * small tree through TestRoot and then run a table of inputs against exact expected strings. The
 * root is state shared by the whole process: toNative takes no root argument, and initRoot changes
 * what root() returns afterwards. A test that expects paths below the root therefore creates its
 * TestRoot before the first call.
 */
#include "platform/paths.h"
#include "testing/test_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // The old state is taken in the initialiser list, before the body changes the variable. An
    // empty optional unsets the variable, while an optional holding an empty array still goes
    // through qputenv.
    EnvOverride(const char *name, std::optional<QByteArray> value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvOverride()
    {
        // qgetenv returns an empty array both for an unset variable and for one set to nothing, so
        // m_had decides whether the old value is put back or the variable removed.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // object, as a string literal does.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Builds the expected path from plain text, so the letter case under test is spelled out by the
// table: "C/data" becomes the root plus "/drives/C/data".
QString underRoot(const testing_support::TestRoot &r, const QString &rel)
{
    return r.path() + "/drives/" + rel;
}

} // namespace

TEST(PathsCaseMatching, EverySpellingReachesTheExistingEntry)
{
    testing_support::TestRoot r;
    r.makeDrive('D');
    r.writeFile("C:\\PlayList.Ref", "x");
    QDir().mkpath(r.native("C:\\Kelvane\\PlayLogs"));
    r.writeFile("D:\\Clips\\Movie.AVI", "x");

    // A single leading backslash starts at the top of C, while a bare name such as "playLogs"
    // starts in C/Kelvane.
    const struct {
        const char *stored;
        const char *native;
    } cases[] = {
        {"\\PlayList.Ref", "C/PlayList.Ref"},
        {"\\Playlist.ref", "C/PlayList.Ref"},
        {"C:\\playlist.ref", "C/PlayList.Ref"},
        {"c:\\PLAYLIST.REF", "C/PlayList.Ref"},
        {"C:\\Kelvane\\PlayLogs", "C/Kelvane/PlayLogs"},
        {"C:\\kelvane\\playLogs", "C/Kelvane/PlayLogs"},
        {"playLogs", "C/Kelvane/PlayLogs"},
        {"d:\\clips\\movie.avi", "D/Clips/Movie.AVI"},
    };
    for (const auto &c : cases) {
        const QString native = paths::toNative(c.stored);
        EXPECT_EQ(native, underRoot(r, c.native)) << c.stored;
        // The string check alone would accept a spelling on which only the table and the mapping
        // agree; this shows the result names a real entry.
        EXPECT_TRUE(QFileInfo::exists(native)) << c.stored;
    }
}

TEST(PathsCaseMatching, MissingComponentKeepsItsSpellingAndSoDoLaterOnes)
{
    testing_support::TestRoot r;
    QDir().mkpath(r.native("C:\\Kelvane\\PlayLogs"));

    // In the first row Kelvane and PlayLogs take their spelling from disk, while NewDay and
    // Log.txt do not exist yet and stay as typed.
    const struct {
        const char *stored;
        const char *native;
    } cases[] = {
        {"C:\\KELVANE\\playlogs\\NewDay\\Log.txt", "C/Kelvane/PlayLogs/NewDay/Log.txt"},
        // "kelvane" below a missing folder is not matched against the program folder.
        {"C:\\Other\\kelvane", "C/Other/kelvane"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paths::toNative(c.stored), underRoot(r, c.native)) << c.stored;

    // A caller makes the missing part as given; any spelling then reaches it.
    ASSERT_TRUE(QDir().mkpath(paths::toNative("C:\\Kelvane\\playlogs\\NewDay")));
    // The folder now exists as NewDay, so "newday" is matched to it; before the mkpath it would
    // have come back in lower case.
    EXPECT_EQ(paths::toNative("C:\\Kelvane\\PLAYLOGS\\newday"),
              underRoot(r, "C/Kelvane/PlayLogs/NewDay"));
}

TEST(PathsCaseMatching, ExactNameWinsOverOtherCaseAndSortedOrderBreaksTies)
{
    testing_support::TestRoot r;
    QDir().mkpath(r.native("C:\\data"));
    QDir().mkpath(r.native("C:\\DATA"));
    if (!QFileInfo(r.native("C:\\data")).isDir() || !QFileInfo(r.native("C:\\DATA")).isDir())
        GTEST_SKIP() << "file system ignores case";

    EXPECT_EQ(paths::toNative("C:\\data"), underRoot(r, "C/data"));
    EXPECT_EQ(paths::toNative("C:\\DATA"), underRoot(r, "C/DATA"));
    // Neither folder is spelled "Data", so the first in sorted order is taken: capital "A" sorts
    // before small "a", which gives DATA.
    EXPECT_EQ(paths::toNative("C:\\Data"), underRoot(r, "C/DATA"));
}

TEST(PathsForms, ResolveInsideTheRootOrPassThrough)
{
    testing_support::TestRoot r;
    r.makeDrive('D');
    QDir().mkpath(r.native("D:\\Clips"));
    const QString root = paths::root();

    // The drive folder is a ceiling for "..". A relative path starts in C/Kelvane, so the first
    // ".." of "..\..\..\x" reaches C and the other two have no effect, giving C/x. Both kinds of
    // slash separate names, and "D:rel\x" is taken from the top of D.
    const struct {
        const char *stored;
        QString native;
    } cases[] = {
        {"D:\\Clips\\a.avi", root + "/drives/D/Clips/a.avi"},
        {"\\PlayList.Ref", root + "/drives/C/PlayList.Ref"},
        {"foo\\bar.txt", root + "/drives/C/Kelvane/foo/bar.txt"},
        {"D:", root + "/drives/D"},
        {"D:\\", root + "/drives/D"},
        {"D:rel\\x", root + "/drives/D/rel/x"},
        {"D:\\Clips\\", root + "/drives/D/Clips"},
        {"C:/x\\y", root + "/drives/C/x/y"},
        {"C:\\a\\.\\b\\..\\c", root + "/drives/C/a/c"},
        {"C:\\..\\..\\etc\\passwd", root + "/drives/C/etc/passwd"},
        {"..\\..\\..\\x", root + "/drives/C/x"},
        {"\\\\server\\share\\x", root + "/drives/C/server/share/x"},
        {"E:\\a", root + "/drives/E/a"},
        {"/media/clips/a.avi", "/media/clips/a.avi"},
        {"/media//clips/./a.avi", "/media/clips/a.avi"},
        // A native path is taken as written, even under the root.
        {nullptr, root + "/drives/c/kelvane"},
        {"", QString()},
    };
    for (const auto &c : cases) {
        // A row without stored text feeds its own expected value in, which checks that the path
        // comes back unchanged, lower-case "c" and "kelvane" included.
        const QString stored = c.stored ? QString(c.stored) : c.native;
        EXPECT_EQ(paths::toNative(stored), c.native) << stored.toStdString();
    }
}

TEST(PathsDrives, ListsLetterFoldersWhateverTheirCase)
{
    testing_support::TestRoot r;
    const QString drives = r.path() + "/drives/";
    QDir().mkpath(drives + "D");
    QDir().mkpath(drives + "e");
    QDir().mkpath(drives + "ZZ");
    QFile f(drives + "F");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // C comes from the fixture. ZZ is left out for having two letters and F for being a plain
    // file, and the folder "e" is reported in upper case.
    EXPECT_EQ(paths::drives(), QStringList({"C:", "D:", "E:"}));

    const struct {
        char letter;
        bool exists;
    } cases[] = {{'C', true}, {'d', true}, {'E', true}, {'e', true}, {'F', false}, {'Q', false}};
    for (const auto &c : cases)
        EXPECT_EQ(paths::driveExists(QChar(c.letter)), c.exists) << c.letter;

    // Only a lower-case folder exists for E, so it is used.
    EXPECT_EQ(paths::driveFolder('E'), drives + "e");
    EXPECT_EQ(paths::toNative("E:\\x"), drives + "e/x");
    // With no folder for the letter in either case, the name falls back to upper case.
    EXPECT_EQ(paths::driveFolder('q'), drives + "Q");
}

TEST(PathsRoot, InitRootPrecedenceAndArgumentRemoval)
{
    testing_support::TestRoot restoreRoot;
    const QString home = QDir::homePath() + "/.local/share/kelvane";
    const QString cwd = QDir::currentPath();

    // The last "--root" wins over earlier ones, and any with a folder wins over the environment. A
    // relative folder is taken from the current directory, and the result is cleaned:
    // "/tmp/b/../c/" becomes "/tmp/c".
    const struct {
        QStringList args;
        std::optional<QByteArray> env;
        QString root;
        QStringList rest;
    } cases[] = {
        {{"kelvane", "--root", "/tmp/a", "-x"}, "/tmp/env", "/tmp/a", {"kelvane", "-x"}},
        {{"kelvane", "-x", "--root=/tmp/b/../c/"}, "/tmp/env", "/tmp/c", {"kelvane", "-x"}},
        {{"kelvane", "--root=/tmp/a", "--root", "/tmp/b"}, std::nullopt, "/tmp/b", {"kelvane"}},
        {{"kelvane", "--root", "rel"}, std::nullopt, cwd + "/rel", {"kelvane"}},
        {{"kelvane"}, "/tmp/env/", "/tmp/env", {"kelvane"}},
        // "--root" without a folder is dropped and the environment decides.
        {{"kelvane", "--root"}, "/tmp/env", "/tmp/env", {"kelvane"}},
        {{"kelvane", "--rooted"}, std::nullopt, home, {"kelvane", "--rooted"}},
        {{"kelvane"}, QByteArray(), home, {"kelvane"}},
    };
    for (const auto &c : cases) {
        // Scoped to one row, so the variable is restored before the next row sets its own value.
        EnvOverride env("KELVANE_ROOT", c.env);
        QStringList args = c.args;
        paths::initRoot(args);
        EXPECT_EQ(paths::root(), c.root) << c.args.join(' ').toStdString();
        // The option and its folder must be gone from the list, while "--rooted", which merely
        // starts alike, has to stay.
        EXPECT_EQ(args, c.rest) << c.args.join(' ').toStdString();
    }
}

TEST(PathsStored, NativeUnderADriveComesBackInWindowsForm)
{
    testing_support::TestRoot r;
    r.makeDrive('D');
    QDir().mkpath(r.path() + "/drives/e");

    // "E:\x\y" goes through the lower-case folder "e" and still comes back with a capital drive
    // letter.
    const char *roundTrips[] = {"D:\\Clips\\a.avi", "D:\\", "C:\\Kelvane", "E:\\x\\y"};
    for (const char *stored : roundTrips)
        EXPECT_EQ(paths::toStored(paths::toNative(stored)), stored) << stored;
    EXPECT_EQ(paths::toNative(paths::appPath()), r.native("C:\\Kelvane"));

    const QString drives = r.path() + "/drives";
    // Only a single-letter folder directly below "drives" counts as a drive, so "DD", "1" and
    // "drivesX" come back unchanged. Dot segments are resolved first: "D/x/../y" gives "D:\y".
    const struct {
        QString native;
        QString stored;
    } cases[] = {
        {drives + "/D/", "D:\\"},
        {drives + "/D/x/../y", "D:\\y"},
        {drives + "/DD/x", drives + "/DD/x"},
        {drives + "/1/x", drives + "/1/x"},
        {drives, drives},
        {r.path() + "/drivesX/D/x", r.path() + "/drivesX/D/x"},
        {"/media/a.avi", "/media/a.avi"},
        {"D:\\a", "D:\\a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paths::toStored(c.native), c.stored) << c.native.toStdString();
}

TEST(PathsJoin, OneBackslashBetweenFolderAndName)
{
    // Every backslash at the seam is dropped before one is put in, so a folder ending in two still
    // joins with one. Those inside the name, as in "b\c", stay.
    const struct {
        const char *folder;
        const char *name;
        const char *joined;
    } cases[] = {
        {"C:\\a", "b", "C:\\a\\b"},
        {"C:\\a\\", "\\b", "C:\\a\\b"},
        {"C:\\a\\\\", "b\\c", "C:\\a\\b\\c"},
        {"C:\\", "b", "C:\\b"},
        {"", "b", "\\b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paths::join(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}
