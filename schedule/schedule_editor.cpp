/*
 * Connects the day schedule grid on the working window to DaySchedule, which holds the cells, the
 * shown date and the status texts. Handlers change cells in m_day.MSHFlexGrid1 and then call
 * refresh, which brings the view and labels up to date. Edits stay in memory until SaveDaySchedule
 * runs, from the save button or before another date is shown. Picker windows and questions answer
 * later through REFSelected and the GoaheadXX and GA methods, so the state they need is kept in
 * members meanwhile. Copying a track or a whole day reads the saved day file, not the grid.
 */
#include "schedule/schedule_editor.h"

#include "core/day_schedule_record.h"
#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_names.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "schedule/day_schedule.h"
#include "schedule/day_slot.h"
#include "schedule/frmNSetFillerCat.h"
#include "schedule/frmTBPLSelect.h"
#include "schedule/frmVideoPoint.h"
#include "schedule/schedule_files.h"
#include "schedule/schedule_grid_model.h"

#include <QCalendarWidget>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cmath>

using namespace DaySlot;

namespace {

// In seconds: 30000 is 8 hours 20 minutes. It also stays below 32767, the most that the int16_t
// used for durations in Command49_Click can hold.
constexpr int kMovDurLimit = 30000;

QString trimmed(QStringView text)
{
    return platform::trimBlanks(text).toString();
}

// The tail must begin with its own backslash, as nothing is put between it and the data folder.
QString dataPath(const char *tail)
{
    return store().DataFolder + QLatin1String(tail);
}

// A list name as a cell holds it, without the non-stop and continuation marks.
QString listName(QString name)
{
    name.remove(QLatin1String("CONT:"));
    name.remove(QLatin1String("NS:"));
    return name;
}

void openFolder(const QString &storedFolder)
{
    QString error;
    if (!platform::launcher::openWithDesktop(platform::paths::toNative(storedFolder), &error))
        ShowMsg(QStringLiteral("Cannot open the folder ") + storedFolder + QStringLiteral(": ")
            + error);
}

} // namespace

// The model works on the day schedule's own grid, not on a copy, so the DaySchedule has to outlive
// this editor.
ScheduleEditor::ScheduleEditor(frmMovieData &window, DaySchedule &day)
    : QObject(&window)
    , w(window)
    , m_day(day)
    , m_model(new ScheduleGridModel(day.MSHFlexGrid1, this))
{
    setObjectName(QStringLiteral("ScheduleEditor"));
    w.MSHFlexGrid1->setModel(m_model);
    // Mouse presses arrive at the view's viewport, but show and focus events arrive at the view
    // itself, so eventFilter must watch both.
    w.MSHFlexGrid1->viewport()->installEventFilter(this);
    w.MSHFlexGrid1->installEventFilter(this);

    connect(w.MonthView1, &QCalendarWidget::clicked, this, &ScheduleEditor::MonthView1_DateClick);
    connect(w.MSHFlexGrid1, &QTableView::clicked, this, &ScheduleEditor::MSHFlexGrid1_Click);
    connect(w.MSHFlexGrid1, &QTableView::doubleClicked, this, &ScheduleEditor::MSHFlexGrid1_DblClick);
    // The handlers here take no arguments, so one table of buttons and member pointers is enough
    // to connect them in a loop.
    const std::pair<QPushButton *, void (ScheduleEditor::*)()> buttons[] = {
        { w.Command41, &ScheduleEditor::Command41_Click },
        { w.Command45, &ScheduleEditor::Command45_Click },
        { w.Command18, &ScheduleEditor::Command18_Click },
        { w.Command47, &ScheduleEditor::Command47_Click },
        { w.cmdFineTune, &ScheduleEditor::cmdFineTune_Click },
        { w.Command11, &ScheduleEditor::Command11_Click },
        { w.Command20, &ScheduleEditor::Command20_Click },
        { w.Command49, &ScheduleEditor::Command49_Click },
        { w.Command50, &ScheduleEditor::Command50_Click },
        { w.Command31, &ScheduleEditor::Command31_Click },
        { w.cmdExportSchedule, &ScheduleEditor::cmdExportSchedule_Click },
        { w.Command46, &ScheduleEditor::Command46_Click },
    };
    for (const auto &[b, handler] : buttons)
        connect(b, &QPushButton::clicked, this, handler);
}

ScheduleEditor::~ScheduleEditor()
{
    // The grid's cells go with the day schedule; the view must not reach them afterwards.
    w.MSHFlexGrid1->setModel(nullptr);
}

void ScheduleEditor::LoadSchedulePanel()
{
    // The window's frame has laid the panel out by then.
    const SettingsStore &s = store();
    // The panel is filled only in time-based playout, and not with PyrrellEdition 1; otherwise
    // grid and date stay untouched.
    if (s.TimeBasedPlayout != 1 || s.PyrrellEdition == 1)
        return;
    m_day.SetupScheduleGrid();
    const QDate today = platform::today();
    {
        // Signals are held back so that setting the date from code is not taken for a choice by
        // the operator.
        const QSignalBlocker quiet(w.MonthView1);
        w.MonthView1->setSelectedDate(today);
    }
    m_day.MonthView1 = today;
    m_day.varLblDate = scheduleDateText(today);
    m_day.LoadDaySchedule();
    m_day.LayOutContinuations();
    m_day.SuperImposeAdWizardList();
    refresh();
    // Scrolling comes after refresh, when the model holds the day's rows. At 14:35 the row of hour
    // 14 comes to the top.
    setTopRow(rowOfHour(platform::timeOfDay().hour()));
}

// Gives -1 when no cell is current, and Col does the same; pickTarget tests for this before it
// uses them.
int ScheduleEditor::Row() const
{
    return w.MSHFlexGrid1->currentIndex().row();
}

int ScheduleEditor::Col() const
{
    return w.MSHFlexGrid1->currentIndex().column();
}

void ScheduleEditor::setCurrentCell(int row, int col)
{
    w.MSHFlexGrid1->setCurrentIndex(m_model->index(row, col));
}

void ScheduleEditor::setTopRow(int row)
{
    // The row is also kept in the day's grid, because a grid not yet laid out cannot scroll
    // properly; eventFilter repeats the scroll from this value when the grid is shown.
    m_day.MSHFlexGrid1.TopRow = row;
    w.MSHFlexGrid1->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
}

// The view and labels do not follow DaySchedule by themselves. After writing cells or status texts
// there, call this or the screen keeps the old content.
void ScheduleEditor::refresh()
{
    m_model->refresh();
    const ScheduleGrid &g = m_day.MSHFlexGrid1;
    for (int c = 0; c < g.cols(); ++c) {
        const int pixels = platform::twipsToPixels(g.ColWidth[c]);
        // A stored width of 0 means a hidden column. Hiding is decided anew each time, so a column
        // whose width is no longer 0 appears again.
        w.MSHFlexGrid1->setColumnHidden(c, pixels == 0);
        if (pixels > 0)
            w.MSHFlexGrid1->setColumnWidth(c, pixels);
    }
    w.varLblDate->setText(m_day.varLblDate);
    w.lblStatus->setText(m_day.lblStatus);
    w.Label26->setText(m_day.Label26);
    w.MSHFlexGrid1->viewport()->update();
}

// Guards answers that arrive late. If the operator has moved to another date since the question,
// writing to the same row would change the wrong day, so the caller must stop on false.
bool ScheduleEditor::stillShown(const QString &date) const
{
    if (date == m_day.varLblDate)
        return true;
    ShowMsg(QStringLiteral("The schedule of ") + date
        + QStringLiteral(" is no longer shown: nothing was written."));
    return false;
}

bool ScheduleEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w.MSHFlexGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::RightButton) {
            // The cell under the pointer becomes current first, because MSHFlexGrid1_RightClick
            // and the menu's actions work on the current cell. A press outside the cells keeps the
            // former one.
            const QModelIndex at = w.MSHFlexGrid1->indexAt(press->position().toPoint());
            if (at.isValid())
                w.MSHFlexGrid1->setCurrentIndex(at);
            MSHFlexGrid1_RightClick(press->globalPosition().toPoint());
            w.MSHFlexGrid1->viewport()->update();
            // The press ends here, so the view does not handle it a second time.
            return true;
        }
    }
    // A grid laid out only now scrolls to its top row once its size is known.
    if (watched == w.MSHFlexGrid1 && event->type() == QEvent::Show)
        QTimer::singleShot(0, this, [this] { setTopRow(m_day.MSHFlexGrid1.TopRow); });
    // The wheel hook is held only while the grid has the focus; losing the focus must release it
    // again.
    if (watched == w.MSHFlexGrid1 && event->type() == QEvent::FocusIn)
        WheelHook(&w);
    if (watched == w.MSHFlexGrid1 && event->type() == QEvent::FocusOut)
        WheelUnHook();
    return QObject::eventFilter(watched, event);
}

void ScheduleEditor::MonthView1_DateClick(const QDate &date)
{
    // The old date is saved first; a refused save keeps it shown, with nothing lost.
    if (scheduleDate(m_day.varLblDate) && !m_day.SaveDaySchedule()) {
        // The calendar has already moved to the clicked date, so it is set back to match the grid,
        // without signals.
        if (const std::optional<QDate> old = scheduleDate(m_day.varLblDate)) {
            const QSignalBlocker quiet(w.MonthView1);
            w.MonthView1->setSelectedDate(*old);
        }
        refresh();
        return;
    }
    showDate(date);
}

// Replaces the grid's content without saving it, so the caller must have saved the old date first,
// as MonthView1_DateClick does. The grid is cleared before the load so that no cells of the old
// date remain.
void ScheduleEditor::showDate(const QDate &date)
{
    m_day.varLblDate = scheduleDateText(date);
    traceStep("CALCLK-10");
    m_day.ClearScheduleGrid();
    m_day.LoadDaySchedule();
    m_day.MonthView1 = date;
    m_day.SuperImposeAdWizardList();
    m_day.LayOutContinuations();
    // PlaybackControls::Timer2_Timer may have disabled this save button.
    w.Command41->setEnabled(true);
    traceStep("CALCLK-15");
    refresh();
}

void ScheduleEditor::MSHFlexGrid1_Click()
{
    w.WheelOnScheduleGrid = 1;
    const int row = Row();
    const int col = Col();
    const int durCol = col == DaySchedule::MovieTrack ? DaySchedule::MovDur : DaySchedule::AdDurn;
    const double seconds = m_day.MSHFlexGrid1.number(row, durCol);
    // The upper bound keeps the conversion to int32_t defined, since a double beyond that range
    // has no valid result. With no duration the former status text stays.
    if (seconds > 0 && seconds < 2147483647.0) {
        m_day.lblStatus = m_day.MSHFlexGrid1.text(row, col) + QStringLiteral(" - Duration ")
            + SecsToTime(int32_t(platform::roundHalfEven(seconds)));
        w.lblStatus->setText(m_day.lblStatus);
    }
}

void ScheduleEditor::MSHFlexGrid1_DblClick()
{
    const int row = Row();
    const int col = Col();
    // Rows above the first slot hold no programme, and while SlotPickBusy is 1 no further pick is
    // started.
    if (row < FirstSlotRow || SlotPickBusy == 1)
        return;
    // With TessivoEdition 1 only the ad track can be filled by double-click.
    if (store().TessivoEdition == 1
        && (col == DaySchedule::MovieTrack || col == DaySchedule::FillerTrack))
        return;
    if (col == DaySchedule::FillerTrack) {
        if (auto *setter = qobject_cast<frmNSetFillerCat *>(
                platform::windows::load(QStringLiteral("frmNSetFillerCat")))) {
            setter->openFor(*this, m_day.varLblDate, row);
            setter->show();
        }
        return;
    }
    if (col != DaySchedule::MovieTrack && col != DaySchedule::AdTrack)
        return;
    // An occupied slot only brings this notice; the picker still opens and the pick can replace
    // the cell.
    if (col == DaySchedule::MovieTrack
        && m_day.MSHFlexGrid1.cell(row, col).back == DaySchedule::BandBlue)
        ShowMsg(QStringLiteral("Note that this Time slot is already taken by Movie Or Ad Track...."));
    auto *picker
        = qobject_cast<frmTBPLSelect *>(platform::windows::load(QStringLiteral("frmTBPLSelect")));
    if (!picker)
        return;
    if (col == DaySchedule::MovieTrack) {
        picker->File1->Path = dataPath("\\playlists\\movies");
        picker->Label1->setText(QStringLiteral("Movie Lists"));
        // The letter separates the two kinds of list. REFSelected tests its file type for the same
        // "M" to choose the duration column.
        picker->lblFTYPE->setText(QStringLiteral("M"));
    } else {
        picker->Picture1->hide();
        picker->File1->setFixedHeight(platform::twipsToPixels(3690));
        picker->File1->Path = dataPath("\\playlists\\ads");
        picker->Label1->setText(QStringLiteral("Ad Lists"));
        picker->lblFTYPE->setText(QStringLiteral("A"));
    }
    picker->Command5_Click();
    // The picker is shown without waiting for it, so the current cell or the date may change
    // before the pick comes back. The cell clicked now is the one to fill.
    m_picked = CellRef { m_day.varLblDate, row, col };
    picker->show();
}

std::optional<ScheduleEditor::CellRef> ScheduleEditor::pickTarget()
{
    // Taking the remembered cell also empties it, so it serves one pick only. A pick without one
    // goes to the current cell.
    std::optional<CellRef> target = std::exchange(m_picked, std::nullopt);
    if (!target) {
        if (Row() < 0 || Col() < 0)
            return std::nullopt;
        target = CellRef { m_day.varLblDate, Row(), Col() };
    }
    if (!stillShown(target->date))
        return std::nullopt;
    return target;
}

// Writes the picked list and its duration into the target cell, then works out how many slots run
// past the end of the day. An empty fname writes nothing, but the continuations are still laid out
// again.
void ScheduleEditor::REFSelected(
    const QString &fname, const QString &filetitle, const QString &filetype, int32_t tim)
{
    platform::windows::unload(QStringLiteral("frmTBPLSelect"));
    ScheduleGrid &g = m_day.MSHFlexGrid1;
    int carried = 0;
    if (!fname.isEmpty()) {
        const std::optional<CellRef> target = pickTarget();
        if (!target)
            return;
        const int row = target->row;
        g.setText(row, target->col, filetitle);
        // A "LIVE+" item has no list file to measure, so its length is the one passed in tim.
        const double duration = platform::roundHalfEven(
            filetitle == QLatin1String("LIVE+") ? double(tim) : m_day.getDurationOfREF(fname));
        const int durCol
            = filetype == QLatin1String("M") ? DaySchedule::MovDur : DaySchedule::AdDurn;
        // Exactly 30000 is still accepted. On refusal the title written above is taken out again,
        // which leaves the cell empty and not with its earlier text.
        if (duration > kMovDurLimit) {
            ShowMsg(QStringLiteral("Cannot add this playlist ") + trimmed(fname)
                + QStringLiteral(" as its too Long....\rShorten the playlist to 8 Hrs and try again"));
            g.setText(row, target->col, QString());
            refresh();
            return;
        }
        g.setText(row, durCol, QString::number(qint64(duration)));
        // Only whole slots count: a list of two and a half slots gives 2, and one shorter than a
        // slot gives 0 and cannot carry over.
        const int slotCount = int(std::floor(duration / SlotSeconds));
        if (slotCount >= 1) {
            int r = row;
            int overflow = 0;
            // Makes slotCount + 1 steps down the grid and counts those that find r beyond
            // SlotsPerDay. From row SlotsPerDay - 1 with 4 slots there are five steps: two move r
            // to SlotsPerDay + 1 and three overflow, so 2 slots are carried. With 2 slots the
            // overflow is 1 and nothing is carried.
            for (int step = 0; step <= slotCount; ++step) {
                if (r <= SlotsPerDay)
                    ++r;
                else
                    ++overflow;
            }
            // A list that ends at midnight carries nothing into the next date.
            if (overflow >= 1 && overflow - 1 >= 1) {
                carried = overflow - 1;
                g.setText(SpareRow, durCol, QStringLiteral("CONT SLOTS ") + QString::number(carried));
            }
        }
    }
    // The shown day is laid out with the new durations before the rest is handed to the next date.
    // The bound of 32767 keeps the count from wrapping in int16_t.
    m_day.LayOutContinuations();
    if (carried >= 1)
        m_day.CarryOverToNextDay(int16_t(std::min(carried, 32767)));
    refresh();
}

// The menu opens only over a movie or ad cell that holds text, so its actions normally have a list
// name to work on.
void ScheduleEditor::MSHFlexGrid1_RightClick(const QPoint &globalPos)
{
    const int col = Col();
    if (m_day.MSHFlexGrid1.rows() > 1
        && (col == DaySchedule::MovieTrack || col == DaySchedule::AdTrack)
        && !trimmed(m_day.MSHFlexGrid1.text(Row(), col)).isEmpty())
        w.mnuTimeBased->popup(globalPos);
}

void ScheduleEditor::mnuPlayNS()
{
    const QString text = m_day.MSHFlexGrid1.text(Row(), Col());
    // Blank cells have nothing to mark, and slots beginning with WIZ belong to the Ad Wizard and
    // keep their text.
    if (trimmed(text).isEmpty() || text.startsWith(QLatin1String("WIZ")))
        return;
    // The mark becomes part of the cell's text, so code that needs the file name must strip it
    // first, as listName does.
    m_day.MSHFlexGrid1.setText(Row(), Col(), QStringLiteral("NS:") + text);
    refresh();
}

void ScheduleEditor::mnuRemovePlayNS()
{
    QString text = m_day.MSHFlexGrid1.text(Row(), Col());
    if (trimmed(text).isEmpty())
        return;
    text.remove(QLatin1String("NS:"));
    m_day.MSHFlexGrid1.setText(Row(), Col(), text);
    refresh();
}

void ScheduleEditor::Command41_Click()
{
    m_day.SaveDaySchedule();
    refresh();
}

void ScheduleEditor::Command45_Click()
{
    setTopRow(1);
}

void ScheduleEditor::Command18_Click()
{
    setTopRow(rowOfHour(platform::timeOfDay().hour()));
}

void ScheduleEditor::Command47_Click()
{
    ScheduleGrid &g = m_day.MSHFlexGrid1;
    const int row = Row();
    const int col = Col();
    const QString text = g.text(row, col);
    // Such a slot comes from the Ad Wizard's list, which is laid over the day again at each load,
    // so it has to be removed there.
    if (col == DaySchedule::AdTrack && text.startsWith(QLatin1String("WIZ"))) {
        ShowMsg(QStringLiteral("Cannot remove this WIZ Slot...\r\nUse Ad Wizard to remove it"));
        return;
    }
    if (!text.isEmpty()) {
        if (col == DaySchedule::AdTrack) {
            g.setText(row, col, QString());
            g.setText(row, DaySchedule::AdDurn, QStringLiteral("0"));
        } else if (col == DaySchedule::MovieTrack) {
            g.setText(row, col, QString());
            g.setText(row, DaySchedule::MovDur, QStringLiteral("0"));
        } else if (col == DaySchedule::FillerTrack) {
            // A filler fills a run of rows with the same text. The run is cleared from the current
            // row down: with one name in rows 10 to 14 and row 12 current, 12 to 14 are emptied
            // and 10 and 11 stay.
            for (int r = row; r <= SpareRow && g.text(r, col) == text; ++r) {
                g.setText(r, col, QString());
                g.setText(r, DaySchedule::FILNO, QStringLiteral("0"));
            }
        }
    }
    // Continuation cells depend on the list just removed, so they are laid out anew before the
    // grid is redrawn.
    m_day.LayOutContinuations();
    refresh();
}

// Finds the point in the movie list at which the current ad breaks in, then opens that video
// there. It works only from a filled cell of the ad track.
void ScheduleEditor::cmdFineTune_Click()
{
    const ScheduleGrid &g = m_day.MSHFlexGrid1;
    const int a = Row();
    if (Col() != DaySchedule::AdTrack || g.text(a, DaySchedule::AdTrack).isEmpty())
        return;
    int m = a;
    // Goes up from the ad's own row to the nearest row with movie text; the ad and the movie may
    // share a row.
    while (m >= 1 && g.text(m, DaySchedule::MovieTrack).isEmpty())
        --m;
    const QString movies = dataPath("\\playlists\\movies\\");
    if (m < 1) {
        ShowMsg(QStringLiteral("Path Problem with the content of file") + movies);
        return;
    }
    // Ads placed between the movie's row and this one took up air time in which the movie did not
    // advance. With the ad three slots below the movie and 40 seconds of ads between, the point is
    // 3 * SlotSeconds - 40.
    double adSeconds = 0;
    for (int r = a - 1; r >= m; --r)
        if (!g.text(r, DaySchedule::AdTrack).isEmpty())
            adSeconds += g.number(r, DaySchedule::AdDurn);
    const double point = double(SlotSeconds) * (a - m) - adSeconds;
    // The marks are not part of the file name and would make the path fail.
    GotoPointInRef(movies + listName(g.text(m, DaySchedule::MovieTrack)),
        int32_t(platform::roundHalfEven(point)));
}

// Turns a position in a whole list into one video and a position inside it, checks that the video
// exists, and opens the tuning window there.
void ScheduleEditor::GotoPointInRef(const QString &fname, int32_t pointx)
{
    QList<PlaylistRecord> rows;
    int error = 0;
    if (!readRecordList(fname, rows, &error)) {
        ShowMsg(QStringLiteral("Path Problem with the content of file") + fname);
        return;
    }
    if (rows.isEmpty())
        return;
    qint64 point = pointx;
    qsizetype at = 0;
    // Whole videos are taken off the point until one is long enough. With durations 100, 200 and
    // 300 and a point of 250, the first leaves 150 and the second holds it. A point of exactly 100
    // stays at the end of the first.
    for (; at < rows.size(); ++at) {
        if (rows[at].Duration >= point)
            break;
        point -= rows[at].Duration;
    }
    // No video holds the point: the last one, with what is left of it.
    if (at == rows.size())
        at = rows.size() - 1;
    // The tuning window is not opened at 0; a point at the very start becomes 1.
    if (point == 0)
        point = 1;
    const QString file = TrimNulls(rows[at].File);
    const int16_t cat = rows[at].CAT;
    QString folder;
    // Categories from 100 on index the media browser's extra folders, lower ones the stored video
    // paths. CAT 101 takes extra[1], while 100 gives index 0, which is not accepted. A category
    // outside both lists leaves the folder empty and ends in the message below.
    if (cat >= 100) {
        const QStringList extra = w.MediaBrowser1->ExtraCategoryPaths;
        const int k = cat - 100;
        folder = k >= 1 && k < extra.size() ? extra[k] : QString();
    } else if (cat >= 0 && size_t(cat) < store().VideoPath.size()) {
        folder = store().VideoPath[size_t(cat)];
    }
    const QString path = folder + QLatin1Char('\\') + file;
    if (folder.isEmpty() || file.isEmpty() || !platform::paths::isFile(path)) {
        ShowMsg(QStringLiteral("Path Problem with the content of file ") + file
            + QStringLiteral("\rTheres no such file in the folder ") + folder
            + QStringLiteral("\r\rPlease check the videos in the file ") + fname);
        return;
    }
    auto *tuning
        = qobject_cast<frmVideoPoint *>(platform::windows::load(QStringLiteral("frmVideoPoint")));
    if (!tuning)
        return;
    const int row = Row();
    // The date and row go along with the video, so the tuning window knows which slot it was
    // opened for.
    tuning->openFor(*this, m_day.varLblDate, row, path, int32_t(point),
        m_day.MSHFlexGrid1.text(row, DaySchedule::SlotTime));
    tuning->show();
}

void ScheduleEditor::Command11_Click()
{
    openFolder(dataPath("\\PlayLists"));
}

void ScheduleEditor::Command20_Click()
{
    if (QWidget *wizard = platform::windows::load(QStringLiteral("frmAdWizard")))
        wizard->show();
}

// Copies one track of the day from its saved file into CopiedNames and CopiedValues. Grid edits
// that have not been saved are therefore not in the copy.
void ScheduleEditor::Command49_Click()
{
    const int col = Col();
    if (col == DaySchedule::MovieTrack)
        CopiedTrack = QStringLiteral("MOV");
    else if (col == DaySchedule::AdTrack)
        CopiedTrack = QStringLiteral("AD");
    else if (col == DaySchedule::FillerTrack)
        CopiedTrack = QStringLiteral("FILR");
    QList<DayScheduleRecord> records;
    int error = 0;
    const QString path = dayFilePath(m_day.varLblDate);
    if (!scheduleDate(m_day.varLblDate) || !readRecordList(path, records, &error)) {
        schedule_files::reportReadFailure(path, error);
        return;
    }
    if (records.isEmpty()) {
        ShowMsg(QStringLiteral("Nothing to copy.... Time List Not Saved...."));
        return;
    }
    // Entries are numbered from 1, so record 0 goes to entry 1 and entry 0 stays unused. The
    // second test keeps i + 1 inside the array when the file has more records.
    for (qsizetype i = 0; i < records.size() && i + 1 < qsizetype(CopiedNames.size()); ++i) {
        DayScheduleRecord &r = records[i];
        QString name;
        int16_t value = 0;
        if (col == DaySchedule::MovieTrack) {
            name = r.MovieTrack;
            value = r.MovDur;
        } else if (col == DaySchedule::AdTrack) {
            name = r.AdTrack;
            value = r.AdDurn;
        } else if (col == DaySchedule::FillerTrack) {
            name = r.FillerTrack;
            value = r.FILNO;
        } else {
            continue;
        }
        CopiedNames[size_t(i + 1)] = TrimNulls(name);
        CopiedValues[size_t(i + 1)] = QString::number(value);
    }
    refresh();
}

void ScheduleEditor::Command50_Click()
{
    const int col = Col();
    // A paste is refused only when the current column is a different track. From a column that is
    // no track it goes ahead, into the track that was copied.
    if ((col == DaySchedule::MovieTrack && CopiedTrack != QLatin1String("MOV"))
        || (col == DaySchedule::AdTrack && CopiedTrack != QLatin1String("AD"))
        || (col == DaySchedule::FillerTrack && CopiedTrack != QLatin1String("FILR"))) {
        ShowMsg(QStringLiteral("Cannot Paste on different track"));
        return;
    }
    int textCol = -1;
    int numberCol = -1;
    if (CopiedTrack == QLatin1String("MOV")) {
        textCol = DaySchedule::MovieTrack;
        numberCol = DaySchedule::MovDur;
    } else if (CopiedTrack == QLatin1String("AD")) {
        textCol = DaySchedule::AdTrack;
        numberCol = DaySchedule::AdDurn;
    } else if (CopiedTrack == QLatin1String("FILR")) {
        textCol = DaySchedule::FillerTrack;
        numberCol = DaySchedule::FILNO;
    } else {
        return; // nothing copied yet
    }
    for (int i = 1; i <= SlotsPerDay; ++i) {
        // Empty slots of the copy are passed over, so the paste merges: programmes already
        // standing in those rows remain.
        if (CopiedNames[size_t(i)].isEmpty())
            continue;
        m_day.MSHFlexGrid1.setText(rowOfRecord(i), textCol, CopiedNames[size_t(i)]);
        m_day.MSHFlexGrid1.setText(rowOfRecord(i), numberCol, CopiedValues[size_t(i)]);
    }
    // The paste changes the grid only; it reaches the day file with the next save.
    refresh();
}

void ScheduleEditor::Command31_Click()
{
    AskInput(QStringLiteral("Copy Schedule"), QStringLiteral("Copy Day Schedule for how many days?"),
        QStringLiteral("CD"));
}

void ScheduleEditor::GoaheadCD(const QString &text)
{
    // Halves round to the even number, so "2.5" asks for 2 days and "0.5" becomes 0 and is
    // dropped.
    const double n = platform::roundHalfEven(platform::leadingNumberOrInfinity(text));
    // A count below 1 copies nothing, so it asks nothing; nor does one past 100.
    if (!(n >= 1 && n <= 100))
        return;
    // Kept until the question is answered; GA7 reads the count from here.
    CopyDayCount = int16_t(n);
    AskYesNo(QStringLiteral("Copy Schedule!"),
        QStringLiteral("Are you sure to copy schedule\r\n for next ") + QString::number(CopyDayCount)
            + QStringLiteral(" days?\r\nThis will overwrite any programming made earlier for "
                             "these days"),
        QStringLiteral("7"));
}

// Copies the saved file of the shown date byte for byte over the following days. Changes not yet
// saved are not included, and a date without a file gives nothing to copy.
void ScheduleEditor::GA7()
{
    const std::optional<QDate> shown = scheduleDate(m_day.varLblDate);
    if (!shown || CopyDayCount < 1)
        return;
    const QString source = dayFilePath(m_day.varLblDate);
    QFile in(platform::paths::toNative(source));
    if (!in.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("Nothing to copy.... Time List Not Saved...."));
        return;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    // Starts with the day after the shown one: from 30 April with a count of 3, the files of 1, 2
    // and 3 May are written.
    for (int i = 1; i <= CopyDayCount; ++i) {
        const QString date = scheduleDateText(shown->addDays(i));
        QString error;
        if (!platform::writeFileAtomically(
                platform::paths::toNative(dayFilePath(date)), bytes, &error)) {
            ShowMsg(QStringLiteral("Could not copy the schedule to ") + date + QStringLiteral(": ")
                + error);
            // The first failure ends the copying. Days written before it keep the new schedule,
            // and later ones stay as they were.
            return;
        }
    }
    ShowMsg(QStringLiteral("Copied Schedule for ") + QString::number(CopyDayCount)
        + QStringLiteral(" days..."));
}

void ScheduleEditor::cmdExportSchedule_Click()
{
    AskInput(QStringLiteral("Export Schedule"), QStringLiteral("Enter file name"),
        QStringLiteral("ES"));
}

void ScheduleEditor::GoaheadES(const QString &name)
{
    // The name has to outlast the next question, since GA6 receives only the chosen format.
    ExportFileName = name;
    AskYesNo(QStringLiteral("Save!"),
        QStringLiteral("Save as MS Excel Format?\r\n'No' will save as text file"),
        QStringLiteral("6"));
}

void ScheduleEditor::GA6(int32_t fmt)
{
    // An answer of 6 means yes and gives the xls extension, anything else txt. The content is the
    // same tab-separated text in both cases.
    const QString extension = fmt == 6 ? QStringLiteral("xls") : QStringLiteral("txt");
    if (trimmed(ExportFileName).isEmpty())
        return;
    const QString fileName = ExportFileName + QLatin1Char('.') + extension;
    // The name is put straight behind the data folder, so it is tested together with its extension
    // before any path is built.
    if (!platform::isSafeFileName(fileName)) {
        ShowMsg(QStringLiteral("Cannot export to the file name ") + fileName);
        return;
    }
    const ScheduleGrid &g = m_day.MSHFlexGrid1;
    QString text = QStringLiteral("Program Date : \t") + m_day.varLblDate + QStringLiteral("\r\n");
    // Starts at row 0, so heading texts are exported as well. Rows with neither a movie nor an ad
    // are left out, even if they have a filler.
    for (int r = 0; r < g.rows() && r <= SpareRow; ++r) {
        if (g.text(r, DaySchedule::MovieTrack).isEmpty() && g.text(r, DaySchedule::AdTrack).isEmpty())
            continue;
        text += g.text(r, DaySchedule::SlotTime) + QLatin1Char('\t')
            + g.text(r, DaySchedule::MovieTrack) + QLatin1Char('\t')
            + g.text(r, DaySchedule::AdTrack) + QStringLiteral("\t\t\t\t\t\r\n");
    }
    const QString folder = dataPath("\\data\\");
    const QString path = folder + fileName;
    QString error;
    // The text is converted to the code page before it is written. The folder is opened only after
    // the write succeeded.
    if (!platform::writeFileAtomically(
            platform::paths::toNative(path), platform::toCodePage(text), &error)) {
        schedule_files::reportWriteFailure(path, error);
        return;
    }
    openFolder(folder);
}

void ScheduleEditor::Command46_Click()
{
    // Asks only; GA10 does the clearing on the matching answer.
    AskYesNo(QStringLiteral("Clear!"), QStringLiteral("Clear Full List?"), QStringLiteral("10"));
}

// Empties the grid in memory and does not save. The day file changes once Command41_Click or a
// click on another date calls SaveDaySchedule.
void ScheduleEditor::GA10()
{
    m_day.ClearScheduleGrid();
    m_day.LayOutContinuations();
    refresh();
}
