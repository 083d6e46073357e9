/*
 * Edits the capture card, size, audio and link settings of one of four inputs, tries the card in a
 * preview player and saves the values to the store and the INI file. Form_Load puts the input
 * number into a label; input() reads it back from there and stored() turns it into pointers to
 * that input's settings, which loading and saving share. A video link is resolved by a separate
 * process that writes to a file, and saving takes that file only if the run belongs to the address
 * still in the box. The preview is closed once, whichever way the window goes.
 */
#include "config/frmTV.h"

#include "core/capture_device_use.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/codepage.h"
#include "platform/launcher.h"
#include "platform/messages.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <cstdint>
#include <optional>

KELVANE_REGISTER_WINDOW(frmTV);

namespace {

const QString kGeneral = QStringLiteral("General");

QString resolverFolder()
{
    return platform::paths::appPath();
}

// The resolver process writes this file and resolvedLink() reads it. It is deleted before each
// run, so an earlier answer cannot pass for a new one.
QString resolverOutput()
{
    return platform::paths::join(resolverFolder(), QStringLiteral("yl.txt"));
}

// A capture size the player and the 16-bit settings can both take.
bool isCaptureSize(const QString &text)
{
    // The pattern keeps out signs and spaces, which toInt() would accept, and five digits cannot
    // overflow an int. "00720" passes and counts as 720; "40000" matches the pattern but fails the
    // range below.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return false;
    const int value = text.toInt();
    return value >= 1 && value <= 32767;
}

// The working window's button of an input; none while that window is not loaded.
QPushButton *inputButton(int input)
{
    // The result is also null when the window has no button of that name, so the caller has to
    // test the pointer.
    QWidget *working = platform::windows::find(QStringLiteral("frmMovieData"));
    QPushButton *button = nullptr;
    if (working) {
        switch (input) {
        case 1:
            button = working->findChild<QPushButton *>(QStringLiteral("cmdInputSet1"));
            break;
        case 2:
            button = working->findChild<QPushButton *>(QStringLiteral("cmdInputSet2"));
            break;
        case 3:
            button = working->findChild<QPushButton *>(QStringLiteral("cmdInputSet3"));
            break;
        default:
            button = working->findChild<QPushButton *>(QStringLiteral("cmdInputSet4"));
            break;
        }
    }
    return button;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The settings values of the input being edited.
struct frmTV::Stored {
    // These point straight into the store and own nothing: writing through them changes the
    // settings at once, even when the struct itself is const.
    QString *name;
    QString *address;
    uint8_t *useIP;
    int16_t *height;
    int16_t *width;
    int16_t *interlace;
    int16_t *card;
    int16_t *videoInput;
    // A row of the audio list, or 100 for a card that brings its own audio.
    int16_t *audio;
    QString *resolved;
};

frmTV::frmTV()
{
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    auto *capture = new QWidget;
    auto *links = new QWidget;
    SSTab1->addTab(capture, QStringLiteral("Capture Card"));
    SSTab1->addTab(links, QStringLiteral("Links"));

    Frame1 = named(new QGroupBox(capture), QStringLiteral("Frame1"));
    (new QVBoxLayout(capture))->addWidget(Frame1);
    auto *grid = new QGridLayout(Frame1);
    lblInputNumber = named(new QLabel(Frame1), QStringLiteral("lblInputNumber"));
    txtFrName = named(new QLineEdit(Frame1), QStringLiteral("txtFrName"));
    cboCard = named(new QComboBox(Frame1), QStringLiteral("cboCard"));
    cboInputNo = named(new QComboBox(Frame1), QStringLiteral("cboInputNo"));
    cmbAudio = named(new QComboBox(Frame1), QStringLiteral("cmbAudio"));
    txtWidth = named(new QLineEdit(QStringLiteral("720"), Frame1), QStringLiteral("txtWidth"));
    txtHeight = named(new QLineEdit(QStringLiteral("576"), Frame1), QStringLiteral("txtHeight"));
    chkInterlace
        = named(new QCheckBox(QStringLiteral("Interlace"), Frame1), QStringLiteral("chkInterlace"));
    cmdStart = namedButton(Frame1, QStringLiteral("cmdStart"), QStringLiteral("Start"));
    Pexor1 = named(new Pexor(Frame1), QStringLiteral("Pexor1"));
    Pexor1->setMinimumSize(320, 240);
    Picture1 = named(new QLabel(Frame1), QStringLiteral("Picture1"));
    Picture1->setMinimumSize(320, 240);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setText(QStringLiteral("IN USE"));
    Picture1->setStyleSheet(QStringLiteral("background: black; color: white;"));
    Picture1->hide();
    const std::pair<const char *, QWidget *> rows[] = {
        { "Input Number: ", lblInputNumber },
        { "Input Name :", txtFrName },
        { "Video Card :", cboCard },
        { "Video Input :", cboInputNo },
        { "Audio Input :", cmbAudio },
        { "Width :", txtWidth },
        { "Height :", txtHeight },
    };
    int row = 0;
    for (const auto &[caption, control] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), Frame1), row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->addWidget(chkInterlace, row, 0);
    grid->addWidget(cmdStart, row++, 1);
    grid->addWidget(Pexor1, 0, 2, row, 1);
    grid->addWidget(Picture1, 0, 3, row, 1);

    Frame2 = named(new QGroupBox(links), QStringLiteral("Frame2"));
    (new QVBoxLayout(links))->addWidget(Frame2);
    auto *linkGrid = new QGridLayout(Frame2);
    OptionLinkType[0] = named(new QRadioButton(QStringLiteral("Youtube Link"), Frame2),
        QStringLiteral("OptionLinkType(0)"));
    OptionLinkType[1] = named(
        new QRadioButton(QStringLiteral("RTSP Link"), Frame2), QStringLiteral("OptionLinkType(1)"));
    OptionLinkType[0]->setChecked(true);
    chkUseIP = named(
        new QCheckBox(QStringLiteral("Use Streams for Live"), Frame2), QStringLiteral("chkUseIP"));
    Label8 = named(new QLabel(QStringLiteral("URL:"), Frame2), QStringLiteral("Label8"));
    txtIPAddress = named(new QLineEdit(Frame2), QStringLiteral("txtIPAddress"));
    cmdGetYTLink = namedButton(Frame2, QStringLiteral("cmdGetYTLink"), QStringLiteral("Update"));
    linkGrid->addWidget(OptionLinkType[0], 0, 0);
    linkGrid->addWidget(OptionLinkType[1], 0, 1);
    linkGrid->addWidget(chkUseIP, 1, 0, 1, 2);
    linkGrid->addWidget(Label8, 2, 0);
    linkGrid->addWidget(txtIPAddress, 2, 1);
    linkGrid->addWidget(cmdGetYTLink, 3, 1);

    Command23 = namedButton(this, QStringLiteral("Command23"), QStringLiteral("&OK"));
    Command23->setDefault(true);
    Command22 = namedButton(this, QStringLiteral("Command22"), QStringLiteral("E&xit"));
    // Hidden lists that hold the device names as the player reported them. The card box may show
    // "IN USE" in place of a name, so saving looks the real name up in List1.
    List1 = named(new QListWidget(this), QStringLiteral("List1"));
    ListA = named(new QListWidget(this), QStringLiteral("ListA"));
    List1->hide();
    ListA->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command23);
    buttons->addWidget(Command22);
    layout->addLayout(buttons);

    // activated comes only from a choice by the operator, not from setCurrentIndex(). The
    // selection made in Form_Load therefore leaves the keep flags alone, and a flag falls only
    // when the operator picks an entry.
    connect(cboCard, &QComboBox::activated, this, [this] {
        m_keepCard = false;
        cboCard_Click();
    });
    connect(cboInputNo, &QComboBox::activated, this, [this] { m_keepInput = false; });
    connect(cmbAudio, &QComboBox::activated, this, [this] { m_keepAudio = false; });
    connect(cmdStart, &QPushButton::clicked, this, &frmTV::cmdStart_Click);
    for (int i = 0; i < 2; ++i)
        connect(OptionLinkType[size_t(i)], &QRadioButton::clicked, this,
            [this, i] { OptionLinkType_Click(i); });
    connect(cmdGetYTLink, &QPushButton::clicked, this, &frmTV::cmdGetYTLink_Click);
    connect(Command23, &QPushButton::clicked, this, &frmTV::Command23_Click);
    connect(Command22, &QPushButton::clicked, this, &frmTV::Command22_Click);
    // Capture sizes the cards deliver; the name and the address are text.
    const auto side = [] { return number_boxes::Range { 16, 4096 }; };
    number_boxes::mark(txtWidth, QStringLiteral("Width"), side, Command23);
    number_boxes::mark(txtHeight, QStringLiteral("Height"), side, Command23);
    number_boxes::markText({ txtFrName, txtIPAddress });
}

// The child processes are destroyed by the base class, after the frmTV part is gone. A finished
// signal sent at that point would run a lambda that uses members of this class, so the connections
// are cut first, while everything still exists.
frmTV::~frmTV()
{
    // A resolver still running is ended with the window; its end must not reach it any more.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
        process->disconnect(this);
    releasePreview();
}

int frmTV::input() const
{
    // A label without a readable number gives 0 and so counts as input 1; the callers can rely on
    // 1 to 4.
    return std::clamp(lblInputNumber->text().toInt(), 1, 4);
}

frmTV::Stored frmTV::stored() const
{
    // The first input's settings mostly carry no number in their names, such as InWidth beside
    // InWidth2. As input() is limited to 1 to 4, the default branch stands for input 1 alone.
    SettingsStore &s = store();
    switch (input()) {
    case 2:
        return { &s.FriendlyName2, &s.IPAddress2, &s.UseIPLive2, &s.InHeight2, &s.InWidth2,
            &s.InInterlace2, &s.InCardNo2, &s.InputNo2, &s.AudioCardNo2, &s.YTAddress2 };
    case 3:
        return { &s.FriendlyName3, &s.IPAddress3, &s.UseIPLive3, &s.InHeight3, &s.InWidth3,
            &s.InInterlace3, &s.InCardNo3, &s.InputNo3, &s.AudioCardNo3, &s.YTAddress3 };
    case 4:
        return { &s.FriendlyName4, &s.IPAddress4, &s.UseIPLive4, &s.InHeight4, &s.InWidth4,
            &s.InInterlace4, &s.InCardNo4, &s.InputNo4, &s.AudioCardNo4, &s.YTAddress4 };
    default:
        return { &s.FriendlyName1, &s.IPAddress1, &s.UseIPLive, &s.InHeight, &s.InWidth,
            &s.InInterlace, &s.InCardNo, &s.InputNo, &s.AudioCardNo, &s.YTAddress1 };
    }
}

void frmTV::Form_Load()
{
    SettingsStore &s = store();
    // Disabling the tab only blocks the operator: its controls are still filled below and still
    // written by Command23_Click.
    SSTab1->setTabEnabled(1, s.QuillorProEdition == 1);
    Pexor1->setDeinterlaceInput(1);
    Pexor1->setVideoOutput(0);
    Pexor1->setAudioOutput(0);
    Pexor1->setInterlace(false);
    Pexor1->setFramesPerSecond(25);
    chkUseIP->setVisible(true);
    Label8->setVisible(true);
    txtIPAddress->setVisible(true);
    // The working window names the input before it loads this window.
    const int number = platform::windows::value(
        platform::windows::find(QStringLiteral("frmMovieData")), QStringLiteral("LiveInputNumber"))
                           .toInt();
    // stored() finds its input through this label, so the label has to be set before the first
    // call below. A number outside the range is pulled in, so 0 becomes 1 and 7 becomes 4.
    lblInputNumber->setText(QString::number(std::clamp(number, 1, 4)));
    setWindowTitle(s.SoftwareName + QStringLiteral(" - Live Settings"));

    const Stored v = stored();
    txtFrName->setText(*v.name);
    if (QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    txtIPAddress->setText(*v.address);
    chkUseIP->setChecked(*v.useIP == 1);
    txtHeight->setText(QString::number(*v.height));
    txtWidth->setText(QString::number(*v.width));
    chkInterlace->setChecked(*v.interlace == 1);

    // GetDevices(0) gives the video devices and GetDevices(1) the audio devices, each as one text;
    // a text starting with "Error" means failure. Without video devices the load stops here, and
    // endLoad() is called on this path too, or the loading window would stay open. Missing audio
    // devices only bring a message.
    const QString video = Pexor1->GetDevices(0);
    if (video.left(5) == QLatin1String("Error")) {
        ShowMsg(QStringLiteral("Video Input Device Not Found"));
        endLoad();
        return;
    }
    // Each name ends with ";"; what follows the last one is no name.
    const auto split = [](const QString &text, QListWidget *list) {
        // An empty name still gets its row, so rows keep matching device positions: "A;;B;rest"
        // gives "A", an empty row and "B", and "rest" is dropped.
        QString name;
        for (const QChar c : text) {
            if (c == QLatin1Char(';')) {
                list->addItem(name);
                name.clear();
            } else {
                name += c;
            }
        }
    };
    split(video, List1);
    const QString audio = Pexor1->GetDevices(1);
    if (audio.left(5) == QLatin1String("Error"))
        ShowMsg(QStringLiteral("Audio Input Device Not Found"));
    else
        split(audio, ListA);
    // This has to follow both splits and precede the selections below, which compare the stored
    // positions with the number of entries in each box.
    fillCombos();
    cboInputNo->addItems(
        { QStringLiteral("Tuner"), QStringLiteral("Composite"), QStringLiteral("S-Video") });

    // Copies of the stored positions, which saving writes back for a box whose keep flag is still
    // set.
    m_storedCard = *v.card;
    m_storedInput = *v.videoInput;
    m_storedAudio = *v.audio;
    // A stored position the current list lacks selects nothing, and OK keeps it.
    const auto select = [](QComboBox *box, int position, bool &keep) {
        // With two cards in the list and a stored position of 3, keep becomes true, nothing is
        // selected and saving writes 3 again. A stored -1 is a plain "no selection" and needs no
        // keeping.
        keep = position >= box->count() || position < -1;
        box->setCurrentIndex(keep ? -1 : position);
    };
    select(cboCard, m_storedCard, m_keepCard);
    select(cboInputNo, m_storedInput, m_keepInput);
    // 100 is a mark and not a row, so the first audio entry is shown for it.
    select(cmbAudio, m_storedAudio == 100 ? 0 : m_storedAudio, m_keepAudio);
    endLoad();
}

void frmTV::endLoad()
{
    platform::windows::unload(QStringLiteral("frmLoading"));
}

// Fills the card and audio boxes from the hidden lists. Row i of a box is row i of its list, and
// these row numbers are what is stored and what OpenLive() receives, so no entry may be skipped or
// sorted.
void frmTV::fillCombos()
{
    cboCard->clear();
    for (int i = 0; i < List1->count(); ++i) {
        // The in-use table covers the first ten devices; later ones are listed by name.
        const bool inUse = i < int(CaptureDeviceInUse.size()) && CaptureDeviceInUse[size_t(i)] == 1;
        // A busy card keeps its row and only its text is replaced; leaving it out would shift the
        // positions of the cards after it.
        cboCard->addItem(inUse ? QStringLiteral("IN USE") : List1->item(i)->text());
    }
    // Without a video device the whole group is disabled and the audio box stays empty, so a
    // stored audio position of 0 or more is kept by the selection in Form_Load.
    if (cboCard->count() == 0) {
        ShowMsg(QStringLiteral("No Video Device or Video Device not free"));
        Frame1->setEnabled(false);
        return;
    }
    cmbAudio->clear();
    for (int i = 0; i < ListA->count(); ++i)
        cmbAudio->addItem(ListA->item(i)->text());
}

void frmTV::cboCard_Click()
{
    // "IN USE" is the text fillCombos() puts in place of a busy card's name; both places must
    // spell it the same way.
    if (cboCard->currentText() == QLatin1String("IN USE")) {
        Picture1->show();
        Pexor1->hide();
        cmdStart->setEnabled(false);
    } else if (ListA->count() > 0) {
        Picture1->hide();
        Pexor1->show();
    }
}

void frmTV::cmdStart_Click()
{
    // A size out of the boxes' range gets OK's refusal.
    double width = 0;
    double height = 0;
    // holdsNumber() also delivers the value through its pointer. The tests stop at the first
    // failure, so OpenLive() is reached only when both sizes have been read.
    if (!number_boxes::accept({ txtWidth, txtHeight })
        || !number_boxes::holdsNumber(txtWidth, &width)
        || !number_boxes::holdsNumber(txtHeight, &height))
        return;
    // Everything handed to the player comes from the controls and not from the store, so settings
    // can be tried before they are saved. A box without a selection passes -1.
    Pexor1->setDeinterlaceInput(chkInterlace->isChecked() ? 1 : 0);
    Pexor1->OpenLive(cboCard->currentIndex(), cboInputNo->currentIndex(), int(width), int(height),
        cmbAudio->currentIndex(), 0);
    Pexor1->Start();
}

// Runs on the operator's click only; the setChecked() in the constructor does not trigger it, so
// the label reads "URL:" until then. An RTSP address is stored as typed and never resolved, which
// is why the Update button is hidden for it.
void frmTV::OptionLinkType_Click(int index)
{
    if (index == 0) {
        Label8->setText(QStringLiteral("Youtube Link"));
        cmdGetYTLink->show();
    } else {
        Label8->setText(QStringLiteral("RTSP Link"));
        cmdGetYTLink->hide();
    }
}

void frmTV::cmdGetYTLink_Click()
{
    const QString output = platform::paths::toNative(resolverOutput());
    // The old answer goes before anything can fail, so a missing program does not leave it behind.
    QFile::remove(output);
    const QString program = platform::paths::toNative(
        platform::paths::join(resolverFolder(), QStringLiteral("ssink")));
    const QFileInfo info(program);
    // The address is remembered so that resolvedLink() can tell whether the box has changed since.
    // Clearing the done flag before the checks below makes every early exit count as "no result".
    m_resolverLink = txtIPAddress->text().trimmed();
    m_resolverDone = false;
    if (!info.isFile() || !info.isExecutable()) {
        ShowMsg(QStringLiteral("The link resolver ") + program + QStringLiteral(" is missing"));
        return;
    }
    // An earlier run is not stopped, only no longer listened to, so its end cannot mark the new
    // run as done. It stays a child of the window and goes with it.
    if (m_resolver)
        m_resolver->disconnect(this);
    auto *process = new QProcess(this);
    m_resolver = process;
    // The modifier runs in the child process before the resolver program is executed, so it does
    // not touch this process.
    process->setChildProcessModifier(&platform::launcher::unblockSignalsInChild);
    process->setProgram(program);
    // The link is one argument: nothing in it can start another command.
    process->setArguments({ QStringLiteral("-g"), m_resolverLink });
    process->setWorkingDirectory(platform::paths::toNative(resolverFolder()));
    // The answer goes straight to the file, so no output has to be read here; the redirection must
    // be set before start().
    process->setStandardOutputFile(output);
    // NormalExit says only that the process did not crash. The exit code is not looked at; whether
    // the answer is usable is decided later from the file's content.
    connect(process, &QProcess::finished, this, [this, process](int, QProcess::ExitStatus status) {
        if (process == m_resolver)
            m_resolverDone = status == QProcess::NormalExit;
        process->deleteLater();
    });
    // A process that could not be started never sends finished, so its object has to be released
    // here. After a crash finished does follow, and the handler above releases it.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ShowMsg(QStringLiteral("The link resolver ") + process->program()
                + QStringLiteral(" could not be started"));
            process->deleteLater();
        }
    });
    // start() returns at once. The result shows up only in the done flag and the file, which are
    // looked at when the settings are saved.
    process->start();
}

// A file that cannot be opened gives an empty text after the message; resolvedLink() then finds no
// line in it and refuses.
QString frmTV::FileToString(const QString &path)
{
    QFile file(platform::paths::toNative(path));
    if (!file.open(QIODevice::ReadOnly)) {
        platform::messages::systemBox(this, QMessageBox::Critical, store().SoftwareName,
            QStringLiteral("Error in Youtube Link\nClick Update and try again"));
        return QString();
    }
    return platform::fromCodePage(file.readAll());
}

// Gives the resolved address, or an empty text after a message. Command23_Click stores either, so
// a refusal clears the address resolved before.
QString frmTV::resolvedLink()
{
    const auto refuse = [this] {
        platform::messages::systemBox(this, QMessageBox::Critical, store().SoftwareName,
            QStringLiteral("Error in Youtube Link\nClick Update and try again"));
        return QString();
    };
    // Only a finished run for the address in the box counts.
    if (!m_resolverDone || m_resolverLink != txtIPAddress->text().trimmed())
        return refuse();
    QString text = FileToString(resolverOutput());
    // "\r\n" stands first in the pattern, so such a line end is one break and not two. An address
    // followed by a newline splits into two parts; the loop drops the empty one and one line
    // remains.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    static const QRegularExpression url(
        QStringLiteral("^(https?|rtsp)://\\S+$"), QRegularExpression::CaseInsensitiveOption);
    // Exactly one address is accepted: an answer of two lines, an empty file or an error text in
    // place of an address is refused.
    if (lines.size() != 1 || !url.match(lines.first().trimmed()).hasMatch())
        return refuse();
    return TrimNullsCrLf(text);
}

void frmTV::Command23_Click()
{
    platform::windows::unload(QStringLiteral("frmLoading"));
    // The sizes are stored as typed: digits only.
    if (!number_boxes::accept({ txtWidth, txtHeight }))
        return;
    // Both sizes are settled before the first write, so a refused size leaves the store and the
    // INI file as they were. "720.5" stops here at the latest, by the digits pattern, and "0" by
    // the lower limit of 1.
    for (QLineEdit *box : { txtWidth, txtHeight }) {
        if (!isCaptureSize(box->text())) {
            ShowMsg(number_boxes::wording(box));
            box->setFocus();
            return;
        }
    }
    SettingsStore &s = store();
    const int n = input();
    // For input 1 the keys have no number, for input 3 "InWidth" becomes "InWidth3". FriendlyName,
    // IPAddress1 and YTAddress1 are the exceptions, with a number for input 1 too.
    const QString suffix = n == 1 ? QString() : QString::number(n);
    const Stored v = stored();
    // A failed write is only reported: saving goes on with the next key, and the store takes the
    // new value regardless.
    const auto write = [&](const QString &key, const QString &value) {
        if (!platform::profile::writeString(s.IniPath, kGeneral, key, value))
            ShowMsg(
                QStringLiteral("Error when saving ") + key + QStringLiteral(" to ") + s.IniPath);
    };
    // A box whose flag is still set shows no selection because its stored position is not in the
    // list; currentIndex() would replace that position with -1.
    const auto position = [](QComboBox *box, bool keep, int16_t storedValue) {
        return keep ? storedValue : int16_t(box->currentIndex());
    };

    *v.card = position(cboCard, m_keepCard, m_storedCard);
    write(QStringLiteral("InCardNo") + suffix, QString::number(*v.card));
    *v.videoInput = position(cboInputNo, m_keepInput, m_storedInput);
    write(QStringLiteral("InputNo") + suffix, QString::number(*v.videoInput));
    write(QStringLiteral("InHeight") + suffix, txtHeight->text());
    *v.height = platform::textToI16(txtHeight->text());
    write(QStringLiteral("InWidth") + suffix, txtWidth->text());
    *v.width = platform::textToI16(txtWidth->text());
    write(QStringLiteral("InInterlace") + suffix, flag(chkInterlace->isChecked()));
    *v.interlace = chkInterlace->isChecked() ? 1 : 0;
    write(QStringLiteral("FriendlyName") + QString::number(n), txtFrName->text());
    *v.name = txtFrName->text();
    // The working window's button shows the new name at once, without a reload.
    if (QPushButton *button = inputButton(n))
        button->setText(txtFrName->text());
    const bool rtspEdition = s.VistrelEdition == 1 || s.LumivoPlusEdition == 1
        || s.KeldraEdition == 1 || s.QuillorProEdition == 1 || s.QuillorEdition == 1;
    // Any text starting with "rts", in any case, is caught, but for input 1 only. The card, size
    // and name are already stored at this point; the return keeps the window open so that the URL
    // can be changed.
    if (n == 1 && !rtspEdition && txtIPAddress->text().left(3).toUpper() == QLatin1String("RTS")) {
        ShowMsg(QStringLiteral("Invalid URL.."));
        return;
    }
    // Only a video-site link that the input streams has a resolved address; an address alone
    // never moves the input off its card.
    const bool resolves = !txtIPAddress->text().isEmpty() && OptionLinkType[0]->isChecked()
        && chkUseIP->isChecked();
    if (n == 1) {
        write(QStringLiteral("IPAddress1"), txtIPAddress->text());
        *v.address = txtIPAddress->text();
        // The resolving comes before the write of YTAddress1, so the file gets the new result.
        // When nothing is to be resolved, the stored address is written again unchanged.
        if (resolves)
            *v.resolved = resolvedLink();
        write(QStringLiteral("YTAddress1"), *v.resolved);
        write(QStringLiteral("UseIPLive"), flag(chkUseIP->isChecked()));
        *v.useIP = chkUseIP->isChecked() ? 1 : 0;
    } else {
        write(QStringLiteral("IPAddress") + suffix, txtIPAddress->text());
        *v.address = txtIPAddress->text();
        write(QStringLiteral("UseIPLive") + suffix, flag(chkUseIP->isChecked()));
        *v.useIP = chkUseIP->isChecked() ? 1 : 0;
        if (resolves)
            *v.resolved = resolvedLink();
    }
    // The name is taken from List1 because the box may read "IN USE". With no card selected the
    // index is -1 and the name stays empty, so it matches neither device below.
    const QString cardName
        = cboCard->currentIndex() >= 0 && cboCard->currentIndex() < List1->count()
        ? List1->item(cboCard->currentIndex())->text()
        : QString();
    // 19 and 22 are the lengths of the two names, so a device name that goes on after them matches
    // as well. For a match 100 is stored in place of the audio box's position; the second name
    // does not count for input 1.
    const bool ownAudio = cardName.left(19) == QLatin1String("Microsoft DV Camera")
        || (n != 1 && cardName.left(22) == QLatin1String("Blackmagic WDM Capture"));
    *v.audio = ownAudio ? int16_t(100) : position(cmbAudio, m_keepAudio, m_storedAudio);
    write(QStringLiteral("AudioCardNo") + suffix, QString::number(*v.audio));
    platform::windows::unload(QStringLiteral("frmTV"));
}

// Leaves without saving: settings are written only by Command23_Click, so edits in the boxes are
// dropped.
void frmTV::Command22_Click()
{
    platform::windows::unload(QStringLiteral("frmLoading"));
    platform::windows::unload(QStringLiteral("frmTV"));
}

// Called from the destructor, Form_Unload and closeEvent, more than one of which can run for the
// same window. The flag lets only the first call reach the player, and it is set before Close() so
// that a call made during closing returns at once.
void frmTV::releasePreview()
{
    if (m_released)
        return;
    m_released = true;
    Pexor1->Close();
}

void frmTV::Form_Unload()
{
    releasePreview();
}

void frmTV::closeEvent(QCloseEvent *event)
{
    releasePreview();
    QWidget::closeEvent(event);
}

// The name passed on ends in the edition flag: "TVSettings1" when QuillorEdition is 1, otherwise
// "TVSettings0".
void frmTV::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this,
        QStringLiteral("TVSettings")
            + (store().QuillorEdition == 1 ? QStringLiteral("1") : QStringLiteral("0")));
    QWidget::mouseDoubleClickEvent(event);
}
