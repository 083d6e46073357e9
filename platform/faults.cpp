#include "platform/faults.h"

#include "platform/messages.h"
#include "platform/value_rules.h"

#include <QEvent>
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

int g_operatorDepth = 0;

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

void reportCurrent(const QString &where)
{
    const QString what = describe(std::current_exception());
    // A handler that itself fails must not take the program with it.
    try {
        if (handler())
            handler()(where, what, operatorActing());
        else
            messages::log(QStringLiteral("Error"), where + QStringLiteral(": ") + what);
    } catch (...) {
    }
}

bool operatorActing()
{
    return g_operatorDepth > 0;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) { }

bool Application::notify(QObject *receiver, QEvent *event)
{
    const bool input = isOperatorInput(event->type());
    const QEvent::Type type = event->type();
    // A handler may delete its own receiver before it raises.
    const QPointer<QObject> guard(receiver);
    g_operatorDepth += input;
    try {
        const bool done = QApplication::notify(receiver, event);
        g_operatorDepth -= input;
        return done;
    } catch (...) {
        const QString where = nameOf(guard.data()) + QLatin1Char(' ')
            + QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type));
        reportCurrent(where);
        g_operatorDepth -= input;
        return true;
    }
}

} // namespace platform::faults
