/*
 * Adds live-input buttons, a small preview player and the controls for playing a video over live
 * output to the console window. Actions on the output are calls by name through output_link, and
 * the enabled states of the buttons carry the order of work: Load readies Play, Play readies Stop,
 * Stop leads back to Load. Load itself only remembers the chosen file and its tab. Opening a file
 * in the preview also sets the advertisement mark in the store and the step by which a one-second
 * timer widens the progress bar.
 */
#include "schedule/live_video_panel.h"

#include "core/dialogs.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/live_folder_browser.h"
#include "playlist/media_browser.h"
#include "schedule/output_link.h"
#include "schedule/session_console.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace output_link;

namespace {

// Full width of the progress bar in pixels; PrepareLiveVideo divides it by the video's length.
constexpr int kBarWidth = 185;

// Play on the left half, stop on the right.
QPixmap playStopPicture()
{
    // The triangle ends at x 14 and the square begins at 24; picPlayStop_MouseUp splits the
    // picture between them at 18. The label has this same fixed size, so a mouse position needs no
    // scaling.
    QPixmap picture(39, 15);
    picture.fill(Qt::lightGray);
    QPainter paint(&picture);
    paint.setBrush(Qt::darkGreen);
    paint.drawPolygon(QPolygon({ QPoint(5, 2), QPoint(14, 7), QPoint(5, 12) }));
    paint.setBrush(Qt::darkRed);
    paint.drawRect(24, 3, 9, 9);
    return picture;
}

} // namespace

LiveVideoPanel::LiveVideoPanel(frmMovieData &window, QWidget *panel)
    : QObject(panel)
    , w(window)
{
    auto *box = new QWidget(panel);
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < 4; ++i) {
        // Object names, captions and the input number passed on count from 1, the array from 0.
        cmdInputSet[size_t(i)] = namedButton(box, QStringLiteral("cmdInputSet%1").arg(i + 1),
            QStringLiteral("Live %1").arg(i + 1));
        grid->addWidget(cmdInputSet[size_t(i)], 0, i);
        connect(cmdInputSet[size_t(i)], &QPushButton::clicked, this,
            [this, i] { cmdInputSet_Click(i + 1); });
    }
    cmdLiveSettings = namedButton(box, QStringLiteral("cmdLiveSettings"), QStringLiteral("Settings"));
    grid->addWidget(cmdLiveSettings, 0, 4);
    cmdLoadVideoDuringLive
        = namedButton(box, QStringLiteral("cmdLoadVideoDuringLive"), QStringLiteral("Load"));
    cmdStopVideoDuringLive
        = namedButton(box, QStringLiteral("cmdStopVideoDuringLive"), QStringLiteral("Stop"));
    cmdStopVideoDuringLive->setEnabled(false);
    chkADPIP = named(new QCheckBox(QStringLiteral("PIP"), box), QStringLiteral("chkADPIP"));
    picProgbarContainer = named(new QFrame(box), QStringLiteral("picProgbarContainer"));
    picProgbarContainer->setFixedSize(kBarWidth, 10);
    // A child of the container, so whatever grows past the container's width is not drawn.
    picProgressBar = named(new QWidget(picProgbarContainer), QStringLiteral("picProgressBar"));
    picProgressBar->setAutoFillBackground(true);
    picProgressBar->setStyleSheet(QStringLiteral("background: #3070c0"));
    picProgressBar->setGeometry(0, 0, 0, 10);
    Timer3Ad = named(new QTimer(this), QStringLiteral("Timer3Ad"));
    Timer3Ad->setInterval(1000);
    Pexor1Live = named(new Pexor(box), QStringLiteral("Pexor1Live"));
    Pexor1Live->setMinimumSize(160, 120);
    picPlayStop = named(new QLabel(box), QStringLiteral("picPlayStop"));
    picPlayStop->setPixmap(playStopPicture());
    picPlayStop->setFixedSize(39, 15);
    // A QLabel has no clicked signal; eventFilter picks up the mouse release instead.
    picPlayStop->installEventFilter(this);
    grid->addWidget(cmdLoadVideoDuringLive, 1, 0);
    grid->addWidget(cmdStopVideoDuringLive, 1, 2);
    grid->addWidget(chkADPIP, 1, 3);
    grid->addWidget(picProgbarContainer, 2, 0, 1, 3);
    grid->addWidget(Pexor1Live, 3, 0, 1, 3);
    grid->addWidget(picPlayStop, 3, 3);
    auto *folders = new LiveFolderBrowser(box);
    grid->addWidget(folders, 4, 0, 1, 4);
    // A file chosen here replaces the one Load took, but OverLiveCategory and the buttons stay as
    // they are.
    connect(folders, &LiveFolderBrowser::videoChosen, this,
        [this](const QString &path) { LiveOverlayVideoFile = path; });
    if (QLayout *layout = panel->layout())
        layout->addWidget(box);

    const std::array<QPushButton *, 4> starts
        = { w.cmdStart1, w.cmdStart2, w.cmdStart3, w.cmdStart4 };
    for (int i = 0; i < 4; ++i)
        connect(starts[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdStart_Click(i + 1); });
    connect(cmdLiveSettings, &QPushButton::clicked, this, &LiveVideoPanel::cmdLiveSettings_Click);
    connect(w.cmdPIP, &QPushButton::clicked, this, &LiveVideoPanel::cmdPIP_Click);
    connect(cmdLoadVideoDuringLive, &QPushButton::clicked, this,
        &LiveVideoPanel::cmdLoadVideoDuringLive_Click);
    connect(w.cmdPlayVideoDuringLive, &QPushButton::clicked, this,
        &LiveVideoPanel::cmdPlayVideoDuringLive_Click);
    connect(cmdStopVideoDuringLive, &QPushButton::clicked, this,
        &LiveVideoPanel::cmdStopVideoDuringLive_Click);
    connect(Timer3Ad, &QTimer::timeout, this, &LiveVideoPanel::Timer3Ad_Timer);
    connect(Pexor1Live, &Pexor::Complete, this, [this] { w.MediaBrowser1->enableLoadingList(); });
    connect(Pexor1Live, &Pexor::OpenComplete, this,
        [this] { w.MediaBrowser1->enableLoadingList(); });
    // This callback keeps a bare pointer to the panel. Qt drops the connections when this object
    // is destroyed, but not the callback, so the browser must not use it after that.
    w.MediaBrowser1->openOnLiveView = [this](const QString &file) { return openOnLiveView(file); };
    connect(w.MediaBrowser1, &MediaBrowser::liveViewLoaded, this,
        [this](const QString &name) { w.lblSelectedfile_Caption = name; });
}

bool LiveVideoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the release before the label does, so a disabled label has to be ruled out
    // here. The event is passed on in either case.
    if (watched == picPlayStop && event->type() == QEvent::MouseButtonRelease
        && picPlayStop->isEnabled())
        picPlayStop_MouseUp(static_cast<QMouseEvent *>(event)->position().toPoint().x());
    return QObject::eventFilter(watched, event);
}

void LiveVideoPanel::cmdStart_Click(int input)
{
    // Inputs 2 and 3 turn their own button off and the next one on, so the inputs come up in
    // order; 4 has no successor. Input 1 is started by the session console, and only its line is
    // shown here.
    switch (input) {
    case 1:
        SessionConsole::of(w).cmdStartLive_Click();
        w.Line1->show();
        break;
    case 2:
        callOutput("ShowTVNo2");
        w.cmdStart3->setEnabled(true);
        w.cmdStart2->setEnabled(false);
        w.Line2->show();
        break;
    case 3:
        callOutput("ShowTVNo3");
        w.cmdStart4->setEnabled(true);
        w.cmdStart3->setEnabled(false);
        w.Line3->show();
        break;
    case 4:
        callOutput("ShowTVNo4");
        w.cmdStart4->setEnabled(false);
        w.Line4->show();
        break;
    default:
        break;
    }
}

void LiveVideoPanel::openSettings(int input, bool setLinksTab)
{
    // Set before frmTV is loaded, so the number is already in place when that window's load code
    // runs.
    w.LiveInputNumber = int16_t(input);
    // Shown while the settings window loads, and gone once it is shown.
    platform::windows::show(QStringLiteral("frmLoading"));
    QWidget *tv = platform::windows::load(QStringLiteral("frmTV"));
    if (tv && setLinksTab) {
        if (auto *tabs = tv->findChild<QTabWidget *>(QStringLiteral("SSTab1")))
            tabs->setTabEnabled(1, input == 1);
    }
    if (tv)
        tv->show();
    // Outside the tests on tv, so the loading window also goes away when frmTV could not be
    // loaded.
    platform::windows::unload(QStringLiteral("frmLoading"));
}

void LiveVideoPanel::cmdInputSet_Click(int input)
{
    openSettings(input, true);
}

void LiveVideoPanel::cmdLiveSettings_Click()
{
    // Works on input 1 but leaves the second tab as the load set it.
    openSettings(1, false);
}

void LiveVideoPanel::cmdPIP_Click()
{
    // The output is asked for its state on each click; no copy is kept here that could drift. The
    // caption then names what the next click will do. Names passed as text are not checked by the
    // compiler, so a renaming has to be made on both sides.
    if (outputValue("PIPIsRrunning").toInt() != 0) {
        w.cmdPIP->setText(QStringLiteral("Show"));
        callOutput("HidePIP");
    } else {
        w.cmdPIP->setText(QStringLiteral("Hide"));
        callOutput("StartPIP");
    }
}

void LiveVideoPanel::cmdLoadVideoDuringLive_Click()
{
    progressWidth = 0;
    picProgressBar->resize(0, picProgressBar->height());
    w.cmdPlayVideoDuringLive->setEnabled(true);
    cmdStopVideoDuringLive->setEnabled(false);
    LiveOverlayVideoFile = w.MediaBrowser1->MoreFFile;
    w.ControlsHiddenDuringVideoPlayoutDuringLive = 0;
    // Stored counting from 1: tab index 10 becomes 11, the value cmdPlayVideoDuringLive_Click
    // tests for.
    OverLiveCategory = int16_t(w.MediaBrowser1->SSTab1->currentIndex() + 1);
}

void LiveVideoPanel::cmdPlayVideoDuringLive_Click()
{
    if (chkADPIP->isChecked()) {
        // The file chosen in the browser now, whatever Load took.
        callOutput("StartVideo4LivePIP", { w.MediaBrowser1->MoreFFile });
        // The PIP way ends here: it does not start the progress timer or touch the output player's
        // volume.
        cmdLoadVideoDuringLive->setEnabled(false);
        w.cmdPlayVideoDuringLive->setEnabled(false);
        cmdStopVideoDuringLive->setEnabled(true);
        return;
    }
    if (OverLiveCategory == 11) {
        callOutput("HideChannelLogozForAds");
        callOutput("HideCONTROLS");
        // Records that the output's controls were hidden; the next Load sets it back to 0.
        w.ControlsHiddenDuringVideoPlayoutDuringLive = 1;
    }
    cmdStopVideoDuringLive->setEnabled(true);
    callOutput("PlayVideoOverLive", { LiveOverlayVideoFile });
    Timer3Ad->start();
    callOutput("pexorun2_MovieStarted");
    // Mutes the output player while the video runs; Stop brings the volume back.
    setOutputPlayerValue("Volume", 0);
}

void LiveVideoPanel::cmdStopVideoDuringLive_Click()
{
    const SettingsStore &s = store();
    if (chkADPIP->isChecked()) {
        callOutput("EndVideoOverLive", { 0 });
    } else {
        if (s.CompressInterval > 0)
            callOutput("StartBannerCycle");
        callOutput("pexorun2_MovieOver");
        // With OffScreenOutput at 1 the stored DecklinkVol is restored, otherwise full volume,
        // 100.
        setOutputPlayerValue("Volume", s.OffScreenOutput == 1 ? int(s.DecklinkVol) : 100);
        callOutput("EndVideoOverLive", { 1 });
    }
    // Play stays off after a stop, so Load has to be pressed before the next video.
    w.cmdPlayVideoDuringLive->setEnabled(false);
    cmdStopVideoDuringLive->setEnabled(false);
    cmdLoadVideoDuringLive->setEnabled(true);
}

void LiveVideoPanel::picPlayStop_MouseUp(int x)
{
    try {
        // Left of 18 opens and plays the file chosen in the browser, muted; from 18 on it stops
        // the preview.
        if (x >= 18) {
            Pexor1Live->Stop();
            return;
        }
        Pexor1Live->OpenFile(w.MediaBrowser1->MoreFFile, 0, 0, 0);
        Pexor1Live->setVolume(0);
        Pexor1Live->Start();
    } catch (const pexorin::AutomationError &e) {
        // The preview is a courtesy: the operator sees it stays dark.
        qInfo().noquote() << "frmMovieData: live preview:" << e.what();
    }
}

void LiveVideoPanel::Timer3Ad_Timer()
{
    // The container clips the bar, so it is full after the file's duration.
    progressWidth += LiveVideoProgressStep;
    // The width is kept as a fraction and rounded only for drawing, so small steps do not get
    // lost. The cap of a million keeps the number within int however long the timer runs.
    picProgressBar->resize(int(std::lround(std::min(progressWidth, 1e6))),
        picProgressBar->height());
}

bool LiveVideoPanel::openOnLiveView(const QString &file)
{
    // False tells the caller that nothing was opened here, because the first tab is not in front.
    if (w.SSTab2->currentIndex() != 0)
        return false;
    // Start and stop are both second 1, so the preview holds a still picture and does not play on.
    Pexor1Live->OpenFile(file, 1.0, 1.0, 0);
    Pexor1Live->setVolume(0);
    // A negative result is turned into an exception for the caller. PrepareLiveVideo is then not
    // reached, so the buttons and the progress step keep their former state.
    if (Pexor1Live->Start() < 0)
        throw pexorin::AutomationError(0, QStringLiteral("No proper Decoders to Open this File found"));
    PrepareLiveVideo();
    return true;
}

void LiveVideoPanel::PrepareLiveVideo()
{
    picPlayStop->setEnabled(true);
    store().OverLiveVideoKind = w.MediaBrowser1->SSTab1->currentIndex() == MediaBrowser::AdsTab
        ? QStringLiteral("ADVT")
        : QString();
    // A newly previewed file has to be loaded before it can be played, so only Load is on.
    cmdLoadVideoDuringLive->setEnabled(true);
    w.cmdPlayVideoDuringLive->setEnabled(false);
    cmdStopVideoDuringLive->setEnabled(false);
    const double duration = Pexor1Live->Duration();
    if (duration != 0) {
        // Whole seconds match the timer's ticks: 37.8 seconds count as 37, giving a step of 5
        // pixels and a full bar of 185 after 37 ticks. A video under one second rounds down to 0,
        // and the test below avoids dividing by it.
        const double seconds = std::floor(duration);
        if (seconds > 0)
            LiveVideoProgressStep = kBarWidth / seconds;
    }
}
