/*
 * Drives the ad designer window through its controls and procedures and checks what it shows,
 * stores and writes. The fixture fills the shared settings store, loads windows by name through
 * platform::windows, and reads the ad files back from the test's data folder. Settings have to be
 * in the store before a window is loaded, and a test that wants a fresh designer unloads the old
 * one first. Many tests compare the layout string, whose fields sit at fixed positions counted
 * from 1, while others follow an ad from the library window through editing and saving to
 * reopening.
 */
#include "ad_media.h"
#include "ads/ad_definition.h"
#include "ads/ad_file_record.h"
#include "ads/ad_graphic_rows.h"
#include "ads/ad_layout.h"
#include "ads/ad_matter.h"
#include "ads/ad_preview.h"
#include "ads/ad_text_scroll.h"
#include "ads/frmMakeAdLine.h"
#include "ads/frmMakeAds.h"
#include "ads_fixture.h"
#include "platform/back_color.h"
#include "platform/change_label.h"
#include "platform/flash_player.h"
#include "platform/profile.h"
#include "platform/rich_text_box.h"
#include "testing/wait_for.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>

// Fixture for tests of frmMakeAds. It gives them a 720 by 576 frame, ways to open the designer
// empty or on a new ad, and access to the files under the ads folder.
class AdDesignerTest : public AdsWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and its store is then filled in. A test that needs
        // another resolution or frame overwrites these values before it calls designer() or
        // newAd().
        AdsWindowTest::SetUp();
        SettingsStore &s = store();
        s.Resolution = 720;
        s.ScaleX = 0.9;
        s.ScaleY = 0.96;
        s.FrameWidth = 720;
        s.FrameHeight = 576;
        s.IniPath = s.DataFolder + QStringLiteral("\\keldra.ini");
        s.FontNames = { "Arial", "Liberation Serif", "" };
        // FontNames has a third, empty entry; the count of 2 is what the font list is expected to
        // follow.
        s.FontCount = 2;
    }

    void TearDown() override
    {
        // Windows are held by name outside the fixture object, so they are unloaded here, before
        // the base fixture goes, and the next test starts with new ones. The list covers more
        // windows than a single test opens.
        for (const char *w : { "frmMakeAds", "frmSelectAdPath", "frmSelectJPGSCROLL",
                               "frmSelectLogo", "frmPainter" })
            platform::windows::unload(QLatin1String(w));
        AdsWindowTest::TearDown();
    }

    frmMakeAds *designer()
    {
        // While the window is loaded, this is also how tests get hold of it again: newAd() relies
        // on it to return the designer that GoaheadNF has just filled.
        return qobject_cast<frmMakeAds *>(platform::windows::load(QStringLiteral("frmMakeAds")));
    }

    // A new ad through the library, as the new-ad window hands it over.
    frmMakeAds *newAd(const QString &name)
    {
        // The text file name has to be in the store before GoaheadNF runs, because that is where
        // the check for an existing text file finds it.
        store().AdTextFileName = name + QStringLiteral(".mt");
        builder()->GoaheadNF(name + QStringLiteral(".MT"), name);
        return designer();
    }

    static void addRow(frmMakeAds *d, const QString &box, const QString &file,
        const QString &duration = QStringLiteral("5"))
    {
        // The header counts as a row, so with a bare grid r is 1 and the first graphic becomes row
        // 1 with sequence "1". The cells are sequence, box, file, effect and duration.
        const int r = d->MSFlexGrid1->rowCount();
        d->MSFlexGrid1->setRowCount(r + 1);
        const QStringList cells { QString::number(r), box, file, QStringLiteral("1"), duration };
        for (int c = 0; c < 5; ++c)
            group_cells::setText(d->MSFlexGrid1, r, c, cells[c]);
    }

    QByteArray adsFile(const QString &name) { return root.readFile("C:\\Data\\ads\\" + name); }
    bool adsFileExists(const QString &name)
    {
        return QFile::exists(root.native("C:\\Data\\ads\\" + name));
    }
};

TEST_F(AdDesignerTest, LoadSizesTheWindowByResolution)
{
    struct Case {
        int resolution;
        int line4Pixels;
        int slider8Max;
        QStringList hidden;
    };
    // A resolution of 1024 is laid out like 720. At 1280 and 1920 Line4 grows to the resolution
    // and Slider8 reaches further; the two differ in which of Line10 and Line11 stays visible.
    // Line7 and Label9 are hidden in all four cases.
    const Case cases[] = {
        { 720, 720, 250, { "Line7", "Line10", "Line11", "Label9" } },
        { 1024, 720, 250, { "Line7", "Line10", "Line11", "Label9" } },
        { 1280, 1280, 400, { "Line5", "Line7", "Line8", "Line10", "Label9" } },
        { 1920, 1920, 745, { "Line5", "Line7", "Line8", "Line11", "Label9" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resolution);
        // The window sizes itself while loading, so the resolution is set first and the window is
        // unloaded at the end of each round.
        store().Resolution = int16_t(c.resolution);
        frmMakeAds *d = designer();
        EXPECT_EQ(d->Line4->width(), c.line4Pixels);
        EXPECT_EQ(d->Slider8->maximum(), c.slider8Max);
        for (const char *name : { "Line5", "Line7", "Line8", "Line10", "Line11", "Label9" }) {
            auto *w = d->findChild<QWidget *>(name);
            // isHidden reads the widget's own flag, so the check does not depend on the window
            // being on screen.
            EXPECT_EQ(w->isHidden(), c.hidden.contains(name)) << name;
        }
        if (c.resolution < 1280) {
            EXPECT_EQ(d->size(), QSize(760, 640));
        }
        // These limits follow the frame height and width from SetUp, not the resolution, so they
        // stay at 576 and 720 even in the 1920 round.
        EXPECT_EQ(d->Slider5->maximum(), 576);
        EXPECT_EQ(d->Slider7->maximum(), 720);
        EXPECT_EQ(d->windowTitle(), "Keldra 3 - Ad Builder");
        EXPECT_EQ(d->cmbFont->count(), 2);
        EXPECT_EQ(group_cells::text(d->MSFlexGrid1, 0, 2), "File");
        EXPECT_TRUE(d->MSFlexGrid1->isColumnHidden(3));
        EXPECT_TRUE(d->Timer2->isActive());
        platform::windows::unload("frmMakeAds");
    }
}

TEST_F(AdDesignerTest, SlidersLandInTheirFieldsOfTheLayoutString)
{
    frmMakeAds *d = designer();
    struct Case {
        QSlider *slider;
        int value;
        int from; // position in the string, from 1
        const char *field;
    };
    // The expected text also gives the field's width, zeros included: Slider7 at 640 must fill the
    // five places from 19 with "00640". The values all differ, so one that lands in another
    // slider's field is noticed.
    const Case cases[] = {
        { d->Slider4, 90, 1, "090" },
        { d->Slider5, 400, 5, "0400" },
        { d->Slider6, 12, 13, "00012" },
        { d->Slider7, 640, 19, "00640" },
        { d->Slider8, 120, 25, "00120" },
        { d->Slider9, 44, 55, "0044" },
        { d->Slider3, 7, 59, "0007" },
        { d->Slider2, 31, 63, "0031" },
        { d->sldAlphaG, 128, 67, "128" },
        { d->sldAlphaT, 64, 70, "064" },
    };
    for (const Case &c : cases)
        c.slider->setValue(c.value);
    // Moving a slider also acts on the preview at once: Slider7 sets the width of the ad box,
    // Slider5 its top, Slider2 the top of the text and Slider3 the top of the pictures.
    EXPECT_EQ(d->lblScWidth->text(), "640");
    EXPECT_EQ(d->CrwBox2003->width(), 640);
    EXPECT_EQ(d->CrwBox2003->y(), 400);
    EXPECT_EQ(d->RTXContainer->y(), 31);
    EXPECT_EQ(d->xpic4[1]->y(), 7);
    const QString s = d->definition().MakeAStringOfScrollPositionVars();
    // Stops the test on a wrong length, since the position checks below would then say little.
    ASSERT_EQ(s.size(), 120);
    for (const Case &c : cases)
        EXPECT_EQ(s.mid(c.from - 1, int(strlen(c.field))), c.field) << c.field;
}

namespace {

// A drag of the slider's handle by the mouse to the point `to` of the slider.
void dragHandle(QSlider *slider, QPoint to)
{
    // QSlider keeps its own initStyleOption protected, so the option is filled from the slider's
    // public state. The style needs it to work out where the handle is drawn.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // Follows QSlider's own rule for the direction of drawing. A plain left-to-right horizontal
    // slider gives false and a vertical one gives true unless its appearance is inverted. With the
    // wrong value the handle would be looked for at the opposite end.
    option.upsideDown = slider->orientation() == Qt::Horizontal
        ? slider->invertedAppearance() != (slider->layoutDirection() == Qt::RightToLeft)
        : !slider->invertedAppearance();
    option.subControls = QStyle::SC_SliderHandle;
    const QPoint from = slider->style()
                            ->subControlRect(QStyle::CC_Slider, &option,
                                QStyle::SC_SliderHandle, slider)
                            .center();
    // A move event names no button as its cause but still lists the left one as held; press and
    // release name the left button. QSlider goes on dragging only while the moves report the
    // button as held.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, slider->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    // The press has to hit the handle, since a press elsewhere on the groove may page the slider
    // instead. The halfway move makes the pointer travel rather than jump.
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

// Every slider of the Layout tab is long enough to drag; a drag to either end gives its limit,
// shown in its label and kept in the layout text; the ad box is in view when the preview runs.
TEST_F(AdDesignerTest, TheLayoutSlidersAreDraggedByMouseAndShowWhatTheAdKeeps)
{
    for (const int resolution : { 720, 1280 }) {
        SCOPED_TRACE(resolution);
        SettingsStore &s = store();
        // Resolution and frame go into the store before newAd() loads the window, because the
        // slider limits are taken from them.
        s.Resolution = int16_t(resolution);
        s.FrameWidth = resolution == 720 ? 720 : 1280;
        s.FrameHeight = resolution == 720 ? 576 : 720;
        frmMakeAds *d = newAd("promo");
        // A tab widget hides the pages that are not current, so the Layout page must be in front
        // for isVisibleTo to hold and for the sliders to have their laid-out size.
        d->SSTab1->setCurrentIndex(2);
        d->show();
        struct Case {
            QSlider *slider;
            QLabel *shown;
            int from; // place of the field in the layout text, from 1; 0 for none
            int width;
        };
        // The fields from 55 to 72 lie side by side: Slider9 has 55 to 58, Slider3 59 to 62,
        // Slider2 63 to 66, sldAlphaG 67 to 69 and sldAlphaT 70 to 72. A wrong width in one would
        // push the others out of place.
        const Case cases[] = {
            { d->Slider1, d->lblFontSize, 118, 2 },
            { d->Slider2, d->Label5, 63, 4 },
            { d->Slider3, d->Label6, 59, 4 },
            { d->Slider4, d->labelHeight, 1, 3 },
            { d->Slider5, d->lblScrollLevel, 5, 4 },
            { d->Slider6, d->lblScLeft, 13, 5 },
            { d->Slider7, d->lblScWidth, 19, 5 },
            { d->Slider8, d->lblScrollBoxHeight, 25, 5 },
            { d->Slider9, d->lblTextBoxHeight, 55, 4 },
            { d->sldAlphaG, d->lblAlphaG, 67, 3 },
            { d->sldAlphaT, d->lblAlphaT, 70, 3 },
        };
        for (const Case &c : cases) {
            QSlider *slider = c.slider;
            SCOPED_TRACE(slider->objectName().toStdString());
            const bool vertical = slider->orientation() == Qt::Vertical;
            // Length and thickness swap with the orientation, so both kinds of slider are held to
            // the same minimum of 150 by 20 pixels.
            const int along = vertical ? slider->height() : slider->width();
            const int across = vertical ? slider->width() : slider->height();
            EXPECT_GE(along, 150);
            EXPECT_GE(across, 20);
            EXPECT_TRUE(slider->isVisibleTo(d));
            // Vertical sliders have their low end at the top.
            const QPoint high = vertical ? QPoint(slider->width() / 2, slider->height() + 40)
                                         : QPoint(slider->width() + 40, slider->height() / 2);
            for (const bool toHigh : { true, false }) {
                // Both targets lie 40 pixels outside the slider, so the value must stop at its
                // limit. The point (-40, -40) is before the low end in either orientation. The
                // high drag comes first, which makes the low drag cross the whole range.
                dragHandle(slider, toHigh ? high : QPoint(-40, -40));
                const int limit = toHigh ? slider->maximum() : slider->minimum();
                EXPECT_EQ(slider->value(), limit) << toHigh;
                EXPECT_EQ(c.shown->text(), QString::number(limit)) << toHigh;
                const QString layout = d->definition().MakeAStringOfScrollPositionVars();
                // Comparing as numbers ignores the zero padding: "0400" in the layout text equals
                // "400" in the label.
                EXPECT_EQ(layout.mid(c.from - 1, c.width).toInt(), c.shown->text().toInt())
                    << toHigh << " " << layout.toStdString();
            }
        }

        // The font size shown is the one the ad keeps, in rich-text mode too.
        ASSERT_FALSE(d->chkUnicode->isChecked());
        d->Slider1->setValue(24);
        EXPECT_EQ(d->lblFontSize->text(), "24");
        // Index 117 is position 118, the font size field of the table above.
        EXPECT_EQ(d->definition().MakeAStringOfScrollPositionVars().mid(117, 2), "24");

        // The preview shows the ad box without the canvas being scrolled by hand.
        d->Slider5->setValue(d->Slider5->minimum());
        // The drags left the sliders at their low limits, so the box gets a full width and a
        // height of 200 again to be large enough to measure.
        d->Slider6->setValue(0);
        d->Slider7->setValue(d->Slider7->maximum());
        d->Slider8->setValue(200);
        // With both scroll bars at zero, it is up to the preview to bring the box into view.
        d->canvasView->verticalScrollBar()->setValue(0);
        d->canvasView->horizontalScrollBar()->setValue(0);
        d->preview().cmdPreview_Click();
        QWidget *view = d->canvasView->viewport();
        // Mapping to the viewport takes the scroll position into account, so the overlap below is
        // what can be seen at that moment.
        const QRect box(d->CrwBox2003->mapTo(view, QPoint(0, 0)), d->CrwBox2003->size());
        const QRect shown = box.intersected(view->rect());
        // A box taller than the view can at best fill it, hence the smaller of the two heights;
        // one pixel is allowed for rounding.
        EXPECT_GE(shown.height(), std::min(box.height(), view->height()) - 1);
        const QImage grab = view->grab().toImage();
        int black = 0;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x)
                black += qGray(grab.pixel(x, y)) < 20;
        // More than a quarter of the view must be nearly black, which shows that the box is
        // painted and not merely placed there.
        EXPECT_GT(black, grab.width() * grab.height() / 4);
        platform::windows::unload("frmMakeAds");
        // No event loop runs between the two rounds, so deletions put off until later are carried
        // out here, before the next window is loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AdDesignerTest, SpeedBoxRules)
{
    frmMakeAds *d = designer();
    struct Case {
        const char *typed;
        const char *shown; // after leaving the box
        int speed;
        const char *saved;
    };
    // 15, 0, an empty box and letters fall back to 2, while -3, 5 and 10 are kept. In the two
    // saved places a single digit gets a zero in front; "-3" fills both as it is.
    const Case cases[] = {
        { "15", "2", 2, "02" }, { "0", "2", 2, "02" }, { "", "2", 2, "02" },
        { "ab", "2", 2, "02" }, { "-3", "-3", -3, "-3" }, { "5", "5", 5, "05" },
        { "10", "10", 10, "10" },
    };
    for (const Case &c : cases) {
        d->txtScrollSpeed->setText(c.typed);
        // Calling the procedure directly stands for leaving the box, so the test needs no real
        // keyboard focus.
        d->adLayout().txtScrollSpeed_LostFocus();
        EXPECT_EQ(d->txtScrollSpeed->text(), c.shown) << c.typed;
        EXPECT_EQ(store().CaptionScrollSpeed, c.speed) << c.typed;
        // Building the layout string also writes the padded speed back into the box, so 5 now
        // reads "05" there. That is why the shown text is checked before this call and the saved
        // one after it.
        EXPECT_EQ(d->definition().MakeAStringOfScrollPositionVars().mid(9, 2), c.saved) << c.typed;
        EXPECT_EQ(d->txtScrollSpeed->text(), c.saved) << c.typed;
    }
}

TEST_F(AdDesignerTest, UpDownReordersGraphicRowsKeepingTheirSequence)
{
    frmMakeAds *d = designer();
    addRow(d, "0", "a.jpg");
    addRow(d, "1", "b.jpg");
    addRow(d, "2", "c.jpg");
    const auto files = [&] { return column(d->MSFlexGrid1, 2); };
    // The last row cannot go further down and row 1 cannot rise above the header, so the first two
    // clicks must leave the order alone.
    group_cells::setCurrent(d->MSFlexGrid1, 3, 1);
    d->rows().UpDown1_DownClick();
    EXPECT_EQ(files(), QStringList({ "a.jpg", "b.jpg", "c.jpg" }));
    group_cells::setCurrent(d->MSFlexGrid1, 1, 1);
    d->rows().UpDown1_UpClick();
    EXPECT_EQ(files(), QStringList({ "a.jpg", "b.jpg", "c.jpg" }));
    group_cells::setCurrent(d->MSFlexGrid1, 2, 1);
    // Swaps rows 1 and 2. The box number travels with its file, giving "1", "0", "2", while the
    // sequence column still reads 1, 2, 3 from the top. The selection follows the moved row, so a
    // second click would act on the same graphic.
    d->rows().UpDown1_UpClick();
    EXPECT_EQ(files(), QStringList({ "b.jpg", "a.jpg", "c.jpg" }));
    EXPECT_EQ(column(d->MSFlexGrid1, 0), QStringList({ "1", "2", "3" }));
    EXPECT_EQ(column(d->MSFlexGrid1, 1), QStringList({ "1", "0", "2" }));
    EXPECT_EQ(d->MSFlexGrid1->currentRow(), 1);
}

TEST_F(AdDesignerTest, GraphicsAreAddedEditedAndRemoved)
{
    frmMakeAds *d = designer();
    // Boxes are filled from the left: with none ticked, box 2 asks for the middle one first and
    // box 1 asks for the leftmost.
    d->rows().P1_Click(2);
    EXPECT_EQ(messages.texts().last(), "Please select for the Second/Middle box first");
    d->rows().P1_Click(1);
    EXPECT_EQ(messages.texts().last(), "Please select for the First/Leftmost box first");
    // Adding to the first box needs nothing before it. The box is ticked at once and its index is
    // left in the store for the picker window that opens.
    d->rows().cmdAddJPG_Click();
    EXPECT_TRUE(d->Check1[0]->isChecked());
    EXPECT_EQ(store().GraphicPickerBox, 0);
    EXPECT_TRUE(platform::windows::isLoaded("frmSelectAdPath"));

    addRow(d, "0", "a.jpg");
    addRow(d, "1", "b.jpg", "7");
    // addRow writes to the grid alone, so the tick for box 1 is set by hand. Box 0 is still ticked
    // from the add above.
    d->Check1[1]->setChecked(true);
    const int shown = messages.texts().size();
    d->rows().Command11_Click();
    d->rows().cmdAddJPG_Click();
    // Each of the two calls must be refused with one message; the count shows that neither passed
    // silently.
    ASSERT_EQ(messages.texts().size(), shown + 2);
    EXPECT_TRUE(messages.texts().last().startsWith("Graphic has already been added.... "));

    // Editing hands the selected row to the picker through the store: file, duration 7 and box 1
    // all come from grid row 2.
    group_cells::setCurrent(d->MSFlexGrid1, 2, 1);
    d->rows().CmdEdit_Click();
    EXPECT_EQ(store().GraphicPickerFile, "b.jpg");
    EXPECT_EQ(store().GraphicPickerDuration, 7);
    EXPECT_EQ(store().GraphicPickerBox, 1);
    EXPECT_EQ(store().GraphicPickerEdit, -1);

    // Removing the row for box 1 frees that box alone, so a new graphic can be chosen for it while
    // box 0 stays taken.
    d->rows().cmdDel_Click();
    EXPECT_EQ(d->MSFlexGrid1->rowCount(), 2);
    EXPECT_FALSE(d->Check1[1]->isChecked());
    EXPECT_TRUE(d->Check1[0]->isChecked());
    group_cells::setCurrent(d->MSFlexGrid1, 1, 1);
    // Key code 46 removes the current row as cmdDel_Click does. A row count of 1 means that just
    // the header is left.
    d->rows().MSFlexGrid1_KeyDown(46);
    EXPECT_EQ(d->MSFlexGrid1->rowCount(), 1);
    EXPECT_FALSE(d->Check1[0]->isChecked());
}

TEST_F(AdDesignerTest, RemovingARowWhosePositionNamesNoBoxFreesNone)
{
    frmMakeAds *d = designer();
    // None of these names one of the boxes 0 to 2: empty, blank, a letter, one past the last
    // index, a negative number and a fraction.
    for (const char *position : { "", "  ", "x", "3", "-1", "1.5" }) {
        d->MSFlexGrid1->setRowCount(1);
        addRow(d, " 0", "a.jpg");
        addRow(d, " 1", "b.jpg");
        addRow(d, QString::fromLatin1(position), "c.jpg");
        // All three boxes are ticked before the row goes, so one freed by mistake shows up
        // whichever it is.
        for (QCheckBox *box : d->Check1)
            box->setChecked(true);
        group_cells::setCurrent(d->MSFlexGrid1, 3, 1);
        QTest::keyClick(d->MSFlexGrid1, Qt::Key_Delete);
        EXPECT_EQ(d->MSFlexGrid1->rowCount(), 3) << '"' << position << '"';
        for (int box = 0; box < 3; ++box)
            EXPECT_TRUE(d->Check1[size_t(box)]->isChecked()) << '"' << position << "\" box " << box;
    }
    // A Position with blanks around it still names its box.
    group_cells::setText(d->MSFlexGrid1, 2, 1, QStringLiteral(" 2 "));
    // The last round left two rows and three ticked boxes. Row 2 now names box 2 instead of box 1,
    // so the box freed must come from the text in the cell and not from the row's place.
    group_cells::setCurrent(d->MSFlexGrid1, 2, 1);
    QTest::keyClick(d->MSFlexGrid1, Qt::Key_Delete);
    EXPECT_FALSE(d->Check1[2]->isChecked());
    EXPECT_TRUE(d->Check1[0]->isChecked() && d->Check1[1]->isChecked());
}

TEST_F(AdDesignerTest, PreviewShowsEachKindOfGraphic)
{
    file("a.jpg", picture("JPG", Qt::red), "images");
    file("b.bmp", picture("BMP", Qt::green), "images");
    file("anim.gif", kGif, "images");
    file("bar.png", picture("PNG", Qt::blue, QSize(300, 60)), "images");
    file("movie.swf", swfMovie(100), "images");
    frmMakeAds *d = designer();
    // These two sliders set the top and height of the pictures, which the checks below expect as
    // 20 and 60.
    d->Slider3->setValue(20);
    d->Slider4->setValue(60);
    d->RichTextBox1->setText("Hello");

    // Header only: straight to the text.
    d->preview().cmdPreview_Click();
    EXPECT_TRUE(d->RTXContainer->isVisibleTo(d));
    // RichTextBox1 is where the text is edited and RichTextBox2 is the copy the preview moves; the
    // preview has to fill the copy.
    EXPECT_EQ(d->RichTextBox2->Text(), "Hello");

    // JPG and BMP rows appear together at the graphics top; a missing one keeps the box.
    addRow(d, "0", "a.jpg");
    addRow(d, "1", "b.bmp");
    addRow(d, "2", "missing.jpg");
    d->preview().cmdPreview_Click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(d->xpic4[i]->isVisibleTo(d)) << i;
        EXPECT_EQ(d->xpic4[i]->y(), 20);
        EXPECT_EQ(d->xpic4[i]->height(), 60);
    }
    // The missing picture leaves its box visible but without a pixmap, and the text still follows.
    EXPECT_FALSE(d->xpic4[0]->pixmap().isNull());
    EXPECT_TRUE(d->xpic4[2]->pixmap().isNull());
    EXPECT_TRUE(d->RTXContainer->isVisibleTo(d));

    // GIF, PNG, TGA and any other kind.
    d->MSFlexGrid1->setRowCount(1);
    addRow(d, "1", "anim.gif");
    d->preview().cmdPreview_Click();
    // A GIF plays in the animated control with the row's box number, here 1, and the still picture
    // box of that number gives way to it.
    EXPECT_TRUE(d->AniGIF1[1]->isVisibleTo(d));
    EXPECT_TRUE(d->AniGIF1[1]->movie()->isValid());
    EXPECT_FALSE(d->xpic4[1]->isVisibleTo(d));

    const QString png = "C:\\Data\\images\\bar.png";
    // The test makes no x.tga, yet the second round expects a picture of 300 by 60, the size of
    // bar.png from the round before.
    for (const char *banner : { "C:\\Data\\images\\bar.png", "C:\\Data\\images\\x.tga" }) {
        d->MSFlexGrid1->setRowCount(1);
        addRow(d, "0", banner);
        d->preview().cmdPreview_Click();
        EXPECT_TRUE(d->picPng->isVisibleTo(d)) << banner;
        EXPECT_EQ(d->picPng->pixmap().size(), QSize(300, 60)) << banner;
    }
    d->MSFlexGrid1->setRowCount(1);
    addRow(d, "0", "a.jpeg");
    addRow(d, "1", "b.bmp");
    d->preview().cmdPreview_Click();
    // The row with the .jpeg ending shows no picture box, but it does not stop the row after it
    // from playing.
    EXPECT_FALSE(d->xpic4[0]->isVisibleTo(d));
    EXPECT_TRUE(d->xpic4[1]->isVisibleTo(d));

    // A row that fails (a GIF that does not decode) still leads to the text, row 1 included.
    file("bad.gif", "not a picture", "images");
    d->MSFlexGrid1->setRowCount(1);
    addRow(d, "0", "bad.gif");
    // Hidden by hand, so that its being visible afterwards can only come from this preview.
    d->RTXContainer->hide();
    d->preview().cmdPreview_Click();
    EXPECT_FALSE(d->AniGIF1[0]->isVisibleTo(d));
    EXPECT_TRUE(d->RTXContainer->isVisibleTo(d));

    // SWF: the text waits for the movie's last frames, or runs at once over it.
    d->MSFlexGrid1->setRowCount(1);
    addRow(d, "0", "movie.swf");
    addRow(d, "1", "b.bmp");
    // Emptied first, so that the empty text checked after the preview proves the text is still
    // waiting for the movie.
    d->RichTextBox2->clear();
    d->preview().cmdPreview_Click();
    EXPECT_TRUE(d->ShockwaveFlash1->isVisibleTo(d));
    EXPECT_TRUE(d->ShockwaveFlash1->Playing());
    EXPECT_EQ(d->SwfTotalFrames, 100);
    EXPECT_EQ(d->ShockwaveFlash1->width(), d->CrwBox2003->width());
    EXPECT_FALSE(d->xpic4[1]->isVisibleTo(d)); // rows after the movie do not play
    EXPECT_TRUE(d->tmrForSWFBanners->isActive());
    EXPECT_EQ(d->RichTextBox2->Text(), "");
    for (int i = 1; i < 97; ++i)
        d->ShockwaveFlash1->tick();
    // The loop gives 96 ticks, after which the check still waits. One more tick, the 97th for a
    // movie of 100 frames, makes the next check stop the timer and start the text. Calling the
    // timer's procedure directly keeps the result independent of the clock.
    d->preview().tmrForSWFBanners_Timer();
    EXPECT_TRUE(d->tmrForSWFBanners->isActive());
    d->ShockwaveFlash1->tick();
    d->preview().tmrForSWFBanners_Timer();
    EXPECT_FALSE(d->tmrForSWFBanners->isActive());
    EXPECT_EQ(d->RichTextBox2->Text(), "Hello");

    // With overlap ticked the text no longer waits: it is there as soon as the preview returns,
    // and the timer is not left running.
    d->chkOverlap->setChecked(true);
    d->RichTextBox2->clear();
    d->preview().cmdPreview_Click();
    EXPECT_FALSE(d->tmrForSWFBanners->isActive());
    EXPECT_EQ(d->RichTextBox2->Text(), "Hello");
    EXPECT_EQ(d->ShockwaveFlash1->size(), QSize(720, 90));
}

// The buttons, boxes and keys reach the procedures behind them wherever those live.
TEST_F(AdDesignerTest, ControlsReachTheirProcedures)
{
    frmMakeAds *d = designer();
    struct Case {
        const char *what;
        std::function<void()> act;
        std::function<bool()> done;
    };
    // The cases run in order on one window and build on one another. Box 1 can be ticked because
    // the first case ticked box 0, and cmdSetEndPoint records -100 because the arrow before it
    // moved the text there. Reordering the table breaks them.
    const Case cases[] = {
        { "cmdAddJPG", [&] { d->cmdAddJPG->click(); }, [&] { return d->Check1[0]->isChecked(); } },
        { "P1(1)", [&] { QTest::mouseClick(d->P1[1], Qt::LeftButton); },
            [&] { return d->Check1[1]->isChecked(); } },
        { "Delete in MSFlexGrid1",
            [&] {
                addRow(d, "0", "a.jpg");
                group_cells::setCurrent(d->MSFlexGrid1, 1, 1);
                // A real key press on the grid is used here, so the link from the control to its
                // procedure is tested as well as the procedure.
                QTest::keyClick(d->MSFlexGrid1, Qt::Key_Delete);
            },
            [&] { return d->MSFlexGrid1->rowCount() == 1; } },
        { "Slider7", [&] { d->Slider7->setValue(300); },
            [&] { return d->CrwBox2003->width() == 300; } },
        { "UpDown2Left", [&] { d->UpDown2Left->click(); },
            [&] { return d->RichTextBox2->x() == -100; } },
        { "cmdSetEndPoint", [&] { d->cmdSetEndPoint->click(); },
            [&] { return d->lblEndPoint->text() == "-100"; } },
        { "Command1",
            [&] {
                d->RichTextBox1->selectAll();
                d->Command1->click();
            },
            [&] { return d->RichTextBox1->SelBold(); } },
        { "Label14", [&] { QTest::mouseDClick(d->Label14, Qt::LeftButton); },
            [&] { return d->RichTextBox1->Text().startsWith("Grand Opening Sale!"); } },
        { "txtUNICODE", [&] { d->txtUNICODE->setText("Fresh"); },
            [&] { return d->RichTextBox1->Text() == "Fresh"; } },
        { "lblBackColor", [&] { d->lblBackColor->setText("255"); },
            [&] { return d->RichTextBox2->BackColor() == 255; } },
    };
    // The lambdas in the table have not run yet, so this text is in place before the first one
    // needs it.
    d->RichTextBox1->setText("Hello");
    for (const Case &c : cases) {
        c.act();
        EXPECT_TRUE(c.done()) << c.what;
    }
}

TEST_F(AdDesignerTest, MovesSetAndClearTheEndPoint)
{
    frmMakeAds *d = designer();
    d->RichTextBox1->setText("Hello");
    // Puts the text at its start, from which the steps below are counted.
    d->textScroll().cmdPlayScroll_Click();
    d->textScroll().tmrCheckEndPoint_Timer();
    // While no end point is set the two buttons carry different colours; once one is set, the same
    // check gives both the same value.
    EXPECT_EQ(platform::backColor(d->cmdSetEndPoint), 65280);
    EXPECT_EQ(platform::backColor(d->cmdClearEndPoint), 255);
    for (int i = 0; i < 30; ++i)
        d->textScroll().UpDown2_LeftClick();
    // UpDown2 moves by 100 and UpDown3 by 10. Thirty steps left make -3000, then one small step
    // right and two left make -3010.
    d->textScroll().UpDown3_RightClick();
    d->textScroll().UpDown3_LeftClick();
    d->textScroll().UpDown3_LeftClick();
    EXPECT_EQ(d->RichTextBox2->x(), -3010);
    d->textScroll().cmdSetEndPoint_Click();
    EXPECT_EQ(d->lblEndPoint->text(), "-3010");
    // Set takes the place as the end point and then returns the text to its start.
    EXPECT_EQ(d->RichTextBox2->x(), 0);
    d->textScroll().tmrCheckEndPoint_Timer();
    EXPECT_EQ(platform::backColor(d->cmdSetEndPoint), int32_t(0x8000000F));
    EXPECT_EQ(platform::backColor(d->cmdClearEndPoint), int32_t(0x8000000F));

    // With the output on the second display the text stays where it was.
    store().OutputOnSecondScreen = -1;
    // Starts from 0, where the last Set left the text, so one step gives -100. This time Set
    // records the place without moving the text back.
    d->textScroll().UpDown2_LeftClick();
    d->textScroll().cmdSetEndPoint_Click();
    EXPECT_EQ(d->lblEndPoint->text(), "-100");
    EXPECT_EQ(d->RichTextBox2->x(), -100);

    // Clearing puts the text back at its start even with this output setting, unlike Set.
    d->textScroll().cmdClearEndPoint_Click();
    EXPECT_EQ(d->lblEndPoint->text(), "0");
    EXPECT_EQ(d->RichTextBox2->x(), 0);
}

// The Text tab as an operator uses it: text typed, the Move arrows pressed without Show. The
// preview shows the text moving from where it stands, and Set takes that place.
TEST_F(AdDesignerTest, TheMoveArrowsStepTheTextFromThePlaceShownWithoutShow)
{
    frmMakeAds *d = newAd("promo");
    d->show();
    // Brings the Text page forward, so the box and the arrows used below are really on screen for
    // the mouse and keys.
    d->SSTab1->setCurrentIndex(1);
    d->RichTextBox1->setFocus();
    QTest::keyClicks(d->RichTextBox1, QStringLiteral("Fresh bread"));
    // Three steps of 100 and then one of 10 make the -310 checked below. The first press also has
    // to bring the text into the preview, since Show was not used.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(d->UpDown2Left, Qt::LeftButton);
    QTest::mouseClick(d->UpDown3Left, Qt::LeftButton);
    EXPECT_TRUE(d->RTXContainer->isVisible());
    EXPECT_TRUE(d->RichTextBox2->isVisible());
    EXPECT_EQ(d->RichTextBox2->Text(), "Fresh bread");
    EXPECT_EQ(d->RichTextBox2->x(), -310);
    QTest::mouseClick(d->cmdSetEndPoint, Qt::LeftButton);
    EXPECT_EQ(d->lblEndPoint->text(), "-310");
    // Set showed the text at its start again; the next step goes from there.
    EXPECT_EQ(d->RichTextBox2->x(), 0);
    QTest::mouseClick(d->UpDown2Right, Qt::LeftButton);
    EXPECT_EQ(d->RichTextBox2->x(), 100);

    // A text shown keeps its place and its copy: an edit shows only after Show or Refresh.
    QTest::keyClicks(d->RichTextBox1, QStringLiteral(" today"));
    QTest::mouseClick(d->UpDown3Left, Qt::LeftButton);
    // One small step left from 100 gives 90, and the preview still holds the text from before the
    // edit.
    EXPECT_EQ(d->RichTextBox2->x(), 90);
    EXPECT_EQ(d->RichTextBox2->Text(), "Fresh bread");
    // Show takes a new copy of the edited text and starts it from 0 again.
    QTest::mouseClick(d->cmdPlayScroll, Qt::LeftButton);
    EXPECT_EQ(d->RichTextBox2->Text(), "Fresh bread today");
    EXPECT_EQ(d->RichTextBox2->x(), 0);
}

// How much of the preview's white text the canvas view shows, and the rightmost view column
// that shows it (-1 for none).
struct TextInView {
    int pixels = 0;
    int right = -1;
};

TextInView textInView(frmMakeAds *d)
{
    // Grabs the viewport and not the canvas, so text scrolled out of view is not counted.
    const QImage view = d->canvasView->viewport()->grab().toImage();
    TextInView seen;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            // The threshold counts whatever is lighter than 200 as text, so the view must hold
            // nothing else that bright for the numbers to mean anything.
            if (qGray(view.pixel(x, y)) > 200) {
                ++seen.pixels;
                seen.right = std::max(seen.right, x);
            }
        }
    }
    return seen;
}

// A new RTF ad on a 1280 station, opened as the operator opens it (the library's "Make New Ad
// File", the new-ad window's OK): the ad box is wider than the canvas view, and the preview
// shows the text where it starts and as the Move arrows step it.
TEST_F(AdDesignerTest, TheTextShowsInTheViewAndMovesWithTheArrowsOnAWideFrame)
{
    // The wide frame has to be in the store before the library opens the designer, which sizes its
    // sliders and ad box from it.
    SettingsStore &s = store();
    s.Resolution = 1280;
    s.ScaleX = 1.6;
    s.ScaleY = 1.2;
    s.FrameWidth = 1280;
    s.FrameHeight = 720;
    builder()->Command2->click();
    auto *line = qobject_cast<frmMakeAdLine *>(platform::windows::find("frmMakeAdLine"));
    // find is expected to return the window that Command2 opened; a null pointer here means the
    // button did not open it.
    ASSERT_NE(line, nullptr);
    line->optRTF->setChecked(true);
    line->txtName->setText("bakery");
    line->Command1->click();
    frmMakeAds *d = designer();
    ASSERT_TRUE(d->isVisible());
    // The preview the window starts with.
    ASSERT_TRUE(testing_support::waitFor([&] { return !d->Timer2->isActive(); }, 2000));
    // The rest of the test depends on this: if the whole box fitted the view, the text could not
    // leave it and the checks would prove nothing.
    ASSERT_GT(d->CrwBox2003->width(), d->canvasView->viewport()->width());
    d->SSTab1->setCurrentIndex(1);
    d->RichTextBox1->setFocus();
    QTest::keyClicks(d->RichTextBox1, QStringLiteral("Fresh bread baked daily at the corner"));

    QTest::mouseClick(d->cmdPlayScroll, Qt::LeftButton);
    const TextInView shown = textInView(d);
    EXPECT_GT(shown.pixels, 50);
    // One step of 100 pushes the start of the text out at the left edge, so fewer light pixels
    // remain, and its right end must shift by exactly 100 columns. That holds only if the view
    // itself does not scroll.
    QTest::mouseClick(d->UpDown2Left, Qt::LeftButton);
    const TextInView moved = textInView(d);
    EXPECT_GT(moved.pixels, 0);
    EXPECT_LT(moved.pixels, shown.pixels);
    EXPECT_EQ(moved.right, shown.right - 100);
    // Moved right past the view's edge, the view follows the text.
    d->textScroll().cmdPlayScroll_Click();
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(d->UpDown2Right, Qt::LeftButton);
    // Showing the text again put it at 0, so eight steps right end at 800.
    EXPECT_EQ(d->RichTextBox2->x(), 800);
    EXPECT_GT(textInView(d).pixels, 50);
    // TearDown does not name this window, so the test unloads it itself.
    platform::windows::unload("frmMakeAdLine");
}

TEST_F(AdDesignerTest, SaveRefusesAndWritesItsFilesInOrder)
{
    frmMakeAds *d = newAd("promo");
    // Nothing to save.
    d->matter().Command4_Click();
    EXPECT_EQ(messages.texts().last(),
        "Ad is not Saved.... Please include at least one Graphic file or some text");
    // Text without an end point: refused, the end point cleared.
    d->RichTextBox1->setText("Fresh bread");
    // The end point still reads "0", which counts as not set, so a text alone is not enough to
    // save.
    d->matter().Command4_Click();
    EXPECT_TRUE(messages.texts().last().startsWith("Ad is not Saved....\r\n Please set the Endpoint"));
    EXPECT_EQ(d->lblEndPoint->text(), "0");
    // JPG scroll without a picture.
    d->chkUseJPGSCROLL->setChecked(true);
    // setChecked does not emit clicked, so the click procedure is called by hand to let the
    // designer react to the new state, here and when the box is unticked again.
    d->matter().chkUseJPGSCROLL_Click();
    d->matter().Command4_Click();
    EXPECT_EQ(messages.texts().last(), "JPG Scroll file not selected!");
    // Checked after all three refusals: none of them may leave a definition file behind.
    EXPECT_FALSE(adsFileExists("promo.ad"));
    d->chkUseJPGSCROLL->setChecked(false);
    d->matter().chkUseJPGSCROLL_Click();

    // A graphic and no text: "None", end point 1, saved without asking.
    d->RichTextBox1->setText("");
    addRow(d, "1", "logo.jpg");
    d->matter().Command4_Click();
    EXPECT_EQ(d->RichTextBox1->Text(), "None");
    EXPECT_EQ(d->lblEndPoint->text(), "1");
    ASSERT_TRUE(adsFileExists("promo.ad"));
    EXPECT_TRUE(adsFileExists("promo.mt"));
    EXPECT_FALSE(adsFileExists("promo.mt.UTF"));
    const QList<AdFileRecord> records = readAdFile("C:\\Data\\ads\\promo.ad");
    // A single graphic gives two records, because one comes ahead of the rows. The row is
    // therefore at index 1, with its file in B and its duration in D. B is trimmed before it is
    // compared.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(1).A, 1);
    EXPECT_EQ(records.at(1).B.trimmed(), "logo.jpg");
    EXPECT_EQ(records.at(1).D, 5);
    EXPECT_EQ(records.at(0).C, 1.0);

    // With "Use UTF": a non-Latin line through the UTF file, written before the rich text.
    d->chkUnicode->setChecked(true);
    d->txtUNICODE->setText(QStringLiteral("ताज़ा ब्रेड – Свежий хлеб"));
    // Now that there is a text, the save needs an end point again; without one it would be refused
    // as before.
    d->lblEndPoint->setText("-500");
    d->matter().Command4_Click();
    const QByteArray utf = adsFile("promo.mt.UTF");
    // The file is a UTF-8 byte order mark, the line itself and a CR LF ending.
    EXPECT_EQ(utf, "\xEF\xBB\xBF" + QStringLiteral("ताज़ा ब्रेड – Свежий хлеб").toUtf8() + "\r\n");
    const auto modified = [&](const char *name) {
        return QFileInfo(root.native(QStringLiteral("C:\\Data\\ads\\") + name)).lastModified();
    };
    // Equal times are allowed, since a file system may record them too coarsely to tell writes in
    // one save apart.
    EXPECT_LE(modified("promo.ad"), modified("promo.mt.UTF"));
    EXPECT_LE(modified("promo.mt.UTF"), modified("promo.mt"));

    // A file that cannot be written stops the save, naming it; the earlier files stay.
    const QByteArray before = adsFile("promo.mt");
    // A folder in the file's place makes the write fail without relying on access rights. It is
    // made under another name first, because the name is still taken by the file from the last
    // save.
    QDir().mkpath(root.native("C:\\Data\\ads\\promo.mt.UTF.dir"));
    QFile::remove(root.native("C:\\Data\\ads\\promo.mt.UTF"));
    QDir().rename(root.native("C:\\Data\\ads\\promo.mt.UTF.dir"), root.native("C:\\Data\\ads\\promo.mt.UTF"));
    d->txtUNICODE->setText("changed");
    d->matter().Command4_Click();
    EXPECT_TRUE(messages.texts().last().contains("promo.mt.UTF"));
    // The rich text is written after the UTF file, so the failure must leave it exactly as the
    // previous save did.
    EXPECT_EQ(adsFile("promo.mt"), before);
}

TEST_F(AdDesignerTest, SaveReopenSaveGivesTheSameFiles)
{
    file("a.jpg", picture("JPG", Qt::red), "images");
    frmMakeAds *d = newAd("promo");
    // The stored effect is not shown after reopening (it reads "0"), so these rows have none.
    addRow(d, "0", "a.jpg", "4");
    addRow(d, "1", "a.jpg", "6");
    for (int r = 1; r <= 2; ++r)
        group_cells::setText(d->MSFlexGrid1, r, 3, "0");
    // The values from here on are chosen to differ from one another and mostly from what a new ad
    // shows, so a field that is lost or mixed up on the way changes a check or a file.
    d->Slider7->setValue(640);
    d->Slider2->setValue(12);
    d->txtScrollSpeed->setText("5");
    d->chkUnicode->setChecked(true);
    d->txtUNICODE->setText(QStringLiteral("Grüße – 你好"));
    d->lblutfcolor->setText("255");
    d->Slider1->setValue(12); // the one-line font goes to the rich text
    d->lblBackColor->setText("1048592");
    d->lblEndPoint->setText("-1200");
    d->matter().Command4_Click();
    const QByteArray ad = adsFile("promo.ad");
    const QByteArray mt = adsFile("promo.mt");
    const QByteArray utf = adsFile("promo.mt.UTF");
    // Without this, two saves that both produced nothing would compare as equal.
    ASSERT_FALSE(ad.isEmpty());
    // Dropping the window ensures that what is shown next was read from the files and not left
    // over in the controls.
    platform::windows::unload("frmMakeAds");

    frmMakeScript *w = builder();
    pick(w, "promo.ad");
    w->Command1_Click();
    EXPECT_EQ(store().AdTextFileName, "promo.mt");
    d = designer();
    EXPECT_EQ(d->windowTitle(), "Keldra 3 - Ad Builder - promo.ad");
    EXPECT_EQ(d->lblAdname->text(), "promo");
    EXPECT_EQ(d->txtUNICODE->text(), QStringLiteral("Grüße – 你好"));
    EXPECT_EQ(d->lblEndPoint->text(), "-1200");
    EXPECT_EQ(d->lblScWidth->text(), "640");
    // Reads "5" here, as the window has not yet been saved again and padded it to "05".
    EXPECT_EQ(d->txtScrollSpeed->text(), "5");
    EXPECT_TRUE(d->Check2->isChecked());
    EXPECT_EQ(column(d->MSFlexGrid1, 4), QStringList({ "4", "6" }));
    EXPECT_TRUE(d->Check1[0]->isChecked() && d->Check1[1]->isChecked());
    // Saved again with no edit in between, so a difference in bytes must come from reading or
    // writing.
    d->matter().Command4_Click();
    EXPECT_EQ(adsFile("promo.ad"), ad);
    EXPECT_EQ(adsFile("promo.mt").toStdString(), mt.toStdString());
    EXPECT_EQ(adsFile("promo.mt.UTF"), utf);
}

TEST_F(AdDesignerTest, LibraryReplicatesDeletesAndRefusesNewNames)
{
    // The contents are simple markers, since copying and deleting work on whole files and need not
    // understand them.
    file("promo.ad", "definition");
    file("promo.mt", "{\\rtf1 text}");
    file("promo.mt.UTF", "\xEF\xBB\xBFline\r\n");
    file("intro.swf", "FWS");
    frmMakeScript *w = builder();
    EXPECT_TRUE(w->Command9->isEnabled());
    EXPECT_TRUE(w->Command3->isEnabled());

    // Label15 carries the chosen file's name; once it is empty, both commands must answer with a
    // request to select one.
    w->Label15->clear();
    w->Command9_Click();
    EXPECT_EQ(messages.texts().last(), "Please select an Ad file to Replicate...");
    w->Command3_Click();
    EXPECT_EQ(messages.texts().last(), "Please select an Ad file...");

    pick(w, "promo.ad");
    // Copying an ad onto itself and to an empty name come first, and neither may harm the source
    // that the third call then copies with all of its files.
    w->GoaheadDA("promo");
    w->GoaheadDA("");
    w->GoaheadDA("promo2");
    EXPECT_EQ(adsFile("promo2.ad"), "definition");
    EXPECT_EQ(adsFile("promo2.mt"), "{\\rtf1 text}");
    EXPECT_EQ(adsFile("promo2.mt.UTF"), "\xEF\xBB\xBFline\r\n");
    EXPECT_TRUE(w->File1->findItems("promo2.ad", Qt::MatchExactly).size() == 1);
    // A name with a path in it is refused, so a copy cannot end up outside the ads folder.
    w->GoaheadDA("../out");
    EXPECT_TRUE(messages.texts().last().startsWith("Invalid file name"));
    pick(w, "intro.swf");
    w->GoaheadDA("intro2");
    EXPECT_EQ(adsFile("intro2.swf"), "FWS");

    pick(w, "promo2.ad");
    // Deletes the definition, the text and the UTF file together. Label15 keeps showing the
    // deleted name, and the files of the original ad are untouched.
    w->GA4();
    for (const char *gone : { "promo2.ad", "promo2.mt", "promo2.mt.UTF" })
        EXPECT_FALSE(adsFileExists(gone)) << gone;
    EXPECT_EQ(w->Label15->text(), "promo2.ad");
    EXPECT_TRUE(adsFileExists("promo.mt"));

    // A new ad overwrites neither a text file nor a definition.
    struct Case {
        const char *textFile;
        const char *name;
        bool refused;
    };
    const Case cases[] = {
        { "promo.mt", "fresh", true }, // the text file exists
        { "other.mt", "promo", true }, // the definition exists
        { "x.mt", "", false },         // nothing happens
        { "fresh.mt", "fresh", false },
    };
    for (const Case &c : cases) {
        // Emptied for each case, so the message looked at below cannot be one left from an earlier
        // case.
        messages.clear();
        store().AdTextFileName = c.textFile;
        w->GoaheadNF("", c.name);
        EXPECT_EQ(!messages.texts().isEmpty()
                && messages.texts().last().startsWith("Ad file by that name already exists"),
            c.refused) << c.name;
    }
    // The last case was accepted, so the designer is open on "fresh". Its definition does not
    // exist yet, because opening a new ad does not save it.
    EXPECT_TRUE(designer()->isVisible());
    EXPECT_EQ(designer()->lblAdname->text(), "fresh");
    // The default layout (none here) sets the font box after the new ad's "Arial Unicode MS".
    EXPECT_EQ(designer()->cmbFont->currentText(), "");
    EXPECT_EQ(designer()->txtUNICODE->font().family(), "Arial");
    EXPECT_FALSE(adsFileExists("fresh.ad"));
}

TEST_F(AdDesignerTest, AScrollPositionKeyHoldingANumberTooLargeToHoldIsNoneForANewAd)
{
    ScrollLayout layout;
    layout.ScrollLevel = 400;
    const QString good = ScrollPositionString::make(layout, 576).text;
    platform::profile::writeString(store().IniPath, "General", "ScrollPos", good);
    builder();
    // The sound string is tried first and its level of 400 is taken over. This shows that the 320
    // expected later is due to the bad number and not to the key going unread.
    EXPECT_EQ(newAd("kept")->lblScrollLevel->text(), "400");
    platform::windows::unload("frmMakeAds");
    for (const char *number : { "1e400", "9d999" }) {
        QString bad = good;
        // Index 12 is position 13, where the five places of the left field begin. Both numbers are
        // five characters long, so the other fields stay where they belong; 1e400 is beyond what a
        // double can hold.
        bad.replace(12, 5, QString::fromLatin1(number));
        platform::profile::writeString(store().IniPath, "General", "ScrollPos", bad);
        builder();
        frmMakeAds *d = newAd(QStringLiteral("ad%1").arg(number[0]));
        // The level field itself still says 400, so 320 shows that one bad number discards the
        // whole string and not just its own field.
        EXPECT_EQ(d->lblScrollLevel->text(), "320") << number;
        EXPECT_EQ(d->lblScWidth->text(), "720") << number;
        platform::windows::unload("frmMakeAds");
    }
}

TEST_F(AdDesignerTest, NewAdEndToEndFromTheLibrary)
{
    platform::profile::writeString(store().IniPath, "General", "ScrollPos", QString());
    file("logo.jpg", picture("JPG", QColor(255, 0, 0), QSize(140, 75)), "images");
    frmMakeScript *w = builder();
    frmMakeAds *d = newAd("sale");
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->lblScrollLevel->text(), "320");
    EXPECT_EQ(d->lblScWidth->text(), "720");
    // Graphics start 10 pixels and text 100 pixels below the top of the ad box, which the pixel
    // checks at the end rely on.
    d->Slider3->setValue(10);
    d->Slider2->setValue(100);
    addRow(d, "0", "logo.jpg");
    d->Check1[0]->setChecked(true);
    d->lblBackColor->setText("0");
    // White text of 20 points, as \\fs counts in half points, on the background number set just
    // before, so the text can be found by its brightness.
    d->RichTextBox1->setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}\\cf1\\fs40 WWWWWWWW\\par}");
    d->textScroll().cmdPlayScroll_Click();
    // Five steps of 100 give the end point of -500 that the reopened ad must show.
    for (int i = 0; i < 5; ++i)
        d->textScroll().UpDown2_LeftClick();
    d->textScroll().cmdSetEndPoint_Click();
    d->matter().Command4_Click();
    ASSERT_TRUE(adsFileExists("sale.ad"));
    platform::windows::unload("frmMakeAds");

    // Run again before picking, because the ad's file was written after the library window was
    // made.
    w->Form_Activate();
    pick(w, "sale.ad");
    w->File1_DblClick();
    d = designer();
    EXPECT_EQ(d->lblEndPoint->text(), "-500");
    // Gives the canvas the size of the frame, so that the grab below covers all of it.
    d->canvas->resize(720, 576);
    d->preview().cmdPreview_Click();
    const QImage grab = d->canvas->grab().toImage();
    const QPoint box = d->CrwBox2003->pos();
    // The picture at the graphics top, the text at its start.
    const QColor atTop(grab.pixel(box + QPoint(20, 10 + 20)));
    // JPEG does not keep colours exactly, so the red is checked against limits and not against 255
    // and 0.
    EXPECT_GT(atTop.red(), 230);
    EXPECT_LT(atTop.green(), 30);
    // Five pixels down is still above the picture's top at 10, so no strong red may be there.
    const QColor aboveTop(grab.pixel(box + QPoint(20, 5)));
    EXPECT_LT(aboveTop.red(), 100);
    // Looks for light pixels in the 120 by 50 area at the left edge, starting at the text's top of
    // 100. Text standing at its end point of -500 instead of its start would not give the same
    // result.
    int light = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 100; y < 150; ++y)
            light += qGray(grab.pixel(box + QPoint(x, y))) > 200;
    EXPECT_GT(light, 20);
}

TEST_F(AdDesignerTest, MatterFormattingAndPictures)
{
    file("logo.png", picture("PNG", Qt::blue, QSize(8, 8)), "images");
    frmMakeAds *d = designer();
    d->RichTextBox1->setText("Fresh bread");

    // Bold with "Use UTF": all of both texts, whatever was selected.
    d->chkUnicode->setChecked(true);
    // Three characters are selected on purpose, so that bold on the whole of both boxes shows the
    // selection was ignored.
    d->RichTextBox1->setSelStart(0);
    d->RichTextBox1->setSelLength(3);
    // No preview has run in this test, so the copy is filled by hand to give Command1 something to
    // act on.
    d->RichTextBox2->setText("Fresh bread");
    d->matter().Command1_Click();
    EXPECT_TRUE(d->txtUNICODE->font().bold());
    for (platform::RichTextBox *box : { d->RichTextBox1, d->RichTextBox2 }) {
        box->selectAll();
        EXPECT_TRUE(box->SelBold());
    }
    // Italic without "Use UTF" still toggles the one-line text's italic.
    d->chkUnicode->setChecked(false);
    d->matter().Command2_Click();
    EXPECT_TRUE(d->txtUNICODE->font().italic());

    // A colour number written by the picker, or by loading an ad, colours the boxes.
    d->lblBackColor->setText("255");
    // Setting the label's text is enough to colour both the text copy and the ad box; no click is
    // needed, which is what loading an ad depends on.
    EXPECT_EQ(d->RichTextBox2->BackColor(), 255);
    EXPECT_EQ(platform::backColor(d->CrwBox2003), 255);
    d->chkUnicode->setChecked(true);
    d->lblutfcolor->setText("65280");
    // The whole text is selected to read its colour back, showing that the number reached the rich
    // text while "Use UTF" is ticked.
    d->RichTextBox1->selectAll();
    EXPECT_EQ(d->RichTextBox1->SelColor(), 65280);

    // Enter warns and still reaches the text.
    QTest::keyClick(d->RichTextBox1, Qt::Key_Return);
    EXPECT_EQ(messages.texts().last(), "Warning : Do not use the Enter Key while typing in this box...");
    EXPECT_TRUE(d->RichTextBox1->Text().contains("\r\n"));

    // Insert Pic: the picker names the file, the picture lands at the caret as embedded data.
    d->matter().Command8_Click();
    // The store tells the picker which mode it was opened in and which label is to receive the
    // file name. The test then writes that label itself, in place of a choice in the picker.
    EXPECT_EQ(store().LogoPickerMode, "GRTF");
    EXPECT_EQ(store().LogoPickerTarget, d->Label17);
    d->Label17->setText("C:\\Data\\images\\logo.png");
    // The picture goes in at the caret, so the caret is placed after the existing text first.
    d->RichTextBox1->moveCursor(QTextCursor::End);
    EXPECT_TRUE(d->matter().CopyIMG2RTF());
    EXPECT_TRUE(d->RichTextBox1->TextRTF().contains("\\pict"));
    EXPECT_TRUE(d->RichTextBox1->TextRTF().contains("\\pngblip"));
    d->Label17->setText("C:\\Data\\images\\missing.png");
    // A file that does not exist is reported by the return value, so the caller can tell that
    // nothing was inserted.
    EXPECT_FALSE(d->matter().CopyIMG2RTF());

    d->matter().Label14_DblClick();
    // The sample text must stand at the very start, although the box already holds a text and a
    // picture and the caret was moved to the end.
    EXPECT_TRUE(d->RichTextBox1->Text().startsWith("Grand Opening Sale!"));
}
