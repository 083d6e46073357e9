/*
 * Lets the user pick a graphic from the images folder and puts it, with its duration, into the ad
 * designer's grid; for a Flash movie it also edits the text lines of the movie's template.
 * Form_Load takes its mode from the GraphicPicker fields of the shared store: adding shows cmdAdd,
 * which appends a row, and editing shows cmdOK, which rewrites the designer's current row. A click
 * on a file runs through File1_Click, which picks the preview by file kind and passes Flash movies
 * on to ChooseMovie. Adding and confirming both refresh the designer's preview and then close the
 * picker.
 */
#include "ads/frmSelectAdPath.h"

#include "ads/ad_preview.h"
#include "ads/designer_canvas.h"
#include "ads/desktop_opener.h"
#include "ads/frmMakeAds.h"
#include "ads/group_cells.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "core/swf_template.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// closePicker unloads by the object name, so the name set in the constructor has to stay equal to
// the one registered here.
KELVANE_REGISTER_WINDOW(frmSelectAdPath);

using namespace designer;

namespace {

const QColor kFixedCell(192, 192, 192);

// Pairs a language with the font family its lines are shown in. The name is also the text
// cdmSave_Click puts into a template, so a renamed entry would no longer find the font for
// templates saved under the old name.
struct Language {
    const char *name;
    const char *font;
};
// The order here is the order in the language box.
constexpr Language kLanguages[] = {
    { "English", "Arial" },
    { "Hindi/Marathi", "Kruti Dev 160" },
    { "Gujrati", "GujratiLys 070" },
    { "Kannada", "BRH Kannada RN" },
    { "Bengali", "BhrahmaputraMJ" },
    { "Tamil", "BRH Tamil RN" },
    { "Telugu", "BRH Telugu RN" },
    { "Malayalam", "BRH Malayalam RN" },
};

// Hands back the same pointer with its own type, so a widget can be made, named and stored in one
// expression.
template <typename T> T *named(const char *name, T *widget)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    return named(name, new QPushButton(caption, parent));
}

// Fixed cells: the heading row and the number column, not editable.
void setFixed(QTableWidget *grid, int row, int column, const QString &text)
{
    // The text goes in first because the item fetched next is used without a null test, so the
    // cell must have one by then.
    group_cells::setText(grid, row, column, text);
    QTableWidgetItem *item = grid->item(row, column);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setBackground(kFixedCell);
}

} // namespace

// Null when the loaded window is not a frmMakeAds; the callers test for that before touching the
// grid or the boxes.
frmMakeAds *pickerDesigner()
{
    return qobject_cast<frmMakeAds *>(platform::windows::load(QStringLiteral("frmMakeAds")));
}

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid.
const QStringList &frmSelectAdPath::languages()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Language &l : kLanguages)
            n << QLatin1String(l.name);
        return n;
    }();
    return names;
}

// Looks for an exact match, case included: "Hindi/Marathi" finds its font, "Hindi" gives an empty
// string. ApplyTemplateFont takes empty as a sign to leave the fonts alone.
QString frmSelectAdPath::fontOf(const QString &language)
{
    for (const Language &l : kLanguages)
        if (language == QLatin1String(l.name))
            return QLatin1String(l.font);
    return {};
}

frmSelectAdPath::frmSelectAdPath()
{
    setObjectName(QStringLiteral("frmSelectAdPath"));
    setWindowTitle(QStringLiteral("Select Graphic File"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);

    File1 = named("File1", new FileListBox(this));
    Text1 = named("Text1", new QLineEdit(this));
    Label5 = named("Label5", new QLabel(QStringLiteral("Stored in :"), this));
    Command5 = button("Command5", QStringLiteral("Open"), this);
    List1 = named("List1", new QListWidget(this));
    // Row 0 holds "1" and row 126 holds "127". Other methods read the number from the item's text,
    // not from the row, so this shift does not matter to them.
    for (int i = 1; i <= 127; ++i)
        List1->addItem(QString::number(i));
    lblEffName = named("lblEffName", new QLabel(QStringLiteral("None"), this));
    XShow1 = named("XShow1", new QLabel(this));
    XShow1->setFixedSize(60, 45);
    XShow1->setFrameShape(QFrame::Box);
    XShow1->hide();

    Picture1 = named("Picture1", new QWidget(this));
    Picture1->setFixedSize(800, 165);
    Picture1->setAutoFillBackground(true);
    // The three previews share one place inside Picture1 with no layout between them, so whoever
    // shows one has to hide the others.
    Image1 = named("Image1", new QLabel(Picture1));
    AniGIF1 = named("AniGIF1", new QLabel(Picture1));
    // showGif uses the label's movie without a null test, so a label passed to it needs a QMovie
    // beforehand.
    AniGIF1->setMovie(new QMovie(AniGIF1));
    AniGIF1->hide();
    ShockwaveFlash1 = named("ShockwaveFlash1", new platform::ShockwaveFlash(Picture1));
    ShockwaveFlash1->resize(Picture1->size());
    ShockwaveFlash1->hide();

    cmdAdd = button("cmdAdd", QStringLiteral("&Add"), this);
    cmdOK = button("cmdOK", QStringLiteral("&OK"), this);
    cmdCancel = button("cmdCancel", QStringLiteral("E&xit"), this);

    // Has to come before the layouts and the connections below: it creates fraTemplate, Text2 and
    // cmdLang, which they use.
    buildTemplatePanel();

    auto *files = new QVBoxLayout;
    files->addWidget(new QLabel(QStringLiteral("Graphic Files :"), this));
    files->addWidget(File1, 1);
    auto *duration = new QHBoxLayout;
    duration->addWidget(new QLabel(QStringLiteral("Picture Duration : "), this));
    duration->addWidget(Text1);
    duration->addWidget(new QLabel(QStringLiteral("Seconds"), this));
    files->addLayout(duration);
    files->addWidget(Label5);
    files->addWidget(Command5);
    auto *effects = new QVBoxLayout;
    effects->addWidget(new QLabel(QStringLiteral("Effect :"), this));
    effects->addWidget(new QLabel(QStringLiteral("Click to select from 127 Wipes"), this));
    effects->addWidget(List1, 1);
    effects->addWidget(lblEffName);
    effects->addWidget(XShow1);
    auto *top = new QHBoxLayout;
    top->addLayout(files, 2);
    top->addLayout(effects, 1);
    top->addWidget(fraTemplate, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Picture1);
    layout->addLayout(buttons);

    connect(File1, &FileListBox::Click, this, &frmSelectAdPath::File1_Click);
    // The signal carries the clicked item; the slot takes no argument, so Qt drops it.
    connect(List1, &QListWidget::itemClicked, this, &frmSelectAdPath::List1_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmSelectAdPath::cmdAdd_Click);
    // Empty or below 1 becomes 2 when the row is taken.
    number_boxes::mark(Text1, QStringLiteral("Duration"),
        [] { return number_boxes::Range { .whole = false, .empty = true }; }, cmdAdd);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectAdPath::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectAdPath::cmdCancel_Click);
    connect(Command5, &QPushButton::clicked, this, &frmSelectAdPath::Command5_Click);
    // A template's text and its language.
    number_boxes::markText({ Text2, cmdLang });
}

void frmSelectAdPath::buildTemplatePanel()
{
    fraTemplate = named("fraTemplate", new QWidget(this));
    lblFileName
        = named("lblFileName", new QLabel(QStringLiteral("Template filename"), fraTemplate));
    // Row 0 is the heading and the template lines use rows 1 to SwfTemplate::kLines, so the grid
    // needs one row more than there are lines.
    MSFlexGrid1 = named("MSFlexGrid1", new QTableWidget(101, 2, fraTemplate));
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    // Cells are not typed into directly: a click copies the cell to Text2, and Command1_Click
    // writes it back.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Text2 = named("Text2", new QLineEdit(fraTemplate));
    cmdLang = named("cmdLang", new QComboBox(fraTemplate));
    // Being editable lets the box show a language that a template names but the list lacks;
    // setCurrentText would ignore such a name otherwise.
    cmdLang->setEditable(true);
    cmdLang->addItems(languages());
    cdmSave = button("cdmSave", QStringLiteral("Save"), fraTemplate);
    Command1 = button("Command1", QStringLiteral("Update"), fraTemplate);
    Command2 = button("Command2", QStringLiteral("Replay"), fraTemplate);
    Command3 = button("Command3", QStringLiteral("Pause"), fraTemplate);
    Command4 = button("Command4", QStringLiteral("Play"), fraTemplate);

    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Template File :"), fraTemplate));
    heading->addWidget(lblFileName, 1);
    heading->addWidget(cmdLang);
    auto *edit = new QHBoxLayout;
    edit->addWidget(Text2, 1);
    for (QPushButton *b : { cdmSave, Command1, Command2, Command3, Command4 })
        edit->addWidget(b);
    auto *panel = new QVBoxLayout(fraTemplate);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(heading);
    panel->addWidget(MSFlexGrid1, 1);
    panel->addLayout(edit);
    // Stays hidden until a Flash movie is clicked in the file list.
    fraTemplate->hide();

    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, &frmSelectAdPath::MSFlexGrid1_Click);
    // This signal comes only from a choice by the user, not from setCurrentText, which is why
    // LoadTemplateGrid calls ApplyTemplateFont itself.
    connect(cmdLang, &QComboBox::activated, this, &frmSelectAdPath::cmdLang_Click);
    connect(cdmSave, &QPushButton::clicked, this, &frmSelectAdPath::cdmSave_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSelectAdPath::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSelectAdPath::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmSelectAdPath::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmSelectAdPath::Command4_Click);
}

// Has no closing backslash; the callers add it before the file name.
QString frmSelectAdPath::imagesFolder() const
{
    return store().DataFolder + QStringLiteral("\\images");
}

void frmSelectAdPath::Form_Load()
{
    SettingsStore &s = store();
    cmdLang->setCurrentText(QStringLiteral("English"));
    setFixed(MSFlexGrid1, 0, 0, QStringLiteral("No."));
    setFixed(MSFlexGrid1, 0, 1, QStringLiteral("Text"));
    for (int n = 1; n <= SwfTemplate::kLines; ++n) {
        setFixed(MSFlexGrid1, n, 0, QString::number(n));
        // Empty text still goes into every line's cell, which clears the column and leaves no line
        // unset.
        group_cells::setText(MSFlexGrid1, n, 1, QString());
    }

    Label5->setText(s.DataFolder + QStringLiteral("\\Images"));
    if (s.SoftwareName == u"Dravik Gold")
        Picture1->setFixedHeight(110);

    // Flash movies are offered for box 0 only; the other boxes list just pictures and animations.
    File1->Pattern = s.GraphicPickerBox == 0 ? QStringLiteral("*.swf;*.bmp;*.jpg;*.gif")
                                             : QStringLiteral("*.bmp;*.jpg;*.gif");
    File1->Path = imagesFolder();
    File1->Refresh();

    // The store keeps this flag as -1 for yes, so a test against 1 would miss it.
    const bool edit = s.GraphicPickerEdit == -1;
    cmdOK->setVisible(edit);
    cmdAdd->setVisible(!edit);
    // File1_Click enables it again once a file has been chosen.
    cmdAdd->setEnabled(false);
    if (edit) {
        // A file gone from the folder selects nothing: OK then keeps the row's file.
        for (int i = 0; i < File1->count(); ++i) {
            // Case is ignored, so "Logo.JPG" in the row still finds "logo.jpg" in the folder.
            if (File1->fileName(i).compare(s.GraphicPickerFile, Qt::CaseInsensitive) == 0) {
                File1->setCurrentRow(i);
                break;
            }
        }
        // The movie is started from here because File1_Click does nothing while
        // GraphicPickerLoading is -1. The template is neither read nor written at this point; that
        // waits for a click on the file.
        if (kindOf(File1->selectedFileName()) == u"SWF") {
            AniGIF1->hide();
            Image1->hide();
            ShockwaveFlash1->setMovie(imagesFolder() + u'\\' + File1->selectedFileName());
            ShockwaveFlash1->show();
            ShockwaveFlash1->Play();
        }
        Text1->setText(QString::number(s.GraphicPickerDuration));
        for (int i = 0; i < List1->count(); ++i) {
            // Compares numbers, so effect 5 selects row 4. An effect of 0 matches no item and
            // leaves the list without a choice.
            if (value(List1->item(i)->text()) == s.GraphicPickerEffect) {
                List1->setCurrentRow(i);
                break;
            }
        }
    }
    // Comes last: until this is cleared, File1_Click and List1_Click return at once, so the
    // selections made above set off nothing.
    s.GraphicPickerLoading = 0;
}

// Plays an animation in the given label, either the picker's own or one of the designer's. On
// failure it returns false before resizing or showing the label.
bool frmSelectAdPath::showGif(QLabel *box, const QString &path)
{
    QMovie *movie = box->movie();
    // The running animation is stopped before its file is swapped.
    movie->stop();
    movie->setFileName(platform::paths::toNative(path));
    // Going to frame 0 decodes the first picture, which currentImage() needs to give the label its
    // size.
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
        qDebug().noquote() << "graphic picker: animation not shown:" << path;
        return false;
    }
    box->resize(movie->currentImage().size());
    box->show();
    movie->start();
    return true;
}

// Shows the preview that fits the file's kind. It also enables cmdAdd, whatever the preview then
// manages to show.
void frmSelectAdPath::File1_Click()
{
    if (store().GraphicPickerLoading == -1)
        return;
    const QString name = File1->selectedFileName();
    if (name.isEmpty())
        return;
    const QString path = imagesFolder() + u'\\' + name;
    cmdAdd->setEnabled(true);
    const QString kind = kindOf(name);
    if (kind == u"GIF") {
        Image1->hide();
        ShockwaveFlash1->hide();
        showGif(AniGIF1, path);
    } else if (kind == u"BMP" || kind == u"JPG") {
        fraTemplate->hide();
        // Hiding the label does not stop its QMovie, which would go on decoding frames unseen.
        AniGIF1->movie()->stop();
        AniGIF1->hide();
        ShockwaveFlash1->hide();
        QPixmap picture;
        if (!picture.load(platform::paths::toNative(path)))
            qDebug().noquote() << "graphic picker: picture not shown:" << path;
        // After a failed load the pixmap is null, so this clears the previous picture and the
        // label shrinks to nothing instead of showing the wrong file.
        Image1->setPixmap(picture);
        Image1->resize(picture.size());
        Image1->show();
        // Brings up the effect box next to the list, which this method does for still pictures
        // only.
        List1_Click();
    } else if (kind == u"SWF") {
        AniGIF1->movie()->stop();
        AniGIF1->hide();
        Image1->hide();
        fraTemplate->show();
        MSFlexGrid1->show();
        // The panel is already visible here; ChooseMovie fills it and starts the movie.
        ChooseMovie(name);
    }
}

void frmSelectAdPath::List1_Click()
{
    if (store().GraphicPickerLoading == -1)
        return;
    // Only makes the box visible; the chosen number is read from the list later, by cmdAdd_Click.
    XShow1->show();
}

// Appends the chosen file as a new row of the designer's grid. Nothing is changed unless the
// duration is accepted, a file is selected and the designer is there.
void frmSelectAdPath::cmdAdd_Click()
{
    const QString name = File1->selectedFileName();
    frmMakeAds *designer = pickerDesigner();
    if (!number_boxes::accept({ Text1 }) || name.isEmpty() || !designer)
        return;
    SettingsStore &s = store();
    // The corrected value goes back into the box because the row takes its text from there: 0.5
    // becomes 2, while 1 stays 1.
    if (value(Text1->text()) < 1)
        Text1->setText(QStringLiteral("2"));
    // A list can have a current item that is not selected, so both are tested. Without a choice
    // the effect is 0, which the next step turns into 1.
    double effect = List1->currentItem() && List1->currentItem()->isSelected()
        ? value(List1->currentItem()->text())
        : 0;
    if (effect == 0)
        effect = 1;
    QTableWidget *grid = designer->MSFlexGrid1;
    // The old row count is both the index of the new row and its number, since row 0 is the
    // heading: a heading and two graphics make 3 rows, and the new one is row 3, numbered 3.
    const int row = grid->rowCount();
    grid->setRowCount(row + 1);
    // In column order: number, box with a leading blank, file, effect, duration. cmdOK_Click
    // writes columns 2 to 4 by these positions, so the order must stay the same in both.
    const QStringList cells { QString::number(row), u' ' + QString::number(s.GraphicPickerBox),
        name, QString::number(effect), Text1->text() };
    for (int c = 0; c < cells.size(); ++c)
        group_cells::setText(grid, row, c, cells[c]);

    const int box = s.GraphicPickerBox;
    const QString path = imagesFolder() + u'\\' + name;
    // The box number indexes the designer's arrays. The range is tested before the cast to size_t,
    // which would turn a negative number into a huge index.
    if (box >= 0 && box <= 2) {
        // A Flash movie matches neither branch, so for it only the row is written before the
        // preview is refreshed.
        const QString kind = kindOf(name);
        if (kind == u"GIF") {
            showGif(designer->AniGIF1[size_t(box)], path);
        } else if (kind == u"JPG" || kind == u"BMP") {
            QPixmap picture;
            if (!picture.load(platform::paths::toNative(path)))
                qDebug().noquote() << "graphic picker: picture not shown:" << path;
            designer->xpic4[size_t(box)]->setPixmap(picture);
            designer->xpic4[size_t(box)]->show();
        }
    }
    // Called after the row is complete, so the preview is not run on a half-filled one.
    designer->preview().cmdPreview_Click();
    closePicker();
}

// Rewrites the row that is current in the designer's grid, then leaves edit mode and closes.
void frmSelectAdPath::cmdOK_Click()
{
    if (!number_boxes::accept({ Text1 }))
        return;
    frmMakeAds *designer = pickerDesigner();
    if (!designer)
        return;
    SettingsStore &s = store();
    if (value(Text1->text()) < 1)
        Text1->setText(QStringLiteral("2"));
    QTableWidget *grid = designer->MSFlexGrid1;
    const int row = grid->currentRow();
    QString file = File1->selectedFileName();
    // The current row is -1 when there is none and 0 for the heading; in both cases no cell is
    // written.
    if (row >= 1) {
        if (file.isEmpty())
            file = group_cells::text(grid, row, 2);
        const QString kind = kindOf(file);
        group_cells::setText(grid, row, 2, file);
        group_cells::setText(grid, row, 3, QStringLiteral("0"));
        // Animations and movies get a duration of 0 whatever the box says: with 5 typed, a GIF row
        // gets "0" and a JPG row gets "5".
        group_cells::setText(
            grid, row, 4, kind == u"GIF" || kind == u"SWF" ? QStringLiteral("0") : Text1->text());
    }
    // Cleared on leaving, here and in cmdCancel_Click, so the next opening adds a row unless
    // editing is asked for again.
    s.GraphicPickerEdit = 0;
    // A Flash movie is the only graphic of its ad.
    if (kindOf(file) == u"SWF")
        grid->setRowCount(std::min(grid->rowCount(), 2));
    designer->preview().cmdPreview_Click();
    closePicker();
}

void frmSelectAdPath::cmdCancel_Click()
{
    SettingsStore &s = store();
    // Giving up an addition unticks the designer's check box for that box. When editing, the tick
    // stays because the row is still there. This test has to run before the flag is cleared below.
    if (s.GraphicPickerEdit == 0 && s.GraphicPickerBox >= 0 && s.GraphicPickerBox <= 2)
        if (frmMakeAds *designer = pickerDesigner())
            designer->Check1[size_t(s.GraphicPickerBox)]->setChecked(false);
    s.GraphicPickerEdit = 0;
    closePicker();
}

void frmSelectAdPath::Command5_Click()
{
    openOnDesktop(platform::paths::toNative(store().DataFolder + QStringLiteral("\\Images")));
}

// The callers make this their last step, after their work on the designer and the store is
// finished.
void frmSelectAdPath::closePicker()
{
    platform::windows::unload(objectName());
}

// Remembers the cell for Command1_Click. Heading and number cells can be clicked and shown too,
// but Command1_Click does not write to them.
void frmSelectAdPath::MSFlexGrid1_Click()
{
    m_cellRow = MSFlexGrid1->currentRow();
    m_cellCol = MSFlexGrid1->currentColumn();
    Text2->setText(group_cells::text(MSFlexGrid1, m_cellRow, m_cellCol));
}

void frmSelectAdPath::cmdLang_Click()
{
    ApplyTemplateFont();
}

// Puts the language's font on the line cells and on the edit box. A language that is not in the
// table leaves the present fonts as they are.
void frmSelectAdPath::ApplyTemplateFont()
{
    const QString family = fontOf(cmdLang->currentText());
    if (family.isEmpty())
        return;
    // Names only: the font system stands in an installed face for one that is missing.
    QFont font = Text2->font();
    // The font starts as a copy of the edit box's, so only the family changes and the size is
    // kept.
    font.setFamily(family);
    for (int n = 1; n <= SwfTemplate::kLines; ++n) {
        // Writing a cell's own text back looks idle, but it makes sure the cell has an item, which
        // the next step uses without a null test.
        group_cells::setText(MSFlexGrid1, n, 1, group_cells::text(MSFlexGrid1, n, 1));
        MSFlexGrid1->item(n, 1)->setFont(font);
    }
    // The edit box gets the same face, so a line looks the same while it is typed as it does in
    // the grid.
    Text2->setFont(font);
}

// Saves what the grid holds, so text typed into Text2 but not yet taken over by Command1_Click is
// not included. Empty lines are saved too, which keeps row n at position n - 1 of the list.
void frmSelectAdPath::cdmSave_Click()
{
    SwfTemplate content;
    content.language = cmdLang->currentText();
    for (int n = 1; n <= SwfTemplate::kLines; ++n)
        content.lines.append(group_cells::text(MSFlexGrid1, n, 1));
    QString error;
    if (!writeSwfTemplate(lblFileName->text(), content, &error))
        ShowMsg(QStringLiteral("The template ") + swfTemplatePath(lblFileName->text())
            + QStringLiteral(" could not be saved: ") + error);
}

// Takes the edited text into its cell, sends the lines to the movie and saves the template, in
// that order, so movie and file both get the new text. ChooseMovie calls it as well, with no cell
// remembered, just to send and save.
void frmSelectAdPath::Command1_Click()
{
    // Row 0 and column 0 are the heading and the numbers; 0 also stands for no cell chosen yet.
    if (m_cellRow > 0 && m_cellCol > 0)
        group_cells::setText(MSFlexGrid1, m_cellRow, m_cellCol, Text2->text());
    // The movie receives row 1 as "txtline1", row 2 as "txtline2" and so on, so these names must
    // match the variables inside the movie.
    for (int n = 1; n <= SwfTemplate::kLines; ++n)
        ShockwaveFlash1->SetVariable(
            QStringLiteral("txtline") + QString::number(n), group_cells::text(MSFlexGrid1, n, 1));
    cdmSave_Click();
}

void frmSelectAdPath::Command2_Click()
{
    // The jump to frame 1 is what makes this a replay; Command4_Click only switches playing on.
    ShockwaveFlash1->GotoFrame(1);
    ShockwaveFlash1->Play();
}

void frmSelectAdPath::Command3_Click()
{
    ShockwaveFlash1->setPlaying(false);
}

void frmSelectAdPath::Command4_Click()
{
    ShockwaveFlash1->setPlaying(true);
}

// Returns false only when reading threw. A read that yields no content counts as success and
// leaves the grid as it was, so ChooseMovie then saves the present lines under the new template
// name.
bool frmSelectAdPath::LoadTemplateGrid(const QString &templateName)
{
    // Whole-number division gives widths of 33 and 366 pixels.
    MSFlexGrid1->setColumnWidth(0, 500 / 15);
    MSFlexGrid1->setColumnWidth(1, 5500 / 15);
    std::optional<SwfTemplate> content;
    try {
        content = readSwfTemplate(templateName);
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("The template ") + templateName
            + QStringLiteral(" cannot be read: ") + QString::fromUtf8(e.what()));
        return false;
    }
    if (!content)
        return true;
    setFixed(MSFlexGrid1, 0, 0, QStringLiteral("No."));
    setFixed(MSFlexGrid1, 0, 1, QStringLiteral("Text"));
    // Set before ApplyTemplateFont runs below, which picks the font by this text.
    cmdLang->setCurrentText(content->language);
    // Lines 1 to 99, as the on-air loader reads them; line 100 keeps what the grid showed.
    for (int n = 1; n < SwfTemplate::kLines; ++n) {
        setFixed(MSFlexGrid1, n, 0, QString::number(n));
        // Row n takes list entry n - 1. Past the end value() gives an empty string, so a template
        // of 3 lines clears rows 4 to 99 instead of leaving the previous movie's text there.
        group_cells::setText(MSFlexGrid1, n, 1, content->lines.value(n - 1));
    }
    ApplyTemplateFont();
    return true;
}

// Connects a movie with its template: name, lines, movie, variables, then play.
void frmSelectAdPath::ChooseMovie(const QString &movieName)
{
    try {
        // When no template name can be made this throws, and the method ends before the grid or
        // the movie is touched.
        lblFileName->setText(swfTemplateName(movieName));
    } catch (const std::exception &) {
        return;
    }
    const bool read = LoadTemplateGrid(lblFileName->text());
    // Forgets the cell clicked for the previous movie. Otherwise Command1_Click below would write
    // the old text of Text2 into the new template.
    m_cellRow = 0;
    m_cellCol = 0;
    // The movie is set before Command1_Click so that the text variables go to the new movie, not
    // the previous one.
    ShockwaveFlash1->setMovie(imagesFolder() + u'\\' + movieName);
    ShockwaveFlash1->show();
    // A template that is there but cannot be read is never replaced by the grid's old lines.
    if (read)
        Command1_Click();
    // Plays last, once the movie has been given its lines.
    ShockwaveFlash1->Play();
}

void frmSelectAdPath::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("SelAdPath"), QStringLiteral("ad-"));
    QWidget::mouseDoubleClickEvent(event);
}
