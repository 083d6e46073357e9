/*
 * Edits, loads and saves the text matter of an ad. RichTextBox1 is the editor, RichTextBox2 the
 * preview copy, and txtUNICODE the one-line text used when chkUnicode is checked. Colours and
 * pictures come from picker windows that are told through the store which label takes the result;
 * a change of the colour labels then restyles the widgets. Command4_Click checks the ad, has the
 * definition saved first and writes the text files last. The text "None" and an end point of 1
 * stand for an ad without scrolling text.
 */
#include "ads/ad_matter.h"

#include "ads/ad_definition.h"
#include "ads/ad_text_scroll.h"
#include "ads/designer_canvas.h"
#include "ads/frmMakeAds.h"
#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/back_color.h"
#include "platform/change_label.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/rich_text_box.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

using namespace designer;

namespace {

// The one-line text file: UTF-8 with its byte-order mark; older files in the code page.
QString firstLineOf(const QByteArray &bytes)
{
    // The mark is three bytes long and must be skipped, or it would become a character of the
    // text.
    QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                    : platform::fromCodePage(bytes);
    // Cuts at the first CR or LF, so "Sale\r\n" gives "Sale"; this also takes off the line end
    // that the save appends. A file without a line end is taken whole.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// In this RTF \cf1 to \cf5 pick the five entries of the colour table, where the empty entry before
// the first ";" is the default colour 0. \fs counts half points, so \fs40 is 20 points.
const char kSampleText[]
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 "
      "Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
      "\\red0\\green0\\blue255;\\red255\\green128\\blue0;\\red128\\green0\\blue128;}\r\n"
      "\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs40 Grand Opening Sale!\\cf0\\b0  \\cf2 Fresh "
      "fruit and vegetables\\cf0  \\cf3\\i every morning\\i0\\cf0  at \\cf4\\b Green Market"
      "\\b0\\cf0 , \\cf5 Main Street\\cf0  - call 555 0100\\par\r\n}\r\n";

} // namespace

AdMatter::AdMatter(frmMakeAds &window)
    : QObject(&window)
    , w(window)
{
    w.RichTextBox1->installEventFilter(this);
    // Mouse events of a scrolling text widget arrive at its viewport and key events at the widget
    // itself, so both need the filter.
    w.RichTextBox1->viewport()->installEventFilter(this);
    w.Label14->installEventFilter(this);
    // The menu connects to w.textScroll(), which must therefore be usable when this constructor
    // runs.
    buildMenu();
    connect(w.Command1, &QPushButton::clicked, this, &AdMatter::Command1_Click);
    connect(w.Command2, &QPushButton::clicked, this, &AdMatter::Command2_Click);
    connect(w.Command3, &QPushButton::clicked, this, &AdMatter::Command3_Click);
    connect(w.Command6, &QPushButton::clicked, this, &AdMatter::Command6_Click);
    connect(w.Command7, &QPushButton::clicked, this, &AdMatter::Command7_Click);
    connect(w.Command8, &QPushButton::clicked, this, &AdMatter::Command8_Click);
    // activated and clicked report the user's choices only; setting these controls from code does
    // not run the handlers.
    connect(w.cmbFont, &QComboBox::activated, this, &AdMatter::cmbFont_Click);
    connect(w.chkUnicode, &QCheckBox::clicked, this, &AdMatter::chkUnicode_Click);
    connect(w.chkUseJPGSCROLL, &QCheckBox::clicked, this, &AdMatter::chkUseJPGSCROLL_Click);
    connect(w.cmdSelectJPGSCROLL, &QPushButton::clicked, this, &AdMatter::cmdSelectJPGSCROLL_Click);
    connect(w.Command4, &QPushButton::clicked, this, &AdMatter::Command4_Click);
    // The two colour labels are the way back from the colour picker: their change applies the
    // colour, whoever wrote it.
    connect(w.lblutfcolor, &platform::ChangeLabel::Change, this, &AdMatter::applyUnicodeColour);
    connect(w.lblBackColor, &platform::ChangeLabel::Change, this, &AdMatter::applyBackColour);
}

void AdMatter::buildMenu()
{
    QMenu *menu = w.mnuMatter;
    AdTextScroll *scroll = &w.textScroll();
    menu->addAction(QStringLiteral("Bold"), this, &AdMatter::Command1_Click);
    menu->addAction(QStringLiteral("Italics"), this, &AdMatter::Command2_Click);
    menu->addAction(QStringLiteral("Underline"), this, &AdMatter::Command3_Click);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Change Font Color"), this, &AdMatter::Command6_Click);
    menu->addAction(QStringLiteral("Change Background Color"), this, &AdMatter::Command7_Click);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Refresh"), scroll, &AdTextScroll::Command5_Click);
    menu->addAction(QStringLiteral("Play"), scroll, &AdTextScroll::cmdPlayScroll_Click);
    menu->addAction(QStringLiteral("Stop"), scroll, &AdTextScroll::cmdStopScroll_Click);
}

void AdMatter::loadAdText(const QString &baseName)
{
    const QString text = w.adsFolder() + baseName + QStringLiteral(".mt");
    if (!w.chkUnicode->isChecked()) {
        // Without the file both boxes keep the text they had.
        if (platform::paths::isFile(text)) {
            w.RichTextBox1->LoadFile(text);
            w.RichTextBox2->LoadFile(text);
        }
        w.RTXContainer->show();
    } else {
        QFile utf(platform::paths::toNative(text + QStringLiteral(".UTF")));
        // A changed text here also fills RichTextBox1, through the textChanged connection in
        // AdLayout, so only the preview box is set below. If the file cannot be opened, the
        // preview gets the text already in the box.
        if (utf.open(QIODevice::ReadOnly))
            w.txtUNICODE->setText(firstLineOf(utf.readAll()));
        w.RichTextBox2->setText(w.txtUNICODE->text());
    }
}

void AdMatter::Command1_Click()
{
    // The selection is toggled by its own state. With UTF the one-line font then decides for the
    // whole text: if that font was bold, both boxes end up not bold, whatever the selection was.
    const bool bold = !w.RichTextBox1->SelBold();
    w.RichTextBox1->setSelBold(bold);
    if (!w.chkUnicode->isChecked())
        return;
    QFont font = w.txtUNICODE->font();
    font.setBold(!font.bold());
    w.txtUNICODE->setFont(font);
    for (platform::RichTextBox *box : { w.RichTextBox1, w.RichTextBox2 }) {
        box->selectAll();
        box->setSelBold(font.bold());
    }
}

void AdMatter::Command2_Click()
{
    // The selection and the one-line font are flipped each from its own state, with or without
    // UTF. The preview box is not touched here.
    w.RichTextBox1->setSelItalic(!w.RichTextBox1->SelItalic());
    QFont font = w.txtUNICODE->font();
    font.setItalic(!font.italic());
    w.txtUNICODE->setFont(font);
}

void AdMatter::Command3_Click()
{
    w.RichTextBox1->setSelUnderline(!w.RichTextBox1->SelUnderline());
    QFont font = w.txtUNICODE->font();
    font.setUnderline(!font.underline());
    w.txtUNICODE->setFont(font);
}

void AdMatter::Command6_Click()
{
    SettingsStore &s = store();
    // The request to the picker travels in the store: the box to work on, the mode, and the label
    // for the result. It is filled in before the window is shown, so that the picker does not find
    // the request of an earlier caller.
    s.PickTarget = w.RichTextBox1;
    s.PickMode = QStringLiteral("FCOLORRTF");
    s.PickReturn = w.lblutfcolor;
    platform::windows::show(QStringLiteral("frmColorPicker"));
}

void AdMatter::Command7_Click()
{
    SettingsStore &s = store();
    s.PickTarget = w.RichTextBox1;
    s.PickReturn = w.lblBackColor;
    s.PickMode = QStringLiteral("BGCOLOR");
    platform::windows::show(QStringLiteral("frmColorPicker"));
    w.Check2->setChecked(false);
}

void AdMatter::applyUnicodeColour()
{
    // The label holds the colour as a decimal number; shownColor turns it into one that the
    // palette can use.
    const int32_t colour = int32_t(value(w.lblutfcolor->text()));
    QPalette p = w.txtUNICODE->palette();
    p.setColor(QPalette::Text, platform::shownColor(colour));
    w.txtUNICODE->setPalette(p);
    // Without UTF the rich text can hold many colours, so it is not recoloured as a whole.
    if (!w.chkUnicode->isChecked())
        return;
    for (platform::RichTextBox *box : { w.RichTextBox1, w.RichTextBox2 }) {
        box->selectAll();
        box->setSelColor(colour);
    }
}

void AdMatter::applyBackColour()
{
    // The editor, the preview, its container, the ad box and the one-line text share one
    // background, so no edge shows around the text.
    const int32_t colour = int32_t(value(w.lblBackColor->text()));
    w.RichTextBox1->setBackColor(colour);
    w.RichTextBox2->setBackColor(colour);
    platform::setBackColor(w.RTXContainer, colour);
    platform::setBackColor(w.CrwBox2003, colour);
    platform::setBackColor(w.txtUNICODE, colour);
}

void AdMatter::cmbFont_Click()
{
    const QString name = w.cmbFont->currentText();
    w.RichTextBox1->setSelFontName(name);
    // The font is copied, given the new family and set back, which keeps its size, weight and
    // slant.
    QFont font = w.txtUNICODE->font();
    font.setFamily(name);
    w.txtUNICODE->setFont(font);
}

void AdMatter::Command8_Click()
{
    SettingsStore &s = store();
    s.LogoPickerMode = QStringLiteral("GRTF");
    // CopyIMG2RTF reads the picture's path from this same label.
    s.LogoPickerTarget = w.Label17;
    showPicker(QStringLiteral("frmSelectLogo"));
}

bool AdMatter::CopyIMG2RTF()
{
    const QString path = w.Label17->text();
    QImage picture;
    // An unreadable file leaves the document unchanged and is reported by the false result.
    if (!picture.load(platform::paths::toNative(path)) || picture.isNull())
        return false;
    // Straight into the document at the caret: the clipboard is the operator's, not ours.
    static int inserted = 0;
    // The counter is static, so names stay different for the whole run: the first picture gets
    // number 1, the next 2. Adding a resource under a name in use would replace the earlier
    // picture.
    const QUrl name(QStringLiteral("kelvane-inserted-%1").arg(++inserted));
    // The picture is added before the format goes in, because the format carries just the name by
    // which the document finds it.
    w.RichTextBox1->document()->addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    w.RichTextBox1->textCursor().insertImage(format);
    return true;
}

void AdMatter::Label14_DblClick()
{
    // This replaces the whole content of the editor.
    w.RichTextBox1->setTextRTF(QString::fromLatin1(kSampleText));
}

void AdMatter::chkUnicode_Click()
{
    // The box is flipped, not set from the check box, so the two have to start in step.
    w.txtUNICODE->setVisible(!w.txtUNICODE->isVisible());
}

void AdMatter::chkUseJPGSCROLL_Click()
{
    const bool jpg = w.chkUseJPGSCROLL->isChecked();
    // The JPG takes the place of the text, so the text controls and the JPG button are enabled in
    // turn.
    w.Frame1->setEnabled(!jpg);
    w.Frame2->setEnabled(!jpg);
    w.RichTextBox1->setEnabled(!jpg);
    w.Check2->setEnabled(!jpg);
    w.cmdSelectJPGSCROLL->setEnabled(jpg);
    // "None" is the text that the save takes as no text. Clearing the label on the way back
    // matters too, since AdTextScroll takes a non-blank name there as a JPG scroll.
    if (jpg)
        w.RichTextBox1->setText(QStringLiteral("None"));
    else
        w.lblJPGSCROLL->clear();
}

void AdMatter::cmdSelectJPGSCROLL_Click()
{
    showPicker(QStringLiteral("frmSelectJPGSCROLL"));
}

void AdMatter::Command4_Click()
{
    if (!number_boxes::accept({ w.txtScrollSpeed }))
        return;
    // Row 0 of the grid is the header, so a count of 1 means no graphics.
    if (w.MSFlexGrid1->rowCount() <= 1 && w.RichTextBox1->Text().isEmpty()) {
        ShowMsg(QStringLiteral(
            "Ad is not Saved.... Please include at least one Graphic file or some text"));
        return;
    }
    if (w.chkUseJPGSCROLL->isChecked() && platform::trimBlanks(w.lblJPGSCROLL->text()).isEmpty()) {
        ShowMsg(QStringLiteral("JPG Scroll file not selected!"));
        return;
    }
    // With no text to scroll there is no end to measure; the 1 gets the ad past the zero test
    // below.
    if (w.RichTextBox1->Text() == u"None")
        w.lblEndPoint->setText(QStringLiteral("1"));
    // An ad of graphics alone gets the marker text, so its text file is not empty.
    if (w.RichTextBox1->Text().isEmpty()) {
        w.RichTextBox1->setText(QStringLiteral("None"));
        w.lblEndPoint->setText(QStringLiteral("1"));
    }
    // Zero means that no end point was set. cmdSetEndPoint_Click stores the left edge of the
    // preview text, for example -900 once it has moved out, which passes. A JPG scroll needs none.
    if (value(w.lblEndPoint->text()) == 0 && !w.chkUseJPGSCROLL->isChecked()) {
        ShowMsg(QStringLiteral("Ad is not Saved....\r\n Please set the Endpoint of the scroll\r\n"
                               "Click the 'Set' button when the scroll moves out of the screen on "
                               "the LEFT side..."));
        w.textScroll().cmdClearEndPoint_Click();
        return;
    }
    // A failure here stops the save before a text file is touched, and the file name is taken from
    // the store only after it.
    if (!w.definition().SaveTad())
        return;
    const QString textPath = w.adsFolder() + store().AdTextFileName;
    if (w.chkUnicode->isChecked()) {
        const QString utfPath = textPath + QStringLiteral(".UTF");
        QString error;
        // Mark, text and line end are the form that firstLineOf reads back. If this write fails,
        // the rich text file is not written either.
        if (!platform::writeFileAtomically(platform::paths::toNative(utfPath),
                "\xEF\xBB\xBF" + w.txtUNICODE->text().toUtf8() + "\r\n", &error)) {
            ShowMsg(QStringLiteral("Ad is not Saved.... the file could not be written: ") + utfPath
                + QStringLiteral("\r\n") + error);
            return;
        }
    }
    // The rich text is saved with UTF too, beside the .UTF file.
    if (!w.RichTextBox1->SaveFile(textPath))
        ShowMsg(QStringLiteral("Ad is not Saved.... the file could not be written: ") + textPath
            + QStringLiteral("\r\n") + w.RichTextBox1->lastError());
}

bool AdMatter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == w.RichTextBox1->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // Opens at the pointer's place on the screen; returning true keeps the press from the
            // editor.
            w.mnuMatter->popup(mouse->globalPosition().toPoint());
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == w.Label14) {
        Label14_DblClick();
    } else if (event->type() == QEvent::KeyPress && watched == w.RichTextBox1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt tells the main key, Return, from the keypad's Enter. The key is warned about, not
        // blocked: the event still goes on to the editor.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ShowMsg(
                QStringLiteral("Warning : Do not use the Enter Key while typing in this box..."));
    }
    return QObject::eventFilter(watched, event);
}
