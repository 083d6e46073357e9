/*
 * Lets the user pick a picture from the data folder and writes its bare file name into the "text"
 * property of the object that store().LogoPickerTarget refers to. Form_Load must run to fill the
 * list; OK hands the name over, Exit closes without touching the target.
 */
#include "playlist/logo_picker_stand_in.h"

#include "core/dialogs.h"
#include "core/store.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/small_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

LogoPickerStandIn::LogoPickerStandIn()
{
    setObjectName(QStringLiteral("frmSelectLogo"));
    setWindowTitle(QStringLiteral("Select Logo"));
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->Pattern = QStringLiteral("*.bmp;*.jpg;*.swf");
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(File1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &LogoPickerStandIn::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &LogoPickerStandIn::cmdExit_Click);
}

void LogoPickerStandIn::Form_Load()
{
    setUpSmallWindow(this);
    // Path and the Pattern set in the constructor must both be in place before Refresh reads the
    // folder.
    File1->Path = store().DataFolder;
    if (File1->Refresh() != FileListBox::ReadResult::Ok)
        ShowMsg(QStringLiteral("Error loading Banner Ads"));
}

void LogoPickerStandIn::cmdOK_Click()
{
    const QString name = File1->selectedFileName();
    // With no target there is nobody to receive the name, yet the window still closes on a choice.
    // With no selection the target's text becomes empty and the window stays open.
    if (QObject *target = store().LogoPickerTarget.data())
        target->setProperty("text", name);
    if (!name.isEmpty())
        close();
}

void LogoPickerStandIn::cmdExit_Click()
{
    close();
}

void ensureLogoPickerRegistered()
{
    const QString name = QStringLiteral("frmSelectLogo");
    // An existing registration wins, so repeated calls change nothing.
    if (!platform::windows::isRegistered(name))
        platform::windows::registerWindow(
            name, [] { return new LogoPickerStandIn; }, &LogoPickerStandIn::staticMetaObject);
}
