/*
 * Shows a list of files and probes the double-clicked one with a hidden player. The same list
 * serves two uses: showOrder fills it with the names of a filler order and keeps their folder,
 * while showAllFormats fills it with paths and hides Randomize. A double click turns the entry
 * into a path, opens it in Pexor1 and puts the decoder report in Label1. Randomize does no
 * shuffling itself but asks the loaded frmPlay window for a new order.
 */
#include "playlist/frmRandomList.h"

#include "core/dialogs.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "playlist/media_browser.h"
#include "playlist/small_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmRandomList);

namespace {

const QString kFillerCaption = QStringLiteral("Current Filler Random List");

// A bare name (no drive, no folder) names a file of the filler folder.
bool isBareName(const QString &entry)
{
    // The colon counts too, so "C:clip.avi" is not bare although it holds no slash, and it is
    // never joined to the filler folder.
    return !entry.contains(QLatin1Char('\\')) && !entry.contains(QLatin1Char('/'))
        && !entry.contains(QLatin1Char(':'));
}

} // namespace

frmRandomList::frmRandomList()
{
    setObjectName(QStringLiteral("frmRandomList"));
    setWindowTitle(kFillerCaption);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    cmdRandomize = new QPushButton(QStringLiteral("&Randomize"), this);
    cmdRandomize->setObjectName(QStringLiteral("cmdRandomize"));
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Label2 = new QLabel(QStringLiteral("Double Click to check codecs"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Pexor1 = new Pexor(this);
    Pexor1->setObjectName(QStringLiteral("Pexor1"));
    Pexor1->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List1, 1);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRandomize);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &frmRandomList::Command1_Click);
    connect(cmdRandomize, &QPushButton::clicked, this, &frmRandomList::cmdRandomize_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmRandomList::List1_DblClick);
    setUpSmallWindow(this);
}

// Names and folder are replaced together, because List1_DblClick joins the two to find the file.
void frmRandomList::showOrder(const QStringList &names, const QString &folder)
{
    FillerFolder = folder;
    List1->clear();
    List1->addItems(names);
}

// Undoes the caption and the hidden button that showAllFormats leaves behind. The list's entries
// are not touched here.
void frmRandomList::showAsFillerList()
{
    setWindowTitle(kFillerCaption);
    cmdRandomize->show();
    show();
}

// FillerFolder keeps its value, which does no harm: a full path fails isBareName and is opened as
// it stands.
void frmRandomList::showAllFormats(const QStringList &paths)
{
    List1->clear();
    List1->addItems(paths);
    cmdRandomize->hide();
    setWindowTitle(QStringLiteral("All Format List"));
    show();
}

void frmRandomList::Command1_Click()
{
    // Hidden rather than closed, so the entries and FillerFolder stay for the next show.
    hide();
}

void frmRandomList::cmdRandomize_Click()
{
    // Never loads the output window: the order belongs to a running session.
    QWidget *play = platform::windows::find(QStringLiteral("frmPlay"));
    // A FillerCount that does not convert to a number reads as 0 and ends in the same message as a
    // window that is not loaded.
    if (!play || platform::windows::value(play, QStringLiteral("FillerCount")).toInt() == 0) {
        ShowMsg(QStringLiteral("There is no filler order to randomize: the filler order is made "
                               "when a session starts."));
        return;
    }
    // Loaded already (found above), so the call cannot load it.
    platform::windows::call(QStringLiteral("frmPlay"), QStringLiteral("MakeRandomNosList"));
}

void frmRandomList::List1_DblClick()
{
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    Label2->setText(entry.right(3).toUpper());
    // With the folder "D:\fill", "clip.avi" becomes "D:\fill\clip.avi". With no folder set, the
    // bare name goes to the player unchanged.
    const QString file = isBareName(entry) && !FillerFolder.isEmpty()
        ? FillerFolder + QLatin1Char('\\') + entry
        : entry;
    // A failed open arrives as an exception, so the report is made only from the filters of a file
    // that did open.
    try {
        Pexor1->OpenFile(file, 0, 0, 0);
        Label1->setText(MediaBrowser::decoderReport(Pexor1->FilterString(), file));
    } catch (const pexorin::AutomationError &e) {
        // Removes the report of the entry probed before, which would otherwise seem to belong to
        // this file.
        Label1->clear();
        ShowMsg(file + QStringLiteral(" cannot be opened: ") + e.text());
    }
}
