/*
 * Tests the media browser on folders and clips made under a temporary root: its category tabs and
 * file lists, the extra categories, the chosen stretch, the file report and the preview. A test
 * puts settings and files in place first and then calls SetupCategoryTabs, which fills the
 * captions and lists from them. A single click shows a file's name; a double click loads it into
 * the player, which finishes opening later and then gives the list back. Many tests call the click
 * handlers directly, while the double-click test uses mouse events.
 */
#include "playlist/media_browser.h"

#include "core/extra_category_record.h"
#include "core/file_listing.h"
#include "core/store.h"
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "test_clip.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <climits>

namespace {

using testing_support::MessageCapture;
using testing_support::TestRoot;

// Encodes one record of the extra categories file. Records follow each other without a separator,
// so a file with several is made by adding the results together.
QByteArray extraCategory(const QString &title, const QString &path)
{
    ExtraCategoryRecord r;
    r.Title = title;
    r.Path = path;
    return r.encode().bytes();
}

class MediaBrowserFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings store is shared by the whole program, so it is reset before and after each
        // test.
        resetStore();
        // Only D is made besides what the root has. The test of missing folders counts on Q being
        // absent.
        root.makeDrive('D');
        SettingsStore &s = store();
        s.MediaFilter = QStringLiteral("*.DAT;*.MPG;*.AVI;*.MPEG;*.TS");
        s.DataFolder = QStringLiteral("C:\\Data");
        QDir().mkpath(root.native(s.DataFolder));
        // Categories count from 1 but tabs and lists from 0: the files of VideoPath[1] appear in
        // FileForTab[0].
        for (int n = 1; n <= 10; ++n) {
            s.VideoPath[n] = QStringLiteral("D:\\Cat%1").arg(n);
            QDir().mkpath(root.native(s.VideoPath[n]));
        }
        s.AdPath = QStringLiteral("D:\\Ads");
        QDir().mkpath(root.native(s.AdPath));
    }
    void TearDown() override { resetStore(); }

    // Takes a path in the stored Windows form, which the root turns into a place in its temporary
    // folder.
    void touch(const QString &stored) const { root.writeFile(stored, "x"); }
    QStringList names(int list) const
    {
        QStringList out;
        for (int row = 0; row < browser.FileForTab[list]->count(); ++row)
            out << browser.FileForTab[list]->fileName(row);
        return out;
    }

    // Members are destroyed in reverse order, so the browser goes before the root with its files.
    // The browser is also built before SetUp runs, which is why the tests fill it themselves once
    // the settings are in place.
    TestRoot root;
    MessageCapture messages;
    MediaBrowser browser;
};

} // namespace

TEST_F(MediaBrowserFixture, TabCaptionsFollowTheCategoryNames)
{
    struct Case {
        QString name;
        QString caption;
        QString storedAfter;
    };
    // An empty name becomes ten spaces, and this is also written back to the store. The names of 3
    // and 9 characters are filled up to 11 in the caption alone, so the stored name stays as
    // typed. Names of 10 characters or more are shown unchanged.
    const Case cases[] = {
        {"", QString(10, ' '), QString(10, ' ')},
        {"abc", "abc" + QString(8, ' '), "abc"},
        {"123456789", "123456789  ", "123456789"},
        {"0123456789", "0123456789", "0123456789"},
        {"News and Fun", "News and Fun", "News and Fun"},
    };
    for (const Case &c : cases) {
        store().catName[1] = c.name;
        // The ninth tab has a fixed caption, so this name must not appear on it.
        store().catName[9] = QStringLiteral("ninth");
        browser.SetupCategoryTabs();
        EXPECT_EQ(browser.SSTab1->tabText(0), c.caption) << c.name.toStdString();
        EXPECT_EQ(store().catName[1], c.storedAfter) << c.name.toStdString();
    }
    // Ten categories, the ads and the tab for the extra categories make twelve.
    EXPECT_EQ(browser.SSTab1->count(), 12);
    EXPECT_EQ(browser.SSTab1->tabText(8), " NOSCROLL ");
    EXPECT_EQ(browser.SSTab1->tabText(9), "FILLERS   ");
    EXPECT_EQ(browser.SSTab1->tabText(10), "ADS       ");
    EXPECT_EQ(browser.SSTab1->tabText(11), "MORE...   ");
    EXPECT_EQ(store().catName[10], "") << "only names 1 to 9 are filled";
}

TEST_F(MediaBrowserFixture, ListsMatchAndSortWithoutRegardToCase)
{
    touch("D:\\Cat1\\b.AVI");
    touch("D:\\Cat1\\A.avi");
    touch("D:\\Cat1\\c.txt");
    touch("D:\\Cat10\\filler.Mpg");
    touch("D:\\Ads\\spot.mpeg");
    // A folder whose name matches the filter must not be listed as a file.
    QDir().mkpath(root.native("D:\\Cat1\\sub.avi"));
    browser.SetupCategoryTabs();

    EXPECT_EQ(names(0), (QStringList{"A.avi", "b.AVI"}));
    EXPECT_EQ(names(9), QStringList{"filler.Mpg"});
    EXPECT_EQ(names(10), QStringList{"spot.mpeg"});
    // An existing folder without matching files gives an empty list and no message.
    EXPECT_TRUE(names(1).isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A list given the focus has a current row nobody chose: no file counts as chosen until one
// is selected.
TEST_F(MediaBrowserFixture, AFocusedListHasNoChosenFileUntilOneIsSelected)
{
    touch("D:\\Cat1\\a.avi");
    touch("D:\\Cat1\\b.avi");
    browser.SetupCategoryTabs();
    FileListBox *list = browser.FileForTab[0];
    ASSERT_EQ(list->count(), 2);
    // NoUpdate moves the current index without selecting the row, which is the state a list is in
    // when it has just received the focus.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                            QItemSelectionModel::NoUpdate);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->selectedFileName(), QString());
    // setCurrentRow selects the row as well as making it current, and now the name is given.
    list->setCurrentRow(1);
    EXPECT_EQ(list->selectedFileName(), "b.avi");
}

TEST_F(MediaBrowserFixture, MissingFoldersAreReportedAndTheSetUpGoesOn)
{
    // The missing folder on an existing drive is reported by name. The one on a missing drive is
    // passed over without a message.
    store().VideoPath[2] = QStringLiteral("D:\\Gone");
    store().VideoPath[3] = QStringLiteral("Q:\\NoDrive");
    touch("D:\\Ads\\spot.mpg");
    browser.SetupCategoryTabs();

    EXPECT_EQ(messages.texts(), QStringList{"Folder Path 'D:\\Gone' not found"});
    // The ads list is filled after the categories, so its content shows that the faults before it
    // did not stop the work.
    EXPECT_EQ(names(10), QStringList{"spot.mpg"});
}

TEST_F(MediaBrowserFixture, ExtraCategoriesFillTheSelectorAndChooseTheFolder)
{
    QDir().mkpath(root.native("D:\\Extra\\Songs"));
    touch("D:\\Extra\\Songs\\z.MPG");
    touch("D:\\Extra\\Songs\\y.mpg");
    // The spaces around a title and around a path must be removed on loading. Neither Films nor
    // Lost has a folder, which at this point brings no message.
    root.writeFile("C:\\Data\\extracats.ref",
                   extraCategory("  Films ", "D:\\Extra\\Films")
                       + extraCategory("Songs", "  D:\\Extra\\Songs  ")
                       + extraCategory("Lost", "D:\\Extra\\Lost"));
    browser.SetupCategoryTabs();
    browser.LoadExtraCategories();

    ASSERT_EQ(browser.Combo1->count(), 3);
    EXPECT_EQ(browser.Combo1->itemText(0), "Films");
    // Entry 0 is a filler, so the paths count from 1 while the selector counts from 0: Songs is
    // item 1 and path 2.
    EXPECT_EQ(browser.ExtraCategoryPaths,
              (QStringList{"", "D:\\Extra\\Films", "D:\\Extra\\Songs", "D:\\Extra\\Lost"}));
    // This prompt is not one of the items; the selector still has three.
    EXPECT_EQ(browser.Combo1->currentText(), "Select Category");
    EXPECT_TRUE(browser.FileForTab[MediaBrowser::ExtraList]->isHidden());

    browser.Combo1->setCurrentIndex(1);
    browser.Combo1_Click();
    // Extra categories are numbered from 101, so item 1 gives 102.
    EXPECT_EQ(browser.HotCat4Extra, 102);
    EXPECT_EQ(browser.Combo1->currentText(), "Songs");
    EXPECT_FALSE(browser.FileForTab[MediaBrowser::ExtraList]->isHidden());
    EXPECT_EQ(names(MediaBrowser::ExtraList), (QStringList{"y.mpg", "z.MPG"}));
    // On this tab the category comes from the selector and not from the tab's position.
    browser.SSTab1->setCurrentIndex(MediaBrowser::MoreTab);
    EXPECT_EQ(browser.currentCategory(), 102);

    // A refresh keeps the chosen title but hides the list until a new choice.
    browser.RefreshMediaLists();
    EXPECT_EQ(browser.Combo1->currentText(), "Songs");
    EXPECT_TRUE(browser.FileForTab[MediaBrowser::ExtraList]->isHidden());

    // Lost has no folder. The label beside the list says so, without a message box, and the list
    // stays hidden.
    browser.Combo1->setCurrentIndex(2);
    browser.Combo1_Click();
    EXPECT_EQ(browser.LabelMessage->text(), "Invalid Path");
    EXPECT_TRUE(browser.FileForTab[MediaBrowser::ExtraList]->isHidden());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MediaBrowserFixture, NoExtraCategoriesLeaveTheSelectorEmpty)
{
    // A missing file and an empty one have to give the same result: no items and no prompt. The
    // list is not hidden then, unlike after a load that found categories.
    for (const bool present : {false, true}) {
        QFile::remove(root.native("C:\\Data\\extracats.ref"));
        if (present)
            root.writeFile("C:\\Data\\extracats.ref", QByteArray());
        browser.LoadExtraCategories();
        EXPECT_EQ(browser.Combo1->count(), 0);
        EXPECT_EQ(browser.Combo1->currentText(), "");
        EXPECT_FALSE(browser.FileForTab[MediaBrowser::ExtraList]->isHidden());
        // With nothing to choose the handler must leave the category at 0.
        browser.Combo1_Click();
        EXPECT_EQ(browser.HotCat4Extra, 0);
    }
    EXPECT_TRUE(QFile::exists(root.native("C:\\Data\\extracats.ref"))) << "created when missing";
}

TEST_F(MediaBrowserFixture, CategoryFollowsTheCurrentTab)
{
    struct Case {
        int tab;
        int category;
        bool ads;
    };
    // The category is the tab number plus one, up to 11 for the ads. The last tab gives 0 here
    // because no extra category has been chosen.
    const Case cases[] = {{0, 1, false}, {7, 8, false}, {8, 9, false}, {9, 10, false},
                          {10, 11, true}, {11, 0, false}};
    for (const Case &c : cases) {
        browser.SSTab1->setCurrentIndex(c.tab);
        EXPECT_EQ(browser.currentCategory(), c.category) << c.tab;
        EXPECT_EQ(browser.adsTabShown(), c.ads) << c.tab;
    }
}

TEST_F(MediaBrowserFixture, FileClickShowsNameAndExtension)
{
    touch("D:\\Cat2\\Clip.One.mpg");
    touch("D:\\Cat2\\noext.dat");
    store().MediaFilter = QStringLiteral("*.*");
    browser.SetupCategoryTabs();
    QSignalSpy clicked(&browser, &MediaBrowser::fileClicked);

    struct Case {
        int row;
        QString extension;
    };
    // The extension is what follows the last dot, in capitals: Clip.One.mpg gives MPG and not
    // ONE.MPG.
    for (const Case &c : {Case{0, "MPG"}, Case{1, "DAT"}}) {
        browser.FileForTab[1]->setCurrentRow(c.row);
        browser.FileForTab_Click(1);
        const QString name = browser.FileForTab[1]->fileName(c.row);
        EXPECT_EQ(browser.Label31->text(), name);
        EXPECT_EQ(browser.lblExtension->text(), c.extension);
        EXPECT_EQ(browser.TagEditFile, "D:\\Cat2\\" + name);
    }
    // Two handler calls give two signals, so making a row current beforehand does not send one of
    // its own.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(matchingFiles("D:\\Cat2", "*.*"),
              (QStringList{"Clip.One.mpg", "noext.dat"}));
    // As in Windows, the pattern *.* also takes a name without a dot.
    root.writeFile("D:\\Cat2\\README", "x");
    EXPECT_EQ(matchingFiles("D:\\Cat2", "*.*").size(), 3);
}

TEST_F(MediaBrowserFixture, SelectionMustLastAtLeastOneSecond)
{
    struct Case {
        qint32 from;
        qint32 to;
        QString duration; // empty: refused
    };
    // The length is to less from and must be at least 1: 300 - 12 = 288 is taken, 7 - 7 = 0 is
    // refused. The last case gives 2147483647 + 2147483648 = 4294967295, which does not fit in 32
    // signed bits, so the difference has to be worked out in a wider type.
    const Case cases[] = {
        {0, 0, ""},
        {10, 5, ""},
        {7, 7, ""},
        {0, 1, "1"},
        {12, 300, "288"},
        {INT_MIN, INT_MAX, "4294967295"},
    };
    for (const Case &c : cases) {
        messages.clear();
        // A known text in the labels shows whether a refused selection has left them alone.
        browser.lblMovDurn->setText("old");
        browser.lblAMfrom->setText("old");
        browser.lblAMto->setText("old");
        browser.SelectX(c.from, c.to);
        if (c.duration.isEmpty()) {
            EXPECT_EQ(messages.texts(),
                      QStringList{"Selection should be of at least 1 second duration"});
            EXPECT_EQ(browser.lblMovDurn->text(), "old");
            EXPECT_EQ(browser.lblAMfrom->text(), "old");
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_EQ(browser.lblMovDurn->text(), c.duration);
            EXPECT_EQ(browser.lblAMfrom->text(), QString::number(c.from));
            EXPECT_EQ(browser.lblAMto->text(), QString::number(c.to));
        }
    }
}

// The function is static and needs neither settings nor a browser, so this test does without the
// fixture.
TEST(MediaBrowserDecoderReport, DropsTheSourceAndSeparatesTheRest)
{
    struct Case {
        QString filters;
        QString file;
        QString report;
    };
    // The input is a list with a percent sign before each entry. Entries equal to the opened file
    // are dropped wherever they stand and however often, and each one left gets a bar before it,
    // the first included. That is why a report with content begins with a space.
    const Case cases[] = {
        {"%D:\\a.avi%AVI Splitter%MJPEG Decompressor", "D:\\a.avi",
         " | AVI Splitter | MJPEG Decompressor"},
        {"%AVI Splitter%D:\\a.avi%Renderer%No decoder for audio", "D:\\a.avi",
         " | AVI Splitter | Renderer | No decoder for audio"},
        {"%D:\\a.avi%x%D:\\a.avi", "D:\\a.avi", " | x"},
        {"", "D:\\a.avi", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MediaBrowser::decoderReport(c.filters, c.file), c.report) << c.filters.toStdString();
}

// A file the library cannot read is said to be so, and the player's complaint on opening a file
// follows what the file holds.
TEST_F(MediaBrowserFixture, CheckSaysWhyAndAddsThePlayersComplaint)
{
    // The file exists and holds one byte, so it is found but cannot be read as media.
    touch("D:\\Cat1\\empty.avi");
    const QString report = MediaBrowser::fileReport("D:\\Cat1\\empty.avi",
        "%D:\\Cat1\\empty.avi%Renderer%Error FFD AUDIO Codecs Not Installed");
    const QStringList lines = report.split('\n');
    // The lines are the file name, the reason it could not be read, and the last entry of the
    // player's list.
    ASSERT_EQ(lines.size(), 3) << report.toStdString();
    EXPECT_EQ(lines[0], "empty.avi");
    EXPECT_TRUE(lines[1].startsWith("could not be read: ")) << report.toStdString();
    // The wording of the reason comes from the library, so it is only checked to be there.
    EXPECT_GT(lines[1].size(), QString("could not be read: ").size());
    EXPECT_EQ(lines[2], "Error FFD AUDIO Codecs Not Installed");
    // The report of a good open ends with an empty complaint: no line for it.
    EXPECT_EQ(MediaBrowser::fileReport("D:\\Cat1\\gone.avi", "%x%").split('\n').size(), 2);
}

TEST_F(MediaBrowserFixture, AllFormatsKeepsOneFilePerEnding)
{
    touch("D:\\Cat1\\a.mpg");
    touch("D:\\Cat1\\x.mpeg");
    touch("D:\\Cat2\\B.MPG");
    touch("D:\\Cat2\\c.avi");
    touch("D:\\Cat3\\y.jpeg");
    touch("D:\\Ads\\spot.dat");
    store().MediaFilter = QStringLiteral("*.MPG;*.MPEG;*.JPEG;*.AVI;*.DAT");
    browser.SetupCategoryTabs();

    // The first file found for an ending wins, in folder order and without regard to case, so
    // B.MPG gives way to a.mpg. y.jpeg is left out as well: it shares its last three letters, peg,
    // with x.mpeg from an earlier folder.
    EXPECT_EQ(browser.AllFormatsList(),
              (QStringList{"D:\\Cat1\\a.mpg", "D:\\Cat1\\x.mpeg", "D:\\Cat2\\c.avi",
                           "D:\\Ads\\spot.dat"}));
}

TEST_F(MediaBrowserFixture, DoubleClickOpensTheClipInThePreview)
{
    struct Case {
        int tab;
        QString folder;
        QString name;
        QString encode;
        QString report;
    };
    // The expected reports are regular expressions. The length may come out as 2.9 or 3.0 seconds,
    // as the container may not count the last frame in full.
    const Case cases[] = {
        // The codecs' own words for a profile differ between library versions.
        {2, "D:\\Cat3", "clip.avi", "jpegenc ! avimux",
         "clip\\.avi\nContainer: Audio Video Interleave \\(AVI\\)\nVideo: JPEG, 160 x 120, "
         "25 frames/s\nAudio: none\nDuration: 00:00:0(2\\.9|3\\.0)"},
        {10, "D:\\Ads", "spot.ts", "x264enc ! h264parse ! mpegtsmux",
         "spot\\.ts\nContainer: MPEG-2 Transport Stream\nVideo: H\\.264[^,\n]*, 160 x 120, "
         "25 frames/s\nAudio: none\nDuration: 00:00:0(2\\.9|3\\.0)"},
    };
    // The list must be laid out for its item rectangle to be usable as a place to click.
    browser.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.clear();
        if (makeClip(root.native(c.folder) + '/' + c.name, 3, c.encode).isEmpty())
            FAIL() << "gst-launch-1.0 could not make " << c.name.toStdString()
                   << " (scripts/setup-deps installs it)";
        // The lists are read from the folders here, so the clip has to be made before.
        browser.SetupCategoryTabs();
        browser.SSTab1->setCurrentIndex(c.tab);
        FileListBox *list = browser.FileForTab[c.tab];
        ASSERT_EQ(list->count(), 1);

        QSignalSpy starting(&browser, &MediaBrowser::loadStarting);
        QSignalSpy loaded(&browser, &MediaBrowser::fileLoaded);
        QSignalSpy opened(browser.PexorLoad, &Pexor::OpenComplete);
        // Item rectangles are in viewport coordinates, so the mouse events below go to the list's
        // viewport.
        const QPoint onItem = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onItem);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onItem);

        ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(starting.count(), 1);
        // Nothing has been waited for yet: fileLoaded comes from within the double click, before
        // the player has finished opening. The ASSERT keeps at(0) from reading an empty list.
        ASSERT_EQ(loaded.count(), 1);
        EXPECT_EQ(loaded.at(0).at(0).toString(), c.name);
        const QString full = c.folder + '\\' + c.name;
        EXPECT_EQ(browser.MoreFFile, full);
        const LoadedMediaItem item = browser.loadedItem();
        EXPECT_TRUE(item.decoderOk);
        EXPECT_EQ(item.fileName, c.name);
        EXPECT_EQ(item.fullPath, full);
        // Tab 2 gives category 3, and the ads tab gives 11.
        EXPECT_EQ(item.category, c.tab + 1);
        EXPECT_EQ(item.adsTab, c.tab == MediaBrowser::AdsTab);
        EXPECT_NEAR(item.duration, 3.0, 0.2);
        // A newly loaded clip is silent.
        EXPECT_EQ(browser.PexorLoad->Volume(), 0);

        // The list waits for the player to finish opening.
        EXPECT_FALSE(list->isEnabled());
        ASSERT_TRUE(opened.count() > 0 || opened.wait(20000));
        // Lets what follows the end of opening run, so that the list is free again before it is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(list->isEnabled());

        // The check says what the file holds, not the player's element names.
        browser.Command16_Click();
        ASSERT_EQ(messages.texts().size(), 1);
        const QString report = messages.texts().at(0);
        // The anchors make the expression cover the whole report, so an extra line would fail.
        EXPECT_TRUE(QRegularExpression(QLatin1Char('^') + c.report + QLatin1Char('$'))
                        .match(report)
                        .hasMatch())
            << report.toStdString();
    }
}

TEST_F(MediaBrowserFixture, PlayAndStopToggleEachOther)
{
    const QString clip = makeClip(root.native("D:\\Cat1") + "/clip.avi", 2);
    if (clip.isEmpty())
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    browser.SetupCategoryTabs();
    browser.FileForTab[0]->setCurrentRow(0);
    browser.FileForTab_DblClick(0);
    ASSERT_TRUE(browser.loadedItem().decoderOk);
    // The test does not wait for the player to finish opening, so it enables the button itself.
    browser.cmdPlayViewLoadedFile->setEnabled(true);

    struct Case {
        bool ticked;
        int volume;
    };
    // The volume is set from the tick when Play is pressed: 100 with it and 0 without. The second
    // pass can press Play again because Stop has enabled it.
    for (const Case &c : {Case{true, 100}, Case{false, 0}}) {
        browser.chkPlayWithVolume->setChecked(c.ticked);
        browser.cmdPlayViewLoadedFile_Click();
        EXPECT_EQ(browser.PexorLoad->Volume(), c.volume);
        EXPECT_TRUE(browser.Command4->isEnabled());
        EXPECT_FALSE(browser.cmdPlayViewLoadedFile->isEnabled());
        browser.Command4_Click();
        EXPECT_FALSE(browser.Command4->isEnabled());
        EXPECT_TRUE(browser.cmdPlayViewLoadedFile->isEnabled());
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(MediaBrowserFixture, UndecodableFileIsRefusedAndTheListComesBack)
{
    // These bytes are no AVI structure, so the name matches the filter while the content cannot be
    // decoded.
    root.writeFile("D:\\Ads\\broken.avi", QByteArray(4096, '\x7f'));
    browser.SetupCategoryTabs();
    browser.SSTab1->setCurrentIndex(MediaBrowser::AdsTab);
    QSignalSpy starting(&browser, &MediaBrowser::loadStarting);
    QSignalSpy loaded(&browser, &MediaBrowser::fileLoaded);
    browser.FileForTab[10]->setCurrentRow(0);
    browser.FileForTab_DblClick(10);

    EXPECT_EQ(messages.texts(), QStringList{"No proper Decoders to Open this File found"});
    // loadStarting goes out before the outcome is known, so it is sent for a refused file too,
    // while fileLoaded is not.
    EXPECT_EQ(starting.count(), 1);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_FALSE(browser.loadedItem().decoderOk);
    // No finished opening will follow a refusal, so the list has to be enabled again on this path
    // as well.
    EXPECT_TRUE(browser.FileForTab[10]->isEnabled());
}
