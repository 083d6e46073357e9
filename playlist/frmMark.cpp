/*
 * Sets the mark-in and mark-out of a video while the working window's own player shows its picture
 * in this window. It opens either for the file in the media browser, offering Add and Insert, or
 * for a playlist row, offering OK. The slider counts whole seconds; moving it seeks the player and
 * updates the position and duration labels. The mark-in is kept as MarkInSeconds in the working
 * window, and spans are measured from there. OK reads the two mark labels back and writes them
 * with their difference into the grid's current row.
 */
#include "playlist/frmMark.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "platform/handles.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/grid_editing.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/playlist_items.h"
#include "playlist/selection_slider.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

KELVANE_REGISTER_WINDOW(frmMark);

namespace {

const QString kDurationError
    = QStringLiteral("Error in File Duration.. Please check playlist entries");

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int wholeSecondsOf(double seconds)
{
    return int(platform::roundHalfEven(seconds));
}

// A step of the mark-out that may fail: its failure is told and the next step runs.
template <typename Step> void tryStep(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
        // The exception ends here, so one click can show this message more than once, one for each
        // step that fails.
        ShowMsg(kDurationError);
    }
}

} // namespace

frmMark::frmMark()
{
    setObjectName(QStringLiteral("frmMark"));
    setWindowTitle(QStringLiteral("Video Mark-In Mark-Out"));
    const auto label = [this](const char *name, const char *caption) {
        auto *l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    PicMIMOPreview = new QWidget(this);
    PicMIMOPreview->setObjectName(QStringLiteral("PicMIMOPreview"));
    PicMIMOPreview->setFixedSize(320, 240);
    Slider1 = new SelectionSlider(this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(10);
    Slider1->setPageStep(5);
    Slider1->setSingleStep(1);
    Slider1->setMaximum(10);
    // The value changes when a drag ends; the drag itself reports as Scroll.
    Slider1->setTracking(false);
    lblPos = label("lblPos", "00:00:00");
    lblTotal = label("lblTotal", "00:00:00");
    lblDurn = label("lblDurn", "0");
    lblMarkIn = label("lblMarkIn", "00:00:00");
    LblMarkOut = label("LblMarkOut", "00:00:00");
    Command7 = button("Command7", "Play");
    Command8 = button("Command8", "Pause");
    Command6 = button("Command6", "<<");
    Command4 = button("Command4", "<");
    Command3 = button("Command3", ">");
    Command5 = button("Command5", ">>");
    Command1 = button("Command1", "Mark In");
    Command2 = button("Command2", "Mark Out");
    cmdAdd = button("cmdAdd", "&Add");
    cmdins = button("cmdins", "&Insert");
    cmdOK = button("cmdOK", "&OK");
    Command9 = button("Command9", "E&xit");
    // All three start hidden. openForBrowser shows Add and Insert, openForRow shows OK.
    cmdAdd->hide();
    cmdins->hide();
    cmdOK->hide();

    auto *times = new QGridLayout;
    times->addWidget(new QLabel(QStringLiteral("Current Position :"), this), 0, 0);
    times->addWidget(lblPos, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Total : "), this), 0, 2);
    times->addWidget(lblTotal, 0, 3);
    times->addWidget(new QLabel(QStringLiteral("Duration"), this), 1, 0);
    times->addWidget(lblDurn, 1, 1);
    times->addWidget(lblMarkIn, 1, 2);
    times->addWidget(LblMarkOut, 1, 3);
    auto *steps = new QHBoxLayout;
    for (QPushButton *b : { Command7, Command8, Command6, Command4, Command3, Command5, Command1,
             Command2 })
        steps->addWidget(b);
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : { cmdAdd, cmdins, cmdOK, Command9 })
        actions->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicMIMOPreview, 0, Qt::AlignHCenter);
    layout->addWidget(Slider1);
    layout->addLayout(times);
    layout->addLayout(steps);
    layout->addLayout(actions);

    // sliderMoved reports the handle during a drag and only updates labels; valueChanged follows
    // on release and does the seek.
    connect(Slider1, &QSlider::valueChanged, this, &frmMark::Slider1_Change);
    connect(Slider1, &QSlider::sliderMoved, this, &frmMark::Slider1_Scroll);
    connect(Command6, &QPushButton::clicked, this, [this] { Step(-10); });
    connect(Command4, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(Command3, &QPushButton::clicked, this, [this] { Step(1); });
    connect(Command5, &QPushButton::clicked, this, [this] { Step(10); });
    connect(Command1, &QPushButton::clicked, this, &frmMark::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMark::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &frmMark::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmMark::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmMark::Command9_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMark::cmdAdd_Click);
    connect(cmdins, &QPushButton::clicked, this, &frmMark::cmdins_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMark::cmdOK_Click);
}

frmMark::~frmMark()
{
    // The player outlives this window: it must stop painting into a picture box that is gone.
    if (m_player)
        m_player->SetPreviewWindow(0, 0);
}

frmMovieData *frmMark::working() const
{
    return workingWindow();
}

Pexor *frmMark::player() const
{
    // Null when there was no working window at Form_Load, so callers test it before use.
    return m_player.data();
}

void frmMark::Form_Load()
{
    setUpSmallWindow(this);
    move(platform::twipsToPixels(15), platform::twipsToPixels(1395));
    resize(sizeHint().width(), sizeHint().height() + platform::twipsToPixels(120));
    if (frmMovieData *w = working())
        m_player = w->MediaBrowser1->PexorLoad;
    if (Pexor *p = player()) {
        // The player is stopped before its picture is moved to this window. The destructor takes
        // the picture away again.
        p->Stop();
        p->SetPreviewWindow(0, int(platform::handles::windowHandle(PicMIMOPreview)));
    }
}

frmMark *frmMark::load()
{
    // Gives null when the window cannot be had as a frmMark; both open functions then return null
    // as well.
    return qobject_cast<frmMark *>(platform::windows::load(QStringLiteral("frmMark")));
}

frmMark *frmMark::openForBrowser(frmMovieData &w)
{
    Pexor *p = w.MediaBrowser1->PexorLoad;
    frmMark *mark = load();
    if (!mark)
        return nullptr;
    // Rounds up past the end of the file: 62.4 seconds give a maximum of 63, so the last part of a
    // second can be reached.
    mark->Slider1->setMaximum(int(std::floor(p->Duration())) + 1);
    mark->lblTotal->setText(SecsToTime(mark->Slider1->maximum()));
    mark->cmdAdd->show();
    mark->cmdins->show();
    // The mark-in belongs to the working window and could still hold the value of an earlier file.
    w.MarkInSeconds = 0;
    mark->show();
    return mark;
}

frmMark *frmMark::openForRow(frmMovieData &w, int row)
{
    PlaylistGridView *grid = w.FlexG;
    const QString from = grid_cells::text(grid, row, PlaylistColumn::From);
    const QString to = grid_cells::text(grid, row, PlaylistColumn::To);
    int in = 0;
    int out = 0;
    // The row's times are parsed before the window is loaded, so a row with unreadable times opens
    // nothing and leaves MarkInSeconds as it was.
    try {
        in = wholeSecondsOf(TimeToSecs(from));
        out = wholeSecondsOf(TimeToSecs(to));
    } catch (const std::invalid_argument &) {
        ShowMsg(QStringLiteral("The row's From \"%1\" or To \"%2\" is not a time.").arg(from, to));
        return nullptr;
    }
    frmMark *mark = load();
    if (!mark)
        return nullptr;
    const int duration = wholeSecondsOf(
        platform::leadingNumber(grid_cells::text(grid, row, PlaylistColumn::Duration)));
    // The slider reaches the row's mark-out even when the preview holds a shorter file.
    mark->Slider1->setMaximum(
        std::max(int(std::floor(w.MediaBrowser1->PexorLoad->Duration())) + 1, out));
    mark->lblTotal->setText(SecsToTime(mark->Slider1->maximum()));
    mark->lblMarkIn->setText(from);
    mark->Slider1->setSelStart(in);
    w.MarkInSeconds = in;
    mark->LblMarkOut->setText(to);
    // A changed value runs Slider1_Change, which also moves the preview to the mark-out.
    mark->Slider1->setValue(out);
    // The duration shown comes from the row's own Duration cell, not from To minus From.
    mark->lblDurn->setText(SecsToTime(duration));
    mark->Slider1->setSelLength(duration);
    mark->cmdOK->show();
    mark->show();
    return mark;
}

void frmMark::SeekPreview(double pos)
{
    Pexor *p = player();
    // Positions below one second are not sought, so returning the slider to 0 leaves the picture
    // where it is. A failed seek is dropped silently, as it affects the preview and not the marks.
    if (!p || pos < 1)
        return;
    try {
        p->setPosition(pos);
    } catch (const pexorin::AutomationError &) {
    }
}

void frmMark::LockMarkControls()
{
    // Slider1_Change holds these off during a seek, so that neither a drag nor a mark can come in
    // before the player has its new position. UnlockMarkControls must name the same controls.
    for (QWidget *control : std::initializer_list<QWidget *> { Slider1, Command1, Command2 })
        control->setEnabled(false);
}

void frmMark::UnlockMarkControls()
{
    for (QWidget *control : std::initializer_list<QWidget *> { Slider1, Command1, Command2 })
        control->setEnabled(true);
}

void frmMark::Slider1_Change()
{
    lblPos->setText(SecsToTime(Slider1->value()));
    LockMarkControls();
    SeekPreview(Slider1->value());
    UnlockMarkControls();
}

void frmMark::Slider1_Scroll()
{
    // With tracking off, value() keeps the old position until the drag ends; sliderPosition()
    // follows the handle.
    const int value = Slider1->sliderPosition();
    lblPos->setText(SecsToTime(value));
    const frmMovieData *w = working();
    const int span = value - (w ? w->MarkInSeconds : 0);
    // With the mark-in at 20 and the handle at 50, the duration reads 30 seconds. At or before the
    // mark-in the last duration and selection stay.
    if (span > 0) {
        lblDurn->setText(SecsToTime(span));
        Slider1->setSelLength(span);
    }
}

void frmMark::Step(int seconds)
{
    // From 30, a step of 10 puts the slider on 40 and the player on 50. From 5, a step of -10
    // stops at 0, and SeekPreview ignores the negative position that follows.
    Slider1->setValue(std::clamp(Slider1->value() + seconds, 0, Slider1->maximum()));
    // The player goes one step further than the slider.
    SeekPreview(Slider1->value() + seconds);
    lblPos->setText(SecsToTime(Slider1->value()));
    const frmMovieData *w = working();
    const int span = Slider1->value() - (w ? w->MarkInSeconds : 0);
    if (span < 1)
        return;
    lblDurn->setText(SecsToTime(span));
    Slider1->setSelLength(span);
}

void frmMark::Command1_Click()
{
    frmMovieData *w = working();
    if (!w)
        return;
    // The old selection is emptied before its start moves, so it does not stretch from the new
    // mark-in.
    Slider1->setSelLength(0);
    w->MarkInSeconds = Slider1->value();
    Slider1->setSelStart(Slider1->value());
    lblMarkIn->setText(SecsToTime(Slider1->value()));
}

void frmMark::Command2_Click()
{
    frmMovieData *w = working();
    if (!w)
        return;
    const int value = Slider1->value();
    // A mark-out less than one second after the mark-in is ignored without a message.
    if (value - w->MarkInSeconds < 1)
        return;
    Slider1->setSelLength(value - w->MarkInSeconds);
    // The stored mark-out is one second short of the slider. With a mark-in of 10 and the slider
    // at 40, the selection and duration are 30 and MarkOutSeconds is 39.
    tryStep([&] { w->MarkOutSeconds = value - 1; });
    tryStep([&] {
        Pexor *p = player();
        if (value != Slider1->maximum() && !p)
            throw std::runtime_error("no player");
        // At the slider's end its own value is used, and no player is needed. Elsewhere the label
        // takes the player's actual position, which can differ from the slider after a step.
        LblMarkOut->setText(SecsToTime(
            value == Slider1->maximum() ? value : wholeSecondsOf(p->Position())));
    });
    tryStep([&] { lblDurn->setText(SecsToTime(value - w->MarkInSeconds)); });
    // Works from the label texts, so the browser's selection gets the same times as the user sees.
    // It therefore has to follow the step that sets the mark-out label.
    tryStep([&] {
        const int in = wholeSecondsOf(TimeToSecs(lblMarkIn->text()));
        const int out = wholeSecondsOf(TimeToSecs(LblMarkOut->text()));
        w->MediaBrowser1->SelectX(in, out);
    });
}

void frmMark::Command7_Click()
{
    Pexor *p = player();
    if (!p)
        return;
    const double duration = p->Duration();
    // A length of 0 would shrink the slider to nothing, so the present range is kept.
    if (duration == 0)
        return;
    // The range now follows the rounded length, so 62.4 seconds give 62 where opening the window
    // gave 63.
    Slider1->setMaximum(wholeSecondsOf(duration));
    lblTotal->setText(SecsToTime(Slider1->maximum()));
    try {
        // Puts the selection back at the marked start; if the label is no readable time, the
        // selection stays as it is.
        Slider1->setSelStart(wholeSecondsOf(TimeToSecs(lblMarkIn->text())));
    } catch (const std::invalid_argument &) {
    }
}

void frmMark::Command8_Click()
{
    Pexor *p = player();
    if (!p)
        return;
    // The slider is set from the position before the player is stopped. A changed value also seeks
    // through Slider1_Change, so Stop comes last.
    Slider1->setValue(wholeSecondsOf(p->Position()));
    p->Stop();
}

void frmMark::Command9_Click()
{
    if (Pexor *p = player())
        p->Stop();
    close();
}

void frmMark::cmdAdd_Click()
{
    // Adding is left to the working window's item code, and this window stays open for further
    // marks.
    if (frmMovieData *w = working())
        w->items().cmdAdd_Click();
}

void frmMark::cmdins_Click()
{
    if (frmMovieData *w = working())
        w->items().CmdIns_Click();
}

void frmMark::cmdOK_Click()
{
    frmMovieData *w = working();
    if (!w)
        return;
    // All checks come before the first cell is written, so a refused OK leaves the row untouched
    // and the window open.
    double in = 0;
    double out = 0;
    try {
        in = TimeToSecs(lblMarkIn->text());
        out = TimeToSecs(LblMarkOut->text());
    } catch (const std::invalid_argument &) {
        ShowMsg(kDurationError);
        return;
    }
    if (out <= in) {
        ShowMsg(QStringLiteral("The mark-out must come after the mark-in."));
        return;
    }
    if (!fitsDuration(out - in)) {
        ShowMsg(durationTooLongMessage(out - in));
        return;
    }
    PlaylistGridView *grid = w->FlexG;
    // The row written is the one current in the grid now, which need not be the row given to
    // openForRow. Item rows count from 1.
    const int row = grid->currentRow();
    if (row < 1 || row > grid_cells::itemRows(grid)) {
        ShowMsg(QStringLiteral("Select the row of the playlist to mark first."));
        return;
    }
    // From 00:01:00 to 00:01:45 stores a Duration of 45, in seconds, while From and To keep the
    // text of the labels.
    grid_cells::setText(grid, row, PlaylistColumn::Duration, platform::numberText(out - in));
    grid_cells::setText(grid, row, PlaylistColumn::From, lblMarkIn->text());
    grid_cells::setText(grid, row, PlaylistColumn::To, LblMarkOut->text());
    // Recalculation runs once the three cells hold their new values, and the current cell is set
    // after it.
    w->grid().cmdRecalculate_Click();
    grid_cells::setCurrent(grid, row, PlaylistColumn::Time);
    close();
}

void frmMark::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("markinout"));
    QWidget::mouseDoubleClickEvent(event);
}
