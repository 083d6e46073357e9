/*
 * Finds a disk's serial number by reading short text files under the block and udev directories it
 * is handed. The block entries are filtered to whole fixed disks and indexed in name order; the
 * chosen disk's dev file then leads to its udev record, with two files beside it as fallbacks. A
 * file that cannot be opened reads as an empty string, so a missing source simply passes the
 * search on.
 */
#include "services/disk_info.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

bool isWholeFixedDisk(const QDir &block, const QString &name)
{
    static const QRegularExpression excluded(QStringLiteral("^(loop|ram|zram|dm-|md|sr|fd)"));
    if (excluded.match(name).hasMatch())
        return false;
    // Only an exact 1 leaves the disk out; with no readable removable file the text is empty and
    // the disk counts as fixed.
    return firstLine(block.filePath(name + QStringLiteral("/removable"))) != QLatin1String("1");
}

QString udevSerial(const QString &udevData, const QString &majorMinor)
{
    if (majorMinor.isEmpty())
        return {};
    // The record is named b plus the dev file's text, so 8:0 is read from b8:0.
    QFile file(QDir(udevData).filePath(QStringLiteral("b") + majorMinor));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = "E:ID_SERIAL_SHORT=";
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(4096).trimmed();
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).trimmed();
    }
    return {};
}

} // namespace

QString DiskInfo(int disk, const QString &sysBlock, const QString &udevData)
{
    const QDir block(sysBlock);
    QStringList disks;
    for (const QString &name : block.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (isWholeFixedDisk(block, name))
            disks << name;
    if (disk < 0 || disk >= disks.size())
        return {};
    const QString base = block.filePath(disks.at(disk)) + QLatin1Char('/');
    // The list is built before the loop starts, so all the sources are read each time and their
    // order decides which non-empty one wins.
    for (const QString &serial : { udevSerial(udevData, firstLine(base + QStringLiteral("dev"))),
             firstLine(base + QStringLiteral("device/serial")),
             firstLine(base + QStringLiteral("serial")) })
        if (!serial.isEmpty())
            return serial;
    return {};
}
