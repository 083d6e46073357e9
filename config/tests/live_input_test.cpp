/*
 * Tests the live input settings window against a fake device table, a small working window
 * registered in place of the usual one, and shell scripts that play the link resolver. A typical
 * test puts values into the store, opens the window for one of the four inputs, works its controls
 * and presses OK, then compares the messages, the ini file, the store and the working window's
 * button. The store, the device source, the in-use flags and the window registrations outlive a
 * test, so TearDown restores them.
 */
#include "config/frmTV.h"
#include "core/capture_device_use.h"
#include "core/edition.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/device_sources.h"
#include "playlist/frmMovieData.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Has to agree with DataFolder, IniFileName and IniPath set in SetUp, since the tests read back
// through this path what the window wrote.
constexpr const char *kIni = "C:\\Data\\test.ini";

// The working window as the live input window reaches it: the input number and the buttons.
class WorkingWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(short LiveInputNumber MEMBER LiveInputNumber)
public:
    WorkingWindow()
    {
        for (int i = 1; i <= 4; ++i) {
            auto *b = new QPushButton(QStringLiteral("Input %1").arg(i), this);
            b->setObjectName(QStringLiteral("cmdInputSet%1").arg(i));
        }
    }
    QString caption(int i) const
    {
        // i has to be 1 to 4, the numbers the constructor names its buttons with; findChild finds
        // nothing for another.
        return findChild<QPushButton *>(QStringLiteral("cmdInputSet%1").arg(i))->text();
    }
    short LiveInputNumber = 1;
};

pexorin::DevicePtr device(const char *name)
{
    auto d = std::make_shared<pexorin::Device>();
    d->name = QString::fromLatin1(name);
    return d;
}

class LiveInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        CaptureDeviceInUse.fill(0);
        QDir().mkpath(root.native(QStringLiteral("C:\\Kelvane")));
        QDir().mkpath(root.native(QStringLiteral("C:\\Data")));
        SettingsStore &s = store();
        applyEditionFlags(selectEdition(QStringLiteral("Lumivo5")), s);
        s.DataFolder = QStringLiteral("C:\\Data");
        s.IniFileName = QStringLiteral("test.ini");
        s.IniPath = QString::fromLatin1(kIni);
        s.SoftwareName = QStringLiteral("Station");
        // Valid sizes let OK pass its size check in tests that never touch the boxes. Input 3 is
        // left out because the one test that opens it stores its own size.
        s.InWidth = s.InWidth2 = s.InWidth4 = 720;
        s.InHeight = s.InHeight2 = s.InHeight4 = 576;
        devices = std::make_shared<pexorin::FakeDeviceTable>();
        // The position in this list is the card number the tests store and expect: 0 the Studio
        // Cam, 1 the DV camera, 2 the Blackmagic card. The last two names matter, as they decide
        // which sound OK stores.
        devices->videoCapture = { device("Studio Cam"), device("Microsoft DV Camera and VCR"),
            device("Blackmagic WDM Capture (1)") };
        devices->audioCapture = { device("Mic A"), device("Mic B") };
        pexorin::setDeviceSource(devices);
        platform::windows::registerWindow(
            QStringLiteral("frmMovieData"), [] { return new WorkingWindow; });
        working = qobject_cast<WorkingWindow *>(
            platform::windows::load(QStringLiteral("frmMovieData")));
    }

    void TearDown() override
    {
        // frmTV goes before frmMovieData, the window whose number and buttons it uses. Posted
        // deletions run next, while the fake devices are still in place.
        for (const char *name : { "frmTV", "frmMsgBox", "frmMovieData", "frmLoading" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::windows::registerWindow(
            QStringLiteral("frmMovieData"), [] { return new frmMovieData; },
            &frmMovieData::staticMetaObject);
        pexorin::setDeviceSource(nullptr);
        CaptureDeviceInUse.fill(0);
        resetStore();
    }

    frmTV *open(int input)
    {
        // The number must be set before the load, since the window picks by it which input's
        // values to show.
        working->LiveInputNumber = short(input);
        auto *w = qobject_cast<frmTV *>(platform::windows::load(QStringLiteral("frmTV")));
        // As the working window's input buttons do.
        w->SSTab1->setTabEnabled(1, input == 1);
        w->show();
        return w;
    }

    // The keys of section General in the order the file holds them.
    QStringList keys() const
    {
        QStringList out;
        // Takes the text before '=' on each line, whatever its section; a header line has no '='
        // and is skipped. A carriage return left by the split comes after the '=' and so never
        // gets into a key.
        for (const QByteArray &line : root.readFile(QString::fromLatin1(kIni)).split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0)
                out << QString::fromLatin1(line.left(eq));
        }
        return out;
    }
    QString key(const QString &name) const
    {
        // The default tells an absent key from one that is present but empty.
        return platform::profile::readString(QString::fromLatin1(kIni), QStringLiteral("General"),
            name, QStringLiteral("<none>"), 500);
    }

    // A resolver in the program folder that keeps its arguments and prints body.
    void installResolver(const QByteArray &body)
    {
        // The arguments are written one per line before body runs, so args.txt is there even if
        // body sleeps. Its name is relative and lands in the resolver's working folder, which the
        // tests expect to be the program folder.
        const QString path = root.native(QStringLiteral("C:\\Kelvane\\ssink"));
        root.writeFile(QStringLiteral("C:\\Kelvane\\ssink"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    std::shared_ptr<pexorin::FakeDeviceTable> devices;
    WorkingWindow *working = nullptr;
};

TEST_F(LiveInputTest, LoadListsTheDevicesAndSelectsTheStoredInput)
{
    SettingsStore &s = store();
    s.FriendlyName3 = QStringLiteral("Studio");
    s.IPAddress3 = QStringLiteral("rtsp://cam3");
    s.UseIPLive3 = 1;
    s.InWidth3 = 640;
    s.InHeight3 = 480;
    s.InInterlace3 = 1;
    s.InCardNo3 = 2;
    s.InputNo3 = 1;
    s.AudioCardNo3 = 100;
    // Marks the card at position 1: its name becomes IN USE, but the entry keeps its place so that
    // positions still match card numbers.
    CaptureDeviceInUse[1] = 1;
    frmTV *w = open(3);
    EXPECT_EQ(w->windowTitle(), "Station - Live Settings");
    EXPECT_EQ(w->lblInputNumber->text(), "3");
    EXPECT_EQ(w->txtFrName->text(), "Studio");
    EXPECT_EQ(w->txtIPAddress->text(), "rtsp://cam3");
    EXPECT_TRUE(w->chkUseIP->isChecked());
    EXPECT_EQ(w->txtWidth->text(), "640");
    EXPECT_EQ(w->txtHeight->text(), "480");
    EXPECT_TRUE(w->chkInterlace->isChecked());
    EXPECT_FALSE(w->SSTab1->isTabEnabled(1));
    QStringList cards;
    for (int i = 0; i < w->cboCard->count(); ++i)
        cards << w->cboCard->itemText(i);
    EXPECT_EQ(cards, (QStringList { "Studio Cam", "IN USE", "Blackmagic WDM Capture (1)" }));
    EXPECT_EQ(w->cmbAudio->count(), 2);
    EXPECT_EQ(w->cboInputNo->itemText(2), "S-Video");
    EXPECT_EQ(w->cboCard->currentIndex(), 2);
    EXPECT_EQ(w->cboInputNo->currentIndex(), 1);
    // A stored 100 (the card's own sound) selects the first microphone.
    EXPECT_EQ(w->cmbAudio->currentIndex(), 0);

    // Choosing the card in use shows the picture and keeps Start off.
    w->cboCard->setCurrentIndex(1);
    // QComboBox sends activated only for a choice made by the user, so after setCurrentIndex the
    // test sends it itself.
    emit w->cboCard->activated(1);
    EXPECT_TRUE(w->Picture1->isVisibleTo(w));
    EXPECT_FALSE(w->Pexor1->isVisibleTo(w));
    EXPECT_FALSE(w->cmdStart->isEnabled());
    w->cboCard->setCurrentIndex(0);
    // Back on a free card the picture goes away, but that alone does not turn Start on.
    emit w->cboCard->activated(0);
    EXPECT_FALSE(w->Picture1->isVisibleTo(w));
    EXPECT_FALSE(w->cmdStart->isEnabled());
}

TEST_F(LiveInputTest, DeviceListFailuresAreReported)
{
    // The player reports an empty video list as a failure too.
    for (bool failAll : { false, true }) {
        messages.clear();
        devices->videoCapture.clear();
        devices->failAll = failAll;
        frmTV *w = open(1);
        EXPECT_EQ(messages.texts(), QStringList { "Video Input Device Not Found" });
        EXPECT_EQ(w->cboCard->count(), 0);
        EXPECT_EQ(w->cboInputNo->count(), 0);
        EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
        w->Command22->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No sound devices: reported, the list stays empty and the rest loads.
    devices->failAll = false;
    devices->videoCapture = { device("Studio Cam") };
    devices->audioCapture.clear();
    messages.clear();
    frmTV *w = open(1);
    EXPECT_EQ(messages.texts(), QStringList { "Audio Input Device Not Found" });
    EXPECT_EQ(w->cboCard->count(), 1);
    EXPECT_EQ(w->cmbAudio->count(), 0);
    EXPECT_EQ(w->cboInputNo->count(), 3);
}

TEST_F(LiveInputTest, OkWritesTheInputsKeysInOrderAndRenamesItsButton)
{
    struct Case {
        int input;
        int card;
        QStringList keys;
        const char *audio;
    };
    // The key lists are in writing order. Input 1 uses bare names for most keys and is the only
    // one here with a YTAddress key; the others add their number. The second microphone is chosen
    // in each pass, so audio is 1 where that choice is kept and 100 where the card's own sound
    // takes its place.
    const Case cases[] = {
        { 1, 2,
            { "InCardNo", "InputNo", "InHeight", "InWidth", "InInterlace", "FriendlyName1",
                "IPAddress1", "YTAddress1", "UseIPLive", "AudioCardNo" },
            "1" },
        // The DV camera takes its own sound on every input, the Blackmagic card on 2 to 4.
        { 2, 2,
            { "InCardNo2", "InputNo2", "InHeight2", "InWidth2", "InInterlace2", "FriendlyName2",
                "IPAddress2", "UseIPLive2", "AudioCardNo2" },
            "100" },
        { 4, 1,
            { "InCardNo4", "InputNo4", "InHeight4", "InWidth4", "InInterlace4", "FriendlyName4",
                "IPAddress4", "UseIPLive4", "AudioCardNo4" },
            "100" },
    };
    for (const Case &c : cases) {
        // Starts without a file, as keys() would otherwise also list what the pass before wrote.
        QFile::remove(root.native(QString::fromLatin1(kIni)));
        frmTV *w = open(c.input);
        w->cboCard->setCurrentIndex(c.card);
        emit w->cboCard->activated(c.card);
        w->cboInputNo->setCurrentIndex(1);
        emit w->cboInputNo->activated(1);
        w->cmbAudio->setCurrentIndex(1);
        emit w->cmbAudio->activated(1);
        w->txtWidth->setText(QStringLiteral("1280"));
        w->txtHeight->setText(QStringLiteral("720"));
        w->chkInterlace->setChecked(true);
        w->txtFrName->setText(QStringLiteral("Cam %1").arg(c.input));
        w->Command23->click();
        EXPECT_EQ(keys(), c.keys) << c.input;
        const QString n = c.input == 1 ? QString() : QString::number(c.input);
        EXPECT_EQ(key("InCardNo" + n), QString::number(c.card));
        EXPECT_EQ(key("InputNo" + n), "1");
        EXPECT_EQ(key("InWidth" + n), "1280");
        EXPECT_EQ(key("InInterlace" + n), "1");
        EXPECT_EQ(key("AudioCardNo" + n), c.audio) << c.input;
        EXPECT_EQ(working->caption(c.input), QStringLiteral("Cam %1").arg(c.input));
        EXPECT_FALSE(platform::windows::isLoaded("frmTV"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const SettingsStore &s = store();
    EXPECT_EQ(s.InWidth, 1280);
    EXPECT_EQ(s.InInterlace4, 1);
    EXPECT_EQ(s.AudioCardNo2, 100);
    EXPECT_EQ(s.FriendlyName4, "Cam 4");
}

TEST_F(LiveInputTest, AStoredPositionTheListLacksIsKeptUnlessChosen)
{
    // The lists hold three cards and two microphones, so 7 and 5 match nothing and leave the
    // selection at -1. Only a microphone is then chosen: OK has to write 7 back unchanged, not -1,
    // and 1 for the sound.
    store().InCardNo = 7;
    store().AudioCardNo = 5;
    frmTV *w = open(1);
    EXPECT_EQ(w->cboCard->currentIndex(), -1);
    EXPECT_EQ(w->cmbAudio->currentIndex(), -1);
    // The load went on to the end.
    EXPECT_EQ(w->cboInputNo->count(), 3);
    w->cmbAudio->setCurrentIndex(1);
    emit w->cmbAudio->activated(1);
    w->Command23->click();
    EXPECT_EQ(key("InCardNo"), "7");
    EXPECT_EQ(key("AudioCardNo"), "1");
}

TEST_F(LiveInputTest, SizesAreCheckedBeforeAnyKeyAndAnRtspLinkStopsAfterTheName)
{
    // 720.5 and 1e3 are numbers but not whole ones in plain digits, and 1e3 would even fit the
    // range as 1000; they are refused like text. The absent ini file shows that the check comes
    // before the first key is written.
    for (const char *bad : { "0", "abc", "40000", "12x", "", "720.5", "1e3" }) {
        frmTV *w = open(1);
        w->txtWidth->setText(QString::fromLatin1(bad));
        messages.clear();
        w->Command23->click();
        EXPECT_EQ(messages.texts().size(), 1) << bad;
        EXPECT_FALSE(QFile::exists(root.native(QString::fromLatin1(kIni)))) << bad;
        EXPECT_TRUE(platform::windows::isLoaded("frmTV"));
        w->Command22->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmTV *w = open(1);
    // The mixed case shows that the scheme is matched without regard to case. The keys up to
    // FriendlyName1 are written and the button is renamed before the address is refused, so that
    // much stays when OK stops and keeps the window open.
    w->txtIPAddress->setText(QStringLiteral("rTsP://camera/1"));
    w->txtFrName->setText(QStringLiteral("Lobby"));
    messages.clear();
    w->Command23->click();
    EXPECT_EQ(messages.texts(), QStringList { "Invalid URL.." });
    EXPECT_EQ(keys(),
        (QStringList {
            "InCardNo", "InputNo", "InHeight", "InWidth", "InInterlace", "FriendlyName1" }));
    EXPECT_EQ(working->caption(1), "Lobby");
    EXPECT_TRUE(platform::windows::isLoaded("frmTV"));
}

TEST_F(LiveInputTest, StartRefusesASizeItCannotHoldAsOkRefusesOneOutOfRange)
{
    frmTV *w = open(1);
    for (QLineEdit *box : { w->txtWidth, w->txtHeight }) {
        // 8 lies below and 4097 just above the range; 5000000000 does not fit in 32 bits and 1e400
        // is beyond a double.
        for (const char *bad : { "5000000000", "1e400", "-94d824", "4097", "8" }) {
            SCOPED_TRACE(bad);
            // Both boxes are made valid first, so the one bad value is in box alone and the
            // message must name that box.
            w->txtWidth->setText(QStringLiteral("720"));
            w->txtHeight->setText(QStringLiteral("576"));
            box->setText(QString::fromLatin1(bad));
            messages.clear();
            w->cmdStart->click();
            EXPECT_EQ(messages.texts(),
                QStringList { "Not saved: " + box->objectName().mid(3)
                    + " must be a number from 16 to 4096" });
            EXPECT_TRUE(platform::windows::isLoaded("frmTV"));
        }
    }
}

TEST_F(LiveInputTest, TheResolverGetsTheLinkAsOneArgumentAndOnlyItsFinishedRunCounts)
{
    // Read by a shell, the ; and | in this link would end one command and start another, and touch
    // would leave a file named hacked. Passed as one argument it arrives character for character,
    // with only the blanks around it removed.
    const QString link
        = QStringLiteral("https://video.example/watch?v=1&x=2;touch hacked|cat \"q\" 'r'");
    installResolver("echo 'https://cdn.example/live/index.m3u8'\n");
    frmTV *w = open(1);
    w->txtIPAddress->setText(QStringLiteral("  ") + link + QStringLiteral(" "));
    w->chkUseIP->click();
    w->cmdGetYTLink->click();
    ASSERT_TRUE(testing_support::waitFor([&] { return w->resolverDone(); }, 10000));
    EXPECT_EQ(
        root.readFile(QStringLiteral("C:\\Kelvane\\args.txt")), "-g\n" + link.toUtf8() + "\n");
    EXPECT_FALSE(QFile::exists(root.native(QStringLiteral("C:\\Kelvane\\hacked"))));
    w->Command23->click();
    EXPECT_EQ(key("YTAddress1"), "https://cdn.example/live/index.m3u8");
    EXPECT_EQ(store().YTAddress1, "https://cdn.example/live/index.m3u8");
    EXPECT_EQ(key("UseIPLive"), "1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString refusal = QStringLiteral("Error in Youtube Link\nClick Update and try again");
    struct Case {
        const char *what;
        QByteArray body; // the resolver's script after its argument line; empty: no run
        bool waitForEnd;
        bool changeLink;
    };
    // Every case must end in the refusal: a link lying in yl.txt does not count without a run, nor
    // does a run still going, output of more than one line, text that is no URL, a URL with a
    // blank, or a result for an address changed since.
    const Case cases[] = {
        { "stale file, no run", QByteArray(), false, false },
        { "unfinished", "sleep 5\necho 'https://cdn.example/a.m3u8'\n", false, false },
        { "two lines", "echo 'https://cdn.example/a.m3u8'\necho 'https://cdn.example/b.m3u8'\n",
            true, false },
        { "not a URL", "echo 'ERROR: video unavailable'\n", true, false },
        { "a blank inside", "echo 'https://cdn.example/a b.m3u8'\n", true, false },
        { "run for another link", "echo 'https://cdn.example/a.m3u8'\n", true, true },
    };
    for (const Case &c : cases) {
        store().YTAddress1 = QStringLiteral("old");
        // click toggles the box, so it has to start unchecked, and the OK above stored 1. The old
        // link set beside it lets the checks below see that it is cleared.
        store().UseIPLive = 0;
        root.writeFile(QStringLiteral("C:\\Kelvane\\yl.txt"), "https://cdn.example/stale.m3u8\n");
        frmTV *tv = open(1);
        tv->txtIPAddress->setText(link);
        tv->chkUseIP->click();
        if (!c.body.isEmpty()) {
            installResolver(c.body);
            tv->cmdGetYTLink->click();
            if (c.waitForEnd) {
                ASSERT_TRUE(testing_support::waitFor([&] { return tv->resolverDone(); }, 10000))
                    << c.what;
            }
        }
        if (c.changeLink)
            tv->txtIPAddress->setText(link + QStringLiteral("&other"));
        messages.clear();
        tv->Command23->click();
        EXPECT_TRUE(messages.texts().contains(refusal)) << c.what;
        // Matches the whole line in the raw bytes: the key is written with an empty value, neither
        // left out nor left at old.
        EXPECT_TRUE(root.readFile(QString::fromLatin1(kIni)).contains("\r\nYTAddress1=\r\n"))
            << c.what;
        EXPECT_EQ(store().YTAddress1, "") << c.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The editions that refuse an RTSP address on input 1 and those that take it, each once.
const char *const kEditions[] = { "Lumivo5", "Lumivo5P", "Vistrel3", "Keldra3", "Quillor3",
    "QuillorPro", "Pyrrell3" };

TEST_F(LiveInputTest, OkReadsTheLinkTypeAndTheStreamBoxAndLeavesThemAsSet)
{
    struct Case {
        const char *what;
        const char *address;
        bool rtspType;
        bool streams;
    };
    // Neither case needs a resolved link: the first has streams off, the second is marked as an
    // RTSP link. With streams on and the link type untouched, the test above gets the refusal
    // instead.
    const Case cases[] = {
        { "a video link, streams off", "https://video.example/watch?v=1", false, false },
        { "a stream address as an RTSP link", "http://camera.example/live", true, true },
    };
    for (const char *edition : kEditions) {
        applyEditionFlags(selectEdition(QString::fromLatin1(edition)), store());
        for (const Case &c : cases) {
            const std::string what = std::string(edition) + ", " + c.what;
            store().YTAddress1 = QStringLiteral("kept");
            store().UseIPLive = 0;
            frmTV *w = open(1);
            w->txtIPAddress->setText(QString::fromLatin1(c.address));
            if (c.rtspType)
                w->OptionLinkType[1]->click();
            if (c.streams)
                w->chkUseIP->click();
            messages.clear();
            w->Command23->click();
            EXPECT_EQ(messages.texts(), QStringList()) << what;
            EXPECT_FALSE(platform::windows::isLoaded("frmTV")) << what;
            // OK has unloaded the window, but its object lives until the posted deletions run at
            // the end of the pass, so its controls can still be read. The link type is not carried
            // into the next window: the first case expects it off after the second one clicked it.
            EXPECT_EQ(w->OptionLinkType[1]->isChecked(), c.rtspType) << what;
            EXPECT_EQ(w->chkUseIP->isChecked(), c.streams) << what;
            EXPECT_EQ(key("UseIPLive"), c.streams ? "1" : "0") << what;
            EXPECT_EQ(store().UseIPLive, c.streams ? 1 : 0) << what;
            EXPECT_EQ(key("IPAddress1"), c.address) << what;
            // Nothing was resolved: the stored link is written as it was.
            EXPECT_EQ(key("YTAddress1"), "kept") << what;
            EXPECT_EQ(store().YTAddress1, "kept") << what;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Inputs 2 to 4 reach the link controls only through their stored values.
        SettingsStore &s = store();
        // A page address with streams off, set only in the store: OK must accept it without a
        // message and leave YTAddress2 alone, although nothing was resolved.
        s.IPAddress2 = QStringLiteral("https://video.example/watch?v=2");
        s.UseIPLive2 = 0;
        s.YTAddress2 = QStringLiteral("kept");
        open(2);
        messages.clear();
        qobject_cast<frmTV *>(platform::windows::find("frmTV"))->Command23->click();
        EXPECT_EQ(messages.texts(), QStringList()) << edition;
        EXPECT_EQ(key("UseIPLive2"), "0") << edition;
        EXPECT_EQ(s.YTAddress2, "kept") << edition;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LiveInputTest, UpdateResolvesTheLinkInEveryEdition)
{
    const QString link = QStringLiteral("https://video.example/watch?v=7");
    const QString stream = QStringLiteral("https://cdn.example/live/7.m3u8");
    installResolver("echo '" + stream.toUtf8() + "'\n");
    for (const char *edition : kEditions) {
        applyEditionFlags(selectEdition(QString::fromLatin1(edition)), store());
        // Emptied so that the stream found after OK can only come from this pass's run, not from
        // the edition before. UseIPLive goes back to 0 because the click below toggles the box.
        store().YTAddress1 = QString();
        store().UseIPLive = 0;
        frmTV *w = open(1);
        w->txtIPAddress->setText(link);
        w->chkUseIP->click();
        w->cmdGetYTLink->click();
        ASSERT_TRUE(testing_support::waitFor([&] { return w->resolverDone(); }, 10000))
            << edition;
        messages.clear();
        w->Command23->click();
        EXPECT_EQ(messages.texts(), QStringList()) << edition;
        EXPECT_EQ(key("YTAddress1"), stream) << edition;
        EXPECT_EQ(store().YTAddress1, stream) << edition;
        EXPECT_EQ(key("UseIPLive"), "1") << edition;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LiveInputTest, AMissingResolverIsNamed)
{
    // No resolver is installed in this test's root, so the click itself reports the failure and no
    // wait is needed. The message count is asserted first because the lines after it index the
    // list.
    frmTV *w = open(1);
    w->txtIPAddress->setText(QStringLiteral("https://video.example/watch?v=1"));
    w->cmdGetYTLink->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("ssink")))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("missing")));
}

} // namespace

#include "live_input_test.moc"
