#include "core/playlist_record.h"
#include "platform/value_rules.h"
#include "player/tests/media_fixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QProcess *startProgram(QObject *parent, const QString &root, const QString &messageLog)
{
    auto *program = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELVANE_AUTO_ANSWER", "1");
    env.insert("KELVANE_MESSAGE_LOG", messageLog);
    // A scheduled shutdown of the program under test writes here instead of powering off.
    env.insert("KELVANE_POWER_OFF_LOG", messageLog + ".power-off");
    program->setProcessEnvironment(env);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(KELVANE_BINARY, {"--root", root, "--product", "Keldra3"});
    return program;
}

QStringList readLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool waitFor(const std::function<bool()> &condition, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(50);
    return condition();
}

} // namespace

TEST(StartupProgram, RunsAsOneCopyAndEndsOnSignal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath("root");
    const QString dataFolder = root + "/drives/C/Keldra3";
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    QObject owner;

    QProcess *first = startProgram(&owner, root, dir.filePath("first.log"));
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(waitFor([&] {
        return QFileInfo(dataFolder + "/playlists/Ads").isDir() || first->state() != QProcess::Running;
    }));
    ASSERT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(QFileInfo(dataFolder + "/PlayLogs").isDir());
    // A fresh root has no drive.ini.
    EXPECT_TRUE(readLines(dir.filePath("first.log"))
                    .contains("Message!\tDefault drive Set to C:\\... Change it in Settings if needed..."))
        << readLines(dir.filePath("first.log")).join('\n').toStdString();

    QProcess *second = startProgram(&owner, root, dir.filePath("second.log"));
    ASSERT_TRUE(second->waitForStarted());
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second->exitCode(), 0);
    const QStringList secondLog = readLines(dir.filePath("second.log"));
    ASSERT_EQ(secondLog.size(), 1) << secondLog.join('\n').toStdString();
    EXPECT_TRUE(secondLog[0].endsWith("\tSoftware is Already running...")) << secondLog[0].toStdString();

    EXPECT_EQ(first->state(), QProcess::Running);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
}

// The program itself plays a saved list on a fresh root when the direct start is set, and its
// end on a signal closes the session's log.
TEST(StartupProgram, DirectStartPlaysTheSavedListHeadless)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath("root");
    const QString program = root + "/drives/C/Kelvane";
    const QString data = root + "/drives/C/Keldra3";
    const QString clips = root + "/drives/C/Clips";
    for (const QString &folder : {program, data, clips})
        ASSERT_TRUE(QDir().mkpath(folder));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(program + "/keldra.ini", "[General]\r\nVideoPath1=C:\\Clips\r\n");
    write(data + "/keldra.ini",
          "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n");
    QByteArray list;
    for (const char *name : {"ONE.AVI", "TWO.AVI", "THREE.AVI"}) {
        media_fixtures::Clip clip;
        clip.seconds = 1;
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(clips + "/" + name, media_fixtures::Media::Avi, clip,
                                              &error))
            << error.toStdString();
        PlaylistRecord row;
        row.File = QString::fromLatin1(name);
        row.CAT = 1;
        row.Duration = 1;
        list += row.encode().bytes();
    }
    write(data + "/PlayList.Ref", list);

    QObject owner;
    const QDate firstDay = QDate::currentDate();
    QProcess *kelvane = startProgram(&owner, root, dir.filePath("messages.log"));
    ASSERT_TRUE(kelvane->waitForStarted());
    const QString logs = data + "/PlayLogs";
    // Each line goes to the log of the day it was written, beside the text lists that the list's
    // save writes: a run across midnight spreads over two days' files, read in date order.
    auto dayLog = [&] {
        QString text;
        for (QDate day = firstDay; day <= QDate::currentDate(); day = day.addDays(1)) {
            QFile f(logs + "/" + platform::formatDDMMMYYYY(day) + ".txt");
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromLatin1(f.readAll());
        }
        return text;
    };
    // Three item lines, and the list is empty.
    EXPECT_TRUE(waitFor(
        [&] { return dayLog().count("MVL - ") == 3 && QFileInfo(data + "/PlayList.Ref").size() == 0; },
        90000))
        << dayLog().toStdString() << readLines(dir.filePath("messages.log")).join('\n').toStdString();
    kelvane->terminate();
    ASSERT_TRUE(kelvane->waitForFinished(30000));
    EXPECT_EQ(kelvane->exitCode(), 0);
    const QString log = dayLog();
    EXPECT_TRUE(log.startsWith(" \r\nSESSION PLAY LOG\r\n")) << log.toStdString();
    EXPECT_LT(log.indexOf("ONE.AVI"), log.indexOf("TWO.AVI"));
    EXPECT_LT(log.indexOf("TWO.AVI"), log.indexOf("THREE.AVI"));
    EXPECT_TRUE(log.contains("SESSION OVER AT ")) << log.toStdString();
}
