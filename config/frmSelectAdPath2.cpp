/*
 * Lets the operator pick a folder and hands it to the window that asked. setMyMode has to run
 * before OK, because it records the asking window; Form_Load empties the shared SelectedFolder and
 * opens both lists at the data folder. A change of drive moves the folder list, and OK stores the
 * path before it calls the asking window by name.
 */
#include "config/frmSelectAdPath2.h"

#include "core/folder_lists.h"
#include "core/helpers.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/windows.h"

#include <QPushButton>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmSelectAdPath2);

frmSelectAdPath2::frmSelectAdPath2()
{
    setWindowTitle(QStringLiteral("Select Path"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Drive1 = named(new DriveListBox(this), QStringLiteral("Drive1"));
    Drive1->setToolTip(QStringLiteral("Select the drive on which you spot ad files are saved"));
    Dir1 = named(new DirListBox(this), QStringLiteral("Dir1"));
    Dir1->setToolTip(QStringLiteral("Select the directory"));
    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdCancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Drive1);
    layout->addWidget(Dir1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(320, 360);
    connect(Drive1, &DriveListBox::Change, this, &frmSelectAdPath2::Drive1_Change);
    // A double-click (or Enter) on a folder opens it.
    connect(Dir1, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { Dir1->setPath(DirListBox::entryPath(item)); });
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectAdPath2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectAdPath2::cmdCancel_Click);
}

void frmSelectAdPath2::Form_Load()
{
    SettingsStore &s = store();
    s.SelectedFolder.clear();
    Drive1->setDrive(s.DataFolder);
    // Set after the drive, because a Change raised by setDrive would send the list to the drive's
    // root.
    Dir1->setPath(s.DataFolder);
}

// Every mode but EXT, the empty one included, means frmCat. cmdOK_Click branches on the same test,
// so a new mode has to be added in both.
QString frmSelectAdPath2::requesterOf(const QString &mode)
{
    return mode == QLatin1String("EXT") ? QStringLiteral("frmMoreCats") : QStringLiteral("frmCat");
}

void frmSelectAdPath2::setMyMode(const QString &mode)
{
    m_mode = mode;
    m_requester = platform::windows::find(requesterOf(mode));
}

// Two characters of the drive text are kept, so "D: [ADS]" would give "D:\". Windows reads a bare
// "D:" as the current folder of that drive.
void frmSelectAdPath2::Drive1_Change()
{
    // A drive that cannot be read leaves the folder list where it was.
    Dir1->setPath(Drive1->Drive().left(2) + QLatin1Char('\\'));
}

void frmSelectAdPath2::cmdOK_Click()
{
    // Only the window that asked gets the answer: one closed since, or opened anew, gets none.
    if (m_requester && platform::windows::find(requesterOf(m_mode)) == m_requester) {
        // The calls below carry no argument, so the path has to be stored first.
        store().SelectedFolder = Dir1->Path();
        if (m_mode == QLatin1String("EXT"))
            platform::windows::call(QStringLiteral("frmMoreCats"), QStringLiteral("Pathseldone"));
        else
            platform::windows::call(QStringLiteral("frmCat"), QStringLiteral("PathSelected"));
    }
    platform::windows::unload(QStringLiteral("frmSelectAdPath2"));
}

void frmSelectAdPath2::cmdCancel_Click()
{
    platform::windows::unload(QStringLiteral("frmSelectAdPath2"));
}

void frmSelectAdPath2::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("selAdPath2"));
    QWidget::mouseDoubleClickEvent(event);
}
