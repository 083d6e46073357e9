/*
 * Lists the group files of the scripts folder, hands a new or chosen group to the group builder
 * window and deletes group files. Activating the window re-reads the list and selects a row, and
 * File1_Click copies that row's file name into Label4, which opening and deleting then work from.
 * Questions do not return an answer in place: AskInput and AskYesNo are given a short tag, and the
 * answer arrives in the method registered for that tag. Opening fills the builder from the file
 * first and shows it afterwards, while a new name is only checked and passed on, with no file
 * written here.
 */
#include "ads/frmScriptsForEdit.h"

#include "ads/ad_group_record.h"
#include "ads/frmMakeScript.h"
#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/store.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The name registered here is the string other windows load by and Command3_Click unloads by.
KELVANE_REGISTER_WINDOW(frmScriptsForEdit);
// The tag "2" must match the one Command8_Click passes and "GN" the one Command2_Click passes. The
// methods are given as strings, so renaming GA2 or GoAheadGN means changing these lines too.
KELVANE_REGISTER_REPLIES(YesNo, { "2", "frmScriptsForEdit", "GA2", ReplyPass::Answer });
KELVANE_REGISTER_REPLIES(Input, { "GN", "frmScriptsForEdit", "GoAheadGN", ReplyPass::Text });

namespace {

const QString kSelectFirst = QStringLiteral("Please select a Group file below...");

// Comes without a closing backslash; callers that build a file path add it.
QString scriptsFolder()
{
    return store().DataFolder + QStringLiteral("\\scripts");
}

// Null when the loaded window is not a frmMakeScript, so callers test it before use.
frmMakeScript *builder()
{
    return qobject_cast<frmMakeScript *>(platform::windows::load(QStringLiteral("frmMakeScript")));
}

// Points the builder at a group name and shows it.
void showBuilder(const QString &groupName)
{
    // Takes the name without its extension: "Spring" puts "Spring" in lblSeqFile and "Spring.sc"
    // in Label5.
    frmMakeScript *w = builder();
    if (!w)
        return;
    w->lblSeqFile->setText(groupName);
    w->Label5->setText(groupName + QStringLiteral(".sc"));
    w->show();
}

} // namespace

frmScriptsForEdit::frmScriptsForEdit()
{
    setObjectName(QStringLiteral("frmScriptsForEdit"));
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Command2 = button("Command2", QStringLiteral("&Make New Group"));
    Command1 = button("Command1", QStringLiteral("&Open Existing Group"));
    Command8 = button("Command8", QStringLiteral("&Delete Existing Group"));
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Command9 = button("Command9", QStringLiteral("Open &Painter"));
    Command3 = button("Command3", QStringLiteral("E&xit"));
    auto *layout = new QVBoxLayout(this);
    // The order of this list is the order on screen, top to bottom.
    for (QWidget *w : std::initializer_list<QWidget *> {
             Command2, Command1, Command8, File1, Label4, Command9, Command3 })
        layout->addWidget(w);
    connect(File1, &FileListBox::Click, this, &frmScriptsForEdit::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmScriptsForEdit::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmScriptsForEdit::Command2_Click);
    connect(Command8, &QPushButton::clicked, this, &frmScriptsForEdit::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmScriptsForEdit::Command9_Click);
    connect(Command3, &QPushButton::clicked, this, &frmScriptsForEdit::Command3_Click);
    resize(260, 420);
}

void frmScriptsForEdit::Form_Load()
{
    const QString name = store().SoftwareName;
    // The Painter button shows only under the four software names compared here and is hidden
    // under any other.
    Command9->setVisible(name == u"Fennick" || name == u"Lumivo 5" || name == u"Pyrrell"
                         || name == u"Quillor");
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    setWindowTitle(QStringLiteral("Open Ad Group"));
    // Only the filter and folder are set here; Form_Activate refreshes the list whenever the
    // window becomes active.
    File1->Pattern = QStringLiteral("*.sc");
    File1->Path = scriptsFolder();
}

void frmScriptsForEdit::changeEvent(QEvent *event)
{
    // Qt sends this event on losing activation as well as on gaining it; the second test keeps
    // only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

// Selects row after row until it meets the session's file. With a.sc, b.sc and c.sc and b.sc as
// the session's file it stops at row 1; without a match the last row stays selected, and an empty
// list leaves Label4 as it was.
void frmScriptsForEdit::Form_Activate()
{
    File1->Refresh();
    const QString session = store().ScrollFileForSession;
    for (int i = 0; i < File1->count(); ++i) {
        File1->setCurrentRow(i);
        File1_Click();
        if (File1->fileName(i) == session)
            break;
    }
}

void frmScriptsForEdit::File1_Click()
{
    Command1->setEnabled(true);
    Label4->setText(File1->selectedFileName());
}

// Loads the file named in Label4 into the builder. A read that gives no entries leaves the
// builder's content alone, and a RuntimeError is reported with its number.
void frmScriptsForEdit::GetVarsFromSeq()
{
    frmMakeScript *w = builder();
    if (!w)
        return;
    try {
        if (const auto entries
            = readGroupFile(scriptsFolder() + u'\\' + Label4->text()))
            w->showGroup(*entries);
    } catch (const platform::RuntimeError &e) {
        ShowMsg(QStringLiteral("Error when opening the Group file ") + Label4->text()
                + QStringLiteral(" GVS ") + QString::number(e.number()));
    }
}

void frmScriptsForEdit::Command1_Click()
{
    if (Label4->text().isEmpty()) {
        ShowMsg(kSelectFirst);
        return;
    }
    GetVarsFromSeq();
    // Drops the three characters of ".sc", so "Spring.sc" becomes "Spring". The minimum keeps
    // chopped() within its allowed range should the text be shorter.
    showBuilder(Label4->text().chopped(std::min<qsizetype>(3, Label4->text().size())));
}

void frmScriptsForEdit::Command2_Click()
{
    // Returns without a name; GoAheadGN carries on when the text arrives.
    AskInput(QStringLiteral("Ad Group Name"), QStringLiteral("Enter New Group Name :"),
        QStringLiteral("GN"));
}

void frmScriptsForEdit::GoAheadGN(const QString &name)
{
    if (platform::trimBlanks(name).isEmpty())
        return;
    // The extension goes on before the checks, so they judge the name the file would really have.
    const QString fileName = name + QStringLiteral(".sc");
    if (!platform::isSafeFileName(fileName)) {
        ShowMsg(QStringLiteral("Invalid file name... please type a name without \\ or / that is "
                               "not only dots"));
        return;
    }
    // An existing group is opened through Command1_Click, which reads its entries; this path reads
    // none, so a taken name is refused.
    if (platform::paths::isFile(scriptsFolder() + u'\\' + fileName)) {
        ShowMsg(QStringLiteral("Group file by that name already exists... please try again with a "
                               "different Group filename"));
        return;
    }
    showBuilder(name);
}

void frmScriptsForEdit::Command8_Click()
{
    if (Label4->text().isEmpty()) {
        ShowMsg(kSelectFirst);
        return;
    }
    AskYesNo(QStringLiteral("Delete"), QStringLiteral("Delete ") + Label4->text()
        + QStringLiteral(" ?"), QStringLiteral("2"));
}

void frmScriptsForEdit::GA2(int answer)
{
    // Only the answer 6 deletes; with any other the file and the list stay as they are.
    if (answer != 6)
        return;
    const QString path = scriptsFolder() + u'\\' + Label4->text();
    if (!Label4->text().isEmpty() && platform::paths::isFile(path))
        QFile::remove(platform::paths::toNative(path));
    File1->Refresh();
}

void frmScriptsForEdit::Command9_Click()
{
    QWidget *notice = platform::windows::load(QStringLiteral("frmLoading"));
    if (notice) {
        notice->show();
        // Paints at once instead of waiting for the event loop, which does not run again until the
        // painter has been loaded below.
        notice->repaint();
    }
    if (QWidget *painter = platform::windows::load(QStringLiteral("frmPainter"))) {
        painter->setWindowTitle(store().SoftwareName + QStringLiteral(" - Painter"));
        painter->show();
    }
    // Runs even when the painter could not be loaded, so the notice does not stay behind.
    platform::windows::unload(QStringLiteral("frmLoading"));
}

void frmScriptsForEdit::Command3_Click()
{
    const SettingsStore &s = store();
    // Only an output window on air is asked; a call by name would otherwise load one.
    if (s.OutputOnSecondScreen == -1 && s.ScrollState == 1
        && platform::windows::isLoaded(QStringLiteral("frmPlay")))
        platform::windows::call(QStringLiteral("frmPlay"), QStringLiteral("ShowScrollsOnly"));
    platform::windows::unload(QStringLiteral("frmScriptsForEdit"));
}
