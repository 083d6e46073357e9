// Windows reach each other's procedures and values by name, so a misspelt name is no compile
// error: at run time the call is only "not delivered". This test reads every such name from the
// sources and checks it against the classes this program builds.

#include "platform/windows.h"
#include "player/Pexor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Names the code already calls that later issues build: a whole window ("frmPainter"), or a
// procedure or value of a window that is built ("frmPlay.EnableLogos"). An entry leaves this
// list when its issue builds it; the test says so.
// clang-format off
const char *const kBuiltLater[] = {
    // Windows not built yet; the menus show most of them as placeholders meanwhile.
    "frmCat", "frmChannelLogos", "frmDirectCricketScores", "frmEditRTFNews",
    "frmMakeAdLine",
    "frmNewsRelevant", "frmOrbiloLogin", "frmPainter", "frmPositioning2007", "frmPref",
    "frmShowPNG", "frmSupportTicket", "frmVexumo", "frmWeather",
    "frmTV",
    // The ad designer's pickers; the picture picker's stand-in registers itself on first use.
    "frmSelectAdPath", "frmSelectJPGSCROLL", "frmSelectLogo",
    // The working window: the time-based playout's label of a live or blank item.
    "frmMovieData.LBLTIME",
    // The output window: the on-air graphics.
    "frmPlay.CloseScalaPlayer", "frmPlay.EndPlayAdForm",
    "frmPlay.ScrollsRunning",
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
};

// Registry calls whose procedure comes from elsewhere (a table, a wrapper's argument): the names
// are checked where they are written, through the forms above.
const char *const kRelaySites[] = {
    "core/browse.cpp",
    "core/dialog_replies.cpp",
    "core/frmColorPicker.cpp",
    "playout/output_stand_ins.cpp",
    "schedule/output_link.cpp",
    "schedule/console_output.cpp",
    "schedule/online_changes.cpp",
    "schedule/output_window.cpp",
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

// The member's spelling on the class: exact when it is there, another case when only that is.
std::optional<QString> spellingOn(const QMetaObject *type, const QString &member)
{
    std::optional<QString> other;
    const auto consider = [&](const QString &name) {
        if (name == member)
            return true;
        if (name.compare(member, Qt::CaseInsensitive) == 0)
            other = name;
        return false;
    };
    for (int i = 0; i < type->methodCount(); ++i) {
        if (consider(QString::fromLatin1(type->method(i).name())))
            return member;
    }
    for (int i = 0; i < type->propertyCount(); ++i) {
        if (consider(QString::fromLatin1(type->property(i).name())))
            return member;
    }
    return other;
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
        const std::optional<QString> spelling = spellingOn(type, r.member);
        if (spelling == r.member)
            continue;
        if (spelling) {
            ADD_FAILURE() << r.where.toStdString() << ": " << full.toStdString() << " is spelt "
                          << spelling->toStdString() << " on the window";
            continue;
        }
        EXPECT_TRUE(builtLater.contains(full))
            << r.where.toStdString() << ": " << r.window.toStdString() << " has no slot, "
            << "Q_INVOKABLE or property " << r.member.toStdString()
            << ", and it is not on the list of names later issues build";
    }

    for (const QString &entry : std::as_const(builtLater)) {
        EXPECT_TRUE(used.contains(entry))
            << entry.toStdString() << " is listed as built later, but nothing calls it";
        const QStringList parts = entry.split(u'.');
        const QMetaObject *type = classOf(parts.first());
        const bool built = parts.size() == 1 ? type != nullptr
                                             : type && spellingOn(type, parts.at(1)) == parts.at(1);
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
