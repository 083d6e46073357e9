/*
 * Checks the captions from text file to air. ShowCaption passes the name and heading to a Flash
 * movie, handOver lays the movie's box on layer 26 a little later, and the movie's "end" command
 * starts a fade that lowers the layer's alpha step by step. The tests call handOver and fadeStep
 * themselves instead of waiting for timers, and follow the result through the recorded overlay
 * calls. Reading the captions file and keeping the pointer off the output display are covered as
 * well.
 */
#include "overlays_fixture.h"

#include "core/news_text_files.h"
#include "overlays/caption_movie.h"
#include "overlays/captions.h"
#include "overlays/pointer_guard.h"
#include "platform/flash_player.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QTimer>

using namespace overlays_testing;

class CaptionsTest : public OverlayTest {
protected:
    CaptionsTest()
    {
        SettingsStore &s = store();
        s.capFont = QStringLiteral("Arial");
        s.capfontSize = 15;
        s.CAPTIONLEFT = 40;
        s.CAPTIONTOP = 380;
    }
    Captions &captions() { return graphics().get<Captions>(); }
    // Alpha calls alone, so a fade can be compared without the other layer calls around it.
    QStringList alphas() const { return callsMatching("Pexor1.SetOverlayAlpha 26"); }
    static QStringList fadeCalls()
    {
        QStringList out;
        // From 200 down to 0 in tens makes 21 calls. The end of the fade sends 0 once more, so the
        // full list has 22.
        for (int alpha = 200; alpha >= 0; alpha -= 10)
            out << QStringLiteral("Pexor1.SetOverlayAlpha 26 %1").arg(alpha);
        return out << "Pexor1.SetOverlayAlpha 26 0";
    }
    void runFade()
    {
        // A fade needs far fewer than 100 steps; the limit turns one that never ends into a failed
        // test instead of a hang.
        for (int i = 0; i < 100 && captions().fading(); ++i)
            captions().fadeStep();
    }
};

TEST_F(CaptionsTest, TheNameAndHeadingGoToTheMovieEscapedInsideTheirWrapper)
{
    struct Case {
        QString font;
        int size;
        QString name, heading;
        QString nameHtml, headingHtml;
    };
    // The name is set at three times the font size and the heading at two and a half: 15 gives 45
    // and 37.5, 16 gives 48 and 40 with no decimals. Markup characters in the texts are escaped so
    // that they appear as typed, and an empty heading still gets its wrapper.
    const Case cases[] = {
        { "Arial", 15, "Tom & Jerry", "<Live> at 8",
            "<HTML><p align='center'><FONT FACE='Arial' SIZE='45'>Tom &amp; Jerry<\\FONT><\\HTML>",
            "<HTML><p align='center'><FONT FACE='Arial' SIZE='37.5'>&lt;Live&gt; at "
            "8<\\FONT><\\HTML>" },
        { "Verdana", 16, "A", "",
            "<HTML><p align='center'><FONT FACE='Verdana' SIZE='48'>A<\\FONT><\\HTML>",
            "<HTML><p align='center'><FONT FACE='Verdana' SIZE='40'><\\FONT><\\HTML>" },
        // A size whose triple no 16-bit number holds.
        { "Arial", 32767, "B", "C",
            "<HTML><p align='center'><FONT FACE='Arial' SIZE='98301'>B<\\FONT><\\HTML>",
            "<HTML><p align='center'><FONT FACE='Arial' SIZE='81917.5'>C<\\FONT><\\HTML>" },
    };
    // Each caption starts over the one before with no fade in between, so the variables must hold
    // the new texts alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nameHtml.toStdString());
        store().capFont = c.font;
        store().capfontSize = int16_t(c.size);
        captions().ShowCaption(c.name, c.heading);
        EXPECT_EQ(captions().shCaptions->GetVariable("txtname"), c.nameHtml);
        EXPECT_EQ(captions().shCaptions->GetVariable("txtheading"), c.headingHtml);
    }
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(CaptionsTest, ACaptionPlaysOnceOnItsLayerAndFadesOutAtTheMoviesEnd)
{
    captions().ShowCaption("Name", "Heading");
    platform::ShockwaveFlash *movie = captions().shCaptions;
    // Nothing in this test writes the movie, so the file must have come into being through the
    // captions themselves.
    EXPECT_TRUE(QFile::exists(root.native(captionMoviePath())));
    EXPECT_EQ(movie->Movie(), captionMoviePath());
    EXPECT_TRUE(movie->Playing());
    EXPECT_EQ(movie->CurrentFrame(), 1);
    // The layer takes the box 100 ms later, once the movie has drawn.
    EXPECT_EQ(callsMatching("Pexor1.SetBitmapOverlay"), QStringList());
    ASSERT_TRUE(captions().handOverPending());
    // Called directly in place of the 100 ms wait. The 200 in the expected call is the alpha from
    // which the fade later starts.
    captions().handOver();
    EXPECT_EQ(callsMatching("Pexor1.SetBitmapOverlay"),
        QStringList({ "Pexor1.SetBitmapOverlay 26 40 380 -1 200" }));
    EXPECT_TRUE(captions().tmrCaptionswf->isActive());
    EXPECT_EQ(
        captions().picCaptionswf->size(), QSize(movie->header().width, movie->header().height));

    // The movie runs once: its arrival at the last frame is its one end.
    calls.clear();
    // Three times the movie's length is more than enough for one run. A movie that looped would
    // use up the limit and fail the next check.
    for (int i = 0; i < 3 * movie->TotalFrames() && movie->Playing(); ++i)
        movie->tick();
    EXPECT_FALSE(movie->Playing());
    EXPECT_TRUE(captions().fading());
    EXPECT_TRUE(captions().tmrCaptionswf->isActive()); // copied while it fades
    runFade();
    EXPECT_EQ(alphas(), fadeCalls());
    EXPECT_FALSE(captions().tmrCaptionswf->isActive());
    // Once the fade is over both texts are emptied, so nothing of this caption stays in the movie.
    EXPECT_EQ(movie->GetVariable("txtname"), "");
    EXPECT_EQ(movie->GetVariable("txtheading"), "");
}

TEST_F(CaptionsTest, AnEndWithNoCaptionOnAirStillFadesAndAStartMidFadeEndsTheFadeFirst)
{
    captions().shCaptions_FSCommand("other", "");
    EXPECT_EQ(alphas(), QStringList());
    // No caption was started, yet the command runs the complete fade, down to the second 0.
    captions().shCaptions_FSCommand("end", "");
    runFade();
    EXPECT_EQ(alphas(), fadeCalls());

    captions().ShowCaption("First", "One");
    captions().handOver();
    captions().shCaptions_FSCommand("end", "");
    // One step leaves the layer at 200 with nearly the whole fade still to come, which is the
    // state the next start has to deal with.
    captions().fadeStep();
    calls.clear();
    captions().ShowCaption("Second", "Two");
    // The rest of the fade at once: hidden, the copy stopped, then the new texts.
    EXPECT_FALSE(captions().fading());
    // One jump to 0 replaces the remaining steps. The box is not laid yet either: that waits for
    // handOver, as for any other caption.
    EXPECT_EQ(calls, QStringList({ "Pexor1.SetOverlayAlpha 26 0" }));
    EXPECT_TRUE(captions().shCaptions->GetVariable("txtname").contains("Second"));
    EXPECT_TRUE(captions().shCaptions->Playing());
    captions().handOver();
    EXPECT_EQ(callsMatching("Pexor1.SetBitmapOverlay"),
        QStringList({ "Pexor1.SetBitmapOverlay 26 40 380 -1 200" }));
}

TEST_F(CaptionsTest, TheMoviesFocusKeepsThePointerOffTheOutputDisplay)
{
    const QRect main(0, 0, 1920, 1080);
    struct Case {
        QPoint pointer, guarded;
    };
    // A display 1920 wide ends at x 1919, so that point stays and 1920 is the first to be moved.
    // The pointer goes to the middle, 960, and keeps its height.
    const Case cases[] = {
        { { 100, 200 }, { 100, 200 } },
        { { 1919, 5 }, { 1919, 5 } },
        { { 1920, 700 }, { 960, 700 } },
        { { 3000, 50 }, { 960, 50 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(guardedPointer(c.pointer, main), c.guarded) << c.pointer.x();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(screen.width() + 50, 30);
    // Some platforms ignore setPos, and others clamp it to the screen. Reading the position back
    // tells whether the rest of the test can mean anything here.
    if (QCursor::pos() != QPoint(screen.width() + 50, 30))
        GTEST_SKIP() << "this platform does not move the pointer";
    QFocusEvent focus(QEvent::FocusIn);
    // sendEvent delivers the event before it returns, so the pointer can be checked at once.
    QCoreApplication::sendEvent(captions().shCaptions, &focus);
    EXPECT_EQ(QCursor::pos(), QPoint(screen.width() / 2, 30));
}

TEST_F(CaptionsTest, CaptionsAreReadAfreshAndATwelfthLineIsReported)
{
    // Each line holds a key, the name and the heading. The quotes keep the comma of "Rao, K"
    // inside the name instead of starting the heading there.
    root.writeFile("C:\\Data\\captions.txt", "a,Asha,Reporter\r\nb,\"Rao, K\",Mayor\r\nc,C,D\r\n");
    captions().ReadCaptions();
    EXPECT_EQ(outputCaptions().CaptionNames[1], "Rao, K");
    EXPECT_EQ(outputCaptions().CaptionHeadings[2], "D");
    EXPECT_TRUE(messages.texts().isEmpty());

    // A shorter file leaves nothing of the longer one.
    root.writeFile("C:\\Data\\captions.txt", "x,New,One\r\n");
    captions().ReadCaptions();
    EXPECT_EQ(outputCaptions().CaptionNames[0], "New");
    EXPECT_EQ(outputCaptions().CaptionNames[1], "");

    // Eleven captions fit, at indexes 0 to 10. The twelfth line, N11, brings the message, but the
    // eleven before it must still have been read.
    QByteArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve += "k,N" + QByteArray::number(i) + ",H\r\n";
    root.writeFile("C:\\Data\\captions.txt", twelve);
    captions().ReadCaptions();
    EXPECT_EQ(outputCaptions().CaptionNames[10], "N10");
    EXPECT_EQ(messages.texts(), QStringList { "Error when reading Captions RCP9" });
}
