/*
 * Keeps a process-wide registry of windows by name and lets callers load, show, unload and use
 * them through Qt's meta-object system, without knowing their classes. registerWindow stores a
 * factory; load runs it when no live instance exists, records the window, ties waiting watches to
 * it and then runs its Form_Load. callOn, value and setValue look at the window first and then at
 * its providers. Instances are held by QPointer, so a window deleted elsewhere counts as not
 * loaded. Window names are compared trimmed and without regard to case.
 */
#include "platform/windows.h"

#include "platform/faults.h"
#include "platform/screen_fit.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>

#include <array>

namespace platform::windows {

namespace {

// Hands a watched property's new value on when its change signal fires.
class ValueRelay : public QObject {
    Q_OBJECT

public:
    // The context becomes the parent, so the relay and its callback go when the watcher goes;
    // connectWatch also has it deleted when the source goes.
    ValueRelay(QObject *source, QMetaProperty property,
        std::function<void(const QVariant &)> changed, QObject *context)
        : QObject(context)
        , m_source(source)
        , m_property(property)
        , m_changed(std::move(changed))
    {
    }

public slots:
    // Takes no arguments, so it can be connected to a notify signal of any signature; the new
    // value is read back from the property instead.
    void changed()
    {
        if (m_source)
            m_changed(m_property.read(m_source));
    }

private:
    QPointer<QObject> m_source;
    QMetaProperty m_property;
    std::function<void(const QVariant &)> m_changed;
};

// One request to follow a property. It outlives the window instance it is tied to, so the next
// instance loaded under the key is followed too.
struct Watch {
    QString key;
    QString name;
    QPointer<QObject> context;
    std::function<void(const QVariant &)> changed;
};

struct Registry {
    QHash<QString, Factory> factories;
    QHash<QString, QString> names;
    QHash<QString, const QMetaObject *> types;
    QHash<QString, QPointer<QWidget>> instances;
    QHash<QString, QList<const QMetaObject *>> providerTypes;
    // Keyed by address, so an entry must go with its window, or a later object at the same address
    // would inherit the providers.
    QHash<const QObject *, QList<QPointer<QObject>>> providers;
    QSet<QString> placedByThemselves;
    QList<Watch> watches;
};

Registry &registry()
{
    // Built on first use, so a registration made during static initialisation already finds it
    // there.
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

// The method named wanted taking argc arguments: exact spelling first, then without regard to
// case. -1 when there is none; nameSeen tells whether the name is there with other arguments.
int methodIndex(const QMetaObject *mo, const QByteArray &wanted, qsizetype argc, bool &nameSeen)
{
    nameSeen = false;
    // An exact name with the wrong argument count does not end the search: the second pass may
    // still find another spelling with the right count.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            const bool match = pass == 0 ? m.name() == wanted
                                         : qstricmp(m.name().constData(), wanted.constData()) == 0;
            if (!match)
                continue;
            nameSeen = true;
            if (m.parameterCount() == argc)
                return i;
        }
    }
    return -1;
}

int propertyIndex(const QMetaObject *mo, const QString &name)
{
    const QByteArray wanted = name.toLatin1();
    const int exact = mo->indexOfProperty(wanted.constData());
    if (exact >= 0)
        return exact;
    for (int i = 0; i < mo->propertyCount(); ++i) {
        if (qstricmp(mo->property(i).name(), wanted.constData()) == 0)
            return i;
    }
    return -1;
}

CallResult invoke(QObject *target, int index, const QVariantList &args)
{
    CallResult result;
    const QMetaMethod m = target->metaObject()->method(index);
    if (args.size() > 10) {
        result.status = CallStatus::BadArguments;
        return result;
    }

    // Arguments are converted in this copy, and gargs holds pointers into it, so the list must
    // stay unchanged until the call is done.
    QVariantList converted = args;
    std::array<QGenericArgument, 10> gargs {};
    for (int i = 0; i < converted.size(); ++i) {
        const QMetaType type = m.parameterMetaType(i);
        QVariant &v = converted[i];
        // A text "12" for an int parameter becomes 12; one that cannot be converted ends the call
        // before the procedure has run.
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
    // Starts true so that a procedure that raises, and so skips the assignment below, still counts
    // as Delivered.
    bool ok = true;
    // The procedure ran: what it raises is reported here and the caller goes on.
    faults::runCall(target->objectName(), m.name().constData(), [&] {
        ok = m.invoke(target, Qt::DirectConnection, gret, gargs[0], gargs[1], gargs[2], gargs[3],
            gargs[4], gargs[5], gargs[6], gargs[7], gargs[8], gargs[9]);
    });
    result.status = ok ? CallStatus::Delivered : CallStatus::BadArguments;
    result.value = ret;
    return result;
}

// The window itself first, then its providers in the order they were added.
QList<QObject *> reachableFrom(QObject *target)
{
    QList<QObject *> objects { target };
    objects += providersOf(target);
    return objects;
}

// Ties the watch to the instance w: its current value now, and each change after.
void connectWatch(QWidget *w, const Watch &watch)
{
    if (!watch.context)
        return;
    for (QObject *o : reachableFrom(w)) {
        const int index = propertyIndex(o->metaObject(), watch.name);
        if (index < 0)
            continue;
        const QMetaProperty property = o->metaObject()->property(index);
        // A property without a notify signal is handed on once, with its current value, and not
        // followed further.
        if (property.hasNotifySignal()) {
            auto *relay = new ValueRelay(o, property, watch.changed, watch.context);
            QObject::connect(o, property.notifySignal(), relay,
                relay->metaObject()->method(relay->metaObject()->indexOfSlot("changed()")));
            QObject::connect(o, &QObject::destroyed, relay, &QObject::deleteLater);
        }
        watch.changed(property.read(o));
        return;
    }
}

// Runs once for each new instance, before Form_Load, so a watched property on a provider is found
// if the provider was added by then, as in the factory.
void connectWatches(const QString &key, QWidget *w)
{
    Registry &r = registry();
    r.watches.removeIf([](const Watch &watch) { return !watch.context; });
    for (const Watch &watch : std::as_const(r.watches)) {
        if (watch.key == key)
            connectWatch(w, watch);
    }
}

} // namespace

// May be called before the window is loaded or even registered: the watch is kept and load ties it
// to later instances until the context goes. If a live instance has the property, changed is
// called before this returns.
void watchValue(const QString &window, const QString &name, QObject *context,
    std::function<void(const QVariant &)> changed)
{
    if (!context || !changed)
        return;
    const QString key = keyOf(window);
    registry().watches.append({ key, name, context, std::move(changed) });
    if (QWidget *w = registry().instances.value(key).data())
        connectWatch(w, registry().watches.last());
}

void addProvider(QObject *window, QObject *provider)
{
    if (!window || !provider)
        return;
    Registry &r = registry();
    // An existing entry means the clean-up is already connected, so further providers of the same
    // window do not connect it again.
    const bool first = !r.providers.contains(window);
    r.providers[window].append(provider);
    if (first)
        QObject::connect(
            window, &QObject::destroyed, [window] { registry().providers.remove(window); });
}

QList<QObject *> providersOf(const QObject *window)
{
    QList<QObject *> live;
    // value() gives an empty list for an unknown window; operator[] would add an entry, and
    // addProvider would then take the clean-up for connected.
    for (const QPointer<QObject> &p : registry().providers.value(window)) {
        if (p)
            live.append(p.data());
    }
    return live;
}

void registerProviderType(const QString &window, const QMetaObject *type)
{
    QList<const QMetaObject *> &types = registry().providerTypes[keyOf(window)];
    if (!types.contains(type))
        types.append(type);
}

QList<const QMetaObject *> providerTypesOf(const QString &window)
{
    return registry().providerTypes.value(keyOf(window));
}

// Registering a name again replaces its factory; an instance that is already loaded stays as it
// is.
void registerWindow(const QString &name, Factory factory, const QMetaObject *type)
{
    const QString key = keyOf(name);
    registry().factories.insert(key, std::move(factory));
    registry().names.insert(key, name.trimmed());
    registry().types.insert(key, type);
}

// Has to come before the window is loaded, because load looks at this set once, while setting up
// the new instance.
void placesItself(const QString &name)
{
    registry().placedByThemselves.insert(keyOf(name));
}

bool isRegistered(const QString &name)
{
    return registry().factories.contains(keyOf(name));
}

QStringList registeredNames()
{
    QStringList names = registry().names.values();
    names.sort(Qt::CaseInsensitive);
    return names;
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

// Returns the live instance if there is one, without running Form_Load again. Gives null for an
// unregistered name, or when the factory makes no window.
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
    // Closing the window therefore deletes it, the handler below drops its entry, and the next
    // load makes a new one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!r.placedByThemselves.contains(key))
        keepWithinScreen(w);
    r.instances.insert(key, w);
    QObject::connect(w, &QObject::destroyed, [key, w] {
        Registry &reg = registry();
        // QPointers to the window are already cleared when destroyed is emitted, so an entry that
        // is null counts as this window's own.
        const auto it = reg.instances.constFind(key);
        // A newer instance may already stand under the name.
        if (it != reg.instances.constEnd() && (it->isNull() || it->data() == w))
            reg.instances.remove(key);
    });
    connectWatches(key, w);
    // Registered before its load runs, so the load can reach its own window by name.
    if (hasMethod(w, "Form_Load()"))
        faults::runCall(name.trimmed(), "Form_Load",
            [w] { QMetaObject::invokeMethod(w, "Form_Load", Qt::DirectConnection); });
    // Looked up again because Form_Load may have unloaded its own window; the result is then null,
    // and show() has nothing to show.
    return r.instances.value(key).data();
}

QWidget *show(const QString &name)
{
    QWidget *w = load(name);
    if (w)
        w->show();
    return w;
}

void unload(const QString &name)
{
    const QString key = keyOf(name);
    // Taken out before Form_Unload runs: a nested unload of the same name then returns at once,
    // and find no longer gives the window. The QPointer tells afterwards whether the handler
    // deleted it.
    QPointer<QWidget> w = registry().instances.take(key);
    if (!w)
        return;
    if (hasMethod(w, "Form_Unload()"))
        faults::runCall(name.trimmed(), "Form_Unload",
            [&w] { QMetaObject::invokeMethod(w, "Form_Unload", Qt::DirectConnection); });
    if (w) {
        w->hide();
        // Deferred, because a window often unloads itself from one of its own handlers.
        w->deleteLater();
    }
}

// A null target gives a default CallResult. If the window has a one-argument procedure and a
// provider has one of the same name without arguments, a call without arguments gives
// BadArguments; the provider is not tried.
CallResult callOn(QObject *target, const QString &procedure, const QVariantList &args)
{
    CallResult result;
    if (!target)
        return result;
    const QByteArray wanted = procedure.toLatin1();
    result.status = CallStatus::NoProcedure;
    for (QObject *o : reachableFrom(target)) {
        bool nameSeen = false;
        const int found = methodIndex(o->metaObject(), wanted, args.size(), nameSeen);
        if (found >= 0)
            return invoke(o, found, args);
        // The first object that has the name answers, so a part never shadows the window.
        if (nameSeen) {
            result.status = CallStatus::BadArguments;
            return result;
        }
    }
    return result;
}

QVariant value(const QObject *target, const QString &name)
{
    if (!target)
        return {};
    for (QObject *o : reachableFrom(const_cast<QObject *>(target))) {
        const int index = propertyIndex(o->metaObject(), name);
        if (index >= 0) {
            // Stays invalid if the read raises, so the caller gets the same result as for an
            // unknown property.
            QVariant v;
            faults::runCall(o->objectName(), o->metaObject()->property(index).name(),
                [&] { v = o->metaObject()->property(index).read(o); });
            return v;
        }
    }
    return {};
}

bool setValue(QObject *target, const QString &name, const QVariant &value)
{
    if (!target)
        return false;
    for (QObject *o : reachableFrom(target)) {
        const int index = propertyIndex(o->metaObject(), name);
        if (index >= 0) {
            // Stays false if the write raises. The first object with the property decides: when
            // its write fails, later providers are not tried.
            bool written = false;
            faults::runCall(o->objectName(), o->metaObject()->property(index).name(),
                [&] { written = o->metaObject()->property(index).write(o, value); });
            return written;
        }
    }
    return false;
}

// Loads the window if need be, so its Form_Load may run before the procedure does.
CallResult call(const QString &window, const QString &procedure, const QVariantList &args)
{
    QWidget *w = load(window);
    if (!w)
        return {};
    return callOn(w, procedure, args);
}

} // namespace platform::windows

#include "windows.moc"
