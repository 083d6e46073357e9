#include "text/tests/editor_fixture.h"

#include "core/frmInputBox.h"
#include "platform/change_label.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "text/picture_box.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <tuple>

namespace {

QString key(const char *name)
{
    return platform::profile::readString(
        QStringLiteral("C:\\Data\\quillor.ini"), "General", QLatin1String(name), "<none>", 256);
}

// Moves the preview 210 pixels left and sets that as the end point.
void setEndPoint(frmEditRTFNews *e)
{
    // The presses move the preview from where it stands, so the -210 that tests expect holds only
    // when it starts at 0.
    e->UpDownDown[1]->click();
    e->UpDownDown[1]->click();
    e->UpDownDown[2]->click();
    e->cmdSetEndPoint->click();
}

// Tells whether every character has the given weight, so false for a mixture whichever weight is
// asked for. An empty document gives true.
bool allBold(platform::RichTextBox *box, bool bold)
{
    QTextCursor c(box->document());
    // characterCount includes the closing paragraph mark, which is not text. A cursor reports the
    // format of the character before it, so the walk starts at 1: "bold plain" has a count of 11
    // and is checked at positions 1 to 10.
    const int end = box->document()->characterCount() - 1;
    for (int pos = 1; pos <= end; ++pos) {
        c.setPosition(pos);
        if ((c.charFormat().fontWeight() >= QFont::DemiBold) != bold)
            return false;
    }
    return true;
}

} // namespace

TEST_F(EditorTest, MakeNewSetAndSaveWriteTheMessageItsEndPointAndTheLineKeys)
{
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    EXPECT_FALSE(e->RichTextBox1->isEnabled()) << "an empty line opens with nothing to edit";
    EXPECT_FALSE(e->Command13->isEnabled());
    makeNew(e, "promo");
    // The editor keeps the name as typed and adds .RTF; it is the save that turns it into
    // PROMO.RTF.
    EXPECT_EQ(e->FileNameToSaveAs, "promo.RTF");
    EXPECT_EQ(e->Label9->text(), "promo.RTF");
    EXPECT_TRUE(e->RichTextBox1->isEnabled());
    EXPECT_TRUE(e->Command1->isEnabled());
    EXPECT_TRUE(e->Command13->isEnabled());
    e->RichTextBox1->setText("Sale today");

    e->Command1->click();
    EXPECT_EQ(messages.texts(), QStringList { "Please set the End Point" });
    EXPECT_FALSE(exists("Info1\\PROMO.RTF")) << "nothing is written before Set";

    setEndPoint(e);
    EXPECT_EQ(e->lblEndPoint->text(), "-210");
    e->txtTop->setText("500");
    e->txtHeight->setText("40");
    e->txtSpeed->setText("2");
    // Zero stands for the default transparency: the save puts 255 in the box and in the key.
    e->txtTransInfo->setText("0");
    e->Command1->click();
    // Still the one message from the refused attempt, so the successful save reports through the
    // status label alone.
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(e->lblStatus->text(), "Done Saving...");
    EXPECT_TRUE(root.readFile(file("Info1\\PROMO.RTF")).startsWith("{\\rtf1"));
    EXPECT_EQ(root.readFile(file("Info1\\PROMO.txt")), "-210\r\n");
    EXPECT_EQ(e->txtTransInfo->text(), "255");
    EXPECT_EQ(key("ENDPOINTRTF1"), "-210");
    EXPECT_EQ(key("InfoLine1Top"), "500");
    EXPECT_EQ(key("InfoLine1Height"), "40");
    EXPECT_EQ(key("InfoLine1Trans"), "255");
    EXPECT_EQ(key("ShowNewsbar1"), "0");
    EXPECT_EQ(store().InfoLine1Top, 500);
    // The bar is saved as wide as the fixture's Resolution, 720, and as tall as the Height box
    // says, 40.
    const QImage bar(root.native(file("skins\\Gradient1.bmp")));
    EXPECT_EQ(bar.size(), QSize(720, 40));
    EXPECT_TRUE(e->File1->findItems("PROMO.RTF", Qt::MatchExactly).size() == 1);

    // A second save rewrites the same files, the case-blind way.
    e->RichTextBox1->setText("Sale tomorrow");
    e->Command1->click();
    EXPECT_TRUE(root.readFile(file("Info1\\PROMO.RTF")).contains("Sale tomorrow"));
    // Two files are PROMO.RTF and PROMO.txt. A third would mean the second save had written beside
    // the first instead of over it.
    EXPECT_EQ(QDir(root.native(file("Info1"))).entryList(QDir::Files).size(), 2);
}

TEST_F(EditorTest, AUnicodeLineSavesItsFileSidecarAndEndPoint)
{
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    makeNew(e, "promo", true);
    EXPECT_TRUE(e->chkUnicode->isChecked());
    EXPECT_FALSE(e->txtUNICODE->isHidden());
    EXPECT_EQ(e->txtUNICODE->geometry(), e->RichTextBox1->geometry());
    const QString text = QString::fromUtf8("Привет, 東京");
    e->txtUNICODE->setText(text);
    // Text typed in the Unicode box is copied to the rich text box.
    EXPECT_EQ(e->RichTextBox1->Text(), text);
    setEndPoint(e);
    e->Command1->click();
    // A Unicode message is one line of UTF-8 with a byte order mark in front and CR LF behind.
    EXPECT_EQ(root.readFile(file("Info1\\PROMO.UTF")), "\xEF\xBB\xBF" + text.toUtf8() + "\r\n");
    const QString sidecar = platform::fromCodePage(root.readFile(file("Info1\\PROMO.INI")));
    QStringList keys;
    // Takes what stands before the equals sign. The section line has none and is kept whole, so
    // the comparison below covers the section, the keys and their order.
    for (const QString &line : sidecar.split("\r\n", Qt::SkipEmptyParts))
        keys << line.section('=', 0, 0);
    EXPECT_EQ(keys,
        QStringList(
            { "[General]", "IsUTF", "UTFFontName", "UTFFontColor", "UTFFontSize", "UTFFontBold" }));
    EXPECT_EQ(root.readFile(file("Info1\\PROMO.txt")), "-210\r\n");
    // The message has one form on disk: choosing Unicode writes the .UTF file in place of the
    // .RTF, not next to it.
    EXPECT_FALSE(exists("Info1\\PROMO.RTF"));
}

TEST_F(EditorTest, SaveAsOnAUnicodeMessageWritesItUnderTheNewName)
{
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    makeNew(e, "draft", true);
    e->txtUNICODE->setText("Night news");
    setEndPoint(e);
    e->Command11->click();
    auto *input = qobject_cast<frmInputBox *>(platform::windows::find("frmInputBox"));
    ASSERT_NE(input, nullptr);
    input->Text1->setText("promo");
    input->Command1->click();
    // The held name ends in .RTF even for a Unicode message; the save picks .UTF for the file it
    // writes.
    EXPECT_EQ(e->FileNameToSaveAs, "PROMO.RTF");
    EXPECT_TRUE(exists("Info1\\PROMO.UTF"));
    EXPECT_TRUE(exists("Info1\\PROMO.INI"));
    // The draft was never saved under its first name, and Save As must not do so on the way.
    EXPECT_FALSE(exists("Info1\\DRAFT.UTF"));
}

TEST_F(EditorTest, EnterInMakeNewInfoLinePressesOK)
{
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    e->Command15->click();
    auto *dialog
        = qobject_cast<frmMakeInfoLine *>(platform::windows::find(QStringLiteral("frmMakeInfoLine")));
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->txtName, "promo");
    // Return is sent to the name box, not to the button, so this covers the dialog passing the key
    // on to OK.
    QTest::keyClick(dialog->txtName, Qt::Key_Return);
    EXPECT_EQ(e->FileNameToSaveAs, "promo.RTF");
    EXPECT_TRUE(e->RichTextBox1->isEnabled());
}

TEST_F(EditorTest, NamesThatCannotBeFilesAreRefused)
{
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    makeNew(e, "  ");
    // The refused blank name left the dialog open, so this second call works on the same one. The
    // two names take different paths: blanks count as no name, while "../up" would lead out of the
    // folder.
    makeNew(e, "../up");
    EXPECT_TRUE(platform::windows::isLoaded("frmMakeInfoLine")) << "the dialog stays open";
    EXPECT_TRUE(e->FileNameToSaveAs.isEmpty());
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[0], "Enter File Name");
    EXPECT_TRUE(messages.texts()[1].contains("cannot be a file name"));

    // With text and an end point in place, the name is the only thing left that can stop the save.
    e->RichTextBox1->setText("x");
    setEndPoint(e);
    // Called directly, past the dialog, to show that the save checks the name for itself.
    e->SaveFilex("a\\b");
    EXPECT_TRUE(messages.texts().last().contains("cannot be a file name"));
    // Neither the message nor its end point file may appear, and the key below must be absent too,
    // so the check comes before the first write.
    EXPECT_TRUE(QDir(root.native(file("Info1"))).isEmpty());
    EXPECT_EQ(key("ENDPOINTRTF1"), "<none>");
}

TEST_F(EditorTest, ALineOutsideOneToFourWritesTheMessageAndNothingElse)
{
    store().CurrRTF = 0;
    store().RSSSite1 = "feed";
    frmEditRTFNews *e = editor();
    e->EditLine(7);
    EXPECT_EQ(store().CurrRTF, 7);
    EXPECT_EQ(e->txtURL->text(), "http://") << "no line field is filled";
    EXPECT_EQ(e->txtTop->text(), "0");
    e->File1->Path = file("Info2");
    makeNew(e, "solo");
    e->RichTextBox1->setText("Alone");
    setEndPoint(e);
    e->Command1->click();
    EXPECT_TRUE(exists("Info2\\SOLO.RTF"));
    // The end point file, the keys and the bar belong to a numbered line, and without one the save
    // must still succeed with the message alone.
    EXPECT_FALSE(exists("Info2\\SOLO.txt"));
    EXPECT_FALSE(exists("quillor.ini"));
    EXPECT_FALSE(exists("skins\\Gradient7.bmp"));
    EXPECT_EQ(e->lblStatus->text(), "Done Saving...");
}

TEST_F(EditorTest, DeleteRemovesTheMessageAndItsEndPointButKeepsTheSidecar)
{
    root.writeFile(file("Info1\\A.UTF"), "\xEF\xBB\xBFtext\r\n");
    root.writeFile(file("Info1\\A.INI"), "[General]\r\nIsUTF=1\r\n");
    root.writeFile(file("Info1\\A.txt"), "-5\r\n");
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    // EditLine has already picked A.UTF as the first message, so Delete is ready with no click on
    // the list.
    EXPECT_TRUE(e->cmdDelete->isEnabled());
    e->cmdDelete->click();
    EXPECT_FALSE(exists("Info1\\A.UTF"));
    EXPECT_FALSE(exists("Info1\\A.txt"));
    EXPECT_TRUE(exists("Info1\\A.INI"));
    EXPECT_EQ(e->File1->count(), 0);
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(EditorTest, TheLoaderReadsEachKind)
{
    platform::RichTextBox writer;
    writer.setText("Rich one");
    ASSERT_TRUE(writer.SaveFile(file("Info1\\MSG.RTF")));
    root.writeFile(file("Info1\\MSG.txt"), "-300\r\n");
    root.writeFile(file("Info1\\LINE.UTF"),
        "\xEF\xBB\xBF" + QString::fromUtf8("Привет").toUtf8() + "\r\nsecond line\r\n");
    root.writeFile(file("Info1\\LINE.INI"),
        "[General]\r\nIsUTF=1\r\nUTFFontName=DejaVu Sans\r\nUTFFontColor=255\r\n"
        "UTFFontSize=120\r\nUTFFontBold=1\r\n");
    // The lone byte E9 is not valid UTF-8 and no byte order mark is present, so the line must be
    // read in the code page, where E9 is the accented e.
    root.writeFile(file("Info1\\low.utf"), "caf\xE9\r\n");
    root.writeFile(file("Info1\\NEWS0000.rss"),
        "\xEF\xBB\xBF"
        "first\nsecond\nthird\n");
    root.writeFile(file("Info1\\page.html"), "<p>x</p>");
    // The end point file's name comes from dropping the last four characters and adding .txt.
    // MSG.RTF leads to MSG.txt, but the longer ending of page.html leaves "page." and so leads to
    // page..txt.
    root.writeFile(file("Info1\\page..txt"), "-5\r\n");
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    // Eight files are in the folder, but the .txt and .INI companions are not messages and stay
    // out of the list.
    ASSERT_EQ(e->File1->count(), 5);

    pick(e, "MSG.RTF");
    EXPECT_EQ(e->RichTextBox1->Text(), "Rich one");
    EXPECT_FALSE(e->chkUnicode->isChecked());
    EXPECT_EQ(e->lblEndPoint->text(), "-300");
    EXPECT_EQ(e->FileNameToSaveAs, "MSG.RTF");

    pick(e, "LINE.UTF");
    // Only the first line of a .UTF file is taken; "second line" is dropped.
    EXPECT_EQ(e->txtUNICODE->text(), QString::fromUtf8("Привет"));
    EXPECT_EQ(e->RichTextBox1->Text(), QString::fromUtf8("Привет"));
    EXPECT_TRUE(e->chkUnicode->isChecked());
    // The sidecar says 120, and its first two characters give 12.
    EXPECT_EQ(e->Slider1->value(), 12) << "two characters of the size are taken";
    EXPECT_EQ(e->txtUNICODE->font().family(), "DejaVu Sans");
    EXPECT_TRUE(e->txtUNICODE->font().bold());
    EXPECT_EQ(e->lblutfcolor->text(), "255");
    // LINE has no end point file, so the label goes back to 0 and does not keep the -300 of the
    // message before.
    EXPECT_EQ(e->lblEndPoint->text(), "0");
    // Puts the caret inside the text, so that the next two checks read the format the sidecar gave
    // to the characters themselves.
    e->RichTextBox1->setSelStart(2);
    EXPECT_EQ(e->RichTextBox1->SelFontSize(), 12);
    EXPECT_EQ(e->RichTextBox1->SelColor(), 255);

    pick(e, "low.utf");
    EXPECT_EQ(e->txtUNICODE->text(), QString::fromUtf8("café"));
    EXPECT_EQ(e->Slider1->value(), 12) << "a lower-case .utf finds no sidecar";

    pick(e, "NEWS0000.rss");
    // A feed file shows its last line, not its first, and is set in white at size 20 with the
    // formatting tools hidden.
    EXPECT_EQ(e->RichTextBox1->Text(), "third");
    EXPECT_TRUE(e->Frame1->isHidden());
    e->RichTextBox1->setSelStart(1);
    EXPECT_EQ(e->RichTextBox1->SelColor(), 16777215);
    EXPECT_EQ(e->RichTextBox1->SelFontSize(), 20);

    pick(e, "page.html");
    EXPECT_EQ(e->RichTextBox1->Text(), "third") << "a page is listed but loads nothing";
    // The end point is read for a page as well, even though its text is not, so the two must not
    // be taken as a pair.
    EXPECT_EQ(e->lblEndPoint->text(), "-5");

    pick(e, "MSG.RTF");
    EXPECT_FALSE(e->Frame1->isHidden()) << "the tools come back for a message they serve";
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
}

TEST_F(EditorTest, AnUnreadableMessageSaysSoAndOffersDelete)
{
    root.writeFile(file("Info1\\BAD.RTF"), "{\\rtf1 {{{ broken");
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    // Opening the line picks BAD.RTF, so the message appears without a click. The same wording
    // serves a rich text file as well as a feed.
    EXPECT_EQ(messages.texts(),
        QStringList { "Invalid RSS file... Update RSS again or delete this file" });
    EXPECT_TRUE(e->cmdDelete->isEnabled());
}

TEST_F(EditorTest, BoldOnAPartlyBoldSelectionMakesItAllBold)
{
    frmEditRTFNews *e = editor();
    e->RichTextBox1->setText("bold plain");
    e->RichTextBox1->setSelStart(0);
    e->RichTextBox1->setSelLength(4);
    e->RichTextBox1->setSelBold(true);
    // Four of the ten characters are bold now. A mixed selection counts as not bold, so the first
    // press makes it all bold and only the second takes the weight off.
    e->RichTextBox1->selectAll();
    e->Command5->click();
    EXPECT_TRUE(allBold(e->RichTextBox1, true));
    e->Command5->click();
    EXPECT_TRUE(allBold(e->RichTextBox1, false));
}

TEST_F(EditorTest, EditLineFillsTheEditorFromEachLineItOpens)
{
    SettingsStore &s = store();
    s.RSSSite1 = "http://one.example/rss";
    s.MsgbgCol1 = "255";
    s.MsgbgColto1 = "0";
    s.ShowNewsbar1 = 0;
    s.RSSSite2 = "http://two.example/rss";
    s.MsgbgCol2 = "65280";
    s.MsgbgColto2 = "16711680";
    s.ShowNewsbar2 = 2;
    s.InfoLine2Top = 300;
    s.InfoLine2Trans = 90;
    s.RTFNEWSCOLOR2 = "1048592";
    // Differs on purpose from the -66 in B.txt: once a message is picked, its own end point file
    // wins over the one kept for the line.
    s.ENDPOINTRTF2 = "-77";
    platform::RichTextBox writer;
    writer.setText("Second line's message");
    ASSERT_TRUE(writer.SaveFile(file("Info2\\B.RTF")));
    root.writeFile(file("Info2\\B.txt"), "-66\r\n");

    frmEditRTFNews *e = editor();
    e->EditLine(1);
    EXPECT_EQ(e->txtURL->text(), "http://one.example/rss");
    EXPECT_TRUE(e->Option2->isChecked());
    EXPECT_FALSE(e->Check2->isChecked());

    e->EditLine(2);
    EXPECT_EQ(store().CurrRTF, 2);
    EXPECT_EQ(e->txtURL->text(), "http://two.example/rss");
    EXPECT_EQ(e->lblBGCol->text(), "65280");
    EXPECT_EQ(e->Picture0001->BackColor(), 65280);
    EXPECT_EQ(e->Picture0002->BackColor(), 16711680);
    EXPECT_TRUE(e->Option3->isChecked());
    EXPECT_EQ(e->txtTop->text(), "300");
    EXPECT_EQ(e->txtTransInfo->text(), "90");
    // Colours are held as decimal text with red in the lowest byte: 1048592 is 16 * 65536 + 16,
    // that is red 16, green 0 and blue 16. The label shows the text and the preview takes the
    // number.
    EXPECT_EQ(e->lblBackColor->text(), "1048592");
    EXPECT_TRUE(e->Check2->isChecked());
    EXPECT_EQ(e->lblPath->text(), file("Info2"));
    EXPECT_EQ(e->Label9->text(), "B.RTF") << "the first message is picked";
    EXPECT_EQ(e->RichTextBox1->Text(), "Second line's message");
    EXPECT_EQ(e->lblEndPoint->text(), "-66");
    EXPECT_EQ(e->picRTFPreview->BackColor(), 1048592);
}

TEST_F(EditorTest, InsertPicPutsAPictureAtTheCaretAndRefusesOtherFiles)
{
    root.writeFile(file("note.jpg"), "not a picture at all");
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(root.native(file("dot.bmp"))));
    frmEditRTFNews *e = editor();
    e->RichTextBox1->setText("before after");
    const QString rtf = e->RichTextBox1->TextRTF();

    // The ending says picture but the content is not one, so the file must be refused by name with
    // the document unchanged.
    e->CD3(file("note.jpg"));
    EXPECT_EQ(e->RichTextBox1->TextRTF(), rtf);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("note.jpg"));

    e->RichTextBox1->setSelStart(7);
    e->CD3(file("dot.bmp"));
    // The bitmap is stored in the rich text as PNG data, whatever format the file had.
    EXPECT_TRUE(e->RichTextBox1->TextRTF().contains("\\pngblip"));
    // The one message is still the earlier refusal; a good picture adds none.
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(EditorTest, TheBarIsAGradientFromTopToBottom)
{
    frmEditRTFNews *e = editor();
    e->Picture0001->setBackColor(255); // red
    e->Picture0002->setBackColor(16711680); // blue
    e->txtHeight->setText("3");
    e->Option2->setChecked(true);
    e->RefreshSamples();
    const QImage &bar = e->PictureSave->image();
    ASSERT_EQ(bar.height(), 3);
    EXPECT_EQ(bar.width(), 720);
    // The change from red to blue is divided by the height: 255 / 3 is 85 a row, so row 2 is red
    // 85, blue 170. The last row stops one step short of the end colour.
    const QRgb rows[] = { qRgb(255, 0, 0), qRgb(170, 0, 85), qRgb(85, 0, 170) };
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(bar.pixel(0, y), rows[y]) << y;
        // The last pixel of the row matches the first, so the colour runs the full width.
        EXPECT_EQ(bar.pixel(719, y), rows[y]) << y;
    }
    EXPECT_EQ(e->GradientTo, (RGBParts { 0, 0, 255 }));

    // With both ends red the step from row to row is 0.
    e->Picture0002->setBackColor(255);
    e->cmdRefreshGradient->click();
    EXPECT_EQ(e->PictureSave->image().pixel(10, 2), qRgb(255, 0, 0))
        << "equal colours: a plain bar";
}

TEST_F(EditorTest, ThePreviewDrawsNoInkPastItsWidth)
{
    frmEditRTFNews *e = editor();
    // Sixty wide letters at size 20 are far longer than the 100 pixels of the first picture and so
    // would show any growth of its image.
    e->RichTextBox1->setText(QString(60, u'W'));
    e->RichTextBox1->selectAll();
    e->RichTextBox1->setSelFontSize(20);
    e->RichTextBox1->setSelColor(0);
    // Finds the rightmost column holding a dark pixel, or -1 if there is none. The test at mid
    // grey leaves out the pale edges of smoothed letters, and it needs black text on a white
    // ground to mean anything.
    const auto inkColumns = [](const QImage &image) {
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    last = x;
        return last;
    };
    PictureBox narrow;
    narrow.resize(100, 40);
    narrow.setBackColor(16777215);
    e->RTF_TO_PIC(e->RichTextBox1, &narrow);
    EXPECT_EQ(narrow.image().width(), 100);
    EXPECT_GT(inkColumns(narrow.image()), 50);

    // The whole strip shows the line running on far past the narrow page.
    e->lblBackColor->setText("16777215");
    // Clearing the end point redraws the strip and puts it back at 0, which the position check
    // below relies on.
    e->cmdClearEndPoint->click();
    EXPECT_EQ(e->picRTFPreview->width(), 16383);
    EXPECT_EQ(e->picRTFPreview->x(), 0);
    EXPECT_GT(inkColumns(e->picRTFPreview->image()), 400);
}

TEST_F(EditorTest, AMessageFileNotWrittenStopsTheSaveBeforeAnyKey)
{
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    makeNew(e, "promo");
    e->RichTextBox1->setText("x");
    setEndPoint(e);
    // The list now points to a folder that does not exist, so the first file of the save cannot be
    // written.
    e->File1->Path = file("Gone");
    e->Command1->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("C:\\Data\\Gone\\PROMO.RTF"));
    EXPECT_TRUE(e->lblStatus->text().isEmpty());
    // The message file goes first and its failure ends the save, so no key or bar can describe a
    // message that is not on disk.
    EXPECT_FALSE(exists("quillor.ini"));
    EXPECT_FALSE(exists("skins\\Gradient1.bmp"));
}

TEST_F(EditorTest, ASaveOverALowerCaseNameRewritesThatFile)
{
    root.writeFile(file("Info1\\promo.rtf"), "{\\rtf1 old}");
    frmEditRTFNews *e = editor();
    e->EditLine(1);
    // A picked message keeps the case it has on disk. The save must find this file although it
    // builds names in upper case.
    EXPECT_EQ(e->FileNameToSaveAs, "promo.rtf");
    e->RichTextBox1->setText("new text");
    setEndPoint(e);
    e->Command1->click();
    // The name filter ignores case, so a PROMO.RTF written beside the old file would be listed too
    // and fail the comparison.
    EXPECT_EQ(QDir(root.native(file("Info1"))).entryList({ "*.rtf" }, QDir::Files),
        QStringList { "promo.rtf" });
    EXPECT_TRUE(root.readFile(file("Info1\\promo.rtf")).contains("new text"));
}

TEST_F(EditorTest, ThePollTextNamesTheStationsSmsNumber)
{
    store().PollQn = "Open the new bridge?";
    store().JOVAKID = "K42";
    store().PollSMSNumber = "55501";
    frmEditRTFNews *e = editor();
    // The text is put together from the question, the station's code and the number in the store.
    // The code stands in both sample replies, before Y and before N, and the number follows each
    // of them.
    e->Command10->click();
    EXPECT_EQ(e->RichTextBox1->Text(),
        "Todays SMS poll question is - Open the new bridge? - Express your opinion by sending a "
        "SMS - To vote Yes SMS 'QUENVAR K42 Y' and Send to 55501  To vote No SMS 'QUENVAR K42 N' "
        "and Send to 55501... See the results on the screen");
}

TEST_F(EditorTest, NumbersTooLargeToHoldAreHeldOrRefusedByTheBoxesName)
{
    // Colours of the settings file: what 99999999999 gives, as a colour of any size does.
    SettingsStore &s = store();
    const auto opened = [&](const char *colour) {
        s.MsgbgCol1 = s.RTFNEWSCOLOR1 = QString::fromLatin1(colour);
        s.MsgbgColto1 = u'-' + s.MsgbgCol1;
        frmEditRTFNews *e = editor();
        e->EditLine(1);
        return std::tuple { e->Picture0001->BackColor(), e->Picture0002->BackColor(),
            e->picRTFPreview->BackColor() };
    };
    const auto pastTheRange = opened("99999999999");
    // Checked as a number once; the other texts only have to give the same three colours. 1e400 is
    // beyond what a double holds, and 94d824 is too when its d is read as an exponent.
    EXPECT_EQ(std::get<0>(pastTheRange), 16777215);
    for (const char *colour : { "1e400", "94d824" })
        EXPECT_EQ(opened(colour), pastTheRange) << colour;

    frmEditRTFNews *e = editor();
    e->Option3->setChecked(true); // no gradient redrawn at each height
    for (const char *height : { "99999", "1e400", "94d824" }) {
        // Goes back to a known height first, so that 32767 left by the last text cannot pass for
        // the result of this one.
        e->txtHeight->setText("40");
        e->txtHeight->setText(QString::fromLatin1(height));
        EXPECT_EQ(e->Picture1->height(), 32767) << height;
    }
    e->txtHeight->setText("40");

    makeNew(e, "promo");
    e->RichTextBox1->setText("x");
    setEndPoint(e);
    // A number past its range, too large to hold or no number at all is refused by the box's
    // name before anything is written.
    e->txtTop->setText("500");
    e->txtSpeed->setText("2");
    e->txtTransInfo->setText("0");
    e->Command1->click();
    ASSERT_EQ(e->lblStatus->text(), "Done Saving...");
    // The settings file after a good save, against which each refusal is compared byte for byte.
    const QByteArray saved = root.readFile(s.IniPath);
    // The limits follow from these: Top must lie inside the picture, so it ends at 576 - 1 = 575,
    // while Height may fill all 576 lines and Speed may reach one full width either way.
    s.OutWidth = 720;
    s.OutHeight = 576;
    const QString top = "Not saved: Top must be a number from 0 to 575";
    const QString height = "Not saved: Height must be a number from 0 to 576";
    const QString speed = "Not saved: Speed must be a number from -720 to 720";
    const QString trans = "Not saved: Background Transparency must be a number from 1 to 255, "
                          "or 0 for its default";
    const struct {
        QLineEdit *box;
        const char *text;
        QString message;
    } cases[] = {
        { e->txtTop, "abc", top }, { e->txtTop, "12px", top }, { e->txtTop, "", top },
        { e->txtTop, "576", top }, { e->txtTop, "-1", top }, { e->txtTop, "99999", top },
        { e->txtTop, "1e400", top }, { e->txtTop, "94d824", top },
        { e->txtHeight, "577", height }, { e->txtHeight, "x", height },
        { e->txtSpeed, "-70000", speed }, { e->txtSpeed, "-1e400", speed },
        { e->txtTransInfo, "-5", trans }, { e->txtTransInfo, "opaque", trans },
        { e->txtTransInfo, "300", trans },
    };
    e->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " = " + c.text);
        // Kept and put back at the end of the pass, so that one box at a time is wrong and the
        // message can only be about that box.
        const QString was = c.box->text();
        messages.clear();
        // Emptied so that "Done Saving..." from an earlier save is not taken for this one's.
        e->lblStatus->clear();
        c.box->setText(QString::fromLatin1(c.text));
        e->Command1->click();
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        EXPECT_TRUE(e->lblStatus->text().isEmpty());
        EXPECT_EQ(root.readFile(s.IniPath), saved);
        // A refusal also moves the focus to the box that caused it.
        EXPECT_EQ(e->focusWidget(), c.box);
        c.box->setText(was);
    }
    // The refused numbers did not reach the store either; it still holds the 500 of the good save.
    EXPECT_EQ(s.InfoLine1Top, 500);
    // The edge of each range, blanks around and a half rounded to even pass.
    e->txtTop->setText(" 575 ");
    e->txtHeight->setText("576");
    // Rounding comes before the range check: the half goes to the even number, -720, which is just
    // inside, while the text itself would lie outside.
    e->txtSpeed->setText("-720.5");
    e->txtTransInfo->setText("255");
    messages.clear();
    e->Command1->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('/').toStdString();
    EXPECT_EQ(e->lblStatus->text(), "Done Saving...");
    EXPECT_EQ(s.InfoLine1Top, 575);
    EXPECT_EQ(s.InfoLine1Speed, -720);
    EXPECT_EQ(key("InfoLine1Trans"), "255");

    // An end point file's number too large to hold is no end point set.
    root.writeFile(file("Info1\\PROMO.txt"), "1e400\r\n");
    pick(e, "PROMO.RTF");
    // The label shows the file's text as it is; whether it is a usable number is decided when
    // saving, and there it counts the same as no end point.
    EXPECT_EQ(e->lblEndPoint->text(), "1e400");
    messages.clear();
    e->Command1->click();
    EXPECT_EQ(messages.texts(), QStringList { "Please set the End Point" });
}
