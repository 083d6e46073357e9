#include "config/frmPref.h"

#include "config/folder_choice.h"
#include "config/pref_rules.h"
#include "config/pref_table.h"
#include "core/browse.h"
#include "core/dialogs.h"
#include "core/frmColorPicker.h"
#include "core/helpers.h"
#include "core/key_writer.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/autostart.h"
#include "platform/back_color.h"
#include "platform/launcher.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/profile.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "schedule/output_link.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

KELVANE_REGISTER_WINDOW(frmPref);
// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "5", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD5", "NOWONLY", BrowseSpecial::OpensInSkins },
    { "9", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD9", "BACKIN", BrowseSpecial::OpensInSkins },
    { "10", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD11", "NOWNEXT", BrowseSpecial::None });
// clang-format on

using Row = pref_table::Row;
using Kind = pref_table::Kind;
using Rule = pref_table::Rule;

namespace {

constexpr int kRowHeight = 22;
constexpr int kGap = 4;

// Places controls one under the other inside a parent, as the designer would have.
struct Column {
    QWidget *parent;
    int x = 8;
    int y = 20;

    template <typename W> W *add(W *widget, int width = 220, int height = kRowHeight)
    {
        widget->setParent(parent);
        widget->setGeometry(x, y, width, height);
        y += height + kGap;
        return widget;
    }
    // A caption to the left of a control on the same row.
    template <typename W> W *labelled(const QString &caption, W *widget, int width = 80)
    {
        auto *label = new QLabel(caption, parent);
        label->setGeometry(x, y, 150, kRowHeight);
        widget->setParent(parent);
        widget->setGeometry(x + 154, y, width, kRowHeight);
        y += kRowHeight + kGap;
        return widget;
    }
};

// The most an operator may type; text the window sets itself is kept whole, so a stored value
// longer than the box survives the next Save.
using folder_choice::TypingLimit;

QLineEdit *textBox(const char *name, int maxLength = 0)
{
    auto *box = named(new QLineEdit, QString::fromLatin1(name));
    if (maxLength > 0)
        box->setValidator(new TypingLimit(maxLength, box));
    return box;
}

QCheckBox *checkBox(const char *name, const char *caption)
{
    return named(new QCheckBox(QString::fromLatin1(caption)), QString::fromLatin1(name));
}

QPushButton *button(const char *name, const char *caption)
{
    return named(new QPushButton(QString::fromLatin1(caption)), QString::fromLatin1(name));
}

QLabel *label(const char *name, const QString &caption = QString())
{
    return named(new QLabel(caption), QString::fromLatin1(name));
}

QGroupBox *frame(const char *name, const char *caption, QWidget *parent)
{
    return named(new QGroupBox(QString::fromLatin1(caption), parent), QString::fromLatin1(name));
}

template <size_t N>
void optionArray(std::array<QRadioButton *, N> &options, const char *name,
    const std::array<const char *, N> &captions, QButtonGroup *group)
{
    for (size_t i = 0; i < N; ++i) {
        options[i] = named(new QRadioButton(QString::fromLatin1(captions[i])),
            QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        group->addButton(options[i], int(i));
    }
}

int twips(int value)
{
    return platform::twipsToPixels(value);
}

QString counterText(int32_t seconds)
{
    return QStringLiteral("%1").arg(seconds, 4, 10, QLatin1Char('0'));
}

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString programFile(const char *name)
{
    return platform::paths::join(platform::paths::appPath(), QString::fromLatin1(name));
}

void showWindow(const char *name)
{
    platform::windows::show(QString::fromLatin1(name));
}

} // namespace

frmPref::frmPref()
{
    setObjectName(QStringLiteral("frmPref"));
    resize(560, 520);

    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    SSTab1->setGeometry(4, 4, 552, 460);
    const char *const tabs[] = { "General", "Scrolls", "Videos", "Vertical Ads", "Bars" };
    QWidget *pages[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        // Blanks widen the tabs.
        SSTab1->addTab(pages[i], QStringLiteral("    %1    ").arg(QLatin1String(tabs[i])));
    }
    buildGeneral(pages[0]);
    buildScrolls(pages[1]);
    buildVideos(pages[2]);
    buildVerticalAds(pages[3]);
    buildBars(pages[4]);
    buildHiddenPanels();

    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Save"));
    cmdOK->setGeometry(300, 476, 80, 28);
    cmdCancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("E&xit"));
    cmdCancel->setGeometry(390, 476, 80, 28);
    cmdSupportTicket
        = namedButton(this, QStringLiteral("cmdSupportTicket"), QStringLiteral("Support Ticket"));
    cmdSupportTicket->setGeometry(8, 476, 120, 28);

    Picture2 = label("Picture2");
    Picture2->setParent(this);
    Picture2->setGeometry(470, 30, 80, 60);
    Picture2->hide();
    Label37 = label("Label37", QStringLiteral("PexorS12"));
    Label37->setParent(Picture2);
    Label37->hide();
    Picture2->installEventFilter(this);

    picMsg = named(new QFrame(this), QStringLiteral("picMsg"));
    picMsg->setGeometry(100, 150, 360, 120);
    static_cast<QFrame *>(picMsg)->setFrameShape(QFrame::Box);
    picMsg->setAutoFillBackground(true);
    lblMsg = label("lblMsg");
    lblMsg->setParent(picMsg);
    lblMsg->setGeometry(8, 8, 344, 70);
    lblMsg->setWordWrap(true);
    Command11 = button("Command11", "OK");
    Command11->setParent(picMsg);
    Command11->setGeometry(140, 84, 80, 26);
    picMsg->hide();

    m_table = pref_table::rows(*this);
    connectHandlers();
}

frmPref::~frmPref() = default;

void frmPref::buildGeneral(QWidget *page)
{
    Column c { page, 8, 8 };
    chkVexumo = c.add(checkBox("chkVexumo", "Do not log to Vexumo"));

    Frame7 = frame("Frame7", "Audio Channel", page);
    Frame7->setGeometry(8, c.y, 250, 50);
    auto *audio = new QButtonGroup(this);
    optionArray<3>(OptionAudio, "OptionAudio", { "Both", "Left", "Right" }, audio);
    for (int i = 0; i < 3; ++i) {
        OptionAudio[i]->setParent(Frame7);
        OptionAudio[i]->setGeometry(8 + 78 * i, 20, 74, kRowHeight);
    }
    OptionAudio[0]->setChecked(true);

    // The output volume takes the audio frame's place in the HD layout.
    Frame13 = frame("Frame13", "Decklink Volume", page);
    Frame13->setGeometry(8, c.y, 250, 80);
    Slider1 = named(new QSlider(Qt::Horizontal, Frame13), QStringLiteral("Slider1"));
    Slider1->setRange(0, 100);
    Slider1->setGeometry(8, 20, 180, kRowHeight);
    lbldecklinkVol = label("lbldecklinkVol");
    lbldecklinkVol->setParent(Frame13);
    lbldecklinkVol->setGeometry(196, 20, 46, kRowHeight);
    chkRenderSoundCard = checkBox("chkRenderSoundCard", "Render to Audio Soundcard");
    chkRenderSoundCard->setParent(Frame13);
    chkRenderSoundCard->setGeometry(8, 48, 230, kRowHeight);
    Frame13->hide();
    c.y += 84;

    Frame8 = frame("Frame8", "Display Output No", page);
    Frame8->setGeometry(8, c.y, 250, 80);
    auto *display = new QButtonGroup(this);
    optionArray<4>(OptionDisplay, "OptionDisplay", { "1", "2", "3", "4" }, display);
    for (int i = 0; i < 4; ++i) {
        OptionDisplay[i]->setParent(Frame8);
        OptionDisplay[i]->setGeometry(8 + 58 * i, 20, 54, kRowHeight);
    }
    OptionDisplay[0]->setChecked(true);
    auto *hzLabel = new QLabel(QStringLiteral("Refresh Rate"), Frame8);
    hzLabel->setGeometry(8, 48, 80, kRowHeight);
    txtHz = textBox("txtHz", 4);
    txtHz->setParent(Frame8);
    txtHz->setGeometry(90, 48, 50, kRowHeight);
    txtHz->setToolTip(QStringLiteral("Set to 50 for TV and 60 or 75 for LCD"));
    (new QLabel(QStringLiteral("Hz"), Frame8))->setGeometry(144, 48, 24, kRowHeight);
    Command17 = button("Command17", "...");
    Command17->setParent(Frame8);
    Command17->setToolTip(QStringLiteral("Set PC Volume"));
    Command17->setGeometry(176, 48, 28, kRowHeight);
    Command18 = button("Command18", "...");
    Command18->setParent(Frame8);
    Command18->setToolTip(QStringLiteral("Show Display Properties"));
    Command18->setGeometry(208, 48, 28, kRowHeight);

    Frame9 = frame("Frame9", "General", page);
    Frame9->setGeometry(270, 8, 270, 400);
    Column g { Frame9, 8, 20 };
    txtSHUTTime = g.labelled(QStringLiteral("Shut PC at           Hrs"), textBox("txtSHUTTime", 4));
    txtSwTime = g.labelled(QStringLiteral("Shut SW at           Hrs"), textBox("txtSwTime", 4));
    Command19 = g.labelled(QStringLiteral("Set Current Time"), button("Command19", "..."), 28);
    Command19->setToolTip(QStringLiteral("Set Current Time"));
    Picture6 = named(new QWidget, QStringLiteral("Picture6"));
    g.add(Picture6, 254, 50);
    (new QLabel(QStringLiteral("Display Output :"), Picture6))->setGeometry(0, 0, 120, 20);
    auto *resolution = new QButtonGroup(this);
    optionArray<3>(OptionRes, "OptionRes", { "800x600", "1024x768", "720x576" }, resolution);
    for (int i = 0; i < 3; ++i) {
        OptionRes[i]->setParent(Picture6);
        OptionRes[i]->setGeometry(84 * i, 24, 82, kRowHeight);
    }
    OptionRes[1]->setChecked(true);
    // Offered in the HD edition only.
    OptionRes[2]->setEnabled(false);
    OptionRes[2]->hide();
    Check7 = g.add(checkBox("Check7", "Direct Start Session"));
    OptionDSV = named(new QRadioButton(QStringLiteral("Videos")), QStringLiteral("OptionDSV"));
    OptionDSL = named(new QRadioButton(QStringLiteral("Live")), QStringLiteral("OptionDSL"));
    auto *direct = new QButtonGroup(this);
    direct->addButton(OptionDSV);
    direct->addButton(OptionDSL);
    OptionDSV->setParent(Frame9);
    OptionDSV->setGeometry(24, g.y, 90, kRowHeight);
    OptionDSL->setParent(Frame9);
    OptionDSL->setGeometry(120, g.y, 90, kRowHeight);
    OptionDSV->setChecked(true);
    g.y += kRowHeight + kGap;
    chkRun = g.add(checkBox("chkRun", "Run on Startup"));
    TextDrive = g.labelled(QStringLiteral("Base/Network Drive :"), textBox("TextDrive", 1), 30);
    txtPhoneCode = g.labelled(QStringLiteral("Tel Password: "), textBox("txtPhoneCode", 7));
    Check4 = g.add(checkBox("Check4", "Show Time Box"));

    Frame5 = named(new QWidget(page), QStringLiteral("Frame5"));
    Frame5->setGeometry(8, 300, 250, 120);
    Column b { Frame5, 0, 0 };
    cmdcodecSettings = b.add(button("cmdcodecSettings", "Codec Settings"), 200);
    Command2 = b.add(button("Command2", "News Based Items"), 200);
    Command9 = b.add(button("Command9", "Set Channel Logos"), 200);
}

void frmPref::buildScrolls(QWidget *page)
{
    Column c { page, 8, 8 };
    Check640480 = c.add(checkBox("Check640480", "Use 640x480 SWF Settings"));
    Picture8 = named(new QWidget, QStringLiteral("Picture8"));
    c.add(Picture8, 260, 26);
    Column p8 { Picture8, 0, 0 };
    txtBannerSWFHeight
        = p8.labelled(QStringLiteral("SWF Banner HT"), textBox("txtBannerSWFHeight", 3), 40);
    txtBannerSWFWidth = textBox("txtBannerSWFWidth", 4);
    txtBannerSWFWidth->setParent(Picture8);
    (new QLabel(QStringLiteral("WD"), Picture8))->setGeometry(200, 0, 24, kRowHeight);
    txtBannerSWFWidth->setGeometry(226, 0, 34, kRowHeight);
    chkRunTickerWithAnimation
        = c.add(checkBox("chkRunTickerWithAnimation", "Scroll Text and Graphic Together"), 260);
    txtScrollTop
        = c.labelled(QStringLiteral("Default Scroll Top (0-576)"), textBox("txtScrollTop", 3));
    chkScrollTextBox = c.add(checkBox("chkScrollTextBox", "Show Text BG during Graphic"), 260);
    Check6 = c.add(checkBox("Check6", "Do Not Loop SWF Ads"));
    chkMakeGraphicsTransparent
        = c.add(checkBox("chkMakeGraphicsTransparent", "Make Black Graphics Transparent"), 260);

    Picture7 = named(new QWidget, QStringLiteral("Picture7"));
    c.add(Picture7, 260, 110);
    Column p7 { Picture7, 0, 0 };
    Label4 = p7.labelled(QStringLiteral("FLC Transparent Color"), label("Label4"));
    picFLCCOLOR = label("picFLCCOLOR");
    picFLCCOLOR->setParent(Picture7);
    picFLCCOLOR->setGeometry(240, 0, 20, 20);
    picFLCCOLOR->setAutoFillBackground(true);
    picFLCCOLOR->installEventFilter(this);
    txtFLCOffset = p7.labelled(QStringLiteral("FLC Offset in Pixels"), textBox("txtFLCOffset", 4));
    Command4 = p7.add(button("Command4", "Config Scala"), 120);
    Command21 = p7.add(button("Command21", "Config FLC"), 120);

    Column r { page, 290, 8 };
    r.add(new QLabel(QStringLiteral("File :")));
    File1 = r.add(named(new FileListBox, QStringLiteral("File1")), 240, 200);
    Label9 = r.add(label("Label9"), 240);
    Check1 = r.add(checkBox("Check1", "Show Scrolls"));
    chkTBScrolls = r.add(checkBox("chkTBScrolls", "Time Based Scrolls"));
}

void frmPref::buildVideos(QWidget *page)
{
    Column c { page, 8, 8 };
    chkAspectRatio = c.add(checkBox("chkAspectRatio", "Keep Aspect Ratio"));
    chkVideoChroma = c.add(checkBox("chkVideoChroma", "Use Chroma on Video"));
    chkLoopPL = c.add(checkBox("chkLoopPL", "Loop Playlist"));
    Check19 = c.add(checkBox("Check19", "Play Live at End of Playlist"));
    Check5 = c.add(checkBox("Check5", "Time Based Playout"));
    Check2 = c.add(checkBox("Check2", "Always skip Videos on delays"));
    Check9 = c.add(checkBox("Check9", "Show Picture In Picture"));
    Check3 = c.add(checkBox("Check3", "Show Magic Bars"));

    auto *counter = frame("Frame10", "Play Counter", page);
    counter->setGeometry(290, 8, 240, 90);
    lblCounter = label("lblCounter");
    lblCounter->setParent(counter);
    lblCounter->setGeometry(8, 20, 100, kRowHeight);
    Command7 = button("Command7", "Rewind");
    Command8 = button("Command8", "Forward");
    Command1 = button("Command1", "Reset");
    QPushButton *buttons[] = { Command7, Command8, Command1 };
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setParent(counter);
        buttons[i]->setGeometry(8 + 76 * i, 52, 72, 26);
    }
}

void frmPref::buildVerticalAds(QWidget *page)
{
    Column c { page, 8, 8 };
    lblAdFileName = c.labelled(QStringLiteral("Background Ad File :"), label("lblAdFileName"), 200);
    chkVertFillers = c.add(checkBox("chkVertFillers", "Run Vertical Ads during Fillers"), 260);
    c.add(new QLabel(QStringLiteral("Video/Live")));
    txtVTop = c.labelled(QStringLiteral("Top :"), textBox("txtVTop"));
    txtVLeft = c.labelled(QStringLiteral("Left :"), textBox("txtVLeft"));
    txtVWidth = c.labelled(QStringLiteral("Width :"), textBox("txtVWidth"));
    txtVHeight = c.labelled(QStringLiteral("Height :"), textBox("txtVHeight"));
    c.add(new QLabel(QStringLiteral("Back Ad")));
    txtAdTop = c.labelled(QStringLiteral("Top :"), textBox("txtAdTop"));
    txtAdLeft = c.labelled(QStringLiteral("Left :"), textBox("txtAdLeft"));
    txtAdWidth = c.labelled(QStringLiteral("Width :"), textBox("txtAdWidth"));
    txtAdHeight = c.labelled(QStringLiteral("Height :"), textBox("txtAdHeight"));
    txtCompressInterval
        = c.labelled(QStringLiteral("Compress every      Seconds"), textBox("txtCompressInterval"));
    txtCompressDurn
        = c.labelled(QStringLiteral("Compress For        Seconds"), textBox("txtCompressDurn"));

    Column r { page, 290, 8 };
    fileVbanners = r.add(named(new FileListBox, QStringLiteral("fileVbanners")), 240, 90);
    r.add(new QLabel(QStringLiteral("Screen :")), 60);
    Label19 = label("Label19");
    Label19->setParent(page);
    Label19->setGeometry(350, r.y - kRowHeight - kGap, 50, kRowHeight);
    Label20 = label("Label20");
    Label20->setParent(page);
    Label20->setGeometry(404, r.y - kRowHeight - kGap, 50, kRowHeight);
    // The whole frame in 240 by 192 preview units.
    PicScreen = r.add(named(new QWidget, QStringLiteral("PicScreen")), 240, 192);
    PicScreen->setAutoFillBackground(true);
    PicScreen->setAcceptDrops(true);
    picVideo = named(new QWidget(PicScreen), QStringLiteral("picVideo"));
    picVideo->setAutoFillBackground(true);
    platform::setBackColor(picVideo, 0x808080);
    Command6 = button("Command6", "Apply");
    Command3 = button("Command3", "Reset");
    cmdStart = button("cmdStart", "Start");
    Command20 = button("Command20", "Time Based");
    Command16 = button("Command16", "View Folder");
    QPushButton *buttons[] = { Command6, Command3, cmdStart, Command20, Command16 };
    int x = 8;
    for (QPushButton *b : buttons) {
        b->setParent(page);
        b->setGeometry(x, 400, 96, 26);
        x += 104;
    }
}

void frmPref::buildBars(QWidget *page)
{
    Column c { page, 8, 8 };
    Check10 = c.add(checkBox("Check10", "Now Next Video Bar"));
    txtVideoBarGap
        = c.labelled(QStringLiteral("Show every      Minutes"), textBox("txtVideoBarGap"));
    lblSkinName = c.labelled(QStringLiteral("Animation File"), label("lblSkinName"), 300);
    cmdOpenPNG2 = button("cmdOpenPNG2", "PNG");
    cmdOpenSWF = button("cmdOpenSWF", "SWF");
    cmdOpenPNG2->setParent(page);
    cmdOpenPNG2->setGeometry(8, c.y, 60, 24);
    cmdOpenSWF->setParent(page);
    cmdOpenSWF->setGeometry(72, c.y, 60, 24);
    c.y += 28;
    cmbNowfont = c.add(named(new QComboBox, QStringLiteral("cmbNowfont")), 220);
    cmbNowfont->setEditable(true);
    chkNowItalics = c.add(checkBox("chkNowItalics", "Italics:"));
    txtNowTextSize = c.labelled(QStringLiteral("Font Size: "), textBox("txtNowTextSize", 4));

    auto *backIn = frame("Frame11", "'Back In' Display", page);
    backIn->setGeometry(8, c.y, 520, 90);
    Column bi { backIn, 8, 20 };
    txtBackInCountDown
        = bi.labelled(QStringLiteral("Countdown Seconds :"), textBox("txtBackInCountDown"));
    lblBackInPNG = bi.labelled(QStringLiteral("PNG Background File :"), label("lblBackInPNG"), 300);
    Command13 = button("Command13", "PNG");
    Command13->setParent(backIn);
    Command13->setGeometry(460, 20, 50, 24);
    c.y += 94;

    auto *now = frame("Frame12", "Now Box", page);
    now->setGeometry(8, c.y, 520, 110);
    Column nb { now, 8, 20 };
    chkFillerNames = nb.add(checkBox("chkFillerNames", "Show 'Now Box' for Fillers"), 260);
    chkContMovName = nb.add(checkBox("chkContMovName", "Show 'Now' Box Always"), 260);
    lblPNGBG = nb.labelled(QStringLiteral("PNG Background File :"), label("lblPNGBG"), 300);
    cmdOpenPNG = button("cmdOpenPNG", "PNG");
    cmdOpenPNG->setParent(now);
    cmdOpenPNG->setGeometry(460, 20, 50, 24);
}

void frmPref::buildHiddenPanels()
{
    // Outside the visible area, and never shown.
    Picture12 = named(new QWidget(this), QStringLiteral("Picture12"));
    Picture12->setGeometry(-2000, 0, 300, 400);
    Picture12->hide();
    Column p12 { Picture12, 0, 0 };
    const auto zero = [&](const char *name) {
        QLineEdit *box = p12.add(textBox(name));
        box->setText(QStringLiteral("0"));
        return box;
    };
    txtNNMarginTop = zero("txtNNMarginTop");
    txtNNMarginLeft = zero("txtNNMarginLeft");
    txtNowIn = zero("txtNowIn");
    txtNowOut = zero("txtNowOut");
    txtNextIn = zero("txtNextIn");
    txtNextOut = zero("txtNextOut");
    txtOnlyNowTop = zero("txtOnlyNowTop");
    txtOnlyNowLeft = zero("txtOnlyNowLeft");
    txtBackInMarginTop = zero("txtBackInMarginTop");
    txtBackInMarginLeft = zero("txtBackInMarginLeft");
    txtBackinIn = zero("txtBackinIn");
    txtBackinOut = zero("txtBackinOut");

    Picture10 = named(new QWidget(this), QStringLiteral("Picture10"));
    Picture10->setGeometry(-2000, 400, 300, 200);
    Picture10->hide();
    Column p10 { Picture10, 0, 0 };
    chkPoll = p10.add(checkBox("chkPoll", "Show Polls"));
    txtPollQn = p10.labelled(QStringLiteral("Question :"), textBox("txtPollQn", 200));
    txtKHID = p10.labelled(QStringLiteral("Jovak123 Id :"), textBox("txtKHID", 12));
    Command15 = p10.add(button("Command15", "Login"));
    Command14 = p10.add(button("Command14", "Reset Polls"));
    Command14->setEnabled(false);

    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    Picture1->setGeometry(-2000, 600, 300, 100);
    Picture1->hide();
    Column p1 { Picture1, 0, 0 };
    txtEmSize = p1.labelled(QStringLiteral("Size"), textBox("txtEmSize"));
    txtEmSize->setText(QStringLiteral("0"));
    txtPollY = p1.labelled(QStringLiteral("YES :"), label("txtPollY"));
    txtPollN = p1.labelled(QStringLiteral("NO :"), label("txtPollN"));

    Picture4 = named(new QWidget(this), QStringLiteral("Picture4"));
    Picture4->hide();
    Label42 = label("Label42");
    Label42->setParent(Picture4);
}

void frmPref::connectHandlers()
{
    connect(cmdOK, &QPushButton::clicked, this, &frmPref::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPref::cmdCancel_Click);
    connect(cmdSupportTicket, &QPushButton::clicked, this, [] { showWindow("frmSupportTicket"); });
    connect(Command11, &QPushButton::clicked, picMsg, &QWidget::hide);
    connect(File1, &FileListBox::Click, this, &frmPref::File1_Click);
    connect(File1, &QListWidget::itemSelectionChanged, this, &frmPref::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmPref::Command1_Click);
    connect(Command7, &QPushButton::clicked, this, &frmPref::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmPref::Command8_Click);
    connect(Command6, &QPushButton::clicked, this, &frmPref::Command6_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmPref::cmdStart_Click);
    connect(Command21, &QPushButton::clicked, this, &frmPref::Command21_Click);
    connect(Command4, &QPushButton::clicked, this, &frmPref::Command4_Click);
    connect(cmdOpenPNG2, &QPushButton::clicked, this, &frmPref::cmdOpenPNG2_Click);
    connect(cmdOpenPNG, &QPushButton::clicked, this, &frmPref::cmdOpenPNG_Click);
    connect(Command13, &QPushButton::clicked, this, &frmPref::Command13_Click);
    connect(Command16, &QPushButton::clicked, this, &frmPref::Command16_Click);
    connect(Command17, &QPushButton::clicked, this, &frmPref::Command17_Click);
    connect(Command18, &QPushButton::clicked, this, &frmPref::Command18_Click);
    connect(Command19, &QPushButton::clicked, this, &frmPref::Command19_Click);
    connect(Command14, &QPushButton::clicked, this, &frmPref::Command14_Click);
    connect(cmdOpenSWF, &QPushButton::clicked, this, [] { showWindow("frmShowSWF"); });
    connect(Command9, &QPushButton::clicked, this, [] { showWindow("frmChannelLogos"); });
    connect(Command20, &QPushButton::clicked, this, [] { showWindow("frmVerticalAdSch"); });
    connect(Command15, &QPushButton::clicked, this, [] { showWindow("frmJovakLogin"); });
    connect(Command2, &QPushButton::clicked, this, [] {
        if (QWidget *loading = platform::windows::show(QStringLiteral("frmLoading")))
            loading->repaint();
        showWindow("frmNewsRelevant");
        platform::windows::unload(QStringLiteral("frmLoading"));
    });

    // Value changes raise the handlers, whether the load or the operator made them.
    connect(chkContMovName, &QCheckBox::toggled, this, &frmPref::chkContMovName_Click);
    connect(Check3, &QCheckBox::toggled, this, &frmPref::Check3_Click);
    connect(Check4, &QCheckBox::toggled, this, &frmPref::Check4_Click);
    connect(Check5, &QCheckBox::toggled, this, &frmPref::Check5_Click);
    connect(Check10, &QCheckBox::toggled, this, &frmPref::Check10_Click);
    connect(chkRun, &QCheckBox::toggled, this, &frmPref::chkRun_Click);
    for (int i = 0; i < 4; ++i) {
        connect(OptionDisplay[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptionDisplay_Click(i);
        });
    }
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmPref::SSTab1_Click);
    connect(txtEmSize, &QLineEdit::textChanged, this, &frmPref::txtEmSize_Change);
    connect(Slider1, &QSlider::sliderMoved, this, &frmPref::Slider1_Scroll);
    connect(Slider1, &QSlider::valueChanged, this, &frmPref::Slider1_Change);

    // A stored value no control could show is given up only when the operator changes the
    // control that carries it.
    for (const Row &row : m_table) {
        const QString key = QString::fromLatin1(row.key);
        const auto changed = [this, key] { operatorChanged(key); };
        if (row.kind == Kind::Check || (row.kind == Kind::Options && row.control))
            connect(static_cast<QCheckBox *>(row.control), &QCheckBox::toggled, this, changed);
        if (row.slider)
            connect(row.slider, &QSlider::valueChanged, this, changed);
        for (QRadioButton *option : row.options)
            connect(option, &QRadioButton::toggled, this, changed);
    }
}

void frmPref::operatorChanged(const QString &key)
{
    if (FormReady == 1)
        m_unloadable.erase(key);
}

void frmPref::WriteCheckpoint(const QString &step)
{
    platform::profile::writeString(
        programFile("d.ini"), QStringLiteral("Part"), QStringLiteral("Key"), step);
}

void frmPref::Form_Load()
{
    SettingsStore &s = store();
    const bool hd = pref_table::hdLayout(s);
    const auto copyIcon = [this] {
        if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
            setWindowIcon(main->windowIcon());
    };

    OptionDisplay[2]->hide();
    OptionDisplay[3]->hide();
    WriteCheckpoint(QStringLiteral("1"));
    copyIcon();
    WriteCheckpoint(QStringLiteral("2"));
    if (s.KeldraEdition == 1) {
        OptionRes[2]->setEnabled(true);
        OptionRes[2]->show();
    }
    WriteCheckpoint(QStringLiteral("3"));
    FormReady = 0;
    picMsg->move(twips(148), twips(104));
    picMsg->raise();
    WriteCheckpoint(QStringLiteral("4"));
    if (hd) {
        OptionRes[0]->setText(QStringLiteral("720p"));
        OptionRes[1]->setText(QStringLiteral("1080p"));
        OptionRes[2]->setText(QStringLiteral("576p"));
        Picture6->show();
        OptionDisplay[3]->setText(QStringLiteral("Decklink"));
        OptionDisplay[3]->resize(twips(1333), OptionDisplay[3]->height());
        OptionDisplay[3]->show();
        Command18->hide();
        Frame7->hide();
        Frame13->setGeometry(Frame13->x(), Frame7->y(), Frame13->width(), Frame7->height());
        Frame13->show();
        chkRenderSoundCard->hide();
    }
    WriteCheckpoint(QStringLiteral("5"));
    cmdStart->setVisible(s.ChannelStarted == 1);
    if (s.ParvelEdition == 1)
        SSTab1->setTabEnabled(4, false);
    Picture2->move(twips(40), twips(345));
    Picture2->hide();
    WriteCheckpoint(QStringLiteral("6"));
    if (s.NumbreloEdition == 1) {
        for (int tab : { 2, 3, 4 })
            SSTab1->setTabEnabled(tab, false);
        OptionDSL->hide();
        Check640480->hide();
        Picture7->hide();
        Picture8->hide();
        chkTBScrolls->hide();
    }
    if (s.VistrelEdition == 1) {
        Check640480->move(Check640480->x(), twips(3200));
        Frame13->setGeometry(Frame13->x(), twips(360), Frame13->width(), twips(3300));
        Frame13->show();
        WriteCheckpoint(QStringLiteral("6.1"));
        Frame7->hide();
        Frame8->hide();
        WriteCheckpoint(QStringLiteral("6.2"));
        OptionRes[0]->hide();
        OptionRes[1]->hide();
        Picture6->hide();
        Frame5->move(Frame5->x(), twips(3700));
        Picture7->hide();
        Frame9->resize(Frame9->width(), twips(4575));
        WriteCheckpoint(QStringLiteral("6.3"));
        Picture8->move(Picture8->x(), twips(720));
    }
    Label19->setText(platform::numberText(s.FrameWidth));
    Label20->setText(platform::numberText(s.FrameHeight));
    File1->Pattern = s.OffScreenOutput == 1 ? QStringLiteral("*.sc") : QStringLiteral("*.sc;*.scb");
    SSTab1->setCurrentIndex(0);
    WriteCheckpoint(QStringLiteral("7"));
    for (int i = 0; i < int(s.FontCount) && i < s.FontNames.size(); ++i)
        cmbNowfont->addItem(s.FontNames.at(i));
    WriteCheckpoint(QStringLiteral("8"));
    setWindowTitle(s.SoftwareName + QStringLiteral(" - Settings"));
    picVideo->raise();
    Check5->show();
    copyIcon();
    WriteCheckpoint(QStringLiteral("9"));
    File1->Path = platform::paths::join(s.DataFolder, QStringLiteral("scripts"));
    File1->Refresh();
    fileVbanners->Path = platform::paths::join(s.DataFolder, QStringLiteral("verticalads"));
    fileVbanners->Pattern = QStringLiteral("*.bmp;*.jpg;*.swf");
    fileVbanners->Refresh();
    if (fileVbanners->count() == 0) {
        Command6->setEnabled(false);
        Command3->setEnabled(false);
    }
    WriteCheckpoint(QStringLiteral("10"));
    // The choices first: a choice may fill a box (the card output its refresh rate) that the
    // box's own value then replaces.
    const auto isChoice = [](const Row &row) {
        return row.kind == Kind::Options || row.kind == Kind::Resolution
            || row.kind == Kind::Volume;
    };
    const auto keep = [this](const QString &key, const QString &value) {
        m_unloadable[key] = value;
    };
    for (const Row &row : m_table) {
        if (isChoice(row))
            pref_table::load(row, keep);
    }
    WriteCheckpoint(QStringLiteral("11"));
    showCounter();
    WriteCheckpoint(QStringLiteral("12"));
    if (fileVbanners->count() > 0 && s.BannerAdFileName.isEmpty())
        s.BannerAdFileName = fileVbanners->fileName(0);
    showSkinChecks();
    for (const Row &row : m_table) {
        if (!isChoice(row))
            pref_table::load(row, keep);
    }
    lblSkinName->setToolTip(s.BarSkin);
    WriteCheckpoint(QStringLiteral("14"));
    Command6_Click();
    WriteCheckpoint(QStringLiteral("15"));
    Check10->setChecked(s.VinfoGap >= 1);
    if (s.PyrrellEdition == 1) {
        SSTab1->setTabEnabled(2, false);
        SSTab1->setTabEnabled(4, false);
    }
    WriteCheckpoint(QStringLiteral("16"));
    if (s.PyrrellEdition == 1) {
        OptionDSL->setChecked(true);
        OptionDSV->hide();
        OptionDSL->hide();
        Check7->move(Check7->x(), (Check7->y() + OptionDSL->y()) / 2);
    }
    WriteCheckpoint(QStringLiteral("17"));
    const double colour = platform::leadingNumberOrZero(s.FLCBGCOLOR);
    platform::setBackColor(picFLCCOLOR, std::abs(colour) <= INT32_MAX ? int32_t(colour) : 0);
    SettingRunBox = -1;
    chkRun->setChecked(IsRunOnStartup(programName()));
    SettingRunBox = 0;
    WriteCheckpoint(QStringLiteral("18"));
    if (s.RivulenEdition == 1) {
        Frame7->setTitle(QStringLiteral("Audio Channel (Pro Only)"));
        Frame8->setTitle(QStringLiteral("Display Output No (Pro Only)"));
    }
    WriteCheckpoint(QStringLiteral("19"));
    FormReady = 1;
    WriteCheckpoint(QStringLiteral("20"));
}

void frmPref::showSkinChecks()
{
    SettingsStore &s = store();
    // An empty name is no skin chosen yet, not a missing file.
    if (pref_rules::isBadSkinName(s.BarSkin) && !s.BarSkin.isEmpty()) {
        ShowMsg(QStringLiteral("PNG File for Background not found"));
        s.BarSkin.clear();
        lblSkinName->clear();
        lblSkinName->setToolTip(QString());
    } else if (!s.BarSkin.isEmpty() && !platform::paths::isFile(s.BarSkin)) {
        ShowMsg(
            QStringLiteral("You Are Watching SWF/PNG File is missing... select some other PNG"));
    }
    WriteCheckpoint(QStringLiteral("13"));
    if (pref_rules::isBadSkinName(s.NowBGSkin) && !s.NowBGSkin.isEmpty()) {
        ShowMsg(QStringLiteral("PNG File for Background not found"));
        s.NowBGSkin.clear();
    } else if (!s.NowBGSkin.isEmpty() && !platform::paths::isFile(s.NowBGSkin)) {
        ShowMsg(QStringLiteral("Now PNG Files are missing... select some other PNG"));
    }
}

void frmPref::showCounter()
{
    lblCounter->setText(counterText(store().PlayPoint));
}

// ---- Save ----

void frmPref::refuse(const QString &message, QWidget *focus)
{
    lblMsg->setText(message);
    picMsg->show();
    picMsg->raise();
    if (focus)
        focus->setFocus();
}

bool frmPref::validate()
{
    const auto failing = [this](Rule rule) -> const Row * {
        for (const Row &row : m_table) {
            if (row.rule == rule && !pref_table::passes(row))
                return &row;
        }
        return nullptr;
    };
    if (failing(Rule::ShutdownTime)) {
        refuse(QStringLiteral("Shut down time must be in HHMM format Eg : 0230 or 1430 or 0030 "),
            txtPhoneCode);
        return false;
    }
    if (const Row *row = failing(Rule::PhoneCode)) {
        refuse(
            QStringLiteral("Telephone Access Password has to be a 7 digit number"), row->control);
        return false;
    }
    if (Check1->isChecked() && Label9->text().isEmpty()) {
        refuse(QStringLiteral("Please select the scroll file and try again"), nullptr);
        return false;
    }
    // Every number must fit its setting before anything is written, so Save never stops halfway.
    if (const Row *row = failing(Rule::RefreshRate)) {
        refuse(QStringLiteral("Refresh Rate must be a whole number from -32768 to 32767"),
            row->control);
        return false;
    }
    if (const Row *row = failing(Rule::InRange)) {
        refuse(QStringLiteral("%1 is out of range").arg(QLatin1String(row->caption)), row->control);
        return false;
    }
    if (const Row *row = failing(Rule::DriveLetter)) {
        refuse(QStringLiteral("Base/Network Drive must be one letter from A to Z, or empty"),
            row->control);
        return false;
    }
    return true;
}

void frmPref::cmdOK_Click()
{
    if (!validate())
        return;
    cmdOK->setEnabled(false);
    cmdCancel->setEnabled(false);
    save();
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
}

namespace {

// Save refuses a number too large to hold before it reads a box; elsewhere it counts as none.
double leading(const QLineEdit *box)
{
    return platform::leadingNumberOrZero(box->text());
}

} // namespace

void frmPref::save()
{
    SettingsStore &s = store();
    const auto fail = [this](const QString &file) {
        refuse(QStringLiteral("Settings not saved: %1 could not be written").arg(file), nullptr);
    };

    const QString pointFile = resumePointPath();
    if (!writeNumberFile(pointFile, int32_t(platform::leadingNumber(lblCounter->text())))) {
        fail(pointFile);
        return;
    }
    if (s.PyrrellEdition == 1)
        OptionDSL->setChecked(true);

    using pref_table::File;
    s.IniPath = platform::paths::join(s.DataFolder, s.IniFileName);
    const std::pair<File, QString> files[] = {
        { File::Edition, s.IniPath },
        { File::Drive, programFile("drive.ini") },
        { File::Poll, platform::paths::join(s.DataFolder, QStringLiteral("Poll.ini")) },
        { File::Resolution, programFile("Resolution.ini") },
    };
    for (const auto &[file, path] : files) {
        // Votes counted while the window was open count, unless the operator reset the polls.
        if (file == File::Poll && !m_pollsReset) {
            txtPollY->setText(QString::number(s.PollYesCount));
            txtPollN->setText(QString::number(s.PollNoCount));
        }
        KeyWriter keys;
        for (const Row &row : m_table) {
            if (row.file != file)
                continue;
            const auto kept = m_unloadable.find(QString::fromLatin1(row.key));
            pref_table::stage(row, keys, kept == m_unloadable.end() ? nullptr : &kept->second);
        }
        if (!keys.commit(path)) {
            fail(path);
            return;
        }
        if (file == File::Poll)
            m_pollsReset = false;
    }
}

void frmPref::cmdCancel_Click()
{
    platform::windows::unload(QStringLiteral("frmPref"));
}

void frmPref::File1_Click()
{
    const QString name = File1->selectedFileName();
    if (!name.isEmpty())
        Label9->setText(name);
}

// ---- Play counter ----

void frmPref::Command1_Click()
{
    QFile::remove(platform::paths::toNative(resumePointPath()));
    store().PlayPoint = 0;
    lblCounter->setText(QStringLiteral("0000"));
}

void frmPref::Command7_Click()
{
    int32_t &point = store().PlayPoint;
    point = point < 10 ? 0 : point - 10;
    showCounter();
}

void frmPref::Command8_Click()
{
    int32_t &point = store().PlayPoint;
    if (point <= INT32_MAX - 10)
        point += 10;
    showCounter();
}

void frmPref::Command14_Click()
{
    txtPollY->setText(QStringLiteral("0"));
    txtPollN->setText(QStringLiteral("0"));
    m_pollsReset = true;
}

// ---- Pictures, skins and the file browser's answers ----

void frmPref::CD5(const QString &path)
{
    lblPNGBG->setText(path);
}

void frmPref::CD9(const QString &path)
{
    lblBackInPNG->setText(path);
}

void frmPref::CD11(const QString &path)
{
    lblSkinName->setText(path);
}

void frmPref::openPicker(const QString &mode)
{
    struct Row {
        const char *mode;
        QLabel *label;
        bool pngOnly;
        const char *code;
    };
    const Row rows[] = {
        { "NOWNEXT", lblSkinName, true, "10" },
        { "NOWONLY", lblPNGBG, false, "5" },
        { "BACKIN", lblBackInPNG, false, "9" },
    };
    const Row *row = nullptr;
    for (const Row &r : rows) {
        if (mode == QLatin1String(r.mode))
            row = &r;
    }
    const QString file = row->label->text();
    const bool usable = !file.isEmpty() && platform::paths::isFile(file)
        && (!row->pngOnly || file.right(3).toUpper() == QLatin1String("PNG"));
    if (!usable) {
        BrowseFile(QStringLiteral("Select Breaking News PNG/TGA"), QStringLiteral("*.png;*.tga"),
            QString::fromLatin1(row->code));
        return;
    }

    QWidget *picker = platform::windows::load(QStringLiteral("frmShowPNG"));
    if (!picker)
        return;
    const auto setText = [](QWidget *field, const QString &value) {
        if (auto *box = qobject_cast<QLineEdit *>(field))
            box->setText(value);
        else if (auto *caption = qobject_cast<QLabel *>(field))
            caption->setText(value);
    };
    const auto show = [](QWidget *control, bool visible) {
        if (control)
            control->setVisible(visible);
    };
    QWidget *pickerNowIn = picker->findChild<QWidget *>(QStringLiteral("txtNowIn"));
    QWidget *pickerNowOut = picker->findChild<QWidget *>(QStringLiteral("txtNowOut"));
    QWidget *pickerTop = picker->findChild<QWidget *>(QStringLiteral("lbltop"));
    QWidget *pickerLeft = picker->findChild<QWidget *>(QStringLiteral("lblLeft"));
    if (mode == QLatin1String("NOWNEXT")) {
        setText(pickerNowIn, txtNowIn->text());
        setText(pickerNowOut, txtNowOut->text());
        setText(picker->findChild<QWidget *>(QStringLiteral("txtNextIn")), txtNextIn->text());
        setText(picker->findChild<QWidget *>(QStringLiteral("txtNextOut")), txtNextOut->text());
        show(picker->findChild<QWidget *>(QStringLiteral("Picture1")), true);
        show(picker->findChild<QWidget *>(QStringLiteral("Picture2")), true);
        setText(pickerTop, txtNNMarginTop->text());
        setText(pickerLeft, txtNNMarginLeft->text());
    } else if (mode == QLatin1String("NOWONLY")) {
        show(picker->findChild<QWidget *>(QStringLiteral("Picture1")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Picture2")), false);
        setText(pickerTop, txtOnlyNowTop->text());
        setText(pickerLeft, txtOnlyNowLeft->text());
    } else {
        setText(pickerNowIn, txtBackinIn->text());
        setText(pickerNowOut, txtBackinOut->text());
        setText(pickerTop, txtBackInMarginTop->text());
        setText(pickerLeft, txtBackInMarginLeft->text());
    }
    setText(picker->findChild<QWidget *>(QStringLiteral("lblFontName")), cmbNowfont->currentText());
    setText(picker->findChild<QWidget *>(QStringLiteral("lblFontSize")), txtNowTextSize->text());
    setText(picker->findChild<QWidget *>(QStringLiteral("lblPNGFile")), file);
    setText(picker->findChild<QWidget *>(QStringLiteral("lblMode")), mode);
    if (mode == QLatin1String("BACKIN")) {
        show(picker->findChild<QWidget *>(QStringLiteral("Label2")), false);
        show(pickerNowIn, false);
        show(pickerNowOut, false);
        show(picker->findChild<QWidget *>(QStringLiteral("Command1")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Command2")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Label5")), false);
        show(picker->findChild<QWidget *>(QStringLiteral("Command6")), false);
    }
    picker->show();
    picker->raise();
}

void frmPref::cmdOpenPNG2_Click()
{
    openPicker(QStringLiteral("NOWNEXT"));
}

void frmPref::cmdOpenPNG_Click()
{
    openPicker(QStringLiteral("NOWONLY"));
}

void frmPref::Command13_Click()
{
    openPicker(QStringLiteral("BACKIN"));
}

// ---- FLC and the signage player ----

void frmPref::picFLCCOLOR_Click()
{
    AskColor(picFLCCOLOR, Label4, QStringLiteral("BGCOLOR"));
}

void frmPref::Command21_Click()
{
    QWidget *viewer = platform::windows::load(QStringLiteral("frmViewFLC"));
    if (!viewer)
        return;
    if (auto *slider = viewer->findChild<QSlider *>(QStringLiteral("Slider1"))) {
        // Held within the slider's range, so an offset out of it never wraps.
        const double wanted = platform::roundHalfEven(store().OutHeight - leading(txtFLCOffset));
        slider->setValue(
            int(std::clamp(wanted, double(slider->minimum()), double(slider->maximum()))));
    }
    if (auto *offset = viewer->findChild<QLabel *>(QStringLiteral("lblOffset")))
        offset->setText(txtFLCOffset->text());
    viewer->show();
    viewer->raise();
}

void frmPref::Command4_Click()
{
    const QString path = store().SignagePlayerPath;
    const QString native = platform::paths::toNative(path);
    const QFileInfo program(native);
    if (path.isEmpty() || !program.isFile() || !program.isExecutable()) {
        ShowMsg(QStringLiteral(
            "Scala IPlay Not Installed... Please install it from our Installation CD"));
        return;
    }
    QString error;
    if (!platform::launcher::start(
            program.absoluteFilePath(), { QStringLiteral("/c") }, nullptr, &error))
        ShowMsg(error);
}

// ---- Outside programs ----

void frmPref::Command16_Click()
{
    QString error;
    if (!platform::launcher::openWithDesktop(platform::paths::toNative(fileVbanners->Path), &error))
        ShowMsg(error);
}

namespace {

void startProgram(const QString &program, const QStringList &arguments)
{
    QString error;
    if (!platform::launcher::start(program, arguments, nullptr, &error))
        ShowMsg(error);
}

} // namespace

void frmPref::Command17_Click()
{
    startProgram(QStringLiteral("pavucontrol"), {});
}

void frmPref::Command18_Click()
{
    startProgram(QStringLiteral("gnome-control-center"), { QStringLiteral("display") });
}

void frmPref::Command19_Click()
{
    startProgram(QStringLiteral("gnome-control-center"), { QStringLiteral("datetime") });
}

// ---- Vertical ads ----

void frmPref::Command6_Click()
{
    const SettingsStore &s = store();
    if (leading(txtVWidth) + leading(txtVLeft) > s.FrameWidth)
        txtVWidth->setText(platform::numberText(s.FrameWidth - leading(txtVLeft)));
    if (leading(txtVHeight) + leading(txtVTop) > s.FrameHeight)
        txtVHeight->setText(platform::numberText(s.FrameHeight - leading(txtVTop)));
    const bool keldra = s.KeldraEdition == 1;
    const double across = keldra ? 1280 : 720;
    const double down = keldra ? 720 : 576;
    const auto units = [](double value, double whole, double preview) {
        return int(std::lround(std::clamp(value / whole * preview, -1e6, 1e6)));
    };
    picVideo->setGeometry(units(leading(txtVLeft), across, 240), units(leading(txtVTop), down, 192),
        units(leading(txtVWidth), across, 240), units(leading(txtVHeight), down, 192));
}

void frmPref::cmdStart_Click()
{
    SettingsStore &s = store();
    try {
        s.CompressInterval = platform::toI16(platform::roundHalfEven(leading(txtCompressInterval)));
    } catch (const platform::RuntimeError &) {
        return;
    }
    if (s.ChannelStarted == 1)
        output_link::enableOutputTimer("tmrBannerAds", true);
}

// ---- Live switches and the small handlers ----

void frmPref::chkContMovName_Click()
{
    if (FormReady != 1 || store().ChannelStarted == 0)
        return;
    if (chkContMovName->isChecked())
        output_link::callOutput("ShowMovieNameContinuous");
    else
        output_link::callOutput("HideMovieNameContinuous");
}

void frmPref::Check3_Click()
{
    if (store().ChannelStarted != 1)
        return;
    if (!Check3->isChecked())
        output_link::callOutput("HideMagicBars");
    else if (output_link::askOutput("MagicBarsAreShowing").value.toInt() == 0)
        output_link::callOutput("showMagicBarsNow");
}

void frmPref::Check4_Click()
{
    if (store().ChannelStarted != 1)
        return;
    if (Check4->isChecked())
        output_link::callOutput("ShowTimeBoxNow");
    else
        output_link::callOutput("HideTimeBoxNow");
}

void frmPref::Check5_Click()
{
    Check2->setEnabled(!Check5->isChecked());
    Check2->setChecked(false);
}

void frmPref::Check10_Click()
{
    if (Check10->isChecked()) {
        txtVideoBarGap->setEnabled(true);
    } else {
        txtVideoBarGap->setText(QStringLiteral("0"));
        txtVideoBarGap->setEnabled(false);
    }
}

void frmPref::chkRun_Click()
{
    if (SettingRunBox != 0)
        return;
    SetRunOnStartup(programName(), QCoreApplication::applicationDirPath(), chkRun->isChecked());
}

void frmPref::SetRunOnStartup(const QString &name, const QString &folder, bool enable)
{
    if (!enable) {
        platform::autostart::remove(name);
        return;
    }
    const platform::autostart::Result result = platform::autostart::set(name,
        { folder + u'/' + name, QStringLiteral("--root"), platform::paths::root(),
            QStringLiteral("--product"), platform::productName() });
    if (result.openError != 0)
        ShowMsg(QStringLiteral("Error %1 opening key\r\n").arg(result.openError));
    else if (result.setError != 0)
        ShowMsg(QStringLiteral("Error %1 setting key\r\n").arg(result.setError));
}

bool frmPref::IsRunOnStartup(const QString &name) const
{
    return platform::autostart::exists(name);
}

void frmPref::OptionDisplay_Click(int index)
{
    if (index == 3 && store().KeldraEdition == 1)
        txtHz->setText(QStringLiteral("25"));
}

void frmPref::SSTab1_Click()
{
    const int tab = SSTab1->currentIndex();
    Picture2->setVisible(tab >= 1 && tab <= 3);
}

void frmPref::txtEmSize_Change()
{
    const double size = platform::leadingNumberOrInfinity(txtEmSize->text());
    if (size > 0 && size < 1000) {
        QFont font = txtPollQn->font();
        font.setPointSizeF(size);
        txtPollQn->setFont(font);
    }
}

void frmPref::Slider1_Scroll(int position)
{
    // While the thumb is dragged the value lags behind it.
    lbldecklinkVol->setText(QString::number(position));
    if (store().ChannelStarted == 1)
        output_link::setOutputPlayerValue("Volume", position);
}

void frmPref::Slider1_Change()
{
    const SettingsStore &s = store();
    lbldecklinkVol->setText(QString::number(Slider1->value()));
    if (s.ChannelStarted == 1
        && (s.VistrelEdition == 1 || s.KeldraEdition == 1 || s.QuillorProEdition == 1))
        output_link::setOutputPlayerValue("Volume", Slider1->value());
}

void frmPref::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(
        this, QString::number(SSTab1->currentIndex()), QStringLiteral("LV-preferences"));
    QWidget::mouseDoubleClickEvent(event);
}

bool frmPref::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picFLCCOLOR && event->type() == QEvent::MouseButtonPress) {
        picFLCCOLOR_Click();
        return true;
    }
    if (watched == Picture2 && event->type() == QEvent::MouseButtonDblClick) {
        Label37->show();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
