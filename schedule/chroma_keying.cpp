/*
 * Edits, saves and applies the key colour, tolerance and background of four live inputs. Choosing
 * an input copies its stored values into the panel's widgets; applying and saving read those
 * widgets back, so the widgets are the working copy. A background file goes to SetChromaNow, which
 * checks whether keying is allowed now, and from there to applyChroma, which loads the pictures
 * and calls the output window. ChromaInput counts the inputs from 0, while the store's arrays and
 * the settings keys count them from 1.
 */
#include "schedule/chroma_keying.h"

#include "core/dialogs.h"
#include "core/raised_error.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/launcher.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "schedule/output_link.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>
#include <cstdint>

using namespace output_link;

namespace {

// Pure green is 255 in the middle byte, 255 * 256 = 65280, which reads the same whether red or
// blue is the low byte.
const int32_t kGreen = 65280;

bool isPicture(const QString &kind)
{
    return kind == QLatin1String("JPG") || kind == QLatin1String("BMP");
}

bool isVideo(const QString &kind)
{
    return kind == QLatin1String("AVI") || kind == QLatin1String("MPG");
}

// A picture file that exists and reads; anything else leaves the held picture as it was.
void loadPicture(const QString &storedPath, QImage &into)
{
    const QString native = platform::paths::toNative(storedPath);
    if (!QFileInfo(native).isFile())
        return;
    QImage picture(native);
    if (!picture.isNull())
        into = picture;
}

// The key colour as the settings keep it; a number too large for a colour is none: black.
int32_t keyColourOf(const QString &text)
{
    const double colour = platform::leadingNumberOrZero(text);
    // Converting a double outside the int32_t range is undefined in C++, so the range is tested
    // before the cast.
    return std::abs(colour) <= INT32_MAX ? int32_t(colour) : 0;
}

} // namespace

ChromaKeying::ChromaKeying(frmMovieData &window, QWidget *panel)
    : QObject(panel)
    , w(window)
{
    Frame1 = named(new QWidget(panel), QStringLiteral("Frame1"));
    auto *group = new QButtonGroup(this);
    auto *inputs = new QHBoxLayout(Frame1);
    inputs->addWidget(new QLabel(QStringLiteral("Select Live"), Frame1));
    for (int i = 0; i < 4; ++i) {
        Option1[size_t(i)] = named(new QRadioButton(QStringLiteral(" %1").arg(i + 1), Frame1),
            QStringLiteral("Option1(%1)").arg(i));
        // The button's id is the input counted from 0, one less than its caption; Option1_Click
        // receives this id.
        group->addButton(Option1[size_t(i)], i);
        inputs->addWidget(Option1[size_t(i)]);
    }
    // Matches the initial ChromaInput of 0, so the panel and the member agree before the first
    // click.
    Option1[0]->setChecked(true);
    Picture23 = named(new QWidget(panel), QStringLiteral("Picture23"));
    Picture23->setMinimumSize(24, 24);
    // A plain QWidget has no clicked signal, so eventFilter turns the mouse release on the colour
    // swatch into a click.
    Picture23->installEventFilter(this);
    HScroll1 = named(new QScrollBar(Qt::Horizontal, panel), QStringLiteral("HScroll1"));
    HScroll1->setRange(0, 255);
    HScroll1->setPageStep(10);
    lbltolerance = named(new QLabel(QStringLiteral("0"), panel), QStringLiteral("lbltolerance"));
    lblBackImage = named(new QLabel(panel), QStringLiteral("lblBackImage"));
    fileBG = named(new FileListBox(panel), QStringLiteral("fileBG"));
    fileBG->Pattern = QStringLiteral("*.bmp;*.jpg;*.avi;*.mpg");
    const auto button = [panel](const char *name, const char *caption) {
        return namedButton(panel, QString::fromLatin1(name), QString::fromLatin1(caption));
    };
    cmdSaveChromaSettings = button("cmdSaveChromaSettings", "Save");
    Command56 = button("Command56", "Apply");
    Command57 = button("Command57", "Reset");
    Command13 = button("Command13", "Refresh");
    cmdOpenChromaBG = button("cmdOpenChromaBG", "Open Folder");

    // The controls were made as children of the panel; adding them to this grid moves them under
    // the box.
    auto *box = new QWidget(panel);
    auto *grid = new QGridLayout(box);
    grid->addWidget(Frame1, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Key Colour"), box), 1, 0);
    grid->addWidget(Picture23, 1, 1);
    grid->addWidget(HScroll1, 2, 0, 1, 2);
    grid->addWidget(lbltolerance, 2, 2);
    grid->addWidget(lblBackImage, 3, 0, 1, 3);
    grid->addWidget(fileBG, 4, 0, 1, 3);
    int col = 0;
    for (QPushButton *b : { cmdSaveChromaSettings, Command56, Command57, Command13, cmdOpenChromaBG })
        grid->addWidget(b, 5, col++);
    // A widget takes one layout, so a panel that has one already gets the box added to it instead
    // of a second layout.
    if (QLayout *layout = panel->layout())
        layout->addWidget(box);
    else
        (new QVBoxLayout(panel))->addWidget(box);

    // idClicked comes from the user's clicks and not from setChecked, so checking a button in code
    // does not reload the panel.
    connect(group, &QButtonGroup::idClicked, this, &ChromaKeying::Option1_Click);
    // The label follows the bar, and its text is what applyChroma and SaveChromaSettings read as
    // the tolerance.
    connect(HScroll1, &QScrollBar::valueChanged, this,
        [this](int value) { lbltolerance->setText(QString::number(value)); });
    connect(fileBG, &FileListBox::Click, this, &ChromaKeying::fileBG_Click);
    connect(Command13, &QPushButton::clicked, this, [this] { fileBG->Refresh(); });
    connect(cmdOpenChromaBG, &QPushButton::clicked, this, &ChromaKeying::cmdOpenChromaBG_Click);
    // ChromaInput is read at the click, so the save goes to the input chosen at that moment.
    connect(cmdSaveChromaSettings, &QPushButton::clicked, this,
        [this] { SaveChromaSettings(ChromaInput); });
    connect(Command56, &QPushButton::clicked, this, &ChromaKeying::Command56_Click);
    connect(Command57, &QPushButton::clicked, this, &ChromaKeying::Command57_Click);
}

QString ChromaKeying::kindOf(const QString &fileName)
{
    // "sky.jpg" gives "JPG", while "sky.jpeg" gives "PEG", which counts as neither a picture nor a
    // video here.
    return fileName.right(3).toUpper();
}

bool ChromaKeying::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture23 && event->type() == QEvent::MouseButtonRelease)
        Picture23_Click();
    // The base filter returns false, so the swatch still gets the event itself.
    return QObject::eventFilter(watched, event);
}

void ChromaKeying::LoadChromaPanel()
{
    const SettingsStore &s = store();
    // The label is set directly as well as through the bar, because a bar that already has the
    // value sends no signal.
    lbltolerance->setText(QString::number(s.ChromaTolerance[1]));
    platform::setBackColor(Picture23, keyColourOf(s.ChromaColor[1]));
    HScroll1->setValue(s.ChromaTolerance[1]);
    lblBackImage->setText(s.ChromaImage[1]);
    ChromaPictureKind = kindOf(s.ChromaImage[1]);
}

void ChromaKeying::SetChromaNow(const QString &filenameX)
{
    SettingsStore &s = store();
    bool backgroundSlot = false;
    // A one-time request: the flag is cleared before the checks below, so a call that they turn
    // back does not leave it for the next file.
    if (s.ItemChromaSet == 1) {
        backgroundSlot = true;
        s.ItemChromaSet = 0;
    }
    // Keying needs chroma on the video or a live input on, and must not be running into an ad laid
    // over live.
    if (s.ChromaOnVideo == 0 && s.LiveIsOn == 0)
        return;
    if (s.AdOverLivePlaying == 1)
        return;
    try {
        applyChroma(filenameX, backgroundSlot);
    } catch (const RaisedError &e) {
        ShowMsg(QStringLiteral("Cannot set Chroma...") + QString::number(e.Number));
    } catch (const std::exception &) {
        // A general exception carries no error number, so a fixed 5 is shown in its place.
        ShowMsg(QStringLiteral("Cannot set Chroma...") + QString::number(5));
    }
}

void ChromaKeying::applyChroma(const QString &filenameX, bool backgroundSlot)
{
    const SettingsStore &s = store();
    ChromaPictureKind = kindOf(filenameX);
    const QString montageKind = kindOf(s.MontageBG);
    // The calls below send the held image and not the file, so Image1 has to be loaded before
    // them.
    if (isPicture(ChromaPictureKind))
        loadPicture(filenameX, Image1);
    if (isPicture(montageKind))
        loadPicture(s.MontageBG, imgUsedInQuillor);
    // The montage is sent before the background is looked at, so it goes out even when the file
    // passed in is of no usable kind.
    if (s.QuillorEdition == 1 || s.QuillorProEdition == 1) {
        if (isPicture(montageKind))
            callOutput("LayLiveMontagePicture", { imgUsedInQuillor });
        else
            callOutput("PlayLiveMontageVideo", { s.MontageBG });
    }
    // This return comes before the label is set, so an unsupported file does not replace the
    // background name shown in the panel.
    if (s.QuillorEdition == 1 || !(isPicture(ChromaPictureKind) || isVideo(ChromaPictureKind)))
        return;
    // The output is keyed here for the first input; for the other three just the label below
    // changes.
    if (ChromaInput == 0) {
        const double tolerance = platform::leadingNumber(lbltolerance->text());
        // A tolerance of 0 means no keying, so neither the background nor the key is sent.
        if (tolerance > 0) {
            const int colour = int(platform::backColor(Picture23));
            const int keyTolerance = platform::toI32(tolerance);
            if (backgroundSlot) {
                // The item's picture goes under the main video, which takes the key.
                callOutput("LayItemChromaPicture", { Image1 });
                callOutputPlayer("SetChromaKey", { -1, colour, keyTolerance });
            } else {
                // The kind was limited to picture or video above, so whatever is not a video here
                // is a picture.
                if (isVideo(ChromaPictureKind))
                    callOutput("PlayLiveBackgroundVideo", { filenameX });
                else
                    callOutput("LayLiveBackgroundPicture", { Image1 });
                callOutput("KeyLiveInput1", { colour, keyTolerance });
            }
        }
    }
    lblBackImage->setText(filenameX);
}

void ChromaKeying::SetAspectRatio()
{
    const SettingsStore &s = store();
    // Output-frame pixels as stored; the player clamps the rectangle to the output.
    try {
        callOutputPlayer("SetDestRect", { s.MOVIELEFT, s.MOVIETOP, s.MOVIEWIDTH, s.MOVIEHEIGHT });
    } catch (const std::exception &) {
        ShowMsg(QStringLiteral(" Error when setting Aspect Ratio"));
    }
}

void ChromaKeying::Option1_Click(int index)
{
    // Changes the panel and nothing on the output. The widgets are overwritten with the stored
    // values, so edits made for the previous input and not saved are gone.
    const SettingsStore &s = store();
    ChromaInput = int16_t(index);
    // Id 2, the button captioned 3, reads element 3 of the store's arrays.
    const size_t input = size_t(index) + 1;
    lbltolerance->setText(QString::number(s.ChromaTolerance[input]));
    platform::setBackColor(Picture23, keyColourOf(s.ChromaColor[input]));
    HScroll1->setValue(s.ChromaTolerance[input]);
    lblBackImage->setText(s.ChromaImage[input]);
    ChromaPictureKind = kindOf(s.ChromaImage[input]);
}

void ChromaKeying::SaveChromaSettings(int16_t input)
{
    // Keeps the index within 1 to 4 for the arrays and the key names written below.
    if (input < 0 || input > 3)
        return;
    SettingsStore &s = store();
    // Input 0 becomes digit 1, which gives the keys chromaImage1, ChromaColor1 and
    // ChromaTolerance1.
    const size_t d = size_t(input) + 1;
    const QString digit = QString::number(d);
    const QString general = QStringLiteral("General");
    const QString colour = QString::number(platform::backColor(Picture23));
    bool written = platform::profile::writeString(
        s.IniPath, general, QStringLiteral("chromaImage") + digit, lblBackImage->text());
    // The store takes the new value whether or not the file was written, so the running session
    // uses it even after a failed save.
    s.ChromaImage[d] = lblBackImage->text();
    // The call stands to the left of &&, so it runs even after an earlier failure; the other way
    // round, one failed write would skip the rest.
    written = platform::profile::writeString(
                  s.IniPath, general, QStringLiteral("ChromaColor") + digit, colour)
        && written;
    s.ChromaColor[d] = colour;
    written = platform::profile::writeString(
                  s.IniPath, general, QStringLiteral("ChromaTolerance") + digit, lbltolerance->text())
        && written;
    s.ChromaTolerance[d] = platform::toI16(platform::leadingNumber(lbltolerance->text()));
    if (!written)
        ShowMsg(QStringLiteral("The chroma settings could not be written to ") + s.IniPath);
}

void ChromaKeying::fileBG_Click()
{
    lblBackImage->setText(platform::paths::join(fileBG->Path, fileBG->selectedFileName()));
    // A click on a file applies it at once; saving it remains a separate step.
    SetChromaNow(lblBackImage->text());
}

void ChromaKeying::Command56_Click()
{
    const SettingsStore &s = store();
    // These are SetChromaNow's own conditions, repeated because the StopChroma branch does not
    // pass through it. Returning here also leaves a waiting ItemChromaSet untouched.
    if ((s.ChromaOnVideo == 0 && s.LiveIsOn == 0) || s.AdOverLivePlaying == 1)
        return;
    // The bar at 0 means keying off, so Apply then stops the chroma of the chosen input instead of
    // sending a key.
    if (HScroll1->value() != 0)
        SetChromaNow(lblBackImage->text());
    else
        callOutput("StopChroma", { int(ChromaInput) });
}

void ChromaKeying::Command57_Click()
{
    // Resets the output and the widgets alone; the store and the settings file keep their values
    // until Save.
    callOutput("KeyLiveInput1", { -1, -1 });
    HScroll1->setValue(0);
    // Written directly too, since a bar that already stands at 0 sends no signal to refresh the
    // label.
    lbltolerance->setText(QStringLiteral("0"));
    platform::setBackColor(Picture23, kGreen);
}

void ChromaKeying::cmdOpenChromaBG_Click()
{
    QString error;
    if (!platform::launcher::openWithDesktop(platform::paths::toNative(fileBG->Path), &error))
        ShowMsg(error);
}

void ChromaKeying::Picture23_Click()
{
    SettingsStore &s = store();
    // Target and mode are stored before the window is shown, so they are in place when it opens.
    // Apply and Save later read the colour from the swatch itself.
    s.PickTarget = Picture23;
    s.PickMode = QStringLiteral("STRCOLOR");
    platform::windows::show(QStringLiteral("frmColorPicker"));
}
