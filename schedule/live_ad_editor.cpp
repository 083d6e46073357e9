/*
 * Builds and drives a grid of times and file names inside a panel of the console window.
 * LoadLiveAdList fills the grid from the stored list; adding, removing and moving rows change the
 * grid alone, and Save collects the rows as they stand and passes them to the list writer. A new
 * row takes its time from the text box here but its file name from a label of the host window.
 * There is no heading row, so a grid row and its place in the list have the same number.
 */
#include "schedule/live_ad_editor.h"

#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "platform/named_widget.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playlist/up_down.h"
#include "schedule/live_ad_list.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

// The panel owns this object and the box of widgets, so they go when it goes. The window is held
// by reference and has to outlive them.
LiveAdEditor::LiveAdEditor(frmMovieData &window, QWidget *panel)
    : QObject(panel)
    , w(window)
{
    auto *box = named(new QWidget(panel), QStringLiteral("PictureLiveAds"));
    LiveAdlistGrid = named(new QTableWidget(0, 2, box), QStringLiteral("LiveAdlistGrid"));
    LiveAdlistGrid->horizontalHeader()->hide();
    LiveAdlistGrid->verticalHeader()->hide();
    LiveAdlistGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LiveAdlistGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LiveAdlistGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // 600 and 2800 twips.
    LiveAdlistGrid->setColumnWidth(0, 40);
    LiveAdlistGrid->setColumnWidth(1, 187);
    txtLiveAdlistTime
        = named(new QLineEdit(QStringLiteral("0000"), box), QStringLiteral("txtLiveAdlistTime"));
    // A time of day as four digits, checked by its own rule when it is added.
    number_boxes::markText({ txtLiveAdlistTime });
    Command10 = namedButton(box, QStringLiteral("Command10"), QStringLiteral("Add"));
    Command15 = namedButton(box, QStringLiteral("Command15"), QStringLiteral("Remove"));
    cmdSaveLiveAdList
        = namedButton(box, QStringLiteral("cmdSaveLiveAdList"), QStringLiteral("Save"));
    UpDown2 = named(new UpDownControl(box), QStringLiteral("UpDown2"));

    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Time:             HHMM"), box), 0, 0);
    grid->addWidget(txtLiveAdlistTime, 0, 1);
    grid->addWidget(Command10, 0, 2);
    grid->addWidget(Command15, 0, 3);
    grid->addWidget(cmdSaveLiveAdList, 0, 4);
    grid->addWidget(LiveAdlistGrid, 1, 0, 1, 5);
    grid->addWidget(UpDown2, 1, 5);
    if (QLayout *layout = panel->layout())
        layout->addWidget(box);

    connect(Command10, &QPushButton::clicked, this, &LiveAdEditor::Command10_Click);
    connect(Command15, &QPushButton::clicked, this, &LiveAdEditor::Command15_Click);
    connect(cmdSaveLiveAdList, &QPushButton::clicked, this, &LiveAdEditor::cmdSaveLiveAdList_Click);
    connect(UpDown2, &UpDownControl::DownClick, this, &LiveAdEditor::UpDown2_DownClick);
    connect(UpDown2, &UpDownControl::UpClick, this, &LiveAdEditor::UpDown2_UpClick);
}

bool LiveAdEditor::isPlayableTime(const QString &hhmm)
{
    // The first pair runs from 00 to 19 or 20 to 23, the second from 00 to 59: 0000 and 2359 pass,
    // while 2400, 1260 and 930 do not.
    static const QRegularExpression form(QStringLiteral("^([01][0-9]|2[0-3])[0-5][0-9]$"));
    return form.match(hhmm).hasMatch();
}

void LiveAdEditor::LoadLiveAdList()
{
    // The free function clears the rows first and reports a failed read itself; the grid then
    // comes out empty.
    QList<LiveAdRow> rows;
    ::LoadLiveAdList(rows);
    // Going through zero drops the old items and the current cell before the new rows are made.
    LiveAdlistGrid->setRowCount(0);
    LiveAdlistGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        LiveAdlistGrid->setItem(r, 0, new QTableWidgetItem(rows[r].time));
        LiveAdlistGrid->setItem(r, 1, new QTableWidgetItem(rows[r].file));
    }
}

void LiveAdEditor::Command10_Click()
{
    if (w.MediaBrowser1->SSTab1->currentIndex() != MediaBrowser::AdsTab) {
        ShowMsg(QStringLiteral("You can Add only Videos from Spot Ads Category"));
        return;
    }
    const QString time = txtLiveAdlistTime->text();
    // Stored as typed, any other time would never play.
    if (!isPlayableTime(time)) {
        ShowMsg(QStringLiteral("Please type the time as four digits HHMM, 0000 to 2359"));
        return;
    }
    // Goes in at the end, unsorted and without a check for a time already listed; the up and down
    // buttons change the order.
    const int r = LiveAdlistGrid->rowCount();
    LiveAdlistGrid->insertRow(r);
    LiveAdlistGrid->setItem(r, 0, new QTableWidgetItem(time));
    LiveAdlistGrid->setItem(r, 1, new QTableWidgetItem(w.Label31->text()));
}

void LiveAdEditor::Command15_Click()
{
    const int rows = LiveAdlistGrid->rowCount();
    if (rows == 0)
        return;
    // The only row is removed even when it is not the current one; with more rows, one has to be
    // current.
    if (rows == 1) {
        LiveAdlistGrid->setRowCount(0);
        return;
    }
    const int row = LiveAdlistGrid->currentRow();
    if (row >= 0)
        LiveAdlistGrid->removeRow(row);
}

void LiveAdEditor::swapRows(int a, int b)
{
    for (int c = 0; c < LiveAdlistGrid->columnCount(); ++c) {
        // takeItem hands over the item without deleting it. Calling setItem on an occupied cell
        // would delete the item there, so both cells are emptied first.
        QTableWidgetItem *first = LiveAdlistGrid->takeItem(a, c);
        QTableWidgetItem *second = LiveAdlistGrid->takeItem(b, c);
        LiveAdlistGrid->setItem(a, c, second);
        LiveAdlistGrid->setItem(b, c, first);
    }
    // The current cell follows the moved row to b, so repeated clicks carry the same row further.
    // If no column is current, column 0 is used.
    LiveAdlistGrid->setCurrentCell(b, LiveAdlistGrid->currentColumn() < 0 ? 0
                                                                          : LiveAdlistGrid->currentColumn());
}

void LiveAdEditor::UpDown2_DownClick()
{
    const int row = LiveAdlistGrid->currentRow();
    // The last row has nothing below it, and -1 means no current row; either way nothing moves.
    if (row >= 0 && row < LiveAdlistGrid->rowCount() - 1)
        swapRows(row, row + 1);
}

void LiveAdEditor::UpDown2_UpClick()
{
    const int row = LiveAdlistGrid->currentRow();
    if (row > 0)
        swapRows(row, row - 1);
}

void LiveAdEditor::cmdSaveLiveAdList_Click()
{
    QList<LiveAdRow> rows;
    for (int r = 0; r < LiveAdlistGrid->rowCount(); ++r) {
        const auto text = [&](int c) {
            const QTableWidgetItem *item = LiveAdlistGrid->item(r, c);
            // A cell without an item counts as an empty string.
            return item ? item->text() : QString();
        };
        rows.append({ text(0), text(1) });
    }
    // An empty grid has no cell 0,0 to make current.
    if (!rows.isEmpty())
        LiveAdlistGrid->setCurrentCell(0, 0);
    SaveLiveAdList(rows);
}
