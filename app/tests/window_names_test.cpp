// Windows reach each other's procedures, values and controls by name, so a misspelt name is no
// compile error: at run time the call is only "not delivered", the value only invalid. This test
// reads every such name from the sources and checks it against the classes this program builds.

#include "app/frmMain.h"
#include "config/frmPref.h"
#include "config/frmShowPNG.h"
#include "config/frmTV.h"
#include "config/frmViewFLC.h"
#include "core/picker_box.h"
#include "overlays/on_air_graphic.h"
#include "overlays/overlay_graphics.h"
#include "platform/flash_player.h"
#include "platform/rich_text_box.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/frmMovieData.h"
#include "playlist/frmNewPlaylist.h"
#include "playlist/frmTBPLSave.h"
#include "playlist/frmVideoInstructions.h"
#include "playout/frmPlay.h"
#include "testing/output_window_fake.h"
#include "testing/test_root.h"
#include "text/picture_box.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Names the code already calls that later issues build: a whole window ("frmPainter"), or a
// procedure, value or control of a window that is built ("frmPlay.EnableLogos"). An entry leaves
// this list when its issue builds it; the test says so.
// clang-format off
const char *const kBuiltLater[] = {
    // A panel of the working window known only by the colour its frame gives it.
    "frmMovieData.Picture4",
};
// clang-format on

// What a name reaches.
enum class Reach {
    Procedure, // a slot or Q_INVOKABLE of the window or of its providers: the registry's calls
    OwnProcedure, // one of the object's own class: QMetaObject::invokeMethod reaches no provider
    Value, // a declared property of the window or of its providers: the registry's values
    OwnValue, // a declared property of the object's own class: QObject::property
    Control, // a child object of that name and class: findChild
};

// How the code reaches a name: the call up to its "(" (or a table up to its "{"); its name is the
// first argument that is a name, and the argument before it, if any, the object reached. Named
// groups: "receiver" the object when it stands before the call, "type" the class a lookup asks
// for (else `type`). `window` fixes the window (or class) the form reaches; `file` limits a form
// whose word is too common to one file. How the arguments are read: a name (and the object
// before it), a window's name then a name, or a table of names.
enum class Args { Name, WindowThenName, Table };

struct Form {
    const char *call;
    Reach reach;
    const char *window = nullptr;
    const char *type = nullptr;
    const char *file = nullptr;
    Args args = Args::Name;
    // A call of the on-air graphics' own: it reaches a graphic's procedure and nothing else.
    bool graphics = false;
};

// clang-format off
const Form kForms[] = {
    // The registry's calls and values, by the window's name or on an object the caller holds.
    { R"re(\bwindows::call\()re", Reach::Procedure, nullptr, nullptr, nullptr, Args::WindowThenName },
    { R"re(\bwindows::callOn\()re", Reach::Procedure },
    { R"re(\bwindows::(?:set)?[vV]alue\()re", Reach::Value },
    { R"re(\bwindows::watchValue\()re", Reach::Value, nullptr, nullptr, nullptr, Args::WindowThenName },
    // Qt's own reach by name, which never goes past the object's class.
    { R"re(\bQMetaObject::invokeMethod\()re", Reach::OwnProcedure },
    { R"re((?:\b(?<receiver>\w+)|(?<=\)))\s*(?:->|\.)\s*(?:setProperty|property)\()re", Reach::OwnValue },
    { R"re((?:\b(?<receiver>\w+)\s*(?:->|\.)\s*)?\bfindChild<\s*(?<type>[\w:]+)\s*\*\s*>\()re", Reach::Control },
    // The session console's reach into the output window while it is loaded.
    { R"re(\bcallOutput\()re", Reach::Procedure, "frmPlay" },
    { R"re(\baskOutput\()re", Reach::Procedure, "frmPlay" },
    { R"re(\b(?:set)?[oO]utputValue\()re", Reach::Value, "frmPlay" },
    { R"re(\boutputNumber\()re", Reach::Value, "frmPlay" },
    { R"re(\bcallOutputPlayer\()re", Reach::Procedure, "Pexor" },
    // The playout's calls of the on-air graphics' procedures, which are providers of the window.
    { R"re(\b(?:m_)?graphics(?:\(\))?\s*(?:->|\.)\s*call\()re", Reach::Procedure, "frmPlay", nullptr, nullptr, Args::Name, true },
    { R"re(\bsetOutputPlayerValue\()re", Reach::Value, "Pexor" },
    // The output window's and the console's reach into the working window.
    { R"re(\bcallWorkingWindow\()re", Reach::Procedure, "frmMovieData" },
    { R"re(\b(?:set)?[wW]orkingValue\()re", Reach::Value, "frmMovieData" },
    { R"re(\bshowControl\()re", Reach::Control, "frmMovieData", "QWidget", "playout/output_neighbours.h" },
    { R"re(\bstartTimer\()re", Reach::Control, "frmMovieData", "QTimer", "playout/output_neighbours.h" },
    { R"re(\benableControl\()re", Reach::Control, "frmMovieData", "QWidget", "playout/output_neighbours.h" },
    { R"re(\bsetCaption\()re", Reach::Control, "frmMovieData", "QAbstractButton", "playout/output_neighbours.h" },
    // The working window's frame finding its own controls.
    { R"re(\bcontrol\()re", Reach::Control, "frmMovieData", "QWidget", "playlist/working_window_frame.cpp" },
};
// clang-format on

// A window and a procedure written side by side: the registry's calls by the window's name, and
// the rows windows register for their reply codes and colour-picker modes.
const char *const kWindowAndProcedure
    = R"re((?:\w+\()?"(frm\w+)"\)?\s*,\s*(?:\w+\()?"((?!frm)\w*)"\)?)re";

// Names built at run time from a text and a number, with the numbers they take: the arrays of
// controls and slots they index, as the classes hold them.
struct Computed {
    const char *file;
    const char *name; // %1 stands for the number
    int first;
    int count;
};

// None is reached at present: a graphic reads its own state, not the window's by a built name.
const std::vector<Computed> kComputed;

// Files whose reach takes the name from elsewhere (a table, a wrapper's argument, a constant of
// their own): the names are checked where they are written, through the forms above.
const char *const kRelaySites[] = {
    "app/frmMain.cpp",
    "ads/group_cells.cpp",
    "config/frmShowPNG.cpp",
    "core/browse.cpp",
    "core/dialog_replies.cpp",
    "core/frmColorPicker.cpp",
    "platform/back_color.cpp",
    "platform/rich_text_box.cpp",
    "platform/windows.cpp",
    "overlays/on_air_graphic.h",
    "overlays/overlay_graphics.cpp",
    "playlist/working_window_frame.cpp",
    "playout/output_neighbours.cpp",
    "schedule/output_link.cpp",
    "schedule/session_console.cpp",
    "schedule/video_squeeze.cpp",
    "schedule/output_window.cpp",
    "schedule/online_changes.cpp",
};

// Names reached on whatever window the caller was handed; a window without one skips them.
const char *const kAnyWindow[] = {
    "core/window_hooks.cpp MouseWheel",
    "platform/windows.cpp Form_Load",
    "platform/windows.cpp Form_Unload",
    "schedule/online_changes.cpp SSTab1",
};

// Properties the program keeps on controls and windows of its own accord (Qt's dynamic
// properties): each is set and read by the same name.
const char *const kDynamicProperties[] = {
    // The element number of a control in an array of controls.
    "Index",
    // A hooked window's paint style and solid colour.
    "Hooked",
    "MyStyle",
    "MySolidColor",
};

// The classes of the controls a property by name may be set on when the code holds the control
// as a plain object.
const QMetaObject *const kControlClasses[] = {
    &QLabel::staticMetaObject,
    &QLineEdit::staticMetaObject,
    &QAbstractButton::staticMetaObject,
    &PictureBox::staticMetaObject,
    &PickerBox::staticMetaObject,
    &platform::RichTextBox::staticMetaObject,
};

// The classes the code holds a control as, where it reaches its properties by name.
const std::pair<const char *, const QMetaObject *> kHeldAs[] = {
    { "QWidget", &QWidget::staticMetaObject },
    { "QLabel", &QLabel::staticMetaObject },
    { "QLineEdit", &QLineEdit::staticMetaObject },
    { "QAbstractButton", &QAbstractButton::staticMetaObject },
    { "PictureBox", &PictureBox::staticMetaObject },
    { "PickerBox", &PickerBox::staticMetaObject },
    { "RichTextBox", &platform::RichTextBox::staticMetaObject },
};

// Calls that return a window, besides the registry's by name.
const std::pair<const char *, const char *> kWindowGetters[] = {
    { "outputWindow", "frmPlay" },
    { "workingWindow", "frmMovieData" },
};

// The window an object of this name holds where the function does not set it from a window's
// name or a getter: the working window's parts hold it as `w`, as the ad designer's hold theirs,
// and the on-air graphics' as `m_window`. The entry holds in the files of its folder.
struct Receiver {
    const char *name;
    const char *window;
    const char *folder;
};

const Receiver kReceivers[] = {
    { "w", "frmMovieData", "playlist/" },
    { "w", "frmMovieData", "schedule/" },
    { "w", "frmMakeAds", "ads/" },
    { "w", "frmMovieData", "playout/output_neighbours.cpp" },
    { "m_window", "frmPlay", "overlays/" },
};

struct Reference {
    Reach reach;
    QString window; // the window or class reached; empty: the object the caller was handed
    QString name;
    QString type; // Control: the class asked for; a control's value: the class it is held as
    QString where;
    QString file;
    // A procedure's: how many arguments the call passes, -1 when the test cannot tell.
    int arguments = -1;
    bool graphics = false;
};

// A reach the forms match whose name or object the test cannot read.
struct Unread {
    QString file;
    QString where;
    QString what;
    QString name; // the name, when only the object is unknown
};

struct Source {
    QString path; // relative to the source folder
    QString text;
};

QString whereIn(const Source &source, qsizetype offset)
{
    return source.path + u':' + QString::number(source.text.left(offset).count(u'\n') + 1);
}

bool listed(const char *const *begin, const char *const *end, const QString &entry)
{
    return std::find(begin, end, entry.toStdString()) != end;
}

template <size_t N> bool listed(const char *const (&list)[N], const QString &entry)
{
    return listed(std::begin(list), std::end(list), entry);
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

// The arguments of the call whose "(" (or "{") stands at open, split at its own commas.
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

// How many arguments a call passes after its name at nameAt: none, or a list written in braces;
// -1 when they come in a list the test cannot read.
int argumentCount(const QStringList &args, qsizetype nameAt)
{
    if (nameAt < 0)
        return -1;
    if (nameAt + 1 >= args.size())
        return 0;
    const QString list = args.at(nameAt + 1);
    if (!list.startsWith(u'{') || !list.endsWith(u'}'))
        return -1;
    const QStringList items = argumentsAt(list, 0);
    return items.size() == 1 && items.first().isEmpty() ? 0 : int(items.size());
}

// The name an argument spells: a literal, or a text with %1 for the number it is built from.
struct Name {
    QString text;
    bool computed = false;
};

std::optional<Name> nameIn(QString arg)
{
    static const QRegularExpression wrapper(QStringLiteral(R"re(^qPrintable\((.*)\)$)re"));
    static const QRegularExpression tail(
        QStringLiteral(R"re(\.(?:toLatin1|toUtf8|constData)\(\)$)re"));
    static const QRegularExpression literal(QStringLiteral(
        R"re(^(?:(?:QStringLiteral|QLatin1String|QByteArrayLiteral|QString::fromLatin1)\()?"(\w+)"\)?$)re"));
    static const QRegularExpression arg1(QStringLiteral(
        R"re(^(?:QStringLiteral|QLatin1String)\("([\w()]*%1[\w()]*)"\)\.arg\(.+\)$)re"));
    static const QRegularExpression indexed(QStringLiteral(R"re(^indexed\("(\w+)",.+\)$)re"));
    static const QRegularExpression number(QStringLiteral(
        R"re(^(?:QStringLiteral|QLatin1String)\("(\w+)"\)\s*\+\s*QString::number\(.+\)$)re"));
    for (bool changed = true; changed;) {
        const QString before = arg;
        if (const QRegularExpressionMatch m = wrapper.match(arg); m.hasMatch())
            arg = m.captured(1).trimmed();
        arg.remove(tail);
        changed = arg != before;
    }
    if (const QRegularExpressionMatch m = literal.match(arg); m.hasMatch())
        return Name { m.captured(1), false };
    if (const QRegularExpressionMatch m = arg1.match(arg); m.hasMatch())
        return Name { m.captured(1), true };
    if (const QRegularExpressionMatch m = indexed.match(arg); m.hasMatch())
        return Name { m.captured(1) + QStringLiteral("(%1)"), true };
    if (const QRegularExpressionMatch m = number.match(arg); m.hasMatch())
        return Name { m.captured(1) + QStringLiteral("%1"), true };
    return std::nullopt;
}

const QMetaObject *classOf(const QString &window)
{
    if (window == QLatin1String("Pexor"))
        return &Pexor::staticMetaObject;
    if (window == QLatin1String("ShockwaveFlash"))
        return &platform::ShockwaveFlash::staticMetaObject;
    return platform::windows::typeOf(window);
}

// What a call or value by name on the window reaches: its class, then its providers' classes.
QList<const QMetaObject *> reachableTypes(const QMetaObject *type, const QString &window)
{
    return QList<const QMetaObject *> { type } + platform::windows::providerTypesOf(window);
}

bool isProcedure(Reach reach)
{
    return reach == Reach::Procedure || reach == Reach::OwnProcedure;
}

// The member's spelling on the classes, procedures or properties as the reach asks: exact when
// it is there, another case when only that is.
std::optional<QString> spellingOn(
    const QList<const QMetaObject *> &types, const QString &member, bool procedure)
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
        if (procedure) {
            for (int i = 0; i < type->methodCount(); ++i) {
                if (consider(QString::fromLatin1(type->method(i).name())))
                    return member;
            }
        } else {
            for (int i = 0; i < type->propertyCount(); ++i) {
                if (consider(QString::fromLatin1(type->property(i).name())))
                    return member;
            }
        }
    }
    return other;
}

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

// The window an object written as receiver holds at offset; empty when the test cannot tell.
QString windowOfReceiver(const Source &source, qsizetype offset, QString receiver)
{
    receiver = receiver.trimmed();
    while (receiver.startsWith(u'&') || receiver.startsWith(u'*'))
        receiver = receiver.mid(1).trimmed();
    static const QRegularExpression named(QStringLiteral(R"re("(frm\w+)")re"));
    if (const QRegularExpressionMatch m = named.match(receiver); m.hasMatch())
        return m.captured(1);
    for (const auto &[getter, held] : kWindowGetters) {
        if (receiver == QLatin1String(getter) + QLatin1String("()"))
            return QString::fromLatin1(held);
    }
    if (receiver.isEmpty() || receiver == QLatin1String("this")) {
        const QString file = QFileInfo(source.path).completeBaseName();
        return file.startsWith(QLatin1String("frm")) ? file : QString();
    }
    static const QRegularExpression identifier(QStringLiteral(R"re(^\w+$)re"));
    if (!identifier.match(receiver).hasMatch())
        return {};
    if (const QString set = windowSetInFunction(source.text, offset, receiver); !set.isEmpty())
        return set;
    for (const Receiver &r : kReceivers) {
        if (receiver == QLatin1String(r.name) && source.path.startsWith(QLatin1String(r.folder)))
            return QString::fromLatin1(r.window);
    }
    return {};
}

// The class a control written as receiver is held as: declared in the function before offset,
// else as a member in a header of the same folder; empty when the test cannot tell.
QString heldAs(
    const QList<Source> &sources, const Source &source, qsizetype offset, const QString &receiver)
{
    static const QRegularExpression identifier(QStringLiteral(R"re(^\w+$)re"));
    if (!identifier.match(receiver).hasMatch())
        return {};
    const QRegularExpression declared(
        QStringLiteral(R"re(\b([A-Za-z_][\w:]*)\s*\*\s*%1\b\s*[;=,){])re")
            .arg(QRegularExpression::escape(receiver)));
    const qsizetype start
        = std::max<qsizetype>(0, source.text.lastIndexOf(QLatin1String("\n}"), offset));
    QString held;
    for (const QRegularExpressionMatch &m :
        declared.globalMatch(source.text.mid(start, offset - start)))
        held = m.captured(1);
    if (!held.isEmpty())
        return held;
    const QString folder = source.path.section(u'/', 0, 0) + u'/';
    for (const Source &other : sources) {
        if (other.path.startsWith(folder) && other.path.endsWith(QLatin1String(".h"))) {
            if (const QRegularExpressionMatch m = declared.match(other.text); m.hasMatch())
                return m.captured(1);
        }
    }
    return {};
}

// Every name the code reaches through the forms, a computed one once for each number it takes;
// what the test cannot read goes to unread.
QList<Reference> references(const QList<Source> &sources, QList<Unread> *unread = nullptr,
    QSet<QString> *formsUsed = nullptr, QSet<QString> *computedUsed = nullptr)
{
    QList<Reference> references;
    const auto note
        = [&](const Source &source, qsizetype at, const QString &what, const QString &name = {}) {
              if (unread)
                  unread->append({ source.path, whereIn(source, at), what, name });
          };

    // A parameter list: a type, then a parameter's name or none.
    static const QRegularExpression declaration(QStringLiteral(
        R"re(^(?:const\s+)?[A-Za-z_][\w:]*(?:<[^>]*>)?(?:\s*[*&]+\s*|\s+)(?:[A-Za-z_]\w*)?(?:\s*=.*)?$)re"));
    const QRegularExpression pairs(QString::fromLatin1(kWindowAndProcedure));
    for (const Source &source : sources) {
        for (const QRegularExpressionMatch &m : pairs.globalMatch(source.text)) {
            // A value watched by the window's name is a value, which its own form reads.
            if (source.text.left(m.capturedStart())
                    .trimmed()
                    .endsWith(QLatin1String("watchValue(")))
                continue;
            if (formsUsed)
                formsUsed->insert(QString::fromLatin1(kWindowAndProcedure));
            Reference r { Reach::Procedure, m.captured(1), m.captured(2), {},
                whereIn(source, m.capturedStart()), source.path };
            references.append(r);
        }
    }

    for (const Form &form : kForms) {
        const QRegularExpression re(QString::fromLatin1(form.call));
        EXPECT_TRUE(re.isValid()) << form.call;
        for (const Source &source : sources) {
            if (form.file && source.path != QLatin1String(form.file))
                continue;
            for (const QRegularExpressionMatch &m : re.globalMatch(source.text)) {
                const QStringList args = argumentsAt(source.text, m.capturedEnd() - 1);
                const qsizetype at = m.capturedStart();
                // A declaration of the helper, or invokeMethod on a function: no reach by name.
                if (declaration.match(args.value(0)).hasMatch()
                    || (form.reach == Reach::OwnProcedure
                        && (args.value(1).startsWith(u'[') || args.value(1).startsWith(u'&'))))
                    continue;
                if (formsUsed)
                    formsUsed->insert(QString::fromLatin1(form.call));
                QList<Name> names;
                qsizetype index = -1;
                QString named;
                if (form.args == Args::WindowThenName) {
                    const std::optional<Name> window = nameIn(args.value(0));
                    const std::optional<Name> name = nameIn(args.value(1));
                    if (window && !window->computed && name) {
                        named = window->text;
                        names.append(*name);
                    }
                } else {
                    for (qsizetype i = 0; i < args.size(); ++i) {
                        if (const std::optional<Name> name = nameIn(args.at(i))) {
                            names.append(*name);
                            if (index < 0)
                                index = i;
                            if (form.args != Args::Table)
                                break;
                        }
                    }
                }
                if (names.isEmpty()) {
                    note(source, at, QStringLiteral("the name comes from elsewhere"));
                    continue;
                }
                QString window = named;
                if (form.window) {
                    window = QString::fromLatin1(form.window);
                } else if (named.isEmpty()) {
                    const QString receiver = m.captured(u"receiver").isEmpty() && index > 0
                        ? args.at(index - 1)
                        : m.captured(u"receiver");
                    window = windowOfReceiver(source, at, receiver);
                    if (window.isEmpty() && form.reach != Reach::OwnValue) {
                        for (const Name &name : std::as_const(names))
                            note(source, at, receiver, name.text);
                        continue;
                    }
                }
                QString type = m.captured(u"type").isEmpty() ? QString::fromLatin1(form.type)
                                                             : m.captured(u"type");
                if (window.isEmpty() && form.reach == Reach::OwnValue)
                    type = heldAs(sources, source, at, m.captured(u"receiver"))
                               .section(QLatin1String("::"), -1);
                for (const Name &name : std::as_const(names)) {
                    QStringList spelt { name.text };
                    if (name.computed) {
                        spelt.clear();
                        for (const Computed &c : kComputed) {
                            if (source.path == QLatin1String(c.file)
                                && name.text == QLatin1String(c.name)) {
                                for (int k = c.first; k < c.first + c.count; ++k)
                                    spelt << name.text.arg(k);
                                if (computedUsed)
                                    computedUsed->insert(source.path + u' ' + name.text);
                            }
                        }
                        if (spelt.isEmpty()) {
                            note(source, at,
                                QStringLiteral("the name %1 is built at run time; list the "
                                               "numbers it takes")
                                    .arg(name.text));
                            continue;
                        }
                    }
                    const int arguments = isProcedure(form.reach) && form.args != Args::Table
                        ? argumentCount(args, form.args == Args::WindowThenName ? 1 : index)
                        : -1;
                    for (const QString &s : std::as_const(spelt))
                        references.append({ form.reach, window, s, type, whereIn(source, at),
                            source.path, arguments, form.graphics });
                }
            }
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

TEST_F(WindowNames, EveryProcedureAndValueReachedExistsOrIsBuiltLater)
{
    for (const Reference &r : references(sources)) {
        if (r.reach == Reach::Control)
            continue;
        const std::string where = r.where.toStdString();
        const std::string what = isProcedure(r.reach) ? "procedure" : "declared property";
        if (r.window.isEmpty()) {
            // A property set or read on a control the code holds: of the class it holds it as,
            // or of a control class when it holds a plain object.
            QList<const QMetaObject *> classes(
                std::begin(kControlClasses), std::end(kControlClasses));
            for (const auto &[name, meta] : kHeldAs) {
                if (r.type == QLatin1String(name))
                    classes = { meta };
            }
            const bool declared
                = std::any_of(classes.begin(), classes.end(), [&](const QMetaObject *type) {
                      return spellingOn({ type }, r.name, false) == r.name;
                  });
            EXPECT_TRUE(declared || listed(kDynamicProperties, r.name))
                << where << ": "
                << (classes.size() == 1 ? std::string(classes.first()->className())
                                                + " declares no property "
                                          : std::string("no control class declares the property "))
                << r.name.toStdString()
                << ", and it is not one the program keeps of its own accord: the value is "
                << "dropped where it is set and invalid where it is read";
            continue;
        }
        const QString full = r.window + u'.' + r.name;
        const QMetaObject *type = classOf(r.window);
        if (!type) {
            EXPECT_TRUE(builtLater.contains(r.window))
                << where << ": no window " << r.window.toStdString()
                << " is built, and it is not on the list of windows later issues build";
            continue;
        }
        if (r.name.isEmpty())
            continue;
        const bool own = r.reach == Reach::OwnProcedure || r.reach == Reach::OwnValue;
        const QList<const QMetaObject *> reached
            = own ? QList<const QMetaObject *> { type } : reachableTypes(type, r.window);
        const std::optional<QString> spelling = spellingOn(reached, r.name, isProcedure(r.reach));
        if (spelling == r.name)
            continue;
        if (spelling) {
            ADD_FAILURE() << where << ": " << full.toStdString() << " is spelt "
                          << spelling->toStdString() << " on the window or its providers";
            continue;
        }
        if (builtLater.contains(full))
            continue;
        if (own && spellingOn(reachableTypes(type, r.window), r.name, isProcedure(r.reach))) {
            ADD_FAILURE() << where << ": " << full.toStdString() << " is a " << what << " of one "
                          << "of the window's providers, which Qt's reach by name never finds: "
                          << "reach it through the registry";
            continue;
        }
        if (spellingOn(reachableTypes(type, r.window), r.name, !isProcedure(r.reach))) {
            ADD_FAILURE() << where << ": " << full.toStdString() << " is reached as a " << what
                          << ", but it is a " << (isProcedure(r.reach) ? "property" : "procedure");
            continue;
        }
        ADD_FAILURE() << where << ": " << r.window.toStdString()
                      << (own ? " has no " : " and its providers have no ") << what << " "
                      << r.name.toStdString() << ", and it is not on the list of names later "
                      << "issues build";
    }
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

    for (const Reference &r : references(sources)) {
        if (r.reach != Reach::Control || r.window.isEmpty())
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
            ADD_FAILURE() << where << ": " << full.toStdString() << " is looked up by name; tell "
                          << "the test how to build " << r.window.toStdString();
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

// A reach the forms cannot read would escape the tests above: every reach by name writes its
// name where the test reads it, takes it from elsewhere in a listed relay, or reaches a name any
// window may have; and every list here holds only what the code still uses.
TEST_F(WindowNames, EveryReachByNameIsOneTheTestReads)
{
    QList<Unread> unread;
    QSet<QString> formsUsed, computedUsed;
    const QList<Reference> all = references(sources, &unread, &formsUsed, &computedUsed);

    QSet<QString> relays, anyWindow;
    for (const Unread &u : std::as_const(unread)) {
        if (!u.name.isEmpty()) {
            const QString entry = u.file + u' ' + u.name;
            anyWindow.insert(entry);
            EXPECT_TRUE(listed(kAnyWindow, entry))
                << u.where.toStdString() << ": " << u.name.toStdString() << " is reached on "
                << u.what.toStdString() << ", which the test cannot tell for a window; set it "
                << "from the window's name in the function, list the receiver, or reach it "
                << "through a form the test reads";
            continue;
        }
        relays.insert(u.file);
        EXPECT_TRUE(listed(kRelaySites, u.file))
            << u.where.toStdString() << ": " << u.what.toStdString()
            << "; write it where the test reads it, or list this file as a relay";
    }
    for (const char *site : kRelaySites)
        EXPECT_TRUE(relays.contains(QString::fromLatin1(site))) << site << " relays no name";
    for (const char *entry : kAnyWindow)
        EXPECT_TRUE(anyWindow.contains(QString::fromLatin1(entry)))
            << entry << " is reached nowhere";

    EXPECT_TRUE(formsUsed.contains(QString::fromLatin1(kWindowAndProcedure)));
    for (const Form &form : kForms)
        EXPECT_TRUE(formsUsed.contains(QString::fromLatin1(form.call)))
            << "no code uses this form any more: " << form.call;
    for (const Computed &c : kComputed)
        EXPECT_TRUE(computedUsed.contains(QString::fromLatin1(c.file) + u' ' + c.name))
            << c.file << " builds no name " << c.name;

    // A property of the program's own is set and read under one name: set alone, or read alone,
    // it is a misspelling.
    QSet<QString> kept;
    for (const Reference &r : all) {
        if (r.reach == Reach::OwnValue && listed(kDynamicProperties, r.name))
            kept.insert(r.name);
    }
    const QRegularExpression setter(QStringLiteral(R"re(setProperty\("(\w+)")re"));
    const QRegularExpression getter(QStringLiteral(R"re((?<!set)property\("(\w+)")re"));
    for (const char *name : kDynamicProperties) {
        bool set = false, read = false;
        for (const Source &source : std::as_const(sources)) {
            for (const QRegularExpressionMatch &m : setter.globalMatch(source.text))
                set = set || m.captured(1) == QLatin1String(name);
            for (const QRegularExpressionMatch &m : getter.globalMatch(source.text))
                read = read || m.captured(1) == QLatin1String(name);
        }
        EXPECT_TRUE(set && read) << name << " is " << (set ? "set but never read" : "never set");
    }

    // The list of what later issues build holds only names the code reaches.
    QSet<QString> used;
    for (const Reference &r : all) {
        used.insert(r.window);
        used.insert(r.window + u'.' + r.name);
    }
    for (const QString &entry : std::as_const(builtLater)) {
        EXPECT_TRUE(used.contains(entry))
            << entry.toStdString() << " is listed as built later, but nothing reaches it";
        const QStringList parts = entry.split(u'.');
        const QMetaObject *type = classOf(parts.first());
        const bool built = parts.size() == 1 ? type != nullptr
                                             : type
                && (spellingOn(reachableTypes(type, parts.first()), parts.at(1), true)
                        == parts.at(1)
                    || spellingOn(reachableTypes(type, parts.first()), parts.at(1), false)
                        == parts.at(1));
        EXPECT_FALSE(built) << entry.toStdString() << " is built: take it off the list";
    }
}

// The tests' recording output window stands in for the real one: a procedure, value or control
// it has and the real window lacks would let a reach that names nothing pass those tests.
TEST_F(WindowNames, TheOutputFakeSuppliesOnlyWhatTheRealWindowHas)
{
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
        const QList<const QMetaObject *> real = reachableTypes(stand.real, stand.window);
        for (int i = stand.fake.methodOffset(); i < stand.fake.methodCount(); ++i) {
            const QString name = QString::fromLatin1(stand.fake.method(i).name());
            EXPECT_TRUE(spellingOn(real, name, true) == name
                || builtLater.contains(stand.window + u'.' + name))
                << "the fake supplies a procedure " << stand.window.toStdString() << "."
                << name.toStdString() << ", which the real one lacks";
        }
        for (int i = stand.fake.propertyOffset(); i < stand.fake.propertyCount(); ++i) {
            const QString name = QString::fromLatin1(stand.fake.property(i).name());
            EXPECT_TRUE(spellingOn(real, name, false) == name
                || builtLater.contains(stand.window + u'.' + name))
                << "the fake supplies a property " << stand.window.toStdString() << "."
                << name.toStdString() << ", which the real one lacks";
        }
    }

    const frmPlay real;
    const output_fake::Output fake;
    for (const QObject *child : fake.findChildren<QObject *>()) {
        if (!child->objectName().isEmpty()) {
            EXPECT_NE(real.findChild<QObject *>(child->objectName()), nullptr)
                << "the fake has a control " << child->objectName().toStdString()
                << " the real output window lacks";
        }
    }
}

namespace {

// The numbers a loop over var takes where the code at offset stands in it, from its
// `for (int var = a; var <= b; ++var)`; empty when there is none in the function.
QList<int> loopValues(const QString &text, qsizetype offset, const QString &var)
{
    const qsizetype start = std::max<qsizetype>(0, text.lastIndexOf(QLatin1String("\n}"), offset));
    const QString v = QRegularExpression::escape(var);
    const QRegularExpression loop(
        QStringLiteral(R"re(for\s*\(\s*int\s+%1\s*=\s*(-?\d+)\s*;\s*%1\s*(<=|<)\s*(-?\d+)\s*;)re")
            .arg(v));
    QList<int> values;
    for (const QRegularExpressionMatch &m : loop.globalMatch(text.mid(start, offset - start))) {
        values.clear();
        const int last = m.captured(3).toInt() - (m.captured(2) == QLatin1String("<") ? 1 : 0);
        for (int k = m.captured(1).toInt(); k <= last; ++k)
            values << k;
    }
    return values;
}

// The names a range-for over a list written in braces gives var where the code at offset
// stands in it; empty when there is none in the function.
QStringList rangeValues(const QString &text, qsizetype offset, const QString &var)
{
    const qsizetype start = std::max<qsizetype>(0, text.lastIndexOf(QLatin1String("\n}"), offset));
    const QRegularExpression loop(QStringLiteral(R"re(for\s*\([^;:()]*\b%1\s*:\s*\{)re")
                                      .arg(QRegularExpression::escape(var)));
    QStringList names;
    for (const QRegularExpressionMatch &m : loop.globalMatch(text.mid(start, offset - start))) {
        names.clear();
        for (const QString &item : argumentsAt(text, start + m.capturedEnd() - 1)) {
            if (const std::optional<Name> name = nameIn(item); name && !name->computed)
                names << name->text;
        }
    }
    return names;
}

// A text or number written at a call site: the values it takes there, from a literal, a text
// built from a loop's number, a loop's number or a range-for's name; empty when it comes from
// elsewhere.
QStringList valuesAt(const Source &source, qsizetype offset, QString arg)
{
    static const QRegularExpression text(QStringLiteral(
        R"re(^(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1)\()?"([^"]+)"\)?$)re"));
    static const QRegularExpression built(QStringLiteral(
        R"re(^(?:QStringLiteral|QLatin1String)\("([^"]*%1[^"]*)"\)\.arg\(\s*(\w+)\s*\)$)re"));
    static const QRegularExpression number(QStringLiteral(R"re(^-?\d+$)re"));
    static const QRegularExpression wrapped(
        QStringLiteral(R"re(^(?:QLatin1String|QString::fromLatin1|QStringLiteral)\((\w+)\)$)re"));
    static const QRegularExpression identifier(QStringLiteral(R"re(^[A-Za-z_]\w*$)re"));
    arg = arg.trimmed();
    if (const QRegularExpressionMatch m = text.match(arg); m.hasMatch())
        return { m.captured(1) };
    if (number.match(arg).hasMatch())
        return { arg };
    if (const QRegularExpressionMatch m = built.match(arg); m.hasMatch()) {
        QStringList names;
        for (int k : loopValues(source.text, offset, m.captured(2)))
            names << m.captured(1).arg(k);
        return names;
    }
    if (const QRegularExpressionMatch m = wrapped.match(arg); m.hasMatch())
        arg = m.captured(1);
    if (!identifier.match(arg).hasMatch())
        return {};
    QStringList values;
    for (int k : loopValues(source.text, offset, arg))
        values << QString::number(k);
    return values.isEmpty() ? rangeValues(source.text, offset, arg) : values;
}

// Where the "(" at open closes; -1 when it does not.
qsizetype closingOf(const QString &text, qsizetype open)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The step of the output window's load that runs the code at offset: the runLoadStep(n, ...)
// around it, or the one that calls the function it stands in; nullopt when none does.
std::optional<int> loadStepRunning(const Source &source, qsizetype offset)
{
    static const QRegularExpression step(QStringLiteral(R"re(\brunLoadStep\(\s*(\d+)\s*,)re"));
    struct Span {
        int step;
        qsizetype from, to;
    };
    QList<Span> spans;
    for (const QRegularExpressionMatch &m : step.globalMatch(source.text)) {
        const qsizetype open = m.capturedStart() + m.captured(0).indexOf(u'(');
        spans.append({ m.captured(1).toInt(), open, closingOf(source.text, open) });
    }
    for (const Span &span : std::as_const(spans)) {
        if (span.from < offset && offset < span.to)
            return span.step;
    }
    static const QRegularExpression function(
        QStringLiteral(R"re(\b\w+::(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?\{)re"));
    QString name;
    for (const QRegularExpressionMatch &m : function.globalMatch(source.text.left(offset)))
        name = m.captured(1);
    if (name.isEmpty())
        return std::nullopt;
    const QRegularExpression called(QStringLiteral(R"re(\b%1\s*\()re").arg(name));
    for (const Span &span : std::as_const(spans)) {
        if (called.match(source.text.mid(span.from, span.to - span.from)).hasMatch())
            return span.step;
    }
    return std::nullopt;
}

// A by-name reach of the on-air graphics other than a procedure: what it names, its call, and
// the files that hand on a name written elsewhere (the graphics' own dispatch, a wrapper).
struct GraphicForm {
    const char *what;
    const char *call;
    const char *folder; // only the files under it
    std::vector<const char *> relays;
    int argument = 0; // the argument that holds it
    // A form no code may use any more and still be checked where some code does.
    bool mayBeUnused = false;
};

struct GraphicReach {
    QString value;
    QString where;
    // The step of the output window's load the call runs in, when it runs in one.
    std::optional<int> loadStep;
};

// Every value each form reaches in the sources; a site whose value the test cannot read fails
// unless its file is one of the form's relays, and each relay must still hand a value on.
QList<GraphicReach> graphicReaches(const QList<Source> &sources, const GraphicForm &form)
{
    static const QRegularExpression declaration(QStringLiteral(
        R"re(^(?:const\s+)?[A-Za-z_][\w:]*(?:<[^>]*>)?(?:\s*[*&]+\s*|\s+)[A-Za-z_]\w*(?:\s*=.*)?$)re"));
    const QRegularExpression re(QString::fromLatin1(form.call));
    EXPECT_TRUE(re.isValid()) << form.call;
    QList<GraphicReach> found;
    QSet<QString> relaysUsed;
    for (const Source &source : sources) {
        if (form.folder && !source.path.startsWith(QLatin1String(form.folder)))
            continue;
        for (const QRegularExpressionMatch &m : re.globalMatch(source.text)) {
            const QString arg = argumentsAt(source.text, m.capturedEnd() - 1).value(form.argument);
            if (declaration.match(arg).hasMatch() || arg.startsWith(u'['))
                continue;
            const QString where = whereIn(source, m.capturedStart());
            const QStringList values = valuesAt(source, m.capturedStart(), arg);
            if (values.isEmpty()) {
                const bool relay = std::any_of(form.relays.begin(), form.relays.end(),
                    [&](const char *file) { return source.path == QLatin1String(file); });
                if (relay)
                    relaysUsed.insert(source.path);
                EXPECT_TRUE(relay) << where.toStdString() << ": the " << form.what << " "
                                   << arg.toStdString() << " is one the test cannot read; write "
                                   << "it where it is passed";
                continue;
            }
            for (const QString &value : values)
                found.append({ value, where, loadStepRunning(source, m.capturedStart()) });
        }
    }
    for (const char *relay : form.relays)
        EXPECT_TRUE(relaysUsed.contains(QString::fromLatin1(relay)))
            << relay << " hands on no " << form.what << " any more";
    EXPECT_TRUE(form.mayBeUnused || !found.isEmpty())
        << "no code reaches a " << form.what << " by this form any more: " << form.call;
    return found;
}

} // namespace

// The playout and the other windows reach the output window's on-air graphics by name: a
// procedure and a timer to stop. A name no graphic answers is no compile error, only a call that
// does nothing on air: each is checked where it is written, against what the graphics describe
// and offer.
TEST_F(WindowNames, EveryNameAGraphicIsReachedByIsOneAGraphicAnswers)
{
    testing_support::TestRoot root;
    frmPlay window;
    const auto &graphics = static_cast<const OverlayGraphics &>(window.graphics());

    // What the graphics answer, from their descriptions and their parts.
    std::vector<std::pair<QString, const QMetaObject *>> parts;
    QSet<QString> timers;
    for (const OnAirGraphic *graphic : onAirGraphics()) {
        const QObject *part = graphics.part(graphic->name);
        ASSERT_NE(part, nullptr) << graphic->name.toStdString();
        parts.emplace_back(graphic->name, part->metaObject());
        for (const OnAirGraphic::Timer &timer : graphic->timers)
            timers.insert(timer.name);
    }
    // A timer no graphic describes is stopped among the output window's own, by its name.
    for (const QTimer *timer : window.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        timers.insert(timer->objectName());

    // The parameter counts of a procedure on one class, matched as calls by name match.
    const auto overloads = [](const QMetaObject *meta, const QString &name) {
        std::set<int> counts;
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0)
                counts.insert(m.parameterCount());
        }
        return counts;
    };
    const auto graphicOf = [&](const QMetaObject *meta) -> QString {
        for (const auto &[name, type] : parts) {
            if (type == meta)
                return name;
        }
        return {};
    };
    QList<const QMetaObject *> reachOrder { window.metaObject() };
    for (const QObject *provider : platform::windows::providersOf(&window))
        reachOrder << provider->metaObject();

    // Procedures: the graphics' own calls reach the first graphic that has the name; a call on
    // the output window, the first of the window and its providers. Either way, the one reached
    // takes the arguments passed.
    for (const Reference &r : references(sources)) {
        if (r.reach != Reach::Procedure || r.window != QLatin1String("frmPlay"))
            continue;
        const std::string where = r.where.toStdString() + ": " + r.name.toStdString();
        QString graphic;
        std::set<int> counts;
        if (r.graphics) {
            QStringList having;
            for (const auto &[name, meta] : parts) {
                if (const std::set<int> c = overloads(meta, r.name); !c.empty()) {
                    if (having.isEmpty())
                        counts = c;
                    having << name;
                }
            }
            if (having.isEmpty()) {
                ADD_FAILURE() << where << " is a procedure of no on-air graphic";
                continue;
            }
            EXPECT_EQ(having.size(), 1)
                << where << " is a procedure of " << having.join(" and ").toStdString()
                << ": the call reaches only the first";
            graphic = having.first();
        } else {
            for (const QMetaObject *meta : std::as_const(reachOrder)) {
                counts = overloads(meta, r.name);
                if (!counts.empty()) {
                    graphic = graphicOf(meta);
                    break;
                }
            }
            if (graphic.isEmpty())
                continue; // not a graphic's; the names test above checks it
        }
        if (r.arguments >= 0) {
            EXPECT_TRUE(counts.count(r.arguments))
                << where << " is passed " << r.arguments << " arguments, but the "
                << graphic.toStdString() << " graphic's takes " << *counts.begin();
        }
    }

    // Timers, by the names the graphics register.
    const GraphicForm timerForm { "timer", R"re(\b(?:stopTimer|stopWindowTimer)\()re", nullptr,
        { "playout/session_log.cpp" } };
    for (const GraphicReach &t : graphicReaches(sources, timerForm))
        EXPECT_TRUE(timers.contains(t.value))
            << t.where.toStdString() << ": no on-air graphic has a timer " << t.value.toStdString()
            << ", nor the output window: stopping it stops nothing";
}

namespace {

// Each table of playout_ports.h by its moment's name, with each step's name and number.
std::map<QString, std::map<int, QString>> stepTables(QStringList &moments)
{
    std::map<QString, std::map<int, QString>> tables;
#define KELVANE_STEP_ROW(step, number) { number, QStringLiteral(#step) },
#define KELVANE_MOMENT_ROW(m, steps)                                                               \
    moments << QStringLiteral(#m);                                                                 \
    tables[moments.last()] = { steps(KELVANE_STEP_ROW) };
    KELVANE_MOMENTS(KELVANE_MOMENT_ROW)
    KELVANE_MOMENT_ROW(Place, KELVANE_PLACE_STEPS)
#undef KELVANE_MOMENT_ROW
#undef KELVANE_STEP_ROW
    return tables;
}

} // namespace

// The playout hands each step of its moments by its name in the tables of playout_ports.h and
// a graphic answers it by the same name, so a misspelt step is a compile error. What no compiler
// sees is checked here: each step a table declares is written where the playout hands it (the
// layout editor's apply, for the place steps) and answered by a graphic, a graphic answers a
// step once, and the load hands each of its steps inside its own step of that number.
TEST_F(WindowNames, EveryStepIsHandedAndAnsweredOnce)
{
    // Each table by its moment's name, in the order of the moments.
    QStringList moments;
    std::map<QString, std::map<int, QString>> tables = stepTables(moments);
    const auto named = [&](const QString &moment, int number) {
        return moment + QLatin1String("::") + tables[moment][number];
    };

    // Where the sources write each step: by its table's name, or by a name the file gives it.
    std::map<QString, QStringList> handed;
    static const QRegularExpression alias(
        QStringLiteral(R"re(\busing\s+(\w+)\s*=\s*OnAirGraphics::(\w+)\s*;)re"));
    static const QRegularExpression written(QStringLiteral(R"re(\b(\w+)::(\w+)\b(?!::))re"));
    for (const Source &source : sources) {
        const bool playout = source.path.startsWith(QLatin1String("playout/"))
            && !source.path.startsWith(QLatin1String("playout/playout_ports."));
        if (!playout && !source.path.startsWith(QLatin1String("layout/")))
            continue;
        QHash<QString, QString> tableNamed;
        for (const QString &moment : std::as_const(moments))
            tableNamed.insert(moment, moment);
        for (const QRegularExpressionMatch &m : alias.globalMatch(source.text)) {
            if (tables.count(m.captured(2)))
                tableNamed.insert(m.captured(1), m.captured(2));
        }
        for (const QRegularExpressionMatch &m : written.globalMatch(source.text)) {
            const auto moment = tableNamed.constFind(m.captured(1));
            if (moment == tableNamed.cend())
                continue;
            const QString step = *moment + QLatin1String("::") + m.captured(2);
            handed[step] << whereIn(source, m.capturedStart());
            // A load step is handed in the load's own step of its number.
            if (*moment != QLatin1String("WindowLoad"))
                continue;
            const std::optional<int> running = loadStepRunning(source, m.capturedStart());
            const auto it = std::find_if(tables[*moment].begin(), tables[*moment].end(),
                [&](const auto &row) { return row.second == m.captured(2); });
            if (it != tables[*moment].end()) {
                EXPECT_EQ(running, it->first)
                    << handed[step].last().toStdString() << ": the load hands "
                    << step.toStdString() << " to the graphics "
                    << (running ? "in its step " + std::to_string(*running)
                                : std::string("outside every step it runs"));
            }
        }
    }

    // What each graphic answers, from its description.
    std::map<QString, QStringList> answered;
    for (const OnAirGraphic *graphic : onAirGraphics()) {
        std::map<QString, int> times;
        for (const OnAirGraphic::Answer &answer : graphic->answers)
            ++times[named(moments.value(int(answer.step.moment)), answer.step.number)];
        if (graphic->place)
            ++times[named(QStringLiteral("Place"), graphic->place->step)];
        for (const auto &[step, count] : times) {
            answered[step] << graphic->name;
            EXPECT_EQ(count, 1) << "the " << graphic->name.toStdString() << " graphic answers "
                                << step.toStdString() << " " << count
                                << " times: one of them belongs to another step";
        }
    }

    for (const auto &[moment, steps] : tables) {
        for (const auto &[number, name] : steps) {
            const QString step = moment + QLatin1String("::") + name;
            const QStringList &by = answered[step];
            const QStringList &at = handed[step];
            EXPECT_FALSE(at.isEmpty())
                << step.toStdString() << " is never handed to the graphics: "
                << (by.isEmpty()
                           ? std::string("nobody answers it either")
                           : "the " + by.join(" and ").toStdString() + " graphic never acts at it");
            EXPECT_FALSE(by.isEmpty())
                << step.toStdString() << " is handed to the graphics ("
                << at.join(", ").toStdString() << "), but no on-air graphic acts at it";
        }
    }
}
