/*
 * Runs an editor in which each component of the output screen is a box on a scaled canvas, to be
 * dragged, nudged or, for two of them, resized. Form_Load has to run before the window is of use:
 * it sizes the canvas from the store and fills m_model. From then on buttons, arrow keys and drags
 * change m_model first, and showModel redraws boxes and labels from it. A drag runs from the event
 * filter through startDrag, the window's own mouse handlers and endDrag. The layout is saved only
 * through cmdSave_Click, which also updates the output.
 */
#include "layout/frmPositioning2007.h"

#include "core/store.h"
#include "layout/apply_to_output.h"
#include "platform/named_widget.h"
#include "platform/windows.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QScreen>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmPositioning2007);

namespace {

constexpr int kStep = 2;

// A test card standing for the programme picture: colour bars, a grid and a centre circle.
QPixmap testCard(QSize size)
{
    QPixmap card(size);
    QPainter p(&card);
    const QColor bars[]
        = { Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue, Qt::black };
    const int n = int(std::size(bars));
    for (int i = 0; i < n; ++i) {
        // Both edges come from the same formula, so rounding leaves no gap between bars: at a
        // width of 100, bar 0 runs from 0 to 12 and bar 1 from 12 to 25.
        const int x0 = size.width() * i / n;
        const int x1 = size.width() * (i + 1) / n;
        p.fillRect(x0, 0, x1 - x0, size.height(), bars[i].darker(130));
    }
    p.setPen(QColor(200, 200, 200));
    // At least 8 pixels, since a height under 12 would give a step of 0 and the loops below would
    // not end. A height of 288 gives 24.
    const int cell = std::max(8, size.height() / 12);
    for (int x = 0; x < size.width(); x += cell)
        p.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += cell)
        p.drawLine(0, y, size.width(), y);
    const int r = size.height() * 2 / 5;
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QPoint(size.width() / 2, size.height() / 2), r, r);
    return card;
}

// The signage player's box: a screen with a play mark.
QPixmap signagePicture()
{
    QPixmap picture(60, 60);
    picture.fill(QColor(40, 40, 60));
    QPainter p(&picture);
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(6, 8, 48, 34);
    p.setBrush(Qt::white);
    const QPoint play[] = { { 24, 16 }, { 24, 34 }, { 38, 25 } };
    p.drawPolygon(play, 3);
    p.drawLine(22, 50, 38, 50);
    return picture;
}

QLabel *still(QWidget *parent, const char *name, QSize size)
{
    auto *label = named(new QLabel(parent), QString::fromLatin1(name));
    label->setPixmap(testCard(size));
    label->hide();
    return label;
}

// Builds the object name of one widget in an array: picComp and 3 give picComp(3).
QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

void setBold(QLabel *label, bool bold)
{
    if (!label)
        return;
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

frmPositioning2007::frmPositioning2007()
{
    setObjectName(QStringLiteral("frmPositioning2007"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(1018, 736);
    Picture1 = named(new QLabel(this), QStringLiteral("Picture1"));
    // The still is stretched to the canvas, whose size comes from the frame and need not equal the
    // picture's.
    Picture1->setScaledContents(true);
    picSD = still(this, "picSD", { 360, 288 });
    picHD = still(this, "picHD", { 640, 360 });
    pichd1080 = still(this, "pichd1080", { 960, 540 });
    picbaby720 = still(this, "picbaby720", { 360, 288 });
    picbaby1080 = still(this, "picbaby1080", { 960, 540 });
    // Set before Form_Load chooses, so paintBox never meets a null still.
    m_movieStill = picbaby720;

    for (const LayoutComponent &c : layoutComponents()) {
        auto *box = named(new QLabel(Picture1), indexed("picComp", c.no));
        // A label takes no focus from a click by default, and without focus the arrow keys would
        // not reach the event filter.
        box->setFocusPolicy(Qt::ClickFocus);
        box->installEventFilter(this);
        // The arrays are filled by component number but walked from 0 to kLayoutComponents - 1,
        // and paintBox reads layoutComponents() by position. The table must therefore hold each
        // number once and in order, or a null or wrong box is used.
        picComp[size_t(c.no)] = box;
    }

    Frame1 = named(new QFrame(this), QStringLiteral("Frame1"));
    Frame2 = named(new QFrame(this), QStringLiteral("Frame2"));
    for (QFrame *frame : { Frame1, Frame2 })
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *grid = new QGridLayout(Frame2);
    grid->setVerticalSpacing(1);
    // The frame follows its names, which widen as the one chosen turns bold.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    Label2 = named(new QLabel(QStringLiteral("Components :"), Frame2), QStringLiteral("Label2"));
    Label3 = named(new QLabel(QStringLiteral("Top"), Frame2), QStringLiteral("Label3"));
    Label4 = named(new QLabel(QStringLiteral("Left"), Frame2), QStringLiteral("Label4"));
    Label5 = named(new QLabel(QStringLiteral("Width, Height"), Frame2), QStringLiteral("Label5"));
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Label4, 0, 2);
    grid->addWidget(Label5, 0, 3, 1, 2);
    for (const LayoutComponent &c : layoutComponents()) {
        const size_t i = size_t(c.no);
        const int row = c.no + 1;
        Label1[i]
            = named(new QLabel(QString::fromLatin1(c.label), Frame2), indexed("Label1", c.no));
        Label1[i]->installEventFilter(this);
        lbltop[i] = named(new QLabel(QStringLiteral("0"), Frame2), indexed("lbltop", c.no));
        lblLeft[i] = named(new QLabel(QStringLiteral("0"), Frame2), indexed("lblLeft", c.no));
        grid->addWidget(Label1[i], row, 0);
        grid->addWidget(lbltop[i], row, 1);
        grid->addWidget(lblLeft[i], row, 2);
        // A component without a width key keeps null entries here; showModel and setBold test for
        // them.
        if (c.widthKey) {
            lblWidth[i] = named(new QLabel(QStringLiteral("0"), Frame2), indexed("lblWidth", c.no));
            lblHeight[i]
                = named(new QLabel(QStringLiteral("0"), Frame2), indexed("lblHeight", c.no));
            grid->addWidget(lblWidth[i], row, 3);
            grid->addWidget(lblHeight[i], row, 4);
        }
    }
    lblCompNo = named(new QLabel(QStringLiteral("0"), Frame1), QStringLiteral("lblCompNo"));
    Line1 = named(new QFrame(this), QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);

    const auto button = [this](const char *name, const char *caption) {
        return namedButton(Frame1, QString::fromLatin1(name), QString::fromLatin1(caption));
    };
    cmdMoveUp = button("cmdMoveUp", "UP");
    cmdMoveDown = button("cmdMoveDown", "DOWN");
    cmdMoveLeft = button("cmdMoveLeft", "LEFT");
    cmdMoveRight = button("cmdMoveRight", "RIGHT");
    // The numbers do not run with the captions: Command1 and Command3 change the width, Command2
    // and Command4 the height.
    Command1 = button("Command1", "+ WIDTH");
    Command3 = button("Command3", "- WIDTH");
    Command2 = button("Command2", " + HEIGHT");
    Command4 = button("Command4", "- HEIGHT");
    cmdDefa = button("cmdDefa", "&Defaults");
    cmdSave = button("cmdSave", "&Save");
    Command5 = button("Command5", "Show Backin Box");
    cmdExit = button("cmdExit", "E&xit");
    auto *buttons = new QGridLayout(Frame1);
    buttons->addWidget(cmdMoveDown, 0, 0);
    buttons->addWidget(cmdMoveRight, 0, 1);
    buttons->addWidget(Command2, 0, 2);
    buttons->addWidget(Command1, 0, 3);
    buttons->addWidget(cmdDefa, 0, 4);
    buttons->addWidget(cmdSave, 0, 5);
    buttons->addWidget(cmdMoveUp, 1, 0);
    buttons->addWidget(cmdMoveLeft, 1, 1);
    buttons->addWidget(Command4, 1, 2);
    buttons->addWidget(Command3, 1, 3);
    buttons->addWidget(Command5, 1, 4);
    buttons->addWidget(cmdExit, 1, 5);
    buttons->addWidget(lblCompNo, 0, 6);

    connect(cmdMoveUp, &QPushButton::clicked, this, &frmPositioning2007::cmdMoveUp_Click);
    connect(cmdMoveDown, &QPushButton::clicked, this, &frmPositioning2007::cmdMoveDown_Click);
    connect(cmdMoveLeft, &QPushButton::clicked, this, &frmPositioning2007::cmdMoveLeft_Click);
    connect(cmdMoveRight, &QPushButton::clicked, this, &frmPositioning2007::cmdMoveRight_Click);
    connect(Command1, &QPushButton::clicked, this, &frmPositioning2007::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmPositioning2007::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPositioning2007::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &frmPositioning2007::Command4_Click);
    connect(cmdDefa, &QPushButton::clicked, this, &frmPositioning2007::cmdDefa_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPositioning2007::cmdSave_Click);
    connect(Command5, &QPushButton::clicked, this, &frmPositioning2007::ShowBackInPreview);
    connect(cmdExit, &QPushButton::clicked, this, &frmPositioning2007::cmdExit_Click);
}

frmPositioning2007::~frmPositioning2007() = default;

void frmPositioning2007::Form_Load()
{
    const SettingsStore &s = store();
    setWindowTitle(s.SoftwareName + QStringLiteral(" - Screen Positioning"));
    // A frame of 1920 by 1080 gives a canvas of 960 by 540. In a window 1018 wide its left edge
    // then falls at 29.
    const QSize canvas(int(s.FrameWidth / 2), int(s.FrameHeight / 2));
    resize(std::max(width(), canvas.width() + 20), height());
    Picture1->setGeometry((width() - canvas.width()) / 2, 10, canvas.width(), canvas.height());
    if (s.Resolution == 1920) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            resize(width(), screen->availableGeometry().height());
        Picture1->setPixmap(pichd1080->pixmap());
        m_movieStill = picbaby1080;
    } else {
        Picture1->setPixmap((s.Resolution == 1280 ? picHD : picSD)->pixmap());
        m_movieStill = picbaby720;
    }
    // The buttons' first row stands 10 pixels below the canvas.
    const int below = Picture1->geometry().bottom() + 1 + 10;
    // Each frame gets its size before its move, because the centring uses its width and Frame2's
    // place uses Frame1's bottom edge.
    Frame1->adjustSize();
    Frame1->move((width() - Frame1->width()) / 2, below - 10);
    Frame2->adjustSize();
    Frame2->move((width() - Frame2->width()) / 2, Frame1->geometry().bottom() + 6);
    resize(width(), std::max(height(), Frame2->geometry().bottom() + 10));
    Line1->hide();

    // The Movie box ends on top of all; 11 to 19 lie under these.
    for (int i : { 0, 3, 8, 4, 5, 6, 7, 10, 2, 1, 9 })
        picComp[size_t(i)]->raise();
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    move(0, y());

    LoadPositions(m_model);
    lblCompNo->setText(QStringLiteral("0"));
    for (QPushButton *b : { Command1, Command2, Command3, Command4 })
        b->hide();
    showModel();
}

void frmPositioning2007::paintBox(int i)
{
    const CanvasBox &box = m_model.boxes[size_t(i)];
    // A pixmap of zero width or height cannot be painted on, so each side is at least 1. showModel
    // rounds in the same way, which keeps picture and box equal in size.
    const QSize size(
        std::max(1, int(std::lround(box.width))), std::max(1, int(std::lround(box.height))));
    QPixmap picture(size);
    // The red part stays within 255 up to component 21, where it is 252.
    picture.fill(QColor(12 * i, 200 + i, 210 - i));
    QPainter p(&picture);
    // The Movie still is stretched to its box, while the signage picture is drawn at its own 60 by
    // 60 from the corner, so a smaller box cuts it off.
    if (i == layout_no::Movie)
        p.drawPixmap(picture.rect(), m_movieStill->pixmap());
    else if (i == layout_no::Scala)
        p.drawPixmap(0, 0, signagePicture());
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop,
        QString::fromLatin1(layoutComponents()[size_t(i)].label));
    // The painter has to let go of the pixmap before the label takes it.
    p.end();
    picComp[size_t(i)]->setPixmap(picture);
}

void frmPositioning2007::showModel()
{
    for (int i = 0; i < kLayoutComponents; ++i) {
        const size_t n = size_t(i);
        const CanvasBox &box = m_model.boxes[n];
        paintBox(i);
        picComp[n]->setGeometry(int(std::lround(box.left)), int(std::lround(box.top)),
            std::max(1, int(std::lround(box.width))), std::max(1, int(std::lround(box.height))));
        picComp[n]->setVisible(box.visible);
        lbltop[n]->setText(m_model.top[n]);
        lblLeft[n]->setText(m_model.left[n]);
        if (lblWidth[n]) {
            lblWidth[n]->setText(m_model.width[n]);
            lblHeight[n]->setText(m_model.height[n]);
        }
    }
}

void frmPositioning2007::selectComponent(int i)
{
    if (i < 0 || i >= kLayoutComponents)
        return;
    m_selected = i;
    lblCompNo->setText(QString::number(i));
    for (int n = 0; n < kLayoutComponents; ++n) {
        const bool chosen = n == i;
        picComp[size_t(n)]->setFrameStyle(chosen ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        for (QLabel *label : { Label1[size_t(n)], lbltop[size_t(n)], lblLeft[size_t(n)],
                 lblWidth[size_t(n)], lblHeight[size_t(n)] })
            setBold(label, chosen && label != lblWidth[size_t(n)] && label != lblHeight[size_t(n)]);
    }
    // Only these two are offered a change of size. growSelected makes no check of its own, so
    // hiding the buttons does the limiting here.
    const bool sizable = i == layout_no::Movie || i == layout_no::PIP;
    for (QPushButton *b : { Command1, Command2, Command3, Command4 })
        b->setVisible(sizable);
}

void frmPositioning2007::Label1_Click(int i)
{
    // The Movie box covers most of the canvas: any name hides it, its own shows it again.
    CanvasBox &movie = m_model.boxes[layout_no::Movie];
    if (movie.visible)
        movie.visible = false;
    else if (i == layout_no::Movie)
        movie.visible = true;
    // Just one flag changed, so this widget is set directly; the flag is kept in the model because
    // the next showModel sets the visibility from it.
    picComp[layout_no::Movie]->setVisible(movie.visible);
    selectComponent(i);
}

void frmPositioning2007::moveSelected(double down, double right)
{
    m_model.moveBy(m_selected, down, right);
    showModel();
}

void frmPositioning2007::growSelected(double wider, double higher)
{
    m_model.growBy(m_selected, wider, higher);
    showModel();
}

void frmPositioning2007::cmdMoveUp_Click()
{
    moveSelected(-kStep, 0);
}
void frmPositioning2007::cmdMoveDown_Click()
{
    moveSelected(kStep, 0);
}
void frmPositioning2007::cmdMoveLeft_Click()
{
    moveSelected(0, -kStep);
}
void frmPositioning2007::cmdMoveRight_Click()
{
    moveSelected(0, kStep);
}
void frmPositioning2007::Command1_Click()
{
    growSelected(kStep, 0);
}
void frmPositioning2007::Command3_Click()
{
    growSelected(-kStep, 0);
}
void frmPositioning2007::Command2_Click()
{
    growSelected(0, kStep);
}
void frmPositioning2007::Command4_Click()
{
    growSelected(0, -kStep);
}

// Puts the defaults into the model and on the canvas but calls no save; that is left to
// cmdSave_Click.
void frmPositioning2007::cmdDefa_Click()
{
    const SettingsStore &s = store();
    if (s.Resolution == 1920) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            resize(width(), screen->availableGeometry().height());
    }
    applyDefaultLayout(m_model, s.Resolution, s.FrameWidth, s.FrameHeight);
    showModel();
}

void frmPositioning2007::cmdSave_Click()
{
    SavePositions(m_model);
    showModel();
    // ApplyToOutput is given no model, so the save has to come before it.
    ApplyToOutput();
}

// There is no showing without saving: pending moves are written and put on the output first.
void frmPositioning2007::ShowBackInPreview()
{
    cmdSave_Click();
    showBackInOnOutput();
}

// Closes the window by its name without saving or asking; changes since the last save were in
// m_model alone.
void frmPositioning2007::cmdExit_Click()
{
    platform::windows::unload(QStringLiteral("frmPositioning2007"));
}

// Hides the boxes and lets a rubber band of box i's size follow the pointer instead. The offset is
// the press point within the box, kept so that the outline does not jump to put its corner under
// the pointer.
void frmPositioning2007::startDrag(int i, QPoint offset)
{
    for (int n = 0; n < kLayoutComponents; ++n) {
        // Only the widgets are hidden. The model's flags stay as they are here, and showModel at
        // the end of the drag sets the boxes' visibility from them.
        m_shownBeforeDrag[size_t(n)] = m_model.boxes[size_t(n)].visible;
        picComp[size_t(n)]->hide();
    }
    m_dragged = i;
    m_dragOffset = offset;
    if (!m_outline)
        m_outline = new QRubberBand(QRubberBand::Rectangle, this);
    // The box's position is relative to the canvas, the outline's to the window: with the canvas
    // at 29, 10 a box at 100, 50 gets its outline at 129, 60.
    m_outline->setGeometry(
        QRect(Picture1->mapTo(this, picComp[size_t(i)]->pos()), picComp[size_t(i)]->size()));
    m_outline->show();
    selectComponent(i);
    // The pressed box is now hidden, so the window grabs the mouse to get the moves and the
    // release itself.
    grabMouse();
}

void frmPositioning2007::endDrag(QPoint windowPoint)
{
    const int i = m_dragged;
    m_dragged = -1;
    releaseMouse();
    if (m_outline)
        m_outline->hide();
    const QPoint onCanvas = Picture1->mapFrom(this, windowPoint);
    // On a canvas 960 wide, x from 0 to 959 counts as a drop and 960 is already outside.
    if (Picture1->rect().contains(onCanvas)) {
        m_model.dropAt(i, onCanvas.x(), onCanvas.y(), m_dragOffset.x(), m_dragOffset.y());
    } else {
        // Off the canvas: the component stays where it was and the boxes come back.
        for (int n = 0; n < kLayoutComponents; ++n)
            m_model.boxes[size_t(n)].visible = m_shownBeforeDrag[size_t(n)];
    }
    showModel();
}

void frmPositioning2007::mouseMoveEvent(QMouseEvent *event)
{
    // The event is in window coordinates, as the outline is: a pointer at 200, 100 with an offset
    // of 5, 5 puts the outline at 195, 95.
    if (m_dragged >= 0 && m_outline)
        m_outline->move(event->position().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void frmPositioning2007::mouseReleaseEvent(QMouseEvent *event)
{
    // Another button released during a drag leaves it running.
    if (m_dragged >= 0 && event->button() == Qt::LeftButton)
        endDrag(event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

// Handles presses on names and boxes, and arrow keys on a box that has the focus. Returning true
// consumes the event; the rest goes on to the base class.
bool frmPositioning2007::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < kLayoutComponents; ++i) {
        if (watched == Label1[size_t(i)] && event->type() == QEvent::MouseButtonPress) {
            Label1_Click(i);
            return true;
        }
        if (watched != picComp[size_t(i)])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            auto *press = static_cast<QMouseEvent *>(event);
            // A press during a running drag must not start another, which would overwrite the
            // drag's saved state.
            if (press->button() == Qt::LeftButton && m_dragged < 0) {
                startDrag(i, press->position().toPoint());
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            // The keys act on m_selected, which need not be box i, the one with the focus.
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Left:
                cmdMoveLeft_Click();
                return true;
            case Qt::Key_Up:
                cmdMoveUp_Click();
                return true;
            case Qt::Key_Right:
                cmdMoveRight_Click();
                return true;
            case Qt::Key_Down:
                cmdMoveDown_Click();
                return true;
            default:
                break;
            }
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}
