// The settings window's load: every edition's layout, the values it shows, the messages about
// skins, the load-step trace and the handlers the load raises.
#include "config/tests/pref_fixture.h"
#include "platform/profile.h"
#include "playlist/file_list_box.h"
#include "testing/output_window_fake.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSlider>
#include <QTabWidget>

namespace {

// One row per edition. The product and the resolution are put in place before the window opens;
// the other fields are what the open window must then show.
struct EditionCase {
    const char *product;
    int16_t resolution;
    // Index into OptionRes, 0 to 2. The option may be a hidden one: QuillorPro with 720 selects
    // option 2 although its third option is not shown.
    int checkedResolution; // the option the load selects
    // The captions of the three options joined with commas, the hidden third included.
    const char *resolutionCaptions;
    bool thirdResolutionShown;
    std::array<bool, 5> tabs; // enabled
    bool audioFrame; // "Audio Channel" shown, else the volume frame in its place
    bool displayFrame;
    bool liveDirectStart; // "Live" offered
    // Pyrrell3 is the row where "Live" is not offered and yet is the one checked, so the test
    // expects OptionDSL hidden and checked at once there.
    bool directStartLive; // with DIRECTSTART 1, "Live" is selected
    bool swf640Shown;
};

TEST_F(PrefTest, EachEditionGetsItsLayout)
{
    const EditionCase cases[] = {
        { "Lumivo5", 1024, 1, "800x600,1024x768,720x576", false, { true, true, true, true, true },
            true, true, true, false, true },
        { "Keldra3", 1920, 1, "720p,1080p,576p", true, { true, true, true, true, true }, false,
            true, true, false, true },
        { "QuillorPro", 720, 2, "720p,1080p,576p", false, { true, true, true, true, true }, false,
            true, true, false, true },
        { "Numbrelo", 800, 0, "800x600,1024x768,720x576", false,
            { true, true, false, false, false }, true, true, false, false, false },
        { "Pyrrell3", 800, 0, "800x600,1024x768,720x576", false, { true, true, false, true, false },
            true, true, false, true, true },
        { "Vistrel3", 720, 2, "800x600,1024x768,720x576", false, { true, true, true, true, true },
            false, false, true, false, true },
        { "Parvel5", 720, 2, "800x600,1024x768,720x576", false, { true, true, true, true, false },
            true, true, true, false, true },
    };
    for (const EditionCase &c : cases) {
        SCOPED_TRACE(c.product);
        setEdition(c.product);
        store().Resolution = c.resolution;
        store().DIRECTSTART = 1;
        // The edition and the store must be set by now, since the load reads them while it builds
        // the layout.
        frmPref *w = open();
        ASSERT_TRUE(w);
        QStringList captions;
        for (QRadioButton *option : w->OptionRes)
            captions << option->text();
        EXPECT_EQ(captions.join(u','), QLatin1String(c.resolutionCaptions));
        EXPECT_TRUE(w->OptionRes[size_t(c.checkedResolution)]->isChecked());
        EXPECT_EQ(!w->OptionRes[2]->isHidden(), c.thirdResolutionShown);
        for (int tab = 0; tab < 5; ++tab)
            EXPECT_EQ(w->SSTab1->isTabEnabled(tab), c.tabs[size_t(tab)]) << "tab " << tab;
        EXPECT_EQ(w->SSTab1->currentIndex(), 0);
        EXPECT_EQ(!w->Frame7->isHidden(), c.audioFrame);
        // Frame13 stays away only where both other frames are shown. Lumivo5 shows both, so it is
        // hidden; Keldra3 lacks the audio frame and Vistrel3 lacks both, so there it is visible.
        EXPECT_EQ(w->Frame13->isHidden(), c.audioFrame && c.displayFrame);
        EXPECT_EQ(!w->Frame8->isHidden(), c.displayFrame);
        EXPECT_EQ(!w->OptionDSL->isHidden(), c.liveDirectStart && !c.directStartLive);
        EXPECT_TRUE(w->Check7->isChecked());
        EXPECT_EQ(w->OptionDSL->isChecked(), c.directStartLive);
        EXPECT_EQ(!w->Check640480->isHidden(), c.swf640Shown);
        // Only outputs 1 and 2, and the card output in the HD layout.
        EXPECT_TRUE(w->OptionDisplay[2]->isHidden());
        // Taken from the store's edition flags, so the expectation follows what setEdition put
        // there and needs no column of its own.
        const bool hd = store().KeldraEdition == 1 || store().QuillorProEdition == 1;
        EXPECT_EQ(!w->OptionDisplay[3]->isHidden(), hd);
        EXPECT_EQ(w->OptionDisplay[3]->text(), hd ? QLatin1String("Decklink") : QLatin1String("4"));
        EXPECT_EQ(w->windowTitle(), QLatin1String("Station - Settings"));
        EXPECT_EQ(w->FormReady, 1);
        // The trace is compared as a whole file: after a complete load it holds one section with
        // one key, and 20 is the last step's value.
        EXPECT_EQ(text("C:\\Kelvane\\d.ini"), QLatin1String("[Part]\r\nKey=20\r\n"));
        platform::windows::unload(QStringLiteral("frmPref"));
        // Emptied so that the 20 found in the next row can come from nothing but that row's own
        // load.
        root.writeFile("C:\\Kelvane\\d.ini", {});
    }
}

TEST_F(PrefTest, PyrrellMovesDirectStartBetweenItsPlaces)
{
    frmPref *standard = open();
    // Both positions are copied as numbers here because the window they come from is unloaded
    // before the comparison.
    const int top = standard->Check7->y();
    const int live = standard->OptionDSL->y();
    platform::windows::unload(QStringLiteral("frmPref"));
    setEdition("Pyrrell3");
    // Pyrrell3 puts Check7 halfway between the two usual places. The division is on integers:
    // places 100 and 131 would give 115.
    EXPECT_EQ(open()->Check7->y(), (top + live) / 2);
}

TEST_F(PrefTest, ControlsShowTheStoredValues)
{
    // The values go into the store before the window opens, because the load copies them into the
    // controls. What is checked below without being set here, such as the volume of 80 or the 720
    // in Label19, is already in the store when the test begins.
    SettingsStore &s = store();
    // The counter is padded to four digits, so 7 shows as 0007.
    s.PlayPoint = 7;
    s.VinfoGap = 0;
    s.SecretPhoneCode = 123456;
    s.JOVAKID = QStringLiteral("poll1");
    // 2 checks both Check7 and OptionDSL here, while 1 checks Check7 and, in this standard layout,
    // leaves OptionDSL alone.
    s.DIRECTSTART = 2;
    // Display units count from 1 and OptionDisplay from 0, so unit 2 is OptionDisplay[1]. The
    // audio number below is used as the index itself: 2 is OptionAudio[2].
    s.DisplayUnitNumber = 2;
    s.AudioUnitNo = 2;
    s.ShowCrawlers = 1;
    s.ScrollTopSetting = 412.5;
    s.FLCBGCOLOR = QStringLiteral("255");
    s.ShutPCTime = QStringLiteral("0230");
    s.DataDrive = QStringLiteral("D");
    s.PollYesCount = 12;
    s.PollNoCount = 3;
    // Even with this at 1, the display option checked is the one DisplayUnitNumber names.
    s.OffScreenOutput = 1;
    frmPref *w = open();
    EXPECT_EQ(w->lblCounter->text(), QLatin1String("0007"));
    EXPECT_FALSE(w->Check10->isChecked());
    // A code that starts with 0 comes back with it.
    EXPECT_EQ(w->txtPhoneCode->text(), QLatin1String("0123456"));
    EXPECT_EQ(w->txtKHID->text(), QLatin1String("poll1"));
    EXPECT_TRUE(w->Check7->isChecked());
    EXPECT_TRUE(w->OptionDSL->isChecked());
    EXPECT_TRUE(w->OptionDisplay[1]->isChecked());
    EXPECT_TRUE(w->OptionAudio[2]->isChecked());
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(w->txtScrollTop->text(), QLatin1String("412.5"));
    EXPECT_EQ(w->Label4->text(), QLatin1String("255"));
    EXPECT_EQ(w->txtSHUTTime->text(), QLatin1String("0230"));
    EXPECT_EQ(w->TextDrive->text(), QLatin1String("D"));
    EXPECT_EQ(w->txtPollY->text(), QLatin1String("12"));
    EXPECT_EQ(w->txtPollN->text(), QLatin1String("3"));
    EXPECT_EQ(w->File1->Pattern, QLatin1String("*.sc"));
    EXPECT_EQ(w->cmbNowfont->count(), 2);
    EXPECT_EQ(w->cmbNowfont->currentText(), QLatin1String("Arial"));
    EXPECT_EQ(w->Label19->text(), QLatin1String("720"));
    EXPECT_EQ(w->lbldecklinkVol->text(), QLatin1String("80"));
    EXPECT_EQ(w->Slider1->value(), 80);
    EXPECT_TRUE(w->picMsg->isHidden());
}

TEST_F(PrefTest, TheFirstVerticalBannerBecomesTheDefaultOnlyWhenThereIsOne)
{
    frmPref *w = open();
    // With no banner in the folder the button is disabled and the stored name stays empty.
    EXPECT_FALSE(w->Command6->isEnabled());
    EXPECT_FALSE(w->Command3->isEnabled());
    EXPECT_TRUE(store().BannerAdFileName.isEmpty());
    platform::windows::unload(QStringLiteral("frmPref"));

    // b.jpg is written first and a.bmp is still the one chosen, so the order of the names decides,
    // not the order of creation.
    root.writeFile("C:\\Data\\verticalads\\b.jpg", "x");
    root.writeFile("C:\\Data\\verticalads\\a.bmp", "x");
    root.writeFile("C:\\Data\\verticalads\\notes.txt", "x");
    w = open();
    EXPECT_TRUE(w->Command6->isEnabled());
    EXPECT_EQ(store().BannerAdFileName, QLatin1String("a.bmp"));
    EXPECT_EQ(w->lblAdFileName->text(), QLatin1String("a.bmp"));
    platform::windows::unload(QStringLiteral("frmPref"));

    // A name already stored wins over the first file. It is shown although no such file lies in
    // the folder, so the load does not look for it there.
    store().BannerAdFileName = QStringLiteral("chosen.swf");
    EXPECT_EQ(open()->lblAdFileName->text(), QLatin1String("chosen.swf"));
}

TEST_F(PrefTest, SkinsThatAreMissingOrBadlyNamedAreReported)
{
    root.writeFile("C:\\Data\\skins\\bar.png", "x");
    // A path whose file is gone is reported but stays in its label, so the operator sees what is
    // missing. A path that ends in a backslash or in ".." names no file: it gives the other
    // message and an empty label.
    const struct {
        const char *barSkin;
        const char *nowSkin;
        QStringList messages;
        const char *barLabel;
        const char *nowLabel;
    } cases[] = {
        { "", "", {}, "", "" },
        { "C:\\Data\\skins\\bar.png", "C:\\Data\\skins\\bar.png", {}, "C:\\Data\\skins\\bar.png",
            "C:\\Data\\skins\\bar.png" },
        { "C:\\Data\\skins\\gone.png", "",
            { "You Are Watching SWF/PNG File is missing... select some other PNG" },
            "C:\\Data\\skins\\gone.png", "" },
        { "", "C:\\Data\\skins\\gone.png", { "Now PNG Files are missing... select some other PNG" },
            "", "C:\\Data\\skins\\gone.png" },
        // A bad name empties its own label only.
        { "C:\\Data\\skins\\", "C:\\Data\\skins\\bar.png", { "PNG File for Background not found" },
            "", "C:\\Data\\skins\\bar.png" },
        { "C:\\Data\\skins\\bar.png", "C:\\Data\\skins\\..",
            { "PNG File for Background not found" }, "C:\\Data\\skins\\bar.png", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.barSkin) + " / " + c.nowSkin);
        store().BarSkin = QString::fromLatin1(c.barSkin);
        store().NowBGSkin = QString::fromLatin1(c.nowSkin);
        // The list gathers messages across rows, and the load itself raises them, so it is emptied
        // before the window opens.
        messages.clear();
        frmPref *w = open();
        // The whole list is compared, so a message too many fails as well as one too few.
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(w->lblSkinName->text(), QLatin1String(c.barLabel));
        EXPECT_EQ(w->lblPNGBG->text(), QLatin1String(c.nowLabel));
        platform::windows::unload(QStringLiteral("frmPref"));
    }
}

TEST_F(PrefTest, TheLoadRaisesTheHandlersAnOperatorWould)
{
    output_fake::Registration registration;
    QStringList calls;
    // The recorder writes into the local list by reference, which is why the test replaces it with
    // an empty one before it ends.
    output_fake::setRecorder([&](const QString &procedure, const QVariantList &args) {
        calls << output_fake::line(procedure, args);
    });
    setEdition("Keldra3");
    SettingsStore &s = store();
    s.ChannelStarted = 1;
    s.ShowMagicBars = 1;
    s.ShowTimeBox = 1;
    s.ShowMovieNameCont = 1;
    s.TimeBasedPlayout = 1;
    s.AlwaysCalibrate = 1;
    s.DecklinkVol = 35;
    // The output must be loaded before the settings window, or the handlers raised by the load
    // would find no output window to act on.
    registration.load();
    frmPref *w = open();
    // The "Now" box waits for the load to finish; the others act on air at once.
    EXPECT_TRUE(calls.contains(QStringLiteral("showMagicBarsNow")));
    EXPECT_TRUE(calls.contains(QStringLiteral("ShowTimeBoxNow")));
    // A recorded line is the procedure's name followed by its arguments, so DecklinkVol 35 arrives
    // as this text.
    EXPECT_TRUE(calls.contains(QStringLiteral("Volume 35")));
    EXPECT_FALSE(calls.contains(QStringLiteral("ShowMovieNameContinuous")));
    EXPECT_TRUE(w->Check5->isChecked());
    EXPECT_FALSE(w->Check2->isChecked());
    EXPECT_FALSE(w->Check2->isEnabled());
    EXPECT_FALSE(w->cmdStart->isHidden());
    output_fake::setRecorder({});
}

TEST_F(PrefTest, TheAutostartEntryIsReadNotWritten)
{
    frmPref *w = open();
    EXPECT_FALSE(w->chkRun->isChecked());
    // Opening the window without an entry must not even create the folder.
    EXPECT_FALSE(QDir(root.path() + "/config/autostart").exists());
    platform::windows::unload(QStringLiteral("frmPref"));

    // The entry is named after the last part of the program's path: a program at /opt/station/app
    // would look for app.desktop.
    const QString entry = root.path() + "/config/autostart/"
        + QCoreApplication::applicationFilePath().section(u'/', -1) + ".desktop";
    QDir().mkpath(root.path() + "/config/autostart");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nExec=old\n");
    // Closing writes the buffered text out, so that the load finds the full entry on disk.
    file.close();
    w = open();
    EXPECT_TRUE(w->chkRun->isChecked());
    QFile again(entry);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // "Exec=old" is not this program's path, so a load that rewrote the entry would show up here
    // as a changed line.
    EXPECT_EQ(again.readAll(), QByteArray("[Desktop Entry]\nExec=old\n"));
}

} // namespace
