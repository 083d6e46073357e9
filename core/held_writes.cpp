#include "core/held_writes.h"

#include "core/dialogs.h"
#include "core/held_journal.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <utility>

namespace held_writes {

namespace {

constexpr int kRetryMs = 3000;
// A station may stay full for days: beyond this the newest lines are lost, and counted.
constexpr qsizetype kMostHeld = 4 << 20;
// Free room below this is no end of an outage: with a few blocks coming and going a write slips
// in now and then, and the next one fails again.
constexpr qint64 kRoomToEnd = 1 << 20;

using Held = held_journal::Line;

struct HeldFile {
    QString path;
    QByteArray bytes;
    QString what;
    bool unlessPresent = false;
};

struct State {
    std::deque<Held> lines;
    std::deque<HeldFile> files;
    bool told = false;
    qsizetype heldBytes = 0;
    int lost = 0;
    QString lostTrace; // where the count of lost lines goes once there is room
    QSet<QString> failing;
    QPointer<QTimer> timer;
};

State &state()
{
    static State instance;
    return instance;
}

QString keyOf(const QString &path)
{
    return QStringLiteral("append:") + path;
}

void startRetries()
{
    State &s = state();
    if (!s.timer) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        s.timer = new QTimer(app);
        s.timer->setInterval(kRetryMs);
        QObject::connect(s.timer, &QTimer::timeout, s.timer, [] { retry(); });
    }
    if (!s.timer->isActive())
        s.timer->start();
}

QString replaceKey(const QString &path)
{
    return QStringLiteral("replace:") + path;
}

// Ends the outage once nothing is held or failing and the data folder has room.
void endOutageIfOver()
{
    State &s = state();
    if (!s.told || !s.failing.isEmpty() || !s.lines.empty() || !s.files.empty() || s.lost > 0)
        return;
    const QString folder = platform::paths::toNative(store().DataFolder);
    if (platform::hasRoom(folder.isEmpty() ? QDir::currentPath() : folder, kRoomToEnd))
        s.told = false;
}

// The path with each of its missing folders taken as one of the same name in another case where
// there is one: the station's folders are named both ways ("skins" and "Skins", "playLogs" and
// "PlayLogs"), and a folder made for one must not be made again for the other.
QString inFoldersAsTheyAre(const QString &path)
{
    const QFileInfo file(path);
    QString base = file.absolutePath();
    QStringList missing;
    while (!QFileInfo(base).isDir()) {
        const QFileInfo folder(base);
        if (folder.absolutePath() == base)
            return path;
        missing.prepend(folder.fileName());
        base = folder.absolutePath();
    }
    bool found = true;
    for (const QString &name : std::as_const(missing)) {
        QString as = name;
        if (found) {
            const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            const auto same = std::find_if(names.begin(), names.end(),
                [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
            found = same != names.end();
            if (found)
                as = *same;
        }
        base += u'/' + as;
    }
    return base + u'/' + file.fileName();
}

// True when the file went in, or cannot be written for another reason than room.
bool writeFile(const HeldFile &file, QString *error)
{
    const QString path = inFoldersAsTheyAre(file.path);
    if (file.unlessPresent && QFileInfo::exists(path))
        return true;
    int number = 0;
    if (!platform::makeFolder(QFileInfo(path).absolutePath(), true, error, &number))
        return !platform::isOutOfRoom(number);
    return platform::writeFileAtomically(path, file.bytes, error)
        || !platform::isOutOfRoomText(*error);
}

// Appends to the file, its folder made first when it is missing (path becomes the file in the
// folder as it is named there). Only the file's own folder is made: a missing data folder stays
// missing.
bool appendMakingFolder(QString &path, const QByteArray &bytes, QString *error, int *number)
{
    *number = 0;
    if (platform::appendWhole(path, bytes, error, number))
        return true;
    if (*number != ENOENT)
        return false;
    path = inFoldersAsTheyAre(path);
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir()
        && (!folder.dir().exists() || !platform::makeFolder(folder.filePath(), false, error, number)))
        return false;
    *number = 0;
    return platform::appendWhole(path, bytes, error, number);
}

bool holds(const QString &path)
{
    for (const Held &h : state().lines) {
        if (h.path == path)
            return true;
    }
    return false;
}

} // namespace

bool append(const QString &nativePath, const QByteArray &bytes, const QString &what)
{
    // What is held belongs to the user-interface thread; another thread writes as it can.
    QString path = nativePath;
    QString error;
    int number = 0;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return appendMakingFolder(path, bytes, &error, &number);
    State &s = state();
    if (holds(path))
        retry();
    if (!holds(path)) {
        if (appendMakingFolder(path, bytes, &error, &number))
            return true;
        // A file that cannot be written for another reason (the data folder missing) is no
        // matter of room: the line is lost, as it always was. A folder that could not be made
        // for want of room or writes is held like a full disk's.
        if (!platform::isOutOfRoom(number))
            return false;
    }
    if (s.heldBytes + bytes.size() > kMostHeld) {
        ++s.lost;
        s.lostTrace = QFileInfo(path).absolutePath() + QStringLiteral("/DEBUG.txt");
        return false;
    }
    s.lines.push_back({ path, bytes, what });
    held_journal::keepLine(s.lines.back());
    s.heldBytes += bytes.size();
    startRetries();
    if (!error.isEmpty())
        failed(keyOf(path), QStringLiteral("%1 could not be written (%2).").arg(what, error));
    return false;
}

bool replace(const QString &nativePath, const QByteArray &bytes, const QString &what,
    bool unlessPresent, QString *why)
{
    State &s = state();
    const HeldFile file { nativePath, bytes, what, unlessPresent };
    std::erase_if(s.files, [&](const HeldFile &f) { return f.path == nativePath; });
    QString error;
    const bool done = writeFile(file, &error);
    if (why)
        *why = error;
    if (done) {
        succeeded(replaceKey(nativePath));
        return error.isEmpty();
    }
    s.files.push_back(file);
    startRetries();
    failed(replaceKey(nativePath), QStringLiteral("%1 could not be written (%2).").arg(what, error));
    return false;
}

bool holdsFile(const QString &nativePath)
{
    const std::deque<HeldFile> &files = state().files;
    return std::any_of(
        files.begin(), files.end(), [&](const HeldFile &f) { return f.path == nativePath; });
}

void retry()
{
    State &s = state();
    for (auto it = s.files.begin(); it != s.files.end();) {
        QString error;
        if (writeFile(*it, &error)) {
            const QString key = replaceKey(it->path);
            it = s.files.erase(it);
            s.failing.remove(key);
        } else {
            ++it;
        }
    }
    // Files in the order first held; a file that still fails keeps its later lines back.
    QSet<QString> stuck;
    const size_t heldBefore = s.lines.size();
    for (auto it = s.lines.begin(); it != s.lines.end();) {
        if (stuck.contains(it->path)) {
            ++it;
            continue;
        }
        QString path = it->path;
        QString error;
        int number = 0;
        if (appendMakingFolder(path, it->bytes, &error, &number)
            || !platform::isOutOfRoom(number)) {
            path = it->path; // the name its failure was told under
            s.heldBytes -= it->bytes.size();
            it = s.lines.erase(it);
            if (!holds(path))
                succeeded(keyOf(path));
        } else {
            stuck.insert(it->path);
            ++it;
        }
    }
    if (s.lines.size() != heldBefore) {
        held_journal::keepLines({ s.lines.begin(), s.lines.end() });
    }
    if (s.lines.empty() && s.lost > 0
        && platform::appendWhole(s.lostTrace,
            QByteArray::number(s.lost) + " log lines were lost while the data folder was full\r\n"))
        s.lost = 0;
    endOutageIfOver();
    // While told, the retries also watch for the room that ends the outage.
    if (s.lines.empty() && s.files.empty() && s.lost == 0 && !s.told && s.timer)
        s.timer->stop();
}

QByteArray heldFor(const QString &nativePath)
{
    QByteArray bytes;
    for (const Held &h : state().lines) {
        if (h.path == nativePath)
            bytes += h.bytes;
    }
    return bytes;
}

void failed(const QString &key, const QString &sentence)
{
    State &s = state();
    s.failing.insert(key);
    startRetries();
    if (!s.told) {
        s.told = true;
        ShowMsg(sentence
            + QStringLiteral(" Air goes on; what could not be written is tried again until the "
                             "data folder takes it."));
    }
}

void succeeded(const QString &key)
{
    state().failing.remove(key);
    endOutageIfOver();
}

bool inOutage()
{
    return state().told;
}

void reset()
{
    State &s = state();
    s.lines.clear();
    held_journal::forget();
    s.files.clear();
    s.told = false;
    s.heldBytes = 0;
    s.lost = 0;
    s.failing.clear();
    if (s.timer)
        s.timer->stop();
}

} // namespace held_writes
