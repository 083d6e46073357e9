#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace platform::faults {

// The one place that decides what an exception reaching an event handler, a timer or a call by
// name does: it is reported, and the program goes on. The station installs a handler that
// writes it to its debug trace and tells the operator; until then it goes to the message log.
// operatorActed: the exception came out of what an operator did (a click, a key), so a message
// belongs on screen.
using Handler = std::function<void(const QString &where, const QString &what, bool operatorActed)>;
// Returns the handler it replaces.
Handler setHandler(Handler handler);

// Reports the exception being handled (call from a catch block).
void reportCurrent(const QString &where);

// What an exception says of itself: its description and, when it carries one, its error number.
QString describe(const std::exception_ptr &error);

// True while an operator's input event (a click, a key, a close) is being dispatched.
bool operatorActing();

// Runs a call by name (owner.name). What it raises goes on to the caller while an event handler
// or another call is running, so the caller's own error trap sees it first and the dispatch
// below reports it if none does; a call made outside both reports it here and returns false.
bool runCall(const QString &owner, const char *name, const std::function<void()> &fn);

// Runs fn and reports what it raises instead of letting it leave.
template <typename F> bool guarded(const QString &where, F &&fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        reportCurrent(where);
        return false;
    }
}

// The program's application: its event dispatch is the net under every handler and timer.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace platform::faults
