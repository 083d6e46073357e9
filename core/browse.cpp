/*
 * Decides what "OK" in the file browser does for a reply code and carries it out. Windows add
 * their codes to one shared table; browseOk() looks a code up and, without touching a window,
 * returns flags, a message and ordered steps, which runBrowseSteps() then performs through the
 * window registry. The remaining functions build the browser's folder tree and its drive list from
 * stored paths, which are turned native just to read the disk.
 */
#include "core/browse.h"

#include "core/code_rows.h"
#include "core/file_listing.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/windows.h"

#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QTableWidget>

#include <exception>

namespace {

using enum BrowseSpecial;

// The table is a local static, built at the first call, so a registrar in another file can add
// rows before this file's own globals are set up.
std::vector<BrowseRow> &browseRows()
{
    // Filled while the program starts, from every window's file, in no set order.
    static std::vector<BrowseRow> rows;
    return rows;
}

// The picture viewer some codes show after the call; its mode and file go into its labels.
const char *&viewerWindow()
{
    static const char *window = nullptr;
    return window;
}

const QChar kPathListSeparator(16);

BrowseStep step(
    BrowseStep::Kind kind, const char *window, const QString &name, const QVariantList &args = {})
{
    return { kind, QString::fromLatin1(window), name, args };
}

QString describe(const BrowseStep &s)
{
    return s.window + u'.' + s.name;
}

void runStep(const BrowseStep &s)
{
    // A call goes to its procedure by window name and needs no widget here; the other kinds work
    // on the loaded window and its children.
    if (s.kind == BrowseStep::Kind::Call) {
        const auto result = platform::windows::call(s.window, s.name, s.args);
        if (!result.delivered())
            qWarning().noquote() << "browse answer not delivered:" << describe(s) << "status"
                                 << int(result.status);
        return;
    }
    QWidget *w = platform::windows::load(s.window);
    if (!w) {
        qWarning().noquote() << "browse answer not delivered: no window" << s.window;
        return;
    }
    switch (s.kind) {
    case BrowseStep::Kind::SetText: {
        // setProperty() returns false when the control declares no "text" property, so a child of
        // the wrong type is reported like a missing one.
        QObject *child = w->findChild<QObject *>(s.name);
        if (!child || !child->setProperty("text", s.args.value(0)))
            qWarning().noquote() << "browse answer not delivered: no text control" << describe(s);
        break;
    }
    case BrowseStep::Kind::SetGrid: {
        auto *grid = w->findChild<QTableWidget *>(s.name);
        if (!grid) {
            qWarning().noquote() << "browse answer not delivered: no grid" << describe(s);
            break;
        }
        const int rows = s.args.value(0).toInt();
        grid->setRowCount(rows);
        // The cells start at column 0 of the last row. For the banner arguments (2, "1", "0",
        // path, "0", "0") that is row index 1, with the path in column 2. The grid takes ownership
        // of each item.
        for (int col = 1; col < s.args.size(); ++col)
            grid->setItem(rows - 1, col - 1, new QTableWidgetItem(s.args.at(col).toString()));
        break;
    }
    case BrowseStep::Kind::Show:
        w->show();
        break;
    // Already handled above; the case is here so that the switch names every kind.
    case BrowseStep::Kind::Call:
        break;
    }
}

} // namespace

void registerBrowseCodes(std::initializer_list<BrowseRow> rows)
{
    addCodeRows(browseRows(), rows, "browse code");
}

void registerBrowseViewer(const char *window)
{
    // Keeps the pointer, not a copy: the name must live as long as the program, as a string
    // literal does.
    viewerWindow() = window;
}

// The pointer leads into the shared table, so a later registration that makes the table grow can
// leave it dangling. Use it at once rather than storing it.
const BrowseRow *browseRow(const QString &code)
{
    for (const BrowseRow &row : browseRows()) {
        if (code == QLatin1String(row.code))
            return &row;
    }
    return nullptr;
}

// Computes the answer without side effects. With closes left false the browser is to stay open:
// either message says why, or no file is selected yet.
BrowseOk browseOk(const QString &code, const QString &folder, const QString &selectedFile,
    const QString &typedName)
{
    BrowseOk ok;
    const BrowseRow *row = browseRow(code);
    if (!row) {
        // An unknown code has nobody to answer, so "OK" just closes the browser and keeps the
        // folder.
        ok.closes = ok.keepsFolder = true;
        return ok;
    }
    const QString separator = QStringLiteral("\\");
    if (row->special == SaveMode) {
        // A blank name still counts as a name; the receiver adds the extension.
        if (typedName.isEmpty()) {
            ok.closes = ok.keepsFolder = true;
            return ok;
        }
        if (!platform::isSafeFileName(typedName)) {
            ok.message = QStringLiteral("Invalid file name... please type a name without \\ or / "
                                        "that is not only dots");
            return ok;
        }
        ok.closes = ok.keepsFolder = true;
        ok.steps.push_back(step(BrowseStep::Kind::Call, row->window,
            QString::fromLatin1(row->procedure), { folder + separator + typedName }));
        return ok;
    }
    // Without a file the path would name the folder, which no receiver expects: wait for one.
    if (selectedFile.isEmpty())
        return ok;
    ok.closes = ok.keepsFolder = true;
    const QString path = folder + separator + selectedFile;
    // The grid step comes before the call, so the receiving procedure finds the row already filled
    // with the path.
    if (row->special == BannerRow)
        ok.steps.push_back(
            step(BrowseStep::Kind::SetGrid, row->window, QStringLiteral("MSFlexGrid1"),
                { 2, QStringLiteral("1"), QStringLiteral("0"), path, QStringLiteral("0"),
                    QStringLiteral("0") }));
    ok.steps.push_back(
        step(BrowseStep::Kind::Call, row->window, QString::fromLatin1(row->procedure), { path }));
    // Needs both a mode in the row and a registered viewer. The labels are set before Show, so the
    // window appears with the new mode and file.
    if (const char *viewer = viewerWindow(); row->showPngMode && viewer) {
        ok.steps.push_back(step(BrowseStep::Kind::SetText, viewer, QStringLiteral("lblMode"),
            { QString::fromLatin1(row->showPngMode) }));
        ok.steps.push_back(
            step(BrowseStep::Kind::SetText, viewer, QStringLiteral("lblPNGFile"), { path }));
        ok.steps.push_back(step(BrowseStep::Kind::Show, viewer, QString()));
    }
    return ok;
}

void runBrowseSteps(const std::vector<BrowseStep> &steps)
{
    for (const BrowseStep &s : steps) {
        try {
            runStep(s);
        } catch (const std::exception &e) {
            // A failing receiver must not keep the browser open.
            qWarning().noquote() << "browse answer failed:" << describe(s) << e.what();
        }
    }
}

QString browseStartFolder(const QString &lastFolder)
{
    // An empty result means that the last folder is not there, and the browser falls back to the
    // drive root.
    const QString resolved = existingFolder(lastFolder);
    return resolved.isEmpty() ? QStringLiteral("C:\\") : resolved;
}

// For C:\A\B the list is "C:\" at depth 0, "A" at 1 and "B" at 2, then the subfolders of B at 3. A
// folder that does not exist gives an empty list.
std::vector<BrowseFolder> browseFolders(const QString &folder)
{
    std::vector<BrowseFolder> list;
    const QString resolved = existingFolder(folder);
    if (resolved.isEmpty())
        return list;
    int depth = 0;
    // The size test comes first because at(1) needs a second character. A path without a drive
    // letter becomes a single entry at depth 0, its subfolders at 1.
    if (resolved.size() >= 3 && resolved.at(1) == u':') {
        QString path = resolved.left(3);
        list.push_back({ path, path, depth });
        for (const QString &part : resolved.mid(3).split(u'\\', Qt::SkipEmptyParts)) {
            path = platform::paths::join(path, part);
            // Raising depth here leaves it at the folder's own level when the loop ends, which the
            // subfolder entries below build on.
            list.push_back({ part, path, ++depth });
        }
    } else {
        list.push_back({ resolved, resolved, depth });
    }
    QStringList subfolders = QDir(platform::paths::toNative(resolved))
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    sortFileNames(subfolders);
    for (const QString &name : std::as_const(subfolders))
        list.push_back({ name, platform::paths::join(resolved, name), depth + 1 });
    return list;
}

QStringList browsePathList()
{
    QStringList list;
    for (const QString &drive : platform::paths::drives()) {
        const QString letter = drive.left(1).toUpper();
        list.append(letter + kPathListSeparator + letter + QStringLiteral(":\\"));
    }
    return list;
}

// Returns the first match. The letter must match exactly, and browsePathList() writes capitals, so
// "c" finds nothing in its list.
QString browseDrivePath(const QStringList &pathList, const QString &letter)
{
    for (const QString &entry : pathList) {
        const qsizetype cut = entry.indexOf(kPathListSeparator);
        if (cut < 0 || entry.left(cut).trimmed() != letter)
            continue;
        const QString path = entry.mid(cut + 1).trimmed();
        // A bare "C:" is completed to "C:\"; a path of three or more characters is returned as it
        // is.
        return path.size() < 3 ? path.left(1) + QStringLiteral(":\\") : path;
    }
    return QString();
}
