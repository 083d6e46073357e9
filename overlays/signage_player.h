#pragma once

#include "overlays/part_links.h"
#include "overlays/window_system.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QTimer;
class QWidget;
struct PlayoutPorts;

// The outside signage player: started with the session's script, its window stripped of its
// frame and kept on top over the output at a fixed place, closed with Esc. Its picture is a
// window of its own, in no composed frame.
class SignagePlayer : public QObject, public SignageWindow {
    Q_OBJECT

public:
    SignagePlayer(QWidget &window, const PlayoutPorts &ports);
    ~SignagePlayer() override;

    // The X11 display unless a test hands another.
    void setWindowSystem(std::unique_ptr<WindowSystem> system);
    WindowSystem &windowSystem();

    // The player's title for the session's script.
    static QString windowTitle();

    // The watch, 100 ms, off until the player is placed.
    QTimer *tmrRefreshScala;
    // The second the player gets to open its window, and the three it gets to close it.
    QTimer *launchWait;
    QTimer *closeWait;
    qint64 processId() const { return m_pid; }

    // The layout editor's apply, while the signage player is the scroll engine: its window at
    // the layout's place, the console's cover off and its exit on.
    void placeFromLayout();

    // Also the output window's procedures by name: this part is one of its providers.
public slots:
    void LoadScala() override;
    // Left and top in twips.
    void PlaceScalaWindow(double left, double top) override;
    void MoveScalaWindow(double left, double top);
    void CheckScalaWindow();
    void CloseScalaPlayer();
    void tmrRefreshScala_Timer();
    // The watch stopped: the operator parked the player out of view, or the session stopped.
    void StopScalaWatch();
    // What follows the waits; tests call them in place of waiting.
    void launchWaitOver();
    void closeWaitOver();

private:
    bool ourProcessRuns() const;

    const PlayoutPorts &m_ports;
    std::unique_ptr<WindowSystem> m_system;
    qint64 m_pid = 0;
    QByteArray m_started;
    // The left edge, in pixels, of the session's last placing; none before the first.
    std::optional<int> m_placedLeft;
};
