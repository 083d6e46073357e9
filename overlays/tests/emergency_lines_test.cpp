/*
 * Loads emergency lines from text files and checks the labels, boxes and timers that show them. A
 * load fills a line's message label and its two parts; showing the line and then stacking the
 * boxes settles what is visible and where. Each line index k owns box k, label k and parts 2k and
 * 2k + 1. The first test covers file contents and fonts, the second the boxes' order and
 * positions.
 */
#include "overlays_fixture.h"

#include "overlays/emergency_lines.h"
#include <QLabel>
#include <QTimer>

using namespace overlays_testing;

class EmergencyLinesTest : public OverlayTest { };

TEST_F(EmergencyLinesTest, ALoadShowsTheFirstTwoLinesOfItsFileAndNothingOlder)
{
    EmergencyLines &e = graphics().get<EmergencyLines>();
    struct Case {
        int index;
        const char *file; // nullptr: no file
        QString shown;
    };
    // Order matters: the empty file follows a line with text, and the missing file follows
    // another, so both must clear what the label held. Each line kept gets two leading spaces, and
    // the single byte E9 must read as é.
    const Case cases[] = {
        { 0, "Roads closed\r\nStay home\r\nThird line\r\n",
            QStringLiteral("  Roads closed  Stay home") },
        { 0, "Only one\r\n", QStringLiteral("  Only one") },
        { 0, "", QString() },
        { 0, "Caf\xE9 open\n", QStringLiteral("  Café open") },
        { 0, nullptr, QString() },
        { 1, "Second line\r\n", QStringLiteral("  Second line") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const QString file = c.index == 0 ? QStringLiteral("C:\\Data\\news1.txt")
                                          : QStringLiteral("C:\\Data\\news2.txt");
        // Removes the file of the case before; otherwise the case without a file would load the
        // old text.
        QFile::remove(root.native(file));
        if (c.file)
            root.writeFile(file, c.file);
        e.LoadEmergencyLine(c.index);
        EXPECT_EQ(e.NewsMessage[size_t(c.index)]->text(), c.shown);
        // Only the two parts joined are compared, so the point where the text is split is left
        // open.
        EXPECT_EQ(e.mpart[size_t(c.index * 2)]->text() + e.mpart[size_t(c.index * 2 + 1)]->text(),
            c.shown);
    }
    // Line 1 kept its text while line 2 loaded; every load copies both lines' fonts.
    EXPECT_EQ(e.NewsMessage[0]->text(), QString());
    for (int k = 0; k < 2; ++k) {
        const QFont font = e.NewsMessage[size_t(k)]->font();
        EXPECT_EQ(font.family(), "Arial");
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(e.mpart[size_t(k * 2)]->font(), font);
        EXPECT_EQ(e.mpart[size_t(k * 2 + 1)]->font(), font);
        EXPECT_EQ(e.FlashNewsBox[size_t(k)]->font(), font);
    }
    EXPECT_EQ(e.NewsMessage[1]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(e.FlashNewsBox[1]->palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(EmergencyLinesTest, ShownLinesStackFromTheirTopOverThePlayer)
{
    SettingsStore &s = store();
    s.NEWSLINEBOXLEFT = 30;
    s.NEWSLINEBOXTOP = 500;
    root.writeFile("C:\\Data\\news1.txt", "One\r\n");
    root.writeFile("C:\\Data\\news2.txt", "Two\r\n");
    QWidget *player = new QWidget(&window);
    EmergencyLines &e = graphics().get<EmergencyLines>();
    // Puts the player on top before any line is shown, so the later order check passes only if
    // showing or stacking a line raises its box.
    player->raise();
    struct Case {
        bool line1, line2;
        // -1 means directly below the first box, whose height is known only once its line is
        // loaded; 500 means the second line takes the top place itself.
        int secondTop;
    };
    for (const Case &c : { Case { true, true, -1 }, Case { false, true, 500 } }) {
        // Both cases use the same boxes, so the first line shown in case one must be hidden again
        // before case two expects it absent.
        for (QWidget *box : e.FlashNewsBox)
            box->hide();
        e.placeNewsBoxes();
        if (c.line1) {
            e.LoadEmergencyLine(0);
            e.showEmergencyLine(0);
        }
        if (c.line2) {
            e.LoadEmergencyLine(1);
            e.showEmergencyLine(1);
        }
        // Called after the loads and shows, with the same two flags that chose which lines were
        // shown.
        e.stackEmergencyLines(c.line1, c.line2);
        const QLabel *label = e.NewsMessage[1];
        // The box is a fifth taller than its label: a label 20 pixels high gives a box of 24.
        EXPECT_EQ(e.FlashNewsBox[1]->height(), qRound(label->height() * 1.2));
        EXPECT_EQ(e.FlashNewsBox[1]->width(), label->width());
        EXPECT_EQ(e.FlashNewsBox[1]->x(), 30);
        EXPECT_EQ(e.FlashNewsBox[1]->y(),
            c.secondTop >= 0 ? c.secondTop : 500 + e.FlashNewsBox[0]->height());
        // Asks whether the box would show if the window did, so the window need not be on screen.
        EXPECT_EQ(e.FlashNewsBox[0]->isVisibleTo(&window), c.line1);
        EXPECT_TRUE(e.FlashNewsBox[1]->isVisibleTo(&window));
        EXPECT_TRUE(e.tmrFlashNews[1]->isActive());
        // Raised over the player: the last children are drawn last.
        EXPECT_GT(window.children().indexOf(e.FlashNewsBox[1]), window.children().indexOf(player));
    }
    EXPECT_EQ(window.findChild<QTimer *>("tmrFlashNews(4)")->interval(), 20);
}
