/*
 * Drives the tag editor window against files under the fixture's root and checks the bytes it
 * leaves behind. A test prepares a clip, hands a path to the browser's TagEditFile and loads the
 * editor, which fills its text boxes from the tag; a click on Command2 then saves. Failing writes
 * are produced by swapping the opener that the tag code uses, which is shared state and is cleared
 * after each test.
 */
#include "playlist/frmTag_editor.h"
#include "playlist/id3_module.h"
#include "playlist/media_browser.h"
#include "playlist/tests/playlist_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>

namespace {

constexpr const char *kClip = "C:\\Media\\clip.mp3";

// The bytes run from a to z and start over, so byte 27 is 'b' and a shift of a few bytes shows in
// a comparison. Lower-case filler cannot be taken for the "TAG" mark.
QByteArray media(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// Builds a tag of 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes. leftJustified pads but does not cut,
// so a title over 30 characters or a year over 4 would break the layout.
QByteArray tagBlock(const char *title, const char *year, uint8_t genre)
{
    QByteArray block("TAG");
    block += QByteArray(title).leftJustified(30, ' ');
    block += QByteArray("Artist").leftJustified(30, ' ');
    block += QByteArray("Album").leftJustified(30, ' ');
    block += QByteArray(year).leftJustified(4, ' ');
    block += QByteArray("Said so").leftJustified(30, ' ');
    block += char(genre);
    return block;
}

class TagEditorTest : public PlaylistWindowTest {
protected:
    frmTag_editor *openEditor(const QString &file)
    {
        frmMovieData *w = open();
        // Set before the load, because the editor takes the path while loading and the tests read
        // its boxes straight after.
        w->MediaBrowser1->TagEditFile = file;
        return qobject_cast<frmTag_editor *>(platform::windows::load("frmTag_editor"));
    }

    void TearDown() override
    {
        // A test's opener refers to that test's locals, so it goes before the editor is unloaded.
        setId3FileOpener(nullptr);
        platform::windows::unload("frmTag_editor");
        PlaylistWindowTest::TearDown();
    }
};

TEST_F(TagEditorTest, TaggedFileShowsItsFieldsAndSaveRewritesOnlyTheBody)
{
    const QByteArray before = media(4000) + tagBlock("Old Title", "1999", 17);
    root.writeFile(kClip, before);
    frmTag_editor *editor = openEditor(kClip);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Text8->text(), kClip);
    EXPECT_EQ(editor->Text1->text(), "Old Title");
    EXPECT_EQ(editor->Text2->text(), "Artist");
    EXPECT_EQ(editor->Text3->text(), "Album");
    EXPECT_EQ(editor->Text4->text(), "1999");
    EXPECT_EQ(editor->Text5->text(), "Said so");

    // Thirty characters fill the title field exactly; the year below is one short of its four, so
    // its padding shows.
    const QString thirty(30, QLatin1Char('T'));
    editor->Text1->setText(thirty);
    editor->Text4->setText("203");
    editor->Command2->click();
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    const QByteArray after = root.readFile(kClip);
    ASSERT_EQ(after.size(), before.size());
    // 125 is the tag's 128 bytes less the three of "TAG": the first 4003 of 4128 bytes, mark
    // included, must stay as they were.
    EXPECT_EQ(after.left(before.size() - 125), before.left(before.size() - 125));
    EXPECT_EQ(after.mid(after.size() - 125, 30), thirty.toLatin1());
    // The year starts 3 + 90 = 93 bytes into the tag, which is 35 from the end.
    EXPECT_EQ(after.mid(after.size() - 35, 4), "203 ");
    EXPECT_EQ(after.at(after.size() - 1), '\0'); // genre 0 whatever it was
}

TEST_F(TagEditorTest, UntaggedFileGetsATagAppended)
{
    const QByteArray before = media(300);
    root.writeFile(kClip, before);
    frmTag_editor *editor = openEditor(kClip);
    ASSERT_NE(editor, nullptr);
    for (QLineEdit *box : { editor->Text1, editor->Text2, editor->Text3, editor->Text4, editor->Text5 })
        EXPECT_TRUE(box->text().isEmpty());
    editor->Text1->setText("New");
    editor->Command2->click();
    const QByteArray after = root.readFile(kClip);
    // 300 bytes grow to 428, with the new tag starting at offset 300.
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(after.left(before.size()), before);
    EXPECT_EQ(after.mid(before.size(), 6), "TAGNew");
}

TEST_F(TagEditorTest, ShortAndMissingFiles)
{
    // A file shorter than a tag has none, even when it starts with "TAG".
    root.writeFile(kClip, "TAGshort");
    // At 8 bytes the read still succeeds, and gives a blank title of thirty spaces.
    ASSERT_TRUE(ReadId3Tag(kClip));
    EXPECT_EQ(id3Tag().title, QByteArray(30, ' '));

    const QString missing = QStringLiteral("C:\\Media\\gone.mp3");
    frmTag_editor *editor = openEditor(missing);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(editor->Text1->text().isEmpty());
    // The load has already reported the absent file once; clearing lets the save's own message be
    // counted alone.
    messages.clear();
    editor->Command2->click();
    // A failed save must not create the file.
    EXPECT_FALSE(QFile::exists(root.native(missing)));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().at(0).startsWith(QString::number(ENOENT) + " - "));
    EXPECT_TRUE(editor->isVisible() || platform::windows::isLoaded("frmTag_editor"));
}

TEST_F(TagEditorTest, WriteFailuresKeepTheWindowAndSayWhy)
{
    root.writeFile(kClip, media(500));
    struct Case {
        int error;
        // Null where the error has no wording of its own and writeFailureText supplies it.
        const char *text;
    };
    const Case cases[] = {
        { EACCES, "File is Write Protected" },
        { EPERM, "File is Write Protected" },
        { EROFS, "File is Write Protected" },
        { EBUSY, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        // The opener reports failure as the negated error code.
        setId3FileOpener([&](const QByteArray &) { return -c.error; });
        frmTag_editor *editor = openEditor(kClip);
        ASSERT_NE(editor, nullptr);
        editor->Text1->setText("x");
        messages.clear();
        editor->Command2->click();
        ASSERT_EQ(messages.texts().size(), 1);
        if (c.text)
            EXPECT_EQ(messages.texts().at(0), c.text);
        else
            EXPECT_EQ(messages.texts().at(0), frmTag_editor::writeFailureText(EBUSY));
        EXPECT_TRUE(platform::windows::isLoaded("frmTag_editor"));
        EXPECT_EQ(editor->Text1->text(), "x");
        // Unloading gives the next case a freshly loaded editor.
        platform::windows::unload("frmTag_editor");
    }
    EXPECT_EQ(root.readFile(kClip).size(), 500);
    EXPECT_TRUE(frmTag_editor::writeFailureText(EBUSY).startsWith(QString::number(EBUSY) + " - "));
}

} // namespace
