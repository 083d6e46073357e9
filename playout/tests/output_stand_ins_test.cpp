#include "playout_fixture.h"

#include "core/news_text_files.h"
#include "playout/output_stand_ins.h"

#include <QFile>

using namespace playout_testing;

class GraphicsStandInTest : public PlayoutTest { };

TEST_F(GraphicsStandInTest, ComingUpListsTheProgrammesAndPreviewsTheFirst)
{
    GraphicsStandIn graphics(playout());
    PlaylistRecord first = row("NEWS.AVI", 2, 90, "14/12/2026 19:30:00");
    first.COMT = 1;
    PlaylistRecord second = row("FILM02.AVI", 3, 600, "20:00:00");
    second.COMT = 1;
    writeList({ row("SPOT.AVI", 11, 30), first, second });
    graphics.FillComingUpFromPlaylist();
    EXPECT_EQ(graphics.comingUpVariables["textfield1"], "NEWS");
    EXPECT_EQ(graphics.comingUpVariables["txttime1"], "19:30");
    EXPECT_EQ(graphics.comingUpVariables["textfield2"], "FILM02");
    EXPECT_EQ(graphics.comingUpVariables["textfield3"], "");
    EXPECT_EQ(graphics.comingUpVariables["netname"], "Only On Keldra 3");
    EXPECT_EQ(calls, QStringList { "Pexor1.OpenFile C:\\Cat2\\NEWS.AVI 30 90" });
    EXPECT_EQ(playout().state.NothingComingUp, 0);

    writeList({ row("SPOT.AVI", 11, 30) });
    graphics.FillComingUpFromPlaylist();
    EXPECT_EQ(playout().state.NothingComingUp, 1);
}

TEST_F(GraphicsStandInTest, TheListsEndStartsTheNextRowOnlyWhileTheListIsOnAir)
{
    GraphicsStandIn graphics(playout());
    makeMedia("C:\\Cat1\\A.AVI");
    writeList({ row("A.AVI", 1, 60) });
    playout().state.onAir = OnAirKind::Movie;
    graphics.FlashOver();
    EXPECT_TRUE(callsMatching("Pexor1.OpenFile").isEmpty());
    EXPECT_TRUE(callsMatching("Pexor1.Stop").isEmpty());

    playout().state.onAir = OnAirKind::ComingUp;
    graphics.FlashOver();
    EXPECT_EQ(
        callsMatching("Pexor1.OpenFile"), QStringList { "Pexor1.OpenFile C:\\Cat1\\A.AVI 0 0" });
}

TEST_F(GraphicsStandInTest, InstructionFileHidesScrollsMarksLogosAndGoesAfterOnePlay)
{
    GraphicsStandIn graphics(playout());
    const QString file = QStringLiteral("C:\\Cat1\\A.AVI.ini");
    struct Case {
        const char *contents;
        bool applied;
        bool scrollsHidden;
        bool fileKept;
    };
    const Case cases[] = {
        { "[General]\r\nIC=\r\nLOGO1=a.bmp\r\n", false, false, true },
        { "", false, false, false }, // no file at all
        { "[General]\r\nIC=1\r\n", true, true, false },
        { "[General]\r\nIC=000011\r\n", true, false, true },
        { "[General]\r\nIC=000001\r\n", true, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contents);
        playout().state = PlayoutState();
        store().ScrollState = 1;
        QFile::remove(root.native(file));
        if (*c.contents)
            root.writeFile(file, c.contents);
        graphics.ApplyInstructionFile(file);
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(playout().state.LogoChangedByItem[size_t(slot)], c.applied ? 1 : 0);
        EXPECT_EQ(playout().state.ScrollsHiddenByItem, c.scrollsHidden ? 1 : 0);
        EXPECT_EQ(store().ScrollState, c.scrollsHidden ? 2 : 1);
        if (*c.contents) {
            EXPECT_EQ(QFile::exists(root.native(file)), c.fileKept);
        }
    }
}

TEST_F(GraphicsStandInTest, CaptionsAreReadAfreshAndATwelfthLineIsReported)
{
    GraphicsStandIn graphics(playout());
    root.writeFile("C:\\Data\\captions.txt", "a,Asha,Reporter\r\nb,\"Rao, K\",Mayor\r\nc,C,D\r\n");
    graphics.ReadCaptions();
    EXPECT_EQ(outputCaptions().CaptionNames[1], "Rao, K");
    EXPECT_EQ(outputCaptions().CaptionHeadings[2], "D");
    EXPECT_TRUE(messages.texts().isEmpty());

    // A shorter file leaves nothing of the longer one.
    root.writeFile("C:\\Data\\captions.txt", "x,New,One\r\n");
    graphics.ReadCaptions();
    EXPECT_EQ(outputCaptions().CaptionNames[0], "New");
    EXPECT_EQ(outputCaptions().CaptionNames[1], "");

    QByteArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve += "k,N" + QByteArray::number(i) + ",H\r\n";
    root.writeFile("C:\\Data\\captions.txt", twelve);
    graphics.ReadCaptions();
    EXPECT_EQ(outputCaptions().CaptionNames[10], "N10");
    EXPECT_EQ(messages.texts(), QStringList { "Error when reading Captions RCP9" });
}
