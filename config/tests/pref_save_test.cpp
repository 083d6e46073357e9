// The settings window's Save: the checks that refuse, the keys it writes and in which order, the
// values the settings take, the small files, and what acts on a running session.
#include "config/tests/pref_fixture.h"
#include "testing/output_window_fake.h"
#include "testing/real_output_window.h"

#include <QComboBox>

#include <unistd.h>

namespace {

// The keys in the order Save writes them to a fresh file. The comparison is exact in order,
// spelling and case, so a name with an odd spelling, such as SWFBANNEHEIGHT, must stay as it is:
// stations have it in their files under that name.
const char *const kKeys[] = { "SecretPhoneCode", "swf640", "ShutPCTime", "ShutSWTime", "RefHz",
    "JOVAKID", "FLCOffSet", "LiveAfterPLEnds", "ShowCrawlers", "LoopPlaylist", "ChromaOnVideo",
    "DoNotLogVexumo", "AlwaysCalibrate", "ShowTBOXonGraphic", "RunTickerWithAnimation",
    "MakeBlackGraphicsTransparent", "ShowMovieNameCont", "ShowFillerNameCont", "PicInPic",
    "ShowMagicBars", "KeepAspectRatio", "RenderSoundCard", "DisplayUnitNumber", "AudioUnitNo",
    "DIRECTStart", "TimeBasedPlayout", "ShowTimeBox", "DontLoopSWF", "TimeBasedScrolls",
    "FLCBGCOLOR", "SCROLLTOP", "SWFBANNERWIDTH", "SWFBANNEHEIGHT", "VinfoGap", "BackInSecsMargin",
    "NowNextFont", "NowTextSize", "NowTextItalics", "NowNextMarginTop", "NowNextMarginLeft",
    "NowTextIn", "NowTextOut", "NextTextIn", "NextTextOut", "BackinMarginTop", "OnlyNowLeft",
    "OnlyNowTop", "BackinMarginLeft", "BackinTextIn", "BackinTextOut", "ScrollFileForSession",
    "DecklinkVol", "BarSkin", "NowBGSkin", "BackInPNGSkin", "BannerAdFileName", "VVTOP", "VVLEFT",
    "VVWIDTH", "VVHEIGHT", "VATOP", "VALEFT", "VAWIDTH", "VAHEIGHT", "CompressInterval",
    "CompressDuration", "RunVertForFillers", "PollQn", "PollFontSize", "ShowPolls" };

// Every file Save may write, as it stands.
QList<QByteArray> allFiles(const testing_support::TestRoot &root)
{
    // The order is fixed so that two snapshots can be compared as lists. A file that does not
    // exist reads as empty, so a snapshot also notices a file that Save creates with content.
    QList<QByteArray> files;
    for (const char *path : { "C:\\Data\\test.ini", "C:\\Data\\point.txt", "C:\\Data\\Poll.ini",
             "C:\\Kelvane\\drive.ini", "C:\\Kelvane\\Resolution.ini" })
        files << root.readFile(QString::fromLatin1(path));
    return files;
}

TEST_F(PrefTest, SaveOnAFreshFileWritesTheSeventyKeysInOrder)
{
    frmPref *w = open();
    w->cmdOK->click();
    const QStringList lines = text(kIni).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The section header and 70 keys. This one asserts, because the checks below take the list
    // apart and mean little if its size is wrong.
    ASSERT_EQ(lines.size(), 71);
    EXPECT_EQ(lines.first(), QLatin1String("[General]"));
    QStringList keys;
    // Takes the text before the first equals sign, so a value that holds one itself does not
    // disturb the key.
    for (const QString &line : lines.mid(1))
        keys << line.section(u'=', 0, 0);
    QStringList expected;
    for (const char *key : kKeys)
        expected << QString::fromLatin1(key);
    EXPECT_EQ(keys, expected);
    // After a Save that went through there is no message and both buttons can be used again.
    EXPECT_TRUE(w->picMsg->isHidden());
    EXPECT_TRUE(w->cmdOK->isEnabled());
    EXPECT_TRUE(w->cmdCancel->isEnabled());
    EXPECT_EQ(store().IniPath, QLatin1String(kIni));
}

TEST_F(PrefTest, SaveKeepsEveryOtherLineOfAnExistingFile)
{
    // Each oddity here has its purpose: a comment before the section, a key in other case with
    // spaces round its equals sign, a foreign key with a trailing space, and a blank line before
    // the next section.
    const QByteArray before
        = "; station settings\r\n[General]\r\nshowcrawlers = 1\r\nOther=keep me \r\n"
          "\r\n[Logos]\r\nLogo1=a.png\r\n";
    root.writeFile(kIni, before);
    frmPref *w = open();
    // Unticking turns the stored 1 into 0, so the existing line really has to be rewritten:
    // "showcrawlers = 1" becomes "showcrawlers=0".
    w->Check1->setChecked(false);
    w->cmdOK->click();
    const QByteArray after = root.readFile(kIni);
    // The key keeps its place and spelling; the new ones close the section.
    EXPECT_TRUE(
        after.startsWith("; station settings\r\n[General]\r\nshowcrawlers=0\r\nOther=keep me \r\n"
                         "SecretPhoneCode=0\r\n"))
        << after.constData();
    // ShowPolls is the last key Save writes. It must land before the blank line, so that the new
    // keys belong to [General] and not to [Logos].
    EXPECT_TRUE(after.endsWith("ShowPolls=0\r\n\r\n[Logos]\r\nLogo1=a.png\r\n"))
        << after.constData();
    // The count is sensitive to case, so both spellings are added up. A second line under the
    // other spelling would make this 2.
    EXPECT_EQ(after.count("showcrawlers") + after.count("ShowCrawlers"), 1);
}

TEST_F(PrefTest, ExitAndTheCloseBoxWriteNothing)
{
    // The first pass leaves through the Exit button, the second through the window's close box.
    for (int closeBox = 0; closeBox < 2; ++closeBox) {
        frmPref *w = open();
        // An entry Save would accept, so if it reaches neither the file nor the store, that is
        // because nothing was saved.
        w->txtSHUTTime->setText(QStringLiteral("0100"));
        if (closeBox)
            w->close();
        else
            w->cmdCancel->click();
        // No event loop runs in the test, so the deferred deletion of the closed window is
        // delivered by hand before the window is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmPref")));
        EXPECT_TRUE(root.readFile(kIni).isEmpty());
        EXPECT_TRUE(store().ShutPCTime.isEmpty());
    }
}

TEST_F(PrefTest, RefusalsNameTheirEntryAndWriteNothing)
{
    // Both files exist with content of their own beforehand, so a refused Save that rewrote or
    // emptied one of them would be noticed.
    root.writeFile(kIni, "[General]\r\nShutPCTime=0100\r\n");
    root.writeFile("C:\\Data\\point.txt", " 3 \r\n");
    const QString shut
        = QStringLiteral("Shut down time must be in HHMM format Eg : 0230 or 1430 or 0030 ");
    const QString phone = QStringLiteral("Telephone Access Password has to be a 7 digit number");
    const QString hz = QStringLiteral(
        "Not saved: Refresh Rate must be a number from 24 to 240, or 0 for its default");
    // One row is one bad entry in an otherwise acceptable window. The time rows cover an hour past
    // 23, a minute past 59, too few characters, and four characters that are not all digits. The
    // number rows cover text, fractions, trailing text, values outside the range and exponents too
    // large to hold.
    const struct {
        const char *box;
        const char *text;
        QString message;
        // Null where the focus is not checked.
        const char *focus;
    } cases[] = {
        { "txtSHUTTime", "2400", shut, "txtPhoneCode" },
        { "txtSHUTTime", "0060", shut, "txtPhoneCode" },
        { "txtSHUTTime", "930", shut, "txtPhoneCode" },
        { "txtSHUTTime", "12:3", shut, "txtPhoneCode" },
        { "txtSwTime", "2400", shut, "txtPhoneCode" },
        { "txtPhoneCode", "12345", phone, "txtPhoneCode" },
        { "txtPhoneCode", "12", phone, "txtPhoneCode" },
        { "txtPhoneCode", "abcdefg", phone, "txtPhoneCode" },
        { "Label9", "", QStringLiteral("Please select the scroll file and try again"), nullptr },
        { "txtHz", "abc", hz, "txtHz" },
        { "txtHz", "50.5", hz, "txtHz" },
        { "txtHz", "40000", hz, "txtHz" },
        { "txtHz", "500", hz, "txtHz" },
        { "txtHz", "12", hz, "txtHz" },
        { "txtFLCOffset", "32767.5",
            QStringLiteral("Not saved: FLC Offset in Pixels must be a number from 0 to 576"),
            "txtFLCOffset" },
        { "txtFLCOffset", "2.5px",
            QStringLiteral("Not saved: FLC Offset in Pixels must be a number from 0 to 576"),
            "txtFLCOffset" },
        { "txtVWidth", "3E9",
            QStringLiteral("Not saved: Video/Live Width must be a number from 0 to 720"),
            "txtVWidth" },
        // Too large for any number: refused, never an overflow out of the window.
        { "txtVTop", "1e999",
            QStringLiteral("Not saved: Video/Live Top must be a number from 0 to 576"), "txtVTop" },
        { "txtVTop", "-1",
            QStringLiteral("Not saved: Video/Live Top must be a number from 0 to 576"), "txtVTop" },
        { "txtNowTextSize", "94d824",
            QStringLiteral(
                "Not saved: Font Size must be a number from 6 to 200, or 0 for its default"),
            "txtNowTextSize" },
        { "txtEmSize", "-40000",
            QStringLiteral(
                "Not saved: Poll Size must be a number from 6 to 200, or 0 for its default"),
            "txtEmSize" },
        { "txtCompressInterval", "abc",
            QStringLiteral("Not saved: Compress every ... Seconds must be a number from 0 to 32767"),
            "txtCompressInterval" },
        { "txtScrollTop", "412.75 top",
            QStringLiteral("Not saved: Default Scroll Top must be a number from 0 to 575"),
            "txtScrollTop" },
        { "TextDrive", "1",
            QStringLiteral("Base/Network Drive must be one letter from A to Z, or empty"),
            "TextDrive" },
    };
    // One snapshot serves for all rows, since no refusal may change a file; a write in one row
    // would also show in those after it.
    const QList<QByteArray> before = allFiles(root);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        frmPref *w = open();
        w->show();
        // Ticked crawlers need a scroll file. Giving one here keeps that refusal from hiding the
        // one under test, and the Label9 row gets its own message by emptying the label again.
        w->Check1->setChecked(true);
        w->Label9->setText(QStringLiteral("ads.sc"));
        QWidget *box = w->findChild<QWidget *>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        // The boxes are line edits except Label9, which is a label and is set through its own
        // type.
        if (auto *edit = qobject_cast<QLineEdit *>(box)) {
            edit->setText(QString::fromLatin1(c.text));
        } else {
            qobject_cast<QLabel *>(box)->setText(QString::fromLatin1(c.text));
        }
        w->cmdOK->click();
        EXPECT_EQ(w->lblMsg->text(), c.message);
        // value() gives an empty string for an index outside the list, so a missing message fails
        // the comparison instead of ending the program. The list is not emptied between rows; its
        // last entry is the latest.
        EXPECT_EQ(messages.texts().value(messages.texts().size() - 1), c.message);
        EXPECT_FALSE(w->picMsg->isHidden());
        if (c.focus) {
            EXPECT_EQ(w->focusWidget(), w->findChild<QWidget *>(QString::fromLatin1(c.focus)));
        }
        EXPECT_EQ(allFiles(root), before);
        // The file holds 0100 while the store has no time. A refused Save must leave the store as
        // empty as it was.
        EXPECT_EQ(store().ShutPCTime, QString());
        // Command11 is the message's own OK button.
        w->Command11->click();
        EXPECT_TRUE(w->picMsg->isHidden());
        platform::windows::unload(QStringLiteral("frmPref"));
    }
}

// A refusal stays until its OK or a Save that goes through: never over a saved window.
TEST_F(PrefTest, ASaveThatGoesThroughTakesAnEarlierRefusalAway)
{
    frmPref *w = open();
    w->show();
    // Two digits are no HHMM time, so the first Save is refused and the message comes up.
    w->txtSHUTTime->setText(QStringLiteral("99"));
    w->cmdOK->click();
    ASSERT_FALSE(w->picMsg->isHidden());
    w->txtSHUTTime->setText(QStringLiteral("0030"));
    // Saved again without pressing the message's OK, so it is the successful Save itself that has
    // to take the message away.
    w->cmdOK->click();
    EXPECT_TRUE(w->picMsg->isHidden()) << w->lblMsg->text().toStdString();
    EXPECT_TRUE(text(kIni).contains(QStringLiteral("\r\nShutPCTime=0030\r\n")));
}

TEST_F(PrefTest, AcceptedEntriesAreStoredAsTyped)
{
    // The file keeps the text as typed and the store takes the number. An empty code is written as
    // an empty value and stored as 0; "0123456" keeps its zero in the file and becomes 123456 in
    // the store.
    const struct {
        const char *shut;
        const char *phone;
        int32_t code;
    } cases[] = {
        { "", "", 0 },
        { "0030", "0", 0 },
        { "2359", "0123456", 123456 },
    };
    // The order of the rows matters for the check after the loop: the last row leaves 123456 in
    // the store, and the next opening must show it with seven digits again.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phone);
        frmPref *w = open();
        w->txtSHUTTime->setText(QString::fromLatin1(c.shut));
        w->txtPhoneCode->setText(QString::fromLatin1(c.phone));
        w->cmdOK->click();
        EXPECT_TRUE(w->picMsg->isHidden());
        EXPECT_TRUE(text(kIni).contains(
            QStringLiteral("\r\nShutPCTime=%1\r\n").arg(QLatin1String(c.shut))));
        // SecretPhoneCode is the first key, so its line directly follows the section header in a
        // fresh file.
        EXPECT_TRUE(text(kIni).startsWith(
            QStringLiteral("[General]\r\nSecretPhoneCode=%1\r\n").arg(QLatin1String(c.phone))));
        EXPECT_EQ(store().ShutPCTime, QLatin1String(c.shut));
        EXPECT_EQ(store().SecretPhoneCode, c.code);
        platform::windows::unload(QStringLiteral("frmPref"));
        // Emptied so that the next row starts from a fresh file and cannot pass on lines left by
        // this one.
        root.writeFile(kIni, {});
    }
    // The next opening shows the code so that it passes again.
    EXPECT_EQ(open()->txtPhoneCode->text(), QLatin1String("0123456"));
}

TEST_F(PrefTest, SettingsTakeTheNumberRoundedHalfToEven)
{
    frmPref *w = open();
    // Halves go to the even neighbour in the whole-number settings: 2.5 becomes 2, 12.5 becomes 12
    // and 1.5 becomes 2. Rounding halves up would give 3 and 13 for the first two.
    w->txtFLCOffset->setText(QStringLiteral(" 2.5"));
    w->txtNowTextSize->setText(QStringLiteral("12.5"));
    w->txtVTop->setText(QStringLiteral("1.5"));
    // The scroll top keeps its fraction in the store, in both of its fields, and its trailing
    // space in the file.
    w->txtScrollTop->setText(QStringLiteral("412.75 "));
    w->txtCompressInterval->setText(QStringLiteral("0"));
    w->txtHz->setText(QStringLiteral(" 60 "));
    // This entry loses its outer spaces in the store and in the file alike, while the poll
    // question below keeps them in both places.
    w->txtKHID->setText(QStringLiteral("  poll 7  "));
    w->txtPollQn->setText(QStringLiteral(" Who? "));
    w->cmdOK->click();
    // A reference to the live store, so the checks read what Save has just put there.
    const SettingsStore &s = store();
    EXPECT_EQ(s.FLCOffSet, 2);
    EXPECT_EQ(s.NowTextSize, 12);
    EXPECT_EQ(s.VVTOP, 2);
    EXPECT_EQ(s.SCROLLTOP, 412.75);
    EXPECT_EQ(s.ScrollTopSetting, 412.75);
    EXPECT_EQ(s.CompressInterval, 0);
    EXPECT_EQ(s.RefHz, 60);
    EXPECT_EQ(s.JOVAKID, QLatin1String("poll 7"));
    EXPECT_EQ(s.PollQn, QLatin1String(" Who? "));
    const QString file = text(kIni);
    for (const char *line :
        { "\r\nFLCOffSet= 2.5\r\n", "\r\nSCROLLTOP=412.75 \r\n", "\r\nRefHz= 60 \r\n",
            "\r\nJOVAKID=poll 7\r\n", "\r\nPollQn= Who? \r\n", "\r\nCompressInterval=0\r\n" })
        EXPECT_TRUE(file.contains(QLatin1String(line))) << line;
}

TEST_F(PrefTest, AStoredValueNoControlCanShowPassesSaveUnchanged)
{
    // Each row stores a value its control cannot show, saves untouched, then changes the control
    // and saves again. The first Save must write the stored value back; the second must write the
    // control's.
    const struct {
        const char *key;
        std::function<void(SettingsStore &)> set;
        const char *written;
        std::function<void(frmPref *)> operatorChange;
        const char *afterChange;
    } cases[] = {
        { "ShowCrawlers", [](SettingsStore &s) { s.ShowCrawlers = 2; }, "2",
            [](frmPref *w) {
                // One click ends in 1. A scroll file has to come with it, because Save refuses
                // ticked crawlers without one.
                w->Check1->click();
                w->Label9->setText("a.sc");
            },
            "1" },
        { "DisplayUnitNumber", [](SettingsStore &s) { s.DisplayUnitNumber = 7; }, "7",
            [](frmPref *w) { w->OptionDisplay[1]->click(); }, "2" },
        { "AudioUnitNo", [](SettingsStore &s) { s.AudioUnitNo = -1; }, "-1",
            [](frmPref *w) { w->OptionAudio[1]->click(); }, "1" },
        { "DIRECTStart", [](SettingsStore &s) { s.DIRECTSTART = 4; }, "4",
            [](frmPref *w) { w->Check7->click(); }, "1" },
        // Above the slider's 100.
        { "DecklinkVol", [](SettingsStore &s) { s.DecklinkVol = 150; }, "150",
            [](frmPref *w) { w->Slider1->setValue(40); }, "40" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        c.set(store());
        frmPref *w = open();
        w->cmdOK->click();
        EXPECT_TRUE(text(kIni).contains(
            QStringLiteral("\r\n%1=%2\r\n").arg(QLatin1String(c.key), QLatin1String(c.written))));
        // The same window is used on, so the change from the stored value to the control's is
        // caused by the operator's action and not by a new load.
        c.operatorChange(w);
        w->cmdOK->click();
        EXPECT_TRUE(
            text(kIni).contains(QStringLiteral("\r\n%1=%2\r\n")
                                    .arg(QLatin1String(c.key), QLatin1String(c.afterChange))));
        platform::windows::unload(QStringLiteral("frmPref"));
        setEdition("Lumivo5");
    }

    // A resolution the edition lacks stays, with its scale.
    store().Resolution = 1280;
    // 1280 divided by 800, the scale that goes with this width. Lumivo5 offers 800, 1024 and 720,
    // so no option stands for 1280, and Save has to leave both numbers alone.
    store().ScaleX = 1.6;
    frmPref *w = open();
    w->cmdOK->click();
    EXPECT_EQ(
        text("C:\\Kelvane\\Resolution.ini"), QLatin1String("[General]\r\nResolution=1280\r\n"));
    EXPECT_EQ(store().Resolution, 1280);
    EXPECT_EQ(store().ScaleX, 1.6);
}

TEST_F(PrefTest, TheSmallFilesFollowEachResolutionOption)
{
    // The scales are the picture's size over 800x600. 1024x768 gives 1.28 both ways, 720x576 gives
    // 0.9 and 0.96, 1280x720 gives 1.6 and 1.2, and 1920x1080 gives 2.4 and 1.8.
    const struct {
        const char *product;
        int option;
        int16_t resolution;
        double scaleX;
        double scaleY;
    } cases[] = {
        { "Lumivo5", 0, 800, 1.0, 1.0 },
        { "Lumivo5", 1, 1024, 1.28, 1.28 },
        { "Lumivo5", 2, 720, 0.9, 0.96 },
        { "QuillorPro", 0, 1280, 1.6, 1.2 },
        { "QuillorPro", 1, 1920, 2.4, 1.8 },
        { "QuillorPro", 2, 720, 0.9, 0.96 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.product) + " option " + std::to_string(c.option));
        setEdition(c.product);
        store().PlayPoint = 42;
        store().PollYesCount = 5;
        frmPref *w = open();
        // Set from code, which also works for option 2, hidden in both of these editions.
        w->OptionRes[size_t(c.option)]->setChecked(true);
        w->TextDrive->setText(QStringLiteral("D"));
        w->cmdOK->click();
        EXPECT_EQ(text("C:\\Kelvane\\Resolution.ini"),
            QStringLiteral("[General]\r\nResolution=%1\r\n").arg(c.resolution));
        EXPECT_EQ(store().Resolution, c.resolution);
        // The scales are fractions without an exact binary form, so they are compared with a
        // tolerance of a few units in the last place.
        EXPECT_DOUBLE_EQ(store().ScaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(store().ScaleY, c.scaleY);
        EXPECT_EQ(
            text("C:\\Kelvane\\drive.ini"), QLatin1String("[General]\r\nNetworkDrivename=D\r\n"));
        EXPECT_EQ(store().DataDrive, QLatin1String("D"));
        EXPECT_EQ(text("C:\\Data\\Poll.ini"), QLatin1String("[General]\r\nPollY=5\r\nPollN=0\r\n"));
        // The play point is written with a space on either side of the number.
        EXPECT_EQ(text("C:\\Data\\point.txt"), QLatin1String(" 42 \r\n"));
        platform::windows::unload(QStringLiteral("frmPref"));
    }
}

TEST_F(PrefTest, PollCountsAreTheLiveOnesUnlessReset)
{
    // The existing keys are spelled Polly and Polln. Save finds them whatever their case and keeps
    // that spelling, where a fresh file would get PollY and PollN.
    root.writeFile("C:\\Data\\Poll.ini", "[General]\r\nPolly=1\r\nPolln=2\r\n");
    store().PollYesCount = 1;
    store().PollNoCount = 2;
    frmPref *w = open();
    EXPECT_FALSE(w->Command14->isEnabled());
    // Votes counted while the window is open.
    store().PollYesCount = 9;
    w->cmdOK->click();
    EXPECT_EQ(text("C:\\Data\\Poll.ini"), QLatin1String("[General]\r\nPolly=9\r\nPolln=2\r\n"));
    // Clicking a disabled button does nothing, so the reset button is enabled by hand first.
    w->Command14->setEnabled(true);
    w->Command14->click();
    // A vote that arrives between the reset and the Save is dropped too: both counts end at 0 in
    // the file and in the store.
    store().PollNoCount = 4;
    w->cmdOK->click();
    EXPECT_EQ(text("C:\\Data\\Poll.ini"), QLatin1String("[General]\r\nPolly=0\r\nPolln=0\r\n"));
    EXPECT_EQ(store().PollYesCount, 0);
    EXPECT_EQ(store().PollNoCount, 0);
}

TEST_F(PrefTest, TheCardOutputStaysChosenUntilTheNextStart)
{
    // Keldra3 has the HD layout, where the card output is offered.
    setEdition("Keldra3");
    frmPref *w = open();
    w->OptionDisplay[3]->click();
    // Choosing the card output fills in a refresh rate of 25.
    EXPECT_EQ(w->txtHz->text(), QLatin1String("25"));
    w->cmdOK->click();
    EXPECT_EQ(store().OffScreenOutput, 1);
    EXPECT_EQ(store().DisplayUnitNumber, 4);
    // Going back to the first output changes the unit number from 4 to 1 at the next Save, but
    // OffScreenOutput stays at 1.
    w->OptionDisplay[0]->click();
    w->cmdOK->click();
    EXPECT_EQ(store().OffScreenOutput, 1);
    EXPECT_EQ(store().DisplayUnitNumber, 1);
}

// The working window's console, as far as Save reaches it.
class Console : public QWidget {
    Q_OBJECT

public:
    // Runs up over the whole test and is never set back.
    int loads = 0;

public slots:
    // As a slot it can be called by name through the meta-object, by code that does not know this
    // class.
    void LoadOnlineVars() { ++loads; }
};

TEST_F(PrefTest, SessionActionsOnlyOnAir)
{
    output_fake::Registration registration;
    registration.load();
    // The FLC strip of the real graphic.
    real_output::Graphics graphics;
    auto *strip = graphics.window().findChild<QWidget *>(QStringLiteral("picFLCContainer"));
    ASSERT_NE(strip, nullptr);
    // The factory is registered and the window loaded before any Save, so that Save finds a
    // console to act on.
    platform::windows::registerWindow(QStringLiteral("frmMovieData"), [] { return new Console; });
    auto *console
        = qobject_cast<Console *>(platform::windows::load(QStringLiteral("frmMovieData")));
    ASSERT_TRUE(console);
    strip->move(0, 450);
    // Off air comes first and on air second. That lets one value serve both checks: the console's
    // running count must be 0 after the first pass and 1 after the second.
    for (int onAir = 0; onAir < 2; ++onAir) {
        SCOPED_TRACE(onAir);
        store().ChannelStarted = int16_t(onAir);
        frmPref *w = open();
        w->Check1->setChecked(false);
        w->txtScrollTop->setText(QStringLiteral("300"));
        w->cmdOK->click();
        EXPECT_EQ(console->loads, onAir);
        // The strip starts at 450 and stays there off air; on air, Save moves it to the new scroll
        // top of 300.
        EXPECT_EQ(strip->y(), onAir ? 300 : 450);
        platform::windows::unload(QStringLiteral("frmPref"));
    }
}

TEST_F(PrefTest, AFileThatCannotBeWrittenStopsSaveAndNamesIt)
{
    const QByteArray ini = "[General]\r\nShowCrawlers=1\r\n";
    const struct {
        const char *blocked; // a folder stands where the file would go
        const char *message;
        // Tells how far Save got. The rows show its order: point.txt fails before the settings
        // file is touched, and drive.ini is written after it.
        bool iniWritten;
    } cases[] = {
        { "C:\\Data\\point.txt", "Settings not saved: C:\\Data\\point.txt could not be written",
            false },
        { "C:\\Data\\test.ini", "Settings not saved: C:\\Data\\test.ini could not be written",
            false },
        { "C:\\Kelvane\\drive.ini",
            "Settings not saved: C:\\Kelvane\\drive.ini could not be written", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.blocked);
        // Clears what the row before may have written. A file left at the blocked path would also
        // keep mkpath from putting the folder there.
        QFile::remove(root.native(kIni));
        QFile::remove(root.native(QString::fromLatin1(c.blocked)));
        if (std::string(c.blocked) != kIni)
            root.writeFile(kIni, ini);
        store().ShowCrawlers = 1;
        store().ScrollFileForSession = QStringLiteral("a.sc");
        // A folder with the file's name cannot be opened for writing, which makes the write fail
        // for any user, the superuser included.
        QDir().mkpath(root.native(QString::fromLatin1(c.blocked)));
        frmPref *w = open();
        w->Check1->setChecked(false);
        w->TextDrive->setText(QStringLiteral("E"));
        w->cmdOK->click();
        EXPECT_EQ(w->lblMsg->text(), QLatin1String(c.message));
        EXPECT_FALSE(w->picMsg->isHidden());
        // The store follows the settings file: while that is unwritten ShowCrawlers stays 1, and
        // once it is written it becomes 0, even if a later file fails.
        if (!c.iniWritten) {
            // Where the settings file itself is the blocked one, a folder stands in its place and
            // reads as empty.
            EXPECT_EQ(root.readFile(kIni), c.blocked == std::string(kIni) ? QByteArray() : ini);
            EXPECT_EQ(store().ShowCrawlers, 1);
        } else {
            EXPECT_EQ(store().ShowCrawlers, 0);
        }
        // The drive letter is taken over only after its file is written, and Resolution.ini is not
        // reached in these rows.
        EXPECT_TRUE(store().DataDrive.isEmpty());
        EXPECT_TRUE(root.readFile("C:\\Kelvane\\Resolution.ini").isEmpty());
        // The button must come back after a failure, so that the operator can try again.
        EXPECT_TRUE(w->cmdOK->isEnabled());
        platform::windows::unload(QStringLiteral("frmPref"));
        QDir(root.native(QString::fromLatin1(c.blocked))).removeRecursively();
    }
}

TEST_F(PrefTest, AReadOnlyDataFolderKeepsTheOldFileWhole)
{
    // The superuser may write whatever the permission bits say, so the failure this test needs
    // would not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QByteArray ini = "[General]\r\nShowCrawlers=1\r\n";
    root.writeFile(kIni, ini);
    // Without write permission on the folder no file can be created or replaced in it, but those
    // it holds can still be read.
    QFile::setPermissions(root.native(kData), QFile::ReadOwner | QFile::ExeOwner);
    frmPref *w = open();
    w->cmdOK->click();
    // Given back before the checks, so that a failing check cannot leave behind a folder that
    // resists being cleared.
    QFile::setPermissions(
        root.native(kData), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(w->lblMsg->text(),
        QLatin1String("Settings not saved: C:\\Data\\point.txt could not be written"));
    EXPECT_EQ(root.readFile(kIni), ini);
}

} // namespace

#include "pref_save_test.moc"
