#pragma once

#include "player/window_messages.h"

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>

class Pexor;

namespace pexorin {

class CDSGraph;

// A posted window message, delivered on the control's thread.
class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(int message, int64_t wParam, int64_t lParam);
    static QEvent::Type eventType();

    const int message;
    const int64_t wParam;
    const int64_t lParam;
};

// The control's window procedure: streaming threads post numbered messages from any thread;
// they are handled here on the control's thread, where they raise the control's events.
class EventPump : public QObject {
public:
    explicit EventPump(Pexor &control);
    ~EventPump() override;

    // Thread-safe; a message posted after the control is gone is dropped.
    void postMessage(int message, int64_t wParam, int64_t lParam);
    PostMessageFn poster() const;

    // The 100 ms end-time timer; started once, kept until the control ends.
    void startEndTimeTimer();
    bool endTimeTimerActive() const { return m_timer.isActive(); }

    // Handles one message at once (the posted ones arrive here too).
    void windowProc(int message, int64_t wParam, int64_t lParam);

    // The end-time rule: stop when the running graph is strictly past a non-zero end time.
    static bool endTimeReached(double endTime, double position, bool running);

protected:
    void customEvent(QEvent *event) override;

private:
    struct Mailbox;

    void endTimeCheck();
    void graphEventPass();
    bool takeEnded(CDSGraph &graph);
    // The playback messages carry their graph's serial in lParam; a closed graph's are dropped.
    bool isCurrentSerial(int64_t serial) const;

    Pexor &m_control;
    std::shared_ptr<Mailbox> m_mailbox;
    QTimer m_timer;
};

} // namespace pexorin
