/*
 * Tests the group builder window: its library list, the entry grid, the advertiser and time
 * panels, and saving and leaving. The fixture puts six files in the library and loads the builder;
 * a test then picks files, adds them as rows and compares grid cells with expected texts. Row 0 is
 * the heading row, so entries count from 1. Clicking a cell sets the remembered row, which Insert,
 * the panels and the move buttons work on. The label lblChanged serves as the unsaved-changes
 * flag, "1" or "0", and many tests set it to "0" to see whether the next step sets it again.
 */
#include "ads/tests/ads_fixture.h"

#include "core/frmYesNo.h"
#include "platform/profile.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The ten cells of a first entry just added, in column order. The end date follows from the
// fixture's year 2030, and the five cells from Play Time on start empty.
const QStringList kNewCells { "1", "a.ad", "01-Jan-2021", "0001", "31-Dec-2030", "", "", "", "",
                              "" };

} // namespace

class GroupBuilder : public AdsWindowTest {
protected:
    void SetUp() override
    {
        // Runs first because it creates the ads folder and the store values that the lines below
        // need.
        AdsWindowTest::SetUp();
        // One file of each kind the tests need; c.flc is the one that edition 1 does not list.
        for (const char *name : { "a.ad", "b.swf", "c.flc", "d.ad", "e.ad", "f.ad" })
            file(QString::fromLatin1(name));
        w = builder();
        // A fatal failure in SetUp makes the test framework skip the test body, so tests use w
        // without checking it.
        ASSERT_NE(w, nullptr);
    }

    frmMakeScript *w = nullptr;
};

TEST_F(GroupBuilder, LoadsWithItsGridAndTheEditionsLibrary)
{
    EXPECT_EQ(w->windowTitle(), "Keldra 3 - Group Builder");
    // The heading row alone, with no entries.
    EXPECT_EQ(w->FlexGrid1->rowCount(), 1);
    QStringList headings;
    for (int c = 0; c < GroupColumn::Count; ++c)
        headings << group_cells::text(w->FlexGrid1, 0, c);
    EXPECT_EQ(headings, (QStringList { "Sno", "Ad", "From Date", "From Time", "To Date",
                                       "Play Time", "Advertiser", "Billed", "Recd", "Remark" }));
    EXPECT_TRUE(w->FlexGrid1->isColumnHidden(GroupColumn::FromTime));
    // Integer division, so the expected width is 133 pixels.
    EXPECT_EQ(w->FlexGrid1->columnWidth(GroupColumn::Remark), 2000 / 15);
    EXPECT_EQ(group_cells::background(w->FlexGrid1, 0, 1).color(), group_cells::kFixed);
    EXPECT_EQ(w->lblChanged->text(), "0");
    // These wait for a selection: picking a library file enables Add and Insert, and clicking an
    // entry enables Remove, Copy and, in the advertiser columns, the move buttons.
    for (QWidget *b : std::initializer_list<QWidget *> {
             w->cmdAdd, w->cmdIns, w->cmdRemove, w->cmdCopy, w->cmdPaste, w->UpDown1 })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // The HD edition lists no animations; the others do.
    w->Form_Activate();
    QStringList listed;
    for (int i = 0; i < w->File1->count(); ++i)
        listed << w->File1->fileName(i);
    EXPECT_EQ(listed, (QStringList { "a.ad", "b.swf", "d.ad", "e.ad", "f.ad" }));
    // The edition is changed between unloading and loading, so the new builder starts with it. All
    // six files are then listed, c.flc included.
    platform::windows::unload(QStringLiteral("frmMakeScript"));
    store().KeldraEdition = 0;
    w = builder();
    w->Form_Activate();
    EXPECT_EQ(w->File1->count(), 6);
}

TEST_F(GroupBuilder, SelectingALibraryFileEnablesAddInsertAndOpenByItsKind)
{
    // The .swf goes first, so the .ad picked after it has to turn Command1 from disabled to
    // enabled.
    pick(w, "b.swf");
    EXPECT_EQ(w->Label15->text(), "b.swf");
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_TRUE(w->cmdIns->isEnabled());
    pick(w, "a.ad");
    EXPECT_TRUE(w->Command1->isEnabled());
}

TEST_F(GroupBuilder, AddAppendsAndInsertGoesBeforeTheRememberedRow)
{
    pick(w, "a.ad");
    w->cmdAdd_Click();
    EXPECT_EQ(w->rowCells(1), kNewCells);
    EXPECT_EQ(w->lblChanged->text(), "1");

    // Before any row is clicked, Insert puts the entry first.
    pick(w, "b.swf");
    w->cmdIns_Click();
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Ad), (QStringList { "b.swf", "a.ad" }));

    // Row 2 holds a.ad and becomes the remembered row. Picking d.ad in the library does not change
    // that, so d.ad goes in at row 2, a.ad moves to row 3 and the numbers are written anew.
    click(w, 2, GroupColumn::Ad);
    pick(w, "d.ad");
    w->cmdIns_Click();
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Ad), (QStringList { "b.swf", "d.ad", "a.ad" }));
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Sno), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(w->FlexGrid1->currentColumn(), GroupColumn::Ad);
}

TEST_F(GroupBuilder, ANewEntryEndsInTheLaterOfTheBuildYearAndTheClocksYear)
{
    struct Case {
        const char *versionYear;
        QDate today;
        const char *toDate;
    };
    // The larger year wins: 2025 against 2026 gives 2026, while 2025 against 2024 gives 2025, so a
    // clock that runs behind does not shorten an entry.
    const Case cases[] = {
        { "2025", QDate(2026, 12, 24), "31-Dec-2026" },
        { "2025", QDate(2025, 1, 2), "31-Dec-2025" },
        { "2025", QDate(2024, 6, 1), "31-Dec-2025" },
        { "2030", QDate(2026, 12, 24), "31-Dec-2030" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.toDate);
        store().VersionYear = QString::fromLatin1(c.versionYear);
        clock.set(QDateTime(c.today, QTime(10, 0)));
        pick(w, "a.ad");
        w->cmdAdd_Click();
        // Rows from the earlier cases stay in the grid, so the entry just added is the last row.
        EXPECT_EQ(group_cells::text(w->FlexGrid1, w->FlexGrid1->rowCount() - 1,
                      GroupColumn::ToDate),
            c.toDate);
    }
}

TEST_F(GroupBuilder, DeleteRemovesTheCurrentRowOrTheOnlyOne)
{
    // The window has to be visible for the grid to take the focus that the real key press below
    // relies on.
    w->show();
    addAll(w, { "a.ad", "b.swf", "d.ad" });
    w->lblChanged->setText("0");
    w->FlexGrid1->setCurrentCell(2, GroupColumn::Advertiser);
    w->FlexGrid1->setFocus();
    QTest::keyClick(w->FlexGrid1, Qt::Key_Delete);
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Ad), (QStringList { "a.ad", "d.ad" }));
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Sno), (QStringList { "1", "2" }));
    EXPECT_EQ(w->lblChanged->text(), "1");

    // 46 is the Windows key code for Delete. Three rows become two, then one; the last call finds
    // only the headings and must leave them alone.
    w->FlexGrid1_KeyDown(46);
    ASSERT_EQ(w->FlexGrid1->rowCount(), 2);
    w->FlexGrid1_KeyDown(46);
    EXPECT_EQ(w->FlexGrid1->rowCount(), 1);
    w->FlexGrid1_KeyDown(46);
    EXPECT_EQ(w->FlexGrid1->rowCount(), 1);
    EXPECT_EQ(group_cells::text(w->FlexGrid1, 0, 0), "Sno");
}

TEST_F(GroupBuilder, MoveKeepsTheAdvertiserColumnsAndStopsAtTheEnds)
{
    addAll(w, { "a.ad", "b.swf", "d.ad" });
    // Opens the advertiser panel and makes row 2 the remembered row, which Command5 then writes
    // to.
    click(w, 2, GroupColumn::Advertiser);
    w->txtAdvName->setText("Acme");
    w->txtAmtBilled->setText("100");
    w->txtAmtRecd->setText("50");
    w->txtRemark->setText("paid in cash");
    w->Command5_Click();
    // A disabled Qt button ignores click(), so the moves below would do nothing and fail for a
    // misleading reason.
    ASSERT_TRUE(w->UpDown1->isEnabled());

    w->UpDown1Down->click();
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Ad), (QStringList { "a.ad", "d.ad", "b.swf" }));
    // The whole entry moves except its number, which belongs to the position: b.swf was 2 and is
    // now 3.
    EXPECT_EQ(w->rowCells(3), (QStringList { "3", "b.swf", "01-Jan-2021", "0001", "31-Dec-2030",
                                             "", "Acme", "100", "50", "paid in cash" }));
    // The remembered row follows the entry, so pressing again moves the same one.
    EXPECT_EQ(w->RememberedRow, 3);
    EXPECT_EQ(w->FlexGrid1->currentRow(), 3);

    w->lblChanged->setText("0");
    w->UpDown1Down->click(); // the last entry stays
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Ad), (QStringList { "a.ad", "d.ad", "b.swf" }));
    EXPECT_EQ(w->lblChanged->text(), "0");

    // Two steps up from row 3: a, d, b becomes a, b, d and then b, a, d.
    w->UpDown1Up->click();
    w->UpDown1Up->click();
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Ad), (QStringList { "b.swf", "a.ad", "d.ad" }));
    w->lblChanged->setText("0");
    w->UpDown1Up->click(); // the first entry stays
    EXPECT_EQ(w->lblChanged->text(), "0");
    EXPECT_EQ(group_cells::text(w->FlexGrid1, 1, GroupColumn::Advertiser), "Acme");
}

TEST_F(GroupBuilder, ABottomUpSelectionIsCopiedAndPastedInGridOrder)
{
    w->show();
    addAll(w, { "a.ad", "b.swf", "d.ad", "e.ad", "f.ad" });
    // Marks e.ad so that the paste can be seen to carry cell colours as well as texts.
    group_cells::setBackground(w->FlexGrid1, 4, GroupColumn::Sno, group_cells::kRed);
    click(w, 1, GroupColumn::Ad);
    QWidget *viewport = w->FlexGrid1->viewport();
    const auto centre = [&](int row) {
        // visualItemRect answers in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the grid.
        return w->FlexGrid1->visualItemRect(w->FlexGrid1->item(row, GroupColumn::Ad)).center();
    };
    // Pressing on row 5 and releasing on row 3 leaves RowSelDown above RowSelUp, so Copy has to
    // put the two ends in order itself.
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(5));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(3));
    EXPECT_EQ(w->RowSelDown, 5);
    EXPECT_EQ(w->RowSelUp, 3);
    w->cmdCopy_Click();
    // Rows 3 to 5 make three. The copy buffer has no heading row, unlike the grid.
    ASSERT_EQ(w->GridCopy->rowCount(), 3);

    w->lblChanged->setText("0");
    w->cmdPaste_Click();
    // The copies go after the last entry and not at the remembered row 1. Five entries and three
    // copies make eight, and the red e.ad from row 4 appears again at row 7.
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Ad),
              (QStringList { "a.ad", "b.swf", "d.ad", "e.ad", "f.ad", "d.ad", "e.ad", "f.ad" }));
    EXPECT_EQ(column(w->FlexGrid1, GroupColumn::Sno).last(), "8");
    EXPECT_EQ(group_cells::background(w->FlexGrid1, 7, GroupColumn::Sno).color(), group_cells::kRed);
    EXPECT_EQ(w->FlexGrid1->currentColumn(), GroupColumn::Sno);
    EXPECT_EQ(w->lblChanged->text(), "1");

    // With no entries left, Copy empties the buffer.
    w->FlexGrid1->setRowCount(1);
    w->cmdCopy_Click();
    EXPECT_EQ(w->GridCopy->rowCount(), 0);
}

TEST_F(GroupBuilder, TheAdvertiserPanelWritesItsFieldsAndCanDisableTheEntry)
{
    addAll(w, { "a.ad", "b.swf" });
    click(w, 2, GroupColumn::Remark);
    // isVisibleTo is used because the builder itself is not shown here, and isVisible would be
    // false for both panels.
    EXPECT_TRUE(w->picAdvDetails->isVisibleTo(w));
    EXPECT_FALSE(w->picTimeDetails->isVisibleTo(w));
    EXPECT_TRUE(w->cmdCopy->isEnabled());
    EXPECT_TRUE(w->cmdRemove->isEnabled());

    w->lblChanged->setText("0");
    // The tick has no effect while the advertiser name is empty: the end date and the change flag
    // stay as they were.
    w->chkDisable->setChecked(true);
    w->Command5_Click(); // no advertiser: nothing
    EXPECT_EQ(w->lblChanged->text(), "0");
    EXPECT_EQ(group_cells::text(w->FlexGrid1, 2, GroupColumn::ToDate), "31-Dec-2030");

    w->txtAdvName->setText("Acme");
    w->txtAmtBilled->setText("12.5");
    w->txtAmtRecd->setText("7");
    w->txtRemark->setText("r");
    w->Command5_Click();
    // Disabling an entry means giving it an end date in the past, 31-Dec-2000; there is no
    // separate mark for it. mid() takes the six cells from To Date to Remark.
    EXPECT_EQ(w->rowCells(2).mid(GroupColumn::ToDate),
              (QStringList { "31-Dec-2000", "", "Acme", "12.5", "7", "r" }));
    EXPECT_EQ(w->lblChanged->text(), "1");
    // The panel is cleared after writing, so the next entry does not inherit these values or the
    // tick.
    EXPECT_EQ(w->txtAdvName->text(), "");
    EXPECT_EQ(w->txtAmtBilled->text(), "0");
    EXPECT_FALSE(w->chkDisable->isChecked());

    // A click reads the amounts back as whole numbers.
    click(w, 2, GroupColumn::Advertiser);
    EXPECT_EQ(w->txtAmtBilled->text(), "12");
}

TEST_F(GroupBuilder, TheTimePanelShowsTheRowsDatesAndWritesThemBack)
{
    addAll(w, { "a.ad", "b.swf" });
    click(w, 2, GroupColumn::PlayTime);
    EXPECT_TRUE(w->picTimeDetails->isVisibleTo(w));
    EXPECT_FALSE(w->picAdvDetails->isVisibleTo(w));
    // The move buttons are off while the time panel is in use, unlike with the advertiser columns.
    EXPECT_FALSE(w->UpDown1->isEnabled());
    EXPECT_EQ(w->DTPicker1->date(), QDate(2021, 1, 1));
    EXPECT_EQ(w->DTPicker2->date(), QDate(2030, 12, 31));

    w->lblChanged->setText("0");
    w->DTPicker1->setDate(QDate(2026, 5, 4));
    w->DTPicker2->setDate(QDate(2026, 6, 30));
    w->Text1->setText("10:15:00");
    w->Command6_Click();
    // Four cells are compared, but the panel writes three of them: From Time keeps its "0001".
    EXPECT_EQ(w->rowCells(2).mid(GroupColumn::FromDate, 4),
              (QStringList { "04-May-2026", "0001", "30-Jun-2026", "10:15:00" }));
    EXPECT_EQ(w->lblChanged->text(), "1");

    click(w, 2, GroupColumn::FromTime);
    EXPECT_FALSE(w->picTimeDetails->isVisibleTo(w));
}

TEST_F(GroupBuilder, ExitAsksOnlyWhileThereAreUnsavedChanges)
{
    // Normally the chooser supplies this name, without its extension; here it is set by hand so
    // the group has a file to save to.
    w->lblSeqFile->setText("g");
    addAll(w, { "a.ad" });
    w->cmdExit_Click();
    auto *ask = qobject_cast<frmYesNo *>(platform::windows::find(QStringLiteral("frmYesNo")));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->lblInstruction->text(), "Ad File is not saved after changes...\r\n Exit anyway?");
    EXPECT_TRUE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));
    ask->Command1->click(); // Yes closes the builder
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));

    // Yes unloaded the builder and w no longer points to a live window, so a new one is loaded for
    // the second half.
    w = builder();
    w->lblSeqFile->setText("g");
    addAll(w, { "a.ad" });
    w->cmdSave_Click();
    EXPECT_EQ(w->lblChanged->text(), "0");
    w->cmdExit_Click();
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));
}

TEST_F(GroupBuilder, SaveWritesTheGroupAndTheRefreshSetting)
{
    // The leading blank belongs to the name and must appear in the file name below.
    w->lblSeqFile->setText(" spring");
    addAll(w, { "a.ad", "b.swf" });
    w->Check1->setChecked(true);
    // setChecked does not emit clicked, so the handler that updates the store is called directly.
    w->Check1_Click();
    EXPECT_EQ(store().RefreshScrolls, 1);
    w->cmdSave_Click();
    // For the two entries this comes to 2 * 1072 + 540 = 2684 bytes. The same size is expected
    // after the refused save, which must leave the earlier file in place.
    EXPECT_EQ(root.readFile("C:\\Data\\scripts\\ spring.sc").size(), 2 * 1072 + 540);
    EXPECT_EQ(platform::profile::readString(
                  "C:\\Data\\keldra.ini", "General", "RefreshScrolls", "", 10),
              "1");
    EXPECT_EQ(w->lblChanged->text(), "0");

    // A number too large for its field refuses the save and says which row.
    group_cells::setText(w->FlexGrid1, 2, GroupColumn::Recd, "99999999999");
    w->lblChanged->setText("1");
    w->cmdSave_Click();
    EXPECT_EQ(w->lblChanged->text(), "1");
    EXPECT_TRUE(messages.texts().contains("Group not saved: row 2: Recd does not fit its field"));
    EXPECT_EQ(root.readFile("C:\\Data\\scripts\\ spring.sc").size(), 2 * 1072 + 540);
}

TEST_F(GroupBuilder, ASaveThatCannotWriteSaysSoAndKeepsTheChanges)
{
    w->lblSeqFile->setText("g");
    addAll(w, { "a.ad" });
    // With its folder gone the group file cannot be created. The flag must stay "1", so that Exit
    // would still ask.
    QDir(root.native("C:\\Data\\scripts")).removeRecursively();
    w->cmdSave_Click();
    EXPECT_EQ(w->lblChanged->text(), "1");
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().last().startsWith(
        "Group file could not be saved: C:\\Data\\scripts\\g.sc"));
}
