// The plain-text editor: saving a file whole, the immediate caption and the captions strip.
#include "core/news_text_files.h"
#include "text/frmEditNotepad.h"
#include "text/tests/news_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class NotepadTest : public NewsTest {
protected:
    // Points the window at a name in the data folder; the file need not exist yet.
    frmEditNotepad *notepad(const QString &name)
    {
        auto *n = open<frmEditNotepad>("frmEditNotepad");
        n->setFile(file(name));
        return n;
    }
};

} // namespace

TEST(CaptionStripZones, APressPicksTheZoneItFallsIn)
{
    // Zones are 450 units wide and own their right edge: 450 is still zone 1 and 451 is zone 2.
    // Zero and below give zone 0, and everything past 3600 stays in zone 9, so 9000 does not
    // become zone 20.
    const struct {
        int x;
        int zone;
    } cases[] = { { -5, 0 }, { 0, 0 }, { 1, 1 }, { 450, 1 }, { 451, 2 }, { 3600, 8 }, { 3601, 9 },
        { 4000, 9 }, { 9000, 9 } };
    for (const auto &c : cases)
        EXPECT_EQ(frmEditNotepad::captionZone(c.x), c.zone) << c.x;
}

TEST_F(NotepadTest, SaveWritesTheTextWithOneCrLfInTheCodePage)
{
    root.writeFile(file("news1.txt"), "old\r\n");
    frmEditNotepad *n = notepad("news1.txt");
    EXPECT_EQ(n->windowTitle(), "C:\\Data\\news1.txt");
    n->Text1->setPlainText(QStringLiteral("Caf\u00e9 first\nsecond"));
    n->Command1->click();
    // The accented letter becomes the single byte E9, the bare line feed becomes CR LF, and the
    // last line gets the CR LF it lacked.
    EXPECT_EQ(root.readFile(file("news1.txt")), QByteArray("Caf\xe9 first\r\nsecond\r\n"));
    EXPECT_EQ(n->Label2->text(), "Saved!");
}

TEST_F(NotepadTest, TextTheCodePageCannotHoldIsNamedAndNotSaved)
{
    root.writeFile(file("breakingnews.txt"), "old\r\n");
    frmEditNotepad *n = notepad("breakingnews.txt");
    n->Text1->setPlainText(QStringLiteral("Flood \u26a0 alert"));
    n->Command1->click();
    // The old bytes survive, so the text has to be tested against the code page before the file is
    // overwritten.
    EXPECT_EQ(root.readFile(file("breakingnews.txt")), "old\r\n");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("\u26a0")));
    EXPECT_TRUE(n->Label2->text().isEmpty());
    EXPECT_EQ(n->Text1->toPlainText(), QStringLiteral("Flood \u26a0 alert"));
}

TEST_F(NotepadTest, AFailedWriteNamesTheFileAndKeepsTheText)
{
    // Nothing makes the folder Gone, so the write has to fail. The single message counted below
    // also means that opening the absent file was silent.
    frmEditNotepad *n = notepad("Gone\\news2.txt");
    n->Text1->setPlainText(QStringLiteral("kept"));
    n->Command1->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("C:\\Data\\Gone\\news2.txt"));
    EXPECT_EQ(n->Text1->toPlainText(), "kept");
}

TEST_F(NotepadTest, OnAirShowAndTheStripPutCaptionsOnTheLoadedOutput)
{
    output_fake::Registration fake;
    {
        frmEditNotepad *n = notepad("captions.txt");
        EXPECT_FALSE(n->Command3->isEnabled());
        EXPECT_FALSE(n->Picture13->isEnabled());
        // Closed here so that the next opening starts from a new window, with the channel started.
        platform::windows::unload(QStringLiteral("frmEditNotepad"));
    }
    store().ChannelStarted = 1;
    fake.load();
    // Forgets what loading the output recorded, leaving only the calls made by the buttons.
    calls.clear();
    frmEditNotepad *n = notepad("captions.txt");
    ASSERT_TRUE(n->Command3->isEnabled());
    ASSERT_TRUE(n->Picture13->isEnabled());
    n->txtDirectName->setText(QStringLiteral("Asha Rao"));
    n->txtDirectDes->setText(QStringLiteral("Reporter"));
    n->Command3->click();
    EXPECT_EQ(calls, QStringList { "ShowCaption Asha Rao Reporter" });

    // Zone 1 is the first caption line, entry 0 of the output's list.
    calls.clear();
    outputCaptions().CaptionNames[0] = QStringLiteral("First");
    outputCaptions().CaptionHeadings[0] = QStringLiteral("One");
    outputCaptions().CaptionNames[1] = QStringLiteral("Second");
    n->Picture13->setGeometry(n->Picture13->geometry());
    QTest::mouseClick(n->Picture13, Qt::LeftButton, {}, QPoint(10, 5));
    // 31 pixels must reach zone 2, although 31 of the units captionZone takes would still be zone
    // 1.
    QTest::mouseClick(n->Picture13, Qt::LeftButton, {}, QPoint(31, 5));
    // Each press reads the captions again before it shows one. The second entry was given no
    // heading, hence the blank that ends its call.
    EXPECT_EQ(calls,
        (QStringList {
            "ReadCaptions", "ShowCaption First One", "ReadCaptions", "ShowCaption Second " }));
    // Gone off air: the strip does nothing.
    calls.clear();
    // The window stays open, so the strip has to look at the channel's state at each press and not
    // just when it opens; not even ReadCaptions may be called.
    store().ChannelStarted = 0;
    QTest::mouseClick(n->Picture13, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(calls.isEmpty());
}
