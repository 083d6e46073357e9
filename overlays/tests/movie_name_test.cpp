/*
 * Checks the continuous name of the running item: its text on layer 35 over a looping picture
 * sequence on layer 30. Each test sets the store and Label1, calls MovieName directly or through a
 * layer event, and compares the exact order of the logged calls. Both layers are shared with the
 * now/next bar, and NameBarMode, kept in NowNext, tells which of the two owns the sequence when a
 * pass of it ends.
 */
#include "overlays_fixture.h"

#include "overlays/movie_name.h"
#include "overlays/now_next.h"
#include <QFile>
#include <QTimer>

using namespace overlays_testing;

class MovieNameTest : public OverlayTest {
protected:
    MovieNameTest()
    {
        SettingsStore &s = store();
        s.NowBGSkin = QStringLiteral("C:\\Skins\\Name\\bg0001.tga");
        s.NowBGLeft = 24;
        s.NowBGTop = 328;
        s.OnlyNowLeft = 10;
        s.OnlyNowTop = 5;
        s.NowNextFont = QStringLiteral("Verdana");
        s.NowTextSize = 18;
        s.NowTextItalics = 1;
        root.writeFile(s.NowBGSkin, "tga");
    }
    static QString nameText(const QString &caption)
    {
        // The place is the background's corner plus the name's own offset: 24 + 10 = 34 and 328 +
        // 5 = 333. Callers pass the caption in capitals, as the name is sent that way.
        return QStringLiteral("Pexor1.SetTextOverlay 35 %1 34 333 Verdana 18 16777215 -1 1 1 0 0")
            .arg(caption);
    }
    const QString emptied = QStringLiteral("Pexor1.SetImageSequenceOverlay 30 ");
    // The setting names one picture, but the whole folder is played: bg0001.tga turns into the
    // pattern *.tga beside it.
    const QString background
        = QStringLiteral("Pexor1.SetImageSequenceOverlay 30 C:\\Skins\\Name\\*.tga");
};

TEST_F(MovieNameTest, TheNameShowsOverItsLoopingBackgroundOnlyWhileASettingIsOn)
{
    SettingsStore &s = store();
    struct Case {
        const char *what;
        uint8_t movies, fillers;
        bool skin;
        QString label;
        QStringList expected;
    };
    const QList<Case> cases = {
        { "both settings off", 0, 0, true, "Film", {} },
        { "movies", 1, 0, true, "Film", { emptied, background, nameText("FILM") } },
        { "fillers", 0, 1, true, "Clip", { emptied, background, nameText("CLIP") } },
        { "an empty name", 1, 0, true, "", { emptied, background, nameText("") } },
        { "no background picture", 1, 1, false, "Film", { nameText("FILM") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.ShowMovieNameCont = c.movies;
        s.ShowFillerNameCont = c.fillers;
        // The picture is not put back, so the row without it has to stay last.
        if (!c.skin)
            QFile::remove(root.native(s.NowBGSkin));
        playout().state.Label1 = c.label;
        graphics().get<NowNext>().NameBarMode.clear();
        calls.clear();
        graphics().get<MovieName>().ShowMovieNameContinuous();
        EXPECT_EQ(calls, c.expected);
        // NOWONLY goes with the background: a name shown without one leaves the mode empty.
        EXPECT_EQ(graphics().get<NowNext>().NameBarMode,
            c.skin && !c.expected.isEmpty() ? "NOWONLY" : "");
    }
}

TEST_F(MovieNameTest, ItsBackgroundRestartsAfterAPassAndTheNowNextBarHandsTheLayersBack)
{
    SettingsStore &s = store();
    s.ShowMovieNameCont = 1;
    playout().state.Label1 = QStringLiteral("Film");
    graphics().get<MovieName>().ShowMovieNameContinuous();
    calls.clear();
    graphics().layerEvent(OnAirGraphic::LayerEvent::LayerComplete, 30);
    EXPECT_EQ(calls, (QStringList { emptied, background }));

    // The now/next picture bar's pass ends: the name comes back over its own background.
    graphics().get<NowNext>().NameBarMode = QStringLiteral("NOWNEXT");
    calls.clear();
    graphics().layerEvent(OnAirGraphic::LayerEvent::LayerComplete, 30);
    // The name's own showing sends one emptying before its background, as in the table above; the
    // extra one in front clears the bar's finished sequence.
    EXPECT_EQ(calls, (QStringList { emptied, emptied, background, nameText("FILM") }));
}

TEST_F(MovieNameTest, HidingLeavesTheLayersToTheBackInBoxWhileItShows)
{
    SettingsStore &s = store();
    QTimer *timeline = graphics().get<NowNext>().tmrNowNextInout;
    const QStringList hidden = { "Pexor1.SetTextOverlay 35  0 0 Arial 1 0 0 0 0 0 0", emptied };
    for (uint8_t backIn : { 1, 0 }) {
        SCOPED_TRACE(backIn);
        s.BackInShowing = backIn;
        timeline->start();
        calls.clear();
        graphics().get<MovieName>().HideMovieNameContinuous();
        EXPECT_EQ(calls, backIn ? QStringList() : hidden);
        // The timeline belongs to the now/next bar, yet hiding the name stops it too, unless the
        // back-in box is showing.
        EXPECT_EQ(timeline->isActive(), backIn != 0);
    }
}

// The layout's apply moves both layers to the new Now box, the text at the size of its box.
TEST_F(MovieNameTest, ANewLayoutMovesThePictureAndTheTextToTheNowBox)
{
    SettingsStore &s = store();
    s.NowNextMarginLeft = 5;
    s.NowNextMarginTop = 6;
    QWidget text;
    text.resize(300, 40);
    // The lambda holds a reference, so the widget must outlive the PlaceFromLayout call.
    graphics().get<MovieName>().nowTextBox = [&text] { return &text; };
    calls.clear();
    graphics().PlaceFromLayout(6, 720, 576);
    // The text goes to 24 + 5 = 29 and 328 + 6 = 334: the now/next margins count here, not the
    // offsets 10 and 5 of the name alone.
    EXPECT_EQ(calls,
        QStringList({ "Pexor1.MoveOverlay 30 24 328 365 67 720 576",
            "Pexor1.MoveOverlay 35 29 334 300 40 720 576" }));
}
