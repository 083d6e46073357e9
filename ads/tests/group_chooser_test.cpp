/*
 * Tests the window that lists the group files and opens, names or deletes them. The fixture
 * creates three empty groups and loads the chooser; activating it selects the group named in the
 * store and shows that name in Label4, which the open and delete buttons then use. Opening a group
 * or giving a new name leads to the builder, which the tests inspect for the name, rows and
 * colours it received. The last tests cover leaving the chooser while an output window is loaded,
 * and a button shown for certain software names.
 */
#include "ads/tests/ads_fixture.h"

#include "ads/ad_group_record.h"
#include "ads/frmScriptsForEdit.h"
#include "core/frmYesNo.h"
#include "playlist/file_list_box.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Stands in for the output window: counts the calls that show its scroll layers again.
class FakeOutput : public QWidget {
    Q_OBJECT

public:
    // Static because platform::windows creates the object; the count can be read without a pointer
    // and outlives the window.
    static int shows;

public slots:
    // A slot can be called by name through Qt's meta-object, without the caller knowing this
    // class. Q_OBJECT in a .cpp file is also why the .moc is included at the end.
    void ShowScrollsOnly() { ++shows; }
};

int FakeOutput::shows = 0;

AdGroupRecord entry(const char *ad, const char *to = "31-Dec-2030")
{
    AdGroupRecord r;
    // The same odd number in every record, so a test can see that the builder numbers the rows
    // itself.
    r.Sno = 7;
    r.Ad = QString::fromLatin1(ad);
    r.FromDate = QStringLiteral("01-Jan-2021");
    r.FromTime = QStringLiteral("0001");
    r.ToDate = QString::fromLatin1(to);
    r.Billed = 100;
    return r;
}

} // namespace

class GroupChooser : public AdsWindowTest {
protected:
    void SetUp() override
    {
        AdsWindowTest::SetUp();
        // Empty files are enough to fill the list; a test that needs entries overwrites one with
        // writeGroupFile.
        for (const char *name : { "a.sc", "b.sc", "c.sc" })
            file(QString::fromLatin1(name), "", "scripts");
        w = qobject_cast<frmScriptsForEdit *>(
            platform::windows::load(QStringLiteral("frmScriptsForEdit")));
        ASSERT_NE(w, nullptr);
    }

    QString scripts(const char *name) const
    {
        // A path in the store's Windows form; tests pass it through root.native before asking
        // QFile.
        return QStringLiteral("C:\\Data\\scripts\\") + QLatin1String(name);
    }

    frmScriptsForEdit *w = nullptr;
};

TEST_F(GroupChooser, ActivationSelectsTheSessionsGroupOrEndsOnTheLastFile)
{
    EXPECT_EQ(w->windowTitle(), "Open Ad Group");
    EXPECT_TRUE(w->Label4->text().isEmpty());
    store().ScrollFileForSession = QStringLiteral("b.sc");
    w->Form_Activate();
    EXPECT_EQ(w->Label4->text(), "b.sc");
    // A name that matches no file leaves the selection on the last one in the list, here c.sc.
    store().ScrollFileForSession = QStringLiteral("gone.sc");
    w->Form_Activate();
    EXPECT_EQ(w->Label4->text(), "c.sc");
}

TEST_F(GroupChooser, OpeningAGroupFillsTheBuilderAndMarksEntriesOutOfDate)
{
    // Against the clock's 10 March 2026 the first entry still runs, the second ended in 2000 and
    // the third has no readable end date. Row 2 alone is expected in red.
    ASSERT_TRUE(writeGroupFile(scripts("b.sc"),
        { entry("a.ad"), entry("x.swf", "31-Dec-2000"), entry("y.ad", "soon") }));
    store().ScrollFileForSession = QStringLiteral("b.sc");
    w->Form_Activate();
    w->Command1_Click();
    frmMakeScript *b = builder();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->lblSeqFile->text(), "b");
    EXPECT_EQ(b->Label5->text(), "b.sc");
    // The file holds 7 for all three; the builder shows positions instead.
    EXPECT_EQ(column(b->FlexGrid1, GroupColumn::Sno), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(column(b->FlexGrid1, GroupColumn::Ad), (QStringList { "a.ad", "x.swf", "y.ad" }));
    EXPECT_EQ(column(b->FlexGrid1, GroupColumn::Billed), (QStringList { "100", "100", "100" }));
    EXPECT_NE(group_cells::background(b->FlexGrid1, 1, 0).color(), group_cells::kRed);
    EXPECT_EQ(group_cells::background(b->FlexGrid1, 2, 0).color(), group_cells::kRed);
    // A date that is no date is shown as stored and not coloured.
    EXPECT_EQ(group_cells::text(b->FlexGrid1, 3, GroupColumn::ToDate), "soon");
    EXPECT_NE(group_cells::background(b->FlexGrid1, 3, 0).color(), group_cells::kRed);

    // An empty group keeps the rows the builder holds.
    store().ScrollFileForSession = QStringLiteral("a.sc");
    w->Form_Activate();
    w->Command1_Click();
    // The heading row and the three entries read from b.sc.
    EXPECT_EQ(b->FlexGrid1->rowCount(), 4);
    EXPECT_EQ(b->lblSeqFile->text(), "a");
}

TEST_F(GroupChooser, NoSelectionIsRefusedWithAMessage)
{
    // The chooser is loaded but not activated here, so no group is selected yet and both buttons
    // have to refuse.
    w->Command1_Click();
    w->Command8_Click();
    EXPECT_EQ(messages.texts(), (QStringList { "Please select a Group file below...",
                                               "Please select a Group file below..." }));
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));
}

TEST_F(GroupChooser, ANewNameIsCheckedAndKeepsItsLeadingBlanks)
{
    w->GoAheadGN(QStringLiteral("   "));
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));
    // The name is compared as a file: "a" becomes a.sc, which the fixture has created.
    w->GoAheadGN(QStringLiteral("a"));
    EXPECT_EQ(messages.texts().last(), "Group file by that name already exists... please try "
                                       "again with a different Group filename");
    w->GoAheadGN(QStringLiteral("..\\x"));
    EXPECT_TRUE(messages.texts().last().startsWith("Invalid file name"));
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));

    // Blanks alone were ignored above, but blanks before a name are kept, in the label and in the
    // file name.
    w->GoAheadGN(QStringLiteral("  spring"));
    frmMakeScript *b = builder();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->lblSeqFile->text(), "  spring");
    EXPECT_EQ(b->Label5->text(), "  spring.sc");
    // Naming a group opens the builder and writes nothing; the file comes with the first save.
    EXPECT_FALSE(QFile::exists(root.native(scripts("  spring.sc"))));
}

TEST_F(GroupChooser, ADeletedGroupsNameStaysAndOpensWithoutAddingRows)
{
    store().ScrollFileForSession = QStringLiteral("a.sc");
    w->Form_Activate();
    w->Command8_Click();
    auto *ask = qobject_cast<frmYesNo *>(platform::windows::find(QStringLiteral("frmYesNo")));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->lblInstruction->text(), "Delete a.sc ?");
    ask->Command2->click(); // No keeps the file
    EXPECT_TRUE(QFile::exists(root.native(scripts("a.sc"))));

    // Gives the answer Yes directly, 6 being the Windows value for it, after No above has left the
    // file alone.
    w->GA2(6);
    EXPECT_FALSE(QFile::exists(root.native(scripts("a.sc"))));
    EXPECT_EQ(w->File1->count(), 2);
    // The list is down to two files, but the label keeps the deleted name, and the open button
    // below works from the label.
    EXPECT_EQ(w->Label4->text(), "a.sc");

    w->Command1_Click();
    frmMakeScript *b = builder();
    // Only the headings: a file that is gone adds no rows, yet its name is still passed on.
    EXPECT_EQ(b->FlexGrid1->rowCount(), 1);
    EXPECT_EQ(b->lblSeqFile->text(), "a");
    EXPECT_FALSE(QFile::exists(root.native(scripts("a.sc")))) << "opening made the file";
}

TEST_F(GroupChooser, ExitShowsTheScrollsOnlyOfAnOutputOnTheSecondScreen)
{
    // Registered under the output window's name, so the chooser finds this class when it looks for
    // that window.
    platform::windows::registerWindow(
        QStringLiteral("frmPlay"), [] { return new FakeOutput; }, &FakeOutput::staticMetaObject);
    struct Case {
        int16_t screen, scrollState;
        bool loaded;
        int shows;
    };
    // The first case meets all three conditions: screen -1, scroll state 1 and a loaded output.
    // The others change one condition each and must give no call.
    const Case cases[] = { { -1, 1, true, 1 }, { 0, 1, true, 0 }, { -1, 2, true, 0 },
                           { -1, 1, false, 0 } };
    for (const Case &c : cases) {
        FakeOutput::shows = 0;
        if (c.loaded)
            platform::windows::load(QStringLiteral("frmPlay"));
        store().OutputOnSecondScreen = c.screen;
        store().ScrollState = c.scrollState;
        // Command3 closes the chooser, so every turn after the first needs a new one.
        w = qobject_cast<frmScriptsForEdit *>(
            platform::windows::load(QStringLiteral("frmScriptsForEdit")));
        w->Command3_Click();
        EXPECT_EQ(FakeOutput::shows, c.shows) << c.screen << ' ' << c.scrollState;
        EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmScriptsForEdit")));
        // Removed each time, so that the last case really runs without an output window.
        platform::windows::unload(QStringLiteral("frmPlay"));
    }
}

TEST_F(GroupChooser, ThePainterButtonShowsInTheNamedEditionsOnly)
{
    for (const char *name : { "Lumivo 5", "Pyrrell", "Keldra 3", "Quillor 3" }) {
        platform::windows::unload(QStringLiteral("frmScriptsForEdit"));
        // The name goes into the store between unloading and loading, so each new window starts
        // with it.
        store().SoftwareName = QString::fromLatin1(name);
        w = qobject_cast<frmScriptsForEdit *>(
            platform::windows::load(QStringLiteral("frmScriptsForEdit")));
        const bool named = QByteArray(name) == "Lumivo 5" || QByteArray(name) == "Pyrrell";
        EXPECT_EQ(w->Command9->isVisibleTo(w), named) << name;
    }
    // Called directly, since the last name in the list leaves the button hidden. The painter's
    // title uses that same name.
    w->Command9_Click();
    QWidget *painter = platform::windows::find(QStringLiteral("frmPainter"));
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->windowTitle(), "Quillor 3 - Painter");
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmLoading")));
    platform::windows::unload(QStringLiteral("frmPainter"));
}

#include "group_chooser_test.moc"
