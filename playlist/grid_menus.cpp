/*
 * Builds the playlist grid's two pop-up menus and runs their commands. Copy and paste go to the
 * window's command object, the file entries open BrowseFile, the non-stop entries go to the
 * console, and the rest work on the grid here. Marking and instructions check the row's category
 * and File text first and return silently when it does not qualify. The mark methods are also
 * called from the grid's key table, so they cannot count on a menu being open. build must run
 * before the grid's mouse and Menu key handlers, which use the menu pointer it stores.
 */
#include "playlist/grid_menus.h"

#include "core/dialogs.h"
#include "core/playlist_row_kind.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/frmNewPlayTime.h"
#include "playlist/grid_cells.h"
#include "playlist/grid_editing.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_commands.h"
#include "playlist/playlist_grid_view.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

QAction *entry(QMenu *menu, const char *name, const char *caption)
{
    QAction *action = menu->addAction(QString::fromLatin1(caption));
    // The object name identifies the action independently of its caption, for example for
    // findChild.
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void separator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

} // namespace

std::optional<QString> instructionFile(int16_t cat, const QString &name, const QString &dataFolder,
    const QStringList &videoPaths, const QStringList &extraPaths)
{
    using namespace PlaylistCategory;
    if (cat == Live)
        return dataFolder + QLatin1String("\\liveinstru.ini");
    if (cat == Blank)
        return dataFolder + QLatin1String("\\blankinstru.ini");
    // Spot advertisements have no folder entry, and playout never reads their instructions.
    if (cat >= 0 && cat < Ads && cat < videoPaths.size())
        return videoPaths[cat] + QLatin1Char('\\') + name + QLatin1String(".ini");
    // Extra folders are counted from AdsFillers, so AdsFillers itself would take index 0 and the
    // next category index 1. The size test turns away a category without a folder.
    if (isExtra(cat) && cat - AdsFillers < extraPaths.size())
        return extraPaths[cat - AdsFillers] + QLatin1Char('\\') + name + QLatin1String(".ini");
    return std::nullopt;
}

GridMenus::GridMenus(frmMovieData &window)
    : w(window)
{
}

void GridMenus::build()
{
    // The window is the parent and so owns the menu; GridEditing opens it through w.mnuOptions.
    QMenu *options = new QMenu(QStringLiteral("Options"), &w);
    options->setObjectName(QStringLiteral("mnuOptions"));
    w.mnuOptions = options;
    // With the window as context object, the connection ends when the window is destroyed.
    QObject::connect(entry(options, "mnuCopy", "Copy Selection"), &QAction::triggered, &w,
        [this] { w.commands().CopySelectedRows(); });
    QObject::connect(entry(options, "mnuPasteAdd", "Paste Add"), &QAction::triggered, &w,
        [this] { w.commands().PasteAddRows(); });
    QObject::connect(entry(options, "mnuPasteInsert", "Paste Insert"), &QAction::triggered, &w,
        [this] { w.commands().PasteInsertRows(); });
    separator(options, "dash2");
    QObject::connect(entry(options, "mnuCopy2File", "Save Selection to File"),
        &QAction::triggered, &w, [this] { mnuCopy2File_Click(); });
    QObject::connect(entry(options, "mnuAddFromFile", "Add From File"), &QAction::triggered, &w,
        [this] { mnuAddFromFile_Click(); });
    QObject::connect(entry(options, "mnuInsertFromFile", "Insert From File"), &QAction::triggered,
        &w, [this] { mnuInsertFromFile_Click(); });
    separator(options, "D3");
    QObject::connect(entry(options, "mnuFixTime", "Play at Fixed Time"), &QAction::triggered, &w,
        [this] { mnuFixTime_Click(); });
    separator(options, "mnud4");
    // The letter is only caption text. The key itself is handled by GridEditing::FlexG_KeyDown, so
    // a change to one needs the same change to the other.
    QObject::connect(entry(options, "mnuShowComing", "Show in Coming Up Now     'C'"),
        &QAction::triggered, &w, [this] { MarkComingUp(); });
    QObject::connect(entry(options, "mnuvdoBar", "Show in Video Bar          'V'"),
        &QAction::triggered, &w, [this] { MarkVideoBar(); });
    QObject::connect(entry(options, "mnuRemov", "Remove All Markings     'E'"),
        &QAction::triggered, &w, [this] { RemoveMarkings(); });
    separator(options, "mnudash2");
    QObject::connect(entry(options, "mnuInstruction", "Instruction"), &QAction::triggered, &w,
        [this] { OpenRowInstructions(); });

    QMenu *online = new QMenu(QStringLiteral("Online Changes"), &w);
    online->setObjectName(QStringLiteral("mnuOnlineChanges"));
    w.mnuOnlineChanges = online;
    QMenu *timeBased = online->addMenu(QStringLiteral("TimeBased"));
    timeBased->setObjectName(QStringLiteral("mnuTimeBased"));
    w.mnuTimeBased = timeBased;
    QObject::connect(entry(timeBased, "mnuPlayNS", "Play Non-Stop (Skip Wiz Ads)"),
        &QAction::triggered, &w, [this] { mnuPlayNS_Click(); });
    QObject::connect(entry(timeBased, "mnuRemovePlayNS", "Remove Play Non-Stop"),
        &QAction::triggered, &w, [this] { mnuRemovePlayNS_Click(); });
}

void GridMenus::mnuCopy2File_Click()
{
    BrowseFile(QStringLiteral("Save Selection As Playlist File"), QStringLiteral("*.ref"),
        QStringLiteral("11"));
}

void GridMenus::mnuAddFromFile_Click()
{
    // Adding and inserting use the same title and filter; the last argument alone tells them
    // apart.
    BrowseFile(QStringLiteral("Select Playlist File"), QStringLiteral("*.ref"), QStringLiteral("7"));
}

void GridMenus::mnuInsertFromFile_Click()
{
    BrowseFile(QStringLiteral("Select Playlist File"), QStringLiteral("*.ref"), QStringLiteral("8"));
}

void GridMenus::mnuFixTime_Click()
{
    PlaylistGridView *grid = w.FlexG;
    const int row = grid->currentRow();
    if (row < 1)
        return;
    // The window is loaded without being shown, so its boxes can be filled first.
    auto *fix = qobject_cast<frmNewPlayTime *>(
        platform::windows::load(QStringLiteral("frmNewPlayTime")));
    if (!fix)
        return;
    const QString t = grid_cells::text(grid, row, PlaylistColumn::Time);
    // The text is cut by position and must be laid out as AA/BB/CCCC hh:mm:ss: the time parts
    // start at 11, 14 and 17, the date parts at 0, 3 and 6. With a shorter text the boxes past its
    // end stay empty, as mid then gives an empty string.
    fix->Text1->setText(t.mid(11, 2));
    fix->Text2->setText(t.mid(14, 2));
    fix->Text3->setText(t.mid(17, 2));
    fix->Text4->setText(t.mid(0, 2));
    fix->Text5->setText(t.mid(3, 2));
    fix->Text6->setMaxLength(4);
    fix->Text6->setText(t.mid(6, 4));
    // A filler leaves before FixedRowOldTime is changed and before the window is shown.
    if (row_kind::edit(grid_cells::text(grid, row, PlaylistColumn::File)) == RowKind::Filler)
        return;
    w.FixedRowOldTime = t;
    fix->show();
}

void GridMenus::mark(const char *comt, const char *vdot, const QColor &colour)
{
    PlaylistGridView *grid = w.FlexG;
    if (w.HOTRECORD == 0)
        return;
    const int current = grid->currentRow();
    const std::optional<int16_t> cat = rowCategory(grid, current);
    using namespace PlaylistCategory;
    // A category that does not fit 16 bits leaves cat empty and does not stop the marking.
    if (cat && (*cat == Ads || *cat == 97 || *cat == ComingUpList || *cat == Blank
                   || *cat == AdsFillers))
        return;
    if (row_kind::edit(grid_cells::text(grid, current, PlaylistColumn::File)) == RowKind::Filler)
        return;
    const int row = w.HOTRECORD;
    // HOTRECORD is stored apart from the grid, so it is checked against the present rows before it
    // is used as a row number.
    if (row < 1 || row > grid_cells::itemRows(grid))
        return;
    grid_cells::setText(grid, row, PlaylistColumn::COMT, QString::fromLatin1(comt));
    grid_cells::setText(grid, row, PlaylistColumn::VDOT, QString::fromLatin1(vdot));
    // The colours passed in match grid_cells::kindColour, which gives green for COMT 1 with VDOT 1
    // and yellow for 0 with 1. Change them together, or a row's colour will depend on which code
    // painted it.
    grid_cells::setBackground(grid, row, PlaylistColumn::File, colour);
    grid_cells::setCurrent(grid, std::max(0, grid->currentRow()), PlaylistColumn::File);
}

void GridMenus::MarkComingUp()
{
    mark("1", "1", QColor(0, 255, 0));
}

void GridMenus::MarkVideoBar()
{
    mark("0", "1", QColor(255, 255, 0));
}

void GridMenus::RemoveMarkings()
{
    // White is painted explicitly here, whereas kindColour has no colour of its own for 0 and 0.
    mark("0", "0", QColor(255, 255, 255));
}

void GridMenus::OpenRowInstructions()
{
    PlaylistGridView *grid = w.FlexG;
    if (grid->rowCount() <= 1)
        return;
    if (platform::leadingNumber(w.LabelFrom->text()) > platform::leadingNumber(w.LabelTo->text()))
        return;
    const int row = grid->currentRow();
    if (row < 1)
        return;
    const QString name = grid_cells::text(grid, row, PlaylistColumn::File);
    const std::optional<int16_t> cat = rowCategory(grid, row);
    if (!cat)
        return;
    const SettingsStore &s = store();
    // instructionFile takes plain lists and reads neither the store nor the window, so the paths
    // are copied into one here.
    const QStringList videoPaths(s.VideoPath.begin(), s.VideoPath.end());
    const std::optional<QString> file = instructionFile(
        *cat, name, s.DataFolder, videoPaths, w.MediaBrowser1->ExtraCategoryPaths);
    // Both refusals come before the current cell moves or a window is loaded, so a refused row
    // changes nothing.
    if (!file || row_kind::edit(name) == RowKind::Filler)
        return;
    grid_cells::setCurrent(grid, row, PlaylistColumn::Inst);
    QWidget *instructions = platform::windows::load(QStringLiteral("frmVideoInstructions"));
    if (!instructions)
        return;
    // The order matters: the path goes into the label, SetCheckValues fills the check boxes, and
    // only then is the window shown, so it does not appear with the boxes of another item.
    if (auto *label = instructions->findChild<QLabel *>(QStringLiteral("lblIniFilename")))
        label->setText(*file);
    platform::windows::call(QStringLiteral("frmVideoInstructions"), QStringLiteral("SetCheckValues"));
    instructions->show();
}

// The day schedule keeps its own cells; the prefix is its business.
void GridMenus::mnuPlayNS_Click()
{
    // Without a console the command does nothing.
    if (SessionConsolePart *console = w.console())
        console->mnuPlayNS();
}

void GridMenus::mnuRemovePlayNS_Click()
{
    if (SessionConsolePart *console = w.console())
        console->mnuRemovePlayNS();
}
