/*
 * Chains three lists so that each choice feeds the next: a new drive sets the folder tree's path,
 * a new folder sets the file list's path and re-reads it, and a double-clicked file leaves through
 * videoChosen. The handlers hold no state of their own; the current folder is read back from the
 * widgets.
 */
#include "playlist/live_folder_browser.h"

#include "core/folder_lists.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "playlist/file_list_box.h"

#include <QHBoxLayout>

LiveFolderBrowser::LiveFolderBrowser(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LiveFolderBrowser"));
    Drive1 = named(new DriveListBox(this), QStringLiteral("Drive1"));
    Dir1 = named(new DirListBox(this), QStringLiteral("Dir1"));
    FileVideo = named(new FileListBox(this), QStringLiteral("FileVideo"));
    FileVideo->Pattern = QStringLiteral("*.mpg");
    auto *folders = new QVBoxLayout;
    folders->addWidget(Drive1);
    folders->addWidget(Dir1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(folders, 1);
    layout->addWidget(FileVideo, 1);

    connect(Drive1, &DriveListBox::Change, this, &LiveFolderBrowser::Drive1_Change);
    connect(Dir1, &DirListBox::Change, this, &LiveFolderBrowser::Dir1_Change);
    // A double-click or Enter opens a folder, as a folder list does.
    connect(Dir1, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { Dir1->setPath(DirListBox::entryPath(item)); });
    connect(FileVideo, &FileListBox::DblClick, this, &LiveFolderBrowser::FileVideo_DblClick);
}

// A drive given as D: becomes D:\, its root folder, through the added backslash.
void LiveFolderBrowser::Drive1_Change()
{
    // The drive list offers existing drives only; one gone meanwhile leaves the folders as
    // they were.
    Dir1->setPath(Drive1->Drive() + u'\\');
}

void LiveFolderBrowser::Dir1_Change()
{
    // The path has to be set before Refresh, which reads the folder it names.
    FileVideo->Path = Dir1->Path();
    FileVideo->Refresh();
}

void LiveFolderBrowser::FileVideo_DblClick()
{
    const QString name = FileVideo->selectedFileName();
    // Without a selected file the join would announce a path that names no video.
    if (!name.isEmpty())
        emit videoChosen(platform::paths::join(FileVideo->Path, name));
}
