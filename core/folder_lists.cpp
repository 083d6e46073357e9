/*
 * Provides the drive list and folder tree of a folder browser. Each keeps its choice in a member,
 * checks a new one against the disk before taking it, and emits Change only when the choice
 * differs. The widgets don't know each other, so their owner links them through these signals.
 */
#include "core/folder_lists.h"

#include "core/browse.h"
#include "core/file_listing.h"
#include "platform/paths.h"

#include <QApplication>
#include <QStyleHints>

namespace {

constexpr int kPathRole = Qt::UserRole;

} // namespace

DriveListBox::DriveListBox(QWidget *parent)
    : QComboBox(parent)
{
    Refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setDrive(itemText(index));
    });
}

QString DriveListBox::Drive() const
{
    return m_drive;
}

// Serves both callers and the user's own pick, which arrives through the connection made in the
// constructor. "c:\Clips" is reduced to "C:" before the lookup.
bool DriveListBox::setDrive(const QString &drive)
{
    const QString wanted = drive.left(1).toUpper() + u':';
    const int index = findText(wanted);
    if (drive.isEmpty() || index < 0 || !platform::paths::driveExists(wanted.at(0))) {
        // A drive gone since the list was read stays out of reach.
        const QSignalBlocker quiet(this);
        setCurrentIndex(findText(m_drive));
        return false;
    }
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
    if (wanted == m_drive)
        return true;
    m_drive = wanted;
    emit Change();
    return true;
}

// If the chosen drive is gone, the first one replaces it without a Change signal, so callers
// should read Drive() afterwards.
void DriveListBox::Refresh()
{
    const QSignalBlocker quiet(this);
    clear();
    for (const QString &drive : platform::paths::drives())
        addItem(drive.left(1).toUpper() + u':');
    if (findText(m_drive) < 0)
        m_drive = count() > 0 ? itemText(0) : QString();
    setCurrentIndex(findText(m_drive));
}

DirListBox::DirListBox(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    m_relayout.setSingleShot(true);
    connect(&m_relayout, &QTimer::timeout, this, &DirListBox::Refresh);
}

// The base class emits its click signals inside this call, so a setPath made from their slots sees
// m_inClick set and puts off the rebuild.
void DirListBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_inClick = true;
    QTreeWidget::mouseReleaseEvent(event);
    m_inClick = false;
}

void DirListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_inClick = true;
    QTreeWidget::mouseDoubleClickEvent(event);
    m_inClick = false;
}

QString DirListBox::entryPath(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

bool DirListBox::setPath(const QString &folder)
{
    const QString resolved = existingFolder(folder);
    if (resolved.isEmpty())
        return false;
    const bool changed = resolved != m_path;
    m_path = resolved;
    if (m_inClick) {
        // A rebuild now would delete the clicked entry; another click restarts the wait.
        m_relayout.start(QApplication::styleHints()->mouseDoubleClickInterval());
    } else {
        // Drops a pending rebuild, since the list is laid out at once.
        m_relayout.stop();
        Refresh();
    }
    if (changed)
        emit Change();
    return true;
}

void DirListBox::Refresh()
{
    // Each ancestor below the one before it, the subfolders below the folder itself.
    clear();
    QTreeWidgetItem *last = nullptr;
    QTreeWidgetItem *current = nullptr;
    for (const BrowseFolder &f : browseFolders(m_path)) {
        // Relies on browseFolders giving ancestors first, then the folder, then its subfolders.
        // For "C:\A\B", A goes below the root and B below A; B then equals m_path, becomes current
        // and takes all later entries as children.
        QTreeWidgetItem *parent = current ? current : last;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, f.name);
        item->setData(0, kPathRole, f.path);
        if (!current) {
            last = item;
            if (f.path == m_path)
                current = item;
        }
    }
    expandAll();
    if (current)
        setCurrentItem(current);
}
