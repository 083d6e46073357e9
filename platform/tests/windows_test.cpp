/*
 * Exercises the registry that finds, loads, unloads and calls windows by name. A name is
 * registered with a factory, load() builds the window and runs its Form_Load, and later lookups
 * give that same instance until it is unloaded or closed. Calls and values by name go to the
 * window first and then to its providers, which are helper objects attached to it. Deletion is
 * deferred and no event loop runs here, so the tests deliver the DeferredDelete events themselves
 * before they expect a window to be gone.
 */
#include "platform/windows.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TestWindow : public QWidget {
    Q_OBJECT

public:
    // Counts across all tests in the process, so a test compares it with a value taken beforehand
    // and not with a fixed number.
    static inline int created = 0;
    // Each slot adds one line here, which lets a test check which calls arrived, in what order and
    // with which converted arguments.
    QStringList calls;
    int loads = 0;

    TestWindow() { ++created; }

public slots:
    void Form_Load()
    {
        ++loads;
        // The load may reach its own window by name.
        EXPECT_EQ(platform::windows::find("frmTest"), this);
    }
    void CD7(const QString &path) { calls << "CD7:" + path; }
    void GA5(int answer) { calls << "GA5:" + QString::number(answer); }
    void MouseWheel(int keys, int rotation, int x, int y)
    {
        calls << QString("MW:%1,%2,%3,%4").arg(keys).arg(rotation).arg(x).arg(y);
    }
    int Twice(int v) { return v * 2; }
};

// A part that owns some of a window's behaviour; CD7 is the window's own as well.
class TestPart : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Level MEMBER level)

public:
    QStringList calls;
    int level = 0;

public slots:
    void CD7(const QString &path) { calls << "part CD7:" + path; }
    void GA10() { calls << "GA10"; }
    QString Echo(const QString &text) { return text; }
};

// A part whose value says when it changes.
class WatchedPart : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Running MEMBER running NOTIFY RunningChanged)

public:
    // The window is the QObject parent, so the part is deleted along with it and each loaded
    // window has a part of its own.
    explicit WatchedPart(QObject *window)
        : QObject(window)
    {
    }
    // Assigning this field directly emits nothing. Written through the Running property it emits
    // RunningChanged, and only when the new value differs, as moc generates for MEMBER with
    // NOTIFY.
    bool running = false;

signals:
    void RunningChanged(bool running);
};

// There is no destructor to undo the registration, so the name stays registered after the object
// goes out of scope.
struct Registered {
    Registered()
    {
        platform::windows::registerWindow("frmTest", [] { return new TestWindow; });
    }
};

} // namespace

TEST(Windows, LoadsOneInstanceLazilyAndRunsItsLoad)
{
    Registered r;
    EXPECT_EQ(platform::windows::find("frmTest"), nullptr);
    // Taken after find() and before load(), so the difference checked below counts exactly the
    // windows the two loads build.
    const int before = TestWindow::created;
    auto *w = qobject_cast<TestWindow *>(platform::windows::load("frmTest"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->loads, 1);
    EXPECT_EQ(platform::windows::load("FRMTEST"), w) << "names match without regard to case";
    EXPECT_EQ(TestWindow::created, before + 1);
    EXPECT_FALSE(w->isVisible()) << "loading does not show";

    // QPointer turns null when the window is destroyed, which allows the check after the raw
    // pointer w has become invalid.
    QPointer<QWidget> guard(w);
    // The name is free at once, but the object lives on until its deferred delete is delivered two
    // lines below.
    platform::windows::unload("frmTest");
    EXPECT_FALSE(platform::windows::isLoaded("frmTest"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(Windows, ARegisteredClassIsKnownWithoutBuildingOne)
{
    const int before = TestWindow::created;
    // A Registrar is given the class itself, so typeOf() can answer from the static meta-object. A
    // plain factory only yields a QWidget pointer, which is why registering the name again with
    // one makes the type unknown.
    const platform::windows::Registrar<TestWindow> registrar("frmTyped");
    EXPECT_EQ(platform::windows::typeOf("FRMTYPED"), &TestWindow::staticMetaObject);
    EXPECT_EQ(TestWindow::created, before);
    // Whatever stands under the name now, its class is not known.
    platform::windows::registerWindow("frmTyped", [] { return new QWidget; });
    EXPECT_EQ(platform::windows::typeOf("frmTyped"), nullptr);
    EXPECT_EQ(platform::windows::typeOf("frmNeverRegistered"), nullptr);
}

TEST(Windows, ClosingAWindowUnloadsIt)
{
    Registered r;
    QPointer<QWidget> w = platform::windows::load("frmTest");
    ASSERT_TRUE(w);
    w->show();
    // Nothing calls unload() here; the close alone must release the name and schedule the
    // deletion.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(platform::windows::isLoaded("frmTest"));
}

TEST(Windows, CallsAPublicProcedureByName)
{
    using platform::windows::CallStatus;
    Registered r;
    // Removes an instance another test may have left loaded, so that the call below has to load
    // the window itself.
    platform::windows::unload("frmTest");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A late-bound call loads the window first.
    auto res = platform::windows::call("frmTest", "CD7", {QString("D:\\a.ref")});
    EXPECT_EQ(res.status, CallStatus::Delivered);
    auto *w = qobject_cast<TestWindow *>(platform::windows::find("frmTest"));
    ASSERT_NE(w, nullptr);

    // Arguments convert to the procedure's types; names also match without regard to case.
    EXPECT_TRUE(platform::windows::call("frmTest", "GA5", {QString("6")}).delivered());
    EXPECT_TRUE(platform::windows::call("frmTest", "mousewheel", {0, -120, 5, 6}).delivered());
    // The text "6" reached GA5 as the number 6, and the three entries stand in the order of the
    // calls.
    EXPECT_EQ(w->calls, (QStringList{"CD7:D:\\a.ref", "GA5:6", "MW:0,-120,5,6"}));

    res = platform::windows::call("frmTest", "Twice", {21});
    EXPECT_EQ(res.value.toInt(), 42);

    struct Case {
        const char *window;
        const char *procedure;
        QVariantList args;
        CallStatus status;
    };
    // The failures are told apart: no window under that name, no procedure under that name, too
    // few arguments, and an argument that has no conversion, as from a QPoint to an int.
    const Case cases[] = {
        {"frmNotBuilt", "CD7", {QString("x")}, CallStatus::NoWindow},
        {"frmTest", "CD99", {QString("x")}, CallStatus::NoProcedure},
        {"frmTest", "CD7", {}, CallStatus::BadArguments},
        {"frmTest", "GA5", {QVariant::fromValue(QPoint(1, 2))}, CallStatus::BadArguments},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.procedure);
        EXPECT_EQ(platform::windows::call(c.window, c.procedure, c.args).status, c.status);
    }
    // Still three entries: none of the failing calls ran a procedure.
    EXPECT_EQ(w->calls.size(), 3);
    platform::windows::unload("frmTest");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Windows, ACallOrValueByNameReachesTheWindowsProviders)
{
    using platform::windows::CallStatus;
    // This window is built directly and not through the registry; callOn(), value() and setValue()
    // take the object itself.
    TestWindow w;
    w.setProperty("Caption", QString("dynamic"));
    // The parts have no parent here, so the test can delete them one at a time further down.
    auto *part = new TestPart;
    auto *second = new TestPart;
    platform::windows::addProvider(&w, part);
    platform::windows::addProvider(&w, second);
    EXPECT_EQ(platform::windows::providersOf(&w), (QList<QObject *> { part, second }));

    struct Case {
        const char *procedure;
        QVariantList args;
        CallStatus status;
    };
    // Lookup stops at the first object that has the name. GA10 with an argument too many is
    // therefore reported as BadArguments, while GA11, which no object has, is NoProcedure.
    const Case cases[] = {
        { "CD7", { QString("a") }, CallStatus::Delivered }, // the window's own comes first
        { "ga10", {}, CallStatus::Delivered }, // the first provider, any case
        { "GA10", { 1 }, CallStatus::BadArguments },
        { "GA11", {}, CallStatus::NoProcedure },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        EXPECT_EQ(platform::windows::callOn(&w, c.procedure, c.args).status, c.status);
    }
    EXPECT_EQ(w.calls, QStringList { "CD7:a" });
    EXPECT_EQ(part->calls, QStringList { "GA10" });
    // Both parts have GA10, but only the first one added was called.
    EXPECT_TRUE(second->calls.isEmpty());
    EXPECT_EQ(platform::windows::callOn(&w, "Echo", { QString("back") }).value.toString(), "back");

    EXPECT_TRUE(platform::windows::setValue(&w, "level", 7));
    EXPECT_EQ(part->level, 7);
    EXPECT_EQ(platform::windows::value(&w, "LEVEL").toInt(), 7);
    // Only declared properties are values: a dynamic one reads as none, and none is made.
    EXPECT_FALSE(platform::windows::value(&w, "Caption").isValid());
    EXPECT_FALSE(platform::windows::setValue(&w, "NoSuchValue", 1));
    EXPECT_FALSE(platform::windows::value(&w, "NoSuchValue").isValid());
    // QObject::setProperty() would create a dynamic property for an unknown name; this checks that
    // setValue() left nothing of the kind behind.
    EXPECT_FALSE(w.property("NoSuchValue").isValid());

    // A provider destroyed is no longer reached.
    delete part;
    EXPECT_EQ(platform::windows::providersOf(&w), QList<QObject *> { second });
    // With the first part gone the same name now reaches the second.
    EXPECT_TRUE(platform::windows::callOn(&w, "GA10").delivered());
    EXPECT_EQ(second->calls, QStringList { "GA10" });
    delete second;
    EXPECT_EQ(platform::windows::callOn(&w, "GA10").status, CallStatus::NoProcedure);
}

// A watched value is told at each load of the window and at each change, on whichever instance
// is loaded, until its watcher goes.
TEST(Windows, AWatchedValueIsToldAtEachLoadAndChangeWhileItsWatcherLives)
{
    // The provider is made inside the factory, so each load brings a fresh WatchedPart whose
    // running is false.
    platform::windows::registerWindow("frmWatched", [] {
        auto *w = new QWidget;
        platform::windows::addProvider(w, new WatchedPart(w));
        return w;
    });
    // Looked up anew on every use, because a reload replaces both the window and its part and a
    // kept pointer would dangle.
    const auto partOf = [] {
        return qobject_cast<WatchedPart *>(
            platform::windows::providersOf(platform::windows::find("frmWatched")).value(0));
    };
    QStringList told;
    // Held by pointer so that the test can end the watcher's life midway with reset().
    auto watcher = std::make_unique<QObject>();
    platform::windows::watchValue(
        "frmWatched", "running", watcher.get(), [&](const QVariant &v) { told << v.toString(); });
    EXPECT_TRUE(told.isEmpty()) << "nothing to tell before the window is loaded";

    platform::windows::load("frmWatched");
    EXPECT_EQ(told, QStringList { "false" });
    EXPECT_TRUE(
        platform::windows::setValue(platform::windows::find("frmWatched"), "Running", true));
    // The property already holds true, so the notify signal stays silent and told keeps its two
    // entries.
    partOf()->setProperty("Running", true); // no change: not told again
    EXPECT_EQ(told, (QStringList { "false", "true" }));

    platform::windows::unload("frmWatched");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::windows::load("frmWatched");
    partOf()->setProperty("Running", true);
    // The new instance is reported with its starting false although the old one ended on true; the
    // watch belongs to the name and outlives a single window.
    EXPECT_EQ(told, (QStringList { "false", "true", "false", "true" }));

    // A watcher loaded after the window is told at once.
    QStringList late;
    QObject lateWatcher;
    platform::windows::watchValue(
        "frmWatched", "Running", &lateWatcher, [&](const QVariant &v) { late << v.toString(); });
    EXPECT_EQ(late, QStringList { "true" });

    watcher.reset();
    // One change checks both sides: the destroyed watcher hears nothing, so told stays at four,
    // and the one still alive gets its "false".
    partOf()->setProperty("Running", false);
    EXPECT_EQ(told.size(), 4);
    EXPECT_EQ(late, (QStringList { "true", "false" }));
    platform::windows::unload("frmWatched");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Windows, AProvidersClassIsKnownWithoutBuildingTheWindow)
{
    // Registers the same type by the macro and then by the function, with no window built under
    // that name.
    KELVANE_REGISTER_PROVIDER(frmWithParts, TestPart);
    platform::windows::registerProviderType("frmWithParts", &TestPart::staticMetaObject);
    EXPECT_EQ(platform::windows::providerTypesOf("FRMWITHPARTS"),
        QList<const QMetaObject *> { &TestPart::staticMetaObject })
        << "a type registered twice is listed once";
    EXPECT_TRUE(platform::windows::providerTypesOf("frmWithoutParts").isEmpty());
}

#include "windows_test.moc"
