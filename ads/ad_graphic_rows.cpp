/*
 * Keeps the designer's graphic rows and the three placement boxes in step. Clicks and the Delete
 * key arrive through signals or the event filter and end in a few shared methods: P1_Click adds,
 * CmdEdit_Click edits, MSFlexGrid1_KeyDown removes and swapGraphicRows reorders. Adding and
 * editing put a request in the settings store and open frmSelectAdPath. The grid's current row
 * says which graphic is meant, and row 0 is always the heading.
 */
#include "ads/ad_graphic_rows.h"

#include "ads/designer_canvas.h"
#include "ads/frmMakeAds.h"
#include "ads/group_cells.h"
#include "core/dialogs.h"
#include "core/store.h"
#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace designer;

AdGraphicRows::AdGraphicRows(frmMakeAds &window)
    : QObject(&window)
    , w(window)
{
    // These controls are watched through eventFilter: the grid for its Delete key, the others for
    // mouse presses.
    for (QWidget *c : std::initializer_list<QWidget *> { w.MSFlexGrid1, w.Label1, w.Label4 })
        c->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        w.P1[i]->installEventFilter(this);
        w.lblPlacement[i]->installEventFilter(this);
        w.AniGIF1[i]->installEventFilter(this);
    }
    connect(w.MSFlexGrid1, &QTableWidget::cellClicked, this, &AdGraphicRows::MSFlexGrid1_Click);
    connect(w.MSFlexGrid1, &QTableWidget::cellDoubleClicked, this,
        &AdGraphicRows::MSFlexGrid1_DblClick);
    connect(w.UpDown1Up, &QToolButton::clicked, this, &AdGraphicRows::UpDown1_UpClick);
    connect(w.UpDown1Down, &QToolButton::clicked, this, &AdGraphicRows::UpDown1_DownClick);
    connect(w.cmdAddJPG, &QPushButton::clicked, this, &AdGraphicRows::cmdAddJPG_Click);
    connect(w.Command11, &QPushButton::clicked, this, &AdGraphicRows::Command11_Click);
    connect(w.cmdDel, &QPushButton::clicked, this, &AdGraphicRows::cmdDel_Click);
    connect(w.CmdEdit, &QPushButton::clicked, this, &AdGraphicRows::CmdEdit_Click);
    connect(w.Command9, &QPushButton::clicked, this, &AdGraphicRows::Command9_Click);
}

// Call it once per window: the File column is widened from its present width, so 100 becomes 260
// and a second call would make it 676.
void AdGraphicRows::SetupGraphicGrid()
{
    const char *headers[5] = { "Sequence", "Position", "File", "Effect", "Duration" };
    for (int c = 0; c < 5; ++c) {
        group_cells::setText(w.MSFlexGrid1, 0, c, QLatin1String(headers[c]));
        group_cells::setBackground(w.MSFlexGrid1, 0, c, QColor(235, 113, 184));
    }
    w.MSFlexGrid1->setColumnWidth(2, int(w.MSFlexGrid1->columnWidth(2) * 2.6));
    // The Effect column is hidden but still in use: editing a row reads it, and so does saving the
    // ad.
    w.MSFlexGrid1->setColumnHidden(3, true);
    QPalette p = w.MSFlexGrid1->palette();
    p.setColor(QPalette::Base, QColor(255, 184, 255));
    w.MSFlexGrid1->setPalette(p);
}

void AdGraphicRows::cmdAddJPG_Click()
{
    // Fewer than two rows means only the heading is there, so this button adds a graphic only to
    // an empty list. Clicking a placement box has no such limit.
    if (w.MSFlexGrid1->rowCount() < 2) {
        P1_Click(0);
        return;
    }
    ShowMsg(QStringLiteral(
        "Graphic has already been added.... \rTo change, Remove the Graphic and try again "));
}

void AdGraphicRows::Command11_Click()
{
    if (w.MSFlexGrid1->rowCount() < 2) {
        BrowseFile(QStringLiteral("Select Banner File"), QStringLiteral("*.png;*.tga"),
            QStringLiteral("1"));
        return;
    }
    ShowMsg(QStringLiteral(
        "Graphic has already been added.... \rTo change, Remove the Graphic and try again "));
}

// Boxes are filled from left to right: box 1 needs box 0 ticked, and box 2 needs box 1. A box
// already ticked is left alone, so its graphic has to be removed before another is chosen. The
// index must be 0 to 2.
void AdGraphicRows::P1_Click(int index)
{
    if (index == 1 && !w.Check1[0]->isChecked()) {
        ShowMsg(QStringLiteral("Please select for the First/Leftmost box first"));
        return;
    }
    if (index == 2 && !w.Check1[1]->isChecked()) {
        ShowMsg(QStringLiteral("Please select for the Second/Middle box first"));
        return;
    }
    if (w.Check1[index]->isChecked())
        return;
    // The box number has to be in the store before the picker opens, because the picker loads from
    // it.
    store().GraphicPickerBox = int16_t(index);
    w.Check1[index]->setChecked(true);
    showGraphicPicker();
}

void AdGraphicRows::MSFlexGrid1_Click()
{
    w.cmdDel->setEnabled(true);
    w.CmdEdit->setEnabled(true);
}

void AdGraphicRows::MSFlexGrid1_DblClick()
{
    CmdEdit_Click();
}

void AdGraphicRows::CmdEdit_Click()
{
    const int row = w.MSFlexGrid1->currentRow();
    // The current row is -1 when nothing is selected and 0 on the heading; neither can be edited.
    if (row < 1)
        return;
    const QString file = group_cells::text(w.MSFlexGrid1, row, 2);
    // PNG and TGA files are chosen through Command11's file dialog, so the picker is not opened
    // for them.
    if (kindOf(file) == u"PNG" || kindOf(file) == u"TGA")
        return;
    SettingsStore &s = store();
    s.GraphicPickerFile = file;
    s.GraphicPickerEffect = value(group_cells::text(w.MSFlexGrid1, row, 3));
    s.GraphicPickerDuration = int16Of(value(group_cells::text(w.MSFlexGrid1, row, 4)));
    s.GraphicPickerLoading = -1;
    s.GraphicPickerEdit = -1;
    s.GraphicPickerBox = int16_t(row - 1);
    showGraphicPicker();
}

// Removes the current row and unticks its placement box, which makes that box available to
// P1_Click again. Both the Delete key and the cmdDel button come here with 46; other codes do
// nothing.
void AdGraphicRows::MSFlexGrid1_KeyDown(int KeyCode)
{
    if (KeyCode != 46)
        return;
    const int row = w.MSFlexGrid1->currentRow();
    const int graphics = w.MSFlexGrid1->rowCount() - 1;
    if (row < 1 || graphics < 1)
        return;
    // Removing the last graphic clears all three boxes, whatever its Position says, so an empty
    // grid never leaves a box ticked.
    if (graphics == 1) {
        w.MSFlexGrid1->setRowCount(1);
        for (QCheckBox *box : w.Check1)
            box->setChecked(false);
        return;
    }
    // The Position names the box: a Sequence no longer does after a remove and a re-add. A
    // Position that is no whole number names none, rather than reading as box 0.
    bool named = false;
    const int box = platform::trimBlanks(group_cells::text(w.MSFlexGrid1, row, 1))
                        .toString()
                        .toInt(&named);
    // The Position had to be read before this call, since the next row now moves into the same
    // index. The Sequence cells are not renumbered: removing the first of three rows leaves 2 and
    // 3.
    w.MSFlexGrid1->removeRow(row);
    if (named && box >= 0 && box <= 2)
        w.Check1[size_t(box)]->setChecked(false);
}

void AdGraphicRows::AniGIF1_Click(int index)
{
    // Box 0 belongs to row 1, so box 2 needs at least four rows counting the heading. A click on a
    // box without a row is ignored.
    if (index < 0 || index > 2 || index + 1 >= w.MSFlexGrid1->rowCount())
        return;
    // Must come before the edit, which takes its row from the grid's current cell.
    group_cells::setCurrent(w.MSFlexGrid1, index + 1, 0);
    MSFlexGrid1_DblClick();
}

void AdGraphicRows::showGraphicPicker()
{
    // Every opening loads afresh from the request just set.
    const QString name = QStringLiteral("frmSelectAdPath");
    platform::windows::unload(name);
    if (QWidget *picker = platform::windows::load(name))
        picker->show();
}

void AdGraphicRows::cmdDel_Click()
{
    MSFlexGrid1_KeyDown(46);
}

// The loading window covers the time the painter takes to load, and is unloaded even when no
// painter window could be had.
void AdGraphicRows::Command9_Click()
{
    QWidget *loading = platform::windows::load(QStringLiteral("frmLoading"));
    if (loading)
        loading->show();
    if (QWidget *painter = platform::windows::load(QStringLiteral("frmPainter"))) {
        painter->setWindowTitle(store().SoftwareName + QStringLiteral(" - Painter"));
        painter->show();
    }
    if (loading)
        platform::windows::unload(QStringLiteral("frmLoading"));
}

void AdGraphicRows::Label1_Click()
{
    ShowMsg(QStringLiteral("34"));
    for (QLabel *box : w.xpic4)
        setTop(box, 34);
}

void AdGraphicRows::Label4_Click()
{
    ShowMsg(QStringLiteral("50"));
    for (QLabel *box : w.xpic4)
        setTop(box, 50);
}

// Exchanges Position, File, Effect and Duration but leaves Sequence in place, so the numbers keep
// their order while a graphic takes its placement box along.
void AdGraphicRows::swapGraphicRows(int a, int b)
{
    for (int c = 1; c <= 4; ++c) {
        const QString first = group_cells::text(w.MSFlexGrid1, a, c);
        group_cells::setText(w.MSFlexGrid1, a, c, group_cells::text(w.MSFlexGrid1, b, c));
        group_cells::setText(w.MSFlexGrid1, b, c, first);
    }
    // The selection follows the moved graphic, so repeated clicks carry the same one further.
    group_cells::setCurrent(w.MSFlexGrid1, b, 1);
}

void AdGraphicRows::UpDown1_UpClick()
{
    const int r = w.MSFlexGrid1->currentRow();
    // Row 1 stays where it is, as row 0 is the heading; the test also rejects -1 for no selection.
    if (r - 1 >= 1 && r < w.MSFlexGrid1->rowCount())
        swapGraphicRows(r, r - 1);
}

void AdGraphicRows::UpDown1_DownClick()
{
    const int r = w.MSFlexGrid1->currentRow();
    // The last row has nothing below it: with two graphics the row count is 3, and row 2 fails 3 <
    // 3.
    if (r >= 1 && r + 1 < w.MSFlexGrid1->rowCount())
        swapGraphicRows(r, r + 1);
}

bool AdGraphicRows::eventFilter(QObject *watched, QEvent *event)
{
    // -1 marks a control without an Index property and keeps the array lookups below from running.
    // Controls that have one must carry 0 to 2.
    const int index
        = watched->property("Index").isValid() ? watched->property("Index").toInt() : -1;
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == w.Label1)
            Label1_Click();
        else if (watched == w.Label4)
            Label4_Click();
        else if (index >= 0 && (watched == w.P1[index] || watched == w.lblPlacement[index]))
            P1_Click(index);
        else if (index >= 0 && watched == w.AniGIF1[index])
            AniGIF1_Click(index);
    } else if (event->type() == QEvent::KeyPress && watched == w.MSFlexGrid1
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        MSFlexGrid1_KeyDown(46);
        // Delete stops here and does not reach the grid. Mouse presses go on to the control after
        // their action, so its own handling still takes place.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
