/*
 * Builds a playlist from the media files of one sub-folder. Choosing a category sets the folder in
 * lblPath and fills List1; clicking a sub-folder there fills List2, which can be reordered and
 * trimmed. Create then walks List2 by timer: a tick opens one file in the hidden player, SavePL
 * turns its length into a record in m_records, and the timer is started again for the next file.
 * The list goes to disk in one piece, when the run ends or a file fails. Hidden labels carry the
 * chosen folder, category code and sub-folder name between these steps.
 */
#include "playlist/frmAMovieWiz.h"

#include "core/dialogs.h"
#include "core/file_listing.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "playlist/extra_category_paths.h"
#include "playlist/frmTBPLSave.h"
#include "playlist/grid_editing.h"
#include "playlist/small_window.h"
#include "playlist/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmAMovieWiz);

namespace {

// Makes a hidden label used as storage: later handlers read its text back, such as the category
// code from lblMultiCat.
QLabel *stateLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->hide();
    return l;
}

// Takes a folder in stored form, converts it to a native path and sorts the names with
// sortFileNames, so sub-folders and files follow the same order rather than the one QDir gives.
QStringList entries(const QString &folder, QDir::Filters filters)
{
    QStringList names = QDir(platform::paths::toNative(folder)).entryList(filters | QDir::NoDotAndDotDot);
    sortFileNames(names);
    return names;
}

} // namespace

frmAMovieWiz::frmAMovieWiz()
{
    setObjectName(QStringLiteral("frmAMovieWiz"));
    setWindowTitle(QStringLiteral("Movie Wizard - Makes Playlists of all videos in Subfolders"));
    Combo1 = named(new QComboBox(this), QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    List1 = named(new QListWidget(this), QStringLiteral("List1"));
    List1->setEnabled(false);
    List2 = named(new QListWidget(this), QStringLiteral("List2"));
    cmdRemove = namedButton(this, QStringLiteral("cmdRemove"), QStringLiteral("&Remove"));
    cmdRemove->setEnabled(false);
    UpDown1 = named(new UpDownControl(this), QStringLiteral("UpDown1"));
    chkShowTitle = named(new QCheckBox(QStringLiteral("Show Video name in Video Bar"), this), QStringLiteral("chkShowTitle"));
    chkShowComing = named(new QCheckBox(QStringLiteral("Show in Coming Up and Now Box"), this), QStringLiteral("chkShowComing"));
    cmdCreate = namedButton(this, QStringLiteral("cmdCreate"), QStringLiteral("&Create PlayList"));
    cmdCreate->setEnabled(false);
    cmdExit = namedButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("Folders"));
    lblStatus = named(new QLabel(QStringLiteral("Movie Wizard Status"), this), QStringLiteral("lblStatus"));
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    // The interval is also the wait before the first file of a run is opened.
    Timer1->setInterval(1000);
    Pexor1 = named(new Pexor(this), QStringLiteral("Pexor1"));
    Pexor1->hide();
    // Once filled, lblPath ends in a backslash, so a sub-folder name can be appended to it
    // directly.
    lblPath = stateLabel(this, QStringLiteral("lblPath"), QString());
    lblMultiCat = stateLabel(this, QStringLiteral("lblMultiCat"), QStringLiteral("0"));
    Label2 = stateLabel(this, QStringLiteral("Label2"), QStringLiteral("0"));
    Label1 = stateLabel(this, QStringLiteral("Label1"), QString());

    auto *layout = new QGridLayout(this);
    layout->addWidget(Combo1, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Select Folder :"), this), 1, 0);
    layout->addWidget(List1, 2, 0);
    layout->addWidget(List2, 2, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(UpDown1);
    side->addWidget(cmdRemove);
    side->addStretch();
    layout->addLayout(side, 2, 2);
    layout->addWidget(chkShowTitle, 3, 0, 1, 3);
    layout->addWidget(chkShowComing, 4, 0, 1, 3);
    layout->addWidget(lblStatus, 5, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { Command1, cmdCreate, cmdExit })
        buttons->addWidget(b);
    layout->addLayout(buttons, 6, 0, 1, 3);

    // The activated signal comes from a user's choice and not from code, so filling the box in
    // Form_Load does not run Combo1_Click.
    connect(Combo1, &QComboBox::activated, this, &frmAMovieWiz::Combo1_Click);
    connect(List1, &QListWidget::itemClicked, this, &frmAMovieWiz::List1_Click);
    connect(List2, &QListWidget::itemClicked, this, &frmAMovieWiz::List2_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAMovieWiz::cmdRemove_Click);
    connect(UpDown1, &UpDownControl::UpClick, this, &frmAMovieWiz::UpDown1_UpClick);
    connect(UpDown1, &UpDownControl::DownClick, this, &frmAMovieWiz::UpDown1_DownClick);
    connect(cmdCreate, &QPushButton::clicked, this, &frmAMovieWiz::cmdCreate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAMovieWiz::cmdExit_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAMovieWiz::Command1_Click);
    connect(Timer1, &QTimer::timeout, this, &frmAMovieWiz::Timer1_Timer);
    // The category to pick from.
    number_boxes::markText({ Combo1 });
}

void frmAMovieWiz::Form_Load()
{
    setUpSmallWindow(this);
    const SettingsStore &s = store();
    ExtraCategoryPaths = readExtraCategoryPaths();
    // Items must be added in position order, 1 to 11 and then the extra categories, because
    // Combo1_Click works out the category from the item's index alone.
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem(QStringLiteral("Category %1 - ").arg(n) + s.catName[size_t(n)]);
    const QStringList titles = extraCategoryTitles();
    for (int k = 0; k < titles.size(); ++k)
        Combo1->addItem(QStringLiteral("Extra Cat %1 - ").arg(k + 1) + titles[k]);
    // The first item added to an empty combo box becomes current, so the choice is cleared here.
    // The prompt is set afterwards, since clearing the index also clears the edit text.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select Category"));
    // Category 10's folder is listed at the start, but List1 stays disabled until a category is
    // picked.
    lblPath->setText(s.VideoPath[10] + QLatin1Char('\\'));
    Label2->setText(QStringLiteral("10"));
    FillFolderList();
}

QString frmAMovieWiz::listPath() const
{
    return frmTBPLSave::movieListFolder() + QLatin1Char('\\') + Label1->text()
        + QStringLiteral(".ref");
}

void frmAMovieWiz::FillFolderList()
{
    List1->clear();
    ListSubDirs(lblPath->text());
}

// Appends without clearing, so FillFolderList empties List1 first.
void frmAMovieWiz::ListSubDirs(const QString &folder)
{
    // Names beginning with a dot are the hidden folders here.
    for (const QString &name : entries(folder, QDir::Dirs))
        if (!name.startsWith(QLatin1Char('.')))
            List1->addItem(name);
}

void frmAMovieWiz::ListFiles(const QString &folder)
{
    List2->clear();
    const QString filter = store().MediaFilter;
    // Hidden and system files are listed as well. The test looks for the last three characters of
    // the name, in upper case, anywhere inside MediaFilter: "clip.avi" is kept when the filter
    // contains "AVI". The comparison is case-sensitive, so the filter's own entries have to be in
    // upper case.
    for (const QString &name : entries(folder, QDir::Files | QDir::Hidden | QDir::System))
        if (filter.contains(name.right(3).toUpper()))
            List2->addItem(name);
}

void frmAMovieWiz::Combo1_Click()
{
    // Positions count from 1. The twelfth item has index 11, hence position 12, which is the first
    // extra category with code 101. Index -1, when no item is chosen, gives 0 and is ignored.
    const int position = Combo1->currentIndex() + 1;
    if (position < 1)
        return;
    List2->clear();
    Label2->setText(QString::number(position));
    const CategoryChoice category = categoryOfPosition(position, ExtraCategoryPaths);
    lblMultiCat->setText(QString::number(category.code));
    const QString folder = category.folder;
    lblPath->setText(folder + QLatin1Char('\\'));
    FillFolderList();
    List1->setEnabled(true);
}

void frmAMovieWiz::List1_Click()
{
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    // lblPath already ends in a backslash; the sub-folder gets its own.
    ListFiles(lblPath->text() + item->text() + QLatin1Char('\\'));
    m_folderIndex = List1->currentRow();
    // This name is used three times later: in the path of the file to open, in the record's File
    // and as the name of the list written.
    Label1->setText(item->text());
    // Create is available only for a folder with at least one listed file. The up and down control
    // is merely switched off here; a click in List2 switches it on.
    if (List2->count() == 0) {
        cmdCreate->setEnabled(false);
        UpDown1->setEnabled(false);
    } else {
        cmdCreate->setEnabled(true);
    }
}

void frmAMovieWiz::List2_Click()
{
    // The moves delete the row's item and insert a new one with this text, so the name has to be
    // remembered at the click.
    if (const QListWidgetItem *item = List2->currentItem())
        m_clickedName = item->text();
    UpDown1->setEnabled(true);
    cmdRemove->setEnabled(true);
}

void frmAMovieWiz::cmdRemove_Click()
{
    // takeItem hands the item over to the caller, which must delete it.
    if (List2->currentRow() >= 0)
        delete List2->takeItem(List2->currentRow());
}

void frmAMovieWiz::UpDown1_DownClick()
{
    int i = List2->currentRow();
    if (List2->count() == 0 || i < 0)
        return;
    delete List2->takeItem(i);
    // The count is already one lower here. With three rows and the last one moved, i is 2 and the
    // count 2, so i becomes 1 and the name goes back in at row 2: the last row stays last. For i =
    // 1 the test fails and the name also lands at row 2.
    if (i + 1 > List2->count())
        i = List2->count() - 1;
    List2->insertItem(i + 1, m_clickedName);
    List2->setCurrentRow(i + 1);
}

void frmAMovieWiz::UpDown1_UpClick()
{
    int i = List2->currentRow();
    if (List2->count() == 0 || i < 0)
        return;
    delete List2->takeItem(i);
    // The top row stays on top: i becomes 1, so the name is inserted at row 0 again.
    if (i == 0)
        i = 1;
    List2->insertItem(i - 1, m_clickedName);
    List2->setCurrentRow(i - 1);
}

void frmAMovieWiz::cmdCreate_Click()
{
    // The lists are locked for the run because m_fileIndex and the sub-folder name in Label1 refer
    // to their contents from tick to tick. endRun unlocks them.
    List1->setEnabled(false);
    List2->setEnabled(false);
    cmdExit->setEnabled(false);
    m_fileIndex = 0;
    m_recordNumber = 0;
    m_records.clear();
    List2->setCurrentRow(0);
    Timer1->start();
}

void frmAMovieWiz::Timer1_Timer()
{
    if (List2->count() == 0 || m_fileIndex >= List2->count()) {
        Timer1->stop();
        return;
    }
    // Stopping first makes each tick a single shot. However long a file takes to open, the next
    // tick cannot come before WriteWizardRecord starts the timer again.
    Timer1->stop();
    // SavePL takes the file name from the current row, so the row must be selected before the
    // record is made.
    List2->setCurrentRow(m_fileIndex);
    lblStatus->setText(QStringLiteral("Loading Video %1").arg(m_fileIndex + 1));
    const QString file
        = lblPath->text() + Label1->text() + QLatin1Char('\\') + List2->item(m_fileIndex)->text();
    try {
        Pexor1->OpenFile(file, 0, 0.5, 0);
    } catch (const pexorin::AutomationError &) {
        failRun();
        return;
    }
    WriteWizardRecord();
}

bool frmAMovieWiz::SavePL(const QString &path, int recordNumber)
{
    (void)path; // the run's records reach the list whole when the run ends
    const QListWidgetItem *item = List2->item(List2->currentRow());
    double duration = 0;
    try {
        // Fractions are dropped and one second is added: a file of 62.4 seconds gives 62 here, a
        // Duration of 63 and a To of 67.
        duration = std::floor(Pexor1->Duration());
    } catch (const pexorin::AutomationError &) {
        return false;
    }
    // The size check must precede the cast to int16_t below, which would otherwise store a wrong
    // length.
    if (!item || recordNumber < 1 || !fitsDuration(duration + 1))
        return false;
    PlaylistRecord record;
    record.Time = QStringLiteral("00:00:00");
    record.File = Label1->text() + QLatin1Char('\\') + item->text();
    record.Duration = int16_t(duration + 1);
    record.CAT = int16_t(lblMultiCat->text().toInt());
    record.VDOT = chkShowTitle->isChecked() ? 1 : 0;
    // Only the first record of the run can carry the coming-up mark, while the title mark goes on
    // each record.
    record.COMT = recordNumber == 1 && chkShowComing->isChecked() ? 1 : 0;
    record.From = 0;
    record.To = duration + 5;
    // Growing the list to the record number and then assigning means that writing the same number
    // again replaces the record instead of adding a second one.
    m_records.resize(recordNumber);
    m_records[recordNumber - 1] = record;
    return true;
}

void frmAMovieWiz::WriteWizardRecord()
{
    // The number is raised first because SavePL counts records from 1. On failure it is put back,
    // since failRun cuts m_records to this count.
    ++m_recordNumber;
    if (!SavePL(listPath(), m_recordNumber)) {
        --m_recordNumber;
        failRun();
        return;
    }
    ++m_fileIndex;
    if (m_fileIndex < List2->count()) {
        Timer1->start();
        return;
    }
    const bool stored = storeList();
    endRun();
    if (stored)
        lblStatus->setText(QStringLiteral("Created Playlist : ") + Label1->text());
}

bool frmAMovieWiz::storeList()
{
    const QString path = listPath();
    // The movie list folder is created if it is absent, before the file is written.
    QDir().mkpath(platform::paths::toNative(frmTBPLSave::movieListFolder()));
    QString error;
    if (writePlaylistFile(path, m_records, &error))
        return true;
    ShowMsg(path + QStringLiteral(" could not be written: ") + error);
    return false;
}

void frmAMovieWiz::endRun()
{
    Timer1->stop();
    cmdExit->setEnabled(true);
    List1->setEnabled(true);
    List2->setEnabled(true);
    // Create stays off after a run until a sub-folder with files is clicked again.
    cmdCreate->setEnabled(false);
}

void frmAMovieWiz::failRun()
{
    // The records written before the failing file make the list.
    m_records.resize(m_recordNumber);
    storeList();
    ShowMsg(QStringLiteral("Some files in this folder could not be loaded... \r\n"
                           "Please check the files again..."));
    endRun();
}

void frmAMovieWiz::cmdExit_Click()
{
    close();
}

void frmAMovieWiz::Command1_Click()
{
    platform::windows::show(QStringLiteral("frmCat"));
}

void frmAMovieWiz::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("TBMovieWizard"));
    QWidget::mouseDoubleClickEvent(event);
}
