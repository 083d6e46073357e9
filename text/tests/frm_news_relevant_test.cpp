// The news settings window: load, Save, the info-line switches on a recording output, the
// breaking-news graphic, the text commands and the emergency-line previews.
#include "core/breaking_news_samples.h"
#include "core/news_text_files.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "playlist/file_list_box.h"
#include "text/frmEditNotepad.h"
#include "text/frmEditRTFNews.h"
#include "text/frmNewsRelevant.h"
#include "text/picture_box.h"
#include "testing/real_output_window.h"
#include "text/tests/news_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Checks the news settings window by working its controls as a user would, then reading back what
// reaches the settings file, the settings store, the message list and the recorded output calls. A
// test puts the files and settings that the window loads in place first, then calls window(),
// because controls are filled at load. Tests that loop over cases unload the window at the end of
// a case so that the next window() loads afresh. The helpers here turn the file, the recorded
// calls and the expected fade into strings or lists that can be compared directly.
class NewsWindowTest : public NewsTest {
protected:
    frmNewsRelevant *window() { return open<frmNewsRelevant>("frmNewsRelevant"); }

    // Latin-1 maps one byte to one character, so line ends stay as \r\n and a comparison covers
    // the bytes of the file.
    QString ini() const { return QString::fromLatin1(root.readFile(file("quillor.ini"))); }

    // Alpha calls of the fade, as "layer alpha".
    QStringList alphas() const
    {
        // The prefix with its space is 16 characters long, so "SetOverlayAlpha 20 255" is kept as
        // "20 255". Order is kept, and calls of other kinds are dropped.
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(QLatin1String("SetOverlayAlpha ")))
                out << c.mid(16);
        return out;
    }

    // Builds the calls expected from one complete fade. The text layer goes from 255 down to 5 in
    // 26 steps, then the bar goes from its own starting alpha in tens while it is not below 0,
    // then both get a closing 0. A bar at 200 takes 21 steps, ending in a 0 of its own before the
    // closing one; a bar at 5 takes a single step.
    static QStringList fade(int text, int bar, int trans)
    {
        QStringList steps;
        for (int a = 255; a >= 5; a -= 10)
            steps << QStringLiteral("%1 %2").arg(text).arg(a);
        for (int a = trans; a >= 0; a -= 10)
            steps << QStringLiteral("%1 %2").arg(bar).arg(a);
        steps << QStringLiteral("%1 0").arg(text) << QStringLiteral("%1 0").arg(bar);
        return steps;
    }

    // Gives null while the editor is not loaded, so callers assert on it before use. The editor is
    // looked up by its window name because the news window, not the test, opens it.
    frmEditNotepad *notepad()
    {
        return qobject_cast<frmEditNotepad *>(
            platform::windows::find(QStringLiteral("frmEditNotepad")));
    }
};

} // namespace

// The file is compared as one string, which fixes key order, spelling and line ends together. The
// spelling in the file is not that of the store's members: CapFontSize in the file is capfontSize
// in the store.
TEST_F(NewsWindowTest, SaveWritesTheNineteenKeysInOrderWithTheirSpelling)
{
    SettingsStore &s = store();
    s.InfoLine2show = 1;
    root.writeFile(file("Info2\\a.rtf"), "{\\rtf1 a}");
    frmNewsRelevant *w = window();
    w->chkAutoStartBNews->setChecked(true);
    // The spaces around the number must not stop the Save: the file gets BNSize=24 and the store
    // 24.
    w->txtEmSize[2]->setText(QStringLiteral(" 24 "));
    w->txtEmSize[3]->setText(QStringLiteral("18"));
    w->txtSwfW->setText(QStringLiteral("4000"));
    // The file keeps the fraction as typed, while the store holds a whole number, so the two
    // differ after Save: 110.5 and 110.
    w->txtSwfH->setText(QStringLiteral("110.5"));
    w->txtBNMarginTop->setText(QStringLiteral("4"));
    w->txtBNMarginLeft->setText(QStringLiteral("-3"));
    // Equal In and Out times are allowed; the order check refuses only an Out time below the In
    // time.
    w->txtTextIn->setText(QStringLiteral("5"));
    w->txtTextOut->setText(QStringLiteral("5"));
    w->lblSwfName->setText(QStringLiteral("SAMPLE3"));
    w->Check1->setChecked(true);
    w->cmbFont[2]->setEditText(QStringLiteral("DejaVu Sans"));
    w->cmbFont[3]->setEditText(QStringLiteral("Arial"));
    w->txtTransWB->setText(QStringLiteral("200"));
    w->chkWeatherStartup->setChecked(true);
    w->cmdSave->click();

    EXPECT_EQ(ini(),
        "[General]\r\nInfoLine1show=0\r\nInfoLine2show=1\r\nInfoLine3show=0\r\nInfoLine4show=0\r\n"
        "BnewsAutoStart=1\r\nBNSize=24\r\nCapFontSize=18\r\nBNSWFWidth=4000\r\n"
        "BNSWFHeight=110.5\r\nBNTextMarginTop=4\r\nBNTextMarginLeft=-3\r\nBNTextIn=5\r\n"
        "BNTextOut=5\r\nBnewsSWF=SAMPLE3\r\nDNDTextInBNews=1\r\nBNFont=DejaVu Sans\r\n"
        "CapFont=Arial\r\nWeatherAlpha=200\r\nWeatherOnStartup=1\r\n");
    EXPECT_EQ(s.BnewsAutoStart, 1);
    EXPECT_EQ(s.BNSize, 24);
    EXPECT_EQ(s.capfontSize, 18);
    EXPECT_EQ(s.BNswfWidth, 4000);
    EXPECT_EQ(s.BNswfHeight, 110); // half to even
    EXPECT_EQ(s.BNTextMarginLeft, -3);
    EXPECT_EQ(s.BnewsSWF, "SAMPLE3");
    EXPECT_EQ(s.capFont, "Arial");
    EXPECT_EQ(s.WeatherAlpha, 200);
    EXPECT_EQ(s.WeatherOnStartup, 1);
    EXPECT_EQ(s.DNDTextInBNews, 1);
}

// One bad box must stop the whole Save before anything is written or set, and the message must
// name the field in words, not by its control name.
TEST_F(NewsWindowTest, ANumberBoxHoldingNoNumberOrOnePastItsRangeStopsTheSaveByItsName)
{
    root.writeFile(file("quillor.ini"), "[General]\r\nBNSize=20\r\n");
    const QByteArray before = root.readFile(file("quillor.ini"));
    // The values sit on different sides of the rule: words, an empty box, a trailing letter, whole
    // numbers outside the range such as 0 and 201 for a font size of 6 to 200, and 1e400, which is
    // well formed but too large for a double. An empty box is refused too, not read as 0.
    const struct {
        const char *box;
        const char *typed;
        const char *message;
    } cases[] = {
        { "txtEmSize(2)", "big", "Breaking News Font Size must be a number from 6 to 200" },
        { "txtEmSize(2)", "0", "Breaking News Font Size must be a number from 6 to 200" },
        { "txtEmSize(3)", "-1", "Captions Font Size must be a number from 6 to 200" },
        { "txtEmSize(3)", "201", "Captions Font Size must be a number from 6 to 200" },
        { "txtSwfW", "40000", "SWF Width must be a number from 0 to 32767" },
        { "txtSwfH", "1e400", "SWF Height must be a number from 0 to 32767" },
        { "txtBNMarginTop", "94d824",
            "Breaking News Text Margin Top must be a number from -32768 to 32767" },
        { "txtBNMarginLeft", "-1e400",
            "Breaking News Text Margin Left must be a number from -32768 to 32767" },
        { "txtTextIn", "5s", "Breaking News Text In must be a number from 0 to 32767" },
        { "txtTextOut", "", "Breaking News Text Out must be a number from 0 to 32767" },
        { "txtTransWB", "300",
            "Weather Transparency must be a number from 1 to 255, or 0 for its default" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        messages.clear();
        frmNewsRelevant *w = window();
        auto *box = w->findChild<QLineEdit *>(QLatin1String(c.box));
        // Stops here if no box has that object name, since the next line uses the pointer.
        ASSERT_NE(box, nullptr);
        box->setText(QString::fromLatin1(c.typed));
        w->cmdSave->click();
        EXPECT_EQ(messages.texts(), QStringList { "Not saved: " + QLatin1String(c.message) });
        // Comparing the bytes with those read before the loop shows that the refusal came before
        // the file was touched, not after a partial write.
        EXPECT_EQ(root.readFile(file("quillor.ini")), before);
        EXPECT_EQ(store().BNSize, 20) << "no setting is set";
        platform::windows::unload(QStringLiteral("frmNewsRelevant"));
    }
    // Numbers that pass still meet the window's own check.
    messages.clear();
    // The file is removed so that finding none after the click proves that nothing was written.
    QFile::remove(root.native(file("quillor.ini")));
    frmNewsRelevant *w = window();
    // Both times lie within 0 to 32767, so the range check lets them through and the refusal comes
    // from comparing them: 30000 is less than 30001.
    w->txtTextIn->setText(QStringLiteral("30001"));
    w->txtTextOut->setText(QStringLiteral("30000"));
    w->cmdSave->click();
    EXPECT_EQ(messages.texts(), QStringList { "Text Out Time cannot be less than In Time" });
    EXPECT_FALSE(QFile::exists(root.native(file("quillor.ini"))));
}

// Save finds keys without regard to case and writes the new value on the line already there.
// Adding a second line in its own spelling would leave two entries for one setting.
TEST_F(NewsWindowTest, AKeyOfTheOtherSpellingIsReplacedOnItsOwnLine)
{
    // The spellings differ in case from those Save uses for a new file, and one key has a space
    // before its equals sign. Other=x is a key that Save does not own and must leave in place.
    root.writeFile(file("quillor.ini"),
        "[General]\r\ncapFont=Old\r\ncapfontSize=9\r\nBNswfWidth=1\r\nBNswfHeight=2\r\n"
        "WeatherOnStartup =1\r\nOther=x\r\n");
    frmNewsRelevant *w = window();
    w->cmdSave->click();
    const QStringList lines = ini().split(QStringLiteral("\r\n"));
    // The last prefix has no equals sign, so a leftover "WeatherOnStartup =1" would be counted as
    // well. The equals sign in "capfont=" keeps the capfontsize line out of its count.
    for (const char *key :
        { "capfont=", "capfontsize=", "bnswfwidth=", "bnswfheight=", "weatheronstartup" }) {
        int count = 0;
        for (const QString &line : lines)
            count += line.startsWith(QLatin1String(key), Qt::CaseInsensitive);
        EXPECT_EQ(count, 1) << key << "\n" << ini().toStdString();
    }
    // The first seven lines keep their order and the file's own spelling, but take the window's
    // values: capfontSize goes from 9 to 15. The space before the equals sign is gone after the
    // rewrite. Keys that the file lacked can only stand further down.
    EXPECT_EQ(lines.mid(0, 7),
        (QStringList { "[General]", "capFont=", "capfontSize=15", "BNswfWidth=0", "BNswfHeight=0",
            "WeatherOnStartup=0", "Other=x" }));
}

TEST_F(NewsWindowTest, AnInTimeAfterTheOutTimeStopsTheSave)
{
    frmNewsRelevant *w = window();
    w->txtTextIn->setText(QStringLiteral("5"));
    w->txtTextOut->setText(QStringLiteral("3"));
    w->cmdSave->click();
    EXPECT_EQ(messages.texts(), QStringList { "Text Out Time cannot be less than In Time" });
    // No settings file existed before the click, so its absence shows that the check runs ahead of
    // the write.
    EXPECT_FALSE(QFile::exists(root.native(file("quillor.ini"))));
}

// The store may change only once the file has been written; otherwise the running program and the
// file would disagree after a failed Save.
TEST_F(NewsWindowTest, ASettingsFileThatCannotBeWrittenLeavesEverySettingAsItWas)
{
    // A folder stands where the file would go.
    QDir().mkpath(root.native(file("quillor.ini")));
    // The store starts at 12 and the box is set to 30, so a setting changed too early would show
    // up as 30.
    store().BNSize = 12;
    frmNewsRelevant *w = window();
    w->txtEmSize[2]->setText(QStringLiteral("30"));
    w->chkWeatherStartup->setChecked(true);
    w->cmdSave->click();
    EXPECT_EQ(messages.texts(),
        QStringList { QStringLiteral("Not saved: ") + root.native(file("quillor.ini"))
            + QStringLiteral(" could not be written.") });
    EXPECT_EQ(store().BNSize, 12);
    EXPECT_EQ(store().WeatherOnStartup, 0);
}

TEST_F(NewsWindowTest, TheNewsLinesTabStaysHiddenAndRefreshShowsOnlyWithAnOutput)
{
    frmNewsRelevant *w = window();
    EXPECT_EQ(w->SSTab1->count(), 5);
    EXPECT_EQ(w->SSTab1->tabText(4), "NewsLines");
    EXPECT_FALSE(w->SSTab1->isTabVisible(4));
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    // The tab is made visible by hand to show that activation hides it again, not just the first
    // load.
    w->SSTab1->setTabVisible(4, true);
    w->Form_Activate();
    EXPECT_FALSE(w->SSTab1->isTabVisible(4));
    // Page 0 is the current tab, so isVisible() would be false for a button on page 1 in either
    // case. isVisibleTo() asks about the button relative to its page, which is what Form_Activate
    // changes.
    EXPECT_FALSE(w->cmdRefresh->isVisibleTo(w->SSTab1->widget(1)));
    store().OutputWindowRunning = 1;
    w->Form_Activate();
    EXPECT_TRUE(w->cmdRefresh->isVisibleTo(w->SSTab1->widget(1)));
}

TEST_F(NewsWindowTest, UntickingALineFadesItsTwoLayersOnTheRunningOutput)
{
    output_fake::Registration fake;
    fake.load();
    // The news bars' fade of the real graphic.
    real_output::Graphics graphics;
    real_output::Output *output = &graphics.window();
    SettingsStore &s = store();
    s.OutputWindowRunning = 1;
    s.InfoLine2show = 1;
    // The two bars start at different alphas, so the lists expected for the two lines have
    // different lengths.
    s.InfoLine2Trans = 200;
    s.InfoLine1Trans = 5;
    s.InfoLine1show = 1;
    root.writeFile(file("Info2\\a.rtf"), "{\\rtf1 a}");
    root.writeFile(file("Info1\\b.rss"), "x");
    frmNewsRelevant *w = window();
    // Drops what was recorded while the window loaded, leaving the calls caused by the switches.
    calls.clear();
    w->chkShowRTFLines[1]->setChecked(false);
    EXPECT_EQ(s.InfoLine2show, 0);
    w->chkShowRTFLines[0]->setChecked(false);
    // Waiting runs the event loop, which lets the fade's timer tick. The lists are compared after
    // it has stopped, so they hold the complete fade.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !output->timer("tmrInfoLineFade")->isActive(); }, 5000));
    QStringList line2, line1;
    for (const QString &a : alphas())
        (a.startsWith(QLatin1String("20 ")) || a.startsWith(QLatin1String("16 ")) ? line2 : line1)
            << a;
    EXPECT_EQ(line2, fade(20, 16, 200));
    EXPECT_EQ(line1, fade(19, 15, 5)); // one bar step before the last 0
    // The key waits for Save.
    EXPECT_FALSE(QFile::exists(root.native(file("quillor.ini"))));
}

TEST_F(NewsWindowTest, TickingALineMidFadeCancelsTheFadeAndStartsTheLine)
{
    output_fake::Registration fake;
    fake.load();
    // The news bars and info lines of the real graphics.
    real_output::Graphics graphics;
    real_output::Output *output = &graphics.window();
    // The width is fixed here because the restarted line is expected to begin at the right edge,
    // at x 720.
    output->resize(720, 576);
    SettingsStore &s = store();
    s.OutputWindowRunning = 1;
    s.InfoLine2show = 1;
    s.InfoLine2Trans = 255;
    root.writeFile(file("Info2\\a.rtf"), "{\\rtf1 a}");
    frmNewsRelevant *w = window();
    calls.clear();
    w->chkShowRTFLines[1]->setChecked(false);
    // Mid-fade: a step of the fade's timer has come after the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alphas().size() >= 2; }, 5000));
    // No events are processed between this count and the switch below, so a timer step cannot slip
    // in between them.
    const int stepsBefore = int(alphas().size());
    w->chkShowRTFLines[1]->setChecked(true);
    // The fade's timer stops once it has nothing left to fade: no step came after the switch.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !output->timer("tmrInfoLineFade")->isActive(); }, 5000));
    // An equal count means that the cancelled fade sent no further alpha, not even its closing
    // zeros, which would have blanked the line just switched on.
    EXPECT_EQ(int(alphas().size()), stepsBefore) << calls.join('\n').toStdString();
    EXPECT_EQ(s.InfoLine2show, 1);
    EXPECT_TRUE(calls.contains("RefreshInfoLines"));
    EXPECT_EQ(calls.last(), "tmrFlashNews_START 1");
    auto *line = output->findChild<QWidget *>(QStringLiteral("picInfoLine(1)"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisibleTo(output));
    // The line's left edge is at the output's width, so it starts just outside the picture.
    EXPECT_EQ(line->x(), 720);
}

TEST_F(NewsWindowTest, ALineWithoutMessagesCannotBeSwitchedOn)
{
    const struct {
        bool output;
    } cases[] = { { false }, { true } };
    // A Unicode message with its sidecar does not count.
    root.writeFile(file("Info2\\u.UTF"), "x");
    root.writeFile(file("Info2\\u.INI"), "x");
    for (const auto &c : cases) {
        output_fake::Registration fake;
        if (c.output)
            fake.load();
        store().OutputWindowRunning = c.output ? 1 : 0;
        // 7 is neither of the values that a switch stores, so it shows whether the setting was
        // touched. With an output running the refused tick leaves 0; without one the 7 stays.
        store().InfoLine2show = 7;
        messages.clear();
        frmNewsRelevant *w = window();
        w->chkShowRTFLines[1]->setChecked(true);
        EXPECT_EQ(messages.texts(),
            QStringList {
                "Cannot enable InfoLine - 2\r\nType in the message, Save and try again" });
        // The refused tick has to be taken back, or the box would show a line as on that is not.
        EXPECT_FALSE(w->chkShowRTFLines[1]->isChecked());
        EXPECT_EQ(store().InfoLine2show, c.output ? 0 : 7) << c.output;
        platform::windows::unload(QStringLiteral("frmNewsRelevant"));
    }
}

TEST_F(NewsWindowTest, WithoutAnOutputATickChangesOnlyTheBox)
{
    // The output is registered but not loaded. A tick that loaded it by mistake would then be seen
    // when frmPlay is looked up below.
    output_fake::Registration fake;
    root.writeFile(file("Info3\\a.rtf"), "{\\rtf1 a}");
    frmNewsRelevant *w = window();
    w->chkShowRTFLines[2]->setChecked(true);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(store().InfoLine3show, 0);
    EXPECT_EQ(platform::windows::find(QStringLiteral("frmPlay")), nullptr);
    // Refresh is hidden while no output runs, but the handler also checks for itself and answers
    // with a message.
    w->cmdRefresh_Click();
    EXPECT_EQ(
        messages.texts(), QStringList { "You can Refresh only when the session is running...." });
}

TEST_F(NewsWindowTest, EditOpensTheMessageEditorOnThatLine)
{
    SettingsStore &s = store();
    s.RTFNEWSCOLOR4 = QStringLiteral("1048592");
    s.InfoLine4Top = 400;
    frmNewsRelevant *w = window();
    w->cmdEditRTF[3]->click();
    auto *e
        = qobject_cast<frmEditRTFNews *>(platform::windows::find(QStringLiteral("frmEditRTFNews")));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(w->CurrRTF(), 4);
    EXPECT_EQ(s.CurrRTF, 4);
    EXPECT_TRUE(e->Check2->isChecked());
    EXPECT_EQ(e->txtTop->text(), "400");
    EXPECT_EQ(e->lblPath->text(), "C:\\Data\\Info4");
}

TEST_F(NewsWindowTest, TheBreakingNewsGraphicLoadsByItsForm)
{
    root.writeFile(file("intro.SwF"), "FWS");
    root.writeFile(file("bar.png"), "x");
    // The stored text decides the choice: a sample name picks its own option, a movie file picks
    // option 0 whatever the case of its extension, and a picture or an empty name picks none. A
    // picture file that does not exist brings up the message; an empty name does not count as
    // missing.
    const struct {
        const char *graphic;
        int option; // -1: none
        bool missing;
    } cases[] = { { "SAMPLE2", 2, false }, { "C:\\Data\\intro.SwF", 0, false },
        { "C:\\Data\\bar.png", -1, false }, { "C:\\Data\\gone.png", -1, true }, { "", -1, false } };
    for (const auto &c : cases) {
        messages.clear();
        store().BnewsSWF = QLatin1String(c.graphic);
        // 500 by 90 differs from the 720 by 110 that choosing a sample fills in, so a load in the
        // wrong order would show.
        store().BNswfWidth = 500;
        store().BNswfHeight = 90;
        frmNewsRelevant *w = window();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->Option1[size_t(i)]->isChecked(), i == c.option) << c.graphic << " " << i;
        EXPECT_EQ(w->lblSwfName->text(), QLatin1String(c.graphic));
        EXPECT_EQ(messages.texts().contains(
                      "Breaking News PNG Files are missing... select some other PNG"),
            c.missing)
            << c.graphic;
        // The load fills the size after the sample is chosen.
        EXPECT_EQ(w->txtSwfW->text(), "500");
        EXPECT_EQ(w->txtSwfH->text(), "90");
        if (c.option == 2) {
            // Option 0 stands for a file of the user's own, so option 2 goes with shockSample[1].
            // The sample takes the place of the main preview, which is hidden.
            EXPECT_EQ(w->shockselect, w->shockSample[1]);
            EXPECT_EQ(w->shockSample[1]->geometry(), QRect(128, 16, 360, 55));
            EXPECT_TRUE(w->shockSample[1]->isVisibleTo(w->picPreview));
            EXPECT_FALSE(w->ShockBreakingNews->isVisibleTo(w->picPreview));
        }
        if (c.option == 0) {
            EXPECT_EQ(w->Label4->text(), QLatin1String(c.graphic));
        }
        platform::windows::unload(QStringLiteral("frmNewsRelevant"));
    }
}

TEST_F(NewsWindowTest, TheSamplesAreOurOwnMoviesAndChoosingOneSetsTheOnAirSize)
{
    frmNewsRelevant *w = window();
    // Sample names count from 1 and the array from 0. The size is read from the movie's own
    // header, the same 720 by 110 that choosing a sample puts in the size boxes.
    for (int n = 1; n <= 3; ++n) {
        const platform::SwfHeader h = w->shockSample[size_t(n - 1)]->header();
        EXPECT_TRUE(h.readable) << n << h.problem.toStdString();
        EXPECT_EQ(h.width, 720);
        EXPECT_EQ(h.height, 110);
        EXPECT_TRUE(QFile::exists(platform::paths::toNative(breakingNewsSamplePath(n))));
    }
    EXPECT_TRUE(breakingNewsSampleMovie(1).contains("text1"));
    w->Option1[2]->click();
    EXPECT_EQ(w->txtSwfW->text(), "720");
    EXPECT_EQ(w->txtSwfH->text(), "110");
    EXPECT_EQ(w->lblSwfName->text(), "SAMPLE2");
    // The main preview is half the animation, a half rounded to even.
    w->txtSwfW->setText(QStringLiteral("645"));
    w->txtSwfH->setText(QStringLiteral("111"));
    EXPECT_EQ(w->ShockBreakingNews->size(), QSize(322, 56));
    w->CD6(QStringLiteral("C:\\Data\\top.swf"));
    EXPECT_EQ(w->lblSwfName->text(), "C:\\Data\\top.swf");
    EXPECT_EQ(w->Label4->text(), "C:\\Data\\top.swf");
    w->CD4(QStringLiteral("C:\\Data\\b.png"));
    EXPECT_EQ(w->lblSwfName->text(), "C:\\Data\\b.png");
}

// Any number typed leaves the preview where it is with edges that lie past its corner.
TEST_F(NewsWindowTest, ASizeTooLargeOrNegativeHoldsThePreviewToASizeItCanBe)
{
    frmNewsRelevant *w = window();
    w->show();
    struct Case {
        const char *text;
        int size;
    };
    // 4294967298 is 2 to the power 32 plus 2 and would become 2 if cut to 32 bits, so it must be
    // limited before it is converted. 1E999 is too large for a double. The closing 64 shows that
    // the preview returns to a normal size, 32, after the extremes.
    for (const Case &c : { Case { "99999999999", QWIDGETSIZE_MAX }, Case { "1E999", QWIDGETSIZE_MAX },
             Case { "4294967298", QWIDGETSIZE_MAX }, Case { "-99999999999", 0 },
             Case { "-1E999", 0 }, Case { "64", 32 } }) {
        SCOPED_TRACE(c.text);
        w->txtSwfW->setText(QString::fromLatin1(c.text));
        w->txtSwfH->setText(QString::fromLatin1(c.text));
        const QRect g = w->ShockBreakingNews->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(8, 16));
        EXPECT_EQ(g.size(), QSize(c.size, c.size));
        // Qt's right() is left plus width minus 1: a size of 32 gives 39, and a size of 0 gives 7,
        // one left of the corner. An overflow in the size would break this sum.
        EXPECT_EQ(g.right(), 8 + c.size - 1);
        EXPECT_EQ(g.bottom(), 16 + c.size - 1);
    }
}

TEST_F(NewsWindowTest, RefreshSavesAndShowsTheBreakingNewsOnlyOnAir)
{
    output_fake::Registration fake;
    fake.load();
    frmNewsRelevant *w = window();
    calls.clear();
    // Off air the button does nothing: it neither saves nor calls the output.
    w->cmdRefreshNow[0]->click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(QFile::exists(root.native(file("quillor.ini"))));

    store().ChannelStarted = 1;
    w->txtTextIn->setText(QStringLiteral("9"));
    w->txtTextOut->setText(QStringLiteral("2"));
    w->cmdRefreshNow[0]->click();
    EXPECT_EQ(messages.texts(), QStringList { "Text Out Time cannot be less than In Time" });
    EXPECT_FALSE(QFile::exists(root.native(file("quillor.ini"))));
    // A refused Save does not hold back the display: the breaking news is still shown, with the
    // settings as they were.
    EXPECT_EQ(calls, QStringList { "ShowBreakingNews 1" });

    calls.clear();
    w->txtTextOut->setText(QStringLiteral("12"));
    w->cmdRefreshNow[0]->click();
    EXPECT_TRUE(ini().contains("BNTextOut=12"));
    EXPECT_EQ(calls, QStringList { "ShowBreakingNews 1" });
}

TEST_F(NewsWindowTest, UsePngOpensThePositioningWindowOnAnExistingFileElseTheBrowser)
{
    // A small window with just the object names that the news window looks for; a control with
    // another name would not be filled in.
    class Positioning : public QWidget {
    public:
        Positioning()
        {
            for (const char *name :
                { "lbltop", "lblLeft", "lblFontName", "lblFontSize", "lblPNGFile" })
                (new QLabel(this))->setObjectName(QLatin1String(name));
            for (const char *name : { "txtNowIn", "txtNowOut" })
                (new QLineEdit(this))->setObjectName(QLatin1String(name));
        }
    };
    platform::windows::registerWindow(QStringLiteral("frmShowPNG"), [] { return new Positioning; });
    // The file has to exist, since that is what leads to the positioning window instead of the
    // browser.
    root.writeFile(file("bar.swf"), "FWS");
    store().BnewsSWF = file("bar.swf");
    store().BNTextMarginTop = 12;
    store().BNTextIn = 3;
    frmNewsRelevant *w = window();
    w->cmdOpenPNG->click();
    QWidget *p = platform::windows::find(QStringLiteral("frmShowPNG"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->findChild<QLabel *>("lbltop")->text(), "12");
    EXPECT_EQ(p->findChild<QLabel *>("lblPNGFile")->text(), "C:\\Data\\bar.swf");
    EXPECT_EQ(p->findChild<QLineEdit *>("txtNowIn")->text(), "3");
    platform::windows::unload(QStringLiteral("frmShowPNG"));
    // Replaces the factory so that the name no longer creates this test's own window class.
    platform::windows::registerWindow(QStringLiteral("frmShowPNG"), [] { return nullptr; });
}

TEST_F(NewsWindowTest, BreakingNewsOpensTheEditorOnItsTextFromTheFirstLine)
{
    frmNewsRelevant *w = window();
    w->cmbFont[2]->setEditText(QStringLiteral("DejaVu Sans"));
    w->txtEmSize[2]->setText(QStringLiteral("20"));
    w->cmdEditBreakingNews->click();
    frmEditNotepad *n = notepad();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->windowTitle(), "C:\\Data\\breakingnews.txt");
    EXPECT_EQ(n->Text1->toPlainText(), defaultBreakingNewsLine());
    // The missing file is created with the default line as soon as the editor opens, before its
    // Save is clicked.
    EXPECT_EQ(
        root.readFile(file("breakingnews.txt")), defaultBreakingNewsLine().toLatin1() + "\r\n");
    EXPECT_EQ(n->Text1->font().family(), "DejaVu Sans");
    EXPECT_EQ(n->Text1->font().pointSizeF(), 20);
    EXPECT_TRUE(n->Label3->isVisibleTo(n));
    EXPECT_EQ(n->height(), 420);

    // The blank line at the start is dropped and the one between A and B is kept. The final line
    // end does not show as an extra empty line.
    root.writeFile(file("breakingnews.txt"), "\r\nA\r\n\r\nB\r\n");
    w->txtEmSize[2]->setText(QStringLiteral("words"));
    // The click fills the editor that is already open, so n stays valid and its font still has the
    // size set earlier.
    w->cmdEditBreakingNews->click();
    EXPECT_EQ(n->Text1->toPlainText(), "A\n\nB");
    EXPECT_EQ(n->Text1->font().pointSizeF(), 20) << "a size that is not a number changes nothing";
    w->txtEmSize[2]->setText(QStringLiteral("1e400"));
    w->cmdEditBreakingNews->click();
    EXPECT_EQ(n->Text1->font().pointSizeF(), 20) << "nor one too large to hold";
    n->Command1->click();
    // Saving turns the editor's \n back into \r\n and ends the last line. The blank line that was
    // dropped on opening is now gone from the file too.
    EXPECT_EQ(root.readFile(file("breakingnews.txt")), "A\r\n\r\nB\r\n");
}

TEST_F(NewsWindowTest, CaptionsOpenAsTenLinesOrElevenAndSaveBackAsRead)
{
    root.writeFile(file("captions.txt"), "k1,Asha,Reporter\r\nk2,\"Rao, K\",Mayor\r\nk3,C,D\r\n");
    frmNewsRelevant *w = window();
    w->cmdEditCaptions_Click();
    frmEditNotepad *n = notepad();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->height(), 534);
    // Three records are filled up with seven empty ones to make ten, so there are rows to type
    // into.
    EXPECT_EQ(n->Text1->toPlainText(),
        "k1,Asha,Reporter\nk2,\"Rao, K\",Mayor\nk3,C,D\n,,\n,,\n,,\n,,\n,,\n,,\n,,");
    n->Command1->click();
    // The empty rows are saved as well, which is how a file of three records comes back with ten.
    EXPECT_EQ(root.readFile(file("captions.txt")),
        "k1,Asha,Reporter\r\nk2,\"Rao, "
        "K\",Mayor\r\nk3,C,D\r\n,,\r\n,,\r\n,,\r\n,,\r\n,,\r\n,,\r\n,,"
        "\r\n");

    // A shorter file leaves no old entry behind.
    root.writeFile(file("captions.txt"), "x,New,One\r\n");
    w->cmdEditCaptions_Click();
    EXPECT_TRUE(n->Text1->toPlainText().startsWith("x,New,One\n,,\n,,"));
    EXPECT_FALSE(n->Text1->toPlainText().contains("k3"));

    // Eleven records are all shown; a twelfth is not read.
    QByteArray twelve;
    // The records run from k0 to k11, so the eleventh and last one shown is k10.
    for (int i = 0; i < 12; ++i)
        twelve += "k" + QByteArray::number(i) + ",N,H\r\n";
    root.writeFile(file("captions.txt"), twelve);
    w->cmdEditCaptions_Click();
    const QStringList lines = n->Text1->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.last(), "k10,N,H");
}

// Opened and saved unchanged, captions come back byte for byte, whatever their fields hold.
TEST_F(NewsWindowTest, CaptionsSavedUnchangedKeepEveryByte)
{
    // There are exactly ten records, so no empty rows are added and the bytes can match. The
    // quoted line break in k5 takes two lines of the file but is one record. Quotes inside plain
    // fields, doubled quotes, padding, a tab and a record of empty fields would each change if the
    // fields were rebuilt in one standard form.
    const QByteArray captions = "k1,Asha \"AR\" Rao,Reporter\r\n"
                                "k2,\"Rao, K\",Mayor\r\n"
                                "k3,\"\"\"AR\"\" Rao\",\"Smith, \"\"JJ\"\"\"\r\n"
                                "k4,\" padded \",\"\tTab\"\r\n"
                                "k5,\"Line one\r\nLine two\",Head\r\n"
                                ",,\r\n"
                                ",Name only,\r\n"
                                "k8,x\"y,z\"\r\n"
                                ",,\r\n"
                                ",,\r\n";
    root.writeFile(file("captions.txt"), captions);
    frmNewsRelevant *w = window();
    w->cmdEditCaptions->click();
    frmEditNotepad *n = notepad();
    ASSERT_NE(n, nullptr);
    n->Command1->click();
    EXPECT_EQ(root.readFile(file("captions.txt")), captions);
}

TEST_F(NewsWindowTest, TheConsoleOpensCaptionsWithoutShowingTheWindow)
{
    root.writeFile(file("captions.txt"), "a,b,c\r\n");
    // The handler is reached through the window's name, which loads the window without showing it.
    // The lookup below therefore finds a window, but a hidden one.
    ASSERT_TRUE(platform::windows::call(
        QStringLiteral("frmNewsRelevant"), QStringLiteral("cmdEditCaptions_Click"))
                    .delivered());
    EXPECT_FALSE(platform::windows::find(QStringLiteral("frmNewsRelevant"))->isVisible());
    ASSERT_NE(notepad(), nullptr);
    EXPECT_TRUE(notepad()->isVisible());
}

TEST_F(NewsWindowTest, AMissingEmergencyFileLeavesTheEditorHidden)
{
    frmNewsRelevant *w = window();
    // Unlike the breaking-news text, a missing emergency file is not made up: the editor gets
    // loaded but stays hidden.
    w->cmdEditEmLines[0]->click();
    ASSERT_NE(notepad(), nullptr);
    EXPECT_FALSE(notepad()->isVisible());
    // The file is written after the window has opened, so it must be read at the click. Button 1
    // opens news2.txt, the buttons counting from 0 and the files from 1.
    root.writeFile(file("news2.txt"), "one\r\ntwo\r\n");
    w->cmdEditEmLines[1]->click();
    EXPECT_TRUE(notepad()->isVisible());
    EXPECT_EQ(notepad()->windowTitle(), "C:\\Data\\news2.txt");
    EXPECT_EQ(notepad()->Text1->toPlainText(), "one\ntwo");
}

TEST_F(NewsWindowTest, TheEmergencyPreviewPaintsOneColourPerRow)
{
    store().MsgbgCol1 = QStringLiteral("0");
    store().MsgbgColto1 = QStringLiteral("16777215");
    frmNewsRelevant *w = window();
    // With 255 rows between black and white the grey rises by one a row, so row y has the value y.
    // The last row is 254: the end colour itself is not reached.
    w->PictureSamp[0]->resize(100, 255);
    w->PictureSave[0]->resize(100, 255);
    w->PaintEmLineGradient(0);
    const QImage &image = w->PictureSamp[0]->image();
    ASSERT_EQ(image.height(), 255);
    for (int y : { 0, 1, 100, 254 })
        EXPECT_EQ(image.pixel(50, y), qRgb(y, y, y)) << y;
    // The second picture must receive the same gradient as the one on view.
    EXPECT_EQ(w->PictureSave[0]->image().pixel(5, 100), qRgb(100, 100, 100));
    // One colour when both ends are the same.
    w->Picture0002[0]->setBackColor(0);
    w->PaintEmLineGradient(0);
    EXPECT_EQ(w->PictureSamp[0]->image().pixel(50, 200), qRgb(0, 0, 0));
    EXPECT_EQ(w->ToColour, (RGBParts { 0, 0, 0 }));
}

TEST_F(NewsWindowTest, AnUnknownEmergencyFontIsReplacedByArialWithAMessage)
{
    const struct {
        const char *font;
        bool message;
        // An empty name becomes Arial without a word; a message appears only for a name that was
        // chosen and is not installed.
        const char *after;
    } cases[] = { { "", false, "Arial" }, { "Arial", false, "Arial" },
        { "DejaVu Sans", false, "DejaVu Sans" }, { "Nosuch Typeface Kx", true, "Arial" } };
    for (const auto &c : cases) {
        messages.clear();
        store().MsgFont[1] = QLatin1String(c.font);
        // The stored fonts count from 1 and the boxes from 0. The second font is set to a known
        // one so that it adds no message of its own to the list.
        store().MsgFont[2] = QStringLiteral("Arial");
        frmNewsRelevant *w = window();
        EXPECT_EQ(w->cmbFont[0]->currentText(), QLatin1String(c.after)) << c.font;
        if (c.message) {
            EXPECT_EQ(messages.texts(),
                QStringList { QStringLiteral("The font %1 you had selected for Emergency Message "
                                             "is not available on the PC\r\nQuillor 3 will now "
                                             "replace the font with Arial")
                                  .arg(QLatin1String(c.font)) });
        } else {
            EXPECT_TRUE(messages.texts().isEmpty()) << c.font;
        }
        platform::windows::unload(QStringLiteral("frmNewsRelevant"));
    }
}

TEST_F(NewsWindowTest, ABarPictureStaysOnViewAndGoesWithSave)
{
    QImage bar(600, 40, QImage::Format_RGB32);
    bar.fill(qRgb(0, 200, 0));
    // Writing an empty file first makes sure that the skins folder exists, because QImage::save
    // does not create folders.
    root.writeFile(file("skins\\newsbar1.bmp"), {});
    ASSERT_TRUE(bar.save(root.native(file("skins\\newsbar1.bmp")), "BMP"));
    store().ShowNewsbar1 = 1;
    // Both ends are 255, which is red here, so a painted gradient cannot be mistaken for the green
    // bar picture.
    store().MsgbgCol1 = QStringLiteral("255");
    store().MsgbgColto1 = QStringLiteral("255");
    frmNewsRelevant *w = window();
    EXPECT_TRUE(w->chkNewsBar[0]->isChecked());
    EXPECT_EQ(w->PictureSamp[0]->image().pixel(300, 2), qRgb(0, 200, 0));
    w->Command6[0]->click();
    // Repainting through this button must not cover the bar picture while its box is ticked.
    EXPECT_EQ(w->PictureSamp[0]->image().pixel(300, 2), qRgb(0, 200, 0));
    w->cmdSave->click();
    // Save clears the box and goes back to the gradient, so the same pixel turns from green to
    // red.
    EXPECT_FALSE(w->chkNewsBar[0]->isChecked());
    EXPECT_EQ(w->PictureSamp[0]->image().pixel(300, 2), qRgb(255, 0, 0));
}

TEST_F(NewsWindowTest, FlapLogoRowsSetTheLoadedOutputsLogoTextAndShareOneFont)
{
    store().QuillorProEdition = 1;
    output_fake::Registration fake;
    // The logo slots of the real graphic.
    real_output::Graphics graphics;
    // Looks the slot up by its object name and gives null if there is none, hence the two checks
    // before the slots are used.
    const auto logo = [&](int slot) {
        return graphics.window().findChild<platform::ShockwaveFlash *>(
            QStringLiteral("shockLogo(%1)").arg(slot));
    };
    ASSERT_NE(logo(1), nullptr);
    ASSERT_NE(logo(2), nullptr);
    frmNewsRelevant *w = window();
    EXPECT_TRUE(w->fraFlapLogos->isVisibleTo(w->SSTab1->widget(2)));
    w->txtLogoText[2]->setText(QStringLiteral("Live from the stadium"));
    w->Command1[2]->click(); // no output window: nothing happens, nothing is loaded
    EXPECT_EQ(platform::windows::find(QStringLiteral("frmPlay")), nullptr);
    fake.load();
    w->Command1[2]->click();
    EXPECT_EQ(logo(2)->GetVariable(QStringLiteral("txtline1")), "Live from the stadium");
    // Row 2 writes to slot 2 alone; the text must not spill into the neighbouring logo.
    EXPECT_TRUE(logo(1)->GetVariable(QStringLiteral("txtline1")).isEmpty());
    // One font box serves the logo rows together, so changing it must reach the text boxes in the
    // whole array.
    w->cmbFont[4]->setEditText(QStringLiteral("DejaVu Sans"));
    for (QLineEdit *box : w->txtLogoText)
        EXPECT_EQ(box->font().family(), "DejaVu Sans");
}
