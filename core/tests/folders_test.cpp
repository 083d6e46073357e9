/*
 * Checks the folder tree that makeSubFolders builds below store().DataFolder, with
 * store().SonvelEdition choosing between two lists, and two small functions for the Windows folder
 * and the time format. The store holds Windows paths; root.native gives the place in the temporary
 * root where the tests look for the result.
 */
#include "core/folders.h"

#include "core/store.h"
#include "platform/clock.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>

namespace {

class Folders : public ::testing::Test {
protected:
    void SetUp() override { resetStore(); }
    void TearDown() override { resetStore(); }

    // Every folder below a native folder, relative, with slashes.
    static QStringList foldersUnder(const QString &native)
    {
        QStringList found;
        QDirIterator it(native, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(native).relativeFilePath(it.next());
        // The iterator promises no order, so both this list and the expected one are sorted before
        // they are compared.
        found.sort();
        return found;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace

TEST_F(Folders, SubFoldersPerEdition)
{
    struct Case {
        int16_t sonvel;
        QString dataFolder;
        QStringList expected;
    };
    const Case cases[] = {
        {1, "C:\\Sonvel2",
         {"music", "Mp3", "playlists", "playlists/Movies", "playlists/Ads", "data", "ads", "AdRef",
          "PlayLogs"}},
        {0, "D:\\Keldra3",
         {"scripts", "logos1", "logos2", "logos3", "logos4", "PlayLogs", "images", "data", "ads",
          "music", "skins", "skins/VideoBar", "skins/InfoBarPNG1", "skins/InfoBarPNG2",
          "skins/InfoBarPNG3", "skins/InfoBarPNG4", "Mp3", "Backgrounds", "images/templates",
          "playlists", "playlists/Movies", "playlists/Ads", "VerticalAds", "NewsClips", "NewsText",
          "AdRef", "Temp", "Info1", "Info2", "Info3", "Info4", "tmp"}},
    };
    // Drive D must be made first; the second case puts its data folder there.
    root.makeDrive('D');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataFolder.toStdString());
        store().SonvelEdition = c.sonvel;
        store().DataFolder = c.dataFolder;
        // The data folder itself comes from the test, because makeSubFolders does not make it.
        QDir().mkpath(root.native(c.dataFolder));
        makeSubFolders();
        EXPECT_EQ(foldersUnder(root.native(c.dataFolder)), sorted(c.expected));
        // A second start makes nothing new.
        makeSubFolders();
        EXPECT_EQ(foldersUnder(root.native(c.dataFolder)), sorted(c.expected));
    }
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(Folders, MissingDataFolderIsNotMade)
{
    root.makeDrive('D');
    // On D the drive exists and the folder does not; on E the drive is missing too. Neither may be
    // created, nor may a message appear.
    for (const QString dataFolder : {"D:\\Keldra3", "E:\\Keldra3"}) {
        SCOPED_TRACE(dataFolder.toStdString());
        store().DataFolder = dataFolder;
        makeSubFolders();
        EXPECT_FALSE(QFileInfo::exists(root.native(dataFolder)));
    }
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/drives/E"));
    EXPECT_TRUE(messages.all().isEmpty());
}

// Names match folders of another case, as the stored paths expect; a name taken by a file is
// skipped and the rest are still made.
TEST_F(Folders, ExistingAndBlockedNamesAreSkipped)
{
    store().SonvelEdition = 1;
    store().DataFolder = "C:\\Sonvel2";
    // This folder stands in for playlists: Movies and Ads must go into it, with no second folder
    // beside it. The file named data blocks that name, so data is not in the expected list.
    QDir().mkpath(root.native("C:\\Sonvel2\\PlayLists"));
    root.writeFile("C:\\Sonvel2\\data", "not a folder");
    makeSubFolders();
    EXPECT_EQ(foldersUnder(root.native("C:\\Sonvel2")),
              sorted({"music", "Mp3", "PlayLists", "PlayLists/Movies", "PlayLists/Ads", "ads",
                      "AdRef", "PlayLogs"}));
    EXPECT_TRUE(QFileInfo(root.native("C:\\Sonvel2\\data")).isFile());
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(Folders, WindowsFolderIsOnDriveC)
{
    GetWindowsFolder();
    EXPECT_EQ(store().WinDir, "C:\\Windows");
}

// The time text is the program's own, so the check holds whatever the locale or the hour.
TEST_F(Folders, CheckTimeFormatConfirmsTheProgramsFormat)
{
    // Takes a copy of the default locale, which holds for the whole process and is put back at the
    // end. Finnish writes times with dots, so a text built from the locale would look different.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    platform::FakeClock clock;
    platform::ScopedClock useClock(&clock);
    // Midnight, single digits, noon and the last second are where hour formats differ.
    for (const QTime &t : {QTime(0, 0, 0), QTime(9, 5, 7), QTime(12, 0, 0), QTime(23, 59, 59)}) {
        SCOPED_TRACE(t.toString().toStdString());
        clock.set(QDateTime(QDate(2026, 1, 5), t));
        EXPECT_TRUE(CheckTimeFormat());
    }
    QLocale::setDefault(saved);
    EXPECT_TRUE(messages.all().isEmpty());
}
