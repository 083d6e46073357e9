/*
 * Shows the scrolling part of an ad in the preview, either rich text or a JPG picture, and moves
 * the text by steps so that its end point can be set. RichTextBox2 is filled from the saved file
 * or from the editor, RichTextBox1, and goes back to left 0 at a play. The check box selects text
 * or picture in StartTextRoll, while the other methods go by whether lblJPGSCROLL is blank.
 * lblEndPoint holds the measured left edge, with 0 for not set, and the save in AdMatter depends
 * on it.
 */
#include "ads/ad_text_scroll.h"

#include "ads/ad_layout.h"
#include "ads/designer_canvas.h"
#include "ads/frmMakeAds.h"
#include "core/dialogs.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/paths.h"
#include "platform/rich_text_box.h"
#include "platform/value_rules.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

using namespace designer;

namespace {

// A Windows system colour: the high bit marks it and the low part, 15, is the index of the button
// face. The cast keeps the bits in a signed number.
constexpr int32_t kButtonFace = int32_t(0x8000000F);
// Plain colours have red in the lowest byte, so 255 is red and 65280, 255 times 256, is green.
constexpr int32_t kGreen = 65280;
constexpr int32_t kRed = 255;

} // namespace

AdTextScroll::AdTextScroll(frmMakeAds &window)
    : QObject(&window)
    , w(window)
{
    connect(w.UpDown2Left, &QToolButton::clicked, this, &AdTextScroll::UpDown2_LeftClick);
    connect(w.UpDown2Right, &QToolButton::clicked, this, &AdTextScroll::UpDown2_RightClick);
    connect(w.UpDown3Left, &QToolButton::clicked, this, &AdTextScroll::UpDown3_LeftClick);
    connect(w.UpDown3Right, &QToolButton::clicked, this, &AdTextScroll::UpDown3_RightClick);
    connect(w.Command10, &QPushButton::clicked, this, &AdTextScroll::Command10_Click);
    connect(w.cmdSetEndPoint, &QPushButton::clicked, this, &AdTextScroll::cmdSetEndPoint_Click);
    connect(w.cmdClearEndPoint, &QPushButton::clicked, this, &AdTextScroll::cmdClearEndPoint_Click);
    connect(w.cmdPlayScroll, &QPushButton::clicked, this, &AdTextScroll::cmdPlayScroll_Click);
    connect(w.Command5, &QPushButton::clicked, this, &AdTextScroll::Command5_Click);
    connect(w.cmdStopScroll, &QPushButton::clicked, this, &AdTextScroll::cmdStopScroll_Click);
    connect(w.tmrCheckEndPoint, &QTimer::timeout, this, &AdTextScroll::tmrCheckEndPoint_Timer);
}

void AdTextScroll::tmrCheckEndPoint_Timer()
{
    // The same zero test as in the save: while it holds, the two end point buttons stay coloured
    // as a reminder.
    const bool unset = value(w.lblEndPoint->text()) == 0;
    platform::setBackColor(w.cmdSetEndPoint, unset ? kGreen : kButtonFace);
    platform::setBackColor(w.cmdClearEndPoint, unset ? kRed : kButtonFace);
}

void AdTextScroll::StartTextRoll()
{
    if (w.chkUseJPGSCROLL->isChecked())
        StartJpgScroll();
    else
        RTXScroll();
}

void AdTextScroll::RTXScroll()
{
    const QString name = store().AdTextFileName;
    // For a name ending in HTML the preview is left as it is.
    if (name.right(4).toUpper() == u"HTML")
        return;
    setWidth(w.RichTextBox2, kTextWidth);
    const QString path = w.adsFolder() + name;
    // The saved file goes before the editor's text, which is used when there is no name or no such
    // file yet.
    if (name.isEmpty() || !platform::paths::isFile(path))
        w.RichTextBox2->setTextRTF(w.RichTextBox1->TextRTF());
    else
        w.RichTextBox2->LoadFile(path);
    // With UTF the editor's plain text replaces whatever was loaded above.
    if (w.chkUnicode->isChecked())
        w.RichTextBox2->setText(w.RichTextBox1->Text());
    // Empty text hides the container, so no blank band lies over the ad.
    if (!w.RichTextBox2->Text().isEmpty()) {
        w.RTXContainer->show();
        platform::setBackColor(w.CrwBox2003, w.RichTextBox2->BackColor());
        setLeft(w.RTXContainer, 0);
        setLeft(w.RichTextBox2, 0);
    } else {
        w.RTXContainer->hide();
    }
    setLeft(w.RichTextBox2, 0);
    w.showPreviewText();
}

void AdTextScroll::StartJpgScroll()
{
    const QString name = platform::trimBlanks(w.lblJPGSCROLL->text()).toString();
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("Please select the JPF File for scrolling..."));
        showPicker(QStringLiteral("frmSelectJPGSCROLL"));
        return;
    }
    QPixmap picture;
    if (!picture.load(platform::paths::toNative(w.adsFolder() + name))) {
        // The picture of an earlier play is cleared, so it cannot pass for the one that failed to
        // load.
        w.picJPG->clear();
        w.picJPG->hide();
    } else {
        w.picJPG->setPixmap(picture);
        // Slider9 keeps this label, so the picture gets the height set for the text box.
        setHeight(w.picJPG, whole(w.lblTextBoxHeight->text()));
        w.picJPG->show();
    }
    setLeft(w.picJPG, 0);
}

void AdTextScroll::cmdPlayScroll_Click()
{
    StartTextRoll();
    if (platform::trimBlanks(w.lblJPGSCROLL->text()).isEmpty()) {
        // StartTextRoll may have loaded the saved file; this puts the editor's text over it, so
        // that edits not saved yet are played.
        w.RichTextBox2->setTextRTF(w.RichTextBox1->TextRTF());
        if (w.chkUnicode->isChecked())
            w.RichTextBox2->setText(w.RichTextBox1->Text());
        w.RTXContainer->show();
        w.RichTextBox2->update();
        setLeft(w.RichTextBox2, 0);
        w.showPreviewText();
    } else {
        setLeft(w.picJPG, 0);
    }
}

void AdTextScroll::Command5_Click()
{
    const QString name = platform::trimBlanks(w.lblJPGSCROLL->text()).toString();
    if (name.isEmpty()) {
        w.RichTextBox2->setTextRTF(w.RichTextBox1->TextRTF());
        if (w.chkUnicode->isChecked()) {
            w.RichTextBox2->setText(w.RichTextBox1->Text());
            // Text() hands over characters without their format, so size, font, colour and weight
            // are put back on both boxes.
            w.adLayout().Slider1_Scroll();
        }
        w.picJPG->hide();
        w.RichTextBox2->show();
        w.showPreviewText();
        return;
    }
    QPixmap picture;
    // If the file cannot be read, the picture already in the label is shown.
    if (picture.load(platform::paths::toNative(w.adsFolder() + name)))
        w.picJPG->setPixmap(picture);
    w.RichTextBox2->hide();
    w.picJPG->move(0, 0);
    w.picJPG->show();
}

void AdTextScroll::cmdStopScroll_Click() { }

void AdTextScroll::Command10_Click()
{
    setLeft(w.RTXContainer, 0);
    w.RTXContainer->show();
    setLeft(w.RichTextBox2, 0);
    w.RichTextBox2->show();
    w.RichTextBox2->setFocus();
    // The caret goes to the end of the text.
    w.RichTextBox2->moveCursor(QTextCursor::End);
    w.showPreviewText();
}

void AdTextScroll::cmdSetEndPoint_Click()
{
    // Read before the replay below, which puts the text back at 0. A text still at its start gives
    // 0, which counts as not set.
    w.lblEndPoint->setText(QString::number(w.RichTextBox2->x()));
    if (store().OutputOnSecondScreen == 0)
        cmdPlayScroll_Click();
}

void AdTextScroll::cmdClearEndPoint_Click()
{
    w.lblEndPoint->setText(QStringLiteral("0"));
    cmdPlayScroll_Click();
}

void AdTextScroll::movePreviewText(int by)
{
    // A step goes from the place shown: a preview that shows no text yet first shows the
    // editor's text at its start, so no step is lost to a box nobody sees.
    const bool textShown = !w.RTXContainer->isHidden() && !w.RichTextBox2->isHidden()
        && !w.RichTextBox2->Text().isEmpty();
    // isHidden looks at a widget's own flag, so the test does not depend on the window being on
    // screen. With a JPG chosen the text is not brought in.
    if (!textShown && platform::trimBlanks(w.lblJPGSCROLL->text()).isEmpty()) {
        w.RichTextBox2->setTextRTF(w.RichTextBox1->TextRTF());
        if (w.chkUnicode->isChecked())
            w.RichTextBox2->setText(w.RichTextBox1->Text());
        w.picJPG->hide();
        w.RichTextBox2->show();
        w.RTXContainer->show();
        setLeft(w.RichTextBox2, 0);
    }
    // Steps add up from the current place: from 0, one step of -100 and one of 10 leave the text
    // at -90.
    setLeft(w.RichTextBox2, w.RichTextBox2->x() + by);
    w.showPreviewText();
}

// UpDown2 takes the coarse steps of 100 pixels and UpDown3 the fine ones of 10; a negative step
// moves the text left, towards its end point.
void AdTextScroll::UpDown2_LeftClick()
{
    movePreviewText(-100);
}

void AdTextScroll::UpDown2_RightClick()
{
    movePreviewText(100);
}

void AdTextScroll::UpDown3_LeftClick()
{
    movePreviewText(-10);
}

void AdTextScroll::UpDown3_RightClick()
{
    movePreviewText(10);
}
