#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>

namespace platform {

// The program-wide single instances of windows, reached by name. A window is created on first
// use (its Form_Load slot, if it has one, runs right after it is registered, so the load may
// itself reach other windows) and forgotten when it is destroyed. Names match without regard to
// case: a window's name is known in any spelling.
namespace windows {

using Factory = std::function<QWidget *()>;

// type: the class the factory builds, when known; it tells what can be called on the window
// without building one.
void registerWindow(const QString &name, Factory factory, const QMetaObject *type = nullptr);
bool isRegistered(const QString &name);
// Every registered window's name, as registered.
QStringList registeredNames();
const QMetaObject *typeOf(const QString &name); // nullptr when not registered with its class

// A window that places itself (the output window, on its own screen at full size) is left
// where it puts itself; every other window is kept within the screen it opens on.
void placesItself(const QString &name);

QWidget *find(const QString &name);  // the loaded instance, or nullptr
QWidget *load(const QString &name);  // loads when needed; nullptr when no such window exists
QWidget *show(const QString &name);  // loads when needed and shows it, modeless
bool isLoaded(const QString &name);
void unload(const QString &name);    // closes and destroys the instance

// The outcome of calling a window's public procedure by name.
enum class CallStatus { Delivered, NoWindow, NoProcedure, BadArguments };
struct CallResult {
    CallStatus status = CallStatus::NoWindow;
    QVariant value;
    bool delivered() const { return status == CallStatus::Delivered; }
};

// A window whose behaviour lives in part objects registers each part as a procedure provider:
// a call or a value by name that the window itself lacks reaches the first provider that has it.
// A provider is forgotten when it or its window is destroyed.
void addProvider(QObject *window, QObject *provider);
QList<QObject *> providersOf(const QObject *window);

// The classes of a window's providers, registered at program start, so what can be reached on
// a window is known without building one.
void registerProviderType(const QString &window, const QMetaObject *type);
QList<const QMetaObject *> providerTypesOf(const QString &window);

// Calls procedure (a slot or Q_INVOKABLE) of the named window, loading it the way a late-bound
// call does. Arguments are converted to the procedure's parameter types.
CallResult call(const QString &window, const QString &procedure, const QVariantList &args = {});
CallResult callOn(QObject *target, const QString &procedure, const QVariantList &args = {});

// A declared property of target or of its providers, by name without regard to case; an
// invalid value when none has it, never a dynamic property of that name. setValue is false when
// no one has a writable property of that name.
QVariant value(const QObject *target, const QString &name);
bool setValue(QObject *target, const QString &name, const QVariant &value);

// Tells changed a declared property's value (of the window or of its providers, by name as
// value finds it) now and each time its change signal fires, on the instance loaded now and on
// each the window is loaded as later, while context lives. A property without a change signal
// is told once at each load.
void watchValue(const QString &window, const QString &name, QObject *context,
    std::function<void(const QVariant &)> changed);

// Registers a window class under its class name at program start.
template <typename W>
struct Registrar {
    explicit Registrar(const QString &name)
    {
        registerWindow(name, [] { return new W; }, &W::staticMetaObject);
    }
};

struct PlacesItself {
    explicit PlacesItself(const QString &name) { placesItself(name); }
};

template <typename P> struct ProviderRegistrar {
    explicit ProviderRegistrar(const QString &window)
    {
        registerProviderType(window, &P::staticMetaObject);
    }
};

} // namespace windows
} // namespace platform

// Registers a window class under its own name when the program starts.
#define KELVANE_REGISTER_WINDOW(Class)                                                         \
    static const ::platform::windows::Registrar<Class> kelvaneWindowRegistrar_##Class(       \
        QStringLiteral(#Class))

// Leaves a window's placement to the window itself, when the program starts.
#define KELVANE_WINDOW_PLACES_ITSELF(Class)                                                    \
    static const ::platform::windows::PlacesItself kelvanePlacesItself_##Class(                \
        QStringLiteral(#Class))

// Registers the class of a part that provides procedures of a window when the program starts.
#define KELVANE_REGISTER_PROVIDER(Window, Provider)                                                \
    static const ::platform::windows::ProviderRegistrar<Provider>                                  \
        kelvaneProviderRegistrar_##Window##_##Provider(QStringLiteral(#Window))
