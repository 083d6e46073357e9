/*
 * Checks that programs are started with their arguments untouched, and that a program which cannot
 * be found is reported. A small recording script stands in for the real program and for the
 * desktop opener, and the tests read back what it received.
 */
#include "platform/launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A program that writes each argument it receives on a line of out.txt.
QString makeRecorder(const QTemporaryDir &dir)
{
    // The script writes out.tmp and renames it when complete, so a reader that waits for out.txt
    // cannot see half the lines. It has to be closed before it is started, as Linux can refuse to
    // run a file still open for writing.
    const QString path = dir.filePath("recorder");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/out.tmp\"\n"
            "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/out.txt\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// After ten seconds without output the list is empty and the caller's comparison fails. Empty
// lines are dropped, so an empty argument could not be seen this way.
QStringList waitForOutput(const QTemporaryDir &dir)
{
    const QString out = dir.filePath("out.txt");
    (void)QTest::qWaitFor([&] { return QFile::exists(out); }, 10000);
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(Launcher, PassesArgumentsVerbatimWithoutAShell)
{
    QTemporaryDir dir;
    const QString recorder = makeRecorder(dir);
    // A shell would split, run, expand or unquote these, and its touch commands would leave the
    // files looked for below.
    const QStringList args = {"a b", "$(touch pwned)", "; touch pwned2", "*", "'q'"};
    QString error;
    qint64 pid = 0;
    ASSERT_TRUE(launcher::start(recorder, args, &pid, &error, dir.path())) << error.toStdString();
    EXPECT_GT(pid, 0);
    EXPECT_EQ(waitForOutput(dir), args);
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned2")));
}

TEST(Launcher, MissingProgramIsAClearError)
{
    QString error;
    EXPECT_FALSE(launcher::start("/nonexistent/Pelmora", {}, nullptr, &error));
    EXPECT_TRUE(error.contains("/nonexistent/Pelmora"));
    EXPECT_FALSE(launcher::start("no-such-program-here", {}, nullptr, &error));
}

TEST(Launcher, OpensWithTheDesktopOpener)
{
    QTemporaryDir dir;
    const QString before = launcher::desktopOpener();
    EXPECT_EQ(before, "xdg-open");
    launcher::setDesktopOpener(makeRecorder(dir));
    EXPECT_TRUE(launcher::openWithDesktop("/tmp/Missing file.txt"));
    // The opener is shared by the whole process, so it is put back as soon as the script has been
    // started.
    launcher::setDesktopOpener(before);
    EXPECT_EQ(waitForOutput(dir), QStringList{"/tmp/Missing file.txt"});
}
