/*
 * Previews a picture sequence with a sample text over it, and lets the operator set the text's
 * place and the in and out times for another window. The mode in lblMode picks a row of kModes,
 * which names the asking window and its fields; place and font are read from there. Moves go back
 * to that window at once, times and picture on OK. Timer1 starts the first preview, and PLAY or a
 * changed file starts later ones. Timer2 counts PreviewSeconds, which the IN and OUT buttons copy
 * into the time boxes.
 */
#include "config/frmShowPNG.h"

#include "core/browse.h"
#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/automation_error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>

KELVANE_REGISTER_WINDOW(frmShowPNG);
// The window the browser's picture codes show their file in.
static const bool kBrowseViewer = (registerBrowseViewer("frmShowPNG"), true);

namespace {

// The field entries are object names looked up at run time in the asking window. A control renamed
// there raises no error: it reads as empty text and writes to it are skipped. in and out are set
// or null together, as are nextIn and nextOut, because OK tests just the first of each pair.
struct ModeRow {
    const char *mode;
    const char *left;
    const char *top;
    const char *in; // nullptr: the mode has no times
    const char *out;
    const char *nextIn; // only the Now/Next bar has Next times
    const char *nextOut;
    const char *picture;
    const char *fontName;
    const char *fontSize;
    const char *browseCode;
    const char *window; // the window that asks in this mode
};

// Which fields of which window each mode reads and writes.
const ModeRow kModes[] = {
    { "BREAKING", "txtBNMarginLeft", "txtBNMarginTop", "txtTextIn", "txtTextOut", nullptr, nullptr,
        "lblSwfName", "cmbFont(2)", "txtEmSize(2)", "4", "frmNewsRelevant" },
    { "NOWONLY", "txtOnlyNowLeft", "txtOnlyNowTop", nullptr, nullptr, nullptr, nullptr, "lblPNGBG",
        "cmbNowfont", "txtNowTextSize", "5", "frmPref" },
    { "NOWNEXT", "txtNNMarginLeft", "txtNNMarginTop", "txtNowIn", "txtNowOut", "txtNextIn",
        "txtNextOut", "lblSkinName", "cmbNowfont", "txtNowTextSize", "10", "frmPref" },
    { "BACKIN", "txtBackInMarginLeft", "txtBackInMarginTop", "txtBackinIn", "txtBackinOut", nullptr,
        nullptr, "lblBackInPNG", "cmbNowfont", "txtNowTextSize", "9", "frmPref" },
};

// The match is exact, including case. An unknown mode gives nullptr, which fields() turns into no
// window and CHANGE into no action. The pointer leads into the static table, so it stays valid.
const ModeRow *modeRow(const QString &mode)
{
    for (const ModeRow &row : kModes) {
        if (mode == QLatin1String(row.mode))
            return &row;
    }
    return nullptr;
}

// A missing window or field gives an empty string. Combo boxes need their own branch because
// QComboBox has no "text" property.
QString fieldText(QWidget *window, const char *name)
{
    QObject *field = window ? window->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
    if (!field)
        return QString();
    if (auto *list = qobject_cast<QComboBox *>(field))
        return list->currentText();
    return field->property("text").toString();
}

// Fit for line edits and labels, not for combo boxes: there setProperty would just attach a
// dynamic property and leave the choice unchanged. The font fields are therefore read but not
// written.
void setFieldText(QWidget *window, const char *name, const QString &text)
{
    if (QObject *field = window ? window->findChild<QObject *>(QString::fromLatin1(name)) : nullptr)
        field->setProperty("text", text);
}

// The clamp comes before the cast, because converting a double outside the target range is
// undefined. 40000 becomes 32767, and an infinite value is held at the limit too.
int16_t heldTo16Bits(double value)
{
    return int16_t(std::clamp(platform::roundHalfEven(value), -32768.0, 32767.0));
}

// A number too large for 32 bits is none, as text that is no number.
int whole(const QString &text)
{
    const double value = platform::roundHalfEven(platform::leadingNumberOrZero(text));
    // The range is tested on the double, before the cast. "3000000000" gives 0 here, whereas
    // heldTo16Bits would hold it at 32767.
    return value >= INT32_MIN && value <= INT32_MAX ? int(value) : 0;
}

QLineEdit *timeBox(QWidget *parent, const char *name)
{
    return named(new QLineEdit(QStringLiteral("0"), parent), QString::fromLatin1(name));
}

} // namespace

namespace {

// The window's own player.
class PexorCalls : public PreviewCalls {
public:
    // The player is borrowed, not owned: it is a child of the window, which deletes it.
    explicit PexorCalls(Pexor *player)
        : m_player(player)
    {
    }
    void setFramesPerSecond(float rate) override { m_player->setFramesPerSecond(rate); }
    void OpenFile(const QString &file) override { m_player->OpenFile(file, 0, 0, 0); }
    void Start() override { m_player->Start(); }
    void SetImageSequenceOverlay(int index, const QString &pattern, int x, int y, int transparent,
        int alpha, int loop) override
    {
        m_player->SetImageSequenceOverlay(index, pattern, x, y, transparent, alpha, loop);
    }
    void SetTextOverlay(int index, const QString &caption, int x, int y, const QString &font,
        int size, int bold, int italic, int colour, int back, int scrollX, int scrollY) override
    {
        m_player->SetTextOverlay(
            index, caption, x, y, font, size, bold, italic, colour, back, scrollX, scrollY);
    }

private:
    Pexor *m_player;
};

} // namespace

// A window is set only when a row was found, so callers that test window may use row without a
// test of its own.
struct frmShowPNG::Fields {
    const ModeRow *row = nullptr;
    QWidget *window = nullptr;
};

frmShowPNG::frmShowPNG()
{
    setWindowTitle(QStringLiteral("Set In Out Time"));
    Pexor1 = named(new Pexor(this), QStringLiteral("Pexor1"));
    Pexor1->setFixedSize(850, 370);
    // Starting with a mode from the table means a row is found even before another mode is set.
    lblMode = named(new QLabel(QStringLiteral("BREAKING"), this), QStringLiteral("lblMode"));
    auto *pictureFile = named(new PictureFileLabel(this), QStringLiteral("lblPNGFile"));
    lblPNGFile = pictureFile;
    lbltop = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("lbltop"));
    lblLeft = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("lblLeft"));
    lblFontName = named(new QLabel(this), QStringLiteral("lblFontName"));
    lblFontSize = named(new QLabel(this), QStringLiteral("lblFontSize"));

    Picture2 = named(new QWidget(this), QStringLiteral("Picture2"));
    Label2 = named(new QLabel(QStringLiteral("Now Timing"), Picture2), QStringLiteral("Label2"));
    txtNowIn = timeBox(Picture2, "txtNowIn");
    txtNowOut = timeBox(Picture2, "txtNowOut");
    Command1 = namedButton(Picture2, QStringLiteral("Command1"), QStringLiteral("IN"));
    Command2 = namedButton(Picture2, QStringLiteral("Command2"), QStringLiteral("OUT"));
    auto *nowGrid = new QGridLayout(Picture2);
    nowGrid->addWidget(Label2, 0, 0, 1, 2);
    nowGrid->addWidget(txtNowIn, 1, 0);
    nowGrid->addWidget(Command1, 1, 1);
    nowGrid->addWidget(txtNowOut, 2, 0);
    nowGrid->addWidget(Command2, 2, 1);

    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    Label4 = named(new QLabel(QStringLiteral("Next Timing"), Picture1), QStringLiteral("Label4"));
    txtNextIn = timeBox(Picture1, "txtNextIn");
    txtNextOut = timeBox(Picture1, "txtNextOut");
    Command8 = namedButton(Picture1, QStringLiteral("Command8"), QStringLiteral("IN"));
    Command7 = namedButton(Picture1, QStringLiteral("Command7"), QStringLiteral("OUT"));
    auto *nextGrid = new QGridLayout(Picture1);
    nextGrid->addWidget(Label4, 0, 0, 1, 2);
    nextGrid->addWidget(txtNextIn, 1, 0);
    nextGrid->addWidget(Command8, 1, 1);
    nextGrid->addWidget(txtNextOut, 2, 0);
    nextGrid->addWidget(Command7, 2, 1);

    Label5 = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("Label5"));
    // Arrow buttons carry pictures, not captions.
    const auto arrow = [this](const char *name, const char *glyph) {
        auto *b = namedButton(this, QString::fromLatin1(name), QString());
        b->setToolTip(QString::fromUtf8(glyph));
        b->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        return b;
    };
    cmdMoveUp = arrow("cmdMoveUp", "up");
    cmdMoveDown = arrow("cmdMoveDown", "down");
    cmdMoveLeft = arrow("cmdMoveLeft", "left");
    cmdMoveRight = arrow("cmdMoveRight", "right");
    Command9 = arrow("Command9", "up 20");
    Command11 = arrow("Command11", "down 20");
    Command10 = arrow("Command10", "left 20");
    cmdMoveRight2 = arrow("cmdMoveRight2", "right 20");
    // arrow() gives every button the up icon. These loops replace it for the other directions, so
    // only cmdMoveUp and Command9 keep it.
    for (QPushButton *b : { cmdMoveDown, Command11 })
        b->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    for (QPushButton *b : { cmdMoveLeft, Command10 })
        b->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    for (QPushButton *b : { cmdMoveRight, cmdMoveRight2 })
        b->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Command6 = namedButton(this, QStringLiteral("Command6"), QStringLiteral("PLAY"));
    Command5 = namedButton(this, QStringLiteral("Command5"), QStringLiteral("CHANGE"));
    Command3 = namedButton(this, QStringLiteral("Command3"), QStringLiteral("OK"));
    Command4 = namedButton(this, QStringLiteral("Command4"), QStringLiteral("EXIT"));
    Label3 = named(new QLabel(QStringLiteral("Animation"), this), QStringLiteral("Label3"));
    Label1 = named(new QLabel(QStringLiteral("Text Position"), this), QStringLiteral("Label1"));
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = named(new QTimer(this), QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    // The default target of the preview calls, which setPreviewCalls can replace. Pexor1 has to
    // exist by now.
    m_calls = std::make_unique<PexorCalls>(Pexor1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label3, 0, 0);
    layout->addWidget(lblMode, 0, 1);
    layout->addWidget(lblPNGFile, 0, 2, 1, 4);
    layout->addWidget(Pexor1, 1, 0, 1, 6);
    layout->addWidget(Picture2, 2, 0);
    layout->addWidget(Picture1, 2, 1);
    layout->addWidget(Label5, 2, 2);
    auto *moves = new QGridLayout;
    moves->addWidget(Label1, 0, 0, 1, 4);
    moves->addWidget(Command9, 1, 1);
    moves->addWidget(cmdMoveUp, 2, 1);
    moves->addWidget(Command10, 3, 0);
    moves->addWidget(cmdMoveLeft, 3, 1);
    moves->addWidget(cmdMoveRight, 3, 2);
    moves->addWidget(cmdMoveRight2, 3, 3);
    moves->addWidget(cmdMoveDown, 4, 1);
    moves->addWidget(Command11, 5, 1);
    moves->addWidget(lblLeft, 1, 3);
    moves->addWidget(lbltop, 2, 3);
    moves->addWidget(lblFontName, 4, 3);
    moves->addWidget(lblFontSize, 5, 3);
    layout->addLayout(moves, 2, 3);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { Command6, Command5, Command3, Command4 })
        buttons->addWidget(b);
    layout->addLayout(buttons, 2, 5);

    // The browser sets the mode and then the file: the preview restarts once both are in.
    connect(pictureFile, &PictureFileLabel::fileChanged, this, [this] {
        if (m_followPending)
            return;
        // Further file changes before the event loop runs again are absorbed by this flag, so they
        // cause one followFile call and not several restarts.
        m_followPending = true;
        QTimer::singleShot(0, this, &frmShowPNG::followFile);
    });
    connect(Timer1, &QTimer::timeout, this, &frmShowPNG::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmShowPNG::Timer2_Timer);
    // The count restarts on each of these three signals, so a time taken with IN or OUT is
    // measured from the latest of them.
    connect(Pexor1, &Pexor::Complete, this, &frmShowPNG::resetCounter);
    connect(Pexor1, &Pexor::LayerComplete, this, &frmShowPNG::resetCounter);
    connect(Pexor1, &Pexor::Started, this, &frmShowPNG::resetCounter);
    const auto take = [this](QPushButton *button, QLineEdit *box) {
        // PreviewSeconds is read at the click, not when the connection is made: OUT pressed at a
        // count of 7 puts "7" in its box.
        connect(button, &QPushButton::clicked, this,
            [this, box] { box->setText(QString::number(PreviewSeconds)); });
    };
    take(Command1, txtNowIn);
    take(Command2, txtNowOut);
    take(Command8, txtNextIn);
    take(Command7, txtNextOut);
    // Each pair is the step in x and y. y grows downwards, so moving up is negative.
    const std::pair<QPushButton *, std::pair<int, int>> steps[] = {
        { cmdMoveUp, { 0, -2 } },
        { cmdMoveDown, { 0, 2 } },
        { cmdMoveLeft, { -2, 0 } },
        { cmdMoveRight, { 2, 0 } },
        { Command9, { 0, -20 } },
        { Command11, { 0, 20 } },
        { Command10, { -20, 0 } },
        { cmdMoveRight2, { 20, 0 } },
    };
    for (const auto &[button, step] : steps) {
        const auto [dx, dy] = step;
        // The steps are captured by value because the array is gone once the constructor returns.
        connect(button, &QPushButton::clicked, this, [this, dx, dy] { moveText(dx, dy); });
    }
    connect(Command6, &QPushButton::clicked, this, &frmShowPNG::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &frmShowPNG::Command5_Click);
    connect(Command3, &QPushButton::clicked, this, &frmShowPNG::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmShowPNG::Command4_Click);
    // The times go into the asking window's boxes of the same range.
    const auto time = [] { return number_boxes::whole16(0); };
    // Command3_Click passes these same four boxes to accept(), so a time box added here has to be
    // added there too.
    number_boxes::mark(txtNowIn, QStringLiteral("Now Text In"), time, Command3);
    number_boxes::mark(txtNowOut, QStringLiteral("Now Text Out"), time, Command3);
    number_boxes::mark(txtNextIn, QStringLiteral("Next Text In"), time, Command3);
    number_boxes::mark(txtNextOut, QStringLiteral("Next Text Out"), time, Command3);
}

void frmShowPNG::Form_Load()
{
    Pexor1->setVideoOutput(0);
    // Goes through m_calls, so a replacement has to be set before the load to receive the frame
    // rate.
    m_calls->setFramesPerSecond(float(store().RefHz));
    // The first preview waits for one interval of 1000 ms, which leaves time for the mode and file
    // to be filled in. followFile ignores file changes until then.
    Timer1->start();
}

// Takes ownership and destroys the previous target. The pointer must not be null, since the
// preview uses it without a test.
void frmShowPNG::setPreviewCalls(std::unique_ptr<PreviewCalls> calls)
{
    m_calls = std::move(calls);
}

// Looks the window up afresh on each call, so one that has closed meanwhile comes back as null.
// Take the result anew in each handler and do not keep it.
frmShowPNG::Fields frmShowPNG::fields() const
{
    Fields f;
    f.row = modeRow(lblMode->text());
    if (f.row)
        f.window = platform::windows::find(QString::fromLatin1(f.row->window));
    return f;
}

// Runs one player call and shows its error text if it fails. The false result lets startPreview
// stop before the next step; exceptions of other types pass through.
template <typename F> bool frmShowPNG::playerCall(F &&call)
{
    try {
        call();
        return true;
    } catch (const pexorin::AutomationError &error) {
        ShowMsg(error.text());
        return false;
    }
}

// Fires once per load, although the timer repeats, because startPreview stops it.
void frmShowPNG::Timer1_Timer()
{
    startPreview();
}

void frmShowPNG::Command6_Click()
{
    PreviewSeconds = 0;
    startPreview();
}

void PictureFileLabel::setFile(const QString &file)
{
    if (file == text())
        return;
    // The text is set before the signal, so a handler already reads the new file. A plain setText
    // would change the label without restarting the preview.
    setText(file);
    emit fileChanged();
}

void frmShowPNG::followFile()
{
    // Cleared before the early return below; otherwise no later file change would be followed.
    m_followPending = false;
    // Before its first start the preview takes whatever file is shown then.
    if (Timer1->isActive() || lblPNGFile->text() == m_previewFile)
        return;
    PreviewSeconds = 0;
    startPreview();
}

// Reloads place and font from the asking window, then starts the background, the picture sequence
// and the text, in that order. A missing background or a failed player call before the text ends
// it early and leaves Timer2 as it was.
void frmShowPNG::startPreview()
{
    // PLAY pressed during the first wait cancels that wait, so the preview does not start a second
    // time. A stopped Timer1 also tells followFile that the first start is over.
    Timer1->stop();
    // Recorded before anything can fail, so followFile does not retry the same file by itself.
    m_previewFile = lblPNGFile->text();
    const Fields f = fields();
    // With no asking window open, the place and font already shown are used.
    if (f.window) {
        BoxLeft = heldTo16Bits(platform::leadingNumberOrInfinity(fieldText(f.window, f.row->left)));
        BoxTop = heldTo16Bits(platform::leadingNumberOrInfinity(fieldText(f.window, f.row->top)));
        // The numbers shown are the ones OK writes back.
        lblLeft->setText(QString::number(BoxLeft));
        lbltop->setText(QString::number(BoxTop));
        lblFontName->setText(fieldText(f.window, f.row->fontName));
        lblFontSize->setText(fieldText(f.window, f.row->fontSize));
    }
    const QString checks
        = platform::paths::join(store().DataFolder, QStringLiteral("Skins\\checks.jpg"));
    if (!platform::paths::isFile(checks)) {
        ShowMsg(QStringLiteral("Missing Checks.JPG file in Skins folder..."));
        return;
    }
    const QString file = lblPNGFile->text();
    if (!file.isEmpty()) {
        if (!playerCall([&] { m_calls->OpenFile(checks); })
            || !playerCall([&] { m_calls->Start(); }))
            return;
    }
    // Every picture of the sequence's folder with its extension, played once.
    const int cut
        = std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
    // "D:\Bars\a001.png" has its last separator at 7, so the first 8 characters and the extension
    // give "D:\Bars\*.png". Without a separator cut is -1 and the folder part is empty. The
    // extension is taken as three characters, which fits the png and tga files CHANGE offers.
    const QString pattern = file.left(cut + 1) + QStringLiteral("*.") + file.right(3);
    if (!playerCall([&] { m_calls->SetImageSequenceOverlay(5, pattern, 0, 0, 0, 255, 0); }))
        return;
    showSampleText(whole(lblLeft->text()), whole(lbltop->text()));
    // Starting a running QTimer restarts its interval, so the next tick comes a full second from
    // here.
    Timer2->start();
}

// Font and size come from the labels, so callers refresh those first. A size that is no number
// counts as 0. The result of the call is dropped because no later step depends on it.
void frmShowPNG::showSampleText(int x, int y)
{
    playerCall([&] {
        m_calls->SetTextOverlay(8, QStringLiteral("Text"), x, y, lblFontName->text(),
            whole(lblFontSize->text()), 0, 0, 65535, -1, 0, 0);
    });
}

void frmShowPNG::Timer2_Timer()
{
    PreviewSeconds += 1;
    Label5->setText(QString::number(PreviewSeconds));
}

// Label5 is left alone until the next tick: if it shows 12 when the sequence completes, it next
// shows 1.
void frmShowPNG::resetCounter()
{
    PreviewSeconds = 0;
}

// Moves the stored place but does not call the player; the sample text is drawn at the new place
// by the next PLAY or OK.
void frmShowPNG::moveText(int dx, int dy)
{
    // A step goes from the place shown, which the asking window may have refilled.
    BoxLeft = heldTo16Bits(whole(lblLeft->text()) + double(dx));
    // Adding as double avoids integer overflow before the clamp: 32760 with a step of 20 is 32780,
    // held at 32767.
    BoxTop = heldTo16Bits(whole(lbltop->text()) + double(dy));
    lblLeft->setText(QString::number(BoxLeft));
    lbltop->setText(QString::number(BoxTop));
    // The asking window holds the moved place at once, so a PLAY, which reloads the place from
    // it, keeps the move, and the asking window's Save writes what is shown here.
    const Fields f = fields();
    if (f.window) {
        setFieldText(f.window, f.row->left, QString::number(BoxLeft));
        setFieldText(f.window, f.row->top, QString::number(BoxTop));
    }
}

void frmShowPNG::Command3_Click()
{
    // A refused time stops OK before any field of the asking window has been written.
    if (!number_boxes::accept({ txtNowIn, txtNowOut, txtNextIn, txtNextOut }))
        return;
    const Fields f = fields();
    if (f.window) {
        const ModeRow &row = *f.row;
        setFieldText(f.window, row.left, QString::number(BoxLeft));
        setFieldText(f.window, row.top, QString::number(BoxTop));
        // NOWONLY has no times, so its boxes here are ignored.
        if (row.in) {
            setFieldText(f.window, row.in, txtNowIn->text());
            setFieldText(f.window, row.out, txtNowOut->text());
        }
        // Only NOWNEXT gets this far; in the other modes the Next boxes have no target.
        if (row.nextIn) {
            setFieldText(f.window, row.nextIn, txtNextIn->text());
            setFieldText(f.window, row.nextOut, txtNextOut->text());
        }
        setFieldText(f.window, row.picture, lblPNGFile->text());
        // The operator may have changed the font in the asking window meanwhile.
        lblFontName->setText(fieldText(f.window, row.fontName));
        lblFontSize->setText(fieldText(f.window, row.fontSize));
    }
    // Runs even when no asking window is open, so OK still redraws the text at the current place.
    showSampleText(BoxLeft, BoxTop);
}

// The browse code tells the browser which mode is asking. The chosen file is not returned here: it
// arrives later through lblPNGFile, whose change signal restarts the preview.
void frmShowPNG::Command5_Click()
{
    if (const ModeRow *row = modeRow(lblMode->text())) {
        BrowseFile(QStringLiteral("Select Breaking News PNG/TGA"), QStringLiteral("*.png;*.tga"),
            QString::fromLatin1(row->browseCode));
    }
}

// Writes nothing back, so times and a picture changed since the last OK are dropped. Moves stay,
// because moveText has already written them.
void frmShowPNG::Command4_Click()
{
    platform::windows::unload(QStringLiteral("frmShowPNG"));
}
