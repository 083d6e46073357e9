/*
 * Checks saving the grid as a named list, in the movie or the ad folder, and loading such a list
 * back. Most tests put a single row in the grid with oneRow(), save it through the save window and
 * read the file with filesOf(), so the file name in that row tells which state of the grid was
 * written. A successful save closes the window, and its deferred deletion has to be run by hand
 * before the next one is loaded. When the name is taken, a separate question window takes over and
 * does the writing.
 */
#include "playlist_fixture.h"

#include "core/frmYesNo.h"
#include "core/playlist_record.h"
#include "playlist/file_list_box.h"
#include "playlist/frmTBPLOpen.h"
#include "playlist/frmTBPLSave.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The save window writes here while Option1 is checked, as it is on loading, and to the ad folder
// with Option2.
constexpr const char *kMovies = "C:\\Kelvane\\Data\\playlists\\movies";
constexpr const char *kAds = "C:\\Kelvane\\Data\\playlists\\ads";

class NamedListsTest : public PlaylistWindowTest {
protected:
    // The question window outlives the save window that raised it, so it needs unloading by its
    // own name.
    void TearDown() override
    {
        for (const char *name : { "frmTBPLSave", "frmTBPLOpen", "frmYesNo" })
            platform::windows::unload(name);
        PlaylistWindowTest::TearDown();
    }

    frmTBPLSave *saveWindow()
    {
        return qobject_cast<frmTBPLSave *>(platform::windows::load("frmTBPLSave"));
    }

    QStringList filesOf(const QString &path)
    {
        QList<PlaylistRecord> records;
        EXPECT_TRUE(readPlaylistFile(path, records));
        QStringList files;
        for (const PlaylistRecord &r : records)
            files << r.File.trimmed();
        return files;
    }

    // Replaces what the grid held, so a later save contains this one file and nothing from earlier
    // calls.
    static void oneRow(frmMovieData *w, const char *file)
    {
        fill(w, { { "14/12/2026 06:00:00", file, "10", "1", "0", "0", "0", "00:00:00", "00:00:11" } });
    }
};

TEST_F(NamedListsTest, NameRulesAndTheChosenFolder)
{
    frmMovieData *w = open();
    oneRow(w, "a.avi");
    QDir().mkpath(root.native(kAds));
    // Gives the ad folder an entry before the window is loaded, to be clicked after the loop.
    root.writeFile(QString(kAds) + "\\Promo.ref", "");
    struct Case {
        const char *name;
        bool ads;
        const char *file;
    };
    // A name that already ends in ref is kept as it is, with or without the dot: dayref stays
    // dayref. Other names get .REF added, and blanks around a name are kept, so " day " becomes "
    // day .REF".
    const Case cases[] = {
        { "day", false, "\\day.REF" },
        { "dayref", false, "\\dayref" },
        { "week.ref", false, "\\week.ref" },
        { " day ", false, "\\ day .REF" },
        { "spots", true, "\\spots.REF" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmTBPLSave *save = saveWindow();
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(save->Option1->isChecked());
        if (c.ads)
            save->Option2->setChecked(true);
        save->Text1->setText(c.name);
        save->Command1->click();
        const QString path = QString(c.ads ? kAds : kMovies) + c.file;
        EXPECT_TRUE(QFile::exists(root.native(path))) << path.toStdString();
        EXPECT_EQ(filesOf(path), QStringList { "a.avi" });
        // No event loop runs here, so the closed window would stay registered until its deferred
        // deletion is sent, and the next pass could be handed the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(platform::windows::isLoaded("frmTBPLSave"));
    }

    // Clicking an ad list while Movies is chosen names a movie list.
    frmTBPLSave *save = saveWindow();
    // The two are Promo.ref from above and spots.REF, saved by the last case of the loop.
    ASSERT_EQ(save->File2->count(), 2);
    save->File2->setCurrentRow(0);
    emit save->File2->Click();
    // The ending is dropped on the way into the box, and saving puts .REF back.
    EXPECT_EQ(save->Text1->text(), "Promo");
    save->Command1->click();
    EXPECT_TRUE(QFile::exists(root.native(QString(kMovies) + "\\Promo.REF")));
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
}

TEST_F(NamedListsTest, RefusedAndEmptyNamesKeepTheWindow)
{
    open();
    frmTBPLSave *save = saveWindow();
    // isVisible() below can hold only for a window that was shown, and loading alone is not relied
    // on for that.
    save->show();
    save->Command1->click(); // empty: nothing at all
    EXPECT_TRUE(messages.all().isEmpty());
    // Separators of either kind, a bare parent folder and a control character are each refused
    // with one message, and the window stays open for another try.
    for (const char *bad : { "a\\b", "../x", "..", "tab\there" }) {
        SCOPED_TRACE(bad);
        messages.clear();
        save->Text1->setText(bad);
        save->Command1->click();
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(save->isVisible());
    }
    // Holds whether the folder is missing or just empty, as entryList gives nothing in both cases.
    EXPECT_TRUE(QDir(root.native(kMovies)).entryList(QDir::Files).isEmpty());
}

TEST_F(NamedListsTest, OverwriteAsksAndYesSavesTheGridOfTheAnswer)
{
    frmMovieData *w = open();
    oneRow(w, "first.avi");
    frmTBPLSave *save = saveWindow();
    save->Text1->setText("Evening");
    save->Command1->click(); // the folder is made again
    const QString path = QString(kMovies) + "\\Evening.REF";
    ASSERT_EQ(filesOf(path), QStringList { "first.avi" });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    oneRow(w, "second.avi");
    save = saveWindow();
    save->Text1->setText("Evening");
    save->Command1->click();
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->lblInstruction->text(),
        "File with the name Evening already exists.... Do you want to overwrite it?");
    // Asking has changed nothing yet: the file still holds first.avi, although the grid already
    // shows second.avi.
    EXPECT_EQ(filesOf(path), QStringList { "first.avi" });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::windows::isLoaded("frmTBPLSave"));

    oneRow(w, "third.avi");
    // The grid is read when the answer is given, not when the question was raised, so third.avi is
    // written and second.avi never reaches the file.
    question->Command1->click();
    EXPECT_EQ(filesOf(path), QStringList { "third.avi" });
}

TEST_F(NamedListsTest, OpenLoadsTheClickedList)
{
    frmMovieData *w = open();
    oneRow(w, "kept.avi");
    // Writes the grid straight to the path, with no window or name check involved. The grid is
    // changed right after, so finding kept.avi in it at the end proves that it came from the file.
    frmTBPLSave::saveList(QString(kAds) + "\\Spots.REF");
    oneRow(w, "other.avi");
    auto *list = qobject_cast<frmTBPLOpen *>(platform::windows::load("frmTBPLOpen"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->Command1->isEnabled());
    EXPECT_EQ(list->File1->count(), 0); // no movie folder: nothing listed
    ASSERT_EQ(list->File2->count(), 1);
    list->File2->setCurrentRow(0);
    emit list->File2->Click();
    EXPECT_EQ(list->lblFileName->text(), QString(kAds) + "\\Spots.REF");
    // click() does nothing on a disabled button, so the load also shows that choosing a list has
    // enabled it.
    list->Command1->click();
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), QStringList { "kept.avi" });
    EXPECT_TRUE(messages.all().isEmpty());
}

} // namespace
