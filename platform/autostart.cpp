/*
 * Keeps one desktop entry per name in the user's autostart folder. set() makes the folder, turns
 * the command into an Exec value through execLine() and hands the whole text to writeWhole();
 * exists() and remove() work on the same path from entryPath(). Nothing is held between calls: the
 * folder is worked out from the environment each time.
 */
#include "platform/autostart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::autostart {

namespace {

QString folder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value counts as unset, since it would make the entry depend on the working
    // directory.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

bool reserved(QChar c)
{
    static const QString chars = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return chars.contains(c);
}

QString quoted(const QString &argument)
{
    // An empty argument needs quotes too, or it would vanish between the joining blanks.
    bool quote = argument.isEmpty();
    QString inner;
    for (QChar c : argument) {
        quote = quote || reserved(c);
        // These four stay special inside quotes; each is also in reserved(), so an escaped
        // argument is always a quoted one.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            inner += u'\\';
        inner += c;
    }
    QString out = quote ? u'"' + inner + u'"' : argument;
    // A field code starts with %, so a literal one is doubled.
    out.replace(u'%', QStringLiteral("%%"));
    return out;
}

// Writes bytes to path through a temporary file and a rename; errno on failure.
int writeWhole(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    qsizetype done = 0;
    int error = 0;
    // write() may take only part of the bytes, so the loop goes on from done; an interrupted call
    // is tried again.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        done += n;
    }
    // The bytes must be on disk before the rename, or a crash could leave the entry's name on a
    // file without its content.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temp.constData());
    return error;
}

} // namespace

QString entryPath(const QString &name)
{
    return folder() + u'/' + name + QStringLiteral(".desktop");
}

bool exists(const QString &name)
{
    return QFileInfo::exists(entryPath(name));
}

QString execLine(const QStringList &command)
{
    QStringList parts;
    for (const QString &argument : command)
        parts << quoted(argument);
    // The value is a string of the entry file, where a backslash is itself escaped.
    QString line = parts.join(u' ');
    // The two escapes add up: $5 leaves quoted() as "\$5" and stands in the line as "\\$5".
    line.replace(u'\\', QStringLiteral("\\\\"));
    return line;
}

Result set(const QString &name, const QStringList &command)
{
    Result result;
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(folder()).toStdString(), ec);
    if (ec) {
        result.openError = ec.value();
        return result;
    }
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name
        + QStringLiteral("\nExec=") + execLine(command) + QStringLiteral("\n");
    result.setError = writeWhole(entryPath(name), text.toUtf8());
    return result;
}

void remove(const QString &name)
{
    QFile::remove(entryPath(name));
}

} // namespace platform::autostart
