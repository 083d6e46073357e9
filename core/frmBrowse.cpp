/*
 * Lets the user walk from a drive to a folder to a file and hands the choice to the window that
 * asked. setDirPath is the one place where the folder changes: it stores m_folder, moves the
 * folder list and refills the file list. The asker's code must be in lblCode before the window
 * becomes active, because Form_Activate reads it to choose the skins folder or save mode, and
 * Command2_Click passes it to browseOk, whose answer decides what OK does.
 */
#include "core/frmBrowse.h"

#include "core/browse.h"
#include "core/dialog_look.h"
#include "core/dialogs.h"
#include "core/file_listing.h"
#include "core/folder_lists.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

KELVANE_REGISTER_WINDOW(frmBrowse);

namespace {

constexpr int kFileListHeight = 262;
constexpr int kSaveModeFileListHeight = 198;

} // namespace

frmBrowse::frmBrowse()
{
    // An ordinary window, not topmost like the message dialogs.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Select File"));
    setFixedSize(456, 360);

    lblLookIn = new QLabel(QStringLiteral("Look In:"), this);
    lblLookIn->setGeometry(16, 12, 56, 20);
    Combo2 = named(new QComboBox(this), QStringLiteral("Combo2"));
    Combo2->setGeometry(76, 8, 64, 24);
    connect(Combo2, &QComboBox::activated, this, &frmBrowse::Combo2_Click);

    Dir1 = named(new DirListBox(this), QStringLiteral("Dir1"));
    Dir1->setGeometry(16, 40, 201, 258);
    // One click opens a folder, up or down.
    connect(
        Dir1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { Dir1_Click(item); });
    connect(Dir1, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { Dir1_Click(item); });

    // Made before the file list, which covers them until save mode shortens it.
    lblFileName
        = named(new QLabel(QStringLiteral("File Name"), this), QStringLiteral("lblFileName"));
    lblFileName->setGeometry(232, 248, 201, 20);
    Text2 = named(new QLineEdit(this), QStringLiteral("Text2"));
    Text2->setGeometry(232, 272, 201, 25);

    File1 = named(new QListWidget(this), QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    File1->setGeometry(232, 40, 201, kFileListHeight);
    // A double click selects like a single one; only "OK" hands the file over.
    connect(File1, &QListWidget::itemSelectionChanged, this, &frmBrowse::File1_Click);

    Command2 = named(dialogButton(QStringLiteral("&OK"), this, QRect(148, 320, 73, 25)),
        QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("OK"));
    connect(Command2, &QPushButton::clicked, this, &frmBrowse::Command2_Click);
    Command1 = named(dialogButton(QStringLiteral("E&xit"), this, QRect(228, 320, 73, 25)),
        QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Exit this screen"));
    connect(Command1, &QPushButton::clicked, this, &frmBrowse::Command1_Click);

    lblCode = named(new QLabel(this), QStringLiteral("lblCode"));
    lblCode->hide();
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->hide();
    // A folder and a file name.
    number_boxes::markText({ Text1, Text2 });
}

void frmBrowse::Form_Load()
{
    // Undoes the shorter list of an earlier save mode; OK then stays off until a file is clicked
    // or save mode turns it on.
    File1->resize(File1->width(), kFileListHeight);
    Command2->setEnabled(false);
    if (const QWidget *main = s_iconWindow ? platform::windows::find(s_iconWindow) : nullptr)
        setWindowIcon(main->windowIcon());

    PathList = browsePathList();
    Combo2->clear();
    for (const QString &entry : std::as_const(PathList))
        Combo2->addItem(entry.left(1));

    // A last folder that has gone since is no place to start.
    const QString start = browseStartFolder(store().LastBrowseFolder);
    // Setting the index from code does not emit activated, so Combo2_Click does not run and open
    // the drive's own path here.
    showDriveOf(start);
    Text1->clear();
    setDirPath(start);
}

void frmBrowse::setIconWindow(const char *window)
{
    s_iconWindow = window;
}

// Runs each time the window becomes active, not just the first time; a code without a row changes
// nothing.
void frmBrowse::Form_Activate()
{
    const BrowseRow *row = browseRow(lblCode->text());
    if (!row)
        return;
    if (row->special == BrowseSpecial::OpensInSkins) {
        setDirPath(store().DataFolder + QStringLiteral("\\skins"));
    } else if (row->special == BrowseSpecial::SaveMode) {
        // The full list ends at 40 + 262 = 302 and covers the name box at 272; shortened, it ends
        // at 238, above the label at 248.
        File1->resize(File1->width(), kSaveModeFileListHeight);
        Command2->setEnabled(true);
    }
}

bool frmBrowse::setDirPath(const QString &folder)
{
    const QString resolved = existingFolder(folder);
    if (resolved.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_folder must be set before fillFiles, which reads it.
    m_folder = resolved;
    Dir1->setPath(m_folder);
    fillFiles();
    QApplication::restoreOverrideCursor();
    return true;
}

void frmBrowse::setFilePattern(const QString &pattern)
{
    // Before a folder has been opened this just stores the pattern, as fillFiles then leaves the
    // list empty.
    m_pattern = pattern;
    fillFiles();
}

QString frmBrowse::selectedFile() const
{
    const QList<QListWidgetItem *> selected = File1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void frmBrowse::Combo2_Click()
{
    const QString path = browseDrivePath(PathList, Combo2->currentText());
    if (path.isEmpty() || !setDirPath(path)) {
        ShowMsg(QStringLiteral("Device Not Ready"));
        // The box already shows the refused drive, so it is put back to the drive of the folder
        // still open.
        showDriveOf(m_folder);
    }
}

void frmBrowse::Command1_Click()
{
    close();
}

void frmBrowse::Command2_Click()
{
    // The answer is carried out in a fixed order: message, remembered folder, steps, and the
    // window closes last.
    const BrowseOk ok = browseOk(lblCode->text(), m_folder, selectedFile(), Text2->text());
    if (!ok.message.isEmpty())
        ShowMsg(ok.message);
    if (ok.keepsFolder)
        store().LastBrowseFolder = m_folder;
    runBrowseSteps(ok.steps);
    if (ok.closes)
        close();
}

void frmBrowse::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Command1->click();
    else
        QWidget::keyPressEvent(event);
}

void frmBrowse::changeEvent(QEvent *event)
{
    // This event comes both when the window gains and when it loses activity; isActiveWindow lets
    // just the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

void frmBrowse::Dir1_Click(QTreeWidgetItem *item)
{
    const QString path = DirListBox::entryPath(item);
    // A click on the folder already open is ignored, so the file list is not refilled and keeps
    // its selection.
    if (path != m_folder)
        setDirPath(path);
}

void frmBrowse::File1_Click()
{
    const QString name = selectedFile();
    // When nothing is selected, the path, the name and OK keep what the last clicked file gave
    // them.
    if (name.isEmpty())
        return;
    Command2->setEnabled(true);
    Text1->setText(platform::paths::join(m_folder, name));
    Text2->setText(name);
}

void frmBrowse::fillFiles()
{
    File1->clear();
    if (!m_folder.isEmpty())
        File1->addItems(matchingFiles(m_folder, m_pattern));
}

void frmBrowse::showDriveOf(const QString &folder)
{
    // A folder such as "d:\Clips" looks for "D"; a letter not in the list gives index -1, which
    // leaves the box blank.
    Combo2->setCurrentIndex(Combo2->findText(folder.left(1).toUpper()));
}
