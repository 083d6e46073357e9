/*
 * Checks the file browser from request to answer: which files and folders it lists, where it
 * opens, and what OK, Exit and closing leave behind. The rows registered here tie each code to a
 * pattern, a window and the procedure that gets the chosen path. A case sets up files and the last
 * folder, opens by code, clicks, and presses Command2 for OK or Command1 for Exit. The outcome is
 * read from the fakes' call list, the stored last folder and whether the window still exists.
 * Several cases change the stored folder after opening, so that a later match can only come from
 * the browser's own write.
 */
#include "core/tests/browse_fixture.h"

namespace {

using browse_fixture::Browse;
using browse_fixture::FakeAsker;
using browse_fixture::flush;
using browse_fixture::kSkins;

// The codes these cases ask with (every one, for the cases that go through them all); the
// windows above core register the program's own.
// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "1", "Select Banner File", "*.png;*.tga", "frmMakeAds", "ShowPNG", nullptr, BrowseSpecial::BannerRow },
    { "2", "Select Logo File", "*.png;*.tga", "frmChannelLogos", "CD2", nullptr, BrowseSpecial::None },
    { "3", "Select Graphic File", "*.jpg;*.bmp", "frmEditRTFNews", "CD3", nullptr, BrowseSpecial::None },
    { "4", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmNewsRelevant", "CD4", "BREAKING", BrowseSpecial::None },
    { "5", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD5", "NOWONLY", BrowseSpecial::OpensInSkins },
    { "6", "Select SWF", "*.swf", "frmNewsRelevant", "CD6", nullptr, BrowseSpecial::None },
    { "7", "Select Playlist File", "*.ref", "frmMovieData", "CD7", nullptr, BrowseSpecial::None },
    { "8", "Select Playlist File", "*.ref", "frmMovieData", "CD8", nullptr, BrowseSpecial::None },
    { "9", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD9", "BACKIN", BrowseSpecial::OpensInSkins },
    { "10", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD11", "NOWNEXT", BrowseSpecial::None },
    { "11", "Save Selection As Playlist File", "*.ref", "frmMovieData", "CD82", nullptr, BrowseSpecial::SaveMode });
// clang-format on
const bool kViewer = (registerBrowseViewer("frmShowPNG"), true);

} // namespace

TEST_F(Browse, AnswerWithoutTheWindowStillCloses)
{
    // The picture-box window cannot be made: the call before it lands, the browser closes.
    platform::windows::registerWindow("frmShowPNG", [] { return nullptr; });
    root.writeFile(kSkins + "\\bar.png", "x");
    store().LastBrowseFolder = kSkins;
    open("4");
    clickFile("bar.png");
    press(browser()->Command2);
    // A viewer that showed would add a "frmShowPNG.Show(...)" entry after this one; comparing the
    // whole list proves there is none.
    EXPECT_EQ(FakeAsker::calls, QStringList { "frmNewsRelevant.CD4(" + kSkins + "\\bar.png)" });
    EXPECT_EQ(browser(), nullptr);
}

TEST_F(Browse, SaveModeHandsTheTypedName)
{
    root.writeFile("C:\\Lists\\old.REF", "x");
    struct Case {
        const char *typed; // null: click old.REF instead of typing
        const char *call; // null: nothing is called
        bool closes;
    };
    // An empty name closes without a call but still stores the folder. A typed name is joined to
    // the folder as it stands: " my list " keeps both spaces and gets no extension. A name with a
    // separator or ".." is refused with one message, and the window stays open.
    const Case cases[] = {
        { "", nullptr, true },
        { " my list ", "frmMovieData.CD82(C:\\Lists\\ my list )", true },
        { nullptr, "frmMovieData.CD82(C:\\Lists\\old.REF)", true },
        { "..\\evil", nullptr, false },
        { "a/b", nullptr, false },
        { "..", nullptr, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "clicked");
        testing_support::MessageCapture capture;
        FakeAsker::calls.clear();
        store().LastBrowseFolder = "C:\\Lists";
        open("11");
        EXPECT_EQ(browser()->File1->height(), 198) << "the name box shows";
        // Unlike the picking codes, an answer here needs no file from the list, so OK is enabled
        // from the start.
        EXPECT_TRUE(browser()->Command2->isEnabled());
        EXPECT_EQ(files(), QStringList { "old.REF" });
        if (c.typed)
            browser()->Text2->setText(c.typed);
        else
            clickFile("old.REF");
        // The window has already opened in C:\Lists; with the stored folder emptied, finding it
        // there again after OK shows that OK wrote it.
        store().LastBrowseFolder.clear();
        press(browser()->Command2);

        EXPECT_EQ(FakeAsker::calls, c.call ? QStringList { c.call } : QStringList {});
        EXPECT_EQ(browser() == nullptr, c.closes);
        EXPECT_EQ(store().LastBrowseFolder, c.closes ? "C:\\Lists" : "");
        EXPECT_EQ(capture.all().size(), c.closes ? 0 : 1) << "an unsafe name is refused aloud";
        // A refused name leaves the window open; it must go before the next case opens its own.
        platform::windows::unload("frmBrowse");
        flush();
    }
}

TEST_F(Browse, DriveBox)
{
    root.makeDrive('D');
    root.makeDrive('E');
    QDir().mkpath(root.native("D:\\Clips"));
    // A folder beside the drives whose name is longer than one letter must not turn up in the
    // drive box.
    QDir().mkpath(root.path() + "/drives/XY"); // no drive
    open("7");
    QStringList letters;
    for (int i = 0; i < browser()->Combo2->count(); ++i)
        letters << browser()->Combo2->itemText(i);
    EXPECT_EQ(letters, (QStringList { "C", "D", "E" }));
    EXPECT_EQ(browser()->Combo2->currentText(), "C");
    // The store was just reset, so there is no last folder and the browser starts at the root of
    // C.
    EXPECT_EQ(browser()->dirPath(), "C:\\");

    chooseDrive("D");
    EXPECT_EQ(browser()->dirPath(), "D:\\");
    EXPECT_EQ(subfolders(), QStringList { "Clips" });

    // A drive that went away after the list was made.
    testing_support::MessageCapture capture;
    QDir(root.native("E:\\")).removeRecursively();
    chooseDrive("E");
    EXPECT_EQ(capture.texts(), QStringList { "Device Not Ready" });
    EXPECT_EQ(browser()->dirPath(), "D:\\");
    // chooseDrive had already moved the box to E, so reading D here shows that the browser put it
    // back after the failure.
    EXPECT_EQ(browser()->Combo2->currentText(), "D");
    EXPECT_EQ(subfolders(), QStringList { "Clips" });
}

TEST_F(Browse, NamesThatDifferOnlyInCase)
{
    for (const char *name : { "A.PNG", "b.png", "c.Tga", "d.jpg", "e.png.txt", "F.png" })
        root.writeFile(QString("C:\\Mixed\\") + name, "x");
    // Two folders that differ only in case need a file system under the test root that tells them
    // apart.
    root.writeFile("C:\\Mixed\\skins\\lower.png", "x");
    root.writeFile("C:\\Mixed\\Skins\\upper.png", "x");
    QDir().mkpath(root.native("C:\\Mixed\\art"));
    store().LastBrowseFolder = "C:\\Mixed";
    open("2");
    // Pattern and order both ignore case: A.PNG and c.Tga match "*.png;*.tga", and F.png comes
    // after c.Tga. The pattern must fit the whole name, so e.png.txt is left out.
    EXPECT_EQ(files(), (QStringList { "A.PNG", "b.png", "c.Tga", "F.png" }));
    EXPECT_EQ(subfolders(), (QStringList { "art", "Skins", "skins" }));

    clickFolder("C:\\Mixed\\skins");
    EXPECT_EQ(files(), QStringList { "lower.png" });
    // The list shows the open folder's own subfolders, so the way to the sibling Skins leads back
    // through the parent.
    clickFolder("C:\\Mixed");
    clickFolder("C:\\Mixed\\Skins");
    EXPECT_EQ(files(), QStringList { "upper.png" });
    clickFolder("C:\\Mixed");
    clickFile("A.PNG");
    press(browser()->Command2);
    EXPECT_EQ(FakeAsker::calls, QStringList { "frmChannelLogos.CD2(C:\\Mixed\\A.PNG)" });

    // The skins folder spelled otherwise on disk, and a data folder spelled otherwise in the
    // settings: the jump lands there and hands out the names as they are on disk.
    root.writeFile("C:\\Kelvane\\Data\\Skins\\bar.png", "x");
    store().DataFolder = "c:\\KELVANE\\data";
    // The last OK stored C:\Mixed, yet code 5 opens in the skins folder: its row's OpensInSkins
    // goes before the last folder.
    open("5");
    EXPECT_EQ(browser()->dirPath(), "C:\\Kelvane\\Data\\Skins");
    EXPECT_EQ(files(), QStringList { "bar.png" });
}

TEST_F(Browse, ADoubleClickOnAFolderOpensThatFolder)
{
    // Opening images moves it up a row and puts its own subfolder where it was.
    QDir().mkpath(root.native("C:\\Data\\ads"));
    QDir().mkpath(root.native("C:\\Data\\images\\templates"));
    store().LastBrowseFolder = "C:\\Data";
    open("2");
    // With the short interval a slow run could let the list lay itself out between the simulated
    // clicks; a full second keeps the rows still until the double-click is over.
    QApplication::styleHints()->setMouseDoubleClickInterval(1000);
    QTreeWidget *tree = browser()->Dir1;
    const QTreeWidgetItem *images = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "images")
            images = *it;
    ASSERT_NE(images, nullptr);
    // Taken once, before the first click, since a user's second click lands on the same spot
    // whatever has moved there meanwhile.
    const QPoint at = tree->visualItemRect(images).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(browser()->dirPath(), "C:\\Data\\images") << "one click opens it";
    // The second click of the double-click: a press, the double-click, a release.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(browser()->dirPath(), "C:\\Data\\images");
    // Had the rows moved after the first click, the second would have hit templates, which then
    // lies at this spot.
    EXPECT_EQ(tree->currentItem()->text(0), "images");

    // Once the double-click time is over the list shows the open folder's subfolders.
    QApplication::styleHints()->setMouseDoubleClickInterval(kDoubleClickMs);
    // The comparison is repeated until it holds or times out, as the new layout may still be
    // waiting on the one-second interval in force at the click.
    QTRY_COMPARE(subfolders(), QStringList { "templates" });
}

TEST_F(Browse, OkWithoutAFileWaits)
{
    // One file for each pattern among codes 1 to 10, so that each code lists exactly one: note.jpg
    // for 3, intro.swf for 6, week.ref for 7 and 8, bar.png for the rest. Code 11 is left out
    // because its name can be typed.
    for (const char *name : { "bar.png", "note.jpg", "intro.swf", "week.ref" })
        root.writeFile(kSkins + '\\' + name, "x");
    QDir().mkpath(root.native(kSkins + "\\sub"));
    for (int code = 1; code <= 10; ++code) {
        SCOPED_TRACE(code);
        store().LastBrowseFolder = kSkins;
        open(QString::number(code));
        ASSERT_EQ(files().size(), 1);
        clickFile(files().first());
        // Changing the folder drops the chosen file but leaves OK enabled, so the press below
        // arrives with nothing to hand over.
        clickFolder(kSkins + "\\sub");
        ASSERT_TRUE(files().isEmpty());
        ASSERT_TRUE(browser()->Command2->isEnabled()) << "OK keeps its state";
        // A value the browser never visited: if OK stored its folder without a file, the check
        // after the press would find the sub folder instead.
        store().LastBrowseFolder = "C:\\Before";
        press(browser()->Command2);
        ASSERT_NE(browser(), nullptr) << "the window waits for a file";
        EXPECT_EQ(store().LastBrowseFolder, "C:\\Before");
        press(browser()->Command1);
    }
    EXPECT_TRUE(FakeAsker::calls.isEmpty());

    // A code no row names only closes, and keeps the folder.
    store().LastBrowseFolder = kSkins;
    open("12");
    clickFile("bar.png");
    clickFolder(kSkins + "\\sub");
    press(browser()->Command2);
    EXPECT_EQ(browser(), nullptr);
    // OK stores the folder then open, not the one the browse began in: it started in skins and
    // ended in sub.
    EXPECT_EQ(store().LastBrowseFolder, kSkins + "\\sub");
    EXPECT_TRUE(FakeAsker::calls.isEmpty());
}

TEST_F(Browse, ExitEscapeAndCloseCallNothing)
{
    root.writeFile("C:\\Lists\\week.ref", "x");
    // Each way looks the browser up when it runs, not when the table is built, as no window exists
    // yet at that point.
    const std::pair<const char *, std::function<void()>> ways[] = {
        { "Exit", [] { browser()->Command1->click(); } },
        { "Esc", [] { QTest::keyClick(browser()->File1, Qt::Key_Escape); } },
        { "frame", [] { browser()->close(); } },
    };
    for (const auto &[name, leave] : ways) {
        SCOPED_TRACE(name);
        store().LastBrowseFolder = "C:\\Lists";
        open("7");
        clickFile("week.ref");
        // Moves away from the stored folder; otherwise a way out that wrongly stored the current
        // one would go unnoticed.
        clickFolder("C:\\");
        leave();
        flush();
        EXPECT_EQ(browser(), nullptr);
        EXPECT_EQ(store().LastBrowseFolder, "C:\\Lists");
    }
    EXPECT_TRUE(FakeAsker::calls.isEmpty());
}

TEST_F(Browse, NextBrowseStartsAtTheLastOk)
{
    root.writeFile("C:\\top.ref", "x");
    root.makeDrive('D');
    root.writeFile("D:\\Clips\\a.ref", "x");

    open("7");
    EXPECT_EQ(browser()->dirPath(), "C:\\");
    EXPECT_EQ(browser()->Combo2->currentText(), "C");
    // At a drive root the folder ends in "\" already; the path is handed as it comes.
    clickFile("top.ref");
    EXPECT_EQ(browser()->Text1->text(), "C:\\top.ref");
    press(browser()->Command2);
    // The folder "C:\" is joined to the name with another "\", so the path handed over has two in
    // a row, while Text1 shows one.
    EXPECT_EQ(FakeAsker::calls, QStringList { "frmMovieData.CD7(C:\\\\top.ref)" });
    EXPECT_EQ(store().LastBrowseFolder, "C:\\");

    open("8");
    chooseDrive("D");
    clickFolder("D:\\Clips");
    clickFile("a.ref");
    press(browser()->Command2);
    EXPECT_EQ(store().LastBrowseFolder, "D:\\Clips");

    open("2");
    EXPECT_EQ(browser()->dirPath(), "D:\\Clips");
    EXPECT_EQ(browser()->Combo2->currentText(), "D");
    // The file chosen in the browse before must not carry over, although its folder does.
    EXPECT_TRUE(browser()->Text1->text().isEmpty());
    press(browser()->Command1);

    // The last folder is gone: start at the root of C.
    QDir(root.native("D:\\Clips")).removeRecursively();
    open("2");
    EXPECT_EQ(browser()->dirPath(), "C:\\");
    EXPECT_EQ(browser()->Combo2->currentText(), "C");
}

TEST_F(Browse, SkinsCodesReturnOnEachActivation)
{
    root.writeFile(kSkins + "\\bar.png", "x");
    root.writeFile("C:\\Lists\\week.ref", "x");
    open("9");
    EXPECT_EQ(browser()->dirPath(), kSkins);
    clickFolder("C:\\");
    EXPECT_EQ(browser()->dirPath(), "C:\\");

    QWidget other;
    other.show();
    other.activateWindow();
    // Activation comes from the window system with a delay; without both waits the folder could be
    // read before the browser lost and regained focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    browser()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser()));
    EXPECT_EQ(browser()->dirPath(), kSkins);

    // A new request while open replaces title, pattern and code, and keeps the folder.
    clickFolder("C:\\");
    clickFolder("C:\\Lists");
    // Code 7 has no OpensInSkins, so the folder stays at C:\Lists, and the new pattern brings up
    // week.ref, which "*.png;*.tga" had kept out.
    BrowseFile("Select Playlist File", "*.ref", "7");
    EXPECT_EQ(browser()->dirPath(), "C:\\Lists");
    EXPECT_EQ(browser()->windowTitle(), "Select Playlist File");
    EXPECT_EQ(files(), QStringList { "week.ref" });
    EXPECT_EQ(browser()->lblCode->text(), "7");
}
