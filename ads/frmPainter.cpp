/*
 * Lets the user compose an ad picture from a gradient or pattern background and a stack of text
 * layers, and keeps it as a .bmp with a .raw beside it that can be edited again. The widgets
 * themselves hold the painting: background() and layers() read them, PaintPainting draws the
 * result into the canvas image, and setBackground() and setLayer() put a stored painting back.
 * Edits end in WriteAgain, which drops requests while HeldRedraws is alive and folds nested ones
 * into a further pass. Questions and colour picks are answered later through the reply tables, by
 * code and method name. The canvas size has to be set before setAxisRanges, and the ranges before
 * stored positions are loaded.
 */
#include "ads/frmPainter.h"

#include "ads/painter_canvas.h"
#include "ads/painter_record.h"
#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/frmColorPicker.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/file_names.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

KELVANE_REGISTER_WINDOW(frmPainter);
// clang-format off
KELVANE_REGISTER_REPLIES(YesNo,
    { "14", "frmPainter", "GA14", ReplyPass::Nothing },
    { "15", "frmPainter", "GA15", ReplyPass::Nothing },
    { "16", "frmPainter", "SaveItAll", ReplyPass::Nothing });
// CL1 needs just a redraw, because layer() reads the font colour from its swatch. CL2 and CL3 also
// name a method that refreshes the colour parts, since the gradient is painted from those parts
// and not from the swatch.
KELVANE_REGISTER_PICK_MODE_CALLS(
    { "CL1", "frmPainter", "WriteAgain" },
    { "CL2", "frmPainter", "CL2" },
    { "CL2", "frmPainter", "WriteAgain" },
    { "CL3", "frmPainter", "CL3" },
    { "CL3", "frmPainter", "WriteAgain" });
// clang-format on

namespace {

constexpr int kWindowWidth = 1018;
constexpr int kWindowHeight = 736;
constexpr int kCanvasTop = 4;
// Six pixels wider than the window, so centreCanvas places it at x = -3.
constexpr QSize kStartCanvas(1024, 163);
constexpr int kControlsTop = 190;
// Upper limit for a typed width or height. It also keeps positions on such a canvas well inside
// the 16 bits layer() narrows them to.
constexpr int kLargestSide = 4096;

const QString kNoName = QStringLiteral("Please Enter the File Name");
const QString kBadName
    = QStringLiteral("Please Enter a File Name without \\, / or control characters, not only dots");

// Gives the widget its parent, which then owns and deletes it, and returns it with its own type so
// that creation and assignment fit in one expression.
template <typename T> T *at(QWidget *parent, T *widget, const QString &name, QRect geometry)
{
    widget->setParent(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// Names a member of a control array: indexed("OptLine", 3) gives "OptLine(3)".
QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel *caption(QWidget *parent, const QString &text, QRect geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// A colour box that acts as a button. QLabel has no click signal, so whoever creates one must also
// install the window's event filter on it.
QLabel *swatch(QWidget *parent, const QString &name, QRect geometry)
{
    auto *s = at(parent, new QLabel, name, geometry);
    s->setFrameShape(QFrame::Box);
    s->setCursor(Qt::PointingHandCursor);
    return s;
}

// Cuts the last four characters, which fits the three-letter extensions File1 lists: "sale.bmp"
// becomes "sale". A name of four characters or fewer gives an empty string instead of a negative
// length.
QString baseOf(const QString &fileName)
{
    return fileName.left(std::max<qsizetype>(fileName.size() - 4, 0));
}

} // namespace

// The window's own field changes redraw once, when the last of them is made.
struct frmPainter::HeldRedraws {
    // Counts holders instead of setting a flag, so holds may nest. The destructor just lowers the
    // count and draws nothing: the code that held must call WriteAgain itself once the scope has
    // closed.
    explicit HeldRedraws(frmPainter &w)
        : w(w)
    {
        ++w.m_held;
    }
    ~HeldRedraws() { --w.m_held; }
    frmPainter &w;
};

frmPainter::frmPainter()
{
    setObjectName(QStringLiteral("frmPainter"));
    setFixedSize(kWindowWidth, kWindowHeight);

    // Created before the other controls, so it lies beneath them: a canvas taller than 186 pixels
    // reaches past y = 190 and runs under the controls there.
    Picture1 = named(new PainterCanvas(this), QStringLiteral("Picture1"));
    Picture1->setCanvasSize(kStartCanvas);
    centreCanvas();
    connect(Picture1, &PainterCanvas::released, this, &frmPainter::Picture1_MouseUp);

    const int top = kControlsTop;
    File1 = at(this, new FileListBox, QStringLiteral("File1"), QRect(8, top, 220, 440));
    connect(File1, &FileListBox::Click, this, &frmPainter::File1_Click);
    caption(this, QStringLiteral("Save As :"), QRect(8, top + 450, 80, 22));
    txtSaveFileName
        = at(this, new QLineEdit, QStringLiteral("txtSaveFileName"), QRect(8, top + 474, 220, 24));
    cmdNew = at(this, new QPushButton(QStringLiteral("New")), QStringLiteral("cmdNew"),
        QRect(8, top + 506, 70, 28));
    cmdDelete = at(this, new QPushButton(QStringLiteral("Delete")), QStringLiteral("cmdDelete"),
        QRect(83, top + 506, 70, 28));
    cmdSave = at(this, new QPushButton(QStringLiteral("Save")), QStringLiteral("cmdSave"),
        QRect(158, top + 506, 70, 28));
    // Stays off until File1_Click has set ChosenFile, the name the delete question and GA14 work
    // with.
    cmdDelete->setEnabled(false);
    connect(cmdNew, &QPushButton::clicked, this, &frmPainter::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPainter::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPainter::cmdSave_Click);

    caption(this, QStringLiteral("Select Size :"), QRect(240, top, 100, 22));
    Combo1 = at(this, new QComboBox, QStringLiteral("Combo1"), QRect(240, top + 24, 220, 24));
    Combo1->setPlaceholderText(QStringLiteral("Standard Sizes"));
    Combo1->addItems({ QStringLiteral("140 x 75 (Left or Right Ad)"),
        QStringLiteral("540 x 75 (Middle Ad)"), QStringLiteral("800 x 75 (Single Ad)") });
    // Adding items to an empty combo box selects the first one; -1 brings the placeholder back.
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::activated, this, &frmPainter::Combo1_Click);
    caption(this, QStringLiteral("Width"), QRect(240, top + 56, 50, 22));
    Text2 = at(this, new QLineEdit(QStringLiteral("800")), QStringLiteral("Text2"),
        QRect(290, top + 56, 60, 22));
    caption(this, QStringLiteral("Pixels"), QRect(356, top + 56, 50, 22));
    caption(this, QStringLiteral("Height"), QRect(240, top + 84, 50, 22));
    Text1 = at(this, new QLineEdit(QStringLiteral("75")), QStringLiteral("Text1"),
        QRect(290, top + 84, 60, 22));
    caption(this, QStringLiteral("Pixels"), QRect(356, top + 84, 50, 22));
    Command2 = at(this, new QPushButton(QStringLiteral("Apply")), QStringLiteral("Command2"),
        QRect(400, top + 70, 60, 28));
    connect(Command2, &QPushButton::clicked, this, &frmPainter::Command2_Click);

    Picture4 = at(this, new QFrame, QStringLiteral("Picture4"), QRect(240, top + 120, 220, 250));
    Picture4->setFrameShape(QFrame::StyledPanel);
    for (int k = 0; k < kPainterLayers; ++k) {
        // Two columns of five: k = 6 lands in column 1, row 1, at x = 115, y = 54.
        OptLine[k] = at(Picture4, new QRadioButton(QStringLiteral("Layer %1").arg(k + 1)),
            indexed("OptLine", k), QRect(10 + (k / 5) * 105, 10 + (k % 5) * 44, 100, 24));
        connect(OptLine[k], &QRadioButton::clicked, this, [this, k] { OptLine_Click(k); });
    }
    // setChecked does not emit clicked, so OptLine_Click does not run here; Form_Load raises the
    // matching panel.
    OptLine[0]->setChecked(true);
    for (int k = 0; k < kPainterLayers; ++k)
        buildLayerPanel(k);
    buildBackgroundPanel();

    Command3 = at(this, new QPushButton(QStringLiteral("E&xit")), QStringLiteral("Command3"),
        QRect(kWindowWidth - 108, kWindowHeight - 40, 100, 30));
    // FillFontLists turns this on once the fonts are in. Until then the Escape key is held back as
    // well.
    Command3->setEnabled(false);
    connect(Command3, &QPushButton::clicked, this, &frmPainter::Command3_Click);

    // Has to follow buildBackgroundPanel, which creates the two swatches and gives them their
    // colours.
    Color1Parts = ColorToRGB(platform::backColor(Picture2));
    Color2Parts = ColorToRGB(platform::backColor(Picture3));
    // The layer sizes are tied to cmdSave and the canvas sides to Command2, so each button has its
    // own set of boxes to check before it acts.
    for (int k = 0; k < kPainterLayers; ++k)
        number_boxes::mark(FontSz[size_t(k)], QStringLiteral("Layer %1 Size").arg(k + 1),
            [] { return number_boxes::whole16(1); }, cmdSave);
    const auto side = [] { return number_boxes::Range { 1, double(kLargestSide) }; };
    number_boxes::mark(Text2, QStringLiteral("Width"), side, Command2);
    number_boxes::mark(Text1, QStringLiteral("Height"), side, Command2);
    for (QLineEdit *box : CaptionText)
        number_boxes::markText({ box });
    for (QComboBox *box : FontNm)
        number_boxes::markText({ box });
    number_boxes::markText({ txtSaveFileName });
}

// Builds the fields of one layer and wires them to the handlers. Each lambda captures k by value,
// which is how a handler learns the layer it was called for.
void frmPainter::buildLayerPanel(int k)
{
    QFrame *panel = at(this, new QFrame, indexed("picStack", k),
        QRect(470, kControlsTop + k * 6, 300, 300)); // moved onto the first at load
    panel->setFrameShape(QFrame::StyledPanel);
    // The panels end up exactly on top of one another, so each needs an opaque background to cover
    // those below it.
    panel->setAutoFillBackground(true);
    picStack[k] = panel;

    caption(panel, QStringLiteral("Text :"), QRect(8, 8, 70, 22));
    CaptionText[k] = at(panel, new QLineEdit, indexed("CaptionText", k), QRect(8, 30, 250, 24));
    caption(panel, QStringLiteral("Font Settings :"), QRect(8, 62, 120, 22));
    FontNm[k] = at(panel, new QComboBox, indexed("FontNm", k), QRect(8, 84, 250, 24));
    // Editable, so that a stored font missing from the list can still be shown; NoInsert keeps
    // typed names from becoming list entries.
    FontNm[k]->setEditable(true);
    FontNm[k]->setInsertPolicy(QComboBox::NoInsert);
    caption(panel, QStringLiteral("Size :"), QRect(8, 118, 40, 22));
    FontSz[k] = at(panel, new QLineEdit, indexed("FontSz", k), QRect(50, 118, 50, 22));
    FontBl[k] = at(panel, new QCheckBox(QStringLiteral("Bold")), indexed("FontBl", k),
        QRect(110, 118, 60, 22));
    FontIt[k] = at(panel, new QCheckBox(QStringLiteral("Italics")), indexed("FontIt", k),
        QRect(175, 118, 70, 22));
    caption(panel, QStringLiteral("Color :"), QRect(8, 152, 50, 22));
    picFontColor[k] = swatch(panel, indexed("picFontColor", k), QRect(60, 150, 40, 26));
    picFontColor[k]->installEventFilter(this);
    XAxis[k]
        = at(panel, new QScrollBar(Qt::Horizontal), indexed("XAxis", k), QRect(8, 270, 250, 18));
    YAxis[k] = at(panel, new QScrollBar(Qt::Vertical), indexed("YAxis", k), QRect(272, 8, 18, 280));

    // textChanged, toggled and valueChanged also fire when code sets the field, which is why bulk
    // changes are wrapped in HeldRedraws. The font's activated signal answers the user alone, so
    // setCurrentText causes no redraw.
    connect(CaptionText[k], &QLineEdit::textChanged, this, [this, k] { CaptionText_Change(k); });
    connect(FontNm[k], &QComboBox::activated, this, [this, k] { FontNm_Click(k); });
    connect(FontSz[k], &QLineEdit::textChanged, this, [this, k] { FontSz_Change(k); });
    connect(FontBl[k], &QCheckBox::toggled, this, [this, k] { FontBl_Click(k); });
    connect(FontIt[k], &QCheckBox::toggled, this, [this, k] { FontIt_Click(k); });
    connect(XAxis[k], &QScrollBar::valueChanged, this, [this, k] { XAxis_Change(k); });
    connect(YAxis[k], &QScrollBar::valueChanged, this, [this, k] { YAxis_Change(k); });
}

void frmPainter::buildBackgroundPanel()
{
    Picture6 = at(this, new QFrame, QStringLiteral("Picture6"), QRect(780, kControlsTop, 230, 300));
    Picture6->setFrameShape(QFrame::StyledPanel);
    caption(Picture6, QStringLiteral("Select Option :"), QRect(8, 8, 200, 22));
    Option1 = at(Picture6, new QRadioButton(QStringLiteral("Top to Bottom Gradient")),
        QStringLiteral("Option1"), QRect(8, 32, 210, 22));
    Option2 = at(Picture6, new QRadioButton(QStringLiteral("Left to Right Gradient")),
        QStringLiteral("Option2"), QRect(8, 56, 210, 22));
    Option3 = at(Picture6, new QRadioButton(QStringLiteral("Back Ground Pattern")),
        QStringLiteral("Option3"), QRect(8, 80, 210, 22));
    // Checked before the toggled handlers are connected, so building the panel does not start a
    // redraw.
    Option1->setChecked(true);
    caption(Picture6, QStringLiteral("Gradients"), QRect(8, 114, 200, 22));
    Picture2 = swatch(Picture6, QStringLiteral("Picture2"), QRect(8, 138, 50, 30));
    Picture3 = swatch(Picture6, QStringLiteral("Picture3"), QRect(68, 138, 50, 30));
    // ResetLayers goes back to these same two colours; keep both places in step.
    platform::setBackColor(Picture2, 255);
    platform::setBackColor(Picture3, 65535);
    Picture2->installEventFilter(this);
    Picture3->installEventFilter(this);
    caption(Picture6, QStringLiteral("(Click colors to change)"), QRect(8, 172, 210, 22));
    caption(Picture6, QStringLiteral("Patterns"), QRect(8, 204, 200, 22));
    Combo2 = at(Picture6, new QComboBox, QStringLiteral("Combo2"), QRect(8, 228, 120, 24));
    Combo2->setPlaceholderText(QStringLiteral("BackGrounds"));

    // A choice by code is a click as well.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option3_Click();
    });
    connect(Combo2, &QComboBox::activated, this, &frmPainter::Combo2_Click);
}

// The path is joined with backslashes. Code here that hands it to QFile or QImageReader converts
// it with toNative first.
QString frmPainter::imagesFolder() const
{
    return store().DataFolder + QStringLiteral("\\images");
}

// Collects the background from the option buttons, swatches and members. The colour parts travel
// beside the colours, so whoever changes a swatch must also renew Color1Parts or Color2Parts.
PainterBackground frmPainter::background() const
{
    PainterBackground b;
    b.mode = Option1->isChecked() ? PainterBackground::Mode::TopToBottom
        : Option2->isChecked()    ? PainterBackground::Mode::LeftToRight
                                  : PainterBackground::Mode::Pattern;
    b.colour1 = platform::backColor(Picture2);
    b.colour2 = platform::backColor(Picture3);
    b.parts1 = Color1Parts;
    b.parts2 = Color2Parts;
    b.pattern = PatternNumber;
    return b;
}

PainterLayer frmPainter::layer(int k) const
{
    PainterLayer l;
    l.text = CaptionText[k]->text();
    l.fontName = FontNm[k]->currentText();
    // Kept as text, because the box may hold a half-typed size; drawOnce deals with a zero.
    l.size = FontSz[k]->text();
    l.bold = FontBl[k]->isChecked();
    l.italic = FontIt[k]->isChecked();
    l.colour = platform::backColor(picFontColor[k]);
    l.x = int16_t(XAxis[k]->value());
    l.y = int16_t(YAxis[k]->value());
    return l;
}

PainterLayers frmPainter::layers() const
{
    PainterLayers all;
    for (int k = 0; k < kPainterLayers; ++k)
        all[k] = layer(k);
    return all;
}

// Makes a pattern on first use and keeps it for later redraws. Numbers start at 1, so pattern 3
// sits at index 2; a number outside the range gives a null image.
QImage frmPainter::picBackDrop(int n) const
{
    if (n < 1 || n > kPainterPatterns)
        return {};
    QImage &picture = m_patterns[n - 1];
    if (picture.isNull())
        picture = PainterPattern(n);
    return picture;
}

// Writes a layer into its fields. Several of these setters trigger a redraw each, so callers hold
// redraws around it.
void frmPainter::setLayer(int k, const PainterLayer &l)
{
    CaptionText[k]->setText(l.text);
    FontNm[k]->setCurrentText(l.fontName);
    FontSz[k]->setText(l.size);
    FontBl[k]->setChecked(l.bold);
    FontIt[k]->setChecked(l.italic);
    platform::setBackColor(picFontColor[k], l.colour);
    // A scroll bar clamps to its range: x = 900 on a picture 800 wide becomes 800. The ranges must
    // therefore fit the canvas before this runs.
    XAxis[k]->setValue(l.x);
    YAxis[k]->setValue(l.y);
}

// Takes the parts as stored instead of deriving them from the colours. They are set before the
// option buttons, whose toggled signal may ask for a redraw that reads them.
void frmPainter::setBackground(const PainterBackground &b)
{
    platform::setBackColor(Picture2, b.colour1);
    platform::setBackColor(Picture3, b.colour2);
    Color1Parts = b.parts1;
    Color2Parts = b.parts2;
    PatternNumber = b.pattern;
    switch (b.mode) {
    case PainterBackground::Mode::TopToBottom:
        Option1->setChecked(true);
        break;
    case PainterBackground::Mode::LeftToRight:
        Option2->setChecked(true);
        break;
    case PainterBackground::Mode::Pattern:
        Option3->setChecked(true);
        // Entry n stands at index n - 1, so pattern 5 selects index 4. A number outside the list
        // clears the choice, while PatternNumber keeps the stored value.
        Combo2->setCurrentIndex(
            b.pattern >= 1 && b.pattern <= kPainterPatterns ? b.pattern - 1 : -1);
        break;
    }
}

// Hides the layer and background controls for a picture that has no editable painting; the file
// list, size and save controls stay.
void frmPainter::setEditingPanelsVisible(bool visible)
{
    Picture4->setVisible(visible);
    for (QFrame *panel : picStack)
        panel->setVisible(visible);
    Picture6->setVisible(visible);
}

// Lets a text position run from 0 to the canvas edge. Shrinking the range moves a position that no
// longer fits: going from 800 to 140 wide turns x = 500 into 140, and that change asks for a
// redraw.
void frmPainter::setAxisRanges()
{
    for (int k = 0; k < kPainterLayers; ++k) {
        XAxis[k]->setRange(0, Picture1->width());
        YAxis[k]->setRange(0, Picture1->height());
    }
}

void frmPainter::centreCanvas()
{
    // An 800 pixel canvas starts at x = 109. One wider than the window gets a negative x and is
    // cut equally on both sides.
    Picture1->move((kWindowWidth - Picture1->width()) / 2, kCanvasTop);
}

void frmPainter::Form_Load()
{
    for (int n = 1; n <= kPainterPatterns; ++n)
        Combo2->addItem(QString::number(n));
    // The first addItem selected pattern 1 in the list; this shows the placeholder again, though
    // PatternNumber starts at 1.
    Combo2->setCurrentIndex(-1);
    PatternNumber = 1;

    setWindowTitle(store().SoftwareName + QStringLiteral(" - Painter"));
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());

    // Moves the staggered panels onto the first one, so that choosing a layer is just a matter of
    // raising its panel.
    for (int k = 0; k < kPainterLayers; ++k)
        picStack[k]->setGeometry(picStack[0]->geometry());
    picStack[0]->raise();

    File1->Path = imagesFolder();
    File1->Pattern = QStringLiteral("*.bmp;*.jpg");
    File1->Refresh();

    ResetLayers();
    setAxisRanges();
    Color1Parts = ColorToRGB(platform::backColor(Picture2));
    Color2Parts = ColorToRGB(platform::backColor(Picture3));
    DrawGradientTopBottom();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Shown before the fonts are listed, so the window is already up while the seven-bit work of
    // filling each combo box goes on.
    show();
    FillFontLists();
}

void frmPainter::FillFontLists()
{
    HeldRedraws hold(*this);
    const SettingsStore &s = store();
    for (QComboBox *list : FontNm) {
        // Adding to an empty list would choose its first entry.
        const QString typed = list->currentText();
        // Bounded by both the stored count and the list's real length, as the two are separate
        // values and may differ.
        for (int i = 0; i < int(s.FontCount) && i < s.FontNames.size(); ++i)
            list->addItem(s.FontNames.at(i));
        list->setCurrentText(typed);
    }
    Command3->setEnabled(true);
}

// Puts the layers and the two gradient colours back to their defaults with a single redraw. The
// background option and the pattern number are left as they are.
void frmPainter::ResetLayers()
{
    {
        // The inner braces matter: the hold must end before WriteAgain below, or that call would
        // be dropped.
        HeldRedraws hold(*this);
        for (int k = 0; k < kPainterLayers; ++k)
            setLayer(k, PainterLayer {});
        platform::setBackColor(Picture2, 255);
        platform::setBackColor(Picture3, 65535);
        Color1Parts = ColorToRGB(255);
        Color2Parts = ColorToRGB(65535);
    }
    WriteAgain();
}

// Redraws the canvas from the fields. A request made during a hold is forgotten, not queued; one
// made from inside a redraw sets a flag and returns, which prevents recursion.
void frmPainter::WriteAgain()
{
    if (m_held > 0)
        return;
    // A field the redraw itself corrects asks for one more redraw, made after this one.
    if (m_drawing) {
        m_drawAgain = true;
        return;
    }
    m_drawing = true;
    do {
        // Cleared before drawing, so a request raised during this pass survives it. With a size of
        // "0", drawOnce writes the default, FontSz_Change calls back and a second pass follows;
        // that pass finds nothing to change, and the loop ends.
        m_drawAgain = false;
        drawOnce();
    } while (m_drawAgain);
    m_drawing = false;
}

// Corrects the fields first and reads them afterwards, so the picture, the visible boxes and a
// later .raw agree on size and font.
void frmPainter::drawOnce()
{
    for (int k = 0; k < kPainterLayers; ++k) {
        if (platform::leadingNumberOrInfinity(FontSz[k]->text()) == 0)
            FontSz[k]->setText(kPainterDefaultSize);
        if (FontNm[k]->currentText() == kPainterPlaceholderFont)
            FontNm[k]->setCurrentText(PainterDrawFont(kPainterPlaceholderFont));
    }
    PaintPainting(
        Picture1->image(), background(), layers(), [this](int n) { return picBackDrop(n); });
    // The painting goes straight into the image, so the widget has to be told to show it.
    Picture1->update();
}

// Paints the gradient by itself, without layers, and bypasses WriteAgain and its hold.
void frmPainter::DrawGradientTopBottom()
{
    PaintGradient(Picture1->image(), Color1Parts, Color2Parts, GradientDirection::TopToBottom);
    Picture1->update();
}

void frmPainter::DrawGradientLeftRight()
{
    PaintGradient(Picture1->image(), Color1Parts, Color2Parts, GradientDirection::LeftToRight);
    Picture1->update();
}

// Restores the painting stored under a picture's name and redraws it. Returns false, with the
// fields untouched, when no records could be read.
bool frmPainter::LoadRawFile(const QString &baseName)
{
    const QString name = platform::trimBlanks(baseName).toString();
    const QList<PainterRecord> records
        = painter_record::readRawFile(imagesFolder() + u'\\' + name + QStringLiteral(".raw"));
    if (records.isEmpty())
        return false;
    setEditingPanelsVisible(true);
    {
        HeldRedraws hold(*this);
        // Record 0 is the background and record r belongs to layer r - 1, so record 3 fills the
        // panel labelled "Layer 3".
        for (int r = 1; r < records.size(); ++r) {
            // Starts from the values on screen, so whatever readLayer does not set keeps its
            // present value.
            PainterLayer l = layer(r - 1);
            painter_record::readLayer(records[r], l);
            setLayer(r - 1, l);
        }
        PainterBackground b = background();
        painter_record::readBackground(records[0], b);
        setBackground(b);
    }
    WriteAgain();
    return true;
}

// Writes the picture and its .raw. It runs straight from cmdSave_Click or as the reply to the
// overwrite question; a reply brings no name along, so the boxes are read and checked again here.
void frmPainter::SaveItAll()
{
    // Width and Height are the resize's own.
    if (!number_boxes::accept(number_boxes::boxesOf(this, cmdSave)))
        return;
    const QString name = platform::trimBlanks(txtSaveFileName->text()).toString();
    if (name.isEmpty()) {
        ShowMsg(kNoName);
        return;
    }
    if (!platform::isSafeFileName(name)) {
        ShowMsg(kBadName);
        return;
    }
    const QString bmp = imagesFolder() + u'\\' + name + QStringLiteral(".bmp");
    const QString raw = imagesFolder() + u'\\' + name + QStringLiteral(".raw");
    QString failed;
    QString why;
    if (!painter_record::writePictureFiles(platform::paths::toNative(bmp), Picture1->image(),
            platform::paths::toNative(raw), painter_record::rawBytes(background(), layers()),
            &failed, &why)) {
        // The failed path comes back in native form; this picks the matching folder-style path for
        // the message.
        const QString file = failed == platform::paths::toNative(raw) ? raw : bmp;
        ShowMsg(QStringLiteral("Could not save ") + file + QStringLiteral(": ") + why);
    }
    File1->Refresh();
}

// Carries out the confirmed deletion, then removes the .raw if no listed picture still shares its
// base name.
void frmPainter::GA14()
{
    if (ChosenFile.isEmpty())
        return;
    QFile::remove(platform::paths::toNative(imagesFolder() + u'\\' + ChosenFile));
    File1->Refresh();
    // A .raw left behind would make a later picture of the name open as this painting.
    const QString base = baseOf(ChosenFile);
    // Relies on the list having just been refreshed. If sale.bmp is deleted while sale.jpg
    // remains, sale.raw stays. It also stays when the deletion failed, because sale.bmp is then
    // still listed.
    bool pictureLeft = false;
    for (int i = 0; i < File1->count(); ++i)
        pictureLeft
            = pictureLeft || baseOf(File1->fileName(i)).compare(base, Qt::CaseInsensitive) == 0;
    const QString raw = imagesFolder() + u'\\' + base + QStringLiteral(".raw");
    if (!pictureLeft && platform::paths::isFile(raw))
        QFile::remove(platform::paths::toNative(raw));
    cmdDelete->setEnabled(false);
}

// Starts a new painting after the user agrees. The panels may have been hidden by a picture
// without a .raw, so they are shown again; canvas size and file name are kept.
void frmPainter::GA15()
{
    ResetLayers();
    setEditingPanelsVisible(true);
    OptLine[0]->setChecked(true);
    // Called by hand because setChecked emits no clicked signal; without it another layer's panel
    // could stay on top.
    OptLine_Click(0);
    WriteAgain();
}

// Brings the first gradient colour's parts in line with the swatch after a pick.
void frmPainter::CL2()
{
    Color1Parts = ColorToRGB(platform::backColor(Picture2));
}

void frmPainter::CL3()
{
    Color2Parts = ColorToRGB(platform::backColor(Picture3));
}

// Brings a layer's panel to the front. The other panels stay visible beneath it, and CurrentLayer
// decides which text a click on the canvas moves.
void frmPainter::OptLine_Click(int index)
{
    if (index < 0 || index >= kPainterLayers)
        return;
    CurrentLayer = index;
    picStack[index]->raise();
}

void frmPainter::CaptionText_Change(int)
{
    WriteAgain();
}

void frmPainter::FontNm_Click(int)
{
    WriteAgain();
}

void frmPainter::FontSz_Change(int index)
{
    // An emptied box asks for no redraw, which leaves the user room to type a new size: a redraw
    // writes the default over any size it reads as zero.
    if (!FontSz[index]->text().isEmpty())
        WriteAgain();
}

void frmPainter::FontBl_Click(int)
{
    WriteAgain();
}

void frmPainter::FontIt_Click(int)
{
    WriteAgain();
}

// Returns without waiting for a result here; the redraw comes through the CL1 entry of the reply
// table.
void frmPainter::picFontColor_Click(int index)
{
    AskColor(picFontColor[index], nullptr, QStringLiteral("CL1"));
}

void frmPainter::XAxis_Change(int)
{
    WriteAgain();
}

void frmPainter::YAxis_Change(int)
{
    WriteAgain();
}

void frmPainter::Option1_Click()
{
    WriteAgain();
}

void frmPainter::Option2_Click()
{
    WriteAgain();
}

void frmPainter::Option3_Click()
{
    WriteAgain();
}

void frmPainter::Picture2_Click()
{
    AskColor(Picture2, nullptr, QStringLiteral("CL2"));
}

void frmPainter::Picture3_Click()
{
    AskColor(Picture3, nullptr, QStringLiteral("CL3"));
}

void frmPainter::Combo2_Click()
{
    if (Combo2->currentIndex() < 0)
        return;
    // The entries are plain numbers, so "7" gives 7. Picking one does not switch to the pattern
    // option; under a gradient the number is just remembered.
    PatternNumber = int(platform::leadingNumber(Combo2->currentText()));
    WriteAgain();
}

// Moves the current layer's text to the point where the mouse was released. Halves round to the
// even number, so 10.5 gives 10 and 11.5 gives 12.
void frmPainter::Picture1_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF pos)
{
    QScrollBar *x = XAxis[CurrentLayer];
    QScrollBar *y = YAxis[CurrentLayer];
    const double px = platform::roundHalfEven(pos.x());
    const double py = platform::roundHalfEven(pos.y());
    // Each axis is judged separately: a drag released at (-5, 40) leaves x alone and moves y to
    // 40.
    if (px >= x->minimum() && px <= x->maximum())
        x->setValue(int(px));
    if (py >= y->minimum() && py <= y->maximum())
        y->setValue(int(py));
}

void frmPainter::Combo1_Click()
{
    // In the same order as the entries added to Combo1; a new size needs a line in both places and
    // a higher limit below.
    static const char *const widths[] = { "140", "540", "800" };
    const int i = Combo1->currentIndex();
    if (i < 0 || i > 2)
        return;
    Text1->setText(QStringLiteral("75"));
    Text2->setText(QLatin1String(widths[i]));
    Command2_Click();
}

void frmPainter::Command2_Click()
{
    double width = 0;
    double height = 0;
    // Text2 is the width and Text1 the height. Nothing is resized unless both boxes pass.
    if (!number_boxes::accept({ Text2, Text1 }) || !number_boxes::holdsNumber(Text2, &width)
        || !number_boxes::holdsNumber(Text1, &height))
        return;
    Picture1->setCanvasSize(QSize(int(width), int(height)));
    centreCanvas();
    // Reads the canvas size, so it must come after setCanvasSize.
    setAxisRanges();
}

// Opens a listed picture and, if it has a .raw, its editable painting, which is then redrawn over
// the loaded image.
void frmPainter::File1_Click()
{
    const QString file = File1->selectedFileName();
    if (file.isEmpty())
        return;
    // Set before the picture is read, so a file that cannot be loaded can still be deleted.
    ChosenFile = file;
    cmdDelete->setEnabled(true);
    QImageReader reader(platform::paths::toNative(imagesFolder() + u'\\' + file));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        ShowMsg(QStringLiteral("Error loading picture ") + file);
        return;
    }
    Picture1->setPicture(picture);
    // Positions read from the .raw and canvas clicks are held to the picture's own size.
    setAxisRanges();
    const QString base = baseOf(file);
    // Without a .raw the fields do not describe this picture, so the editing panels are hidden.
    if (!LoadRawFile(base))
        setEditingPanelsVisible(false);
    // The extension is dropped, so saving after opening sale.jpg writes sale.bmp and sale.raw.
    txtSaveFileName->setText(base);
    centreCanvas();
}

void frmPainter::cmdNew_Click()
{
    AskYesNo(QStringLiteral("Clear!"), QStringLiteral("Clear All For New Picture?"),
        QStringLiteral("15"));
}

// Code 14 leads to GA14, which deletes the file ChosenFile names when the answer arrives.
void frmPainter::cmdDelete_Click()
{
    AskYesNo(QStringLiteral("Delete!"), QStringLiteral("Delete File ") + ChosenFile + u'?',
        QStringLiteral("14"));
}

// Checks the boxes and the name before asking anything, then saves at once if no .bmp of that name
// exists. Otherwise the save waits for reply 16, which calls SaveItAll.
void frmPainter::cmdSave_Click()
{
    // Width and Height are the resize's own.
    if (!number_boxes::accept(number_boxes::boxesOf(this, cmdSave)))
        return;
    const QString name = platform::trimBlanks(txtSaveFileName->text()).toString();
    if (name.isEmpty()) {
        ShowMsg(kNoName);
        return;
    }
    if (!platform::isSafeFileName(name)) {
        ShowMsg(kBadName);
        return;
    }
    if (!platform::paths::isFile(imagesFolder() + u'\\' + name + QStringLiteral(".bmp")))
        SaveItAll();
    else
        AskYesNo(QStringLiteral("OverWrite!"),
            QStringLiteral("File ") + name + QStringLiteral(".bmp Already Exisits... Overwrite?"),
            QStringLiteral("16"));
    File1->Refresh();
}

void frmPainter::Command3_Click()
{
    platform::windows::unload(QStringLiteral("frmPainter"));
}

// Turns a left-button release on a swatch into a click and consumes it; other events go on to the
// base class.
bool frmPainter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == Picture2) {
                Picture2_Click();
                return true;
            }
            if (watched == Picture3) {
                Picture3_Click();
                return true;
            }
            for (int k = 0; k < kPainterLayers; ++k) {
                if (watched == picFontColor[k]) {
                    picFontColor_Click(k);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPainter::keyPressEvent(QKeyEvent *event)
{
    // Escape works as the Exit button, but not before the font lists are filled; until then the
    // key goes to the base class.
    if (event->key() == Qt::Key_Escape && Command3->isEnabled()) {
        Command3->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPainter::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("painter"), QStringLiteral("ad-"));
    QWidget::mouseDoubleClickEvent(event);
}
