/*
 * Drives the folder window through its own boxes, buttons and drops, then checks the store, the
 * settings files, the box colours and the collected messages. A test prepares the folders, the
 * store or the edition first and opens the window afterwards, because the window takes its values
 * while it loads. Windows are reached by name through the registry in platform::windows, which
 * also tells whether one has closed. A closed window is deleted only by a posted event, so tests
 * that open a window again send those events themselves.
 */
#include "config/frmCat.h"
#include "config/frmMoreCats.h"
#include "config/frmSelectAdPath2.h"
#include "config/tests/folder_fixture.h"
#include "core/folder_lists.h"
#include "platform/back_color.h"
#include "platform/profile.h"
#include "playlist/frmMovieData.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr const char *kCategoryFile = "C:\\Kelvane\\test.ini";
constexpr const char *kEditionFile = "C:\\Data\\test.ini";
// Red sits in the lowest byte of the colour value here, so 0x0000FF is red and not blue.
constexpr int32_t kRed = 0x0000FF;

class CatTest : public FolderTest {
protected:
    // Set the store and the edition before calling this: values changed later are not what the
    // load tests see. Loading by name registers the window, so isLoaded, find and call act on the
    // same one.
    frmCat *open()
    {
        auto *w = qobject_cast<frmCat *>(platform::windows::load(QStringLiteral("frmCat")));
        w->show();
        return w;
    }
    QString key(const char *file, const QString &name) const
    {
        return platform::profile::readString(QString::fromLatin1(file), QStringLiteral("General"),
            name, QStringLiteral("<none>"), 500);
    }
    // Looks the chooser up afresh on each call, so after a new click on a row's button it gives
    // the chooser now loaded, or null when there is none.
    frmSelectAdPath2 *chooser() const
    {
        return qobject_cast<frmSelectAdPath2 *>(platform::windows::find("frmSelectAdPath2"));
    }
};

TEST_F(CatTest, LoadShowsTheValuesAndMarksMissingFoldersRed)
{
    SettingsStore &s = store();
    // The store counts folders from 1 and the boxes count from 0, so VideoPath[1] shows in
    // txtVideoPath[0]. The blanks around the path must be gone in the box, and the folder must
    // still be found and stay unmarked.
    s.VideoPath[1] = QStringLiteral("  ") + makeFolder("C:\\Clips\\News") + QStringLiteral(" ");
    s.VideoPath[2] = QStringLiteral("C:\\Clips\\Gone");
    s.VideoPath[10] = QStringLiteral("Q:\\Fillers");
    s.catName[1] = QStringLiteral(" News ");
    s.AdPath = QStringLiteral("C:\\Spots");
    s.HideFillerScrolls = 1;
    frmCat *w = open();
    EXPECT_EQ(w->windowTitle(), "Station - Folders");
    EXPECT_EQ(w->txtVideoPath[0]->text(), "C:\\Clips\\News");
    EXPECT_EQ(w->TextCat[0]->text(), "News");
    EXPECT_TRUE(w->chkFillerScrolls->isChecked());
    // Missing folders, on an existing or a missing drive; an empty entry is not tested.
    EXPECT_EQ(messages.texts(),
        (QStringList { "Folder Path 'C:\\Clips\\Gone' not found",
            "Folder Path 'Q:\\Fillers' not found", "Folder Path 'C:\\Spots' not found" }));
    // Boxes 1 and 9 hold VideoPath[2] and VideoPath[10], the two missing folders. Comparing both
    // ways also proves that the existing folder and the empty boxes are not red.
    for (int i = 0; i < 10; ++i) {
        const bool red = i == 1 || i == 9;
        EXPECT_EQ(platform::backColor(w->txtVideoPath[size_t(i)]) == kRed, red) << i;
    }
    EXPECT_EQ(platform::backColor(w->txtAdPath), kRed);
}

TEST_F(CatTest, EditionsChangeTheRowsAndDrops)
{
    struct Case {
        const char *product;
        bool drops;
        bool namedRows;
        const char *folderHeading;
    };
    const Case cases[] = {
        { "Keldra3", true, true, "Video Folder" },
        { "Lumivo5", false, true, "Video Folder" },
    };
    for (const Case &c : cases) {
        setEdition(c.product);
        frmCat *w = open();
        EXPECT_EQ(w->txtVideoPath[0]->acceptDrops(), c.drops) << c.product;
        EXPECT_EQ(w->txtAdPath->acceptDrops(), c.drops) << c.product;
        EXPECT_EQ(w->TextCat[0]->isVisible(), c.namedRows) << c.product;
        EXPECT_EQ(w->Label5->text(), c.folderHeading) << c.product;
        // Closing leaves the window object waiting for its deferred deletion, and no event loop
        // runs here to carry it out. Sending the event clears the old window before the next
        // edition opens its own.
        w->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CatTest, OkWritesTheCategoryFileAndTheFillerSwitch)
{
    // The old spot-ad folder is put in both the file and the store, so the test can tell an entry
    // overwritten with nothing from one that was never there.
    root.writeFile(QString::fromLatin1(kCategoryFile), "[General]\r\nAdPath=C:\\OldSpots\r\n");
    store().AdPath = QStringLiteral("C:\\OldSpots");
    frmCat *w = open();
    for (int i = 0; i < 8; ++i)
        w->TextCat[size_t(i)]->setText(QStringLiteral("Cat%1").arg(i + 1));
    // Ten folders but eight names: the last two rows have no name box to fill.
    for (int i = 0; i < 10; ++i)
        w->txtVideoPath[size_t(i)]->setText(QStringLiteral("C:\\V%1").arg(i + 1));
    w->txtAdPath->clear();
    w->chkFillerScrolls->setChecked(true);
    w->Command2->click();
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(
            key(kCategoryFile, QStringLiteral("catName%1").arg(i)), QStringLiteral("Cat%1").arg(i));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(key(kCategoryFile, QStringLiteral("VideoPath%1").arg(i)),
            QStringLiteral("C:\\V%1").arg(i));
    // An emptied spot-ad folder is stored empty, so the old one does not come back.
    EXPECT_EQ(key(kCategoryFile, QStringLiteral("AdPath")), "<none>");
    EXPECT_TRUE(root.readFile(QString::fromLatin1(kCategoryFile)).contains("AdPath=\r\n"));
    // The filler switch belongs to the edition file alone, while the names and folders go to the
    // category file.
    EXPECT_EQ(key(kEditionFile, QStringLiteral("HideFillerScrolls")), "1");
    EXPECT_EQ(key(kCategoryFile, QStringLiteral("HideFillerScrolls")), "<none>");
    const SettingsStore &s = store();
    EXPECT_EQ(s.catName[8], "Cat8");
    EXPECT_EQ(s.VideoPath[10], "C:\\V10");
    EXPECT_EQ(s.AdPath, "");
    EXPECT_EQ(s.HideFillerScrolls, 1);
    // Saving to the category file must leave IniPath on the edition file, or later settings would
    // land in the wrong one.
    EXPECT_EQ(s.IniPath, QString::fromLatin1(kEditionFile));
    EXPECT_FALSE(platform::windows::isLoaded("frmCat"));
}

TEST_F(CatTest, OkRefusesValuesStartUpWouldCutOrAFailedWrite)
{
    frmCat *w = open();
    // Three characters of "C:\" and 45 more make 48, one above the longest folder OK accepts; 47
    // passes.
    const QString longFolder = QStringLiteral("C:\\") + QString(45, QLatin1Char('x'));
    ASSERT_EQ(longFolder.size(), 48);
    struct Case {
        int row; // 10: the spot-ad folder
        const char *named;
    };
    // Rows count from 0 and the message counts from 1, so row 2 is named as category 3.
    for (const Case &c : { Case { 2, "the folder of category 3" },
             Case { 9, "Default Filler Path" }, Case { 10, "Spot Ad Path" } }) {
        messages.clear();
        QLineEdit *box = c.row == 10 ? w->txtAdPath : w->txtVideoPath[size_t(c.row)];
        box->setText(longFolder);
        w->Command2->click();
        ASSERT_EQ(messages.texts().size(), 1) << c.row;
        EXPECT_TRUE(messages.texts()[0].startsWith(QString::fromLatin1(c.named)))
            << messages.texts()[0].toStdString();
        // A refusal comes before anything is written, so the category file must not even exist.
        EXPECT_FALSE(QFile::exists(root.native(QString::fromLatin1(kCategoryFile))));
        EXPECT_TRUE(w->Command2->isEnabled());
        // Cut to 47 characters, this box no longer stops OK, and the next case gets exactly one
        // message, about its own box.
        box->setText(longFolder.left(47));
    }

    // The program folder gone: the write fails, the window stays with its buttons.
    QDir(root.native(QStringLiteral("C:\\Kelvane"))).removeRecursively();
    messages.clear();
    // All the entries are now short enough, so the single message can only come from the failed
    // write.
    w->Command2->click();
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(platform::windows::isLoaded("frmCat"));
    EXPECT_TRUE(w->Command2->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Label3->isVisible());
    EXPECT_EQ(store().IniPath, QString::fromLatin1(kEditionFile));
}

TEST_F(CatTest, ChooserAndDropsAnswerTheRowThatAsked)
{
    makeFolder("C:\\Media\\Drama");
    root.writeFile(QStringLiteral("C:\\Media\\Drama\\ep1.mp4"), "x");
    root.makeDrive('E');
    frmCat *w = open();
    struct Case {
        int row;
        const char *folder;
        const char *box;
        const char *name; // nullptr: the row has no name
    };
    const Case cases[] = {
        { 1, "C:\\Media\\Drama", "C:\\MEDIA\\DRAMA", "DRAMA" },
        { 8, "C:\\Media\\Drama", "C:\\MEDIA\\DRAMA", nullptr },
        { 10, "C:\\Data", "C:\\DATA", nullptr },
        // A drive's root has no folder name, so the name stays empty.
        { 3, "E:\\", "E:\\", "" },
    };
    for (const Case &c : cases) {
        w->cmdSelPath[size_t(c.row)]->click();
        ASSERT_NE(chooser(), nullptr);
        EXPECT_EQ(chooser()->MyMode(), "NOR");
        // Every opening starts at the data folder.
        EXPECT_EQ(chooser()->Dir1->Path(), "C:\\Data");
        // The folder picked in an earlier round must not linger: the store's answer is empty again
        // whenever the chooser opens.
        EXPECT_EQ(store().SelectedFolder, "");
        // A drive's root is reached through the drive box, the other folders through the folder
        // tree.
        if (QString::fromLatin1(c.folder).startsWith("E:"))
            chooser()->Drive1->setDrive(QStringLiteral("E:"));
        else
            ASSERT_TRUE(chooser()->Dir1->setPath(QString::fromLatin1(c.folder)));
        // OK hands the folder to the row whose button opened the chooser, in upper case. A named
        // row also takes the last folder as its name: C:\Media\Drama gives DRAMA.
        chooser()->cmdOK->click();
        QLineEdit *box = c.row == 10 ? w->txtAdPath : w->txtVideoPath[size_t(c.row)];
        EXPECT_EQ(box->text(), c.box) << c.row;
        if (c.name) {
            EXPECT_EQ(w->TextCat[size_t(c.row)]->text(), c.name) << c.row;
        }
        // Removes the closed chooser, so the next round works on a newly opened one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Cancel hands nothing over.
    const QString before = w->txtVideoPath[0]->text();
    w->cmdSelPath[0]->click();
    chooser()->Dir1->setPath(QStringLiteral("C:\\Media"));
    chooser()->cmdCancel->click();
    EXPECT_EQ(w->txtVideoPath[0]->text(), before);
    EXPECT_FALSE(platform::windows::isLoaded("frmSelectAdPath2"));

    // Drops: a file gives its folder in upper case; the spot-ad box keeps the case dropped.
    drop(w->txtVideoPath[0], { root.native("C:\\Media\\Drama\\ep1.mp4") });
    EXPECT_EQ(w->txtVideoPath[0]->text(), "C:\\MEDIA\\DRAMA");
    EXPECT_EQ(w->TextCat[0]->text(), "DRAMA");
    drop(w->txtAdPath, { root.native("C:\\Media\\Drama") });
    EXPECT_EQ(w->txtAdPath->text(), "C:\\Media\\Drama");
}

TEST_F(CatTest, ADoubleClickOnAFolderOfTheChooserOpensIt)
{
    // The folders must exist before the chooser opens and lists the data folder.
    QDir().mkpath(root.native("C:\\Data\\ads"));
    QDir().mkpath(root.native("C:\\Data\\spots"));
    frmCat *w = open();
    w->cmdSelPath[2]->click();
    frmSelectAdPath2 *c = chooser();
    ASSERT_NE(c, nullptr);
    // The tree must be on screen for its items to have a place that can be clicked.
    c->show();
    QTreeWidget *tree = c->Dir1;
    const QTreeWidgetItem *spots = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "spots")
            spots = *it;
    ASSERT_NE(spots, nullptr);
    const QPoint at = tree->visualItemRect(spots).center();
    // Item rectangles are in the viewport's coordinates, so the mouse events go to the viewport
    // and not to the tree. The plain click comes first, as it does under a real double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(c->Dir1->Path(), "C:\\Data\\spots");
    c->cmdOK->click();
    EXPECT_EQ(w->txtVideoPath[2]->text(), "C:\\DATA\\SPOTS");
}

TEST_F(CatTest, TheChooserAnswersNoWindowThatClosedMeanwhile)
{
    frmCat *w = open();
    w->cmdSelPath[2]->click();
    frmSelectAdPath2 *c = chooser();
    // The window that asked closes and is deleted while its chooser stays open, so the answer has
    // nowhere to go.
    w->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A new category window opened since is not the one that asked.
    frmCat *again = open();
    c->cmdOK->click();
    EXPECT_EQ(again->txtVideoPath[2]->text(), "");
    // The unclaimed folder must not stay in the store either, where a later reader could take it
    // for an answer.
    EXPECT_EQ(store().SelectedFolder, "");
    EXPECT_FALSE(platform::windows::isLoaded("frmSelectAdPath2"));
    EXPECT_TRUE(c->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(CatTest, HideFrmDataHidesTheWorkingWindowOnTheFirstTick)
{
    // A plain widget stands in for the working window, as only its visibility matters here.
    platform::windows::registerWindow(QStringLiteral("frmMovieData"), [] { return new QWidget; });
    QWidget *working = platform::windows::load(QStringLiteral("frmMovieData"));
    working->show();
    frmCat *w = open();
    // The call only starts the timer; the window stays visible until the tick.
    platform::windows::call(QStringLiteral("frmCat"), QStringLiteral("HideFrmData"));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_TRUE(working->isVisible());
    // Calling the tick directly saves waiting for the timer. The first tick also stops it, so the
    // hiding happens once.
    w->Timer1_Timer();
    EXPECT_FALSE(working->isVisible());
    EXPECT_FALSE(w->Timer1->isActive());
    w->Command3->click();
    EXPECT_TRUE(platform::windows::isLoaded("frmMoreCats"));
    platform::windows::unload(QStringLiteral("frmMovieData"));
    // The registration outlives this test, so the real window is put back for those that follow.
    // The checks above are EXPECTs, so a failed one still gets here.
    platform::windows::registerWindow(
        QStringLiteral("frmMovieData"), [] { return new frmMovieData; },
        &frmMovieData::staticMetaObject);
}

} // namespace
