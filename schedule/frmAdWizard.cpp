/*
 * Edits the lists of ads tied to five-minute slots, kept in one file per day code and slot. Label5
 * (day code) and Label3 (HHMM) together form the key under which OpenREF reads a list and
 * SaveSlotFile writes it. Edits change FlexSel and set WizardSaved to 0; saveShownSlot must run
 * before either label changes, or the edits would go to another slot's file. Form_Load fills the
 * widgets the constructor created, and cmdExit_Click calls on the working window to take up the
 * ads.
 */
#include "schedule/frmAdWizard.h"

#include "core/dialogs.h"
#include "core/edition.h"
#include "core/helpers.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "playlist/small_window.h"
#include "playlist/up_down.h"
#include "schedule/ad_slot_record.h"
#include "schedule/day_slot.h"
#include "schedule/schedule_files.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

KELVANE_REGISTER_WINDOW(frmAdWizard);

namespace {

// Row r stands for the slot starting at (r + 1) * 300 seconds, so row 0 is 00:05:00 and row 286 is
// 23:55:00. Midnight has no row, and this grid has no heading row. The rows given to
// setFirstVisibleRow rely on this offset.
constexpr int kSlotRows = 287;
enum SelColumn { Sno = 0, AdFile = 1, FromDate = 2, ToDate = 3, Dur = 4 };

const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

QPushButton *button(QWidget *parent, const char *name, const char *caption, const char *tip = nullptr)
{
    auto *b = named(new QPushButton(QString::fromLatin1(caption), parent), name);
    if (tip)
        b->setToolTip(QString::fromLatin1(tip));
    return b;
}

// A QTableWidget cell has no item until one is set, so a missing one is created here and handed to
// the grid, which then owns it.
QTableWidgetItem *item(QTableWidget *grid, int row, int col)
{
    QTableWidgetItem *it = grid->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        grid->setItem(row, col, it);
    }
    return it;
}

QString text(const QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *it = grid->item(row, col);
    return it ? it->text() : QString();
}

void setText(QTableWidget *grid, int row, int col, const QString &value)
{
    item(grid, row, col)->setText(value);
}

} // namespace

frmAdWizard::frmAdWizard()
{
    setWindowTitle(QStringLiteral("Ad Playout Wizard"));
    Label5 = named(new QLabel(QStringLiteral("00"), this), "Label5");
    Label3 = named(new QLabel(this), "Label3");
    Label2 = named(new QLabel(this), "Label2");
    Label7 = named(new QLabel(this), "Label7");
    Label8 = named(new QLabel(QStringLiteral("Select From-To Ad  dates"), this), "Label8");
    Label10 = named(new QLabel(QStringLiteral("Ad Preview"), this), "Label10");
    MSHFlexGrid1 = named(new QTableWidget(kSlotRows, 2, this), "MSHFlexGrid1");
    MSHFlexGrid1->setToolTip(
        QStringLiteral("These are various slotColumn for which you can set the Fixed Time Ads"));
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo1->setToolTip(QStringLiteral("Various options - Weekdays and Daily"));
    File1 = named(new FileListBox(this), "File1");
    File1->setToolTip(QStringLiteral("These are the ads available in your spot ads folder. Set "
                                     "the folder in Main Menu - Folder option for Spot Ads"));
    File1->setEnabled(false);
    Pexor1 = named(new Pexor(this), "Pexor1");
    Pexor1->setMinimumSize(160, 120);
    FlexSel = named(new QTableWidget(1, 5, this), "FlexSel");
    FlexSel->setToolTip(QStringLiteral("These are the ads you have for the current slot"));
    MonthView1 = named(new QCalendarWidget(this), "MonthView1");
    UpDown4 = named(new UpDownControl(this), "UpDown4");
    cmdAdd = button(this, "cmdAdd", "&Add", "Add the Spot ad to the slot");
    cmdRemove = button(this, "cmdRemove", "&Remove", "Remove the Spot Ad");
    cmdSave = button(this, "cmdSave", "&Save");
    cmdExit = button(this, "cmdExit", "E&xit");
    Command6 = button(this, "Command6", "Check", "Check if the Files are present");
    cmdNow = button(this, "cmdNow", "&Now", "Show the current slot in the slot list");
    Command1 = button(this, "Command1", "9 AM", "Show the 9 AM slot in the slot list");
    Command2 = button(this, "Command2", "12 Noon", "Show the 12 Noon slot in the slot list");
    Command3 = button(this, "Command3", "3 PM", "Show the 3 PM slot in the slot list");
    Command4 = button(this, "Command4", "6 PM", "Show the 6 PM slot in the slot list");
    Command5 = button(this, "Command5", "9 PM", "Show the 9 PM slot in the slot list");
    for (QPushButton *b : { cmdAdd, cmdRemove, cmdSave, Command6 })
        b->setEnabled(false);
    for (QTableWidget *grid : { MSHFlexGrid1, FlexSel }) {
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
    }

    auto *slotColumn = new QVBoxLayout;
    slotColumn->addWidget(Combo1);
    slotColumn->addWidget(MSHFlexGrid1, 1);
    auto *quick = new QHBoxLayout;
    for (QPushButton *b : { cmdNow, Command1, Command2, Command3, Command4, Command5 })
        quick->addWidget(b);
    slotColumn->addLayout(quick);
    auto *preview = new QVBoxLayout;
    preview->addWidget(File1, 1);
    preview->addWidget(Label10);
    preview->addWidget(Pexor1);
    auto *slotLabels = new QHBoxLayout;
    for (QLabel *l : { Label5, Label2, Label3, Label7 })
        slotLabels->addWidget(l);
    auto *list = new QVBoxLayout;
    list->addLayout(slotLabels);
    auto *rows = new QHBoxLayout;
    rows->addWidget(FlexSel, 1);
    rows->addWidget(UpDown4);
    list->addLayout(rows, 1);
    list->addWidget(Label8);
    list->addWidget(MonthView1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { cmdAdd, cmdRemove, Command6, cmdSave, cmdExit })
        buttons->addWidget(b);
    list->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(slotColumn, 1);
    layout->addLayout(preview, 1);
    layout->addLayout(list, 2);

    connect(Combo1, &QComboBox::activated, this, &frmAdWizard::Combo1_Click);
    connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, &frmAdWizard::MSHFlexGrid1_Click);
    connect(File1, &FileListBox::Click, this, &frmAdWizard::File1_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAdWizard::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAdWizard::cmdRemove_Click);
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmAdWizard::MonthView1_DateClick);
    connect(UpDown4, &UpDownControl::UpClick, this, &frmAdWizard::UpDown4_UpClick);
    connect(UpDown4, &UpDownControl::DownClick, this, &frmAdWizard::UpDown4_DownClick);
    connect(Command6, &QPushButton::clicked, this, &frmAdWizard::Command6_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmAdWizard::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAdWizard::cmdExit_Click);
    connect(cmdNow, &QPushButton::clicked, this, &frmAdWizard::cmdNow_Click);
    // A full hour sits in row hour * 12 - 1, because row 0 is 00:05: 9 AM is 9 * 12 - 1 = 107 and
    // 9 PM is 21 * 12 - 1 = 251.
    const std::pair<QPushButton *, int> hours[] = { { Command1, 107 }, { Command2, 143 },
        { Command3, 179 }, { Command4, 215 }, { Command5, 251 } };
    // The lambda copies row through an initializer, since a structured binding cannot be captured
    // plainly before C++20.
    for (const auto &[b, row] : hours)
        connect(b, &QPushButton::clicked, this, [this, row = row] { setFirstVisibleRow(row); });
    // Leaving a cell clears the yellow that MonthView1_DateClick gave it. The previous indexes are
    // -1 when no cell was current. Row 0 holds the headings, so Remove needs row 1 or beyond.
    connect(FlexSel, &QTableWidget::currentCellChanged, this,
        [this](int row, int, int previousRow, int previousColumn) {
            if (previousRow >= 0 && previousColumn >= 0)
                item(FlexSel, previousRow, previousColumn)->setBackground(kWhite);
            cmdRemove->setEnabled(row >= 1);
        });
}

void frmAdWizard::Form_Load()
{
    setUpSmallWindow(this);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    const SettingsStore &s = store();
    File1->Path = s.AdPath;
    File1->Pattern = s.MediaFilter;
    switch (File1->Refresh()) {
    case FileListBox::ReadResult::PathNotFound:
        File1->setEnabled(false);
        MSHFlexGrid1->setEnabled(false);
        FlexSel->setEnabled(false);
        ShowMsg(QStringLiteral("Spot Ad Path has changed...  Path : ") + s.AdPath
            + QStringLiteral(" as set by you is invalid"));
        return;
    case FileListBox::ReadResult::DeviceUnavailable:
        ShowMsg(QStringLiteral("Invalid Ad Path..."));
        return;
    case FileListBox::ReadResult::Ok:
        break;
    }
    // WizardSaved is 1 while FlexSel holds no pending edits and 0 once one is made; saveShownSlot
    // writes only at 0.
    WizardSaved = 1;
    setWindowTitle(QStringLiteral("Ad Wizard - Set Fixed Time Ads to play on All Days"));
    // The index of an entry is its day code: 0 for Daily, 1 for Sunday up to 7 for Saturday, the
    // numbering of WeekdayCode. Reordering the entries would point the lists at other days' files.
    Combo1->addItems({ QStringLiteral("Daily"), QStringLiteral("Sunday"), QStringLiteral("Monday"),
        QStringLiteral("Tuesday"), QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
        QStringLiteral("Friday"), QStringLiteral("Saturday") });
    Combo1->setCurrentIndex(0);
    MonthView1->setSelectedDate(platform::today());

    const char *headings[] = { "Sno", "Ad file", "From Date", "To Date", "Dur" };
    const int widths[] = { 700, 1500, 1500, 1500, 600 };
    QFont bold = FlexSel->font();
    bold.setBold(true);
    for (int c = 0; c < 5; ++c) {
        QTableWidgetItem *h = item(FlexSel, 0, c);
        h->setText(QString::fromLatin1(headings[c]));
        h->setFont(bold);
        h->setBackground(QColor(235, 113, 184));
        FlexSel->setColumnWidth(c, widths[c] / 15);
    }

    for (int r = 0; r < kSlotRows; ++r) {
        // Row 107 gives 108 * 300 = 32400 seconds, 09:00:00. The slot keys are cut from this text,
        // so MarkSlotsWithAds can run only after this loop.
        const QString time = SecsToTime((r + 1) * DaySlot::SlotSeconds);
        QTableWidgetItem *cell = item(MSHFlexGrid1, r, 0);
        cell->setText(time);
        if (time.endsWith(QLatin1String("00:00")) || time.endsWith(QLatin1String("30:00"))) {
            QFont f = cell->font();
            f.setBold(true);
            cell->setFont(f);
        }
        if (time.endsWith(QLatin1String("30:00")))
            cell->setForeground(kRed);
    }
    MarkSlotsWithAds();
    cmdNow_Click();
}

// Answers 1 when the slot has ads, and 0 for a malformed key, a missing file or a file without
// records. It is more than a query: an empty file is removed on the way, so merely marking the
// grid can delete files.
int16_t frmAdWizard::CheckIfWIZAdsAreThereForThisSlot(const QString &ftime)
{
    if (!isSlotKey(ftime))
        return 0;
    const QString path = slotFilePath(ftime);
    const QFileInfo info(platform::paths::toNative(path));
    if (!info.isFile())
        return 0;
    // If countFor throws, count stays 1, so a file whose size cannot be counted in records is
    // reported as having ads and is not removed below.
    int64_t count = 1;
    try {
        count = platform::RecordFile::countFor(info.size(), AdSlotRecord::SlotLength);
    } catch (const platform::RuntimeError &) {
    }
    if (count != 0)
        return 1;
    // A slot without ads keeps no file.
    schedule_files::remove(path);
    return 0;
}

void frmAdWizard::OpenREF(const QString &ftime)
{
    // Only the heading row stays, so a malformed key or a failed read does not leave the previous
    // slot's ads on show.
    FlexSel->setRowCount(1);
    QList<AdSlotRecord> ads;
    int error = 0;
    if (!isSlotKey(ftime))
        return;
    if (!readAdSlotFile(slotFilePath(ftime), ads, &error)) {
        schedule_files::reportReadFailure(slotFilePath(ftime), error);
        return;
    }
    FlexSel->setRowCount(int(ads.size()) + 1);
    for (int i = 0; i < ads.size(); ++i) {
        AdSlotRecord &ad = ads[i];
        const int row = i + 1;
        setText(FlexSel, row, Sno, QString::number(ad.Sno));
        setText(FlexSel, row, AdFile, TrimNulls(ad.AdFile));
        setText(FlexSel, row, FromDate, TrimNulls(ad.FromDate));
        setText(FlexSel, row, ToDate, TrimNulls(ad.ToDate));
        setText(FlexSel, row, Dur, QString::number(ad.Dur));
    }
}

// Rebuilds the PLAY marks from the files on disk, not from FlexSel, so pending edits do not show.
// For day code "00" and 09:00:00 the key is "000900".
void frmAdWizard::MarkSlotsWithAds()
{
    for (int r = 0; r < kSlotRows; ++r) {
        const QString key = SlotKey(Label5->text(), text(MSHFlexGrid1, r, 0));
        const bool play = CheckIfWIZAdsAreThereForThisSlot(key) == 1;
        QTableWidgetItem *cell = item(MSHFlexGrid1, r, 1);
        cell->setText(play ? QStringLiteral("PLAY") : QString());
        cell->setBackground(play ? kGreen : kWhite);
    }
}

// Writes pending edits under the key of the shown slot. False means the write failed and the
// caller must leave that slot shown. With no slot chosen Label3 is empty, so there is no key and
// the pending flag is simply cleared.
bool frmAdWizard::saveShownSlot()
{
    if (WizardSaved == 0 && !Label3->text().isEmpty()
        && !SaveSlotFile(Label5->text() + Label3->text()))
        return false;
    WizardSaved = 1;
    return true;
}

void frmAdWizard::Combo1_Click()
{
    // A list that could not be saved stays shown, under its day code.
    if (!saveShownSlot()) {
        const QSignalBlocker quiet(Combo1);
        Combo1->setCurrentIndex(int(platform::leadingNumber(Label5->text())));
        return;
    }
    // Index 3, Tuesday, becomes "03"; an index of -1 counts as Daily. Label5 must be set before
    // MarkSlotsWithAds, which builds its keys from it.
    Label5->setText(QStringLiteral("%1").arg(std::max(0, Combo1->currentIndex()), 2, 10, QLatin1Char('0')));
    MarkSlotsWithAds();
    for (QWidget *c : std::initializer_list<QWidget *> { cmdAdd, cmdRemove, cmdSave, File1 })
        c->setEnabled(false);
    FlexSel->setRowCount(1);
    // The shown slot goes with the day code.
    Label2->clear();
    // An empty Label3 also keeps saveShownSlot and cmdSave_Click from writing the emptied list to
    // a file of the new day.
    Label3->clear();
}

// Switches the editor to the clicked slot. Pending edits are saved first, while Label3 still names
// the old slot; if that fails, the old list stays shown. For 09:05:00 Label3 becomes "0905", the
// second part of the key.
void frmAdWizard::MSHFlexGrid1_Click()
{
    const int row = MSHFlexGrid1->currentRow();
    if (row < 0 || !saveShownSlot())
        return;
    for (int r = 0; r < kSlotRows; ++r)
        item(MSHFlexGrid1, r, 0)->setBackground(r == row ? kYellow : kWhite);
    File1->setEnabled(true);
    const QString time = text(MSHFlexGrid1, row, 0);
    Label2->setText(time);
    Label3->setText(QString(time).remove(QLatin1Char(':')).left(4));
    OpenREF(Label5->text() + Label3->text());
    cmdSave->setEnabled(true);
    Command6->setEnabled(true);
}

void frmAdWizard::setFirstVisibleRow(int row)
{
    MSHFlexGrid1->scrollTo(MSHFlexGrid1->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void frmAdWizard::cmdNow_Click()
{
    const int h = platform::timeOfDay().hour();
    // At 14:20 row 12 * 14 - 1 = 167, the 14:00 slot, comes to the top. Hour 0 would give -1, so
    // it takes row 0.
    setFirstVisibleRow(h == 0 ? 0 : 12 * h - 1);
}

void frmAdWizard::File1_Click()
{
    // Add stays off unless the preview starts, because cmdAdd_Click takes the duration from
    // Label7, which ShowPreviewLength fills.
    cmdAdd->setEnabled(false);
    const QString name = File1->selectedFileName();
    if (name.isEmpty())
        return;
    const QString path = File1->Path + QLatin1Char('\\') + name;
    try {
        Pexor1->OpenFile(path, 0, 0.5, 0);
        Pexor1->setVolume(0);
        // A negative result becomes an exception, so a failed start ends in the same message as a
        // throwing OpenFile and leaves Add disabled.
        if (Pexor1->Start() < 0)
            throw std::runtime_error("the player could not start the file");
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Cannot preview the ad ") + path + QStringLiteral(": ")
            + QString::fromUtf8(e.what()));
        return;
    }
    ShowPreviewLength();
}

void frmAdWizard::ShowPreviewLength()
{
    cmdAdd->setEnabled(true);
    // The length is in whole numbers, one above the floor: 29.4 gives 30 and exactly 30 gives 31,
    // so it always exceeds what the player reports.
    Label7->setText(QString::number(qint64(std::floor(Pexor1->Duration())) + 1));
}

void frmAdWizard::cmdAdd_Click()
{
    const QString name = File1->selectedFileName();
    if (name.isEmpty())
        return;
    WizardSaved = 0;
    // Row 0 is the heading, so the row count is both the next free row and the next number: with
    // two ads it is 3, and the new ad gets row 3 and Sno 3.
    const int row = FlexSel->rowCount();
    FlexSel->setRowCount(row + 1);
    setText(FlexSel, row, Sno, QString::number(row));
    setText(FlexSel, row, AdFile, name);
    setText(FlexSel, row, FromDate, QStringLiteral("01-01-2018"));
    setText(FlexSel, row, ToDate, QStringLiteral("31-12-") + QString::number(dateRuleYear(store())));
    setText(FlexSel, row, Dur, Label7->text());
}

void frmAdWizard::cmdRemove_Click()
{
    WizardSaved = 0;
    const int row = FlexSel->currentRow();
    if (FlexSel->rowCount() < 2 || row < 1)
        return;
    FlexSel->removeRow(row);
    for (int r = 1; r < FlexSel->rowCount(); ++r)
        setText(FlexSel, r, Sno, QString::number(r));
}

void frmAdWizard::MonthView1_DateClick(const QDate &date)
{
    const int row = FlexSel->currentRow();
    const int col = FlexSel->currentColumn();
    // Only the two date columns take a date.
    if (row < 1 || (col != FromDate && col != ToDate))
        return;
    QTableWidgetItem *cell = item(FlexSel, row, col);
    cell->setText(scheduleDateText(date));
    cell->setBackground(kYellow);
    WizardSaved = 0;
}

// Exchanges two ads but leaves Sno in place, so the numbers do not move with the ads. The
// selection goes to row b, which lets repeated clicks on UpDown4 carry the same ad further.
void frmAdWizard::swapRows(int a, int b)
{
    for (int c = AdFile; c <= Dur; ++c) {
        const QString t = text(FlexSel, a, c);
        setText(FlexSel, a, c, text(FlexSel, b, c));
        setText(FlexSel, b, c, t);
    }
    QTableWidgetItem *fa = item(FlexSel, a, AdFile);
    QTableWidgetItem *fb = item(FlexSel, b, AdFile);
    const QBrush back = fa->background();
    fa->setBackground(fb->background());
    fb->setBackground(back);
    FlexSel->setCurrentCell(b, std::max(0, FlexSel->currentColumn()));
    WizardSaved = 0;
}

void frmAdWizard::UpDown4_DownClick()
{
    const int row = FlexSel->currentRow();
    if (row < 1 || row >= FlexSel->rowCount() - 1)
        return;
    swapRows(row, row + 1);
}

void frmAdWizard::UpDown4_UpClick()
{
    const int row = FlexSel->currentRow();
    // Row 1 would trade places with the headings. With OutputOnSecondScreen at -1, the ad in row 2
    // cannot move up either.
    if (row <= 1 || (row == 2 && store().OutputOnSecondScreen == -1))
        return;
    swapRows(row, row - 1);
}

// Looks for each listed name in the ad folder of the current settings and turns a missing one red.
// The list itself is unchanged, so WizardSaved stays as it is.
void frmAdWizard::Command6_Click()
{
    const QString adFolder = store().AdPath;
    for (int r = 1; r < FlexSel->rowCount(); ++r) {
        const QString file = text(FlexSel, r, AdFile);
        if (!platform::paths::isFile(adFolder + QLatin1Char('\\') + file))
            item(FlexSel, r, AdFile)->setForeground(kRed);
    }
}

// Converts all the rows before touching the file: one refused row ends the save with false and
// leaves the old file as it was.
bool frmAdWizard::SaveSlotFile(const QString &key)
{
    if (!isSlotKey(key))
        return false;
    const QString path = slotFilePath(key);
    QList<AdSlotRecord> ads;
    for (int r = 1; r < FlexSel->rowCount(); ++r) {
        AdSlotRecord ad;
        try {
            // The numbers come back from cell text, so they are rounded half to even (2.5 gives 2)
            // before they are narrowed to 16 bits.
            ad.Sno = platform::toI16(platform::roundHalfEven(platform::leadingNumber(text(FlexSel, r, Sno))));
            ad.Dur = platform::toI16(platform::roundHalfEven(platform::leadingNumber(text(FlexSel, r, Dur))));
        } catch (const platform::RuntimeError &) {
            schedule_files::reportRefusedRow(path, r, text(FlexSel, r, Dur));
            return false;
        }
        ad.AdFile = text(FlexSel, r, AdFile).left(AdSlotRecord::AdFileLength);
        ad.FromDate = platform::trimBlanks(text(FlexSel, r, FromDate)).toString();
        ad.ToDate = platform::trimBlanks(text(FlexSel, r, ToDate)).toString();
        ads.append(ad);
    }
    // An emptied slot keeps no file.
    return schedule_files::replaceOrRemove(path, ads);
}

void frmAdWizard::cmdSave_Click()
{
    if (Label3->text().isEmpty())
        return;
    const bool saved = SaveSlotFile(Label5->text() + Label3->text());
    MarkSlotsWithAds();
    // A failed save leaves WizardSaved alone, so pending edits are tried again at the next change
    // of slot or day.
    if (saved)
        WizardSaved = 1;
}

// Closes only once pending edits are written. The save comes before the call to frmMovieData, so
// the files are up to date when its procedure runs. If that window is not open, this is only
// logged and closing goes on.
void frmAdWizard::cmdExit_Click()
{
    if (!saveShownSlot())
        return;
    if (!platform::windows::call(QStringLiteral("frmMovieData"),
            QStringLiteral("SuperImposeAdWizardList"))
             .delivered())
        qInfo().noquote() << "frmAdWizard: the working window is not open; its schedule shows the "
                             "ads when next loaded";
    close();
}

void frmAdWizard::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("TBAdWizard"));
    QWidget::mouseDoubleClickEvent(event);
}
