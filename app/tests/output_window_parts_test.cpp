// The output window answers by name only what is its own: each procedure and value other windows
// reach on it is answered by the one part that owns it, registered as one of its providers.

#include "core/store.h"
#include "overlays/logo_slots.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playout/fillers.h"
#include "playout/frmPlay.h"
#include "playout/overlay_visibility.h"
#include "playout/playout.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QMap>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace {

// The objects that have a procedure (or a property) of that name, as the registry matches it,
// in the order a call by name tries them: the window, then its providers.
QList<QObject *> answering(frmPlay &window, const QString &name, bool procedure)
{
    // Both tests of the fixture compare the joined class names for equality, so the window has to
    // be in this list as well: a name it answered itself would give "frmPlay,LiveSide" instead of
    // "LiveSide" and fail.
    QList<QObject *> objects { &window };
    objects += platform::windows::providersOf(&window);
    const QByteArray wanted = name.toLatin1();
    QList<QObject *> found;
    for (QObject *o : std::as_const(objects)) {
        const QMetaObject *type = o->metaObject();
        bool has = false;
        if (procedure) {
            // The method count takes in inherited methods, so a name that comes from a base class
            // is found too. The loop ends at the first match, so an object with several overloads
            // of one name is still listed once.
            for (int i = 0; i < type->methodCount() && !has; ++i)
                has = qstricmp(type->method(i).name().constData(), wanted.constData()) == 0;
        } else {
            for (int i = 0; i < type->propertyCount() && !has; ++i)
                has = qstricmp(type->property(i).name(), wanted.constData()) == 0;
        }
        if (has)
            found << o;
    }
    // An empty list means nobody has the name; it becomes an empty string in classNames and so
    // matches no expected part.
    return found;
}

// Their classes, as "A,B".
std::string classNames(const QList<QObject *> &objects)
{
    std::string names;
    // The comma goes in only once something stands before it: A alone gives "A", then B makes it
    // "A,B".
    for (const QObject *o : objects)
        names += (names.empty() ? "" : ",") + std::string(o->metaObject()->className());
    return names;
}

// Each test starts from a freshly reset store with these few settings, and the store is reset
// again afterwards, because it is shared state that outlives the fixture. The members are built
// before the constructor body runs, so the test root is already there when the files are written.
class OutputWindowParts : public ::testing::Test {
protected:
    OutputWindowParts()
    {
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = QStringLiteral("C:\\Data");
        s.FrameWidth = 720;
        s.FrameHeight = 576;
        // Categories count from 1 here, so slot 3 holds C:\Cat3. The SetFillerPath case passes 3
        // and expects exactly that path, so the numbering and the folder name must stay in step
        // with it.
        for (int c = 1; c <= 10; ++c)
            s.VideoPath[size_t(c)] = QStringLiteral("C:\\Cat%1").arg(c);
        root.writeFile(QStringLiteral("C:\\Data\\PlayLogs\\DEBUG.txt"), {});
        root.writeFile(QStringLiteral("C:\\Cat3\\filler.mpg"), "media");
    }
    ~OutputWindowParts() override { resetStore(); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace

// Each procedure is delivered by its one part, never by the window itself; the few with a trace
// of their own show they ran there.
TEST_F(OutputWindowParts, EachProcedureIsAnsweredByItsOwnPart)
{
    frmPlay window;
    // A case without a ran check leaves that function empty, and the loop tests for this before
    // calling it, since calling an empty std::function throws.
    struct Case {
        const char *name;
        QVariantList args;
        const char *part;
        // What the call leaves on its part, when it leaves something to see.
        std::function<bool()> ran = {};
    };
    // The cases run from top to bottom on one window, so what a call leaves behind is still there
    // for those after it; SetFillerPath, for one, comes before the other Fillers procedures. The
    // ran checks hold the window by reference and read it only after their own call.
    const Case cases[] = {
        { "LiveStart", {}, "LiveSide" },
        { "StartTV", {}, "LiveSide" },
        { "HidePIP", {}, "LiveSide" },
        { "StartPIP", {}, "LiveSide" },
        { "PlayIPStream", {}, "LiveSide" },
        { "ShowTVNo2", {}, "LiveSide" },
        { "ShowTVNo3", {}, "LiveSide" },
        { "ShowTVNo4", {}, "LiveSide" },
        { "StopChroma", { 1 }, "LiveSide" },
        { "StartVideo4LivePIP", { QStringLiteral("C:\\Data\\none.avi") }, "LiveSide" },
        { "StopLive", {}, "LiveSide" },
        { "pexorun2_MovieOver", {}, "AdsOverLive" },
        { "StartLiveIPAfterAds", {}, "AdsOverLive" },
        { "StartLiveNormalAfterAds", {}, "AdsOverLive" },
        { "TapiStart", {}, "TelephoneControl" },
        { "OnTheLine", {}, "TelephoneControl" },
        { "OffTheLine", {}, "TelephoneControl" },
        { "DisconnectCall", {}, "TelephoneControl" },
        { "AnswerIncomingCall", {}, "TelephoneControl" },
        { "RUNCMD", { 0 }, "TelephoneControl" },
        { "SkeySPressed", {}, "OperatorKeys" },
        { "Form_KeyDown", { 0, 0 }, "OperatorKeys" },
        { "tmrPOLL_Timer", {}, "PollResult" },
        { "PlayTopVideo", {}, "PlayLoop" },
        { "DeleteTopVideo", {}, "PlayLoop" },
        { "GetBalAdvTime", {}, "PlayLoop" },
        { "pexorun2_MovieStarted", {}, "PlayLoop" },
        { "EnableScrollStart", {}, "PlayLoop",
            [&] { return window.tmrForScrollStart->isActive(); } },
        { "GetNextMovieName", {}, "ComingUp" },
        { "DeletePowerOffVideos", {}, "Recovery" },
        { "SetFillerPath", { 3 }, "Fillers",
            [&] { return window.playout().fillers.fileFillers().Path == "C:\\Cat3"; } },
        { "MakeRandomChart2011", {}, "Fillers" },
        { "MakeRandomNosList", {}, "Fillers" },
        { "PlayFillers", {}, "Fillers" },
        { "SelectFirstFiller", {}, "Fillers" },
        { "StopAllTimers", {}, "SessionLog" },
        { "EnableGapToShowControls", { 400 }, "OverlayVisibility",
            [&] {
                // Both halves count: the timer must be running, and its interval must be the 400
                // passed as the argument, which shows that the argument arrived as well as the
                // call.
                const QTimer &gap = window.overlays().tmrGapToShowControls;
                return gap.isActive() && gap.interval() == 400;
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // Equality demands exactly one answering object; a second one with the name fails here
        // even if the right part comes first and the call below is delivered.
        EXPECT_EQ(classNames(answering(window, name, true)), c.part);
        EXPECT_EQ(platform::windows::callOn(&window, name, c.args).status,
            platform::windows::CallStatus::Delivered);
        if (c.ran) {
            EXPECT_TRUE(c.ran());
        }
    }
}

// Each value is read, and written where it may be, on the part whose state it is.
TEST_F(OutputWindowParts, EachValueIsThePartsOwn)
{
    frmPlay window;
    PlayoutState &st = window.playout().state;
    // The logo fields are reached through the provider itself, found by its type among the
    // window's providers.
    LogoSlots *logos = nullptr;
    for (QObject *provider : platform::windows::providersOf(&window)) {
        if (auto *l = qobject_cast<LogoSlots *>(provider))
            logos = l;
    }
    // This has to be an assert that ends the test, because the table below binds references to
    // fields of this object.
    ASSERT_NE(logos, nullptr);
    struct Case {
        const char *name;
        const char *part;
        // The part's own state, and a value to set it to.
        std::function<QVariant()> own;
        // Writes the field directly, past the registry, so that a read by name can be compared
        // with a value known to be in the part.
        std::function<void(const QVariant &)> setOwn;
        QVariant other;
        bool writable;
    };
    // Makes a getter and a setter for one numeric field. Both keep a reference to the field
    // itself, so they must not outlive the window. The setter casts to the field's own type, so
    // the value chosen in the table must survive that cast: a bool field given 7 would read back
    // as 1.
    const auto number = [](auto &field) {
        return std::pair<std::function<QVariant()>, std::function<void(const QVariant &)>>(
            [&field] { return QVariant(int(field)); },
            [&field](const QVariant &v) { field = std::remove_reference_t<decltype(field)>(v.toInt()); });
    };
    const auto [playingFiller, setPlayingFiller] = number(st.PLAYINGFILLER);
    const auto [spots, setSpots] = number(st.PLAYINGSPOTADSCURRENTLY);
    const auto [inited, setInited] = number(st.SCROLLS_ALREADY_INITED);
    const auto [music, setMusic] = number(st.PlayMP3);
    const auto [pip, setPip] = number(st.PIPIsRrunning);
    const auto [fillerCount, setFillerCount] = number(st.FillerCount);
    const auto [hide1, setHide1] = number(logos->HideLogo1ForThisSession);
    const auto [hide4, setHide4] = number(logos->HideLogo4ForThisSession);
    const auto text = [](QString &field) {
        return std::pair<std::function<QVariant()>, std::function<void(const QVariant &)>>(
            [&field] { return QVariant(field); },
            [&field](const QVariant &v) { field = v.toString(); });
    };
    const auto [path1, setPath1] = text(logos->LogoFilePath1);
    const auto [path3, setPath3] = text(logos->LogoFilePath3);
    const Case cases[] = {
        { "PLAYINGFILLER", "Fillers", playingFiller, setPlayingFiller, -1, true },
        { "PLAYINGSPOTADSCURRENTLY", "PlayLoop", spots, setSpots, -1, true },
        { "SCROLLS_ALREADY_INITED", "PlayLoop", inited, setInited, -1, true },
        { "PlayMP3", "PlayLoop", music, setMusic, 1, false },
        { "PIPIsRrunning", "LiveSide", pip, setPip, 1, false },
        { "FillerCount", "Fillers", fillerCount, setFillerCount, 7, false },
        { "HideLogo1ForThisSession", "LogoSlots", hide1, setHide1, 1, true },
        { "HideLogo4ForThisSession", "LogoSlots", hide4, setHide4, 1, true },
        { "LogoFilePath1", "LogoSlots", path1, setPath1, QStringLiteral("C:\\Data\\a.png"), true },
        { "LogoFilePath3", "LogoSlots", path3, setPath3, QStringLiteral("C:\\Data\\c.swf"), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(classNames(answering(window, name, false)), c.part);
        c.setOwn(c.other);
        EXPECT_EQ(platform::windows::value(&window, name), c.other);
        // An invalid QVariant turns into 0 or an empty text and so clears the field. Without this
        // the last check could pass on the value left from the direct write. PLAYINGFILLER, for
        // example, goes to -1, back to 0, and must be -1 again through setValue.
        c.setOwn(QVariant());
        EXPECT_EQ(platform::windows::setValue(&window, name, c.other), c.writable);
        if (c.writable) {
            EXPECT_EQ(c.own(), c.other);
        }
    }
    // This value is computed by a count function and has no field to set, so it stands outside the
    // table and is only read.
    EXPECT_EQ(classNames(answering(window, "fileFillersCount", false)), "Fillers");
    EXPECT_EQ(platform::windows::value(&window, "fileFillersCount"),
        window.playout().fillers.fileFillers().count());
}

// A call by name reaches the first object that has the name: a second one of the window's parts
// with it, or one that the window's own class shadows, would never be reached.
TEST(OutputWindowNames, NoTwoPartsOfTheWindowAnswerOneName)
{
    // The check works on class descriptions alone, so no window is built and neither the store nor
    // the test root is needed.
    QList<const QMetaObject *> types { &frmPlay::staticMetaObject };
    types += platform::windows::providerTypesOf(QStringLiteral("frmPlay"));
    QMap<QString, QStringList> procedures, properties;
    for (const QMetaObject *type : std::as_const(types)) {
        const QString owner = QString::fromLatin1(type->className());
        // Indexes run from the base class down, so starting at QObject's own count skips what all
        // the types inherit, such as deleteLater, which would otherwise clash everywhere. Names
        // from classes between QObject and the type still count.
        for (int i = QObject::staticMetaObject.methodCount(); i < type->methodCount(); ++i) {
            // The key is in lower case because names are matched without regard to case:
            // "LiveStart" and "livestart" in two parts are a clash.
            QStringList &owners
                = procedures[QString::fromLatin1(type->method(i).name()).toLower()];
            // Overloads and default arguments give one class several entries of the same name; the
            // owner is noted once, so only different classes push the count past 1.
            if (!owners.contains(owner))
                owners << owner;
        }
        for (int i = QObject::staticMetaObject.propertyCount(); i < type->propertyCount(); ++i)
            properties[QString::fromLatin1(type->property(i).name()).toLower()] << owner;
    }
    // A name is in the map only if some class has it, so a size other than 1 means two or more
    // owners. The expectation does not stop the loop, and one run lists all clashes with their
    // owners.
    for (auto it = procedures.cbegin(); it != procedures.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << "procedure " << it.key().toStdString() << " of "
                                 << it->join(u',').toStdString();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << "value " << it.key().toStdString() << " of "
                                 << it->join(u',').toStdString();
}
