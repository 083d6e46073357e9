#include "core/held_journal.h"

#include "core/debug_trace.h"
#include "core/held_writes.h"
#include "core/running_list.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>

#include <unistd.h>

namespace held_journal {

namespace {

// Memory the system keeps for every program, on no disk of the station's.
QString folder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

QString linesPath()
{
    return basePath() + QStringLiteral(".lines");
}

QString listPath()
{
    return basePath() + QStringLiteral(".list");
}

QByteArray entryOf(const Line &line)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << line.path << line.what << line.bytes;
    return bytes;
}

// Memory has room as long as the program runs; a file there that cannot be written only leaves
// the lines in the program's memory, as before.
bool appendTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

bool replaceWith(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A list this run kept, which forgetList removes.
std::atomic<bool> listKept = false;

} // namespace

QString basePath()
{
    return basePath(platform::paths::root());
}

QString basePath(const QString &root)
{
    const QByteArray key
        = QCryptographicHash::hash(QFile::encodeName(root), QCryptographicHash::Sha1)
              .toHex()
              .left(16);
    return folder() + QStringLiteral("/kelvane-%1-%2").arg(::getuid()).arg(QLatin1String(key));
}

void keepLine(const Line &line)
{
    appendTo(linesPath(), entryOf(line));
}

void keepLines(const QList<Line> &lines)
{
    if (lines.isEmpty()) {
        QFile::remove(linesPath());
        return;
    }
    QByteArray bytes;
    for (const Line &line : lines)
        bytes += entryOf(line);
    replaceWith(linesPath(), bytes);
}

void keepList(const QString &nativePath, const QByteArray &over, const QByteArray &bytes)
{
    QByteArray entry;
    QDataStream out(&entry, QIODevice::WriteOnly);
    out << nativePath << over << bytes;
    if (!replaceWith(listPath(), entry))
        appendDebugTrace(QStringLiteral("The running list could not be kept in ") + listPath());
    listKept = true;
}

Kept take()
{
    Kept kept;
    const QByteArray lines = platform::readWhole(linesPath());
    QDataStream in(lines);
    // A crash while a line was added leaves that one in part: it goes.
    while (!in.atEnd()) {
        Line line;
        in >> line.path >> line.what >> line.bytes;
        if (in.status() != QDataStream::Ok)
            break;
        kept.lines.append(line);
    }
    const QByteArray list = platform::readWhole(listPath());
    QDataStream listIn(list);
    listIn >> kept.listPath >> kept.listOver >> kept.list;
    if (listIn.status() != QDataStream::Ok)
        kept.listPath.clear();
    QFile::remove(linesPath());
    QFile::remove(listPath());
    return kept;
}

void putBack()
{
    const Kept kept = take();
    for (const Line &line : kept.lines)
        held_writes::append(line.path, line.bytes, line.what);
    if (kept.listPath.isEmpty())
        return;
    const QString running = platform::paths::toNative(runningPlaylistPath());
    if (kept.listPath != running || platform::readWhole(running) != kept.listOver) {
        appendDebugTrace(QStringLiteral("The running list the last session held was not put "
                                        "back: PlayList.Ref changed since"));
        return;
    }
    QString error;
    runningList().write(PlaylistFileRows::of(kept.list), &error, true);
}

void forgetList()
{
    // Asked at each change of the running list: nothing to remove unless this run kept one.
    if (listKept.exchange(false))
        QFile::remove(listPath());
}

void forget()
{
    QFile::remove(linesPath());
    QFile::remove(listPath());
}

} // namespace held_journal
