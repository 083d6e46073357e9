#include "platform/faults.h"

#include "platform/messages.h"
#include "platform/value_rules.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QMetaEnum>
#include <QPointer>

#include <utility>

namespace platform::faults {

namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

// Per thread: only the user-interface thread runs handlers, but nothing else may upset its count.
thread_local int g_operatorDepth = 0;
thread_local int g_dispatchDepth = 0;
thread_local int g_callDepth = 0;

// The call an exception on its way up came out of, so its report can name it.
struct RaisedIn {
    std::exception_ptr error;
    QString where;
};
thread_local RaisedIn g_raisedIn;

QString withOrigin(const QString &where)
{
    QString text = where;
    if (g_raisedIn.error && g_raisedIn.error == std::current_exception()
        && g_raisedIn.where != where)
        text += QStringLiteral(" in ") + g_raisedIn.where;
    g_raisedIn = {};
    return text;
}

bool isOperatorInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

QString nameOf(const QObject *o)
{
    if (!o)
        return QStringLiteral("?");
    QString name = o->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(o->metaObject()->className());
    // The window a control sits on tells the operator where it happened.
    if (o->isWidgetType()) {
        const QWidget *window = static_cast<const QWidget *>(o)->window();
        if (window && window != o && !window->objectName().isEmpty())
            name = window->objectName() + QLatin1Char('.') + name;
    }
    return name;
}

// A timer that raises on every tick is reported once a minute, not on every tick, so days of
// it do not fill the trace; what an operator does is reported every time.
bool repeatsRecent(const QString &key)
{
    static QElapsedTimer clock;
    static QHash<QString, qint64> last;
    constexpr qint64 quietMs = 60000;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    const auto it = last.constFind(key);
    if (it != last.constEnd() && now - *it < quietMs)
        return true;
    if (last.size() > 1000)
        last.clear();
    last.insert(key, now);
    return false;
}

} // namespace

Handler setHandler(Handler h)
{
    return std::exchange(handler(), std::move(h));
}

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError &e) {
        return QStringLiteral("error %1").arg(e.number());
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

void reportCurrent(const QString &whereRaised)
{
    const QString where = withOrigin(whereRaised);
    const QString what = describe(std::current_exception());
    const bool acting = operatorActing();
    if (!acting && repeatsRecent(where + QLatin1Char('\n') + what))
        return;
    // A handler that itself fails must not take the program with it.
    try {
        if (handler())
            handler()(where, what, acting);
        else
            messages::log(QStringLiteral("Error"), where + QStringLiteral(": ") + what);
    } catch (...) {
    }
}

bool operatorActing()
{
    return g_operatorDepth > 0;
}

bool runCall(const QString &owner, const char *name, const std::function<void()> &fn)
{
    ++g_callDepth;
    try {
        fn();
        --g_callDepth;
        return true;
    } catch (...) {
        --g_callDepth;
        const QString where = owner + QLatin1Char('.') + QLatin1String(name);
        if (g_callDepth > 0 || g_dispatchDepth > 0) {
            if (!g_raisedIn.error || g_raisedIn.error != std::current_exception())
                g_raisedIn = { std::current_exception(), where };
            throw;
        }
        reportCurrent(where);
        return false;
    }
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) { }

bool Application::notify(QObject *receiver, QEvent *event)
{
    const bool input = isOperatorInput(event->type());
    const QEvent::Type type = event->type();
    // A handler may delete its own receiver before it raises.
    const QPointer<QObject> guard(receiver);
    g_operatorDepth += input;
    ++g_dispatchDepth;
    try {
        const bool done = QApplication::notify(receiver, event);
        g_operatorDepth -= input;
        --g_dispatchDepth;
        return done;
    } catch (...) {
        --g_dispatchDepth;
        const QString where = nameOf(guard.data()) + QLatin1Char(' ')
            + QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type));
        reportCurrent(where);
        g_operatorDepth -= input;
        return true;
    }
}

} // namespace platform::faults
