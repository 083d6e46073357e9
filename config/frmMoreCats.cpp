/*
 * Edits a list of titled folders kept as fixed-length records in extracats.ref. Grid row k shows
 * record k, with row 0 as a hand-made heading, so a clicked row number is also the record number
 * to read. Add and a row click both set CurrentRecord, Save writes the two boxes to that slot, and
 * RefreshData then rereads the file. A folder can be typed, dropped on the path box, or taken by
 * Pathseldone from store().SelectedFolder.
 */
#include "config/frmMoreCats.h"

#include "config/folder_choice.h"
#include "core/dialogs.h"
#include "core/extra_category_record.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/windows.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

KELVANE_REGISTER_WINDOW(frmMoreCats);

namespace {

constexpr int kTwips = 15;

// The grid takes ownership of the new item and deletes the one it replaces, so refilling a cell on
// a refresh leaks nothing.
void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    if (column == 0)
        item->setTextAlignment(Qt::AlignCenter);
    grid->setItem(row, column, item);
}

} // namespace

frmMoreCats::frmMoreCats()
{
    setWindowTitle(QStringLiteral("More Folders"));
    FlexGrid1 = named(new QTableWidget(this), QStringLiteral("FlexGrid1"));
    FlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With both built-in headers hidden, Form_Load writes the headings into row 0 as ordinary
    // cells. That is what keeps row numbers equal to record numbers.
    FlexGrid1->horizontalHeader()->hide();
    FlexGrid1->verticalHeader()->hide();
    Label3 = named(new QLabel(QStringLiteral("Folder Name :"), this), QStringLiteral("Label3"));
    txtCatname = named(new QLineEdit(this), QStringLiteral("txtCatname"));
    txtCatname->setValidator(new folder_choice::TypingLimit(72, txtCatname));
    Label2 = named(new QLabel(QStringLiteral("Folder &Path :"), this), QStringLiteral("Label2"));
    txtPath = named(new QLineEdit(this), QStringLiteral("txtPath"));
    txtPath->setValidator(new folder_choice::TypingLimit(120, txtPath));
    cmdSelPath[0] = namedButton(this, QStringLiteral("cmdSelPath(0)"), QStringLiteral("Select"));
    cmdOpenPath[0] = namedButton(this, QStringLiteral("cmdOpenPath(0)"), QStringLiteral("Open"));
    cmdAdd = namedButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdSave = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdExit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    // Select stays off until the first Add, and Save until there is a record to write to: a new
    // one from Add or an existing one from a row click.
    cmdSelPath[0]->setEnabled(false);
    cmdSave->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(FlexGrid1, 0, 0, 1, 4);
    layout->addWidget(Label3, 1, 0);
    layout->addWidget(txtCatname, 1, 1, 1, 3);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(txtPath, 2, 1);
    layout->addWidget(cmdSelPath[0], 2, 2);
    layout->addWidget(cmdOpenPath[0], 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons, 3, 0, 1, 4);
    resize(560, 420);

    connect(cmdAdd, &QPushButton::clicked, this, &frmMoreCats::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMoreCats::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMoreCats::cmdExit_Click);
    connect(cmdSelPath[0], &QPushButton::clicked, this, &frmMoreCats::cmdSelPath_Click);
    connect(cmdOpenPath[0], &QPushButton::clicked, this, &frmMoreCats::cmdOpenPath_Click);
    connect(FlexGrid1, &QTableWidget::cellClicked, this,
        [this](int row, int) { FlexGrid1_Click(row); });
    number_boxes::markText({ txtCatname, txtPath });
}

QString frmMoreCats::filePath() const
{
    return platform::paths::join(store().DataFolder, QStringLiteral("extracats.ref"));
}

// The headings must be in place before RefreshData, which fills rows from 1 down and leaves row 0
// alone.
void frmMoreCats::Form_Load()
{
    if (QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    txtPath->setAcceptDrops(true);
    txtPath->installEventFilter(this);
    FlexGrid1->setColumnCount(3);
    FlexGrid1->setRowCount(2);
    setCell(FlexGrid1, 0, 0, QStringLiteral("No"));
    setCell(FlexGrid1, 0, 1, QStringLiteral("Title"));
    setCell(FlexGrid1, 0, 2, QStringLiteral("Path"));
    // Integer division drops the fraction: the three widths come to 40, 166 and 286 pixels.
    FlexGrid1->setColumnWidth(0, 600 / kTwips);
    FlexGrid1->setColumnWidth(1, 2500 / kTwips);
    FlexGrid1->setColumnWidth(2, 4300 / kTwips);
    RefreshData();
}

// Rebuilds the list from the file. A file that cannot be opened leaves the grid and RecordCount as
// they were; a read that fails partway leaves the rows filled so far.
void frmMoreCats::RefreshData()
{
    platform::RecordFile file(filePath(), ExtraCategoryRecord::SlotLength);
    if (!file.open()) {
        ShowMsg(QStringLiteral("Error when reading the extra folders: ") + file.errorString());
        return;
    }
    // The count in the file replaces the one cmdAdd_Click raised in advance, so after a save the
    // two agree again.
    RecordCount = file.count();
    if (RecordCount == 0)
        return;
    // One row more than the records, for the headings: 3 records need 4 rows, numbered 0 to 3.
    FlexGrid1->setRowCount(RecordCount + 1);
    cmdSave->setEnabled(false);
    platform::RecordBuffer slot(ExtraCategoryRecord::SlotLength);
    for (int i = 1; i <= RecordCount; ++i) {
        if (!file.read(i, slot)) {
            ShowMsg(QStringLiteral("Error when reading the extra folders: ") + file.errorString());
            return;
        }
        const ExtraCategoryRecord record = ExtraCategoryRecord::decode(slot);
        setCell(FlexGrid1, i, 0, QString::number(i));
        setCell(FlexGrid1, i, 1, record.Title.trimmed());
        setCell(FlexGrid1, i, 2, record.Path.trimmed());
    }
}

// Prepares a record one past the end without touching the file. With 4 records, RecordCount and
// CurrentRecord both become 5, and slot 5 comes into being when Save writes it.
void frmMoreCats::cmdAdd_Click()
{
    txtPath->clear();
    txtCatname->clear();
    txtCatname->setFocus();
    cmdSave->setEnabled(true);
    cmdSelPath[0]->setEnabled(true);
    RecordCount += 1;
    CurrentRecord = RecordCount;
    // Add stays off until a save succeeds. A second press would raise the count again and aim the
    // save beyond the next free slot, leaving a gap in the numbering.
    cmdAdd->setEnabled(false);
}

void frmMoreCats::FlexGrid1_Click(int row)
{
    // With no records the grid keeps an empty row that stands for nothing.
    if (RecordCount < 1 || row < 1 || row > RecordCount || FlexGrid1->rowCount() <= 1)
        return;
    // The record is read afresh instead of being copied from the cells, because the cells hold
    // trimmed text.
    platform::RecordFile file(filePath(), ExtraCategoryRecord::SlotLength);
    platform::RecordBuffer slot(ExtraCategoryRecord::SlotLength);
    if (!file.open() || !file.read(row, slot)) {
        ShowMsg(QStringLiteral("Error when reading the extra folder: ") + file.errorString());
        return;
    }
    // Set after the read has succeeded, so a failed read leaves both the boxes and the slot that
    // Save would write unchanged.
    CurrentRecord = row;
    const ExtraCategoryRecord record = ExtraCategoryRecord::decode(slot);
    QString title = record.Title;
    // Blanks are cut from the end only, so a title that starts with blanks keeps them when it is
    // edited and saved again.
    while (title.endsWith(QLatin1Char(' ')))
        title.chop(1);
    txtPath->setText(record.Path);
    txtCatname->setText(title);
    cmdSave->setEnabled(true);
}

// Writes the boxes to slot CurrentRecord, which serves new and changed records alike. A refusal or
// a failed write returns early, with the boxes and buttons as they were, so the operator can
// correct the entry and press Save again.
void frmMoreCats::cmdSave_Click()
{
    if (txtCatname->text().isEmpty()) {
        ShowMsg(QStringLiteral("This entry requires you to mention a valid Category Name"));
        return;
    }
    if (txtPath->text().isEmpty()) {
        ShowMsg(QStringLiteral("Cannot Save Category without path\r"));
        txtPath->setFocus();
        return;
    }
    ExtraCategoryRecord record;
    record.No = int16_t(RecordCount);
    record.Title = txtCatname->text();
    record.Path = txtPath->text();
    platform::RecordFile file(filePath(), ExtraCategoryRecord::SlotLength);
    if (!file.open() || !file.write(CurrentRecord, record.encode())) {
        ShowMsg(QStringLiteral("Error when saving the extra folder: ") + file.errorString());
        return;
    }
    // Closed before RefreshData, which opens the same file through a RecordFile of its own.
    file.close();
    cmdAdd->setEnabled(true);
    RefreshData();
}

// Takes over the folder left in store().SelectedFolder. The title is filled in from the folder's
// name only while it is empty, so a name already typed is kept.
void frmMoreCats::Pathseldone()
{
    const QString folder = folder_choice::chosenCase(store().SelectedFolder);
    txtPath->setText(folder);
    if (txtCatname->text().isEmpty())
        txtCatname->setText(ExtractFolderNameFromPath(folder).toUpper());
}

QString frmMoreCats::ExtractFolderNameFromPath(const QString &path) const
{
    return folder_choice::folderNameOf(path);
}

void frmMoreCats::cmdSelPath_Click()
{
    QWidget *chooser = platform::windows::load(QStringLiteral("frmSelectAdPath2"));
    if (!chooser)
        return;
    // The mode is set on the loaded window before it is shown.
    platform::windows::setValue(chooser, QStringLiteral("MyMode"), QStringLiteral("EXT"));
    chooser->show();
    chooser->raise();
}

void frmMoreCats::cmdOpenPath_Click()
{
    folder_choice::openFolder(txtPath->text());
}

void frmMoreCats::cmdExit_Click()
{
    RecordCount = 0;
    CurrentRecord = 0;
    platform::windows::unload(QStringLiteral("frmMoreCats"));
}

// Lets a folder be dropped on the path box. Drags without URLs fall through to the box's own
// handling.
bool frmMoreCats::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPath
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so this one cast is valid for both event
        // types.
        auto *enter = static_cast<QDragMoveEvent *>(event);
        if (enter->mimeData()->hasUrls()) {
            enter->acceptProposedAction();
            return true;
        }
    }
    if (watched == txtPath && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString folder = folder_choice::droppedFolder(drop->mimeData());
        txtPath->setText(folder_choice::chosenCase(folder));
        // The store keeps the folder as it was dropped, while the box shows it after chosenCase.
        // Pathseldone applies chosenCase itself when it reads the store.
        store().SelectedFolder = folder;
        if (txtCatname->text().isEmpty())
            txtCatname->setText(ExtractFolderNameFromPath(folder).toUpper());
        drop->acceptProposedAction();
        // Returning true keeps the line edit from also inserting the dropped text at its cursor.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMoreCats::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("morecategs"));
    QWidget::mouseDoubleClickEvent(event);
}
