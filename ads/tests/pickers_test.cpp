/*
 * Tests the graphic, logo and scroll picture pickers and the new-ad dialog, mostly by calling
 * their click handlers directly. The graphic picker writes its choice into the designer's grid as
 * a row of five cells, and for a movie also saves a template of fixed-size records that both the
 * picker's and the designer's players are fed from. Add and edit mode, the file being edited and
 * the logo picker's target pass between windows through the shared settings store. Closed windows
 * must have their deferred deletes delivered before the next lookup, or the old instance could
 * still be found.
 */
#include "ad_media.h"
#include "ads/ad_graphic_rows.h"
#include "ads/ad_matter.h"
#include "ads/ad_preview.h"
#include "ads/frmMakeAdLine.h"
#include "ads/frmMakeAds.h"
#include "ads/frmSelectAdPath.h"
#include "ads/frmSelectLogo.h"
#include "ads_fixture.h"
#include "core/swf_template.h"
#include "platform/flash_player.h"
#include "platform/rich_text_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

namespace {

const QString kTemplates = QStringLiteral("C:\\Data\\images\\templates\\");

// One template slot as it must be on disk: the line, blanks in the text fields, zeros elsewhere.
QByteArray templateSlot(const QByteArray &lineText)
{
    // A slot is 8792 bytes: the line in bytes 0 to 199, blanks in 200 to 4199, zeros in 4200 to
    // 4229, blanks in 4230 to 4409, zeros to the end. Each replacement is as long as what it
    // replaces, so the size never shifts.
    QByteArray slot(8792, '\0');
    // Cutting comes before padding, so a line of 250 characters keeps its first 200 and a short
    // one is filled with blanks.
    slot.replace(0, 200, lineText.left(200).leftJustified(200, ' '));
    slot.replace(200, 4000, QByteArray(4000, ' '));
    slot.replace(4230, 180, QByteArray(180, ' '));
    return slot;
}

QString variable(const platform::ShockwaveFlash *flash, const QString &name)
{
    return flash->GetVariable(name);
}

} // namespace

class PickerTest : public AdsWindowTest {
protected:
    // The base fixture goes first, since the settings and files below build on it. One file of
    // each kind the graphic picker lists is put in images; the tests rely on exactly these four
    // names.
    void SetUp() override
    {
        AdsWindowTest::SetUp();
        SettingsStore &s = store();
        s.Resolution = 720;
        s.ScaleX = 0.9;
        s.ScaleY = 0.96;
        s.FrameWidth = 720;
        s.FrameHeight = 576;
        s.IniPath = s.DataFolder + QStringLiteral("\\keldra.ini");
        file("movie.swf", swfMovie(50), "images");
        file("a.jpg", picture("JPG", Qt::red), "images");
        file("b.bmp", picture("BMP", Qt::green), "images");
        file("anim.gif", kGif, "images");
    }

    void TearDown() override
    {
        for (const char *w : { "frmSelectAdPath", "frmSelectLogo", "frmSelectJPGSCROLL",
                 "frmMakeAdLine", "frmMakeAds" })
            platform::windows::unload(QLatin1String(w));
        AdsWindowTest::TearDown();
    }

    // Loads the designer on first use; later calls reach the same window, so rows added by a
    // picker can be read through it. A test that wants to know whether a designer exists must ask
    // isLoaded() first, because calling this would create one.
    frmMakeAds *designer()
    {
        return qobject_cast<frmMakeAds *>(platform::windows::load(QStringLiteral("frmMakeAds")));
    }
    // Uses find(), not load(), so a closed picker gives null instead of a fresh window.
    static frmSelectAdPath *picker()
    {
        return qobject_cast<frmSelectAdPath *>(platform::windows::find("frmSelectAdPath"));
    }
    static QStringList files(const FileListBox *list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->fileName(i);
        return names;
    }
    // Clicks a file of a list.
    static void choose(FileListBox *list, const QString &name)
    {
        // The position in files() is also the list row. A missing name gives -1, and the check
        // stops before that would clear the selection.
        const int row = files(list).indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        list->setCurrentRow(row);
    }
    // A placement click on box i, then a file chosen in the picker it opens.
    frmSelectAdPath *openFor(int box, const QString &name = {})
    {
        // Goes through the designer's own placement handler, so the box is marked and the picker
        // starts in add mode as in real use. Without a name the picker is returned with no file
        // clicked.
        designer()->rows().P1_Click(box);
        frmSelectAdPath *p = picker();
        if (p && !name.isEmpty()) {
            choose(p->File1, name);
            p->File1_Click();
        }
        return p;
    }
    // The cells are sequence number, box index with a leading blank, file name, effect number and
    // duration. Row 0 is the heading.
    QStringList gridRow(int r)
    {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << group_cells::text(designer()->MSFlexGrid1, r, c);
        return cells;
    }
    QByteArray templateFile(const QString &name) { return root.readFile(kTemplates + name); }
};

TEST_F(PickerTest, TemplatePanelSavesTheGoldenTemplateAndFeedsTheMovie)
{
    frmSelectAdPath *p = openFor(0, "movie.swf");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->fraTemplate->isVisibleTo(p));
    EXPECT_EQ(p->lblFileName->text(), "movie.tpl");
    // Choosing the movie saved the empty grid at once.
    EXPECT_EQ(templateFile("movie.tpl").size(), 887992);

    p->cmdLang->setCurrentIndex(1);
    p->cmdLang_Click();
    // The language sets the font of the edit field and of the grid; row 100 is checked to show
    // that the last row is covered too.
    EXPECT_EQ(p->Text2->font().family(), "Kruti Dev 160");
    EXPECT_EQ(p->MSFlexGrid1->item(100, 1)->font().family(), "Kruti Dev 160");
    // The rows are picked for the edges: the first line, a line longer than the 200 characters of
    // its field, and the last line.
    const struct {
        int row;
        QString text;
    } lines[] = { { 1, "Sale today" }, { 3, QString(250, u'x') }, { 100, "last" } };
    for (const auto &line : lines) {
        p->MSFlexGrid1->setCurrentCell(line.row, 1);
        p->MSFlexGrid1_Click();
        p->Text2->setText(line.text);
        p->Command1_Click();
    }
    // A click on a number cell chooses no text cell: Update then writes nothing into the grid.
    p->MSFlexGrid1->setCurrentCell(5, 0);
    p->MSFlexGrid1_Click();
    p->Text2->setText("not a line");
    p->Command1_Click();
    EXPECT_EQ(group_cells::text(p->MSFlexGrid1, 5, 1), "");

    QByteArray expected = templateSlot("Hindi/Marathi");
    for (int n = 1; n <= 100; ++n)
        expected += templateSlot(n == 1 ? QByteArray("Sale today")
                : n == 3                ? QByteArray(250, 'x')
                : n == 100              ? QByteArray("last")
                                        : QByteArray());
    EXPECT_TRUE(templateFile("movie.tpl") == expected);
    // The picker's movie gets all 100 lines, uncut.
    EXPECT_EQ(variable(p->ShockwaveFlash1, "txtline1"), "Sale today");
    EXPECT_EQ(variable(p->ShockwaveFlash1, "txtline3").size(), 250);
    EXPECT_EQ(variable(p->ShockwaveFlash1, "txtline100"), "last");

    // Added: the designer's preview plays the movie with lines 1 to 99 of the template.
    p->cmdAdd_Click();
    frmMakeAds *d = designer();
    // With no effect or duration chosen, the row gets effect 1 and duration 2.
    EXPECT_EQ(gridRow(1), QStringList({ "1", " 0", "movie.swf", "1", "2" }));
    EXPECT_EQ(variable(d->ShockwaveFlash1, "txtline1"), "Sale today");
    // The designer's player is fed from the saved template, hence the cut to 200 characters.
    EXPECT_EQ(variable(d->ShockwaveFlash1, "txtline3"), QString(200, u'x'));
    EXPECT_EQ(variable(d->ShockwaveFlash1, "txtline99"), "");
    EXPECT_EQ(variable(d->ShockwaveFlash1, "txtline100"), QString());
    EXPECT_EQ(d->ShockwaveFlash1->variables().size(), 99);
}

TEST_F(PickerTest, ATemplateFillsLinesOneTo99AndANewOneTakesTheGrid)
{
    file("second.swf", swfMovie(10), "images");
    file("third.swf", swfMovie(10), "images");
    frmSelectAdPath *p = openFor(0, "movie.swf");
    ASSERT_NE(p, nullptr);
    p->MSFlexGrid1->setCurrentCell(100, 1);
    p->MSFlexGrid1_Click();
    p->Text2->setText("grid 100");
    p->Command1_Click();
    p->MSFlexGrid1->setCurrentCell(2, 1);
    p->MSFlexGrid1_Click();
    p->Text2->setText("first 2");
    p->Command1_Click();

    // All 101 records: the language and lines 1 to 100.
    SwfTemplate second { QStringLiteral("Tamil"), {} };
    for (int n = 1; n <= 100; ++n)
        second.lines << (n == 2 ? QString() : QStringLiteral("second %1").arg(n));
    ASSERT_TRUE(writeSwfTemplate("second.tpl", second));
    ASSERT_EQ(templateFile("second.tpl").size(), 101 * 8792);
    choose(p->File1, "second.swf");
    p->File1_Click();
    EXPECT_EQ(p->cmdLang->currentText(), "Tamil");
    // Row 0 is the heading, so 0 means that no line is chosen and Update has no target until a
    // cell is clicked.
    EXPECT_EQ(p->chosenRow(), 0); // the chosen cell is forgotten
    EXPECT_EQ(group_cells::text(p->MSFlexGrid1, 1, 1), "second 1");
    EXPECT_EQ(group_cells::text(p->MSFlexGrid1, 2, 1), "");
    EXPECT_EQ(group_cells::text(p->MSFlexGrid1, 99, 1), "second 99");
    EXPECT_EQ(group_cells::text(p->MSFlexGrid1, 100, 0), "100");
    EXPECT_EQ(group_cells::text(p->MSFlexGrid1, 100, 1), "grid 100") << "record 101 is never read";
    EXPECT_EQ(variable(p->ShockwaveFlash1, "txtline100"), "grid 100");
    // Choosing the movie saved the grid at once, line 100 as shown.
    const auto back = readSwfTemplate("second.tpl");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->lines[98], "second 99");
    EXPECT_EQ(back->lines[99], "grid 100");

    // A movie without a template takes the lines shown, under the language shown.
    choose(p->File1, "third.swf");
    p->File1_Click();
    // No third.tpl existed before the click. The grid still showed the second movie's lines, so
    // these become the new template.
    const auto third = readSwfTemplate("third.tpl");
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->language, "Tamil");
    EXPECT_EQ(third->lines[0], "second 1");
    EXPECT_EQ(third->lines[99], "grid 100");
}

// A template that is there but cannot be read is reported and left as it is: choosing its
// movie saves nothing over it.
TEST_F(PickerTest, AMovieWhoseTemplateCannotBeReadLeavesItAlone)
{
    file("fourth.swf", swfMovie(10), "images");
    // A folder with the template's name exists but cannot be opened as a file, which forces the
    // read error.
    ASSERT_TRUE(QDir().mkpath(root.native(kTemplates + "fourth.tpl")));
    frmSelectAdPath *p = openFor(0, "movie.swf");
    ASSERT_NE(p, nullptr);
    // Only messages that come after this point count; opening the first movie may not hide or add
    // to the one expected.
    const int before = int(messages.texts().size());
    choose(p->File1, "fourth.swf");
    p->File1_Click();
    const QStringList said = messages.texts().mid(before);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].startsWith("The template fourth.tpl cannot be read")) << said[0].toStdString();
    // The folder is still there, so the save that normally follows choosing a movie did not take
    // its place.
    EXPECT_TRUE(QFileInfo(root.native(kTemplates + "fourth.tpl")).isDir());
}

TEST_F(PickerTest, AddWritesTheRowAndShowsTheFileInItsBox)
{
    frmSelectAdPath *p = openFor(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(files(p->File1), QStringList({ "a.jpg", "anim.gif", "b.bmp", "movie.swf" }));
    EXPECT_FALSE(p->cmdAdd->isEnabled());
    EXPECT_FALSE(p->cmdOK->isVisibleTo(p));
    // Leaving without adding frees box 0, so the first case below can place a file in it again.
    p->cmdCancel_Click();

    // Effects are counted from 1 in the grid and from 0 in the list: list row 4 is stored as 5,
    // and 126 as 127. The duration does not go below 2: an empty field and 0.5 both give 2, while
    // 3 stays 3.
    const struct {
        int box;
        const char *file, *duration;
        int effectRow; // -1: none chosen
        QStringList row;
    } cases[] = {
        { 0, "a.jpg", "", -1, { "1", " 0", "a.jpg", "1", "2" } },
        { 1, "anim.gif", "0.5", 4, { "2", " 1", "anim.gif", "5", "2" } },
        { 2, "b.bmp", "3", 126, { "3", " 2", "b.bmp", "127", "3" } },
    };
    frmMakeAds *d = designer();
    for (const auto &c : cases) {
        p = openFor(c.box, c.file);
        ASSERT_NE(p, nullptr) << c.file;
        // Movies are offered for box 0 only, so the list for boxes 1 and 2 must leave movie.swf
        // out.
        if (c.box > 0) {
            EXPECT_FALSE(files(p->File1).contains("movie.swf")) << "no movies past box 0";
        }
        EXPECT_TRUE(p->cmdAdd->isEnabled());
        p->Text1->setText(c.duration);
        if (c.effectRow >= 0) {
            p->List1->setCurrentRow(c.effectRow);
            p->List1_Click();
            EXPECT_TRUE(p->XShow1->isVisibleTo(p));
        }
        p->cmdAdd_Click();
        EXPECT_EQ(gridRow(d->MSFlexGrid1->rowCount() - 1), c.row) << c.file;
        EXPECT_TRUE(d->Check1[size_t(c.box)]->isChecked());
        // The closed picker has to be destroyed before the lookup below can show that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(picker(), nullptr) << "Add closes the picker";
    }
    // The kind of file decides which control shows it: still pictures go to the box's xpic4 label,
    // the GIF to its AniGIF1 through a QMovie.
    EXPECT_FALSE(d->xpic4[0]->pixmap().isNull());
    EXPECT_TRUE(d->AniGIF1[1]->movie()->fileName().endsWith("anim.gif"));
    EXPECT_FALSE(d->xpic4[2]->pixmap().isNull());
}

TEST_F(PickerTest, OkChangesTheEditedRowByKind)
{
    file("other.swf", swfMovie(10), "images");
    frmMakeAds *d = designer();
    // Each row starts with effect 4 and duration 6. A GIF resets both to 0, a still picture resets
    // the effect but keeps the duration, and a movie resets both and leaves its own row as the
    // only one, so the count drops from 4 to 2, heading included.
    const struct {
        const char *from, *to;
        int rowsAfter;
        QStringList row;
    } cases[] = {
        { "a.jpg", "anim.gif", 4, { "2", " 1", "anim.gif", "0", "0" } },
        { "a.jpg", "b.bmp", 4, { "2", " 1", "b.bmp", "0", "6" } },
        { "a.jpg", "other.swf", 2, { "1", " 0", "other.swf", "0", "0" } },
    };
    for (const auto &c : cases) {
        // Keeps the heading and drops the rows of the previous case, so each case starts from the
        // same three pictures.
        d->MSFlexGrid1->setRowCount(1);
        for (int box = 0; box < 3; ++box) {
            const int r = d->MSFlexGrid1->rowCount();
            d->MSFlexGrid1->setRowCount(r + 1);
            const QStringList cells { QString::number(r), u' ' + QString::number(box),
                QString::fromLatin1(c.from), "4", "6" };
            for (int col = 0; col < 5; ++col)
                group_cells::setText(d->MSFlexGrid1, r, col, cells[col]);
        }
        // Row r holds box r - 1 here. Movies belong in box 0, so that case edits row 1; the others
        // edit row 2, which is box 1.
        const int edited = QString(c.to).endsWith("swf") ? 1 : 2;
        group_cells::setCurrent(d->MSFlexGrid1, edited, 1);
        // A double click opens the picker in edit mode: OK takes the place of Add, and file,
        // duration and effect are filled in from the current row.
        d->rows().MSFlexGrid1_DblClick();
        frmSelectAdPath *p = picker();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->cmdOK->isVisibleTo(p));
        EXPECT_FALSE(p->cmdAdd->isVisibleTo(p));
        EXPECT_EQ(p->File1->selectedFileName(), "a.jpg");
        EXPECT_EQ(p->Text1->text(), "6");
        EXPECT_EQ(p->List1->currentItem()->text(), "4");
        EXPECT_EQ(store().GraphicPickerLoading, 0);
        choose(p->File1, c.to);
        p->File1_Click();
        p->cmdOK_Click();
        // The edit flag is -1 during an edit and must be back at 0 afterwards, since the next
        // picker reads its mode from the store.
        EXPECT_EQ(store().GraphicPickerEdit, 0);
        EXPECT_EQ(d->MSFlexGrid1->rowCount(), c.rowsAfter) << c.to;
        EXPECT_EQ(gridRow(edited), c.row) << c.to;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PickerTest, ExitVanishedFileRemovalAndTheAnimationClick)
{
    frmMakeAds *d = designer();
    // Exit in add mode frees the box again.
    frmSelectAdPath *p = openFor(0);
    ASSERT_NE(p, nullptr);
    // The box is marked as soon as the picker opens, before anything is added, which is why Exit
    // has to undo it.
    EXPECT_TRUE(d->Check1[0]->isChecked());
    p->cmdCancel_Click();
    EXPECT_FALSE(d->Check1[0]->isChecked());

    // Boxes 0, 1, 2 added, box 1 removed and added again as Sequence 3: removing it frees box 1.
    for (int box = 0; box < 3; ++box)
        openFor(box, "a.jpg")->cmdAdd_Click();
    group_cells::setCurrent(d->MSFlexGrid1, 2, 1);
    d->rows().cmdDel_Click();
    // Rows are not renumbered on removal: taking out the middle one leaves sequences 1 and 3.
    EXPECT_EQ(gridRow(1)[0] + gridRow(2)[0], "13");
    EXPECT_FALSE(d->Check1[1]->isChecked());
    openFor(1, "anim.gif")->cmdAdd_Click();
    // The new row takes its sequence from its position, so two rows now carry 3: box 2 in row 2
    // and box 1 in row 3.
    EXPECT_EQ(gridRow(3), QStringList({ "3", " 1", "anim.gif", "1", "2" }));
    group_cells::setCurrent(d->MSFlexGrid1, 3, 1);
    // The box to free must come from the row's box cell. Working it out from the sequence, 3 - 1,
    // would free box 2, which is still in use.
    d->rows().cmdDel_Click();
    EXPECT_FALSE(d->Check1[1]->isChecked());
    EXPECT_TRUE(d->Check1[2]->isChecked()) << "Sequence 3 no longer names box 2";

    // A click on box 1's animation edits grid row 2; Exit after the edit leaves add mode.
    group_cells::setText(d->MSFlexGrid1, 2, 2, "gone.jpg");
    d->rows().AniGIF1_Click(1);
    EXPECT_EQ(d->MSFlexGrid1->currentRow(), 2);
    p = picker();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(store().GraphicPickerEdit, -1);
    EXPECT_EQ(store().GraphicPickerFile, "gone.jpg");
    // The file is gone from the folder: nothing is selected and OK keeps it.
    EXPECT_EQ(p->File1->selectedFileName(), "");
    p->cmdOK_Click();
    // With nothing selected, OK must keep the stored name instead of writing an empty one over it.
    EXPECT_EQ(gridRow(2)[2], "gone.jpg");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An edited row still occupies its box, so leaving the picker must keep the mark, unlike Exit
    // in add mode.
    d->rows().AniGIF1_Click(0);
    picker()->cmdCancel_Click();
    EXPECT_TRUE(d->Check1[0]->isChecked()) << "an edit's Exit frees no box";
    EXPECT_EQ(store().GraphicPickerEdit, 0);
    d->Check1[1]->setChecked(false);
    d->rows().P1_Click(1);
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->cmdAdd->isVisibleTo(picker()));
    EXPECT_FALSE(picker()->cmdOK->isVisibleTo(picker()));
}

TEST_F(PickerTest, BannerShowsOnWhiteAndTgaChangesNothing)
{
    // Every pixel is fully transparent, so any colour seen in the label comes from the background
    // it is drawn on.
    QImage clear(20, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    clear.save(&buffer, "PNG");
    file("clear.png", png, "images");
    frmMakeAds *d = designer();
    ASSERT_TRUE(d->preview().ShowPNG("C:\\Data\\images\\clear.png"));
    const QImage shown = d->picPng->pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::white));
    // This test writes neither file, yet both calls report success and the earlier picture stays.
    // Both spellings are tried because the extension is matched regardless of case.
    for (const char *tga : { "C:\\Data\\images\\x.TGA", "C:\\Data\\images\\x.tga" }) {
        EXPECT_TRUE(d->preview().ShowPNG(tga));
        EXPECT_EQ(d->picPng->pixmap().toImage(), shown);
    }
}

TEST_F(PickerTest, NewAdDialogNamesTheDesignerOrRefuses)
{
    file("taken.ad");
    // The format is checked before the name, and a name of blanks counts as empty. Leading blanks
    // of a real name are kept, so "  lead" becomes "  lead.MT". Only the RTF format adds .MT.
    const struct {
        const char *format; // "", "RTF", "UTF"
        QString name;
        QString message; // empty: accepted
        QString fileNameToSaveAs; // accepted
    } cases[] = {
        { "", "spring", "Select Format UTF or RTF", {} },
        { "RTF", "   ", "Enter File Name", {} },
        { "UTF", "spring", {}, "spring" },
        { "RTF", "spring", {}, "spring.MT" },
        { "RTF", "  lead", {}, "  lead.MT" },
        { "RTF", "taken",
            "Ad file by that name already exists... please try again with a "
            "different Ad filename",
            {} },
        { "UTF", "../x",
            "Invalid file name... please type a name without \\ or / that is not "
            "only dots",
            {} },
    };
    for (const auto &c : cases) {
        // Every case starts without a designer and with a known name in the store, so a refused
        // dialog that opened or changed something would show.
        platform::windows::unload("frmMakeAds");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store().AdTextFileName = QStringLiteral("before");
        messages.clear();
        builder()->Command2_Click();
        auto *dialog = qobject_cast<frmMakeAdLine *>(platform::windows::find("frmMakeAdLine"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Make New Scroll");
        // Neither format is preset; without a choice the dialog refuses, as the first case shows.
        EXPECT_FALSE(dialog->optRTF->isChecked() || dialog->optUTF->isChecked());
        if (QLatin1String(c.format) == u"RTF")
            dialog->optRTF->setChecked(true);
        else if (QLatin1String(c.format) == u"UTF")
            dialog->optUTF->setChecked(true);
        dialog->txtName->setText(c.name);
        dialog->Command1_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.texts(), QStringList { c.message }) << c.name.toStdString();
            // A refusal keeps the dialog and the typed name, so the user can correct it.
            ASSERT_TRUE(platform::windows::isLoaded("frmMakeAdLine"));
            EXPECT_EQ(dialog->txtName->text(), c.name);
            EXPECT_EQ(store().AdTextFileName, "before");
            // isLoaded() must come first: designer() would load the window and so create what is
            // being ruled out.
            EXPECT_FALSE(platform::windows::isLoaded("frmMakeAds") && designer()->isVisible());
            // The refused dialog is closed and destroyed here so that the next case finds a new
            // one with no format chosen.
            dialog->Command2_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('/').toStdString();
        EXPECT_FALSE(platform::windows::isLoaded("frmMakeAdLine"));
        frmMakeAds *d = designer();
        EXPECT_EQ(d->FileNameToSaveAs(), c.fileNameToSaveAs);
        EXPECT_EQ(d->lblAdname->text(), c.name) << "the library names it";
        // The title ends in .ad for both formats, whatever FileNameToSaveAs() returns.
        EXPECT_TRUE(d->windowTitle().endsWith(" - " + c.name + ".ad"));
        EXPECT_EQ(d->lblFontSize->text(), QString::number(d->Slider1->value()));
        EXPECT_TRUE(d->isVisible());
        if (QLatin1String(c.format) == u"RTF") {
            EXPECT_FALSE(d->chkUnicode->isChecked());
            EXPECT_EQ(d->RichTextBox1->BackColor(), 0);
        }
    }
}

TEST_F(PickerTest, ScrollPictureNameFitsItsField)
{
    // With the extension the names are 24 and 25 characters long, just inside and just outside the
    // limit. The third name has only five characters but is refused with the same message, so
    // length alone does not decide.
    const QString name24 = QString(20, u'n') + ".jpg";
    const QString name25 = QString(21, u'n') + ".jpg";
    const QString wide = QStringLiteral("\u0915.jpg");
    for (const QString &n : { name24, name25, wide })
        file(n, picture("JPG", Qt::blue));
    file("other.png");
    frmMakeAds *d = designer();
    d->matter().cmdSelectJPGSCROLL_Click();
    auto *p = qobject_cast<frmSelectJPGSCROLL *>(platform::windows::find("frmSelectJPGSCROLL"));
    ASSERT_NE(p, nullptr);
    // Only the three JPG files are listed; other.png in the same folder is left out.
    EXPECT_EQ(files(p->File1).size(), 3);
    EXPECT_TRUE(p->File1->toolTip().startsWith("Select the logo picture file."));

    const QString tooLong = "JPG FileName cannot be of more than 24 characters... \r\n"
                            "Please click Open Folder button to rename the file and try again";
    // Row -1 clears the selection, so the button is tried with nothing chosen.
    p->File1->setCurrentRow(-1);
    p->Command1_Click();
    EXPECT_EQ(messages.texts().last(), "Please select a JPG File for scrolling");
    for (const QString &refused : { name25, wide }) {
        choose(p->File1, refused);
        p->Command1_Click();
        EXPECT_EQ(messages.texts().last(), tooLong);
        // A refused name leaves the designer's label empty and the picker open, which lets the
        // loop go on with the same window.
        EXPECT_EQ(d->lblJPGSCROLL->text(), "");
    }
    p->Command3_Click();
    EXPECT_EQ(opened.last(), root.native("C:\\Data\\ads"));
    file("later.jpg", picture("JPG", Qt::blue));
    // The list does not have to notice a file added while the picker is open; this button reads
    // the folder again, and the count goes from 3 to 4.
    p->Command4_Click();
    EXPECT_EQ(files(p->File1).size(), 4);
    choose(p->File1, name24);
    p->Command1_Click();
    EXPECT_EQ(d->lblJPGSCROLL->text(), name24);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::windows::isLoaded("frmSelectJPGSCROLL"));
}

TEST_F(PickerTest, LogoPickerAnswersTheInstructionLabelAndTheAdText)
{
    // One picture, one movie and one text file: the first two must be listed and the third left
    // out.
    root.writeFile("C:\\Data\\logo.jpg", picture("JPG", Qt::yellow, QSize(16, 8)));
    root.writeFile("C:\\Data\\intro.swf", swfMovie(5));
    root.writeFile("C:\\Data\\notes.txt", "x");
    QLabel instruction;
    SettingsStore &s = store();
    // The mode and the target are set before loading, because the picker learns from the store who
    // asked and where its answer goes. The label lives until the test ends, longer than the picker
    // that writes to it.
    s.LogoPickerMode = QStringLiteral("VINSTR");
    s.LogoPickerTarget = &instruction;
    auto *p = qobject_cast<frmSelectLogo *>(platform::windows::load("frmSelectLogo"));
    ASSERT_NE(p, nullptr);
    // The root only: the images folder's pictures are not listed.
    EXPECT_EQ(files(p->File1), QStringList({ "intro.swf", "logo.jpg" }));
    // The old text makes the next check meaningful: confirming without a selection clears the
    // label and keeps the picker open.
    instruction.setText("old.bmp");
    p->File1->setCurrentRow(-1);
    p->Command1_Click();
    EXPECT_EQ(instruction.text(), "");
    EXPECT_TRUE(platform::windows::isLoaded("frmSelectLogo"));
    choose(p->File1, "logo.jpg");
    p->Command1_Click();
    // In this mode the label receives the bare file name; the designer's mode below gives the full
    // path.
    EXPECT_EQ(instruction.text(), "logo.jpg");
    EXPECT_FALSE(platform::windows::isLoaded("frmSelectLogo"));
    // Unloading already made isLoaded() false. The window itself is destroyed only here, before
    // the same name is used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The designer's Insert Pic: the full path, the picture pasted at the caret.
    frmMakeAds *d = designer();
    d->RichTextBox1->setText("ab");
    d->matter().Command8_Click();
    // The designer sets the mode itself, replacing the one left from the first half of the test.
    EXPECT_EQ(s.LogoPickerMode, "GRTF");
    p = qobject_cast<frmSelectLogo *>(platform::windows::find("frmSelectLogo"));
    ASSERT_NE(p, nullptr);
    // A movie cannot be pasted: said, the text unchanged, the picker open.
    choose(p->File1, "intro.swf");
    p->Command1_Click();
    EXPECT_EQ(messages.texts().last(), "C:\\Data\\intro.swf is not a picture that can be inserted");
    EXPECT_EQ(d->RichTextBox1->document()->toHtml().contains("<img"), false);
    EXPECT_TRUE(platform::windows::isLoaded("frmSelectLogo"));
    choose(p->File1, "logo.jpg");
    p->Command1_Click();
    EXPECT_EQ(d->Label17->text(), "C:\\Data\\logo.jpg");
    EXPECT_TRUE(d->RichTextBox1->document()->toHtml().contains("<img"));
    EXPECT_FALSE(platform::windows::isLoaded("frmSelectLogo"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without a data folder the list cannot be read.
    s.DataFolder = QStringLiteral("C:\\Nowhere");
    messages.clear();
    ASSERT_NE(platform::windows::load("frmSelectLogo"), nullptr);
    EXPECT_EQ(messages.texts(), QStringList { "Error loading Banner Ads" });
}
