/*
 * Checks that a Flash movie built in memory is read back as written and painted as its fields ask.
 * A writer turns fields, sprites and frames into bytes; the tests hand those bytes to the movie
 * reader to compare structures, or to the player control to compare pixels of a grabbed image. One
 * shared sample movie feeds most of the drawing tests, and its placements and the box constants
 * below must agree. Damaged and random bytes go the same two ways. The last test counts change
 * signals while a movie is stepped by hand.
 */
#include "platform/flash_player.h"
#include "platform/swf_movie.h"
#include "platform/swf_writer.h"

#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace platform;

namespace {

// The ink counts compare with this exact colour, so it has to differ from the white, red and black
// that the sample fields paint.
const QColor kBackground(0, 0, 128);

SwfEditText field(int id, QRect bounds, const QString &variable)
{
    // Starts from the defaults of the struct, so a field has no border, HTML flag or initial text
    // until the caller sets them. The font id is fixed at 1, which is the id scoreMovie() gives
    // its font.
    SwfEditText f;
    f.id = id;
    f.bounds = bounds;
    f.fontId = 1;
    f.fontHeight = 20;
    f.color = Qt::white;
    f.variable = variable;
    return f;
}

// A 200 x 100 stage: a score field bound to "_root.Score" at (10, 10), a bordered HTML field
// with its own text at (110, 50), and a sprite at (0, 60) holding a field at (10, 0) of it.
SwfWriter scoreMovie()
{
    SwfWriter w(QSize(200, 100), 25);
    w.setBackground(kBackground);
    w.defineFont(1, "DejaVu Sans", true, false);
    w.defineEditText(field(2, QRect(0, 0, 80, 30), "_root.Score"));
    // The only sample field with text of its own. It shows ink without a SetVariable call, which
    // the box test relies on.
    SwfEditText boxed = field(3, QRect(0, 0, 80, 30), "");
    boxed.border = true;
    boxed.html = true;
    boxed.hasText = true;
    boxed.initialText = "<p><b>Hi</b> &amp; all</p>";
    boxed.color = Qt::red;
    boxed.align = SwfEditText::Align::Center;
    w.defineEditText(boxed);
    w.defineEditText(field(4, QRect(0, 0, 80, 30), "/:overs"));
    // The sprite has its own timeline with its own depths, so depth 1 here does not clash with
    // depth 1 on the stage. Positions add up: the field at (10, 0) in a sprite at (0, 60) lands at
    // (10, 60).
    SwfTimeline inner;
    inner.place(1, 4, QPoint(10, 0));
    inner.showFrame();
    w.defineSprite(5, inner);
    w.place(1, 2, QPoint(10, 10));
    w.place(2, 3, QPoint(110, 50));
    w.place(3, 5, QPoint(0, 60));
    // Ends frame 1. The writer is returned still open for more, and a caller may add further
    // frames before asking for the bytes.
    w.showFrame();
    return w;
}

// Stage rectangles of the three fields: the placement plus the field's bounds. They equal pixel
// rectangles only while the control is 200 x 100; change them together with scoreMovie().
const QRect kScoreBox(10, 10, 80, 30);
const QRect kBorderBox(110, 50, 80, 30);
const QRect kSpriteBox(10, 60, 80, 30);

QImage grab(ShockwaveFlash &flash)
{
    // The fixed format drops alpha, so pixels compare equal to opaque colours such as kBackground.
    return flash.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels unlike the background inside a rectangle of the image.
int inkIn(const QImage &image, const QRect &r, const QColor &background = kBackground)
{
    // QRect's bottom() and right() are the last row and column inside, hence <= in the loops. The
    // rectangle must lie within the image: outside it pixelColor() gives an invalid colour, which
    // would count as ink.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y) != background;
    return n;
}

} // namespace

TEST(SwfMovie, ReadsBackWhatTheWriterWrote)
{
    SwfWriter w = scoreMovie();
    // A second frame moves the score, removes the bordered field.
    w.move(1, QPoint(20, 5));
    // Takes the object at depth 2 off the display list. Its definition stays in the movie, so
    // three fields are still expected below.
    w.remove(2);
    w.showFrame();
    for (bool compressed : { false, true }) {
        SCOPED_TRACE(compressed);
        const SwfMovie m = readSwfMovie(w.bytes(compressed));
        // Stops here if reading failed, since the lookups below would then report misleading
        // differences.
        ASSERT_TRUE(m.complete) << m.problem.toStdString();
        EXPECT_EQ(m.stage, QRectF(0, 0, 200, 100));
        EXPECT_EQ(m.header.frameCount, 2);
        ASSERT_TRUE(m.hasBackground);
        EXPECT_EQ(m.background, kBackground);
        ASSERT_TRUE(m.fonts.contains(1));
        EXPECT_EQ(m.fonts[1].name, "DejaVu Sans");
        EXPECT_TRUE(m.fonts[1].bold);
        EXPECT_FALSE(m.fonts[1].italic);

        ASSERT_EQ(m.fields.size(), 3);
        const SwfField &score = m.fields[2];
        EXPECT_EQ(score.bounds, QRectF(0, 0, 80, 30));
        EXPECT_EQ(score.fontId, 1);
        EXPECT_DOUBLE_EQ(score.fontHeight, 20);
        EXPECT_TRUE(score.hasColor);
        EXPECT_EQ(score.color, QColor(Qt::white));
        EXPECT_EQ(score.variable, "_root.Score");
        EXPECT_FALSE(score.hasText);
        EXPECT_FALSE(score.border);
        const SwfField &boxed = m.fields[3];
        EXPECT_TRUE(boxed.border);
        EXPECT_TRUE(boxed.html);
        // The reader holds alignment as a number: Align::Center written above comes back as 2. The
        // HTML cases further down use 1 for right and -1 for a paragraph that names none.
        EXPECT_EQ(boxed.align, 2);
        EXPECT_EQ(boxed.color, QColor(Qt::red));
        ASSERT_TRUE(boxed.hasText);
        EXPECT_EQ(boxed.initialText, "<p><b>Hi</b> &amp; all</p>");

        // displayAt() counts frames from 1 and gives the objects on show, keyed by depth and not
        // by character id: depth 1 holds character 2.
        const auto first = m.timeline.displayAt(1);
        ASSERT_EQ(first.keys(), QList<int>({ 1, 2, 3 }));
        EXPECT_EQ(first[1].characterId, 2);
        EXPECT_EQ(first[1].matrix.map(QPointF(0, 0)), QPointF(10, 10));
        EXPECT_EQ(first[3].characterId, 5);
        // Depth 3 was not mentioned in the second frame and is still listed, because a display
        // list carries over from frame to frame.
        const auto second = m.timeline.displayAt(2);
        ASSERT_EQ(second.keys(), QList<int>({ 1, 3 }));
        EXPECT_EQ(second[1].characterId, 2);
        // A move replaces the position and does not add to it: (20, 5), not (30, 15). The
        // character at that depth stays the same.
        EXPECT_EQ(second[1].matrix.map(QPointF(0, 0)), QPointF(20, 5));

        ASSERT_TRUE(m.sprites.contains(5));
        // Positions in a sprite are relative to the sprite, so this is (10, 0) although the field
        // lands at (10, 60) on the stage.
        const auto inSprite = m.sprites[5].displayAt(1);
        ASSERT_EQ(inSprite.size(), 1);
        EXPECT_EQ(inSprite.first().characterId, 4);
        EXPECT_EQ(inSprite.first().matrix.map(QPointF(0, 0)), QPointF(10, 0));
    }
    // Text in the writer's UTF-8 and a long tag (its length in the long form) come back whole.
    SwfWriter text(QSize(10, 10));
    SwfEditText long_ = field(1, QRect(0, 0, 5, 5), "v");
    long_.hasText = true;
    // In UTF-8 this is 300 x 2 + 3 = 603 bytes, beyond the 62 that a short tag header can state,
    // with both two-byte and three-byte sequences.
    long_.initialText = QString(300, u'\u00e9') + "\u0928";
    text.defineEditText(long_);
    EXPECT_EQ(readSwfMovie(text.bytes()).fields[1].initialText, long_.initialText);
}

TEST(SwfMovie, ADamagedTagListKeepsWhatWasRead)
{
    SwfWriter w(QSize(100, 50));
    w.setBackground(Qt::darkRed);
    w.defineEditText(field(1, QRect(0, 0, 50, 20), "a"));
    w.defineEditText(field(2, QRect(0, 0, 50, 20), "b"));
    const QByteArray whole = w.bytes();
    // Where the second field's tag begins: the last definition before the frame and End.
    const qsizetype second = whole.lastIndexOf(QByteArray("a\0", 2)) + 2;
    struct Case {
        const char *what;
        QByteArray bytes;
        int fields;
    };
    QByteArray longer = whole;
    // The low byte of a tag header carries the six length bits. All ones there mean that a
    // four-byte length follows, so the reader takes the field's own data for a length.
    longer[second] = char(0xff); // the second tag's length runs past the end
    QByteArray noEnd = whole;
    // Takes off the two-byte End tag. Everything before it is whole, so both fields are expected
    // and yet the movie counts as incomplete.
    noEnd.chop(2);
    // The cuts are counted from the second tag: one byte is half of its two-byte header, five
    // bytes are the header and three bytes of the definition. The last column is the number of
    // fields that must survive.
    const Case cases[] = {
        { "cut in the second field", whole.left(second + 5), 1 },
        { "cut in a tag header", whole.left(second + 1), 1 },
        { "a tag longer than the movie", longer, 1 },
        { "no End tag", noEnd, 2 },
    };
    for (const Case &c : cases) {
        const SwfMovie m = readSwfMovie(c.bytes);
        EXPECT_TRUE(m.header.readable) << c.what;
        EXPECT_FALSE(m.complete) << c.what;
        EXPECT_FALSE(m.problem.isEmpty()) << c.what;
        // The background tag comes before both fields, so none of the damage reaches it.
        EXPECT_TRUE(m.hasBackground) << c.what;
        EXPECT_EQ(m.fields.size(), c.fields) << c.what;
    }
}

TEST(SwfMovie, VariablePathsAndHtmlText)
{
    // The key is the lower-cased part after the last dot, slash or colon: "_level0/bar.a:B" gives
    // "b".
    const std::pair<const char *, const char *> keys[] = {
        { "txtRR", "txtrr" },
        { "_root.txtRR", "txtrr" },
        { "/:Score", "score" },
        { "_level0/bar.a:B", "b" },
        { "", "" },
    };
    for (const auto &[name, key] : keys)
        EXPECT_EQ(swf::variableKey(name), key) << name;
    // Entities are decoded once, so "&amp;amp;" becomes "&amp;" and not "&". A paragraph's end
    // separates it from the next and leaves no trailing newline: two paragraphs give "one\ntwo".
    const std::pair<const char *, const char *> html[] = {
        { "<p align=\"left\"><font face=\"Arial\">ABC 361-3</font></p>", "ABC 361-3" },
        { "a<br>b<BR/>c", "a\nb\nc" },
        { "&lt;b&gt; &amp;amp;", "<b> &amp;" },
        { "<p>one</p><p>two</p>", "one\ntwo" },
    };
    for (const auto &[in, out] : html)
        EXPECT_EQ(swf::plainTextOfHtml(in), out) << in;
}

TEST(SwfMovie, HtmlTextBecomesParagraphsOfFormattedRuns)
{
    // The expected look of one stretch of text. A size of 0 means that no enclosing font tag gave
    // a usable one.
    struct Run {
        const char *text;
        const char *face;
        double size;
        bool bold;
    };
    struct Case {
        const char *html;
        QList<int> aligns; // one per paragraph
        QList<QList<Run>> runs;
    };
    // Font tags nest. In the second case the inner tag adds a face and keeps size 20, closing it
    // returns to size 20 without the face, and the backslash close ends the outer tag, so "d" has
    // size 0. An alignment ends with its paragraph: "y" after the right-aligned "x" is back at -1.
    // A carriage return with a line feed makes one break, not two.
    const Case cases[] = {
        // The caption wrapper: closed with backslashes, escaped text inside.
        { "<HTML><p align='center'><FONT FACE='Arial' SIZE='37.5'>A &amp; B &lt;1&gt;<\\FONT>"
          "<\\HTML>",
            { 2 }, { { { "A & B <1>", "Arial", 37.5, false } } } },
        { "<font size=\"20\">a<FONT face=Serif>b</font>c<\\font>d", { -1 },
            { { { "a", "", 20, false }, { "b", "Serif", 20, false }, { "c", "", 20, false },
                { "d", "", 0, false } } } },
        { "<p align=\"RIGHT\">x</p>y<br><b>z</b>", { 1, -1, -1 },
            { { { "x", "", 0, false } }, { { "y", "", 0, false } }, { { "z", "", 0, true } } } },
        { "one\r\ntwo", { -1, -1 }, { { { "one", "", 0, false } }, { { "two", "", 0, false } } } },
        // A lone "<" is text; unknown tags and sizes that are no number are dropped.
        { "<textformat leading='2'><font size='big'>a < b</font></textformat>", { -1 },
            { { { "a < b", "", 0, false } } } },
        { "", {}, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        const QList<SwfHtmlParagraph> paragraphs = swf::htmlParagraphs(c.html);
        // The loops below index the expected lists by position, so a differing count has to end
        // the test before they run.
        ASSERT_EQ(paragraphs.size(), c.aligns.size());
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            EXPECT_EQ(paragraphs[i].align, c.aligns[i]);
            ASSERT_EQ(paragraphs[i].runs.size(), c.runs[i].size());
            for (qsizetype r = 0; r < c.runs[i].size(); ++r) {
                const SwfHtmlRun &run = paragraphs[i].runs[r];
                EXPECT_EQ(run.text, c.runs[i][r].text);
                EXPECT_EQ(run.face, c.runs[i][r].face);
                EXPECT_DOUBLE_EQ(run.size, c.runs[i][r].size);
                EXPECT_EQ(run.bold, c.runs[i][r].bold);
            }
        }
    }
}

TEST(SwfMovie, SurvivesTruncatedMutatedAndRandomBytes)
{
    // A fixed seed gives the same inputs on each run, so a failure at some i can be repeated.
    std::mt19937 random(20261218);
    const QByteArray seeds[] = { scoreMovie().bytes(false), scoreMovie().bytes(true) };
    ShockwaveFlash flash;
    flash.resize(120, 60);
    for (int i = 0; i < 6000; ++i) {
        // i % 2 picks the plain or compressed seed and i % 3 the kind of damage. As 2 and 3 share
        // no factor, the six combinations come up 1000 times each.
        QByteArray bytes = seeds[i % 2];
        switch (i % 3) {
        case 0:
            // The new length runs from 0 to one less than the whole, so something is cut each time
            // and the input may be empty.
            bytes.truncate(qsizetype(random() % bytes.size()));
            break;
        case 1:
            // Overwrites one to eight bytes from offset 8 on. The signature, version and length
            // stay as they were, which lets the damage get past the first checks and into the
            // body.
            for (int k = 1 + int(random() % 8); k > 0; --k)
                bytes[qsizetype(8 + random() % (bytes.size() - 8))] = char(random());
            break;
        default:
            // Keeps the eight-byte file header and follows it with 0 to 199 random bytes.
            bytes.resize(8 + qsizetype(random() % 200));
            for (qsizetype k = 8; k < bytes.size(); ++k)
                bytes[k] = char(random());
            break;
        }
        const SwfMovie m = readSwfMovie(bytes);
        if (!m.header.readable) {
            EXPECT_TRUE(m.fields.isEmpty() && m.timeline.steps.isEmpty());
        }
        // Painting is done for one input in twenty, 300 in total. One control takes them in turn,
        // so each movie also replaces the one before it.
        if (i % 20 == 0) {
            // Whatever was read is drawn without a fault.
            flash.setMovieData(bytes, "fuzz.swf");
            flash.SetVariable("score", "1");
            flash.grab();
        }
    }
}

// Gives each test a new control already showing the sample movie. Its size equals the stage, so a
// stage unit is one pixel until a test resizes it.
class FlashDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        flash.resize(200, 100);
        flash.setMovieData(scoreMovie().bytes(true), "score.swf");
    }

    ShockwaveFlash flash;
};

TEST_F(FlashDrawing, FieldsPaintInsideTheirBoxesAndNowhereElse)
{
    EXPECT_EQ(flash.Movie(), "score.swf");
    // Properties 8 and 9 answer with the stage's width and height, as text.
    EXPECT_EQ(flash.TGetProperty("/", 8), "200");
    EXPECT_EQ(flash.TGetProperty("/", 9), "100");

    flash.SetVariable("score", "ABC 361-3");
    flash.SetVariable("_root.OVERS", "42.5");
    const QImage image = grab(flash);
    for (const QRect &box : { kScoreBox, kBorderBox, kSpriteBox })
        EXPECT_GT(inkIn(image, box), 20) << box.x() << "," << box.y();
    // Goes through the whole image, so a stray pixel anywhere outside the three boxes fails the
    // test, including text that runs over a box's edge.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint p(x, y);
            if (!kScoreBox.contains(p) && !kBorderBox.contains(p) && !kSpriteBox.contains(p)) {
                ASSERT_EQ(image.pixelColor(p), kBackground) << x << "," << y;
            }
        }
    }
    // The border: a black frame round a white box, the red text inside.
    EXPECT_EQ(image.pixelColor(kBorderBox.topLeft()), QColor(Qt::black));
    // bottomRight() is the last pixel inside, (189, 79), so the frame has to lie within the 80 x
    // 30 box and not around it.
    EXPECT_EQ(image.pixelColor(kBorderBox.bottomRight()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(kBorderBox.topLeft() + QPoint(2, 2)), QColor(Qt::white));
    // High red with low green leaves out the white box, where green is 255, and the black frame,
    // where red is 0. Pale edge pixels of the letters are left out too.
    int red = 0;
    for (int y = kBorderBox.top(); y <= kBorderBox.bottom(); ++y)
        for (int x = kBorderBox.left(); x <= kBorderBox.right(); ++x)
            red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60;
    EXPECT_GT(red, 10);
}

TEST_F(FlashDrawing, AFieldShowsTheVariableOfItsLastSegmentWhateverTheCase)
{
    struct Case {
        const char *name;
        bool bound;
    };
    // Binding goes by the last segment, so "score.x" has the key "x" and misses the field, while
    // "_level0/score" finds it.
    const Case cases[] = {
        { "score", true },
        { "SCORE", true },
        { "_root.score", true },
        { "/:Score", true },
        { "_level0/score", true },
        { "scores", false },
        { "score.x", false },
    };
    for (const Case &c : cases) {
        // A new control for each case: variables are kept by the control, and one left over from
        // an earlier case would paint too.
        ShockwaveFlash fresh;
        fresh.resize(200, 100);
        fresh.setMovieData(scoreMovie().bytes(), "score.swf");
        fresh.SetVariable(c.name, "888");
        const QImage image = grab(fresh);
        // Below the plain lines' reach.
        EXPECT_EQ(inkIn(image, QRect(10, 22, 80, 18)) > 0, c.bound) << c.name;
        // A variable no field shows is painted as a line at the top left, as without a movie.
        EXPECT_EQ(inkIn(image, QRect(0, 0, 10, 10)) > 0, !c.bound) << c.name;
    }
}

TEST_F(FlashDrawing, TheStageIsScaledUniformlyAndCentred)
{
    struct Case {
        QSize control;
        QRect scoreBox; // where the score field lands
    };
    // The scale is the smaller of the two ratios and the rest is split evenly. For 400 x 100 that
    // is min(2, 1) = 1 with (400 - 200) / 2 = 100 to the left, so x = 10 moves to 110. For 400 x
    // 200 both ratios are 2 and there is no margin.
    const Case cases[] = {
        { { 200, 100 }, kScoreBox },
        { { 400, 100 }, QRect(110, 10, 80, 30) }, // 1:1, centred across
        { { 200, 200 }, QRect(10, 60, 80, 30) }, // 1:1, centred down
        { { 400, 200 }, QRect(20, 20, 160, 60) }, // doubled
        { { 100, 50 }, QRect(5, 5, 40, 15) }, // halved
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.control.width() << "x" << c.control.height());
        flash.resize(c.control);
        // Twelve wide letters at height 20 are much longer than the 80-unit box, so the check of
        // the column beside it shows whether the text is cut there.
        flash.SetVariable("score", "WWWWWWWWWWWW");
        const QImage image = grab(flash);
        const QRect inner = c.scoreBox.adjusted(1, 1, -1, -1);
        EXPECT_GT(inkIn(image, inner), 0);
        // Nothing of the score field outside its box: the line above, the column beside it.
        EXPECT_EQ(
            inkIn(image, QRect(c.scoreBox.left(), c.scoreBox.top() - 1, c.scoreBox.width(), 1)), 0);
        // right() is the last column inside, so right() + 1 is the first one outside: x = 90 for
        // the unscaled box.
        EXPECT_EQ(
            inkIn(image, QRect(c.scoreBox.right() + 1, c.scoreBox.top(), 1, c.scoreBox.height())),
            0);
        // The background fills the whole control, margins included.
        EXPECT_EQ(image.pixelColor(0, 0), kBackground);
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), kBackground);
    }
}

TEST_F(FlashDrawing, TransparentModeDrawsFieldsWithoutTheBackground)
{
    flash.setWMode("transparent");
    flash.SetVariable("score", "ABC");
    // The image starts fully transparent, so alpha above 0 afterwards marks what the control
    // painted.
    QImage clear(flash.size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps Qt from filling the widget's background
    // first, which would hide the transparency under test.
    flash.render(&clear, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(clear.pixel(100, 5)), 0);
    EXPECT_EQ(qAlpha(clear.pixel(kBorderBox.center())), 255); // the bordered field's white box
    int drawn = 0;
    for (int y = kScoreBox.top(); y <= kScoreBox.bottom(); ++y)
        for (int x = kScoreBox.left(); x <= kScoreBox.right(); ++x)
            drawn += qAlpha(clear.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 10);

    // A movie without a background colour shows black, as a control without a movie does.
    SwfWriter plain(QSize(50, 50));
    plain.showFrame();
    ShockwaveFlash bare;
    bare.resize(50, 50);
    bare.setMovieData(plain.bytes(), "plain.swf");
    EXPECT_EQ(grab(bare).pixelColor(25, 25), QColor(Qt::black));
}

// A bound HTML field draws its text as a plain field of the same alignment, face and size
// would: the markup sets the look and never shows.
TEST(FlashHtmlField, DrawsTheFormattedTextAsAPlainFieldWould)
{
    struct Case {
        const char *html;
        const char *plain;
        SwfEditText::Align align;
        int height;
        bool multiline = true;
    };
    const Case cases[] = {
        { "<HTML><p align='center'><FONT FACE='DejaVu Sans' SIZE='45'>Ab<\\FONT><\\HTML>", "Ab",
            SwfEditText::Align::Center, 45 },
        { "<p align='right'><font size='20'>Ab</font></p>", "Ab", SwfEditText::Align::Right, 20 },
        { "<FONT SIZE='30'>A&amp;b<\\FONT>", "A&b", SwfEditText::Align::Left, 30 },
        // One line: the second paragraph is not shown, the first is still aligned.
        { "<p align='center'><font size='30'>Ab</font></p><p>more</p>", "Ab",
            SwfEditText::Align::Center, 30, false },
    };
    const auto inkBounds = [](const QImage &image) {
        // Uniting a null rectangle with a pixel gives that pixel, so r grows from the first ink
        // found and stays empty for a blank image.
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != kBackground)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        // Both variants share one stage and one field that covers it.
        const auto movie = [&](bool html) {
            SwfWriter w(QSize(400, 100), 25);
            w.setBackground(kBackground);
            w.defineFont(1, "DejaVu Sans");
            SwfEditText f = field(2, QRect(0, 0, 400, 100), "txtname");
            f.multiline = c.multiline;
            f.wordWrap = c.multiline;
            f.html = html;
            // Only the plain variant gets alignment and height from the field. The HTML variant
            // keeps the defaults, so with size 45 in the markup the field itself still says 20 and
            // a match has to come from the markup.
            if (!html) {
                f.align = c.align;
                f.fontHeight = c.height;
            }
            w.defineEditText(f);
            w.place(1, 2);
            w.showFrame();
            return w.bytes();
        };
        ShockwaveFlash html, plain;
        for (ShockwaveFlash *flash : { &html, &plain })
            flash->resize(400, 100);
        html.setMovieData(movie(true), "html.swf");
        html.SetVariable("txtname", c.html);
        plain.setMovieData(movie(false), "plain.swf");
        plain.SetVariable("txtname", c.plain);
        const QRect got = inkBounds(grab(html));
        const QRect want = inkBounds(grab(plain));
        // Two blank pictures would agree with each other, so the reference must show ink before
        // the bounds are compared.
        ASSERT_FALSE(want.isEmpty());
        EXPECT_NEAR(got.left(), want.left(), 2);
        EXPECT_NEAR(got.right(), want.right(), 2);
        EXPECT_NEAR(got.top(), want.top(), 3);
        EXPECT_NEAR(got.bottom(), want.bottom(), 3);
    }
}

TEST(FlashPicture, ChangesOnlyWhenWhatItPaintsChanges)
{
    // A field that moves in frames 2 and 3 and then stands for three frames.
    SwfWriter w(QSize(100, 50), 25);
    w.defineEditText(field(1, QRect(0, 0, 50, 20), "txt"));
    w.place(1, 1);
    w.showFrame();
    // Frame 1 has the field at x = 0 and these five moves make frames 2 to 6, so frames 3 to 6
    // look alike.
    for (int x : { 10, 20, 20, 20, 20 }) {
        w.move(1, QPoint(x, 0));
        w.showFrame();
    }
    ShockwaveFlash flash;
    // Connected before the movie is loaded, so loading itself is counted as the first change.
    QSignalSpy changes(&flash, &ShockwaveFlash::pictureChanged);
    flash.setMovieData(w.bytes(), "moving.swf");
    EXPECT_EQ(changes.size(), 1);

    struct Step {
        const char *what;
        std::function<void()> act;
        int changes; // new ones
    };
    // The steps run in order on one control, each starting from the state the last one left. Four
    // ticks from frame 3 pass 4, 5 and 6, where x stays 20, and reach 1, where it goes back to 0:
    // one change. Adding or moving a step shifts the frame the later ones start from.
    const Step steps[] = {
        { "frame 2", [&] { flash.tick(); }, 1 },
        { "frame 3", [&] { flash.tick(); }, 1 },
        { "frames 4 to 6 and back to 1 stand still but for 1",
            [&] {
                for (int i = 0; i < 4; ++i)
                    flash.tick();
            },
            1 },
        { "a new value", [&] { flash.SetVariable("txt", "a"); }, 1 },
        { "the same value", [&] { flash.SetVariable("txt", "a"); }, 0 },
        { "the frame shown", [&] { flash.GotoFrame(1); }, 0 },
        { "a frame that looks the same as 4",
            [&] {
                flash.GotoFrame(4);
                flash.GotoFrame(6);
            },
            1 },
        { "the same mode and colour",
            [&] {
                flash.setWMode("Window");
                flash.setBackgroundColor(-1);
            },
            0 },
        { "a colour", [&] { flash.setBackgroundColor(0xff); }, 1 },
    };
    for (const Step &step : steps) {
        // The spy keeps adding up, so the count before the step is subtracted.
        const qsizetype before = changes.size();
        step.act();
        EXPECT_EQ(changes.size() - before, step.changes) << step.what;
    }
}
