#include "core/helpers.h"

#include "core/store.h"
#include "platform/file_names.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// At least two digits, a minus sign kept in front.
QString twoDigits(int64_t value)
{
    const QString digits = QStringLiteral("%1").arg(std::llabs(value), 2, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// Leading and trailing spaces only; tabs and other white space stay (platform::trimBlanks
// takes tabs as well).
QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString blankOut(QString &text, bool lineBreaks)
{
    // The string procedures count with a 16-bit index.
    if (text.size() > 32767)
        throw platform::RuntimeError(platform::RuntimeError::Overflow);
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == 0 || (lineBreaks && (u == 10 || u == 13)))
            c = QLatin1Char(' ');
    }
    return trimSpaces(text);
}

struct PriorityClass {
    int32_t windowsClass;
    int nice;
};

// From the least to the most urgent.
constexpr PriorityClass kPriorityClasses[] = {
    {64, 19}, {16384, 10}, {32, 0}, {32768, -5}, {128, -10}, {256, -20},
};

int32_t classOfNice(int nice)
{
    // The nearest class; on a tie the one nearer to normal.
    int32_t best = 32;
    int bestDistance = std::abs(nice);
    for (const PriorityClass &p : kPriorityClasses) {
        const int distance = std::abs(nice - p.nice);
        if (distance < bestDistance) {
            best = p.windowsClass;
            bestDistance = distance;
        }
    }
    return best;
}

// Nice values are per thread on Linux, so every thread of the process takes the new value.
void setProcessNice(pid_t pid, int nice)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty()) {
        setpriority(PRIO_PROCESS, id_t(pid), nice);
        return;
    }
    for (const QString &id : ids)
        setpriority(PRIO_PROCESS, id_t(id.toInt()), nice);
}

} // namespace

QString SecsToTime(int32_t seconds)
{
    const int64_t s = seconds;
    const int64_t secs = s % 60;
    const int64_t hours = int64_t(std::floor(double(s) / 3600.0));
    const int64_t minutes = int64_t(std::floor(double(s - hours * 3600) / 60.0));
    const QString shownHours = hours == 24 ? QStringLiteral("00") : twoDigits(hours);
    return shownHours + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(secs);
}

double TimeToSecs(const QString &text)
{
    const qsizetype n = text.size();
    if (n < 6)
        throw std::invalid_argument("TimeToSecs: time text shorter than 6 characters");
    const double secs = platform::leadingNumber(QStringView(text).right(2));
    const double minutes = platform::leadingNumber(QStringView(text).mid(n - 5, 2));
    const double hours = platform::leadingNumber(QStringView(text).left(n - 6));
    return secs + 60.0 * minutes + 3600.0 * hours;
}

QString TrimNulls(QString &text)
{
    return blankOut(text, false);
}

QString TrimNullsCrLf(QString &text)
{
    return blankOut(text, true);
}

void GetSystemFonts()
{
    const QStringList families = QFontDatabase::families();
    HelperValues &v = store();
    v.FontNames = families;
    v.FontNames.append(QString());
    v.FontCount = double(families.size());
}

int32_t SetProcessPriority(int32_t processId, uint32_t hWnd, int32_t priorityClass)
{
    pid_t pid = getpid();
    if (processId != 0) {
        pid = pid_t(processId);
    } else if (hWnd != 0) {
        // Every window handle belongs to this process; an unknown one names no process.
        if (!platform::handles::window(hWnd))
            return 0;
    }

    for (const PriorityClass &p : kPriorityClasses) {
        if (p.windowsClass == priorityClass) {
            // Without the right to raise it, the priority simply stays.
            setProcessNice(pid, p.nice);
            break;
        }
    }

    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(pid));
    if (nice == -1 && errno != 0)
        return 0;
    return classOfNice(nice);
}

void ManualShotClick(QWidget *window, const QString &pageWord, const QString &prefix)
{
    HelperValues &v = store();
    // Stops at the top rather than overflowing inside a click handler.
    if (v.ShotClicks < INT16_MAX)
        ++v.ShotClicks;
    if (v.ShotClicks <= 5 || !window)
        return;

    const QPixmap picture = window->grab();
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setPixmap(picture);

    const QString fileName = prefix + pageWord + QStringLiteral(".bmp");
    if (!platform::isSafeFileName(pageWord) || !platform::isSafeFileName(fileName)) {
        qWarning().noquote() << "screenshot not saved, bad page name:" << pageWord;
        return;
    }
    QString folder = v.ManualsFolder;
    if (!store().SoftwareName.isEmpty())
        folder = platform::paths::join(folder, store().SoftwareName);
    const QString path = platform::paths::toNative(platform::paths::join(folder, fileName));
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!picture.save(path, "BMP"))
        qWarning().noquote() << "screenshot not saved:" << path;
}
