/*
 * Builds the playback panel's extra controls and turns button clicks into operator keys for the
 * output window, passed through OutputWindowPort. The played position is shared through
 * store().PlayPoint: the timer handler subtracts it from the total to show what is left, and the
 * reset and the alignment set it to 0. Questions to the operator are only asked in the click
 * handlers; the work is done in GA11 and GoaheadEX once the answer arrives. The MP3 preview has
 * its own player and does not touch the output window.
 */
#include "schedule/playback_controls.h"

#include "core/dialogs.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_rows.h"
#include "schedule/output_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The operator keys of the output window.
constexpr int kKeyStart = 32;
constexpr int kKeyPause = 80;
constexpr int kKeyNext = 119;
constexpr int kKeyBack = 120;
constexpr int kKeyForward = 121;

// Returns the pointer in its own type, so a control can be made, named and stored in one
// expression. The parent owns the object from here on, and the name lets it be found with
// findChild.
template <typename T>
T *named(QObject *parent, const char *name, T *object)
{
    object->setParent(parent);
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The timer comes back stopped. Qt's default coarse timers may drift by about 5 percent, 50 ms on
// a one-second interval, so a precise one is asked for.
QTimer *timer(QObject *parent, const char *name, int interval)
{
    auto *t = named(parent, name, new QTimer);
    t->setInterval(interval);
    t->setTimerType(Qt::PreciseTimer);
    return t;
}

} // namespace

// The window's own controls must exist before this runs: the new ones are placed beside cmdPause
// and inside PictureMP3, and the connections use the window's buttons and timers.
PlaybackControls::PlaybackControls(frmMovieData &window, OutputWindowPort &output)
    : w(window)
    , out(output)
{
    QWidget *panel = w.cmdPause->parentWidget();
    LBLTIME = new QLabel(panel);
    LBLTIME->setObjectName(QStringLiteral("LBLTIME"));
    lblTBTime = new QLabel(panel);
    lblTBTime->setObjectName(QStringLiteral("lblTBTime"));
    PictureShield = new QWidget(panel);
    PictureShield->setObjectName(QStringLiteral("PictureShield"));
    PictureShield->hide();
    picLiveStatus = new QWidget(panel);
    picLiveStatus->setObjectName(QStringLiteral("picLiveStatus"));
    picLiveStatus->hide();
    cmdResetTimer = new QPushButton(QStringLiteral("Reset"), panel);
    cmdResetTimer->setObjectName(QStringLiteral("cmdResetTimer"));
    Command38 = new QPushButton(QStringLiteral("Extend"), panel);
    Command38->setObjectName(QStringLiteral("Command38"));
    fileMP3 = new FileListBox(w.PictureMP3);
    fileMP3->setObjectName(QStringLiteral("fileMP3"));
    fileMP3->Pattern = QStringLiteral("*.mp3");
    // Five names high: a taller list would make the Play List tab take the grid's rows.
    fileMP3->setMaximumHeight(5 * fileMP3->fontMetrics().lineSpacing() + 2 * fileMP3->frameWidth());
    ActiveMovieMP3 = new Pexor(w.PictureMP3);
    ActiveMovieMP3->setObjectName(QStringLiteral("ActiveMovieMP3"));
    ActiveMovieMP3->hide();
    Command40 = new QPushButton(QStringLiteral("Play"), w.PictureMP3);
    Command40->setObjectName(QStringLiteral("Command40"));
    Command23 = new QPushButton(QStringLiteral("Stop"), w.PictureMP3);
    Command23->setObjectName(QStringLiteral("Command23"));
    auto *mp3 = new QHBoxLayout(w.PictureMP3);
    for (QWidget *c : std::initializer_list<QWidget *> { fileMP3, Command40, Command23 })
        mp3->addWidget(c);
    // Only these four join the row. PictureShield stays outside the layout, so the width that
    // Timer1_Timer gives it is not overruled by the layout.
    if (auto *row = qobject_cast<QBoxLayout *>(panel->layout())) {
        for (QWidget *c : std::initializer_list<QWidget *> { cmdResetTimer, Command38, LBLTIME,
                 lblTBTime })
            row->addWidget(c);
    }
    // Of these three only Timer2 is connected below, and it ticks from Form_Load on.
    Timer2 = timer(&w, "Timer2", 1000);
    tmrLiveinTB = timer(&w, "tmrLiveinTB", 60000);
    tmrBackIn = timer(&w, "tmrBackIn", 1000);
    w.Timer1->setTimerType(Qt::PreciseTimer);
    w.tmrTimebasedPlayout->setTimerType(Qt::PreciseTimer);

    // A QLabel and a plain QWidget have no clicked signal, so their clicks are picked up in
    // eventFilter.
    lblTBTime->installEventFilter(this);
    PictureShield->installEventFilter(this);
    connect(w.cmdPause, &QPushButton::clicked, this, &PlaybackControls::cmdPause_Click);
    connect(w.cmdNextVideo, &QPushButton::clicked, this, &PlaybackControls::cmdNextVideo_Click);
    connect(w.cmdRewind1, &QPushButton::clicked, this, &PlaybackControls::cmdRewind1_Click);
    connect(w.cmdForward, &QPushButton::clicked, this, &PlaybackControls::cmdForward_Click);
    connect(cmdResetTimer, &QPushButton::clicked, this, &PlaybackControls::cmdResetTimer_Click);
    connect(w.Command29, &QPushButton::clicked, this, &PlaybackControls::Command29_Click);
    connect(Command38, &QPushButton::clicked, this, &PlaybackControls::Command38_Click);
    connect(
        w.cmdRandomFillers, &QPushButton::clicked, this, &PlaybackControls::cmdRandomFillers_Click);
    connect(Timer2, &QTimer::timeout, this, &PlaybackControls::Timer2_Timer);
    connect(fileMP3, &FileListBox::Click, this, &PlaybackControls::fileMP3_Click);
    connect(Command40, &QPushButton::clicked, this, &PlaybackControls::Command40_Click);
    connect(Command23, &QPushButton::clicked, this, &PlaybackControls::Command23_Click);
}

void PlaybackControls::Form_Load()
{
    // The path has to be set before Refresh, which lists the folder's files.
    fileMP3->Path = platform::paths::join(store().DataFolder, QStringLiteral("MP3"));
    fileMP3->Refresh();
    Timer2->start();
}

bool PlaybackControls::eventFilter(QObject *watched, QEvent *event)
{
    // The release of any mouse button counts as a click. The event is still passed on afterwards,
    // so the widget gets it as usual.
    if (event->type() == QEvent::MouseButtonRelease) {
        // The clock's click belongs to the time-based engine, another part of the window.
        if (watched == lblTBTime)
            platform::windows::callOn(&w, QStringLiteral("lblTBTime_Click"));
        else if (watched == PictureShield)
            PictureShield_Click();
    }
    return QObject::eventFilter(watched, event);
}

void PlaybackControls::cmdPause_Click()
{
    // FilmPaused and the caption change together: 0 goes with Pause and 1 with Resume. The caption
    // names what the next click will do, not the present state.
    if (w.FilmPaused == 0) {
        w.cmdPause->setText(QStringLiteral("Resume"));
        out.Form_KeyDown(kKeyPause, 0);
        w.FilmPaused = 1;
    } else {
        w.cmdPause->setText(QStringLiteral("Pause"));
        // Resuming is sent as the start key; the pause key is not used as a toggle.
        out.Form_KeyDown(kKeyStart, 0);
        w.FilmPaused = 0;
    }
}

void PlaybackControls::cmdNextVideo_Click()
{
    out.Form_KeyDown(kKeyNext, 0);
}

void PlaybackControls::cmdRewind1_Click()
{
    out.Form_KeyDown(kKeyBack, 0);
}

void PlaybackControls::cmdForward_Click()
{
    out.Form_KeyDown(kKeyForward, 0);
}

void PlaybackControls::cmdResetTimer_Click()
{
    // A point asked for just before must not bring the file back.
    removeResumePointFile();
    store().PlayPoint = 0;
    // With the play point back at 0 nothing counts as played, so the unplayed time equals the
    // whole duration.
    w.lblUnplayedDurn->setText(w.lblTotalDurn->text());
    if (SessionConsolePart *console = w.console())
        console->resumePointCleared();
}

void PlaybackControls::Command29_Click()
{
    // Only the question is put here. Its code 11 leads to GA11, which does the clearing.
    AskYesNo(QStringLiteral("Clear!"),
        QStringLiteral("All entries of Past Playtime will be deleted...\r\nContinue Anyway?"),
        QStringLiteral("11"));
}

void PlaybackControls::GA11()
{
    // Unsaved edits go to the running playlist first; the reload below would lose them.
    if (w.ListChanged && !w.files().JustSave())
        return;
    // The play point goes to 0 before the alignment, and the list is reloaded last so that it
    // shows what the alignment left. A refused save has already returned, leaving everything as it
    // was.
    store().PlayPoint = 0;
    if (out.isLoaded())
        out.DeletePowerOffVideos();
    else if (alignWithoutOutput)
        alignWithoutOutput();
    // In time-based playout the running list is not reloaded here.
    if (store().TimeBasedPlayout == 0)
        w.files().loadRunningList();
}

void PlaybackControls::Command38_Click()
{
    AskInput(QStringLiteral("Extend Time"),
        QStringLiteral("Enter Time in Minutes to Extend Live or Blank By"), QStringLiteral("EX"));
}

void PlaybackControls::GoaheadEX(const QString &extmin)
{
    // Minutes too large to hold are none, as text that is no number.
    const double minutes = platform::leadingNumberOrZero(extmin);
    // The entry is added to the number the label already shows: "10" with an entry of 5 becomes
    // "15". Zero, negative or unreadable entries leave the label unchanged.
    if (minutes > 0)
        LBLTIME->setText(platform::numberText(platform::leadingNumber(LBLTIME->text()) + minutes));
}

void PlaybackControls::cmdRandomFillers_Click()
{
    platform::windows::call(QStringLiteral("frmRandomList"), QStringLiteral("showAsFillerList"));
}

void PlaybackControls::PictureShield_Click()
{
    PictureShield->hide();
}

// Both running marks are set before Check1 is tested, so they hold even while the box is ticked. A
// ticked box skips the rest of the tick: the time texts, the save and the shield.
void PlaybackControls::Timer1_Timer()
{
    SettingsStore &s = store();
    s.PlaylistRunning = 1;
    w.ProgressTimerRunning = 1;
    if (w.Check1->isChecked())
        return;
    w.txtStartTime->setText(platform::formatHHMMSS(platform::timeOfDay()));
    // With a total of 300 and a play point of 295, 5 remains: the tick that finds this value saves
    // the list and shows the shield, which stays until it is clicked.
    const double unplayed = platform::leadingNumber(w.lblTotalDurn->text()) - s.PlayPoint;
    w.lblUnplayedDurn->setText(platform::numberText(unplayed));
    if (unplayed == 5) {
        w.files().JustSave();
        PictureShield->resize(platform::twipsToPixels(120), PictureShield->height());
        PictureShield->show();
    }
}

void PlaybackControls::Timer2_Timer()
{
    w.lblCurrentTime->setText(fullDateTime(platform::now()));
    // A clock text ending in 00:00:00 disables Command41, the button with which the schedule
    // editor saves the day. ScheduleEditor::showDate enables it again.
    if (lblTBTime->text().right(8) == QLatin1String("00:00:00")) {
        if (auto *save = w.findChild<QPushButton *>(QStringLiteral("Command41")))
            save->setEnabled(false);
    }
}

// A click only remembers the file; Command40_Click plays it. With nothing selected the earlier
// choice stays.
void PlaybackControls::fileMP3_Click()
{
    const QString name = fileMP3->selectedFileName();
    if (name.isEmpty())
        return;
    m_mp3File = platform::paths::join(fileMP3->Path, name);
}

void PlaybackControls::Command40_Click()
{
    if (m_mp3File.isEmpty())
        return;
    // OpenFile answers 0 on success. On any other value Start is skipped, so m_mp3Running is not
    // set for a file that never opened.
    if (ActiveMovieMP3->OpenFile(platform::paths::toNative(m_mp3File), 0, 0, 0) != 0) {
        ShowMsg(QStringLiteral("%1 could not be played.").arg(m_mp3File));
        return;
    }
    ActiveMovieMP3->Start();
    m_mp3Running = true;
}

void PlaybackControls::Command23_Click()
{
    // Stop reaches the player only after a successful start, and a second click does nothing.
    if (!m_mp3Running)
        return;
    ActiveMovieMP3->Stop();
    m_mp3Running = false;
}
