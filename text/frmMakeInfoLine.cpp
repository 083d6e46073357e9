/*
 * Asks for the name of a new message and hands it to the editor window frmEditRTFNews. Nothing is
 * written to disk here: cmdOK_Click checks the name, puts it with its extension into the editor's
 * FileNameToSaveAs, enables the editor's text box and two of its buttons, and unloads this window.
 * The editor is looked up by window name on each use, so no pointer to it is kept between clicks.
 */
#include "text/frmMakeInfoLine.h"

#include "core/dialog_look.h"
#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/named_widget.h"
#include "platform/rich_text_box.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "text/frmEditRTFNews.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

KELVANE_REGISTER_WINDOW(frmMakeInfoLine);

namespace {

frmEditRTFNews *editor()
{
    // Null when the loaded window is not a frmEditRTFNews, so both callers test the result before
    // using it.
    return qobject_cast<frmEditRTFNews *>(
        platform::windows::load(QStringLiteral("frmEditRTFNews")));
}

} // namespace

frmMakeInfoLine::frmMakeInfoLine()
{
    setObjectName(QStringLiteral("frmMakeInfoLine"));
    setWindowTitle(QStringLiteral("Make New InfoLine"));
    setWindowIcon(QApplication::windowIcon());
    resize(360, 110);
    auto *caption
        = named(new QLabel(QStringLiteral("File Name : "), this), QStringLiteral("Label1"));
    caption->setGeometry(10, 12, 80, 24);
    txtName = named(new QLineEdit(this), QStringLiteral("txtName"));
    txtName->setGeometry(90, 12, 260, 24);
    chkUnicode
        = named(new QCheckBox(QStringLiteral("Use UTF"), this), QStringLiteral("chkUnicode"));
    chkUnicode->setGeometry(10, 44, 100, 24);
    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setGeometry(190, 74, 76, 28);
    cmdCancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdCancel->setGeometry(274, 74, 76, 28);
    connect(chkUnicode, &QCheckBox::clicked, this, &frmMakeInfoLine::chkUnicode_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMakeInfoLine::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMakeInfoLine::cmdCancel_Click);
    pressedByEnter(cmdOK);
    number_boxes::markText({ txtName });
}

void frmMakeInfoLine::chkUnicode_Click()
{
    // Mirrors the choice into the editor at once, before OK is pressed.
    if (frmEditRTFNews *e = editor())
        e->chkUnicode->setChecked(chkUnicode->isChecked());
}

void frmMakeInfoLine::cmdOK_Click()
{
    const QString name = txtName->text();
    // Blanks count only for this test. The name goes on as typed, so leading or trailing blanks
    // reach the file name.
    if (platform::trimBlanks(name).isEmpty()) {
        platform::messages::systemBox(
            this, QMessageBox::Information, QString(), QStringLiteral("Enter File Name"));
        txtName->setFocus();
        return;
    }
    const bool unicode = chkUnicode->isChecked();
    const QString extension = unicode ? QStringLiteral(".UTF") : QStringLiteral(".RTF");
    // The check runs on the name with its extension, since that whole string becomes the file
    // name: "sports" is tested as "sports.RTF", or "sports.UTF" with the box checked.
    if (!platform::isSafeFileName(name + extension)) {
        ShowMsg(QStringLiteral("\"") + name
            + QStringLiteral("\" cannot be a file name. Enter a name without \\, / or control "
                             "characters."));
        txtName->setFocus();
        return;
    }
    frmEditRTFNews *e = editor();
    if (!e)
        return;
    if (!unicode) {
        // Shown as the choice; the text keeps its fonts until a font is picked.
        const QSignalBlocker quiet(e->cmbFont);
        e->cmbFont->setEditText(QStringLiteral("Arial"));
        // 16777215 is 0xFFFFFF, white, which reads the same whichever end red is counted from.
        e->RichTextBox1->setSelColor(16777215);
    }
    e->FileNameToSaveAs = name + extension;
    e->Label9->setText(name + extension);
    e->lblFontSize->setText(QStringLiteral("4"));
    e->RichTextBox1->setEnabled(true);
    e->Command13->setEnabled(true);
    e->Command1->setEnabled(true);
    // Stays last, so that no member of this window is used after it is unloaded.
    platform::windows::unload(QStringLiteral("frmMakeInfoLine"));
}

void frmMakeInfoLine::cmdCancel_Click()
{
    platform::windows::unload(QStringLiteral("frmMakeInfoLine"));
}
