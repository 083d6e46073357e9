/*
 * Plays an FLC file from the ads folder and turns a slider position into the FLC offset. Form_Load
 * sizes the slider and fills the file list, and a click in the list plays that file. A finished
 * slider move writes the offset to the label, then to the store, and asks a started channel's
 * output to place its player again. OK copies the label's text to the settings window.
 */
#include "config/frmViewFLC.h"

#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/flc_player.h"
#include "playlist/file_list_box.h"
#include "schedule/output_link.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

KELVANE_REGISTER_WINDOW(frmViewFLC);

namespace {

QString adsFolder()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("ads"));
}

} // namespace

frmViewFLC::frmViewFLC()
{
    setWindowTitle(QStringLiteral("Quick View FLC"));
    File1 = named(new FileListBox(this), QStringLiteral("File1"));
    MasFLCPlayer1 = named(new FlcPlayer(this), QStringLiteral("MasFLCPlayer1"));
    Slider1 = named(new QSlider(Qt::Vertical, this), QStringLiteral("Slider1"));
    Slider1->setTickInterval(500);
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setPageStep(5);
    // Only a finished move counts, as the output must not follow every step of a drag.
    Slider1->setTracking(false);
    lblOffset = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("lblOffset"));
    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdCancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("E&xit"));
    File1->setGeometry(8, 8, 160, 320);
    MasFLCPlayer1->setGeometry(
        176, 8, platform::twipsToPixels(4800), platform::twipsToPixels(3600));
    Slider1->setGeometry(504, 8, 30, 320);
    lblOffset->setGeometry(540, 8, 60, 22);
    cmdOK->setGeometry(8, 336, 80, 26);
    cmdCancel->setGeometry(96, 336, 80, 26);
    resize(610, 372);
    connect(File1, &FileListBox::Click, this, &frmViewFLC::File1_Click);
    connect(Slider1, &QSlider::valueChanged, this, &frmViewFLC::Slider1_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmViewFLC::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmViewFLC::cmdCancel_Click);
}

void frmViewFLC::Form_Load()
{
    // The range follows the vertical scale: a ScaleY of 1.28 gives a maximum of 768. QSlider's own
    // maximum of 99 would cut larger values off.
    Slider1->setMaximum(int(platform::roundHalfEven(600 * store().ScaleY)));
    if (QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    MasFLCPlayer1->setVisible(true);
    File1->Pattern = QStringLiteral("*.flc");
    File1->Path = adsFolder();
    File1->Refresh();
}

void frmViewFLC::File1_Click()
{
    const QString file = File1->selectedFileName();
    // With no file selected the player keeps what it was showing.
    if (file.isEmpty())
        return;
    MasFLCPlayer1->setStretch(true);
    MasFLCPlayer1->setFileName(platform::paths::join(adsFolder(), file));
    MasFLCPlayer1->resize(platform::twipsToPixels(4800), platform::twipsToPixels(3600));
    // The operator must see the animation, so it plays as soon as it is chosen.
    MasFLCPlayer1->setPlayState(1);
}

void frmViewFLC::Slider1_Change()
{
    SettingsStore &s = store();
    // The offset runs against the slider: with an OutHeight of 576, a value of 100 gives 476. The
    // label comes first because the store's value is read back from its text.
    lblOffset->setText(QString::number(s.OutHeight - Slider1->value()));
    s.FLCOffSet = platform::textToI16(lblOffset->text());
    if (s.ChannelStarted != 1)
        return;
    // Only a running output's strip moves: the output window is found, never loaded.
    output_link::callOutput("PlaceFLCPlayer");
}

void frmViewFLC::cmdOK_Click()
{
    // Does nothing unless the settings window is found. The box is reached by name and property,
    // so this code needs no frmPref header.
    if (QWidget *pref = platform::windows::find(QStringLiteral("frmPref"))) {
        if (QObject *box = pref->findChild<QObject *>(QStringLiteral("txtFLCOffset")))
            box->setProperty("text", lblOffset->text());
    }
}

void frmViewFLC::cmdCancel_Click()
{
    // Nothing is put back here: an offset set on the slider stays in the store.
    platform::windows::unload(QStringLiteral("frmViewFLC"));
}
