#include "text/frmEditRTFNews.h"

#include "core/browse.h"
#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/frmColorPicker.h"
#include "core/helpers.h"
#include "core/http_get.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/back_color.h"
#include "platform/change_label.h"
#include "platform/file_names.h"
#include "platform/launcher.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/rich_text_box.h"
#include "platform/rich_text_render.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "text/info_line_files.h"
#include "text/picture_box.h"
#include "text/rss_headlines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

KELVANE_REGISTER_WINDOW(frmEditRTFNews);
// clang-format off
KELVANE_REGISTER_REPLIES(Input,
    { "FN", "frmEditRTFNews", "SaveFilex", ReplyPass::Text });
// The code "3" ties Command8_Click to CD3: BrowseFile is called with it and the chosen path comes
// back to the slot named here. The code and the slot name are plain strings, so a renamed slot is
// not caught when compiling.
KELVANE_REGISTER_BROWSE_CODES(
    { "3", "Select Graphic File", "*.jpg;*.bmp", "frmEditRTFNews", "CD3", nullptr, BrowseSpecial::None });
// A colour picked in the mode "BGCOLOR" is followed by a redraw of the bar, so the swatches set by
// cmdBGCol_Click and cmdBGColTo_Click show in the gradient at once. The string has to match the
// mode given to askColour.
KELVANE_REGISTER_PICK_MODE_CALLS(
    { "BGCOLOR", "frmEditRTFNews", "RefreshSamples", { 0 } });
// clang-format on

namespace {

const int32_t kWhite = 16777215;
const int32_t kTransparent = 1048592;
// Steps of the three arrow pairs in pixels, coarse to fine: moving the strip from 0 to -1310 takes
// two presses left of the first pair, one of the second and one of the third.
const int kNudges[] = { 600, 100, 10 };

// A colour number as typed or stored, held to what a 32-bit value can take, as is one too large
// to hold at all.
int32_t colourOf(const QString &text)
{
    const double v = platform::roundHalfEven(platform::leadingNumberOrInfinity(text));
    // Clamped while still a double: converting a double beyond the int32_t range is undefined.
    // "99999999999" ends as 2147483647.
    return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// A colour number of any size as a colour, the way a swatch takes it.
int32_t colourHeld(const QString &text)
{
    const double v = platform::roundHalfEven(platform::leadingNumberOrInfinity(text));
    return int32_t(std::clamp(v, 0.0, double(kWhite)));
}

template <typename T> T *place(T *widget, const char *name, QRect geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    return place(new QPushButton(caption, parent), name, geometry);
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    return place(new QLabel(caption, parent), name, geometry);
}

QLineEdit *field(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    return place(new QLineEdit(text, parent), name, geometry);
}

// Whether every character of the selection has the style; a caret alone asks its own format.
bool wholeSelection(const platform::RichTextBox *box, bool (*has)(const QTextCharFormat &))
{
    const QTextCursor selection = box->textCursor();
    if (!selection.hasSelection())
        return has(selection.charFormat());
    QTextCursor c(box->document());
    for (int pos = selection.selectionStart(); pos < selection.selectionEnd(); ++pos) {
        // QTextCursor::charFormat describes the character before the cursor, hence the + 1: a
        // selection from 3 to 6 is tested at 4, 5 and 6, which are its characters 3, 4 and 5.
        c.setPosition(pos + 1);
        if (!has(c.charFormat()))
            return false;
    }
    return true;
}

bool isBold(const QTextCharFormat &f)
{
    return f.fontWeight() >= QFont::DemiBold;
}
bool isItalic(const QTextCharFormat &f)
{
    return f.fontItalic();
}
bool isUnderlined(const QTextCharFormat &f)
{
    return f.fontUnderline();
}

} // namespace

frmEditRTFNews::frmEditRTFNews()
{
    setObjectName(QStringLiteral("frmEditRTFNews"));
    setWindowTitle(QStringLiteral("Edit RTF Info Line"));
    resize(800, 640);

    Label9 = label(this, "Label9", QStringLiteral("File Name"), { 10, 10, 500, 24 });
    RichTextBox1 = place(new platform::RichTextBox(this), "RichTextBox1", { 10, 40, 500, 169 });
    // Lies exactly over RichTextBox1 and starts hidden while chkUnicode starts unchecked;
    // chkUnicode_Click relies on the two starting out in step.
    txtUNICODE = field(this, "txtUNICODE", QString(), { 10, 40, 500, 169 });
    txtUNICODE->hide();

    Frame1 = place(new QFrame(this), "Frame1", { 520, 40, 270, 169 });
    Frame1->setFrameShape(QFrame::StyledPanel);
    Slider1 = place(new QSlider(Qt::Horizontal, Frame1), "Slider1", { 8, 8, 200, 22 });
    Slider1->setRange(4, 72);
    Slider1->setValue(4);
    lblFontSize = label(Frame1, "lblFontSize", QStringLiteral("4"), { 214, 8, 40, 22 });
    Command3 = button(Frame1, "Command3", QStringLiteral("U"), { 8, 36, 36, 28 });
    Command3->setToolTip(QStringLiteral("Select text and click to UNDERLINE the characters"));
    Command4 = button(Frame1, "Command4", QStringLiteral("I"), { 48, 36, 36, 28 });
    Command4->setToolTip(QStringLiteral("Select text and click to make the characters ITALICS"));
    Command5 = button(Frame1, "Command5", QStringLiteral("B"), { 88, 36, 36, 28 });
    Command5->setToolTip(QStringLiteral("Select text and click to make the characters BOLD"));
    Command6 = button(Frame1, "Command6", QStringLiteral("Color"), { 128, 36, 56, 28 });
    Command6->setToolTip(QStringLiteral("Select text and click to COLOR the characters"));
    Command9 = button(Frame1, "Command9", QStringLiteral("Hilite"), { 188, 36, 56, 28 });
    Command9->setToolTip(QStringLiteral("Select text and click to HIGHTLIGHT the characters"));
    Command7 = button(Frame1, "Command7", QStringLiteral("BG Color"), { 8, 70, 90, 28 });
    Check2 = place(new QCheckBox(QStringLiteral("Transparent Background"), Frame1), "Check2",
        { 104, 70, 160, 28 });
    Command8 = button(Frame1, "Command8", QStringLiteral("Insert Pic"), { 8, 104, 90, 28 });
    cmbFont = place(new QComboBox(Frame1), "cmbFont", { 104, 104, 150, 28 });
    cmbFont->setEditable(true);
    cmbFont->setEditText(QStringLiteral("Font"));
    chkUnicode
        = place(new QCheckBox(QStringLiteral("Use UTF"), this), "chkUnicode", { 520, 10, 100, 24 });

    Picture1 = place(new QWidget(this), "Picture1", { 10, 216, 780, 40 });
    // Picture1 is the opening through which the preview is seen: as its child, picRTFPreview is
    // cut off at its edges, and the arrows shift it by changing its x.
    picRTFPreview = place(new PictureBox(Picture1), "picRTFPreview", { 0, 0, 780, 40 });
    const char *const upNames[] = { "UpDown1Up", "UpDown2Up", "UpDown3Up" };
    const char *const downNames[] = { "UpDown1Down", "UpDown2Down", "UpDown3Down" };
    for (int i = 0; i < 3; ++i) {
        UpDownDown[i] = place(new QToolButton(this), downNames[i], { 10 + i * 64, 262, 28, 24 });
        UpDownDown[i]->setArrowType(Qt::LeftArrow);
        UpDownUp[i] = place(new QToolButton(this), upNames[i], { 40 + i * 64, 262, 28, 24 });
        UpDownUp[i]->setArrowType(Qt::RightArrow);
    }
    lblEndPoint = label(this, "lblEndPoint", QStringLiteral("000"), { 210, 262, 80, 24 });
    cmdSetEndPoint = button(this, "cmdSetEndPoint", QStringLiteral("Set"), { 296, 262, 60, 24 });
    cmdClearEndPoint
        = button(this, "cmdClearEndPoint", QStringLiteral("Clear"), { 360, 262, 60, 24 });

    label(this, "Label1", QStringLiteral("Top :"), { 10, 296, 60, 24 });
    txtTop = field(this, "txtTop", QStringLiteral("0"), { 70, 296, 60, 24 });
    lblTopHint = label(this, "lblTopHint", QString(), { 70, 320, 120, 20 });
    label(this, "Label2", QStringLiteral("Height :"), { 140, 296, 60, 24 });
    txtHeight = field(this, "txtHeight", QStringLiteral("0"), { 200, 296, 60, 24 });
    label(this, "Label3", QStringLiteral("Speed :"), { 270, 296, 60, 24 });
    txtSpeed = field(this, "txtSpeed", QStringLiteral("0"), { 330, 296, 60, 24 });
    label(
        this, "Label4", QStringLiteral("Background Transparency : (1-255)"), { 400, 296, 230, 24 });
    txtTransInfo = field(this, "txtTransInfo", QString(), { 630, 296, 60, 24 });

    lblBackground
        = label(this, "lblBackground", QStringLiteral("Background :"), { 10, 346, 100, 24 });
    Option1 = place(new QRadioButton(QStringLiteral("Use  Newsbar.jpg"), this), "Option1",
        { 110, 346, 150, 24 });
    Option2 = place(
        new QRadioButton(QStringLiteral("Color Gradient"), this), "Option2", { 110, 372, 150, 24 });
    Option3 = place(
        new QRadioButton(QStringLiteral("Use InfoBarPNG"), this), "Option3", { 110, 398, 150, 24 });
    cmdBGCol = button(this, "cmdBGCol", QStringLiteral("From"), { 270, 372, 60, 24 });
    Picture0001 = place(new PictureBox(this), "Picture0001", { 334, 372, 24, 24 });
    lblBGCol = label(this, "lblBGCol", QStringLiteral("00"), { 362, 372, 80, 24 });
    cmdBGColTo = button(this, "cmdBGColTo", QStringLiteral("To"), { 446, 372, 60, 24 });
    Picture0002 = place(new PictureBox(this), "Picture0002", { 510, 372, 24, 24 });
    lblBGColTo = label(this, "lblBGColTo", QStringLiteral("00"), { 538, 372, 80, 24 });
    cmdRefreshGradient
        = button(this, "cmdRefreshGradient", QStringLiteral("Re Draw"), { 622, 372, 80, 24 });
    // The bar picture is as wide as the output; the window shows what fits.
    // Scrolled sideways only: the bar's height and the scroll bar under it fill the view, and a
    // bar upright beside a picture this low could not be used.
    auto *saveView = place(new QScrollArea(this), "PictureSaveView", { 10, 428, 780, 54 });
    saveView->setFrameShape(QFrame::NoFrame);
    saveView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: setWidget hands it to the scroll area, which then owns and deletes
    // it.
    PictureSave = new PictureBox;
    PictureSave->setObjectName(QStringLiteral("PictureSave"));
    PictureSave->resize(720, 40);
    saveView->setWidget(PictureSave);
    saveView->setWidgetResizable(false);

    picRSS = place(new QWidget(this), "picRSS", { 10, 484, 780, 32 });
    txtURL = field(picRSS, "txtURL", QStringLiteral("http://"), { 0, 4, 520, 24 });
    Command13 = button(picRSS, "Command13", QStringLiteral("Update"), { 526, 4, 80, 24 });
    cmdRSSColor = button(picRSS, "cmdRSSColor", QStringLiteral("Color"), { 610, 4, 60, 24 });
    Picture8 = place(new PictureBox(picRSS), "Picture8", { 674, 4, 24, 24 });

    File1 = place(new FileListBox(this), "File1", { 630, 520, 160, 80 });
    File1->Pattern = QStringLiteral("*.rtf;*.html;*.rss;*.utf");
    lblPath = label(this, "lblPath", QStringLiteral("Path:"), { 10, 520, 610, 20 });
    lblStatus = label(this, "lblStatus", QString(), { 10, 540, 300, 20 });
    Command15 = button(this, "Command15", QStringLiteral("Make New"), { 10, 566, 80, 28 });
    Command1 = button(this, "Command1", QStringLiteral("&Save"), { 94, 566, 70, 28 });
    Command11 = button(this, "Command11", QStringLiteral("Save &As"), { 168, 566, 70, 28 });
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete"), { 242, 566, 70, 28 });
    Command12 = button(this, "Command12", QStringLiteral("Refresh"), { 316, 566, 70, 28 });
    Command10 = button(this, "Command10", QStringLiteral("SMS Poll Info"), { 390, 566, 100, 28 });
    Command14 = button(this, "Command14", QStringLiteral("Show Folder"), { 494, 566, 90, 28 });
    Command2 = button(this, "Command2", QStringLiteral("E&xit"), { 10, 604, 70, 28 });
    Command1->setEnabled(false);
    cmdDelete->setEnabled(false);
    // A line's place and size lie on the output; a speed moves it less than the output's width
    // a frame; a transparency empty, 0 or past 255 is 255 on Save.
    number_boxes::mark(txtTop, QStringLiteral("Top"), number_boxes::downTheOutput, Command1);
    number_boxes::mark(txtHeight, QStringLiteral("Height"), number_boxes::outputHeight, Command1);
    number_boxes::mark(txtSpeed, QStringLiteral("Speed"), [] {
        const double across = number_boxes::outputWidth().high;
        return number_boxes::Range { -across, across };
    }, Command1);
    // As its caption gives it; 0 or an empty box is the line's own 255.
    number_boxes::mark(txtTransInfo, QStringLiteral("Background Transparency"),
        [] { return number_boxes::Range { .low = 1, .high = 255, .empty = true, .zero = true }; },
        Command1);

    // These hidden labels are storage, not display: lblBackColor and lblutfcolor hold colour
    // numbers as text, saveMessage reads them, and a change of lblutfcolor's text runs
    // lblutfcolor_Change. Their first "0" is set before the signals are connected, so no handler
    // runs during construction.
    lblBackColor = place(new platform::ChangeLabel(this), "lblBackColor", { 0, 0, 0, 0 });
    lblBackColor->setText(QStringLiteral("0"));
    lblBackColor->hide();
    lblutfcolor = place(new platform::ChangeLabel(this), "lblutfcolor", { 0, 0, 0, 0 });
    lblutfcolor->setText(QStringLiteral("0"));
    lblutfcolor->hide();
    picClipboard = label(this, "picClipboard", QString(), { 0, 0, 0, 0 });
    picClipboard->hide();

    connect(Command15, &QPushButton::clicked, this, &frmEditRTFNews::Command15_Click);
    connect(Command1, &QPushButton::clicked, this, &frmEditRTFNews::Command1_Click);
    connect(Command11, &QPushButton::clicked, this, &frmEditRTFNews::Command11_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditRTFNews::cmdDelete_Click);
    connect(Command12, &QPushButton::clicked, this, &frmEditRTFNews::Command12_Click);
    connect(cmdSetEndPoint, &QPushButton::clicked, this, &frmEditRTFNews::cmdSetEndPoint_Click);
    connect(cmdClearEndPoint, &QPushButton::clicked, this, &frmEditRTFNews::cmdClearEndPoint_Click);
    connect(cmdBGCol, &QPushButton::clicked, this, &frmEditRTFNews::cmdBGCol_Click);
    connect(cmdBGColTo, &QPushButton::clicked, this, &frmEditRTFNews::cmdBGColTo_Click);
    connect(
        cmdRefreshGradient, &QPushButton::clicked, this, &frmEditRTFNews::cmdRefreshGradient_Click);
    connect(cmdRSSColor, &QPushButton::clicked, this, &frmEditRTFNews::cmdRSSColor_Click);
    connect(Command10, &QPushButton::clicked, this, &frmEditRTFNews::Command10_Click);
    connect(Command13, &QPushButton::clicked, this, &frmEditRTFNews::Command13_Click);
    connect(Command3, &QPushButton::clicked, this, &frmEditRTFNews::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmEditRTFNews::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmEditRTFNews::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmEditRTFNews::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmEditRTFNews::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmEditRTFNews::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmEditRTFNews::Command9_Click);
    connect(Command14, &QPushButton::clicked, this, &frmEditRTFNews::Command14_Click);
    connect(Command2, &QPushButton::clicked, this, &frmEditRTFNews::Command2_Click);
    connect(File1, &FileListBox::Click, this, &frmEditRTFNews::File1_Click);
    // The loader and the dialogs set these too, and the handlers must follow.
    connect(chkUnicode, &QCheckBox::toggled, this, &frmEditRTFNews::chkUnicode_Click);
    connect(cmbFont, &QComboBox::currentIndexChanged, this, &frmEditRTFNews::cmbFont_Click);
    connect(txtUNICODE, &QLineEdit::textChanged, this, &frmEditRTFNews::txtUNICODE_Change);
    connect(lblutfcolor, &platform::ChangeLabel::Change, this, &frmEditRTFNews::lblutfcolor_Change);
    connect(Slider1, &QSlider::valueChanged, this, &frmEditRTFNews::Slider1_Scroll);
    connect(txtHeight, &QLineEdit::textChanged, this, &frmEditRTFNews::txtHeight_Change);
    // In an exclusive group one choice toggles two buttons, the old one off and the new one on;
    // only the one switched on may act. Option3 has no handler here, so choosing it leaves the bar
    // picture as it is.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(UpDownUp[0], &QToolButton::clicked, this, &frmEditRTFNews::UpDown1_UpClick);
    connect(UpDownDown[0], &QToolButton::clicked, this, &frmEditRTFNews::UpDown1_DownClick);
    connect(UpDownUp[1], &QToolButton::clicked, this, &frmEditRTFNews::UpDown2_UpClick);
    connect(UpDownDown[1], &QToolButton::clicked, this, &frmEditRTFNews::UpDown2_DownClick);
    connect(UpDownUp[2], &QToolButton::clicked, this, &frmEditRTFNews::UpDown3_UpClick);
    connect(UpDownDown[2], &QToolButton::clicked, this, &frmEditRTFNews::UpDown3_DownClick);
    // The message, its font, a Unicode line and a feed address.
    number_boxes::markText({ RichTextBox1, cmbFont, txtUNICODE, txtURL });
}

int frmEditRTFNews::CurrRTF()
{
    return store().CurrRTF;
}

void frmEditRTFNews::Form_Load()
{
    const SettingsStore &s = store();
    if (s.QuillorEdition != 1 && s.VistrelEdition != 1 && s.QuillorProEdition != 1)
        picRSS->hide();
    if (s.LumivoEdition == 1 || s.PyrrellEdition == 1) {
        Option3->setEnabled(false);
        Option3->hide();
        lblBackground->move(lblBackground->x(), Option3->y());
    }
    // At least one pixel wide, so that a Resolution of 0 still leaves a picture to paint. The
    // width matters on Save, where this very image is written as the line's gradient file.
    PictureSave->resize(std::max<int>(s.Resolution, 1), PictureSave->height());
    RichTextBox1->setBackColor(kWhite);
    lblTopHint->setText(QStringLiteral("(0-BASE_HEIGHT)"));
    setWindowIcon(QApplication::windowIcon());
    RichTextBox1->setGeometry(RichTextBox1->x(), 40, RichTextBox1->width(), 169);
    {
        // Filling the list chooses no font.
        const QSignalBlocker quiet(cmbFont);
        // addItem on an empty combo box makes the first entry current, which without the blocker
        // would run cmbFont_Click and change the font of the text. The loop stops at the shorter
        // of FontCount and the list, and the index then goes back to none.
        for (int i = 0; i < int(s.FontCount) && i < s.FontNames.size(); ++i)
            cmbFont->addItem(s.FontNames.at(i));
        cmbFont->setCurrentIndex(-1);
        cmbFont->setEditText(QStringLiteral("Font"));
    }
    fillLineLook(CurrRTF());
    if (CurrRTF() >= 1 && CurrRTF() <= 4) {
        File1->Path = info_line::folderOf(CurrRTF());
        lblPath->setText(File1->Path);
    }
    File1->Refresh();
}

// The line's feed, bar colours and background choice, with the bar drawn from them.
void frmEditRTFNews::fillLineLook(int line)
{
    if (line < 1 || line > 4)
        return;
    const info_line::LineKeys v = info_line::lineValues(line);
    txtURL->setText(v.rssSite);
    lblBGCol->setText(v.gradientFrom);
    lblBGColTo->setText(v.gradientTo);
    const int choice = int(platform::leadingNumber(v.showNewsbar));
    // setChecked reaches Option1_Click or Option2_Click through toggled, so the bar may be drawn
    // before the swatches below have their new colours; the RefreshSamples at the end draws it
    // with the new ones.
    if (choice == 1)
        Option1->setChecked(true);
    else if (choice == 2)
        Option3->setChecked(true);
    else if (choice == 0)
        Option2->setChecked(true);
    else {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted from
        // each button while it is cleared. A stored 5, for example, leaves none chosen, and
        // saveMessage then writes "0".
        for (QRadioButton *o : { Option1, Option2, Option3 }) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    }
    Picture0001->setBackColor(colourHeld(lblBGCol->text()));
    Picture0002->setBackColor(colourHeld(lblBGColTo->text()));
    RefreshSamples();
}

void frmEditRTFNews::EditLine(int line)
{
    SettingsStore &s = store();
    s.CurrRTF = uint8_t(std::clamp(line, 0, 255));
    fillLineLook(line);
    if (line >= 1 && line <= 4) {
        const info_line::LineKeys v = info_line::lineValues(line);
        RichTextBox1->setBackColor(colourOf(v.backColor));
        setEndPointCaption(v.endPoint);
        lblBackColor->setText(v.backColor);
        txtTop->setText(v.top);
        txtHeight->setText(v.height);
        txtSpeed->setText(v.speed);
        txtTransInfo->setText(v.trans);
        if (v.backColor == u"1048592")
            Check2->setChecked(true);
        File1->Path = info_line::folderOf(line);
        lblPath->setText(File1->Path);
    }
    if (lblBackColor->text().isEmpty())
        lblBackColor->setText(QStringLiteral("0"));
    picRTFPreview->setBackColor(colourOf(lblBackColor->text()));
    RTF_TO_PIC(RichTextBox1, picRTFPreview);
    File1->Refresh();
    // An empty folder leaves the message box and the feed's Update button disabled; otherwise the
    // first file is opened by a direct call, with no click needed.
    if (File1->count() == 0) {
        RichTextBox1->setEnabled(false);
        Command13->setEnabled(false);
    } else {
        File1->setCurrentRow(0);
        File1_Click();
    }
}

void frmEditRTFNews::setEndPointCaption(const QString &text)
{
    lblEndPoint->setText(text);
}

void frmEditRTFNews::Command15_Click()
{
    platform::windows::show(QStringLiteral("frmMakeInfoLine"));
}

void frmEditRTFNews::Command1_Click()
{
    saveMessage();
}

void frmEditRTFNews::Command11_Click()
{
    AskInput(QStringLiteral("File Name"), QStringLiteral("Enter the File Name to save as :"),
        QStringLiteral("FN"));
}

void frmEditRTFNews::SaveFilex(const QString &fnx)
{
    if (!fnx.isEmpty()) {
        // The name is joined to the folder later, so a separator in it would lead the file
        // elsewhere; such a name is refused before FileNameToSaveAs changes.
        if (!platform::isSafeFileName(fnx)) {
            ShowMsg(QStringLiteral("Not saved: \"") + fnx
                + QStringLiteral("\" cannot be a file name. Enter a name without \\, / or control "
                                 "characters."));
        } else {
            QString name = fnx;
            // The ending is compared without regard to case: "Flash.RTF" stays, "news" becomes
            // "news.rtf", and "news.utf" becomes "news.utf.rtf". saveMessage turns the ending to
            // .UTF in Unicode mode.
            if (name.right(4).toUpper() != u".RTF")
                name += QStringLiteral(".rtf");
            FileNameToSaveAs = name;
            saveMessage();
        }
    }
    File1->Refresh();
}

void frmEditRTFNews::saveMessage()
{
    lblStatus->clear();
    if (!number_boxes::accept({ txtTop, txtHeight, txtSpeed, txtTransInfo }))
        return;
    // The replacement of ".RTF" below is case-sensitive, so it depends on this: "news.rtf" becomes
    // "NEWS.RTF" and then "NEWS.UTF". In lower case it would find nothing, and Unicode text would
    // land in a file named .rtf.
    FileNameToSaveAs = FileNameToSaveAs.toUpper();
    // The kind is taken from the loaded file, not from the new name. A headline is not written
    // back and needs no end point; only the line's settings are saved with it.
    const bool headline = info_line::kindOf(Label9->text()) == info_line::Kind::Rss;
    // An end point is the preview's x after it was moved left, so a set one is below zero: "-1300"
    // passes, while "000" is refused.
    if (!headline && platform::leadingNumberOrInfinity(lblEndPoint->text()) >= 0) {
        ShowMsg(QStringLiteral("Please set the End Point"));
        return;
    }
    const QString folder = File1->Path;
    // Returning this lambda's void result reports the failure and leaves saveMessage in one
    // statement. Files written before the failing step stay written, and the status label stays
    // empty.
    const auto notSaved = [](const QString &what, const QString &why) {
        ShowMsg(QStringLiteral("Not saved: ") + what + QStringLiteral(" could not be written")
            + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
    };
    if (!headline) {
        if (chkUnicode->isChecked()) {
            QString name = FileNameToSaveAs;
            name.replace(QStringLiteral(".RTF"), QStringLiteral(".UTF"), Qt::CaseSensitive);
            const QString path = platform::paths::join(folder, name);
            QString error;
            if (!platform::writeFileAtomically(platform::paths::toNative(path),
                    info_line::utfFileBytes(txtUNICODE->text()), &error))
                return notSaved(path, error);
            const QFont font = txtUNICODE->font();
            QString key;
            // The UTF file gets the text alone, so font, size, colour and weight go into a second
            // file, whose path is derived from the first; File1_Click finds it again through the
            // same sidecarPath.
            const QString sidecar = info_line::sidecarPath(path);
            if (!info_line::writeSidecar(sidecar, font.family(), lblutfcolor->text(),
                    font.pointSizeF(), font.bold(), &key))
                return notSaved(sidecar, key);
        } else {
            const QString path = platform::paths::join(folder, FileNameToSaveAs);
            if (!RichTextBox1->SaveFile(path))
                return notSaved(path, RichTextBox1->lastError());
        }
    }
    const int line = CurrRTF();
    if (line >= 1 && line <= 4) {
        if (Option2->isChecked()) {
            QString error;
            if (!info_line::writeGradient(line, PictureSave->image(), &error))
                return notSaved(info_line::gradientPathOf(line), error);
        }
        // The corrected value goes into the box first and is read from there below, so the box
        // shows what was stored: an empty one turns into 255.
        txtTransInfo->setText(info_line::transparencyText(txtTransInfo->text()));
        info_line::LineKeys keys;
        keys.backColor = lblBackColor->text();
        keys.endPoint = lblEndPoint->text();
        keys.top = txtTop->text();
        keys.height = txtHeight->text();
        keys.speed = txtSpeed->text();
        keys.trans = txtTransInfo->text();
        keys.showNewsbar = Option1->isChecked() ? QStringLiteral("1")
            : Option3->isChecked()              ? QStringLiteral("2")
                                                : QStringLiteral("0");
        keys.gradientFrom = lblBGCol->text();
        keys.gradientTo = lblBGColTo->text();
        keys.rssSite = txtURL->text();
        QString failed;
        // Besides the keys, this takes the path of the end-point file belonging to this message,
        // which File1_Click looks for when the message is selected.
        if (!info_line::writeLineKeys(line, keys,
                platform::paths::join(folder, info_line::endPointFileName(FileNameToSaveAs)),
                &failed))
            return notSaved(failed, QString());
    }
    lblStatus->setText(QStringLiteral("Done Saving..."));
    File1->Refresh();
}

void frmEditRTFNews::cmdDelete_Click()
{
    const QString name = File1->selectedFileName();
    if (name.isEmpty())
        return;
    const QString folder = lblPath->text();
    // The message goes together with its end-point file. Each is tried on its own: one that does
    // not exist is passed over, and a failure is reported without stopping the other.
    for (const QString &stored : { platform::paths::join(folder, name),
             platform::paths::join(folder, info_line::endPointFileName(name)) }) {
        const QString native = platform::paths::toNative(stored);
        if (QFile::exists(native) && !QFile::remove(native))
            ShowMsg(QStringLiteral("Could not delete ") + stored);
    }
    File1->Refresh();
}

void frmEditRTFNews::Command12_Click()
{
    File1->Refresh();
}

void frmEditRTFNews::cmdSetEndPoint_Click()
{
    // The distance is read off the preview: starting from 0, two coarse presses and one middle
    // press to the left give -1300, and that is the text saveMessage checks and stores.
    lblEndPoint->setText(QString::number(picRTFPreview->x()));
}

void frmEditRTFNews::cmdClearEndPoint_Click()
{
    picRTFPreview->setBackColor(colourOf(lblBackColor->text()));
    // The strip is widened before drawing, because RTF_TO_PIC lays the text out on the picture's
    // current size. Moving it back to 0 afterwards makes the next nudges count from the left edge.
    picRTFPreview->resize(16383, picRTFPreview->height());
    RTF_TO_PIC(RichTextBox1, picRTFPreview);
    picRTFPreview->move(0, picRTFPreview->y());
}

void frmEditRTFNews::askColour(QObject *target, QObject *returnLabel, const char *mode)
{
    SettingsStore &s = store();
    // The request travels in the store, so all three values must be set before the picker is
    // shown. There is one set of them: a second request made before the first is answered replaces
    // it. A null return label means that no label is named for the number.
    s.PickTarget = target;
    s.PickReturn = returnLabel;
    s.PickMode = QLatin1String(mode);
    platform::windows::show(QStringLiteral("frmColorPicker"));
}

void frmEditRTFNews::cmdBGCol_Click()
{
    askColour(Picture0001, lblBGCol, "BGCOLOR");
}

void frmEditRTFNews::cmdBGColTo_Click()
{
    askColour(Picture0002, lblBGColTo, "BGCOLOR");
}

void frmEditRTFNews::cmdRefreshGradient_Click()
{
    RefreshSamples();
}

void frmEditRTFNews::cmdRSSColor_Click()
{
    askColour(Picture8, nullptr, "RSSCOLOR");
}

void frmEditRTFNews::Command10_Click()
{
    const SettingsStore &s = store();
    RichTextBox1->setText(QStringLiteral("Todays SMS poll question is - ") + s.PollQn
        + QStringLiteral(" - Express your opinion by sending a SMS - To vote Yes SMS 'QUENVAR ")
        + s.JOVAKID + QStringLiteral(" Y' and Send to ") + s.PollSMSNumber
        + QStringLiteral("  To vote No SMS 'QUENVAR ") + s.JOVAKID
        + QStringLiteral(" N' and Send to ") + s.PollSMSNumber
        + QStringLiteral("... See the results on the screen"));
}

void frmEditRTFNews::chkUnicode_Click()
{
    // The switch goes by the box's state, not the tick. toggled fires only on a real change, so
    // the two stay in step as long as nothing else shows or hides txtUNICODE. isHidden is asked
    // rather than isVisible, which is also false while the window itself is not shown.
    if (!txtUNICODE->isHidden()) {
        txtUNICODE->hide();
        return;
    }
    txtUNICODE->setGeometry(RichTextBox1->geometry());
    txtUNICODE->show();
    txtUNICODE->raise();
}

void frmEditRTFNews::cmbFont_Click()
{
    const QString name = cmbFont->currentText();
    RichTextBox1->setSelFontName(name);
    QFont font = txtUNICODE->font();
    font.setFamily(name);
    txtUNICODE->setFont(font);
}

void frmEditRTFNews::File1_Click()
{
    const QString name = File1->selectedFileName();
    if (name.isEmpty())
        return;
    const QString folder = File1->Path;
    const QString path = platform::paths::join(folder, name);
    // Delete is enabled even though loading failed, so that an unreadable file can be removed from
    // here.
    const auto invalid = [this] {
        ShowMsg(QStringLiteral("Invalid RSS file... Update RSS again or delete this file"));
        cmdDelete->setEnabled(true);
    };
    // Set before loading, so Save writes to the file selected here unless Save As gives another
    // name.
    FileNameToSaveAs = name;
    Label9->setText(name);
    switch (info_line::kindOf(name)) {
    case info_line::Kind::Rtf:
        if (!RichTextBox1->LoadFile(path))
            return invalid();
        picRTFPreview->show();
        RichTextBox1->show();
        // Also hides txtUNICODE if it was shown, through toggled and chkUnicode_Click.
        chkUnicode->setChecked(false);
        Frame1->show();
        break;
    case info_line::Kind::Utf: {
        QFile file(platform::paths::toNative(path));
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return invalid();
            // Only the first line is used; if there is none, value(0) gives an empty text.
            txtUNICODE->setText(info_line::textLines(file.readAll()).value(0));
        }
        // textChanged is not sent when the new text equals the old, for instance when an RTF file
        // was shown in between, so the rich box is filled here as well.
        RichTextBox1->setText(txtUNICODE->text());
        const info_line::Sidecar sidecar = info_line::readSidecar(info_line::sidecarPath(path));
        QFont font = txtUNICODE->font();
        // Each sidecar value is optional, and a missing one leaves the box as it was. The tick
        // comes first because Slider1_Scroll and lblutfcolor_Change style the whole text only
        // while it is set.
        if (sidecar.isUtf)
            chkUnicode->setChecked(*sidecar.isUtf != 0);
        if (sidecar.fontName) {
            font.setFamily(*sidecar.fontName);
            txtUNICODE->setFont(font);
        }
        if (sidecar.fontColor) {
            QPalette p = txtUNICODE->palette();
            p.setColor(QPalette::Text, platform::shownColor(colourOf(*sidecar.fontColor)));
            txtUNICODE->setPalette(p);
            lblutfcolor->setText(*sidecar.fontColor);
        }
        if (sidecar.fontSize && *sidecar.fontSize > 0) {
            font = txtUNICODE->font();
            font.setPointSizeF(*sidecar.fontSize);
            txtUNICODE->setFont(font);
            // Halves go to the even neighbour: 12.5 moves the slider to 12 and 13.5 to 14. A
            // changed value runs Slider1_Scroll, which may set the box's font itself, so the font
            // is read afresh below.
            Slider1->setValue(int(platform::roundHalfEven(*sidecar.fontSize)));
        }
        if (sidecar.bold) {
            font = txtUNICODE->font();
            font.setBold(*sidecar.bold);
            txtUNICODE->setFont(font);
        }
        // Called outright, as valueChanged is silent when the slider already stood at this size;
        // in Unicode mode this brings the rich box to the font, colour and weight just read.
        Slider1_Scroll();
        Frame1->show();
        break;
    }
    case info_line::Kind::Rss: {
        QFile file(platform::paths::toNative(path));
        if (!file.open(QIODevice::ReadOnly))
            return invalid();
        // Each line read replaces the text, so the last one stays.
        RichTextBox1->setText(info_line::textLines(file.readAll()).constLast());
        picRTFPreview->show();
        RichTextBox1->show();
        // The setSel calls work on the selection, so the whole headline is selected first. The
        // look serves the preview only: saveMessage does not write a headline back, and Frame1
        // with the format tools is hidden.
        RichTextBox1->selectAll();
        RichTextBox1->setSelColor(kWhite);
        RichTextBox1->setSelFontSize(20);
        RichTextBox1->setSelFontName(QStringLiteral("Arial Unicode MS"));
        Frame1->hide();
        break;
    }
    case info_line::Kind::Other:
        break;
    }
    // From here on the message counts as loaded: even if its end point cannot be read, Save stays
    // available for setting a new one.
    Command1->setEnabled(true);
    cmdDelete->setEnabled(true);
    const std::optional<QString> endPoint
        = info_line::readEndPoint(platform::paths::join(folder, info_line::endPointFileName(name)));
    if (!endPoint)
        return invalid();
    lblEndPoint->setText(*endPoint);
    // Shown at once, where the operator last left the strip.
    RTF_TO_PIC(RichTextBox1, picRTFPreview);
}

void frmEditRTFNews::Command3_Click()
{
    // A mixed selection is underlined throughout first and cleared on the second press. With only
    // one of three letters underlined, wholeSelection answers false and all three get the line.
    // Italic and bold follow the same rule.
    RichTextBox1->setSelUnderline(!wholeSelection(RichTextBox1, isUnderlined));
}

void frmEditRTFNews::Command4_Click()
{
    RichTextBox1->setSelItalic(!wholeSelection(RichTextBox1, isItalic));
}

void frmEditRTFNews::Command5_Click()
{
    RichTextBox1->setSelBold(!wholeSelection(RichTextBox1, isBold));
    if (!chkUnicode->isChecked())
        return;
    QFont font = txtUNICODE->font();
    // In Unicode mode the box has one weight for the whole line, so that weight is flipped and
    // then laid over all of the rich text, replacing what the selection got above.
    font.setBold(!font.bold());
    txtUNICODE->setFont(font);
    RichTextBox1->selectAll();
    RichTextBox1->setSelBold(font.bold());
}

void frmEditRTFNews::Command6_Click()
{
    askColour(RichTextBox1, lblutfcolor, "FCOLORRTF");
}

void frmEditRTFNews::Command7_Click()
{
    Check2->setChecked(false);
    askColour(RichTextBox1, lblBackColor, "BGCOLOR");
}

void frmEditRTFNews::Command9_Click()
{
    askColour(RichTextBox1, nullptr, "HILITE");
}

void frmEditRTFNews::Command8_Click()
{
    BrowseFile(
        QStringLiteral("Select Graphic File"), QStringLiteral("*.jpg;*.bmp"), QStringLiteral("3"));
}

void frmEditRTFNews::CD3(const QString &path)
{
    QImage picture;
    if (!picture.load(platform::paths::toNative(path)) || picture.isNull()) {
        ShowMsg(QStringLiteral("The picture could not be inserted: ") + path
            + QStringLiteral(" is not a picture this editor can read"));
        return;
    }
    picClipboard->setPixmap(QPixmap::fromImage(picture));
    // Straight into the text at the caret: the clipboard is the operator's, not ours.
    static int inserted = 0;
    // A new name for each insertion: with a repeated one, a later picture would take the place of
    // the earlier resource in the same document.
    const QUrl name(QStringLiteral("kelvane-info-picture-%1").arg(++inserted));
    // The image format carries only a name and a size, so the document has to know the picture
    // under that name before the format is inserted.
    RichTextBox1->document()->addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    RichTextBox1->textCursor().insertImage(format);
}

void frmEditRTFNews::txtUNICODE_Change()
{
    // The text flows one way. Typing into RichTextBox1 does not reach txtUNICODE, and a Unicode
    // save writes txtUNICODE.
    RichTextBox1->setText(txtUNICODE->text());
}

void frmEditRTFNews::lblutfcolor_Change()
{
    const int32_t colour = colourOf(lblutfcolor->text());
    QPalette p = txtUNICODE->palette();
    p.setColor(QPalette::Text, platform::shownColor(colour));
    txtUNICODE->setPalette(p);
    // Outside Unicode mode the colour belongs to the selection the operator made; going on would
    // select and recolour the whole message.
    if (!chkUnicode->isChecked())
        return;
    RichTextBox1->selectAll();
    RichTextBox1->setSelColor(colour);
}

void frmEditRTFNews::Slider1_Scroll()
{
    const int size = Slider1->value();
    RichTextBox1->setSelFontSize(size);
    lblFontSize->setText(QString::number(size));
    // An RTF message changes in its selection alone. A Unicode line has one look throughout, so
    // all of it takes the size here and the font name, colour and weight of txtUNICODE.
    if (!chkUnicode->isChecked())
        return;
    QFont font = txtUNICODE->font();
    RichTextBox1->selectAll();
    RichTextBox1->setSelFontSize(size);
    RichTextBox1->setSelFontName(font.family());
    RichTextBox1->setSelColor(colourOf(lblutfcolor->text()));
    RichTextBox1->setSelBold(font.bold());
    font.setPointSize(size);
    txtUNICODE->setFont(font);
}

void frmEditRTFNews::Option1_Click()
{
    const int line = CurrRTF();
    if (line < 1 || line > 4)
        return;
    QImage bar;
    if (!bar.load(platform::paths::toNative(info_line::newsbarPathOf(line)))) {
        ShowMsg(QStringLiteral("Skin files missing... Install the software again"));
        return;
    }
    PictureSave->setPicture(bar);
}

void frmEditRTFNews::Option2_Click()
{
    PictureSave->Cls();
    RefreshSamples();
}

void frmEditRTFNews::txtHeight_Change()
{
    const double h = platform::roundHalfEven(platform::leadingNumberOrInfinity(txtHeight->text()));
    // Written as a negated test, so that a value that is not a number is turned away as well.
    // While the box holds 0 the strips keep their last height.
    if (!(h > 0))
        return;
    // Limited before the conversion, because the number may be infinite. Typing 40 passes through
    // 4: the strips become 4 and then 40 high.
    const int height = int(std::min(h, 32767.0));
    Picture1->resize(Picture1->width(), height);
    picRTFPreview->resize(picRTFPreview->width(), height);
    PictureSave->resize(PictureSave->width(), height);
    if (Option2->isChecked()) {
        PictureSave->Cls();
        RefreshSamples();
    }
}

void frmEditRTFNews::nudge(int step)
{
    // Only x changes and no limit is kept: going right past 0 is possible, but saveMessage then
    // refuses the end point taken there.
    picRTFPreview->move(picRTFPreview->x() + step, picRTFPreview->y());
}

void frmEditRTFNews::UpDown1_UpClick()
{
    nudge(kNudges[0]);
}
void frmEditRTFNews::UpDown1_DownClick()
{
    nudge(-kNudges[0]);
}
void frmEditRTFNews::UpDown2_UpClick()
{
    nudge(kNudges[1]);
}
void frmEditRTFNews::UpDown2_DownClick()
{
    nudge(-kNudges[1]);
}
void frmEditRTFNews::UpDown3_UpClick()
{
    nudge(kNudges[2]);
}
void frmEditRTFNews::UpDown3_DownClick()
{
    nudge(-kNudges[2]);
}

void frmEditRTFNews::Command14_Click()
{
    QString error;
    const QString folder = lblPath->text();
    if (!platform::launcher::openWithDesktop(platform::paths::toNative(folder), &error))
        ShowMsg(QStringLiteral("The folder could not be opened: ") + folder + QStringLiteral("\r\n")
            + error);
}

void frmEditRTFNews::Command2_Click()
{
    platform::windows::unload(QStringLiteral("frmEditRTFNews"));
}

void frmEditRTFNews::RTF_TO_PIC(platform::RichTextBox *rtf, PictureBox *pic)
{
    if (!rtf || !pic)
        return;
    pic->Cls();
    // The page is measured at 15 units to one of the picture's: a ScaleWidth of 780 and a
    // ScaleHeight of 40 give a page of 11700 by 600.
    const QRect page(0, 0, int(platform::roundHalfEven(pic->ScaleWidth() * 15.0)),
        int(platform::roundHalfEven(pic->ScaleHeight() * 15.0)));
    platform::renderRichText(*rtf, pic->image(), page, page);
    pic->update();
}

void frmEditRTFNews::RefreshSamples()
{
    GradientFrom = ColorToRGB(Picture0001->BackColor());
    GradientTo = ColorToRGB(Picture0002->BackColor());
    // Sized before painting, since the gradient fills PictureSave's image as it is; the height
    // comes from Picture1, which txtHeight_Change keeps at the height typed.
    PictureSave->resize(PictureSave->width(), Picture1->height());
    PaintBarGradient();
}

void frmEditRTFNews::RefreshSamples(const QString &)
{
    RefreshSamples();
}

void frmEditRTFNews::PaintBarGradient()
{
    // Lines 0 to H, the last one just below the picture.
    PaintGradient(PictureSave->image(), GradientFrom, GradientTo, GradientDirection::TopToBottom);
    // The gradient goes straight into the image, which does not repaint the widget by itself.
    PictureSave->update();
}

void frmEditRTFNews::Command13_Click()
{
    const SettingsStore &s = store();
    if (platform::trimBlanks(s.RSSRelayHost).isEmpty()) {
        ShowMsg(QStringLiteral("No RSS relay is set: give RSSRelayHost in the settings file "
                               "the relay's host"));
        return;
    }
    const QUrl url = rss::relayRequest(s.RSSRelayHost, txtURL->text());
    if (!url.isValid()) {
        ShowMsg(QStringLiteral("The RSS relay RSSRelayHost is no host name: ") + s.RSSRelayHost);
        return;
    }
    delete m_rssRequest;
    m_rssRequest = new QObject(this);
    Command13->setEnabled(false);
    // Kept from the moment of asking: EditLine may point File1 at another folder before the reply
    // arrives, and the headlines belong to the line they were asked for.
    m_rssFolder = File1->Path;
    HttpOptions options;
    options.timeoutMs = rssTimeoutMs;
    options.maxBytes = rssMaxBytes;
    options.followRedirects = true;
    httpGet(url, options, m_rssRequest, [this](const HttpReply &reply) {
        // deleteLater, as this code runs on behalf of that very object; the pointer is cleared so
        // that the next request does not delete it again.
        m_rssRequest->deleteLater();
        m_rssRequest = nullptr;
        Command13->setEnabled(true);
        rssReplied(reply);
    });
}

void frmEditRTFNews::rssReplied(const HttpReply &reply)
{
    const auto failed
        = [](const QString &why) { ShowMsg(QStringLiteral("RSS headlines not updated: ") + why); };
    if (reply.noResponse()) {
        ShowMsg(QStringLiteral("Internet not connected!"));
        return;
    }
    if (reply.tooLarge)
        return failed(QStringLiteral("the reply is larger than %1 bytes").arg(rssMaxBytes));
    // A failed reply with a status such as 404 is reported by that status. One that broke off
    // after a 200 falls through to the next check, which gives the error text instead.
    if (!reply.ok && reply.status != 0 && (reply.status < 200 || reply.status >= 300))
        return failed(QStringLiteral("the relay answered with status %1").arg(reply.status));
    if (!reply.ok)
        return failed(reply.error);
    const QString charset = rss::charsetOf(reply.contentType);
    const std::optional<QString> text = rss::decode(reply.bytes, charset);
    if (!text)
        return failed(QStringLiteral("the reply's character set \"") + charset
            + QStringLiteral("\" is unknown"));
    UpdateRSSHeadlines(*text);
}

void frmEditRTFNews::UpdateRSSHeadlines(const QString &text)
{
    const QStringList titles = rss::titleLines(text, info_line::kMaxHeadlines);
    const QString folder = m_rssFolder;
    QDir dir(platform::paths::toNative(folder));
    // The old headlines go first: after a feed of ten, one of three would otherwise leave files of
    // the old feed in the folder. A feed without titles therefore leaves none.
    for (const QString &old : dir.entryList({ QStringLiteral("*.rss") }, QDir::Files)) {
        if (!dir.remove(old)) {
            ShowMsg(QStringLiteral("RSS headlines not updated: ")
                + platform::paths::join(folder, old) + QStringLiteral(" could not be deleted"));
            return;
        }
    }
    for (int i = 0; i < titles.size(); ++i) {
        const QString path = platform::paths::join(folder, info_line::headlineFileName(i));
        QString error;
        if (!platform::writeFileAtomically(platform::paths::toNative(path),
                info_line::headlineFileBytes(rss::headlineOf(titles.at(i))), &error)) {
            ShowMsg(QStringLiteral("RSS headlines not updated: ") + path
                + QStringLiteral(" could not be written\r\n") + error);
            // break and not return: the headlines written so far are in the folder, and the list
            // has to be read again to show them.
            break;
        }
    }
    File1->Refresh();
}

void frmEditRTFNews::mouseDoubleClickEvent(QMouseEvent *event)
{
    // childAt is null only where no visible child lies under the pointer, so double-clicks on the
    // controls do not count. The base class gets the event either way.
    if (childAt(event->position().toPoint()) == nullptr)
        ManualShotClick(this, QStringLiteral("EditRTFNEWS"));
    QWidget::mouseDoubleClickEvent(event);
}
