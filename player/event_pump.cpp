/*
 * Carries numbered messages from posting threads to the control's thread and turns them into the
 * control's signals. A post goes through the shared mailbox into Qt's event queue, returns in
 * customEvent and ends in windowProc, which the end-time timer calls directly. Graph notifications
 * start a pass over the playback graph and the layer graphs, where ended ones are stopped, looped
 * or reported, partly by posting further messages. The pump holds the control by reference, so the
 * control must outlive it.
 */
#include "player/event_pump.h"

#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/graph.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>


namespace pexorin {

WindowMessageEvent::WindowMessageEvent(int message, int64_t wParam, int64_t lParam)
    : QEvent(eventType()), message(message), wParam(wParam), lParam(lParam)
{
}

QEvent::Type WindowMessageEvent::eventType()
{
    // registerEventType hands out a new number at each call; the static keeps the first, so the
    // type given to posted events and the one customEvent compares with agree.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Outlives the pump for posters that still hold it; cleared when the pump goes.
struct EventPump::Mailbox {
    // Held across both the test of target and the postEvent, so the pump cannot be destroyed
    // between the two.
    QMutex lock;
    QObject *target = nullptr;

    void post(int message, int64_t wParam, int64_t lParam)
    {
        QMutexLocker locker(&lock);
        if (target)
            QCoreApplication::postEvent(target, new WindowMessageEvent(message, wParam, lParam));
    }
};

EventPump::EventPump(Pexor &control)
    : m_control(control), m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->target = this;
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { windowProc(messages::Timer, messages::EndTimeTimerId, 0); });
}

EventPump::~EventPump()
{
    // Waits for a post in progress on another thread; posts after this find a null target and do
    // nothing.
    QMutexLocker lock(&m_mailbox->lock);
    m_mailbox->target = nullptr;
}

void EventPump::postMessage(int message, int64_t wParam, int64_t lParam)
{
    m_mailbox->post(message, wParam, lParam);
}

PostMessageFn EventPump::poster() const
{
    // The function captures the mailbox and not the pump, so copies of it stay callable after the
    // pump is destroyed.
    std::shared_ptr<Mailbox> box = m_mailbox;
    return [box](int message, int64_t wParam, int64_t lParam) {
        box->post(message, wParam, lParam);
    };
}

void EventPump::startEndTimeTimer()
{
    // Starting an active QTimer restarts its interval, so calls less than 100 ms apart would keep
    // putting off the tick.
    if (!m_timer.isActive())
        m_timer.start();
}

void EventPump::customEvent(QEvent *event)
{
    if (event->type() != WindowMessageEvent::eventType())
        return;
    const auto *m = static_cast<WindowMessageEvent *>(event);
    windowProc(m->message, m->wParam, m->lParam);
}

bool EventPump::endTimeReached(double endTime, double position, bool running)
{
    // With an end time of 10.0, position 10.0 plays on and 10.05 stops; 0.0 means no end time is
    // set.
    return endTime != 0.0 && position > endTime && running;
}

void EventPump::windowProc(int message, int64_t wParam, int64_t lParam)
{
    Pexor &c = m_control;
    switch (message) {
    case messages::Timer:
        if (wParam == messages::EndTimeTimerId)
            endTimeCheck();
        break;
    case messages::GraphEvent:
        graphEventPass();
        break;
    case messages::FirstFrame:
        if (isCurrentSerial(lParam))
            c.m_previous.reset();
        break;
    // The slot is range-checked at full width before it is narrowed to int, and the signal goes
    // out only when the compositor confirms the scroll's end.
    case messages::BitmapScrolledOut:
        if (wParam >= 0 && wParam < Compositor::kSlots
            && c.m_compositor->endBitmapScroll(static_cast<int>(wParam)))
            emit c.ScrollOver(static_cast<int>(wParam));
        break;
    case messages::Complete:
        if (isCurrentSerial(lParam))
            emit c.Complete(static_cast<int>(lParam));
        break;
    // Text slots share ScrollOver with the bitmap slots, moved up by 100: text slot 3 is reported
    // as 103.
    case messages::TextScrolledOut:
        if (wParam >= 0 && wParam < Compositor::kSlots
            && c.m_compositor->endTextScroll(static_cast<int>(wParam)))
            emit c.ScrollOver(static_cast<int>(wParam) + 100);
        break;
    case messages::LayerComplete:
        emit c.LayerComplete(static_cast<int>(wParam));
        break;
    case messages::FrameComplete:
        emit c.FrameComplete(static_cast<int>(wParam), static_cast<int>(lParam));
        break;
    case messages::Started:
        if (isCurrentSerial(lParam))
            emit c.Started(static_cast<int>(lParam));
        break;
    case messages::LayerVideoComplete:
        emit c.LayerVideoComplete(static_cast<int>(wParam));
        break;
    case messages::OpenComplete:
        if (isCurrentSerial(lParam))
            emit c.OpenComplete(static_cast<int>(lParam));
        break;
    case messages::MirrorFrameReady:
        c.paintMirrors();
        break;
    default:
        break;
    }
}

void EventPump::endTimeCheck()
{
    CDSGraph *graph = m_control.m_current.get();
    if (!graph || graph->endTime == 0.0)
        return;
    double position = 0.0;
    m_control.m_status = graph->position(&position);
    const bool running = graph->isRunning(100);
    m_control.m_status = graph->status();
    if (endTimeReached(graph->endTime, position, running)) {
        // The serial is read before the handlers run, and graph is not touched after the signal,
        // since a handler may close it.
        graph->stop();
        emit m_control.Complete(graph->serial);
    }
}

bool EventPump::isCurrentSerial(int64_t serial) const
{
    // 0: a message tied to no playback graph.
    return serial == 0 || (m_control.m_current && m_control.m_current->serial == serial);
}

bool EventPump::takeEnded(CDSGraph &graph)
{
    // Only the end of the stream and an abort end a graph; every event is taken all the same.
    bool ended = false;
    for (int code : graph.takeEvents())
        ended |= code >= graph_events::Complete && code <= graph_events::ErrorAbort;
    return ended;
}

void EventPump::graphEventPass()
{
    Pexor &c = m_control;
    bool programmeRunning = false;
    if (CDSGraph *current = c.m_current.get()) {
        programmeRunning = current->isRunning(100);
        // A programme that does not run keeps its end for when it runs again (the graph tells
        // again then), so an end is never lost to a pause or a state still settling.
        if (programmeRunning && takeEnded(*current)) {
            current->stopEnded();
            // Posted, not emitted, so no handler runs in the middle of this pass; the serial is
            // compared again on delivery.
            postMessage(messages::Complete, 0, current->serial);
        }
    }
    auto layer = [&c](int i) { return c.m_layerGraphs[i].get(); };

    // Looked at whether or not the programme runs. Serial 0 passes isCurrentSerial, so the host
    // gets Complete(0).
    if (CDSGraph *g = layer(11); g && takeEnded(*g)) {
        g->stop();
        postMessage(messages::Complete, 0, 0);
    }
    for (int i : {13, 12, 35, 25, 41, 42, 43, 44}) {
        CDSGraph *g = layer(i);
        // takeEnded comes before the programmeRunning test, so a layer's events are taken even
        // while the programme stands still.
        if (!g || !takeEnded(*g) || !programmeRunning)
            continue;
        g->seek(0.0);
        emit c.LayerVideoComplete(i);
        // The host's handler may have replaced or removed the layer meanwhile.
        if (layer(i) == g)
            g->run();
        // One signalled layer ends the pass; the layers not yet looked at keep their events for a
        // later one.
        return;
    }
    // These layers loop without a signal to the host.
    for (int i : {2, 4, 6, 8}) {
        CDSGraph *g = layer(i);
        if (g && takeEnded(*g) && programmeRunning) {
            g->seek(0.0);
            g->run();
        }
    }
    if (CDSGraph *g = layer(18); g && takeEnded(*g)) {
        g->stop();
        postMessage(messages::LayerVideoComplete, 0, 0);
    }
}

} // namespace pexorin
