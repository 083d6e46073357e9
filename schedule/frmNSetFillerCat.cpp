/*
 * Writes one filler category into a run of five-minute rows of the day schedule. The caller names
 * the editor, date and first row through openFor; Form_Load fills the category list, and picking
 * an entry sets FillerCode. OK then writes caption and code side by side, twelve rows for each
 * hour, and closes the window.
 */
#include "schedule/frmNSetFillerCat.h"

#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"
#include "schedule/day_schedule.h"
#include "schedule/day_slot.h"
#include "schedule/schedule_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmNSetFillerCat);

frmNSetFillerCat::frmNSetFillerCat()
{
    setWindowTitle(QStringLiteral("Set Filler Category"));
    Label4 = named(new QLabel(QStringLiteral("Video Category for Fillers :"), this), "Label4");
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo1->setEditable(true);
    Combo1->setEditText(QStringLiteral("Select"));
    Label1 = named(new QLabel(QStringLiteral("For Hours :"), this), "Label1");
    Text4 = named(new QLineEdit(this), "Text4");
    Command1 = named(new QPushButton(QStringLiteral("&OK"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Cancel"), this), "Command2");
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label4, 0, 0);
    layout->addWidget(Combo1, 0, 1);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(Text4, 1, 1);
    layout->addWidget(Command1, 2, 0);
    layout->addWidget(Command2, 2, 1);
    connect(Combo1, &QComboBox::activated, this, &frmNSetFillerCat::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmNSetFillerCat::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmNSetFillerCat::Command2_Click);
    number_boxes::mark(Text4, QStringLiteral("For Hours"),
        [] { return number_boxes::Range { 0, 24, false, true }; }, Command1);
    number_boxes::markText({ Combo1 });
}

// Has to be called before OK is pressed: until then the editor is null and the row is -1, and
// Command1_Click just closes.
void frmNSetFillerCat::openFor(ScheduleEditor &editor, const QString &date, int row)
{
    m_editor = &editor;
    m_date = date;
    m_row = row;
}

void frmNSetFillerCat::Form_Load()
{
    setUpSmallWindow(this);
    SettingsStore &s = store();
    // Changes the shared settings, not a copy, and must come before the loop that lists entry 11.
    s.catName[11] = QStringLiteral("ADS");
    const QSignalBlocker quiet(Combo1);
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem(QStringLiteral("Category %1 - ").arg(n) + s.catName[size_t(n)]);
    if (const frmMovieData *w = workingWindow()) {
        const QComboBox *extra = w->MediaBrowser1->Combo1;
        for (int i = 0; i < extra->count(); ++i)
            Combo1->addItem(QStringLiteral("Extra Cat %1 - ").arg(i + 1) + extra->itemText(i));
    }
    // Qt makes the first item added to an empty combo box current, so the choice is cleared and
    // the prompt put back.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select"));
}

// The code follows from the position in the list, so the order in Form_Load matters. Positions 1
// to 10 keep their number; from 11 on 89 is added, so "ADS" gets 100 and the first extra category
// 101.
void frmNSetFillerCat::Combo1_Click()
{
    const int position = Combo1->currentIndex() + 1;
    FillerCode = int16_t(position > 10 ? position + 89 : position);
}

void frmNSetFillerCat::Command1_Click()
{
    if (!number_boxes::accept({ Text4 }))
        return;
    ScheduleEditor *editor = m_editor;
    // The editor may be gone or show another date by now; nothing is written then, as the row
    // number belongs to the date given to openFor.
    if (!editor || m_row < 0 || !editor->stillShown(m_date)) {
        close();
        return;
    }
    ScheduleGrid &g = editor->day().MSHFlexGrid1;
    // Hours too large to hold run to the end of the day, as any number past it.
    const double slotCount = platform::leadingNumberOrInfinity(Text4->text()) * 12;
    int row = m_row;
    // Half an hour gives 6 rows; a part of a slot is dropped, so 0.1 hours (1.2 slots) writes one
    // row. Zero hours writes none.
    for (int i = 1; i <= slotCount; ++i) {
        g.setText(row, DaySchedule::FillerTrack, Combo1->currentText());
        g.setText(row, DaySchedule::FILNO, QString::number(FillerCode));
        // The last slot row written ends the run.
        if (row > DaySlot::SlotsPerDay)
            break;
        ++row;
    }
    // The cursor lands one row below the run, ready for the next entry: one hour from row 10 fills
    // 10 to 21 and selects 22. When the end of the day stops the run, it stays on the last row
    // written.
    editor->setCurrentCell(row, DaySchedule::FillerTrack);
    editor->refresh();
    close();
}

void frmNSetFillerCat::Command2_Click()
{
    close();
}

void frmNSetFillerCat::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("SetFillerCategory"));
    QWidget::mouseDoubleClickEvent(event);
}
