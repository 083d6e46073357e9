#include "core/bookkeeping_writer.h"
#include "core/playlist_rows_model.h"
#include "core/running_list.h"
#include "core/store.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr int kRoles[] = { Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole, Qt::ForegroundRole,
    Qt::FontRole, Qt::TextAlignmentRole };

PlaylistRecord record(const QString &file, int16_t duration = 60)
{
    PlaylistRecord r;
    r.Time = QStringLiteral("14/12/2026 06:00:00");
    r.File = file;
    r.CAT = 1;
    r.Duration = duration;
    r.From = 0;
    r.To = 61;
    return r;
}

} // namespace

TEST(PlaylistRowsModelTest, ARowShowsItsRecordUnderWhatWasTypedOverItAndAnEmptyCellNothing)
{
    PlaylistRowsModel rows(4);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    rows.setRecord(1, record("a.mpg"), 42, true);
    const QModelIndex time = rows.index(1, PlaylistColumn::Time);
    const QModelIndex file = rows.index(1, PlaylistColumn::File);
    const QModelIndex duration = rows.index(1, PlaylistColumn::Duration);
    EXPECT_EQ(file.data().toString(), "a.mpg");
    EXPECT_EQ(duration.data().toString(), "60");
    EXPECT_EQ(rows.text(1, PlaylistColumn::To), "00:01:01");
    EXPECT_EQ(rows.rowId(1), 42u);
    // A record's cells take their column's alignment; the view paints the rest its own way.
    EXPECT_EQ(file.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_FALSE(duration.data(Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(time.data(Qt::BackgroundRole), QVariant());
    EXPECT_EQ(time.data(Qt::FontRole), QVariant());

    // A typed text stands over the record's value, and the look is the cell's own.
    ASSERT_TRUE(rows.setData(duration, QStringLiteral("90x")));
    ASSERT_TRUE(rows.setData(file, QBrush(QColor(0, 255, 0)), Qt::BackgroundRole));
    ASSERT_TRUE(rows.setData(file, QBrush(QColor(200, 0, 200)), Qt::ForegroundRole));
    QFont bold;
    bold.setBold(true);
    ASSERT_TRUE(rows.setData(file, bold, Qt::FontRole));
    EXPECT_FALSE(rows.setData(file, 7, Qt::UserRole));
    EXPECT_EQ(changed.size(), 5);
    EXPECT_EQ(duration.data(Qt::EditRole).toString(), "90x");
    EXPECT_EQ(rows.texts(1)[PlaylistColumn::Duration], "90x");
    const std::optional<PlaylistCell> cell = rows.cell(1, PlaylistColumn::File);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(), "a.mpg");
    EXPECT_EQ(cell->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(cell->foreground().color(), QColor(200, 0, 200));
    EXPECT_TRUE(cell->font().bold());

    // A cell of a row with no record holds only what it was given.
    ASSERT_TRUE(rows.setData(rows.index(2, PlaylistColumn::Time), QBrush(Qt::red),
        Qt::BackgroundRole));
    EXPECT_TRUE(rows.cell(2, PlaylistColumn::Time));
    EXPECT_FALSE(rows.index(2, PlaylistColumn::Time).data().isValid());
    for (const QModelIndex &empty : { rows.index(2, 1), rows.index(3, 0), rows.index(0, 1) }) {
        EXPECT_FALSE(rows.cell(empty.row(), empty.column()));
        EXPECT_EQ(rows.text(empty.row(), empty.column()), QString());
        for (int role : kRoles)
            EXPECT_FALSE(empty.data(role).isValid()) << empty.row() << empty.column() << role;
    }

    // The headings are row 0's texts, shown on the header.
    rows.setData(rows.index(0, PlaylistColumn::File), QStringLiteral("File"));
    EXPECT_EQ(rows.headerData(PlaylistColumn::File, Qt::Horizontal, Qt::DisplayRole), "File");

    // Rows move with what they hold; trading contents leaves the looks in place.
    rows.insertRows(1, 1);
    EXPECT_FALSE(rows.cell(1, PlaylistColumn::File));
    EXPECT_EQ(rows.text(2, PlaylistColumn::Duration), "90x");
    EXPECT_EQ(rows.rowId(2), 42u);
    rows.exchangeContents(2, 3);
    EXPECT_EQ(rows.text(3, PlaylistColumn::File), "a.mpg");
    EXPECT_EQ(rows.text(3, PlaylistColumn::Duration), "90x");
    EXPECT_EQ(rows.rowId(3), 42u);
    EXPECT_EQ(rows.rowId(2), 0u);
    EXPECT_EQ(rows.cell(2, PlaylistColumn::File)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(rows.cell(2, PlaylistColumn::File)->text(), QString());

    // Emptying the contents leaves rows holding nothing.
    rows.clearContents();
    EXPECT_EQ(rows.rowCount(), 5);
    EXPECT_FALSE(rows.cell(3, PlaylistColumn::File));
    EXPECT_EQ(rows.rowId(3), 0u);
}

namespace {

class PlaylistRowsSubmit : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = QStringLiteral("C:\\Data");
        root.writeFile("C:\\Data\\keep", {});
    }
    void TearDown() override
    {
        settle();
        runningList().endSession();
        runningList().gridRows().reset(1);
        resetStore();
    }
    static void settle()
    {
        bookkeeping::settle();
        testing_support::flushPostedEvents();
    }
    // The item rows as their File texts.
    static QStringList files(const PlaylistRowsModel &rows)
    {
        QStringList texts;
        for (int r = 1; r < rows.rowCount(); ++r)
            texts << rows.text(r, PlaylistColumn::File);
        return texts;
    }
    // Moves the row at from to to, as a window's unsaved edit does.
    static void move(PlaylistRowsModel &rows, int from, int to)
    {
        const int step = to > from ? 1 : -1;
        for (int r = from; r != to; r += step)
            rows.exchangeContents(r, r + step);
    }
    static QStringList onDisk()
    {
        QList<PlaylistRecord> records;
        EXPECT_TRUE(readPlaylistFile(runningPlaylistPath(), records));
        QStringList texts;
        for (const PlaylistRecord &r : records)
            texts << r.File.trimmed() + u'/' + QString::number(r.Duration);
        return texts;
    }

    testing_support::TestRoot root;
};

} // namespace

TEST_F(PlaylistRowsSubmit, RowsThatLeftAtItemChangesAreDroppedByTheSubmitWhereverTheyWereMoved)
{
    RunningList &list = runningList();
    const QStringList names = { "a.mpg", "b.mpg", "c.mpg", "d.mpg" };
    QList<PlaylistRecord> records;
    for (const QString &name : names)
        records << record(name);
    ASSERT_TRUE(list.write(records, nullptr));
    PlaylistRowsModel &rows = list.gridRows();
    rows.reset(names.size() + 1);
    for (int i = 0; i < names.size(); ++i)
        rows.setRecord(i + 1, list.rows()[i], list.idAt(i), true);

    // a and then b leave air while the grid moved a to the end and d to the top, unsaved.
    move(rows, 1, 4);
    move(rows, 3, 1);
    ASSERT_EQ(files(rows), (QStringList { "d.mpg", "b.mpg", "c.mpg", "a.mpg" }));
    list.removeFirst();
    list.removeFirst();
    settle();
    EXPECT_EQ(files(rows), (QStringList { "d.mpg", "b.mpg", "c.mpg", "a.mpg" }));
    EXPECT_FALSE(rows.hasLeft(1));
    EXPECT_TRUE(rows.hasLeft(2));
    EXPECT_TRUE(rows.hasLeft(4));

    QString error;
    ASSERT_TRUE(rows.submitAll({ record("d.mpg"), record("c.mpg") }, &error))
        << error.toStdString();
    EXPECT_EQ(files(rows), (QStringList { "d.mpg", "c.mpg" }));
    for (int r = 1; r <= 2; ++r) {
        EXPECT_FALSE(rows.hasLeft(r));
        EXPECT_EQ(rows.rowId(r), list.idAt(r - 1)) << r;
    }

    // The next item change takes d, the row the file now starts with, and only it.
    list.removeFirst();
    settle();
    ASSERT_TRUE(rows.submitAll({ record("c.mpg") }, &error)) << error.toStdString();
    EXPECT_EQ(files(rows), QStringList { "c.mpg" });
    EXPECT_EQ(onDisk(), QStringList { "c.mpg/60" });
}

// The texts typed go in as records and the grid shows what it showed: a text the record shows
// otherwise (" 90" for 90, an empty Duration for 0) stays as typed.
TEST_F(PlaylistRowsSubmit, ASubmitKeepsTheGridAsItLooksAndHoldsTheRecordsItWrote)
{
    PlaylistRowsModel &rows = runningList().gridRows();
    rows.reset(3);
    rows.setRecord(1, record("a.mpg"), 0, true);
    rows.setData(rows.index(1, PlaylistColumn::Duration), QStringLiteral(" 90"));
    for (int c : { int(PlaylistColumn::Time), int(PlaylistColumn::File) })
        rows.setData(rows.index(2, c), c == PlaylistColumn::File ? "b.mpg" : "x");
    const PlaylistCells first = rows.texts(1);
    const PlaylistCells second = rows.texts(2);
    QString error;
    ASSERT_TRUE(rows.submitAll({ record("a.mpg", 90), record("b.mpg", 0) }, &error))
        << error.toStdString();
    EXPECT_EQ(onDisk(), (QStringList { "a.mpg/90", "b.mpg/0" }));
    EXPECT_EQ(rows.texts(1), first);
    EXPECT_EQ(rows.texts(2), second);
    EXPECT_EQ(rows.text(2, PlaylistColumn::Duration), QString());
    EXPECT_NE(rows.rowId(1), 0u);
    EXPECT_EQ(rows.rowId(1), runningList().idAt(0));

    // A model of its own has no running list to submit to, and says so; its rows stay.
    PlaylistRowsModel own(2);
    own.setData(own.index(1, PlaylistColumn::File), QStringLiteral("c.mpg"));
    EXPECT_FALSE(own.submitAll({ record("c.mpg") }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(own.text(1, PlaylistColumn::File), "c.mpg");
    EXPECT_EQ(onDisk(), (QStringList { "a.mpg/90", "b.mpg/0" }));
}
