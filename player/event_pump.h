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

// Numbered messages of the control's window.
namespace messages {
constexpr int Timer = 275;               // WM_TIMER; wParam = timer id
constexpr int GraphEvent = 1025;
constexpr int FirstFrame = 1026;         // the new playback graph shows: drop the previous one
constexpr int BitmapScrolledOut = 1027;  // wParam = bitmap slot
constexpr int Complete = 1028;          // lParam = graph serial, as for 1026, 1034, 1043
constexpr int TextScrolledOut = 1029;    // wParam = text slot
constexpr int LayerComplete = 1030;      // wParam = layer
constexpr int FrameComplete = 1031;      // wParam = layer, lParam = frames delivered
constexpr int Started = 1034;
constexpr int LayerVideoComplete = 1042; // wParam = layer
constexpr int OpenComplete = 1043;
constexpr int MirrorFrameReady = 0x8001; // our own: paint the mirror windows
constexpr int EndTimeTimerId = 1;
} // namespace messages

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
