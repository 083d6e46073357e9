#include "playlist/frmMovieData.h"

#include "core/store.h"
#include "platform/vb.h"
#include "platform/windows.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_commands.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_items.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmMovieData);

namespace {

template <typename T> T *named(QWidget *parent, const char *name, T *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (!widget->parent())
        widget->setParent(parent);
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    return named(parent, name, new QPushButton(QString::fromLatin1(caption), parent));
}

QLabel *label(QWidget *parent, const char *name, const QString &caption = QString())
{
    return named(parent, name, new QLabel(caption, parent));
}

} // namespace

frmMovieData::frmMovieData()
    : m_grid(std::make_unique<PlaylistGrid>(*this))
    , m_files(std::make_unique<PlaylistFiles>(*this))
    , m_items(std::make_unique<PlaylistItems>(*this))
    , m_commands(std::make_unique<PlaylistCommands>(*this))
{
    setObjectName(QStringLiteral("frmMovieData"));
    setWindowTitle(QStringLiteral("Playlist and Schedule"));
    buildControls();
    resize(1100, 700);
}

frmMovieData::~frmMovieData() = default;

void frmMovieData::buildControls()
{
    FlexG = named(this, "FlexG", new QTableWidget(1, 11, this));
    FlexG->horizontalHeader()->hide();
    FlexG->verticalHeader()->hide();
    FlexG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCopy = named(this, "GridCopy", new QTableWidget(0, 11, this));
    GridCopy->hide();

    txtStartTime = named(this, "txtStartTime", new QLineEdit(QStringLiteral("060000"), this));
    lblProgFrom = label(this, "lblProgFrom");
    lblProgTo = label(this, "lblProgTo");
    lblTotalDurn = label(this, "lblTotalDurn");
    lblUnplayedDurn = label(this, "lblUnplayedDurn");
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
    for (QPushButton *b : { CmdComingUp, cmdLive, cmdBlank, cmdMultiple, cmdSetTime })
        b->setFlat(true);
    Picture1 = named(this, "Picture1", new QWidget(this));
    PicSwf = named(this, "PicSwf", new QWidget(this));
    ListCUDates = named(PicSwf, "ListCUDates", new QListWidget(PicSwf));
    ListCUDates->hide();
    Picture1->hide();
    PicSwf->hide();
    txtalbum = named(this, "txtalbum", new QLineEdit(this));
    txtalbum->hide();

    MediaBrowser1 = named(this, "MediaBrowser1", new MediaBrowser(this));
    lblMovDurn = MediaBrowser1->lblMovDurn;
    lblAMfrom = MediaBrowser1->lblAMfrom;
    lblAMto = MediaBrowser1->lblAMto;
    Label31 = MediaBrowser1->Label31;
    lblExtension = MediaBrowser1->lblExtension;
    Picture2 = MediaBrowser1->Picture2;
    cmdMIMO = MediaBrowser1->cmdMIMO;
    cmdPlayViewLoadedFile = MediaBrowser1->cmdPlayViewLoadedFile;
    cmdAdd->setEnabled(false);
    cmdins->setEnabled(false);

    auto *times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("Start"), this));
    times->addWidget(txtStartTime);
    times->addWidget(cmdSetTime);
    for (QLabel *l : { lblProgFrom, lblProgTo, lblTotalDurn, lblUnplayedDurn })
        times->addWidget(l);
    times->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { cmdAdd, cmdins, cmdRecalculate, cmdSave, cmdClear, CmdComingUp, cmdLive,
             cmdBlank, cmdMultiple, cmdNewPL, CommandLoad, Command37, cmdRestore })
        buttons->addWidget(b);
    auto *left = new QVBoxLayout;
    left->addLayout(times);
    left->addWidget(FlexG, 1);
    left->addLayout(buttons);
    auto *right = new QVBoxLayout;
    right->addWidget(MediaBrowser1, 1);
    right->addWidget(Picture1);
    right->addWidget(PicSwf);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    connect(cmdRecalculate, &QPushButton::clicked, this, &frmMovieData::cmdRecalculate_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMovieData::cmdClear_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMovieData::cmdSave_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMovieData::cmdAdd_Click);
    connect(cmdins, &QPushButton::clicked, this, &frmMovieData::CmdIns_Click);
    connect(CmdComingUp, &QPushButton::clicked, this, &frmMovieData::CmdComingUp_Click);
    connect(cmdLive, &QPushButton::clicked, this, &frmMovieData::cmdLive_Click);
    connect(cmdBlank, &QPushButton::clicked, this, &frmMovieData::cmdBlank_Click);
    connect(cmdMultiple, &QPushButton::clicked, this, &frmMovieData::cmdMultiple_Click);
    connect(cmdNewPL, &QPushButton::clicked, this, &frmMovieData::cmdNewPL_Click);
    connect(CommandLoad, &QPushButton::clicked, this, &frmMovieData::CommandLoad_Click);
    connect(Command37, &QPushButton::clicked, this, &frmMovieData::Command37_Click);
    connect(cmdSetTime, &QPushButton::clicked, this, &frmMovieData::cmdSetTime_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &frmMovieData::cmdRestore_Click);
    connect(ListCUDates, &QListWidget::itemClicked, this, &frmMovieData::ListCUDates_Click);
    connect(FlexG, &QTableWidget::cellClicked, this, &frmMovieData::FlexG_Click);
    // EnterCell does what Click does.
    connect(FlexG, &QTableWidget::currentCellChanged, this, &frmMovieData::FlexG_Click);
    FlexG->viewport()->installEventFilter(this);

    connect(MediaBrowser1, &MediaBrowser::fileClicked, this, [this] {
        PicSwf->hide();
        Picture1->hide();
    });
    connect(MediaBrowser1, &MediaBrowser::loadStarting, this, [this] {
        cmdAdd->setEnabled(false);
        cmdins->setEnabled(false);
    });
    connect(MediaBrowser1, &MediaBrowser::fileLoaded, this, &frmMovieData::onFileLoaded);
}

bool frmMovieData::eventFilter(QObject *watched, QEvent *event)
{
    // The selection's far end, as a mouse release leaves it.
    if (watched == FlexG->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QList<QTableWidgetSelectionRange> ranges = FlexG->selectedRanges();
        int rowSel = FlexG->currentRow();
        if (!ranges.isEmpty()) {
            const QTableWidgetSelectionRange &range = ranges.first();
            rowSel = range.topRow() == FlexG->currentRow() ? range.bottomRow() : range.topRow();
        }
        LabelTo->setText(QString::number(std::max(0, rowSel)));
    }
    return QWidget::eventFilter(watched, event);
}

void frmMovieData::onFileLoaded(const QString &fileName)
{
    PrepareLoadedItem();
    lblSelectedfile_Caption = fileName;
}

QTableWidget *frmMovieData::targetGrid(bool mainOnly) const
{
    if (OfflinePlaylistMode != 0 && !mainOnly) {
        if (QWidget *offline = platform::windows::find(QStringLiteral("frmNewPlaylist"))) {
            if (auto *grid = offline->findChild<QTableWidget *>(QStringLiteral("FlexG")))
                return grid;
        }
    }
    return FlexG;
}

void frmMovieData::Form_Load()
{
    const SettingsStore &s = store();
    MagicBar1Text = platform::numberText(s.MagicBar1Top);
    MagicBar2Text = platform::numberText(s.MagicBar2Top);
    MediaBrowser1->SetupCategoryTabs();
    MediaBrowser1->LoadExtraCategories();
    PutGRIDHeadings();
    SHOWPLAYLIST();
}

void frmMovieData::cmdStartPlaylist_Click()
{
    ++startPlaylistCalls;
    qInfo().noquote() << "frmMovieData: Start Play asked, but playlist sessions are not built yet";
}

void frmMovieData::cmdStartLive_Click()
{
    ++startLiveCalls;
    qInfo().noquote() << "frmMovieData: Start Live asked, but live sessions are not built yet";
}

void frmMovieData::PutGRIDHeadings()
{
    m_grid->PutGRIDHeadings();
}
void frmMovieData::cmdRecalculate_Click()
{
    m_grid->cmdRecalculate_Click();
}
void frmMovieData::ClearThisPlayList()
{
    m_grid->ClearThisPlayList();
}
void frmMovieData::cmdClear_Click()
{
    m_grid->cmdClear_Click();
}
void frmMovieData::FlexG_Click()
{
    m_grid->FlexG_Click();
}
void frmMovieData::SHOWPLAYLIST()
{
    m_grid->SHOWPLAYLIST();
}

bool frmMovieData::SavePL(const QString &fname, short IsThisTheMainone)
{
    return m_files->SavePL(fname, IsThisTheMainone);
}
void frmMovieData::JustSave()
{
    m_files->JustSave();
}
void frmMovieData::cmdSave_Click()
{
    m_files->cmdSave_Click();
}
void frmMovieData::OpenREF(const QString &fname, short IsThisTheMainFile)
{
    m_files->OpenREF(fname, IsThisTheMainFile);
}
void frmMovieData::OpenToClipBoard(const QString &fname)
{
    m_files->OpenToClipBoard(fname);
}
bool frmMovieData::SaveSelection(const QString &fname)
{
    return m_files->SaveSelection(fname);
}

void frmMovieData::cmdAdd_Click()
{
    m_items->cmdAdd_Click();
}
void frmMovieData::CmdIns_Click()
{
    m_items->CmdIns_Click();
}
void frmMovieData::PrepareLoadedItem()
{
    m_items->PrepareLoadedItem();
}

void frmMovieData::CmdComingUp_Click()
{
    m_commands->CmdComingUp_Click();
}
void frmMovieData::ListCUDates_Click()
{
    m_commands->ListCUDates_Click();
}
void frmMovieData::cmdLive_Click()
{
    m_commands->cmdLive_Click();
}
void frmMovieData::cmdBlank_Click()
{
    m_commands->cmdBlank_Click();
}
void frmMovieData::cmdMultiple_Click()
{
    m_commands->cmdMultiple_Click();
}
void frmMovieData::cmdNewPL_Click()
{
    m_commands->cmdNewPL_Click();
}
void frmMovieData::CommandLoad_Click()
{
    m_commands->CommandLoad_Click();
}
void frmMovieData::Command37_Click()
{
    m_commands->Command37_Click();
}
void frmMovieData::cmdSetTime_Click()
{
    m_commands->cmdSetTime_Click();
}
void frmMovieData::cmdRestore_Click()
{
    m_commands->cmdRestore_Click();
}
void frmMovieData::CD7(const QString &fname)
{
    m_commands->CD7(fname);
}
void frmMovieData::CD8(const QString &fname)
{
    m_commands->CD8(fname);
}
void frmMovieData::CD82(const QString &fn)
{
    m_commands->CD82(fn);
}
