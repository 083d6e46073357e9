/*
 * Maps stored drive paths onto a temporary folder that serves as the root while the object lives,
 * and puts the former root back afterwards.
 */
#include "testing/test_root.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

TestRoot::TestRoot() : m_oldRoot(platform::paths::root())
{
    platform::paths::setRoot(m_dir.path());
    makeDrive('C');
    QDir().mkpath(native(platform::paths::appPath()));
}

TestRoot::~TestRoot()
{
    platform::paths::setRoot(m_oldRoot);
}

QString TestRoot::native(const QString &storedPath) const
{
    QString p = storedPath;
    p.replace('\\', '/');
    // "c:\Kelvane\x.ini" becomes drives/C/Kelvane/x.ini under the folder. A path without a drive
    // falls under C, with a slash added if it has none, so "x.ini" becomes drives/C/x.ini.
    if (p.size() >= 2 && p[1] == ':')
        return m_dir.path() + "/drives/" + p[0].toUpper() + p.mid(2);
    return m_dir.path() + "/drives/C" + (p.startsWith('/') ? p : "/" + p);
}

void TestRoot::makeDrive(QChar drive) const
{
    QDir().mkpath(m_dir.path() + "/drives/" + drive.toUpper());
}

void TestRoot::writeFile(const QString &storedPath, const QByteArray &bytes) const
{
    const QString n = native(storedPath);
    QDir().mkpath(QFileInfo(n).path());
    QFile f(n);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TestRoot::readFile(const QString &storedPath) const
{
    QFile f(native(storedPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing_support
