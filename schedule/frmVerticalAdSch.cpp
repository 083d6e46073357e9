/*
 * Edits a list of timed banner files and the switch that turns them on. Loading fills the file box
 * from the verticalads folder and the grid from the stored schedule; choosing a file previews it,
 * Add checks the boxes and appends a row, Remove drops the current one. These edits live in the
 * grid alone until Save, which puts the switch in the profile and the shared settings store and
 * then hands the grid's rows to the schedule writer. Grid row 0 is a heading, so reading back and
 * removing begin at row 1.
 */
#include "schedule/frmVerticalAdSch.h"

#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "schedule/vertical_schedule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

KELVANE_REGISTER_WINDOW(frmVerticalAdSch);

namespace {

// The fourth column is hidden and stays empty in added rows, but it is loaded and saved with the
// others, so a value stored there survives an edit.
constexpr int kColumns = 4;
// Used by the range on the duration box and by the check in Command1_Click. The message there
// spells out 600, so it has to change along with this.
constexpr int kLongestSeconds = 600;

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    return named(new QLineEdit(parent), QString::fromLatin1(name));
}

} // namespace

frmVerticalAdSch::frmVerticalAdSch()
{
    setObjectName(QStringLiteral("frmVerticalAdSch"));
    setWindowTitle(QStringLiteral("Time Based Vertical Ads"));
    Check1 = named(new QCheckBox(QStringLiteral("Run Time Based Vertical Ads"), this),
        QStringLiteral("Check1"));
    txtTime1 = lineEdit(this, "txtTime1");
    txtTime2 = lineEdit(this, "txtTime2");
    txtDuration = lineEdit(this, "txtDuration");
    File1 = named(new FileListBox(this), QStringLiteral("File1"));
    Image1 = named(new QLabel(this), QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFixedSize(160, 120);
    ShockwaveFlash1 = named(new platform::ShockwaveFlash(this), QStringLiteral("ShockwaveFlash1"));
    ShockwaveFlash1->setFixedSize(160, 120);
    ShockwaveFlash1->hide();
    MSHFlexGrid1 = named(new QTableWidget(1, kColumns, this), QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->horizontalHeader()->hide();
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("Add"));
    Command2 = namedButton(this, QStringLiteral("Command2"), QStringLiteral("Remove"));
    Command3 = namedButton(this, QStringLiteral("Command3"), QStringLiteral("&Save"));
    Command4 = namedButton(this, QStringLiteral("Command4"), QStringLiteral("E&xit"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(Check1, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Time : HH:MM"), this), 1, 0);
    layout->addWidget(txtTime1, 1, 1);
    layout->addWidget(txtTime2, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Duration (Secs) :"), this), 2, 0);
    layout->addWidget(txtDuration, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Flash File :"), this), 3, 0);
    layout->addWidget(File1, 3, 1, 1, 2);
    // Both previews sit in the same grid cell; File1_Click shows one and hides the other.
    layout->addWidget(Image1, 3, 3);
    layout->addWidget(ShockwaveFlash1, 3, 3);
    layout->addWidget(new QLabel(QStringLiteral("Play List :"), this), 4, 0);
    layout->addWidget(MSHFlexGrid1, 5, 0, 1, 4);
    int column = 0;
    for (QPushButton *b : { Command1, Command2, Command3, Command4 })
        layout->addWidget(b, 6, column++);

    // Two signals lead to one slot, so moving through the list with the keyboard previews a file
    // just as a click does. Running twice for one choice merely opens the same file again.
    connect(File1, &FileListBox::Click, this, &frmVerticalAdSch::File1_Click);
    connect(File1, &QListWidget::currentRowChanged, this, &frmVerticalAdSch::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmVerticalAdSch::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmVerticalAdSch::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmVerticalAdSch::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmVerticalAdSch::Command4_Click);
    // Command1_Click tests the same bounds again on the parsed numbers, so a changed range has to
    // be changed in both places.
    number_boxes::mark(txtTime1, QStringLiteral("Hours"),
        [] { return number_boxes::Range { 0, 23, true, true }; }, Command1);
    number_boxes::mark(txtTime2, QStringLiteral("Minutes"),
        [] { return number_boxes::Range { 0, 59, true, true }; }, Command1);
    number_boxes::mark(txtDuration, QStringLiteral("Duration"),
        [] { return number_boxes::Range { 1, kLongestSeconds, false, true }; }, Command1);
}

void frmVerticalAdSch::Form_Load()
{
    const SettingsStore &s = store();
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    Check1->setChecked(s.TBVerticalAds == 1);
    // Cuts the grid back to the heading row, since LoadVerticalSchedule appends; without this a
    // second load would list the schedule twice.
    MSHFlexGrid1->setRowCount(1);
    const char *const headings[kColumns] = { "Time", "Flash File", "Seconds", "" };
    // Widths in twips, converted to pixels in the loop.
    const int widths[kColumns] = { 1500, 3000, 1000, 0 };
    for (int c = 0; c < kColumns; ++c) {
        auto *cell = new QTableWidgetItem(QString::fromLatin1(headings[c]));
        cell->setTextAlignment(Qt::AlignCenter);
        MSHFlexGrid1->setItem(0, c, cell);
        MSHFlexGrid1->setColumnWidth(c, platform::twipsToPixels(widths[c]));
    }
    MSHFlexGrid1->setColumnHidden(3, true);
    // Path and Pattern come before Refresh so that the list is built from both.
    File1->Path = platform::paths::join(s.DataFolder, QStringLiteral("verticalads"));
    File1->Pattern = QStringLiteral("*.swf;*.jpg;*.bmp");
    File1->Refresh();
    LoadVerticalSchedule();
}

void frmVerticalAdSch::appendRow(const QStringList &cells)
{
    // The old row count is the index of the new row: with only the heading there it is 1, which
    // becomes the first schedule row.
    const int r = MSHFlexGrid1->rowCount();
    MSHFlexGrid1->setRowCount(r + 1);
    for (int c = 0; c < kColumns; ++c) {
        // QStringList::value gives an empty string past the end, so a list shorter than four still
        // fills the whole row.
        auto *cell = new QTableWidgetItem(cells.value(c));
        cell->setTextAlignment(Qt::AlignCenter);
        MSHFlexGrid1->setItem(r, c, cell);
    }
}

void frmVerticalAdSch::LoadVerticalSchedule()
{
    QList<VerticalScheduleRow> rows;
    // The leading :: reaches the free function; the bare name would find this method, which takes
    // no argument. If the read fails, the grid keeps just its heading.
    if (!::LoadVerticalSchedule(rows))
        return;
    for (const VerticalScheduleRow &row : rows)
        appendRow(row);
}

void frmVerticalAdSch::SaveVerticalSchedule()
{
    QList<VerticalScheduleRow> rows;
    for (int r = 1; r < MSHFlexGrid1->rowCount(); ++r) {
        VerticalScheduleRow row;
        for (int c = 0; c < kColumns; ++c) {
            // A cell without an item is written as an empty string, so the columns after it keep
            // their positions.
            const QTableWidgetItem *cell = MSHFlexGrid1->item(r, c);
            row << (cell ? cell->text() : QString());
        }
        rows << row;
    }
    ::SaveVerticalSchedule(rows);
}

void frmVerticalAdSch::File1_Click()
{
    const QString name = File1->selectedFileName();
    if (name.isEmpty())
        return;
    // The last three characters decide the preview, compared in upper case so that .jpg and .JPG
    // are treated alike. A name of another kind leaves the present preview standing.
    const QString kind = name.right(3).toUpper();
    // Joined with a backslash; the picture loader gets the path through toNative, while the Flash
    // player gets it exactly as built.
    const QString path = File1->Path + QLatin1Char('\\') + name;
    if (kind == QLatin1String("JPG") || kind == QLatin1String("BMP")) {
        Image1->setPixmap(QPixmap(platform::paths::toNative(path)));
        Image1->show();
        ShockwaveFlash1->hide();
    } else if (kind == QLatin1String("SWF")) {
        ShockwaveFlash1->setMovie(path);
        ShockwaveFlash1->Play();
        ShockwaveFlash1->show();
        Image1->hide();
    }
}

void frmVerticalAdSch::Command1_Click()
{
    if (!number_boxes::accept({ txtTime1, txtTime2, txtDuration }))
        return;
    const QString hours = txtTime1->text();
    const QString minutes = txtTime2->text();
    const QString duration = txtDuration->text();
    if (hours.isEmpty() || minutes.isEmpty() || duration.isEmpty())
        return;
    // Numbers too large to hold are outside the ranges below as well.
    const double h = platform::roundHalfEven(platform::leadingNumberOrInfinity(hours));
    const double m = platform::roundHalfEven(platform::leadingNumberOrInfinity(minutes));
    // The rounded numbers are what is tested: by this check 23.4 counts as hour 23, while 23.6
    // becomes 24 and is refused without a message.
    if (h < 0 || h > 23 || m < 0 || m > 59)
        return;
    // Seconds are compared unrounded, so 600.5 is too long and 0.5 too short.
    const double seconds = platform::leadingNumberOrInfinity(duration);
    if (seconds > kLongestSeconds) {
        ShowMsg(QStringLiteral("Duration cannot be of more than 600 seconds"));
        return;
    }
    // A banner of no seconds would never show.
    if (seconds < 1) {
        ShowMsg(QStringLiteral("Duration cannot be of less than 1 second"));
        return;
    }
    const QString file = File1->selectedFileName();
    if (file.isEmpty())
        return;
    // Hour 7 and minute 5 give "07:05". The duration goes in as typed, not as the parsed number,
    // and the hidden fourth cell stays empty.
    appendRow({ QStringLiteral("%1:%2")
                    .arg(int(h), 2, 10, QLatin1Char('0'))
                    .arg(int(m), 2, 10, QLatin1Char('0')),
        file, duration, QString() });
}

void frmVerticalAdSch::Command2_Click()
{
    // currentRow is -1 when nothing is current, which the test below turns away together with the
    // heading.
    const int row = MSHFlexGrid1->currentRow();
    // The heading row stays.
    if (row >= 1)
        MSHFlexGrid1->removeRow(row);
}

void frmVerticalAdSch::Command3_Click()
{
    SettingsStore &s = store();
    const uint8_t on = Check1->isChecked() ? 1 : 0;
    // Profile and store have to agree: Form_Load sets the box from the store, so writing the
    // profile alone would show the old state when the window is opened again.
    platform::profile::writeString(
        s.IniPath, QStringLiteral("General"), QStringLiteral("TBVerticalAds"), QString::number(on));
    s.TBVerticalAds = on;
    SaveVerticalSchedule();
}

void frmVerticalAdSch::Command4_Click()
{
    // Nothing is saved on the way out; rows added or removed since the last Save do not reach the
    // schedule file.
    platform::windows::unload(QStringLiteral("frmVerticalAdSch"));
}
