/*
 * Two small windows each list files of the data folder and hand the chosen name to another window.
 * The constructors build and wire the widgets; Form_Load then sets the folder and fills the list.
 * frmSelectLogo takes its request from LogoPickerMode and LogoPickerTarget in the store and
 * answers through the target's "text" property, while frmSelectJPGSCROLL writes to a label of the
 * designer. A choice that is refused leaves the window open; an accepted one unloads it by its
 * object name.
 */
#include "ads/frmSelectLogo.h"

#include "ads/ad_matter.h"
#include "ads/desktop_opener.h"
#include "ads/frmMakeAds.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/store.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/small_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmSelectLogo);
KELVANE_REGISTER_WINDOW(frmSelectJPGSCROLL);

namespace {

// The width of the picture's field in the designer's layout string.
constexpr int kScrollNameLength = 24;

const QString kListTip = QStringLiteral(
    "Select the logo picture file. Please use a low resolution picture with 256 colors to avoid "
    "memory usage during a live session");

// Path stays unset here because the two windows list different folders; each Form_Load sets it
// before the first Refresh().
FileListBox *fileList(QWidget *parent, const QString &pattern)
{
    auto *list = new FileListBox(parent);
    list->setObjectName(QStringLiteral("File1"));
    list->Pattern = pattern;
    list->setToolTip(kListTip);
    return list;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The cast gives null when load() returns no window or one of another class, so callers test the
// result before using it.
frmMakeAds *designer()
{
    return qobject_cast<frmMakeAds *>(platform::windows::load(QStringLiteral("frmMakeAds")));
}

} // namespace

frmSelectLogo::frmSelectLogo()
{
    setObjectName(QStringLiteral("frmSelectLogo"));
    setWindowTitle(QStringLiteral("Select Logo"));
    File1 = fileList(this, QStringLiteral("*.bmp;*.jpg;*.swf"));
    Command1 = button(this, "Command1", QStringLiteral("&Ok"));
    Command2 = button(this, "Command2", QStringLiteral("&Exit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(File1, 1);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &frmSelectLogo::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSelectLogo::Command2_Click);
}

void frmSelectLogo::Form_Load()
{
    // Above the instruction window, which stays on top itself.
    setUpSmallWindow(this);
    File1->Path = store().DataFolder;
    if (File1->Refresh() == FileListBox::ReadResult::PathNotFound)
        ShowMsg(QStringLiteral("Error loading Banner Ads"));
}

// With a file selected, the mode decides what the target gets: "VINSTR" the bare name, such as
// logo.jpg, "GRTF" the full path, such as D:\data\logo.jpg when DataFolder is D:\data. A mode that
// is neither writes nothing and just closes the window.
void frmSelectLogo::Command1_Click()
{
    SettingsStore &s = store();
    const QString name = File1->selectedFileName();
    QObject *target = s.LogoPickerTarget.data();
    // OK without a selection empties the target's text in "VINSTR" mode, so a logo name can be
    // removed this way, and changes nothing in other modes; the window stays open in both cases.
    if (name.isEmpty()) {
        if (s.LogoPickerMode == u"VINSTR" && target)
            target->setProperty("text", QString());
        return;
    }
    if (s.LogoPickerMode == u"VINSTR") {
        if (target)
            target->setProperty("text", name);
    } else if (s.LogoPickerMode == u"GRTF") {
        const QString path = s.DataFolder + u'\\' + name;
        if (target)
            target->setProperty("text", path);
        // CopyIMG2RTF() is passed no path, so the target's text is set before the call. A false
        // result keeps the window open for another choice; with no designer the copy is skipped
        // and the window closes.
        frmMakeAds *d = designer();
        if (d && !d->matter().CopyIMG2RTF()) {
            ShowMsg(path + QStringLiteral(" is not a picture that can be inserted"));
            return;
        }
    }
    platform::windows::unload(objectName());
}

void frmSelectLogo::Command2_Click()
{
    platform::windows::unload(objectName());
}

void frmSelectLogo::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("VerticalAdSelect"));
    QWidget::mouseDoubleClickEvent(event);
}

frmSelectJPGSCROLL::frmSelectJPGSCROLL()
{
    setObjectName(QStringLiteral("frmSelectJPGSCROLL"));
    setWindowTitle(QStringLiteral("Select JPG"));
    File1 = fileList(this, QStringLiteral("*.jpg"));
    Command1 = button(this, "Command1", QStringLiteral("&Ok"));
    Command2 = button(this, "Command2", QStringLiteral("&Exit"));
    Command3 = button(this, "Command3", QStringLiteral("Open Folder"));
    Command4 = button(this, "Command4", QStringLiteral("Refresh Folder"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { Command1, Command2, Command3, Command4 })
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Scroll JPG :"), this));
    layout->addWidget(File1, 1);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &frmSelectJPGSCROLL::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSelectJPGSCROLL::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmSelectJPGSCROLL::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmSelectJPGSCROLL::Command4_Click);
}

void frmSelectJPGSCROLL::Form_Load()
{
    File1->Path = store().DataFolder + QStringLiteral("\\ads");
    File1->Refresh();
}

void frmSelectJPGSCROLL::Command1_Click()
{
    const QString name = File1->selectedFileName();
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("Please select a JPG File for scrolling"));
        return;
    }
    // The layout string holds the name in 8-bit text: a character it cannot keep would change it.
    if (name.size() > kScrollNameLength
        || platform::fromCodePage(platform::toCodePage(name)) != name) {
        // One message answers both tests. A stem of 20 characters with .jpg makes 24 and passes,
        // 21 makes 25 and is refused; a shorter name is refused too when its trip through the code
        // page changes a character.
        ShowMsg(QStringLiteral("JPG FileName cannot be of more than 24 characters... \r\n"
                               "Please click Open Folder button to rename the file and try again"));
        return;
    }
    if (frmMakeAds *d = designer())
        d->lblJPGSCROLL->setText(name);
    platform::windows::unload(objectName());
}

void frmSelectJPGSCROLL::Command2_Click()
{
    platform::windows::unload(objectName());
}

void frmSelectJPGSCROLL::Command3_Click()
{
    openOnDesktop(platform::paths::toNative(store().DataFolder + QStringLiteral("\\ads")));
}

// Reads the same Path again, so a file renamed through Open Folder shows its new name.
void frmSelectJPGSCROLL::Command4_Click()
{
    File1->Refresh();
}

void frmSelectJPGSCROLL::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("JPGScroll"), QStringLiteral("Ad-"));
    QWidget::mouseDoubleClickEvent(event);
}
