#include "core/day_schedule_record.h"
#include "core/playlist_record.h"
#include "platform/value_rules.h"
#include "player/tests/media_fixtures.h"
#include "testing/wait_for.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

// clock: the moment the program's clock starts at (the system clock when invalid).
QProcess *startProgram(
    QObject *parent, const QString &root, const QString &messageLog, const QDateTime &clock = {})
{
    auto *program = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELVANE_AUTO_ANSWER", "1");
    env.insert("KELVANE_MESSAGE_LOG", messageLog);
    // A scheduled shutdown of the program under test writes here instead of powering off.
    env.insert("KELVANE_POWER_OFF_LOG", messageLog + ".power-off");
    if (clock.isValid())
        env.insert("KELVANE_CLOCK", clock.toString(Qt::ISODate));
    program->setProcessEnvironment(env);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test run under nohup would hand its ignored hang-up on to the program.
    program->setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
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

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A fresh root with the program's category file and a data folder set for the direct start.
struct Station {
    Station(const QTemporaryDir &dir, int timeBased)
        : root(dir.filePath("root"))
        , program(root + "/drives/C/Kelvane")
        , data(root + "/drives/C/Keldra3")
        , clips(root + "/drives/C/Clips")
    {
        for (const QString &folder : {program, data, clips})
            QDir().mkpath(folder);
        write(program + "/keldra.ini", "[General]\r\nVideoPath1=C:\\Clips\r\n");
        write(data + "/keldra.ini",
              "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout="
                  + QByteArray::number(timeBased) + "\r\n");
    }
    QString root, program, data, clips;
};

struct ClipRow {
    const char *name;
    double seconds;  // of the clip made
    int16_t duration; // the row's Duration
};

// Makes each clip in the clips folder and appends its row, category 1, to list.
testing::AssertionResult addClips(
    const QString &clips, std::initializer_list<ClipRow> rows, QByteArray &list)
{
    for (const ClipRow &r : rows) {
        media_fixtures::Clip clip;
        clip.seconds = r.seconds;
        QString error;
        if (!media_fixtures::makeMedia(clips + "/" + r.name, media_fixtures::Media::Avi, clip,
                &error))
            return testing::AssertionFailure() << error.toStdString();
        PlaylistRecord row;
        row.File = QString::fromLatin1(r.name);
        row.CAT = 1;
        row.Duration = r.duration;
        list += row.encode().bytes();
    }
    return testing::AssertionSuccess();
}

using testing_support::waitFor;

constexpr int WaitMs = 30000;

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
    ASSERT_TRUE(waitFor(
        [&] {
            return QFileInfo(dataFolder + "/playlists/Ads").isDir()
                || first->state() != QProcess::Running;
        },
        WaitMs));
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
// end on a signal during air, a hang-up as well as a terminate, closes the session's log.
TEST(StartupProgram, DirectStartPlaysTheSavedListHeadlessAndASignalEndsItCleanly)
{
    const struct {
        const char *name;
        int signal;
    } cases[] = {
        { "SIGTERM", SIGTERM },
        { "SIGHUP", SIGHUP },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const Station station(dir, 0);
        const QString &root = station.root;
        const QString &data = station.data;
        const QString &clips = station.clips;
        QByteArray list;
        ASSERT_TRUE(addClips(
            clips, {{"ONE.AVI", 1, 1}, {"TWO.AVI", 1, 1}, {"THREE.AVI", 20, 20}}, list));
        write(data + "/PlayList.Ref", list);

        QObject owner;
        const QDate firstDay = QDate::currentDate();
        QProcess *kelvane = startProgram(&owner, root, dir.filePath("messages.log"));
        ASSERT_TRUE(kelvane->waitForStarted());
        const QString logs = data + "/PlayLogs";
        // Each line goes to the log of the day it was written, beside the text lists that the
        // list's save writes: a run across midnight spreads over two days' files, read in date
        // order.
        auto dayLog = [&] {
            QString text;
            for (QDate day = firstDay; day <= QDate::currentDate(); day = day.addDays(1)) {
                QFile f(logs + "/" + platform::formatDDMMMYYYY(day) + ".txt");
                if (f.open(QIODevice::ReadOnly))
                    text += QString::fromLatin1(f.readAll());
            }
            return text;
        };
        // Three item lines, and the last item on air.
        EXPECT_TRUE(waitFor(
            [&] {
                return dayLog().count("MVL - ") == 3
                    && QFileInfo(data + "/PlayList.Ref").size() == PlaylistRecord::SlotLength;
            },
            90000))
            << dayLog().toStdString()
            << readLines(dir.filePath("messages.log")).join('\n').toStdString();
        ASSERT_EQ(kelvane->state(), QProcess::Running);
        ::kill(pid_t(kelvane->processId()), c.signal);
        ASSERT_TRUE(kelvane->waitForFinished(30000));
        EXPECT_EQ(kelvane->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kelvane->exitCode(), 0);
        const QString log = dayLog();
        EXPECT_TRUE(log.startsWith(" \r\nSESSION PLAY LOG\r\n")) << log.toStdString();
        EXPECT_LT(log.indexOf("ONE.AVI"), log.indexOf("TWO.AVI"));
        EXPECT_LT(log.indexOf("TWO.AVI"), log.indexOf("THREE.AVI"));
        EXPECT_TRUE(log.contains("SESSION OVER AT ")) << log.toStdString();
        EXPECT_TRUE(log.endsWith("  \r\n")) << log.toStdString();
    }
}

// A session killed in the middle of an item, as a crash or a power cut leaves it: the restart's
// direct start resumes that item at its resume point, not from its top.
TEST(StartupProgram, ARestartAfterAKillResumesTheItemOnAir)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Station station(dir, 0);
    QByteArray list;
    ASSERT_TRUE(addClips(station.clips, { { "ONE.AVI", 40, 40 }, { "TWO.AVI", 1, 1 } }, list));
    // The mark-outs the working window gives its rows: the resume point applies below them.
    QList<PlaylistRecord> rows;
    for (qsizetype at = 0; at < list.size(); at += PlaylistRecord::SlotLength) {
        platform::RecordBuffer slot(PlaylistRecord::SlotLength);
        slot.bytes() = list.mid(at, PlaylistRecord::SlotLength);
        rows << PlaylistRecord::decode(slot);
        rows.back().To = rows.back().Duration + 1;
    }
    list.clear();
    for (const PlaylistRecord &row : rows)
        list += row.encode().bytes();
    write(station.data + "/PlayList.Ref", list);
    const QString pointFile = station.data + "/point.txt";
    const auto point = [&] {
        QFile f(pointFile);
        return f.open(QIODevice::ReadOnly)
            ? platform::leadingNumber(QString::fromLatin1(f.readAll()))
            : -1.0;
    };

    QObject owner;
    QProcess *first = startProgram(&owner, station.root, dir.filePath("messages.log"));
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(waitFor([&] { return point() >= 6; }, 90000))
        << readLines(dir.filePath("messages.log")).join('\n').toStdString();
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(30000));
    const double killedAt = point();
    ASSERT_GE(killedAt, 6);

    QProcess *second = startProgram(&owner, station.root, dir.filePath("messages2.log"));
    ASSERT_TRUE(second->waitForStarted());
    // The restarted item's first positions: from its top they would be a second or two.
    ASSERT_TRUE(waitFor(
        [&] {
            const double p = point();
            return p >= 0 && p != killedAt;
        },
        90000))
        << readLines(dir.filePath("messages2.log")).join('\n').toStdString();
    EXPECT_GE(point(), killedAt);
    second->terminate();
    ASSERT_TRUE(second->waitForFinished(30000));
}

// Time-based playout headless: today's file names a list in the slot that holds the program's
// time; the start cuts the rows those seconds cover and plays the rest.
TEST(StartupProgram, DirectStartInTimeBasedPlayoutCutsIntoTheRunningSlot)
{
    // Two minutes into a slot, far from its end and from midnight: the start cannot cross them.
    const QDateTime start(QDate(2026, 3, 4), QTime(10, 2, 0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Station station(dir, 1);
    const QString &root = station.root;
    const QString &data = station.data;
    const QString &clips = station.clips;
    ASSERT_TRUE(QDir().mkpath(data + "/playlists/movies"));

    const QDate today = start.date();
    const int now = start.time().msecsSinceStartOfDay() / 1000;
    const int slot = now / 300;
    // GONE covers the seconds of the slot already gone, less one: the start lands in ONE.
    const int gone = std::max(1, now - slot * 300 - 1);
    QByteArray list;
    ASSERT_TRUE(addClips(clips,
        {{"GONE.AVI", 1, int16_t(gone)}, {"ONE.AVI", 20, 20}, {"TWO.AVI", 1, 1}, {"THREE.AVI", 1, 1}},
        list));
    write(data + "/playlists/movies/Film.ref", list);
    QByteArray schedule;
    for (int k = 0; k < 289; ++k) {
        DayScheduleRecord r;
        r.SlotTime = QTime(0, 0).addSecs(std::min(k, 287) * 300).toString("HH:mm:ss");
        if (k == slot) {
            r.MovieTrack = "Film.ref";
            r.MovDur = 900;
        }
        // An empty slot a little later: its switch writes the switch log's line.
        if (k == slot + 1)
            r.SlotTime = QTime(0, 0).addSecs(now + 40).toString("HH:mm:ss");
        schedule += r.encode().bytes();
    }
    write(data + "/playlists/MV-" + today.toString("dd-MM-yyyy") + ".ref", schedule);

    QObject owner;
    QProcess *kelvane = startProgram(&owner, root, dir.filePath("messages.log"), start);
    ASSERT_TRUE(kelvane->waitForStarted());
    auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    const QString playLog = data + "/PlayLogs/" + platform::formatDDMMMYYYY(today) + ".txt";
    const QString switchLog = data + "/PlayLogs/" + platform::formatDDMMMYYYY(today) + ".lvr";
    EXPECT_TRUE(waitFor([&] { return read(playLog).contains("THREE.AVI"); }, 120000))
        << read(playLog).toStdString() << readLines(dir.filePath("messages.log")).join('\n').toStdString();
    EXPECT_TRUE(waitFor([&] { return read(switchLog).contains("LV - "); }, 60000))
        << read(switchLog).toStdString();
    kelvane->terminate();
    ASSERT_TRUE(kelvane->waitForFinished(30000));
    const QString log = read(playLog);
    EXPECT_FALSE(log.contains("GONE.AVI")) << log.toStdString();
    EXPECT_LT(log.indexOf("ONE.AVI"), log.indexOf("TWO.AVI"));
    EXPECT_LT(log.indexOf("TWO.AVI"), log.indexOf("THREE.AVI"));
}
