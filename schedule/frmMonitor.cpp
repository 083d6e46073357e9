/*
 * Shows the output picture, two level bars and a memory figure in a small window that stays on
 * top. ShowFromConsole loads and shows the window, then gives the output player the handle of
 * Picture1 to draw into. Form_Load picks sizes and timers from the edition flags in the store.
 * After that Timer1 polls audioLevels and shrinks the black covers over the green bars, while
 * TimerRam rewrites the memory text. MeterHeight links these steps: layOut and Timer1_Timer both
 * read it, so it has to be set before either runs.
 */
#include "schedule/frmMonitor.h"

#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/handles.h"
#include "platform/named_widget.h"
#include "platform/units.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "schedule/memory_text.h"
#include "schedule/output_link.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

KELVANE_REGISTER_WINDOW(frmMonitor);

namespace {

constexpr int kBarWidth = 25;

QWidget *panel(QWidget *parent, const QString &name, const QColor &colour)
{
    // A plain child QWidget does not paint its palette's Window colour unless autoFillBackground
    // is on; without it the bars and covers would show no colour.
    auto *w = named(new QWidget(parent), name);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

} // namespace

frmMonitor::frmMonitor()
{
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(QStringLiteral("Quenvar Monitor"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    Picture1 = panel(this, QStringLiteral("Picture1"), Qt::black);
    picVUBARL[0] = panel(this, QStringLiteral("picVUBARL(0)"), Qt::green);
    picVUBARR[0] = panel(this, QStringLiteral("picVUBARR(0)"), Qt::green);
    // The covers are children of the bars, so their positions count from the bar's own corner and
    // hiding a bar hides its cover too.
    picVUBARDL[0] = panel(picVUBARL[0], QStringLiteral("picVUBARDL(0)"), Qt::black);
    picVUBARDR[0] = panel(picVUBARR[0], QStringLiteral("picVUBARDR(0)"), Qt::black);
    Picture2 = named(new QWidget(this), QStringLiteral("Picture2"));
    auto *caption = new QLabel(QStringLiteral("  RAM USAGE"), Picture2);
    lblRAM = named(new QLabel(QStringLiteral("0"), Picture2), QStringLiteral("lblRAM"));
    // One row: the window's height leaves the panel less than two lines under the picture.
    caption->adjustSize();
    caption->move(0, 0);
    lblRAM->setGeometry(caption->width() + 4, 0, 200 - caption->width() - 4, caption->height());
    Picture2->resize(200, caption->height());
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    TimerRam = named(new QTimer(this), QStringLiteral("TimerRam"));
    TimerRam->setInterval(2500);
    // Runs from construction on; Form_Load stops it again in editions without the memory line.
    // Timer1 is left for Form_Load to start.
    TimerRam->start();
    // Picture1 is a bare QWidget without a click signal, so its mouse events reach Picture1_Click
    // through eventFilter.
    Picture1->installEventFilter(this);
    connect(Timer1, &QTimer::timeout, this, &frmMonitor::Timer1_Timer);
    connect(TimerRam, &QTimer::timeout, this, &frmMonitor::TimerRam_Timer);
    // The player is looked up at each reading, so a changed output player is followed. Without a
    // Pexor the two references stay as the caller set them.
    audioLevels = [](int &left, int &right) {
        if (auto *player = qobject_cast<Pexor *>(output_link::outputPlayer()))
            player->GetAudioLevel(left, right);
    };
}

frmMonitor *frmMonitor::ShowFromConsole()
{
    auto *monitor
        = qobject_cast<frmMonitor *>(platform::windows::load(QStringLiteral("frmMonitor")));
    if (!monitor)
        return nullptr;
    monitor->show();
    // Sent on each call, also when the window was already open.
    output_link::callOutputPlayer(
        "SetPreviewWindow", { 0, int(platform::handles::windowHandle(monitor->Picture1)) });
    return monitor;
}

void frmMonitor::resizeTwips(int width, int height)
{
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and 4485 by 3495 comes
    // to 299 by 233.
    resize(platform::twipsToPixels(width), platform::twipsToPixels(height));
}

// Needs the final position and size of Picture1 and the final MeterHeight. With the picture at x 8
// and 273 wide, the left bar starts at 289 and the right one at 318. The covers start at full
// height, so both bars begin dark.
void frmMonitor::layOut()
{
    const int barsLeft = Picture1->x() + Picture1->width() + 8;
    picVUBARL[0]->setGeometry(barsLeft, Picture1->y(), kBarWidth, MeterHeight);
    picVUBARR[0]->setGeometry(barsLeft + kBarWidth + 4, Picture1->y(), kBarWidth, MeterHeight);
    picVUBARDL[0]->setGeometry(0, 0, kBarWidth, MeterHeight);
    picVUBARDR[0]->setGeometry(0, 0, kBarWidth, MeterHeight);
    Picture2->move(Picture1->x(), Picture1->y() + Picture1->height() + 4);
}

void frmMonitor::Form_Load()
{
    const SettingsStore &s = store();
    MonitorZoomed = 0;
    const bool memoryShown = s.LumivoPlusEdition == 1 || s.VistrelEdition == 1
        || s.KeldraEdition == 1 || s.QuillorEdition == 1 || s.SonvelEdition == 1
        || s.QuillorProEdition == 1;
    Picture2->setVisible(memoryShown);
    if (!memoryShown)
        TimerRam->stop();
    SetIcon(platform::handles::windowHandle(this), QStringLiteral("AAA"), true);
    MeterHeight = 200;
    Picture1->move(8, 8);
    if (s.VistrelEdition == 1 || s.LumivoPlusEdition == 1 || s.SonvelEdition == 1
        || s.QuillorProEdition == 1) {
        Timer1->start();
        resizeTwips(4485, 3495);
    } else {
        Timer1->stop();
        resizeTwips(4095, 3495);
    }
    // The full-height default; the next block shortens it for two editions. QuillorProEdition
    // passes through both size choices and the later one wins.
    Picture1->resize(273, 201);
    if (s.KeldraEdition == 1 || s.QuillorProEdition == 1) {
        Timer1->start();
        resizeTwips(4485, 2700);
        Picture1->resize(273, 150);
        MeterHeight = 150;
    }
    // Has to follow both blocks, since it reads the picture size and MeterHeight they leave
    // behind.
    layOut();
    move(platform::twipsToPixels(350), platform::twipsToPixels(850));
    if (s.SonvelEdition == 1)
        output_link::setTextOverlay(5, QStringLiteral("ON AIR"), 250, 100, QStringLiteral("Arial"),
            50, 0, 0, 255, -1, 0, 0);
}

void frmMonitor::Form_Unload()
{
    Timer1->stop();
}

void frmMonitor::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    QWidget::closeEvent(event);
}

// Each level point lights two pixels, up to MeterHeight. At height 200 a level of 60 lights 120
// pixels and leaves a cover of 80; at height 150 the bar is full from level 75. The cover keeps
// its top edge, so the green shows from the bottom up. Both levels start at 0, so a failed reading
// darkens the bars.
void frmMonitor::Timer1_Timer()
{
    int left = 0;
    int right = 0;
    if (audioLevels)
        audioLevels(left, right);
    const int leftHeight = std::min<int>(MeterHeight, 2 * left);
    const int rightHeight = std::min<int>(MeterHeight, 2 * right);
    picVUBARDL[0]->resize(kBarWidth, MeterHeight - leftHeight);
    picVUBARDR[0]->resize(kBarWidth, MeterHeight - rightHeight);
}

void frmMonitor::TimerRam_Timer()
{
    lblRAM->setText(GetWorkingSetText());
}

void frmMonitor::Picture1_Click()
{
    if (store().LumivoEdition != 1)
        return;
    if (MonitorZoomed == 0) {
        Picture1->resize(Picture1->width() * 2, Picture1->height() * 2);
        resize(width() * 2, height() * 2);
        // The doubled picture reaches over the place of the bars.
        picVUBARL[0]->hide();
        picVUBARR[0]->hide();
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        setAutoFillBackground(true);
        MonitorZoomed = 1;
    } else {
        // Fixed numbers rather than halves: they repeat the sizes Form_Load uses when no meter
        // edition is set, so change both places together.
        Picture1->resize(273, 201);
        resizeTwips(4095, 3495);
        MonitorZoomed = 0;
    }
}

bool frmMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to the release of any mouse button and does not consume the event, so Picture1 still
    // gets it.
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease)
        Picture1_Click();
    return QWidget::eventFilter(watched, event);
}
