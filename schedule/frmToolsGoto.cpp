/*
 * Keeps a small strip of five shortcut buttons on top, each opening another window by its
 * registered name, with a processor figure below them. Form_Load creates the usage meter and
 * starts Timer1, which rewrites the figure every 300 ms; Form_Unload stops the timer and drops the
 * meter. PlaceHidden can load the strip and set its left edge ahead of time, without showing it.
 */
#include "schedule/frmToolsGoto.h"

#include "core/helpers.h"
#include "platform/named_widget.h"
#include "platform/units.h"
#include "platform/windows.h"
#include "schedule/cpu_usage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmToolsGoto);

namespace {

// Shows the named window, or brings the one already open forward.
void bringUp(const QString &name)
{
    // Showing a window that is already visible does not restack it, hence the raise and the
    // activation. When no window comes back, the click does nothing.
    if (QWidget *window = platform::windows::show(name)) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace

frmToolsGoto::frmToolsGoto()
{
    setObjectName(QStringLiteral("frmToolsGoto"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("Scrolls"));
    Command2 = namedButton(this, QStringLiteral("Command2"), QStringLiteral("Settings"));
    Command3 = namedButton(this, QStringLiteral("Command3"), QStringLiteral("Folders"));
    Command4 = namedButton(this, QStringLiteral("Command4"), QStringLiteral("News"));
    Command5 = namedButton(this, QStringLiteral("Command5"), QStringLiteral("Logos"));
    lblCPU = named(new QLabel(QStringLiteral("CPU%"), this), QStringLiteral("lblCPU"));
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    auto *layout = new QGridLayout(this);
    int column = 0;
    // The counter ends at 5, the number of buttons, and then serves as the column span of the
    // label under them.
    for (QPushButton *b : { Command1, Command2, Command3, Command4, Command5 })
        layout->addWidget(b, 0, column++);
    layout->addWidget(lblCPU, 1, 0, 1, column);
    connect(Command1, &QPushButton::clicked, this, &frmToolsGoto::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmToolsGoto::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmToolsGoto::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmToolsGoto::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmToolsGoto::Command5_Click);
    connect(Timer1, &QTimer::timeout, this, &frmToolsGoto::Timer1_Timer);
}

// Defined here because std::unique_ptr needs the complete clsCPUUsage to delete it, and
// cpu_usage.h is included above.
frmToolsGoto::~frmToolsGoto() = default;

void frmToolsGoto::PlaceHidden()
{
    // Loads without showing and moves only the left edge; the top stays where it was.
    if (QWidget *panel = platform::windows::load(QStringLiteral("frmToolsGoto")))
        panel->move(platform::twipsToPixels(kLeftTwips), panel->y());
}

void frmToolsGoto::Form_Load()
{
    // Made before the timer starts, so the first tick already has a meter to read.
    m_cpu = std::make_unique<clsCPUUsage>();
    setWindowTitle(QStringLiteral("                         Short Cuts to Options"));
    Timer1->start();
}

void frmToolsGoto::Form_Unload()
{
    // The timer stops before its meter goes away; Timer1_Timer also checks for a null meter.
    Timer1->stop();
    m_cpu.reset();
}

void frmToolsGoto::Command1_Click()
{
    bringUp(QStringLiteral("frmScriptsForEdit"));
}

void frmToolsGoto::Command2_Click()
{
    bringUp(QStringLiteral("frmPref"));
}

void frmToolsGoto::Command3_Click()
{
    bringUp(QStringLiteral("frmCat"));
}

void frmToolsGoto::Command4_Click()
{
    // The notice covers the time frmNewsRelevant takes to open. It is unloaded after bringUp
    // returns, whether or not a window came up.
    QWidget *notice = platform::windows::load(QStringLiteral("frmLoading"));
    if (notice) {
        notice->show();
        // Painted now, without running other pending events in the middle of a click.
        notice->repaint();
    }
    bringUp(QStringLiteral("frmNewsRelevant"));
    platform::windows::unload(QStringLiteral("frmLoading"));
}

void frmToolsGoto::Command5_Click()
{
    bringUp(QStringLiteral("frmChannelLogos"));
}

void frmToolsGoto::Timer1_Timer()
{
    if (!m_cpu)
        return;
    // The label shows a scaled figure, not the reading itself: a quarter rounded down, plus 2. A
    // reading of 50 gives 12 + 2 = 14, 0 gives 2 and 100 gives 27.
    const int shown = int(std::floor(m_cpu->Usage() / 4.0)) + 2;
    lblCPU->setText(QStringLiteral("CPU : %1%").arg(shown));
}

void frmToolsGoto::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("ToolsGoTo"));
    QWidget::mouseDoubleClickEvent(event);
}
