/*
 * Offers the ".ref" files of the movie and ad list folders side by side and loads the chosen one
 * into the working window. A click in either list writes the full path into lblFileName, and
 * Command1_Click reads the path back from that label, so the label is the only record of the
 * choice. The folders come from frmTBPLSave, which keeps saving and opening on the same places.
 */
#include "playlist/frmTBPLOpen.h"

#include "core/helpers.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/frmTBPLSave.h"
#include "playlist/playlist_files.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

KELVANE_REGISTER_WINDOW(frmTBPLOpen);

frmTBPLOpen::frmTBPLOpen()
{
    setObjectName(QStringLiteral("frmTBPLOpen"));
    setWindowTitle(QStringLiteral("Open List"));
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File2 = new FileListBox(this);
    File2->setObjectName(QStringLiteral("File2"));
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    Command1 = new QPushButton(QStringLiteral("&Open"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Nothing is chosen yet; the first click in either list enables the button and fills
    // lblFileName in one go.
    Command1->setEnabled(false);
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Movie Lists"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Ad Lists"), this), 0, 1);
    layout->addWidget(File1, 1, 0);
    layout->addWidget(File2, 1, 1);
    auto *file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("File :"), this));
    file->addWidget(lblFileName, 1);
    layout->addLayout(file, 2, 0, 1, 2);
    layout->addWidget(Command1, 3, 0);
    layout->addWidget(Command2, 3, 1);

    // Both lists share one handler, so the last click wins whichever list it was in. Clicking
    // "news.ref" in a list whose Path ends in "\movies" gives a label ending in
    // "\movies\news.ref".
    for (FileListBox *list : { File1, File2 })
        connect(list, &FileListBox::Click, this, [this, list] {
            Command1->setEnabled(true);
            lblFileName->setText(list->Path + QLatin1Char('\\') + list->selectedFileName());
        });
    connect(Command1, &QPushButton::clicked, this, &frmTBPLOpen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmTBPLOpen::Command2_Click);
}

void frmTBPLOpen::Form_Load()
{
    setUpSmallWindow(this);
    // Path and Pattern are set before Refresh, which is what fills the list from them.
    File1->Path = frmTBPLSave::movieListFolder();
    File2->Path = frmTBPLSave::adListFolder();
    for (FileListBox *list : { File1, File2 }) {
        list->Pattern = QStringLiteral("*.ref");
        list->Refresh();
    }
}

void frmTBPLOpen::Command1_Click()
{
    const QString file = lblFileName->text();
    if (file.isEmpty())
        return;
    // When no working window can be had, nothing is loaded and this window closes all the same.
    if (auto *w = loadWorkingWindow())
        w->files().OpenREF(file, 0);
    close();
}

void frmTBPLOpen::Command2_Click()
{
    close();
}

void frmTBPLOpen::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("TBOpenList"));
    QWidget::mouseDoubleClickEvent(event);
}
