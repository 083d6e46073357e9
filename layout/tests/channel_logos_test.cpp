/*
 * Drives the channel logo window through its own controls and checks what it shows, says, writes
 * to disk and sends to the output. The fixture supplies a data folder, the settings values, the
 * recorded messages and the journal of output calls; settings and pictures must be in place before
 * the window is opened, because it reads them as it loads. Most situations are rows of one table,
 * run by a single parameterized test in the order arrange, open, act, compare messages, check. The
 * longer stories, such as a full save, the ways to open the window and the refusal of bad
 * opacities, are tests of their own on the same fixture.
 */
#include "layout/frmChannelLogos.h"

#include "core/frmBrowse.h"
#include "layout/tests/layout_fixture.h"
#include "platform/flash_player.h"
#include "platform/launcher.h"
#include "platform/swf_writer.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "schedule/frmToolsGoto.h"
#include "testing/console_output_fake.h"
#include "testing/real_output_window.h"
#include "testing/wait_for.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

// GoogleTest finds a printer by the namespace of the printed type, so this one stands in the
// global namespace beside QString and not in the unnamed one below. Being static, it does not
// clash with a like helper in another test source.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <functional>

using console_fake::journal;
using layout_fixture::kLogoFile;

namespace {

// The name the window is registered under; loading, finding and unloading all go by it.
const QString kWindow = QStringLiteral("frmChannelLogos");

// Base of all the tests here. What the table's free functions need is public, since lambdas
// outside the class could not reach protected members.
class ChannelLogosTest : public layout_fixture::DataFolderTest {
protected:
    // The base goes first, as the folder and the settings it prepares are written to right after.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        store().SoftwareName = QStringLiteral("Kelvane");
        // Gives each of the four rotating slots a folder with no logo in it: the .keep file is of
        // no kind the window lists, so a slot still counts as empty until a test adds to it.
        for (int n = 1; n <= 4; ++n)
            root.writeFile(QStringLiteral("C:\\Keldra3\\logos%1\\.keep").arg(n), {});
        console_fake::listen();
        journal().clear();
    }

    // Takes things down in the reverse of their setting up: the windows go while the data folder
    // and the settings they use still exist, and the base comes last.
    void TearDown() override
    {
        for (const char *name : { "frmChannelLogos", "frmBrowse", "frmMovieData", "frmToolsGoto" })
            platform::windows::unload(QString::fromLatin1(name));
        // Deletions asked for with deleteLater wait for an event loop, and none runs between
        // tests, so they are delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        output_fake::setRecorder({});
        journal().clear();
        DataFolderTest::TearDown();
    }

public:
    using DataFolderTest::root;

    // Loads and shows the window on whatever settings the test has arranged. A failed load is
    // recorded and gives null, so callers assert on the result before using it.
    frmChannelLogos *open()
    {
        auto *w = qobject_cast<frmChannelLogos *>(platform::windows::load(kWindow));
        EXPECT_NE(w, nullptr);
        if (w)
            w->show();
        return w;
    }

    // Closes the window and opens a new one from the saved state. Pointers to the earlier window
    // must not be used afterwards.
    frmChannelLogos *reopen()
    {
        platform::windows::unload(kWindow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open();
    }

    // Makes a real image file of the given size, so a preview's size can be compared with it. A
    // failed save ends only this helper; the test itself goes on, with the failure recorded.
    void picture(const QString &storedPath, QSize size, const char *format)
    {
        // The empty file is written first because QImage::save does not create missing folders;
        // the image then overwrites it.
        root.writeFile(storedPath, {});
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        ASSERT_TRUE(image.save(root.native(storedPath), format));
    }

    // Makes a movie whose stage size is the one fact the tests read back, for example 200 by 50
    // for one.swf. It needs no frames for that.
    void movie(const QString &storedPath, QSize stage)
    {
        platform::SwfWriter swf(stage);
        swf.setBackground(Qt::darkBlue);
        root.writeFile(storedPath, swf.bytes(true));
    }

    // A one-pixel GIF: Qt reads GIFs but does not write them.
    void gif(const QString &storedPath)
    {
        // The literal is broken before the letter D because a hex escape takes in every hex digit
        // that follows: joined up, \x02D would be read as one escape.
        static const char kBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff"
                                     "\xff!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01"
                                     "\x00\x01\x00\x00\x02\x02"
                                     "D\x01\x00;";
        // The length is given because the data holds zero bytes, at which a plain C string would
        // end; the one subtracted is the literal's own terminator.
        root.writeFile(storedPath, QByteArray(kBytes, sizeof(kBytes) - 1));
    }

    // Picks a file as the operator would. Selecting an item from code sends no click, so the
    // signal is emitted by hand, after the item is made current for handlers that look at the
    // selection. Exactly one match is required, which also keeps first() off an empty list.
    static void clickFile(FileListBox *list, const QString &name)
    {
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
        emit list->itemClicked(found.first());
    }

    // Clicks one at a time, so each step meets the limit on its own. A disabled button ignores
    // click().
    static void clickTimes(QPushButton *button, int times)
    {
        for (int k = 0; k < times; ++k)
            button->click();
    }

    // An output exists only once a test calls load() on this. The cases off air without it, and
    // the one that proves the window never creates an output, depend on that.
    output_fake::Registration registration;
    // The watermark's file the window hands the output reaches the real watermark graphic.
    real_output::Graphics graphics;
};

// The window's edge cases: what the settings values and the data folder hold when the window
// opens, what the operator does, what is said, and the state it leaves.
struct EdgeCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    // Runs before the window opens, so it decides what the window finds at load. It may be left
    // empty, as may the other two functions.
    std::function<void(ChannelLogosTest &)> arrange;
    // What the operator does once the window is open.
    std::function<void(ChannelLogosTest &, frmChannelLogos &)> act;
    // The complete list of messages, in order, from both the load and the act; an empty list means
    // nothing may be said. It is compared before check runs, so messages caused by clicks inside
    // check are not covered.
    QStringList said;
    // Gets the window looked up anew after act, because act may have closed and reopened it.
    std::function<void(ChannelLogosTest &, frmChannelLogos &)> check;
};

// Without this GoogleTest would print a failing case as the raw bytes of the struct.
void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter to the fixture in a class of its own, so the plain tests can go on using the
// fixture without one.
class ChannelLogosEdgeCase : public ChannelLogosTest,
                             public ::testing::WithParamInterface<EdgeCase> { };

// Returns its argument unchanged: with(t).root and t.root are the same thing, and the cases use
// both forms.
ChannelLogosTest &with(ChannelLogosTest &t)
{
    return t;
}

// Reads a settings file as its lines in order, so a comparison covers order as well as content.
// Empty strings are dropped, since the CRLF at the end yields one: "[General]\r\nHeight=33\r\n"
// gives two entries, not three.
QStringList fileLines(ChannelLogosTest &t, const QString &storedPath)
{
    QStringList all = QString::fromLatin1(with(t).root.readFile(storedPath)).split("\r\n");
    all.removeAll(QString());
    return all;
}

// This and the two paths below must stay above the table. They are copied into it or used by it,
// and objects in one source file are initialised in the order they are written.
const QString kNoLogos3 = "No Logo Files in the folder C:\\Keldra3\\logos3\r\n"
                          "Please copy some logo files and try again...";
const QString kOneSwf = "C:\\Keldra3\\logos1\\one.swf";
const QString kTwoSwf = "C:\\Keldra3\\logos1\\two.swf";

// The two stages differ from each other and from the default of 150 by 100, so any size seen later
// shows where it came from.
void twoMovies(ChannelLogosTest &t)
{
    with(t).movie(kOneSwf, { 200, 50 });
    with(t).movie(kTwoSwf, { 64, 48 });
}

// The control arrays count from 0 and the settings from 1: chkShowLogo[1] belongs to ShowLogo2,
// and index 4 is the watermark, LogoName5. LogoIsSet is the exception, being indexed by the slot
// number itself.
const EdgeCase kEdgeCases[] = {
    { "MissingPictureClearsItsSlotAndShowValue",
        [](ChannelLogosTest &t) {
            SettingsStore &s = store();
            // The file is never created. Both flags start at 1 so that finding 0 later proves the
            // load cleared them.
            s.LogoName2 = "gone.jpg", s.ShowLogo2 = 1, s.LogoIsSet[2] = 1;
            s.LogoName3 = "here.bmp", s.ShowLogo3 = 1;
            with(t).picture("C:\\Keldra3\\here.bmp", { 30, 20 }, "BMP");
        },
        {}, { "Channel Logo file - gone.jpg - not found in C:\\Keldra3" },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            // The slot is cleared in the controls and in the settings values by the load alone,
            // with no save.
            EXPECT_FALSE(w.chkShowLogo[1]->isChecked());
            EXPECT_EQ(w.lblLogoFileName[1]->text(), "");
            EXPECT_EQ(store().ShowLogo2, 0);
            EXPECT_EQ(store().LogoIsSet[2], 0);
            // A picture that is there keeps its tick and shows at its size.
            EXPECT_TRUE(w.chkShowLogo[2]->isChecked());
            EXPECT_FALSE(w.DisplayBMP[2]->isHidden());
            EXPECT_EQ(w.DisplayBMP[2]->size(), QSize(30, 20));
            EXPECT_EQ(w.txtHeight[2]->text(), "20");
            EXPECT_EQ(w.txtWidth[2]->text(), "30");
            // A still picture dictates its own size, so its boxes are locked; a movie's boxes stay
            // open for typing.
            EXPECT_FALSE(w.txtHeight[2]->isEnabled());
        } },
    { "SequenceIsKeptAsItsFullPathAndPreviewedByItsFirstPicture",
        [](ChannelLogosTest &t) {
            // Outside the data folder, so a bare file name could not find it again and the full
            // path has to be kept.
            with(t).picture("C:\\Seq\\intro001.png", { 30, 20 }, "PNG");
            // A 4 by 3 32-bit TGA, top row first.
            QByteArray tga(18, '\0');
            tga[2] = 2;
            tga[12] = 4;
            tga[14] = 3;
            tga[16] = 32;
            tga[17] = 0x28;
            // Pixel data after the 18 header bytes: 4 by 3 pixels at 4 bytes each, 48 bytes.
            tga.append(QByteArray(4 * 3 * 4, '\x7f'));
            t.root.writeFile("C:\\Seq2\\bt001.tga", tga);
        },
        [](ChannelLogosTest &t, frmChannelLogos &w) {
            w.cmdOpenPNG[0]->click();
            auto *browser = qobject_cast<frmBrowse *>(platform::windows::find("frmBrowse"));
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->windowTitle(), "Select Logo File");
            EXPECT_EQ(browser->lblCode->text(), "2");
            // Hands the chosen path in directly, in place of a choice made in the browser. Only
            // the path is passed, so the slot it lands in comes from what the window remembers of
            // the tab and button used before.
            platform::windows::call("frmChannelLogos", "CD2", { "C:\\Seq\\intro001.png" });
            EXPECT_FALSE(w.picContainer[0]->isHidden());
            EXPECT_FALSE(w.DisplayBMP[0]->isHidden());
            EXPECT_EQ(w.DisplayBMP[0]->size(), QSize(30, 20));
            // Logo2 with a TGA sequence, over a picture of the list it showed before.
            w.SSTab1->setCurrentIndex(1);
            w.cmdOpenPNG[1]->click();
            platform::windows::call("frmChannelLogos", "CD2", { "C:\\Seq2\\bt001.tga" });
            EXPECT_FALSE(w.picContainer[1]->isHidden());
            EXPECT_FALSE(w.DisplayBMP[1]->isHidden());
            EXPECT_EQ(w.DisplayBMP[1]->size(), QSize(4, 3));
            EXPECT_EQ(w.lblLogoFileName[1]->text(), "C:\\Seq2\\bt001.tga");
            w.chkShowLogo[0]->setChecked(true);
            w.cmdSave->click();
            EXPECT_EQ(store().LogoName1, "C:\\Seq\\intro001.png");
            // From here on only the new window may be touched; w went with the reopening. The
            // checks that follow show that the full path survives a save and still leads to the
            // still-picture preview, not the GIF or movie one.
            frmChannelLogos *again = with(t).reopen();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->lblLogoFileName[0]->text(), "C:\\Seq\\intro001.png");
            EXPECT_FALSE(again->DisplayBMP[0]->isHidden());
            EXPECT_EQ(again->DisplayBMP[0]->size(), QSize(30, 20));
            EXPECT_TRUE(again->DisplayAniGif[0]->isHidden());
            EXPECT_TRUE(again->DisplaySWF[0]->isHidden());
        },
        {}, {} },
    { "EmptyTimeBasedFolderRefusesTheTick", {},
        [](ChannelLogosTest &, frmChannelLogos &w) { w.chkTimebased[2]->click(); }, { kNoLogos3 },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            // The click did turn the box on; the window turned it off again after its message. The
            // fixed-logo frame therefore stays up and the time-based one stays hidden.
            EXPECT_FALSE(w.chkTimebased[2]->isChecked());
            EXPECT_FALSE(w.FrameBox[2]->isHidden());
            EXPECT_TRUE(w.frameSWFSize[2]->isHidden());
        } },
    { "JpgOnlyTimeBasedFolderListsNothingAndIsRefused",
        [](ChannelLogosTest &t) {
            with(t).picture("C:\\Keldra3\\logos3\\still.jpg", { 8, 8 }, "JPG");
        },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_EQ(w.FileMulti[2]->count(), 0) << "the rotation never shows a JPG";
            w.chkTimebased[2]->click();
        },
        { kNoLogos3 },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_FALSE(w.chkTimebased[2]->isChecked());
        } },
    { "TimeBasedFolderListsWhatTheRotationShows",
        [](ChannelLogosTest &t) {
            // Four kinds under names in alphabetical order, so the list compared below shows both
            // what is filtered out, the JPG, and how the rest is sorted.
            with(t).picture("C:\\Keldra3\\logos2\\a.bmp", { 8, 8 }, "BMP");
            with(t).movie("C:\\Keldra3\\logos2\\b.swf", { 64, 48 });
            with(t).gif("C:\\Keldra3\\logos2\\c.gif");
            with(t).picture("C:\\Keldra3\\logos2\\d.jpg", { 8, 8 }, "JPG");
        },
        [](ChannelLogosTest &, frmChannelLogos &w) { w.chkTimebased[1]->click(); }, {},
        [](ChannelLogosTest &, frmChannelLogos &w) {
            QStringList listed;
            for (int row = 0; row < w.FileMulti[1]->count(); ++row)
                listed << w.FileMulti[1]->fileName(row);
            EXPECT_EQ(listed, QStringList({ "a.bmp", "b.swf", "c.gif" }));
            EXPECT_TRUE(w.chkTimebased[1]->isChecked());
        } },
    { "TimeBasedFolderWithAGifSwapsTheFrames",
        [](ChannelLogosTest &t) { with(t).gif("C:\\Keldra3\\logos3\\spin.gif"); },
        [](ChannelLogosTest &, frmChannelLogos &w) { w.chkTimebased[2]->click(); }, {},
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_TRUE(w.chkTimebased[2]->isChecked());
            EXPECT_TRUE(w.FrameBox[2]->isHidden());
            EXPECT_FALSE(w.frameSWFSize[2]->isHidden());
            // The comparison is exact, so the lower-case spelling of the folder is part of what is
            // expected.
            EXPECT_EQ(w.lblLogoPath[2]->text(), "c:\\keldra3\\logos3");
            // Ticking off again needs no check of the folder and just swaps the frames back.
            w.chkTimebased[2]->click();
            EXPECT_FALSE(w.FrameBox[2]->isHidden());
            EXPECT_TRUE(w.frameSWFSize[2]->isHidden());
        } },
    { "GifPreviewsAnimatedAtItsFrameSize",
        [](ChannelLogosTest &t) {
            with(t).gif("C:\\Keldra3\\spin.gif");
            store().LogoName4 = "spin.gif";
        },
        {}, {},
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_FALSE(w.DisplayAniGif[3]->isHidden());
            // The size below could also come from a plain label, so the running animation is
            // asserted on its own.
            ASSERT_NE(w.DisplayAniGif[3]->movie(), nullptr);
            EXPECT_EQ(w.DisplayAniGif[3]->size(), QSize(1, 1));
            EXPECT_EQ(w.txtHeight[3]->text(), "1");
            EXPECT_TRUE(w.DisplayBMP[3]->isHidden());
        } },
    { "LoadedTimeBasedSlotOnAnEmptyFolderComesUpFixed",
        [](ChannelLogosTest &) { store().LogoTB3 = 1; }, {}, { kNoLogos3 },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            // The same refusal as for a click, met while loading: the message appears, the box
            // comes up clear, and the stored 1 is left alone.
            EXPECT_FALSE(w.chkTimebased[2]->isChecked());
            EXPECT_FALSE(w.FrameBox[2]->isHidden());
            EXPECT_TRUE(w.frameSWFSize[2]->isHidden());
            EXPECT_EQ(store().LogoTB3, 1) << "only Save changes it";
        } },
    { "SetWritesDefaultSizesThenWhatTheBoxesShow", twoMovies,
        [](ChannelLogosTest &, frmChannelLogos &w) {
            w.chkTimebased[0]->click();
            // one.swf has no size file yet, so picking it writes one from the boxes, which still
            // hold 100 and 150.
            ChannelLogosTest::clickFile(w.fileTimeLogos[0], "one.swf");
        },
        {},
        [](ChannelLogosTest &t, frmChannelLogos &w) {
            EXPECT_EQ(fileLines(t, kOneSwf + ".set"),
                QStringList({ "[General]", "Height=100", "Width=150" }));
            EXPECT_TRUE(w.shockSWFPreview[0]->Playing());
            // Ten times the boxes, clipped by the frame.
            EXPECT_EQ(w.shockSWFPreview[0]->size(), QSize(1500, 1000));
            // Typing alone writes nothing. The 60 and 80 reach disk when two.swf, which has no
            // size file either, is picked and takes what the boxes show; the file of one.swf keeps
            // 100 and 150.
            w.txtSWFHeight[0]->setText("60");
            w.txtSWFWidth[0]->setText("80");
            ChannelLogosTest::clickFile(w.fileTimeLogos[0], "two.swf");
            EXPECT_EQ(fileLines(t, kTwoSwf + ".set"),
                QStringList({ "[General]", "Height=60", "Width=80" }));
            EXPECT_EQ(fileLines(t, kOneSwf + ".set"),
                QStringList({ "[General]", "Height=100", "Width=150" }));
        } },
    { "ResetTakesTheMovieStage", twoMovies,
        [](ChannelLogosTest &, frmChannelLogos &w) {
            w.chkTimebased[0]->click();
            ChannelLogosTest::clickFile(w.fileTimeLogos[0], "one.swf");
            w.cmdResetSwf[0]->click();
        },
        {},
        [](ChannelLogosTest &t, frmChannelLogos &w) {
            // Picking the movie had put 100 and 150 in the boxes. The reset replaces them with the
            // stage's 50 and 200, rewrites the size file and resizes the preview to ten times
            // that, 2000 by 500.
            EXPECT_EQ(w.txtSWFHeight[0]->text(), "50");
            EXPECT_EQ(w.txtSWFWidth[0]->text(), "200");
            EXPECT_EQ(fileLines(t, kOneSwf + ".set"),
                QStringList({ "[General]", "Height=50", "Width=200" }));
            EXPECT_EQ(w.shockSWFPreview[0]->size(), QSize(2000, 500));
        } },
    { "SizeFileIsReadBackIntoTheBoxes",
        [](ChannelLogosTest &t) {
            twoMovies(t);
            // Only the height is given, to show that the two keys are read independently.
            with(t).root.writeFile(kTwoSwf + ".set", "[General]\r\nHeight=33\r\n");
        },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            w.chkTimebased[0]->click();
            w.txtSWFWidth[0]->setText("44");
            ChannelLogosTest::clickFile(w.fileTimeLogos[0], "two.swf");
        },
        {},
        [](ChannelLogosTest &t, frmChannelLogos &w) {
            // The height comes from the file and the width stays as typed before the pick. The
            // file is then written back complete, so the missing width is filled in with 44.
            EXPECT_EQ(w.txtSWFHeight[0]->text(), "33");
            EXPECT_EQ(w.txtSWFWidth[0]->text(), "44") << "a missing key keeps the box";
            EXPECT_EQ(fileLines(t, kTwoSwf + ".set"),
                QStringList({ "[General]", "Height=33", "Width=44" }));
        } },
    { "ArrowsStopAtTheirLimits",
        [](ChannelLogosTest &) {
            // Both start 10 short of their limits, and one click moves by 10.
            store().LogoTop2 = 8490;
            store().LogoLeft2 = 11490;
        },
        {}, {},
        [](ChannelLogosTest &t, frmChannelLogos &w) {
            // The first click reaches 8500, or 11500 to the right, and the other two change
            // nothing.
            with(t).clickTimes(w.cmdMoveDown[1], 3);
            with(t).clickTimes(w.cmdMoveRight[1], 3);
            EXPECT_EQ(w.lblTop[1]->text(), "8500");
            EXPECT_EQ(w.lblLeft[1]->text(), "11500");
            w.cmdReset[1]->click();
            EXPECT_EQ(w.lblTop[1]->text(), "0");
            with(t).clickTimes(w.cmdMoveDown[1], 3);
            EXPECT_EQ(w.lblTop[1]->text(), "30");
            // The block moves at a tenth of the label's value, so 30 shows as 3 pixels.
            EXPECT_EQ(w.RedBlock[1]->pos(), QPoint(0, 3));
            // Five steps up from 30 go to 20 and 10 and then stop: the arrows hold at 10, and only
            // the reset gives 0.
            with(t).clickTimes(w.cmdMoveUp[1], 5);
            // The reset had set the left to 0 as well. One step right makes 10, and the step left
            // after it finds the lower limit and leaves 10.
            w.cmdMoveRight[1]->click();
            w.cmdMoveLeft[1]->click();
            EXPECT_EQ(w.lblTop[1]->text(), "10");
            EXPECT_EQ(w.lblLeft[1]->text(), "10");
            w.cmdMoveLeft[1]->click();
            EXPECT_EQ(w.lblLeft[1]->text(), "10");
        } },
    { "TemplateTextReachesTheMovieAndTheValueAtOnce",
        [](ChannelLogosTest &t) {
            with(t).movie("C:\\Keldra3\\tpl.swf", { 120, 40 });
            store().LogoName1 = "tpl.swf";
            store().LogoHT1 = 40;
            store().LogoWD1 = 120;
            store().LogoText1 = "Hello";
        },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            w.txtLogoText[0]->setText("News at nine");
            w.txtWidth[0]->setText("300");
        },
        {},
        [](ChannelLogosTest &, frmChannelLogos &w) {
            // The movie answers with the text it was given at load, while the typed text is
            // already in the settings value without a save.
            EXPECT_EQ(w.DisplaySWF[0]->GetVariable("txtline1"), "Hello");
            EXPECT_FALSE(w.DisplaySWF[0]->isHidden());
            EXPECT_EQ(w.txtHeight[0]->text(), "40");
            EXPECT_TRUE(w.txtHeight[0]->isEnabled());
            EXPECT_EQ(store().LogoText1, "News at nine");
            EXPECT_EQ(w.DisplaySWF[0]->size(), QSize(300, 40));
        } },
    { "FlashLogoShowsAndSavesItsControlSizeNotItsStage",
        [](ChannelLogosTest &t) {
            with(t).movie("C:\\Keldra3\\tpl.swf", { 120, 40 });
            with(t).movie("C:\\Keldra3\\other.swf", { 64, 48 });
            store().LogoName2 = "tpl.swf";
            // Neither number matches the stage of either movie, so 90 and 160 in the boxes can
            // come only from the settings.
            store().LogoHT2 = 90;
            store().LogoWD2 = 160;
        },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_EQ(w.txtHeight[1]->text(), "90");
            EXPECT_EQ(w.txtWidth[1]->text(), "160");
            ChannelLogosTest::clickFile(w.FileListLogos[1], "other.swf");
            w.txtWidth[1]->setText("300");
            w.cmdSave->click();
        },
        {},
        [](ChannelLogosTest &t, frmChannelLogos &w) {
            EXPECT_EQ(w.lblLogoFileName[1]->text(), "other.swf");
            // Picking another movie keeps the height of 90 although its stage is 48 high; a movie
            // is scaled to the control, not the control to the movie.
            EXPECT_EQ(w.txtHeight[1]->text(), "90");
            EXPECT_EQ(w.DisplaySWF[1]->size(), QSize(300, 90));
            const QStringList saved = fileLines(t, kLogoFile);
            EXPECT_TRUE(saved.contains("LogoHT2=90")) << saved.join(' ').toStdString();
            EXPECT_TRUE(saved.contains("LogoWD2=300")) << saved.join(' ').toStdString();
            EXPECT_EQ(store().LogoHT2, 90);
        } },
    { "WatermarkBoxOnAirShowsAndFades",
        [](ChannelLogosTest &t) {
            with(t).picture("C:\\Keldra3\\wm.bmp", { 16, 12 }, "BMP");
            store().LogoName5 = "wm.bmp";
            store().ChannelStarted = 1;
            with(t).registration.load();
        },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_TRUE(journal().isEmpty()) << "the box was clear at load";
            // The first click ticks the box and the second clears it, and the clearing is what
            // sends HideWaterMark.
            w.chkShowLogo[4]->click();
            w.chkShowLogo[4]->click();
        },
        {},
        [](ChannelLogosTest &t, frmChannelLogos &) {
            // The file reaches the real watermark's box; off in the settings until they are
            // saved, the watermark lays nothing yet.
            EXPECT_EQ(journal(), QStringList({ "HideWaterMark" }));
            auto *picture = t.graphics.window().findChild<QLabel *>("picWaterMark");
            EXPECT_EQ(picture->pixmap().size(), QSize(16, 12));
            EXPECT_EQ(picture->size(), QSize(16, 12));
        } },
    { "WatermarkShownAtLoadIsLaidAgainOnAir",
        [](ChannelLogosTest &t) {
            with(t).picture("C:\\Keldra3\\wm.bmp", { 16, 12 }, "BMP");
            store().LogoName5 = "wm.bmp";
            // Ticked before the window opens, so the load alone must lay the watermark; the case
            // has no act.
            store().ShowLogo5 = 1;
            store().ChannelStarted = 1;
            with(t).registration.load();
        },
        {}, {},
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_TRUE(w.chkShowLogo[4]->isChecked());
            // Laid by the real watermark from its file, at the settings' place and alpha.
            EXPECT_EQ(journal(), QStringList({ "SetBitmapOverlay 14 pic 0 0 0 0 0 0" }));
        } },
    { "WatermarkBoxOnAirWithoutAFile",
        [](ChannelLogosTest &t) {
            store().ChannelStarted = 1;
            with(t).registration.load();
        },
        [](ChannelLogosTest &, frmChannelLogos &w) { w.chkShowLogo[4]->click(); },
        { "Select the Watermark Logo file first" },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_FALSE(w.chkShowLogo[4]->isChecked());
            EXPECT_TRUE(journal().isEmpty());
        } },
    { "WatermarkBoxOnAirWithAFileGoneSinceLoad",
        [](ChannelLogosTest &t) {
            with(t).picture("C:\\Keldra3\\wm.bmp", { 16, 12 }, "BMP");
            store().LogoName5 = "wm.bmp";
            store().ChannelStarted = 1;
            with(t).registration.load();
        },
        [](ChannelLogosTest &t, frmChannelLogos &w) {
            // Removed after the load, which therefore had nothing to report. The missing file is
            // noticed only when the box is ticked, and the tick is taken back with no call to the
            // output.
            QFile::remove(with(t).root.native("C:\\Keldra3\\wm.bmp"));
            w.chkShowLogo[4]->click();
        },
        { "Invalid Watermark Logo file first" },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_FALSE(w.chkShowLogo[4]->isChecked());
            EXPECT_TRUE(journal().isEmpty());
        } },
    { "WatermarkBoxOffAirWaitsForSave",
        [](ChannelLogosTest &t) {
            with(t).picture("C:\\Keldra3\\wm.bmp", { 16, 12 }, "BMP");
            store().LogoName5 = "wm.bmp";
            with(t).registration.load();
        },
        [](ChannelLogosTest &, frmChannelLogos &w) {
            // On, off and on again: the tick holds, but with the channel not started no click
            // reaches the output.
            w.chkShowLogo[4]->click();
            w.chkShowLogo[4]->click();
            w.chkShowLogo[4]->click();
        },
        {},
        [](ChannelLogosTest &, frmChannelLogos &w) {
            EXPECT_TRUE(w.chkShowLogo[4]->isChecked());
            EXPECT_TRUE(journal().isEmpty());
        } },
    { "WatermarkBoxNeverLoadsTheOutput",
        [](ChannelLogosTest &t) {
            with(t).picture("C:\\Keldra3\\wm.bmp", { 16, 12 }, "BMP");
            store().LogoName5 = "wm.bmp";
            // On air by the settings, yet no output was loaded. Ticking the box has to cope with
            // that and must not bring one into being.
            store().ChannelStarted = 1;
        },
        [](ChannelLogosTest &, frmChannelLogos &w) { w.chkShowLogo[4]->click(); }, {},
        [](ChannelLogosTest &, frmChannelLogos &) {
            EXPECT_EQ(output_fake::output(), nullptr);
            EXPECT_TRUE(journal().isEmpty());
        } },
};

// Runs one row of the table. The empty functions are skipped because calling an empty
// std::function throws.
TEST_P(ChannelLogosEdgeCase, Holds)
{
    const EdgeCase &c = GetParam();
    if (c.arrange)
        c.arrange(*this);
    // Cleared after arrange, which may load an output, and before the open, so that calls made by
    // the window's own load are kept.
    journal().clear();
    frmChannelLogos *w = open();
    ASSERT_NE(w, nullptr);
    if (c.act)
        c.act(*this, *w);
    EXPECT_EQ(messages.texts(), c.said);
    if (c.check) {
        frmChannelLogos *now = qobject_cast<frmChannelLogos *>(platform::windows::find(kWindow));
        ASSERT_NE(now, nullptr);
        c.check(*this, *now);
    }
}

// Names each instance after its row, so a single case can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(LogoWindow, ChannelLogosEdgeCase, ::testing::ValuesIn(kEdgeCases),
    [](const ::testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });

// Follows one save from end to end. The values set first differ from what is typed later, so the
// file shows which ones came from the controls.
TEST_F(ChannelLogosTest, SaveWritesWhatTheControlsShow)
{
    SettingsStore &s = store();
    s.LogoTrans1 = s.LogoTrans2 = s.LogoTrans3 = s.LogoTrans4 = 250;
    s.WMARKTRANS = 50;
    s.LogoHT2 = s.LogoWD2 = s.LogoHT3 = s.LogoWD3 = s.LogoHT4 = s.LogoWD4 = 2500;
    s.LogoTop1 = 121;
    s.LogoLeft1 = 600;
    s.LogoInterval1 = 2.5;
    s.LogoText4 = "Sports";
    picture("C:\\Keldra3\\logo.bmp", { 30, 20 }, "BMP");
    frmChannelLogos *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Channel Logos");
    EXPECT_EQ(w->txtLogoInterval[0]->text(), "2.5");
    EXPECT_EQ(w->txtTransLogo[4]->text(), "50");
    EXPECT_TRUE(w->optionSeetColor2->isChecked());

    // A shown slot without a file stops the save before anything is written.
    w->chkShowLogo[2]->click();
    // Slot 3 is ticked with no file chosen. The check runs before any writing, so the logo file
    // does not exist afterwards; the tick is then removed to let the next save through.
    w->cmdSave->click();
    EXPECT_EQ(messages.texts(), QStringList { "Please select Logo 3" });
    EXPECT_FALSE(QFile::exists(root.native(kLogoFile)));
    w->chkShowLogo[2]->click();

    // Choosing the bitmap also fills the size boxes, which is where LogoHT1=20 and LogoWD1=30 in
    // the file come from.
    clickFile(w->FileListLogos[0], "logo.bmp");
    w->chkShowLogo[0]->click();
    w->txtLogoInterval[0]->setText("3");
    // A 0 stands for the default, which differs by slot: it is saved as 255 for a logo and as 100
    // for the watermark.
    w->txtTransLogo[1]->setText("0");
    w->txtTransLogo[4]->setText("0");
    w->optionSeetColor->click();
    // Two steps of 10 from 0, saved as LogoLeft5=20.
    clickTimes(w->cmdMoveRight[4], 2);
    w->chkHideLogoForAds[4]->click();
    w->chkLiveLogo->click();
    w->cmdSave->click();

    EXPECT_EQ(messages.texts(), QStringList { "Please select Logo 3" });
    // The whole file is compared in order, so a key that is missing, added or moved fails the
    // test.
    QStringList expected = { "[General]", "LiveOnlyLogo4=1", "ShowLogo1=1", "ShowLogo2=0",
        "ShowLogo3=0", "ShowLogo4=0", "ShowLogo5=0", "LogoTB1=0", "LogoName1=logo.bmp",
        "LogoHT1=20", "LogoWD1=30", "LogoHide1ForBreaks=0", "LogoTop1=121", "LogoLeft1=600",
        "LogoInterval1=3" };
    // The untouched slots are written too, each with the sizes it was loaded with.
    for (int n = 2; n <= 4; ++n)
        expected << QString("LogoTB%1=0").arg(n) << QString("LogoName%1=").arg(n)
                 << QString("LogoHT%1=2500").arg(n) << QString("LogoWD%1=2500").arg(n)
                 << QString("LogoHide%1ForBreaks=0").arg(n) << QString("LogoTop%1=0").arg(n)
                 << QString("LogoLeft%1=0").arg(n) << QString("LogoInterval%1=0").arg(n);
    // The watermark's group has no LogoTB5 and no LogoInterval5, unlike the four slots above it.
    expected << "LogoName5="
             << "LogoHT5=0"
             << "LogoWD5=0"
             << "LogoHide5ForBreaks=1"
             << "LogoTop5=0"
             << "LogoLeft5=20"
             << "LogoTrans1=250"
             << "LogoTrans2=255"
             << "LogoTrans3=250"
             << "LogoTrans4=250"
             << "WMARKTRANS=100"
             << "SEETHRUCOLOR5=1"
             << "LogoText1="
             << "LogoText2="
             << "LogoText3="
             << "LogoText4=Sports";
    EXPECT_EQ(fileLines(*this, kLogoFile), expected);
    // The boxes take the corrected opacities; the window stays open on the edition file.
    EXPECT_EQ(w->txtTransLogo[1]->text(), "255");
    EXPECT_EQ(w->txtTransLogo[4]->text(), "100");
    EXPECT_EQ(store().IniPath, layout_fixture::kEditionFile);
    EXPECT_EQ(store().LogoLeft5, 20);
    EXPECT_EQ(platform::windows::find(kWindow), w);
    // The window is found until its deferred deletion has been delivered, hence the flush before
    // the last check.
    w->cmdExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(platform::windows::find(kWindow), nullptr);
}

TEST_F(ChannelLogosTest, ConsoleAndToolsButtonsOpenTheWindow)
{
    auto *console = qobject_cast<frmMovieData *>(platform::windows::load("frmMovieData"));
    ASSERT_NE(console, nullptr);
    // A button on a disabled tab is disabled with it and would ignore click().
    for (int tab = 0; tab < console->SSTab2->count(); ++tab)
        console->SSTab2->setTabEnabled(tab, true);
    console->findChild<QPushButton *>("cmdSetLogos")->click();
    EXPECT_NE(qobject_cast<frmChannelLogos *>(platform::windows::find(kWindow)), nullptr);
    // Closed in between, so the second find cannot be satisfied by the window the console opened.
    platform::windows::unload(kWindow);
    auto *tools = qobject_cast<frmToolsGoto *>(platform::windows::load("frmToolsGoto"));
    ASSERT_NE(tools, nullptr);
    tools->Command5->click();
    EXPECT_NE(qobject_cast<frmChannelLogos *>(platform::windows::find(kWindow)), nullptr);
}

TEST_F(ChannelLogosTest, OpenHandsTheSlotFolderToTheDesktopAndShotsNameTheFrame)
{
    // The desktop's opener is replaced by a small script that writes its arguments to a log, which
    // shows what would have been opened without opening it.
    const QString log = root.path() + "/opened.txt";
    const QString opener = root.path() + "/opener";
    {
        // The block closes the script before it is run: Linux refuses to execute a file that is
        // still open for writing.
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(log) + "\"\n");
    }
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString before = platform::launcher::desktopOpener();
    platform::launcher::setDesktopOpener(opener);
    // Needed by the tick on the first tab further down, which would be refused if logos1 held no
    // logo. It also makes that folder differ from the logos2 the button has to name.
    picture("C:\\Keldra3\\logos1\\a.bmp", { 8, 8 }, "BMP");
    frmChannelLogos *w = open();
    ASSERT_NE(w, nullptr);
    w->cmdOpen[1]->click();
    // The opener is a separate process, so its log appears some time after the click.
    EXPECT_TRUE(testing_support::waitFor([&] { return QFile(log).size() > 0; }, 10000));
    platform::launcher::setDesktopOpener(before);
    QFile opened(log);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()).trimmed(), root.native("C:\\Keldra3\\logos2"));

    // From the sixth double-click on, the window's picture is named after the first tab's frame.
    const auto doubleClick = [&] {
        // sendEvent delivers at once and does not take the event over, so one on the stack is fine
        // and the picture can be looked for straight afterwards.
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &twice);
    };
    // Starts the count one short, so the first double-click here is the sixth.
    store().ShotClicks = 5;
    doubleClick();
    w->chkTimebased[0]->click();
    doubleClick();
    const QString manuals = "C:\\Kelvane\\Manuals\\Kelvane\\";
    EXPECT_TRUE(QFile::exists(root.native(manuals + "LV-chanellogos-NRML.bmp")));
    EXPECT_TRUE(QFile::exists(root.native(manuals + "LV-chanellogos-TBSD.bmp")));
}

} // namespace

// The caption's range is the refusal's: a transparency past 255 is refused as a letter is; 0
// stands for the slot's own value.
TEST_F(ChannelLogosTest, AnOpacityOfZeroIsTheDefaultAndOneOutOfItsCaptionsRangeRefused)
{
    // The slot is the index of the box, one less than the number in the settings key.
    const struct {
        int slot;
        const char *typed;
        const char *key;
        const char *saved;
    } cases[] = {
        { 1, "0", "LogoTrans2", "255" },
        { 4, "0", "WMARKTRANS", "100" },
    };
    frmChannelLogos *w = open();
    ASSERT_NE(w, nullptr);
    // 256 is the first value past the range and -1 lies below it; 1e400 is too large for a double,
    // and the last is no number at all.
    for (const char *typed : { "300", "256", "1e400", "94d824", "-1", "half" }) {
        SCOPED_TRACE(typed);
        messages.clear();
        // Puts a known 7 in the file before each try, so finding it unchanged and alone proves the
        // refused save wrote nothing.
        root.writeFile(kLogoFile, "[General]\r\nLogoTrans2=7\r\n");
        w->txtTransLogo[1]->setText(QString::fromLatin1(typed));
        w->cmdSave->click();
        EXPECT_EQ(messages.texts(),
            QStringList { "Not saved: Logo2 Transparency must be a number from 1 to 255, or 0 for "
                          "its default" });
        EXPECT_EQ(fileLines(*this, kLogoFile), QStringList({ "[General]", "LogoTrans2=7" }));
        w->txtTransLogo[1]->setText("1");
    }
    messages.clear();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        w->txtTransLogo[size_t(c.slot)]->setText(QString::fromLatin1(c.typed));
        w->cmdSave->click();
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(w->txtTransLogo[size_t(c.slot)]->text(), c.saved);
        EXPECT_TRUE(fileLines(*this, kLogoFile).contains(QString("%1=%2").arg(c.key, c.saved)));
        // LogoText4 is the last key a save writes, so its presence shows the save ran to its end.
        EXPECT_TRUE(fileLines(*this, kLogoFile).contains("LogoText4=")) << "the save went on";
    }
    EXPECT_EQ(store().LogoTrans2, 255);
    EXPECT_EQ(store().WMARKTRANS, 100);
}
