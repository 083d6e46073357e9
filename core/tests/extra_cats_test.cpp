/*
 * Checks the fixed-length records of extracats.ref and ReadExtraCats, which reads that file from
 * store().DataFolder into store().ExtraCategoryPaths and ExtraCategoryCount. The fixture tests
 * prepare the store, call ReadExtraCats and compare what it left there. The two fields can differ:
 * a count of 0 leaves the old paths in the list.
 */
#include "core/extra_categories.h"
#include "core/extra_category_record.h"
#include "core/store.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kSlot = ExtraCategoryRecord::SlotLength;

QByteArray recordWithPath(int16_t no, const QString &path)
{
    ExtraCategoryRecord r;
    r.No = no;
    r.Title = QStringLiteral("Category %1").arg(no);
    r.Path = path;
    return r.encode().bytes();
}

class ExtraCats : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is shared state, so it is reset before and after each test. The data folder is
        // made here so that only the file itself can be missing.
        resetStore();
        store().DataFolder = QStringLiteral("C:\\Data");
        QDir().mkpath(root.native("C:\\Data"));
    }
    void TearDown() override { resetStore(); }

    void writeCats(const QByteArray &bytes) const { root.writeFile("C:\\Data\\extracats.ref", bytes); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace

TEST(ExtraCatsRecord, FieldsLandAtTheirOffsets)
{
    ExtraCategoryRecord r;
    // 258 is 1 * 256 + 2, so its two bytes differ and 02 01 shows that the low byte comes first.
    r.No = 258;
    r.Title = "Songs";
    r.Path = "D:\\Extra\\Songs";
    r.Text3 = "x";
    r.Text4 = "y";
    r.Closing = -1;
    const QByteArray bytes = r.encode().bytes();
    ASSERT_EQ(bytes.size(), 1444);
    EXPECT_EQ(bytes.mid(0, 2), QByteArray("\x02\x01", 2));
    EXPECT_EQ(bytes.mid(2, 180), QByteArray("Songs").leftJustified(180, ' '));
    EXPECT_EQ(bytes.mid(182, 180), QByteArray("D:\\Extra\\Songs").leftJustified(180, ' '));
    EXPECT_EQ(bytes.at(362), 'x');
    EXPECT_EQ(bytes.at(542), 'y');
    EXPECT_EQ(bytes.mid(722, 2), QByteArray("\xff\xff", 2));
    EXPECT_EQ(bytes.mid(724), QByteArray(1444 - 724, '\0'));
    // The field is 180 bytes wide and filled up with blanks, so these are trimmed before
    // comparing.
    EXPECT_EQ(ExtraCategoryRecord::decode(r.encode()).Path.trimmed(), r.Path);
}

TEST_F(ExtraCats, MissingFileIsCreatedAndKeepsTheList)
{
    store().ExtraCategoryPaths = {"", "D:\\Old"};
    // Starts at 1 so that the 0 below proves the count was written.
    store().ExtraCategoryCount = 1;
    ReadExtraCats();
    EXPECT_TRUE(QFileInfo(root.native("C:\\Data\\extracats.ref")).isFile());
    EXPECT_EQ(store().ExtraCategoryCount, 0);
    EXPECT_EQ(store().ExtraCategoryPaths, QStringList({"", "D:\\Old"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ExtraCats, PathsAreTrimmedFromElementOne)
{
    // Record n lands in element n and element 0 stays empty, so three records give four elements.
    writeCats(recordWithPath(1, "  D:\\Extra\\Songs") + recordWithPath(2, "E:\\Clips")
              + recordWithPath(3, ""));
    ReadExtraCats();
    EXPECT_EQ(store().ExtraCategoryCount, 3);
    EXPECT_EQ(store().ExtraCategoryPaths, QStringList({"", "D:\\Extra\\Songs", "E:\\Clips", ""}));

    // Emptied later: the count follows the file, the paths stay.
    writeCats("");
    ReadExtraCats();
    EXPECT_EQ(store().ExtraCategoryCount, 0);
    EXPECT_EQ(store().ExtraCategoryPaths.size(), 4);
    EXPECT_EQ(store().ExtraCategoryPaths[2], "E:\\Clips");
}

TEST_F(ExtraCats, CountRoundsHalfToEven)
{
    const QByteArray two = recordWithPath(1, "D:\\A") + recordWithPath(2, "D:\\B");
    struct Case {
        QByteArray bytes;
        int16_t count;
        QStringList paths;
    };
    const Case cases[] = {
        // One and a half records count as two.
        {recordWithPath(1, "D:\\A") + recordWithPath(2, "D:\\B").left(kSlot / 2), 2,
         {"", "D:\\A", "D:\\B"}},
        // A slot of zeros reads as an empty path.
        {recordWithPath(1, "D:\\A") + QByteArray(kSlot, '\0'), 2, {"", "D:\\A", ""}},
        // Two and a half count as two.
        {two + QByteArray(kSlot / 2, ' '), 2, {"", "D:\\A", "D:\\B"}},
        // Half a record counts as none.
        {recordWithPath(1, "D:\\A").left(kSlot / 2), 0, {"", "earlier"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        // Set again for each case, so that the old entry can survive only where no record is read.
        store().ExtraCategoryPaths = {"", "earlier"};
        writeCats(c.bytes);
        ReadExtraCats();
        EXPECT_EQ(store().ExtraCategoryCount, c.count);
        EXPECT_EQ(store().ExtraCategoryPaths, c.paths);
    }
}

TEST_F(ExtraCats, FailureIsReportedAndTheCallerGoesOn)
{
    // No drive D: the file cannot be opened.
    store().DataFolder = QStringLiteral("D:\\Data");
    // Not 0, to show that a failed open leaves the count alone, unlike an empty file.
    store().ExtraCategoryCount = 5;
    ReadExtraCats();
    EXPECT_EQ(messages.texts(),
              QStringList{"Error when Loading More Categories.. Check More Cetgories LEC 76"});
    EXPECT_EQ(store().ExtraCategoryCount, 5);
}
