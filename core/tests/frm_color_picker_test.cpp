/*
 * Drives the colour picker window as its callers and users do. AskColor names a target, a label
 * for the number and a mode; ShowColors, clicks and typed text change the strip colour; Command1
 * applies it to the target, writes it to the label and makes the calls registered for the mode.
 * The request and the reduction step are kept in store(). Small recording windows take the calls,
 * so that their order can be compared.
 */
#include "core/cpicker_color.h"
#include "core/frmColorPicker.h"
#include "core/picker_box.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/change_label.h"
#include "platform/rich_text_box.h"
#include "platform/rich_text_render.h"
#include "platform/rtf.h"
#include "platform/user_settings.h"
#include "platform/windows.h"
#include "testing/test_root.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The calls these cases expect; the asking windows above core register the program's own.
// clang-format off
KELVANE_REGISTER_PICK_MODE_CALLS(
    { "BGCOLOR", "frmEditRTFNews", "RefreshSamples", { 0 } },
    { "CL1", "frmPainter", "WriteAgain" },
    { "CL2", "frmPainter", "CL2" },
    { "CL2", "frmPainter", "WriteAgain" },
    { "CL3", "frmPainter", "CL3" },
    { "CL3", "frmPainter", "WriteAgain" });
// clang-format on

// Stands in for the windows the modes call back; records each call.
class RecordingWindow : public QWidget {
    Q_OBJECT

public:
    // Shared by all recording windows, so calls to different windows stay in order. It has to be
    // cleared wherever a test wants to see new calls only.
    static inline QStringList calls;

public slots:
    void RefreshSamples(int value) { calls << objectName() + ".RefreshSamples(" + QString::number(value) + ")"; }
    void CL2() { calls << objectName() + ".CL2"; }
    void CL3() { calls << objectName() + ".CL3"; }
    void WriteAgain() { calls << objectName() + ".WriteAgain"; }
};

class ColorPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        RecordingWindow::calls.clear();
        for (const char *name : { "frmEditRTFNews", "frmPainter" }) {
            const QString n = QString::fromLatin1(name);
            // Registers a function that makes the window, not the window itself. The name is
            // captured by value because the function is kept beyond this pass of the loop.
            platform::windows::registerWindow(n, [n] {
                auto *w = new RecordingWindow;
                w->setObjectName(n);
                return w;
            });
        }
        AskColor(nullptr, nullptr, QString());
        picker = qobject_cast<frmColorPicker *>(platform::windows::find("frmColorPicker"));
        ASSERT_TRUE(picker);
    }

    // Unloads the picker so that the next test's AskColor loads a new one in its starting state.
    void TearDown() override
    {
        for (const char *name : { "frmColorPicker", "frmEditRTFNews", "frmPainter" })
            platform::windows::unload(QString::fromLatin1(name));
    }

    void pick(int32_t colour) { picker->ShowColors(colour); }
    void ok() { picker->Command1->click(); }
    int32_t strip() const { return picker->lbColor->BackColor(); }

    testing_support::TestRoot root;
    frmColorPicker *picker = nullptr;
};

// Red is the lowest byte and blue the highest: rgb(10, 20, 30) is 10 + 5120 + 1966080 = 1971210.
int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

} // namespace

TEST_F(ColorPicker, StateAfterLoad)
{
    EXPECT_EQ(picker->windowTitle(), "Select Color");
    EXPECT_EQ(picker->CurrentColor, 16777215);
    // Step 1 leaves each part of a colour as it is; a step of 51 reduces it to multiples of 51.
    EXPECT_EQ(store().ColorStep, 1);
    EXPECT_TRUE(picker->opPal[1]->isChecked());
    for (QRadioButton *o : picker->opModify)
        EXPECT_FALSE(o->isChecked());
    EXPECT_EQ(strip(), 16777215);
    EXPECT_EQ(picker->txCol[0]->text(), "16777215");
    EXPECT_EQ(picker->txCol[1]->text(), "#FFFFFF");
    EXPECT_EQ(picker->txCol[2]->text(), "255,255,255");
    for (QScrollBar *s : picker->scColor)
        EXPECT_EQ(s->value(), 255);
    EXPECT_EQ(picker->cbWeb->currentText(), "white");
    EXPECT_EQ(picker->cbWeb->count(), 141);
    // The Palette view: row 2 of column 1 is CC6600.
    EXPECT_EQ(picker->pcMain->colourAt(QPoint(2 + 8, 2 + 18 + 9)), rgb(0xCC, 0x66, 0x00));
    // From the strip's right edge leftwards: black, white, invert, current.
    const int inner = picker->lbColor->innerSize().width();
    // The four swatches are 8 apart and numbered from the left, so black, the last, starts 8
    // before the edge and the current colour 32 before it. Inverting white gives 0.
    EXPECT_EQ(picker->pcSmall[3]->x(), inner - 8);
    EXPECT_EQ(picker->pcSmall[0]->x(), inner - 32);
    EXPECT_EQ(picker->pcSmall[1]->BackColor(), 0);
}

TEST_F(ColorPicker, EachModeAppliesTheStripColour)
{
    QWidget target;
    platform::ChangeLabel label;
    QSignalSpy changes(&label, &platform::ChangeLabel::Change);

    // "&OK" twice with another colour between: both applied, both written, both followed up.
    AskColor(&target, &label, "BGCOLOR");
    pick(rgb(10, 20, 30));
    ok();
    EXPECT_EQ(platform::backColor(&target), rgb(10, 20, 30));
    EXPECT_EQ(label.text(), QString::number(rgb(10, 20, 30)));
    pick(rgb(1, 2, 3));
    ok();
    EXPECT_EQ(platform::backColor(&target), rgb(1, 2, 3));
    EXPECT_EQ(changes.count(), 2);
    // The 0 is the argument registered with the BGCOLOR mode above, not the colour.
    EXPECT_EQ(RecordingWindow::calls,
        QStringList({ "frmEditRTFNews.RefreshSamples(0)", "frmEditRTFNews.RefreshSamples(0)" }));
    EXPECT_TRUE(picker->isVisible());

    struct Case {
        const char *mode;
        QStringList calls;
        bool setsBackColor;
    };
    // CL2 and CL3 make their own call first and WriteAgain after it. A mode that is not known,
    // like OTHER, leaves even the target alone.
    const Case cases[] = {
        { "", {}, true },
        { "RSSCOLOR", {}, true },
        { "STRCOLOR", {}, true },
        { "CL1", { "frmPainter.WriteAgain" }, true },
        { "CL2", { "frmPainter.CL2", "frmPainter.WriteAgain" }, true },
        { "CL3", { "frmPainter.CL3", "frmPainter.WriteAgain" }, true },
        { "OTHER", {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        RecordingWindow::calls.clear();
        QWidget box;
        // Black to start with, so that an untouched target can be told from a coloured one.
        platform::setBackColor(&box, 0);
        AskColor(&box, nullptr, c.mode);
        pick(rgb(200, 100, 50));
        ok();
        EXPECT_EQ(platform::backColor(&box), c.setsBackColor ? rgb(200, 100, 50) : 0);
        EXPECT_EQ(RecordingWindow::calls, c.calls);
    }
}

TEST_F(ColorPicker, ForeColourOfTheSelectedText)
{
    platform::RichTextBox rtb;
    rtb.setText("one two");
    // Position 4 with length 3 is the word "two". Applying the colour also drops the selection,
    // and the text read back splits into two runs.
    rtb.setSelStart(4);
    rtb.setSelLength(3);
    QLabel label;
    AskColor(&rtb, &label, "FCOLORRTF");
    pick(rgb(0, 128, 0));
    ok();
    EXPECT_EQ(rtb.SelLength(), 0);
    EXPECT_EQ(label.text(), QString::number(rgb(0, 128, 0)));
    const auto runs = platform::rtf::read(rtb.TextRTF().toLatin1()).document.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].text, "two");
    EXPECT_EQ(runs[1].format.color, uint32_t(rgb(0, 128, 0)));
}

TEST_F(ColorPicker, AClosedTargetOrOneWithoutThePropertyIsLeftAlone)
{
    auto *gone = new QWidget;
    platform::ChangeLabel label;
    AskColor(gone, &label, "BGCOLOR");
    // The picker's request still names this widget; the label and the call must be handled even
    // though the target has gone.
    delete gone;
    pick(rgb(5, 5, 5));
    ok(); // no crash; the rest of the mode still runs
    EXPECT_EQ(label.text(), QString::number(rgb(5, 5, 5)));
    EXPECT_EQ(RecordingWindow::calls, QStringList { "frmEditRTFNews.RefreshSamples(0)" });

    QWidget plain;
    AskColor(&plain, &label, "FCOLORRTF");
    ok();
    // Qt's setProperty adds a dynamic property when the name is unknown, so a valid SelColor here
    // would mean that the picker had written to a widget without one.
    EXPECT_FALSE(plain.property("SelColor").isValid());
    AskColor(&plain, nullptr, "HILITE");
    ok();
}

TEST_F(ColorPicker, HighlightEndToEnd)
{
    platform::RichTextBox rtb;
    rtb.resize(400, 60);
    rtb.setTextRTF("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
                   "Liberation Sans;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs32 News flash today\\par\r\n}\r\n");
    rtb.setSelStart(5);
    rtb.setSelLength(5);
    // As the info-line editor asks: the box as target, no return label, "HILITE".
    store().PickTarget = &rtb;
    // Target and mode are taken from the store when OK is pressed, so a caller can set them there
    // without going through AskColor.
    store().PickMode = "HILITE";
    pick(rgb(255, 255, 0));
    ok();

    const QString rtf = rtb.TextRTF();
    // The first entry of the colour table is empty, so yellow is number 1 and the text refers to
    // it as highlight1.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green255\\blue0;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\highlight1")) << rtf.toStdString();
    const auto runs = platform::rtf::read(rtf.toLatin1()).document.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[1].text, "flash");
    EXPECT_EQ(runs[1].format.highlight, uint32_t(rgb(255, 255, 0)));

    QImage picture(400, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // 6000 by 600 units on 400 by 40 pixels is 15 units a pixel in both directions.
    platform::renderRichText(rtb, picture, QRect(0, 0, 6000, 600), QRect(0, 0, 6000, 600));
    int yellow = 0, firstYellow = -1;
    // Columns are walked from left to right, so the first hit is the leftmost yellow pixel.
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixelColor(x, y) == QColor(255, 255, 0)) {
                ++yellow;
                if (firstYellow < 0)
                    firstYellow = x;
            }
        }
    }
    EXPECT_GT(yellow, 50);
    EXPECT_GT(firstYellow, 20); // behind "flash", not at the start of the line
}

TEST_F(ColorPicker, TheOptionGroupQuirk)
{
    picker->opModify[2]->click();
    EXPECT_EQ(store().ColorStep, 51);
    for (QRadioButton *o : picker->opPal)
        EXPECT_FALSE(o->isChecked()); // one option group: no view counts as selected
    // The colour shown is not reduced again until another is shown.
    EXPECT_EQ(picker->txCol[0]->text(), "16777215");

    const QImage before = picker->pcMain->canvas();
    pick(rgb(10, 60, 120));
    EXPECT_EQ(picker->pcMain->canvas(), before); // no view redraws
    // Each part goes to a multiple of 51: 10 to 0, 60 to 51 and 120 to 102.
    EXPECT_EQ(strip(), rgb(0, 51, 102));

    picker->Command2->click(); // "Transparent" reduced to web-safe steps
    // The transparent colour is 1048592, which is red 16 and blue 16, and both fall to 0 in steps
    // of 51.
    EXPECT_EQ(strip(), 0);

    picker->opPal[0]->click();
    EXPECT_EQ(store().ColorStep, 51); // choosing a view keeps the reduction
    EXPECT_NE(picker->pcMain->canvas(), before);
}

TEST_F(ColorPicker, TransparentAndNamedMatches)
{
    picker->Command2->click();
    EXPECT_EQ(strip(), 1048592);
    EXPECT_EQ(picker->CurrentColor, 1048592);
    // No name matches this colour, and the list then goes to entry 0.
    EXPECT_EQ(picker->cbWeb->currentIndex(), 0);
    pick(16776960);
    EXPECT_EQ(picker->cbWeb->currentText(), "aqua");
    pick(16711935);
    EXPECT_EQ(picker->cbWeb->currentText(), "fuchia");
    picker->cbWeb->setCurrentIndex(picker->cbWeb->findText("navy"));
    EXPECT_EQ(strip(), rgb(0, 0, 128));
}

TEST_F(ColorPicker, KeyFiltersAndTypedColours)
{
    QLineEdit *hex = picker->txCol[1];
    hex->setFocus();
    hex->clear();
    // The filter drops g, the minus sign and z as they are typed. Return then takes the text over,
    // writes it back in capitals and selects it.
    QTest::keyClicks(hex, "#g-ff00z00");
    EXPECT_EQ(hex->text(), "#ff0000");
    QTest::keyClick(hex, Qt::Key_Return);
    EXPECT_EQ(strip(), 255);
    EXPECT_EQ(hex->text(), "#FF0000");
    EXPECT_EQ(hex->selectedText(), "#FF0000");

    QLineEdit *decimal = picker->txCol[0];
    decimal->clear();
    QTest::keyClicks(decimal, "-12a3");
    EXPECT_EQ(decimal->text(), "123");
    QLineEdit *rgbField = picker->txCol[2];
    rgbField->clear();
    QTest::keyClicks(rgbField, "1, 2,3#");
    EXPECT_EQ(rgbField->text(), "1,2,3");
    // Pasted text is not filtered: blanks go, and a reading that fails gives black.
    rgbField->setText("0, 0,255");
    // The argument is the index of the text field to read: 2 is the one with three parts, 0 the
    // decimal one.
    picker->SetColors(2);
    EXPECT_EQ(strip(), rgb(0, 0, 255));
    // Too large for 32 bits, so it cannot be read as a colour and gives black.
    decimal->setText("99999999999");
    picker->SetColors(0);
    EXPECT_EQ(strip(), 0);

    picker->ShowColors(16777215);
    picker->btCopy[1]->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "#FFFFFF");
}

TEST_F(ColorPicker, SlotsAreKeptInTheTemporaryRoot)
{
    pick(rgb(1, 2, 3));
    QTest::mouseClick(picker->lbSlot[3], Qt::RightButton);
    EXPECT_EQ(platform::user_settings::GetSetting("BFColorPicker", "Slots", "Color3"),
        QString::number(rgb(1, 2, 3)));
    EXPECT_EQ(platform::user_settings::GetSetting("BFColorPicker", "Slots", "Color0"), "16777215");
    platform::user_settings::SaveSetting("BFColorPicker", "Slots", "Color4", "blue");

    // The slots are read from the settings when the window loads, so it has to be unloaded and
    // asked for again. The old pointer must not be used in between.
    platform::windows::unload("frmColorPicker");
    AskColor(nullptr, nullptr, QString());
    picker = qobject_cast<frmColorPicker *>(platform::windows::find("frmColorPicker"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(platform::backColor(picker->lbSlot[3]), rgb(1, 2, 3));
    EXPECT_EQ(platform::backColor(picker->lbSlot[4]), 16777215); // not a number: white
    EXPECT_EQ(picker->lbSlot[3]->toolTip(), "Right-click to remember, left-click to retrieve");

    QTest::mouseClick(picker->lbSlot[3], Qt::LeftButton);
    EXPECT_EQ(strip(), rgb(1, 2, 3));
    EXPECT_EQ(picker->CurrentColor, rgb(1, 2, 3));
}

TEST_F(ColorPicker, ShiftClicksDrawTheBlend)
{
    // White current colour, Shift-click on the black swatch.
    QTest::mouseClick(picker->pcSmall[3], Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    EXPECT_EQ(strip(), 0);
    EXPECT_EQ(picker->CurrentColor, 0);
    const QImage &blend = picker->lbColor->canvas();
    // The blend runs from the colour before the click, white, on the left to the clicked black on
    // the right.
    EXPECT_EQ(blend.pixelColor(0, 2), QColor(255, 255, 255));
    EXPECT_LT(blend.pixelColor(blend.width() - 10, 2).red(), 60);

    // A click on the blend takes the colour under the pointer.
    QTest::mouseClick(picker->lbColor, Qt::LeftButton, {}, QPoint(2 + blend.width() / 2, 4));
    // The click was at half the width, so the red part, the low byte, should be near 127; the
    // bounds leave room around it.
    const int32_t middle = strip();
    EXPECT_GT(middle & 255, 100);
    EXPECT_LT(middle & 255, 160);

    // "&OK" applies the clicked colour after a blend.
    QWidget target;
    AskColor(&target, nullptr, "");
    picker->ShowColors(16777215);
    QTest::mouseClick(picker->lbSlot[0], Qt::LeftButton); // white slot: plain click
    // The point's y is an offset of 2 plus 128, which picks row 128 of the bar.
    QTest::mouseRelease(picker->pcVertical, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 2 + 128));
    EXPECT_EQ(strip(), HueBarRow(128));
    ok();
    EXPECT_EQ(platform::backColor(&target), HueBarRow(128));

    // Dragging outside the main area shows nothing new.
    picker->pcMain_MouseDown(Qt::LeftButton, {}, QPoint(10, 10));
    const int32_t shown = strip();
    picker->pcMain_MouseMove(QPoint(-50, 400));
    EXPECT_EQ(strip(), shown);
    picker->pcMain_MouseUp();
}

#include "frm_color_picker_test.moc"
