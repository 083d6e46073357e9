/*
 * Edits a table of 100 weather records, each shown as a grid row whose values are changed through
 * boxes beside the grid. The grid cells are the working copy: loading fills them from the stored
 * table, a click copies one row into the boxes, and leaving a text box or choosing a condition
 * writes back into that row. The member m_row says which row the boxes belong to, so it has to be
 * set before the boxes are filled or stored. Save checks the whole grid before it writes anything,
 * and Refresh is a separate step that asks a started output to show the weather.
 */
#include "text/frmWeather.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/news_text_files.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "schedule/output_link.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

KELVANE_REGISTER_WINDOW(frmWeather);

namespace {

// Row 0 holds the headings and rows 1 to 100 the records, so grid row n pairs with record n - 1.
constexpr int kRows = 101;
constexpr int kColumns = 5;

// Hands the same pointer back, so a widget can be created, named, positioned and assigned in one
// expression. The geometry is relative to the widget's parent.
template <typename T> T *place(T *widget, const char *name, QRect geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, const QString &caption, QRect geometry)
{
    auto *l = new QLabel(caption, parent);
    l->setGeometry(geometry);
    return l;
}

} // namespace

frmWeather::frmWeather()
{
    setObjectName(QStringLiteral("frmWeather"));
    setWindowTitle(QStringLiteral("Weather Data"));
    resize(760, 470);

    MSFlexGrid1 = place(new QTableWidget(kRows, kColumns, this), "MSFlexGrid1", { 8, 8, 420, 410 });
    // Cells cannot be typed into directly; changes come through the boxes, which keeps the
    // upper-casing of the city in one place.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    // Every cell gets its item here because setCell does nothing for a cell without one.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            auto *item = new QTableWidgetItem;
            // Row 0 and column 0 are the grid's fixed cells.
            if (r == 0 || c == 0) {
                item->setBackground(palette().button());
                item->setForeground(palette().buttonText());
            }
            MSFlexGrid1->setItem(r, c, item);
        }
    }

    Frame1 = place(new QFrame(this), "Frame1", { 436, 8, 316, 410 });
    Frame1->setFrameShape(QFrame::StyledPanel);
    label(Frame1, QStringLiteral("Weather Data"), { 8, 4, 200, 20 });
    label(Frame1, QStringLiteral("City :"), { 8, 32, 200, 20 });
    Text1 = place(new QLineEdit(Frame1), "Text1", { 8, 54, 296, 24 });
    label(Frame1, QStringLiteral("Minimum Temperature :"), { 8, 86, 200, 20 });
    Text2 = place(new QLineEdit(Frame1), "Text2", { 8, 108, 140, 24 });
    label(Frame1, QStringLiteral("Maximum Temperature :"), { 8, 140, 200, 20 });
    Text3 = place(new QLineEdit(Frame1), "Text3", { 8, 162, 140, 24 });
    label(Frame1, QStringLiteral("Weather Condition (Graphic) :"), { 8, 194, 240, 20 });
    Combo1 = place(new QComboBox(Frame1), "Combo1", { 8, 216, 220, 26 });
    Combo1->setEditable(true);
    // Typed text never becomes a list entry, so a list index stays equal to the condition's
    // number.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setEditText(QStringLiteral("Select"));
    Picture1 = place(new QLabel(Frame1), "Picture1", { 8, 252, 65, 65 });
    Picture1->hide();

    Command1
        = place(new QPushButton(QStringLiteral("&Save"), this), "Command1", { 8, 428, 90, 30 });
    Command3 = place(
        new QPushButton(QStringLiteral("&Refresh"), this), "Command3", { 104, 428, 90, 30 });
    Command2
        = place(new QPushButton(QStringLiteral("E&xit"), this), "Command2", { 200, 428, 90, 30 });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, Command2, &QPushButton::click);

    // Pressing the mouse on the grid takes the focus from a text box, whose text is stored under
    // the old m_row before this handler moves to the new row.
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The heading row is fixed: a click there keeps the row being edited.
        if (row < 1)
            return;
        m_row = row;
        MSFlexGrid1_Click();
    });
    for (QLineEdit *box : { Text1, Text2, Text3 })
        box->installEventFilter(this);
    // A temperature on air is a number, in whatever unit the station writes after it.
    const auto temperature = [] { return number_boxes::Range { -90, 140, false, true, true }; };
    number_boxes::mark(Text2, QStringLiteral("Minimum Temperature"), temperature, Command1);
    number_boxes::mark(Text3, QStringLiteral("Maximum Temperature"), temperature, Command1);
    number_boxes::markText({ Text1, Combo1 });
    // The activated signal comes from the user's choice, not from setEditText or setCurrentIndex,
    // so filling the boxes cannot overwrite cells. It also fires when the same entry is chosen
    // again, which matters because changing rows replaces the edit text but not the current index.
    connect(Combo1, &QComboBox::activated, this, &frmWeather::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmWeather::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmWeather::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmWeather::Command2_Click);
}

// Meant to run once per window, since a second run would append the condition names again.
void frmWeather::Form_Load()
{
    setWindowIcon(QApplication::windowIcon());
    const char *const headings[] = { "CITY", "MIN", "MAX", "CLIMATE", "ICON" };
    for (int c = 0; c < kColumns; ++c)
        setCell(0, c, QLatin1String(headings[c]));
    m_row = 1;
    for (int i = 0; i < WeatherCondition::kCount; ++i)
        Combo1->addItem(WeatherCondition::name(i));
    // Adding to an empty combo box selects its first entry. The selection is cleared first,
    // because that also empties the edit text set on the next line.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select"));
    LoadWeatherGrid();
    // Row 1 is the row being edited, so a city typed first lands there.
    m_row = 1;
    MSFlexGrid1->setCurrentCell(1, 1);
    // Moving the current cell in code does not emit cellClicked, so the boxes are filled by a
    // direct call.
    MSFlexGrid1_Click();
}

void frmWeather::LoadWeatherGrid()
{
    // 550, 1500 and 500 twips.
    MSFlexGrid1->setColumnWidth(1, 37);
    // At 15 twips to the pixel, 550 gives 36.7, rounded to 37; 1500 gives 100 and 500 gives 33.
    MSFlexGrid1->setColumnWidth(2, 37);
    MSFlexGrid1->setColumnWidth(3, 100);
    MSFlexGrid1->setColumnWidth(4, 33);
    // When no rows can be read, the cells keep what they hold.
    const std::optional<WeatherRows> rows = readWeatherRows();
    if (!rows)
        return;
    for (int n = 1; n < kRows; ++n) {
        const WeatherRecord &w = (*rows)[size_t(n - 1)];
        setCell(n, 0, w.City);
        setCell(n, 1, w.Min);
        setCell(n, 2, w.Max);
        setCell(n, 3, w.Climate);
        setCell(n, 4, w.Icon);
    }
}

// Fills the boxes from row m_row. Setting text in code causes no focus change, so nothing is
// written back.
void frmWeather::MSFlexGrid1_Click()
{
    Text1->setText(cell(m_row, 0));
    Text2->setText(cell(m_row, 1));
    Text3->setText(cell(m_row, 2));
    Combo1->setEditText(cell(m_row, 3));
    showCondition(WeatherCondition::iconIndex(cell(m_row, 4)));
}

// The upper-cased city goes back into the box as well, so box and cell agree.
void frmWeather::Text1_LostFocus()
{
    Text1->setText(Text1->text().toUpper());
    setCell(m_row, 0, Text1->text());
}

// Stores the text unchecked; the number test waits until Save.
void frmWeather::Text2_LostFocus()
{
    setCell(m_row, 1, Text2->text());
}

void frmWeather::Text3_LostFocus()
{
    setCell(m_row, 2, Text3->text());
}

// Stores a choice as two cells: index 2 puts its name in column 3 and "2" in column 4, from which
// the preview is found again later. An index of -1, meaning no selection, changes nothing.
void frmWeather::Combo1_Click()
{
    const int k = Combo1->currentIndex();
    if (k < 0 || k >= WeatherCondition::kCount)
        return;
    showCondition(k);
    setCell(m_row, 3, WeatherCondition::name(k));
    setCell(m_row, 4, QString::number(k));
}

// Works in stages: store the boxes, test the temperatures of all rows, copy the rows while testing
// their characters, then write. A failure in any test returns before the write, so the stored
// table is not partly updated.
void frmWeather::Command1_Click()
{
    // A Save by its key leaves the box being typed into: what it holds goes into its row first.
    Text1_LostFocus();
    Text2_LostFocus();
    Text3_LostFocus();
    for (int n = 1; n < kRows; ++n) {
        // Text2 and Text3 serve here as holders of the number rules; the text tested is the
        // cell's, so rows never opened are covered too.
        if (number_boxes::holdsNumber(Text2, cell(n, 1))
            && number_boxes::holdsNumber(Text3, cell(n, 2)))
            continue;
        // The row refused is the one shown, with the box to mend.
        m_row = n;
        MSFlexGrid1->setCurrentCell(n, 1);
        MSFlexGrid1_Click();
        // Must follow MSFlexGrid1_Click, which puts the refused row's text into these boxes.
        number_boxes::accept({ Text2, Text3 });
        return;
    }
    WeatherRows rows;
    for (int n = 1; n < kRows; ++n) {
        WeatherRecord &w = rows[size_t(n - 1)];
        w.City = cell(n, 0);
        w.Min = cell(n, 1);
        w.Max = cell(n, 2);
        w.Climate = cell(n, 3);
        w.Icon = cell(n, 4);
        // Climate and icon are not tested: their cells are filled from the stored table or the
        // fixed condition list, not from typing.
        for (const QString &text : { w.City, w.Min, w.Max }) {
            const QString bad = firstOutsideCodePage(text);
            if (!bad.isEmpty()) {
                ShowMsg(QStringLiteral("Not saved: row %1 holds the character \"%2\", which the "
                                       "weather table cannot keep. Change it and save again.")
                            .arg(n)
                            .arg(bad));
                return;
            }
        }
    }
    QString error;
    if (!writeWeatherRows(rows, &error))
        ShowMsg(QStringLiteral("Not saved: ") + platform::paths::toNative(weatherTablePath())
            + QStringLiteral(" could not be written (") + error
            + QStringLiteral("). The table stays as it is on screen."));
}

void frmWeather::Command3_Click()
{
    // Only what was saved reaches the output.
    if (store().ChannelStarted == 1)
        output_link::callOutput("ShowWeatherData");
}

void frmWeather::Command2_Click()
{
    platform::windows::unload(QStringLiteral("frmWeather"));
}

// The event is passed on after the text is stored, so the box still does its own focus handling.
// FocusOut also arrives when another window becomes active, which stores the text as well.
bool frmWeather::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text1)
            Text1_LostFocus();
        else if (watched == Text2)
            Text2_LostFocus();
        else if (watched == Text3)
            Text3_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void frmWeather::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A null child means the double-click hit the window's bare background, not a control.
    if (childAt(event->position().toPoint()) == nullptr)
        ManualShotClick(this, QStringLiteral("Whether"));
    QWidget::mouseDoubleClickEvent(event);
}

void frmWeather::showCondition(int index)
{
    // The preview is larger than the picture, which stands in its top-left corner.
    QImage picture(65, 65, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so the background is filled before anything is
    // drawn.
    picture.fill(Picture1->palette().window().color());
    QPainter p(&picture);
    p.drawImage(0, 0, WeatherCondition::picture(index));
    p.setPen(Picture1->palette().windowText().color());
    p.setFont(Picture1->font());
    // 150 and 250 twips in from the corner: the text's top-left.
    p.drawText(QRect(10, 17, 55, 48), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("QUENVAR"));
    // Painting has to end before the image is converted to a pixmap.
    p.end();
    Picture1->setPixmap(QPixmap::fromImage(picture));
    Picture1->show();
}

void frmWeather::setCell(int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = MSFlexGrid1->item(row, column))
        item->setText(text);
}

// A missing item reads as empty text, the same as a blank cell.
QString frmWeather::cell(int row, int column) const
{
    const QTableWidgetItem *item = MSFlexGrid1->item(row, column);
    return item ? item->text() : QString();
}
