/*
 * Drives the vertical ad window through its own controls, against a temporary file root and the
 * shared settings store. SetUp writes an ini file and two media files, open() loads the window by
 * name, and the tests fill its fields, click its buttons and read back the grid, the captured
 * messages, the store and the bytes of the schedule file. The settings must be in the store before
 * open(), since the window works from the paths held there. TearDown unloads the window before it
 * resets the store, so that no window outlives the settings it was loaded with.
 */
#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "schedule/frmVerticalAdSch.h"
#include "schedule/vertical_schedule.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup. QString lives in the global
// namespace, so the function has to stand here and not in the unnamed namespace below. With it a
// failed comparison prints readable text.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kData = QStringLiteral("C:\\Kelvane\\Data");
const QString kFile = QStringLiteral("C:\\Kelvane\\Data\\VerticalSchedule.ref");
const QString kIni = QStringLiteral("C:\\Kelvane\\Data\\keldra.ini");

class VerticalAdWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = kData;
        store().IniPath = kIni;
        // The switch starts at 0, so the "1" that the save test reads later can only have come
        // from the save.
        root.writeFile(kIni, "[General]\r\nTBVerticalAds=0\r\n");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // QImage::save creates no missing folders, so an empty file goes to the same path first
        // and the picture then overwrites it.
        root.writeFile(kData + QStringLiteral("\\verticalads\\band.jpg"), QByteArray());
        picture.save(root.native(kData + QStringLiteral("\\verticalads\\band.jpg")), "JPG");
        // A signature and zero bytes, not a playable movie. That is enough because the preview
        // test looks only at the path handed to the player.
        root.writeFile(kData + QStringLiteral("\\verticalads\\spin.swf"),
            QByteArray("FWS\x06", 4) + QByteArray(30, '\0'));
    }
    void TearDown() override
    {
        platform::windows::unload(QStringLiteral("frmVerticalAdSch"));
        // No event loop runs between tests, so deletions left to it must be sent by hand, or the
        // window could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
    }
    frmVerticalAdSch *open()
    {
        // The result is null when the loaded window is of another type.
        return qobject_cast<frmVerticalAdSch *>(
            platform::windows::load(QStringLiteral("frmVerticalAdSch")));
    }
    static QStringList row(const QTableWidget *grid, int r)
    {
        QStringList cells;
        // A cell without an item reads as an empty string, so an unset cell and a blank one
        // compare equal.
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return cells;
    }
    static void choose(frmVerticalAdSch *v, const QString &name)
    {
        const auto found = v->File1->findItems(name, Qt::MatchExactly);
        // ASSERT_EQ leaves only this helper, not the test that called it, and it needs a function
        // returning void. Exactly one match is demanded, so a missing media file shows up here.
        ASSERT_EQ(found.size(), 1);
        v->File1->setCurrentItem(found.first());
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

TEST_F(VerticalAdWindowTest, AddTakesOnlyWholeValidRows)
{
    frmVerticalAdSch *v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(row(v->MSHFlexGrid1, 0), (QStringList { "Time", "Flash File", "Seconds", "" }));
    EXPECT_TRUE(v->MSHFlexGrid1->isColumnHidden(3));
    // One attempt to add a row. Both pointers null means that the click is refused without a
    // message, as for an empty hour or no chosen file.
    struct Case {
        const char *h, *m, *duration;
        bool chosen;
        const char *added; // time of the new row, or nullptr
        const char *message;
    };
    const char *const kHours = "Not saved: Hours must be a number from 0 to 23";
    const char *const kMinutes = "Not saved: Minutes must be a number from 0 to 59";
    const char *const kDuration = "Not saved: Duration must be a number from 1 to 600";
    // The limits are tried on both sides: 23:59 with 600 seconds is taken, while 24 hours, 60
    // minutes, 0 seconds and 601 seconds are refused. Hours and minutes are padded to two digits,
    // so "7" and "5" give "07:05", but the duration stays in the grid as typed, "30.6" included.
    const Case cases[] = {
        { "7", "5", "30", true, "07:05", nullptr },
        { "23", "59", "600", true, "23:59", nullptr },
        { "24", "0", "30", true, nullptr, kHours },
        { "1", "60", "30", true, nullptr, kMinutes },
        { "", "5", "30", true, nullptr, nullptr },
        { "7", "5", "601", true, nullptr, kDuration },
        { "7", "5", "0", true, nullptr, kDuration },
        { "7", "5", "30", false, nullptr, nullptr },
        { "08", "03", "30.6", true, "08:03", nullptr },
        // A unit typed after a number is no number: it would be stored as typed.
        { "08h", "3", "30", true, nullptr, kHours },
        { "8", "3 min", "30", true, nullptr, kMinutes },
        { "8", "3", "30s", true, nullptr, kDuration },
        // Too large to hold: out of range as well.
        { "1e400", "5", "30", true, nullptr, kHours },
        { "7", "-94d824", "30", true, nullptr, kMinutes },
        { "7", "5", "1e400", true, nullptr, kDuration },
        { "7", "5", "-94d824", true, nullptr, kDuration },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.duration);
        messages.clear();
        // Clears the file chosen by the case before, otherwise the case without a file would
        // inherit it.
        v->File1->setCurrentRow(-1);
        if (c.chosen)
            choose(v, QStringLiteral("band.jpg"));
        v->txtTime1->setText(QString::fromLatin1(c.h));
        v->txtTime2->setText(QString::fromLatin1(c.m));
        v->txtDuration->setText(QString::fromLatin1(c.duration));
        // Accepted rows stay in the grid from case to case. The heading is row 0, so the count
        // before the click is also the index of the new row: 1 for the first case, 2 for the
        // second.
        const int before = v->MSHFlexGrid1->rowCount();
        v->Command1->click();
        if (c.added) {
            ASSERT_EQ(v->MSHFlexGrid1->rowCount(), before + 1);
            EXPECT_EQ(row(v->MSHFlexGrid1, before),
                (QStringList { QString::fromLatin1(c.added), "band.jpg",
                    QString::fromLatin1(c.duration), "" }));
        } else {
            EXPECT_EQ(v->MSHFlexGrid1->rowCount(), before);
        }
        // The whole list is compared, so an additional message fails the case just as a missing
        // one does.
        EXPECT_EQ(messages.texts(),
            c.message ? QStringList { QString::fromLatin1(c.message) } : QStringList());
    }
}

TEST_F(VerticalAdWindowTest, SaveWritesTheSwitchAndTheRecordsAndLoadShowsThem)
{
    frmVerticalAdSch *v = open();
    choose(v, QStringLiteral("band.jpg"));
    // Both rows have the same time on purpose: duplicates are kept, in the order they were added.
    for (const auto &[h, m, d] :
        { std::tuple { "7", "5", "30.6" }, std::tuple { "7", "5", "9" } }) {
        v->txtTime1->setText(QString::fromLatin1(h));
        v->txtTime2->setText(QString::fromLatin1(m));
        v->txtDuration->setText(QString::fromLatin1(d));
        v->Command1->click();
    }
    v->Check1->setChecked(true);
    v->Command3->click();
    // Saving has to update the switch in two places, the store in memory and the ini file.
    EXPECT_EQ(store().TBVerticalAds, 1);
    EXPECT_EQ(platform::profile::readString(
                  kIni, QStringLiteral("General"), QStringLiteral("TBVerticalAds"), QString(), 255),
        QStringLiteral("1"));

    // Two records, the last one cut after its fields.
    const QByteArray bytes = root.readFile(kFile);
    // A full record takes 342 bytes. The last one ends after its fields, at 50 + 100 + 2 + 20 =
    // 172 bytes, so two rows make 514 bytes.
    ASSERT_EQ(bytes.size(), 342 + 172);
    // Text fields are padded with blanks and the duration is a 16-bit number, low byte first. The
    // typed 30.6 is rounded to 31, which is stored as 1f 00.
    QByteArray first = QByteArray("07:05").leftJustified(50, ' ')
        + QByteArray("band.jpg").leftJustified(100, ' ') + QByteArray("\x1f\x00", 2)
        + QByteArray(20, ' ');
    EXPECT_EQ(bytes.left(172), first);
    // The second duration lies 150 bytes into its record, after the time and the file name.
    EXPECT_EQ(bytes.mid(342 + 150, 2), QByteArray("\x09\x00", 2));

    // A kept fourth column comes back as it was.
    QList<VerticalScheduleRow> rows;
    ASSERT_TRUE(LoadVerticalSchedule(rows));
    // The window adds rows with this column blank, so the value is put in through the load and
    // save functions instead.
    rows[1][3] = QStringLiteral("L-BAND");
    ASSERT_TRUE(SaveVerticalSchedule(rows));
    platform::windows::unload(QStringLiteral("frmVerticalAdSch"));
    // The window is loaded anew, so the grid shows what was read from the file and not what was
    // typed earlier.
    v = open();
    ASSERT_EQ(v->MSHFlexGrid1->rowCount(), 3);
    EXPECT_TRUE(v->Check1->isChecked());
    EXPECT_EQ(row(v->MSHFlexGrid1, 1), (QStringList { "07:05", "band.jpg", "31", "" }));
    EXPECT_EQ(row(v->MSHFlexGrid1, 2), (QStringList { "07:05", "band.jpg", "9", "L-BAND" }));

    // Remove takes the current row and never the headings; a save of no rows removes the file.
    v->MSHFlexGrid1->setCurrentCell(1, 0);
    v->Command2->click();
    // With the heading as the current row the second click must remove nothing: three rows become
    // two, not one.
    v->MSHFlexGrid1->setCurrentCell(0, 0);
    v->Command2->click();
    ASSERT_EQ(v->MSHFlexGrid1->rowCount(), 2);
    EXPECT_EQ(row(v->MSHFlexGrid1, 1).at(2), QStringLiteral("9"));
    v->MSHFlexGrid1->setCurrentCell(1, 0);
    v->Command2->click();
    v->Check1->setChecked(false);
    v->Command3->click();
    EXPECT_FALSE(QFile::exists(root.native(kFile)));
    EXPECT_EQ(store().TBVerticalAds, 0);
}

TEST_F(VerticalAdWindowTest, PreviewShowsThePictureOrTheFlashMovie)
{
    frmVerticalAdSch *v = open();
    // isVisible() is true only when the parents are visible too, so the window itself has to be
    // shown first.
    v->show();
    choose(v, QStringLiteral("band.jpg"));
    // Choosing an item in code sends no click, so the handler is called directly.
    v->File1_Click();
    EXPECT_TRUE(v->Image1->isVisible());
    EXPECT_FALSE(v->Image1->pixmap().isNull());
    EXPECT_FALSE(v->ShockwaveFlash1->isVisible());
    choose(v, QStringLiteral("spin.swf"));
    v->File1_Click();
    EXPECT_TRUE(v->ShockwaveFlash1->isVisible());
    EXPECT_FALSE(v->Image1->isVisible());
    EXPECT_TRUE(v->ShockwaveFlash1->Movie().endsWith(QLatin1String("spin.swf")));
    // Exit drops the window.
    v->Command4->click();
    // No posted events are sent in between: the name must be free as soon as the click returns.
    EXPECT_EQ(platform::windows::find(QStringLiteral("frmVerticalAdSch")), nullptr);
}

} // namespace
