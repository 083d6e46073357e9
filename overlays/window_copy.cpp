/*
 * Drives repeated copies of hidden widgets into the player's overlay layers. start() arms the
 * timer and each timeout runs tick(), which first passes its gates and then hands the player each
 * target that has a box. In WhenChanged mode a tick does nothing until markChanged() has been
 * called.
 */
#include "overlays/window_copy.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "playout/playout_ports.h"

#include <QTimer>
#include <QWidget>

WindowCopy::WindowCopy(QWidget &window, const PlayoutPorts &ports, const QString &timerName,
    int interval, QList<Target> targets, bool idleWhileSessionStopped, Copy copy)
    : m_ports(ports)
    , m_timer(named(new QTimer(&window), timerName))
    , m_targets(std::move(targets))
    , m_idleWhileStopped(idleWhileSessionStopped)
    , m_copy(copy)
{
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, &WindowCopy::tick);
}

QString WindowCopy::name() const
{
    return m_timer->objectName();
}

void WindowCopy::start()
{
    m_timer->start();
}

void WindowCopy::stop()
{
    m_timer->stop();
}

bool WindowCopy::isActive() const
{
    return m_timer->isActive();
}

void WindowCopy::setBox(int target, QWidget *box)
{
    if (target >= 0 && target < m_targets.size())
        m_targets[target].box = box;
}

void WindowCopy::tick()
{
    if (m_idleWhileStopped && store().SessionStopped == 1)
        return;
    if (m_copy == Copy::WhenChanged && !m_changed)
        return;
    OutputPlayer *player = m_ports.Pexor1;
    if (!player)
        return;
    // Cleared only once the checks above have passed, so a change marked while the session is
    // stopped or the player is absent is still copied later.
    m_changed = false;
    for (const Target &target : std::as_const(m_targets)) {
        if (!target.box)
            continue;
        player->UpdateBitmapOverlayFromWindow(layerIndex(target.layer), target.box);
        ++m_copies;
    }
}
