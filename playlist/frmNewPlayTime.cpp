/*
 * Fixes the start of the selected playlist row at a typed date and time and covers the gap before
 * it with filler. Command1_Click leads: checkedTime turns the boxes into a moment or refuses,
 * planFixedTime works out the filler from plain values, and only then is the grid written and
 * recalculated. FillerCategory carries the choice made in Combo1 over to that step. The order of
 * the lines in Combo1, set in Form_Load, is what fillerCategoryOfLine relies on.
 */
#include "playlist/frmNewPlayTime.h"

#include "core/dialogs.h"
#include "core/edition.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/playlist_row_kind.h"
#include "core/store.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/grid_editing.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmNewPlayTime);

namespace {

// Accepts 0 to 9 only, so empty text, signs, spaces and the digits of other scripts fail.
bool allDigits(const QString &text)
{
    return !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QLineEdit *box(QWidget *parent, const char *name, int limit, const QColor &colour)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A limit of 0 leaves the box at Qt's own maximum length.
    if (limit > 0)
        edit->setMaxLength(limit);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
    return edit;
}

} // namespace

// Does not touch the grid. For row 1, previous is the row's own old start; for later rows it is
// the start of the row above. If the row above starts at 10:00:00 and lasts 600 seconds, a fixed
// time of 10:15:00 makes between 900 and G 300.
FixedTimePlan planFixedTime(int R, const QDateTime &fixed, const QDateTime &previous,
    double previousDuration, const QString &previousFile)
{
    const qint64 between = previous.secsTo(fixed);
    const double D = R == 1 ? double(between) : previousDuration;
    // Adding 0.6 before floor() rounds to whole seconds, leaning towards the longer gap: 299.5
    // gives 300, 299.3 gives 299. For row 1, D equals between, so G is 0.
    double G = std::floor(double(between) - D + 0.6);
    // The row above would run past the fixed time, so a day is added: start 10:00:00, 600 seconds
    // and fixed time 10:05:00 give -300, which becomes 86100.
    if (G < 0)
        G += 86400;
    FixedTimePlan plan;
    // A filler already above is stretched instead of being followed by a second one. seconds is
    // its whole new length, not the increase: 120 with a gap of 300 gives 420.
    if (R > 1 && row_kind::trimmedEdit(previousFile) == RowKind::Filler) {
        plan.change = FixedTimePlan::Change::LengthenFiller;
        plan.seconds = previousDuration + G;
    } else if (G > 0 || R == 1) {
        plan.change = FixedTimePlan::Change::InsertFiller;
        // Row 1 arrives with G at 0 and so takes D, the full time from its old start to the new
        // one.
        plan.seconds = G == 0 ? D : G;
    }
    return plan;
}

int16_t fillerCategoryOfLine(int k)
{
    if (k < 10)
        return int16_t(k + 1);
    if (k == 10)
        return 100;
    return int16_t(k + 90);
}

frmNewPlayTime::frmNewPlayTime()
{
    setObjectName(QStringLiteral("frmNewPlayTime"));
    setWindowTitle(QString());
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const QColor orange(255, 224, 192);
    const QColor yellow(255, 255, 192);
    Text4 = box(Frame1, "Text4", 2, orange);
    Text5 = box(Frame1, "Text5", 2, orange);
    Text6 = box(Frame1, "Text6", 2, orange);
    Text1 = box(Frame1, "Text1", 2, yellow);
    Text2 = box(Frame1, "Text2", 2, yellow);
    Text3 = box(Frame1, "Text3", 0, Qt::white);
    Text3->setText(QStringLiteral("00"));
    Text3->hide();
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Command1 = new QPushButton(QStringLiteral("&OK"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel(QStringLiteral("Fixed Playtime:"), Frame1), 0, 0, 1, 5);
    int column = 0;
    for (QLineEdit *edit : { Text4, Text5, Text6, Text1, Text2 })
        grid->addWidget(edit, 1, column++);
    grid->addWidget(
        new QLabel(QStringLiteral("DD        MM    YYYY        HH        MM"), Frame1), 2, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Video Category for Fillers :"), Frame1), 3, 0, 1, 5);
    grid->addWidget(Combo1, 4, 0, 1, 5);
    grid->addWidget(Command1, 5, 3);
    grid->addWidget(Command2, 5, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);

    connect(Combo1, &QComboBox::activated, this, &frmNewPlayTime::Combo1_Click);
    connect(Text1, &QLineEdit::textChanged, this, &frmNewPlayTime::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frmNewPlayTime::Text2_Change);
    connect(Command1, &QPushButton::clicked, this, &frmNewPlayTime::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmNewPlayTime::Command2_Click);
    // Both boxes need the filter, or eventFilter would not see them gain the focus.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    // The date and time boxes are checked whole by the fixed time's own rule before OK uses
    // them; the filler category is picked from its list.
    number_boxes::markText({ Text1, Text2, Text3, Text4, Text5, Text6, Combo1 });
}

void frmNewPlayTime::Form_Load()
{
    setUpSmallWindow(this);
    SettingsStore &s = store();
    // s refers to the shared settings, so this sets the name of category 11 there too, not just in
    // this box.
    s.catName[11] = QStringLiteral("ADS");
    Combo1->clear();
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem(QStringLiteral("Category %1 - %2").arg(n).arg(s.catName[size_t(n)]));
    // The extra categories are copied from the media browser's own box, in its order. Without a
    // working window the list ends at category 11.
    if (const auto *w = workingWindow()) {
        const QComboBox *extra = w->MediaBrowser1->Combo1;
        for (int j = 0; j < extra->count(); ++j)
            Combo1->addItem(QStringLiteral("Extra Cat %1 - %2").arg(j + 1).arg(extra->itemText(j)));
    }
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select"));
}

void frmNewPlayTime::Combo1_Click()
{
    if (Combo1->currentIndex() >= 0)
        FillerCategory = fillerCategoryOfLine(Combo1->currentIndex());
}

void frmNewPlayTime::Text1_Change()
{
    // Two characters complete the hour. Moving on to the minutes makes eventFilter select their
    // text, so that typing replaces it.
    if (Text1->text().size() == 2)
        Text2->setFocus();
}

void frmNewPlayTime::Text2_Change()
{
    Text3->setText(QStringLiteral("00"));
}

bool frmNewPlayTime::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == Text1 || watched == Text2))
        static_cast<QLineEdit *>(watched)->selectAll();
    // The focus event is only watched; passing it on lets the box handle it as usual.
    return QWidget::eventFilter(watched, event);
}

// Stops at the first check that fails, so one press of OK brings up at most one message from here.
std::optional<QDateTime> frmNewPlayTime::checkedTime()
{
    const auto val = [](const QLineEdit *e) { return platform::leadingNumber(e->text()); };
    if (Text1->text().isEmpty()) {
        ShowMsg(QStringLiteral("Enter Playtime"));
        return std::nullopt;
    }
    if (val(Text1) > 23 || val(Text2) > 59 || val(Text1) < 0 || val(Text2) < 0) {
        ShowMsg(QStringLiteral("Enter Valid Playtime"));
        return std::nullopt;
    }
    // A single digit such as "7" is turned away without a message; it has to be "07".
    for (const QLineEdit *two : { Text1, Text2, Text4, Text5 }) {
        if (two->text().size() != 2)
            return std::nullopt;
    }
    if (Text6->text().size() != 4)
        return std::nullopt;
    if (val(Text4) < 1 || val(Text4) > 31) {
        ShowMsg(QStringLiteral("Enter Valid Date"));
        return std::nullopt;
    }
    if (val(Text6) > dateRuleYear(store()) || val(Text6) < 2020) {
        ShowMsg(QStringLiteral("Enter Valid Year"));
        return std::nullopt;
    }
    if (val(Text5) > 12 || val(Text5) < 1) {
        ShowMsg(QStringLiteral("Enter Valid Month"));
        return std::nullopt;
    }
    // Boxes that pass the checks above may still make no real date or time.
    if (!allDigits(Text1->text()) || !allDigits(Text2->text())) {
        ShowMsg(QStringLiteral("Enter Valid Playtime"));
        return std::nullopt;
    }
    // The range checks look at each box alone. Day 30 with month 02 passes them, and only
    // isValid() finds that there is no such date.
    const QDate date(int(val(Text6)), int(val(Text5)), int(val(Text4)));
    if (!allDigits(Text4->text()) || !allDigits(Text5->text()) || !allDigits(Text6->text())
        || !date.isValid()) {
        ShowMsg(QStringLiteral("Enter Valid Date"));
        return std::nullopt;
    }
    // The seconds are always 0; the hidden Text3 is not read.
    return QDateTime(date, QTime(int(val(Text1)), int(val(Text2)), 0));
}

void frmNewPlayTime::Command1_Click()
{
    // No line of Combo1 gives the code 0, so it can stand for "nothing picked", and 10 is used
    // instead.
    if (FillerCategory == 0)
        FillerCategory = 10;
    const std::optional<QDateTime> fixed = checkedTime();
    if (!fixed)
        return;
    auto *w = loadWorkingWindow();
    if (!w)
        return;
    // This is the main playlist's grid, whereas targetGrid() would give the offline list's while
    // that is open.
    PlaylistGridView *grid = w->FlexG;
    const int R = grid->currentRow();
    if (R < 1 || R > grid_cells::itemRows(grid)) {
        ShowMsg(QStringLiteral("Select the row of the playlist to play at a fixed time."));
        return;
    }
    // Row 1 has no row above to measure from, so its own earlier start, kept in the working
    // window, takes that place.
    const QString previousText
        = R == 1 ? w->FixedRowOldTime : grid_cells::text(grid, R - 1, PlaylistColumn::Time);
    const std::optional<QDateTime> previous = platform::textToDate(previousText);
    // The gap is counted in seconds between two full dates, so a Time without a usable date cannot
    // serve as its start.
    if (!previous || previous->date() == platform::zeroDate()) {
        ShowMsg(QStringLiteral("The start times of the list are not calculated yet (\"%1\"): "
                               "recalculate the list, then fix the time again.")
                    .arg(previousText.trimmed()));
        return;
    }
    // For row 1 the filler is as long as the shift itself, so an earlier time would make it
    // negative. Later rows go without this check because planFixedTime adds a day to a negative
    // gap.
    if (R == 1 && *fixed < *previous) {
        ShowMsg(QStringLiteral("Enter Valid Playtime"));
        return;
    }
    const double previousDuration
        = R == 1 ? 0 : platform::leadingNumber(grid_cells::text(grid, R - 1, PlaylistColumn::Duration));
    const QString previousFile = R == 1 ? QString() : grid_cells::text(grid, R - 1, PlaylistColumn::File);
    const FixedTimePlan plan = planFixedTime(R, *fixed, *previous, previousDuration, previousFile);
    // The last check, and it must stay ahead of the first write: up to here a return leaves the
    // grid as it was.
    if (plan.change != FixedTimePlan::Change::None && !fitsDuration(plan.seconds)) {
        ShowMsg(durationTooLongMessage(plan.seconds));
        return;
    }

    // Has to come before the insert below, while R is still the item's row: insertRow(R) moves the
    // item to R + 1 and gives R to the filler.
    grid_cells::setText(grid, R, PlaylistColumn::Time, fullDateTime(*fixed));
    if (plan.change == FixedTimePlan::Change::LengthenFiller) {
        grid_cells::setText(grid, R - 1, PlaylistColumn::Duration, platform::numberText(plan.seconds));
        grid_cells::setBackground(grid, R - 1, PlaylistColumn::File, QColor(0, 0, 255));
        grid_cells::setForeground(grid, R - 1, PlaylistColumn::File, Qt::white, false);
    } else if (plan.change == FixedTimePlan::Change::InsertFiller) {
        using namespace PlaylistColumn;
        // No Time is set for the filler here; the recalculation follows once the row is in place.
        PlaylistCells cells;
        cells[File] = QLatin1String("FILLER - ") + Combo1->currentText();
        cells[Duration] = platform::numberText(plan.seconds);
        cells[CAT] = QString::number(FillerCategory);
        cells[VDOT] = cells[COMT] = cells[BLNK] = QStringLiteral("0");
        cells[From] = cells[To] = QStringLiteral("00:00:00");
        grid->insertRow(R);
        grid_cells::setRow(grid, R, cells);
        grid_cells::setCurrent(grid, R, PlaylistColumn::Time);
    }
    // Needed even when no filler was planned, since the Time of row R has changed. OK closes the
    // window only on this path, so after a failed check the entries are still there to correct.
    w->grid().cmdRecalculate_Click();
    close();
}

void frmNewPlayTime::Command2_Click()
{
    close();
}

void frmNewPlayTime::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("newPlayTime"));
    QWidget::mouseDoubleClickEvent(event);
}
