#include "ads/frmMakeAds.h"

#include "ads/group_cells.h"
#include "core/browse.h"
#include "core/dialogs.h"
#include "core/gdiplus.h"
#include "core/helpers.h"
#include "core/placeholder_window.h"
#include "core/raised_error.h"
#include "core/store.h"
#include "core/swf_template.h"
#include "platform/atomic_file.h"
#include "platform/back_color.h"
#include "platform/change_label.h"
#include "platform/codepage.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/rich_text_box.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmMakeAds);
// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "1", "Select Banner File", "*.png;*.tga", "frmMakeAds", "ShowPNG", nullptr, BrowseSpecial::BannerRow });
// clang-format on

namespace {

constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kGreen = 65280;
constexpr int32_t kRed = 255;
constexpr int kTextWidth = 16383;
const std::array<int, 3> kBoxLefts { 0, 140, 660 };
const std::array<int, 3> kBoxWidths { 140, 520, 140 };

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

double value(const QString &text)
{
    return platform::leadingNumber(text);
}

int whole(const QString &text)
{
    return int(std::clamp(platform::roundHalfEven(value(text)), -2147483647.0, 2147483647.0));
}

int16_t int16Of(double v)
{
    return int16_t(std::clamp(platform::roundHalfEven(v), -32768.0, 32767.0));
}

void setTop(QWidget *w, int top) { w->move(w->x(), top); }
void setLeft(QWidget *w, int left) { w->move(left, w->y()); }
void setWidth(QWidget *w, int width) { w->resize(std::max(width, 0), w->height()); }
void setHeight(QWidget *w, int height) { w->resize(w->width(), std::max(height, 0)); }

QString kindOf(const QString &file)
{
    return file.right(3).toUpper();
}

// Lets the template loader set the stand-in's variables.
class FlashSink : public TemplateVariableSink {
public:
    explicit FlashSink(platform::ShockwaveFlash *flash) : m_flash(flash) {}
    void SetVariable(const QString &name, const QString &value) override
    {
        m_flash->SetVariable(name, value);
    }

private:
    platform::ShockwaveFlash *m_flash;
};

// The one-line text file: UTF-8 with its byte-order mark; older files in the code page.
QString firstLineOf(const QByteArray &bytes)
{
    QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                     : platform::fromCodePage(bytes);
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

const char kSampleText[]
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 "
      "Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
      "\\red0\\green0\\blue255;\\red255\\green128\\blue0;\\red128\\green0\\blue128;}\r\n"
      "\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs40 Grand Opening Sale!\\cf0\\b0  \\cf2 Fresh "
      "fruit and vegetables\\cf0  \\cf3\\i every morning\\i0\\cf0  at \\cf4\\b Green Market"
      "\\b0\\cf0 , \\cf5 Main Street\\cf0  - call 555 0100\\par\r\n}\r\n";

} // namespace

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
    connectSliders();

    Timer1 = named("Timer1", new QTimer(this));
    Timer1->setInterval(0);
    Timer2 = named("Timer2", new QTimer(this));
    Timer2->setInterval(200);
    tmrForSWFBanners = named("tmrForSWFBanners", new QTimer(this));
    tmrForSWFBanners->setInterval(100);
    tmrCheckEndPoint = named("tmrCheckEndPoint", new QTimer(this));
    tmrCheckEndPoint->setInterval(3000);
    connect(Timer2, &QTimer::timeout, this, &frmMakeAds::Timer2_Timer);
    connect(tmrForSWFBanners, &QTimer::timeout, this, &frmMakeAds::tmrForSWFBanners_Timer);
    connect(tmrCheckEndPoint, &QTimer::timeout, this, &frmMakeAds::tmrCheckEndPoint_Timer);
    // A movie's end is not missed between two polls.
    connect(ShockwaveFlash1, &platform::ShockwaveFlash::lastFrameReached, this, [this] {
        if (tmrForSWFBanners->isActive())
            tmrForSWFBanners_Timer();
    });
    tmrCheckEndPoint->start();
    resize(760, 640);
}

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

    CrwBox2003 = named("CrwBox2003", new QWidget(canvas));
    CrwBox2003->setGeometry(0, 320, 720, 250);
    platform::setBackColor(CrwBox2003, 0);
    for (int i = 0; i < 3; ++i) {
        xpic4[i] = named(QStringLiteral("xpic4(%1)").arg(i), new QLabel(CrwBox2003));
        xpic4[i]->setProperty("Index", i);
        xpic4[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        xpic4[i]->setGeometry(kBoxLefts[i], 0, kBoxWidths[i], 75);
        AniGIF1[i] = named(QStringLiteral("AniGIF1(%1)").arg(i), new QLabel(CrwBox2003));
        AniGIF1[i]->setProperty("Index", i);
        AniGIF1[i]->setMovie(new QMovie(AniGIF1[i]));
        AniGIF1[i]->installEventFilter(this);
    }
    ShockwaveFlash1 = named("ShockwaveFlash1", new platform::ShockwaveFlash(CrwBox2003));
    ShockwaveFlash1->setGeometry(0, 0, 720, 75);
    picPng = named("picPng", new QLabel(CrwBox2003));
    picPng->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RTXContainer = named("RTXContainer", new QWidget(CrwBox2003));
    RTXContainer->setGeometry(0, 0, 720, 50);
    RichTextBox2 = named("RichTextBox2", new platform::RichTextBox(RTXContainer));
    RichTextBox2->setGeometry(0, 0, kTextWidth, 50);
    RichTextBox2->setFrameShape(QFrame::NoFrame);
    RichTextBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichTextBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichTextBox2->setLineWrapMode(QTextEdit::NoWrap);
    picJPG = named("picJPG", new QLabel(CrwBox2003));
    picJPG->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picJPG->setGeometry(0, 0, 720, 50);
    for (QWidget *w : std::initializer_list<QWidget *> { xpic4[0], xpic4[1], xpic4[2], AniGIF1[0],
             AniGIF1[1], AniGIF1[2], ShockwaveFlash1, picPng, RTXContainer, picJPG })
        w->hide();
}

void frmMakeAds::buildGraphicsTab(QWidget *tab)
{
    MSFlexGrid1 = named("MSFlexGrid1", new QTableWidget(1, 5, tab));
    MSFlexGrid1->setGeometry(4, 4, 440, 150);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->installEventFilter(this);
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, &frmMakeAds::MSFlexGrid1_Click);
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, &frmMakeAds::MSFlexGrid1_DblClick);
    UpDown1Up = named("UpDown1Up", new QToolButton(tab));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Up->setGeometry(448, 4, 24, 20);
    UpDown1Down = named("UpDown1Down", new QToolButton(tab));
    UpDown1Down->setArrowType(Qt::DownArrow);
    UpDown1Down->setGeometry(448, 24, 24, 20);
    connect(UpDown1Up, &QToolButton::clicked, this, &frmMakeAds::UpDown1_UpClick);
    connect(UpDown1Down, &QToolButton::clicked, this, &frmMakeAds::UpDown1_DownClick);

    Label1 = label(tab, "Label1", QStringLiteral("Placement Box"), QRect(480, 4, 120, 18));
    Label4 = label(tab, "Label4", QStringLiteral("Click positions to Add Image"),
        QRect(480, 100, 260, 18));
    Label1->installEventFilter(this);
    Label4->installEventFilter(this);
    const char *captions[3] = { "H=75  W=140", "H=75  W=520", "H=75  W=140" };
    const int mapLefts[3] = { 480, 520, 700 };
    const int mapWidths[3] = { 40, 180, 40 };
    for (int i = 0; i < 3; ++i) {
        P1[i] = named(QStringLiteral("P1(%1)").arg(i), new QLabel(tab));
        P1[i]->setProperty("Index", i);
        P1[i]->setFrameShape(QFrame::Box);
        P1[i]->setGeometry(mapLefts[i], 24, mapWidths[i], 30);
        P1[i]->installEventFilter(this);
        lblPlacement[i] = named(
            QStringLiteral("lblPlacement(%1)").arg(i), new QLabel(QLatin1String(captions[i]), tab));
        lblPlacement[i]->setProperty("Index", i);
        lblPlacement[i]->setGeometry(mapLefts[i], 56, mapWidths[i] + 40, 16);
        lblPlacement[i]->installEventFilter(this);
        Check1[i] = named(QStringLiteral("Check1(%1)").arg(i),
            new QCheckBox(QStringLiteral("Pic%1").arg(i + 1), tab));
        Check1[i]->setProperty("Index", i);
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

    connect(cmdPreview, &QPushButton::clicked, this, &frmMakeAds::cmdPreview_Click);
    connect(cmdAddJPG, &QPushButton::clicked, this, &frmMakeAds::cmdAddJPG_Click);
    connect(Command11, &QPushButton::clicked, this, &frmMakeAds::Command11_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmMakeAds::cmdDel_Click);
    connect(CmdEdit, &QPushButton::clicked, this, &frmMakeAds::CmdEdit_Click);
    connect(chkOverlap, &QCheckBox::clicked, this, &frmMakeAds::chkOverlap_Click);
    connect(Command13, &QPushButton::clicked, this, &frmMakeAds::Command13_Click);
    connect(Command14, &QPushButton::clicked, this, &frmMakeAds::Command14_Click);
    connect(Command9, &QPushButton::clicked, this, &frmMakeAds::Command9_Click);
    connect(cdmSetDefPos, &QPushButton::clicked, this, &frmMakeAds::cdmSetDefPos_Click);
}

void frmMakeAds::buildTextTab(QWidget *tab)
{
    Frame1 = named("Frame1", new QFrame(tab));
    Frame1->setGeometry(4, 4, 740, 150);
    RichTextBox1 = named("RichTextBox1", new platform::RichTextBox(Frame1));
    RichTextBox1->setGeometry(0, 0, 740, 90);
    RichTextBox1->installEventFilter(this);
    RichTextBox1->viewport()->installEventFilter(this);
    txtUNICODE = named("txtUNICODE", new QLineEdit(Frame1));
    txtUNICODE->setGeometry(0, 94, 740, 24);
    txtUNICODE->hide();
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    txtUNICODE->setFont(arial);
    connect(txtUNICODE, &QLineEdit::textChanged, this,
        [this](const QString &text) { RichTextBox1->setText(text); });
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
    Label14->installEventFilter(this);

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
    cmdSelectJPGSCROLL->setEnabled(false);
    Label17 = label(tab, "Label17", QStringLiteral("LOGO"), QRect(0, 0, 10, 10));
    Label17->hide();
    Command4 = button(tab, "Command4", QStringLiteral("&Save"), QRect(640, 270, 100, 30));

    mnuMatter = named("mnuMatter", new QMenu(QStringLiteral("Matter"), this));
    mnuMatter->addAction(QStringLiteral("Bold"), this, &frmMakeAds::Command1_Click);
    mnuMatter->addAction(QStringLiteral("Italics"), this, &frmMakeAds::Command2_Click);
    mnuMatter->addAction(QStringLiteral("Underline"), this, &frmMakeAds::Command3_Click);
    mnuMatter->addSeparator();
    mnuMatter->addAction(QStringLiteral("Change Font Color"), this, &frmMakeAds::Command6_Click);
    mnuMatter->addAction(QStringLiteral("Change Background Color"), this, &frmMakeAds::Command7_Click);
    mnuMatter->addSeparator();
    mnuMatter->addAction(QStringLiteral("Refresh"), this, &frmMakeAds::Command5_Click);
    mnuMatter->addAction(QStringLiteral("Play"), this, &frmMakeAds::cmdPlayScroll_Click);
    mnuMatter->addAction(QStringLiteral("Stop"), this, &frmMakeAds::cmdStopScroll_Click);

    connect(Command1, &QPushButton::clicked, this, &frmMakeAds::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMakeAds::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMakeAds::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &frmMakeAds::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmMakeAds::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmMakeAds::Command8_Click);
    connect(cmbFont, &QComboBox::activated, this, &frmMakeAds::cmbFont_Click);
    connect(chkUnicode, &QCheckBox::clicked, this, &frmMakeAds::chkUnicode_Click);
    connect(chkUseJPGSCROLL, &QCheckBox::clicked, this, &frmMakeAds::chkUseJPGSCROLL_Click);
    connect(cmdSelectJPGSCROLL, &QPushButton::clicked, this, &frmMakeAds::cmdSelectJPGSCROLL_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMakeAds::Command4_Click);
    connect(lblutfcolor, &platform::ChangeLabel::Change, this, &frmMakeAds::applyUnicodeColour);
    connect(lblBackColor, &platform::ChangeLabel::Change, this, &frmMakeAds::applyBackColour);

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
    connect(UpDown2Left, &QToolButton::clicked, this, &frmMakeAds::UpDown2_LeftClick);
    connect(UpDown2Right, &QToolButton::clicked, this, &frmMakeAds::UpDown2_RightClick);
    connect(UpDown3Left, &QToolButton::clicked, this, &frmMakeAds::UpDown3_LeftClick);
    connect(UpDown3Right, &QToolButton::clicked, this, &frmMakeAds::UpDown3_RightClick);
    connect(Command10, &QPushButton::clicked, this, &frmMakeAds::Command10_Click);
    connect(cmdSetEndPoint, &QPushButton::clicked, this, &frmMakeAds::cmdSetEndPoint_Click);
    connect(cmdClearEndPoint, &QPushButton::clicked, this, &frmMakeAds::cmdClearEndPoint_Click);
    connect(cmdPlayScroll, &QPushButton::clicked, this, &frmMakeAds::cmdPlayScroll_Click);
    connect(Command5, &QPushButton::clicked, this, &frmMakeAds::Command5_Click);
    connect(cmdStopScroll, &QPushButton::clicked, this, &frmMakeAds::cmdStopScroll_Click);
}

void frmMakeAds::buildLayoutTab(QWidget *tab)
{
    struct SliderRow {
        QSlider *&slider;
        const char *name;
        QLabel *&shown;
        const char *labelName;
        const char *caption;
        int low, high;
        bool vertical;
    };
    const SliderRow rows[] = {
        { Slider1, "Slider1", lblFontSize, "lblFontSize", "Font size", 4, 72, false },
        { Slider2, "Slider2", Label5, "Label5", "Text top", 0, 250, true },
        { Slider3, "Slider3", Label6, "Label6", "Graphics top", 0, 250, true },
        { Slider4, "Slider4", labelHeight, "labelHeight", "Graphics height", 0, 250, true },
        { Slider5, "Slider5", lblScrollLevel, "lblScrollLevel", "Box top", 320, 570, true },
        { Slider6, "Slider6", lblScLeft, "lblScLeft", "Box left", 0, 700, false },
        { Slider7, "Slider7", lblScWidth, "lblScWidth", "Box width", 100, 800, false },
        { Slider8, "Slider8", lblScrollBoxHeight, "lblScrollBoxHeight", "Box height", 5, 300, true },
        { Slider9, "Slider9", lblTextBoxHeight, "lblTextBoxHeight", "Text height", 0, 250, true },
        { sldAlphaG, "sldAlphaG", lblAlphaG, "lblAlphaG", "Graphic alpha", 1, 255, false },
        { sldAlphaT, "sldAlphaT", lblAlphaT, "lblAlphaT", "Text alpha", 1, 255, false },
    };
    int top = 4;
    for (const SliderRow &row : rows) {
        label(tab, "", QLatin1String(row.caption), QRect(4, top, 110, 20));
        row.slider = named(row.name,
            new QSlider(row.vertical ? Qt::Vertical : Qt::Horizontal, tab));
        row.slider->setRange(row.low, row.high);
        // Vertical sliders are laid flat here; their orientation is what the value means.
        row.slider->setGeometry(118, top, 300, 20);
        row.slider->setPageStep(1);
        row.shown = label(tab, row.labelName, QString::number(row.low), QRect(424, top, 60, 20));
        top += 24;
    }
    Slider1->setPageStep(4);
    sldAlphaG->setPageStep(4);
    sldAlphaT->setPageStep(4);
    Slider1->setValue(10);
    lblFontSize->setText(QStringLiteral("10"));
    label(tab, "", QStringLiteral("Speed"), QRect(500, 4, 50, 20));
    txtScrollSpeed = named("txtScrollSpeed", new QLineEdit(QStringLiteral("2"), tab));
    txtScrollSpeed->setGeometry(552, 4, 40, 22);
    txtScrollSpeed->installEventFilter(this);
    label(tab, "", QStringLiteral("From  -9 to 10"), QRect(596, 4, 120, 20));
}

void frmMakeAds::connectSliders()
{
    for (QSlider *s : { Slider2, Slider3, Slider4, Slider5, Slider6, Slider7, Slider8, Slider9,
             sldAlphaG, sldAlphaT })
        connect(s, &QSlider::valueChanged, this, [this, s] { sliderMoved(s); });
    connect(Slider1, &QSlider::valueChanged, this, &frmMakeAds::Slider1_Scroll);
}

void frmMakeAds::sliderMoved(QSlider *s)
{
    const int v = s->value();
    const QString text = QString::number(v);
    if (s == Slider2) {
        Label5->setText(text);
        setTop(RTXContainer, v);
        setTop(picJPG, v);
    } else if (s == Slider3) {
        Label6->setText(text);
        for (int i = 0; i < 3; ++i) {
            setTop(xpic4[i], v);
            setTop(AniGIF1[i], v);
        }
        setTop(ShockwaveFlash1, v);
        setTop(picPng, v);
    } else if (s == Slider4) {
        labelHeight->setText(text);
        setHeight(ShockwaveFlash1, v);
    } else if (s == Slider5) {
        lblScrollLevel->setText(text);
        setTop(CrwBox2003, v);
    } else if (s == Slider6) {
        lblScLeft->setText(text);
        setLeft(CrwBox2003, v);
    } else if (s == Slider7) {
        lblScWidth->setText(text);
        setWidth(CrwBox2003, v);
    } else if (s == Slider8) {
        lblScrollBoxHeight->setText(text);
        setHeight(CrwBox2003, v);
    } else if (s == Slider9) {
        lblTextBoxHeight->setText(text);
        setHeight(RTXContainer, v);
        setHeight(RichTextBox2, v);
        setHeight(picJPG, v);
    } else if (s == sldAlphaG) {
        lblAlphaG->setText(text);
    } else if (s == sldAlphaT) {
        lblAlphaT->setText(text);
    }
}

// As a move does: the label and the preview follow even when the value stays.
void frmMakeAds::setSlider(QSlider *s, int v)
{
    const QSignalBlocker block(s);
    s->setValue(v);
    if (s == Slider1)
        Slider1_Scroll();
    else
        sliderMoved(s);
}

QString frmMakeAds::FileNameToSaveAs() const
{
    return store().AdTextFileName;
}

void frmMakeAds::setFileNameToSaveAs(const QString &name)
{
    store().AdTextFileName = name;
}

QString frmMakeAds::CurrentAdName() const
{
    return lblAdname->text();
}

QString frmMakeAds::adsFolder() const
{
    return store().DataFolder + QStringLiteral("\\ads\\");
}

void frmMakeAds::Form_Load()
{
    SettingsStore &s = store();
    RTXContainer->raise();
    Line7->show();
    Line8->show();
    Label9->show();

    const int fw = std::max(1, int(s.FrameWidth > 0 ? s.FrameWidth : 720));
    const int fh = std::max(1, int(s.FrameHeight > 0 ? s.FrameHeight : 576));
    canvas->resize(std::max(fw, 800), std::max(fh, 600));
    int line4Twips = 10800;
    QList<QWidget *> hidden;
    int slider8Max = 250;
    if (s.Resolution == 1280 || s.Resolution == 1920) {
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
        resize(platform::twipsToPixels(11400), platform::twipsToPixels(9600));
        hidden = { Line7, Line10, Line11, Label9 };
    }
    Line4->resize(platform::twipsToPixels(line4Twips), Line4->height());
    for (QWidget *w : hidden)
        w->hide();
    Slider8->setMaximum(slider8Max);

    setWidth(RTXContainer, int(800 * s.ScaleX));
    Slider5->setMaximum(fh);
    Slider6->setMaximum(fw);
    Slider7->setMaximum(fw);
    Slider2->setMaximum(fh);
    Slider3->setMaximum(fh);
    Slider4->setMaximum(fh);
    lblScWidth->setText(QString::number(platform::roundHalfEven(800 * s.ScaleX)));
    lblScrollBoxHeight->setText(QString::number(platform::roundHalfEven(600 * s.ScaleY)));

    chkUseJPGSCROLL->show();
    lblJPGSCROLL->show();
    cmdSelectJPGSCROLL->show();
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
    PlaceBoxes();
    LastKind.clear();
    SwfRunning = false;
    SwfTotalFrames = 0;
    SwfCurrentFrame = 0;
    P1[0]->setText(QStringLiteral("A"));
    P1[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmbFont->clear();
    for (int i = 0; i < int(s.FontCount) && i < s.FontNames.size(); ++i)
        cmbFont->addItem(s.FontNames.at(i));
    cmbFont->setCurrentIndex(-1);
    SetupGraphicGrid();
    Timer2->start();
}

void frmMakeAds::PlaceBoxes()
{
    for (int i = 0; i < 3; ++i) {
        setLeft(xpic4[i], kBoxLefts[i]);
        setLeft(AniGIF1[i], kBoxLefts[i]);
        setTop(AniGIF1[i], xpic4[i]->y());
    }
    setLeft(ShockwaveFlash1, 0);
    picPng->move(0, 0);
}

void frmMakeAds::SetupGraphicGrid()
{
    const char *headers[5] = { "Sequence", "Position", "File", "Effect", "Duration" };
    for (int c = 0; c < 5; ++c) {
        group_cells::setText(MSFlexGrid1, 0, c, QLatin1String(headers[c]));
        group_cells::setBackground(MSFlexGrid1, 0, c, QColor(235, 113, 184));
    }
    MSFlexGrid1->setColumnWidth(2, int(MSFlexGrid1->columnWidth(2) * 2.6));
    MSFlexGrid1->setColumnHidden(3, true);
    QPalette p = MSFlexGrid1->palette();
    p.setColor(QPalette::Base, QColor(255, 184, 255));
    MSFlexGrid1->setPalette(p);
}

bool frmMakeAds::ShowPNG(const QString &path)
{
    if (kindOf(path) == u"TGA")
        return true;
    try {
        int32_t width = -1;
        int32_t height = -1;
        const QImage picture = LoadPictureGDIPlus(path, width, height, 0, 0);
        picPng->setPixmap(QPixmap::fromImage(picture));
        picPng->resize(picture.size());
        return true;
    } catch (const std::exception &e) {
        qDebug().noquote() << "ad designer: banner not shown:" << path << e.what();
        return false;
    }
}

void frmMakeAds::cmdPreview_Click()
{
    const int top = Slider3->value();
    for (int i = 0; i < 3; ++i) {
        setTop(xpic4[i], top);
        setTop(AniGIF1[i], top);
    }
    if (LastKind == u"SWF") {
        setTop(ShockwaveFlash1, top);
        if (!chkOverlap->isChecked())
            setHeight(ShockwaveFlash1, Slider4->value());
    }
    for (QLabel *box : xpic4)
        setHeight(box, Slider4->value());
    for (QWidget *w : std::initializer_list<QWidget *> { xpic4[0], xpic4[1], xpic4[2], AniGIF1[0],
             AniGIF1[1], AniGIF1[2], ShockwaveFlash1, RTXContainer, picJPG, picPng })
        w->hide();
    tmrForSWFBanners->stop();
    playRowsFrom(1);
}

// The rows play one after another in this loop; the text part follows the last one, a row
// that fails, or the end of a Flash movie.
void frmMakeAds::playRowsFrom(int row)
{
    for (;; ++row) {
        if (MSFlexGrid1->rowCount() <= 1 || row >= MSFlexGrid1->rowCount()) {
            StartTextRoll();
            Timer1->stop();
            return;
        }
        group_cells::setCurrent(MSFlexGrid1, row, MSFlexGrid1->currentColumn() < 0 ? 0 : MSFlexGrid1->currentColumn());
        const RowOutcome outcome = PlayGraphicRow(row);
        if (outcome == RowOutcome::Failed) {
            StartTextRoll();
            Timer1->stop();
            CrwBox2003->show();
            return;
        }
        if (outcome == RowOutcome::SwfStarted) {
            CrwBox2003->show();
            if (chkOverlap->isChecked())
                StartTextRoll();
            else
                tmrForSWFBanners->start();
            return;
        }
    }
}

frmMakeAds::RowOutcome frmMakeAds::PlayGraphicRow(int row)
{
    SwfRunning = false;
    const int index = whole(group_cells::text(MSFlexGrid1, row, 1));
    const QString file = group_cells::text(MSFlexGrid1, row, 2);
    LastKind = kindOf(file);
    const QString path = store().DataFolder + QStringLiteral("\\images\\") + file;
    const bool boxed = index >= 0 && index <= 2;
    if (LastKind == u"JPG" || LastKind == u"BMP") {
        if (!boxed)
            return RowOutcome::Shown;
        QLabel *box = xpic4[index];
        box->show();
        platform::setBackColor(box, 0);
        QPixmap picture;
        // A picture that cannot be read leaves the box as it was.
        if (picture.load(platform::paths::toNative(path)))
            box->setPixmap(picture);
        else
            qDebug().noquote() << "ad designer: picture not shown:" << path;
        return RowOutcome::Shown;
    }
    if (LastKind == u"GIF") {
        if (!boxed) {
            qDebug().noquote() << "ad designer: animation without a box:" << file;
            return RowOutcome::Failed;
        }
        QLabel *box = AniGIF1[index];
        QMovie *movie = box->movie();
        movie->stop();
        movie->setFileName(platform::paths::toNative(path));
        if (!movie->isValid() || !movie->jumpToFrame(0)) {
            qDebug().noquote() << "ad designer: animation not shown:" << path;
            return RowOutcome::Failed;
        }
        box->resize(movie->currentImage().size());
        box->show();
        movie->start();
        return RowOutcome::Shown;
    }
    if (LastKind == u"SWF") {
        ShockwaveFlash1->setMovie(path);
        try {
            FlashSink sink(ShockwaveFlash1);
            LoadSWFTemplate(file, sink);
        } catch (const std::exception &e) {
            qDebug().noquote() << "ad designer: template not loaded for" << file << e.what();
            return RowOutcome::Failed;
        }
        if (chkOverlap->isChecked())
            ShockwaveFlash1->resize(whole(ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 8)),
                whole(ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 9)));
        else
            setWidth(ShockwaveFlash1, CrwBox2003->width());
        RTXContainer->show();
        ShockwaveFlash1->show();
        SwfTotalFrames = ShockwaveFlash1->TotalFrames();
        SwfCurrentFrame = 1;
        ShockwaveFlash1->Play();
        SwfRunning = true;
        return RowOutcome::SwfStarted;
    }
    if (LastKind == u"PNG" || LastKind == u"TGA") {
        // The banner row holds its full path.
        if (!ShowPNG(file))
            return RowOutcome::Failed;
        picPng->show();
        return RowOutcome::Shown;
    }
    return RowOutcome::Shown;
}

void frmMakeAds::Timer1_Timer()
{
    playRowsFrom(MSFlexGrid1->currentRow() + 1);
}

void frmMakeAds::Timer2_Timer()
{
    Timer2->stop();
    cmdPreview_Click();
}

void frmMakeAds::tmrForSWFBanners_Timer()
{
    SwfCurrentFrame = ShockwaveFlash1->CurrentFrame();
    if (SwfTotalFrames - 2 > SwfCurrentFrame)
        return;
    tmrForSWFBanners->stop();
    StartTextRoll();
}

void frmMakeAds::tmrCheckEndPoint_Timer()
{
    const bool unset = value(lblEndPoint->text()) == 0;
    platform::setBackColor(cmdSetEndPoint, unset ? kGreen : kButtonFace);
    platform::setBackColor(cmdClearEndPoint, unset ? kRed : kButtonFace);
}

void frmMakeAds::cmdAddJPG_Click()
{
    if (MSFlexGrid1->rowCount() < 2) {
        P1_Click(0);
        return;
    }
    ShowMsg(QStringLiteral("Graphic has already been added.... \rTo change, Remove the Graphic and try again "));
}

void frmMakeAds::Command11_Click()
{
    if (MSFlexGrid1->rowCount() < 2) {
        BrowseFile(QStringLiteral("Select Banner File"), QStringLiteral("*.png;*.tga"),
            QStringLiteral("1"));
        return;
    }
    ShowMsg(QStringLiteral("Graphic has already been added.... \rTo change, Remove the Graphic and try again "));
}

void frmMakeAds::P1_Click(int index)
{
    if (index == 1 && !Check1[0]->isChecked()) {
        ShowMsg(QStringLiteral("Please select for the First/Leftmost box first"));
        return;
    }
    if (index == 2 && !Check1[1]->isChecked()) {
        ShowMsg(QStringLiteral("Please select for the Second/Middle box first"));
        return;
    }
    if (Check1[index]->isChecked())
        return;
    store().GraphicPickerBox = int16_t(index);
    Check1[index]->setChecked(true);
    PlaceholderWindow::showWindow(QStringLiteral("frmSelectAdPath"));
}

void frmMakeAds::MSFlexGrid1_Click()
{
    cmdDel->setEnabled(true);
    CmdEdit->setEnabled(true);
}

void frmMakeAds::MSFlexGrid1_DblClick()
{
    CmdEdit_Click();
}

void frmMakeAds::CmdEdit_Click()
{
    const int row = MSFlexGrid1->currentRow();
    if (row < 1)
        return;
    const QString file = group_cells::text(MSFlexGrid1, row, 2);
    if (kindOf(file) == u"PNG" || kindOf(file) == u"TGA")
        return;
    SettingsStore &s = store();
    s.GraphicPickerFile = file;
    s.GraphicPickerEffect = value(group_cells::text(MSFlexGrid1, row, 3));
    s.GraphicPickerDuration = int16Of(value(group_cells::text(MSFlexGrid1, row, 4)));
    s.GraphicPickerLoading = -1;
    s.GraphicPickerEdit = -1;
    s.GraphicPickerBox = int16_t(row - 1);
    PlaceholderWindow::showWindow(QStringLiteral("frmSelectAdPath"));
}

void frmMakeAds::MSFlexGrid1_KeyDown(int KeyCode)
{
    if (KeyCode != 46)
        return;
    const int row = MSFlexGrid1->currentRow();
    const int graphics = MSFlexGrid1->rowCount() - 1;
    if (row < 1 || graphics < 1)
        return;
    if (graphics == 1) {
        MSFlexGrid1->setRowCount(1);
        for (QCheckBox *box : Check1)
            box->setChecked(false);
        return;
    }
    const int box = whole(group_cells::text(MSFlexGrid1, row, 0)) - 1;
    MSFlexGrid1->removeRow(row);
    if (box >= 0 && box <= 2)
        Check1[box]->setChecked(false);
}

void frmMakeAds::cmdDel_Click()
{
    MSFlexGrid1_KeyDown(46);
}

void frmMakeAds::chkOverlap_Click()
{
    Slider4->setEnabled(!chkOverlap->isChecked());
    ShockwaveFlash1->resize(whole(ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 8)),
        whole(ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 9)));
}

void frmMakeAds::stopFlash()
{
    if (ShockwaveFlash1->Playing()) {
        ShockwaveFlash1->Stop();
        ShockwaveFlash1->GotoFrame(1);
    }
}

void frmMakeAds::Command13_Click()
{
    stopFlash();
}

void frmMakeAds::Command14_Click()
{
    stopFlash();
    platform::windows::unload(QStringLiteral("frmMakeAds"));
}

void frmMakeAds::Command9_Click()
{
    QWidget *loading = platform::windows::load(QStringLiteral("frmLoading"));
    if (loading)
        loading->show();
    if (QWidget *painter = PlaceholderWindow::showWindow(QStringLiteral("frmPainter")))
        painter->setWindowTitle(store().SoftwareName + QStringLiteral(" - Painter"));
    if (loading)
        platform::windows::unload(QStringLiteral("frmLoading"));
}

void frmMakeAds::cdmSetDefPos_Click()
{
    const SettingsStore &s = store();
    const QString general = QStringLiteral("General");
    bool written = platform::profile::writeString(
        s.IniPath, general, QStringLiteral("ScrollPos"), MakeAStringOfScrollPositionVars());
    written = platform::profile::writeString(s.IniPath, general, QStringLiteral("Slider2Val"),
                  Label5->text())
        && written;
    written = platform::profile::writeString(s.IniPath, general, QStringLiteral("Slider3Val"),
                  Label6->text())
        && written;
    if (!written)
        ShowMsg(QStringLiteral("Default positions could not be saved in ") + s.IniPath);
}

void frmMakeAds::Label1_Click()
{
    ShowMsg(QStringLiteral("34"));
    for (QLabel *box : xpic4)
        setTop(box, 34);
}

void frmMakeAds::Label4_Click()
{
    ShowMsg(QStringLiteral("50"));
    for (QLabel *box : xpic4)
        setTop(box, 50);
}

void frmMakeAds::swapGraphicRows(int a, int b)
{
    for (int c = 1; c <= 4; ++c) {
        const QString first = group_cells::text(MSFlexGrid1, a, c);
        group_cells::setText(MSFlexGrid1, a, c, group_cells::text(MSFlexGrid1, b, c));
        group_cells::setText(MSFlexGrid1, b, c, first);
    }
    group_cells::setCurrent(MSFlexGrid1, b, 1);
}

void frmMakeAds::UpDown1_UpClick()
{
    const int r = MSFlexGrid1->currentRow();
    if (r - 1 >= 1 && r < MSFlexGrid1->rowCount())
        swapGraphicRows(r, r - 1);
}

void frmMakeAds::UpDown1_DownClick()
{
    const int r = MSFlexGrid1->currentRow();
    if (r >= 1 && r + 1 < MSFlexGrid1->rowCount())
        swapGraphicRows(r, r + 1);
}

void frmMakeAds::Slider1_Scroll()
{
    const int size = Slider1->value();
    if (!chkUnicode->isChecked()) {
        RichTextBox1->setSelFontSize(size);
        return;
    }
    QFont font = txtUNICODE->font();
    font.setPointSize(size);
    txtUNICODE->setFont(font);
    lblFontSize->setText(QString::number(size));
    const int32_t colour = int32_t(value(lblutfcolor->text()));
    for (platform::RichTextBox *box : { RichTextBox1, RichTextBox2 }) {
        box->selectAll();
        box->setSelFontSize(size);
        box->setSelFontName(font.family());
        box->setSelColor(colour);
        box->setSelBold(font.bold());
    }
}

void frmMakeAds::txtScrollSpeed_LostFocus()
{
    const int speed = whole(txtScrollSpeed->text());
    if (speed == 0 || speed > 10)
        txtScrollSpeed->setText(QStringLiteral("2"));
    store().CaptionScrollSpeed = int16Of(value(txtScrollSpeed->text()));
}

QString frmMakeAds::MakeAStringOfScrollPositionVars()
{
    ScrollLayout v;
    v.BoxHeight = whole(labelHeight->text());
    v.Overlap = chkOverlap->isChecked();
    v.ScrollLevel = whole(lblScrollLevel->text());
    v.ScrollSpeed = whole(txtScrollSpeed->text());
    v.ScrollLeft = whole(lblScLeft->text());
    v.ScrollWidth = whole(lblScWidth->text());
    v.ScrollHeight = whole(lblScrollBoxHeight->text());
    v.JpgScrollFile = lblJPGSCROLL->text();
    v.TextBoxHeight = whole(lblTextBoxHeight->text());
    v.GraphicTop = whole(Label6->text());
    v.TextTop = whole(Label5->text());
    v.GraphicAlpha = whole(lblAlphaG->text());
    v.TextAlpha = whole(lblAlphaT->text());
    v.Unicode = chkUnicode->isChecked();
    v.FontName = cmbFont->currentText();
    v.FontColor = whole(lblutfcolor->text());
    v.FontSize = txtUNICODE->font().pointSize();
    v.FontBold = txtUNICODE->font().bold();
    const SettingsStore &s = store();
    const ScrollPositionString::Built built = ScrollPositionString::make(v, s.FrameHeight);

    // The corrections show in the controls, as the string holds them.
    if (built.values.ScrollSpeed != v.ScrollSpeed || txtScrollSpeed->text().size() < 2)
        txtScrollSpeed->setText(ScrollPositionString::speedText(built.values.ScrollSpeed));
    if (built.values.ScrollLevel != v.ScrollLevel)
        lblScrollLevel->setText(QString::number(built.values.ScrollLevel));
    if (v.GraphicAlpha == 0)
        lblAlphaG->setText(QStringLiteral("250"));
    if (v.TextAlpha == 0)
        lblAlphaT->setText(QStringLiteral("250"));
    if (lblJPGSCROLL->text().size() < 24)
        lblJPGSCROLL->setText(lblJPGSCROLL->text().leftJustified(24, u' '));
    if (v.TextBoxHeight == 0)
        lblTextBoxHeight->setText(QStringLiteral("50"));
    return built.text;
}

bool frmMakeAds::SaveTad()
{
    const QString path = adsFolder() + lblAdname->text() + QStringLiteral(".ad");
    AdFileRecord header;
    header.A = int16Of(value(Label5->text()));
    header.B = MakeAStringOfScrollPositionVars();
    header.C = value(lblEndPoint->text());
    header.D = int16Of(value(Label6->text()));
    header.E = value(lblBackColor->text());
    QList<AdFileRecord> graphics;
    for (int r = 1; r < MSFlexGrid1->rowCount(); ++r) {
        AdFileRecord g;
        g.A = int16Of(value(group_cells::text(MSFlexGrid1, r, 1)));
        g.B = group_cells::text(MSFlexGrid1, r, 2).left(120);
        g.C = value(group_cells::text(MSFlexGrid1, r, 3));
        g.D = int16Of(value(group_cells::text(MSFlexGrid1, r, 4)));
        g.E = header.E;
        graphics.append(g);
    }
    if (MSFlexGrid1->rowCount() > 1)
        group_cells::setCurrent(MSFlexGrid1, MSFlexGrid1->rowCount() - 1, 0);
    QString error;
    if (!writeAdFile(path, header, graphics, &error)) {
        ShowMsg(QStringLiteral("Ad is not Saved.... the file could not be written: ") + path
                + QStringLiteral("\r\n") + error);
        return false;
    }
    return true;
}

void frmMakeAds::Command1_Click()
{
    const bool bold = !RichTextBox1->SelBold();
    RichTextBox1->setSelBold(bold);
    if (!chkUnicode->isChecked())
        return;
    QFont font = txtUNICODE->font();
    font.setBold(!font.bold());
    txtUNICODE->setFont(font);
    for (platform::RichTextBox *box : { RichTextBox1, RichTextBox2 }) {
        box->selectAll();
        box->setSelBold(font.bold());
    }
}

void frmMakeAds::Command2_Click()
{
    RichTextBox1->setSelItalic(!RichTextBox1->SelItalic());
    QFont font = txtUNICODE->font();
    font.setItalic(!font.italic());
    txtUNICODE->setFont(font);
}

void frmMakeAds::Command3_Click()
{
    RichTextBox1->setSelUnderline(!RichTextBox1->SelUnderline());
    QFont font = txtUNICODE->font();
    font.setUnderline(!font.underline());
    txtUNICODE->setFont(font);
}

void frmMakeAds::Command6_Click()
{
    SettingsStore &s = store();
    s.PickTarget = RichTextBox1;
    s.PickMode = QStringLiteral("FCOLORRTF");
    s.PickReturn = lblutfcolor;
    PlaceholderWindow::showWindow(QStringLiteral("frmColorPicker"));
}

void frmMakeAds::Command7_Click()
{
    SettingsStore &s = store();
    s.PickTarget = RichTextBox1;
    s.PickReturn = lblBackColor;
    s.PickMode = QStringLiteral("BGCOLOR");
    PlaceholderWindow::showWindow(QStringLiteral("frmColorPicker"));
    Check2->setChecked(false);
}

void frmMakeAds::applyUnicodeColour()
{
    const int32_t colour = int32_t(value(lblutfcolor->text()));
    QPalette p = txtUNICODE->palette();
    p.setColor(QPalette::Text, platform::shownColor(colour));
    txtUNICODE->setPalette(p);
    if (!chkUnicode->isChecked())
        return;
    for (platform::RichTextBox *box : { RichTextBox1, RichTextBox2 }) {
        box->selectAll();
        box->setSelColor(colour);
    }
}

void frmMakeAds::applyBackColour()
{
    const int32_t colour = int32_t(value(lblBackColor->text()));
    RichTextBox1->setBackColor(colour);
    RichTextBox2->setBackColor(colour);
    platform::setBackColor(RTXContainer, colour);
    platform::setBackColor(CrwBox2003, colour);
    platform::setBackColor(txtUNICODE, colour);
}

void frmMakeAds::cmbFont_Click()
{
    const QString name = cmbFont->currentText();
    RichTextBox1->setSelFontName(name);
    QFont font = txtUNICODE->font();
    font.setFamily(name);
    txtUNICODE->setFont(font);
}

void frmMakeAds::Command8_Click()
{
    SettingsStore &s = store();
    s.LogoPickerMode = QStringLiteral("GRTF");
    s.LogoPickerTarget = Label17;
    PlaceholderWindow::showWindow(QStringLiteral("frmSelectLogo"));
}

bool frmMakeAds::CopyIMG2RTF()
{
    const QString path = Label17->text();
    QImage picture;
    if (!picture.load(platform::paths::toNative(path)) || picture.isNull())
        return false;
    // Straight into the document at the caret: the clipboard is the operator's, not ours.
    static int inserted = 0;
    const QUrl name(QStringLiteral("kelvane-inserted-%1").arg(++inserted));
    RichTextBox1->document()->addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    RichTextBox1->textCursor().insertImage(format);
    return true;
}

void frmMakeAds::loadSampleText()
{
    RichTextBox1->setTextRTF(QString::fromLatin1(kSampleText));
}

void frmMakeAds::Label14_DblClick()
{
    loadSampleText();
}

void frmMakeAds::chkUnicode_Click()
{
    txtUNICODE->setVisible(!txtUNICODE->isVisible());
}

void frmMakeAds::chkUseJPGSCROLL_Click()
{
    const bool jpg = chkUseJPGSCROLL->isChecked();
    Frame1->setEnabled(!jpg);
    Frame2->setEnabled(!jpg);
    RichTextBox1->setEnabled(!jpg);
    Check2->setEnabled(!jpg);
    cmdSelectJPGSCROLL->setEnabled(jpg);
    if (jpg)
        RichTextBox1->setText(QStringLiteral("None"));
    else
        lblJPGSCROLL->clear();
}

void frmMakeAds::cmdSelectJPGSCROLL_Click()
{
    PlaceholderWindow::showWindow(QStringLiteral("frmSelectJPGSCROLL"));
}

void frmMakeAds::Command4_Click()
{
    if (MSFlexGrid1->rowCount() <= 1 && RichTextBox1->Text().isEmpty()) {
        ShowMsg(QStringLiteral("Ad is not Saved.... Please include at least one Graphic file or some text"));
        return;
    }
    if (chkUseJPGSCROLL->isChecked() && platform::trimBlanks(lblJPGSCROLL->text()).isEmpty()) {
        ShowMsg(QStringLiteral("JPG Scroll file not selected!"));
        return;
    }
    if (RichTextBox1->Text() == u"None")
        lblEndPoint->setText(QStringLiteral("1"));
    if (RichTextBox1->Text().isEmpty()) {
        RichTextBox1->setText(QStringLiteral("None"));
        lblEndPoint->setText(QStringLiteral("1"));
    }
    if (value(lblEndPoint->text()) == 0 && !chkUseJPGSCROLL->isChecked()) {
        ShowMsg(QStringLiteral("Ad is not Saved....\r\n Please set the Endpoint of the scroll\r\n"
                               "Click the 'Set' button when the scroll moves out of the screen on "
                               "the LEFT side..."));
        cmdClearEndPoint_Click();
        return;
    }
    if (!SaveTad())
        return;
    const QString textPath = adsFolder() + store().AdTextFileName;
    if (chkUnicode->isChecked()) {
        const QString utfPath = textPath + QStringLiteral(".UTF");
        QString error;
        if (!platform::writeFileAtomically(platform::paths::toNative(utfPath),
                "\xEF\xBB\xBF" + txtUNICODE->text().toUtf8() + "\r\n", &error)) {
            ShowMsg(QStringLiteral("Ad is not Saved.... the file could not be written: ")
                    + utfPath + QStringLiteral("\r\n") + error);
            return;
        }
    }
    if (!RichTextBox1->SaveFile(textPath))
        ShowMsg(QStringLiteral("Ad is not Saved.... the file could not be written: ") + textPath
                + QStringLiteral("\r\n") + RichTextBox1->lastError());
}

void frmMakeAds::StartTextRoll()
{
    if (chkUseJPGSCROLL->isChecked())
        StartJpgScroll();
    else
        RTXScroll();
}

void frmMakeAds::RTXScroll()
{
    const QString name = store().AdTextFileName;
    if (name.right(4).toUpper() == u"HTML")
        return;
    setWidth(RichTextBox2, kTextWidth);
    const QString path = adsFolder() + name;
    if (name.isEmpty() || !platform::paths::isFile(path))
        RichTextBox2->setTextRTF(RichTextBox1->TextRTF());
    else
        RichTextBox2->LoadFile(path);
    if (chkUnicode->isChecked())
        RichTextBox2->setText(RichTextBox1->Text());
    if (!RichTextBox2->Text().isEmpty()) {
        RTXContainer->show();
        platform::setBackColor(CrwBox2003, RichTextBox2->BackColor());
        setLeft(RTXContainer, 0);
        setLeft(RichTextBox2, 0);
    } else {
        RTXContainer->hide();
    }
    setLeft(RichTextBox2, 0);
}

void frmMakeAds::StartJpgScroll()
{
    const QString name = platform::trimBlanks(lblJPGSCROLL->text()).toString();
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("Please select the JPF File for scrolling..."));
        PlaceholderWindow::showWindow(QStringLiteral("frmSelectJPGSCROLL"));
        return;
    }
    QPixmap picture;
    if (!picture.load(platform::paths::toNative(adsFolder() + name))) {
        picJPG->clear();
        picJPG->hide();
    } else {
        picJPG->setPixmap(picture);
        setHeight(picJPG, whole(lblTextBoxHeight->text()));
        picJPG->show();
    }
    setLeft(picJPG, 0);
}

void frmMakeAds::cmdPlayScroll_Click()
{
    StartTextRoll();
    if (platform::trimBlanks(lblJPGSCROLL->text()).isEmpty()) {
        RichTextBox2->setTextRTF(RichTextBox1->TextRTF());
        if (chkUnicode->isChecked())
            RichTextBox2->setText(RichTextBox1->Text());
        RTXContainer->show();
        RichTextBox2->update();
        setLeft(RichTextBox2, 0);
    } else {
        setLeft(picJPG, 0);
    }
}

void frmMakeAds::Command5_Click()
{
    const QString name = platform::trimBlanks(lblJPGSCROLL->text()).toString();
    if (name.isEmpty()) {
        RichTextBox2->setTextRTF(RichTextBox1->TextRTF());
        if (chkUnicode->isChecked()) {
            RichTextBox2->setText(RichTextBox1->Text());
            Slider1_Scroll();
        }
        picJPG->hide();
        RichTextBox2->show();
        return;
    }
    QPixmap picture;
    if (picture.load(platform::paths::toNative(adsFolder() + name)))
        picJPG->setPixmap(picture);
    RichTextBox2->hide();
    picJPG->move(0, 0);
    picJPG->show();
}

void frmMakeAds::cmdStopScroll_Click() {}

void frmMakeAds::Command10_Click()
{
    setLeft(RTXContainer, 0);
    RTXContainer->show();
    setLeft(RichTextBox2, 0);
    RichTextBox2->show();
    RichTextBox2->setFocus();
    RichTextBox2->moveCursor(QTextCursor::End);
}

void frmMakeAds::cmdSetEndPoint_Click()
{
    lblEndPoint->setText(QString::number(RichTextBox2->x()));
    if (store().OutputOnSecondScreen == 0)
        cmdPlayScroll_Click();
}

void frmMakeAds::cmdClearEndPoint_Click()
{
    lblEndPoint->setText(QStringLiteral("0"));
    cmdPlayScroll_Click();
}

void frmMakeAds::movePreviewText(int by)
{
    setLeft(RichTextBox2, RichTextBox2->x() + by);
}

void frmMakeAds::UpDown2_LeftClick() { movePreviewText(-100); }
void frmMakeAds::UpDown2_RightClick() { movePreviewText(100); }
void frmMakeAds::UpDown3_LeftClick() { movePreviewText(-10); }
void frmMakeAds::UpDown3_RightClick() { movePreviewText(10); }

void frmMakeAds::applyScrollLayout(const ScrollLayout &v)
{
    chkOverlap->setChecked(v.Overlap);
    setSlider(sldAlphaG, v.GraphicAlpha);
    setSlider(sldAlphaT, v.TextAlpha);
    chkUnicode->setChecked(v.Unicode);
    cmbFont->setCurrentText(v.FontName);
    QFont font = txtUNICODE->font();
    font.setFamily(cmbFont->currentText().isEmpty() ? QStringLiteral("Arial") : cmbFont->currentText());
    lblutfcolor->setText(QString::number(v.FontColor));
    font.setPointSize(std::clamp(v.FontSize, 1, 999));
    if (v.FontBold) {
        font.setBold(true);
        for (platform::RichTextBox *box : { RichTextBox1, RichTextBox2 }) {
            box->selectAll();
            box->setSelBold(true);
        }
    }
    txtUNICODE->setFont(font);
    setSlider(Slider1, v.FontSize);
    setSlider(Slider4, v.BoxHeight);
    setSlider(Slider3, v.GraphicTop);
    setSlider(Slider5, v.ScrollLevel);
    lblScrollLevel->setText(QString::number(v.ScrollLevel));
    txtScrollSpeed->setText(QString::number(v.ScrollSpeed));
    store().CaptionScrollSpeed = int16_t(v.ScrollSpeed);
    lblScLeft->setText(QString::number(v.ScrollLeft));
    setSlider(Slider6, v.ScrollLeft);
    setSlider(Slider7, v.ScrollWidth);
    lblScWidth->setText(QString::number(v.ScrollWidth));
    setSlider(Slider8, v.ScrollHeight);
    setSlider(Slider9, v.TextBoxHeight);
    setSlider(Slider2, v.TextTop);
    setTop(picJPG, v.TextTop);
    lblTextBoxHeight->setText(QString::number(v.TextBoxHeight));
    lblJPGSCROLL->setText(v.JpgScrollFile);
    chkUseJPGSCROLL->setChecked(!v.JpgScrollFile.isEmpty());
    if (v.JpgScrollFile.isEmpty())
        cmdSelectJPGSCROLL->setEnabled(false);
    CrwBox2003->setGeometry(v.ScrollLeft, CrwBox2003->y(), std::max(v.ScrollWidth, 0),
        std::max(v.ScrollHeight, 0));
    for (QWidget *w : std::initializer_list<QWidget *> { ShockwaveFlash1, picPng, xpic4[0],
             xpic4[1], xpic4[2] })
        setHeight(w, v.BoxHeight);
}

void frmMakeAds::applyDefinition(const AdFileRecord &header, const QList<AdFileRecord> &graphics)
{
    for (int i = 0; i < 3; ++i) {
        setTop(xpic4[i], header.D);
        setTop(AniGIF1[i], header.D);
    }
    setTop(ShockwaveFlash1, header.D);
    setTop(picPng, header.D);
    lblEndPoint->setText(QString::number(header.C));
    const int32_t colour = int32_t(std::clamp(header.E, -2147483648.0, 2147483647.0));
    lblBackColor->setText(QString::number(colour));
    Check2->setChecked(header.E == kTransparentColour);
    MSFlexGrid1->setRowCount(graphics.size() + 1);
    for (int r = 1; r <= graphics.size(); ++r) {
        const AdFileRecord &g = graphics.at(r - 1);
        group_cells::setText(MSFlexGrid1, r, 0, QString::number(r));
        group_cells::setText(MSFlexGrid1, r, 1, QString::number(g.A));
        group_cells::setText(MSFlexGrid1, r, 2, platform::trimBlanks(g.B).toString());
        group_cells::setText(MSFlexGrid1, r, 3, QStringLiteral("0"));
        group_cells::setText(MSFlexGrid1, r, 4, QString::number(g.D));
        // A box index the designer does not have ticks nothing.
        if (g.A >= 0 && g.A <= 2)
            Check1[g.A]->setChecked(true);
    }
}

void frmMakeAds::openAdText(const QString &baseName)
{
    const QString text = adsFolder() + baseName + QStringLiteral(".mt");
    if (!chkUnicode->isChecked()) {
        if (platform::paths::isFile(text)) {
            RichTextBox1->LoadFile(text);
            RichTextBox2->LoadFile(text);
        }
        RTXContainer->show();
    } else {
        QFile utf(platform::paths::toNative(text + QStringLiteral(".UTF")));
        if (utf.open(QIODevice::ReadOnly))
            txtUNICODE->setText(firstLineOf(utf.readAll()));
        RichTextBox2->setText(txtUNICODE->text());
    }
    lblAdname->setText(baseName);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + baseName + QStringLiteral(".ad"));
    show();
    Slider1_Scroll();
}

void frmMakeAds::beginNewAd(const QString &adName)
{
    lblAdname->setText(adName);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + adName + QStringLiteral(".ad"));
    RTXContainer->show();
    cmbFont->setCurrentText(QStringLiteral("Arial Unicode MS"));
}

void frmMakeAds::showNewAd()
{
    CrwBox2003->show();
    show();
}

bool frmMakeAds::eventFilter(QObject *watched, QEvent *event)
{
    const int index = watched->property("Index").isValid() ? watched->property("Index").toInt() : -1;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == RichTextBox1->viewport() && mouse->button() == Qt::RightButton) {
            mnuMatter->popup(mouse->globalPosition().toPoint());
            return true;
        }
        if (watched == Label1)
            Label1_Click();
        else if (watched == Label4)
            Label4_Click();
        else if (index >= 0 && (watched == P1[index] || watched == lblPlacement[index]))
            P1_Click(index);
        else if (index >= 0 && watched == AniGIF1[index])
            emit AniGIF1_Click(index);
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Label14) {
        Label14_DblClick();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == RichTextBox1 && (key == Qt::Key_Return || key == Qt::Key_Enter))
            ShowMsg(QStringLiteral("Warning : Do not use the Enter Key while typing in this box..."));
        if (watched == MSFlexGrid1 && key == Qt::Key_Delete) {
            MSFlexGrid1_KeyDown(46);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtScrollSpeed) {
        txtScrollSpeed_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void frmMakeAds::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QString::number(SSTab1->currentIndex()), QStringLiteral("ad-makeads"));
    QWidget::mouseDoubleClickEvent(event);
}
