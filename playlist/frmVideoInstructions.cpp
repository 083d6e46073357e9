/*
 * Edits the instruction file of one video: which logos to show, their files, whether scrolls run
 * and whether the instructions apply each time. The state lives in labels: lblIniFilename names
 * the file and lblInstrCode holds a code of six digits, one for each check box. SetCheckValues
 * reads the file into the labels and boxes, so lblIniFilename has to be filled before it runs;
 * clicks rebuild the code, and OK writes the labels back. OK and Reset also set or clear the mark
 * in the working window's current row.
 */
#include "playlist/frmVideoInstructions.h"

#include "core/helpers.h"
#include "core/store.h"
#include "core/video_instruction_file.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmVideoInstructions);

frmVideoInstructions::frmVideoInstructions()
{
    setObjectName(QStringLiteral("frmVideoInstructions"));
    setWindowTitle(QStringLiteral("Video Instruction"));
    lblIniFilename = named(new QLabel(this), QStringLiteral("lblIniFilename"));
    lblInstrCode = named(new QLabel(this), QStringLiteral("lblInstrCode"));
    auto *logos = new QGroupBox(QStringLiteral("Logos"), this);
    auto *grid = new QGridLayout(logos);
    grid->addWidget(new QLabel(QStringLiteral("File (Keep Blank for default file)"), logos), 0, 1);
    // Indexes run from 0 but captions from 1: index 2 is "Show Logo3" with the object name
    // "chkLogo(2)". It sits in grid row 3, as row 0 holds the heading.
    for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(i);
        chkLogo[k] = new QCheckBox(QStringLiteral("Show Logo%1").arg(i + 1), logos);
        chkLogo[k]->setObjectName(QStringLiteral("chkLogo(%1)").arg(i));
        lblLogoFile[k] = new QLabel(logos);
        lblLogoFile[k]->setObjectName(QStringLiteral("lblLogoFile(%1)").arg(i));
        cmdSelFile[k] = new QPushButton(QStringLiteral(".."), logos);
        cmdSelFile[k]->setObjectName(QStringLiteral("cmdSelFile(%1)").arg(i));
        grid->addWidget(chkLogo[k], i + 1, 0);
        grid->addWidget(lblLogoFile[k], i + 1, 1);
        grid->addWidget(cmdSelFile[k], i + 1, 2);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(cmdSelFile[k], &QPushButton::clicked, this, [this, i] { cmdSelFile_Click(i); });
    }
    chkScrolls = named(new QCheckBox(QStringLiteral("Run Scrolls"), this), QStringLiteral("chkScrolls"));
    chkEveryTime = named(new QCheckBox(QStringLiteral("Apply these instructions"), this),
        QStringLiteral("chkEveryTime"));
    lblScrollFile = named(new QLabel(this), QStringLiteral("lblScrollFile"));
    cmdSelScrollFile = named(new QPushButton(QStringLiteral(".."), this), QStringLiteral("cmdSelScrollFile"));
    // The scroll file is not offered for editing, yet its label still carries the name from
    // LoadInstructionFile to SaveInstructionFile, so saving does not lose it.
    lblScrollFile->hide();
    cmdSelScrollFile->hide();
    Command1 = named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("Command1"));
    Command2 = named(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("Command2"));
    Command3 = named(new QPushButton(QStringLiteral("&Reset"), this), QStringLiteral("Command3"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblIniFilename);
    layout->addWidget(logos);
    layout->addWidget(chkScrolls);
    auto *every = new QHBoxLayout;
    every->addWidget(chkEveryTime);
    every->addWidget(new QLabel(QStringLiteral("Everytime"), this));
    every->addWidget(new QLabel(QStringLiteral("this video is played"), this));
    layout->addLayout(every);
    layout->addWidget(lblInstrCode);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { Command1, Command2, Command3 })
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Connected to clicked, which Qt sends for the user's clicks but not for setChecked, so
    // filling the boxes from a file does not rebuild the code.
    for (QCheckBox *box : { chkLogo[0], chkLogo[1], chkLogo[2], chkLogo[3], chkScrolls, chkEveryTime })
        connect(box, &QCheckBox::clicked, this, &frmVideoInstructions::BuildInstructionCode);
    connect(Command1, &QPushButton::clicked, this, &frmVideoInstructions::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmVideoInstructions::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmVideoInstructions::Command3_Click);
}

void frmVideoInstructions::Form_Load()
{
    setUpSmallWindow(this);
    lblScrollFile->hide();
    cmdSelScrollFile->hide();
}

void frmVideoInstructions::SetCheckValues()
{
    // Holds BuildInstructionCode back while the boxes are being filled; a code built halfway would
    // mix the new file's digits with the old boxes.
    loaded = false;
    for (QLabel *label : lblLogoFile)
        label->clear();
    lblScrollFile->clear();
    // A dialog opened again for another row must not carry the last file's code over.
    lblInstrCode->clear();
    LoadInstructionFile();
    const QString code = lblInstrCode->text();
    // Digits count from 1, so box i reads digit i + 1. The code "100101" ticks Logo1, Logo4 and
    // the every-time box, and leaves Logo2, Logo3 and the scrolls off.
    for (int i = 0; i < 4; ++i)
        chkLogo[size_t(i)]->setChecked(VideoInstructions::digit(code, i + 1) != 0);
    chkScrolls->setChecked(VideoInstructions::digit(code, 5) != 0);
    chkEveryTime->setChecked(VideoInstructions::digit(code, 6) != 0);
    loaded = true;
}

// Copies only the values that are not empty, so a label keeps its old text when the file has
// nothing for it. That is why SetCheckValues clears the labels first.
void frmVideoInstructions::LoadInstructionFile()
{
    const VideoInstructions file = VideoInstructions::read(lblIniFilename->text());
    if (!file.IC.isEmpty())
        lblInstrCode->setText(file.IC);
    for (int i = 0; i < 4; ++i)
        if (!file.LOGO[size_t(i)].isEmpty())
            lblLogoFile[size_t(i)]->setText(file.LOGO[size_t(i)]);
    if (!file.SCROLL.isEmpty())
        lblScrollFile->setText(file.SCROLL);
}

void frmVideoInstructions::BuildInstructionCode()
{
    if (!loaded)
        return;
    QString code;
    // The order of this list is the digit order SetCheckValues reads: four logos, scrolls, every
    // time. With only Logo2 and the scrolls ticked the code is "010010". Moving a box here would
    // change the meaning of files already written.
    for (QCheckBox *box : { chkLogo[0], chkLogo[1], chkLogo[2], chkLogo[3], chkScrolls, chkEveryTime })
        code += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    lblInstrCode->setText(code);
}

void frmVideoInstructions::SaveInstructionFile()
{
    VideoInstructions file;
    // Taken from the label, not from the boxes, so a window in which no box was clicked writes
    // back the code it loaded.
    file.IC = lblInstrCode->text();
    for (int i = 0; i < 4; ++i)
        file.LOGO[size_t(i)] = lblLogoFile[size_t(i)]->text();
    file.SCROLL = lblScrollFile->text();
    file.write(lblIniFilename->text());
}

void frmVideoInstructions::markWorkingRow(const QString &mark)
{
    auto *w = workingWindow();
    // HOTRECORD may no longer fit the grid. Row 0 and rows past the end are refused: with 5 rows,
    // only 1 to 4 can be marked.
    if (!w || w->HOTRECORD < 1 || w->HOTRECORD >= w->FlexG->rowCount())
        return;
    grid_cells::setText(w->FlexG, w->HOTRECORD, PlaylistColumn::Inst, mark);
}

void frmVideoInstructions::Command1_Click()
{
    SaveInstructionFile();
    markWorkingRow(QStringLiteral("Y"));
    close();
}

void frmVideoInstructions::Command2_Click()
{
    close();
}

void frmVideoInstructions::Command3_Click()
{
    // remove() just returns false when there is no such file, so Reset also works for a video
    // without instructions.
    QFile::remove(platform::paths::toNative(lblIniFilename->text()));
    loaded = false;
    for (QLabel *label : lblLogoFile)
        label->clear();
    lblScrollFile->clear();
    for (QCheckBox *box : { chkLogo[0], chkLogo[1], chkLogo[2], chkLogo[3], chkScrolls, chkEveryTime })
        box->setChecked(false);
    // Cleared along with the boxes, because a later OK saves this label and would otherwise bring
    // the deleted code back. The window stays open after a reset.
    lblInstrCode->clear();
    loaded = true;
    markWorkingRow(QString());
}

void frmVideoInstructions::cmdSelFile_Click(int index)
{
    // The cast to size_t below would turn a negative index into a huge one, so the range is
    // checked first.
    if (index < 0 || index > 3)
        return;
    SettingsStore &s = store();
    // Mode and target are stored before the picker is loaded, so that its loading code can already
    // rely on them. The target is the label of the row whose button was clicked.
    s.LogoPickerMode = QStringLiteral("VINSTR");
    s.LogoPickerTarget = lblLogoFile[size_t(index)];
    if (QWidget *picker = platform::windows::load(QStringLiteral("frmSelectLogo")))
        picker->show();
}

void frmVideoInstructions::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("instructions"));
    QWidget::mouseDoubleClickEvent(event);
}
