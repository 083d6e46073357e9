// Windows reach each other's procedures and values by name, so a misspelt name is no compile
// error: at run time the call is only "not delivered". This test reads every such name from the
// sources and checks it against the classes this program builds.

#include "app/frmMain.h"
#include "config/frmPref.h"
#include "config/frmShowPNG.h"
#include "config/frmTV.h"
#include "config/frmViewFLC.h"
#include "platform/flash_player.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/frmMovieData.h"
#include "playlist/frmNewPlaylist.h"
#include "playlist/frmTBPLSave.h"
#include "playlist/frmVideoInstructions.h"
#include "playout/frmPlay.h"
#include "testing/output_window_fake.h"
#include "testing/test_root.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Names the code already calls that later issues build: a whole window ("frmPainter"), or a
// procedure or value of a window that is built ("frmPlay.EnableLogos"). An entry leaves this
// list when its issue builds it; the test says so.
// clang-format off
const char *const kBuiltLater[] = {
    // The working window: the time-based playout's label of a live or blank item.
    "frmMovieData.LBLTIME",
    // Controls reached by object name.
    // A panel of the working window known only by the colour its frame gives it.
    "frmMovieData.Picture4",
};
// clang-format on

// How the code names what it reaches. Without a fixed window, the pattern captures the window
// (1) and, when it names one, the procedure or value (2); with one, it captures the name only.
struct Form {
    const char *pattern;
    const char *window;
};

const Form kForms[] = {
    // A window's name as a whole string literal, wherever it stands.
    { R"re("(frm\w+)")re", nullptr },
    // A window and a procedure side by side: the registry's calls and the rows windows register
    // for their reply codes and colour-picker modes.
    { R"re((?:\w+\()?"(frm\w+)"\)?\s*,\s*(?:\w+\()?"((?!frm)\w*)"\)?)re", nullptr },
    // The session console's reach into the output window while it is loaded.
    { R"re(\bcallOutput\(\s*"(\w+)")re", "frmPlay" },
    { R"re(\baskOutput\(\s*"(\w+)")re", "frmPlay" },
    { R"re(\boutputValue\(\s*"(\w+)")re", "frmPlay" },
    { R"re(\bsetOutputValue\(\s*"(\w+)")re", "frmPlay" },
    { R"re(\bcallOutputPlayer\(\s*"(\w+)")re", "Pexor" },
    // The output window's and the console's reach into the working window.
    { R"re(\bcallWorkingWindow\(\s*"(\w+)")re", "frmMovieData" },
    { R"re(\bworkingValue\(\s*"(\w+)")re", "frmMovieData" },
    { R"re(\bsetWorkingValue\(\s*"(\w+)")re", "frmMovieData" },
    // The console's reads of the output window's values and writes to its player's.
    { R"re(\boutputNumber\(\s*"(\w+)")re", "frmPlay" },
    { R"re(\bsetOutputPlayerValue\(\s*"(\w+)")re", "Pexor" },
};

// Registry calls whose procedure comes from elsewhere (a table, a wrapper's argument): the names
// are checked where they are written, through the forms above.
const char *const kRelaySites[] = {
    "core/browse.cpp",
    "core/dialog_replies.cpp",
    "core/frmColorPicker.cpp",
    "playout/output_stand_ins.cpp",
    "schedule/output_link.cpp",
    "schedule/session_console.cpp",
    "schedule/video_squeeze.cpp",
};

// Named procedures called on whatever window the caller was handed; a window without one ignores
// the call.
const char *const kAnyWindowProcedures[] = {
    "core/window_hooks.cpp MouseWheel",
};

struct Reference {
    QString window;
    QString member; // empty: the window itself
    QString where;
};

struct Source {
    QString path; // relative to the source folder
    QString text;
};

QString whereIn(const Source &source, qsizetype offset)
{
    return source.path + u':' + QString::number(source.text.left(offset).count(u'\n') + 1);
}

// The program's own sources: every module folder, without the tests and their support.
QList<Source> programSources()
{
    const QDir root(QStringLiteral(KELVANE_SOURCE_DIR));
    QList<Source> sources;
    for (const QString &module : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (module == QLatin1String("testing") || !root.exists(module + "/CMakeLists.txt"))
            continue;
        QDirIterator it(
            root.filePath(module), { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = root.relativeFilePath(it.next());
            if (path.contains(QLatin1String("/tests/")))
                continue;
            QFile file(root.filePath(path));
            if (file.open(QIODevice::ReadOnly))
                sources.append({ path, QString::fromUtf8(file.readAll()) });
        }
    }
    std::sort(sources.begin(), sources.end(),
        [](const Source &a, const Source &b) { return a.path < b.path; });
    return sources;
}

// The arguments of the call whose "(" stands at open, split at its own commas.
QStringList argumentsAt(const QString &text, qsizetype open)
{
    QStringList args;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            current += c;
            if (c == u'\\' && i + 1 < text.size())
                current += text.at(++i);
            else if (c == u'"')
                quoted = false;
            continue;
        }
        if (c == u'"')
            quoted = true;
        if (c == u'(' || c == u'{' || c == u'[') {
            if (depth++ == 0)
                continue;
        } else if (c == u')' || c == u'}' || c == u']') {
            if (--depth == 0) {
                args << current.trimmed();
                return args;
            }
        } else if (c == u',' && depth == 1) {
            args << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return args;
}

const QMetaObject *classOf(const QString &window)
{
    if (window == QLatin1String("Pexor"))
        return &Pexor::staticMetaObject;
    return platform::windows::typeOf(window);
}

// What a call by name on the window reaches: its class, then its procedure providers' classes.
QList<const QMetaObject *> reachableTypes(const QMetaObject *type, const QString &window)
{
    return QList<const QMetaObject *> { type } + platform::windows::providerTypesOf(window);
}

// The member's spelling on the classes: exact when it is there, another case when only that is.
std::optional<QString> spellingOn(const QList<const QMetaObject *> &types, const QString &member)
{
    std::optional<QString> other;
    const auto consider = [&](const QString &name) {
        if (name == member)
            return true;
        if (name.compare(member, Qt::CaseInsensitive) == 0)
            other = name;
        return false;
    };
    for (const QMetaObject *type : types) {
        for (int i = 0; i < type->methodCount(); ++i) {
            if (consider(QString::fromLatin1(type->method(i).name())))
                return member;
        }
        for (int i = 0; i < type->propertyCount(); ++i) {
            if (consider(QString::fromLatin1(type->property(i).name())))
                return member;
        }
    }
    return other;
}

// ---- Controls reached by their object names ----

// How the code reaches a control by its object name. Named groups: "name" the control, "type"
// the class asked for (else `type`), "receiver" the object searched (else `window` is fixed).
// `file`, when set, limits a form whose word is too common to one file.
struct ControlForm {
    const char *pattern;
    const char *window;
    const char *type;
    const char *file;
};

// clang-format off
const ControlForm kControlForms[] = {
    // A lookup on a window or part held in a variable, or on the file's own window.
    { R"re((?:\b(?<receiver>\w+)\s*(?:->|\.)\s*)?\bfindChild<\s*(?<type>[\w:]+)\s*\*\s*>\(\s*(?:QStringLiteral|QLatin1String)\("(?<name>\w+)"\))re",
      nullptr, nullptr, nullptr },
    // The console's reach into the output window while it is loaded.
    { R"re(\boutputControl(?:<\s*(?<type>[\w:]+)\s*>)?\(\s*"(?<name>\w+)")re", "frmPlay", "QObject", nullptr },
    { R"re(\benableOutputTimer\(\s*"(?<name>\w+)")re", "frmPlay", "QTimer", nullptr },
    { R"re(\blaySnapshot\(\s*"(?<name>\w+)")re", "frmPlay", "QWidget", nullptr },
    // The output window's reach into the working window.
    { R"re(\bshowControl\(\s*"(?<name>\w+)")re", "frmMovieData", "QWidget", nullptr },
    { R"re(\bstartTimer\(\s*"(?<name>\w+)")re", "frmMovieData", "QTimer", nullptr },
    { R"re(\bsetCaption\(\s*"(?<name>\w+)")re", "frmMovieData", "QAbstractButton", nullptr },
    // The working window's frame finding its own controls.
    { R"re(\bcontrol\(\s*"(?<name>\w+)")re", "frmMovieData", "QWidget",
      "playlist/working_window_frame.cpp" },
};
// clang-format on

// Calls that return a window, besides the registry's by name.
const std::pair<const char *, const char *> kWindowGetters[] = {
    { "outputWindow", "frmPlay" },
    { "workingWindow", "frmMovieData" },
};

// The window a lookup's receiver holds where the function does not set it from a window's name
// or a getter: the working window's parts hold it as `w`.
const std::pair<const char *, const char *> kReceivers[] = {
    { "w", "frmMovieData" },
};

// Lookups whose name comes from elsewhere (an argument, the file's own table): the names are
// checked where they are written, through the forms above, or built in the same file.
const char *const kControlRelaySites[] = {
    "core/browse.cpp",
    "app/frmMain.cpp",
    "playlist/working_window_frame.cpp",
    "playout/output_stand_ins.cpp",
    "schedule/output_link.h",
    "config/frmShowPNG.cpp",
    "overlays/overlay_graphics.cpp",
};

// Controls looked up on whatever window the caller was handed; a window without one skips it.
const char *const kAnyWindowControls[] = {
    "schedule/online_changes.cpp SSTab1",
    "overlays/scroll_setup.cpp MasFLCPlayer1",
};

// The windows whose controls the code reaches, built without their load: a load may start a
// session, and every control a lookup may find is made when the window is made.
const std::map<QString, std::function<QWidget *()>> &windowBuilders()
{
    static const std::map<QString, std::function<QWidget *()>> builders {
        { "frmMain", [] { return new frmMain; } },
        { "frmMovieData", [] { return new frmMovieData; } },
        { "frmNewPlaylist", [] { return new frmNewPlaylist; } },
        { "frmPlay", [] { return new frmPlay; } },
        { "frmPref", [] { return new frmPref; } },
        { "frmShowPNG", [] { return new frmShowPNG; } },
        { "frmTV", [] { return new frmTV; } },
        { "frmViewFLC", [] { return new frmViewFLC; } },
        { "frmTBPLSave", [] { return new frmTBPLSave; } },
        { "frmVideoInstructions", [] { return new frmVideoInstructions; } },
    };
    return builders;
}

struct ControlReference {
    QString window; // empty: the window the caller was handed
    QString name;
    QString type;
    QString where;
};

// The window receiver is last set to in the function before offset, from a window's name or a
// getter; empty when it is not.
QString windowSetInFunction(const QString &text, qsizetype offset, const QString &receiver)
{
    const qsizetype start = std::max<qsizetype>(0, text.lastIndexOf(QLatin1String("\n}"), offset));
    const QRegularExpression set(
        QStringLiteral(R"re(\b%1\s*=(?!=)[^;]*?(?:"(frm\w+)"|\b(\w+)\s*\(\s*\)))re")
            .arg(QRegularExpression::escape(receiver)));
    QString window;
    for (const QRegularExpressionMatch &m : set.globalMatch(text.mid(start, offset - start))) {
        if (!m.captured(1).isEmpty()) {
            window = m.captured(1);
            continue;
        }
        for (const auto &[getter, held] : kWindowGetters) {
            if (m.captured(2) == QLatin1String(getter))
                window = QString::fromLatin1(held);
        }
    }
    return window;
}

// The window a lookup at offset searches; empty when the test cannot tell.
QString windowOfReceiver(const Source &source, qsizetype offset, const QString &receiver)
{
    if (receiver.isEmpty() || receiver == QLatin1String("this")) {
        const QString file = QFileInfo(source.path).completeBaseName();
        return file.startsWith(QLatin1String("frm")) ? file : QString();
    }
    if (const QString set = windowSetInFunction(source.text, offset, receiver); !set.isEmpty())
        return set;
    for (const auto &[name, window] : kReceivers) {
        if (receiver == QLatin1String(name))
            return QString::fromLatin1(window);
    }
    return {};
}

// Every control the code reaches by its object name, with the window it reaches it on. With
// check, a form no code uses and a lookup whose window the test cannot tell (and that is not
// listed as on any window) fail.
QList<ControlReference> controlReferences(const QList<Source> &sources, bool check)
{
    QList<ControlReference> references;
    for (const ControlForm &form : kControlForms) {
        const QRegularExpression re(QString::fromLatin1(form.pattern));
        EXPECT_TRUE(re.isValid()) << form.pattern;
        int matches = 0;
        for (const Source &source : sources) {
            if (form.file && source.path != QLatin1String(form.file))
                continue;
            for (const QRegularExpressionMatch &m : re.globalMatch(source.text)) {
                ++matches;
                ControlReference r;
                r.name = m.captured(u"name");
                r.type = m.captured(u"type").isEmpty() ? QString::fromLatin1(form.type)
                                                       : m.captured(u"type");
                r.where = whereIn(source, m.capturedStart());
                if (form.window) {
                    r.window = QString::fromLatin1(form.window);
                } else {
                    r.window = windowOfReceiver(source, m.capturedStart(), m.captured(u"receiver"));
                    const std::string entry = (source.path + u' ' + r.name).toStdString();
                    const bool anyWindow = std::find(std::begin(kAnyWindowControls),
                                               std::end(kAnyWindowControls), entry)
                        != std::end(kAnyWindowControls);
                    if (anyWindow)
                        r.window.clear();
                    else if (r.window.isEmpty() && check)
                        ADD_FAILURE() << r.where.toStdString() << ": the test cannot tell which "
                                      << "window " << m.captured(u"receiver").toStdString()
                                      << " is; set it from the window's name in the function, "
                                      << "or list the receiver";
                }
                references.append(r);
            }
        }
        if (check) {
            EXPECT_GT(matches, 0) << "no code uses this form any more: " << form.pattern;
        }
    }
    return references;
}

// The objects a window holds by object name, as findChild sees them.
using ObjectNames = QMultiHash<QString, const QMetaObject *>;

ObjectNames objectNamesOf(QWidget *window)
{
    ObjectNames names;
    for (const QObject *child : window->findChildren<QObject *>()) {
        if (!child->objectName().isEmpty())
            names.insert(child->objectName(), child->metaObject());
    }
    return names;
}

// Whether an object of this class is what findChild<type *> returns; the code may write the
// class with or without its namespace.
bool isA(const QMetaObject *meta, const QString &type)
{
    const QString wanted = type.section(QLatin1String("::"), -1);
    for (; meta; meta = meta->superClass()) {
        if (QString::fromLatin1(meta->className()).section(QLatin1String("::"), -1) == wanted)
            return true;
    }
    return false;
}

class WindowNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        sources = programSources();
        ASSERT_FALSE(sources.isEmpty()) << "no sources under " << KELVANE_SOURCE_DIR;
        for (const char *entry : kBuiltLater)
            builtLater.insert(QString::fromLatin1(entry));
    }

    QList<Source> sources;
    QSet<QString> builtLater;
};

} // namespace

TEST_F(WindowNames, EveryNameCalledExistsOrIsBuiltLater)
{
    QList<Reference> references;
    for (const Form &form : kForms) {
        const QRegularExpression re(QString::fromLatin1(form.pattern));
        ASSERT_TRUE(re.isValid()) << form.pattern;
        int matches = 0;
        for (const Source &source : std::as_const(sources)) {
            for (const QRegularExpressionMatch &m : re.globalMatch(source.text)) {
                ++matches;
                const QString where = whereIn(source, m.capturedStart());
                if (form.window)
                    references.append({ QString::fromLatin1(form.window), m.captured(1), where });
                else
                    references.append({ m.captured(1), m.captured(2), where });
            }
        }
        EXPECT_GT(matches, 0) << "no code uses this form any more: " << form.pattern;
    }

    QSet<QString> used;
    for (const Reference &r : std::as_const(references)) {
        const QString full = r.member.isEmpty() ? r.window : r.window + u'.' + r.member;
        const QMetaObject *type = classOf(r.window);
        if (!type) {
            EXPECT_TRUE(builtLater.contains(r.window))
                << r.where.toStdString() << ": no window " << r.window.toStdString()
                << " is built, and it is not on the list of windows later issues build";
            used.insert(r.window);
            continue;
        }
        if (r.member.isEmpty())
            continue;
        used.insert(full);
        const std::optional<QString> spelling
            = spellingOn(reachableTypes(type, r.window), r.member);
        if (spelling == r.member)
            continue;
        if (spelling) {
            ADD_FAILURE() << r.where.toStdString() << ": " << full.toStdString() << " is spelt "
                          << spelling->toStdString() << " on the window or its providers";
            continue;
        }
        EXPECT_TRUE(builtLater.contains(full))
            << r.where.toStdString() << ": " << r.window.toStdString() << " and its providers "
            << "have no slot, Q_INVOKABLE or property " << r.member.toStdString()
            << ", and it is not on the list of names later issues build";
    }

    // A control reached by its object name uses its entry as well.
    for (const ControlReference &r : controlReferences(sources, false))
        used.insert(r.window + u'.' + r.name);

    for (const QString &entry : std::as_const(builtLater)) {
        EXPECT_TRUE(used.contains(entry))
            << entry.toStdString() << " is listed as built later, but nothing calls it";
        const QStringList parts = entry.split(u'.');
        const QMetaObject *type = classOf(parts.first());
        const bool built = parts.size() == 1
            ? type != nullptr
            : type && spellingOn(reachableTypes(type, parts.first()), parts.at(1)) == parts.at(1);
        EXPECT_FALSE(built) << entry.toStdString() << " is built: take it off the list";
    }
}

// A call the forms cannot read would escape the test above: every registry call by name writes
// its window and procedure side by side, takes them from elsewhere (a relay), or calls a
// procedure any window may have.
TEST_F(WindowNames, EveryCallByNameIsOneTheTestReads)
{
    const QRegularExpression registryCall(QStringLiteral(R"re(\bwindows::call(On)?\()re"));
    const QRegularExpression literal(QStringLiteral(R"re(^(?:\w+\()?"(\w+)"\)?$)re"));
    QSet<QString> relays, anyWindow;
    for (const Source &source : std::as_const(sources)) {
        for (const QRegularExpressionMatch &m : registryCall.globalMatch(source.text)) {
            const QStringList args = argumentsAt(source.text, m.capturedEnd() - 1);
            const std::string where = whereIn(source, m.capturedStart()).toStdString();
            ASSERT_GE(args.size(), 2) << where;
            const QRegularExpressionMatch window = literal.match(args.at(0));
            const QRegularExpressionMatch name = literal.match(args.at(1));
            if (!name.hasMatch()) {
                relays.insert(source.path);
                EXPECT_TRUE(std::find(std::begin(kRelaySites), std::end(kRelaySites),
                                source.path.toStdString())
                    != std::end(kRelaySites))
                    << where << ": the procedure's name comes from elsewhere; write it where the "
                    << "test reads it, or list this file as a relay";
            } else if (m.captured(1).isEmpty() && window.hasMatch()) {
                EXPECT_TRUE(window.captured(1).startsWith(QLatin1String("frm")))
                    << where << ": a window's name starts with frm";
            } else {
                const QString entry = source.path + u' ' + name.captured(1);
                anyWindow.insert(entry);
                EXPECT_TRUE(std::find(std::begin(kAnyWindowProcedures),
                                std::end(kAnyWindowProcedures), entry.toStdString())
                    != std::end(kAnyWindowProcedures))
                    << where << ": " << name.captured(1).toStdString() << " is called on a "
                    << "window the test cannot tell; call it through a form the test reads";
            }
        }
    }
    for (const char *site : kRelaySites)
        EXPECT_TRUE(relays.contains(QString::fromLatin1(site))) << site << " relays no call";
    for (const char *entry : kAnyWindowProcedures)
        EXPECT_TRUE(anyWindow.contains(QString::fromLatin1(entry)))
            << entry << " is called nowhere";
}

TEST_F(WindowNames, EveryControlReachedByNameExistsOrIsBuiltLater)
{
    // The windows' parts read and write settings and the output's log while they are made and
    // destroyed: keep that in a throw-away root.
    testing_support::TestRoot root;
    std::map<QString, ObjectNames> windows;
    const auto namesOf = [&](const QString &window) -> const ObjectNames * {
        if (const auto known = windows.find(window); known != windows.end())
            return &known->second;
        const auto builder = windowBuilders().find(window);
        if (builder == windowBuilders().end())
            return nullptr;
        std::unique_ptr<QWidget> built(builder->second());
        return &windows.emplace(window, objectNamesOf(built.get())).first->second;
    };

    for (const ControlReference &r : controlReferences(sources, true)) {
        if (r.window.isEmpty())
            continue;
        const QString full = r.window + u'.' + r.name;
        const std::string where = r.where.toStdString();
        if (!classOf(r.window)) {
            EXPECT_TRUE(builtLater.contains(r.window))
                << where << ": no window " << r.window.toStdString()
                << " is built, and it is not on the list of windows later issues build";
            continue;
        }
        const auto *names = namesOf(r.window);
        if (!names) {
            ADD_FAILURE() << where << ": " << r.window.toStdString() << "." << r.name.toStdString()
                          << " is looked up by name; tell the test how to build "
                          << r.window.toStdString();
            continue;
        }
        const QList<const QMetaObject *> found = names->values(r.name);
        const bool ofType = std::any_of(
            found.begin(), found.end(), [&](const QMetaObject *m) { return isA(m, r.type); });
        if (builtLater.contains(full)) {
            EXPECT_TRUE(found.isEmpty())
                << where << ": " << full.toStdString() << " is built: take it off the list";
            continue;
        }
        if (ofType)
            continue;
        if (!found.isEmpty()) {
            ADD_FAILURE() << where << ": " << full.toStdString() << " is a "
                          << found.first()->className() << ", not a " << r.type.toStdString();
            continue;
        }
        QString other;
        for (auto it = names->keyBegin(); it != names->keyEnd(); ++it) {
            if (it->compare(r.name, Qt::CaseInsensitive) == 0)
                other = *it;
        }
        if (!other.isEmpty()) {
            ADD_FAILURE() << where << ": " << full.toStdString() << " is spelt "
                          << other.toStdString() << " on the window";
            continue;
        }
        ADD_FAILURE() << where << ": " << r.window.toStdString() << " holds no control named "
                      << r.name.toStdString() << ", and it is not on the list of names later "
                      << "issues build";
    }
}

// A lookup the forms cannot read would escape the test above: every findChild by name writes
// the name where the test reads it, or takes it from elsewhere in a listed relay.
TEST_F(WindowNames, EveryControlLookupIsOneTheTestReads)
{
    const QRegularExpression lookup(QStringLiteral(R"re(\bfindChild<[^>]*>\()re"));
    const QRegularExpression literal(
        QStringLiteral(R"re(^(?:QStringLiteral|QLatin1String)\("\w+"\)$)re"));
    QSet<QString> relays;
    for (const Source &source : std::as_const(sources)) {
        for (const QRegularExpressionMatch &m : lookup.globalMatch(source.text)) {
            const QStringList args = argumentsAt(source.text, m.capturedEnd() - 1);
            if (args.isEmpty() || args.first().isEmpty() || literal.match(args.first()).hasMatch())
                continue;
            relays.insert(source.path);
            EXPECT_TRUE(std::find(std::begin(kControlRelaySites), std::end(kControlRelaySites),
                            source.path.toStdString())
                != std::end(kControlRelaySites))
                << whereIn(source, m.capturedStart()).toStdString()
                << ": the control's name comes from elsewhere; write it where the test reads "
                << "it, or list this file as a relay";
        }
    }
    for (const char *site : kControlRelaySites)
        EXPECT_TRUE(relays.contains(QString::fromLatin1(site))) << site << " looks up no control";
}

// The tests' recording output window stands in for the real one: a procedure, value or control
// it has and the real window lacks would let a reach that names nothing pass those tests.
TEST_F(WindowNames, TheOutputFakeSuppliesOnlyWhatTheRealWindowHas)
{
    const auto members = [](const QMetaObject &fake) {
        QStringList names;
        for (int i = fake.methodOffset(); i < fake.methodCount(); ++i)
            names << QString::fromLatin1(fake.method(i).name());
        for (int i = fake.propertyOffset(); i < fake.propertyCount(); ++i)
            names << QString::fromLatin1(fake.property(i).name());
        return names;
    };
    struct Stand {
        const QMetaObject &fake;
        QString window;
        const QMetaObject *real;
    };
    const Stand stands[] = {
        { output_fake::Output::staticMetaObject, "frmPlay", classOf("frmPlay") },
        { output_fake::Player::staticMetaObject, "Pexor", &Pexor::staticMetaObject },
        { output_fake::Movie::staticMetaObject, "ShockwaveFlash",
            &platform::ShockwaveFlash::staticMetaObject },
    };
    for (const Stand &stand : stands) {
        ASSERT_NE(stand.real, nullptr) << stand.window.toStdString();
        for (const QString &name : members(stand.fake)) {
            const QString full = stand.window + u'.' + name;
            EXPECT_TRUE(spellingOn(reachableTypes(stand.real, stand.window), name) == name
                || builtLater.contains(full))
                << "the fake supplies " << full.toStdString() << ", which the real one lacks";
        }
    }

    const frmPlay real;
    const output_fake::Output fake;
    for (const QObject *child : fake.findChildren<QObject *>()) {
        if (!child->objectName().isEmpty())
            EXPECT_NE(real.findChild<QObject *>(child->objectName()), nullptr)
                << "the fake has a control " << child->objectName().toStdString()
                << " the real output window lacks";
    }
}
