/*
 * Builds the ad designer, a scrollable canvas with the preview box above three tabs of controls,
 * and sets the state it starts with. The constructor makes the controls first and then six parts,
 * which take the window by reference and serve those controls. Form_Load fits the canvas, guide
 * lines and slider ranges to the frame size and resolution in the store, then fills the font list
 * and starts Timer2. The file name to save under is kept in the shared store, while the current
 * ad's name is kept in a label. The two show functions scroll the canvas to the ad box or to its
 * text.
 */
#include "ads/frmMakeAds.h"

#include "ads/ad_definition.h"
#include "ads/ad_graphic_rows.h"
#include "ads/ad_layout.h"
#include "ads/ad_matter.h"
#include "ads/ad_preview.h"
#include "ads/ad_text_scroll.h"
#include "ads/designer_canvas.h"
#include "core/browse.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/change_label.h"
#include "platform/flash_player.h"
#include "platform/rich_text_box.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

KELVANE_REGISTER_WINDOW(frmMakeAds);
// The six part classes registered here are the six created in the constructor and passed to
// addProvider there. A new part belongs in both places.
KELVANE_REGISTER_PROVIDER(frmMakeAds, AdGraphicRows);
KELVANE_REGISTER_PROVIDER(frmMakeAds, AdPreview);
KELVANE_REGISTER_PROVIDER(frmMakeAds, AdLayout);
KELVANE_REGISTER_PROVIDER(frmMakeAds, AdTextScroll);
KELVANE_REGISTER_PROVIDER(frmMakeAds, AdMatter);
KELVANE_REGISTER_PROVIDER(frmMakeAds, AdDefinition);
// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "1", "Select Banner File", "*.png;*.tga", "frmMakeAds", "ShowPNG", nullptr, BrowseSpecial::BannerRow });
// clang-format on

namespace {

// Returns the widget it names, so that creating, naming and storing a control fit in one
// expression. The name is a QString because the indexed controls build theirs, such as xpic4(0).
template <typename T> T *named(const QString &name, T *widget)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *b = named(name, new QPushButton(caption, parent));
    b->setGeometry(geometry);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *l = named(name, new QLabel(caption, parent));
    l->setGeometry(geometry);
    return l;
}

} // namespace

using namespace designer;

// The order matters: the parts connect to controls, so the canvas and the tabs have to exist
// before the first part is made. The three tab pages start without a parent and are owned by
// SSTab1 once added.
frmMakeAds::frmMakeAds()
{
    setObjectName(QStringLiteral("frmMakeAds"));
    buildCanvas();
    SSTab1 = named("SSTab1", new QTabWidget(this));
    SSTab1->setGeometry(4, 300, 752, 336);
    auto *graphics = new QWidget;
    auto *text = new QWidget;
    auto *layout = new QWidget;
    SSTab1->addTab(graphics, QStringLiteral("Graphics"));
    SSTab1->addTab(text, QStringLiteral("Text"));
    SSTab1->addTab(layout, QStringLiteral("Layout"));
    buildGraphicsTab(graphics);
    buildTextTab(text);
    buildLayoutTab(layout);

    // An interval of 0 makes a running timer fire on each pass of the event loop. Of the four
    // timers only tmrCheckEndPoint is started in the constructor, and Timer2 follows in Form_Load;
    // the other two are left stopped here.
    Timer1 = named("Timer1", new QTimer(this));
    Timer1->setInterval(0);
    Timer2 = named("Timer2", new QTimer(this));
    Timer2->setInterval(200);
    tmrForSWFBanners = named("tmrForSWFBanners", new QTimer(this));
    tmrForSWFBanners->setInterval(100);
    tmrCheckEndPoint = named("tmrCheckEndPoint", new QTimer(this));
    tmrCheckEndPoint->setInterval(3000);

    // Each part connects the controls it serves; the matter's menu reaches the text scroll.
    m_rows = new AdGraphicRows(*this);
    m_preview = new AdPreview(*this);
    m_layout = new AdLayout(*this);
    m_scroll = new AdTextScroll(*this);
    m_matter = new AdMatter(*this);
    m_definition = new AdDefinition(*this);
    for (QObject *part : std::initializer_list<QObject *> { m_rows, m_preview, m_layout, m_scroll,
             m_matter, m_definition })
        platform::windows::addProvider(this, part);
    // The range repeats the caption beside the box, "From  -9 to 10"; change the two together.
    number_boxes::mark(txtScrollSpeed, QStringLiteral("Speed"),
        [] { return number_boxes::Range { -9, 10 }; }, Command4);
    tmrCheckEndPoint->start();
    resize(760, 640);
    // The ad's text, its font and a Unicode line.
    number_boxes::markText({ RichTextBox1, RichTextBox2, cmbFont, txtUNICODE });
}

// The canvas keeps its own size inside the scroll area, which shows scroll bars when the canvas is
// larger than the view. Positions here are canvas pixels; Form_Load may enlarge the canvas beyond
// 800 by 600 later.
void frmMakeAds::buildCanvas()
{
    canvasView = named("canvasView", new QScrollArea(this));
    canvasView->setGeometry(4, 4, 752, 292);
    canvas = named("canvas", new QWidget);
    canvas->setAutoFillBackground(true);
    QPalette p = canvas->palette();
    p.setColor(QPalette::Window, QColor(96, 96, 96));
    canvas->setPalette(p);
    canvas->resize(800, 600);
    canvasView->setWidget(canvas);

    const auto line = [&](const char *name, QRect geometry) {
        auto *l = named(name, new QFrame(canvas));
        l->setFrameShape(QFrame::HLine);
        l->setStyleSheet(QStringLiteral("color: #3050ff"));
        l->setGeometry(geometry);
        return l;
    };
    Line4 = line("Line4", QRect(0, 0, 720, 2));
    Line5 = line("Line5", QRect(0, 560, 720, 2));
    Line7 = line("Line7", QRect(0, 30, 720, 2));
    Line8 = line("Line8", QRect(0, 540, 720, 2));
    Line10 = line("Line10", QRect(0, 690, 1280, 2));
    Line11 = line("Line11", QRect(0, 1050, 1920, 2));
    Label9 = label(canvas, "Label9", QStringLiteral("PAL Blue Line Limit"), QRect(4, 32, 200, 16));

    // The preview's pictures and text are children of this box, so they move with it and are
    // clipped at its edges. It starts at 320 and is 250 high, so it ends at 570.
    CrwBox2003 = named("CrwBox2003", new QWidget(canvas));
    CrwBox2003->setGeometry(0, 320, 720, 250);
    platform::setBackColor(CrwBox2003, 0);
    // The three columns adjoin: 0 + 140 = 140, 140 + 520 = 660, and 660 + 140 = 800, the full
    // design width. The Index property carries the column number on the widget itself, beside the
    // number in its name.
    for (int i = 0; i < 3; ++i) {
        xpic4[i] = named(QStringLiteral("xpic4(%1)").arg(i), new QLabel(CrwBox2003));
        xpic4[i]->setProperty("Index", i);
        xpic4[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        xpic4[i]->setGeometry(kBoxLefts[i], 0, kBoxWidths[i], 75);
        AniGIF1[i] = named(QStringLiteral("AniGIF1(%1)").arg(i), new QLabel(CrwBox2003));
        AniGIF1[i]->setProperty("Index", i);
        // A label does not take ownership of its movie, so the label is also made the movie's
        // parent and deletes it. No file is set yet.
        AniGIF1[i]->setMovie(new QMovie(AniGIF1[i]));
    }
    ShockwaveFlash1 = named("ShockwaveFlash1", new platform::ShockwaveFlash(CrwBox2003));
    ShockwaveFlash1->setGeometry(0, 0, 720, 75);
    picPng = named("picPng", new QLabel(CrwBox2003));
    picPng->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Works as a window onto the text: RichTextBox2 inside it is far wider, and what lies outside
    // the container is clipped. Moving the inner box sideways therefore scrolls the text.
    RTXContainer = named("RTXContainer", new QWidget(CrwBox2003));
    RTXContainer->setGeometry(0, 0, 720, 50);
    RichTextBox2 = named("RichTextBox2", new platform::RichTextBox(RTXContainer));
    RichTextBox2->setGeometry(0, 0, kTextWidth, 50);
    RichTextBox2->setFrameShape(QFrame::NoFrame);
    RichTextBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichTextBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without wrapping the text stays on one long line, as a horizontal scroll needs, and with
    // both scroll bars off none covers part of the 50-pixel strip.
    RichTextBox2->setLineWrapMode(QTextEdit::NoWrap);
    picJPG = named("picJPG", new QLabel(CrwBox2003));
    picJPG->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picJPG->setGeometry(0, 0, 720, 50);
    // The preview starts empty, showing just the black box. The widgets are hidden explicitly, so
    // showing the window does not bring them up; each has to be shown by name.
    for (QWidget *w : std::initializer_list<QWidget *> { xpic4[0], xpic4[1], xpic4[2], AniGIF1[0],
             AniGIF1[1], AniGIF1[2], ShockwaveFlash1, picPng, RTXContainer, picJPG })
        w->hide();
}

void frmMakeAds::buildGraphicsTab(QWidget *tab)
{
    // One row and five columns are a bare start; Form_Load has the graphic rows part set the grid
    // up. Cells cannot be edited by typing, so changes have to come through code.
    MSFlexGrid1 = named("MSFlexGrid1", new QTableWidget(1, 5, tab));
    MSFlexGrid1->setGeometry(4, 4, 440, 150);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UpDown1Up = named("UpDown1Up", new QToolButton(tab));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Up->setGeometry(448, 4, 24, 20);
    UpDown1Down = named("UpDown1Down", new QToolButton(tab));
    UpDown1Down->setArrowType(Qt::DownArrow);
    UpDown1Down->setGeometry(448, 24, 24, 20);

    Label1 = label(tab, "Label1", QStringLiteral("Placement Box"), QRect(480, 4, 120, 18));
    Label4 = label(tab, "Label4", QStringLiteral("Click positions to Add Image"),
        QRect(480, 100, 260, 18));
    const char *captions[3] = { "H=75  W=140", "H=75  W=520", "H=75  W=140" };
    // A small map of the three columns, whose boxes touch: 480 + 40 = 520 and 520 + 180 = 700. The
    // middle one is wider but not to exact scale, as 140 pixels become 40 and 520 become 180.
    const int mapLefts[3] = { 480, 520, 700 };
    const int mapWidths[3] = { 40, 180, 40 };
    const int labelLefts[4] = { 480, 570, 650, 740 };
    const Qt::Alignment labelAlignments[3] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
    for (int i = 0; i < 3; ++i) {
        P1[i] = named(QStringLiteral("P1(%1)").arg(i), new QLabel(tab));
        P1[i]->setProperty("Index", i);
        P1[i]->setFrameShape(QFrame::Box);
        P1[i]->setGeometry(mapLefts[i], 24, mapWidths[i], 30);
        lblPlacement[i] = named(
            QStringLiteral("lblPlacement(%1)").arg(i), new QLabel(QLatin1String(captions[i]), tab));
        lblPlacement[i]->setProperty("Index", i);
        // Side by side under the map, each at its own box's side (the middle one centred),
        // so the captions, wider than the small boxes, never run into each other.
        lblPlacement[i]->setGeometry(labelLefts[i], 56, labelLefts[i + 1] - labelLefts[i], 16);
        lblPlacement[i]->setAlignment(labelAlignments[i] | Qt::AlignVCenter);
        Check1[i] = named(QStringLiteral("Check1(%1)").arg(i),
            new QCheckBox(QStringLiteral("Pic%1").arg(i + 1), tab));
        Check1[i]->setProperty("Index", i);
        // The boxes stand 60 pixels apart, at 480, 540 and 600, and are 56 wide, which leaves a
        // gap of 4.
        Check1[i]->setGeometry(480 + 60 * i, 76, 56, 20);
    }

    cmdPreview = button(tab, "cmdPreview", QStringLiteral("&Preview"), QRect(4, 160, 100, 26));
    cmdAddJPG = button(tab, "cmdAddJPG", QStringLiteral("+ Swf Gif Bmp Jpg"), QRect(108, 160, 130, 26));
    Command11 = button(tab, "Command11", QStringLiteral("+ Png Tga"), QRect(242, 160, 90, 26));
    cmdDel = button(tab, "cmdDel", QStringLiteral("- Remove"), QRect(336, 160, 80, 26));
    CmdEdit = button(tab, "CmdEdit", QStringLiteral("Edit"), QRect(420, 160, 60, 26));
    cmdDel->setEnabled(false);
    CmdEdit->setEnabled(false);
    chkOverlap = named("chkOverlap", new QCheckBox(QStringLiteral("Use as Overlap Box"), tab));
    chkOverlap->setGeometry(4, 192, 180, 22);
    Command13 = button(tab, "Command13", QStringLiteral("S&top"), QRect(190, 190, 70, 26));
    Command14 = button(tab, "Command14", QStringLiteral("E&xit"), QRect(264, 190, 70, 26));
    Command9 = button(tab, "Command9", QStringLiteral("Painter"), QRect(338, 190, 80, 26));
    cdmSetDefPos = button(tab, "cdmSetDefPos", QStringLiteral("Set Positions as Default"),
        QRect(422, 190, 180, 26));
    lblAdname = label(tab, "lblAdname", QString(), QRect(4, 222, 300, 20));
}

// Frame1 holds the editing controls and Frame2 the scroll controls, so either group can be hidden
// or disabled as a whole. The rich text box here is for editing; the preview's is RichTextBox2 on
// the canvas.
void frmMakeAds::buildTextTab(QWidget *tab)
{
    Frame1 = named("Frame1", new QFrame(tab));
    Frame1->setGeometry(4, 4, 740, 150);
    RichTextBox1 = named("RichTextBox1", new platform::RichTextBox(Frame1));
    RichTextBox1->setGeometry(0, 0, 740, 90);
    txtUNICODE = named("txtUNICODE", new QLineEdit(Frame1));
    txtUNICODE->setGeometry(0, 94, 740, 24);
    // The one-line Unicode box starts hidden, in step with the Use UTF check box, which starts
    // unchecked.
    txtUNICODE->hide();
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    txtUNICODE->setFont(arial);
    Command1 = button(Frame1, "Command1", QStringLiteral("B"), QRect(0, 122, 28, 26));
    Command2 = button(Frame1, "Command2", QStringLiteral("I"), QRect(30, 122, 28, 26));
    Command3 = button(Frame1, "Command3", QStringLiteral("U"), QRect(60, 122, 28, 26));
    Command6 = button(Frame1, "Command6", QStringLiteral("Color"), QRect(90, 122, 60, 26));
    Command7 = button(Frame1, "Command7", QStringLiteral("BG Color"), QRect(152, 122, 70, 26));
    Command8 = button(Frame1, "Command8", QStringLiteral("Insert Pic"), QRect(224, 122, 80, 26));
    cmbFont = named("cmbFont", new QComboBox(Frame1));
    cmbFont->setEditable(true);
    cmbFont->setGeometry(306, 122, 200, 26);
    Label14 = label(Frame1, "Label14", QStringLiteral("Type SampleText"), QRect(510, 126, 120, 18));

    chkUnicode = named("chkUnicode", new QCheckBox(QStringLiteral("Use UTF"), tab));
    chkUnicode->setGeometry(4, 158, 90, 22);
    Check2 = named("Check2", new QCheckBox(QStringLiteral("Transparent BG"), tab));
    Check2->setGeometry(100, 158, 130, 22);
    lblutfcolor = named("lblutfcolor", new platform::ChangeLabel(tab));
    lblutfcolor->setGeometry(236, 158, 80, 20);
    lblutfcolor->setText(QStringLiteral("0"));
    lblBackColor = named("lblBackColor", new platform::ChangeLabel(tab));
    lblBackColor->setGeometry(320, 158, 80, 20);
    lblBackColor->setText(QStringLiteral("0"));
    chkUseJPGSCROLL = named("chkUseJPGSCROLL", new QCheckBox(QStringLiteral("Use JPG Scroll for Text"), tab));
    chkUseJPGSCROLL->setGeometry(4, 184, 200, 22);
    lblJPGSCROLL = label(tab, "lblJPGSCROLL", QString(), QRect(206, 186, 200, 18));
    cmdSelectJPGSCROLL = button(tab, "cmdSelectJPGSCROLL", QStringLiteral("Select"), QRect(410, 182, 70, 26));
    // Matches the check box above, which starts unchecked: there is no JPG scroll to select a file
    // for yet.
    cmdSelectJPGSCROLL->setEnabled(false);
    Label17 = label(tab, "Label17", QStringLiteral("LOGO"), QRect(0, 0, 10, 10));
    Label17->hide();
    Command4 = button(tab, "Command4", QStringLiteral("&Save"), QRect(640, 270, 100, 30));

    // Belongs to the window and not to the tab, and is created empty; it has to exist before the
    // matter part is made.
    mnuMatter = named("mnuMatter", new QMenu(QStringLiteral("Matter"), this));

    Frame2 = named("Frame2", new QFrame(tab));
    Frame2->setGeometry(4, 212, 620, 90);
    label(Frame2, "lblMove", QStringLiteral("Move"), QRect(0, 4, 40, 18));
    const auto arrow = [&](const char *name, Qt::ArrowType type, int left) {
        auto *b = named(name, new QToolButton(Frame2));
        b->setArrowType(type);
        b->setGeometry(left, 0, 24, 24);
        return b;
    };
    UpDown2Left = arrow("UpDown2Left", Qt::LeftArrow, 44);
    UpDown2Right = arrow("UpDown2Right", Qt::RightArrow, 68);
    UpDown3Left = arrow("UpDown3Left", Qt::LeftArrow, 100);
    UpDown3Right = arrow("UpDown3Right", Qt::RightArrow, 124);
    Command10 = button(Frame2, "Command10", QStringLiteral("G  E  T"), QRect(156, 0, 70, 26));
    cmdSetEndPoint = button(Frame2, "cmdSetEndPoint", QStringLiteral("Set"), QRect(230, 0, 60, 26));
    cmdClearEndPoint = button(Frame2, "cmdClearEndPoint", QStringLiteral("Clear"), QRect(294, 0, 60, 26));
    lblEndPoint = label(Frame2, "lblEndPoint", QStringLiteral("000"), QRect(360, 4, 80, 18));
    cmdPlayScroll = button(Frame2, "cmdPlayScroll", QStringLiteral("Show"), QRect(0, 32, 70, 26));
    Command5 = button(Frame2, "Command5", QStringLiteral("Refresh"), QRect(74, 32, 70, 26));
    cmdStopScroll = button(Frame2, "cmdStopScroll", QStringLiteral("Stop"), QRect(148, 32, 70, 26));
}

void frmMakeAds::buildLayoutTab(QWidget *tab)
{
    // The members slider and shown are references to the window's own pointers, which are still
    // unset when the tables are built. The make step assigns through them, so they must not be
    // read before it has run for that row.
    struct SliderRow {
        QSlider *&slider;
        const char *name;
        QLabel *&shown;
        const char *labelName;
        const char *caption;
        int low, high;
    };
    // Horizontal sliders in rows on the left: caption, slider, value.
    const SliderRow rows[] = {
        { Slider1, "Slider1", lblFontSize, "lblFontSize", "Font size", 4, 72 },
        { Slider6, "Slider6", lblScLeft, "lblScLeft", "Box left", 0, 700 },
        { Slider7, "Slider7", lblScWidth, "lblScWidth", "Box width", 100, 800 },
        { sldAlphaG, "sldAlphaG", lblAlphaG, "lblAlphaG", "Graphic alpha", 1, 255 },
        { sldAlphaT, "sldAlphaT", lblAlphaT, "lblAlphaT", "Text alpha", 1, 255 },
    };
    // Vertical sliders standing side by side on the right: caption above, value below. Their
    // low end is at the top, as a top or height grows downwards on the canvas.
    const SliderRow columns[] = {
        { Slider2, "Slider2", Label5, "Label5", "Text top", 0, 250 },
        { Slider9, "Slider9", lblTextBoxHeight, "lblTextBoxHeight", "Text height", 0, 250 },
        { Slider3, "Slider3", Label6, "Label6", "Graphics top", 0, 250 },
        { Slider4, "Slider4", labelHeight, "labelHeight", "Graphics height", 0, 250 },
        { Slider5, "Slider5", lblScrollLevel, "lblScrollLevel", "Box top", 320, 570 },
        { Slider8, "Slider8", lblScrollBoxHeight, "lblScrollBoxHeight", "Box height", 5, 300 },
    };
    const auto make = [&](const SliderRow &row, Qt::Orientation orientation) {
        row.slider = named(row.name, new QSlider(orientation, tab));
        // A new slider stands at 0, and setting the range lifts it to the low end, such as 320 for
        // Slider5. That is why the label can start with row.low and still agree with its slider.
        row.slider->setRange(row.low, row.high);
        row.slider->setPageStep(1);
        // The empty rectangle is a placeholder: the caller sets the geometry, as rows put the
        // value beside the slider and columns put it below.
        row.shown = label(tab, row.labelName, QString::number(row.low), QRect());
    };
    int top = 8;
    for (const SliderRow &row : rows) {
        label(tab, "", QLatin1String(row.caption), QRect(4, top, 100, 24));
        make(row, Qt::Horizontal);
        row.slider->setGeometry(108, top, 200, 24);
        row.shown->setGeometry(312, top, 48, 24);
        top += 32;
    }
    // Six columns of 63 pixels take 378, so they run from 368 to 746 and just fit the 752-pixel
    // tab widget. A seventh would not fit without narrowing them.
    constexpr int kColumnsLeft = 368;
    constexpr int kColumnWidth = 63;
    int left = kColumnsLeft;
    for (const SliderRow &row : columns) {
        QLabel *caption = label(tab, "", QLatin1String(row.caption), QRect(left, 4, kColumnWidth - 1, 36));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        make(row, Qt::Vertical);
        // A vertical slider normally has its minimum at the bottom. The first call turns the
        // picture over and the second turns keys and wheel over to match, so Page Up still moves
        // the handle up while the value falls.
        row.slider->setInvertedAppearance(true);
        row.slider->setInvertedControls(true);
        row.slider->setGeometry(left + (kColumnWidth - 28) / 2, 44, 28, 216);
        row.shown->setGeometry(left, 262, kColumnWidth - 1, 20);
        row.shown->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        left += kColumnWidth;
    }
    // These come after the loops because make gives its sliders a page step of 1 and would
    // overwrite them.
    Slider1->setPageStep(4);
    sldAlphaG->setPageStep(4);
    sldAlphaT->setPageStep(4);
    Slider1->setValue(10);
    // Set by hand because the layout part does not exist yet while the tabs are built, so nothing
    // copies the slider's value into the label.
    lblFontSize->setText(QStringLiteral("10"));
    label(tab, "", QStringLiteral("Speed"), QRect(4, top + 4, 60, 22));
    txtScrollSpeed = named("txtScrollSpeed", new QLineEdit(QStringLiteral("2"), tab));
    txtScrollSpeed->setGeometry(108, top + 4, 48, 24);
    label(tab, "", QStringLiteral("From  -9 to 10"), QRect(162, top + 4, 140, 22));
}

// Reads the shared store, so a change made there by other code shows here at once; the window
// keeps no copy.
QString frmMakeAds::FileNameToSaveAs() const
{
    return store().AdTextFileName;
}

void frmMakeAds::setFileNameToSaveAs(const QString &name)
{
    store().AdTextFileName = name;
}

// The label's text is the ad's name itself, not just a display of it, so writing anything else
// into the label changes the name.
QString frmMakeAds::CurrentAdName() const
{
    return lblAdname->text();
}

// Ends with a backslash so that a file name can be appended directly.
QString frmMakeAds::adsFolder() const
{
    return store().DataFolder + QStringLiteral("\\ads\\");
}

// Sets what depends on the store, which the constructor does not read. Sizes and slider limits
// come first, then the preview boxes, the font list and the grid, and Timer2 starts at the end.
void frmMakeAds::Form_Load()
{
    SettingsStore &s = store();
    // picJPG is created after the text container and would lie on top of it; raising the container
    // puts the text above the pictures.
    RTXContainer->raise();
    Line7->show();
    Line8->show();
    Label9->show();

    // A missing or negative frame size falls back to 720 by 576. The floor of 1 keeps the sliders'
    // maximums above zero.
    const int fw = std::max(1, int(s.FrameWidth > 0 ? s.FrameWidth : 720));
    const int fh = std::max(1, int(s.FrameHeight > 0 ? s.FrameHeight : 576));
    // The canvas never gets smaller than the design space: a 720 by 576 frame still gives 800 by
    // 600, while 1920 by 1080 is used as it is.
    canvas->resize(std::max(fw, 800), std::max(fh, 600));
    // Widths here are in twips, 15 to a pixel at 96 dpi: 10800 is 720 pixels, 19200 is 1280 and
    // 28800 is 1920.
    int line4Twips = 10800;
    QList<QWidget *> hidden;
    int slider8Max = 250;
    if (s.Resolution == 1280 || s.Resolution == 1920) {
        // Without a primary screen the pointer is null, so a size of 1280 by 720 stands in.
        const QSize screen = QGuiApplication::primaryScreen()
            ? QGuiApplication::primaryScreen()->size()
            : QSize(1280, 720);
        resize(screen);
        if (s.Resolution == 1280) {
            line4Twips = 19200;
            hidden = { Line5, Line7, Line8, Line10, Label9 };
            slider8Max = 400;
        } else {
            line4Twips = 28800;
            hidden = { Line5, Line7, Line8, Line11, Label9 };
            slider8Max = 745;
        }
    } else {
        // At the same 15 twips a pixel this is 760 by 640, the size the constructor gave the
        // window.
        resize(platform::twipsToPixels(11400), platform::twipsToPixels(9600));
        hidden = { Line7, Line10, Line11, Label9 };
    }
    Line4->resize(platform::twipsToPixels(line4Twips), Line4->height());
    for (QWidget *w : hidden)
        w->hide();
    // Replaces the 300 the slider was built with. Lowering a maximum below the present value also
    // moves the slider and emits its change signal, which holds for the limits below too.
    Slider8->setMaximum(slider8Max);

    setWidth(RTXContainer, int(800 * s.ScaleX));
    // Slider5 was built for 320 to 570. Qt lowers the minimum as well when the new maximum is
    // below it, so a frame less than 320 high leaves a single position.
    Slider5->setMaximum(fh);
    Slider6->setMaximum(fw);
    Slider7->setMaximum(fw);
    Slider2->setMaximum(fh);
    Slider3->setMaximum(fh);
    Slider4->setMaximum(fh);
    // Both labels start with the whole 800 by 600 design space scaled to the frame: a ScaleX of
    // 0.9 gives 720 and a ScaleY of 0.96 gives 576.
    lblScWidth->setText(QString::number(platform::roundHalfEven(800 * s.ScaleX)));
    lblScrollBoxHeight->setText(QString::number(platform::roundHalfEven(600 * s.ScaleY)));

    chkUseJPGSCROLL->show();
    lblJPGSCROLL->show();
    cmdSelectJPGSCROLL->show();
    // Written back to the store, so other readers of the setting get 5 as well.
    if (s.CaptionScrollSpeed == 0)
        s.CaptionScrollSpeed = 5;
    SSTab1->setCurrentIndex(0);
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    if (s.SoftwareName == u"Dravik Gold")
        setHeight(CrwBox2003, 110);

    setWindowTitle(s.SoftwareName + QStringLiteral(" - Ad Builder"));
    for (QLabel *box : xpic4)
        platform::setBackColor(box, 0);
    m_preview->PlaceBoxes();
    // Clears the Flash playback state, so that a repeated load does not go on from an earlier
    // file's frame.
    LastKind.clear();
    SwfRunning = false;
    SwfTotalFrames = 0;
    SwfCurrentFrame = 0;
    P1[0]->setText(QStringLiteral("A"));
    P1[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmbFont->clear();
    // Bounded by both the count and the list, so a count of 50 with 40 names adds 40 and does not
    // read past the end. Clearing first prevents doubled names when the form loads again.
    for (int i = 0; i < int(s.FontCount) && i < s.FontNames.size(); ++i)
        cmbFont->addItem(s.FontNames.at(i));
    // Adding to an empty combo box selects its first item; this undoes that and leaves the font
    // box blank.
    cmbFont->setCurrentIndex(-1);
    m_rows->SetupGraphicGrid();
    Timer2->start();
}

// Scrolls the view no further than needed to show the ad box, then corrects the horizontal
// position when the box is too wide to fit.
void frmMakeAds::showAdBox()
{
    canvasView->ensureWidgetVisible(CrwBox2003, 0, 0);
    // A box wider than the view would show its middle: the text starts at its left edge.
    if (CrwBox2003->width() > canvasView->viewport()->width())
        canvasView->horizontalScrollBar()->setValue(CrwBox2003->mapTo(canvas, QPoint()).x());
}

// The start is held inside the container: text at -300 counts from 0, and text at 5000 in a
// 720-pixel container from 719. The inner maximum keeps the clamp's upper bound from falling below
// 0 when the container has no width.
void frmMakeAds::showPreviewText()
{
    // From where the text starts, or from the area's left edge once it has been moved out there,
    // as much as the view holds.
    const int start = std::clamp(RichTextBox2->x(), 0, std::max(0, RTXContainer->width() - 1));
    const QPoint at = RTXContainer->mapTo(canvas, QPoint(start, 0));
    const int halfWidth = canvasView->viewport()->width() / 2;
    const int halfHeight = std::min(RTXContainer->height(), canvasView->viewport()->height()) / 2;
    // ensureVisible takes a point and margins around it, so passing the middle and half the size
    // asks for the whole rectangle. With a view 750 wide, the point start + 375 and a margin of
    // 375 cover start to start + 750.
    canvasView->ensureVisible(at.x() + halfWidth, at.y() + halfHeight, halfWidth, halfHeight);
}

// Passes the current tab's number as text: 0 for Graphics, 1 for Text, 2 for Layout. Those numbers
// follow the order of the addTab calls, so reordering the tabs changes what is sent. The base
// class still gets the event afterwards.
void frmMakeAds::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QString::number(SSTab1->currentIndex()), QStringLiteral("ad-makeads"));
    QWidget::mouseDoubleClickEvent(event);
}
