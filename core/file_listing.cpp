/*
 * Lists and filters file names for callers that hold stored paths. Paths are turned into native
 * form before the disk is asked, and existingFolder turns its result back. matchingFiles compiles
 * the pattern once into a PatternList, tests each name against it and sorts what is left.
 */
#include "core/file_listing.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// The ";"-separated patterns, compiled once for a whole folder of names.
class PatternList {
public:
    explicit PatternList(const QString &pattern)
    {
        for (const QString &part : pattern.split(u';')) {
            const QString p = part.trimmed();
            if (p.isEmpty())
                continue;
            m_any = true;
            // "*.*" takes names without an extension too, as the Windows lists do.
            if (p == QLatin1String("*.*") || p == QLatin1String("*")) {
                // One catch-all decides the result, so the remaining patterns need no compiling.
                m_all = true;
                return;
            }
            m_patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(p),
                QRegularExpression::CaseInsensitiveOption);
        }
    }

    bool matches(const QString &name) const
    {
        // A pattern such as " ; " has no usable part, leaves m_any false and so accepts every
        // name.
        if (m_all || !m_any)
            return true;
        return std::any_of(m_patterns.begin(), m_patterns.end(),
            [&name](const QRegularExpression &re) { return re.match(name).hasMatch(); });
    }

private:
    std::vector<QRegularExpression> m_patterns;
    bool m_any = false;
    bool m_all = false;
};

} // namespace

bool matchesPattern(const QString &name, const QString &pattern)
{
    return PatternList(pattern).matches(name);
}

void sortFileNames(QStringList &names)
{
    // Equal names compare false both ways, as std::sort requires. "Skins" comes before "skins"
    // because capitals have lower character codes.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QString existingFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return QString();
    const QString native = platform::paths::toNative(folder);
    if (!QFileInfo(native).isDir())
        return QString();
    return platform::paths::toStored(QDir::cleanPath(native));
}

QStringList matchingFiles(const QString &folder, const QString &pattern)
{
    QStringList names;
    const QString native = platform::paths::toNative(folder);
    // QDir takes an empty path as the current directory, whose files would be listed instead.
    if (native.isEmpty())
        return names;
    const PatternList patterns(pattern);
    const QStringList entries = QDir(native).entryList(QDir::Files, QDir::Unsorted);
    for (const QString &name : entries) {
        if (patterns.matches(name))
            names.append(name);
    }
    sortFileNames(names);
    return names;
}
