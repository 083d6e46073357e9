/*
 * Walks the ad windows the way a user would, from the main menu to saved ad files, and checks each
 * hand-over between windows. One test makes an ad with a Flash row and an inserted picture, saves
 * it, reopens it from the library, then makes a second ad that scrolls a picture. Windows are
 * looked up by name after each click, so every step depends on the one before it having opened its
 * window. Pending deletions are flushed by hand after a window closes, before the next one is
 * looked up.
 */
#include "ad_media.h"
#include "ads/frmMakeAdLine.h"
#include "ads/frmMakeAds.h"
#include "ads/frmMakeScript.h"
#include "ads/frmScriptsForEdit.h"
#include "ads/frmSelectAdPath.h"
#include "ads/frmSelectLogo.h"
#include "app/tests/main_window/frm_main_fixture.h"
#include "core/frmInputBox.h"
#include "core/swf_template.h"
#include "platform/flash_player.h"
#include "platform/rich_text_box.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

namespace {

void settle()
{
    // deleteLater() takes effect only when deferred-delete events are delivered. The test does not
    // return to an event loop between steps, so they are sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void choose(FileListBox *list, const QString &name)
{
    // The loop does not stop at a match; with no match the old selection stays, which the check
    // below reports.
    for (int i = 0; i < list->count(); ++i)
        if (list->fileName(i) == name)
            list->setCurrentRow(i);
    // A failed ASSERT returns from this helper only. The calling test goes on, with the failure
    // recorded.
    ASSERT_EQ(list->selectedFileName(), name);
}

template <typename W> W *window(const char *name)
{
    // Gives null both when no window has that name and when it is of another class, so callers
    // test one condition.
    return qobject_cast<W *>(platform::windows::find(QLatin1String(name)));
}

// Looks for one bright pixel, lightness above 200 on a scale of 0 to 255. QRect's bottom and right
// are inclusive: a top of 60 and a height of 30 scan rows 60 to 89. The area must lie inside the
// image.
bool hasWhite(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() > 200)
                return true;
    return false;
}

} // namespace

class PickersEndToEnd : public FrmMainFixture {
protected:
    void TearDown() override
    {
        for (const char *w :
            { "frmSelectAdPath", "frmSelectLogo", "frmSelectJPGSCROLL", "frmMakeAdLine",
                "frmMakeAds", "frmMakeScript", "frmScriptsForEdit", "frmInputBox", "frmMsgBox" })
            platform::windows::unload(QLatin1String(w));
        // The closed windows are destroyed before the base fixture takes down what it set up.
        settle();
        FrmMainFixture::TearDown();
    }

    // The group builder reached from the main menu's ads button.
    frmMakeScript *openBuilder(frmMain *menu)
    {
        menu->cmdCrw_Click();
        auto *chooser = window<frmScriptsForEdit>("frmScriptsForEdit");
        if (!chooser)
            return nullptr;
        // The input box does not block: click() returns with it still open, which is why it can be
        // found and filled next.
        chooser->Command2->click();
        auto *input = window<frmInputBox>("frmInputBox");
        if (!input)
            return nullptr;
        input->Text1->setText("evening");
        input->Command1->click();
        return window<frmMakeScript>("frmMakeScript");
    }

    frmMakeAds *newAd(frmMakeScript *builder, bool rtf, const QString &name)
    {
        builder->Command2->click();
        auto *dialog = window<frmMakeAdLine>("frmMakeAdLine");
        if (!dialog)
            return nullptr;
        (rtf ? dialog->optRTF : dialog->optUTF)->setChecked(true);
        dialog->txtName->setText(name);
        dialog->Command1->click();
        settle();
        return window<frmMakeAds>("frmMakeAds");
    }
};

TEST_F(PickersEndToEnd, AnAdMadeWithThePickersIsSavedAndReopened)
{
    const auto menu = load("Keldra3");
    const QString data = store().DataFolder;
    // Each picture goes where its picker looks: the movie in images, the logo in the data root,
    // the scroll picture in ads.
    root.writeFile(data + "\\images\\promo.swf", swfMovie(40));
    root.writeFile(data + "\\star.jpg", picture("JPG", Qt::yellow, QSize(12, 12)));
    root.writeFile(data + "\\ads\\scroll-picture.jpg", picture("JPG", Qt::blue, QSize(64, 16)));

    frmMakeScript *builder = openBuilder(menu.get());
    ASSERT_NE(builder, nullptr);
    frmMakeAds *d = newAd(builder, true, "spring");
    ASSERT_NE(d, nullptr) << "Make New Ad File opened no designer";
    EXPECT_TRUE(d->isVisible());
    // The rich text format adds .MT to the name held by the designer, yet the file checked after
    // saving is spring.ad.
    EXPECT_EQ(d->FileNameToSaveAs(), "spring.MT");

    // A placement click opens the picker for the left box.
    QTest::mouseClick(d->P1[0], Qt::LeftButton);
    auto *picker = window<frmSelectAdPath>("frmSelectAdPath");
    ASSERT_NE(picker, nullptr);
    // choose() only moves the selection, so the click handler is called separately. The file comes
    // first because choosing it loads and saves a template.
    choose(picker->File1, "promo.swf");
    picker->File1_Click();
    picker->cmdLang->setCurrentIndex(5);
    picker->cmdLang_Click();
    // Row 0 holds headings, so row 1 is the first line: lines[0] in the template and txtline1 in
    // the movie.
    picker->MSFlexGrid1->setCurrentCell(1, 1);
    picker->MSFlexGrid1_Click();
    picker->Text2->setText("Spring sale");
    picker->Command1->click();
    picker->cmdAdd->click();
    settle();
    const auto saved = readSwfTemplate("promo.tpl");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->language, "Tamil");
    EXPECT_EQ(saved->lines.value(0), "Spring sale");
    EXPECT_EQ(d->ShockwaveFlash1->GetVariable("txtline1"), "Spring sale");

    // The movie's text is on the canvas where the row put the Flash control, below the text.
    d->Slider3->setValue(100);
    d->cmdPreview->click();
    // Playback is stopped so that the grabbed picture does not depend on the moment of the grab.
    d->ShockwaveFlash1->setPlaying(false);
    const QImage canvas = d->CrwBox2003->grab().toImage();
    const QRect flash = d->ShockwaveFlash1->geometry();
    ASSERT_TRUE(d->ShockwaveFlash1->isVisibleTo(d));
    ASSERT_EQ(flash.top(), 100);
    EXPECT_FALSE(hasWhite(canvas, QRect(0, 60, flash.width(), 30)));
    // The first 14 rows of the control start at y = 100, and the intersection keeps the scan
    // inside the grabbed image.
    EXPECT_TRUE(hasWhite(
        canvas, QRect(flash.topLeft(), QSize(flash.width(), 14)).intersected(canvas.rect())));

    // Insert Pic through the picture picker.
    d->RichTextBox1->setText("Spring ");
    d->RichTextBox1->moveCursor(QTextCursor::End);
    d->Command8->click();
    auto *logo = window<frmSelectLogo>("frmSelectLogo");
    ASSERT_NE(logo, nullptr);
    choose(logo->File1, "star.jpg");
    logo->Command1->click();
    settle();
    EXPECT_TRUE(d->RichTextBox1->document()->toHtml().contains("<img"));

    d->lblEndPoint->setText("-400"); // as the Set button leaves it after the scroll ran
    d->Command4->click();
    EXPECT_TRUE(QFile::exists(root.native(data + "\\ads\\spring.ad")));
    platform::windows::unload("frmMakeAds");
    settle();

    // Reopened from the library: the row and the picture are back.
    builder->Form_Activate();
    builder->File1->setCurrentItem(
        builder->File1->findItems("spring.ad", Qt::MatchExactly).value(0));
    builder->File1_Click();
    builder->Command1_Click();
    d = window<frmMakeAds>("frmMakeAds");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(d->MSFlexGrid1->item(1, 2)->text(), "promo.swf");
    EXPECT_TRUE(d->RichTextBox1->document()->toHtml().contains("<img"));
    // The old designer is destroyed here, so d must not be used until newAd() assigns it again.
    platform::windows::unload("frmMakeAds");
    settle();

    // A second ad scrolls a picture chosen through the JPG picker.
    d = newAd(builder, false, "autumn");
    ASSERT_NE(d, nullptr);
    d->chkUseJPGSCROLL->click();
    d->cmdSelectJPGSCROLL->click();
    auto *jpg = window<frmSelectJPGSCROLL>("frmSelectJPGSCROLL");
    ASSERT_NE(jpg, nullptr);
    choose(jpg->File1, "scroll-picture.jpg");
    jpg->Command1->click();
    EXPECT_EQ(d->lblJPGSCROLL->text(), "scroll-picture.jpg");
    // This ad is in the UTF format, so its text goes into txtUNICODE, not RichTextBox1.
    d->txtUNICODE->setText("Autumn");
    d->Command4->click();
    EXPECT_TRUE(root.readFile(data + "\\ads\\autumn.ad").contains("scroll-picture.jpg"));
}
