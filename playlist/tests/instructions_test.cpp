/*
 * Tests the dialog that edits the ini file beside a clip: how the stored code sets six tick boxes,
 * how clicks rebuild it, and what OK, Reset and Exit do to the file and to the grid's Inst column.
 * The tests open the dialog through openOnRow, which fills the grid anew and triggers the menu
 * entry. The dialog reads the ini as it opens, so a test that needs one writes it first.
 */
#include "playlist_fixture.h"

#include "core/store.h"
#include "playlist/file_list_box.h"
#include "playlist/frmVideoInstructions.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Has to agree with VideoPath[1] and with the clip.avi row of category 1 in openOnRow, because the
// dialog builds the path from these.
constexpr const char *kIni = "C:\\Movies\\clip.avi.ini";

class InstructionsTest : public PlaylistWindowTest {
protected:
    void SetUp() override
    {
        PlaylistWindowTest::SetUp();
        store().VideoPath[1] = QStringLiteral("C:\\Movies");
    }

    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so windows left open by a test that stopped
        // early are closed here.
        platform::windows::unload("frmSelectLogo");
        platform::windows::unload("frmVideoInstructions");
        PlaylistWindowTest::TearDown();
    }

    // The working window with one row of clip.avi, the dialog opened on it by the grid's menu.
    frmVideoInstructions *openOnRow(frmMovieData *&w)
    {
        w = open();
        // The second row is there to show that OK marks just the row the dialog was opened for.
        fill(w, { { "t", "clip.avi", "10", "1" }, { "t", "other.avi", "10", "1" } });
        grid_cells::setCurrent(w->FlexG, 1, 0);
        w->HOTRECORD = 1;
        // The menu entry opens nothing when the selection runs upwards, so both bounds are set to
        // the current row.
        w->LabelFrom->setText("1");
        w->LabelTo->setText("1");
        w->mnuOptions->findChild<QAction *>("mnuInstruction")->trigger();
        return qobject_cast<frmVideoInstructions *>(platform::windows::find("frmVideoInstructions"));
    }

    // Gives the boxes in the order of the digits in the IC code, so the two can be compared.
    // 010111 means chkLogo[1], chkLogo[3], chkScrolls and chkEveryTime.
    static QString ticks(const frmVideoInstructions *d)
    {
        QString t;
        for (const QCheckBox *b : { d->chkLogo[0], d->chkLogo[1], d->chkLogo[2], d->chkLogo[3],
                 d->chkScrolls, d->chkEveryTime })
            t += b->isChecked() ? '1' : '0';
        return t;
    }
};

TEST_F(InstructionsTest, BoxesFollowShortAndFullCodes)
{
    struct Case {
        const char *file;
        const char *ticks;
        const char *code;
    };
    // A code shorter than six digits leaves the remaining boxes unticked: 1 gives 100000. The
    // label shows the code as it was stored, without filling it up.
    const Case cases[] = {
        { "[General]\r\nIC=1\r\nLOGO1=a.bmp\r\n", "100000", "1" },
        { "[General]\r\nIC=010111\r\nLOGO2=b.jpg\r\n", "010111", "010111" },
        { "", "000000", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The file of the case before must go, since the last case writes none and expects an
        // unticked dialog.
        QFile::remove(root.native(kIni));
        if (*c.file)
            root.writeFile(kIni, c.file);
        frmMovieData *w = nullptr;
        frmVideoInstructions *d = openOnRow(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lblIniFilename->text(), kIni);
        EXPECT_TRUE(d->loaded);
        EXPECT_EQ(ticks(d), c.ticks);
        EXPECT_EQ(d->lblInstrCode->text(), c.code);
        platform::windows::unload("frmVideoInstructions");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InstructionsTest, ClicksRebuildTheCodeOnlyOnceLoaded)
{
    frmMovieData *w = nullptr;
    frmVideoInstructions *d = openOnRow(w);
    ASSERT_NE(d, nullptr);
    // With the flag off a click changes the box but not the code.
    d->loaded = false;
    d->chkLogo[2]->click();
    EXPECT_EQ(d->lblInstrCode->text(), "");
    d->loaded = true;
    d->chkEveryTime->click();
    // The code is rebuilt from the state of the boxes, not from the single click, so chkLogo[2],
    // ticked while the flag was off, now counts as well.
    EXPECT_EQ(d->lblInstrCode->text(), "001001");
}

TEST_F(InstructionsTest, OkWritesKeepsOtherKeysAndMarksTheRowResetUndoes)
{
    root.writeFile(kIni, "[General]\r\nMINE=1\r\nSCROLL=crawl\r\n");
    frmMovieData *w = nullptr;
    frmVideoInstructions *d = openOnRow(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lblScrollFile->text(), "crawl");
    // The scroll name is read into a hidden label, and OK still writes it back.
    EXPECT_FALSE(d->lblScrollFile->isVisible());
    d->chkLogo[0]->click();
    d->lblLogoFile[0]->setText("a.bmp");
    d->Command1->click();
    const QByteArray text = root.readFile(kIni);
    EXPECT_TRUE(text.contains("MINE=1\r\n"));
    EXPECT_TRUE(text.contains("IC=100000\r\n"));
    EXPECT_TRUE(text.contains("LOGO1=a.bmp\r\n"));
    // Keys without a value are written too, with nothing after the equals sign.
    EXPECT_TRUE(text.contains("LOGO2=\r\n"));
    EXPECT_TRUE(text.contains("SCROLL=crawl\r\n"));
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::Inst), "Y");
    EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::Inst), "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::windows::isLoaded("frmVideoInstructions"));

    d = openOnRow(w);
    ASSERT_NE(d, nullptr);
    // openOnRow has filled the grid again and so removed the Y of the first half; it is put back
    // for Reset to clear.
    grid_cells::setText(w->FlexG, 1, PlaylistColumn::Inst, "Y");
    // Reset deletes the file and clears boxes, code and mark at once, without waiting for OK, and
    // leaves the dialog open.
    d->Command3->click();
    EXPECT_FALSE(QFile::exists(root.native(kIni)));
    EXPECT_EQ(ticks(d), "000000");
    EXPECT_EQ(d->lblInstrCode->text(), "");
    EXPECT_EQ(d->lblLogoFile[0]->text(), "");
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::Inst), "");
    EXPECT_TRUE(platform::windows::isLoaded("frmVideoInstructions"));
    // A second Reset finds no file and still clears.
    d->Command3->click();
    // OK without a tick now writes an empty code.
    d->Command1->click();
    EXPECT_TRUE(root.readFile(kIni).contains("IC=\r\n"));
}

TEST_F(InstructionsTest, ExitWritesNothingAndTheDotsButtonAsksTheLogoPicker)
{
    frmMovieData *w = nullptr;
    frmVideoInstructions *d = openOnRow(w);
    ASSERT_NE(d, nullptr);
    // The picker itself is an ad-making window; its answers are tested there.
    d->cmdSelFile[1]->click();
    // The request passes through the store: a mode, and the label that belongs to the button
    // pressed, so button 1 must name lblLogoFile[1].
    EXPECT_EQ(store().LogoPickerMode, "VINSTR");
    EXPECT_EQ(store().LogoPickerTarget.data(), d->lblLogoFile[1]);

    d->Command2->click();
    EXPECT_FALSE(QFile::exists(root.native(kIni)));
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::Inst), "");
}

} // namespace
