/*
 * Builds a group of ads from the library folder, each entry with its dates, play time and
 * advertiser details, and saves it as a .sc file. A click in the library list puts the file name
 * in Label15, which adding, opening, replicating and deleting then read. The grid is the working
 * copy: headings in row 0, entries from row 1. Edits write into its cells and set lblChanged to 1,
 * and SaveSeq turns the rows into records. A question to the user gives no answer in place; it
 * carries a short token, and the reply table below names the method that goes on from there.
 */
#include "ads/frmMakeScript.h"

#include "ads/ad_designer.h"
#include "ads/ad_file_record.h"
#include "ads/desktop_opener.h"
#include "ads/group_cells.h"
#include "ads/group_check.h"
#include "core/dialog_replies.h"
#include "core/dialogs.h"
#include "core/edition.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

// The registered name has to stay the same as the string cmdExit_Click passes to unload.
KELVANE_REGISTER_WINDOW(frmMakeScript);
// clang-format off
KELVANE_REGISTER_REPLIES(YesNo,
    { "3", "frmMakeScript", "", ReplyPass::Nothing },
    { "4", "frmMakeScript", "GA4", ReplyPass::Nothing },
    { "5", "frmMakeScript", "GA5", ReplyPass::Answer, true });
// The first field is the token handed to AskInput or AskYesNo and the third is the method that
// takes the reply, so a token changed here must change at its call too. Input replies pass the
// typed text, while GA4 takes no argument and GA5 takes the answer.
KELVANE_REGISTER_REPLIES(Input,
    { "DA", "frmMakeScript", "GoaheadDA", ReplyPass::Text },
    { "ED", "frmMakeScript", "GoaheadED", ReplyPass::Text });
// clang-format on

namespace {

// Widths are in twips, 1440 to the inch, and are turned into pixels in Form_Load. At 96 dpi a
// width of 600 comes to 40 pixels.
struct ColumnLayout {
    const char *heading;
    int widthTwips;
};

// The order must follow GroupColumn, since Form_Load uses the column number as the index here. The
// width of 0 for From Time hides that column, yet its cells still hold a value that is saved,
// copied and exported with the row.
const ColumnLayout kColumns[GroupColumn::Count] = {
    { "Sno", 600 }, { "Ad", 1365 }, { "From Date", 1200 }, { "From Time", 0 },
    { "To Date", 1200 }, { "Play Time", 900 }, { "Advertiser", 1400 }, { "Billed", 700 },
    { "Recd", 700 }, { "Remark", 2000 },
};

// Ticking Disable Ad writes this past date as the end date of the entry, so the row stays in the
// group with its advertiser details and can be given a new end date later.
const QString kDisabledDate = QStringLiteral("31-Dec-2000");

const QString kInvalidName = QStringLiteral(
    "Invalid file name... please type a name without \\ or / that is not only dots");

void showInvalidName()
{
    ShowMsg(kInvalidName);
}

// Gives the widget an object name and hands it back with its own type, so that creating, naming
// and storing a control fit in one expression. The first parameter is unused; the parent is set
// where the widget is constructed.
template <typename T>
T *named(QWidget *, const char *name, T *widget)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *b = named(parent, name, new QPushButton(caption, parent));
    b->setGeometry(geometry);
    return b;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QString &label, int top)
{
    auto *caption = new QLabel(label, parent);
    caption->setGeometry(8, top, 100, 22);
    auto *box = named(parent, name, new QLineEdit(parent));
    box->setGeometry(110, top, 200, 22);
    return box;
}

QString reportPath()
{
    return store().DataFolder + QStringLiteral("\\Missingads.txt");
}

// Adds lines to the report without clearing it; cmdValidate_Click removes the file before a run.
// An empty list returns before the file is opened, so an ad with nothing to report does not create
// an empty report. If the file cannot be opened the lines are dropped without a message.
void appendReportLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QFile report(platform::paths::toNative(reportPath()));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (const QString &line : lines)
        report.write(platform::toCodePage(line) + "\r\n");
}

} // namespace

// The controls are built first because the number and text marks below take pointers to them.
frmMakeScript::frmMakeScript()
{
    setObjectName(QStringLiteral("frmMakeScript"));
    buildControls();
    resize(1000, 600);
    // Amounts in whole currency units; the names and the remark are text.
    const auto amount = [] { return number_boxes::Range { 0, 999999999, true, true }; };
    // The upper limit of 999999999 lies below 2147483647, so an amount accepted here also fits the
    // 32-bit number that fillRowBuffer converts the cell to.
    number_boxes::mark(txtAmtBilled, QStringLiteral("Billed Rs"), amount, Command5);
    number_boxes::mark(txtAmtRecd, QStringLiteral("Received Rs"), amount, Command5);
    number_boxes::markText({ Text1, txtAdvName, txtRemark });
}

void frmMakeScript::buildControls()
{
    // The ad library.
    auto *libraryHeading = new QLabel(QStringLiteral("Ad Files Designed"), this);
    libraryHeading->setGeometry(8, 8, 200, 20);
    File1 = named(this, "File1", new FileListBox(this));
    File1->setGeometry(8, 30, 200, 380);
    connect(File1, &FileListBox::Click, this, &frmMakeScript::File1_Click);
    connect(File1, &FileListBox::DblClick, this, &frmMakeScript::File1_DblClick);
    Label15 = named(this, "Label15", new QLabel(this));
    Label15->hide();
    auto *note = new QLabel(QStringLiteral("Supports 1:6.4 Swf Animations"), this);
    note->setGeometry(8, 412, 200, 20);
    Command1 = button(this, "Command1", QStringLiteral("Open Ad File"), QRect(8, 436, 200, 26));
    Command2 = button(this, "Command2", QStringLiteral("Make New Ad File"), QRect(8, 464, 200, 26));
    Command9
        = button(this, "Command9", QStringLiteral("Replicate Ad File"), QRect(8, 492, 200, 26));
    Command3 = button(this, "Command3", QStringLiteral("Delete Ad File"), QRect(8, 520, 200, 26));
    connect(Command1, &QPushButton::clicked, this, &frmMakeScript::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMakeScript::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMakeScript::Command3_Click);
    connect(Command9, &QPushButton::clicked, this, &frmMakeScript::Command9_Click);

    // The row buttons.
    cmdAdd = button(this, "cmdAdd", QStringLiteral("A&dd >"), QRect(216, 60, 80, 26));
    cmdAdd->setToolTip(QStringLiteral("Add the selected file to display during the session"));
    cmdIns = button(this, "cmdIns", QStringLiteral("&Insert"), QRect(216, 90, 80, 26));
    cmdRemove = button(this, "cmdRemove", QStringLiteral("&Remove <"), QRect(216, 120, 80, 26));
    cmdRemove->setToolTip(QStringLiteral("Remove the selection"));
    cmdCopy = button(this, "cmdCopy", QStringLiteral("Copy"), QRect(216, 160, 80, 26));
    cmdPaste = button(this, "cmdPaste", QStringLiteral("Paste"), QRect(216, 190, 80, 26));
    // These start disabled because they have nothing to work on yet: File1_Click enables adding
    // and inserting, and FlexGrid1_Click enables the rest.
    for (QPushButton *b : { cmdAdd, cmdIns, cmdRemove, cmdCopy, cmdPaste })
        b->setEnabled(false);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMakeScript::cmdAdd_Click);
    connect(cmdIns, &QPushButton::clicked, this, &frmMakeScript::cmdIns_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmMakeScript::cmdRemove_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmMakeScript::cmdCopy_Click);
    connect(cmdPaste, &QPushButton::clicked, this, &frmMakeScript::cmdPaste_Click);
    auto *moveLabel = new QLabel(QStringLiteral("Move"), this);
    moveLabel->setGeometry(216, 230, 40, 20);
    UpDown1 = named(this, "UpDown1", new QWidget(this));
    UpDown1->setGeometry(260, 222, 24, 40);
    UpDown1Up = named(UpDown1, "UpDown1Up", new QToolButton(UpDown1));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Up->setGeometry(0, 0, 24, 20);
    UpDown1Down = named(UpDown1, "UpDown1Down", new QToolButton(UpDown1));
    UpDown1Down->setArrowType(Qt::DownArrow);
    UpDown1Down->setGeometry(0, 20, 24, 20);
    UpDown1->setEnabled(false);
    connect(UpDown1Up, &QToolButton::clicked, this, &frmMakeScript::UpDown1_UpClick);
    connect(UpDown1Down, &QToolButton::clicked, this, &frmMakeScript::UpDown1_DownClick);

    // The group grid.
    auto *gridHeading = new QLabel(QStringLiteral("Ads Selected in Group :"), this);
    gridHeading->setGeometry(304, 8, 200, 20);
    Label5 = named(this, "Label5", new QLabel(this));
    Label5->setGeometry(508, 8, 300, 20);
    // The grid starts with one row, the heading row. Code that empties the group sets the row
    // count back to 1, not 0.
    FlexGrid1 = named(this, "FlexGrid1", new QTableWidget(1, GroupColumn::Count, this));
    FlexGrid1->setGeometry(304, 30, 690, 330);
    FlexGrid1->horizontalHeader()->hide();
    FlexGrid1->verticalHeader()->hide();
    FlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrid1->installEventFilter(this);
    // Keys arrive at the table itself but mouse events arrive at its viewport, so the filter has
    // to sit on both.
    FlexGrid1->viewport()->installEventFilter(this);
    connect(FlexGrid1, &QTableWidget::cellClicked, this, &frmMakeScript::FlexGrid1_Click);
    // A hidden table serves as the clipboard for Copy and Paste. Unlike FlexGrid1 it has no
    // heading row, so its row 0 is the first copied entry.
    GridCopy = named(this, "GridCopy", new QTableWidget(0, GroupColumn::Count + 1, this));
    GridCopy->hide();
    lblSeqFile = named(this, "lblSeqFile", new QLabel(this));
    lblSeqFile->hide();
    // This hidden label is the unsaved-changes flag, "0" for saved and "1" for changed.
    // cmdExit_Click compares its text.
    lblChanged = named(this, "lblChanged", new QLabel(QStringLiteral("0"), this));
    lblChanged->hide();
    Check1 = named(this, "Check1", new QCheckBox(QStringLiteral("Auto Refresh Scrolls"), this));
    Check1->hide();
    connect(Check1, &QCheckBox::clicked, this, &frmMakeScript::Check1_Click);

    // The advertiser panel.
    picAdvDetails = named(this, "picAdvDetails", new QWidget(this));
    picAdvDetails->setGeometry(304, 366, 400, 190);
    txtAdvName = textBox(picAdvDetails, "txtAdvName", QStringLiteral("Advertiser :"), 4);
    txtAmtBilled = textBox(picAdvDetails, "txtAmtBilled", QStringLiteral("Billed Rs:"), 30);
    txtAmtRecd = textBox(picAdvDetails, "txtAmtRecd", QStringLiteral("Received Rs:"), 56);
    txtRemark = textBox(picAdvDetails, "txtRemark", QStringLiteral("Remark :"), 82);
    chkDisable
        = named(picAdvDetails, "chkDisable", new QCheckBox(QStringLiteral("Disable Ad"), picAdvDetails));
    chkDisable->setGeometry(110, 108, 200, 22);
    Command5 = button(picAdvDetails, "Command5", QStringLiteral("OK"), QRect(110, 136, 80, 26));
    connect(Command5, &QPushButton::clicked, this, &frmMakeScript::Command5_Click);
    picAdvDetails->hide();

    // The time panel.
    picTimeDetails = named(this, "picTimeDetails", new QWidget(this));
    // Takes the same place as the advertiser panel, so FlexGrid1_Click hides one when it shows the
    // other.
    picTimeDetails->setGeometry(304, 366, 400, 190);
    auto *timeHeading = new QLabel(QStringLiteral("Select Dates"), picTimeDetails);
    timeHeading->setGeometry(8, 4, 200, 20);
    auto *fromLabel = new QLabel(QStringLiteral("From"), picTimeDetails);
    fromLabel->setGeometry(8, 30, 60, 22);
    DTPicker1 = named(picTimeDetails, "DTPicker1", new QDateEdit(picTimeDetails));
    DTPicker1->setGeometry(70, 30, 140, 22);
    auto *toLabel = new QLabel(QStringLiteral("To"), picTimeDetails);
    toLabel->setGeometry(8, 56, 60, 22);
    DTPicker2 = named(picTimeDetails, "DTPicker2", new QDateEdit(picTimeDetails));
    DTPicker2->setGeometry(70, 56, 140, 22);
    for (QDateEdit *picker : { DTPicker1, DTPicker2 }) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        // The C locale keeps the month names English whatever the system language, in line with
        // dates such as 01-Jan-2021 in the grid cells.
        picker->setLocale(QLocale::c());
    }
    auto *timeLabel = new QLabel(QStringLiteral("Platytime :"), picTimeDetails);
    timeLabel->setGeometry(8, 82, 60, 22);
    Text1 = named(picTimeDetails, "Text1", new QLineEdit(picTimeDetails));
    Text1->setGeometry(70, 82, 140, 22);
    auto *hint = new QLabel(QStringLiteral("HH:MM:SS"), picTimeDetails);
    hint->setGeometry(216, 82, 80, 22);
    Command6 = button(picTimeDetails, "Command6", QStringLiteral("OK"), QRect(70, 110, 80, 26));
    connect(Command6, &QPushButton::clicked, this, &frmMakeScript::Command6_Click);
    picTimeDetails->hide();

    cmdSave = button(this, "cmdSave", QStringLiteral("&Save"), QRect(720, 370, 120, 28));
    cmdExit = button(this, "cmdExit", QStringLiteral("E&xit"), QRect(720, 404, 120, 28));
    cmdValidate = button(this, "cmdValidate", QStringLiteral("Validate Ads"), QRect(720, 438, 120, 28));
    cmdExport = button(this, "cmdExport", QStringLiteral("&Export"), QRect(720, 472, 120, 28));
    connect(cmdSave, &QPushButton::clicked, this, &frmMakeScript::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMakeScript::cmdExit_Click);
    connect(cmdValidate, &QPushButton::clicked, this, &frmMakeScript::cmdValidate_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmMakeScript::cmdExport_Click);
}

// Sets up the headings, the stored refresh choice and the library list. The path and the pattern
// of File1 must be set before its Refresh, which reads the folder with them.
void frmMakeScript::Form_Load()
{
    const SettingsStore &s = store();
    setWindowTitle(s.SoftwareName + QStringLiteral(" - Group Builder"));
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain")))
        setWindowIcon(main->windowIcon());
    group_cells::setUpGrid(FlexGrid1);
    for (int c = 0; c < GroupColumn::Count; ++c) {
        group_cells::setText(FlexGrid1, 0, c, QString::fromLatin1(kColumns[c].heading));
        const int width = platform::twipsToPixels(kColumns[c].widthTwips);
        // A width of 0 means hidden. The width is then left alone, since the column would not be
        // seen anyway.
        FlexGrid1->setColumnHidden(c, width == 0);
        if (width > 0)
            FlexGrid1->setColumnWidth(c, width);
    }
    lblChanged->setText(QStringLiteral("0"));
    Check1->setChecked(s.RefreshScrolls != 0);
    File1->Path = s.DataFolder + QStringLiteral("\\ads");
    // If one of these three edition flags is 1, .flc animations are left out of the list and so
    // cannot be picked for a group.
    File1->Pattern = s.VistrelEdition == 1 || s.QuillorProEdition == 1 || s.KeldraEdition == 1
                         ? QStringLiteral("*.ad;*.swf")
                         : QStringLiteral("*.ad;*.flc;*.swf");
    File1->Refresh();
}

// Reads the folder again each time the window becomes active, so ads made or removed while another
// window was in front show up in the list.
void frmMakeScript::Form_Activate()
{
    File1->Refresh();
}

void frmMakeScript::changeEvent(QEvent *event)
{
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test keeps the refresh to the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

// Watches the grid for two things: keys, passed to FlexGrid1_KeyDown before the table acts on
// them, and the rows where the mouse button goes down and up, which cmdCopy_Click later takes as
// the two ends of the range to copy.
bool frmMakeScript::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FlexGrid1 && event->type() == QEvent::KeyPress) {
        // The handler runs before the grid moves its cell for the key, as a key-down does.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key handler knows Delete by the code 46, which cmdRemove_Click and moveRememberedRow
        // also pass, so Qt's own value for the key is translated here. Delete is then consumed,
        // while other keys go on to the table.
        FlexGrid1_KeyDown(key == Qt::Key_Delete ? 46 : key);
        if (key == Qt::Key_Delete)
            return true;
    }
    if (watched == FlexGrid1->viewport()
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // rowAt gives -1 below the last row. Such a press or release counts as the last row, so a
        // drag that ends in the empty area still selects down to the end.
        int row = FlexGrid1->rowAt(int(mouse->position().y()));
        if (row < 0)
            row = FlexGrid1->rowCount() - 1;
        if (event->type() == QEvent::MouseButtonPress)
            RowSelDown = int16_t(row);
        else
            RowSelUp = int16_t(row);
    }
    return QWidget::eventFilter(watched, event);
}

void frmMakeScript::setChanged()
{
    lblChanged->setText(QStringLiteral("1"));
}

void frmMakeScript::setCurrentCell(int row, int column)
{
    group_cells::setCurrent(FlexGrid1, row, column);
}

QStringList frmMakeScript::rowCells(int row) const
{
    QStringList cells;
    for (int c = 0; c < GroupColumn::Count; ++c)
        cells << group_cells::text(FlexGrid1, row, c);
    return cells;
}

// Fills the whole row. Where the list is shorter than the column count the remaining cells are
// blanked, so no old text stays behind.
void frmMakeScript::putRow(int row, const QStringList &cells)
{
    for (int c = 0; c < GroupColumn::Count; ++c)
        group_cells::setText(FlexGrid1, row, c, c < cells.size() ? cells.at(c) : QString());
}

// Accepts positions from 1 up to the row count. Row 0 is refused to keep the headings on top, and
// a position equal to the row count appends: with four rows, 0 to 3, inserting at 4 adds a new
// last row.
bool frmMakeScript::insertRowAt(int row, const QStringList &cells)
{
    if (row < 1 || row > FlexGrid1->rowCount())
        return false;
    FlexGrid1->insertRow(row);
    putRow(row, cells);
    return true;
}

// Replaces the grid's content with the given records. Record k goes to row k + 1, below the
// headings, and the serial cell turns red where the entry is out of range for today's date.
void frmMakeScript::showGroup(const QList<AdGroupRecord> &entries)
{
    // Shrinking to the heading row first discards the old entries together with their colours;
    // growing straight to the new size would keep red cells from the group shown before.
    FlexGrid1->setRowCount(1);
    FlexGrid1->setRowCount(int(entries.size()) + 1);
    const QDate today = platform::today();
    for (int k = 0; k < entries.size(); ++k) {
        putRow(k + 1, groupCellsFromRecord(entries.at(k), k + 1));
        if (groupEntryOutOfRange(entries.at(k), today))
            group_cells::setBackground(FlexGrid1, k + 1, GroupColumn::Sno, group_cells::kRed);
    }
}

// Numbers the entries from 1 by their position, which is needed after each insert or removal. It
// also moves the current cell to the Ad column of the row that was current, so callers should not
// count on the column staying put.
void frmMakeScript::UpdateSerialNos()
{
    const int current = FlexGrid1->currentRow();
    for (int r = 1; r < FlexGrid1->rowCount(); ++r)
        group_cells::setText(FlexGrid1, r, GroupColumn::Sno, QString::number(r));
    setCurrentCell(current, GroupColumn::Ad);
}

// Writes the group to the scripts folder under the name in lblSeqFile and returns true only when
// the file was written. The refresh choice goes to the ini file first, so it is kept even if the
// group is then refused for a missing name or a bad row.
bool frmMakeScript::SaveSeq()
{
    SettingsStore &s = store();
    s.IniPath = s.DataFolder + u'\\' + s.IniFileName;
    const int16_t refresh = Check1->isChecked() ? 1 : 0;
    platform::profile::writeString(s.IniPath, QStringLiteral("General"),
        QStringLiteral("RefreshScrolls"), QString::number(refresh));
    s.RefreshScrolls = refresh;

    const QString path = s.DataFolder + QStringLiteral("\\scripts\\") + lblSeqFile->text()
                         + QStringLiteral(".sc");
    if (platform::trimBlanks(lblSeqFile->text()).isEmpty()) {
        ShowMsg(QStringLiteral("Group not saved: the group has no name"));
        return false;
    }
    // All rows are converted before anything is written. One bad row therefore stops the save with
    // its number and reason, and the group file on disk is not touched.
    QList<AdGroupRecord> entries;
    for (int r = 1; r < FlexGrid1->rowCount(); ++r) {
        QString why;
        const std::optional<AdGroupRecord> entry = groupRecordFromCells(rowCells(r), &why);
        if (!entry) {
            ShowMsg(QStringLiteral("Group not saved: row %1: %2").arg(r).arg(why));
            return false;
        }
        entries.append(*entry);
    }
    QString error;
    if (!writeGroupFile(path, entries, &error)) {
        ShowMsg(QStringLiteral("Group file could not be saved: ") + path + QStringLiteral("\r\n")
                + error);
        return false;
    }
    return true;
}

void frmMakeScript::File1_Click()
{
    const QString name = File1->selectedFileName();
    Label15->setText(name);
    const QString kind = name.right(3).toUpper();
    // Only a definition can be opened in the designer, so the button is off for movies and
    // animations. For "Sale.ad" the last three characters are ".AD", which matches neither kind.
    Command1->setEnabled(kind != u"FLC" && kind != u"SWF");
    cmdAdd->setEnabled(true);
    cmdIns->setEnabled(true);
}

void frmMakeScript::File1_DblClick()
{
    const QString kind = File1->selectedFileName().right(3).toUpper();
    if (kind != u"FLC" && kind != u"SWF")
        Command1_Click();
}

// Loads the definition and its layout into the designer, then has it open the ad's text. The text
// file shares the base name: "Sale.ad" without its last three characters is "Sale", which gives
// "Sale.mt".
void frmMakeScript::Command1_Click()
{
    const QString name = Label15->text();
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("Please select an Ad file ..."));
        return;
    }
    GetVarsFromTad();
    const QString base = name.left(name.size() - 3);
    store().AdTextFileName = base + QStringLiteral(".mt");
    if (AdDesigner *designer = adDesigner())
        designer->openAdText(base);
}

void frmMakeScript::Command2_Click()
{
    if (QWidget *dialog = platform::windows::load(QStringLiteral("frmMakeAdLine")))
        dialog->show();
}

void frmMakeScript::Command9_Click()
{
    if (Label15->text().isEmpty()) {
        ShowMsg(QStringLiteral("Please select an Ad file to Replicate..."));
        return;
    }
    AskInput(QStringLiteral("Replicate Ad"), QStringLiteral("Enter Duplicate Ad name :"),
        QStringLiteral("DA"));
}

namespace {

// Copies a library file over any file of the target name, atomically.
bool copyLibraryFile(const QString &from, const QString &to)
{
    QFile source(platform::paths::toNative(from));
    if (!source.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("Ad file could not be copied: ") + from + QStringLiteral("\r\n")
                + source.errorString());
        return false;
    }
    QString error;
    // The source is read whole and then written atomically, so a write that fails leaves any
    // earlier file of the target name as it was.
    if (!platform::writeFileAtomically(platform::paths::toNative(to), source.readAll(), &error)) {
        ShowMsg(QStringLiteral("Ad file could not be copied to: ") + to + QStringLiteral("\r\n")
                + error);
        return false;
    }
    return true;
}

// A file that does not exist counts as removed. This lets GA4 carry on when an ad has no text
// file, or no .UTF file beside it.
bool removeLibraryFile(const QString &path)
{
    QFile file(platform::paths::toNative(path));
    if (!file.exists() || file.remove())
        return true;
    ShowMsg(QStringLiteral("Ad file could not be deleted: ") + path + QStringLiteral("\r\n")
            + file.errorString());
    return false;
}

bool endsWithNoCase(const QString &text, const char *end)
{
    return text.endsWith(QLatin1String(end), Qt::CaseInsensitive);
}

} // namespace

// Takes the typed name for a copy of the selected ad. An empty name, or the name the ad already
// has with or without .ad, ends it quietly: for "Sale.ad" both "sale" and "SALE.AD" do nothing.
void frmMakeScript::GoaheadDA(const QString &newName)
{
    const QString selected = Label15->text();
    if (newName.isEmpty() || selected.isEmpty()
        || newName.compare(selected, Qt::CaseInsensitive) == 0
        || (newName + QStringLiteral(".ad")).compare(selected, Qt::CaseInsensitive) == 0)
        return;
    // A Flash movie or an animation keeps its own extension.
    const bool movie = endsWithNoCase(selected, ".swf") || endsWithNoCase(selected, ".flc");
    // With "clip.swf" selected, the name "new" gives "new.swf"; with "Sale.ad" it gives "new.ad".
    // The name is checked with its extension on, before it becomes part of a path.
    const QString target = newName + (movie ? selected.right(4) : QStringLiteral(".ad"));
    if (!platform::isSafeFileName(target)) {
        showInvalidName();
        return;
    }
    const QString folder = File1->Path + u'\\';
    // The companions are copied only after the main file succeeded and only for a definition, as a
    // movie or animation is a single file.
    if (copyLibraryFile(folder + selected, folder + target) && !movie
        && endsWithNoCase(selected, "ad")) {
        const QString fromText = folder + selected.left(selected.size() - 3) + QStringLiteral(".mt");
        const QString toText = folder + newName + QStringLiteral(".mt");
        // The .UTF file is optional, so it is looked for first; without this test an ad that has
        // none would bring up a copy error.
        if (copyLibraryFile(fromText, toText)
            && platform::paths::isFile(fromText + QStringLiteral(".UTF")))
            copyLibraryFile(fromText + QStringLiteral(".UTF"), toText + QStringLiteral(".UTF"));
    }
    File1->Refresh();
}

void frmMakeScript::Command3_Click()
{
    if (Label15->text().isEmpty()) {
        ShowMsg(QStringLiteral("Please select an Ad file..."));
        return;
    }
    AskYesNo(QStringLiteral("Delete!"),
        QStringLiteral("Delete Ad File ") + Label15->text() + QStringLiteral(" ?"),
        QStringLiteral("4"));
}

// Runs after the question with token 4. The name is read from Label15 again because the question
// did not carry it. For a definition the .mt text and its .UTF companion go too, each step only if
// the one before it succeeded.
void frmMakeScript::GA4()
{
    const QString selected = Label15->text();
    if (selected.isEmpty())
        return;
    const QString folder = File1->Path + u'\\';
    if (removeLibraryFile(folder + selected) && endsWithNoCase(selected, ".ad")) {
        const QString text = folder + selected.left(selected.size() - 3) + QStringLiteral(".mt");
        if (removeLibraryFile(text))
            removeLibraryFile(text + QStringLiteral(".UTF"));
    }
    File1->Refresh();
}

// Returns the reason a new ad may not use these names, or an empty string when it may. Both names
// are checked before the folder is searched, so an unsuitable name never becomes part of a path.
QString newAdNameRefusal(const QString &textFileName, const QString &adName)
{
    const QString folder = store().DataFolder + QStringLiteral("\\ads\\");
    const QString definition = adName + QStringLiteral(".ad");
    if (!platform::isSafeFileName(definition) || !platform::isSafeFileName(textFileName))
        return kInvalidName;
    // A new ad overwrites neither a text file nor a definition.
    if (platform::paths::isFile(folder + textFileName)
        || platform::paths::isFile(folder + definition))
        return QStringLiteral("Ad file by that name already exists... please try again with a "
                              "different Ad filename");
    return {};
}

// Starts a new ad. The first argument is not used; the text file name comes from the store's
// AdTextFileName, which must be set beforehand. The designer begins the ad, receives the last
// stored layout, and only then shows it.
void frmMakeScript::GoaheadNF(const QString &, const QString &adName)
{
    if (adName.isEmpty())
        return;
    SettingsStore &s = store();
    if (const QString refusal = newAdNameRefusal(s.AdTextFileName, adName); !refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    AdDesigner *designer = adDesigner();
    if (designer)
        designer->beginNewAd(adName);
    // Read whole: the layout string is 120 characters.
    GetVarsFromScrollPos(platform::profile::readString(s.DataFolder + u'\\' + s.IniFileName, QStringLiteral("General"),
        QStringLiteral("ScrollPos"), QString(), 1024));
    if (designer)
        designer->showNewAd();
}

// Reads the selected ad's definition. Field B of the first record holds the layout string, and the
// records after it go to the designer as a separate list. An empty result leaves the designer and
// the scroll speed unchanged.
void frmMakeScript::GetVarsFromTad()
{
    const QList<AdFileRecord> records
        = readAdFile(store().DataFolder + QStringLiteral("\\ads\\") + Label15->text());
    AdDesigner *designer = adDesigner();
    if (records.isEmpty())
        return;
    GetVarsFromScrollPos(records.first().B);
    if (designer)
        designer->applyDefinition(records.first(), records.mid(1));
}

// Turns a layout string into values for the current frame size, stores the scroll speed and passes
// the layout to the designer, if there is one. The speed is stored even without a designer.
void frmMakeScript::GetVarsFromScrollPos(const QString &text)
{
    SettingsStore &s = store();
    ScrollLayout layout;
    try {
        layout = ScrollPositionString::parse(text, s.FrameWidth, s.FrameHeight);
    } catch (const platform::RuntimeError &) {
        // A layout with a number too large to hold reads as none: every field its default.
        layout = ScrollPositionString::parse(QString(), s.FrameWidth, s.FrameHeight);
    }
    s.CaptionScrollSpeed = int16_t(layout.ScrollSpeed);
    if (AdDesigner *designer = adDesigner())
        designer->applyScrollLayout(layout);
}

// Makes the cells of a fresh entry for the selected library file, with a wide date range to start
// from. The serial number stays blank because the callers number the rows, and the remaining cells
// are blank for the user to fill.
QStringList frmMakeScript::newEntryCells() const
{
    QStringList cells(GroupColumn::Count);
    cells[GroupColumn::Ad] = Label15->text();
    cells[GroupColumn::FromDate] = QStringLiteral("01-Jan-2021");
    cells[GroupColumn::FromTime] = QStringLiteral("0001");
    cells[GroupColumn::ToDate] = QStringLiteral("31-Dec-") + QString::number(dateRuleYear(store()));
    return cells;
}

// Appends the entry at the end. The new row's index equals the old row count and is also its
// serial number: headings plus three entries make four rows, so the new entry is row 4 with number
// 4.
void frmMakeScript::cmdAdd_Click()
{
    setChanged();
    const int row = FlexGrid1->rowCount();
    FlexGrid1->setRowCount(row + 1);
    QStringList cells = newEntryCells();
    cells[GroupColumn::Sno] = QString::number(row);
    putRow(row, cells);
    UpdateSerialNos();
}

void frmMakeScript::cmdIns_Click()
{
    setChanged();
    // Before any row was clicked the new entry goes first.
    const int row = std::max<int>(RememberedRow, 1);
    // A remembered row can lie past the end once entries have been removed. Nothing is inserted
    // then, except before the first click, when position 1 is valid even in an empty group.
    if (RememberedRow == 0 || row < FlexGrid1->rowCount())
        insertRowAt(row, newEntryCells());
    UpdateSerialNos();
}

void frmMakeScript::removeCurrentRow()
{
    const int row = FlexGrid1->currentRow();
    if (row >= 1)
        FlexGrid1->removeRow(row);
}

// Code 46 removes the current entry; other codes only renumber. Removing the last remaining entry
// cuts the grid back to its heading row and returns early, as there is nothing left to number.
void frmMakeScript::FlexGrid1_KeyDown(int KeyCode)
{
    if (KeyCode == 46) {
        const int entries = FlexGrid1->rowCount() - 1;
        if (entries == 0)
            return;
        setChanged();
        if (entries == 1) {
            FlexGrid1->setRowCount(1);
            return;
        }
        removeCurrentRow();
    }
    UpdateSerialNos();
}

void frmMakeScript::cmdRemove_Click()
{
    setChanged();
    FlexGrid1_KeyDown(46);
}

// Copies a row's cells into m_buffer, from which the advertiser panel is filled and a moved row is
// rebuilt. The serial number is left out, since it depends on the position.
void frmMakeScript::fillRowBuffer(int row)
{
    // The amounts are held as whole numbers; a text too large for one stays as typed.
    const auto amount = [&](int column) {
        const QString text = group_cells::text(FlexGrid1, row, column);
        // An amount of 3000000000 is beyond the 32-bit limit of 2147483647, so the conversion
        // throws and the cell's own text is kept instead.
        try {
            return QString::number(platform::toI32(platform::leadingNumber(text)));
        } catch (const platform::RuntimeError &) {
            return text;
        }
    };
    m_buffer.Ad = group_cells::text(FlexGrid1, row, GroupColumn::Ad);
    m_buffer.FromDate = group_cells::text(FlexGrid1, row, GroupColumn::FromDate);
    m_buffer.ToDate = group_cells::text(FlexGrid1, row, GroupColumn::ToDate);
    m_buffer.FromTime = group_cells::text(FlexGrid1, row, GroupColumn::FromTime);
    m_buffer.PlayTime = group_cells::text(FlexGrid1, row, GroupColumn::PlayTime);
    m_buffer.Advertiser = group_cells::text(FlexGrid1, row, GroupColumn::Advertiser);
    m_buffer.Billed = amount(GroupColumn::Billed);
    m_buffer.Recd = amount(GroupColumn::Recd);
    m_buffer.Remark = group_cells::text(FlexGrid1, row, GroupColumn::Remark);
}

// Moves the row clicked last by one place: it is read into the buffer, removed and inserted again
// at its new position. A first row going up, a last row going down or a remembered row no longer
// in the grid is left alone, before the change flag is set.
void frmMakeScript::moveRememberedRow(int step)
{
    const int from = RememberedRow;
    const int last = FlexGrid1->rowCount() - 1;
    if (from < 1 || from > last || (step > 0 && from == last) || (step < 0 && from == 1))
        return;
    setChanged();
    // Read again now, so an edit made since the click moves with the row.
    fillRowBuffer(from);
    // The removal works on the current row, which may no longer be the remembered one, so the
    // current cell is set first. Otherwise a different entry could be deleted.
    setCurrentCell(from, GroupColumn::Ad);
    FlexGrid1_KeyDown(46);
    const int to = from + step;
    QStringList cells(GroupColumn::Count);
    cells[GroupColumn::Ad] = m_buffer.Ad;
    cells[GroupColumn::FromDate] = m_buffer.FromDate;
    cells[GroupColumn::FromTime] = m_buffer.FromTime;
    cells[GroupColumn::ToDate] = m_buffer.ToDate;
    cells[GroupColumn::PlayTime] = m_buffer.PlayTime;
    cells[GroupColumn::Advertiser] = m_buffer.Advertiser;
    cells[GroupColumn::Billed] = m_buffer.Billed;
    cells[GroupColumn::Recd] = m_buffer.Recd;
    cells[GroupColumn::Remark] = m_buffer.Remark;
    // The target needs no correction for the removed row. Moving row 4 down in a grid of rows 0 to
    // 5 leaves rows 0 to 4, and inserting at 5 then appends it as the last row.
    insertRowAt(to, cells);
    setCurrentCell(to, GroupColumn::Ad);
    UpdateSerialNos();
    // The remembered row follows the entry, so pressing the arrow again moves the same one
    // further.
    RememberedRow = int16_t(to);
}

void frmMakeScript::UpDown1_UpClick()
{
    moveRememberedRow(-1);
}

void frmMakeScript::UpDown1_DownClick()
{
    moveRememberedRow(1);
}

// Remembers the clicked row for inserting and moving, and picks the panel by column: the dates and
// play time open the time panel, the ad name and the advertiser columns open the advertiser panel.
// The move arrows are enabled for the second group and disabled for the first. A click on the
// headings does nothing.
void frmMakeScript::FlexGrid1_Click()
{
    const int row = FlexGrid1->currentRow();
    const int c = FlexGrid1->currentColumn();
    if (row < 1)
        return;
    cmdRemove->setEnabled(true);
    RememberedRow = int16_t(row);
    picAdvDetails->setVisible(c >= GroupColumn::Advertiser && c <= GroupColumn::Remark);
    // A click on one of these columns loads all three values, because Command6_Click writes all
    // three back together.
    if (c == GroupColumn::FromDate || c == GroupColumn::ToDate || c == GroupColumn::PlayTime) {
        // A cell that holds no date leaves its picker as it was.
        if (const auto from = platform::textToDashedDate(
                group_cells::text(FlexGrid1, row, GroupColumn::FromDate)))
            DTPicker1->setDate(*from);
        if (const auto to = platform::textToDashedDate(
                group_cells::text(FlexGrid1, row, GroupColumn::ToDate)))
            DTPicker2->setDate(*to);
        Text1->setText(group_cells::text(FlexGrid1, row, GroupColumn::PlayTime));
        picAdvDetails->hide();
        picTimeDetails->show();
        setCurrentCell(row, c);
        UpDown1->setEnabled(false);
    } else if (c == GroupColumn::Ad || c >= GroupColumn::Advertiser) {
        picAdvDetails->show();
        picTimeDetails->hide();
        fillRowBuffer(row);
        txtAdvName->setText(m_buffer.Advertiser);
        txtAmtBilled->setText(m_buffer.Billed);
        txtAmtRecd->setText(m_buffer.Recd);
        txtRemark->setText(m_buffer.Remark);
        setCurrentCell(row, c);
        cmdCopy->setEnabled(true);
        cmdPaste->setEnabled(true);
        UpDown1->setEnabled(true);
    } else if (c == GroupColumn::FromTime) {
        picTimeDetails->hide();
        UpDown1->setEnabled(false);
    }
}

// Writes the advertiser panel into the current row. It does nothing if an amount is refused, the
// advertiser is empty or no entry is current. Clearing the panel afterwards also means that a
// second press of OK finds no advertiser and changes nothing.
void frmMakeScript::Command5_Click()
{
    if (!number_boxes::accept({ txtAmtBilled, txtAmtRecd }))
        return;
    const int row = FlexGrid1->currentRow();
    if (txtAdvName->text().isEmpty() || row < 1)
        return;
    setChanged();
    group_cells::setText(FlexGrid1, row, GroupColumn::Advertiser, txtAdvName->text());
    group_cells::setText(FlexGrid1, row, GroupColumn::Billed, txtAmtBilled->text());
    group_cells::setText(FlexGrid1, row, GroupColumn::Recd, txtAmtRecd->text());
    group_cells::setText(FlexGrid1, row, GroupColumn::Remark, txtRemark->text());
    if (chkDisable->isChecked())
        group_cells::setText(FlexGrid1, row, GroupColumn::ToDate, kDisabledDate);
    txtAdvName->clear();
    txtRemark->clear();
    txtAmtBilled->setText(QStringLiteral("0"));
    txtAmtRecd->setText(QStringLiteral("0"));
    chkDisable->setChecked(false);
}

void frmMakeScript::Command6_Click()
{
    const int row = FlexGrid1->currentRow();
    if (row < 1)
        return;
    setChanged();
    group_cells::setText(FlexGrid1, row, GroupColumn::FromDate,
        platform::formatDashedDate(DTPicker1->date()));
    group_cells::setText(FlexGrid1, row, GroupColumn::ToDate,
        platform::formatDashedDate(DTPicker2->date()));
    group_cells::setText(FlexGrid1, row, GroupColumn::PlayTime, Text1->text());
}

// Copies the rows between mouse press and release, in either direction, with their colours. The
// start is raised to 1 to leave out the headings: a drag from row 3 up to row 0 copies rows 1 to
// 3. A range that no longer fits the grid, or covers only the headings, leaves the earlier copy in
// place; an empty group clears it.
void frmMakeScript::cmdCopy_Click()
{
    const int rows = FlexGrid1->rowCount();
    if (rows == 1) {
        GridCopy->setRowCount(0);
        return;
    }
    if (RowSelDown >= rows || RowSelUp >= rows)
        return;
    const int first = std::max(1, int(std::min(RowSelDown, RowSelUp)));
    const int last = std::max(RowSelDown, RowSelUp);
    if (last < first)
        return;
    GridCopy->setRowCount(0);
    GridCopy->setRowCount(last - first + 1);
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < GroupColumn::Count; ++c) {
            group_cells::setText(GridCopy, r - first, c, group_cells::text(FlexGrid1, r, c));
            group_cells::setBackground(
                GridCopy, r - first, c, group_cells::background(FlexGrid1, r, c));
        }
    }
}

// Appends the copied entries at the end, whatever row is current. GridCopy keeps its content, so
// the same rows can be pasted again.
void frmMakeScript::cmdPaste_Click()
{
    if (GridCopy->rowCount() == 0)
        return;
    setChanged();
    for (int k = 0; k < GridCopy->rowCount(); ++k) {
        const int row = FlexGrid1->rowCount();
        FlexGrid1->setRowCount(row + 1);
        QStringList cells(GroupColumn::Count);
        for (int c = GroupColumn::Ad; c < GroupColumn::Count; ++c)
            cells[c] = group_cells::text(GridCopy, k, c);
        putRow(row, cells);
        // Sno and Ad are the two columns that showGroup and cmdValidate_Click colour, so their
        // marks travel with the copy.
        for (int c : { int(GroupColumn::Sno), int(GroupColumn::Ad) })
            group_cells::setBackground(FlexGrid1, row, c, group_cells::background(GridCopy, k, c));
    }
    for (int r = 1; r < FlexGrid1->rowCount(); ++r)
        group_cells::setText(FlexGrid1, r, GroupColumn::Sno, QString::number(r));
    setCurrentCell(FlexGrid1->currentRow(), GroupColumn::Sno);
}

// The change flag is cleared only after a successful save, so cmdExit_Click still asks when the
// save was refused.
void frmMakeScript::cmdSave_Click()
{
    if (SaveSeq())
        lblChanged->setText(QStringLiteral("0"));
}

void frmMakeScript::cmdExit_Click()
{
    if (lblChanged->text() != u"0") {
        AskYesNo(QStringLiteral("Exit Ad File"),
            QStringLiteral("Ad File is not saved after changes...\r\n Exit anyway?"),
            QStringLiteral("3"));
        return;
    }
    platform::windows::unload(QStringLiteral("frmMakeScript"));
}

// Changes the setting in the store only; SaveSeq is what writes it to the ini file.
void frmMakeScript::Check1_Click()
{
    store().RefreshScrolls = Check1->isChecked() ? 1 : 0;
}

// Checks one ad by name and adds its findings to the report. Callers get 1 for a missing graphic,
// 0 when all is present, and an empty value for the other outcomes, which must not be mistaken for
// 0.
QVariant frmMakeScript::CheckMissingAdFile(const QString &name)
{
    const AdFileCheckResult result = checkAdFile(store().DataFolder, name);
    appendReportLines(result.reportLines);
    switch (result.outcome) {
    case AdFileCheck::GraphicMissing: return 1;
    case AdFileCheck::AllPresent: return 0;
    default: return QVariant();
    }
}

// Checks each entry's file and the graphics it refers to, colours the Ad cell and writes a report,
// which is opened only when something was found. The old report is deleted first so that it lists
// this run alone.
void frmMakeScript::cmdValidate_Click()
{
    const QString dataFolder = store().DataFolder;
    QFile::remove(platform::paths::toNative(reportPath()));
    setCurrentCell(FlexGrid1->currentRow(), GroupColumn::Ad);
    bool finding = false;
    for (int r = 1; r < FlexGrid1->rowCount(); ++r) {
        const QString name = group_cells::text(FlexGrid1, r, GroupColumn::Ad);
        if (!platform::paths::isFile(dataFolder + QStringLiteral("\\ads\\") + name)) {
            group_cells::setBackground(FlexGrid1, r, GroupColumn::Ad, group_cells::kRed);
            finding = true;
            // Without the ad file there are no graphics to look up, so the missing ad is reported
            // and the loop goes on to the next row.
            appendReportLines({ missingAdLine(name) });
            continue;
        }
        const AdFileCheckResult result = checkAdFile(dataFolder, name);
        appendReportLines(result.reportLines);
        if (result.outcome == AdFileCheck::GraphicMissing)
            group_cells::setBackground(FlexGrid1, r, GroupColumn::Ad, group_cells::kWhite);
        // A definition without graphics is reported, so it counts, uncoloured.
        if (result.outcome == AdFileCheck::GraphicMissing
            || result.outcome == AdFileCheck::NoGraphics)
            finding = true;
    }
    if (!finding) {
        ShowMsg(QStringLiteral("All ads used in this sequence are OK!"));
        return;
    }
    ShowMsg(QStringLiteral("Red coloured ads are not available on the computer... please remove "
                           "them now manually\r\n"
                           "White coloured entries have missing graphic files in them... Please "
                           "open them manually and edit the ads..."));
    openOnDesktop(platform::paths::toNative(reportPath()));
}

void frmMakeScript::cmdExport_Click()
{
    AskInput(QStringLiteral("Export Data"), QStringLiteral("Enter file name"), QStringLiteral("ED"));
}

void frmMakeScript::GoaheadED(const QString &name)
{
    // The name is kept in a member because the next question's reply brings only the answer, not
    // the name typed before it.
    m_exportName = name;
    AskYesNo(QStringLiteral("Save!"),
        QStringLiteral("Save as MS Excel Format?\r\n'No' will save as text file"),
        QStringLiteral("5"));
}

// Runs for the format question, where answer 6 is Yes and gives an .xls name, and other answers
// give .txt. The lines written are the same for both; only the extension differs. A blank name
// ends the export quietly.
void frmMakeScript::GA5(int answer)
{
    if (platform::trimBlanks(m_exportName).isEmpty())
        return;
    const QString extension = answer == 6 ? QStringLiteral("xls") : QStringLiteral("txt");
    const QString fileName = m_exportName + u'.' + extension;
    if (!platform::isSafeFileName(fileName)) {
        showInvalidName();
        return;
    }
    const QString folder = store().DataFolder + QStringLiteral("\\data\\");
    QFile file(platform::paths::toNative(folder + fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        ShowMsg(QStringLiteral("Export file could not be written: ") + folder + fileName);
        return;
    }
    QByteArray bytes;
    // Starts at row 0, so the headings become the first exported line, followed by the entries in
    // grid order.
    for (int r = 0; r < FlexGrid1->rowCount(); ++r)
        bytes += platform::toCodePage(exportLine(rowCells(r))) + "\r\n";
    file.write(bytes);
    // Closing writes out what is still buffered, so the file is complete before its folder opens
    // on the desktop.
    file.close();
    openOnDesktop(platform::paths::toNative(folder));
}
