/*
 * Tests the painter window through its controls, its messages and the files it leaves in the
 * images folder. The fixture loads the window on a temporary data folder and offers helpers that
 * save, open and answer the yes/no question as a user would. Canvas checks compare the window's
 * image with a fresh painting made from what the controls hold, so they catch a redraw that was
 * missed or used old values. File checks build .raw records byte by byte with local helpers, so
 * the layout is stated here apart from the code that writes it.
 */
#include "ads/frmPainter.h"
#include "ads/painter_canvas.h"
#include "ads_fixture.h"
#include "core/frmColorPicker.h"
#include "core/frmYesNo.h"
#include "core/picker_box.h"
#include "platform/back_color.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QtEndian>

#include <functional>

namespace {

// A record uses 200 + 200 + 100 bytes of text and five 16-bit numbers, 510 in all, followed by 500
// bytes of padding.
constexpr int kSlot = 1010;

// One .raw slot written field by field at the offsets the file keeps them.
QByteArray slot(const QByteArray &f1, const QByteArray &f2, const QByteArray &f3, int16_t a,
    int16_t b = 0, int16_t c = 0, int16_t d = 0, int16_t e = 0)
{
    QByteArray s(kSlot, '\0');
    // The last argument makes leftJustified cut as well as pad, so a longer text cannot push the
    // later fields from their offsets. Text is padded with spaces, while the rest of the record
    // stays zero bytes.
    s.replace(0, 200, f1.leftJustified(200, ' ', true));
    s.replace(200, 200, f2.leftJustified(200, ' ', true));
    s.replace(400, 100, f3.leftJustified(100, ' ', true));
    int offset = 500;
    // The five numbers lie at 500, 502, 504, 506 and 508, low byte first whatever the machine's
    // own order. For a layer they are size, bold, italic, X and Y; the background uses just the
    // first, for its mode.
    for (int16_t v : { a, b, c, d, e }) {
        qToLittleEndian<qint16>(v, s.data() + offset);
        offset += 2;
    }
    return s;
}

int16_t i16At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

QByteArray textAt(const QByteArray &bytes, int offset, int width)
{
    return bytes.mid(offset, width);
}

// JPEG loses detail, so a test that needs exact pixels must decode the stored file again and not
// compare with the colour passed in here.
QByteArray jpeg(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class PainterTest : public AdsWindowTest {
protected:
    void SetUp() override
    {
        AdsWindowTest::SetUp();
        // The names must be in the store before the window loads, because its font lists are
        // filled by then. FontCount leaves out the empty third entry, and the load test expects
        // two names in each list.
        store().FontNames = { "Arial", "Liberation Serif", "" };
        store().FontCount = 2;
        w = qobject_cast<frmPainter *>(platform::windows::load(QStringLiteral("frmPainter")));
        ASSERT_NE(w, nullptr);
    }

    // The painter and the picker it may have opened are unloaded by name while the base fixture is
    // still up. This also works when a test has closed the window itself.
    void TearDown() override
    {
        for (const char *name : { "frmPainter", "frmColorPicker" })
            platform::windows::unload(QLatin1String(name));
        AdsWindowTest::TearDown();
    }

    // Paths are written the way the program knows them; root.native turns them into places on the
    // test's disk.
    static QString images(const QString &name)
    {
        return QStringLiteral("C:\\Data\\images\\") + name;
    }
    QByteArray stored(const QString &name) const { return root.readFile(images(name)); }
    bool exists(const QString &name) const { return QFileInfo::exists(root.native(images(name))); }
    QImage canvas() const { return w->Picture1->image(); }

    // What the canvas should show for the painting the controls hold.
    QImage expected() const
    {
        QImage image = PainterCanvasImage(w->Picture1->size());
        PaintPainting(image, w->background(), w->layers(), PainterPattern);
        return image;
    }

    frmYesNo *question() const
    {
        return qobject_cast<frmYesNo *>(platform::windows::find(QStringLiteral("frmYesNo")));
    }
    // Command1 is Yes and Command2 is No. A failed ASSERT in a helper like this leaves the helper
    // alone, so the test that called it carries on.
    void answer(bool yes)
    {
        ASSERT_NE(question(), nullptr);
        (yes ? question()->Command1 : question()->Command2)->click();
    }

    void open(const QString &name)
    {
        // Files a test has just written are not in the list until it is refreshed. Selecting an
        // item from code is not a click, so File1_Click is called afterwards to open it.
        w->File1->Refresh();
        const auto found = w->File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w->File1->setCurrentItem(found.first());
        w->File1_Click();
    }

    // Depending on the name and on what is stored, this ends in written files, a message or an
    // open question. A test that overwrites must call answer afterwards.
    void save(const QString &name)
    {
        w->txtSaveFileName->setText(name);
        w->cmdSave->click();
    }

    // Fills two layers that are far apart, 0 and 4, in different fonts and styles over pattern 3.
    // A scroll bar holds values to its maximum, so the canvas must be at least 400 wide and 30
    // high beforehand. The closing Combo2_Click takes the pattern over and leaves the canvas up to
    // date.
    void paintSomething()
    {
        w->CaptionText[0]->setText("Grand Sale");
        w->FontSz[0]->setText("20");
        w->FontBl[0]->setChecked(true);
        platform::setBackColor(w->picFontColor[0], 0x0000C0);
        w->XAxis[0]->setValue(12);
        w->YAxis[0]->setValue(6);
        w->CaptionText[4]->setText("Today");
        w->FontNm[4]->setCurrentText("Liberation Serif");
        w->FontIt[4]->setChecked(true);
        w->XAxis[4]->setValue(400);
        w->YAxis[4]->setValue(30);
        w->Option3->setChecked(true);
        w->Combo2->setCurrentIndex(2);
        w->Combo2_Click();
    }

    frmPainter *w = nullptr;
};

TEST_F(PainterTest, LoadShowsTheDefaultPainting)
{
    EXPECT_EQ(w->windowTitle(), "Keldra 3 - Painter");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(1018, 736));
    // Equal minimum and maximum sizes mean that the window cannot be resized, which the centring
    // of the canvas counts on.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->Picture1->size(), QSize(1024, 163));
    EXPECT_EQ(canvas().size(), QSize(1024, 163));
    // The canvas is centred in the window's 1018 pixels: (1018 - 1024) / 2 = -3, so the widest
    // standard canvas sticks out a little on both sides.
    EXPECT_EQ(w->Picture1->x(), -3);
    EXPECT_EQ(w->Picture1->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(w->Command3->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->Combo2->count(), 100);
    // The list starts at 1, so pattern n is at index n - 1. Tests that choose index 2 or 6 get
    // pattern 3 or 7.
    EXPECT_EQ(w->Combo2->itemText(99), "100");
    EXPECT_EQ(w->PatternNumber, 1);
    EXPECT_TRUE(w->Option1->isChecked());
    // Colours keep red in the low byte: 255 is red and 65535 is red with green, which makes
    // yellow.
    EXPECT_EQ(platform::backColor(w->Picture2), 255);
    EXPECT_EQ(platform::backColor(w->Picture3), 65535);
    for (int k = 0; k < kPainterLayers; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w->CaptionText[k]->text(), "");
        EXPECT_EQ(w->FontNm[k]->currentText(), "Arial");
        EXPECT_EQ(w->FontNm[k]->count(), 2);
        EXPECT_EQ(w->FontSz[k]->text(), "18");
        EXPECT_EQ(platform::backColor(w->picFontColor[k]), 0);
        EXPECT_EQ(w->XAxis[k]->maximum(), 1024);
        EXPECT_EQ(w->YAxis[k]->maximum(), 163);
        // The layer panels lie on top of one another, so the one raised last is the one the user
        // sees.
        EXPECT_EQ(w->picStack[k]->geometry(), w->picStack[0]->geometry());
    }
    QImage gradient = PainterCanvasImage({ 1024, 163 });
    PaintGradient(gradient, ColorToRGB(255), ColorToRGB(65535), GradientDirection::TopToBottom);
    EXPECT_EQ(canvas(), gradient);
}

TEST_F(PainterTest, TheListShowsBitmapsAndJpegsOfTheImagesFolder)
{
    for (const char *name : { "a.bmp", "b.JPG", "c.png", "a.raw", "d.gif" })
        file(QString::fromLatin1(name), "x", "images");
    w->File1->Refresh();
    QStringList names;
    for (int i = 0; i < w->File1->count(); ++i)
        names << w->File1->fileName(i);
    // The extension is matched without regard to case. The .raw files stay out of the list
    // although they sit beside their pictures.
    EXPECT_EQ(names, (QStringList { "a.bmp", "b.JPG" }));
}

TEST_F(PainterTest, StandardSizesAndApplyResizeWithoutARedraw)
{
    w->Combo1->setCurrentIndex(1);
    EXPECT_EQ(w->Combo1->currentText(), "540 x 75 (Middle Ad)");
    w->Combo1_Click();
    EXPECT_EQ(w->Text2->text(), "540");
    EXPECT_EQ(w->Text1->text(), "75");
    EXPECT_EQ(w->Picture1->size(), QSize(540, 75));
    EXPECT_EQ(w->Picture1->x(), (1018 - 540) / 2);
    // Index 8 is the last layer; its scroll bars must follow the canvas size as well, though layer
    // 0 is the current one.
    EXPECT_EQ(w->XAxis[8]->maximum(), 540);
    EXPECT_EQ(w->YAxis[8]->maximum(), 75);

    // The canvas is redrawn first so that it holds a known painting. The resize afterwards must
    // keep those pixels, and the second WriteAgain then fills the new area.
    w->WriteAgain();
    const QImage before = canvas();
    w->Text2->setText("600");
    w->Text1->setText("90");
    w->Command2->click();
    ASSERT_EQ(canvas().size(), QSize(600, 90));
    EXPECT_EQ(canvas().copy(0, 0, 540, 75), before) << "what was drawn stays";
    for (const QPoint p : { QPoint(599, 89), QPoint(550, 10), QPoint(10, 80) })
        EXPECT_EQ(canvas().pixel(p), qRgb(0, 0, 0)) << "the added part is black";
    w->WriteAgain();
    EXPECT_EQ(canvas(), expected());

    // Sizes outside 1 to 4096 are refused whole.
    const std::pair<const char *, const char *> refused[] = {
        { "0", "75" },
        { "4097", "75" },
        { "abc", "75" },
        { "800", "0" },
        { "800", "5000" },
        { "-3", "75" },
        // Too large for any number: refused the same way.
        { "1e400", "75" },
        { "94d824", "75" },
        { "800", "-1e400" },
    };
    for (const auto &[width, height] : refused) {
        // Messages pile up in the fixture, so they are cleared to leave the ones of this pass.
        messages.clear();
        w->Text2->setText(width);
        w->Text1->setText(height);
        w->Command2_Click();
        EXPECT_EQ(w->Picture1->size(), QSize(600, 90)) << width << " x " << height;
        // The good height in this table is 75, so a row with that height is one whose width is
        // refused.
        const bool wide = QByteArray(height) == "75";
        EXPECT_EQ(messages.texts(),
            QStringList { QStringLiteral("Not saved: %1 must be a number from 1 to 4096")
                    .arg(wide ? "Width" : "Height") });
    }
    // Both ends of the range are accepted, 4096 as the width and 1 as the height.
    w->Text2->setText("4096");
    w->Text1->setText("1");
    w->Command2_Click();
    EXPECT_EQ(w->Picture1->size(), QSize(4096, 1));
}

TEST_F(PainterTest, SaveWritesAtOnceOrAsksBeforeOverwriting)
{
    // The blanks around the name are trimmed before the files are named, so the later save of
    // plain "promo" meets the same files and has to ask.
    save("  promo  ");
    EXPECT_EQ(question(), nullptr) << "a new name writes at once";
    ASSERT_TRUE(exists("promo.bmp"));
    ASSERT_TRUE(exists("promo.raw"));
    EXPECT_EQ(w->File1->findItems("promo.bmp", Qt::MatchExactly).size(), 1);
    const QByteArray bmp = stored("promo.bmp");
    EXPECT_EQ(bmp.left(2), "BM");
    // The BMP header keeps the bits per pixel at byte 28. There is no alpha to lose, so the file
    // read back at 32 bits equals the canvas.
    EXPECT_EQ(i16At(bmp, 28), 24) << "24 bits a pixel";
    EXPECT_EQ(QImage::fromData(bmp).convertToFormat(QImage::Format_RGB32), canvas());
    const QByteArray raw = stored("promo.raw");

    w->CaptionText[0]->setText("Sale");
    save("promo");
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->windowTitle(), "OverWrite!");
    EXPECT_EQ(question()->lblInstruction->text(), "File promo.bmp Already Exisits... Overwrite?");
    // No must leave both files alone, and the .raw as well as the picture is compared, since a
    // half-done save would part the two.
    answer(false);
    EXPECT_EQ(stored("promo.bmp"), bmp);
    EXPECT_EQ(stored("promo.raw"), raw);

    // The question does not hold the window: what is edited meanwhile is saved on Yes.
    save("promo");
    w->CaptionText[0]->setText("Sale!");
    answer(true);
    // Layer 1 is the second record, so its text begins at byte 1010.
    EXPECT_EQ(textAt(stored("promo.raw"), kSlot, 5), "Sale!");
    EXPECT_EQ(
        QImage::fromData(stored("promo.bmp")).convertToFormat(QImage::Format_RGB32), canvas());
}

// Width and Height are the resize's to refuse: what is typed in them never holds a Save.
TEST_F(PainterTest, ASizeTheResizeWouldRefuseDoesNotHoldASave)
{
    // The first is no number and the second is over 4096, so Command2 would refuse either. Save
    // takes its size from the canvas and does not read these fields.
    w->Text2->setText("");
    w->Text1->setText("99999");
    save("promo");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_TRUE(exists("promo.bmp"));
    EXPECT_TRUE(exists("promo.raw"));
}

TEST_F(PainterTest, RefusedNamesWriteNothing)
{
    // Blanks alone are trimmed to nothing and get the first message. Names with a separator, or
    // made of dots alone, could lead out of the images folder and get the second.
    const std::pair<const char *, const char *> cases[] = {
        { "", "Please Enter the File Name" },
        { "   ", "Please Enter the File Name" },
        { "../x", "Please Enter a File Name without \\, / or control characters, not only dots" },
        { "a/b", "Please Enter a File Name without \\, / or control characters, not only dots" },
        { "a\\b", "Please Enter a File Name without \\, / or control characters, not only dots" },
        { "..", "Please Enter a File Name without \\, / or control characters, not only dots" },
    };
    for (const auto &[name, message] : cases) {
        messages.clear();
        save(QString::fromLatin1(name));
        EXPECT_EQ(messages.texts(), QStringList { message }) << name;
        EXPECT_EQ(question(), nullptr) << name;
    }
    EXPECT_TRUE(QDir(root.native("C:\\Data\\images")).isEmpty());
    // "../x" would end up one level above images, so that folder is searched as well.
    EXPECT_TRUE(
        QDir(root.native("C:\\Data")).entryList({ "*.bmp", "*.raw" }, QDir::Files).isEmpty());
}

// The .raw as bytes: what each field of the painting becomes, at its offset.
TEST_F(PainterTest, TheRawFileHoldsThePaintingAtItsOffsets)
{
    save("new");
    const QByteArray fresh = stored("new.raw");
    ASSERT_EQ(fresh.size(), 10 * kSlot);
    // Colours are stored as decimal text, not as bytes, and padded to the width of the field.
    EXPECT_EQ(textAt(fresh, 0, 200), QByteArray("255").leftJustified(200, ' '));
    EXPECT_EQ(textAt(fresh, 200, 200), QByteArray("65535").leftJustified(200, ' '));
    EXPECT_EQ(textAt(fresh, 400, 100), QByteArray(100, ' '));
    // The mode is 1 for top to bottom, 2 for left to right and 100 plus the number for a pattern.
    EXPECT_EQ(i16At(fresh, 500), 1);
    for (int field = 502; field <= 508; field += 2)
        EXPECT_EQ(i16At(fresh, field), 0);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(fresh.mid(r * kSlot + 510, 500), QByteArray(500, '\0')) << "padding of " << r;
    // Untouched layers are stored too, with the window's defaults: no text, Arial, black and 18
    // points.
    for (int r = 1; r < 10; ++r) {
        const QByteArray s = fresh.mid(r * kSlot, kSlot);
        EXPECT_EQ(s, slot("", "Arial", "0", 18)) << "layer " << r;
    }

    struct Case {
        const char *what;
        std::function<void()> edit;
        // Records count from 1, so layer k of the window, counted from 0, is record k + 2 and
        // starts at (k + 1) * 1010.
        int record; // 1 is the background
        QByteArray expected;
    };
    const QString long250 = QString(250, u'x');
    // The cases run on one window and their edits add up: pattern 7 stays chosen, so the colours
    // case still expects 107. Its first colour, 0x123456, is 1193046 in decimal. Moving a case can
    // change what later ones must expect.
    const Case cases[] = {
        { "left to right", [&] { w->Option2->setChecked(true); }, 1, slot("255", "65535", "", 2) },
        { "pattern 7",
            [&] {
                w->Option3->setChecked(true);
                w->Combo2->setCurrentIndex(6);
                w->Combo2_Click();
            },
            1, slot("255", "65535", "", 107) },
        { "colours",
            [&] {
                platform::setBackColor(w->Picture2, 0x123456);
                platform::setBackColor(w->Picture3, 0);
            },
            1, slot("1193046", "0", "", 107) },
        { "250 characters keep their first 200", [&] { w->CaptionText[0]->setText(long250); }, 2,
            slot(QByteArray(200, 'x'), "Arial", "0", 18) },
        { "the code page", [&] { w->CaptionText[1]->setText(QStringLiteral("Caf\u00e9 \u20ac5")); },
            3,
            slot("Caf\xe9 \x80"
                 "5",
                "Arial", "0", 18) },
        { "halves to even", [&] { w->FontSz[2]->setText("12.5"); }, 4, slot("", "Arial", "0", 12) },
        { "and up", [&] { w->FontSz[2]->setText("13.5"); }, 4, slot("", "Arial", "0", 14) },
        { "style, colour, place",
            [&] {
                w->FontBl[8]->setChecked(true);
                w->FontIt[8]->setChecked(true);
                platform::setBackColor(w->picFontColor[8], 0xFF00FF);
                w->FontNm[8]->setCurrentText("Liberation Serif");
                w->XAxis[8]->setValue(17);
                w->YAxis[8]->setValue(9);
            },
            10, slot("", "Liberation Serif", "16711935", 18, 1, 1, 17, 9) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        save("new");
        // The first save created the files, so each later one has to ask and writes after Yes.
        answer(true);
        const QByteArray raw = stored("new.raw");
        ASSERT_EQ(raw.size(), 10 * kSlot);
        EXPECT_EQ(raw.mid((c.record - 1) * kSlot, kSlot), c.expected);
    }

    // A size that is no number (one without any number the redraw makes 18 itself), below 1 or
    // past 16 bits is refused by the layer's name and both files keep what they held.
    const QByteArray raw = stored("new.raw");
    const QByteArray bmp = stored("new.bmp");
    for (const char *size : { "12pt", "-1", "99999", "-99999", "1e400", "-94d824" }) {
        SCOPED_TRACE(size);
        messages.clear();
        // Index 2 is the third layer, and the message counts layers from 1 as the user does.
        w->FontSz[2]->setText(QString::fromLatin1(size));
        save("new");
        EXPECT_EQ(messages.texts(),
            QStringList { "Not saved: Layer 3 Size must be a number from 1 to 32767" });
        EXPECT_EQ(stored("new.raw"), raw);
        EXPECT_EQ(stored("new.bmp"), bmp);
    }
}

TEST_F(PainterTest, ReadingARawFile)
{
    // The picture is 200 x 50 and sets the canvas size on opening. That gives the limits for
    // positions read from the .raw: an X of 5000 becomes 200 and a Y of -4 becomes 0.
    QImage picture(200, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(root.native(images("p.bmp")), "BMP");

    // Blue over green with pattern 7: 16711680 is 0xFF0000 and 65280 is 0x00FF00.
    QByteArray ten = slot("16711680", "65280", "", 107);
    // The blanks on both sides of the text, the font name and the colour must be trimmed on
    // reading; the padding alone would test just the right side.
    ten += slot("  Hello  ", " Liberation Serif ", " 255 ", 24, 1, 0, 30, 12);
    // A colour that is no number, a size of 0 and positions off the canvas at both ends, to show
    // what becomes of each field on its own while the rest of the layer is still read.
    ten += slot("Second", "Arial", "abc", 0, 0, 1, 5000, -4);
    // Record r carries the text of layer r - 1, because the first record is the background; record
    // 10 is therefore "Layer 9".
    for (int r = 4; r <= 10; ++r)
        ten += slot(QByteArray("Layer ") + QByteArray::number(r - 1), "Arial", "0", 10, 0, 0, 1, 2);

    struct Case {
        const char *what;
        QByteArray bytes;
        std::function<void()> check;
    };
    const Case cases[] = {
        { "ten records", ten,
            [&] {
                EXPECT_TRUE(w->Option3->isChecked());
                EXPECT_EQ(w->PatternNumber, 7);
                EXPECT_EQ(w->Combo2->currentText(), "7");
                EXPECT_EQ(platform::backColor(w->Picture2), 16711680);
                EXPECT_EQ(w->Color1Parts, (RGBParts { 0, 0, 255 }));
                EXPECT_EQ(w->Color2Parts, (RGBParts { 0, 255, 0 }));
                EXPECT_EQ(w->CaptionText[0]->text(), "Hello");
                EXPECT_EQ(w->FontNm[0]->currentText(), "Liberation Serif");
                EXPECT_EQ(platform::backColor(w->picFontColor[0]), 255);
                EXPECT_EQ(w->FontSz[0]->text(), "24");
                EXPECT_TRUE(w->FontBl[0]->isChecked());
                EXPECT_FALSE(w->FontIt[0]->isChecked());
                EXPECT_EQ(w->XAxis[0]->value(), 30);
                EXPECT_EQ(w->YAxis[0]->value(), 12);
                // Fields that do not read keep the window's; positions stay on the canvas.
                EXPECT_EQ(platform::backColor(w->picFontColor[1]), 0x00FF00);
                EXPECT_EQ(w->FontSz[1]->text(), "12") << "a size of 0 becomes 12 at the redraw";
                EXPECT_EQ(w->XAxis[1]->value(), 200);
                EXPECT_EQ(w->YAxis[1]->value(), 0);
                EXPECT_TRUE(w->FontIt[1]->isChecked());
                EXPECT_EQ(w->CaptionText[8]->text(), "Layer 9");
            } },
        { "9600 bytes count 10 records", ten.left(9600),
            [&] { EXPECT_EQ(w->CaptionText[8]->text(), "Layer 9"); } },
        { "three records fill two layers", ten.left(3 * kSlot),
            [&] {
                EXPECT_EQ(w->CaptionText[1]->text(), "Second");
                EXPECT_EQ(w->CaptionText[2]->text(), "kept");
            } },
        { "mode 2", slot("255", "0", "", 2), [&] { EXPECT_TRUE(w->Option2->isChecked()); } },
        { "another mode keeps the window's", slot("255", "0", "", 50),
            [&] { EXPECT_TRUE(w->Option1->isChecked()); } },
        { "a pattern past 100 draws none", slot("255", "0", "", 250),
            [&] {
                EXPECT_EQ(w->PatternNumber, 150);
                EXPECT_EQ(w->Combo2->currentIndex(), -1);
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The window is shared by the cases, so what they check against is set again for each: the
        // mode, the colour and the text that must survive. Picture4 is hidden so that opening has
        // to bring it back.
        w->Option1->setChecked(true);
        platform::setBackColor(w->picFontColor[1], 0x00FF00);
        w->CaptionText[2]->setText("kept");
        w->Picture4->hide();
        file("p.raw", c.bytes, "images");
        open("p.bmp");
        EXPECT_TRUE(w->Picture4->isVisibleTo(w));
        c.check();
        EXPECT_EQ(canvas(), expected());
    }

    // An empty or missing .raw: the picture is plain and the panels go.
    for (const bool empty : { true, false }) {
        if (empty)
            file("p.raw", QByteArray(), "images");
        else
            QFile::remove(root.native(images("p.raw")));
        w->GA15();
        open("p.bmp");
        EXPECT_FALSE(w->Picture4->isVisibleTo(w)) << empty;
        EXPECT_FALSE(w->picStack[0]->isVisibleTo(w)) << empty;
        EXPECT_FALSE(w->Picture6->isVisibleTo(w)) << empty;
        EXPECT_EQ(canvas(), picture) << empty;
    }
}

TEST_F(PainterTest, SaveOpenSaveGivesTheSameFilesAndPixels)
{
    // The 540 x 75 canvas comes first, because the layer placed at X 400 needs scroll bars that
    // reach that far.
    w->Combo1->setCurrentIndex(1);
    w->Combo1_Click();
    paintSomething();
    ASSERT_EQ(canvas(), expected());
    save("round");
    const QByteArray bmp = stored("round.bmp");
    const QByteArray raw = stored("round.raw");
    const QImage painted = canvas();

    // The layers are cleared and the width is changed, so opening has to bring back both the
    // painting, from the .raw, and the size, from the picture.
    w->GA15();
    w->Text2->setText("300");
    w->Command2_Click();
    ASSERT_NE(canvas(), painted);

    open("round.bmp");
    EXPECT_EQ(w->txtSaveFileName->text(), "round");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(canvas(), painted);
    EXPECT_EQ(QImage::fromData(bmp).convertToFormat(QImage::Format_RGB32), painted);
    EXPECT_EQ(w->Picture1->x(), (1018 - 540) / 2);

    w->cmdSave->click();
    ASSERT_NE(question(), nullptr) << "the opened picture's name is taken";
    answer(true);
    // The comparison is byte for byte: a value that changed on reading or rounding would show up
    // in the second .raw even if the pixels looked the same.
    EXPECT_EQ(stored("round.bmp"), bmp);
    EXPECT_EQ(stored("round.raw"), raw);
}

TEST_F(PainterTest, AFailedRawWriteLeavesBothOldFiles)
{
    save("keep");
    const QByteArray bmp = stored("keep.bmp");
    const QString raw = root.native(images("keep.raw"));
    const QString folder = root.native("C:\\Data\\images");

    // Both cases make the .raw impossible to write while keep.bmp could still be replaced. The
    // second starts by removing the folder the first one made, so their order matters.
    const std::pair<const char *, std::function<void()>> cases[] = {
        { "a folder in the way",
            [&] {
                QFile::remove(raw);
                QDir().mkpath(raw);
            } },
        { "a link into a folder that is gone",
            [&] {
                QDir(raw).removeRecursively();
                // The first argument is the target and the second the link itself. Its target lies
                // in a folder that does not exist, so the link is there but nothing can be written
                // through it.
                QFile::link(root.path() + "/gone/keep.raw", raw);
            } },
    };
    for (const auto &[what, breakRaw] : cases) {
        SCOPED_TRACE(what);
        breakRaw();
        const QFileInfo before(raw);
        w->CaptionText[0]->setText(what);
        const QImage painted = canvas();
        messages.clear();
        save("keep");
        // The question still comes, since keep.bmp exists. The failure has to show up after Yes,
        // and the old picture must survive it.
        answer(true);
        EXPECT_EQ(stored("keep.bmp"), bmp);
        EXPECT_EQ(QFileInfo(raw).isDir(), before.isDir());
        EXPECT_EQ(QFileInfo(raw).isSymLink(), before.isSymLink());
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_TRUE(messages.texts().last().startsWith("Could not save C:\\Data\\images\\keep.raw"))
            << messages.texts().last().toStdString();
        EXPECT_EQ(canvas(), painted) << "the painting stays in the window";
        // Hidden entries are listed so that a temporary with a leading dot would be noticed. Qt
        // leaves a link without a target out of the list unless System is asked for, and keep.raw
        // is one in the second case.
        EXPECT_EQ(QDir(folder).entryList(
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList { "keep.bmp", "keep.raw" }))
            << "no temporary is left";
    }
}

TEST_F(PainterTest, APictureWithoutRawIsPlainUntilNew)
{
    file("photo.jpg", jpeg(Qt::red, QSize(40, 30)), "images");
    // A pattern is chosen first so that a painting drawn by mistake over the opened photo would
    // change its pixels.
    w->Option3->setChecked(true);
    w->Combo2->setCurrentIndex(8);
    w->Combo2_Click();

    open("photo.jpg");
    // The reference is decoded from the stored file, because JPEG does not give back the exact red
    // it was made from.
    const QImage photo
        = QImage(root.native(images("photo.jpg"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(canvas(), photo);
    EXPECT_EQ(w->Picture1->x(), (1018 - 40) / 2);
    EXPECT_EQ(w->txtSaveFileName->text(), "photo");
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));
    EXPECT_FALSE(w->Picture6->isVisibleTo(w));

    // Saved, the .jpg gets a .bmp beside it.
    const QByteArray jpg = stored("photo.jpg");
    // The name field holds "photo", and photo.bmp does not exist yet, so no question comes. The
    // canvas has no painting on it, so the bitmap gets the plain photo.
    w->cmdSave->click();
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(stored("photo.jpg"), jpg);
    EXPECT_EQ(QImage::fromData(stored("photo.bmp")).convertToFormat(QImage::Format_RGB32), photo);

    w->cmdNew->click();
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->windowTitle(), "Clear!");
    EXPECT_EQ(question()->lblInstruction->text(), "Clear All For New Picture?");
    answer(false);
    EXPECT_EQ(canvas(), photo);

    // A text is left in layer 4 and that layer is made current, so that clearing the texts and
    // going back to the first layer both have something to undo.
    w->CaptionText[3]->setText("stale");
    w->OptLine[3]->click();
    w->cmdNew->click();
    answer(true);
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
    EXPECT_TRUE(w->Picture6->isVisibleTo(w));
    EXPECT_TRUE(w->picStack[0]->isVisibleTo(w));
    EXPECT_TRUE(w->OptLine[0]->isChecked());
    EXPECT_EQ(w->CurrentLayer, 0);
    EXPECT_EQ(w->CaptionText[3]->text(), "");
    EXPECT_TRUE(w->Option3->isChecked()) << "New keeps the background mode";
    EXPECT_EQ(w->PatternNumber, 9);
    // New clears the painting but not the size: the canvas stays as large as the photo, 40 x 30.
    EXPECT_EQ(w->Picture1->size(), QSize(40, 30));
    EXPECT_EQ(canvas(), expected());

    // Not a picture: a message, and the canvas stays.
    file("broken.bmp", "not a picture", "images");
    // The canvas is taken before opening, since a file that does not decode must not replace or
    // clear what is shown.
    const QImage before = canvas();
    messages.clear();
    open("broken.bmp");
    EXPECT_EQ(messages.texts(), QStringList { "Error loading picture broken.bmp" });
    EXPECT_EQ(canvas(), before);
}

TEST_F(PainterTest, ACanvasClickMovesTheCurrentLayer)
{
    w->CaptionText[2]->setText("Move me");
    w->OptLine[2]->click();
    EXPECT_EQ(w->CurrentLayer, 2);
    // The panels share one place, so asking for the widget at its centre tells which panel is on
    // top: either panel 2 itself or a control inside it.
    const QPoint inPanel = w->picStack[0]->geometry().center();
    EXPECT_TRUE(
        w->picStack[2]->isAncestorOf(w->childAt(inPanel)) || w->childAt(inPanel) == w->picStack[2]);

    QTest::mouseClick(w->Picture1, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(w->XAxis[2]->value(), 40);
    EXPECT_EQ(w->YAxis[2]->value(), 20);
    // Layer 0 is checked to show that the click went to the current layer and not also to the
    // first.
    EXPECT_EQ(w->XAxis[0]->value(), 0);
    EXPECT_EQ(canvas(), expected());

    // A coordinate outside its scroll bar's range is dropped.
    w->Picture1_MouseUp(Qt::LeftButton, {}, QPointF(5000, 30.4));
    // The two coordinates are judged apart. X at 5000 is past 1024 and dropped while Y still moves
    // to 30; below, X goes from 60.5 to 60 and the Y of -1 is dropped.
    EXPECT_EQ(w->XAxis[2]->value(), 40);
    EXPECT_EQ(w->YAxis[2]->value(), 30);
    w->Picture1_MouseUp(Qt::LeftButton, {}, QPointF(60.5, -1));
    EXPECT_EQ(w->XAxis[2]->value(), 60);
    EXPECT_EQ(w->YAxis[2]->value(), 30);
}

TEST_F(PainterTest, DeleteRemovesThePictureAndItsRawWhenNoPictureOfTheNameIsLeft)
{
    save("promo");
    // The .jpg has the same base name as the saved bitmap, so both pictures belong to promo.raw
    // and it may go only with the last of them.
    file("promo.jpg", jpeg(Qt::blue, QSize(20, 10)), "images");
    open("promo.bmp");
    w->cmdDelete->click();
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->windowTitle(), "Delete!");
    EXPECT_EQ(question()->lblInstruction->text(), "Delete File promo.bmp?");
    answer(false);
    EXPECT_TRUE(exists("promo.bmp"));

    const QImage shown = canvas();
    w->cmdDelete->click();
    answer(true);
    EXPECT_FALSE(exists("promo.bmp"));
    EXPECT_TRUE(exists("promo.raw")) << "the .jpg of the name still opens with it";
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->File1->count(), 1);
    // Deleting the file does not clear the canvas, so the picture can still be saved again from
    // the window.
    EXPECT_EQ(canvas(), shown);

    open("promo.jpg");
    w->cmdDelete->click();
    answer(true);
    EXPECT_FALSE(exists("promo.jpg"));
    EXPECT_FALSE(exists("promo.raw"));
    EXPECT_EQ(w->File1->count(), 0);
}

TEST_F(PainterTest, SizeAndFontFieldsTheRedrawCorrects)
{
    w->CaptionText[0]->setText("Twelve");
    w->FontSz[0]->setText("");
    EXPECT_EQ(w->FontSz[0]->text(), "") << "an empty size does not redraw";
    // Editing another field forces the redraw that the empty size held back, and the redraw writes
    // 12 into the field. This leaves the user free to clear the field and type a new size.
    w->CaptionText[0]->setText("Twelve!");
    EXPECT_EQ(w->FontSz[0]->text(), "12");
    EXPECT_EQ(canvas(), expected());
    for (const char *zero : { "0", "abc" }) {
        w->FontSz[0]->setText(zero);
        EXPECT_EQ(w->FontSz[0]->text(), "12") << zero;
    }

    // A typed font name waits for the next edit; one chosen from the list draws at once.
    const QImage arial = canvas();
    w->FontNm[0]->lineEdit()->setText("Liberation Serif");
    EXPECT_EQ(canvas(), arial);
    // The click on bold redraws with the typed name as well. The second click takes bold off
    // again, so once Arial is chosen the canvas must be back to the one kept above.
    w->FontBl[0]->click();
    EXPECT_EQ(canvas(), expected());
    w->FontBl[0]->click();
    w->FontNm[0]->setCurrentIndex(0);
    emit w->FontNm[0]->activated(0);
    EXPECT_EQ(canvas(), arial);

    w->FontNm[0]->lineEdit()->setText("Font");
    w->WriteAgain();
    // The redraw writes the name it drew with back into the box, as it does for the size.
    EXPECT_EQ(w->FontNm[0]->currentText(), "Arial");
    EXPECT_EQ(canvas(), arial);
}

TEST_F(PainterTest, ColoursComeBackFromThePicker)
{
    w->CaptionText[1]->setText("Ink");
    w->OptLine[1]->click();
    // The three swatches share one picker, and PickMode tells it where the colour goes: CL1 is the
    // current layer's text, CL2 and CL3 are the two background colours.
    const struct {
        QWidget *swatch;
        const char *mode;
        int32_t colour;
    } cases[] = {
        { w->picFontColor[1], "CL1", 0x00FF00 },
        { w->Picture2, "CL2", 0x800000 },
        { w->Picture3, "CL3", 0x0080FF },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        QTest::mouseClick(c.swatch, Qt::LeftButton);
        auto *picker = qobject_cast<frmColorPicker *>(
            platform::windows::find(QStringLiteral("frmColorPicker")));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(store().PickMode, c.mode);
        // ShowColors puts the colour into the picker in place of a click on its palette, and
        // Command1 accepts it. The swatch and the canvas must then follow without another edit.
        picker->ShowColors(c.colour);
        picker->Command1->click();
        EXPECT_EQ(platform::backColor(c.swatch), c.colour);
        EXPECT_EQ(canvas(), expected());
    }
    // The split parts have to follow the swatches, as the gradient is made from parts: 0x800000 is
    // 0, 0, 128 and 0x0080FF is 255, 128, 0.
    EXPECT_EQ(w->Color1Parts, ColorToRGB(0x800000));
    EXPECT_EQ(w->Color2Parts, ColorToRGB(0x0080FF));
}

// The controls reach the procedures behind them.
TEST_F(PainterTest, ControlsRedrawThroughTheirEvents)
{
    struct Case {
        const char *what;
        std::function<void()> act;
    };
    // Style, size and position change pixels only where there is ink, so the layer needs a text
    // before the cases run.
    w->CaptionText[0]->setText("x");
    // Each act has to change the picture, so the order counts: top to bottom is the mode at load
    // and would change nothing if it came before the other two modes.
    const Case cases[] = {
        { "typing", [&] { QTest::keyClicks(w->CaptionText[0], "yz"); } },
        { "bold", [&] { w->FontBl[0]->click(); } },
        { "italics", [&] { w->FontIt[0]->click(); } },
        { "size", [&] { w->FontSz[0]->setText("30"); } },
        { "X", [&] { w->XAxis[0]->setValue(100); } },
        { "Y", [&] { w->YAxis[0]->setValue(50); } },
        { "left to right", [&] { w->Option2->click(); } },
        { "pattern",
            [&] {
                w->Option3->click();
                w->Combo2->setCurrentIndex(41);
                emit w->Combo2->activated(41);
            } },
        { "top to bottom", [&] { w->Option1->click(); } },
    };
    for (const Case &c : cases) {
        const QImage before = canvas();
        c.act();
        // Two checks are needed: the canvas must differ from before, so that the event did reach a
        // redraw, and it must match the controls, so that the redraw used the new value.
        EXPECT_NE(canvas(), before) << c.what;
        EXPECT_EQ(canvas(), expected()) << c.what;
    }
    // Index 41 of the list is pattern 42, and the number stays after the mode has gone back to top
    // to bottom.
    EXPECT_EQ(w->PatternNumber, 42);

    // The screenshot aid names its picture after the painter.
    store().ShotClicks = 5;
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(1000, 600));
    EXPECT_TRUE(QFileInfo::exists(root.native("C:\\Kelvane\\Manuals\\Keldra 3\\ad-painter.bmp")));

    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmPainter")));
    // Escape has unloaded the window, so the pointer is cleared to keep it from being used again.
    // TearDown unloads by name and does not need it.
    w = nullptr;
}
