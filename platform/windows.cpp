#include "platform/windows.h"

#include <QHash>
#include <QMetaMethod>
#include <QPointer>

#include <array>

namespace platform::windows {

namespace {

struct Registry {
    QHash<QString, Factory> factories;
    QHash<QString, const QMetaObject *> types;
    QHash<QString, QPointer<QWidget>> instances;
};

Registry &registry()
{
    static Registry r;
    return r;
}

QString keyOf(const QString &name)
{
    return name.trimmed().toLower();
}

bool hasMethod(const QObject *o, const char *signature)
{
    return o->metaObject()->indexOfMethod(signature) >= 0;
}

} // namespace

void registerWindow(const QString &name, Factory factory, const QMetaObject *type)
{
    const QString key = keyOf(name);
    registry().factories.insert(key, std::move(factory));
    registry().types.insert(key, type);
}

bool isRegistered(const QString &name)
{
    return registry().factories.contains(keyOf(name));
}

const QMetaObject *typeOf(const QString &name)
{
    return registry().types.value(keyOf(name));
}

QWidget *find(const QString &name)
{
    return registry().instances.value(keyOf(name)).data();
}

bool isLoaded(const QString &name)
{
    return find(name) != nullptr;
}

QWidget *load(const QString &name)
{
    const QString key = keyOf(name);
    Registry &r = registry();
    if (QWidget *w = r.instances.value(key).data())
        return w;
    const auto factory = r.factories.constFind(key);
    if (factory == r.factories.constEnd())
        return nullptr;
    QWidget *w = (*factory)();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name.trimmed());
    w->setAttribute(Qt::WA_DeleteOnClose);
    r.instances.insert(key, w);
    QObject::connect(w, &QObject::destroyed, [key, w] {
        Registry &reg = registry();
        const auto it = reg.instances.constFind(key);
        // A newer instance may already stand under the name.
        if (it != reg.instances.constEnd() && (it->isNull() || it->data() == w))
            reg.instances.remove(key);
    });
    // Registered before its load runs, so the load can reach its own window by name.
    if (hasMethod(w, "Form_Load()"))
        QMetaObject::invokeMethod(w, "Form_Load", Qt::DirectConnection);
    return r.instances.value(key).data();
}

void unload(const QString &name)
{
    const QString key = keyOf(name);
    QPointer<QWidget> w = registry().instances.take(key);
    if (!w)
        return;
    if (hasMethod(w, "Form_Unload()"))
        QMetaObject::invokeMethod(w, "Form_Unload", Qt::DirectConnection);
    if (w) {
        w->hide();
        // Deferred, because a window often unloads itself from one of its own handlers.
        w->deleteLater();
    }
}

CallResult callOn(QObject *target, const QString &procedure, const QVariantList &args)
{
    CallResult result;
    if (!target)
        return result;
    const QMetaObject *mo = target->metaObject();
    const QByteArray wanted = procedure.toLatin1();
    // Exact spelling first; then, as the language's late binding does, without regard to case.
    int found = -1;
    bool nameSeen = false;
    for (int pass = 0; pass < 2 && found < 0; ++pass) {
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            const bool match = pass == 0 ? m.name() == wanted
                                         : qstricmp(m.name().constData(), wanted.constData()) == 0;
            if (!match)
                continue;
            nameSeen = true;
            if (m.parameterCount() == args.size()) {
                found = i;
                break;
            }
        }
    }
    if (found < 0) {
        result.status = nameSeen ? CallStatus::BadArguments : CallStatus::NoProcedure;
        return result;
    }
    const QMetaMethod m = mo->method(found);
    if (args.size() > 10) {
        result.status = CallStatus::BadArguments;
        return result;
    }

    QVariantList converted = args;
    std::array<QGenericArgument, 10> gargs{};
    for (int i = 0; i < converted.size(); ++i) {
        const QMetaType type = m.parameterMetaType(i);
        QVariant &v = converted[i];
        if (v.metaType() != type && !v.convert(type)) {
            result.status = CallStatus::BadArguments;
            return result;
        }
        gargs[i] = QGenericArgument(type.name(), v.constData());
    }

    QVariant ret;
    QGenericReturnArgument gret;
    const QMetaType rt = m.returnMetaType();
    if (rt.isValid() && rt.id() != QMetaType::Void) {
        ret = QVariant(rt, nullptr);
        gret = QGenericReturnArgument(rt.name(), ret.data());
    }
    const bool ok = m.invoke(target, Qt::DirectConnection, gret, gargs[0], gargs[1], gargs[2],
                             gargs[3], gargs[4], gargs[5], gargs[6], gargs[7], gargs[8], gargs[9]);
    result.status = ok ? CallStatus::Delivered : CallStatus::BadArguments;
    result.value = ret;
    return result;
}

CallResult call(const QString &window, const QString &procedure, const QVariantList &args)
{
    QWidget *w = load(window);
    if (!w)
        return {};
    return callOn(w, procedure, args);
}

} // namespace platform::windows
