/*
 * Drives the windows from the designer through the painter and back, with events and the disk in
 * between. The designer's button opens the painter, a small banner is composed through the
 * controls and the color picker, and saving writes promo.bmp into the images folder. The designer
 * then shows that file in a preview box, and the painter reopens it from its list. The steps build
 * on one another: the preview and the reopening both read what the save wrote.
 */
#include "ads/frmMakeAds.h"
#include "ads/frmPainter.h"
#include "ads/group_cells.h"
#include "ads/painter_canvas.h"
#include "app/tests/main_window/frm_main_fixture.h"
#include "core/frmColorPicker.h"
#include "platform/back_color.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

class PainterEndToEnd : public FrmMainFixture {
protected:
    void TearDown() override
    {
        // The windows go before the fixture's own teardown. The posted DeferredDelete events are
        // then sent by hand, so objects queued for deletion are gone before the base class takes
        // its part down.
        for (const char *w :
            { "frmPainter", "frmMakeAds", "frmColorPicker", "frmYesNo", "frmMsgBox" })
            platform::windows::unload(QLatin1String(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmMainFixture::TearDown();
    }
};

TEST_F(PainterEndToEnd, APaintedBannerShowsInTheDesignerAndReopensAsSaved)
{
    const auto menu = load("Keldra3");
    auto *designer = qobject_cast<frmMakeAds *>(platform::windows::load("frmMakeAds"));
    ASSERT_NE(designer, nullptr);
    designer->Command9->click();
    auto *painter = qobject_cast<frmPainter *>(platform::windows::find("frmPainter"));
    ASSERT_NE(painter, nullptr) << "the designer's Painter opened no painter";
    EXPECT_TRUE(painter->isVisible());
    EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
    QImage gradient = PainterCanvasImage({ 1024, 163 });
    PaintGradient(gradient, ColorToRGB(255), ColorToRGB(65535), GradientDirection::TopToBottom);
    EXPECT_EQ(painter->Picture1->image(), gradient) << "the default painting";

    // A small banner: pattern 3 under magenta text typed into layer 1.
    painter->Combo1->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it to reach the size change.
    emit painter->Combo1->activated(0);
    QTest::keyClicks(painter->CaptionText[0], "OPEN");
    painter->FontSz[0]->setText("20");
    painter->XAxis[0]->setValue(4);
    painter->YAxis[0]->setValue(6);
    QTest::mouseClick(painter->picFontColor[0], Qt::LeftButton);
    auto *picker = qobject_cast<frmColorPicker *>(platform::windows::find("frmColorPicker"));
    ASSERT_NE(picker, nullptr);
    picker->ShowColors(0xFF00FF);
    picker->Command1->click();
    painter->Option3->click();
    painter->Combo2->setCurrentIndex(2);
    emit painter->Combo2->activated(2);
    painter->txtSaveFileName->setText("promo");
    painter->cmdSave->click();

    const QString bmpPath = store().DataFolder + "\\images\\promo.bmp";
    ASSERT_TRUE(platform::paths::isFile(bmpPath));
    // QImage's comparison also looks at the format, so the file's pixels are brought to 32 bits
    // before they are compared.
    const QImage saved
        = QImage(platform::paths::toNative(bmpPath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), QSize(140, 75));

    // The designer's first box shows the picture.
    designer->Slider4->setValue(75);
    designer->MSFlexGrid1->setRowCount(2);
    const QStringList cells { "1", "0", "promo.bmp", "1", "5" };
    for (int c = 0; c < 5; ++c)
        group_cells::setText(designer->MSFlexGrid1, 1, c, cells[c]);
    designer->cmdPreview->click();
    ASSERT_TRUE(designer->xpic4[0]->isVisibleTo(designer));
    const QImage box = designer->xpic4[0]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The box and the 140 x 75 picture may differ in size, so the part they share is compared; the
    // width check keeps that part large enough to mean something.
    const QRect shared = box.rect().intersected(saved.rect());
    ASSERT_GE(shared.width(), 100);
    EXPECT_EQ(box.copy(shared), saved.copy(shared));
    QSet<QRgb> shown;
    for (int y = 0; y < shared.height(); ++y)
        for (int x = 0; x < shared.width(); ++x)
            shown.insert(box.pixel(x, y));
    const QImage pattern = PainterPattern(3);
    EXPECT_TRUE(shown.contains(pattern.pixel(0, 0)));
    EXPECT_TRUE(shown.contains(qRgb(255, 0, 255))) << "the text's ink";

    // Reopened from the list, the canvas is the saved picture.
    painter->GA15();
    // The canvas must differ from the file here, or the last comparison would pass without the
    // reopening doing anything.
    ASSERT_NE(painter->Picture1->image(), saved);
    painter->File1->Refresh();
    painter->File1->setCurrentItem(
        painter->File1->findItems("promo.bmp", Qt::MatchExactly).value(0));
    painter->File1_Click();
    EXPECT_EQ(painter->CaptionText[0]->text(), "OPEN");
    EXPECT_EQ(painter->Picture1->image(), saved);
}
