/*
 * Checks how a chosen item gets into the playlist grid, by Add at the end or by Insert before the
 * current row, and how the window's buttons prepare such an item. The choice travels in shared
 * fields of the window: caption, duration, category and mark points, which the tests set through
 * prepare() or through a button. Add takes its start time from lblProgTo and moves that label on
 * by the duration, without saving. Insert also takes time out of later fillers, recalculates and
 * saves, so its results are read back from the running file.
 */
#include "playlist_fixture.h"

#include "core/playlist_record.h"
#include "playlist/frmTBPLSave.h"
#include "playlist/playlist_commands.h"
#include "playlist/playlist_items.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using PlaylistAdd = PlaylistWindowTest;
using PlaylistCommandsTest = PlaylistWindowTest;

// Puts the window in the state that choosing a file leaves, without opening one. The out mark is
// the duration plus one, so "300" gives 301, shown as 00:05:01. A text such as "12abc" converts to
// 0 and gives an out mark of 1, while the label keeps the bad text for the code under test to
// refuse.
void prepare(frmMovieData *w, const char *file, const char *duration, short cat = 1)
{
    w->lblSelectedfile_Caption = QString::fromLatin1(file);
    w->lblMovDurn->setText(QString::fromLatin1(duration));
    w->hotcat = cat;
    w->MarkInSeconds = 0;
    w->MarkOutSeconds = int(QByteArray(duration).toInt()) + 1;
}

} // namespace

TEST_F(PlaylistAdd, AddAppendsAtTheEndOfTheList)
{
    frmMovieData *w = open();
    // The two texts are padded to four digits each and joined in the GBARS cell: "10" and "0" give
    // "00100000".
    w->MagicBar1Text = "10";
    w->MagicBar2Text = "0";
    w->lblProgTo->setText("14/12/2026 06:30:00");
    prepare(w, "film.mpg", "300");
    w->items().cmdAdd_Click();
    ASSERT_EQ(w->FlexG->rowCount(), 2);
    EXPECT_EQ(grid_cells::row(w->FlexG, 1),
        (PlaylistCells { "14/12/2026 06:30:00", "film.mpg", "300", "1", "0", "0", "0", "00:00:00",
            "00:05:01", "", "00100000" }));
    // The end moves on by the new row's 300 seconds, from 06:30:00 to 06:35:00, and becomes the
    // start of the next added row.
    EXPECT_EQ(w->lblProgTo->text(), "14/12/2026 06:35:00");
    EXPECT_EQ(w->ListSeconds, "300");
    EXPECT_EQ(w->lblProgFrom->text(), "14/12/2026 06:30:00");
    // Despite its name this label holds the first row's duration. It stays at 300 after the second
    // Add, while ListSeconds grows to 300 + 600 = 900.
    EXPECT_EQ(w->lblTotalDurn->text(), "300");
    EXPECT_EQ(w->lblUnplayedDurn->text(), "300");
    EXPECT_TRUE(w->ListChanged);

    // A second row leaves the first row's labels alone; LIVE and BLANK are marked.
    prepare(w, "LIVE", "600", 97);
    w->items().cmdAdd_Click();
    EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::Time), "14/12/2026 06:35:00");
    EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::BLNK), "1");
    EXPECT_EQ(
        grid_cells::background(w->FlexG, 2, PlaylistColumn::File).color(), QColor(200, 100, 220));
    EXPECT_EQ(w->lblProgFrom->text(), "14/12/2026 06:30:00");
    EXPECT_EQ(w->lblTotalDurn->text(), "300");
    EXPECT_EQ(w->ListSeconds, "900");
    // Add neither recalculates nor saves.
    EXPECT_EQ(root.readFile(kRunning), QByteArray());
}

TEST_F(PlaylistAdd, AddInTimeBasedPlayoutCountsFromMidnight)
{
    // Set before open(), so the window loads in this mode already. Times then carry no date, and
    // 300 seconds from 00:00:00 end at 00:05:00.
    store().TimeBasedPlayout = 1;
    frmMovieData *w = open();
    w->lblProgTo->setText("00:00:00");
    prepare(w, "film.mpg", "300");
    w->items().cmdAdd_Click();
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::Time), "00:00:00");
    EXPECT_EQ(w->lblProgTo->text(), "00:05:00");
}

TEST_F(PlaylistAdd, AddAndInsertRefuseWhatWouldFailHalfWay)
{
    struct Case {
        const char *startTime;
        const char *progTo;
        const char *duration;
        const char *message;
    };
    // Each case spoils one input and keeps the other two usable, so the message can come from that
    // input alone: no start time, a duration with letters in it, and a list end without its date.
    const Case cases[] = {
        { "", "14/12/2026 06:30:00", "300", "Enter Start Time" },
        { "060000", "14/12/2026 06:30:00", "12abc",
            "The item's duration \"12abc\" is not a number." },
        { "060000", "06:30:00", "300", "The end of the list \"06:30:00\" is not a date and time." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        frmMovieData *w = open();
        fill(w,
            { { "14/12/2026 06:00:00", "a.mpg", "1800", "1", "0", "0", "0", "00:00:00",
                "00:30:01" } });
        w->txtStartTime->setText(c.startTime);
        w->lblProgTo->setText(c.progTo);
        prepare(w, "film.mpg", c.duration);
        // Drops whatever the preparation may have raised, so that the list compared below holds
        // the messages of this Add alone.
        messages.clear();
        w->items().cmdAdd_Click();
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        // The heading and the one filled row remain: the refusal comes before the grid is touched.
        EXPECT_EQ(w->FlexG->rowCount(), 2);
    }
    // A new list with no end yet starts at its start time.
    frmMovieData *w = open();
    // With no end to go by, the row starts at the fixture's start time of 060000 on the standing
    // clock's date, 14/12/2026.
    w->lblProgTo->clear();
    prepare(w, "film.mpg", "300");
    w->items().cmdAdd_Click();
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::Time), "14/12/2026 06:00:00");
}

TEST_F(PlaylistAdd, AddAfterAListWithoutTimesStartsAtTheListsEnd)
{
    // The list a direct start plays, saved without times: its load leaves no end in lblProgTo.
    QList<PlaylistRecord> rows;
    // The records get no Time. Their 300 + 600 = 900 seconds are what the later Add has to count
    // from the start time.
    for (const auto &[file, seconds] : { std::pair { "a.mpg", 300 }, std::pair { "b.mpg", 600 } }) {
        PlaylistRecord row;
        row.File = QString::fromLatin1(file);
        row.CAT = 1;
        row.Duration = int16_t(seconds);
        rows << row;
    }
    ASSERT_TRUE(writePlaylistFile(kRunning, rows));
    frmMovieData *w = open();
    ASSERT_EQ(w->FlexG->rowCount(), 3);
    // These conditions are asserted because the test means nothing without them: an end already in
    // the label would be used directly.
    ASSERT_EQ(w->lblProgTo->text(), "");
    ASSERT_EQ(w->txtStartTime->text(), "060000");

    prepare(w, "film.mpg", "120");
    w->items().cmdAdd_Click();
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    ASSERT_EQ(w->FlexG->rowCount(), 4);
    // The end of the list: its start time and its seconds.
    const QString today = platform::today().toString("dd/MM/yyyy");
    // 06:00:00 plus 900 seconds is 06:15:00. The new 120 seconds then move the end to 06:17:00 and
    // the list to 1020 seconds.
    EXPECT_EQ(grid_cells::text(w->FlexG, 3, PlaylistColumn::Time), today + " 06:15:00");
    EXPECT_EQ(w->lblProgTo->text(), today + " 06:17:00");
    EXPECT_EQ(w->ListSeconds, "1020");
}

TEST_F(PlaylistAdd, InsertedTimeIsAbsorbedByTheFollowingFillers)
{
    struct Case {
        const char *name;
        QStringList files; // rows 2 on; row 1 is a.mpg
        QStringList durations;
        QStringList after; // durations of those rows after the insert
    };
    // The inserted clip is 600 seconds long. One filler of 900 shrinks to 300. With two, the first
    // gives all its 400 and drops to 0 but keeps its row, and the second gives the other 200, from
    // 900 to 700. Ordinary clips are never shortened, so without a filler the list just gets
    // longer.
    const Case cases[] = {
        { "one filler", { "b.mpg", "FILLER - Fillers", "c.mpg" }, { "100", "900", "60" },
            { "100", "300", "60" } },
        { "two fillers", { "FILLER - Fillers", "b.mpg", "FILLER - Ads" }, { "400", "100", "900" },
            { "0", "100", "700" } },
        { "no filler", { "b.mpg", "c.mpg" }, { "100", "60" }, { "100", "60" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmMovieData *w = open();
        fill(w, { { "x", "a.mpg", "600", "1", "0", "0", "0", "00:00:00", "00:10:01" } });
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            // The old row count is the index of the row about to be added, since row 0 is the
            // heading.
            const int r = w->FlexG->rowCount();
            w->FlexG->setRowCount(r + 1);
            grid_cells::setRow(w->FlexG, r,
                { "x", c.files[i], c.durations[i], "10", "0", "0", "0", "00:00:00", "00:00:01", "",
                    "" });
        }
        w->txtStartTime->setText("060000");
        w->lblUnplayedDurn->setText("600");
        w->ListSeconds = "1660";
        // Insert puts the item before the current row, so new.mpg becomes row 2, right after
        // a.mpg.
        w->FlexG->setCurrentCell(2, 0);
        prepare(w, "new.mpg", "600");
        w->items().CmdIns_Click();
        QStringList files = column(w->FlexG, PlaylistColumn::File);
        ASSERT_EQ(files.mid(0, 2), (QStringList { "a.mpg", "new.mpg" }));
        // column() leaves the heading out, so index 2 is the first row after the inserted one.
        EXPECT_EQ(column(w->FlexG, PlaylistColumn::Duration).mid(2), c.after);
        // Recalculated and saved: the inserted row starts after row 1.
        EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::Time), "14/12/2026 06:10:00");
        QList<PlaylistRecord> saved;
        ASSERT_TRUE(readPlaylistFile(kRunning, saved));
        // The saved list has the case's rows plus a.mpg and new.mpg.
        EXPECT_EQ(saved.size(), c.files.size() + 2);
    }
}

TEST_F(PlaylistAdd, InsertBeforeTheItemOnAir)
{
    frmMovieData *w = open();
    fill(w, { { "x", "a.mpg", "600", "1", "0", "0", "0", "00:00:00", "00:10:01" } });
    w->FlexG->setCurrentCell(1, 0);
    prepare(w, "new.mpg", "120");
    // With this value the first row counts as being on air, and nothing may go in before it.
    store().OutputOnSecondScreen = -1;
    w->items().CmdIns_Click();
    EXPECT_EQ(messages.texts(), QStringList { "cannot insert before Live Video" });
    EXPECT_EQ(w->FlexG->rowCount(), 2);

    // On the first screen it goes in, and the resume point starts over.
    store().OutputOnSecondScreen = 0;
    store().PlayPoint = 50;
    // The refusal left the prepared item and the current row as they were, so the same click can
    // simply be repeated.
    w->items().CmdIns_Click();
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), (QStringList { "new.mpg", "a.mpg" }));
    EXPECT_EQ(store().PlayPoint, 0);
    // The label follows the new first row, new.mpg with 120 seconds, and not the old one.
    EXPECT_EQ(w->lblTotalDurn->text(), "120");
}

TEST_F(PlaylistCommandsTest, ComingUpListItem)
{
    frmMovieData *w = open();
    // No file is chosen here: the button itself supplies the caption, a length of 10 seconds and
    // category 98, and enables Add.
    w->CmdComingUp->click();
    EXPECT_EQ(w->lblSelectedfile_Caption, "COMING UP LIST");
    EXPECT_EQ(w->lblMovDurn->text(), "10");
    EXPECT_EQ(w->hotcat, 98);
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    w->lblProgTo->setText("14/12/2026 06:00:00");
    w->cmdAdd->click();
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::File), "COMING UP LIST");
    EXPECT_EQ(
        grid_cells::background(w->FlexG, 1, PlaylistColumn::File).color(), QColor(235, 167, 75));

    // Save As offers the caption less its last four characters.
    w->Command37->click();
    ASSERT_NE(platform::windows::find("frmTBPLSave"), nullptr);
    // Cutting four characters suits a file extension. From "COMING UP LIST" it takes "LIST" and
    // leaves the blank before it.
    EXPECT_EQ(platform::windows::find("frmTBPLSave")->findChild<QLineEdit *>("Text1")->text(),
        "COMING UP ");
    platform::windows::unload("frmTBPLSave");

    store().TimeBasedPlayout = 1;
    w->CmdComingUp->click();
    // In this mode the item is tied to a day. The list runs from the clock's date for 12 days, 14
    // to 25 December with both ends counted, and the first day is taken at once.
    ASSERT_EQ(w->ListCUDates->count(), 12);
    EXPECT_EQ(w->ListCUDates->item(0)->text(), "Mon 14-12-2026");
    EXPECT_EQ(w->ListCUDates->item(11)->text(), "Fri 25-12-2026");
    EXPECT_EQ(w->lblSelectedfile_Caption, "COMING UP LIST 14-12-2026");
    w->ListCUDates->setCurrentRow(2);
    // setCurrentRow() does not raise a click, so the handler is called directly. Row 2 is two days
    // after the first, the 16th.
    w->commands().ListCUDates_Click();
    EXPECT_EQ(w->lblSelectedfile_Caption, "COMING UP LIST 16-12-2026");
}

TEST_F(PlaylistCommandsTest, ButtonsOpenTheirWindowsAndSetTheirValues)
{
    frmMovieData *w = open();
    struct Case {
        QPushButton *button;
        const char *window;
    };
    // The first two buttons share one window, which has to look at BlankOrLive to tell which of
    // them opened it.
    const Case cases[] = {
        { w->cmdLive, "frmBlank" },
        { w->cmdBlank, "frmBlank" },
        { w->cmdMultiple, "frmMultiFileSelector" },
        { w->cmdNewPL, "frmNewPlaylist" },
        { w->CommandLoad, "frmTBPLOpen" },
        { w->Command37, "frmTBPLSave" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        c.button->click();
        const QWidget *opened = platform::windows::find(QString::fromLatin1(c.window));
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        // Unloading after each case makes the next button load its window again, which matters for
        // the two that share frmBlank.
        platform::windows::unload(QString::fromLatin1(c.window));
        if (c.button == w->cmdLive || c.button == w->cmdBlank) {
            EXPECT_EQ(w->BlankOrLive, c.button == w->cmdLive ? "LIVE" : "BLANK");
        }
    }
    EXPECT_EQ(w->txtalbum->text(), "00100204");
    // Closing the offline list in any way hands the grid back.
    EXPECT_EQ(w->OfflinePlaylistMode, 0);
    EXPECT_TRUE(w->cmdSave->isEnabled());

    clock.set(QDateTime(QDate(2026, 12, 14), QTime(21, 5, 9)));
    w->cmdSetTime->click();
    // The clock's time is written as six digits with leading zeros, so 21:05:09 gives 210509.
    EXPECT_EQ(w->txtStartTime->text(), "210509");
}

TEST_F(PlaylistCommandsTest, SaveAsOffersTheChosenFilesName)
{
    // A stand-in for the save window with its name box.
    platform::windows::registerWindow("frmTBPLSave", [] {
        auto *window = new QWidget;
        auto *text1 = new QLineEdit(QStringLiteral("kept"), window);
        text1->setObjectName("Text1");
        return window;
    });
    frmMovieData *w = open();
    struct Case {
        const char *caption;
        const char *offered;
    };
    // Captions of eight and fourteen characters lose their last four. "abc" is too short for that,
    // so the box must keep the text it was created with.
    for (const Case &c : { Case { "FILM.MPG", "FILM" }, Case { "COMING UP LIST", "COMING UP " },
             Case { "abc", "kept" } }) {
        SCOPED_TRACE(c.caption);
        w->lblSelectedfile_Caption = QString::fromLatin1(c.caption);
        w->Command37->click();
        QWidget *save = platform::windows::find("frmTBPLSave");
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->findChild<QLineEdit *>("Text1")->text(), c.offered);
        platform::windows::unload("frmTBPLSave");
    }
    // Registrations are not tied to a test, so the real window is put back for tests that run
    // later in the same process.
    platform::windows::registerWindow(
        "frmTBPLSave", [] { return new frmTBPLSave; }, &frmTBPLSave::staticMetaObject);
}
