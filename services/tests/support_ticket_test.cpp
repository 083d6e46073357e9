/*
 * Checks how a disk serial is found and how the support form puts it into a web address and opens
 * that. The DiskInfo test builds small copies of the block and udev folders in a temporary
 * directory, so its results don't depend on the machine. The form tests replace the desktop's
 * opener with a shell script that writes its arguments to a file, which shows the address really
 * handed over. That opener is a process-wide setting, so the fixture restores the earlier one when
 * each test ends.
 */
#include "services_fixture.h"

#include "platform/launcher.h"
#include "services/disk_info.h"
#include "services/frmSupportTicket.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

using namespace services_testing;

namespace {

// A /sys/block and a udev data folder made of the files given, "path=content".
struct Tree {
    // EXPECT is used because ASSERT returns from its function, which a constructor doesn't allow.
    explicit Tree(const QStringList &files)
    {
        for (const QString &entry : files) {
            // Only the first "=" separates path from content, so "udev/b8:0=E:ID_SERIAL=X" writes
            // "E:ID_SERIAL=X" to udev/b8:0.
            const QString path = dir.filePath(entry.section('=', 0, 0));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(entry.section('=', 1).toUtf8());
        }
        // Makes the block folder exist even for an empty list, so "no disk" means an empty folder
        // and not an absent one.
        QDir().mkpath(dir.filePath("block"));
    }
    QString block() const { return dir.filePath("block"); }
    QString udev() const { return dir.filePath("udev"); }
    // Removes the folder when the Tree is destroyed, so paths from block() and udev() are good
    // only while it lives.
    QTemporaryDir dir;
};

} // namespace

TEST(DiskInfo, TheFirstFixedWholeDiskByNameGivesItsSerial)
{
    // The first case holds three serials at once and expects SN1, the short udev one. Its udev
    // file is b8:0 because the disk's dev file says 8:0. In the second, " DEV2 " also has to lose
    // its blanks. By name nvme0n1 comes before sdb, whatever the order of creation.
    const struct {
        const char *what;
        QStringList files;
        const char *serial;
    } cases[] = {
        { "udev's short serial first",
            { "block/sda/removable=0\n", "block/sda/dev=8:0\n", "block/sda/device/serial=DEV\n",
                "udev/b8:0=S:disk/by-id/x\nE:ID_SERIAL=LONG_SN1\nE:ID_SERIAL_SHORT=SN1\n" },
            "SN1" },
        { "the device's serial without udev",
            { "block/sda/removable=0\n", "block/sda/dev=8:0\n",
                "block/sda/device/serial= DEV2 \n" },
            "DEV2" },
        { "the disk's own serial last",
            { "block/vda/removable=0\n", "block/vda/dev=254:0\n", "block/vda/serial=VS3\n" },
            "VS3" },
        { "in name order",
            { "block/sdb/removable=0\n", "block/sdb/serial=B\n", "block/nvme0n1/removable=0\n",
                "block/nvme0n1/device/serial=NV\n" },
            "NV" },
        { "removable and virtual devices left out",
            { "block/loop0/serial=L\n", "block/dm-0/serial=D\n", "block/md0/serial=M\n",
                "block/ram0/serial=R\n", "block/zram0/serial=Z\n", "block/sr0/serial=O\n",
                "block/fd0/serial=F\n", "block/sda/removable=1\n", "block/sda/serial=USB\n",
                "block/sdc/removable=0\n", "block/sdc/serial=FIXED\n" },
            "FIXED" },
        { "a disk without a serial", { "block/sda/removable=0\n" }, "" },
        { "no disk", {}, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Tree tree(c.files);
        EXPECT_EQ(DiskInfo(0, tree.block(), tree.udev()), c.serial);
    }
    // The first argument counts disks from 0, and an index past the last gives an empty text.
    // These disks have no removable file and still count as fixed.
    const Tree two({ "block/sda/serial=A\n", "block/sdb/serial=B\n" });
    EXPECT_EQ(DiskInfo(1, two.block(), two.udev()), "B");
    EXPECT_EQ(DiskInfo(2, two.block(), two.udev()), "");
}

namespace {

class SupportTicketTest : public ServicesTest {
protected:
    SupportTicketTest()
    {
        // The desktop's opener: a script that notes each address it is given.
        opened = scripts.filePath("opened.txt");
        const QString opener = scripts.filePath("opener");
        QFile script(opener);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // Appends one line per argument, so a second opening or a split address would show as an
        // extra line.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + opened.toUtf8() + "\"\n");
        // Closed before use: the script must be completely written, and Linux refuses to run a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        previousOpener = platform::launcher::desktopOpener();
        platform::launcher::setDesktopOpener(opener);
        // Appears as snox in the expected address.
        store().StationNumber = QStringLiteral("9999");
    }
    ~SupportTicketTest() override { platform::launcher::setDesktopOpener(previousOpener); }

    frmSupportTicket *open()
    {
        return qobject_cast<frmSupportTicket *>(
            platform::windows::load(QStringLiteral("frmSupportTicket")));
    }

    QTemporaryDir scripts;
    QString opened, previousOpener;
};

} // namespace

TEST_F(SupportTicketTest, TheStationsPageOpensInTheDesktopsBrowser)
{
    store().SupportServiceHost = QStringLiteral("https://support.example");
    frmSupportTicket *w = open();
    // Read from the machine running the test, so it may be anything, even empty; the expected
    // address is therefore built from it, percent-encoded, and not written out.
    const QString serial = DiskInfo(0);
    EXPECT_EQ(w->lblhdid->text(), serial);
    // The host is given without a port, and https adds 443; the blank in "Lumivo 5" becomes %20.
    const QString expected
        = "https://support.example:443/ticketsw/?tkt=Y&snox=9999&sw=Lumivo%205&hdid="
        + QString::fromLatin1(QUrl::toPercentEncoding(serial));
    EXPECT_EQ(w->lblAddress->text(), expected);
    EXPECT_EQ(w->lblAddress->textFormat(), Qt::PlainText);
    // The opener runs as a process of its own, so its file may appear after the form has loaded.
    // Each poll makes a new QFileInfo, which keeps no old size.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(opened).size() > 0; }));
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), expected + "\n");
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(SupportTicketTest, NoHostOrNoOpenerIsSaid)
{
    // An empty host and one with a path are both turned down. The reason goes to the label only:
    // the count of one message further down would be higher if either had raised one.
    for (const char *host : { "", "support.example/x" }) {
        store().SupportServiceHost = QString::fromLatin1(host);
        frmSupportTicket *w = open();
        EXPECT_EQ(w->lblAddress->text(), "No support page address is set (SupportServiceHost)");
        platform::windows::unload(QStringLiteral("frmSupportTicket"));
    }
    // A usable host, so that the missing opener is the only thing left to fail.
    store().SupportServiceHost = QStringLiteral("127.0.0.1:8080");
    platform::launcher::setDesktopOpener(scripts.filePath("missing-opener"));
    open();
    // Checked without waiting, so the failure has to be reported while the form loads.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().at(0).startsWith("The support page could not be opened: "));
    EXPECT_TRUE(messages.texts().at(0).contains("missing-opener"));
    EXPECT_FALSE(QFileInfo::exists(opened));
}
