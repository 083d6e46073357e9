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
