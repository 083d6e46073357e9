/*
 * Tests the mark-in and mark-out window on a real six-second clip loaded in the browser's preview.
 * It is opened in two ways: from the browser, where Add puts the stretch into the grid as a new
 * row, and with key M on a grid row, where OK writes the marks back to that row. The slider sends
 * the player to a position, and the mark buttons turn positions into seconds and labels on the
 * main window. The player moves in its own time, so a test waits for it before it takes a mark-out
 * from it.
 */
#include "playlist_fixture.h"
#include "test_clip.h"

#include "core/helpers.h"
#include "core/playlist_record.h"
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMark.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"
#include "playlist/selection_slider.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

class MarkTest : public PlaylistWindowTest {
protected:
    void SetUp() override
    {
        PlaylistWindowTest::SetUp();
        store().VideoPath[1] = "C:\\Clips";
        store().MediaFilter = "*.AVI";
        // A FAIL in SetUp skips the test body, while TearDown still runs.
        if (makeClip(root.native("C:\\Clips\\clip.avi"), 6).isEmpty())
            FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
        w = open();
        w->show();
        // The grid takes the focus and its first cell as the window shows: that disables the
        // mark button, so it happens before the clip loads.
        QCoreApplication::processEvents();
        player = w->MediaBrowser1->PexorLoad;
        // The spy has to exist before the double click, or an open that finishes quickly would be
        // missed.
        QSignalSpy opened(player, &Pexor::OpenComplete);
        w->MediaBrowser1->FileForTab[0]->setCurrentRow(0);
        w->MediaBrowser1->FileForTab_DblClick(0);
        // wait sees only signals that come after it starts, so the count is looked at first.
        ASSERT_TRUE(opened.count() > 0 || opened.wait(20000));
        QCoreApplication::processEvents();
        // Drops whatever was reported while loading, so the tests can compare the whole message
        // list.
        messages.clear();
    }

    void TearDown() override
    {
        // The mark window uses the main window and its player, so it goes first.
        platform::windows::unload("frmMark");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlaylistWindowTest::TearDown();
    }

    frmMark *mark() const
    {
        return qobject_cast<frmMark *>(platform::windows::find("frmMark"));
    }

    // Waits until the preview stands at the whole second.
    bool playerAt(int seconds)
    {
        // The player does not stop exactly on the second. A quarter of a second allows for this
        // and still keeps neighbouring seconds apart. After 20 seconds the result is false.
        return QTest::qWaitFor(
            [&] { return std::abs(player->Position() - seconds) < 0.25; }, 20000);
    }

    frmMovieData *w = nullptr;
    Pexor *player = nullptr;
};

// Counts the different colours on a grid of every fourth pixel. A plain box gives one, so more
// than a few means that a picture is there.
int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

TEST_F(MarkTest, FromTheBrowserStepsMarksAndHandsTheStretchToAdd)
{
    ASSERT_TRUE(w->cmdMIMO->isEnabled());
    w->cmdMIMO->click();
    frmMark *m = mark();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), "Video Mark-In Mark-Out");
    EXPECT_TRUE(m->windowFlags() & Qt::WindowStaysOnTopHint);
    // The slider counts whole seconds and ends at the first one past the clip's end: a duration of
    // 5.96 gives 6, and exactly 6.0 gives 7.
    const int max = int(std::floor(player->Duration())) + 1;
    EXPECT_EQ(m->Slider1->maximum(), max);
    EXPECT_EQ(m->lblTotal->text(), SecsToTime(max));
    EXPECT_EQ(m->Slider1->tickInterval(), 10);
    EXPECT_EQ(m->Slider1->pageStep(), 5);
    // Opened from the browser there is no row to write to, so Add and Insert are offered and OK is
    // hidden.
    EXPECT_TRUE(m->cmdAdd->isVisible());
    EXPECT_TRUE(m->cmdins->isVisible());
    EXPECT_FALSE(m->cmdOK->isVisible());
    EXPECT_EQ(w->MarkInSeconds, 0);

    // The picture box shows the preview's frames.
    EXPECT_TRUE(QTest::qWaitFor([&] { return colours(m->PicMIMOPreview->grab().toImage()) > 4; },
        20000));

    // A step sends the player one step beyond the slider; below 1 second nothing is sent.
    m->Command3->click();
    EXPECT_EQ(m->Slider1->value(), 1);
    EXPECT_EQ(m->lblPos->text(), "00:00:01");
    EXPECT_TRUE(playerAt(2));
    // The slider goes from 1 to 0, and one step beyond that would be -1, so the player is sent
    // nothing and stays at 2.
    m->Command4->click();
    EXPECT_EQ(m->Slider1->value(), 0);
    EXPECT_TRUE(playerAt(2));
    // The slider stays within its range.
    m->Command6->click();
    EXPECT_EQ(m->Slider1->value(), 0);

    m->Slider1->setValue(1);
    m->Command1->click();
    EXPECT_EQ(w->MarkInSeconds, 1);
    EXPECT_EQ(m->lblMarkIn->text(), "00:00:01");
    EXPECT_EQ(m->Slider1->SelStart(), 1);
    EXPECT_EQ(m->Slider1->SelLength(), 0);

    // A drag shows the length as it goes; the player follows where it ends.
    m->Slider1->setSliderDown(true);
    m->Slider1->setSliderPosition(4);
    EXPECT_EQ(m->lblDurn->text(), "00:00:03");
    // The selection runs from the mark-in to the thumb: 4 - 1 = 3.
    EXPECT_EQ(m->Slider1->SelLength(), 3);
    m->Slider1->setSliderDown(false);
    EXPECT_EQ(m->Slider1->value(), 4);
    // Below the maximum the mark-out is taken from the player, not from the slider, so it has to
    // have arrived at 4 first.
    ASSERT_TRUE(playerAt(4));

    m->Command2->click();
    // MarkOutSeconds holds the length counted from the mark-in, 4 - 1 = 3, while the label shows
    // the position 4.
    EXPECT_EQ(w->MarkOutSeconds, 3);
    EXPECT_EQ(m->LblMarkOut->text(), "00:00:04");
    EXPECT_EQ(w->lblMovDurn->text(), "3");
    EXPECT_EQ(w->lblAMfrom->text(), "1");
    EXPECT_EQ(w->lblAMto->text(), "4");

    // At the mark-in itself nothing happens; at the maximum the slider gives the mark-out.
    m->Slider1->setValue(1);
    m->Command2->click();
    EXPECT_EQ(m->LblMarkOut->text(), "00:00:04");
    // The maximum lies past the end of the clip, where the player cannot stand.
    m->Slider1->setValue(max);
    m->Command2->click();
    EXPECT_EQ(m->LblMarkOut->text(), SecsToTime(max));
    EXPECT_EQ(w->MarkOutSeconds, max - 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('/').toStdString();

    m->cmdAdd->click();
    ASSERT_EQ(grid_cells::itemRows(w->FlexG), 1);
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::From), "00:00:01");
    // The length is the last mark-out less the mark-in of 1. Add takes the marks as they stand and
    // leaves the window open for another stretch.
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::Duration), QString::number(max - 1));
    EXPECT_TRUE(m->isVisible());

    m->Command9->click();
    EXPECT_FALSE(m->isVisible());
}

TEST_F(MarkTest, FromTheGridOkWritesTheRowAndRecalculates)
{
    // The Time cells are left blank, so a time found in them later must come from the
    // recalculation.
    fill(w,
        { { "", "clip.avi", "3", "1", "0", "0", "0", "00:00:01", "00:00:04" },
            { "", "other.avi", "10", "1", "0", "0", "0", "00:00:00", "00:00:11" } });
    grid_cells::setCurrent(w->FlexG, 1, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier);
    QCoreApplication::sendEvent(w->FlexG, &key);
    frmMark *m = mark();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lblMarkIn->text(), "00:00:01");
    EXPECT_EQ(m->LblMarkOut->text(), "00:00:04");
    // The window takes both marks from the row's From and To cells, and the slider starts at the
    // mark-out.
    EXPECT_EQ(m->Slider1->value(), 4);
    EXPECT_EQ(m->Slider1->SelStart(), 1);
    EXPECT_EQ(m->Slider1->SelLength(), 3);
    EXPECT_EQ(m->lblDurn->text(), "00:00:03");
    EXPECT_EQ(w->MarkInSeconds, 1);
    EXPECT_TRUE(m->cmdOK->isVisible());
    EXPECT_FALSE(m->cmdAdd->isVisible());

    // The marks become 2 and 5. The length is 3 as before, so it is the From and To cells that
    // show that OK wrote the row.
    m->Slider1->setValue(2);
    m->Command1->click();
    m->Slider1->setValue(5);
    ASSERT_TRUE(playerAt(5));
    m->Command2->click();
    EXPECT_EQ(m->LblMarkOut->text(), "00:00:05");
    m->cmdOK->click();
    EXPECT_FALSE(m->isVisible());
    const PlaylistCells row = grid_cells::row(w->FlexG, 1);
    EXPECT_EQ(row[PlaylistColumn::Duration], "3");
    EXPECT_EQ(row[PlaylistColumn::From], "00:00:02");
    EXPECT_EQ(row[PlaylistColumn::To], "00:00:05");
    // The first row starts at 06:00:00 and lasts 3 seconds, which puts the second at 06:00:03.
    EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::Time), "14/12/2026 06:00:03");
    EXPECT_EQ(w->FlexG->currentRow(), 1);
    QList<PlaylistRecord> saved;
    // OK also saves the list to the running playlist file, where From and To are numbers of
    // seconds.
    ASSERT_TRUE(readPlaylistFile(kRunning, saved));
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].From, 2.0);
    EXPECT_EQ(saved[0].To, 5.0);
}

TEST_F(MarkTest, OkRefusesAMarkOutNotAfterTheMarkIn)
{
    fill(w, { { "", "clip.avi", "3", "1", "0", "0", "0", "00:00:01", "00:00:04" } });
    w->grid().cmdRecalculate_Click();
    grid_cells::setCurrent(w->FlexG, 1, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier);
    QCoreApplication::sendEvent(w->FlexG, &key);
    frmMark *m = mark();
    ASSERT_TRUE(m);
    // The new mark-in of 4 equals the mark-out already taken from the row. Equal marks are refused
    // too, since the stretch would have no length.
    m->Slider1->setValue(4);
    m->Command1->click();
    m->cmdOK->click();
    EXPECT_EQ(messages.texts(), QStringList { "The mark-out must come after the mark-in." });
    EXPECT_TRUE(m->isVisible());
    // A refused OK leaves the row's old marks and keeps the window open.
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::From), "00:00:01");
}
