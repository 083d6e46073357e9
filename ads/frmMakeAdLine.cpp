/*
 * Builds the small dialog that starts a new ad and, on OK, checks the input before it changes
 * anything. The checks run in order: a format chosen, a name typed, the name not refused. Then the
 * designer window is loaded, reset for RTF if that was chosen, given the file name, and the script
 * window is called to go on. The dialog unloads itself last.
 */
#include "ads/frmMakeAdLine.h"

#include "ads/frmMakeAds.h"
#include "ads/frmMakeScript.h"
#include "core/dialog_look.h"
#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "platform/messages.h"
#include "platform/rich_text_box.h"
#include "platform/windows.h"
#include "playlist/small_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmMakeAdLine);

namespace {

template <typename T> T *named(const char *name, T *widget)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Only shows the message, under the dialog's own title; the caller has to return by itself to stop
// the work.
void refuse(QWidget *dialog, const QString &text)
{
    platform::messages::systemBox(dialog, QMessageBox::NoIcon, dialog->windowTitle(), text);
}

} // namespace

frmMakeAdLine::frmMakeAdLine()
{
    setObjectName(QStringLiteral("frmMakeAdLine"));
    setWindowTitle(QStringLiteral("Make New Scroll"));
    auto *frame = named("Frame1", new QGroupBox(QStringLiteral("Script Format"), this));
    optRTF = named("optRTF", new QRadioButton(QStringLiteral("RTF"), frame));
    optUTF = named("optUTF", new QRadioButton(QStringLiteral("UTF"), frame));
    auto *formats = new QHBoxLayout(frame);
    formats->addWidget(optRTF);
    formats->addWidget(optUTF);
    txtName = named("txtName", new QLineEdit(this));
    Command1 = named("Command1", new QPushButton(QStringLiteral("OK"), this));
    Command2 = named("Command2", new QPushButton(QStringLiteral("Cancel"), this));

    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("File Name : "), this));
    name->addWidget(txtName, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(name);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmMakeAdLine::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMakeAdLine::Command2_Click);
    pressedByEnter(Command1);
    number_boxes::markText({ txtName });
}

// Looks the main window up without loading it, so the dialog keeps its default icon when frmMain
// is not there.
void frmMakeAdLine::Form_Load()
{
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
}

void frmMakeAdLine::Command1_Click()
{
    // Neither radio button is checked by the constructor, so a dialog can reach this point with no
    // format chosen.
    if (!optRTF->isChecked() && !optUTF->isChecked()) {
        refuse(this, QStringLiteral("Select Format UTF or RTF"));
        return;
    }
    // The name is used as typed; only the emptiness test trims it.
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        refuse(this, QStringLiteral("Enter File Name"));
        txtName->setFocus();
        return;
    }
    const bool rtf = optRTF->isChecked();
    // For the name Sale, RTF gives Sale.MT and UTF gives plain Sale.
    const QString fileName = rtf ? name + QStringLiteral(".MT") : name;
    // Before the designer is touched: a refused name leaves it as it was.
    if (const QString refusal = newAdNameRefusal(fileName, name); !refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    auto *designer
        = qobject_cast<frmMakeAds *>(platform::windows::load(QStringLiteral("frmMakeAds")));
    if (!designer)
        return;
    if (rtf) {
        designer->chkUnicode->setChecked(false);
        designer->cmbFont->setCurrentText(QStringLiteral("Arial"));
        // The editing box and the preview box get the same colours, so both show the text alike: 0
        // is black and 16777215, or 0xFFFFFF, is white.
        for (platform::RichTextBox *box : { designer->RichTextBox1, designer->RichTextBox2 }) {
            box->setBackColor(0);
            box->setSelColor(16777215);
        }
        designer->RichTextBox2->move(designer->RichTextBox2->x(), 0);
        designer->RichTextBox1->setVisible(true);
    }
    // The name goes to two places: the store, which FileNameToSaveAs reads, and the label, which
    // CurrentAdName reads. Set both together or the two answers differ.
    designer->setFileNameToSaveAs(fileName);
    designer->lblAdname->setText(fileName);
    // The size shown is the font-size slider's, which the ad's file keeps.
    designer->lblFontSize->setText(QString::number(designer->Slider1->value()));
    designer->RichTextBox1->setEnabled(true);
    designer->Command13->setEnabled(true);
    designer->Command1->setEnabled(true);
    // Window and method are found by their text, so renaming either one compiles but breaks this
    // call. The first argument carries .MT for both formats.
    platform::windows::call(QStringLiteral("frmMakeScript"), QStringLiteral("GoaheadNF"),
        { name + QStringLiteral(".MT"), name });
    designer->show();
    // Comes last, so that no member is used after the dialog has been unloaded.
    platform::windows::unload(objectName());
}

void frmMakeAdLine::Command2_Click()
{
    platform::windows::unload(objectName());
}
