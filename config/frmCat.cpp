/*
 * Lets the operator edit eight named category folders, two special folders and the spot-ad folder.
 * Form_Load fills the boxes from the shared store, and Command2_Click writes them to two ini
 * files, updating the store only after each write succeeds. Rows count from 0 to 10: 0 to 7 are
 * the categories, 8 and 9 the special folders in txtVideoPath, and 10 is txtAdPath. A chosen
 * folder arrives through SelectedFolder in the store, and PathSelected puts it in the row that
 * cmdSelPath_Click or dropOnto left in SelectedRow.
 */
#include "config/frmCat.h"

#include "config/folder_choice.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

KELVANE_REGISTER_WINDOW(frmCat);

namespace {

// Rows are 26 pixels apart and the boxes 22 high, which leaves a gap of 4.
constexpr int kRowHeight = 26;
constexpr int kTop = 40;
// Start-up reads each category key into 48 characters, so a longer value comes back cut.
constexpr int kStoredLength = 47;
constexpr int32_t kRed = 0x0000FF;

QString name(const char *base, int i)
{
    return QString::fromLatin1(base) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

} // namespace

// Builds the widgets and connections only; the texts and the edition's layout come later, in
// Form_Load. The widgets have this window or Frame1 as parent, so Qt deletes them with it, and
// positions inside Frame1 count from its corner.
frmCat::frmCat()
{
    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 8, 620, 400);
    Label1 = named(new QLabel(QStringLiteral("Name"), Frame1), QStringLiteral("Label1"));
    Label1->setGeometry(40, 14, 100, 20);
    Label5 = named(new QLabel(QStringLiteral("Video Folder"), Frame1), QStringLiteral("Label5"));
    Label5->setGeometry(150, 14, 200, 20);
    // Row 0 lies at y 40 and row 10 at 40 + 10 * 26 = 300.
    const auto rowY = [](int row) { return kTop + row * kRowHeight; };
    for (int i = 0; i < 8; ++i) {
        Label4[size_t(i)] = named(new QLabel(QString::number(i + 1), Frame1), name("Label4", i));
        Label4[size_t(i)]->setGeometry(10, rowY(i), 24, 22);
        TextCat[size_t(i)] = named(new QLineEdit(Frame1), name("TextCat", i));
        // The validator stops typing past 10 characters but does not touch setText, so a longer
        // name from the store or from a folder stays whole. longValueRow therefore checks the
        // names as well.
        TextCat[size_t(i)]->setValidator(new folder_choice::TypingLimit(10, TextCat[size_t(i)]));
        TextCat[size_t(i)]->setGeometry(40, rowY(i), 100, 22);
    }
    Label7
        = named(new QLabel(QStringLiteral("No Scrolls Folder"), Frame1), QStringLiteral("Label7"));
    Label7->setGeometry(10, rowY(8), 130, 22);
    Label6 = named(
        new QLabel(QStringLiteral("Default Filler Path"), Frame1), QStringLiteral("Label6"));
    Label6->setGeometry(10, rowY(9), 130, 22);
    Label2 = named(new QLabel(QStringLiteral("Spot Ad Path"), Frame1), QStringLiteral("Label2"));
    Label2->setGeometry(10, rowY(10), 130, 22);
    for (int i = 0; i < 10; ++i) {
        txtVideoPath[size_t(i)] = named(new QLineEdit(Frame1), name("txtVideoPath", i));
        txtVideoPath[size_t(i)]->setGeometry(150, rowY(i), 300, 22);
    }
    txtAdPath = named(new QLineEdit(Frame1), QStringLiteral("txtAdPath"));
    txtAdPath->setGeometry(150, rowY(10), 300, 22);
    for (int i = 0; i <= 10; ++i) {
        cmdSelPath[size_t(i)]
            = named(new QPushButton(QStringLiteral("Select"), Frame1), name("cmdSelPath", i));
        cmdSelPath[size_t(i)]->setGeometry(456, rowY(i), 70, 22);
        cmdOpenPath[size_t(i)]
            = named(new QPushButton(QStringLiteral("Open"), Frame1), name("cmdOpenPath", i));
        cmdOpenPath[size_t(i)]->setGeometry(530, rowY(i), 70, 22);
        // The row is captured by value, because the loop variable is gone by the time a button is
        // clicked.
        connect(
            cmdSelPath[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSelPath_Click(i); });
        connect(cmdOpenPath[size_t(i)], &QPushButton::clicked, this,
            [this, i] { cmdOpenPath_Click(i); });
    }
    for (int i = 0; i < 3; ++i) {
        Shape[size_t(i)]
            = named(new QFrame(Frame1), QStringLiteral("Shape") + QString::number(i + 1));
        Shape[size_t(i)]->setFrameShape(QFrame::Box);
        Shape[size_t(i)]->setGeometry(4, rowY(8 + i) - 2, 606, kRowHeight);
        // The frames are created after the boxes and would lie on top of them; lowering them keeps
        // the boxes and buttons of rows 8 to 10 clickable.
        Shape[size_t(i)]->lower();
    }
    chkFillerScrolls
        = named(new QCheckBox(QStringLiteral("Hide Scrolls during Filler Videos"), Frame1),
            QStringLiteral("chkFillerScrolls"));
    chkFillerScrolls->setGeometry(10, rowY(11) + 4, 300, 22);
    Command2 = namedButton(this, QStringLiteral("Command2"), QStringLiteral("&OK"));
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("E&xit"));
    Command3 = namedButton(this, QStringLiteral("Command3"), QStringLiteral("&More Folders"));
    Command3->setGeometry(8, 416, 120, 26);
    Command2->setGeometry(420, 416, 100, 26);
    Command1->setGeometry(528, 416, 100, 26);
    Label3 = named(
        new QLabel(QStringLiteral("Saving... Please Wait"), this), QStringLiteral("Label3"));
    Label3->setGeometry(140, 420, 200, 20);
    Label3->hide();
    File1 = named(new FileListBox(this), QStringLiteral("File1"));
    File1->hide();
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    // Only the interval is set here; the timer stays idle until HideFrmData starts it.
    Timer1->setInterval(1000);
    resize(636, 452);

    connect(Command2, &QPushButton::clicked, this, &frmCat::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmCat::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmCat::Command3_Click);
    connect(Timer1, &QTimer::timeout, this, &frmCat::Timer1_Timer);
    // Category names and folders.
    for (QLineEdit *box : TextCat)
        number_boxes::markText({ box });
    for (QLineEdit *box : txtVideoPath)
        number_boxes::markText({ box });
    number_boxes::markText({ txtAdPath });
}

// Sets the layout first, then the drops, then the texts. Hidden rows are filled too, because
// Command2_Click saves all the boxes and would otherwise write empty values over the stored ones.
void frmCat::Form_Load()
{
    SettingsStore &s = store();
    setWindowTitle(s.SoftwareName + QStringLiteral(" - Folders"));
    if (s.NumbreloEdition == 1) {
        for (int i = 0; i <= 8; ++i) {
            // Label4 and TextCat have eight elements, while the loop also runs over row 8, which
            // has only a path and its buttons.
            if (i < 8) {
                Label4[size_t(i)]->hide();
                TextCat[size_t(i)]->hide();
            }
            txtVideoPath[size_t(i)]->hide();
            cmdSelPath[size_t(i)]->hide();
            cmdOpenPath[size_t(i)]->hide();
        }
        for (QWidget *w :
            { static_cast<QWidget *>(Command3), static_cast<QWidget *>(chkFillerScrolls),
                static_cast<QWidget *>(Label7), static_cast<QWidget *>(Label1) })
            w->hide();
        for (QFrame *shape : Shape)
            shape->hide();
        // The filler and spot-ad rows move up to the first two rows, the buttons under them.
        const auto place = [](QWidget *w, int y) { w->move(w->x(), y); };
        for (QWidget *w : { static_cast<QWidget *>(Label6), static_cast<QWidget *>(txtVideoPath[9]),
                 static_cast<QWidget *>(cmdSelPath[9]), static_cast<QWidget *>(cmdOpenPath[9]) })
            place(w, kTop);
        for (QWidget *w : { static_cast<QWidget *>(Label2), static_cast<QWidget *>(txtAdPath),
                 static_cast<QWidget *>(cmdSelPath[10]), static_cast<QWidget *>(cmdOpenPath[10]) })
            place(w, kTop + kRowHeight);
        // The frame becomes 40 + 2 * 26 + 8 = 100 high, so with its top at 8 the buttons go to 8 +
        // 100 + 8 = 116.
        Frame1->resize(Frame1->width(), kTop + 2 * kRowHeight + 8);
        const int buttonsTop = Frame1->y() + Frame1->height() + 8;
        for (QWidget *w : { static_cast<QWidget *>(Command2), static_cast<QWidget *>(Command1),
                 static_cast<QWidget *>(Label3) })
            place(w, buttonsTop);
        resize(width(), 3645 / 15);
    }
    const bool drops = s.LumivoPlusEdition == 1 || s.QuillorProEdition == 1 || s.QuillorEdition == 1
        || s.VistrelEdition == 1 || s.KeldraEdition == 1;
    // The event filter is what turns a dropped file or folder into a path. Without it a line edit
    // would insert the dropped text itself, so in the other editions drops are switched off.
    if (drops) {
        for (QLineEdit *box : txtVideoPath) {
            box->setAcceptDrops(true);
            box->installEventFilter(this);
        }
        txtAdPath->setAcceptDrops(true);
        txtAdPath->installEventFilter(this);
    } else {
        for (QLineEdit *box : txtVideoPath)
            box->setAcceptDrops(false);
        txtAdPath->setAcceptDrops(false);
    }
    if (s.SonvelEdition == 1) {
        Label5->setText(QStringLiteral("Audio Folder"));
        Label2->setText(QStringLiteral("Commercial Ad Path"));
        chkFillerScrolls->hide();
    }
    // The store's lists count from 1 and the boxes from 0: VideoPath[1] goes to row 0 and
    // VideoPath[10] to row 9.
    for (int i = 0; i < 10; ++i) {
        txtVideoPath[size_t(i)]->setText(s.VideoPath[size_t(i + 1)].trimmed());
        testFolder(txtVideoPath[size_t(i)]);
    }
    for (int i = 0; i < 8; ++i)
        TextCat[size_t(i)]->setText(s.catName[size_t(i + 1)].trimmed());
    if (s.HideFillerScrolls == 1)
        chkFillerScrolls->setChecked(true);
    txtAdPath->setText(s.AdPath);
    testFolder(txtAdPath);
}

// An empty box passes, as a row may be unused. Otherwise the folder must both list without error
// and exist; if not, the operator gets a message and the box is coloured, but its text stays for
// correction.
void frmCat::testFolder(QLineEdit *box)
{
    const QString folder = box->text();
    if (folder.trimmed().isEmpty())
        return;
    // Refresh takes no argument, so the folder has to be set first.
    File1->Path = folder;
    if (File1->Refresh() == FileListBox::ReadResult::Ok && folder_choice::folderExists(folder))
        return;
    ShowMsg(folder_choice::notFoundText(folder));
    platform::setBackColor(box, kRed);
}

// Returns before the choice is made. SelectedRow remembers which row asked, and PathSelected reads
// it later; if the chooser cannot be loaded, the earlier row stays.
void frmCat::cmdSelPath_Click(int row)
{
    QWidget *chooser = platform::windows::load(QStringLiteral("frmSelectAdPath2"));
    if (!chooser)
        return;
    platform::windows::setValue(chooser, QStringLiteral("MyMode"), QStringLiteral("NOR"));
    chooser->show();
    chooser->raise();
    SelectedRow = row;
}

void frmCat::cmdOpenPath_Click(int row)
{
    // Row 10 must be sorted out first, since txtVideoPath ends at index 9.
    folder_choice::openFolder(row == 10 ? txtAdPath->text() : txtVideoPath[size_t(row)]->text());
}

// Expects the folder in the store and the target in SelectedRow. An empty folder leaves the boxes
// as they are.
void frmCat::PathSelected()
{
    const QString folder = store().SelectedFolder;
    if (folder.isEmpty())
        return;
    const QString shown = folder_choice::chosenCase(folder);
    if (SelectedRow == 10) {
        txtAdPath->setText(shown);
        return;
    }
    // Keeps a row outside the ten path boxes from indexing the array.
    if (SelectedRow < 0 || SelectedRow > 9)
        return;
    txtVideoPath[size_t(SelectedRow)]->setText(shown);
    // Only category rows have a name box, and a name already there is kept. With row 2 unnamed,
    // "e:\clips" shows as "E:\CLIPS" and names the category "CLIPS"; "/media/clips" keeps its
    // case, yet the name is still "CLIPS".
    if (SelectedRow <= 7 && TextCat[size_t(SelectedRow)]->text().isEmpty())
        TextCat[size_t(SelectedRow)]->setText(ExtractFolderNameFromPath(shown).toUpper());
}

QString frmCat::ExtractFolderNameFromPath(const QString &path) const
{
    return folder_choice::folderNameOf(path);
}

// Hides the working window about one second later, through Timer1_Timer. Another call within that
// second starts the wait again.
void frmCat::HideFrmData()
{
    Timer1->start();
}

void frmCat::Timer1_Timer()
{
    if (QWidget *working = platform::windows::find(QStringLiteral("frmMovieData")))
        working->hide();
    // The timer repeats by default; stopping it here makes each start hide the window once.
    Timer1->stop();
}

// A drop on rows 0 to 9 goes through PathSelected, so it gets the same upper-casing and category
// naming as a chosen folder. Row 10 takes the folder as it comes and leaves SelectedRow and the
// store alone.
void frmCat::dropOnto(int row, const QString &folder)
{
    if (row == 10) {
        txtAdPath->setText(folder);
        return;
    }
    txtVideoPath[size_t(row)]->setText(folder);
    SelectedRow = row;
    store().SelectedFolder = folder;
    PathSelected();
}

bool frmCat::eventFilter(QObject *watched, QEvent *event)
{
    int row = -1;
    if (watched == txtAdPath)
        row = 10;
    for (int i = 0; i < 10; ++i) {
        if (watched == txtVideoPath[size_t(i)])
            row = i;
    }
    // Both events need accepting, or Qt would not deliver the drop. QDragEnterEvent derives from
    // QDragMoveEvent, so one cast serves both; a drag without URLs falls through to the line
    // edit's own handling.
    if (row >= 0 && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto *enter = static_cast<QDragMoveEvent *>(event);
        if (enter->mimeData()->hasUrls()) {
            enter->acceptProposedAction();
            return true;
        }
    }
    if (row >= 0 && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        dropOnto(row, folder_choice::droppedFolder(drop->mimeData()));
        drop->acceptProposedAction();
        // Returning true keeps the line edit from inserting the dropped text as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Names the first value too long to survive a restart, or returns an empty string when all fit. A
// value of 47 characters passes and one of 48 does not.
QString frmCat::longValueRow() const
{
    for (int i = 0; i < 8; ++i) {
        if (TextCat[size_t(i)]->text().size() > kStoredLength)
            return QStringLiteral("the name of category ") + QString::number(i + 1);
    }
    const char *const special[] = { "No Scrolls Folder", "Default Filler Path" };
    for (int i = 0; i < 10; ++i) {
        if (txtVideoPath[size_t(i)]->text().size() > kStoredLength)
            return i < 8 ? QStringLiteral("the folder of category ") + QString::number(i + 1)
                         : QString::fromLatin1(special[i - 8]);
    }
    if (txtAdPath->text().size() > kStoredLength)
        return Label2->text();
    return QString();
}

// Checks the lengths before anything is written, so a refused value leaves both files and the
// store unchanged.
void frmCat::Command2_Click()
{
    SettingsStore &s = store();
    const QString tooLong = longValueRow();
    if (!tooLong.isEmpty()) {
        ShowMsg(tooLong + QStringLiteral(" is longer than ") + QString::number(kStoredLength)
            + QStringLiteral(" characters; it would come back cut after a restart"));
        return;
    }
    Command2->setEnabled(false);
    Command1->setEnabled(false);
    Label3->show();
    // Writing blocks the event loop, so the notice and the disabled buttons must be painted now to
    // be seen.
    repaint();

    // Both files have the same name but lie in different folders: names and paths go beside the
    // application, the filler option into the data folder.
    const QString categoryFile = platform::paths::join(platform::paths::appPath(), s.IniFileName);
    const QString editionFile = platform::paths::join(s.DataFolder, s.IniFileName);
    QList<std::pair<QString, QString>> keys;
    for (int i = 0; i < 8; ++i)
        keys.append(
            { QStringLiteral("catName") + QString::number(i + 1), TextCat[size_t(i)]->text() });
    for (int i = 0; i < 10; ++i)
        keys.append({ QStringLiteral("VideoPath") + QString::number(i + 1),
            txtVideoPath[size_t(i)]->text() });
    // An emptied spot-ad folder is stored empty, so the old one does not return at the next start.
    keys.append({ QStringLiteral("AdPath"), txtAdPath->text() });
    const QString filler
        = chkFillerScrolls->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    // IniPath points to the category file only while saving; it is set to the edition's file below
    // whether or not the writes succeed.
    s.IniPath = categoryFile;
    bool written = platform::profile::writeStrings(categoryFile, QStringLiteral("General"), keys);
    QString failed = categoryFile;
    // The store follows the file, so a failed write leaves the old values in use. If only the
    // second write fails, the folders are already saved and in the store, and just the filler
    // option keeps its old value.
    if (written) {
        for (int i = 0; i < 8; ++i)
            s.catName[size_t(i + 1)] = TextCat[size_t(i)]->text();
        for (int i = 0; i < 10; ++i)
            s.VideoPath[size_t(i + 1)] = txtVideoPath[size_t(i)]->text();
        s.AdPath = txtAdPath->text();
        written = platform::profile::writeString(
            editionFile, QStringLiteral("General"), QStringLiteral("HideFillerScrolls"), filler);
        // Set before the result is tested, so the message names the file whose write failed.
        failed = editionFile;
        if (written)
            s.HideFillerScrolls = chkFillerScrolls->isChecked() ? 1 : 0;
    }
    s.IniPath = editionFile;
    if (!written) {
        ShowMsg(QStringLiteral("Error when saving the folders to ") + failed);
        // The window stays open with the typed values, so the operator can try again or leave.
        Label3->hide();
        Command2->setEnabled(true);
        Command1->setEnabled(true);
        return;
    }
    platform::windows::unload(QStringLiteral("frmCat"));
}

// Leaves without saving; edits in the boxes are dropped.
void frmCat::Command1_Click()
{
    platform::windows::unload(QStringLiteral("frmCat"));
}

void frmCat::Command3_Click()
{
    QWidget *more = platform::windows::load(QStringLiteral("frmMoreCats"));
    if (!more)
        return;
    more->show();
    more->raise();
}

void frmCat::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("categories"));
    QWidget::mouseDoubleClickEvent(event);
}
