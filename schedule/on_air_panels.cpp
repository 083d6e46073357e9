/*
 * Connects the console's buttons around the running output and owns three helpers: the back-in
 * countdown, the squeeze and the magic bars. The constructor makes the helpers and the hidden
 * Record button, and Form_Load later passes the window's load on to the squeeze and the bars.
 * Clicks either open another window or reach the output by name through output_link.
 */
#include "schedule/on_air_panels.h"

#include "core/dialogs.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "schedule/back_in.h"
#include "schedule/frmMonitor.h"
#include "schedule/frmToolsGoto.h"
#include "schedule/magic_bars.h"
#include "schedule/output_link.h"
#include "schedule/video_squeeze.h"

#include <QLayout>
#include <QPushButton>

OnAirPanels::OnAirPanels(frmMovieData &window, QTimer &backInTimer)
    : w(window)
{
    m_backIn = std::make_unique<BackInCountdown>(backInTimer);
    m_squeeze = std::make_unique<VideoSqueeze>(w);
    m_magicBars = std::make_unique<MagicBars>(w);
    cmdRecord = namedButton(w.Picture10, QStringLiteral("cmdRecord"), QStringLiteral("Record"));
    cmdRecord->hide();
    if (w.Picture10->layout())
        w.Picture10->layout()->addWidget(cmdRecord);
    connect(w.cmdMonitor, &QPushButton::clicked, this, &OnAirPanels::cmdMonitor_Click);
    connect(cmdRecord, &QPushButton::clicked, this, &OnAirPanels::cmdRecord_Click);
    connect(w.cmdStream, &QPushButton::clicked, this, &OnAirPanels::cmdStream_Click);
    connect(w.cmdConnectRemote, &QPushButton::clicked, this, &OnAirPanels::cmdConnectRemote_Click);
}

// Defined here, where the helper classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete its object.
OnAirPanels::~OnAirPanels() = default;

void OnAirPanels::Form_Load()
{
    m_squeeze->Form_Load();
    m_magicBars->Form_Load();
    frmToolsGoto::PlaceHidden();
}

void OnAirPanels::cmdMonitor_Click()
{
    frmMonitor::ShowFromConsole();
}

void OnAirPanels::cmdRecord_Click()
{
    const QString file = QString::fromLatin1(kRecordingFile);
    // No result or a negative one counts as a failure; zero and above count as started.
    const QVariant status = output_link::callOutputPlayer("StartCapture",
        { file, QStringLiteral("DV Video Encoder"), QStringLiteral("MPEG Layer-3") });
    // The console offers no stop: the recording ends with the output window.
    if (!status.isValid() || status.toInt() < 0)
        ShowMsg(QStringLiteral("The recording to %1 could not be started.").arg(file));
}

void OnAirPanels::cmdStream_Click()
{
    if (store().ChannelStarted == 1)
        platform::windows::show(QStringLiteral("frmOrbiloLogin"));
    else
        ShowMsg(QStringLiteral("Start the Channel and then try again"));
}

void OnAirPanels::cmdConnectRemote_Click()
{
    QPushButton *button = w.cmdConnectRemote;
    // The caption is the state: any text but "Connect" is taken as connected, so a change of
    // wording must be made in the test and in both setText calls.
    if (button->text() == QLatin1String("Connect")) {
        output_link::callOutput("Form_KeyDown", { 67, 0 });
        button->setText(QStringLiteral("Disconnect"));
    } else {
        output_link::callOutput("Form_KeyDown", { 68, 0 });
        button->setText(QStringLiteral("Connect"));
    }
}
