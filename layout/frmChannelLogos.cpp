/*
 * Builds a five-tab settings window, four logo slots and a watermark, whose widgets sit in arrays
 * indexed by slot. Form_Load fills the file lists first and then has LoadLogoSettings copy the
 * store into the controls; Save gathers the controls into a model and hands that to
 * SaveLogoSettings. Some changes reach further before Save: typed logo text goes straight to the
 * store, a logo file that has gone missing clears its show flags there, and the watermark tick
 * drives a running output. Slot 4, the watermark, has no time-based, interval, text or SWF size
 * controls, so code touching those must first check that the index is below 4.
 */
#include "layout/frmChannelLogos.h"

#include "core/browse.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "layout/logo_settings_file.h"
#include "platform/flash_player.h"
#include "platform/launcher.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/tga_reader.h"
#include "playlist/file_list_box.h"
#include "schedule/output_link.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

KELVANE_REGISTER_WINDOW(frmChannelLogos);
// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "2", "Select Logo File", "*.png;*.tga", "frmChannelLogos", "CD2", nullptr, BrowseSpecial::None });
// clang-format on

namespace {

// What the on-air rotation of a time-based slot shows, in the output's own pattern: the folder
// list shows no file that would never go on air, and an empty list refuses the tick.
const QString kRotationPattern = QStringLiteral("*.bmp;*.swf;*.gif");
// The preview widgets are children of a frame of this size and take the picture's own size, so a
// larger picture is clipped, not scaled.
const QSize kPreviewArea(240, 180);
const QSize kSwfPreviewArea(240, 150);

// Makes an object name with a zero-based index, so the height box on the tab captioned Logo1 is
// txtHeight(0).
QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// Folder numbers start at 1 while slots start at 0: slot 0 reads logos1 and slot 3 reads logos4.
// The result has backslashes, so it goes through toNative before it is handed to the desktop.
QString slotFolder(int i)
{
    return store().DataFolder + QStringLiteral("\\logos") + QString::number(i + 1);
}

// The most an operator may type; text the window sets itself is kept whole.
void limitTyping(QLineEdit *box, int length)
{
    // A validator restrains typing but not setText, whereas a maximum length would also cut text
    // set by code. With a limit of 4, a stored 12345 still shows in full. The box is the
    // validator's parent and deletes it.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,%1}").arg(length)), box));
}

double number(const QLineEdit *box)
{
    return platform::leadingNumberOrZero(box->text());
}

// The slot's settings values, by control index.
struct SlotValues {
    // These are pointers into the settings store, not copies, so a write through one changes the
    // live setting at once.
    int16_t *show;
    // A second flag for the same slot, counted from 1 (slot 0 uses LogoIsSet[1]). PreviewLogo
    // clears it together with show, and the two should stay in step.
    uint8_t *showCopy;
    int16_t *timeBased; // logos only
    QString *name;
    int32_t *height;
    int32_t *width;
    int16_t *hide;
    int32_t *top;
    int32_t *left;
    double *interval; // logos only
    QString *text; // logos only
};

// Maps a slot index to its numbered settings fields. The braces fill SlotValues by position, and
// neighbours such as height and width share a type, so a swapped pair would still compile. Keep
// the order of the struct when adding a field.
SlotValues slotValues(int i)
{
    LogoValues &v = store();
    switch (i) {
    case 0:
        return { &v.ShowLogo1, &v.LogoIsSet[1], &v.LogoTB1, &v.LogoName1, &v.LogoHT1, &v.LogoWD1,
            &v.LogoHide1ForBreaks, &v.LogoTop1, &v.LogoLeft1, &v.LogoInterval1, &v.LogoText1 };
    case 1:
        return { &v.ShowLogo2, &v.LogoIsSet[2], &v.LogoTB2, &v.LogoName2, &v.LogoHT2, &v.LogoWD2,
            &v.LogoHide2ForBreaks, &v.LogoTop2, &v.LogoLeft2, &v.LogoInterval2, &v.LogoText2 };
    case 2:
        return { &v.ShowLogo3, &v.LogoIsSet[3], &v.LogoTB3, &v.LogoName3, &v.LogoHT3, &v.LogoWD3,
            &v.LogoHide3ForBreaks, &v.LogoTop3, &v.LogoLeft3, &v.LogoInterval3, &v.LogoText3 };
    case 3:
        return { &v.ShowLogo4, &v.LogoIsSet[4], &v.LogoTB4, &v.LogoName4, &v.LogoHT4, &v.LogoWD4,
            &v.LogoHide4ForBreaks, &v.LogoTop4, &v.LogoLeft4, &v.LogoInterval4, &v.LogoText4 };
    // The watermark has no time-based flag, interval or text, so those pointers are null, and
    // callers check the index before they follow them.
    default:
        return { &v.ShowLogo5, &v.LogoIsSet[5], nullptr, &v.LogoName5, &v.LogoHT5, &v.LogoWD5,
            &v.LogoHide5ForBreaks, &v.LogoTop5, &v.LogoLeft5, nullptr, nullptr };
    }
}

// Draws the small blue screen on which the red block shows the logo position. The outline
// rectangle is one pixel smaller each way because drawRect with a thin pen reaches one pixel past
// the given width and height: for 80 by 60 it is given 79 by 59 and ends on the last column and
// row.
QPixmap screenPicture(QSize size)
{
    QPixmap screen(size);
    screen.fill(QColor(30, 60, 110));
    QPainter p(&screen);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(screen.rect().adjusted(0, 0, -1, -1));
    return screen;
}

} // namespace

// Creates the controls and their connections but reads no settings; Form_Load does that later,
// when the connections are already live.
frmChannelLogos::frmChannelLogos()
{
    setObjectName(QStringLiteral("frmChannelLogos"));
    setWindowTitle(QStringLiteral("Channel Logos"));
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    // The tabs go in by slot index, which lets the loop further down use tabText(i) as the name of
    // a slot's number boxes. That loop also needs the boxes that buildSlot creates here.
    for (int i = 0; i < 5; ++i)
        SSTab1->addTab(buildSlot(i),
            i < 4 ? QStringLiteral("Logo%1").arg(i + 1) : QStringLiteral("Watermark"));
    cmdSave = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdExit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    // Sizes in pixels, as many as the boxes' four or five characters hold, 0 for the file's
    // own; an interval in seconds; a transparency as its caption gives it. Save puts its own
    // value for an empty movie size (100 and 150) and for a transparency empty or 0.
    namespace nb = number_boxes;
    // Gives back a function that yields the range when it is called. The bounds are captured by
    // value, since the function outlives this constructor.
    const auto upTo = [](double high, bool whole, bool empty = false) -> nb::RangeOf {
        return [=] { return nb::Range { 0, high, whole, empty }; };
    };
    for (int i = 0; i < 5; ++i) {
        const QString slot = SSTab1->tabText(i);
        nb::mark(txtHeight[size_t(i)], slot + QStringLiteral(" Height"), upTo(9999, true), cmdSave);
        nb::mark(txtWidth[size_t(i)], slot + QStringLiteral(" Width"), upTo(9999, true), cmdSave);
        nb::mark(txtTransLogo[size_t(i)], slot + QStringLiteral(" Transparency"),
            [] { return nb::Range { 1, 255, true, true, false, true }; }, cmdSave);
        // The boxes below do not exist for the watermark; going on with index 4 would use widgets
        // that buildSlot never made.
        if (i == 4)
            continue;
        nb::markText({ txtLogoText[size_t(i)] });
        nb::mark(txtLogoInterval[size_t(i)], slot + QStringLiteral(" Interval"),
            upTo(99999, false), cmdSave);
        // The SWF size boxes are tied to Command1 and not to cmdSave, because Command1_Click is
        // what reads them and Save gathers no SWF size.
        nb::mark(txtSWFHeight[size_t(i)], slot + QStringLiteral(" SWF Height"),
            upTo(99999, true, true), Command1[size_t(i)]);
        nb::mark(txtSWFWidth[size_t(i)], slot + QStringLiteral(" SWF Width"),
            upTo(99999, true, true), Command1[size_t(i)]);
    }
    connect(cmdSave, &QPushButton::clicked, this, &frmChannelLogos::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmChannelLogos::cmdExit_Click);
}

frmChannelLogos::~frmChannelLogos() = default;

// Builds one tab page and connects its signals. The parts common to the five slots come first; the
// watermark then gets its see-through colours and returns early, while the logos go on to the
// sequence button and the time-based controls. The page has no parent until the caller adds it to
// the tab widget.
QWidget *frmChannelLogos::buildSlot(int i)
{
    const bool logo = i < 4;
    auto *page = new QWidget;
    // A length of 0 means no typing limit, as the template text box uses it.
    const auto box = [&](const char *name, int length) {
        auto *b = named(new QLineEdit(page), indexed(name, i));
        if (length > 0)
            limitTyping(b, length);
        return b;
    };
    const auto button = [&](const char *name, const QString &caption) {
        return namedButton(page, indexed(name, i), caption);
    };
    const auto label = [&](const QString &caption) { return new QLabel(caption, page); };

    chkShowLogo[size_t(i)] = named(
        new QCheckBox(
            logo ? QStringLiteral("Show This Logo") : QStringLiteral("Show Watermark"), page),
        indexed("chkShowLogo", i));

    FrameBox[size_t(i)] = named(
        new QGroupBox(logo ? QStringLiteral("Fixed Logo") : QStringLiteral("Select Logo"), page),
        indexed("FrameBox", i));
    FileListLogos[size_t(i)]
        = named(new FileListBox(FrameBox[size_t(i)]), indexed("FileListLogos", i));
    lblLogoFileName[size_t(i)]
        = named(new QLabel(FrameBox[size_t(i)]), indexed("lblLogoFileName", i));
    picContainer[size_t(i)] = named(new QFrame(FrameBox[size_t(i)]), indexed("picContainer", i));
    picContainer[size_t(i)]->setFixedSize(kPreviewArea);
    picContainer[size_t(i)]->setFrameStyle(QFrame::Box);
    // The three preview widgets lie on top of each other in the same container. hidePreview hides
    // them together and a preview then shows the one that fits the file type.
    DisplayBMP[size_t(i)] = named(new QLabel(picContainer[size_t(i)]), indexed("DisplayBMP", i));
    DisplayAniGif[size_t(i)]
        = named(new QLabel(picContainer[size_t(i)]), indexed("DisplayAniGif", i));
    DisplaySWF[size_t(i)]
        = named(new platform::ShockwaveFlash(picContainer[size_t(i)]), indexed("DisplaySWF", i));
    txtHeight[size_t(i)] = named(new QLineEdit(FrameBox[size_t(i)]), indexed("txtHeight", i));
    txtWidth[size_t(i)] = named(new QLineEdit(FrameBox[size_t(i)]), indexed("txtWidth", i));
    limitTyping(txtHeight[size_t(i)], 4);
    limitTyping(txtWidth[size_t(i)], 4);
    auto *fixed = new QGridLayout(FrameBox[size_t(i)]);
    fixed->addWidget(FileListLogos[size_t(i)], 0, 0, 4, 1);
    fixed->addWidget(lblLogoFileName[size_t(i)], 4, 0, 1, 3);
    fixed->addWidget(picContainer[size_t(i)], 0, 1, 1, 2);
    fixed->addWidget(new QLabel(QStringLiteral("Height"), FrameBox[size_t(i)]), 1, 1);
    fixed->addWidget(txtHeight[size_t(i)], 1, 2);
    fixed->addWidget(new QLabel(QStringLiteral("Width"), FrameBox[size_t(i)]), 2, 1);
    fixed->addWidget(txtWidth[size_t(i)], 2, 2);

    PreviewScreen[size_t(i)] = named(new QLabel(page), indexed("PreviewScreen", i));
    const QSize screen = logo ? QSize(80, 60) : QSize(79, 60);
    PreviewScreen[size_t(i)]->setFixedSize(screen);
    PreviewScreen[size_t(i)]->setPixmap(screenPicture(screen));
    // The block is a child of the miniature screen, so its coordinates count from that picture's
    // top left corner. Its background has to be filled explicitly, because a plain label does not
    // paint its own.
    RedBlock[size_t(i)] = named(new QLabel(PreviewScreen[size_t(i)]), indexed("RedBlock", i));
    RedBlock[size_t(i)]->setGeometry(0, 0, 17, 9);
    RedBlock[size_t(i)]->setAutoFillBackground(true);
    QPalette red = RedBlock[size_t(i)]->palette();
    red.setColor(QPalette::Window, Qt::red);
    RedBlock[size_t(i)]->setPalette(red);
    cmdMoveUp[size_t(i)] = button("cmdMoveUp", QStringLiteral("^"));
    cmdMoveDown[size_t(i)] = button("cmdMoveDown", QStringLiteral("v"));
    cmdMoveLeft[size_t(i)] = button("cmdMoveLeft", QStringLiteral("<"));
    cmdMoveRight[size_t(i)] = button("cmdMoveRight", QStringLiteral(">"));
    cmdReset[size_t(i)] = button("cmdReset", QStringLiteral("Reset"));
    lblTop[size_t(i)] = named(new QLabel(QStringLiteral("0"), page), indexed("lblTop", i));
    lblLeft[size_t(i)] = named(new QLabel(QStringLiteral("0"), page), indexed("lblLeft", i));
    auto *position = new QGridLayout;
    position->addWidget(label(QStringLiteral("Logo Position : ")), 0, 0, 1, 4);
    position->addWidget(PreviewScreen[size_t(i)], 1, 0, 3, 1);
    position->addWidget(cmdMoveUp[size_t(i)], 1, 2);
    position->addWidget(cmdMoveLeft[size_t(i)], 2, 1);
    position->addWidget(cmdReset[size_t(i)], 2, 2);
    position->addWidget(cmdMoveRight[size_t(i)], 2, 3);
    position->addWidget(cmdMoveDown[size_t(i)], 3, 2);
    position->addWidget(label(QStringLiteral("Top")), 4, 0);
    position->addWidget(lblTop[size_t(i)], 4, 1);
    position->addWidget(label(QStringLiteral("Left")), 5, 0);
    position->addWidget(lblLeft[size_t(i)], 5, 1);

    txtTransLogo[size_t(i)] = box("txtTransLogo", 3);
    chkHideLogoForAds[size_t(i)]
        = named(new QCheckBox(logo ? QStringLiteral("Hide Logo%1 during Full Screen Ads").arg(i + 1)
                                   : QStringLiteral("Hide Watermark during Full Screen Ads"),
                    page),
            indexed("chkHideLogoForAds", i));

    auto *grid = new QGridLayout(page);
    grid->addWidget(chkShowLogo[size_t(i)], 0, 0);
    grid->addWidget(FrameBox[size_t(i)], 1, 0, 2, 1);
    grid->addLayout(position, 1, 1);
    auto *opacity = new QHBoxLayout;
    opacity->addWidget(label(QStringLiteral("Transparency : (1-255)")));
    opacity->addWidget(txtTransLogo[size_t(i)]);
    grid->addLayout(opacity, 3, 0);
    grid->addWidget(chkHideLogoForAds[size_t(i)], 4, 0);

    connect(
        FileListLogos[size_t(i)], &FileListBox::Click, this, [this, i] { FileListLogos_Click(i); });
    // Runs for text set by code as well as for typing, which is how a stored size reaches the
    // movie control before PreviewLogo reads it back. Empty or 0 leaves the control as it was. The
    // ceiling of 1e6 is applied before the conversion because a double too large for int has no
    // defined result.
    connect(txtHeight[size_t(i)], &QLineEdit::textChanged, this, [this, i] {
        if (number(txtHeight[size_t(i)]) > 0)
            DisplaySWF[size_t(i)]->resize(DisplaySWF[size_t(i)]->width(),
                int(platform::roundHalfEven(std::min(number(txtHeight[size_t(i)]), 1e6))));
    });
    connect(txtWidth[size_t(i)], &QLineEdit::textChanged, this, [this, i] {
        if (number(txtWidth[size_t(i)]) > 0)
            DisplaySWF[size_t(i)]->resize(
                int(platform::roundHalfEven(std::min(number(txtWidth[size_t(i)]), 1e6))),
                DisplaySWF[size_t(i)]->height());
    });
    connect(cmdMoveUp[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMoveUp_Click(i); });
    connect(
        cmdMoveDown[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMoveDown_Click(i); });
    connect(
        cmdMoveLeft[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMoveLeft_Click(i); });
    connect(
        cmdMoveRight[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMoveRight_Click(i); });
    connect(cmdReset[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdReset_Click(i); });
    // toggled also fires when code changes the tick, so loading the settings runs this handler
    // too; clearQuietly is there for the cases where it must not.
    connect(chkShowLogo[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkShowLogo_Click(i); });

    // From here on the pages differ. Whatever is created after this block exists for slots 0 to 3
    // alone.
    if (!logo) {
        optionSeetColor = named(
            new QRadioButton(QStringLiteral("White"), page), QStringLiteral("optionSeetColor"));
        optionSeetColor2 = named(
            new QRadioButton(QStringLiteral("Black"), page), QStringLiteral("optionSeetColor2"));
        optionSeetColor2->setChecked(true);
        auto *seeThrough = new QHBoxLayout;
        seeThrough->addWidget(label(QStringLiteral("See through Color :")));
        seeThrough->addWidget(optionSeetColor);
        seeThrough->addWidget(optionSeetColor2);
        grid->addLayout(seeThrough, 5, 0);
        return page;
    }

    cmdOpenPNG[size_t(i)] = button("cmdOpenPNG", QStringLiteral("Use PNG/TGA Sequence"));
    cmdOpenPNG[size_t(i)]->setToolTip(
        QStringLiteral("Keep just one file in a folder unless its an animation."));
    fixed->addWidget(cmdOpenPNG[size_t(i)], 3, 1, 1, 2);

    chkTimebased[size_t(i)] = named(
        new QCheckBox(QStringLiteral("Time based logos from "), page), indexed("chkTimebased", i));
    lblLogoPath[size_t(i)] = named(new QLabel(page), indexed("lblLogoPath", i));
    FileMulti[size_t(i)] = named(new FileListBox(page), indexed("FileMulti", i));
    cmdOpen[size_t(i)] = button("cmdOpen", QStringLiteral("Open"));
    cmdOpen[size_t(i)]->setToolTip(
        QStringLiteral("Directly opens the folder where time based logos are saved"));
    txtLogoInterval[size_t(i)] = box("txtLogoInterval", 5);

    frameSWFSize[size_t(i)]
        = named(new QGroupBox(QStringLiteral("Set SWF Size"), page), indexed("frameSWFSize", i));
    fileTimeLogos[size_t(i)]
        = named(new FileListBox(frameSWFSize[size_t(i)]), indexed("fileTimeLogos", i));
    auto *swfArea = new QFrame(frameSWFSize[size_t(i)]);
    swfArea->setFixedSize(kSwfPreviewArea);
    swfArea->setFrameStyle(QFrame::Box);
    shockSWFPreview[size_t(i)]
        = named(new platform::ShockwaveFlash(swfArea), indexed("shockSWFPreview", i));
    txtSWFHeight[size_t(i)]
        = named(new QLineEdit(frameSWFSize[size_t(i)]), indexed("txtSWFHeight", i));
    txtSWFWidth[size_t(i)]
        = named(new QLineEdit(frameSWFSize[size_t(i)]), indexed("txtSWFWidth", i));
    limitTyping(txtSWFHeight[size_t(i)], 5);
    limitTyping(txtSWFWidth[size_t(i)], 5);
    Command1[size_t(i)] = named(
        new QPushButton(QStringLiteral("Set"), frameSWFSize[size_t(i)]), indexed("Command1", i));
    cmdResetSwf[size_t(i)]
        = named(new QPushButton(QStringLiteral("Reset"), frameSWFSize[size_t(i)]),
            indexed("cmdResetSwf", i));
    auto *swf = new QGridLayout(frameSWFSize[size_t(i)]);
    swf->addWidget(fileTimeLogos[size_t(i)], 0, 0, 4, 1);
    swf->addWidget(swfArea, 0, 1, 1, 4);
    swf->addWidget(new QLabel(QStringLiteral("Height"), frameSWFSize[size_t(i)]), 1, 1);
    swf->addWidget(txtSWFHeight[size_t(i)], 1, 2);
    swf->addWidget(new QLabel(QStringLiteral("Width"), frameSWFSize[size_t(i)]), 1, 3);
    swf->addWidget(txtSWFWidth[size_t(i)], 1, 4);
    swf->addWidget(Command1[size_t(i)], 2, 1, 1, 2);
    swf->addWidget(cmdResetSwf[size_t(i)], 2, 3, 1, 2);
    // Shares its grid cells with FrameBox, so just one of the two should be visible at a time;
    // chkTimebased_Click swaps them. Hiding it explicitly also makes isHidden meaningful for
    // mouseDoubleClickEvent.
    frameSWFSize[size_t(i)]->hide();

    txtLogoText[size_t(i)] = box("txtLogoText", 0);

    auto *timed = new QGridLayout;
    timed->addWidget(chkTimebased[size_t(i)], 0, 0);
    timed->addWidget(lblLogoPath[size_t(i)], 0, 1, 1, 2);
    timed->addWidget(FileMulti[size_t(i)], 1, 0, 3, 1);
    timed->addWidget(cmdOpen[size_t(i)], 1, 1, 1, 2);
    timed->addWidget(label(QStringLiteral("Interval")), 2, 1);
    timed->addWidget(txtLogoInterval[size_t(i)], 2, 2);
    timed->addWidget(label(QStringLiteral("Seconds")), 3, 1);
    grid->addLayout(timed, 2, 1);
    grid->addWidget(frameSWFSize[size_t(i)], 1, 0, 2, 1);
    auto *text = new QHBoxLayout;
    text->addWidget(label(QStringLiteral("Text For Template Logo :")));
    text->addWidget(txtLogoText[size_t(i)]);
    grid->addLayout(text, 5, 0, 1, 2);
    // The live-only tick belongs to the fourth logo alone, so chkLiveLogo is a single widget and
    // not an array.
    if (i == 3) {
        chkLiveLogo = named(new QCheckBox(QStringLiteral("Show Only During LIVE"), page),
            QStringLiteral("chkLiveLogo"));
        grid->addWidget(chkLiveLogo, 0, 1);
    }

    connect(cmdOpenPNG[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOpenPNG_Click(i); });
    connect(
        chkTimebased[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkTimebased_Click(i); });
    connect(cmdOpen[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOpen_Click(i); });
    connect(
        fileTimeLogos[size_t(i)], &FileListBox::Click, this, [this, i] { fileTimeLogos_Click(i); });
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(
        cmdResetSwf[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdResetSwf_Click(i); });
    // Each change goes into the store without waiting for Save, so a movie previewed afterwards in
    // PreviewLogo gets the text as it now stands.
    connect(txtLogoText[size_t(i)], &QLineEdit::textChanged, this,
        [this, i](const QString &typed) { *slotValues(i).text = typed; });
    return page;
}

// Fills the lists and then the controls, and the order matters. Loading a time-based tick runs
// chkTimebased_Click, which counts the files in FileMulti; with that list not yet refreshed, the
// tick would be refused with a message.
void frmChannelLogos::Form_Load()
{
    const SettingsStore &s = store();
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    // These editions also list avi and mov files. PreviewLogo has no preview for them, so choosing
    // one puts its name in the label and leaves the picture area empty.
    const bool media = s.VistrelEdition != 0 || s.KeldraEdition != 0 || s.LumivoPlusEdition != 0;
    for (int i = 0; i < 5; ++i) {
        FileListBox *list = FileListLogos[size_t(i)];
        list->Path = s.DataFolder;
        list->Pattern = i == 4 ? QStringLiteral("*.jpg;*.bmp;*.gif")
            : media            ? QStringLiteral("*.avi;*.mov;*.jpg;*.bmp;*.swf;*.gif")
                               : QStringLiteral("*.jpg;*.bmp;*.swf;*.gif");
        list->Refresh();
    }
    // Both lists look at the same slot folder: FileMulti shows what can rotate on air,
    // fileTimeLogos just the movies, whose size can be set.
    for (int i = 0; i < 4; ++i) {
        FileMulti[size_t(i)]->Path = slotFolder(i);
        FileMulti[size_t(i)]->Pattern = kRotationPattern;
        FileMulti[size_t(i)]->Refresh();
        fileTimeLogos[size_t(i)]->Path = slotFolder(i);
        fileTimeLogos[size_t(i)]->Pattern = QStringLiteral("*.swf");
        fileTimeLogos[size_t(i)]->Refresh();
        lblLogoPath[size_t(i)]->setText(slotFolder(i).toLower());
    }
    for (int i = 0; i < 5; ++i)
        hidePreview(i);
    SSTab1->setCurrentIndex(0);
    LoadLogoSettings();
}

// Copies the store into the controls, with the change handlers live. Within a slot the sizes must
// be set before PreviewLogo: a stored height of 120 resizes the movie control to 120, and the
// preview then writes 120 back to the box. Done the other way round, the box would first show
// whatever size the control happened to have.
void frmChannelLogos::LoadLogoSettings()
{
    SettingsStore &s = store();
    for (int i = 0; i < 5; ++i) {
        const SlotValues v = slotValues(i);
        if (i < 4)
            chkTimebased[size_t(i)]->setChecked(*v.timeBased != 0);
        lblLogoFileName[size_t(i)]->setText(*v.name);
        txtHeight[size_t(i)]->setText(QString::number(*v.height));
        txtWidth[size_t(i)]->setText(QString::number(*v.width));
        chkHideLogoForAds[size_t(i)]->setChecked(*v.hide != 0);
        // The store holds ten times the block position: a stored top of 125 gives 12.5, and the
        // red block is drawn at pixel 13.
        placeBlock(i, *v.top / 10.0, *v.left / 10.0);
        if (i < 4)
            txtLogoInterval[size_t(i)]->setText(platform::numberText(*v.interval));
        PreviewLogo(*v.name, i);
    }
    // Transparencies are not part of SlotValues, and the watermark keeps its own under another
    // name, so they are read separately.
    const uint8_t opacities[] = { s.LogoTrans1, s.LogoTrans2, s.LogoTrans3, s.LogoTrans4 };
    for (int i = 0; i < 4; ++i)
        txtTransLogo[size_t(i)]->setText(QString::number(opacities[i]));
    txtTransLogo[4]->setText(QString::number(s.WMARKTRANS));
    (s.SEETHRUCOLOR5 == 1 ? optionSeetColor : optionSeetColor2)->setChecked(true);
    // The Set SWF Size frame goes with a tick the time-based box kept: an empty folder clears it.
    for (int i = 0; i < 4; ++i) {
        // Set here explicitly because toggled fires on a change alone: a box that was unticked and
        // stays so has run no handler.
        frameSWFSize[size_t(i)]->setVisible(chkTimebased[size_t(i)]->isChecked());
        FrameBox[size_t(i)]->setVisible(!chkTimebased[size_t(i)]->isChecked());
    }
    for (int i = 0; i < 4; ++i)
        txtLogoText[size_t(i)]->setText(*slotValues(i).text);
    // After the previews, so a slot whose file went missing comes up unticked.
    for (int i = 0; i < 5; ++i)
        chkShowLogo[size_t(i)]->setChecked(*slotValues(i).show != 0);
    chkLiveLogo->setChecked(s.LiveOnlyLogo4 != 0);
}

// Brings a slot back to an empty preview. It must run before a new file is shown, as the widgets
// overlap. The size boxes are disabled too, and the SWF branch of PreviewLogo enables them again.
void frmChannelLogos::hidePreview(int i)
{
    DisplayBMP[size_t(i)]->hide();
    // QLabel does not own its movie, so letting go of it is not enough. The movie is a child of
    // the label and would otherwise live on until the window is destroyed, one more for each GIF
    // previewed.
    if (QMovie *movie = DisplayAniGif[size_t(i)]->movie()) {
        DisplayAniGif[size_t(i)]->setMovie(nullptr);
        delete movie;
    }
    DisplayAniGif[size_t(i)]->hide();
    DisplaySWF[size_t(i)]->hide();
    txtHeight[size_t(i)]->setEnabled(false);
    txtWidth[size_t(i)]->setEnabled(false);
}

// Returns true once the picture is on screen; false lets PreviewLogo try the name as a file in the
// data folder. A PNG or TGA that is missing or unreadable therefore ends with an empty preview and
// no message, since PreviewLogo does not handle those types itself.
bool frmChannelLogos::previewSequence(int i, const QString &fileName)
{
    // A sequence is kept as its full path; its first picture stands for it, the sizes typed stay.
    const QString type = fileName.right(3).toUpper();
    if (i > 3 || (type != u"PNG" && type != u"TGA") || !platform::paths::isFile(fileName))
        return false;
    const QString native = platform::paths::toNative(fileName);
    QImage picture;
    if (type == u"TGA") {
        // The header is read first because readTga fills an image that must already have the right
        // size.
        const auto header = pexorin::readTgaHeader(native);
        if (!header)
            return false;
        picture = QImage(header->width, header->height, QImage::Format_ARGB32_Premultiplied);
        if (pexorin::readTga(native, picture, true) != pexorin::TgaStatus::Ok)
            return false;
    } else if (!picture.load(native)) {
        return false;
    }
    DisplayBMP[size_t(i)]->setPixmap(QPixmap::fromImage(picture));
    DisplayBMP[size_t(i)]->resize(picture.size());
    DisplayBMP[size_t(i)]->show();
    return true;
}

// Shows a slot's file by its last three letters, trying a PNG or TGA sequence first. For a still
// picture or GIF the size boxes take the file's own size; for an SWF they take the control's size
// and can be edited. Other types leave the preview empty.
void frmChannelLogos::PreviewLogo(const QString &fileName, int Index)
{
    const int i = Index;
    hidePreview(i);
    if (previewSequence(i, fileName))
        return;
    const SettingsStore &s = store();
    const QString type = fileName.right(3).toUpper();
    const QString path = s.DataFolder + QLatin1Char('\\') + fileName;
    const bool shown = type == u"BMP" || type == u"JPG" || type == u"GIF" || type == u"SWF";
    if (!shown)
        return;
    if (!platform::paths::isFile(path)) {
        ShowMsg(QStringLiteral("Channel Logo file - ") + fileName
            + QStringLiteral(" - not found in ") + s.DataFolder);
        // For a logo the flags are cleared in the store itself, and LoadLogoSettings relies on
        // this when it reads them after the previews. The watermark keeps its stored flag and
        // loses just the name in the label.
        const SlotValues v = slotValues(i);
        if (i < 4) {
            *v.show = 0;
            *v.showCopy = 0;
        }
        lblLogoFileName[size_t(i)]->clear();
        return;
    }
    const auto showSize = [&](QSize size) {
        txtHeight[size_t(i)]->setText(QString::number(size.height()));
        txtWidth[size_t(i)]->setText(QString::number(size.width()));
    };
    if (type == u"BMP" || type == u"JPG") {
        const QImage picture(platform::paths::toNative(path));
        if (picture.isNull())
            return;
        DisplayBMP[size_t(i)]->setPixmap(QPixmap::fromImage(picture));
        DisplayBMP[size_t(i)]->resize(picture.size());
        showSize(picture.size());
        DisplayBMP[size_t(i)]->show();
    } else if (type == u"GIF") {
        auto *movie
            = new QMovie(platform::paths::toNative(path), QByteArray(), DisplayAniGif[size_t(i)]);
        // isValid looks at the format alone; jumping to frame 0 decodes the first picture, and
        // without that currentImage would have no size to give. A movie that fails is deleted at
        // once because its parent label would otherwise keep it.
        if (!movie->isValid() || !movie->jumpToFrame(0)) {
            delete movie;
            return;
        }
        const QSize size = movie->currentImage().size();
        DisplayAniGif[size_t(i)]->setMovie(movie);
        DisplayAniGif[size_t(i)]->resize(size);
        showSize(size);
        DisplayAniGif[size_t(i)]->show();
        movie->start();
    } else {
        // The control keeps the size the boxes gave it, so a typed size outlives a reopening.
        platform::ShockwaveFlash *movie = DisplaySWF[size_t(i)];
        movie->setMovie(path);
        showSize(movie->size());
        txtHeight[size_t(i)]->setEnabled(true);
        txtWidth[size_t(i)]->setEnabled(true);
        movie->show();
        // Set after setMovie so that it goes to the movie just loaded. The index check matters, as
        // the text pointer is null for the watermark.
        if (i < 4)
            movie->SetVariable(QStringLiteral("txtline1"), *slotValues(i).text);
    }
}

// Takes the file chosen in the browse window for the slot held in PickSlot; an index outside 0 to
// 3 is ignored. The name goes into the label, from which Save reads it, and stays there even if
// the picture cannot be shown.
void frmChannelLogos::CD2(const QString &fileName)
{
    if (PickSlot < 0 || PickSlot > 3)
        return;
    lblLogoFileName[size_t(PickSlot)]->setText(fileName);
    hidePreview(PickSlot);
    previewSequence(PickSlot, fileName);
    picContainer[size_t(PickSlot)]->show();
}

void frmChannelLogos::FileListLogos_Click(int Index)
{
    const QString name = FileListLogos[size_t(Index)]->selectedFileName();
    if (name.isEmpty())
        return;
    // The label is set before the preview because PreviewLogo clears it again when the file is no
    // longer there.
    lblLogoFileName[size_t(Index)]->setText(name);
    PreviewLogo(name, Index);
    picContainer[size_t(Index)]->show();
}

void frmChannelLogos::cmdOpenPNG_Click(int Index)
{
    // Must be set before browsing: CD2 receives nothing but the file name and finds the slot here.
    // The code "2" is the one registered for CD2 at the top.
    PickSlot = Index;
    BrowseFile(
        QStringLiteral("Select Logo File"), QStringLiteral("*.png;*.tga"), QStringLiteral("2"));
}

// Swaps the fixed logo frame for the SWF size frame and back. A tick is refused while the slot's
// folder has no file to rotate; the frames then stay as they were, and the box is cleared without
// running this handler again.
void frmChannelLogos::chkTimebased_Click(int Index)
{
    const size_t i = size_t(Index);
    if (!chkTimebased[i]->isChecked()) {
        FrameBox[i]->show();
        frameSWFSize[i]->hide();
        return;
    }
    if (FileMulti[i]->count() == 0) {
        ShowMsg(QStringLiteral("No Logo Files in the folder ") + slotFolder(Index)
            + QStringLiteral("\r\nPlease copy some logo files and try again..."));
        clearQuietly(chkTimebased[i]);
        return;
    }
    FrameBox[i]->hide();
    frameSWFSize[i]->show();
}

void frmChannelLogos::cmdOpen_Click(int Index)
{
    QString error;
    if (!platform::launcher::openWithDesktop(platform::paths::toNative(slotFolder(Index)), &error))
        ShowMsg(error);
}

// Plays the chosen movie and loads its saved size. A dimension that the size file lacks leaves its
// box unchanged. Command1_Click then applies the boxes and also writes them, so choosing a movie
// is enough to store a size for it.
void frmChannelLogos::fileTimeLogos_Click(int Index)
{
    const size_t i = size_t(Index);
    const QString name = fileTimeLogos[i]->selectedFileName();
    if (name.isEmpty())
        return;
    const QString file = slotFolder(Index) + QLatin1Char('\\') + name;
    shockSWFPreview[i]->setMovie(file);
    shockSWFPreview[i]->Play();
    const LogoSizeFile::Sizes sizes = LogoSizeFile::read(file);
    if (sizes.height)
        txtSWFHeight[i]->setText(*sizes.height);
    if (sizes.width)
        txtSWFWidth[i]->setText(*sizes.width);
    Command1_Click(Index);
}

// Checks the two boxes, puts 100 for a zero height and 150 for a zero width, writes the movie's
// size file and resizes the preview. If the check fails, nothing is written or resized.
// fileTimeLogos_Click and cmdResetSwf_Click end here too.
void frmChannelLogos::Command1_Click(int Index)
{
    const size_t i = size_t(Index);
    if (!number_boxes::accept({ txtSWFHeight[i], txtSWFWidth[i] }))
        return;
    if (number(txtSWFHeight[i]) == 0)
        txtSWFHeight[i]->setText(QStringLiteral("100"));
    if (number(txtSWFWidth[i]) == 0)
        txtSWFWidth[i]->setText(QStringLiteral("150"));
    // Without a chosen movie there is no size file to write.
    const QString name = fileTimeLogos[i]->selectedFileName();
    if (!name.isEmpty())
        LogoSizeFile::write(slotFolder(Index) + QLatin1Char('\\') + name, txtSWFHeight[i]->text(),
            txtSWFWidth[i]->text());
    // The preview is ten times the typed size: 100 high and 150 wide give 1000 by 1500 pixels.
    // Five digits reach 999990 at most, just under the ceiling that keeps the conversion to int in
    // range.
    const auto tenTimes = [](const QLineEdit *box) {
        return int(std::clamp(platform::roundHalfEven(number(box) * 10), 0.0, 1e6));
    };
    shockSWFPreview[i]->resize(tenTimes(txtSWFWidth[i]), tenTimes(txtSWFHeight[i]));
}

// Asks the loaded movie for the width (property 8) and height (property 9) of its main timeline
// and applies them through Command1_Click, which also saves them. An answer that is not a number
// leaves its box alone.
void frmChannelLogos::cmdResetSwf_Click(int Index)
{
    const size_t i = size_t(Index);
    const auto wholePart = [&](int property, QLineEdit *box) {
        const QString text = shockSWFPreview[i]->TGetProperty(QStringLiteral("/"), property);
        bool ok = false;
        const double value = text.toDouble(&ok);
        // Cut down, not rounded: 549.95 becomes 549, where formatting alone would give 550.
        if (ok)
            box->setText(QString::number(std::floor(value), 'f', 0));
    };
    wholePart(8, txtSWFWidth[i]);
    wholePart(9, txtSWFHeight[i]);
    Command1_Click(Index);
}

// Position changes go through here so that the kept position, the red block and the two labels
// agree. The block moves in whole pixels, while the labels are made from the unrounded values.
// Note the order: this takes top first, QWidget::move takes left first.
void frmChannelLogos::placeBlock(int i, double top, double left)
{
    m_blockTop[size_t(i)] = top;
    m_blockLeft[size_t(i)] = left;
    RedBlock[size_t(i)]->move(int(std::lround(left)), int(std::lround(top)));
    lblTop[size_t(i)]->setText(logoPositionText(top));
    lblLeft[size_t(i)]->setText(logoPositionText(left));
}

// Steps up while the position is above 1, so from 2 it goes to 1 and stops. A position loaded with
// a fraction keeps it: 1.5 goes to 0.5.
void frmChannelLogos::cmdMoveUp_Click(int Index)
{
    if (blockTop(Index) > 1)
        placeBlock(Index, blockTop(Index) - 1, blockLeft(Index));
}

// The limit is in block units; as loading divides by ten, 850 matches a stored top of 8500.
void frmChannelLogos::cmdMoveDown_Click(int Index)
{
    if (blockTop(Index) < 850)
        placeBlock(Index, blockTop(Index) + 1, blockLeft(Index));
}

void frmChannelLogos::cmdMoveLeft_Click(int Index)
{
    if (blockLeft(Index) > 1)
        placeBlock(Index, blockTop(Index), blockLeft(Index) - 1);
}

// The same scale as for the top: 1150 matches a stored left of 11500.
void frmChannelLogos::cmdMoveRight_Click(int Index)
{
    if (blockLeft(Index) < 1150)
        placeBlock(Index, blockTop(Index), blockLeft(Index) + 1);
}

// Goes to 0, which the arrows do not reach from a whole-number position, as they stop at 1.
void frmChannelLogos::cmdReset_Click(int Index)
{
    placeBlock(Index, 0, 0);
}

// Acts for the watermark alone, and just while the channel is started: the tick shows or hides it
// on the output at once, without Save. Loading a stored tick takes the same path. A tick with no
// name or no such file is cleared quietly; an ordinary clearing would come back here and send
// HideWaterMark.
void frmChannelLogos::chkShowLogo_Click(int Index)
{
    const SettingsStore &s = store();
    if (Index != 4 || s.ChannelStarted != 1)
        return;
    if (!chkShowLogo[4]->isChecked()) {
        output_link::callOutput("HideWaterMark");
        return;
    }
    const QString name = lblLogoFileName[4]->text();
    const QString file = s.DataFolder + QLatin1Char('\\') + name;
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("Select the Watermark Logo file first"));
        clearQuietly(chkShowLogo[4]);
        return;
    }
    if (!platform::paths::isFile(file)) {
        ShowMsg(QStringLiteral("Invalid Watermark Logo file first"));
        clearQuietly(chkShowLogo[4]);
        return;
    }
    output_link::callOutput("ShowWaterMarkFile", { file });
}

// Unticks a box without its toggled handler running. Signals are blocked until the function
// returns; the box still repaints.
void frmChannelLogos::clearQuietly(QCheckBox *box)
{
    const QSignalBlocker quiet(box);
    box->setChecked(false);
}

// Stops before anything is gathered if a number box is refused. Otherwise it copies the controls
// into a model, positions in block units and numbers as typed text, and leaves the conversion to
// SaveLogoSettings.
void frmChannelLogos::cmdSave_Click()
{
    if (!number_boxes::accept(number_boxes::boxesOf(this, cmdSave)))
        return;
    LogoSettingsModel model;
    for (int i = 0; i < 5; ++i) {
        LogoSlotControls &slot = model.controls[size_t(i)];
        slot.show = chkShowLogo[size_t(i)]->isChecked();
        slot.hideForAds = chkHideLogoForAds[size_t(i)]->isChecked();
        slot.fileName = lblLogoFileName[size_t(i)]->text();
        slot.height = txtHeight[size_t(i)]->text();
        slot.width = txtWidth[size_t(i)]->text();
        slot.opacity = txtTransLogo[size_t(i)]->text();
        slot.blockTop = blockTop(i);
        slot.blockLeft = blockLeft(i);
        // The watermark has none of these controls, so its entry keeps the model's initial values
        // for them.
        if (i < 4) {
            slot.timeBased = chkTimebased[size_t(i)]->isChecked();
            slot.interval = txtLogoInterval[size_t(i)]->text();
            slot.text = txtLogoText[size_t(i)]->text();
        }
    }
    model.liveOnly = chkLiveLogo->isChecked();
    model.seeThroughWhite = optionSeetColor->isChecked();
    // The transparencies are copied back from the model afterwards, so the boxes show the values
    // that saving settled on, not an empty box or 0.
    SaveLogoSettings(model);
    for (int i = 0; i < 5; ++i)
        txtTransLogo[size_t(i)]->setText(model.controls[size_t(i)].opacity);
}

// Closes the window by its object name, set in the constructor, and saves nothing itself.
void frmChannelLogos::cmdExit_Click()
{
    platform::windows::unload(objectName());
}

// Chooses between two names by the state of the first logo slot, whichever tab is open. isHidden
// suits this because it reports an explicit hide; isVisible would also be false whenever another
// tab covers the page.
void frmChannelLogos::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this,
        frameSWFSize[0]->isHidden() ? QStringLiteral("chanellogos-NRML")
                                    : QStringLiteral("chanellogos-TBSD"));
    QWidget::mouseDoubleClickEvent(event);
}
