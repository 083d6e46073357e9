/*
 * Saves the working window's grid under a typed name in the movie or ad list folder.
 * Command1_Click checks the name, builds the path and stores it in savingPath(); a new file is
 * saved at once, while an existing one first raises a question whose answer comes back through
 * GA18. Because the window closes without waiting for that answer, the static path, not the text
 * box, carries the name across. The folder and path helpers are static, so they work without a
 * window.
 */
#include "playlist/frmTBPLSave.h"

#include "core/dialog_look.h"
#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/playlist_files.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmTBPLSave);
// Ties the question asked with the code "18" to GA18 of this window; the code here and the one in
// Command1_Click have to stay the same.
KELVANE_REGISTER_REPLIES(YesNo, { "18", "frmTBPLSave", "GA18", ReplyPass::Nothing });

namespace {

FileListBox *listOf(QWidget *parent, const char *name, const QString &folder)
{
    auto *list = new FileListBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->Pattern = QStringLiteral("*.ref");
    list->Path = folder;
    return list;
}

} // namespace

frmTBPLSave::frmTBPLSave()
{
    setObjectName(QStringLiteral("frmTBPLSave"));
    setWindowTitle(QStringLiteral("Save List"));
    auto *Frame1 = new QGroupBox(QStringLiteral("List Type"), this);
    Option1 = new QRadioButton(QStringLiteral("Movies"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Full Screen Ads"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Both buttons share Frame1 as parent, which makes them exclude each other. One is checked
    // from the start, so testing Option1 alone is enough to pick the folder.
    Option1->setChecked(true);
    File1 = listOf(Frame1, "File1", movieListFolder());
    File2 = listOf(Frame1, "File2", adListFolder());
    auto *frame = new QGridLayout(Frame1);
    frame->addWidget(Option1, 0, 0);
    frame->addWidget(Option2, 0, 1);
    frame->addWidget(File1, 1, 0);
    frame->addWidget(File2, 1, 1);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1, 1);
    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Name :"), this));
    name->addWidget(Text1, 1);
    layout->addLayout(name);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    pressedByEnter(Command1);

    // A click offers the file's name without its four-character ending: "news.ref" has 8
    // characters, so the first 4, "news", are kept. The lower bound of 0 matters for shorter
    // names, as left() with a negative count returns the whole string. Only the name is taken
    // over; the folder still depends on the option buttons.
    for (FileListBox *list : { File1, File2 })
        connect(list, &FileListBox::Click, this, [this, list] {
            const QString file = list->selectedFileName();
            Text1->setText(file.left(std::max<qsizetype>(0, file.size() - 4)));
        });
    connect(Command1, &QPushButton::clicked, this, &frmTBPLSave::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmTBPLSave::Command2_Click);
    number_boxes::markText({ Text1 });
}

QString frmTBPLSave::movieListFolder()
{
    return store().DataFolder + QStringLiteral("\\playlists\\movies");
}

QString frmTBPLSave::adListFolder()
{
    return store().DataFolder + QStringLiteral("\\playlists\\ads");
}

QString frmTBPLSave::listPath(const QString &folder, const QString &name)
{
    QString path = folder + QLatin1Char('\\') + name;
    // Compared in upper case, so "news.ref" and "news.REF" stay as they are while "news" becomes
    // "news.REF".
    if (path.right(3).toUpper() != QLatin1String("REF"))
        path += QLatin1String(".REF");
    return path;
}

// Handed out by reference: Command1_Click writes it and GA18 reads it. There is a single path, so
// a later save replaces the one before.
QString &frmTBPLSave::savingPath()
{
    static QString path;
    return path;
}

bool frmTBPLSave::saveList(const QString &path)
{
    auto *w = loadWorkingWindow();
    if (!w)
        return false;
    // The folder is what stands before the last backslash, so path has to be a full one as
    // listPath builds it. mkpath also succeeds when the folder is there already.
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('\\')));
    QDir().mkpath(platform::paths::toNative(folder));
    return w->files().SavePL(path, 0);
}

void frmTBPLSave::Form_Load()
{
    setUpSmallWindow(this);
    // A missing folder lists nothing; the save makes it again.
    File1->Refresh();
    File2->Refresh();
}

void frmTBPLSave::Command1_Click()
{
    const QString name = Text1->text();
    if (name.isEmpty())
        return;
    // Checked before the name is joined to the folder, since a separator in it would lead the path
    // out of the list folder.
    if (!platform::isSafeFileName(name)) {
        ShowMsg(QStringLiteral("\"") + name
            + QStringLiteral("\" cannot be used as a list name: it must not hold \\, / or "
                             "control characters, nor be only dots."));
        return;
    }
    const QString folder = Option1->isChecked() ? movieListFolder() : adListFolder();
    // Stored before the question is asked, because GA18 has no other source for the path.
    savingPath() = listPath(folder, name);
    if (QFileInfo::exists(platform::paths::toNative(savingPath())))
        AskYesNo(QStringLiteral("Overwrite!"),
            QStringLiteral("File with the name ") + name
                + QStringLiteral(" already exists.... Do you want to overwrite it?"),
            QStringLiteral("18"));
    else
        saveList(savingPath());
    close();
}

void frmTBPLSave::Command2_Click()
{
    close();
}

// Works from savingPath() alone; the boxes of a window loaded anew for the answer would not hold
// the typed name.
void frmTBPLSave::GA18()
{
    saveList(savingPath());
    // The answer may have loaded this window again only to reach this procedure.
    if (!isVisible())
        close();
}

void frmTBPLSave::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("TBSaveList"));
    QWidget::mouseDoubleClickEvent(event);
}
