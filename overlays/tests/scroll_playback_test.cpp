/*
 * Plays single ads by way of a script and checks what reaches the player. Each test writes an ad's
 * definition, graphic and text files below the fixture's root, opens a script that holds just that
 * ad, then reads the result from the ad form's fields and from what the fake player recorded for
 * each layer. Pictures are expected on layer 24 and the text strip on layer 25, so an empty layer
 * 25 means that the text is still waiting. No test waits for a timer: where one has to end, the
 * test calls its handler.
 */
#include "overlays/tests/scroll_ads_fixture.h"

#include "platform/rich_text_box.h"
#include "text/picture_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace overlays_testing;

namespace {

class ScrollPlaybackTest : public ScrollAdsTest {
protected:
    // The expected strip widths depend on this: a rendered strip is two frame widths longer than
    // the distance to its end point, so 720 adds 1440 pixels.
    ScrollPlaybackTest() { store().FrameWidth = 720; }
    void play(const QString &ad)
    {
        // The script is written anew on each call, so a test can change an ad's files and play it
        // again under the same name.
        writeScript({ { ad } });
        ads().OpenScriptFile();
    }
    void writeUnicode(const QString &base, const QByteArray &line)
    {
        // The line is stored as UTF-8 behind a byte order mark and closed with CR LF. Neither may
        // show up in the text that is read back.
        root.writeFile("C:\\Data\\ads\\" + base + ".mt.UTF", "\xEF\xBB\xBF" + line + "\r\n");
    }
};

TEST_F(ScrollPlaybackTest, TheDefinitionsHeaderSetsTheBandWithTheDefaultsOfEmptyFields)
{
    // Zero level and box height stand for fields left empty. The two tops are real values and must
    // come through unchanged.
    ScrollLayout l;
    l.ScrollSpeed = 15;
    l.ScrollLevel = 0;
    l.BoxHeight = 0;
    l.GraphicTop = 12;
    l.TextTop = 7;
    // The designer writes its own corrections for these; the ones on air are for what it left.
    writeAd("A1.AD", l, "None", 0, 0);
    // The lambda runs before writeFile is entered, so the old bytes are read completely before the
    // file is replaced.
    root.writeFile("C:\\Data\\ads\\A1.AD", [&] {
        QByteArray bytes = root.readFile("C:\\Data\\ads\\A1.AD");
        // Speed "15" and text alpha "000" as an older designer left them.
        bytes.replace(2 + 9, 2, "15");
        // Both replacements keep the length of what they overwrite, so the fields behind them stay
        // at their offsets.
        bytes.replace(2 + 69, 3, "000");
        return bytes;
    }());
    writeRichText("A1", "Hello");
    play("A1.AD");
    // The header's values turn into those on air here: speed 15 becomes 2, level 0 becomes 320,
    // height 0 becomes 75, text alpha 0 becomes 255 and end point 0 becomes 16838.
    EXPECT_EQ(store().CaptionScrollSpeed, 2);
    EXPECT_EQ(ads().ScrollLevel, 320);
    EXPECT_EQ(store().SCROLLTOP, 320);
    EXPECT_EQ(ads().GraphicBoxHeight, 75);
    EXPECT_EQ(ads().TextAlpha, 255);
    EXPECT_EQ(ads().lblEndPoint->text(), "16838");
    EXPECT_EQ(ads().ScrollsRunning, -1);
    EXPECT_EQ(ads().AdHasNoGraphics, 1);
    // Without a graphic the text starts at once, one strip wide of its end point.
    const FakePlayer::Laid &strip = Pexor1.laid.at(25);
    EXPECT_EQ(strip.picture.width(), 16838 + 2 * 720);
    // The strip's top is the default level plus the text's own top: 320 + 7 = 327.
    EXPECT_EQ(QPoint(strip.x, strip.y), QPoint(0, 327));
    EXPECT_EQ(strip.scrollX, -2);
    EXPECT_EQ(strip.key, 1048592);
}

TEST_F(ScrollPlaybackTest, TheTextComesFromTheFileItsKindNames)
{
    // One row for each source the text can have. An empty mt or utf means that the file is not
    // written, and noText is the flag expected after loading.
    struct Case {
        const char *name;
        bool unicode;
        QByteArray mt; // empty: no file
        QByteArray utf;
        QString jpg;
        QString text;
        int noText;
    };
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Rich words}";
    // Two rows need care. Rich text that reads just "None" stays in the box but still counts as no
    // text, and with both files present the Unicode one wins over the rich text.
    const Case cases[] = {
        { "rich text", false, rtf, "", "", "Rich words", 0 },
        { "rich text reading None", false, "{\\rtf1\\ansi None}", "", "", "None", 1 },
        { "Unicode beside its rich source", true, rtf, "Zeile \xC3\xBC", "", "Zeile \xC3\xBC", 0 },
        { "Unicode alone", true, "", "Only line", "", "Only line", 0 },
        { "neither file", false, "", "", "", "", 1 },
        { "a picture text that is gone", false, "", "", "gone.jpg", "", 1 },
    };
    writePicture("C:\\Data\\images\\a.bmp", { 10, 10 }, Qt::red);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share the ad name T, so files of the row before would otherwise be picked up as
        // this row's text.
        for (const char *ext : { ".mt", ".mt.UTF" })
            QFile::remove(root.native(QStringLiteral("C:\\Data\\ads\\T") + ext));
        ScrollLayout l = layout();
        l.Unicode = c.unicode;
        l.FontBold = true;
        l.FontSize = 24;
        l.JpgScrollFile = c.jpg;
        writeAd("T.AD", l, "a.bmp", 1);
        if (!c.mt.isEmpty())
            root.writeFile("C:\\Data\\ads\\T.mt", c.mt);
        if (!c.utf.isEmpty())
            writeUnicode("T", c.utf);
        // The ad before leaves its text behind.
        ads().RichTextBox2->setText("Previous ad");
        play("T.AD");
        EXPECT_EQ(ads().RichTextBox2->Text(), c.text);
        EXPECT_EQ(ads().AdHasNoText, c.noText);
        // Empty in every row, also for gone.jpg: a picture text whose file is missing must not
        // leave its name behind.
        EXPECT_EQ(ads().JPGScrollFile, QString());
        if (c.unicode) {
            EXPECT_TRUE(ads().txtUnicodePlay->font().bold());
            EXPECT_TRUE(ads().RichTextBox2->SelBold());
        }
    }
}

TEST_F(ScrollPlaybackTest, AStillGraphicStandsItsTimeThenItsTextRolls)
{
    struct Case {
        int seconds;
        int interval;
    };
    // The standing time is in seconds. Zero and negative values are raised to one second, while 3
    // gives 3000 ms.
    for (const Case c : { Case { 0, 1000 }, Case { -4, 1000 }, Case { 3, 3000 } }) {
        SCOPED_TRACE(c.seconds);
        ScrollLayout l = layout(4, 400);
        l.ScrollLeft = 30;
        l.GraphicTop = 5;
        l.GraphicAlpha = 200;
        writePicture("C:\\Data\\images\\still.jpg", { 120, 60 }, Qt::blue);
        writeAd("S.AD", l, "still.jpg", int16_t(c.seconds));
        writeRichText("S", "Still text");
        play("S.AD");
        const FakePlayer::Laid &graphic = Pexor1.laid.at(24);
        // The graphic's top counts from the scroll level: 400 + 5 = 405. Its left is taken as it
        // is.
        EXPECT_EQ(QRect(graphic.x, graphic.y, graphic.picture.width(), graphic.picture.height()),
            QRect(30, 405, 120, 60));
        EXPECT_EQ(graphic.alpha, 200);
        EXPECT_EQ(graphic.key, 1048592);
        EXPECT_EQ(Pexor1.laid.count(25), 0u);
        EXPECT_EQ(ads().timer1playad->interval(), c.interval);
        ASSERT_TRUE(ads().timer1playad->isActive());
        // Calling the handler stands in for the second running out; only then may layer 25 be
        // filled.
        ads().timer1playad_Timer();
        EXPECT_EQ(Pexor1.laid.at(25).scrollX, -4);
        EXPECT_EQ(ads().stripRenders, 1);
        // The next row checks again that layer 25 is empty and that one strip was rendered, so
        // both records start from nothing.
        Pexor1.laid.clear();
        ads().stripRenders = 0;
    }
}

TEST_F(ScrollPlaybackTest, EachGraphicKindReachesTheGraphicLayerItsWay)
{
    writeMovie("C:\\Data\\images\\over.swf", 40, { 300, 80 });
    root.writeFile("C:\\Data\\images\\anim.gif", "GIF89a");
    for (int i = 1; i <= 3; ++i)
        writePicture(QStringLiteral("C:\\Data\\seq\\f%1.png").arg(i), { 20, 20 }, Qt::green);
    struct Case {
        const char *name;
        QString graphic;
        bool overlap;
        bool text;
        // Entries that must appear in the call log, in any order and among others.
        QStringList calls;
        bool textAtOnce;
    };
    // The text starts at once when it lies over the movie or runs with a sequence, but waits
    // behind a GIF. A sequence is named by one of its pictures and handed on as a pattern for the
    // whole folder.
    const Case cases[] = {
        { "Flash with its text over it", "over.swf", true, true,
            { "stopScrollAdGif", "Pexor1.SetBitmapOverlay 24 0 400 1048592 250" }, true },
        { "GIF on the logo slots' fourth player", "anim.gif", false, true,
            { "startScrollAdGif C:\\Data\\images\\anim.gif 0 250" }, false },
        { "sequence without text, played once", "C:\\Data\\seq\\f1.png", false, false,
            { "Pexor1.SetImageSequenceOverlay 24 C:\\Data\\seq\\*.PNG" }, false },
        { "sequence with text, running with it", "C:\\Data\\seq\\f1.png", false, true,
            { "Pexor1.SetImageSequenceOverlay 24 C:\\Data\\seq\\*.PNG" }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayout l = layout();
        l.Overlap = c.overlap;
        writeAd("K.AD", l, c.graphic, 2);
        QFile::remove(root.native("C:\\Data\\ads\\K.mt"));
        if (c.text)
            writeRichText("K", "Kind text");
        Pexor1.laid.clear();
        calls.clear();
        play("K.AD");
        for (const QString &call : c.calls)
            EXPECT_TRUE(calls.contains(call)) << call.toStdString() << "\n"
                                              << calls.join('\n').toStdString();
        EXPECT_EQ(Pexor1.laid.count(25) == 1, c.textAtOnce);
        // Stopped so that no row leaves a running timer to the next one.
        ads().tmrForSWFBanners->stop();
        ads().timer1playad->stop();
    }
    // The sequence played once ends in the next ad: its layer's end hands over.
    writeAd("K.AD", layout(), "C:\\Data\\seq\\f1.png");
    QFile::remove(root.native("C:\\Data\\ads\\K.mt"));
    play("K.AD");
    calls.clear();
    g().layerEvent(OnAirGraphic::LayerEvent::LayerComplete, 24);
    // Six starts in the log: four rows above, one from this play and one from the layer's end,
    // which wraps the one-ad script back to the same ad.
    EXPECT_EQ(scrollLog().count("K.AD"), 6);
}

TEST_F(ScrollPlaybackTest, WithTheTickerRunningWithTheGraphicTheTextStartsWithIt)
{
    store().RunTickerWithAnimation = 1;
    writePicture("C:\\Data\\images\\a.bmp", { 10, 10 }, Qt::red);
    writeAd("R.AD", layout(), "a.bmp", 9);
    writeRichText("R", "Together");
    // The graphic's nine seconds are not waited for, so no timer may be left to start the text a
    // second time.
    play("R.AD");
    EXPECT_EQ(Pexor1.laid.count(25), 1u);
    EXPECT_FALSE(ads().timer1playad->isActive());
    // Without text the graphic still stands its time, then the next ad comes.
    QFile::remove(root.native("C:\\Data\\ads\\R.mt"));
    play("R.AD");
    EXPECT_EQ(ads().AdHasNoText, 1);
    EXPECT_TRUE(ads().timer1playad->isActive());
    EXPECT_EQ(ads().timer1playad->interval(), 9000);
}

TEST_F(ScrollPlaybackTest, TheStripMovesEitherWayFromItsEndPoint)
{
    struct Case {
        int speed;
        double endPoint;
        int width, x;
    };
    // The width is the end point's distance plus 1440: 3000 + 1440 = 4440, and 3000.5 is rounded
    // up to 4441. A positive speed starts at 0; a negative one starts at -(3000 + 720) = -3720 and
    // moves the other way.
    const Case cases[] = {
        { 2, 16838, 18278, 0 },
        { 2, -3000, 4440, 0 },
        { -2, -3000, 4440, -3720 },
        { -3, -3000.5, 4441, -3720 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.endPoint);
        writeAd("E.AD", layout(c.speed), "None", 0, c.endPoint);
        writeRichText("E", "Either way");
        play("E.AD");
        const FakePlayer::Laid &strip = Pexor1.laid.at(25);
        EXPECT_EQ(strip.picture.width(), c.width);
        EXPECT_EQ(strip.picture.height(), 40);
        EXPECT_EQ(strip.x, c.x);
        EXPECT_EQ(strip.scrollX, -c.speed);
    }
}

TEST_F(ScrollPlaybackTest, AStripBeyondItsMemoryBoundIsCutWithATraceLine)
{
    // Four bytes for each pixel of a strip 40 high leave room for 5000 columns. The end point
    // below would ask for about two thousand million.
    ads().stripBytesLimit = 4 * 40 * 5000;
    writeAd("W.AD", layout(), "None", 0, -2.0e9);
    writeRichText("W", "Wide");
    play("W.AD");
    EXPECT_EQ(Pexor1.laid.at(25).picture.width(), 5000);
    EXPECT_TRUE(traces().contains("strip")) << traces().toStdString();
}

TEST_F(ScrollPlaybackTest, APictureTextScrollsUnchangedFromTheLeft)
{
    writePicture("C:\\Data\\ads\\words.jpg", { 900, 30 }, Qt::yellow);
    ScrollLayout l = layout(3);
    l.JpgScrollFile = "words.jpg";
    writeAd("J.AD", l, "None");
    play("J.AD");
    const FakePlayer::Laid &strip = Pexor1.laid.at(25);
    // A picture keeps its own size, without the two frame widths added to rendered text, and no
    // strip is rendered for it.
    EXPECT_EQ(strip.picture.size(), QSize(900, 30));
    EXPECT_EQ(strip.x, 0);
    EXPECT_EQ(strip.scrollX, -3);
    EXPECT_EQ(ads().stripRenders, 0);
}

} // namespace
