// The resume point of a stopped session belongs to the running list's first item: what the
// operator does to the list between sessions either keeps that item first or puts another there.
#include "playlist_fixture.h"

#include "core/frmYesNo.h"
#include "core/playlist_record.h"
#include "playlist/file_list_box.h"
#include "playlist/frmTBPLOpen.h"
#include "playlist/frmTBPLSave.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_items.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

using ResumePoint = PlaylistWindowTest;

// Items differ in their file name only. Each lasts 75 s, with To one second beyond that.
PlaylistRecord item(const char *file)
{
    PlaylistRecord r;
    r.Time = QStringLiteral("14/12/2026 06:00:00");
    r.File = QString::fromLatin1(file);
    r.Duration = 75;
    r.CAT = 1;
    r.To = 76;
    return r;
}

} // namespace

TEST_F(ResumePoint, GoesWhenAnotherItemComesFirstAndStaysWithTheItem)
{
    const QString point = QString::fromLatin1(kData) + "\\point.txt";
    const QString named = frmTBPLSave::movieListFolder() + "\\named.ref";
    QDir().mkpath(root.native(frmTBPLSave::movieListFolder()));
    struct Case {
        const char *act;
        std::function<void(frmMovieData *)> run;
        bool kept;
    };
    const Case cases[] = {
        { "saved as loaded", [](frmMovieData *w) { w->cmdSave->click(); }, true },
        { "an item added at the end",
            [](frmMovieData *w) {
                // cmdAdd_Click builds the new item from these fields. The list becomes c, e, d, so
                // c is still first.
                w->lblSelectedfile_Caption = QStringLiteral("d.avi");
                w->lblMovDurn->setText(QStringLiteral("30"));
                w->hotcat = 1;
                w->MarkOutSeconds = 31;
                w->items().cmdAdd_Click();
                w->cmdSave->click();
            },
            true },
        { "Clear answered Yes, the same item added again",
            [](frmMovieData *w) {
                w->cmdClear->click();
                auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
                // A failed ASSERT inside a lambda leaves only the lambda, so the checks after
                // c.run still go ahead.
                ASSERT_NE(question, nullptr);
                question->Command1->click();
                w->lblSelectedfile_Caption = QStringLiteral("c.avi");
                w->lblMovDurn->setText(QStringLiteral("75"));
                w->hotcat = 1;
                w->MarkOutSeconds = 76;
                w->items().cmdAdd_Click();
                w->cmdSave->click();
            },
            false },
        { "its row deleted",
            [](frmMovieData *w) {
                // The range is one row. Deleting it puts e.avi first, and no click on Save
                // follows, so the delete itself has to drop the point.
                w->LabelFrom->setText(QStringLiteral("1"));
                w->LabelTo->setText(QStringLiteral("1"));
                w->Command9->click();
            },
            false },
        { "a named list opened",
            [](frmMovieData *w) {
                auto *open = qobject_cast<frmTBPLOpen *>(
                    platform::windows::load(QStringLiteral("frmTBPLOpen")));
                ASSERT_NE(open, nullptr);
                // The folder holds named.ref alone, which makes row 0 that file. The row is set
                // from code, so Click is emitted by hand in place of the operator's click.
                ASSERT_EQ(open->File1->count(), 1);
                open->File1->setCurrentRow(0);
                emit open->File1->Click();
                open->Command1->click();
                EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), QStringList { "b.avi" });
            },
            false },
        { "the saved list restored", [](frmMovieData *w) { w->cmdRestore->click(); }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.act);
        // A session stopped 64 s into c.avi, the first of the running list.
        ASSERT_TRUE(writePlaylistFile(kRunning, { item("c.avi"), item("e.avi") }));
        ASSERT_TRUE(writePlaylistFile(kBackup, { item("a.avi"), item("c.avi") }));
        ASSERT_TRUE(writePlaylistFile(named, { item("b.avi") }));
        // The file and the store are both set again in each turn, since a case that drops the
        // point removes one and zeroes the other.
        root.writeFile(point, " 64 \r\n");
        store().PlayPoint = 64;
        frmMovieData *w = open();
        // 75 - 64 = 11 s are left, which shows that the window took up the point before the case
        // acts.
        ASSERT_EQ(w->lblUnplayedDurn->text(), "11");

        c.run(w);

        EXPECT_EQ(QFileInfo::exists(root.native(point)), c.kept);
        EXPECT_EQ(store().PlayPoint, c.kept ? 64 : 0);
        // Dropping the point is routine, so no message may mention it.
        EXPECT_TRUE(messages.all().filter("point").isEmpty())
            << messages.all().join('\n').toStdString();
        // The dialogs are looked up by name, so one left open here could be found by a later case.
        for (const char *name : { "frmYesNo", "frmTBPLOpen" })
            platform::windows::unload(QString::fromLatin1(name));
    }
}

// While a session runs the play loop keeps the point of the item on air itself.
TEST_F(ResumePoint, StaysWhileTheOutputRuns)
{
    const QString point = QString::fromLatin1(kData) + "\\point.txt";
    ASSERT_TRUE(writePlaylistFile(kRunning, { item("c.avi") }));
    root.writeFile(point, " 64 \r\n");
    store().PlayPoint = 64;
    frmMovieData *w = open();
    // Set after the window has opened with c.avi first. Saving b.avi in its place would drop the
    // point in a stopped session, so its survival here comes from the running output.
    store().OutputWindowRunning = 1;
    fill(w,
        { { "14/12/2026 06:00:00", "b.avi", "75", "1", "0", "0", "0", "00:00:00", "00:01:16" } });
    w->cmdSave->click();
    EXPECT_TRUE(QFileInfo::exists(root.native(point)));
    EXPECT_EQ(store().PlayPoint, 64);
}
