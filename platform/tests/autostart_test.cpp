/*
 * Checks how a command becomes the Exec line of a desktop entry, and how the entry file is made,
 * replaced and removed. The second test points XDG_CONFIG_HOME at a temporary folder, so the entry
 * lands there and not in the user's own configuration. It puts the variable back at its end.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Autostart, ExecLineQuotesAsTheDesktopEntryRulesAsk)
{
    // The literals add C++ escaping on top: the one backslash of a\b becomes two by quoting and
    // four by the entry file, so eight are typed here. A percent sign is doubled because a single
    // one starts a field code, and an empty argument needs quotes to exist at all.
    const struct {
        QStringList command;
        const char *line;
    } cases[] = {
        { { "/opt/kelvane/kelvane", "--root", "/srv/station" },
            "/opt/kelvane/kelvane --root /srv/station" },
        // A blank or a reserved character quotes the argument; \ " ` $ are escaped inside, and
        // the entry file escapes the backslash once more.
        { { "/opt/my app/kelvane", "--root", "/srv/a;b" },
            "\"/opt/my app/kelvane\" --root \"/srv/a;b\"" },
        { { "/x", "say \"hi\" $HOME `cmd`" }, "/x \"say \\\\\"hi\\\\\" \\\\$HOME \\\\`cmd\\\\`\"" },
        { { "/x", "a\\b" }, "/x \"a\\\\\\\\b\"" },
        { { "/x", "100%" }, "/x 100%%" },
        { { "/x", "" }, "/x \"\"" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::autostart::execLine(c.command), QString::fromUtf8(c.line)) << c.line;
}

TEST(Autostart, EntryIsMadeReplacedAndRemoved)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    EXPECT_FALSE(platform::autostart::exists("station"));
    EXPECT_EQ(platform::autostart::entryPath("station"), dir.path() + "/autostart/station.desktop");
    // The second round must replace the first entry, so the text read below holds only "/b c".
    for (const char *root : { "/a", "/b c" }) {
        const auto result = platform::autostart::set("station", { "/bin/station", "--root", root });
        EXPECT_EQ(result.openError, 0);
        EXPECT_EQ(result.setError, 0);
    }
    QFile entry(platform::autostart::entryPath("station"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(),
        "[Desktop Entry]\nType=Application\nName=station\nExec=/bin/station --root \"/b c\"\n");
    // Hidden files are listed too, so that a temporary left under a dotted name would show.
    EXPECT_EQ(QDir(dir.path() + "/autostart").entryList(QDir::Files | QDir::Hidden),
        QStringList { "station.desktop" });
    platform::autostart::remove("station");
    EXPECT_FALSE(platform::autostart::exists("station"));
    platform::autostart::remove("station");

    // A file where the folder belongs: the folder cannot be made.
    QFile::remove(dir.path() + "/autostart");
    QDir(dir.path() + "/autostart").removeRecursively();
    QFile blocker(dir.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NE(platform::autostart::set("station", { "/bin/station" }).openError, 0);
    qputenv("XDG_CONFIG_HOME", old);
    // A null value means the variable was not set before; qputenv() alone would leave it set but
    // empty.
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
