/*
 * Checks the grid model that shows the running playlist, first on its own and then against the
 * shared running list it is saved through. The plain test works on a local table and drives
 * setData, row insertion and clearing. The fixture test uses the process-wide list and the table
 * that list owns, so it resets both around its run. There, row 0 holds no item: list row i sits at
 * table row i + 1, and the id on the row's Time cell ties the two together.
 */
#include "core/bookkeeping_writer.h"
#include "core/playlist_table.h"
#include "core/running_list.h"
#include "core/store.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The roles an unmade cell is asked for; the answer to each must be an invalid QVariant.
constexpr int kRoles[] = { Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole, Qt::ForegroundRole,
    Qt::FontRole, Qt::TextAlignmentRole, RunningList::IdRole };

PlaylistRecord record(const QString &file)
{
    PlaylistRecord r;
    r.File = file;
    r.CAT = 1;
    r.Duration = 60;
    return r;
}

} // namespace

TEST(PlaylistTableTest, AMadeCellAnswersWhatWasPutInItAndAnUnmadeOneNothing)
{
    PlaylistTable table(3, 11);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    const QModelIndex time = table.index(1, 0);
    const QModelIndex file = table.index(1, 1);
    ASSERT_TRUE(table.setData(file, QStringLiteral("a.mpg")));
    ASSERT_TRUE(table.setData(file, QBrush(QColor(0, 255, 0)), Qt::BackgroundRole));
    ASSERT_TRUE(table.setData(file, QBrush(QColor(200, 0, 200)), Qt::ForegroundRole));
    QFont bold;
    bold.setBold(true);
    ASSERT_TRUE(table.setData(file, bold, Qt::FontRole));
    ASSERT_TRUE(table.setData(file, int(Qt::AlignCenter), Qt::TextAlignmentRole));
    ASSERT_TRUE(table.setData(time, 42ULL, RunningList::IdRole));
    // One dataChanged for each successful setData above: five on the File cell and one for the id
    // on the Time cell.
    EXPECT_EQ(changed.size(), 6);

    EXPECT_EQ(file.data(Qt::DisplayRole).toString(), "a.mpg");
    EXPECT_EQ(file.data(Qt::EditRole).toString(), "a.mpg");
    EXPECT_EQ(file.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    EXPECT_EQ(file.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(200, 0, 200));
    EXPECT_TRUE(file.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(file.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // The id belongs to the row and is told on its Time cell only.
    EXPECT_EQ(time.data(RunningList::IdRole).toULongLong(), 42u);
    EXPECT_FALSE(file.data(RunningList::IdRole).isValid());
    // The refused write must leave the row's id alone, so rowId still gives 42 and not 7.
    EXPECT_FALSE(table.setData(file, 7ULL, RunningList::IdRole));
    EXPECT_EQ(table.rowId(1), 42u);
    // A made cell answers only what it was given: the view paints the rest its own way.
    EXPECT_EQ(time.data(Qt::DisplayRole), QVariant());
    EXPECT_EQ(time.data(Qt::BackgroundRole), QVariant());
    EXPECT_EQ(time.data(Qt::FontRole), QVariant());

    const PlaylistCell *cell = table.cell(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), "a.mpg");
    EXPECT_EQ(cell->foreground().color(), QColor(200, 0, 200));
    EXPECT_TRUE(cell->font().bold());

    // One neighbour in the made row, one cell in a row never touched and one in the made column:
    // making a cell makes neither its row nor its column.
    for (const QModelIndex &unmade : { table.index(1, 2), table.index(2, 0), table.index(0, 1) }) {
        EXPECT_EQ(table.cell(unmade.row(), unmade.column()), nullptr);
        for (int role : kRoles)
            EXPECT_FALSE(unmade.data(role).isValid()) << unmade.row() << unmade.column() << role;
    }
    // A row that was given no id answers 0.
    EXPECT_EQ(table.rowId(2), 0u);

    // Rows move with their cells and ids; emptying the contents unmakes every cell.
    table.insertRows(1, 1);
    EXPECT_EQ(table.cell(1, 1), nullptr);
    EXPECT_EQ(table.cell(2, 1)->text(), "a.mpg");
    EXPECT_EQ(table.rowId(2), 42u);
    table.clearContents();
    // Clearing takes the cells and ids but not the rows: three from the constructor and one
    // inserted.
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.cell(2, 1), nullptr);
    EXPECT_EQ(table.rowId(2), 0u);
}

namespace {

// The store and the running list outlive a test, so SetUp and TearDown put them back; otherwise
// rows or settings would reach the next test.
class PlaylistTableSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = QStringLiteral("C:\\Data");
        root.writeFile("C:\\Data\\keep", {});
    }
    void TearDown() override
    {
        // Queued bookkeeping has to finish before the session ends and the store it reads is
        // reset.
        settle();
        runningList().endSession();
        runningList().table().reset(1);
        resetStore();
    }
    // Lets the writer finish first, so that events posted while it works are delivered by the
    // flush after it.
    static void settle()
    {
        bookkeeping::settle();
        testing_support::flushPostedEvents();
    }
    // The table's item rows as their File texts.
    static QStringList files(const PlaylistTable &table)
    {
        QStringList texts;
        // Row 0 is skipped as it holds no item. Every other row needs a made File cell, since the
        // pointer is used unchecked.
        for (int r = 1; r < table.rowCount(); ++r)
            texts << table.cell(r, 1)->text();
        return texts;
    }
    // Moves the row at from to to, as a view's unsaved edit does: its texts and id.
    static void move(PlaylistTable &table, int from, int to)
    {
        // Text and id are read before removeRows takes them away. The target row counts after the
        // removal: moving 1 to 4 in a, b, c, d first leaves b, c, d, and a then goes in at 4, the
        // end.
        const QString text = table.cell(from, 1)->text();
        const quint64 id = table.rowId(from);
        table.removeRows(from, 1);
        table.insertRows(to, 1);
        table.setData(table.index(to, 1), text);
        table.setData(table.index(to, 0), id, RunningList::IdRole);
    }

    testing_support::TestRoot root;
};

} // namespace

TEST_F(PlaylistTableSave, RowsThatLeftAtItemChangesAreDroppedByTheSaveWhereverTheyWereMoved)
{
    RunningList &list = runningList();
    const QStringList names = { "a.mpg", "b.mpg", "c.mpg", "d.mpg" };
    QList<PlaylistRecord> records;
    for (const QString &name : names)
        records << record(name);
    // Writing the list gives its rows their ids, which the loop below copies onto the table's Time
    // cells.
    ASSERT_TRUE(list.write(records, nullptr));
    PlaylistTable &table = list.table();
    table.reset(1);
    for (int i = 0; i < names.size(); ++i) {
        table.insertRows(i + 1, 1);
        table.setData(table.index(i + 1, 1), names[i]);
        table.setData(table.index(i + 1, 0), list.idAt(i), RunningList::IdRole);
    }

    // a and then b leave air while the grid moved a to the end and d to the top, unsaved.
    move(table, 1, 4);
    // The first move left b, c, d, a; taking row 3 to the top gives d, b, c, a.
    move(table, 3, 1);
    ASSERT_EQ(files(table), (QStringList { "d.mpg", "b.mpg", "c.mpg", "a.mpg" }));
    // The list itself still runs a, b, c, d, so these two removals take a and b whatever the grid
    // shows.
    list.removeFirst();
    list.removeFirst();
    settle();
    EXPECT_EQ(files(table), (QStringList { "d.mpg", "b.mpg", "c.mpg", "a.mpg" }));
    // The marks go by id and not by position: the grid's first two rows are d and b, and of these
    // only b has left.
    EXPECT_FALSE(table.hasLeft(1));
    EXPECT_TRUE(table.hasLeft(2));
    EXPECT_TRUE(table.hasLeft(4));

    QString error;
    // The caller passes only the rows that stay, in grid order. The table drops rows 2 and 4
    // itself, which brings c up from row 3 to row 2.
    ASSERT_TRUE(list.writeTable({ record("d.mpg"), record("c.mpg") }, &error))
        << error.toStdString();
    EXPECT_EQ(files(table), (QStringList { "d.mpg", "c.mpg" }));
    for (int r = 1; r <= 2; ++r) {
        EXPECT_FALSE(table.hasLeft(r));
        EXPECT_EQ(table.rowId(r), list.idAt(r - 1)) << r;
    }

    // The next item change takes d, the row the file now starts with, and only it.
    list.removeFirst();
    settle();
    ASSERT_TRUE(list.writeTable({ record("c.mpg") }, &error)) << error.toStdString();
    EXPECT_EQ(files(table), QStringList { "c.mpg" });
    QList<PlaylistRecord> onDisk;
    ASSERT_TRUE(readPlaylistFile(runningPlaylistPath(), onDisk));
    ASSERT_EQ(onDisk.size(), 1);
    // File is a fixed-width field and comes back from disk padded with blanks.
    EXPECT_EQ(onDisk[0].File.trimmed(), "c.mpg");
}
