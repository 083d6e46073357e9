/*
 * Lets the user choose a colour and writes it into the object that asked for one. AskColor leaves
 * the target, the return control and the mode in the shared store and shows the window;
 * Command1_Click reads them back, applies the swatch's colour in the way the mode asks, and then
 * runs the calls registered for that mode. In between, the input handlers lead to ShowColors,
 * which brings the swatch, texts, sliders and web list into line. The sliders feed back through
 * scColor_Change, which sets CurrentColor, so ShowColors is re-entered while it is still running.
 */
#include "core/frmColorPicker.h"

#include "core/cpicker_color.h"
#include "core/dialog_look.h"
#include "core/number_boxes.h"
#include "core/picker_box.h"
#include "core/rtf_highlight.h"
#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/back_color.h"
#include "platform/handles.h"
#include "platform/named_widget.h"
#include "platform/rich_text_box.h"
#include "platform/units.h"
#include "platform/user_settings.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

KELVANE_REGISTER_WINDOW(frmColorPicker);

namespace {

// The table is a local static, built on first use, so a file that registers its calls during
// start-up finds it ready whatever order the files are initialised in.
std::vector<PickModeCall> &pickModeTable()
{
    // Filled while the program starts, from every asking window's file.
    static std::vector<PickModeCall> calls;
    return calls;
}

constexpr char kApp[] = "BFColorPicker";
constexpr int32_t kWhite = 16777215;

// Takes positions and sizes in twips and gives pixels; each of the four numbers is converted on
// its own.
QRect twips(int left, int top, int width, int height)
{
    return QRect(platform::twipsToPixels(left), platform::twipsToPixels(top),
        platform::twipsToPixels(width), platform::twipsToPixels(height));
}

// Runs one step of a procedure whose failing steps are skipped.
template <typename F>
void step(F &&f)
{
    // Just RuntimeError is swallowed; other exceptions pass through. Whatever the step had changed
    // before it failed stays changed, so callers give their variables a usable value first.
    try {
        f();
    } catch (const platform::RuntimeError &) {
    }
}

// The pointer over the palette areas: a cross with an open centre.
QCursor pickerCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The wide white pass goes under the thin black one, so the cross has a light edge and shows
    // on dark and light colours alike.
    for (const auto &[colour, width] : { std::pair { Qt::white, 3 }, std::pair { Qt::black, 1 } }) {
        p.setPen(QPen(colour, width));
        p.drawLine(16, 2, 16, 12);
        p.drawLine(16, 20, 16, 30);
        p.drawLine(2, 16, 12, 16);
        p.drawLine(20, 16, 30, 16);
        p.drawEllipse(QPoint(16, 16), 4, 4);
    }
    // The painter must let go of the pixmap before the cursor is made from it. The hot spot 16, 16
    // is the centre of the open circle.
    p.end();
    return QCursor(pixmap, 16, 16);
}

int32_t rgb(int r, int g, int b)
{
    // Red is the lowest byte and blue the highest: rgb(16, 0, 16) is 16 + 0 + 1048576 = 1048592.
    // Each part must be 0 to 255, or it would spill into the next one.
    return r + 256 * g + 65536 * b;
}

bool shiftAlone(Qt::KeyboardModifiers m)
{
    // Shift with Ctrl or Alt gives false. Other modifier bits, such as the keypad's, are masked
    // out and do not matter.
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
}

// Sets a property only where the object has it: a target without it is left alone.
void setIfPresent(QObject *target, const char *name, const QVariant &value)
{
    // Without this test setProperty would quietly add a dynamic property to an object that does
    // not declare the name.
    if (target && target->metaObject()->indexOfProperty(name) >= 0)
        target->setProperty(name, value);
}

void setBackColorOf(QObject *target, int32_t colour)
{
    if (!target)
        return;
    // An object with its own BackColor property gets the value through it; a plain widget is
    // coloured from outside, and an object that is neither is left alone.
    if (target->metaObject()->indexOfProperty("BackColor") >= 0)
        target->setProperty("BackColor", colour);
    else if (auto *widget = qobject_cast<QWidget *>(target))
        platform::setBackColor(widget, colour);
}

void busy(bool on)
{
    // Override cursors are stacked, so each busy(true) needs its busy(false). The callers
    // therefore do their early returns before the first call.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace

void registerPickModeCalls(std::initializer_list<PickModeCall> calls)
{
    // Calls are appended, so those of one mode later run in the order they were registered; a call
    // registered twice runs twice.
    pickModeTable().insert(pickModeTable().end(), calls.begin(), calls.end());
}

std::vector<PickModeCall> pickModeCalls(const QString &mode)
{
    // The matches are copied out, so the caller's loop does not walk the shared table while the
    // called procedures run.
    std::vector<PickModeCall> calls;
    for (const PickModeCall &call : pickModeTable()) {
        if (mode == QLatin1String(call.mode))
            calls.push_back(call);
    }
    return calls;
}

void AskColor(QObject *target, QObject *returnControl, const QString &mode)
{
    ColorPickerValues &v = store();
    v.PickTarget = target;
    // Other modes leave the previous return control in the store. That has no effect on them, as
    // Command1_Click writes to it in just these two modes.
    if (mode == QLatin1String("FCOLORRTF") || mode == QLatin1String("BGCOLOR"))
        v.PickReturn = returnControl;
    v.PickMode = mode;
    if (QWidget *picker = platform::windows::load(QStringLiteral("frmColorPicker")))
        picker->show();
}

frmColorPicker::frmColorPicker()
{
    setWindowTitle(QStringLiteral("Select Color"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(platform::twipsToPixels(7815), platform::twipsToPixels(4620));
    const QCursor pointer = pickerCursor();

    lbGetColor = named(new QLabel(QStringLiteral("Color:"), this), QStringLiteral("lbGetColor"));
    lbGetColor->move(twips(360, 90, 0, 0).topLeft());
    lbColor = named(new PickerBox(this, 2), QStringLiteral("lbColor"));
    lbColor->setGeometry(twips(360, 360, 2220, 645));
    lbColor->setCursor(pointer);
    connect(lbColor, &PickerBox::pressed, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &pos) { lbColor_MouseDown(pos); });
    const char *const tips[] = { "Current color", "Invert color", "White", "Black" };
    for (int i = 0; i < 4; ++i) {
        pcSmall[i] = named(new PickerBox(lbColor), QStringLiteral("pcSmall(%1)").arg(i));
        // The x position 0 is provisional; ArrangeSmall spreads the four swatches along the right
        // edge when the form loads.
        pcSmall[i]->setGeometry(0, 2, 8, 8);
        pcSmall[i]->setToolTip(QString::fromLatin1(tips[i]));
        connect(pcSmall[i], &PickerBox::pressed, this,
            [this, i](Qt::MouseButton, Qt::KeyboardModifiers m, const QPoint &) { pcSmall_MouseDown(i, m); });
    }
    pcSmall[2]->setBackColor(kWhite);
    pcSmall[3]->setBackColor(0);

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(360, 1080, 2220, 1635));
    const char *const rgbNames[] = { "R", "G", "B" };
    const int32_t rgbColours[] = { rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255) };
    for (int i = 0; i < 3; ++i) {
        lbRGB[i] = named(new QLabel(QString::fromLatin1(rgbNames[i]), Frame1),
            QStringLiteral("lbRGB(%1)").arg(i));
        lbRGB[i]->setGeometry(8, 10 + 34 * i, 16, 20);
        lbRGB[i]->setAlignment(Qt::AlignCenter);
        QPalette white = lbRGB[i]->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        lbRGB[i]->setPalette(white);
        platform::setBackColor(lbRGB[i], rgbColours[i]);
        scColor[i]
            = named(new QScrollBar(Qt::Horizontal, Frame1), QStringLiteral("scColor(%1)").arg(i));
        scColor[i]->setGeometry(30, 10 + 34 * i, 106, 20);
        // The range matches one colour byte, which keeps the sum in rgb() valid for whatever the
        // sliders hold.
        scColor[i]->setRange(0, 255);
        scColor[i]->setPageStep(16);
        // valueChanged also fires when code moves the slider, not just the user. ShowColors and
        // Command2_Click depend on this to bring CurrentColor up to date.
        connect(scColor[i], &QScrollBar::valueChanged, this, [this, i] { scColor_Change(i); });
    }

    Command2 = named(dialogButton(QStringLiteral("Transparent"), this, twips(360, 2880, 2220, 420)),
        QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &frmColorPicker::Command2_Click);

    // The three views and the three reductions are one option group.
    auto *options = new QButtonGroup(this);
    const char *const views[] = { "Gradient", "Palette", "IExplorer 4+" };
    const QRect viewPlaces[] = { twips(360, 3480, 1140, 300), twips(1560, 3480, 1140, 300),
        twips(360, 5700, 1500, 300) };
    for (int i = 0; i < 3; ++i) {
        opPal[i] = named(new QRadioButton(QString::fromLatin1(views[i]), this),
            QStringLiteral("opPal(%1)").arg(i));
        opPal[i]->setGeometry(viewPlaces[i]);
        options->addButton(opPal[i]);
        connect(opPal[i], &QRadioButton::clicked, this, [this, i] { opPal_Click(i); });
    }
    const char *const reductions[] = { "24-bit color", "16-bit color", "Web safe color" };
    for (int i = 0; i < 3; ++i) {
        opModify[i] = named(new QRadioButton(QString::fromLatin1(reductions[i]), this),
            QStringLiteral("opModify(%1)").arg(i));
        opModify[i]->setGeometry(twips(360 + 1800 * i, 5250, 1700, 300));
        // Because the group is exclusive, choosing a reduction unchecks the view. The tests on
        // opPal then all fail, and the large picture stays as it is until a view is chosen again.
        options->addButton(opModify[i]);
        connect(opModify[i], &QRadioButton::clicked, this, [this, i] { opModify_Click(i); });
    }
    // Checking a button from code does not emit clicked, so opModify_Click does not run; Form_Load
    // sets the matching ColorStep of 1 itself.
    opModify[0]->setChecked(true);

    Command1 = named(dialogButton(QStringLiteral("&OK"), this, twips(360, 3960, 1020, 420)),
        QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmColorPicker::Command1_Click);
    btExit = named(dialogButton(QStringLiteral("E&xit"), this, twips(1560, 3960, 1020, 420)),
        QStringLiteral("btExit"));
    connect(btExit, &QPushButton::clicked, this, &frmColorPicker::btExit_Click);

    pcMain = named(new PickerBox(this, 2), QStringLiteral("pcMain"));
    pcMain->setGeometry(twips(2880, 360, 3900, 3900));
    pcMain->setCursor(pointer);
    connect(pcMain, &PickerBox::pressed, this, &frmColorPicker::pcMain_MouseDown);
    connect(pcMain, &PickerBox::moved, this, &frmColorPicker::pcMain_MouseMove);
    connect(pcMain, &PickerBox::released, this, [this] { pcMain_MouseUp(); });

    pcVertical = named(new PickerBox(this, 2), QStringLiteral("pcVertical"));
    pcVertical->setGeometry(twips(7200, 360, 330, 3900));
    pcVertical->setToolTip(QStringLiteral("Shift + click to make a gradient"));
    pcVertical->setCursor(pointer);
    pcVertical->setPicture(HueBar());
    // This bar answers when the button is released, unlike pcMain, which answers to the press and
    // to each move of a drag.
    connect(pcVertical, &PickerBox::released, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers m, const QPoint &pos) { pcVertical_MouseUp(m, pos); });

    // Below the visible client area: reached from the keyboard.
    Frame2 = named(new QGroupBox(this), QStringLiteral("Frame2"));
    Frame2->setGeometry(twips(360, 4800, 7000, 1400));
    const char *const fieldNames[] = { "&Long:", "&Hex:", "&RGB:" };
    const char *const copyNames[] = { "&1", "&2", "&3" };
    for (int i = 0; i < 3; ++i) {
        lbCol[i] = named(new QLabel(QString::fromLatin1(fieldNames[i]), Frame2),
            QStringLiteral("lbCol(%1)").arg(i));
        lbCol[i]->setGeometry(8, 8 + 26 * i, 50, 22);
        lbCol[i]->installEventFilter(this);
        txCol[i] = named(new QLineEdit(Frame2), QStringLiteral("txCol(%1)").arg(i));
        txCol[i]->setGeometry(60, 8 + 26 * i, 120, 22);
        // The filter selects the text on focus, takes Enter as "use this colour" and drops
        // characters the field cannot hold.
        txCol[i]->installEventFilter(this);
        lbCol[i]->setBuddy(txCol[i]);
        btCopy[i] = named(new QPushButton(QString::fromLatin1(copyNames[i]), Frame2),
            QStringLiteral("btCopy(%1)").arg(i));
        btCopy[i]->setGeometry(186, 8 + 26 * i, 26, 22);
        btCopy[i]->setToolTip(QStringLiteral("Copy to clipboard"));
        connect(btCopy[i], &QPushButton::clicked, this, [this, i] { btCopy_Click(i); });
    }
    Label2 = named(new QLabel(QStringLiteral("&IE 4+"), Frame2), QStringLiteral("Label2"));
    Label2->setGeometry(230, 8, 50, 22);
    cbWeb = named(new QComboBox(Frame2), QStringLiteral("cbWeb"));
    cbWeb->setGeometry(280, 8, 170, 22);
    cbWeb->setToolTip(QStringLiteral("Lists the colors supported by Internet Explorer 4+"));
    Label2->setBuddy(cbWeb);
    // This also fires while the list is being filled and when ShowColors moves the index;
    // cbWeb_Click ignores index 0 and -1 for that reason.
    connect(cbWeb, &QComboBox::currentIndexChanged, this, &frmColorPicker::cbWeb_Click);

    btPick = named(
        new QPushButton(QStringLiteral("&Pick from screen"), this), QStringLiteral("btPick"));
    btPick->setGeometry(twips(5400, 5700, 2000, 360));
    connect(btPick, &QPushButton::clicked, this, &frmColorPicker::btPick_Click);

    Label1 = named(new QLabel(QStringLiteral("Slots:"), this), QStringLiteral("Label1"));
    Label1->setGeometry(twips(360, 6300, 700, 285));
    for (int i = 0; i < 11; ++i) {
        lbSlot[i] = named(new QLabel(this), QStringLiteral("lbSlot(%1)").arg(i));
        lbSlot[i]->setGeometry(twips(1080 + 360 * i, 6300, 300, 285));
        lbSlot[i]->setFrameShape(QFrame::Box);
        lbSlot[i]->setAlignment(Qt::AlignCenter);
        lbSlot[i]->setCursor(pointer);
        // The slots are plain labels, which have no signal for a press, so eventFilter passes
        // their clicks to lbSlot_MouseDown.
        lbSlot[i]->installEventFilter(this);
    }
    // A colour as decimal, hex or RGB text, each read by its own converter into the swatch
    // that OK takes.
    for (QLineEdit *box : txCol)
        number_boxes::markText({ box });
}

// Puts the window into its starting state: white, palette view, step 1. The web list must be
// filled before ShowColors, which searches it for the current colour.
void frmColorPicker::Form_Load()
{
    SetIcon(platform::handles::windowHandle(this), QStringLiteral("AAA"), true);
    CurrentColor = kWhite;
    ArrangeSmall();
    centreOnScreen(this);
    GetSlots();
    FillWebColors(cbWeb);
    store().ColorStep = 1;
    opPal[1]->setChecked(true); // deselects "24-bit color": one option group
    // Called by hand, because setChecked does not emit clicked and the palette would not be drawn.
    opPal_Click(1);
    show();
    ShowColors(CurrentColor);
}

void frmColorPicker::ArrangeSmall()
{
    const int inner = lbColor->innerSize().width();
    for (int i = 1; i <= 4; ++i) {
        // Works from the right edge inwards: with an inner width of 144 and swatches 8 wide, black
        // (3) goes to 136, white (2) to 128, inverted (1) to 120 and current (0) to 112.
        PickerBox *swatch = pcSmall[size_t(4 - i)];
        swatch->move(inner - i * swatch->width(), swatch->y());
    }
}

// Shows one colour in every part of the window. The parameter is a copy, so it keeps its value
// while the slider steps below change CurrentColor.
void frmColorPicker::ShowColors(int colour)
{
    // A negative number is not a colour; it leaves the window and CurrentColor as they are.
    if (colour < 0)
        return;
    // If the reduction fails, the colour goes on unreduced, and the remaining steps still run.
    step([&] { colour = ReduceColor(colour); });
    step([&] { lbColor->setBackColor(colour); });
    step([&] { txCol[0]->setText(DecimalText(colour)); });
    // Starts as zeros, so the labels and sliders below have bytes to read even if the split fails.
    ByteArray b { 0, 0, 0 };
    step([&] { LongToBytes(colour, 3, b, true); });
    step([&] {
        platform::setBackColor(lbRGB[0], rgb(b[0], 0, 0));
        platform::setBackColor(lbRGB[1], rgb(0, b[1], 0));
        platform::setBackColor(lbRGB[2], rgb(0, 0, b[2]));
    });
    // A slider that changes shows its colour again (its change step); one that keeps its value
    // runs nothing.
    for (int i = 0; i < 3; ++i)
        step([&] { scColor[size_t(i)]->setValue(b[size_t(i)]); });
    step([&] { txCol[1]->setText(HexText(colour)); });
    step([&] { txCol[2]->setText(RgbText(colour)); });
    // These two swatches read CurrentColor, not the parameter, so they must come after the sliders
    // have updated it.
    step([&] { pcSmall[0]->setBackColor(CurrentColor); });
    step([&] { pcSmall[1]->setBackColor(InvertColor(CurrentColor)); });
    // Entry 0 is skipped, as cbWeb_Click does not treat it as a colour.
    for (int k = 1; k < cbWeb->count(); ++k) {
        if (cbWeb->itemData(k).toInt() == CurrentColor) {
            // A changed index runs cbWeb_Click and so ShowColors once more; that inner call finds
            // the same index already set, no signal follows and the chain ends.
            cbWeb->setCurrentIndex(k);
            if (opPal[2]->isChecked())
                ShowWebPalette(CurrentColor);
            // Leaves here, since going on would set the list back to entry 0 and lose the match.
            return;
        }
    }
    if (opPal[1]->isChecked())
        ShowPalette(CurrentColor);
    if (cbWeb->count() > 0)
        cbWeb->setCurrentIndex(0);
}

// Removes the spaces, so "255, 0, 16" reaches the converter as "255,0,16".
QString frmColorPicker::Condense(const QString &text)
{
    return QString(text).remove(u' ');
}

void frmColorPicker::SetColors(int field)
{
    if (field < 0 || field > 2)
        return;
    const QString text = Condense(txCol[size_t(field)]->text());
    // Set to black first: if the converter throws, step() swallows the error and black is what
    // gets shown.
    CurrentColor = 0;
    step([&] {
        if (field == 0)
            CurrentColor = DecimalTextToColor(text);
        else if (field == 1)
            CurrentColor = HexToColor(text);
        else
            CurrentColor = RgbTextToColor(text);
    });
    ShowColors(CurrentColor);
}

void frmColorPicker::SelectAll(int field)
{
    if (field >= 0 && field <= 2)
        txCol[size_t(field)]->setSelection(0, int(txCol[size_t(field)]->text().size()));
}

void frmColorPicker::GetSlots()
{
    for (int i = 0; i < 11; ++i) {
        QLabel *slot = lbSlot[size_t(i)];
        slot->setText(QStringLiteral(" "));
        slot->setToolTip(QStringLiteral("Right-click to remember, left-click to retrieve"));
        const QString stored = platform::user_settings::GetSetting(
            kApp, QStringLiteral("Slots"), QStringLiteral("Color") + QString::number(i));
        int32_t colour = kWhite;
        // A value that is not a number reads as white, like a missing one.
        if (!stored.isEmpty())
            step([&] { colour = platform::toI32(platform::textToNumber(stored)); });
        platform::setBackColor(slot, colour);
    }
}

// Writes all eleven slots even when one has changed. The colours go out as decimal text, the form
// GetSlots turns back into numbers.
void frmColorPicker::SaveSlots()
{
    for (int i = 0; i < 11; ++i) {
        platform::user_settings::SaveSetting(kApp, QStringLiteral("Slots"),
            QStringLiteral("Color") + QString::number(i),
            QString::number(platform::backColor(lbSlot[size_t(i)])));
    }
}

void frmColorPicker::ShowGradientPalette(int colour)
{
    // Returns before busy(true), so no wait cursor is left behind.
    if (colour < 0)
        return;
    busy(true);
    // Made in memory: the bitmap's bytes never pass through a file.
    pcMain->setPicture(GradientSquare(colour));
    busy(false);
}

// Draws 224 cells in 16 columns of 14 and outlines in white those equal to mark. Callers pass -1
// when no cell is to be marked.
void frmColorPicker::ShowPalette(int mark)
{
    pcMain->Cls();
    const QSize size = pcMain->innerSize();
    // Fractional cell sizes let the grid fill the whole picture, even when its size does not
    // divide evenly by 16 or 14.
    const double w = size.width() / 16.0, h = size.height() / 14.0;
    QPainter p(&pcMain->canvas());
    const auto &colours = store().PaletteColors;
    for (int k = 1; k <= 224; ++k) {
        // Cells run down each column first: k = 14 is column 0, row 13, and k = 15 starts column 1
        // at row 0. The colour table is read from index 1, so its entry 0 is not used here.
        const int c = (k - 1) / 14, r = (k - 1) % 14;
        const QRectF cell(c * w, r * h, w, h);
        const int32_t colour = colours[size_t(k)];
        p.fillRect(cell, platform::fromWinColor(uint32_t(colour)));
        p.setPen(colour == mark ? Qt::white : Qt::black);
        p.drawRect(cell);
    }
    p.end();
    pcMain->update();
}

void frmColorPicker::ShowWebPalette(int mark)
{
    // Entries the web list does not supply stay 0 and are painted black. The loop's second limit
    // keeps a longer list from writing past the 140 places.
    std::array<int32_t, 140> table {};
    for (int k = 1; k < cbWeb->count() && k <= 140; ++k)
        table[size_t(k - 1)] = cbWeb->itemData(k).toInt();
    pcMain->Cls();
    const QSize size = pcMain->innerSize();
    const double w = size.width() / 12.0, h = size.height() / 12.0;
    QPainter p(&pcMain->canvas());
    for (int k = 1; k <= 140; ++k) {
        // Here cells run along each row: k = 12 is row 0, column 11, and k = 13 starts row 1. The
        // 140 colours fill eleven rows and the first 8 cells of the twelfth.
        const int r = (k - 1) / 12, c = (k - 1) % 12;
        const QRectF cell(c * w, r * h, w, h);
        const int32_t colour = table[size_t(k - 1)];
        p.fillRect(cell, platform::fromWinColor(uint32_t(colour)));
        p.setPen(colour == mark ? Qt::white : Qt::black);
        p.drawRect(cell);
    }
    p.end();
    pcMain->update();
}

// Paints a blend from first to second across the swatch, with a numbered scale on top. Both
// colours are copies, so a caller can pass CurrentColor although ShowColors changes it on the way.
void frmColorPicker::ShowGradient(int first, int second)
{
    if (first < 0 || second < 0)
        return;
    busy(true);
    const int r1 = first & 255, g1 = (first >> 8) & 255, b1 = (first >> 16) & 255;
    const int r2 = second & 255, g2 = (second >> 8) & 255, b2 = (second >> 16) & 255;
    lbColor->Cls();
    // Makes the second colour the shown one before painting starts, so the next gradient starts
    // from it.
    ShowColors(second);
    const QSize size = lbColor->innerSize();
    const int W = size.width(), H = size.height();
    QPainter p(&lbColor->canvas());
    // Weights the two parts by g: 0 gives a, 255 gives b. For a = 100, b = 200 and g = 51 it is
    // 0.8 * 100 + 0.2 * 200 = 120.
    const auto mix = [](int a, int b, int g) {
        return int(platform::roundHalfEven((255 - g) / 255.0 * a + g / 255.0 * b));
    };
    for (int g = 0; g < 256; ++g) {
        int32_t colour = 0;
        step([&] { colour = ReduceColor(rgb(mix(r1, r2, g), mix(g1, g2, g), mix(b1, b2, g))); });
        // The right edge of one stripe is the left edge of the next, so the 256 stripes leave no
        // gap even where each is narrower than a pixel.
        const double left = g * W / 256.0, right = (g + 1) * W / 256.0;
        p.fillRect(QRectF(left, 0, right - left, H), platform::fromWinColor(uint32_t(colour)));
    }
    // The scale inverts what lies under it.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    const int y = 2 * H / 3;
    p.drawLine(0, y, W, y);
    // The minimum of 1 matters: for a width of 4, 0.4 rounds to 0 and the loop below would never
    // advance. A width of 144 gives a step of 14 and marks 0 to 10.
    const int s = std::max(1, int(platform::roundHalfEven(W / 10.0)));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7);
    for (int x = 0, k = 0; x <= W; x += s, ++k) {
        // Set again on each turn, because drawing the number switches the painter to normal mode.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::white);
        p.drawLine(x - 1, y - 5, x - 1, y);
        // The mark at the left edge gets no number.
        if (k >= 1) {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setPen(lbColor->palette().color(QPalette::WindowText));
            p.setFont(font);
            p.drawText(QPoint(x - 6, y + 1 + QFontMetrics(font).ascent()), QString::number(k));
        }
    }
    p.end();
    lbColor->update();
    busy(false);
}

void frmColorPicker::Command1_Click()
{
    // Takes the swatch's colour, which has been through ReduceColor, and not CurrentColor, which
    // may not have been.
    const int32_t colour = lbColor->BackColor();
    ColorPickerValues &v = store();
    QObject *target = v.PickTarget;
    QObject *returnTo = v.PickReturn;
    const QString &mode = v.PickMode;
    const auto writeReturn = [&] { setIfPresent(returnTo, "text", txCol[0]->text()); };
    // A mode without a branch here writes no colour, but calls registered for it still run at the
    // end.
    if (mode.isEmpty() || mode == QLatin1String("RSSCOLOR") || mode == QLatin1String("STRCOLOR")) {
        setBackColorOf(target, colour);
    } else if (mode == QLatin1String("FCOLORRTF")) {
        // The colour must be set while the text is still selected; setting SelLength to 0
        // afterwards removes the selection so the new colour can be seen.
        setIfPresent(target, "SelColor", colour);
        writeReturn();
        setIfPresent(target, "SelLength", 0);
    } else if (mode == QLatin1String("BGCOLOR")) {
        setBackColorOf(target, colour);
        writeReturn();
    } else if (mode == QLatin1String("HILITE")) {
        step([&] { HighlightRTF(qobject_cast<platform::RichTextBox *>(target), colour); });
    } else if (mode == QLatin1String("CL1") || mode == QLatin1String("CL2")
        || mode == QLatin1String("CL3")) {
        setBackColorOf(target, colour);
    }
    // The asker redraws with the colour applied.
    for (const PickModeCall &call : pickModeCalls(mode))
        platform::windows::call(
            QString::fromLatin1(call.window), QString::fromLatin1(call.procedure), call.args);
}

void frmColorPicker::btExit_Click()
{
    close();
}

// Moves the sliders to red 16, green 0, blue 16, which is 1048592. Each slider that really moves
// runs scColor_Change, so the swatch and the texts follow without a call here.
void frmColorPicker::Command2_Click()
{
    scColor[0]->setValue(16);
    scColor[1]->setValue(0);
    scColor[2]->setValue(16);
}

void frmColorPicker::opPal_Click(int index)
{
    if (index == 0)
        ShowGradientPalette(CurrentColor);
    else if (index == 1)
        ShowPalette(-1);
    else if (index == 2)
        ShowWebPalette(-1);
}

void frmColorPicker::opModify_Click(int index)
{
    // The steps follow the order of the buttons. 51 divides 255 evenly, giving the six levels 0,
    // 51, 102, 153, 204 and 255. Nothing is redrawn here.
    static constexpr int16_t kSteps[] = { 1, 8, 51 };
    if (index >= 0 && index <= 2)
        store().ColorStep = kSteps[index];
}

void frmColorPicker::scColor_Change(int)
{
    // Whichever slider moved, all three are read, so the parameter is not needed.
    CurrentColor = rgb(scColor[0]->value(), scColor[1]->value(), scColor[2]->value());
    ShowColors(CurrentColor);
}

void frmColorPicker::cbWeb_Click()
{
    const int index = cbWeb->currentIndex();
    // Index -1 means an empty list and 0 is what ShowColors sets when no entry matches; reacting
    // to either would replace the colour just shown.
    if (index < 1)
        return;
    CurrentColor = cbWeb->itemData(index).toInt();
    ShowColors(CurrentColor);
}

void frmColorPicker::btCopy_Click(int index)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // Copies the field as it stands, including typed text that has not been confirmed with Enter.
    clipboard->setText(txCol[size_t(index)]->text());
}

void frmColorPicker::btPick_Click()
{
    btPick->setEnabled(false);
}

void frmColorPicker::pcMain_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, const QPoint &pos)
{
    // Set before the colour is shown, so that moves from now until the release keep picking
    // colours.
    m_dragging = true;
    const int32_t c = pcMain->colourAt(pos);
    if (shiftAlone(shift))
        ShowGradient(CurrentColor, c);
    else
        ShowColors(c);
}

void frmColorPicker::pcMain_MouseMove(const QPoint &pos)
{
    // Moves without a press that began in this area are ignored.
    if (m_dragging)
        ShowColors(pcMain->colourAt(pos));
}

void frmColorPicker::pcMain_MouseUp()
{
    m_dragging = false;
}

void frmColorPicker::pcVertical_MouseUp(Qt::KeyboardModifiers shift, const QPoint &pos)
{
    const int32_t c = pcVertical->colourAt(pos);
    // Any one of the three keys makes a gradient here, while the other areas ask for Shift alone.
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        ShowGradient(CurrentColor, c);
    else
        ShowColors(c);
    // The square shows shades of the colour picked on this bar, so it is rebuilt for the new one.
    if (opPal[0]->isChecked())
        ShowGradientPalette(c);
}

void frmColorPicker::lbColor_MouseDown(const QPoint &pos)
{
    // Reads the pixel under the pointer, so after ShowGradient a click picks a shade out of the
    // blend.
    CurrentColor = lbColor->colourAt(pos);
    ShowColors(CurrentColor);
    if (opPal[0]->isChecked())
        ShowGradientPalette(CurrentColor);
}

void frmColorPicker::pcSmall_MouseDown(int index, Qt::KeyboardModifiers shift)
{
    // Read before anything is shown, because ShowColors recolours the current and inverted
    // swatches.
    const int32_t colour = pcSmall[size_t(index)]->BackColor();
    if (shiftAlone(shift)) {
        ShowGradient(CurrentColor, colour);
        return;
    }
    CurrentColor = colour;
    ShowColors(CurrentColor);
}

void frmColorPicker::lbSlot_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    QLabel *slot = lbSlot[size_t(index)];
    // A button other than the left one stores the swatch's colour in the slot and saves the slots
    // at once; the left button fetches it.
    if (button != Qt::LeftButton) {
        platform::setBackColor(slot, lbColor->BackColor());
        SaveSlots();
        return;
    }
    const int32_t colour = platform::backColor(slot);
    if (shiftAlone(shift)) {
        ShowGradient(CurrentColor, colour);
    } else {
        CurrentColor = colour;
        ShowColors(CurrentColor);
    }
    // By now CurrentColor holds the fetched colour or the one the gradient left, so the square
    // follows either case.
    if (opPal[0]->isChecked())
        ShowGradientPalette(CurrentColor);
}

// Handles events of the text fields, their labels and the slots before the widgets do. Returning
// true ends the event there; what is not handled goes on to the base class.
bool frmColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched == txCol[size_t(i)]) {
            if (event->type() == QEvent::FocusIn) {
                // After the line edit's own focus handling, which would clear the selection.
                QMetaObject::invokeMethod(this, [this, i] { SelectAll(i); }, Qt::QueuedConnection);
                SelectAll(i);
            } else if (event->type() == QEvent::KeyPress) {
                auto *key = static_cast<QKeyEvent *>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    SetColors(i);
                    SelectAll(i);
                    // Stops Enter here, so the line edit does not act on it as well.
                    return true;
                }
                static const QString kAllowed[] = { QStringLiteral("0123456789"),
                    QStringLiteral("#0123456789abcdefABCDEF"), QStringLiteral("0123456789,") };
                const QString text = key->text();
                // Blocks a printable character outside the field's set, such as "g" in the hex
                // field. Keys without text and codes below 32, such as Backspace or Ctrl+V, pass
                // through, so pasted text is not checked here; SetColors strips its spaces later.
                if (!text.isEmpty() && text.at(0).unicode() >= 32
                    && !kAllowed[i].contains(text.at(0)))
                    return true;
            }
        }
        if (watched == lbCol[size_t(i)] && event->type() == QEvent::MouseButtonPress) {
            // A click on a field's label copies that field, the same as its button.
            btCopy_Click(i);
            return true;
        }
    }
    for (int i = 0; i < 11; ++i) {
        if (watched == lbSlot[size_t(i)] && event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            lbSlot_MouseDown(i, mouse->button(), mouse->modifiers());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmColorPicker::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through the Exit button, so both ways of leaving share btExit_Click.
    if (event->key() == Qt::Key_Escape)
        btExit->click();
    else
        QWidget::keyPressEvent(event);
}
