/*
 * Collects file names from one category folder into a list, then turns them into playlist rows,
 * added at the end or inserted. Choosing a category points File1 at its folder, and Command1_Click
 * copies names across. cmdDone_Click only sets up the run; Timer1_Timer does the work, one file
 * per tick, opening it in the hidden player for its length and handing that to WriteMultiRow. The
 * run's state is kept in MultiNextIndex, MultiMode and SkippedFiles, which are reset at each
 * start. Closing the window stops the timer and recalculates the list.
 */
#include "playlist/frmMultiFileSelector.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "playlist/extra_category_paths.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/grid_editing.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmMultiFileSelector);

frmMultiFileSelector::frmMultiFileSelector()
{
    setObjectName(QStringLiteral("frmMultiFileSelector"));
    setWindowTitle(QStringLiteral("Multiple Video Selector"));
    Combo1 = named(new QComboBox(this), QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setEditText(QStringLiteral("Select Category"));
    File1 = named(new FileListBox(this), QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1 = named(new QListWidget(this), QStringLiteral("List1"));
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("Select >>"));
    Command5 = namedButton(this, QStringLiteral("Command5"), QStringLiteral("< Remove"));
    Command2 = namedButton(this, QStringLiteral("Command2"), QStringLiteral("<< Remove All"));
    cmdDone[0] = namedButton(this, QStringLiteral("cmdDone(0)"), QStringLiteral("&Add"));
    cmdDone[1] = namedButton(this, QStringLiteral("cmdDone(1)"), QStringLiteral("&Insert"));
    Command3 = namedButton(this, QStringLiteral("Command3"), QStringLiteral("E&xit"));
    lblStatus = named(new QLabel(QStringLiteral("Multiple Select Status"), this), QStringLiteral("lblStatus"));
    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    Label2->hide();
    // A hidden label used as storage: Combo1_Click writes the category's code here and
    // WriteMultiRow copies it into the rows.
    lblMultiCat = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("lblMultiCat"));
    lblMultiCat->hide();
    Pexor1 = named(new Pexor(this), QStringLiteral("Pexor1"));
    Pexor1->hide();
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    // cmdDone_Click starts the timer. As a tick stops it while it works, the second runs from the
    // end of one file to the start of the next.
    Timer1->setInterval(1000);
    for (QPushButton *b : { Command5, cmdDone[0], cmdDone[1] })
        b->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Combo1, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Video Files in Selected Folder :"), this), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Video Files Selected :"), this), 1, 2);
    layout->addWidget(File1, 2, 0);
    auto *moves = new QVBoxLayout;
    for (QPushButton *b : { Command1, Command5, Command2 })
        moves->addWidget(b);
    moves->addStretch();
    layout->addLayout(moves, 2, 1);
    layout->addWidget(List1, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    for (QPushButton *b : { cmdDone[0], cmdDone[1], Command3 })
        buttons->addWidget(b);
    layout->addLayout(buttons, 3, 0, 1, 3);

    // activated comes only from a choice by the user, so filling the box and resetting its index
    // in Form_Load reads no folder.
    connect(Combo1, &QComboBox::activated, this, &frmMultiFileSelector::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMultiFileSelector::Command1_Click);
    connect(List1, &QListWidget::itemClicked, this, &frmMultiFileSelector::List1_Click);
    connect(Command5, &QPushButton::clicked, this, &frmMultiFileSelector::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMultiFileSelector::Command2_Click);
    connect(cmdDone[0], &QPushButton::clicked, this, [this] { cmdDone_Click(0); });
    connect(cmdDone[1], &QPushButton::clicked, this, [this] { cmdDone_Click(1); });
    connect(Command3, &QPushButton::clicked, this, &frmMultiFileSelector::Command3_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMultiFileSelector::Timer1_Timer);
    number_boxes::markText({ Combo1 });
}

void frmMultiFileSelector::Form_Load()
{
    setUpSmallWindow(this);
    const SettingsStore &s = store();
    File1->Pattern = s.MediaFilter;
    ExtraCategoryPaths = readExtraCategoryPaths();
    // The order of the lines matters, as Combo1_Click passes on just the position: 1 to 11 are
    // these categories, 12 is the first extra one.
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem(QStringLiteral("Category %1 - ").arg(n) + s.catName[size_t(n)]);
    const QStringList titles = extraCategoryTitles();
    for (int k = 0; k < titles.size(); ++k)
        Combo1->addItem(QStringLiteral("Extra Cat %1 - ").arg(k + 1) + titles[k]);
    // Qt selects the first item added to an empty box, so that selection is taken back before the
    // prompt goes into the edit field.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select Category"));
}

void frmMultiFileSelector::Combo1_Click()
{
    const int v = Combo1->currentIndex() + 1;
    if (v < 1)
        return;
    Label2->setText(QString::number(v));
    const CategoryChoice category = categoryOfPosition(v, ExtraCategoryPaths);
    lblMultiCat->setText(QString::number(category.code));
    const QString folder = category.folder;
    // Refresh() reads the folder in File1->Path, so the new path has to be set before it is known
    // to be readable. The old one is kept to be put back and read again on failure.
    const QString previous = File1->Path;
    File1->Path = folder;
    const FileListBox::ReadResult result = File1->Refresh();
    if (result == FileListBox::ReadResult::Ok)
        return;
    File1->Path = previous;
    File1->Refresh();
    if (result == FileListBox::ReadResult::DeviceUnavailable)
        ShowMsg(QStringLiteral("Please check the Folder Paths...."));
}

// To be called after each change to List1. The list holds bare names, and the run joins them to
// File1's folder and a single category code, so the category box stays locked until the list is
// empty.
void frmMultiFileSelector::listChanged()
{
    const bool names = List1->count() > 0;
    cmdDone[0]->setEnabled(names);
    cmdDone[1]->setEnabled(names);
    Combo1->setEnabled(!names);
}

// Duplicates are not filtered: a file selected twice gives two rows.
void frmMultiFileSelector::Command1_Click()
{
    for (int row = 0; row < File1->count(); ++row)
        if (File1->item(row)->isSelected())
            List1->addItem(File1->fileName(row));
    listChanged();
}

void frmMultiFileSelector::List1_Click()
{
    Command5->setEnabled(true);
}

void frmMultiFileSelector::Command5_Click()
{
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    if (List1->currentRow() >= 0)
        delete List1->takeItem(List1->currentRow());
    Command5->setEnabled(false);
    listChanged();
}

void frmMultiFileSelector::Command2_Click()
{
    List1->clear();
    Command5->setEnabled(false);
    listChanged();
}

// Returns at once; the first file is opened when the timer first fires, a second later. Index 0
// adds, 1 inserts.
void frmMultiFileSelector::cmdDone_Click(int index)
{
    MultiNextIndex = 0;
    SkippedFiles.clear();
    List1->setCurrentRow(0);
    MultiMode = index == 0 ? QStringLiteral("ADD") : QStringLiteral("INS");
    Timer1->start();
}

void frmMultiFileSelector::Timer1_Timer()
{
    // The list can be emptied between two ticks, for instance by Remove All. The run then just
    // ends, and rows already written stay.
    if (List1->count() == 0) {
        Timer1->stop();
        return;
    }
    if (MultiNextIndex >= List1->count()) {
        lblStatus->setText(QStringLiteral("Finished Loading Selected Videos"));
        Timer1->stop();
        Command2_Click();
        if (!SkippedFiles.isEmpty())
            ShowMsg(QStringLiteral("These files could not be loaded and were left out: ")
                + SkippedFiles.join(QStringLiteral(", ")));
        SkippedFiles.clear();
        return;
    }
    // No tick can fall due while the file is being opened. Both ways out below must lead to a new
    // start, or the run halts: the skip does it itself, WriteMultiRow does it for a written row.
    Timer1->stop();
    List1->setCurrentRow(MultiNextIndex);
    lblStatus->setText(QStringLiteral("Loading Video %1").arg(MultiNextIndex + 1));
    const QString name = List1->item(MultiNextIndex)->text();
    // -1 marks a file without a length. An AutomationError from the player leads back to it, so
    // one bad file is skipped instead of ending the run.
    double duration = -1;
    try {
        Pexor1->OpenFile(File1->Path + QLatin1Char('\\') + name, 0, 0.5, 0);
        duration = Pexor1->Duration();
    } catch (const pexorin::AutomationError &) {
        duration = -1;
    }
    // A file the player cannot measure, or too long for a row, is left out and the run goes on.
    if (duration < 0 || !fitsDuration(std::floor(duration) + 1)) {
        SkippedFiles << name;
        ++MultiNextIndex;
        Timer1->start();
        return;
    }
    WriteMultiRow(duration);
    // WriteMultiRow has already restarted the timer, but the next tick needs the event loop, so it
    // finds the index advanced.
    ++MultiNextIndex;
}

// The texts must stand in the order of PlaylistColumn, with at least Count of them, since
// WriteMultiRow copies them by column number.
QStringList frmMultiFileSelector::multiRow(
    const QString &name, double duration, const QString &cat, const QString &gbars)
{
    // One more than the whole seconds, even for an exact length: 75.2 and 75.0 both give 76.
    // Timer1_Timer tests this same value with fitsDuration, so change the two together.
    const auto whole = int32_t(std::floor(duration)) + 1;
    return { QStringLiteral("MULTI"), name, QString::number(whole), cat, QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("00:00:00"), SecsToTime(whole),
        QString(), gbars };
}

void frmMultiFileSelector::WriteMultiRow(double duration)
{
    frmMovieData *w = workingWindow();
    if (w) {
        PlaylistGridView *grid = w->targetGrid();
        const QStringList texts = multiRow(List1->item(MultiNextIndex)->text(), duration,
            lblMultiCat->text(), w->txtalbum->text());
        const bool insert = MultiMode == QLatin1String("INS");
        const int current = grid->currentRow();
        const int column = std::max(0, grid->currentColumn());
        // An insert takes the current row's place but never goes above row 1, so a current row of
        // -1 or 0 gives 1. As the current row keeps its number, files A, B and C inserted at row 5
        // end up as C, B, A.
        const int row = insert ? std::clamp(current, 1, grid->rowCount()) : grid->rowCount();
        grid->insertRow(row);
        PlaylistCells cells;
        for (int c = 0; c < PlaylistColumn::Count; ++c)
            cells[size_t(c)] = texts[c];
        grid_cells::setRow(grid, row, cells);
        // The current row keeps its number, as a grid's row index does when a row is added.
        if (insert && current >= 0)
            grid_cells::setCurrent(grid, current, column);
    }
    // Stands outside the check for the window, so the run goes on to its end even without a
    // working window to write to.
    Timer1->start();
}

void frmMultiFileSelector::Command3_Click()
{
    close();
}

void frmMultiFileSelector::Form_Unload()
{
    // closeEvent calls this, and as a public slot it can be called directly too; the flag keeps a
    // second call from recalculating again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Ends a run still under way. The rows written so far stay and are covered by the
    // recalculation below, done once here and not per file.
    Timer1->stop();
    if (frmMovieData *w = workingWindow())
        w->grid().cmdRecalculate_Click();
}

void frmMultiFileSelector::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmMultiFileSelector::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("multiFileSelector"));
    QWidget::mouseDoubleClickEvent(event);
}
