// The settings window's buttons and switches that act at once: the autostart entry, the play
// counter, the vertical-ad area, the FLC hand-over, the pickers and the browser, the live
// switches and the outside programs.
#include "config/tests/pref_fixture.h"
#include "core/frmBrowse.h"
#include "platform/back_color.h"
#include "platform/launcher.h"
#include "playlist/file_list_box.h"
#include "testing/output_window_fake.h"
#include "testing/real_output_window.h"
#include "testing/wait_for.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// The fixture points XDG_CONFIG_HOME at the root's config folder, so the entry lands there and not
// in the real user's autostart folder. It is named after the running test program.
QString entryPath(const testing_support::TestRoot &root)
{
    return root.path() + "/config/autostart/"
        + QCoreApplication::applicationFilePath().section(u'/', -1) + ".desktop";
}

TEST_F(PrefTest, RunOnStartupMakesAndRemovesTheAutostartEntry)
{
    frmPref *w = open();
    // Each click() toggles the box. The first makes the entry, the second removes it and the third
    // makes it again; the fourth finds the file already deleted by hand, and the fifth makes it
    // once more.
    w->chkRun->click();
    QFile entry(entryPath(root));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    entry.close();
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_TRUE(text.startsWith(QLatin1String("[Desktop Entry]\nType=Application\n")))
        << text.toStdString();
    // The root is a temporary folder; its name needs no quotes, a blank in it would.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\nExec=%1 --root %2 --product ").arg(program, root.path())))
        << text.toStdString();
    w->chkRun->click();
    EXPECT_FALSE(QFile::exists(entryPath(root)));
    // Unchecking when the entry is gone says nothing; making it again leaves one entry.
    w->chkRun->click();
    QFile::remove(entryPath(root));
    w->chkRun->click();
    w->chkRun->click();
    EXPECT_TRUE(QFile::exists(entryPath(root)));
    // Hidden files are counted too, so a leftover whose name starts with a dot would also fail
    // this.
    EXPECT_EQ(
        QDir(root.path() + "/config/autostart").entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PrefTest, AnAutostartFolderThatCannotBeMadeIsReported)
{
    // A file where the folder should be.
    QDir().mkpath(root.path() + "/config");
    // An ordinary file under the folder's name blocks it for every user, while missing write
    // permission would not stop a test run as root.
    QFile blocker(root.path() + "/config/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open()->chkRun->click();
    ASSERT_EQ(messages.texts().size(), 1);
    // The system's error number is left open, but it must not be zero, which would mean that no
    // error was picked up.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Error [1-9][0-9]* opening key\r\n$"))
                    .match(messages.texts().first())
                    .hasMatch())
        << messages.texts().first().toStdString();
}

TEST_F(PrefTest, TheCounterMovesByTenAndResets)
{
    // Command7 takes off ten but stops at zero, so 7 gives 0 and not -3. Command8 adds ten. The
    // label pads to at least four digits and cuts nothing: 15 shows as 0015, while 9995 + 10 shows
    // as 10005.
    const struct {
        int32_t start;
        const char *button;
        int32_t point;
        const char *shown;
    } cases[] = {
        { 7, "Command7", 0, "0000" },
        { 25, "Command7", 15, "0015" },
        { 0, "Command8", 10, "0010" },
        { 9995, "Command8", 10005, "10005" },
        { 123, "Command1", 0, "0000" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        store().PlayPoint = c.start;
        // Written again on each pass, because Command1 removes it.
        root.writeFile("C:\\Data\\point.txt", " 123 \r\n");
        frmPref *w = open();
        w->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(store().PlayPoint, c.point);
        EXPECT_EQ(w->lblCounter->text(), QLatin1String(c.shown));
        // Only Reset touches the file; Save writes the rest.
        EXPECT_EQ(
            QFile::exists(root.native("C:\\Data\\point.txt")), std::string(c.button) != "Command1");
        platform::windows::unload(QStringLiteral("frmPref"));
    }
    // Reset with no file still resets.
    store().PlayPoint = 50;
    frmPref *w = open();
    // The last case above was Command1, which took point.txt away, so this click finds no file.
    w->Command1->click();
    EXPECT_EQ(store().PlayPoint, 0);
}

TEST_F(PrefTest, ApplyHoldsTheAreaInsideTheFrameAndDrawsIt)
{
    // Left plus width may not pass the frame: 700 + 300 in a frame of 720 cuts the width to 20,
    // and 288 + 400 in 576 cuts the height to 288. The preview is the frame scaled to 240 by 192,
    // each direction on its own. In 720 by 576 both divide by 3, so 700 gives 233 and 20 gives 7;
    // in 1280 by 720, 640 gives 120 and 360 gives 96.
    const struct {
        const char *product;
        const char *left, *top, *width, *height;
        const char *widthAfter, *heightAfter;
        QRect preview;
    } cases[] = {
        { "Lumivo5", "700", "0", "300", "576", "20", "576", QRect(233, 0, 7, 192) },
        { "Lumivo5", "0", "288", "360", "400", "360", "288", QRect(0, 96, 120, 96) },
        { "Keldra3", "640", "360", "640", "360", "640", "360", QRect(120, 96, 120, 96) },
        // A number too large to hold counts as none.
        { "Lumivo5", "1e999", "0", "300", "576", "300", "576", QRect(0, 0, 100, 192) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.product);
        setEdition(c.product);
        frmPref *w = open();
        w->txtVLeft->setText(QString::fromLatin1(c.left));
        w->txtVTop->setText(QString::fromLatin1(c.top));
        w->txtVWidth->setText(QString::fromLatin1(c.width));
        w->txtVHeight->setText(QString::fromLatin1(c.height));
        // Enabled by hand, since click() does nothing on a disabled button and this test is about
        // the result of Apply alone.
        w->Command6->setEnabled(true);
        w->Command6->click();
        EXPECT_EQ(w->txtVWidth->text(), QLatin1String(c.widthAfter));
        EXPECT_EQ(w->txtVHeight->text(), QLatin1String(c.heightAfter));
        EXPECT_EQ(w->picVideo->geometry(), c.preview);
        // Nothing is stored before Save.
        EXPECT_EQ(store().VVWIDTH, 0);
        platform::windows::unload(QStringLiteral("frmPref"));
    }
}

// The FLC offset viewer, as far as the settings window fills it.
class FlcViewer : public QWidget {
    Q_OBJECT

public:
    // The class is local to this test, so the settings window cannot reach the two children as
    // members; their object names have to match what it looks for. Q_OBJECT is needed for the
    // qobject_cast below, and in a .cpp file it calls for the moc include at the end.
    FlcViewer()
    {
        Slider1 = new QSlider(this);
        Slider1->setObjectName(QStringLiteral("Slider1"));
        // QSlider holds any value it is given inside this range, which the extreme offsets below
        // rely on.
        Slider1->setRange(0, 720);
        lblOffset = new QLabel(this);
        lblOffset->setObjectName(QStringLiteral("lblOffset"));
    }
    QSlider *Slider1;
    QLabel *lblOffset;
};

TEST_F(PrefTest, ConfigFlcHandsTheOffsetToTheViewerWithinItsRange)
{
    platform::windows::registerWindow(QStringLiteral("frmViewFLC"), [] { return new FlcViewer; });
    // The slider runs against the offset: 40 gives 576 - 40 = 536, and 40.5 ends on the same step.
    // -999 would give 1575 and is held at 720, while 9E99 ends at the lower limit, 0. The label
    // gets the typed text unchanged.
    const struct {
        const char *offset;
        int slider;
    } cases[] = { { "40", 536 }, { "40.5", 536 }, { "-999", 720 }, { "9E99", 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        frmPref *w = open();
        w->txtFLCOffset->setText(QString::fromLatin1(c.offset));
        w->Command21->click();
        auto *viewer
            = qobject_cast<FlcViewer *>(platform::windows::find(QStringLiteral("frmViewFLC")));
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->Slider1->value(), c.slider);
        EXPECT_EQ(viewer->lblOffset->text(), QLatin1String(c.offset));
        EXPECT_TRUE(viewer->isVisible());
        platform::windows::unload(QStringLiteral("frmViewFLC"));
        platform::windows::unload(QStringLiteral("frmPref"));
    }
}

TEST_F(PrefTest, TheFlcSwatchAsksThePickerForABackgroundColour)
{
    frmPref *w = open();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // sendEvent() returns only after the swatch has handled the press, so the store can be read at
    // once. The request travels through the store: a mode, the swatch as target and Label4 as the
    // widget to return to.
    QCoreApplication::sendEvent(w->picFLCCOLOR, &press);
    EXPECT_EQ(store().PickMode, QLatin1String("BGCOLOR"));
    EXPECT_EQ(store().PickTarget.data(), static_cast<QObject *>(w->picFLCCOLOR));
    EXPECT_EQ(store().PickReturn.data(), static_cast<QObject *>(w->Label4));
    EXPECT_TRUE(platform::windows::isLoaded(QStringLiteral("frmColorPicker")));
}

// The box picker, as far as the settings window fills it.
class PngPicker : public QWidget {
    Q_OBJECT

public:
    // Line edits and labels are needed where a text is handed over. The last group is only shown
    // or hidden, so plain widgets will do.
    PngPicker()
    {
        for (const char *name : { "txtNowIn", "txtNowOut", "txtNextIn", "txtNextOut" })
            (new QLineEdit(this))->setObjectName(QString::fromLatin1(name));
        for (const char *name : { "lbltop", "lblLeft", "lblFontName", "lblFontSize", "lblPNGFile",
                 "lblMode", "Label2", "Label5" })
            (new QLabel(this))->setObjectName(QString::fromLatin1(name));
        for (const char *name : { "Picture1", "Picture2", "Command1", "Command2", "Command6" })
            (new QWidget(this))->setObjectName(QString::fromLatin1(name));
    }
    // Reads through the "text" property, which QLineEdit and QLabel both have, so the caller need
    // not know which one it is. The name must be one the constructor made, as the result of
    // findChild() is used without a check.
    QString field(const char *name) const
    {
        const QObject *o = findChild<QObject *>(QString::fromLatin1(name));
        return o->property("text").toString();
    }
    bool shown(const char *name) const
    {
        // isHidden() tells whether the child itself was hidden. isVisible() would also be false
        // for as long as the window is not on screen.
        return !findChild<QWidget *>(QString::fromLatin1(name))->isHidden();
    }
};

TEST_F(PrefTest, PictureButtonsOpenThePickerOrTheBrowser)
{
    platform::windows::registerWindow(QStringLiteral("frmShowPNG"), [] { return new PngPicker; });
    root.writeFile("C:\\Data\\skins\\BAR.Png", "x");
    root.writeFile("C:\\Data\\skins\\bar.tga", "x");
    root.writeFile("C:\\Data\\skins\\bar.swf", "x");
    // The label's file decides which window opens. cmdOpenPNG2 goes to the picker for an existing
    // png, in upper or lower case, but to the browser for a tga or swf. cmdOpenPNG takes a tga to
    // the picker as well. An empty label or a file that is gone leads to the browser.
    const struct {
        const char *button;
        const char *label;
        const char *file;
        const char *mode; // the picker's mode, or nullptr for the browser
        const char *code;
    } cases[] = {
        { "cmdOpenPNG2", "lblSkinName", "C:\\Data\\skins\\BAR.Png", "NOWNEXT", nullptr },
        { "cmdOpenPNG2", "lblSkinName", "C:\\Data\\skins\\bar.tga", nullptr, "10" },
        { "cmdOpenPNG2", "lblSkinName", "C:\\Data\\skins\\bar.swf", nullptr, "10" },
        { "cmdOpenPNG", "lblPNGBG", "", nullptr, "5" },
        { "cmdOpenPNG", "lblPNGBG", "C:\\Data\\skins\\bar.tga", "NOWONLY", nullptr },
        { "Command13", "lblBackInPNG", "C:\\Data\\skins\\gone.png", nullptr, "9" },
        { "Command13", "lblBackInPNG", "C:\\Data\\skins\\BAR.Png", "BACKIN", nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.file);
        frmPref *w = open();
        // Every margin and time box gets a number of its own, so a value taken from the wrong box
        // shows. NOWNEXT has to hand over 11 and 5, BACKIN 33 and 4, and NOWONLY 22 with no time
        // at all.
        w->txtNNMarginTop->setText(QStringLiteral("11"));
        w->txtOnlyNowTop->setText(QStringLiteral("22"));
        w->txtBackInMarginTop->setText(QStringLiteral("33"));
        w->txtBackinIn->setText(QStringLiteral("4"));
        w->txtNowIn->setText(QStringLiteral("5"));
        w->txtNowTextSize->setText(QStringLiteral("18"));
        w->findChild<QLabel *>(QString::fromLatin1(c.label))->setText(QString::fromLatin1(c.file));
        w->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        auto *picker
            = qobject_cast<PngPicker *>(platform::windows::find(QStringLiteral("frmShowPNG")));
        auto *browser
            = qobject_cast<frmBrowse *>(platform::windows::find(QStringLiteral("frmBrowse")));
        if (c.mode) {
            ASSERT_TRUE(picker);
            EXPECT_FALSE(browser);
            EXPECT_EQ(picker->field("lblMode"), QLatin1String(c.mode));
            EXPECT_EQ(picker->field("lblPNGFile"), QLatin1String(c.file));
            EXPECT_EQ(picker->field("lblFontName"), QLatin1String("Arial"));
            EXPECT_EQ(picker->field("lblFontSize"), QLatin1String("18"));
            const std::string mode = c.mode;
            EXPECT_EQ(picker->field("lbltop"),
                QLatin1String(mode == "NOWNEXT" ? "11"
                        : mode == "NOWONLY"     ? "22"
                                                : "33"));
            EXPECT_EQ(picker->field("txtNowIn"),
                QLatin1String(mode == "BACKIN" ? "4"
                        : mode == "NOWNEXT"    ? "5"
                                               : ""));
            // NOWONLY is the one mode here that hides Picture1, and BACKIN the one that hides
            // Command6.
            EXPECT_EQ(picker->shown("Picture1"), mode != "NOWONLY");
            EXPECT_EQ(picker->shown("Command6"), mode != "BACKIN");
            EXPECT_TRUE(picker->isVisible());
        } else {
            EXPECT_FALSE(picker);
            ASSERT_TRUE(browser);
            EXPECT_EQ(browser->lblCode->text(), QLatin1String(c.code));
            EXPECT_EQ(browser->windowTitle(), QLatin1String("Select Breaking News PNG/TGA"));
            EXPECT_EQ(browser->filePattern(), QLatin1String("*.png;*.tga"));
        }
        // All three are unloaded whichever one was opened. A picker left from one pass would be
        // found by the next, which may expect none.
        for (const char *name : { "frmShowPNG", "frmBrowse", "frmPref" })
            platform::windows::unload(QString::fromLatin1(name));
    }
}

TEST_F(PrefTest, TheBrowsersAnswersFillTheLabels)
{
    frmPref *w = open();
    for (const auto &[procedure, label] : { std::pair { "CD5", w->lblPNGBG },
             std::pair { "CD9", w->lblBackInPNG }, std::pair { "CD11", w->lblSkinName } }) {
        // The path contains the procedure's name, so an answer that fills the wrong label cannot
        // go unnoticed.
        const QString path
            = QStringLiteral("C:\\Data\\skins\\%1.png").arg(QLatin1String(procedure));
        EXPECT_TRUE(platform::windows::call(
            QStringLiteral("frmPref"), QString::fromLatin1(procedure), { path })
                        .delivered());
        EXPECT_EQ(label->text(), path);
    }
    // Save stores the labels.
    w->cmdOK->click();
    EXPECT_EQ(store().NowBGSkin, QLatin1String("C:\\Data\\skins\\CD5.png"));
    EXPECT_EQ(store().BackInPNGSkin, QLatin1String("C:\\Data\\skins\\CD9.png"));
    EXPECT_EQ(store().BarSkin, QLatin1String("C:\\Data\\skins\\CD11.png"));
}

TEST_F(PrefTest, LiveSwitchesActOnlyOnAir)
{
    output_fake::Registration registration;
    QStringList calls;
    output_fake::setRecorder([&](const QString &procedure, const QVariantList &args) {
        calls << output_fake::line(procedure, args);
    });
    output_fake::Output *output = registration.load();
    // The banner cycle's timer of the real graphic.
    real_output::Graphics graphics;
    // The fake records procedure calls, but the effect of cmdStart shows on a timer, so a real
    // graphics window is loaded next to it.
    QTimer *banners = graphics.window().timer("tmrBannerAds");
    ASSERT_NE(banners, nullptr);
    setEdition("Lumivo5");
    // The same clicks run twice, first off air and then on air. Off air the list of calls has to
    // stay empty.
    for (int onAir = 0; onAir < 2; ++onAir) {
        SCOPED_TRACE(onAir);
        store().ChannelStarted = int16_t(onAir);
        frmPref *w = open();
        // Cleared after open(), so that calls made while the window loads are not counted.
        calls.clear();
        w->Check3->click();
        w->Check3->click();
        // Check3 is off again after two clicks, so the third switches it on. With the bars marked
        // as showing, that must not send a second showMagicBarsNow: seven clicks give six calls.
        output->magicBarsShowing = 1;
        w->Check3->click(); // already showing: nothing more
        w->Check4->click();
        w->Check4->click();
        w->chkContMovName->click();
        w->chkContMovName->click();
        w->txtCompressInterval->setText(QStringLiteral("12.5"));
        // Stopped first, so that a running timer afterwards can only come from cmdStart.
        banners->stop();
        w->cmdStart->click();
        const QStringList expected = onAir
            ? QStringList { "showMagicBarsNow", "HideMagicBars", "ShowTimeBoxNow", "HideTimeBoxNow",
                  "ShowMovieNameContinuous", "HideMovieNameContinuous" }
            : QStringList {};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(banners->isActive(), onAir == 1);
        // Unlike the calls and the timer, the interval is stored off air too; 12.5 becomes 12.
        EXPECT_EQ(store().CompressInterval, 12);
        // Put back, so that the first click of the next pass finds the bars down.
        output->magicBarsShowing = 0;
        platform::windows::unload(QStringLiteral("frmPref"));
    }
    // The recorder holds a reference to the local list, so it is taken out before the list goes
    // out of scope.
    output_fake::setRecorder({});
}

TEST_F(PrefTest, TheVolumeSliderSetsTheOutputByItsEvents)
{
    output_fake::Registration registration;
    output_fake::Output *output = registration.load();
    // changeSets tells whether a plain change of value, without dragging, reaches the player. In
    // Lumivo5 it only moves the label and the volume stays at 100.
    const struct {
        const char *product;
        bool changeSets;
    } cases[] = { { "Lumivo5", false }, { "Keldra3", true }, { "Vistrel3", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.product);
        setEdition(c.product);
        store().ChannelStarted = 1;
        frmPref *w = open();
        output->player->volume = 100;
        w->Slider1->setValue(20);
        EXPECT_EQ(w->lbldecklinkVol->text(), QLatin1String("20"));
        EXPECT_EQ(output->player->volume, c.changeSets ? 20 : 100);
        // Dragging the thumb sets it in every edition.
        w->Slider1->setSliderDown(true);
        w->Slider1->setSliderPosition(30);
        w->Slider1->setSliderDown(false);
        EXPECT_EQ(output->player->volume, 30);
        platform::windows::unload(QStringLiteral("frmPref"));
    }
}

TEST_F(PrefTest, SmallHandlers)
{
    frmPref *w = open();
    w->Check10->setChecked(true);
    w->txtVideoBarGap->setText(QStringLiteral("5"));
    // Check10 was on, so this click switches it off: the gap falls from 5 to 0 and its box is
    // locked. The next click unlocks it.
    w->Check10->click();
    EXPECT_EQ(w->txtVideoBarGap->text(), QLatin1String("0"));
    EXPECT_FALSE(w->txtVideoBarGap->isEnabled());
    w->Check10->click();
    EXPECT_TRUE(w->txtVideoBarGap->isEnabled());

    for (bool on : { true, false }) {
        // Check5 clears Check2 on either change, but locks it only when switched on. setChecked()
        // also works on a disabled box, so the second pass can tick Check2 although the first left
        // it locked.
        w->Check2->setChecked(true);
        w->Check5->setChecked(on);
        EXPECT_FALSE(w->Check2->isChecked());
        EXPECT_EQ(w->Check2->isEnabled(), !on);
    }

    for (int tab = 0; tab < 5; ++tab) {
        w->SSTab1->setCurrentIndex(tab);
        EXPECT_EQ(!w->Picture2->isHidden(), tab >= 1 && tab <= 3) << tab;
    }
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // The loop ended on tab 4, where Picture2 is hidden; an event sent directly still reaches it.
    QCoreApplication::sendEvent(w->Picture2, &twice);
    EXPECT_FALSE(w->Label37->isHidden());

    w->txtEmSize->setText(QStringLiteral("20"));
    EXPECT_EQ(w->txtPollQn->font().pointSizeF(), 20.0);
    // Sizes past the box's range change nothing, nor do those too large to hold.
    for (const char *size : { "1000", "1e400", "94d824" }) {
        w->txtEmSize->setText(QString::fromLatin1(size));
        EXPECT_EQ(w->txtPollQn->font().pointSizeF(), 20.0) << size;
    }

    root.writeFile("C:\\Data\\scripts\\ads.sc", "x");
    // The script was written after the window had opened, so the list must be read again before
    // row 0 can be picked.
    w->File1->Refresh();
    w->File1->setCurrentRow(0);
    EXPECT_EQ(w->Label9->text(), QLatin1String("ads.sc"));
    // Picking a script only names it in the label; the session's scroll file is not touched yet.
    EXPECT_TRUE(store().ScrollFileForSession.isEmpty());

    // Outside the HD layout the fourth output does not change the refresh rate.
    w->txtHz->setText(QStringLiteral("50"));
    w->OptionDisplay[3]->click();
    EXPECT_EQ(w->txtHz->text(), QLatin1String("50"));
}

TEST_F(PrefTest, TheSixthDoubleClickSavesAScreenshotOfTheTab)
{
    // Five double clicks are already counted in the store, so the single one sent below is the
    // sixth. Opening the window must leave this count alone.
    store().ShotClicks = 5;
    frmPref *w = open();
    w->SSTab1->setCurrentIndex(2);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &twice);
    EXPECT_TRUE(QFile::exists(root.native("C:\\Kelvane\\Manuals\\Station\\LV-preferences2.bmp")));
}

// Stand-ins for the outside programs: each writes its name and arguments, one a line.
class OutsidePrograms : public PrefTest {
protected:
    void SetUp() override
    {
        PrefTest::SetUp();
        m_path = qgetenv("PATH");
        for (const char *name : { "pavucontrol", "gnome-control-center", "opener", "signage" })
            writeStub(name);
        // PATH is replaced, not extended, so programs installed on the machine cannot be started
        // by accident. The stubs still run, as they name /bin/sh by its full path and use only
        // what the shell has built in.
        qputenv("PATH", QFile::encodeName(m_bin.path()));
        m_opener = platform::launcher::desktopOpener();
        platform::launcher::setDesktopOpener(m_bin.filePath("opener"));
    }
    void TearDown() override
    {
        // PATH and the opener belong to the whole process, so both are put back for the tests that
        // follow.
        qputenv("PATH", m_path);
        platform::launcher::setDesktopOpener(m_opener);
        PrefTest::TearDown();
    }

    void writeStub(const char *name)
    {
        QFile stub(m_bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        // The first line written is the program's name without its folder. Each argument follows
        // on its own line in brackets, so one with blanks in it can be told from several. Every
        // run overwrites the log.
        stub.write("#!/bin/sh\n{ printf '%s\\n' \"${0##*/}\"; for a in \"$@\"; do printf '[%s]\\n' "
                   "\"$a\"; done; } > \""
            + QFile::encodeName(m_bin.filePath(QString::fromLatin1(name) + ".log")) + "\"\n");
        // Must be closed before it is started: Linux refuses to execute a file that is still open
        // for writing.
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The programs run on their own after the click, so this waits up to ten seconds for the log
    // to fill. On a timeout it returns an empty text, which fails the caller's comparison.
    QString record(const char *name)
    {
        QFile log(m_bin.filePath(QString::fromLatin1(name) + ".log"));
        if (!testing_support::waitFor([&] { return log.exists() && log.size() > 0; }, 10000))
            return {};
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll());
    }

    QTemporaryDir m_bin;

private:
    QByteArray m_path;
    QString m_opener;
};

TEST_F(OutsidePrograms, EachStartsWithItsOwnArguments)
{
    // The blank and the semicolon would split the path if it went through a shell unquoted. It has
    // to arrive as one bracketed argument.
    store().DataFolder = QStringLiteral("C:\\My Data; x");
    QDir().mkpath(root.native("C:\\My Data; x\\verticalads"));
    frmPref *w = open();
    w->Command17->click();
    EXPECT_EQ(record("pavucontrol"), QLatin1String("pavucontrol\n"));
    w->Command18->click();
    EXPECT_EQ(record("gnome-control-center"), QLatin1String("gnome-control-center\n[display]\n"));
    // Without this, record() would return at once with the [display] line of the run before.
    QFile::remove(m_bin.filePath("gnome-control-center.log"));
    w->Command19->click();
    EXPECT_EQ(record("gnome-control-center"), QLatin1String("gnome-control-center\n[datetime]\n"));
    w->Command16->click();
    EXPECT_EQ(record("opener"),
        QStringLiteral("opener\n[%1]\n").arg(root.native("C:\\My Data; x\\verticalads")));
    // Set while the window is already open, so the click has to use the store's present value.
    store().SignagePlayerPath = m_bin.filePath("signage");
    w->Command4->click();
    EXPECT_EQ(record("signage"), QLatin1String("signage\n[/c]\n"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(OutsidePrograms, AMissingOneIsNamed)
{
    QFile::remove(m_bin.filePath("pavucontrol"));
    QFile::remove(m_bin.filePath("gnome-control-center"));
    frmPref *w = open();
    w->Command17->click();
    w->Command18->click();
    EXPECT_EQ(messages.texts(),
        QStringList(
            { "Program not found: pavucontrol", "Program not found: gnome-control-center" }));

    const QString scala
        = QStringLiteral("Scala IPlay Not Installed... Please install it from our Installation CD");
    // Four ways of having no program: no path, a path with nothing there, a folder, and a file
    // without the right to execute. All of them give the same message.
    for (const QString &path :
        { QString(), m_bin.filePath("nothing"), m_bin.path(), m_bin.filePath("signage.log") }) {
        SCOPED_TRACE(path.toStdString());
        messages.clear();
        store().SignagePlayerPath = path;
        QFile(m_bin.filePath("signage.log")).open(QIODevice::WriteOnly);
        w->Command4->click();
        EXPECT_EQ(messages.texts(), QStringList { scala });
    }
}

} // namespace

#include "pref_actions_test.moc"
