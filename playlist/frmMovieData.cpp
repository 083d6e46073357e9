/*
 * Builds the playlist and schedule window and routes its signals and events to the part objects
 * that do the work. The constructor creates the parts, then the controls, then the session console
 * if a factory was set, and last the frame part, whose buttons and connections need everything
 * before it. Button clicks go to the parts through connections, while mouse, key and focus events
 * that have no such signal pass through eventFilter. The parts share the window's public controls,
 * and the grid shows the running list's own rows, which outlive the window. Much of the lookup
 * between windows is by object name, so names set here are part of the contract.
 */
#include "playlist/frmMovieData.h"

#include "core/browse.h"
#include "core/dialog_replies.h"
#include "core/number_boxes.h"
#include "core/running_list.h"
#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/handles.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMark.h"
#include "playlist/grid_editing.h"
#include "playlist/grid_menus.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_commands.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/playlist_items.h"
#include "playlist/up_down.h"
#include "playlist/working_window_frame.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

KELVANE_REGISTER_WINDOW(frmMovieData);
// The six classes registered here are the same six the constructor hands to addProvider. A new
// part that is to answer by name needs both entries; GridMenus is in neither.
KELVANE_REGISTER_PROVIDER(frmMovieData, PlaylistGrid);
KELVANE_REGISTER_PROVIDER(frmMovieData, PlaylistFiles);
KELVANE_REGISTER_PROVIDER(frmMovieData, PlaylistItems);
KELVANE_REGISTER_PROVIDER(frmMovieData, PlaylistCommands);
KELVANE_REGISTER_PROVIDER(frmMovieData, GridEditing);
KELVANE_REGISTER_PROVIDER(frmMovieData, WorkingWindowFrame);
// clang-format off
KELVANE_REGISTER_REPLIES(YesNo,
    { "6", "frmMovieData", "GA6", ReplyPass::Answer, true },
    { "7", "frmMovieData", "GA7", ReplyPass::Nothing },
    { "8", "frmMovieData", "GAExit8", ReplyPass::Nothing },
    { "9", "frmMovieData", "ClearThisPlayList", ReplyPass::Nothing },
    { "10", "frmMovieData", "GA10", ReplyPass::Nothing },
    { "11", "frmMovieData", "GA11", ReplyPass::Nothing },
    { "17", "frmMovieData", "ClearThisPlayList", ReplyPass::Nothing });
// Window and method are given as strings, so the compiler does not notice when a handler is
// renamed: the entry has to be changed with it.
KELVANE_REGISTER_REPLIES(Input,
    { "ES", "frmMovieData", "GoaheadES", ReplyPass::Text },
    { "CD", "frmMovieData", "GoaheadCD", ReplyPass::Text },
    { "EX", "frmMovieData", "GoaheadEX", ReplyPass::Text });
// Codes 7 and 8 ask with the same title and filter and differ only in the method that gets the
// choice, CD7 or CD8. Code 11 is the one that uses save mode.
KELVANE_REGISTER_BROWSE_CODES(
    { "7", "Select Playlist File", "*.ref", "frmMovieData", "CD7", nullptr, BrowseSpecial::None },
    { "8", "Select Playlist File", "*.ref", "frmMovieData", "CD8", nullptr, BrowseSpecial::None },
    { "11", "Save Selection As Playlist File", "*.ref", "frmMovieData", "CD82", nullptr, BrowseSpecial::SaveMode });
// clang-format on

namespace {

// Returns the widget with its own type, so a control can be created, named and stored in one
// statement. The object name matters beyond debugging: findChild searches by it, as targetGrid
// does for "FlexG".
template <typename T> T *named(QWidget *parent, const char *name, T *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    // A widget that was built with a parent keeps it; the parent given here is only for one that
    // has none, which would otherwise have no owner.
    if (!widget->parent())
        widget->setParent(parent);
    return widget;
}

// The caption is read as Latin-1, so text outside that set needs another way in. The parent owns
// the button and deletes it.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    return named(parent, name, new QPushButton(QString::fromLatin1(caption), parent));
}

QLabel *label(QWidget *parent, const char *name, const QString &caption = QString())
{
    return named(parent, name, new QLabel(caption, parent));
}

QCheckBox *checkBox(QWidget *parent, const char *name, const char *caption)
{
    return named(parent, name, new QCheckBox(QString::fromLatin1(caption), parent));
}

QFrame *line(QWidget *parent, const char *name)
{
    auto *l = named(parent, name, new QFrame(parent));
    l->setFrameShape(QFrame::HLine);
    return l;
}

// The timer comes back stopped, with its interval in milliseconds: 1000 means one tick a second
// once something starts it.
QTimer *timer(QObject *parent, const char *name, int interval)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
}

// The console's tabs: as tall as the tab shown needs, not as the tallest tab, so the room left
// goes to the playlist grid above them. The tabs not shown ask for no height of their own.
class ConsoleTabs : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

    // Has to run after every change of tab, because the policies are stored on the pages and would
    // otherwise still favour the tab shown before.
    void followShownTab()
    {
        for (int i = 0; i < count(); ++i) {
            QWidget *page = widget(i);
            QSizePolicy policy = page->sizePolicy();
            // With tab 1 of the four shown, page 1 gets Preferred and pages 0, 2 and 3 get
            // Ignored. Only the vertical policy changes; the width still allows for each page.
            policy.setVerticalPolicy(
                i == currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
            page->setSizePolicy(policy);
        }
        // Tells the layout around the tabs that the hints have changed; without it the old height
        // would stay until something else caused a new layout.
        updateGeometry();
    }

    // The strip measures every tab for the height it would like: the shown tab's alone counts.
    QSize sizeHint() const override
    {
        // The base hint is kept for its width; only the height is replaced below.
        QSize hint = QTabWidget::sizeHint();
        if (const QWidget *shown = currentWidget()) {
            const int least = shown->minimumSizeHint().height();
            // This is what the page would like beyond its minimum, which the tab widget's own
            // minimum already includes. A page with a minimum of 30 and a hint of 50 adds 20, so a
            // tab widget minimum of 60 becomes 80. A page without a layout, such as Chroma Keying,
            // reports -1 for both; the two max calls turn that into an addition of 0.
            const int wish = std::max(0, shown->sizeHint().height() - std::max(0, least));
            hint.setHeight(minimumSizeHint().height() + wish);
        }
        return hint;
    }
};

SessionConsoleFactory &sessionConsoleFactory()
{
    // A static inside the function is built on first use, so the factory can be set from another
    // file's start-up code without depending on the order in which globals are initialised.
    static SessionConsoleFactory factory;
    return factory;
}

} // namespace

// Must be called before the window is constructed: the constructor reads the factory once, and a
// window that already exists does not pick up a later one. An empty factory means no session
// console is built.
void frmMovieData::setSessionConsoleFactory(SessionConsoleFactory factory)
{
    sessionConsoleFactory() = std::move(factory);
}

// The parts in the initialiser list receive the window before any control exists, so their
// constructors may keep the reference but cannot use the controls. They still have to come first,
// because buildControls connects signals to them.
frmMovieData::frmMovieData()
    : m_grid(std::make_unique<PlaylistGrid>(*this))
    , m_files(std::make_unique<PlaylistFiles>(*this))
    , m_items(std::make_unique<PlaylistItems>(*this))
    , m_commands(std::make_unique<PlaylistCommands>(*this))
    , m_editing(std::make_unique<GridEditing>(*this))
    , m_menus(std::make_unique<GridMenus>(*this))
{
    setObjectName(QStringLiteral("frmMovieData"));
    setWindowTitle(QStringLiteral("Playlist and Schedule"));
    buildControls();
    resize(1100, 700);
    // The list type is spelled out because the pointers have different classes and no common type
    // could be deduced. The window keeps ownership through its unique_ptr members; raw pointers
    // are passed on.
    for (QObject *part : std::initializer_list<QObject *> {
             m_grid.get(), m_files.get(), m_items.get(), m_commands.get(), m_editing.get() })
        platform::windows::addProvider(this, part);
    // The console registers its own parts as it builds them.
    if (const SessionConsoleFactory &factory = sessionConsoleFactory())
        m_session = factory(*this);
    // Created only now so that it finds the controls and the console in place. buildFrameControls
    // must follow, as it connects to this object.
    m_frame = std::make_unique<WorkingWindowFrame>(*this);
    platform::windows::addProvider(this, m_frame.get());
    buildFrameControls();
}

// Adds to layouts that buildControls and buildSchedulePanel have made, so it cannot run before
// them.
void frmMovieData::buildFrameControls()
{
    Label1 = label(this, "Label1");
    Label5 = label(this, "Label5");
    Label5->installEventFilter(this);
    Command42 = button(this, "Command42", "Playlist");
    Command43 = button(this, "Command43", "Time based");
    cmdShortCuts = button(this, "cmdShortCuts", "Short Cuts");
    // Adding to a panel's layout also moves the button from the window to that panel, so it is
    // shown and hidden with it. Each panel carries the button captioned for the other one:
    // "Playlist" sits on the schedule panel and "Time based" on the playlist panel.
    Picture16->layout()->addWidget(Command42);
    Picture7->layout()->addWidget(Command43);
    // The bar's layout is reached through its base class; the cast gives null for a layout of
    // another kind, and the controls would then stay outside it.
    if (auto *bar = qobject_cast<QBoxLayout *>(Picture10->layout())) {
        bar->addWidget(cmdShortCuts);
        bar->addWidget(Label5);
    }
    // QLayout itself has no insert by position, hence the cast. Index 0 puts the label above the
    // row of times.
    if (auto *top = qobject_cast<QBoxLayout *>(Picture7->layout()))
        top->insertWidget(0, Label1);
    // As the window is designed, before its load decides per edition.
    for (QWidget *c : std::initializer_list<QWidget *> { cmdStartPlaylist, Command43, cmdNewPL,
             Picture2, PictureCover, Label5 })
        c->hide();
    lblProgFrom->setText(QStringLiteral("0000 DONOTCHANGE"));
    // Installing the filter is only half of it: eventFilter compares the watched object with each
    // control by name, so a newly filtered control needs its own test there.
    Picture10->installEventFilter(this);
    Label19->installEventFilter(this);
    WorkingWindowFrame *frame = m_frame.get();
    connect(cmdExit, &QPushButton::clicked, frame, &WorkingWindowFrame::cmdExit_Click);
    connect(Command42, &QPushButton::clicked, frame, &WorkingWindowFrame::Command42_Click);
    connect(Command43, &QPushButton::clicked, frame, &WorkingWindowFrame::Command43_Click);
    // Connected after the tabs have been added. Adding the first tab already emits currentChanged,
    // and at that time there was no frame object to receive it.
    connect(SSTab2, &QTabWidget::currentChanged, frame, &WorkingWindowFrame::SSTab2_Click);
    connect(cmdShortCuts, &QPushButton::clicked, this,
        [] { platform::windows::show(QStringLiteral("frmToolsGoto")); });
}

// Defined here, where the includes above make the part classes complete, as unique_ptr needs to
// delete them. Members go before the QWidget base deletes its children, so the controls still
// exist while the parts are destroyed.
frmMovieData::~frmMovieData() = default;

// Creates the controls first, then arranges them, then connects them. Most start as children of
// the window and move to a panel when that panel takes the layout they are in.
void frmMovieData::buildControls()
{
    // A new window starts from an empty grid; the running list's rows outlive windows.
    runningList().gridRows().reset(1);
    FlexG = named(this, "FlexG", new PlaylistGridView(runningList().gridRows(), this));
    FlexG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCopy = named(this, "GridCopy", new PlaylistGridView(0, this));
    GridCopy->hide();

    txtStartTime = named(this, "txtStartTime", new QLineEdit(QStringLiteral("060000"), this));
    lblProgFrom = label(this, "lblProgFrom");
    lblProgTo = label(this, "lblProgTo");
    lblTotalDurn = label(this, "lblTotalDurn");
    lblUnplayedDurn = label(this, "lblUnplayedDurn");
    // These two are hidden and serve as storage: LabelTo holds a row number as text, which
    // eventFilter rewrites at each mouse release on the grid.
    LabelFrom = label(this, "LabelFrom", QStringLiteral("0"));
    LabelTo = label(this, "LabelTo", QStringLiteral("0"));
    LabelFrom->hide();
    LabelTo->hide();
    cmdRecalculate = button(this, "cmdRecalculate", "Recal");
    cmdClear = button(this, "cmdClear", "Clear");
    cmdSave = button(this, "cmdSave", "Save");
    cmdAdd = button(this, "cmdAdd", "Add");
    cmdins = button(this, "cmdins", "Insert");
    CmdComingUp = button(this, "CmdComingUp", "Coming Up");
    cmdLive = button(this, "cmdLive", "LIVE");
    cmdBlank = button(this, "cmdBlank", "BLANK");
    cmdMultiple = button(this, "cmdMultiple", "Multiple");
    cmdNewPL = button(this, "cmdNewPL", "Offline");
    CommandLoad = button(this, "CommandLoad", "Open");
    Command37 = button(this, "Command37", "Save As");
    cmdSetTime = button(this, "cmdSetTime", "Now");
    cmdRestore = button(this, "cmdRestore", "Restore");
    Command21 = button(this, "Command21", "Movie Wiz");
    for (QPushButton *b : { CmdComingUp, cmdLive, cmdBlank, cmdMultiple, cmdSetTime })
        b->setFlat(true);
    Command9 = button(this, "Command9", "Delete");
    UpDown4 = named(this, "UpDown4", new UpDownControl(this));
    Picture1 = named(this, "Picture1", new QWidget(this));
    Label6 = label(Picture1, "Label6");
    Label7 = label(Picture1, "Label7");
    auto *ready = new QHBoxLayout(Picture1);
    ready->addWidget(Label6);
    ready->addWidget(Label7);
    PicSwf = named(this, "PicSwf", new QWidget(this));
    ListCUDates = named(PicSwf, "ListCUDates", new QListWidget(PicSwf));
    ListCUDates->hide();
    Picture1->hide();
    PicSwf->hide();
    txtalbum = named(this, "txtalbum", new QLineEdit(this));
    txtalbum->hide();

    MediaBrowser1 = named(this, "MediaBrowser1", new MediaBrowser(this));
    // These are second pointers to controls that the media browser made and owns, so that they can
    // be reached as members of this window. They are valid only as long as MediaBrowser1 lives,
    // and must be set after it is created.
    lblMovDurn = MediaBrowser1->lblMovDurn;
    lblAMfrom = MediaBrowser1->lblAMfrom;
    lblAMto = MediaBrowser1->lblAMto;
    Label31 = MediaBrowser1->Label31;
    lblExtension = MediaBrowser1->lblExtension;
    Picture2 = MediaBrowser1->Picture2;
    cmdMIMO = MediaBrowser1->cmdMIMO;
    cmdPlayViewLoadedFile = MediaBrowser1->cmdPlayViewLoadedFile;
    // No file is loaded yet, so there is nothing to add. The loadStarting handler below returns
    // both buttons to this state for each new load.
    cmdAdd->setEnabled(false);
    cmdins->setEnabled(false);

    auto *times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("Start"), this));
    times->addWidget(txtStartTime);
    times->addWidget(cmdSetTime);
    for (QLabel *l : { lblProgFrom, lblProgTo, lblTotalDurn, lblUnplayedDurn })
        times->addWidget(l);
    times->addStretch();
    // Three rows beside the up-down arrows, which are as high as two: in one row the list's
    // commands and the browser beside them were wider than a laptop's screen.
    auto *buttons = new QGridLayout;
    QPushButton *const listCommands[] = { cmdAdd, cmdins, cmdRecalculate, cmdSave, cmdClear,
        Command9, CmdComingUp, cmdLive, cmdBlank, cmdMultiple, CommandLoad, Command37, cmdRestore,
        Command21, cmdNewPL };
    // Fifteen buttons in fives fill rows 0 to 2; cmdLive at index 7 lands in row 1, column 2. A
    // sixteenth would open a fourth row, below the three that the arrows span.
    constexpr int kPerRow = 5;
    for (int i = 0; i < int(std::size(listCommands)); ++i)
        buttons->addWidget(listCommands[i], i / kPerRow, i % kPerRow);
    // The arrows take the first column after the buttons, column 5, and the empty column 6 gets
    // all the stretch, which keeps the buttons packed to the left.
    buttons->addWidget(UpDown4, 0, kPerRow, 3, 1, Qt::AlignTop);
    buttons->setColumnStretch(kPerRow + 1, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(times);
    left->addWidget(FlexG, 1);
    left->addLayout(buttons);
    auto *right = new QVBoxLayout;
    right->addWidget(MediaBrowser1, 1);
    right->addWidget(Picture1);
    right->addWidget(PicSwf);
    auto *work = new QHBoxLayout;
    Picture7 = named(this, "Picture7", new QWidget(this));
    // The layout brings its widgets along: the grid, the times and the list buttons become
    // children of Picture7, so hiding that panel hides them all.
    Picture7->setLayout(left);
    // The playlist panel and the schedule panel have the same weight, and a hidden widget takes no
    // room. With one of them shown the split is 3 to 2, so of 1000 pixels about 600 go to the
    // panel and 400 to the browser side.
    work->addWidget(Picture7, 3);
    work->addWidget(buildSchedulePanel(), 3);
    work->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    m_menus->build();
    auto *menuBar = new QMenuBar(this);
    menuBar->addMenu(mnuOnlineChanges);
    layout->setMenuBar(menuBar);
    layout->addLayout(work, 1);
    buildConsole(layout);

    PlaylistGrid *grid = m_grid.get();
    PlaylistCommands *commands = m_commands.get();
    connect(cmdRecalculate, &QPushButton::clicked, grid, &PlaylistGrid::cmdRecalculate_Click);
    connect(cmdClear, &QPushButton::clicked, grid, &PlaylistGrid::cmdClear_Click);
    connect(cmdSave, &QPushButton::clicked, m_files.get(), &PlaylistFiles::cmdSave_Click);
    connect(cmdAdd, &QPushButton::clicked, m_items.get(), &PlaylistItems::cmdAdd_Click);
    connect(cmdins, &QPushButton::clicked, m_items.get(), &PlaylistItems::CmdIns_Click);
    connect(CmdComingUp, &QPushButton::clicked, commands, &PlaylistCommands::CmdComingUp_Click);
    connect(cmdLive, &QPushButton::clicked, commands, &PlaylistCommands::cmdLive_Click);
    connect(cmdBlank, &QPushButton::clicked, commands, &PlaylistCommands::cmdBlank_Click);
    connect(cmdMultiple, &QPushButton::clicked, commands, &PlaylistCommands::cmdMultiple_Click);
    connect(cmdNewPL, &QPushButton::clicked, commands, &PlaylistCommands::cmdNewPL_Click);
    connect(CommandLoad, &QPushButton::clicked, commands, &PlaylistCommands::CommandLoad_Click);
    connect(Command37, &QPushButton::clicked, commands, &PlaylistCommands::Command37_Click);
    connect(cmdSetTime, &QPushButton::clicked, commands, &PlaylistCommands::cmdSetTime_Click);
    connect(cmdRestore, &QPushButton::clicked, commands, &PlaylistCommands::cmdRestore_Click);
    connect(ListCUDates, &QListWidget::itemClicked, commands, &PlaylistCommands::ListCUDates_Click);
    connect(FlexG, &PlaylistGridView::cellClicked, grid, &PlaylistGrid::FlexG_Click);
    // EnterCell does what Click does.
    connect(FlexG, &PlaylistGridView::currentCellChanged, grid, &PlaylistGrid::FlexG_Click);
    // Two filters are needed because a scrolling view gets its mouse events on the viewport, while
    // key and focus events arrive at the view itself.
    FlexG->viewport()->installEventFilter(this);
    FlexG->installEventFilter(this);
    txtStartTime->installEventFilter(this);
    // The start time is checked by its own rule as it is left; the album is a name.
    number_boxes::markText({ txtStartTime, txtalbum });
    connect(Command9, &QPushButton::clicked, this, [this] { m_editing->Command9_Click(); });
    connect(UpDown4, &UpDownControl::UpClick, this, [this] { m_editing->UpDown4_UpClick(); });
    connect(UpDown4, &UpDownControl::DownClick, this, [this] { m_editing->UpDown4_DownClick(); });
    connect(MediaBrowser1, &MediaBrowser::markInOutRequested, this,
        [this] { frmMark::openForBrowser(*this); });

    // Choosing another file puts away both panels under the browser, so they do not go on showing
    // what belonged to the file before.
    connect(MediaBrowser1, &MediaBrowser::fileClicked, this, [this] {
        PicSwf->hide();
        Picture1->hide();
    });
    // Both buttons go off as soon as a load begins, so no row can be added from them while the
    // file is still being loaded.
    connect(MediaBrowser1, &MediaBrowser::loadStarting, this, [this] {
        cmdAdd->setEnabled(false);
        cmdins->setEnabled(false);
    });
    connect(MediaBrowser1, &MediaBrowser::fileLoaded, this, &frmMovieData::onFileLoaded);
    // If load gives no window, the click simply does nothing.
    connect(Command21, &QPushButton::clicked, this, [] {
        if (QWidget *wizard = platform::windows::load(QStringLiteral("frmAMovieWiz")))
            wizard->show();
    });
}

// Fills the lower part of the window: the tabs, the session bar and the notice line, in that order
// from the top. Picture10 and its layout made here are used again by buildFrameControls.
void frmMovieData::buildConsole(QLayout *into)
{
    // The same object is kept under two types: SSTab2 is the plain tab widget for the rest of the
    // program, and consoleTabs still gives access to followShownTab.
    auto *consoleTabs = new ConsoleTabs(this);
    SSTab2 = named(this, "SSTab2", static_cast<QTabWidget *>(consoleTabs));
    // The pages are created without a parent; addTab takes them over, and the tab widget deletes
    // them.
    QWidget *liveVideo = new QWidget;
    QWidget *playList = new QWidget;
    QWidget *onlineChanges = new QWidget;
    QWidget *chromaKeying = new QWidget;
    liveVideo->setObjectName(QStringLiteral("Picture6"));
    SSTab2->addTab(liveVideo, QStringLiteral("Live Video"));
    SSTab2->addTab(playList, QStringLiteral("Play List"));
    SSTab2->addTab(onlineChanges, QStringLiteral("Online Changes"));
    SSTab2->addTab(chromaKeying, QStringLiteral("Chroma Keying"));
    // Called once by hand, because the first tab became current during addTab, before the
    // connection on the next line existed.
    consoleTabs->followShownTab();
    connect(consoleTabs, &QTabWidget::currentChanged, consoleTabs, &ConsoleTabs::followShownTab);

    cmdStart1 = button(liveVideo, "cmdStart1", "1");
    cmdStart2 = button(liveVideo, "cmdStart2", "2");
    cmdStart3 = button(liveVideo, "cmdStart3", "3");
    cmdStart4 = button(liveVideo, "cmdStart4", "4");
    Line1 = line(liveVideo, "Line1");
    Line2 = line(liveVideo, "Line2");
    Line3 = line(liveVideo, "Line3");
    Line4 = line(liveVideo, "Line4");
    Command12 = button(liveVideo, "Command12", "");
    Command12->setFlat(true);
    cmdPlayVideoDuringLive = button(liveVideo, "cmdPlayVideoDuringLive", "Play");
    cmdPlayVideoDuringLive->setEnabled(false);
    auto *live = new QGridLayout(liveVideo);
    // Pairs each input button with the line beneath it, so both get the same column: for i = 2,
    // cmdStart3 goes to row 0 and Line3 to row 1, both in column 2. All the lines start hidden.
    const std::pair<QPushButton *, QFrame *> inputs[] = { { cmdStart1, Line1 },
        { cmdStart2, Line2 }, { cmdStart3, Line3 }, { cmdStart4, Line4 } };
    for (int i = 0; i < 4; ++i) {
        live->addWidget(inputs[i].first, 0, i);
        live->addWidget(inputs[i].second, 1, i);
        inputs[i].second->hide();
    }
    live->addWidget(Command12, 2, 0);
    live->addWidget(cmdPlayVideoDuringLive, 2, 1);

    cmdPause = button(playList, "cmdPause", "Pause");
    cmdMovieName = button(playList, "cmdMovieName", "Movie Name");
    cmdPIP = button(playList, "cmdPIP", "Show");
    cmdRandomFillers = button(playList, "cmdRandomFillers", "Random");
    cmdRandomFillers->setToolTip(QStringLiteral("Randomise Filler List"));
    cmdNextVideo = button(playList, "cmdNextVideo", "Next");
    cmdRewind1 = button(playList, "cmdRewind1", "Rewind");
    cmdComingUpBar = button(playList, "cmdComingUpBar", "Coming Up");
    cmdConnectRemote = button(playList, "cmdConnectRemote", "Connect");
    cmdForward = button(playList, "cmdForward", "Forward");
    PictureMP3 = named(playList, "PictureMP3", new QWidget(playList));
    auto *playback = new QHBoxLayout(playList);
    // PictureMP3 is a plain QWidget among buttons, so the common base type has to be named for the
    // list to compile.
    for (QWidget *b :
        std::initializer_list<QWidget *> { cmdPause, cmdMovieName, cmdPIP, cmdRandomFillers,
            cmdNextVideo, cmdRewind1, cmdComingUpBar, cmdConnectRemote, cmdForward, PictureMP3 })
        playback->addWidget(b);

    chkLogo1 = checkBox(onlineChanges, "chkLogo1", "Logo 1");
    chkLogo2 = checkBox(onlineChanges, "chkLogo2", "Logo 2");
    chkLogo3 = checkBox(onlineChanges, "chkLogo3", "Logo 3");
    chkLogo4 = checkBox(onlineChanges, "chkLogo4", "Logo 4");
    auto *logos = new QHBoxLayout(onlineChanges);
    for (QCheckBox *c : { chkLogo1, chkLogo2, chkLogo3, chkLogo4 })
        logos->addWidget(c);

    Picture10 = named(this, "Picture10", new QWidget(this));
    cmdStream = button(Picture10, "cmdStream", "Stream");
    cmdMonitor = button(Picture10, "cmdMonitor", "Monitor");
    Check1 = checkBox(Picture10, "Check1", "Play in First Output");
    cmdExit = button(Picture10, "cmdExit", "Exit");
    cmdStartPlaylist = button(Picture10, "cmdStartPlaylist", "Start Play");
    cmdStartPlaylist->setToolTip(QStringLiteral("Start Playing Videos"));
    cmdStopSession = button(Picture10, "cmdStopSession", "Stop");
    cmdStopSession->setToolTip(QStringLiteral("Stop Session"));
    cmdStartLive = button(Picture10, "cmdStartLive", "Start Live");
    cmdStartLive->setToolTip(QStringLiteral("Starts a Live Session"));
    Command29 = button(Picture10, "Command29", "Align to System Time");
    lblCurrentTime = label(Picture10, "lblCurrentTime");
    cmdStopSession->setEnabled(false);
    cmdMonitor->setEnabled(false);
    auto *bar = new QHBoxLayout(Picture10);
    // Thin, so that the window with the notice under the bar fits a laptop's screen.
    bar->setContentsMargins(9, 2, 9, 2);
    for (QWidget *b : std::initializer_list<QWidget *> { cmdStream, cmdMonitor, Check1, cmdExit,
             cmdStartPlaylist, cmdStopSession, cmdStartLive, Command29, lblCurrentTime })
        bar->addWidget(b);

    // Laid over the console while the output opens on the second display.
    PictureCover = named(this, "PictureCover", new QWidget(this));
    // The cover is put in no layout, so showing or hiding it moves nothing else. A click on this
    // label takes the cover away through eventFilter and Label19_Click.
    Label19 = label(PictureCover, "Label19", QStringLiteral("Please Wait... or Click here..."));
    PictureCover->hide();

    // Both timers are only created here and remain stopped until something starts them.
    Timer1 = timer(this, "Timer1", 1000);
    tmrTimebasedPlayout = timer(this, "tmrTimebasedPlayout", 1000);

    // One line, two when both notices stand: its text is far narrower than the bar above it.
    // Its room stays when it is hidden, so the rows above do not move as it comes and goes.
    lblOutputScreen = label(this, "lblOutputScreen");
    lblOutputScreen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Worked out once from the font in use now: a line spacing of 16 gives a fixed height of 32
    // pixels. A font changed afterwards would need this set again.
    lblOutputScreen->setFixedHeight(2 * lblOutputScreen->fontMetrics().lineSpacing());
    // sizePolicy returns a copy, so the change takes effect only when it is set back on the label.
    QSizePolicy keepRoom = lblOutputScreen->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblOutputScreen->setSizePolicy(keepRoom);
    lblOutputScreen->hide();

    into->addWidget(SSTab2);
    into->addWidget(Picture10);
    into->addWidget(lblOutputScreen);
}

// Returns the panel hidden, for the caller to place beside the playlist panel. The caller's layout
// makes the window its parent, as it is already.
QWidget *frmMovieData::buildSchedulePanel()
{
    // Shown in place of the playlist panel in time-based playout; the day schedule fills it.
    Picture16 = named(this, "Picture16", new QWidget(this));
    MonthView1 = named(Picture16, "MonthView1", new QCalendarWidget(Picture16));
    MonthView1->setGridVisible(true);
    varLblDate = label(Picture16, "varLblDate");
    lblStatus = label(Picture16, "lblStatus");
    Label26 = label(Picture16, "Label26");
    MSHFlexGrid1 = named(Picture16, "MSHFlexGrid1", new QTableView(Picture16));
    MSHFlexGrid1->horizontalHeader()->hide();
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Together with SelectItems below, this limits the selection to a single cell, not a whole
    // row.
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Command41 = button(Picture16, "Command41", "Save");
    Command41->setToolTip(QStringLiteral("Save Time based playlist"));
    Command45 = button(Picture16, "Command45", "Go to Top");
    Command45->setToolTip(QStringLiteral("Go to the top of the days playlist"));
    Command18 = button(Picture16, "Command18", "Go to Current Hour");
    Command18->setToolTip(QStringLiteral("Go to the current hour slot"));
    Command47 = button(Picture16, "Command47", "Remove");
    Command47->setToolTip(QStringLiteral("Remove entry"));
    cmdFineTune = button(Picture16, "cmdFineTune", "Fine Tune");
    cmdFineTune->setToolTip(QStringLiteral("Dont let ad come between important song / dialogue"));
    Command11 = button(Picture16, "Command11", "Manage Schedules");
    Command49 = button(Picture16, "Command49", "Copy Track");
    Command49->setToolTip(QStringLiteral(
        "Copy the full Movie, Ad or Filler track to be pasted for some other day"));
    Command50 = button(Picture16, "Command50", "Paste Track");
    Command50->setToolTip(QStringLiteral("Paste Copied track to this day"));
    Command31 = button(Picture16, "Command31", "Copy Day Schedule");
    cmdExportSchedule = button(Picture16, "cmdExportSchedule", "Export Schedule");
    Command46 = button(Picture16, "Command46", "Clear");
    Command46->setToolTip(QStringLiteral("Clear full playlist"));
    Command20 = button(Picture16, "Command20", "Ad Wizard");

    auto *labels = new QVBoxLayout;
    for (QLabel *l : { varLblDate, Label26, lblStatus })
        labels->addWidget(l);
    labels->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(MonthView1);
    top->addLayout(labels, 1);
    auto *buttons = new QGridLayout;
    const QPushButton *order[] = { Command41, Command45, Command18, Command47, cmdFineTune,
        Command11, Command49, Command50, Command31, cmdExportSchedule, Command46, Command20 };
    // Twelve buttons in two rows of six: Command50 at index 7 goes to row 1, column 1. The array
    // holds pointers to const, and addWidget needs a mutable widget, hence the cast.
    for (int i = 0; i < int(std::size(order)); ++i)
        buttons->addWidget(const_cast<QPushButton *>(order[i]), i / 6, i % 6);
    auto *panel = new QVBoxLayout(Picture16);
    panel->addLayout(top);
    panel->addWidget(MSHFlexGrid1, 1);
    panel->addLayout(buttons);
    // A child hidden explicitly stays hidden when its window is shown, so the window opens with
    // the playlist panel alone.
    Picture16->hide();
    return Picture16;
}

// Returning true consumes the event, so the control never sees it; that happens only where a
// GridEditing handler says so. The other branches just observe and let the event continue. The
// tests are not exclusive, so one event may pass several of them before the base class is asked.
bool frmMovieData::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == Label5)
        m_frame->Label5_DblClick();
    if (event->type() == QEvent::MouseButtonDblClick && watched == Picture10)
        m_frame->Picture10_DblClick();
    if (event->type() == QEvent::MouseButtonRelease && watched == Label19)
        Label19_Click();
    if (watched == FlexG->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // The viewport is the watched object, so the position is already in the coordinates that
        // rowAt and columnAt expect. Both give -1 where there is no cell, and the handler receives
        // that value as it is.
        const QPoint at = press->position().toPoint();
        // When the handler returns true the table does not get the press, so its current cell and
        // selection remain as they were.
        if (m_editing->FlexG_MouseDown(press->button(), int(press->modifiers()),
                press->globalPosition().toPoint(), FlexG->rowAt(at.y()), FlexG->columnAt(at.x())))
            return true;
    }
    // Only a menu asked for from the keyboard is taken here; one caused by the mouse goes on,
    // since the mouse press has already been offered to FlexG_MouseDown.
    if (watched == FlexG && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        return m_editing->FlexG_MenuKey();
    }
    if (watched == FlexG && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Menu)
            return m_editing->FlexG_MenuKey();
        // A negative code means the key has no entry in the table. It then goes on to the grid,
        // which keeps its own handling, such as moving the current cell.
        const int code = keyTableCode(key->key());
        if (code >= 0 && m_editing->FlexG_KeyDown(code, int(key->modifiers())))
            return true;
    }
    if (watched == FlexG && event->type() == QEvent::FocusIn)
        m_editing->FlexG_GotFocus();
    if (watched == FlexG && event->type() == QEvent::FocusOut)
        m_editing->FlexG_LostFocus();
    // Leaving the box, not the window, checks the start time.
    if (watched == txtStartTime && event->type() == QEvent::FocusOut) {
        // Tabbing or clicking to another control runs the check. Switching to another program, or
        // opening the box's context menu, also takes the focus but skips it, so a half-typed time
        // is not judged while the user is still busy with it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_editing->txtStartTime_LostFocus();
    }
    // The selection's far end, as a mouse release leaves it.
    if (watched == FlexG->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QList<QTableWidgetSelectionRange> ranges = FlexG->selectedRanges();
        // With nothing selected the current row stands in for the far end.
        int rowSel = FlexG->currentRow();
        if (!ranges.isEmpty()) {
            const QTableWidgetSelectionRange &range = ranges.first();
            // The far end is the edge of the range opposite the current row: for rows 3 to 7, a
            // current row of 3 gives 7 and a current row of 7 gives 3. Only the first range counts
            // when there are several.
            rowSel = range.topRow() == FlexG->currentRow() ? range.bottomRow() : range.topRow();
        }
        // The current row is -1 when the grid has none; the label then gets 0, so it never holds a
        // negative number.
        LabelTo->setText(QString::number(std::max(0, rowSel)));
    }
    return QWidget::eventFilter(watched, event);
}

// The caption is written after PrepareLoadedItem returns, so code run by that call must not expect
// it to name the new file yet.
void frmMovieData::onFileLoaded(const QString &fileName)
{
    m_items->PrepareLoadedItem();
    lblSelectedfile_Caption = fileName;
}

// Chooses the grid that a command works on. The offline window's grid is used only when the
// offline mode is on, the caller has not asked for the main one, and that window exists with a
// grid named "FlexG". In every other case the answer is this window's grid, so callers need no
// null check.
PlaylistGridView *frmMovieData::targetGrid(bool mainOnly) const
{
    if (OfflinePlaylistMode != 0 && !mainOnly) {
        if (QWidget *offline = platform::windows::find(QStringLiteral("frmNewPlaylist"))) {
            if (auto *grid = offline->findChild<PlaylistGridView *>(QStringLiteral("FlexG")))
                return grid;
        }
    }
    return FlexG;
}

void frmMovieData::Form_Load()
{
    m_frame->Form_Load();
}

// The window's frame.
void frmMovieData::changeEvent(QEvent *event)
{
    // Qt sends this event both when the window gains and when it loses activation; the second test
    // keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_frame->Form_Activate();
    QWidget::changeEvent(event);
}
void frmMovieData::Label19_Click()
{
    PictureCover->hide();
}
QString frmMovieData::lblBackImageCaption() const
{
    // The label is searched for by object name at each call, so no pointer can go stale. Without
    // such a child the result is an empty string, the same as for a label that has no text.
    const auto *back = findChild<QLabel *>(QStringLiteral("lblBackImage"));
    return back ? back->text() : QString();
}
