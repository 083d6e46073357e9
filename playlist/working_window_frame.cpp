/*
 * Runs the load, activation and exit of the working window and decides which controls the settings
 * in store() let it show. The load has two parts in a fixed order: the first fits controls,
 * colours and tabs to the edition flags and may change TimeBasedPlayout, the second fills the
 * lists and the console and acts on that value. Errors from the playlist steps end in a message
 * and, in most cases, a queued unload. Controls looked up by object name may be absent, so those
 * results are tested before use.
 */
#include "playlist/working_window_frame.h"

#include "core/dialogs.h"
#include "core/folder_lists.h"
#include "core/helpers.h"
#include "core/playlist_record.h"
#include "core/raised_error.h"
#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/back_color.h"
#include "platform/clock.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

namespace {

// Page indexes of SSTab2; they must follow the order of its pages.
enum ConsoleTab { LiveVideo = 0, PlayList = 1, OnlineChanges = 2, ChromaKeying = 3 };

const QColor kFace(212, 211, 206);

bool newsEdition(const SettingsStore &s)
{
    return s.QuillorEdition == 1 || s.QuillorProEdition == 1;
}

QString presentMoment()
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = platform::now();
    return platform::formatDate(now.date()) + u' ' + platform::formatTime(now.time());
}

} // namespace

WorkingWindowFrame::WorkingWindowFrame(frmMovieData &window)
    : w(window)
{
}

// Gives nullptr when the window has no such widget. Menu actions are not widgets, so they are
// looked up separately as QAction.
QWidget *WorkingWindowFrame::control(const char *name) const
{
    return w.findChild<QWidget *>(QLatin1String(name));
}

// The first colour goes to the bar and its check box, the second only to the buttons passed in, so
// each layout names the session buttons it recolours.
void WorkingWindowFrame::barColours(
    const QColor &bar, const QColor &buttons, std::initializer_list<QWidget *> sessionButtons) const
{
    platform::setBackColor(w.Picture10, int32_t(platform::toWinColor(bar)));
    platform::setBackColor(w.Check1, int32_t(platform::toWinColor(bar)));
    for (QWidget *b : sessionButtons)
        platform::setBackColor(b, int32_t(platform::toWinColor(buttons)));
}

void WorkingWindowFrame::setShown(const char *name, bool shown) const
{
    if (QWidget *c = control(name))
        c->setVisible(shown);
}

// 720 and 576 name the same format. An unlisted value gives an empty text, which leaves Label5
// shown but blank.
QString WorkingWindowFrame::resolutionText(int resolution)
{
    switch (resolution) {
    case 1920:
        return QStringLiteral("1920x1080");
    case 1280:
        return QStringLiteral("1280x720");
    case 1024:
        return QStringLiteral("1024x768");
    case 800:
        return QStringLiteral("800x600");
    case 720:
    case 576:
        return QStringLiteral("720x576");
    default:
        return QString();
    }
}

void WorkingWindowFrame::Form_Load()
{
    // Must come first: it settles TimeBasedPlayout, by which laterSteps decides whether to load
    // the running list.
    editionSteps();
    laterSteps();
}

// Steps up to the category lists: which controls an edition shows, and TimeBasedPlayout as some
// editions force it.
void WorkingWindowFrame::editionSteps()
{
    SettingsStore &s = store();
    QTabWidget *SSTab1 = w.MediaBrowser1->SSTab1;
    const auto inputLabels = { "cmdInputSet1", "cmdInputSet2", "cmdInputSet3", "cmdInputSet4" };

    if (s.SonvelEdition == 1) {
        for (QWidget *c : std::initializer_list<QWidget *> { w.Check1, w.Command20, w.Command21,
                 w.cmdFineTune, w.cmdStartLive, w.cmdMonitor, w.cmdStream })
            c->hide();
        w.SSTab2->setTabEnabled(LiveVideo, false);
    }
    w.Label5->setText(resolutionText(s.Resolution));
    w.Label5->show();
    // The music preview is moved out of sight inside its panel.
    if (QWidget *mp3 = control("ActiveMovieMP3"))
        mp3->move(mp3->x(), platform::twipsToPixels(5000));
    if (auto *videoBar = w.findChild<QAction *>(QStringLiteral("mnuvdoBar")))
        videoBar->setVisible(false);
    // QuillorProEdition offers still pictures only; otherwise the list takes video files as well.
    if (auto *fileBG = qobject_cast<FileListBox *>(control("fileBG")))
        fileBG->Pattern = s.QuillorProEdition == 1 ? QStringLiteral("*.jpg;*.bmp")
                                                   : QStringLiteral("*.jpg;*.bmp;*.avi;*.mpg");
    if (s.QuillorProEdition == 1)
        setShown("cmdCricketScores2", true);

    SetIcon(platform::handles::windowHandle(&w), QStringLiteral("AAA"), true);
    for (QWidget *c : { static_cast<QWidget *>(&w), control("Picture6"), control("Picture4") }) {
        if (c)
            platform::setBackColor(c, int32_t(platform::toWinColor(kFace)));
    }
    // Tab controls take no colour of their own, so their face is painted over in the window's.
    for (QTabWidget *tabs : { SSTab1, w.SSTab2 }) {
        const uint32_t handle = platform::handles::windowHandle(tabs);
        // Style and colour are set before the hook, so the first hooked painting already finds
        // them.
        SetPaintStyle(handle, 0);
        SetSolidColor(handle, int32_t(platform::toWinColor(kFace)));
        HookPaint(handle);
    }

    // Goes by the setting as it was stored; the edition steps further down may still change it.
    if (s.TimeBasedPlayout == 1) {
        w.Label1->setText(
            QStringLiteral("Select and add the video files and save as Movie/Ad Playlist..."));
        for (QWidget *c : std::initializer_list<QWidget *> {
                 w.txtStartTime, w.cmdSetTime, control("cmdResetTimer"), w.cmdRecalculate }) {
            if (c)
                c->hide();
        }
    } else {
        w.cmdNewPL->hide();
        w.cmdRestore->show();
    }
    w.Picture2->show();

    if (s.SoftwareName == QLatin1String("Quillor 3")) {
        if (auto *back = qobject_cast<QLabel *>(control("lblBackImage")))
            back->setText(s.ChromaImage[1]);
        if (QWidget *frame = control("Frame1"))
            frame->setEnabled(true);
    } else if (QWidget *frame = control("Frame1")) {
        frame->setEnabled(false);
    }
    setShown("cmdFootBall", s.TessivoEdition == 1 || s.LumivoPlusEdition == 1);
    if (auto *drive = w.findChild<DriveListBox *>(QStringLiteral("Drive1"))) {
        // The drive is set first because the folder list takes its path from it.
        drive->setDrive(QStringLiteral("C:"));
        drive->Refresh();
        if (auto *folders = w.findChild<DirListBox *>(QStringLiteral("Dir1"))) {
            folders->setPath(drive->Drive() + u'\\');
            folders->Refresh();
        }
    }
    w.MediaBrowser1->PexorLoad->lower();

    // Cleared only for the block below: with PyrrellEdition 1 and a stored 1, the value drops to 0
    // here, the switch to Picture16 is skipped, and liveLayout sets it to 1 again. laterSteps
    // therefore still treats the window as time-based and does not load the running list.
    if (s.PyrrellEdition == 1 || s.TessivoEdition == 1)
        s.TimeBasedPlayout = 0;
    if (s.TimeBasedPlayout == 1) {
        if (auto *date = qobject_cast<QLabel *>(control("lblTBTime")))
            date->setText(platform::formatDate(platform::today()));
        SSTab1->hide();
        w.Picture7->hide();
        w.Picture16->show();
        w.Command43->show();
        w.cmdSave->hide();
        w.Command29->hide();
    }
    const QString names[] = { s.FriendlyName1, s.FriendlyName2, s.FriendlyName3, s.FriendlyName4 };
    int n = 0;
    for (const char *name : inputLabels) {
        if (auto *b = qobject_cast<QAbstractButton *>(control(name)))
            b->setText(names[n]);
        // Counted even when a button is absent, so the third name still goes to cmdInputSet3 if
        // the second button is missing.
        ++n;
    }
    // Among widgets of one parent the last one raised lies on top, so the cover ends above
    // Picture16 and that above the browser's tabs.
    SSTab1->raise();
    w.Picture16->raise();
    w.PictureCover->raise();
    if (s.OffScreenOutput == 1)
        w.Check1->hide();

    // From here the edition blocks follow one another and are not alternatives, so a later one
    // overrides an earlier one. With both Vistrel2Edition and RivulenEdition set, cmdStream is
    // hidden and then shown again. Moving a block changes such combinations.
    if (newsEdition(s)) {
        w.Command21->setText(QStringLiteral("News Wiz"));
        barColours(QColor(40, 50, 170), QColor(0, 175, 240),
            { w.cmdStartLive, w.cmdStopSession, w.cmdExit, w.cmdStartPlaylist });
        w.cmdStartPlaylist->show();
        w.SSTab2->setCurrentIndex(PlayList);
        SSTab1->setCurrentIndex(0);
        w.cmdStartLive->hide();
        w.show();
    }
    // Leaves the window on the live page, with the playlist and chroma pages disabled and no
    // playlist start button.
    const auto liveLayout = [&] {
        barColours(QColor(160, 50, 60), QColor(230, 190, 190),
            { w.cmdStartLive, w.cmdStopSession, w.cmdExit });
        s.TimeBasedPlayout = 1;
        w.SSTab2->setTabEnabled(PlayList, false);
        w.SSTab2->setTabEnabled(ChromaKeying, false);
        w.cmdStartPlaylist->hide();
        w.SSTab2->setCurrentIndex(LiveVideo);
        SSTab1->setCurrentIndex(0);
    };
    if (s.PyrrellEdition == 1)
        liveLayout();
    if (s.TessivoEdition == 1) {
        setShown("cmdCricketScore", false);
        setShown("cmdFootBall", true);
        liveLayout();
    }
    // Stands after liveLayout, which hides this button, so that these editions have it in the end.
    if (s.LumivoEdition == 1 || s.KeldraEdition == 1 || s.ParvelEdition == 1
        || s.VistrelEdition == 1 || newsEdition(s))
        w.cmdStartPlaylist->show();
    // A time-based layout without SSTab2, where a cover picture takes the place of the panels.
    if (s.NumbreloEdition == 1) {
        w.cmdStartLive->hide();
        s.TimeBasedPlayout = 1;
        w.cmdStartPlaylist->show();
        w.SSTab2->hide();
        w.PictureCover->resize(1024, 600);
        if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain"))) {
            if (auto *banner = main->findChild<QWidget *>(QStringLiteral("picNumbrelBanner"))) {
                // The banner is copied from the main window as a picture. A child widget does not
                // fill its background by itself, hence setAutoFillBackground; without a loaded
                // main window the cover appears without the banner.
                QPalette palette = w.PictureCover->palette();
                palette.setBrush(QPalette::Window, banner->grab());
                w.PictureCover->setPalette(palette);
                w.PictureCover->setAutoFillBackground(true);
            }
        }
        w.PictureCover->show();
        // The banner covers the panels at the left, not the browser's preview beside them.
        for (QWidget *panel : { w.Picture7, w.Picture16 })
            panel->setMinimumWidth(w.PictureCover->width());
        w.Label19->hide();
        // Moved out of sight in the layout this stands for.
        SSTab1->hide();
        w.Check1->hide();
        w.cmdStream->hide();
    }
    if (s.Vistrel2Edition == 1)
        w.cmdStream->hide();
    const auto openOnPlayList = [&] {
        w.SSTab2->setCurrentIndex(PlayList);
        SSTab1->setCurrentIndex(0);
    };
    if (s.LumivoEdition == 1 || s.KeldraEdition == 1 || s.ParvelEdition == 1
        || s.VistrelEdition == 1)
        openOnPlayList();
    if (s.RivulenEdition == 1) {
        w.cmdStream->show();
        w.Check1->hide();
        w.cmdStartPlaylist->show();
        openOnPlayList();
    }
    if (s.OffScreenOutput == 1) {
        w.cmdStartPlaylist->show();
        openOnPlayList();
    }
    if (s.SonvelEdition == 1)
        w.cmdStartPlaylist->show();
}

// Steps from the category lists on; from the playlist on, errors go to the trap.
void WorkingWindowFrame::laterSteps()
{
    SettingsStore &s = store();
    w.MediaBrowser1->SetupCategoryTabs();
    w.MediaBrowser1->LoadExtraCategories();
    // The console is optional: its load steps are passed over when there is none.
    if (SessionConsolePart *console = w.console())
        console->LoadLiveAdList();
    if (s.SonvelEdition != 1) {
        if (auto *fileBG = qobject_cast<FileListBox *>(control("fileBG"))) {
            fileBG->Path = platform::paths::join(s.DataFolder, QStringLiteral("Backgrounds"));
            fileBG->Refresh();
        }
    }
    if (QWidget *bar = control("picProgressBar"))
        bar->resize(0, bar->height());
    w.MagicBar1Text = platform::numberText(s.MagicBar1Top);
    w.MagicBar2Text = platform::numberText(s.MagicBar2Top);
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        w.setWindowIcon(main->windowIcon());
    if (auto *videos = qobject_cast<FileListBox *>(control("FileVideo"))) {
        videos->Pattern = s.MediaFilter;
        videos->Refresh();
    }
    if (SessionConsolePart *console = w.console())
        console->LoadSchedulePanel();
    // Set before the console's Form_Load, so code run from there already sees the window marked as
    // loaded. -1 stands for true, as in OutputOnSecondScreen.
    s.MovieDataLoaded = -1;
    w.txtStartTime->setText(
        s.TopVideoTime.isEmpty() ? platform::formatHHMMSS(platform::timeOfDay()) : s.TopVideoTime);
    w.lblProgTo->setText(
        s.TimeBasedPlayout == 1 ? QStringLiteral("00:00:00") : presentMoment());
    if (SessionConsolePart *console = w.console()) {
        console->Form_Load();
        console->LoadChromaPanel();
    }
    // The list starts as unchanged, since cmdExit_Click asks before leaving a changed one.
    w.ListChanged = false;
    w.grid().PutGRIDHeadings();

    // loadRunningList reports failure only as false, so it is turned into error 13, for which the
    // trap has its advice about the playlist file. With TimeBasedPlayout at 1 the list is not read
    // at all.
    try {
        // The running list, with its failure for the trap.
        if (s.TimeBasedPlayout == 0 && !w.files().loadRunningList())
            throw RaisedError(13, QString(), QStringLiteral("Type mismatch"));
        // A start text beginning with four zeros is replaced by the present moment; in time-based
        // mode the next step overwrites either one with 00:00:00.
        if (w.lblProgFrom->text().left(4) == QLatin1String("0000"))
            w.lblProgFrom->setText(presentMoment());
        if (s.TimeBasedPlayout == 1)
            w.lblProgFrom->setText(QStringLiteral("00:00:00"));
        if (w.FlexG->rowCount() > 1 && s.OutputOnSecondScreen == -1) {
            grid_cells::setForeground(w.FlexG, 1, PlaylistColumn::File, QColor(200, 0, 200), false);
            // With no current cell the column is -1, which max turns into 0.
            w.FlexG->setCurrentCell(0, std::max(0, w.FlexG->currentColumn()));
        }
        if (SessionConsolePart *console = w.console())
            console->LoadOnlineVars();
        // These two pages end up disabled whatever the edition steps chose, provided the playlist
        // steps above did not throw.
        w.SSTab2->setTabEnabled(OnlineChanges, false);
        w.SSTab2->setTabEnabled(ChromaKeying, false);
        // Comes last, so a load that throws does not show the window here; only the news layout
        // has shown it earlier.
        w.show();
    } catch (const RaisedError &e) {
        LoadErrorTrap(e.Number, e.Description);
    } catch (const std::exception &e) {
        // Such an exception carries no number, so 0 leads to the trap's general message with the
        // exception's text.
        LoadErrorTrap(0, QString::fromUtf8(e.what()));
    }
}

// Picks the message by error number. After it the window is unloaded and the main menu shown,
// except for 68, which returns early.
void WorkingWindowFrame::LoadErrorTrap(int number, const QString &description)
{
    const SettingsStore &s = store();
    switch (number) {
    case 76:
        ShowMsg(QStringLiteral("Please correct the Categories Entries and try again..."));
        break;
    case 13:
        ShowMsg(QStringLiteral("Error when loading Playlist... \r")
            + QStringLiteral("Possible reason is that the Current Playlist is made in an older "
                             "version of ")
            + s.SoftwareName + QStringLiteral("....\r")
            + QStringLiteral("Please delete the PLAYLIST .REF file from ") + s.DataFolder
            + QStringLiteral(" folder and try again..."));
        break;
    case 68:
        ShowMsg(QStringLiteral(
            "Videos Path Error... Please correct the Video Paths set in Folders Option"));
        // The working window stays loaded here, and the folders window opens so that the paths can
        // be corrected.
        platform::windows::show(QStringLiteral("frmCat"));
        platform::windows::call(QStringLiteral("frmCat"), QStringLiteral("HideFrmData"));
        return;
    default:
        ShowMsg(QStringLiteral("Error when loading : ") + QString::number(number)
            + QStringLiteral(" - ") + description);
        break;
    }
    // The program stays up: the working window closes and the main menu comes back. Closed
    // once the load has returned, as the window cannot go in the middle of it.
    QMetaObject::invokeMethod(
        &w, [] { platform::windows::unload(QStringLiteral("frmMovieData")); },
        Qt::QueuedConnection);
    // Runs at once, before the queued unload, so the main menu is already up when the working
    // window goes.
    if (QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        main->show();
}

void WorkingWindowFrame::Form_Activate()
{
    const SettingsStore &s = store();
    // Back to the left edge, keeping the height at which the user placed it.
    w.move(0, w.y());
    w.cmdMonitor->setText(QStringLiteral("Monitor"));
    if (SessionConsolePart *console = w.console())
        console->LoadOnlineVars();
    // Hidden and shown again to repaint; no event loop runs between.
    w.MSHFlexGrid1->hide();
    w.MSHFlexGrid1->show();
    // This step can only enable the button; it leaves an enabled one alone when nothing is
    // running.
    if (s.OutputOnSecondScreen == -1 && (s.PlaylistRunning == 1 || s.LiveIsOn == 1))
        w.cmdStopSession->setEnabled(true);
}

// Hides the window when it is still needed, otherwise unloads it. The unload is queued because the
// handler that called this is still running inside the window and must return first.
void WorkingWindowFrame::leave(bool keepLoaded)
{
    if (keepLoaded)
        w.hide();
    else
        QMetaObject::invokeMethod(
            &w, [] { platform::windows::unload(QStringLiteral("frmMovieData")); },
            Qt::QueuedConnection);
    if (QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        main->show();
}

void WorkingWindowFrame::cmdExit_Click()
{
    const SettingsStore &s = store();
    // The question does not give its answer here, so the click ends without leaving. GAExit8 is
    // the way out that skips this test.
    if (w.ListChanged) {
        AskYesNo(QStringLiteral("Exit!"), QStringLiteral("Exit without Saving?"),
            QStringLiteral("8"));
        return;
    }
    leave(s.PlaylistRunning == 1 || s.LiveIsOn == 1 || s.OutputWindowRunning == 1);
}

// Leaves as cmdExit_Click does for an unchanged list, without looking at ListChanged. The settings
// are read afresh, so a session started in the meantime keeps the window loaded.
void WorkingWindowFrame::GAExit8()
{
    const SettingsStore &s = store();
    // The output window calls back into this window while it is loaded.
    leave(s.PlaylistRunning == 1 || s.LiveIsOn == 1 || s.OutputWindowRunning == 1);
}

// Shows the panels that belong to the chosen page. On PlayList with TimeBasedPlayout 1, Picture16
// appears while Picture7 and the browser's tabs go; on LiveVideo it is the other way round; on
// OnlineChanges or ChromaKeying only Picture7 of the three remains.
void WorkingWindowFrame::SSTab2_Click()
{
    const SettingsStore &s = store();
    const int tab = w.SSTab2->currentIndex();
    QTabWidget *SSTab1 = w.MediaBrowser1->SSTab1;
    w.Picture16->hide();
    if (tab == PlayList && s.TimeBasedPlayout == 1)
        w.Picture16->show();
    // Picture16 takes the playlist panel's place while it is shown.
    w.Picture7->setVisible(!w.Picture16->isVisibleTo(&w));
    // isVisibleTo asks whether the panel would show together with the window, so the choice is
    // also right while the window itself is hidden.
    SSTab1->setVisible(tab != OnlineChanges && tab != ChromaKeying
        && !(tab == PlayList && w.Picture16->isVisibleTo(&w)));
}

// Undoes Command43_Click: the browser's tabs and Picture7 return in place of Picture16, whichever
// page is current.
void WorkingWindowFrame::Command42_Click()
{
    w.MediaBrowser1->SSTab1->show();
    w.Picture7->show();
    w.Picture16->hide();
}

void WorkingWindowFrame::Command43_Click()
{
    w.MediaBrowser1->SSTab1->hide();
    w.Picture7->hide();
    w.Picture16->show();
}

void WorkingWindowFrame::Label5_DblClick()
{
    // At 15 twips to the pixel, 10425 twips make 695 pixels; the width stays.
    w.resize(w.width(), platform::twipsToPixels(10425));
}

// Builds the name of the manual page from the current tab: tab 0 gives "moviedata0", while
// PlayList with TimeBasedPlayout 1 gives "moviedata1-1", as that page has two layouts.
void WorkingWindowFrame::Picture10_DblClick()
{
    const int tab = w.SSTab2->currentIndex();
    QString page = QStringLiteral("moviedata") + QString::number(tab);
    if (tab == PlayList)
        page += u'-' + QString::number(store().TimeBasedPlayout % 10);
    ManualShotClick(&w, page);
}
