/*
 * Builds the main menu window, brings the station up through a fixed list of start-up steps, and
 * opens the other windows from its buttons. The constructor creates every edition's panel, button
 * and link up front; Form_Load then picks an edition row and shows or hides panels to suit it. The
 * visible buttons are thin wrappers that lead to a few shared handlers, which open windows by
 * name. Link clicks, key presses and double-clicks on panels arrive through one event filter.
 * Settings live in the shared store, which the start-up steps fill in order, so a step may depend
 * on those before it. A direct-start countdown runs beside the menu until it fires or the operator
 * acts.
 */
#include "app/frmMain.h"

#include "core/companion_program.h"
#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/edition.h"
#include "core/extra_categories.h"
#include "core/folders.h"
#include "core/frmBrowse.h"
#include "core/frmLoading.h"
#include "core/held_journal.h"
#include "core/helpers.h"
#include "core/instance_guard.h"
#include "core/live_settings.h"
#include "core/logo_settings.h"
#include "core/playlist_check.h"
#include "core/settings_loader.h"
#include "core/station_files.h"
#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <exception>

KELVANE_REGISTER_WINDOW(frmMain);
// The "1" matches the tag that Command3_Click hands to AskYesNo, which is how the answer to the
// exit question gets back to GA1.
KELVANE_REGISTER_REPLIES(YesNo, { "1", "frmMain", "GA1", ReplyPass::Answer });

namespace {

// The file browser wears the main window's icon.
const bool kBrowserIcon = (frmBrowse::setIconWindow("frmMain"), true);

// Held in a function-local static, so it is built on first use and can be set before a window
// exists. refuseSecondCopy and guardInstancePort read it during Form_Load, so a change made after
// that has no effect on start-up.
frmMain::GuardOptions &guardOptions()
{
    static frmMain::GuardOptions options;
    return options;
}

// Ends the program at once: no window is asked whether it may close.
frmMain::QuitStep &quitStep()
{
    static frmMain::QuitStep step = [] { QCoreApplication::exit(0); };
    return step;
}

// The result lies in 0 up to but not including 1. Rand relies on this to stay within its upper
// bound.
double programRandom()
{
    return QRandomGenerator::global()->generateDouble();
}

frmMain::RandomSource &randomSource()
{
    static frmMain::RandomSource source = programRandom;
    return source;
}

// The button arrays: what each element does and the caption standing in for its artwork.
struct ButtonArray {
    const char *name;
    QList<QPushButton *> frmMain::*elements;
    void (frmMain::*click)(int);
    const char *caption;
};

// buildMenuButtons looks up each name of kPanelButtons here. A name that is neither in this table
// nor StyleButtonNews produces no button and no message, so a new array needs a row here as well.
const ButtonArray kButtonArrays[] = {
    {"StyleButton1", &frmMain::StyleButton1, &frmMain::StyleButton1_Click, "Start"},
    {"StyleButton2", &frmMain::StyleButton2, &frmMain::StyleButton2_Click, "Folders"},
    {"StyleButton3", &frmMain::StyleButton3, &frmMain::StyleButton3_Click, "Scrolls"},
    {"StyleButton4", &frmMain::StyleButton4, &frmMain::StyleButton4_Click, "Settings"},
    {"StyleButton5", &frmMain::StyleButton5, &frmMain::StyleButton5_Click, "Exit"},
    {"StyleButton50", &frmMain::StyleButton50, &frmMain::StyleButton50_Click, "Logos"},
};

// The buttons on each edition panel, top to bottom.
struct PanelButtons {
    const char *panel;
    std::array<const char *, 6> buttons; // nullptr ends the list
};

// Row order decides the element numbers, because each array is numbered across panels as it grows.
// StyleButton1 becomes 0 on picKeldra, 1 on picQlvr, 2 on picCscore and 3 on picSonvel. Moving a
// row therefore renames buttons. Short rows are filled up with nullptr by the initialisation; a
// row of six simply runs to the end of the array.
const PanelButtons kPanelButtons[] = {
    {"picKeldra", {"StyleButton1", "StyleButton2", "StyleButton3", "StyleButton4", "StyleButton5",
                   "StyleButton50"}},
    {"picQlvr", {"StyleButton1", "StyleButton2", "StyleButton3", "StyleButton4", "StyleButton5",
                 "StyleButtonNews"}},
    {"picYB", {"StyleButton2", "StyleButton3", "StyleButton4", "StyleButton5"}},
    {"picCscore", {"StyleButton1", "StyleButton2", "StyleButton3", "StyleButton4", "StyleButton5",
                   "StyleButton50"}},
    {"picSonvel", {"StyleButton1", "StyleButton2", "StyleButton5"}},
    {"picParvel", {"StyleButton2", "StyleButton3", "StyleButton4", "StyleButton5", "StyleButton50"}},
    {"picTZVO", {"StyleButton2", "StyleButton3", "StyleButton4", "StyleButton5", "StyleButton50"}},
    {"picZelt", {"StyleButton2", "StyleButton3", "StyleButton4", "StyleButton5", "StyleButton50"}},
};

// A support link, and the same link while the mouse holds it down.
const char kLinkStyle[] = "color: rgb(0, 0, 255); text-decoration: underline;";
const char kPressedLinkStyle[] = "color: rgb(255, 0, 0); text-decoration: underline;";

// The position of a caption is the Index its click handler receives, so these two lists must keep
// the same order as the switches in StyleButtonLVO_Click and StyleButtonNP_Click. They also need a
// caption for each element of the button arrays they label.
const char *const kLvoCaptions[] = {"Folders", "Start", "Scrolls", "Settings", "Exit"};
const char *const kNpCaptions[] = {"Start", "Scrolls", "Folders", "News", "Settings", "Exit"};

// The window's fixed size, 6700 by 8910 twips.
QSize menuSize()
{
    return QSize(platform::twipsToPixels(6700), platform::twipsToPixels(8910));
}

// Stand-in artwork of a panel: a shaded background with the panel's name.
QPixmap designPicture(const QSize &size, const QColor &colour, const QString &text)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, colour);
    shade.setColorAt(1, colour.darker(300));
    painter.fillRect(picture.rect(), shade);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // The text scales with the picture but never drops below 8 pixels: a 32-pixel icon would give
    // 32 / 16 = 2 and gets 8 instead.
    font.setPixelSize(qMax(8, size.height() / 16));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, size.height() / 20, 0, 0),
                     Qt::AlignHCenter | Qt::AlignTop, text);
    return picture;
}

// The object name matters as much as the picture, since pictureSource finds the box by it. The
// explicit hide keeps the box hidden when its parent is shown, so a panel appears only when
// something calls show on it.
QLabel *pictureBox(QWidget *parent, const char *name, const QColor &colour, const QString &text,
                   const QSize &size = menuSize())
{
    auto *box = new QLabel(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(QRect(QPoint(0, 0), size));
    box->setPixmap(designPicture(size, colour, text));
    box->hide();
    return box;
}

} // namespace

// Only Picture1 is shown here; the edition's panel follows in layOutMenuPanel. The order of
// creation is also the stacking order, with later siblings on top. picYB and picQlvrplus are
// children of Picture1, so they move and disappear with it, while the other panels are its
// siblings and can stay visible when it is hidden.
frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setFixedSize(menuSize());

    Picture1 = pictureBox(this, "Picture1", QColor(20, 60, 130), QStringLiteral("Lumivo"));
    Picture1->show();
    picYB = pictureBox(Picture1, "picYB", QColor(150, 110, 10), QStringLiteral("Pyrrell"));
    picQlvrplus = pictureBox(Picture1, "picQlvrplus", QColor(90, 20, 110), QStringLiteral("Quillor Pro"));
    picCscore = pictureBox(this, "picCscore", QColor(10, 110, 40), QStringLiteral("Tessivo"));
    picSonvel = pictureBox(this, "picSonvel", QColor(120, 30, 60), QStringLiteral("Sonvel"));
    picQlvr = pictureBox(this, "picQlvr", QColor(70, 20, 120), QStringLiteral("Quillor"));
    picTZVO = pictureBox(this, "picTZVO", QColor(0, 100, 110), QStringLiteral("Rivulen"));
    picZelt = pictureBox(this, "picZelt", QColor(110, 70, 30), QStringLiteral("Fennick"));
    picKeldra = pictureBox(this, "picKeldra", QColor(30, 30, 30), QStringLiteral("Keldra"));
    picParvel = pictureBox(this, "picParvel", QColor(140, 40, 20), QStringLiteral("Parvel"));

    Picture8 = pictureBox(this, "Picture8", QColor(10, 80, 90), QStringLiteral("Vistrel 3"));
    PictureVistrel = pictureBox(this, "PictureVistrel", QColor(10, 90, 70), QStringLiteral("Vistrel 2"));
    picNumbrel = pictureBox(this, "picNumbrel", QColor(120, 90, 0), QStringLiteral("Numbrelo"));
    picLVO5plus = pictureBox(this, "picLVO5plus", QColor(20, 40, 160), QStringLiteral("Lumivo Plus"));
    Picture5 = pictureBox(this, "Picture5", QColor(70, 20, 120), QStringLiteral("Q"), QSize(32, 32));
    picNumbrelBanner = pictureBox(this, "picNumbrelBanner", QColor(120, 90, 0),
                                  QStringLiteral("Numbrelo"), QSize(400, 80));

    ShockwaveFlash1 = new QWidget(Picture1);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    ShockwaveFlash1->setGeometry(platform::twipsToPixels(1200), platform::twipsToPixels(240),
                                 platform::twipsToPixels(4200), platform::twipsToPixels(1800));

    for (int i = 0; i < int(lblYear.size()); ++i) {
        // Four years sit on the main panel, the last one at the window's foot.
        QWidget *parent = i < 4 ? static_cast<QWidget *>(Picture1) : this;
        lblYear[i] = new QLabel(parent);
        lblYear[i]->setObjectName(QStringLiteral("lblYear(%1)").arg(i));
        lblYear[i]->setStyleSheet(QStringLiteral("color: white;"));
        // The first four labels start at 20, 120, 220 and 320 pixels; the last is placed from the
        // right edge of the window.
        lblYear[i]->setGeometry(i < 4 ? 20 + i * 100 : menuSize().width() - 60,
                                menuSize().height() - 24, 50, 18);
    }

    tmrDirectStart = new QTimer(this);
    tmrDirectStart->setObjectName(QStringLiteral("tmrDirectStart"));
    tmrDirectStart->setInterval(3000);
    // One timeout per start. armDirectStart sets it going and stopDirectStart cancels it.
    tmrDirectStart->setSingleShot(true);
    connect(tmrDirectStart, &QTimer::timeout, this, &frmMain::tmrDirectStart_Timer);

    buildMenuButtons();
    // The window sees keys, clicks on its links and double-clicks on its panels first.
    installEventFilter(this);
    // The search covers nested children too, but only those that exist now, so buildMenuButtons
    // has to run first. A widget added later would need its own filter before its keys and clicks
    // are seen.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// An empty step puts the default back, so GA1 can call the stored function without testing it.
void frmMain::setQuitStep(QuitStep step)
{
    quitStep() = step ? std::move(step) : [] { QCoreApplication::exit(0); };
}

// Adds a button below those already on the panel. A negative index means a single button rather
// than an array element, and then no Index property is set.
QPushButton *frmMain::menuButton(QWidget *panel, const char *name, const QString &caption,
                                 int index)
{
    auto *button = new QPushButton(caption, panel);
    // An element of a button array is found as name(index).
    if (index < 0) {
        button->setObjectName(QLatin1String(name));
    } else {
        button->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
        button->setProperty("Index", index);
    }
    // The new button is already a child when the count is taken, hence the minus one: the first
    // gets slot 0 at y 190, the second slot 1 at y 240. Only direct children count, so buttons on
    // a panel nested in Picture1 do not push Picture1's own buttons down.
    const int slot = panel->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly).size() - 1;
    const int width = 200;
    button->setGeometry((panel->width() - width) / 2, 190 + slot * 50, width, 40);
    return button;
}

// A QLabel has no clicked signal, so a link does nothing until eventFilter is given a branch for
// it.
QLabel *frmMain::linkLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QLatin1String(kLinkStyle));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

void frmMain::buildMenuButtons()
{
    const QSize size = menuSize();
    for (int i = 0; i < int(StyleButtonLVO.size()); ++i) {
        StyleButtonLVO[i] = menuButton(Picture1, "StyleButtonLVO", QLatin1String(kLvoCaptions[i]), i);
        // Under the edition panels that lie on the main panel.
        StyleButtonLVO[i]->lower();
        connect(StyleButtonLVO[i], &QPushButton::clicked, this, [this, i] { StyleButtonLVO_Click(i); });
    }
    for (int i = 0; i < int(StyleButtonNP.size()); ++i) {
        StyleButtonNP[i] = menuButton(picQlvrplus, "StyleButtonNP", QLatin1String(kNpCaptions[i]), i);
        connect(StyleButtonNP[i], &QPushButton::clicked, this, [this, i] { StyleButtonNP_Click(i); });
    }
    for (const PanelButtons &row : kPanelButtons) {
        // Must find a panel, because menuButton uses it without a test. The constructor therefore
        // creates the panels before it calls buildMenuButtons.
        QLabel *panel = pictureSource(row.panel);
        for (const char *name : row.buttons) {
            if (!name)
                break;
            if (qstrcmp(name, "StyleButtonNews") == 0) {
                StyleButtonNews = menuButton(panel, name, QStringLiteral("News"), -1);
                connect(StyleButtonNews, &QPushButton::clicked, this, &frmMain::StyleButtonNews_Click);
                continue;
            }
            for (const ButtonArray &array : kButtonArrays) {
                if (qstrcmp(name, array.name) != 0)
                    continue;
                QList<QPushButton *> &elements = this->*array.elements;
                // Taken before the append, so it equals the position the button is about to get in
                // its list. The click lambda keeps its own copy of it.
                const int index = int(elements.size());
                QPushButton *button = menuButton(panel, name, QLatin1String(array.caption), index);
                elements.append(button);
                const auto click = array.click;
                connect(button, &QPushButton::clicked, this, [this, click, index] { (this->*click)(index); });
            }
        }
    }

    const int foot = size.height() - 24;
    Label7 = linkLabel(Picture1, "Label7", QStringLiteral("Support"));
    Label7->setGeometry(20, foot - 30, 120, 18);
    // Label8 sits at the same spot on picYB, so this link has to lie beneath that panel when it is
    // shown.
    Label7->lower();
    Label8 = linkLabel(picYB, "Label8", QStringLiteral("Support"));
    Label8->setGeometry(20, foot - 30, 120, 18);
    Image1 = linkLabel(picQlvr, "Image1", QStringLiteral("Reports"));
    Image1->setGeometry(size.width() - 140, foot - 30, 120, 18);
    Image1->setAlignment(Qt::AlignRight);
    lblWarn = linkLabel(this, "lblWarn", QStringLiteral("Support ticket"));
    lblWarn->setGeometry(20, foot, 200, 18);

    // These buttons are never shown by this code, but a hidden button still emits clicked when
    // code calls click() on it. They reach the same handlers as the visible menu buttons, whatever
    // the edition.
    const auto hiddenCommand = [this](const char *name, const QString &caption, void (frmMain::*click)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->hide();
        connect(button, &QPushButton::clicked, this, click);
        return button;
    };
    Command2 = hiddenCommand("Command2", QStringLiteral("Start"), &frmMain::Command2_Click);
    Command6 = hiddenCommand("Command6", QStringLiteral("Folders"), &frmMain::Command6_Click);
    cmdCrw = hiddenCommand("cmdCrw", QStringLiteral("Scrolls"), &frmMain::cmdCrw_Click);
    Command4 = hiddenCommand("Command4", QStringLiteral("Settings"), &frmMain::Command4_Click);
    Command3 = hiddenCommand("Command3", QStringLiteral("E&xit"), &frmMain::Command3_Click);
}

frmMain::~frmMain() = default;

void frmMain::setGuardOptions(const GuardOptions &options)
{
    guardOptions() = options;
}

// Runs the steps strictly in order. refuseSecondCopy creates the guard that guardInstancePort uses
// later, selectEdition sets m_row before the layout, folder and name steps read it, and
// fixDataFolder stores the ini file name before Readini runs. The direct start is armed only after
// the settings have been read and both instance checks have passed.
void frmMain::Form_Load()
{
    using Step = void (frmMain::*)();
    static constexpr Step kSteps[] = {
        &frmMain::refuseSecondCopy,     &frmMain::setMainIcon,
        &frmMain::StartPelmora,         &frmMain::getWindowsFolder,
        &frmMain::selectEdition,        &frmMain::fixOutputGeometry,
        &frmMain::setMediaFilter,       &frmMain::showLoadingNotice,
        &frmMain::placeMainPanel,       &frmMain::getSystemFonts,
        &frmMain::layOutMenuPanel,      &frmMain::resetDisplayUnit,
        &frmMain::raiseProcessPriority, &frmMain::fixDataFolder,
        &frmMain::enableKeyPreview,     &frmMain::setVersionYear,
        &frmMain::setSoftwareName,      &frmMain::keepOutputOnFirstScreen,
        &frmMain::checkTimeFormat,      &frmMain::Readini,
        &frmMain::makeSubFolders,       &frmMain::setUpStation,
        &frmMain::readLiveInputs,
        &frmMain::guardInstancePort,    &frmMain::putBackHeldWrites,
        &frmMain::setLatePanelPicture,
        &frmMain::armDirectStart,       &frmMain::unloadLoadingNotice,
        &frmMain::fillFillerFolder,     &frmMain::removeCloseAndMaximize,
    };
    for (Step step : kSteps) {
        // The procedures report their own failures; anything else is reported here and
        // start-up goes on, so the station still comes up.
        try {
            (this->*step)();
        } catch (const platform::RuntimeError &e) {
            ShowMsg(QStringLiteral("Error when starting up FL ") + QString::number(e.number()));
        } catch (const std::exception &) {
            ShowMsg(QStringLiteral("Error when starting up FL"));
        }
        // Checked after each step, including one that threw, so that nothing more of the station
        // is touched once endProgram has been called.
        if (m_ended)
            return;
    }
}

// Builds the title afresh each time, so a changed display unit number shows up the next time the
// window becomes active.
void frmMain::Form_Activate()
{
    setWindowTitle(captionFor(m_row, buildVersionText(), store().DisplayUnitNumber));
}

void frmMain::Readini()
{
    ::Readini();
}

void frmMain::ReadLogoINI()
{
    ::ReadLogoINI();
}

void frmMain::makeSubFolders()
{
    ::makeSubFolders();
}

void frmMain::setRandomSource(RandomSource source)
{
    randomSource() = source ? std::move(source) : programRandom;
}

// Scales a fraction to the range: Rand(1, 6) with 0.5 gives 1 + floor(0.5 * 6) = 4. With the
// bounds reversed the count turns negative and floor rounds down, so Rand(5, 3) has a count of -1
// and yields 5 or 4, not 3.
int frmMain::Rand(int low, int high)
{
    // Worked out in 64 bits so the subtraction itself cannot wrap. A count that does not fit an
    // int is refused: Rand(0, 2147483647) would need 2147483648 values and throws Overflow.
    const int64_t count = int64_t(high) - low + 1;
    if (count < INT32_MIN || count > INT32_MAX)
        throw platform::RuntimeError(platform::RuntimeError::Overflow);
    return int(low + int64_t(std::floor(randomSource()() * double(count))));
}

void frmMain::tmrDirectStart_Timer()
{
    if (DirectStartFired != 0) {
        tmrDirectStart->stop();
        return;
    }
    // Set before the call, so a timeout that arrives while the working window is still starting
    // finds the flag and only stops the timer.
    DirectStartFired = 1;
    // The working window loads for the call but is not shown.
    if (store().PyrrellEdition == 1)
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdStartLive_Click"));
    else
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdStartPlaylist_Click"));
}

// Called when the operator presses a character key or uses a handler that takes over from the
// automatic start. Stopping a timer that is not running is harmless, so callers need not check.
void frmMain::stopDirectStart()
{
    tmrDirectStart->stop();
}

// Leaves the direct-start countdown alone. Command6_Click stops it first, while StyleButton2_Click
// and item 2 of StyleButtonNP_Click come straight here.
void frmMain::showFolders()
{
    platform::windows::show(QStringLiteral("frmCat"));
}

void frmMain::Command2_Click()
{
    ReadExtraCats();
    // The playlist is checked only when TimeBasedPlayout is 0; otherwise the test is skipped and
    // counts as passed. The countdown is stopped on the next line whatever the result, so a failed
    // check is not followed by an automatic start.
    const bool listChecked = store().TimeBasedPlayout != 0 || CheckPlaylist();
    stopDirectStart();
    // A playlist the check cannot read keeps the working window shut; the operator has been told
    // which file to delete.
    if (!listChecked)
        return;
    // Moves the window to the left edge and keeps its height on the screen; there may be no window
    // to move.
    if (QWidget *working = platform::windows::show(QStringLiteral("frmMovieData")))
        working->move(0, working->y());
}

void frmMain::Command6_Click()
{
    stopDirectStart();
    showFolders();
}

void frmMain::cmdCrw_Click()
{
    stopDirectStart();
    platform::windows::show(QStringLiteral("frmScriptsForEdit"));
}

void frmMain::Command4_Click()
{
    stopDirectStart();
    platform::windows::show(QStringLiteral("frmPref"));
}

// Only puts the question. The program goes on running, and GA1 does the leaving if the answer is
// yes.
void frmMain::Command3_Click()
{
    AskYesNo(QStringLiteral("Exit"), QStringLiteral("Are you sure you want to leave?"),
             QStringLiteral("1"));
}

void frmMain::StyleButtonLVO_Click(int Index)
{
    switch (Index) {
    case 0: Command6_Click(); break;
    case 1: Command2_Click(); break;
    case 2: cmdCrw_Click(); break;
    case 3: Command4_Click(); break;
    case 4: Command3_Click(); break;
    default: break;
    }
}

void frmMain::StyleButtonNP_Click(int Index)
{
    switch (Index) {
    case 0: Command2_Click(); break;
    case 1: cmdCrw_Click(); break;
    case 2: showFolders(); break;
    case 3: StyleButtonNews_Click(); break;
    case 4: Command4_Click(); break;
    case 5: Command3_Click(); break;
    default: break;
    }
}

void frmMain::StyleButton1_Click(int)
{
    Command2_Click();
}

void frmMain::StyleButton2_Click(int)
{
    showFolders();
}

void frmMain::StyleButton3_Click(int)
{
    cmdCrw_Click();
}

void frmMain::StyleButton4_Click(int)
{
    Command4_Click();
}

void frmMain::StyleButton5_Click(int)
{
    Command3_Click();
}

void frmMain::StyleButton50_Click(int)
{
    platform::windows::show(QStringLiteral("frmChannelLogos"));
}

void frmMain::StyleButtonNews_Click()
{
    QWidget *notice = platform::windows::load(QStringLiteral("frmLoading"));
    if (notice) {
        notice->show();
        // Painted now, without running other pending events in the middle of a click.
        notice->repaint();
    }
    platform::windows::show(QStringLiteral("frmNewsRelevant"));
    platform::windows::unload(QStringLiteral("frmLoading"));
}

void frmMain::Image1_Click()
{
    platform::windows::show(QStringLiteral("frmVexumo"));
}

void frmMain::Label7_Click()
{
    platform::windows::show(QStringLiteral("frmSupportTicket"));
}

void frmMain::lblWarn_Click()
{
    platform::windows::show(QStringLiteral("frmSupportTicket"));
}

void frmMain::Label8_Click()
{
    // The cast gives null both for no window and for one of another type, and the click then does
    // nothing. CanStop is set before the window is shown.
    auto *notice = qobject_cast<frmLoading *>(platform::windows::load(QStringLiteral("frmLoading")));
    if (!notice)
        return;
    notice->CanStop = 1;
    notice->show();
}

void frmMain::Form_KeyPress(int)
{
    stopDirectStart();
}

// Only 6, the Yes value of a Windows message box, goes further; any other answer leaves the
// program as it was. The order matters: the companion is closed and the output window unloaded
// while the program is still whole, and closing is allowed before the quit step, since closeEvent
// refuses it until then.
void frmMain::GA1(int answer)
{
    if (answer != 6)
        return;
    if (platform::paths::isFile(
            platform::paths::join(store().DataFolder, QStringLiteral("Pelmora.exe"))))
        ClosePelmora();
    // The windows close without being asked; the output window's unload is the end of a
    // session on air, with the play log's footer.
    platform::windows::unload(QStringLiteral("frmPlay"));
    allowClose();
    quitStep()();
}

// Mostly listens: apart from double-clicks on three panels, events go on to their widget as usual.
// A key that a child does not accept travels to its parent and can pass here more than once, which
// does no harm because Form_KeyPress only stops the timer.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Only keys that give a character, as the window's own key handler sees them.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keys without text, such as the arrows or Shift, are left out, and nothing counts before
        // enableKeyPreview has run.
        if (KeyPreview && !key->text().isEmpty())
            Form_KeyPress(key->text().at(0).unicode());
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == Label7)
            Label7->setStyleSheet(QLatin1String(kPressedLinkStyle));
        break;
    case QEvent::MouseButtonRelease: {
        auto *label = qobject_cast<QLabel *>(watched);
        if (!label)
            break;
        // A label keeps the mouse while the button is held, so the release arrives even when the
        // pointer has left it. Letting go outside cancels the click. Label7 gets its normal colour
        // back before this is tested, or it would stay red after such a drag.
        const bool inside = label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (label == Label7)
            Label7->setStyleSheet(QLatin1String(kLinkStyle));
        if (!inside)
            break;
        if (label == Label7)
            Label7_Click();
        else if (label == Label8)
            Label8_Click();
        else if (label == lblWarn)
            lblWarn_Click();
        else if (label == Image1)
            Image1_Click();
        break;
    }
    // An unhandled double-click passes on to the parent widget. One on picYB would thus reach
    // Picture1, its parent, unless it is consumed here.
    case QEvent::MouseButtonDblClick:
        if (watched == Picture1) {
            ManualShotClick(this, QStringLiteral("mainmenu"));
            return true;
        }
        // Their pictures carry other names; they must not count as the main panel's.
        if (watched == picYB || watched == picQlvr)
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the gain
    // rebuilds the caption.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmMain::showEvent(QShowEvent *event)
{
    // Offscreen windows are never activated, so the caption is built on showing too.
    Form_Activate();
    QWidget::showEvent(event);
}

// Turns away every close request until m_mayClose is set, so the way out for the operator is the
// exit question.
void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_mayClose)
        event->accept();
    else
        event->ignore();
}

// Ends nothing by itself. It records the decision and exit code 1, and Form_Load returns after the
// current step. The notice is unloaded here because the step that normally does so will no longer
// run.
void frmMain::endProgram()
{
    m_ended = true;
    m_exitCode = 1;
    platform::windows::unload(QStringLiteral("frmLoading"));
}

// Searches nested children as well, so picYB is found inside Picture1. An unknown name gives null,
// and callers use the result without a test, so panel names in the edition rows must equal the
// object names set in the constructor.
QLabel *frmMain::pictureSource(const char *name) const
{
    return findChild<QLabel *>(QLatin1String(name));
}

// Creates the guard as well as asking it, and keeps it in the window because guardInstancePort
// needs it later. Empty options fall back to the system's temporary folder and to the guard's own
// choice of program path.
void frmMain::refuseSecondCopy()
{
    const GuardOptions &options = guardOptions();
    m_guard = std::make_unique<InstanceGuard>(options.lockFolder.isEmpty() ? QDir::tempPath()
                                                                           : options.lockFolder);
    const GuardOutcome outcome = options.programPath.isEmpty()
                                     ? m_guard->checkPreviousInstance()
                                     : m_guard->checkPreviousInstance(options.programPath);
    if (outcome == GuardOutcome::EndProgram)
        endProgram();
}

void frmMain::setMainIcon()
{
    SetIcon(platform::handles::windowHandle(this), QStringLiteral("AAA"), true);
}

void frmMain::StartPelmora()
{
    m_pelmoraPid = companion::start();
}

void frmMain::getWindowsFolder()
{
    GetWindowsFolder();
}

// The row may be null when no edition matches. The flags are still applied then, but the window
// keeps the look the constructor gave it.
void frmMain::selectEdition()
{
    m_row = ::selectEdition(platform::productName());
    applyEditionFlags(m_row, store());
    if (!m_row)
        return;
    const EarlyChanges &early = m_row->early;
    // A negative value means the edition leaves the position alone; 0 is a real position at the
    // left edge.
    if (early.flashLeftTwips >= 0)
        ShockwaveFlash1->move(platform::twipsToPixels(early.flashLeftTwips), ShockwaveFlash1->y());
    if (early.flashHidden)
        ShockwaveFlash1->hide();
    if (early.picture1Source)
        Picture1->setPixmap(pictureSource(early.picture1Source)->pixmap());
    if (early.iconFromPicture5)
        setWindowIcon(QIcon(Picture5->pixmap()));
}

void frmMain::fixOutputGeometry()
{
    applyOutputGeometry(m_row, store());
}

void frmMain::setMediaFilter()
{
    store().MediaFilter = mediaFilterFor(m_row);
}

void frmMain::showLoadingNotice()
{
    if (QWidget *notice = platform::windows::load(QStringLiteral("frmLoading")))
        notice->show();
    // Once, so the notice is painted before the long steps.
    QCoreApplication::processEvents();
}

void frmMain::placeMainPanel()
{
    Picture1->move(0, 0);
}

void frmMain::getSystemFonts()
{
    GetSystemFonts();
}

// Applies the row's layout on top of what the constructor built. Without a title the application
// name is used, and without a row the panels stay as they are.
void frmMain::layOutMenuPanel()
{
    const char *title = m_row ? m_row->title : nullptr;
    QGuiApplication::setApplicationDisplayName(title ? QString::fromLatin1(title)
                                                     : QCoreApplication::applicationName());
    if (!m_row)
        return;
    const MenuLayout &menu = m_row->menu;
    if (menu.panel) {
        QLabel *panel = pictureSource(menu.panel);
        if (menu.raised)
            panel->raise();
        panel->move(0, 0);
        panel->show();
    }
    if (menu.picture1Hidden)
        Picture1->hide();
    // Clearing comes before the source picture, so a row that asks for both ends up with the
    // source picture.
    if (menu.picture1Cleared)
        Picture1->setPixmap(QPixmap());
    if (menu.picture1Source)
        Picture1->setPixmap(pictureSource(menu.picture1Source)->pixmap());
    // Hides labels from the first onwards: 4 removes those on the main panel and leaves the one at
    // the window's foot. The number must not exceed the size of lblYear.
    for (int i = 0; i < menu.yearLabelsHidden; ++i)
        lblYear[i]->hide();
}

void frmMain::resetDisplayUnit()
{
    store().DisplayUnitNumber = 1;
}

void frmMain::raiseProcessPriority()
{
    SetProcessPriority(0, 0, 128);
}

void frmMain::fixDataFolder()
{
    SettingsStore &s = store();
    const QString drive = readDataDrive();
    s.DataFolder = dataFolderFor(m_row, drive);
    s.IniFileName = iniFileNameFor(m_row);
    // Taken from the finished folder rather than from the drive read above, so it agrees with the
    // folder the edition ends up with: "D:\Data" gives "D".
    s.DataDrive = s.DataFolder.left(1);
}

void frmMain::enableKeyPreview()
{
    KeyPreview = true;
}

void frmMain::setVersionYear()
{
    store().VersionYear = QStringLiteral("2025");
    for (QLabel *label : lblYear)
        label->setText(store().VersionYear);
}

void frmMain::setSoftwareName()
{
    store().SoftwareName = softwareNameFor(m_row);
}

void frmMain::keepOutputOnFirstScreen()
{
    store().OutputOnSecondScreen = 0;
}

void frmMain::checkTimeFormat()
{
    if (!CheckTimeFormat())
        endProgram();
}

void frmMain::setUpStation()
{
    // Asked before anything is written, because the two calls below create folders and files that
    // a new station lacks, and the answer could change after them.
    const bool fresh = isNewStation();
    writeMissingCategoryFolders();
    writeMissingStationFiles();
    if (fresh)
        runNewStationSteps();
}

void frmMain::readLiveInputs()
{
    ReadLiveInputs();
}

void frmMain::putBackHeldWrites()
{
    held_journal::putBack();
}

// The second instance check, made with the guard from refuseSecondCopy. A port in the options
// replaces the guard's default, and a refusal ends start-up before held writes are put back.
void frmMain::guardInstancePort()
{
    const GuardOptions &options = guardOptions();
    const GuardOutcome outcome = options.port ? m_guard->GuardInstancePort(*options.port)
                                              : m_guard->GuardInstancePort();
    if (outcome == GuardOutcome::EndProgram)
        endProgram();
}

// Replaces the picture that selectEdition or layOutMenuPanel may have set earlier, so it has to
// run after both.
void frmMain::setLatePanelPicture()
{
    if (m_row && m_row->menu.lateSource)
        Picture1->setPixmap(pictureSource(m_row->menu.lateSource)->pixmap());
}

void frmMain::armDirectStart()
{
    if (store().DIRECTSTART != 0)
        tmrDirectStart->start();
}

void frmMain::unloadLoadingNotice()
{
    platform::windows::unload(QStringLiteral("frmLoading"));
}

void frmMain::fillFillerFolder()
{
    SettingsStore &s = store();
    // A blank entry, or one of spaces only, takes the path in slot 0. A path that was filled in is
    // kept.
    if (s.VideoPath[10].trimmed().isEmpty())
        s.VideoPath[10] = s.VideoPath[0];
}

void frmMain::removeCloseAndMaximize()
{
    // Qt hides a window when its flags change, so it has to be shown after this step.
    // CustomizeWindowHint drops the default title-bar buttons, leaving just the title and
    // minimise; closing by other means is still turned away in closeEvent.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint);
}
