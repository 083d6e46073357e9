#pragma once

#include <QObject>
#include <QPoint>

#include <array>
#include <cstdint>
#include <functional>

class Playout;

// The keys of the output window that steer the playout. The handler is also the command entry
// of the working window's buttons and of the telephone, which call it with a key code.
class OperatorKeys : public QObject {
    Q_OBJECT

public:
    // The codes the handler acts on; every other code is ignored.
    enum Code : int {
        KeySpace = 32, // resume after a pause
        KeyP = 80, // pause
        KeyF5 = 116, // info lines off the output
        KeyF8 = 119, // next item
        KeyF9 = 120, // back 15 s
        KeyF10 = 121, // forward 15 s
        KeyF12 = 123, // resume point 180 s on, once per load
        KeyC = 67, // open the telephone line
        KeyD = 68, // hang up and close the telephone line
        KeyX = 88, // stop the session
        KeyL = 76, // layout editor
    };
    struct Entry {
        int code;
        void (OperatorKeys::*action)();
    };
    // In the order the handler compares a code with them.
    static const std::array<Entry, 11> table;

    // Hooks itself in as the play loop's cursor keeper.
    explicit OperatorKeys(Playout &playout);
    ~OperatorKeys() override;

    // Also the output window's procedures by name: this is one of its providers.
public slots:
    // Shift is ignored.
    void Form_KeyDown(int KeyCode, int Shift);
    // The working window's scrolls on/off button.
    void SkeySPressed();

public:
    // Keeps the cursor from resting on the output display right of the first display.
    void KeepCursorOffOutput();

    // True while the scrolls run.
    int16_t ScrollsOnAir = 0;

    // The cursor and the first display's width in pixels; tests set their own.
    std::function<QPoint()> cursorPos;
    std::function<void(const QPoint &)> setCursorPos;
    std::function<int()> firstDisplayWidth;

private:
    bool keysAllowed(int code) const;
    void resume();
    void pause();
    void hideInfoLines();
    void nextItem();
    void back();
    void forward();
    void advancePlayPoint();
    void phoneStart();
    void phoneOff();
    void stopSession();
    void showLayoutEditor();
    void jump(double seconds);

    Playout &p;
};
