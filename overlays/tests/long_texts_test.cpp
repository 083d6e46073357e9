// A text far longer than any picture of it can show, on each way it goes on air besides the text
// layers: its start is kept, the rest cut with a line in DEBUG.txt naming the place.
#include "overlays_fixture.h"

#include "platform/flash_player.h"
#include "platform/rich_text_box.h"

#include <QLabel>

#include "overlays/breaking_news.h"
#include "overlays/captions.h"
#include "overlays/emergency_lines.h"
#include "overlays/info_lines.h"
#include <functional>

using namespace overlays_testing;

class LongTextTest : public OverlayTest { };

// Each entry of the table sends the same text on air in its own way and returns what arrived
// there. One loop then puts the same demands on all of them.
TEST_F(LongTextTest, EachWayOnAirKeepsTheStartOfAMegabyteLineAndSaysWhereItWasCut)
{
    // The line is 18 readable characters followed by 1048576 times x, so any cut shows as a
    // shorter text.
    const QByteArray line = "Start of the line " + QByteArray(1 << 20, 'x');
    const QString text = QString::fromLatin1(line);
    SettingsStore &s = store();
    s.BnewsSWF = QStringLiteral("SAMPLE1");
    s.QuillorEdition = 1;
    s.BNFont = s.capFont = QStringLiteral("Arial");
    s.BNSize = 20;
    s.capfontSize = 15;
    // The log starts empty, so a place found in it later was written by this test.
    root.writeFile("C:\\Data\\PlayLogs\\DEBUG.txt", QByteArray());
    const struct {
        QString place;
        // Called from the loop below, so each way writes its input file and shows it only when its
        // turn comes.
        std::function<QString()> shown;
    } ways[] = {
        { "Emergency line 1",
            [&] {
                root.writeFile("C:\\Data\\news1.txt", line + "\r\n");
                graphics().get<EmergencyLines>().LoadEmergencyLine(0);
                // The label puts two characters of its own before the message; they are dropped so
                // that the rest can be compared with the input.
                return graphics().get<EmergencyLines>().NewsMessage[0]->text().mid(2);
            } },
        { "Breaking news",
            [&] {
                root.writeFile("C:\\Data\\breakingnews.txt", line + "\r\n");
                graphics().get<BreakingNews>().ShowBreakingNews(1);
                // The Flash movie and the label must carry the same cut text, so a cut made for
                // only one of them fails here.
                EXPECT_EQ(graphics().get<BreakingNews>().shockSample[0]->GetVariable("text1"),
                    graphics().get<BreakingNews>().lblBreakingNews->text());
                return graphics().get<BreakingNews>().lblBreakingNews->text();
            } },
        { "Caption name",
            [&] {
                graphics().get<Captions>().ShowCaption(text, QStringLiteral("Reporter"));
                const QString html = graphics().get<Captions>().shCaptions->GetVariable("txtname");
                // The variable holds markup around the name. The text after the last '> and before
                // the next < is taken, so <b id='a'>Start</b> would give Start.
                return html.mid(html.lastIndexOf(QLatin1String("'>")) + 2).section(u'<', 0, 0);
            } },
        { "Info line message C:\\Data\\Info1\\long.rss",
            [&] {
                root.writeFile("C:\\Data\\Info1\\long.rss", line + "\n");
                // The place named in the log includes the path, which tells several info line
                // files apart.
                graphics().get<InfoLines>().LoadInfoMessage(
                    QStringLiteral("C:\\Data\\Info1\\long.rss"));
                return graphics().get<InfoLines>().rtboxInfoline->Text();
            } },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.place.toStdString());
        const QString shown = way.shown();
        // More than 18 characters means that some of the x run survived too, not just the readable
        // start.
        EXPECT_GT(shown.size(), 18);
        EXPECT_LT(shown.size(), text.size());
        EXPECT_TRUE(text.startsWith(shown));
        // The log keeps the lines of earlier entries, but each place has its own name, so a match
        // belongs to the way just run.
        EXPECT_TRUE(QString::fromLatin1(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt"))
                        .contains(way.place + QStringLiteral(": a text of ")));
    }
}
