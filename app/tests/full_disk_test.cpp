// The program on a data folder that fills up during air (a small filesystem of its own, filled by
// another file that takes every block the program frees, until the test gives the room back),
// that turns read-only and back, whose disk is slow, and ended by a signal at an item change.
#include "core/held_journal.h"
#include "core/day_schedule_record.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "platform/value_rules.h"
#include "player/tests/media_fixtures.h"
#include "testing/wait_for.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int kItems = 16;
constexpr int kSeconds = 2;

QString itemName(int i)
{
    return QStringLiteral("ITEM%1.AVI").arg(i, 2, 10, QLatin1Char('0'));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file names of a running list's rows; false when the bytes are no whole list.
bool listNames(const QByteArray &bytes, QStringList &names)
{
    names.clear();
    if (bytes.size() % PlaylistRecord::SlotLength != 0)
        return false;
    for (qsizetype at = 0; at < bytes.size(); at += PlaylistRecord::SlotLength) {
        platform::RecordBuffer slot(PlaylistRecord::SlotLength);
        slot.bytes() = bytes.mid(at, PlaylistRecord::SlotLength);
        names << PlaylistRecord::decode(slot).File.trimmed();
    }
    return true;
}

// A filesystem of 24 MB of its own at folder, unmounted again at the end.
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=24m") != 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        stopFilling();
        if (m_error.isEmpty())
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // Empty when mounted.
    QString error() const { return m_error; }
    // The filesystem refuses every write, or takes them again; empty when done, else why not.
    QString setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        // Busy while a file is open for writing there: the program holds none for long.
        QDeadlineTimer deadline(10000);
        while (::mount("tmpfs", m_folder.constData(), "tmpfs", flags, "size=24m") != 0) {
            if (errno != EBUSY || deadline.hasExpired())
                return QString::fromLocal8Bit(std::strerror(errno));
            QThread::msleep(1);
        }
        return {};
    }

    // Another file takes all the room, and every block the program frees afterwards.
    void fill()
    {
        m_filling = true;
        m_full = false;
        m_filler = std::thread([this] {
            const QByteArray path = m_folder + "/filler.bin";
            const int fd
                = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (fd < 0)
                return;
            const QByteArray chunk(64 * 1024, 'f');
            while (m_filling) {
                size_t size = size_t(chunk.size());
                while (m_filling && size >= 512) {
                    if (::write(fd, chunk.constData(), size) < 0)
                        size /= 2;
                }
                m_full = true;
                QThread::msleep(5);
            }
            ::close(fd);
            ::unlink(path.constData());
        });
        while (!m_full)
            QThread::msleep(5);
    }
    // The room comes back.
    void stopFilling()
    {
        m_filling = false;
        if (m_filler.joinable())
            m_filler.join();
    }

private:
    QByteArray m_folder;
    QString m_error;
    std::thread m_filler;
    std::atomic<bool> m_filling = false;
    std::atomic<bool> m_full = false;
};

class FullDataDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath("root");
        data = root + "/drives/C/Keldra3";
        clips = root + "/drives/C/Clips";
        if (smallDisk) {
            disk = std::make_unique<SmallDisk>(data);
            if (!disk->error().isEmpty()) {
                GTEST_SKIP() << "no small filesystem can be mounted here ("
                             << disk->error().toStdString()
                             << "); the full disk's logic is tested through its stand-in";
            }
        }
        QDir().mkpath(data);
        QDir().mkpath(root + "/drives/C/Kelvane");
        QDir().mkpath(clips);
        write(root + "/drives/C/Kelvane/keldra.ini", "[General]\r\nVideoPath1=C:\\Clips\r\n");
        write(data + "/keldra.ini",
            "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n");
        // One clip of each length, copied under each item's name.
        QString error;
        for (size_t k = 0; k < seconds.size(); ++k) {
            media_fixtures::Clip clip;
            clip.seconds = seconds[k];
            ASSERT_TRUE(media_fixtures::makeMedia(
                clips + "/" + itemName(int(k)), media_fixtures::Media::Avi, clip, &error))
                << error.toStdString();
        }
        for (int i = 0; i < items; ++i) {
            if (i >= int(seconds.size())) {
                ASSERT_TRUE(QFile::copy(
                    clips + "/" + itemName(i % int(seconds.size())), clips + "/" + itemName(i)));
            }
            names << itemName(i);
        }
        writeList();
    }

    // The whole list again, as the station began with it.
    void writeList()
    {
        QByteArray list;
        for (int i = 0; i < items; ++i) {
            PlaylistRecord row;
            row.File = itemName(i);
            row.CAT = 1;
            row.Duration = int16_t(std::ceil(seconds[size_t(i) % seconds.size()]));
            list += row.encode().bytes();
        }
        write(data + "/PlayList.Ref", list);
    }

    void TearDown() override
    {
        for (QProcess *program : { first, second }) {
            if (program && program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(10000);
            }
        }
        disk.reset();
        // What a run that ended while full kept in memory for this station's next start.
        const QString kept = held_journal::basePath(root);
        QFile::remove(kept + ".lines");
        QFile::remove(kept + ".list");
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QProcess *start(const QString &clock = {})
    {
        auto *program = new QProcess(&owner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!clock.isEmpty())
            env.insert("KELVANE_CLOCK", clock);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KELVANE_AUTO_ANSWER", "1");
        env.insert("KELVANE_NO_SOUND", "1");
        env.insert("KELVANE_MESSAGE_LOG", dir.filePath("messages.log"));
        for (auto it = extraEnvironment.begin(); it != extraEnvironment.end(); ++it)
            env.insert(it.key(), it.value());
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A test run under nohup would hand its ignored hang-up on to the program.
        program->setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
        program->start(KELVANE_BINARY, { "--root", root, "--product", "Keldra3" });
        EXPECT_TRUE(program->waitForStarted());
        return program;
    }

    // The running list's rows on disk; a list that is no whole list, or no rest of the list
    // the station began with, fails the test.
    QStringList rowsOnDisk()
    {
        QStringList rows;
        const QByteArray bytes = readAll(data + "/PlayList.Ref");
        EXPECT_TRUE(listNames(bytes, rows)) << "a list of " << bytes.size() << " bytes";
        EXPECT_EQ(rows, names.mid(names.size() - rows.size())) << rows.join(' ').toStdString();
        return rows;
    }

    // Waits, checking the list on disk all the while, until it holds at most rows rows.
    bool waitForRowsLeft(int rows, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (rowsOnDisk().size() <= rows)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // The play-log folder, in whichever case it was made.
    QString logsFolder() const
    {
        const QStringList found = QDir(data).entryList({ "playlogs" }, QDir::Dirs);
        return data + "/" + (found.isEmpty() ? QStringLiteral("PlayLogs") : found.first());
    }
    QByteArray logsFile(const QString &name) const { return readAll(logsFolder() + "/" + name); }

    QString playLog() const
    {
        QString text;
        for (const QFileInfo &day :
            QDir(logsFolder()).entryInfoList({ "*.txt" }, QDir::Files)) {
            if (day.fileName().compare("DEBUG.txt", Qt::CaseInsensitive) != 0)
                text += QString::fromLatin1(readAll(day.filePath()));
        }
        return text;
    }

    // The items the play log names, in order.
    QStringList itemsLogged() const
    {
        QStringList items;
        static const QRegularExpression line(
            "^MVL - .*  -  (ITEM\\d\\d\\.AVI) - ", QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(playLog()); it.hasNext();)
            items << it.next().captured(1);
        return items;
    }

    QStringList messages() const
    {
        return QString::fromUtf8(readAll(dir.filePath("messages.log")))
            .split('\n', Qt::SkipEmptyParts);
    }
    // What the operator was told of the disk.
    QStringList toldOfTheDisk() const { return messages().filter("No space left on device"); }

    int items = kItems;
    std::vector<double> seconds { kSeconds }; // the items' lengths, in turn
    bool smallDisk = true;
    QMap<QString, QString> extraEnvironment;
    QTemporaryDir dir;
    QString root, data, clips;
    QStringList names;
    std::unique_ptr<SmallDisk> disk;
    QObject owner;
    QProcess *first = nullptr;
    QProcess *second = nullptr;
};

TEST_F(FullDataDisk, AirGoesOnAndTheLogsAndTheListContinueWhenRoomReturns)
{
    first = start();
    ASSERT_TRUE(waitForRowsLeft(kItems - 3, 60000)) << messages().join('\n').toStdString();

    const qsizetype toldAtStart = messages().size();
    disk->fill();
    const int whenFull = int(rowsOnDisk().size());
    // The next items start at their changes, and the list on disk keeps up with them.
    EXPECT_TRUE(waitForRowsLeft(whenFull - 3, 30000)) << messages().join('\n').toStdString();
    const QStringList told = messages().mid(toldAtStart);
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains("(No space left on device)")) << told[0].toStdString();

    disk->stopFilling();
    EXPECT_TRUE(waitForRowsLeft(0, 60000)) << messages().join('\n').toStdString();
    // Every item once, in order, those started while the disk was full among them.
    EXPECT_TRUE(testing_support::waitFor([&] { return itemsLogged().size() == kItems; }, 20000))
        << playLog().toStdString();
    EXPECT_EQ(itemsLogged(), names) << playLog().toStdString();
    // The trace lines the full disk held went in too.
    EXPECT_TRUE(readAll(data + "/PlayLogs/DEBUG.txt").contains("No space left on device"))
        << readAll(data + "/PlayLogs/DEBUG.txt").constData();
    EXPECT_EQ(messages().size(), toldAtStart + 1) << messages().join('\n').toStdString();

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
    // No line is left in part.
    for (const QString &line : playLog().split("\r\n"))
        EXPECT_FALSE(line.startsWith("MVL") && !line.contains(" - " + QString(30, ' ')))
            << line.toStdString();
    EXPECT_TRUE(playLog().contains("SESSION OVER AT ")) << playLog().toStdString();
}

TEST_F(FullDataDisk, ARestartWhileItIsFullReplaysAtMostTheItemOnAir)
{
    first = start();
    ASSERT_TRUE(waitForRowsLeft(kItems - 3, 60000)) << messages().join('\n').toStdString();
    disk->fill();
    const int whenFull = int(rowsOnDisk().size());
    ASSERT_TRUE(waitForRowsLeft(whenFull - 3, 30000)) << messages().join('\n').toStdString();

    // The program dies while the disk is full; the room comes back before the next start.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    const QStringList left = rowsOnDisk();
    ASSERT_FALSE(left.isEmpty());
    disk->stopFilling();
    const QStringList before = itemsLogged();

    second = start();
    EXPECT_TRUE(waitForRowsLeft(0, 90000)) << messages().join('\n').toStdString();
    EXPECT_TRUE(testing_support::waitFor(
        [&] { return itemsLogged().size() >= before.size() + left.size(); }, 20000))
        << playLog().toStdString();
    // The second run begins at the item on air when the first died, and plays the rest once.
    EXPECT_EQ(itemsLogged().mid(before.size()), left) << playLog().toStdString();
    // Nothing the first run started before that item plays again.
    for (const QString &name : names.mid(0, names.size() - left.size()))
        EXPECT_LE(itemsLogged().count(name), 1) << name.toStdString();
}

// The disk already full when the direct start comes, so no file can be made beside the list: the
// list on disk still keeps up with air, and a kill loses neither the items aired nor their lines
// in the play log. The next start replays at most the item on air and the one made ready next.
TEST_F(FullDataDisk, AKillOnADiskFullFromTheStartReplaysAtMostTheItemOnAir)
{
    disk->fill();
    first = start();
    ASSERT_TRUE(waitForRowsLeft(kItems - 5, 60000)) << messages().join('\n').toStdString();
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    const QStringList left = rowsOnDisk();
    ASSERT_FALSE(left.isEmpty());
    disk->stopFilling();

    second = start();
    EXPECT_TRUE(waitForRowsLeft(0, 90000)) << messages().join('\n').toStdString();
    const QStringList aired = names.mid(0, names.size() - left.size());
    EXPECT_TRUE(testing_support::waitFor(
        [&] { return itemsLogged().size() >= aired.size() + left.size(); }, 20000))
        << playLog().toStdString();
    const QStringList logged = itemsLogged();
    // The first run's lines, kept through the kill, come first: each item it aired once.
    EXPECT_EQ(logged.mid(0, aired.size()), aired) << playLog().toStdString();
    for (const QString &name : aired)
        EXPECT_EQ(logged.count(name), 1) << name.toStdString() << playLog().toStdString();
    // Then the rest once each; only the item on air at the kill, and the one after it, twice.
    for (const QString &name : left) {
        const int times = int(logged.count(name));
        EXPECT_TRUE(times == 1 || (times == 2 && left.indexOf(name) < 2))
            << name.toStdString() << " " << times << " times\n" << playLog().toStdString();
    }
    EXPECT_EQ(logged.mid(logged.size() - left.size()), left) << playLog().toStdString();
}

// The same station on a data folder that turns read-only during air and back.
class ReadOnlyDataDisk : public FullDataDisk {
protected:
    ReadOnlyDataDisk() { items = 32; }

    // The times the play log gives its items.
    QList<QDateTime> itemTimes() const
    {
        QList<QDateTime> times;
        static const QRegularExpression line(
            "^MVL - (\\S+ \\S+)  -  ITEM", QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(playLog()); it.hasNext();)
            times << QDateTime::fromString(it.next().captured(1), "dd/MM/yyyy HH:mm:ss");
        return times;
    }
};

TEST_F(ReadOnlyDataDisk, AirGoesOnAndTheLogsContinueWhenItTakesWritesAgain)
{
    first = start();
    ASSERT_TRUE(waitForRowsLeft(items - 3, 60000)) << messages().join('\n').toStdString();
    const qsizetype toldAtStart = messages().size();
    const QString refused = disk->setReadOnly(true);
    if (!refused.isEmpty())
        GTEST_SKIP() << "the filesystem cannot be made read-only here (" << refused.toStdString()
                     << ")";
    const QDateTime from = QDateTime::currentDateTime();
    QThread::sleep(45);
    const QDateTime to = QDateTime::currentDateTime();
    ASSERT_EQ(disk->setReadOnly(false), QString());

    // The list on disk catches up, and the play log holds every item once, in order.
    EXPECT_TRUE(waitForRowsLeft(0, 90000)) << messages().join('\n').toStdString();
    EXPECT_TRUE(testing_support::waitFor([&] { return itemsLogged().size() == items; }, 20000))
        << playLog().toStdString();
    EXPECT_EQ(itemsLogged(), names) << playLog().toStdString();
    // Items started all through the read-only time: one at least every 2 s item and its change.
    int startedMeanwhile = 0;
    for (const QDateTime &when : itemTimes())
        startedMeanwhile += when >= from.addSecs(1) && when < to.addSecs(-1);
    EXPECT_GE(startedMeanwhile, 18) << playLog().toStdString();
    // The operator is told once, with the real cause.
    const QStringList told = messages().mid(toldAtStart);
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains("(Read-only file system)")) << told[0].toStdString();

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(playLog().contains("SESSION OVER AT ")) << playLog().toStdString();
}

// A station whose play-log folder is not there yet, on a data folder read-only from before the
// start: every line waits, and goes in with the folder once the folder takes writes; the
// operator hears of the disk once, with its reason, and of nothing that is not so.
TEST_F(ReadOnlyDataDisk, WithoutAPlayLogFolderFromTheStartEveryItemIsLoggedOnceItTakesWrites)
{
    items = 12;
    writeList();
    names = names.mid(0, items);
    ASSERT_FALSE(QFileInfo::exists(data + "/PlayLogs"));
    write(data + "/keldra.ini",
        "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n"
        "DecklinkVol=abc\r\n");
    const QString refused = disk->setReadOnly(true);
    if (!refused.isEmpty())
        GTEST_SKIP() << "the filesystem cannot be made read-only here (" << refused.toStdString()
                     << ")";
    first = start();
    QThread::sleep(12);
    EXPECT_EQ(rowsOnDisk().size(), items);
    ASSERT_EQ(disk->setReadOnly(false), QString());

    EXPECT_TRUE(waitForRowsLeft(0, 90000)) << messages().join('\n').toStdString();
    EXPECT_TRUE(testing_support::waitFor([&] { return itemsLogged().size() == items; }, 20000))
        << playLog().toStdString();
    EXPECT_EQ(itemsLogged(), names) << playLog().toStdString();
    // The damaged setting's trace line of the first start is there too.
    EXPECT_TRUE(logsFile("DEBUG.txt").contains("Settings: DecklinkVol=abc is no number"))
        << logsFile("DEBUG.txt").constData();
    // Of the disk: its reason, once, and no file called missing for it.
    const QStringList all = messages();
    const QStringList told = all.filter(QRegularExpression("could not|Read-only|No such file|"
                                                           "missing|Loading More Categories"));
    ASSERT_EQ(told.size(), 1) << all.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains("(Read-only file system)")) << told[0].toStdString();
    // One play-log folder.
    EXPECT_EQ(QDir(data).entryList({ "playlogs" }, QDir::Dirs).size(), 1);

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
}

// The moments the play log gains its item lines, in milliseconds of clock.
class LineWatch {
public:
    explicit LineWatch(std::function<int()> count)
        : m_count(std::move(count))
    {
        m_clock.start();
    }
    // Polls until lines item lines are there or ms have passed; false then.
    bool waitForLines(int lines, int ms)
    {
        while (int(m_times.size()) < lines) {
            if (m_clock.elapsed() > ms)
                return false;
            const int n = m_count();
            while (int(m_times.size()) < n)
                m_times.push_back(m_clock.elapsed());
            QThread::usleep(500);
        }
        return true;
    }
    const std::vector<qint64> &times() const { return m_times; }
    qint64 now() const { return m_clock.elapsed(); }

private:
    std::function<int()> m_count;
    QElapsedTimer m_clock;
    std::vector<qint64> m_times;
};

// A station on an ordinary folder, with short items, for the item changes' timing.
class ItemChanges : public FullDataDisk {
protected:
    ItemChanges() { smallDisk = false; }

    int linesLogged() const { return int(playLog().count("MVL - ")); }
    // The list, the logs and the resume point as before the station's first start.
    void freshStart()
    {
        writeList();
        for (const QFileInfo &f : QDir(data + "/PlayLogs").entryInfoList(QDir::Files))
            QFile::remove(f.filePath());
        QFile::remove(data + "/point.txt");
        QFile::remove(dir.filePath("messages.log"));
    }
};

class SignalAtAChange : public ItemChanges {
protected:
    SignalAtAChange()
    {
        items = 8;
        seconds = { 0.8 };
    }
};

class SlowDataDisk : public ItemChanges {
protected:
    SlowDataDisk()
    {
        items = 12;
        seconds = { 1, 2 };
    }
};

TEST_F(SignalAtAChange, TakesNoRowOffAndTheNextStartReplaysAtMostTheItemOnAir)
{
    const struct {
        const char *name;
        int signal;
    } kinds[] = { { "SIGTERM", SIGTERM }, { "SIGHUP", SIGHUP } };
    constexpr int kTries = 20;
    for (const auto &sig : kinds) {
        for (int i = 0; i < kTries; ++i) {
            // From 30 ms before the change to 30 ms after it.
            const int offset = -30 + 60 * i / (kTries - 1);
            SCOPED_TRACE(
                QStringLiteral("%1 %2 ms from the change").arg(sig.name).arg(offset).toStdString());
            freshStart();
            first = start();
            LineWatch watch([this] { return linesLogged(); });
            ASSERT_TRUE(watch.waitForLines(3, 60000)) << messages().join('\n').toStdString();
            // The next change as the last two gave it.
            const qint64 period = watch.times()[2] - watch.times()[1];
            const qint64 at = watch.times()[2] + period + offset;
            while (watch.now() < at)
                QThread::usleep(200);
            ::kill(pid_t(first->processId()), sig.signal);
            ASSERT_TRUE(first->waitForFinished(30000));
            EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(first->exitCode(), 0);

            const QStringList logged = itemsLogged();
            EXPECT_EQ(logged, names.mid(0, logged.size())) << playLog().toStdString();
            // The list keeps the item on air, or begins after it when it had ended; no row
            // beyond was taken off.
            const QStringList rows = rowsOnDisk();
            const int off = items - int(rows.size());
            EXPECT_TRUE(off == logged.size() - 1 || off == logged.size())
                << off << " rows off, " << logged.size() << " logged";
            if (off == logged.size()) {
                EXPECT_FALSE(QFileInfo::exists(data + "/point.txt"));
            }
            EXPECT_TRUE(playLog().contains("SESSION OVER AT ")) << playLog().toStdString();
            EXPECT_FALSE(readAll(data + "/PlayLogs/DEBUG.txt").contains("could not play"))
                << readAll(data + "/PlayLogs/DEBUG.txt").constData();
            EXPECT_TRUE(messages().filter("could not play").isEmpty())
                << messages().join('\n').toStdString();
            if (HasFailure())
                return;
        }
    }
}

TEST_F(SlowDataDisk, EachItemStartsOnTimeWithOrWithoutExchangingNames)
{
    const struct {
        const char *what;
        bool exchangeRefused;
    } cases[] = { { "names exchanged", false }, { "exchanges refused", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        // Once air runs, every flush and rename of the program's files takes 2 s.
        const QString slow = dir.filePath("slow");
        QFile::remove(slow);
        extraEnvironment["KELVANE_SLOW_DISK"] = "2000";
        extraEnvironment["KELVANE_SLOW_DISK_WHILE"] = slow;
        if (c.exchangeRefused)
            extraEnvironment["KELVANE_NO_RENAME_EXCHANGE"] = "1";
        first = start();
        LineWatch watch([this] { return linesLogged(); });
        ASSERT_TRUE(watch.waitForLines(1, 60000)) << messages().join('\n').toStdString();
        write(slow, "");
        EXPECT_TRUE(watch.waitForLines(items, 120000)) << messages().join('\n').toStdString();
        const std::vector<qint64> &t = watch.times();
        for (size_t i = 1; i < t.size(); ++i) {
            const double longer
                = std::max(seconds[(i - 1) % seconds.size()], seconds[i % seconds.size()]);
            EXPECT_LE(t[i] - t[i - 1], qint64(1000 * longer + 500)) << "item " << i;
        }
        EXPECT_EQ(itemsLogged(), names) << playLog().toStdString();
        // What reached the disk is a whole rest of the list.
        first->kill();
        ASSERT_TRUE(first->waitForFinished(10000));
        rowsOnDisk();
        delete first;
        first = nullptr;
    }
}

// A new station's first start on a disk slow from the start: the station's files, the grid's text
// lists and the graphics' movies it writes go in while the list airs, and neither the once-a-second
// files nor the item changes wait behind the disk's renames in the data folder.
TEST_F(SlowDataDisk, ADiskSlowFromTheStartHoldsNeitherTheFirstItemNorTheChanges)
{
    freshStart();
    // Each file's flush and rename take 1 s each.
    extraEnvironment["KELVANE_SLOW_DISK"] = "1000";
    first = start();
    LineWatch watch([this] { return linesLogged(); });
    // The direct start comes 3 s after the start.
    ASSERT_TRUE(watch.waitForLines(1, 60000)) << messages().join('\n').toStdString();
    EXPECT_LT(watch.times()[0], 12000);
    EXPECT_TRUE(watch.waitForLines(items, 120000)) << messages().join('\n').toStdString();
    const std::vector<qint64> &t = watch.times();
    for (size_t i = 1; i < t.size(); ++i) {
        const double longer
            = std::max(seconds[(i - 1) % seconds.size()], seconds[i % seconds.size()]);
        EXPECT_LE(t[i] - t[i - 1], qint64(1000 * longer + 1000)) << "item " << i;
    }
    EXPECT_EQ(itemsLogged(), names) << playLog().toStdString();
    // What the start wrote went in meanwhile.
    for (const QString &file : { data + "/skins/timebox/timebox.swf", data + "/skins/newsbar4.bmp",
             data + "/PlayLogs/ADS.txt", root + "/drives/C/Kelvane/BNSamples/PollBox.swf" })
        EXPECT_TRUE(testing_support::waitFor([&] { return QFileInfo::exists(file); }, 90000))
            << file.toStdString();
    EXPECT_TRUE(messages().filter("missing").isEmpty()) << messages().join('\n').toStdString();
}

// The disk already full when the direct start comes: the list on disk goes on air, the operator is
// told once, and the logs, the list and the station's files go in once there is room.
TEST_F(FullDataDisk, ADirectStartOnAFullDiskPutsTheListOnAirAndWritesItAllWhenRoomReturns)
{
    disk->fill();
    first = start();
    // Air goes on; the list on disk, written over in place, keeps up with it.
    QThread::sleep(12);
    EXPECT_LT(rowsOnDisk().size(), kItems - 2) << messages().join('\n').toStdString();
    EXPECT_EQ(toldOfTheDisk().size(), 1) << messages().join('\n').toStdString();
    disk->stopFilling();
    EXPECT_TRUE(waitForRowsLeft(0, 90000)) << messages().join('\n').toStdString();
    EXPECT_TRUE(testing_support::waitFor([&] { return itemsLogged().size() == kItems; }, 20000))
        << playLog().toStdString();
    // Those that played while the disk was full among them, each once, in order.
    EXPECT_EQ(itemsLogged(), names) << playLog().toStdString();
    EXPECT_TRUE(playLog().contains("SESSION PLAY LOG")) << playLog().toStdString();
    EXPECT_TRUE(testing_support::waitFor(
        [&] { return QFileInfo::exists(data + "/PlayLogs/MOVIES.txt"); }, 10000));
    EXPECT_TRUE(testing_support::waitFor(
        [&] { return QFileInfo::exists(data + "/skins/timebox/timebox.swf"); }, 10000));
    EXPECT_EQ(toldOfTheDisk().size(), 1) << messages().join('\n').toStdString();
}

// A time-based day on the program's own clock, 24 December 2026: a movie list of fifteen 2 s
// items at 23:59:30, a break of three 2 s ads at 23:59:40 that interrupts it, and a list of four
// at midnight.
class TimeBasedDay : public FullDataDisk {
protected:
    void writeTimeBasedDay()
    {
        write(data + "/keldra.ini",
            "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=1\r\n");
        write(root + "/drives/C/Kelvane/keldra.ini",
            "[General]\r\nVideoPath1=C:\\Clips\r\nAdPath=C:\\Clips\r\n");
        write(data + "/PlayList.Ref", {});
        const auto list = [&](const QString &path, const QString &prefix, int count, int16_t cat) {
            QByteArray bytes;
            for (int i = 1; i <= count; ++i) {
                const QString name
                    = QStringLiteral("%1%2.AVI").arg(prefix).arg(i, 2, 10, QLatin1Char('0'));
                if (!QFileInfo::exists(clips + "/" + name)) {
                    ASSERT_TRUE(QFile::copy(clips + "/" + itemName(0), clips + "/" + name));
                }
                PlaylistRecord row;
                row.File = name;
                row.CAT = cat;
                row.Duration = kSeconds;
                bytes += row.encode().bytes();
            }
            QDir().mkpath(QFileInfo(path).absolutePath());
            write(path, bytes);
        };
        list(data + "/playlists/movies/Film.ref", "FILM", 15, 1);
        list(data + "/playlists/ads/Spots.ref", "SPOT", 3, 11);
        list(data + "/playlists/movies/Late.ref", "LATE", 4, 1);
        const auto schedule
            = [&](const QDate &date, const QList<std::pair<int, DayScheduleRecord>> &entries) {
                  QList<DayScheduleRecord> rows;
                  for (int k = 0; k < 289; ++k) {
                      DayScheduleRecord r;
                      r.SlotTime = QTime(0, 0).addSecs(std::min(k, 287) * 300).toString("HH:mm:ss");
                      rows << r;
                  }
                  for (const auto &[k, r] : entries)
                      rows[k] = r;
                  write(data + "/playlists/MV-" + date.toString("dd-MM-yyyy") + ".ref",
                      recordListBytes(rows));
              };
        DayScheduleRecord film, spots, late;
        film.SlotTime = "23:59:30";
        film.MovieTrack = "Film.ref";
        film.MovDur = 30;
        spots.SlotTime = "23:59:40";
        spots.AdTrack = "Spots.ref";
        spots.AdDurn = 6;
        late.SlotTime = "00:00:00";
        late.MovieTrack = "Late.ref";
        late.MovDur = 8;
        schedule(day, { { 286, film }, { 287, spots } });
        schedule(day.addDays(1), { { 0, late } });
    }
    const QDate day { 2026, 12, 24 };

    // The day from 23:59:15 over twelve older clips on disk, its session begun: the movie's slot
    // then plays from memory over that list on a full disk, and the last ad's change empties it
    // (which needs no room).
    void startOverAnOlderList()
    {
        writeTimeBasedDay();
        QByteArray before;
        for (int i = 1; i <= 12; ++i) {
            const QString name = QStringLiteral("PREV%1.AVI").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(QFile::copy(clips + "/" + itemName(0), clips + "/" + name));
            PlaylistRecord row;
            row.File = name;
            row.CAT = 1;
            row.Duration = kSeconds;
            before += row.encode().bytes();
        }
        write(data + "/PlayList.Ref", before);
        wall.start();
        first = start(from.toString(Qt::ISODate));
        ASSERT_TRUE(testing_support::waitFor(
            [&] { return playLog().contains("SESSION PLAY LOG"); }, 25000))
            << messages().join('\n').toStdString();
        ASSERT_LT(programTime(), QDateTime(day, QTime(23, 59, 26))) << "the session began too late";
    }
    const QDateTime from { day, QTime(23, 59, 15) };
    QElapsedTimer wall;
    QDateTime programTime() const { return from.addMSecs(wall.elapsed()); }

    // The item lines of the play log, with their times, in order.
    QList<std::pair<QTime, QString>> itemLines() const
    {
        static const QRegularExpression line(
            "^(?:MVL|ADL) - \\S+ (\\d\\d:\\d\\d:\\d\\d)  -  (\\S+)",
            QRegularExpression::MultilineOption);
        QList<std::pair<QTime, QString>> items;
        for (auto it = line.globalMatch(playLog()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            items.append({ QTime::fromString(m.captured(1), "HH:mm:ss"), m.captured(2) });
        }
        return items;
    }
};

// A time-based day on the program's own clock, the disk full from before a movie slot, across the
// break that interrupts it and midnight's slot, until after midnight: every slot starts on its
// second, from memory, and its switch-log line and the play log's lines go in once there is room.
TEST_F(TimeBasedDay, AFullDiskStartsEverySlotOnItsSecond)
{
    writeTimeBasedDay();

    QElapsedTimer wall;
    wall.start();
    const QDateTime from(day, QTime(23, 59, 0));
    first = start(from.toString(Qt::ISODate));
    const auto programTime = [&] { return from.addMSecs(wall.elapsed()); };
    ASSERT_TRUE(
        testing_support::waitFor([&] { return playLog().contains("SESSION PLAY LOG"); }, 25000))
        << messages().join('\n').toStdString();
    ASSERT_LT(programTime(), QDateTime(day, QTime(23, 59, 26))) << "the session began too late";
    disk->fill();
    ASSERT_TRUE(testing_support::waitFor(
        [&] { return programTime() >= QDateTime(day.addDays(1), QTime(0, 0, 5)); }, 120000));
    disk->stopFilling();

    const auto log = [&](const QString &name) {
        return QFileInfo(data + "/PlayLogs/" + name).exists()
            ? QString::fromLatin1(readAll(data + "/PlayLogs/" + name))
            : QString();
    };
    ASSERT_TRUE(testing_support::waitFor([&] { return playLog().contains("LATE04.AVI"); }, 40000))
        << playLog().toStdString() << messages().join('\n').toStdString();
    const QString plays = playLog();
    // Each slot's line, on its second.
    EXPECT_EQ(log("24Dec2026.lvr"), "LV - 24/12/2026 23:59:30\r\nLV - 24/12/2026 23:59:40\r\n");
    // A date at midnight is written without its time.
    EXPECT_EQ(log("25Dec2026.lvr"), "LV - 25/12/2026\r\n");
    // Each slot's first item on its second, or the one after.
    const auto startedAt = [&](const QString &file) {
        const QRegularExpression line(
            "^(?:MVL|ADL) - \\d\\d/\\d\\d/\\d{4} ?(\\d\\d:\\d\\d:\\d\\d)?  -  " + file,
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(plays);
        if (!match.hasMatch())
            return QTime();
        return match.captured(1).isEmpty() ? QTime(0, 0)
                                           : QTime::fromString(match.captured(1), "HH:mm:ss");
    };
    for (const auto &[file, slot] : { std::pair { "FILM01.AVI", QTime(23, 59, 30) },
             std::pair { "SPOT01.AVI", QTime(23, 59, 40) },
             std::pair { "LATE01.AVI", QTime(0, 0, 0) } }) {
        const QTime at = startedAt(file);
        EXPECT_TRUE(at == slot || at == slot.addSecs(1))
            << file << " at " << at.toString().toStdString() << plays.toStdString();
    }
    // Every ad of the break once; the midnight list whole and once.
    for (const char *file : { "SPOT01.AVI", "SPOT02.AVI", "SPOT03.AVI" })
        EXPECT_EQ(plays.count(QString("  -  ") + file), 1) << file << plays.toStdString();
    for (const char *file : { "LATE01.AVI", "LATE02.AVI", "LATE03.AVI", "LATE04.AVI" })
        EXPECT_EQ(plays.count(QString("  -  ") + file), 1) << file << plays.toStdString();
    EXPECT_EQ(toldOfTheDisk().size(), 1) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages().filter("tempplaylist").isEmpty()) << messages().join('\n').toStdString();
}

// The disk fills while the movie list plays, and the break that interrupts it ends while it is
// still full: the list parked for it comes back at the break's end with the item it stopped, and
// what was held goes in once there is room.
TEST_F(TimeBasedDay, ABreakEndingOnAFullDiskResumesTheParkedMovieAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startOverAnOlderList());
    disk->fill();
    ASSERT_TRUE(testing_support::waitFor(
        [&] { return programTime() >= QDateTime(day, QTime(23, 59, 50)); }, 60000));
    disk->stopFilling();

    const auto resumed = [&] {
        const QList<std::pair<QTime, QString>> items = itemLines();
        for (qsizetype i = 0; i + 1 < items.size(); ++i) {
            if (items[i].second == "SPOT03.AVI")
                return i + 1;
        }
        return qsizetype(-1);
    };
    ASSERT_TRUE(testing_support::waitFor([&] { return resumed() > 0; }, 20000))
        << playLog().toStdString() << messages().join('\n').toStdString();
    const QList<std::pair<QTime, QString>> items = itemLines();
    qsizetype breakStart = 0;
    while (breakStart < items.size() && items[breakStart].second != "SPOT01.AVI")
        ++breakStart;
    ASSERT_GT(breakStart, 0) << playLog().toStdString();
    const auto &[at, item] = items[resumed()];
    EXPECT_EQ(item, items[breakStart - 1].second) << playLog().toStdString();
    EXPECT_TRUE(item.startsWith("FILM")) << playLog().toStdString();
    // The ads' own lengths end the break, within a second of its slot's.
    EXPECT_LE(std::abs(at.secsTo(QTime(23, 59, 46))), 1)
        << at.toString().toStdString() << "\n" << playLog().toStdString();
    EXPECT_EQ(toldOfTheDisk().size(), 1) << messages().join('\n').toStdString();
}

// A signal while the disk is still full, with the movie list held in memory over the list on
// disk: the held list is kept for the next start, which puts it in once there is room.
TEST_F(TimeBasedDay, ASignalWhileFullKeepsTheHeldListForTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startOverAnOlderList());
    disk->fill();
    ASSERT_TRUE(testing_support::waitFor(
        [&] { return programTime() >= QDateTime(day, QTime(23, 59, 35)); }, 60000));
    const QByteArray onDisk = readAll(data + "/PlayList.Ref");
    QStringList rows;
    ASSERT_TRUE(listNames(onDisk, rows));
    ASSERT_FALSE(rows.isEmpty() || rows[0].startsWith("FILM")) << rows.join(' ').toStdString();
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(readAll(data + "/PlayList.Ref"), onDisk) << "the disk took nothing";
    disk->stopFilling();

    // Started again before the movie's slot, so nothing of the day replaces the list yet.
    wall.restart();
    second = start(from.toString(Qt::ISODate));
    ASSERT_TRUE(testing_support::waitFor(
        [&] { return listNames(readAll(data + "/PlayList.Ref"), rows) && !rows.isEmpty()
                  && rows[0].startsWith("FILM"); },
        20000))
        << rows.join(' ').toStdString();
    EXPECT_LT(programTime(), QDateTime(day, QTime(23, 59, 30)));
    EXPECT_EQ(rows.last(), "FILM15.AVI") << rows.join(' ').toStdString();
    // The first run's lines went in too.
    EXPECT_TRUE(testing_support::waitFor([&] { return playLog().contains("FILM02.AVI"); }, 10000))
        << playLog().toStdString();
}

} // namespace
