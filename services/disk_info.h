#pragma once

#include <QString>

// The serial number of the computer's disk number disk (0: the first): whole disks under
// sysBlock by name, leaving out removable, loop, RAM, device-mapper, RAID, optical and floppy
// devices. The serial is udev's ID_SERIAL_SHORT from udevData, else the disk's device/serial,
// else its serial file; empty when there is none.
QString DiskInfo(int disk = 0, const QString &sysBlock = QStringLiteral("/sys/block"),
    const QString &udevData = QStringLiteral("/run/udev/data"));
