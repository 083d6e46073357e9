/*
 * Lets the user choose a saved .ref list or a live stretch and passes it to REFSelected of
 * frmMovieData. Command2_Click makes that choice: with LIVE ticked it sends a length in seconds,
 * otherwise the path and name of the selected file. Deleting takes two steps, a question from
 * Command4_Click and the removal in GA12, with the file name kept in the hidden Label4 between
 * them. The folder is whatever File1->Path holds; this class only reads it.
 */
#include "schedule/frmTBPLSelect.h"

#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/small_window.h"
#include "schedule/schedule_editor.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>

KELVANE_REGISTER_WINDOW(frmTBPLSelect);
// Ties the question asked under "12" in Command4_Click to the slot GA12. Both are matched by text,
// so a renamed slot or changed number must be changed here too.
KELVANE_REGISTER_REPLIES(YesNo, { "12", "frmTBPLSelect", "GA12", ReplyPass::Nothing });

namespace {

// A number too large to hold is past every limit of the boxes.
double boxNumber(const QLineEdit *box)
{
    return platform::leadingNumberOrInfinity(box->text());
}

} // namespace

frmTBPLSelect::frmTBPLSelect()
{
    setWindowTitle(QStringLiteral("Select List"));
    File1 = named(new FileListBox(this), "File1");
    File1->Pattern = QStringLiteral("*.ref");
    Label1 = named(new QLabel(this), "Label1");
    // This text is data, not a caption: Command2_Click passes it on as the track letter.
    lblFTYPE = named(new QLabel(QStringLiteral("M"), this), "lblFTYPE");
    lblFTYPE->hide();
    Label4 = named(new QLabel(this), "Label4");
    Label4->hide();
    Picture1 = named(new QWidget(this), "Picture1");
    Check1 = named(new QCheckBox(QStringLiteral("LIVE"), Picture1), "Check1");
    text1 = named(new QLineEdit(Picture1), "text1");
    Text2 = named(new QLineEdit(Picture1), "Text2");
    Label3 = named(new QLabel(QStringLiteral("HH:MM"), Picture1), "Label3");
    auto *live = new QHBoxLayout(Picture1);
    live->addWidget(Check1);
    live->addWidget(text1);
    live->addWidget(Text2);
    live->addWidget(Label3);
    Command2 = named(new QPushButton(QStringLiteral("Select"), this), "Command2");
    Command4 = named(new QPushButton(QStringLiteral("Delete"), this), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("Refresh"), this), "Command5");
    Command1 = named(new QPushButton(QStringLiteral("Make New"), this), "Command1");
    Command3 = named(new QPushButton(QStringLiteral("E&xit"), this), "Command3");
    // Nothing is selected yet. File1_Click enables both buttons; ticking LIVE enables Select
    // alone, as there is no file to delete.
    Command2->setEnabled(false);
    Command4->setEnabled(false);

    auto *buttons = new QGridLayout;
    buttons->addWidget(Command2, 0, 0);
    buttons->addWidget(Command4, 0, 1);
    buttons->addWidget(Command5, 1, 0);
    buttons->addWidget(Command1, 1, 1);
    buttons->addWidget(Command3, 2, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(File1, 1);
    layout->addWidget(Picture1);
    layout->addLayout(buttons);

    connect(File1, &FileListBox::Click, this, &frmTBPLSelect::File1_Click);
    connect(File1, &FileListBox::DblClick, this, &frmTBPLSelect::File1_DblClick);
    connect(Check1, &QCheckBox::clicked, this, &frmTBPLSelect::Check1_Click);
    connect(text1, &QLineEdit::editingFinished, this, &frmTBPLSelect::text1_LostFocus);
    connect(Text2, &QLineEdit::editingFinished, this, &frmTBPLSelect::Text2_LostFocus);
    connect(Command2, &QPushButton::clicked, this, &frmTBPLSelect::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &frmTBPLSelect::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmTBPLSelect::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &frmTBPLSelect::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmTBPLSelect::Command3_Click);
    // The live item's length, at most 8 hours.
    number_boxes::mark(text1, QStringLiteral("Live Hours"),
        [] { return number_boxes::Range { 0, 8, true, true }; }, Command2);
    number_boxes::mark(Text2, QStringLiteral("Live Minutes"),
        [] { return number_boxes::Range { 0, 59, true, true }; }, Command2);
}

void frmTBPLSelect::Form_Load()
{
    setUpSmallWindow(this);
    // Comes after setUpSmallWindow so that the window does not end up on top of others. Changing
    // window flags makes Qt hide a visible widget, so this belongs before the window is shown.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    File1->Pattern = QStringLiteral("*.ref");
}

void frmTBPLSelect::File1_Click()
{
    Command2->setEnabled(true);
    Command4->setEnabled(true);
    // GA12 deletes the file named here, not the current selection; Command2_Click reads the
    // selection itself.
    Label4->setText(File1->selectedFileName());
}

void frmTBPLSelect::File1_DblClick()
{
    Command2->setEnabled(true);
    Command2_Click();
}

void frmTBPLSelect::Check1_Click()
{
    Command2->setEnabled(true);
}

// Clears only hours above 99. A value such as 12 stays in the box and is refused when Select is
// pressed.
void frmTBPLSelect::text1_LostFocus()
{
    if (boxNumber(text1) > 99)
        text1->setText(QStringLiteral("0"));
}

// Minutes above 59 are reset, not carried over into hours: 75 becomes 0, not 1 hour 15.
void frmTBPLSelect::Text2_LostFocus()
{
    if (boxNumber(Text2) > 59)
        Text2->setText(QStringLiteral("0"));
}

void frmTBPLSelect::Command2_Click()
{
    // Both boxes are checked before the LIVE box is looked at, so a bad live length also stops the
    // choice of a file.
    if (!number_boxes::accept({ text1, Text2 }))
        return;
    const double hours = boxNumber(text1);
    if (hours > 8) {
        ShowMsg(QStringLiteral("Duration Cannot be more than 8 hours"));
        return;
    }
    // A ticked LIVE box wins over a selected file, also on a double click in the list, and returns
    // even when the length places nothing.
    if (Check1->isChecked()) {
        // 1 hour 30 minutes gives 3600 + 1800 = 5400. Rounding yields whole seconds when a box
        // holds a fraction, and the range test below keeps the conversion to int defined.
        const double seconds = platform::roundHalfEven(hours * 3600 + boxNumber(Text2) * 60);
        // A length too large to hold places nothing, as no length does.
        if (seconds != 0 && std::abs(seconds) <= INT32_MAX)
            platform::windows::call(QStringLiteral("frmMovieData"), QStringLiteral("REFSelected"),
                { QStringLiteral("LIVE+"), QStringLiteral("LIVE+"), QStringLiteral("M"),
                    int(seconds) });
        return;
    }
    const QString file = File1->selectedFileName();
    if (file.isEmpty())
        return;
    // Raised just for the length of the call below; the live branch leaves it alone. Any new exit
    // between the two assignments would have to lower it again.
    SlotPickBusy = 1;
    // The same four values as for a live stretch: path, name, track letter and seconds. A list
    // sends 0 as its length.
    platform::windows::call(QStringLiteral("frmMovieData"), QStringLiteral("REFSelected"),
        { File1->Path + QLatin1Char('\\') + file, file, lblFTYPE->text(), 0 });
    SlotPickBusy = 0;
}

void frmTBPLSelect::Command4_Click()
{
    // Nothing is deleted here; GA12 does that once the question is answered.
    AskYesNo(QStringLiteral("Clear!"), QStringLiteral("Delete this playlist?"), QStringLiteral("12"));
}

void frmTBPLSelect::GA12()
{
    const QString path = File1->Path + QLatin1Char('\\') + Label4->text();
    // The path is put together with a backslash, so it is converted to the platform's own form
    // before QFile uses it.
    QFile file(platform::paths::toNative(path));
    // The empty name is tested first, which keeps remove() from running on the bare folder path.
    if (Label4->text().isEmpty() || !file.remove())
        ShowMsg(QStringLiteral("Cannot delete the playlist ") + path);
    // The list is read again after a failure too, so it shows what is really in the folder.
    Command5_Click();
    // Label4 still holds the old name, so Delete stays off until File1_Click stores a new one.
    Command4->setEnabled(false);
    Command2->setEnabled(false);
}

void frmTBPLSelect::Command5_Click()
{
    if (File1->Refresh() != FileListBox::ReadResult::Ok)
        ShowMsg(QStringLiteral("Folder Path '") + File1->Path + QStringLiteral("' not found"));
}

void frmTBPLSelect::Command1_Click()
{
    // Called by name in the working window, so renaming that method must be matched here. This
    // window closes after the call returns.
    platform::windows::call(QStringLiteral("frmMovieData"), QStringLiteral("Command42_Click"));
    close();
}

void frmTBPLSelect::Command3_Click()
{
    close();
}

void frmTBPLSelect::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("TBSelectList"));
    QWidget::mouseDoubleClickEvent(event);
}
