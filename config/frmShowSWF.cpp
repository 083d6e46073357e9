/*
 * Lists the .swf files of the skin folder, plays the one clicked and writes the chosen file's full
 * path into a label of the settings window. The constructor only builds and connects the controls;
 * Form_Load then fills the list and starts the skin named in the store. Both the preview and the
 * OK button take their path from chosenPath(), so they act on the list's selection at that moment.
 */
#include "config/frmShowSWF.h"

#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmShowSWF);

namespace {

QString skinFolder()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("skins\\videobar"));
}

} // namespace

frmShowSWF::frmShowSWF()
{
    setWindowTitle(QStringLiteral(" Select SWF"));
    fileSkinBar = named(new FileListBox(this), QStringLiteral("fileSkinBar"));
    fileSkinBar->Pattern = QStringLiteral("*.swf");
    fileSkinBar->setToolTip(QStringLiteral("Select the Flash File for Coming Up Bar"));
    shockPreviewSkin
        = named(new platform::ShockwaveFlash(this), QStringLiteral("shockPreviewSkin"));
    shockPreviewSkin->setMinimumSize(360, 120);
    Command3 = namedButton(this, QStringLiteral("Command3"), QStringLiteral("OK"));
    Command4 = namedButton(this, QStringLiteral("Command4"), QStringLiteral("EXIT"));
    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    side->addWidget(fileSkinBar, 1);
    side->addWidget(Command3);
    side->addWidget(Command4);
    layout->addLayout(side);
    layout->addWidget(shockPreviewSkin, 1);
    resize(640, 300);
    connect(fileSkinBar, &FileListBox::Click, this, &frmShowSWF::fileSkinBar_Click);
    connect(Command3, &QPushButton::clicked, this, &frmShowSWF::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmShowSWF::Command4_Click);
}

// The movie started here comes from the store and not from the list, so it may play without being
// the selected row.
void frmShowSWF::Form_Load()
{
    if (QWidget *pref = platform::windows::find(QStringLiteral("frmPref")))
        setWindowIcon(pref->windowIcon());
    fileSkinBar->Path = skinFolder();
    fileSkinBar->Refresh();
    shockPreviewSkin->setMovie(store().BarSkin);
    shockPreviewSkin->Play();
}

// An empty result tells both callers that no file is selected; joining an empty name would hand
// them a path without a file.
QString frmShowSWF::chosenPath() const
{
    const QString file = fileSkinBar->selectedFileName();
    return file.isEmpty() ? QString() : platform::paths::join(skinFolder(), file);
}

void frmShowSWF::fileSkinBar_Click()
{
    const QString path = chosenPath();
    if (path.isEmpty())
        return;
    shockPreviewSkin->setMovie(path);
    shockPreviewSkin->Play();
}

void frmShowSWF::Command3_Click()
{
    const QString path = chosenPath();
    if (path.isEmpty())
        return;
    // The path goes in through the Qt property "text", so the label's own property setter runs and
    // its class need not be known here. The store is not changed.
    if (QWidget *pref = platform::windows::find(QStringLiteral("frmPref"))) {
        if (QObject *label = pref->findChild<QObject *>(QStringLiteral("lblSkinName")))
            label->setProperty("text", path);
    }
}

void frmShowSWF::Command4_Click()
{
    platform::windows::unload(QStringLiteral("frmShowSWF"));
}
