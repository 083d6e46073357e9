#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Makes a clip of seconds * 25 frames with GStreamer's test source, encoded by the elements of
// encode ("jpegenc ! avimux"), making its folder; an empty path (and the reason on stderr) when
// it cannot be made.
inline QString makeClip(const QString &nativePath, int seconds,
    const QString &encode = QStringLiteral("jpegenc ! avimux"))
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (launcher.isEmpty()) {
        qWarning("gst-launch-1.0 is not installed");
        return {};
    }
    QDir().mkpath(QFileInfo(nativePath).path());
    QStringList args { QStringLiteral("-q"), QStringLiteral("videotestsrc"),
        QStringLiteral("num-buffers=%1").arg(seconds * 25), QStringLiteral("!"),
        QStringLiteral("video/x-raw,width=160,height=120,framerate=25/1"), QStringLiteral("!") };
    args << encode.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    args << QStringLiteral("!") << QStringLiteral("filesink")
         << QStringLiteral("location=") + nativePath;
    QProcess gst;
    gst.start(launcher, args);
    if (!gst.waitForFinished(60000) || gst.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(args.join(QLatin1Char(' '))),
            gst.readAllStandardError().constData());
        return {};
    }
    return nativePath;
}
