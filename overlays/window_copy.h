#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

struct PlayoutPorts;
class QTimer;
class QWidget;

// A window-copy layer: a timer of the output window whose tick has a hidden box paint itself
// into its layer's picture. The feature's show step hands the box's picture over first (that
// fixes the layer's size, key colour and alpha) and starts the timer; its hide step stops it.
class WindowCopy : public QObject {
    Q_OBJECT

public:
    enum class Copy {
        // Only after markChanged(): a box that shows what the layer already holds is not
        // painted again.
        WhenChanged,
        // Every tick, for boxes whose changes nothing reports yet.
        EveryTick,
    };
    struct Target {
        uint8_t layer; // a layer table entry, LayerBase added at each copy
        QPointer<QWidget> box;
    };

    // The timer is a child of window named timerName; idleWhileSessionStopped makes every tick do
    // nothing while SessionStopped is 1.
    WindowCopy(QWidget &window, const PlayoutPorts &ports, const QString &timerName, int interval,
        QList<Target> targets, bool idleWhileSessionStopped, Copy copy = Copy::WhenChanged);

    QTimer *timer() const { return m_timer; }
    QString name() const;
    void start();
    void stop();
    bool isActive() const;
    void setBox(int target, QWidget *box);
    void setCopy(Copy copy) { m_copy = copy; }
    // What the box shows changed: the next tick copies it.
    void markChanged() { m_changed = true; }
    // One timeout's work; tests call it instead of waiting.
    void tick();
    // Copies made, for the benchmark's count per feature.
    int copies() const { return m_copies; }

private:
    const PlayoutPorts &m_ports;
    QTimer *m_timer;
    QList<Target> m_targets;
    bool m_idleWhileStopped;
    Copy m_copy;
    bool m_changed = false;
    int m_copies = 0;
};
