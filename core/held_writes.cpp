#include "core/held_writes.h"

#include "core/dialogs.h"
#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <deque>
#include <utility>

namespace held_writes {

namespace {

constexpr int kRetryMs = 3000;
// A station may stay full for days: beyond this the newest lines are lost, and counted.
constexpr qsizetype kMostHeld = 4 << 20;

struct Held {
    QString path;
    QByteArray bytes;
    QString what;
};

struct State {
    std::deque<Held> lines;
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
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return platform::appendWhole(nativePath, bytes);
    State &s = state();
    if (holds(nativePath))
        retry();
    QString error;
    int number = 0;
    if (!holds(nativePath)) {
        if (platform::appendWhole(nativePath, bytes, &error, &number))
            return true;
        // A file that cannot be written for another reason (its folder missing) is no matter of
        // room: the line is lost, as it always was.
        if (!platform::isOutOfRoom(number))
            return false;
    }
    if (s.heldBytes + bytes.size() > kMostHeld) {
        ++s.lost;
        s.lostTrace = QFileInfo(nativePath).absolutePath() + QStringLiteral("/DEBUG.txt");
        return false;
    }
    s.lines.push_back({ nativePath, bytes, what });
    s.heldBytes += bytes.size();
    startRetries();
    if (!error.isEmpty())
        failed(keyOf(nativePath), QStringLiteral("%1 could not be written (%2).").arg(what, error));
    return false;
}

void retry()
{
    State &s = state();
    // Files in the order first held; a file that still fails keeps its later lines back.
    QSet<QString> stuck;
    for (auto it = s.lines.begin(); it != s.lines.end();) {
        if (stuck.contains(it->path)) {
            ++it;
            continue;
        }
        int number = 0;
        if (platform::appendWhole(it->path, it->bytes, nullptr, &number)
            || !platform::isOutOfRoom(number)) {
            const QString path = it->path;
            s.heldBytes -= it->bytes.size();
            it = s.lines.erase(it);
            if (!holds(path))
                succeeded(keyOf(path));
        } else {
            stuck.insert(it->path);
            ++it;
        }
    }
    if (s.lines.empty() && s.lost > 0
        && platform::appendWhole(s.lostTrace,
            QByteArray::number(s.lost) + " log lines were lost while the data folder was full\r\n"))
        s.lost = 0;
    if (s.lines.empty() && s.lost == 0 && s.timer)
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
    const bool first = s.failing.isEmpty();
    s.failing.insert(key);
    if (first) {
        ShowMsg(sentence
            + QStringLiteral(" Air goes on; what could not be written is tried again until the "
                             "data folder takes it."));
    }
}

void succeeded(const QString &key)
{
    state().failing.remove(key);
}

void reset()
{
    State &s = state();
    s.lines.clear();
    s.heldBytes = 0;
    s.lost = 0;
    s.failing.clear();
    if (s.timer)
        s.timer->stop();
}

} // namespace held_writes
