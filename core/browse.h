#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <vector>

// What sets a reply code apart from a plain "hand the selected file over".
enum class BrowseSpecial {
    None,
    OpensInSkins, // each activation returns to DataFolder\skins
    SaveMode, // the typed name, not the selected file, makes the path
    BannerRow, // the ad designer's graphic grid gets the file as its row 1 first
};

// One reply code of the browser: who asks with which title and pattern, and whom "OK" answers.
struct BrowseRow {
    const char *code;
    const char *title;
    const char *pattern;
    const char *window;
    const char *procedure;
    const char *showPngMode; // the picture viewer shows the file in this mode; null: not shown
    BrowseSpecial special;
};

// The asking window owns its codes, so core needs no knowledge of the windows above it. A code
// registered again replaces the earlier row.
void registerBrowseCodes(std::initializer_list<BrowseRow> rows);
// The window that shows a picture in the mode a row names; its labels lblMode and lblPNGFile
// take the mode and the file.
void registerBrowseViewer(const char *window);

struct BrowseRegistrar {
    explicit BrowseRegistrar(std::initializer_list<BrowseRow> rows) { registerBrowseCodes(rows); }
};

// Registers a window's browse codes when the program starts, so a code is known before its
// window is loaded:
//   KELVANE_REGISTER_BROWSE_CODES({ code, title, pattern, window, procedure, mode, special }, ...);
#define KELVANE_REGISTER_BROWSE_CODES(...)                                                         \
    static const ::BrowseRegistrar kelvaneBrowseCodes({ __VA_ARGS__ })

// The row of a code (codes compare exactly), or nullptr.
const BrowseRow *browseRow(const QString &code);

// Something "OK" does to a window, in order.
struct BrowseStep {
    enum class Kind {
        Call, // name: procedure; args: its arguments
        SetText, // name: child control; args: the text
        SetGrid, // name: child grid; args: the row count, then the cells of the last row
        Show, // shows the window without waiting
    };
    Kind kind = Kind::Call;
    QString window;
    QString name;
    QVariantList args;

    bool operator==(const BrowseStep &) const = default;
};

// What "OK" does for a code, the file list's folder (a stored path), the file selected in the
// list now shown (empty when none) and the text of the name box.
struct BrowseOk {
    bool closes = false;
    bool keepsFolder = false; // LastBrowseFolder becomes the folder
    QString message; // shown through ShowMsg
    std::vector<BrowseStep> steps;
};
BrowseOk browseOk(const QString &code, const QString &folder, const QString &selectedFile,
    const QString &typedName);

// Carries the steps out through the window registry. A step that finds no window, procedure or
// control is only reported on the debug output, and the next step runs all the same.
void runBrowseSteps(const std::vector<BrowseStep> &steps);

// Where the browser opens: the last folder while it exists, else "C:\".
QString browseStartFolder(const QString &lastFolder);

// The folder list: the folder's ancestors from its drive root down to itself, then its
// subfolders (depth one more), each with its stored path.
struct BrowseFolder {
    QString name;
    QString path;
    int depth = 0;

    bool operator==(const BrowseFolder &) const = default;
};
std::vector<BrowseFolder> browseFolders(const QString &folder);

// One entry per existing drive: the letter, character 16, the drive's root ("C\x10C:\").
QStringList browsePathList();
// The root of a drive letter in such a list; empty when the letter is not in it.
QString browseDrivePath(const QStringList &pathList, const QString &letter);
