/*
 * Drives the picture picker frmShowPNG and the Flash picker frmShowSWF together with the windows
 * that ask for them. The usual path is: a button of the settings window opens the picker in a
 * mode, Timer1_Timer starts the preview with the place and font of the asking window, Timer2_Timer
 * counts seconds, and Command3 writes the results back. A recorder takes the player's place and
 * puts its calls in the fixture's journal, which the tests compare with exact text; it has to be
 * set before Timer1_Timer runs. Windows are found by name and outlive a test step, so the tests
 * unload them between modes.
 */
#include "config/frmShowPNG.h"
#include "config/frmShowSWF.h"
#include "config/tests/pref_fixture.h"
#include "core/frmBrowse.h"
#include "platform/flash_player.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "playlist/file_list_box.h"

#include <QComboBox>
#include <QTimer>

namespace {

// Records the preview's player calls; a call named in failOn raises the player's error.
class RecordingCalls : public PreviewCalls {
public:
    // Keeps the pointer without owning the list, so the journal must outlive the recorder. failOn
    // is the beginning of a call's text; left empty, no call fails.
    explicit RecordingCalls(QStringList *journal, QString failOn = QString())
        : m_journal(journal)
        , m_failOn(std::move(failOn))
    {
    }
    void setFramesPerSecond(float rate) override
    {
        add(QStringLiteral("FramesPerSecond(%1)").arg(rate));
    }
    void OpenFile(const QString &file) override { add(QStringLiteral("OpenFile(%1)").arg(file)); }
    void Start() override { add(QStringLiteral("Start()")); }
    void SetImageSequenceOverlay(int index, const QString &pattern, int x, int y, int transparent,
        int alpha, int loop) override
    {
        add(QStringLiteral("SetImageSequenceOverlay(%1,%2,%3,%4,%5,%6,%7)")
                .arg(index)
                .arg(pattern)
                .arg(x)
                .arg(y)
                .arg(transparent)
                .arg(alpha)
                .arg(loop));
    }
    void SetTextOverlay(int index, const QString &caption, int x, int y, const QString &font,
        int size, int bold, int italic, int colour, int back, int scrollX, int scrollY) override
    {
        // arg() fills the lowest marker left and reads two digits, so %10 to %12 are not mistaken
        // for %1 with a digit behind it.
        add(QStringLiteral("SetTextOverlay(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12)")
                .arg(index)
                .arg(caption)
                .arg(x)
                .arg(y)
                .arg(font)
                .arg(size)
                .arg(bold)
                .arg(italic)
                .arg(colour)
                .arg(back)
                .arg(scrollX)
                .arg(scrollY));
    }

private:
    // The call is noted before it may throw, so the failing call is the last one in the journal.
    void add(const QString &call)
    {
        *m_journal << call;
        // The empty case has to be tested apart, since any string starts with the empty string.
        // Comparing the beginning lets "OpenFile" match whatever file is passed.
        if (!m_failOn.isEmpty() && call.startsWith(m_failOn))
            throw pexorin::AutomationError(0x800A0FA0, QStringLiteral("Cannot render the file"));
    }
    QStringList *m_journal;
    QString m_failOn;
};

// The news settings window's fields the picker reaches in its "BREAKING" mode.
class NewsSettings : public QWidget {
public:
    NewsSettings()
    {
        // The fields are found by object name, and the "(2)" is simply part of that name.
        for (const char *name :
            { "txtBNMarginLeft", "txtBNMarginTop", "txtTextIn", "txtTextOut", "txtEmSize(2)" })
            (new QLineEdit(this))->setObjectName(QString::fromLatin1(name));
        (new QLabel(this))->setObjectName(QStringLiteral("lblSwfName"));
        auto *fonts = new QComboBox(this);
        fonts->setObjectName(QStringLiteral("cmbFont(2)"));
        // The first item added to an empty box becomes the current one, so the font is Courier
        // until a test picks Arial.
        fonts->addItems({ QStringLiteral("Courier"), QStringLiteral("Arial") });
    }
    void set(const char *name, const QString &text)
    {
        // Goes through the "text" property, so line edits and labels are handled alike. The name
        // must be one the constructor created, because the result of findChild is used unchecked.
        findChild<QObject *>(QString::fromLatin1(name))->setProperty("text", text);
    }
    QString get(const char *name) const
    {
        return findChild<QObject *>(QString::fromLatin1(name))->property("text").toString();
    }
};

// Adds to the settings window's fixture the real picker windows, the files a preview needs and a
// journal of player calls.
class SkinPickerTest : public PrefTest {
protected:
    void SetUp() override
    {
        // The base goes first: the file root used below is its own.
        PrefTest::SetUp();
        // Other tests of this program put stand-ins under these names.
        platform::windows::registerWindow(
            QStringLiteral("frmShowPNG"), [] { return new frmShowPNG; },
            &frmShowPNG::staticMetaObject);
        platform::windows::registerWindow(
            QStringLiteral("frmShowSWF"), [] { return new frmShowSWF; },
            &frmShowSWF::staticMetaObject);
        // The preview's background picture and the first picture of a sequence. The preview does
        // not start with a missing background.
        root.writeFile("C:\\Data\\Skins\\checks.jpg", "x");
        root.writeFile("C:\\Data\\skins\\bar\\bar001.png", "x");
    }
    void TearDown() override
    {
        platform::windows::unload(QStringLiteral("frmNewsRelevant"));
        platform::windows::unload(QStringLiteral("frmShowSWF"));
        // The factory outlives the test, so it is replaced by one that makes nothing; otherwise
        // later tests would be given this file's NewsSettings.
        platform::windows::registerWindow(
            QStringLiteral("frmNewsRelevant"), [] { return nullptr; });
        PrefTest::TearDown();
    }

    // The settings window with margins 40 / 500, times 1 to 4 and the picture of each mode.
    frmPref *prefWithMargins()
    {
        frmPref *w = open();
        // The boxes of all three modes get the same place, so one expectation, 40 and 500, holds
        // whichever mode is opened.
        for (QLineEdit *left : { w->txtNNMarginLeft, w->txtOnlyNowLeft, w->txtBackInMarginLeft })
            left->setText(QStringLiteral("40"));
        for (QLineEdit *top : { w->txtNNMarginTop, w->txtOnlyNowTop, w->txtBackInMarginTop })
            top->setText(QStringLiteral("500"));
        w->txtNowIn->setText(QStringLiteral("1"));
        w->txtNowOut->setText(QStringLiteral("2"));
        w->txtNextIn->setText(QStringLiteral("3"));
        w->txtNextOut->setText(QStringLiteral("4"));
        w->txtBackinIn->setText(QStringLiteral("1"));
        w->txtBackinOut->setText(QStringLiteral("2"));
        w->txtNowTextSize->setText(QStringLiteral("24"));
        for (QLabel *label : { w->lblSkinName, w->lblPNGBG, w->lblBackInPNG })
            label->setText(QStringLiteral("C:\\Data\\skins\\bar\\bar001.png"));
        return w;
    }

    // Opens the picker from the settings window's button of a mode, with a recorder.
    frmShowPNG *pickerFor(frmPref *pref, const QString &mode, QString failOn = QString())
    {
        // Any mode other than the first two goes to Command13, the button for BACKIN.
        if (mode == QLatin1String("NOWNEXT"))
            pref->cmdOpenPNG2->click();
        else if (mode == QLatin1String("NOWONLY"))
            pref->cmdOpenPNG->click();
        else
            pref->Command13->click();
        // The window is looked up and not loaded, so the result is null if the button did not open
        // it; callers that care assert on it.
        auto *picker
            = qobject_cast<frmShowPNG *>(platform::windows::find(QStringLiteral("frmShowPNG")));
        // Set straight after opening, before the start timer can fire, so no call goes to a real
        // player.
        if (picker)
            picker->setPreviewCalls(std::make_unique<RecordingCalls>(&journal, failOn));
        return picker;
    }

    // Recorders write here through a pointer, so one list covers a whole test; tests empty it to
    // look at a single step.
    QStringList journal;
};

// The two markers are left and top. Arial and 24 are the font and size that prefWithMargins leaves
// in the settings window.
const QString kText = QStringLiteral("SetTextOverlay(8,Text,%1,%2,Arial,24,0,0,65535,-1,0,0)");
const QString kSequence
    = QStringLiteral("SetImageSequenceOverlay(5,C:\\Data\\skins\\bar\\*.png,0,0,0,255,0)");

TEST_F(SkinPickerTest, ThePreviewStartsOnceWithTheRequestersPlaceAndFont)
{
    for (const char *mode : { "NOWNEXT", "NOWONLY", "BACKIN" }) {
        SCOPED_TRACE(mode);
        journal.clear();
        frmPref *pref = prefWithMargins();
        frmShowPNG *w = pickerFor(pref, QString::fromLatin1(mode));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Pexor1->FramesPerSecond(), 50.0f);
        EXPECT_TRUE(w->Timer1->isActive());
        EXPECT_EQ(w->Timer1->interval(), 1000);
        EXPECT_FALSE(w->Timer2->isActive());
        // The handler is called directly, which spares the test the timer's second of waiting. It
        // stops its own timer, so the start happens once, and sets the counting timer going.
        w->Timer1_Timer();
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_TRUE(w->Timer2->isActive());
        EXPECT_EQ(w->BoxLeft, 40);
        EXPECT_EQ(w->BoxTop, 500);
        // The order is part of the check: the background is opened and started before the two
        // overlays are laid over it.
        EXPECT_EQ(journal,
            (QStringList { "OpenFile(C:\\Data\\Skins\\checks.jpg)", "Start()", kSequence,
                kText.arg(40).arg(500) }));
        // PLAY starts it again from the requester.
        journal.clear();
        // A second start must make the same four calls, again with the place read from the asking
        // window.
        w->Command6->click();
        EXPECT_EQ(journal.size(), 4);
        for (const char *name : { "frmShowPNG", "frmPref" })
            platform::windows::unload(QString::fromLatin1(name));
        // Delivers pending deletions, so that the next mode begins with neither of the old
        // windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SkinPickerTest, PatternsMissingPicturesAndFailingCalls)
{
    struct Case {
        const char *file;
        // Whether checks.jpg is there for this row.
        bool checks;
        const char *failOn;
        QStringList calls;
        QStringList messages;
    };
    // The pattern keeps the extension as typed, .TGA included, and takes either kind of slash.
    // Without a background picture no call is made at all; when OpenFile fails, the journal ends
    // with it and the player's own text is shown.
    const Case cases[] = {
        { "D:\\skins\\bar\\bar001.TGA", true, nullptr,
            { "OpenFile(C:\\Data\\Skins\\checks.jpg)", "Start()",
                "SetImageSequenceOverlay(5,D:\\skins\\bar\\*.TGA,0,0,0,255,0)",
                kText.arg(0).arg(0) },
            {} },
        { "/media/seq/a.png", true, nullptr,
            { "OpenFile(C:\\Data\\Skins\\checks.jpg)", "Start()",
                "SetImageSequenceOverlay(5,/media/seq/*.png,0,0,0,255,0)", kText.arg(0).arg(0) },
            {} },
        // No file: no background, and a pattern that shows nothing.
        { "", true, nullptr, { "SetImageSequenceOverlay(5,*.,0,0,0,255,0)", kText.arg(0).arg(0) },
            {} },
        { "C:\\Data\\skins\\bar\\bar001.png", false, nullptr, {},
            { "Missing Checks.JPG file in Skins folder..." } },
        { "C:\\Data\\skins\\bar\\bar001.png", true, "OpenFile",
            { "OpenFile(C:\\Data\\Skins\\checks.jpg)" }, { "Cannot render the file" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.checks)
            QFile::remove(root.native("C:\\Data\\Skins\\checks.jpg"));
        journal.clear();
        messages.clear();
        // Loaded directly with no settings window open, so there is nothing to read a place from
        // and it stays at 0, 0. The mode, file and font are filled in by hand for the same reason.
        auto *w = qobject_cast<frmShowPNG *>(platform::windows::load(QStringLiteral("frmShowPNG")));
        w->setPreviewCalls(std::make_unique<RecordingCalls>(
            &journal, c.failOn ? QString::fromLatin1(c.failOn) : QString()));
        w->lblMode->setText(QStringLiteral("NOWONLY"));
        w->lblPNGFile->setText(QString::fromLatin1(c.file));
        w->lblFontName->setText(QStringLiteral("Arial"));
        w->lblFontSize->setText(QStringLiteral("24"));
        w->Timer1_Timer();
        EXPECT_EQ(journal, c.calls);
        EXPECT_EQ(messages.texts(), c.messages);
        // The seconds are counted only when the preview started without a message.
        EXPECT_EQ(w->Timer2->isActive(), c.messages.isEmpty());
        // The window stays usable.
        w->cmdMoveLeft->click();
        EXPECT_EQ(w->lblLeft->text(), "-2");
        platform::windows::unload(QStringLiteral("frmShowPNG"));
        // Put back for the next row, since a row may have removed it.
        root.writeFile("C:\\Data\\Skins\\checks.jpg", "x");
    }
}

TEST_F(SkinPickerTest, TheCounterTakesTimesAndRestartsOnThePlayersEvents)
{
    frmPref *pref = prefWithMargins();
    frmShowPNG *w = pickerFor(pref, QStringLiteral("NOWNEXT"));
    w->Timer1_Timer();
    // One call of the handler stands for one second.
    const auto tick = [w](int n) {
        for (int i = 0; i < n; ++i)
            w->Timer2_Timer();
    };
    tick(7);
    EXPECT_EQ(w->Label5->text(), "7");
    // The four buttons copy the count at the moment they are pressed: 7 after seven ticks, 9 for
    // the two pressed after two more, and 10 after the last.
    w->Command1->click();
    tick(2);
    w->Command2->click();
    w->Command8->click();
    tick(1);
    w->Command7->click();
    EXPECT_EQ(w->txtNowIn->text(), "7");
    EXPECT_EQ(w->txtNowOut->text(), "9");
    EXPECT_EQ(w->txtNextIn->text(), "9");
    EXPECT_EQ(w->txtNextOut->text(), "10");
    // The list's type is spelled out because each lambda has a type of its own. Layer 5 is the one
    // the image sequence is played on.
    for (const auto &raise :
        std::initializer_list<std::function<void()>> { [w] { emit w->Pexor1->LayerComplete(5); },
            [w] { emit w->Pexor1->Complete(0); }, [w] { emit w->Pexor1->Started(0); } }) {
        // The count is brought above zero first, so that the 0 below shows a restart.
        tick(3);
        raise();
        EXPECT_EQ(w->PreviewSeconds, 0);
        tick(1);
        EXPECT_EQ(w->Label5->text(), "1");
    }
}

TEST_F(SkinPickerTest, ArrowsMoveTheNumbersAndOkWritesBackByMode)
{
    struct Case {
        const char *mode;
        // Pointers to members, so one loop can check different boxes per mode. Some entries are
        // boxes the mode must leave alone: in NOWONLY the times stay at 1 and 3.
        std::vector<std::pair<QLineEdit * frmPref::*, const char *>> fields;
        QLabel *frmPref::*picture;
    };
    const Case cases[] = {
        { "NOWNEXT",
            { { &frmPref::txtNNMarginLeft, "100" }, { &frmPref::txtNNMarginTop, "498" },
                { &frmPref::txtNowIn, "7" }, { &frmPref::txtNowOut, "8" },
                { &frmPref::txtNextIn, "9" }, { &frmPref::txtNextOut, "10" } },
            &frmPref::lblSkinName },
        { "NOWONLY",
            { { &frmPref::txtOnlyNowLeft, "100" }, { &frmPref::txtOnlyNowTop, "498" },
                { &frmPref::txtNowIn, "1" }, { &frmPref::txtNextIn, "3" } },
            &frmPref::lblPNGBG },
        { "BACKIN",
            { { &frmPref::txtBackInMarginLeft, "100" }, { &frmPref::txtBackInMarginTop, "498" },
                { &frmPref::txtBackinIn, "7" }, { &frmPref::txtBackinOut, "8" },
                { &frmPref::txtNowIn, "1" } },
            &frmPref::lblBackInPNG },
    };
    root.writeFile("C:\\Data\\skins\\other\\x001.png", "x");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        frmPref *pref = prefWithMargins();
        frmShowPNG *w = pickerFor(pref, QString::fromLatin1(c.mode));
        w->Timer1_Timer();
        // Drops the calls of the preview's start, so what follows can be told apart from them.
        journal.clear();
        // Three steps of 20 take the left from 40 to 100, and one small step up takes the top from
        // 500 to 498.
        for (int i = 0; i < 3; ++i)
            w->cmdMoveRight2->click();
        w->cmdMoveUp->click();
        EXPECT_EQ(w->lblLeft->text(), "100");
        EXPECT_EQ(w->lbltop->text(), "498");
        // The arrows only change the numbers.
        EXPECT_TRUE(journal.isEmpty());
        // The picker has one set of time boxes for all modes. NOWNEXT writes back all four, BACKIN
        // puts the first two in its own boxes, and NOWONLY writes none.
        w->txtNowIn->setText(QStringLiteral("7"));
        w->txtNowOut->setText(QStringLiteral("8"));
        w->txtNextIn->setText(QStringLiteral("9"));
        w->txtNextOut->setText(QStringLiteral("10"));
        w->lblPNGFile->setText(QStringLiteral("C:\\Data\\skins\\other\\x001.png"));
        // Changed after the picker was opened, so the 30 below proves that Command3 reads the font
        // size anew.
        pref->txtNowTextSize->setText(QStringLiteral("30"));
        w->Command3->click();
        for (const auto &[field, value] : c.fields)
            EXPECT_EQ((pref->*field)->text(), QString::fromLatin1(value));
        EXPECT_EQ((pref->*c.picture)->text(), "C:\\Data\\skins\\other\\x001.png");
        EXPECT_EQ(w->lblFontSize->text(), "30");
        // Command3 redraws the text at the new place and does not start the preview again.
        EXPECT_EQ(
            journal, QStringList { "SetTextOverlay(8,Text,100,498,Arial,30,0,0,65535,-1,0,0)" });
        EXPECT_TRUE(platform::windows::isLoaded("frmShowPNG"));
        for (const char *name : { "frmShowPNG", "frmPref" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SkinPickerTest, BreakingNewsIsReadAndWrittenOnlyWhileItsWindowIsThere)
{
    auto *w = qobject_cast<frmShowPNG *>(platform::windows::load(QStringLiteral("frmShowPNG")));
    w->setPreviewCalls(std::make_unique<RecordingCalls>(&journal));
    EXPECT_EQ(w->lblMode->text(), "BREAKING");
    w->lblPNGFile->setText(QStringLiteral("C:\\Data\\skins\\bar\\bar001.png"));
    w->Timer1_Timer();
    w->cmdMoveDown->click();
    // With no news window there is nothing to write to. The place still moves from 0 to 2, and the
    // window must not be loaded just to hold it.
    w->Command3->click();
    EXPECT_EQ(w->BoxLeft, 0);
    EXPECT_EQ(w->BoxTop, 2);
    EXPECT_FALSE(platform::windows::isLoaded("frmNewsRelevant"));

    platform::windows::registerWindow(
        QStringLiteral("frmNewsRelevant"), [] { return new NewsSettings; });
    // A static cast, since NewsSettings has no Q_OBJECT for qobject_cast to go by. It holds
    // because the factory above makes exactly this type.
    auto *news
        = static_cast<NewsSettings *>(platform::windows::load(QStringLiteral("frmNewsRelevant")));
    // Left and top take their leading number, held to 16 bits.
    struct Case {
        const char *left;
        const char *top;
        int boxLeft;
        int boxTop;
    };
    // "12abc" gives 12, "2.5" gives 2 and "x" gives 0. 99999 and 1e400 stop at 32767; -40000 stops
    // at -32768, as does "-94d824", where d marks an exponent just as e does.
    for (const Case &c :
        { Case { "12abc", " -7", 12, -7 }, Case { "99999", "-40000", 32767, -32768 },
            Case { "x", "2.5", 0, 2 }, Case { "1e400", "-94d824", 32767, -32768 } }) {
        news->set("txtBNMarginLeft", QString::fromLatin1(c.left));
        news->set("txtBNMarginTop", QString::fromLatin1(c.top));
        w->Command6->click();
        EXPECT_EQ(w->BoxLeft, c.boxLeft) << c.left;
        EXPECT_EQ(w->BoxTop, c.boxTop) << c.top;
    }
    news->findChild<QComboBox *>(QStringLiteral("cmbFont(2)"))->setCurrentIndex(1);
    news->set("txtEmSize(2)", QStringLiteral("20"));
    news->set("txtBNMarginLeft", QStringLiteral("10"));
    news->set("txtBNMarginTop", QStringLiteral("20"));
    w->Command6->click();
    EXPECT_EQ(w->lblFontName->text(), "Arial");
    // One step left takes 10 to 8; the top stays at 20.
    w->cmdMoveLeft->click();
    w->txtNowIn->setText(QStringLiteral("3"));
    w->txtNowOut->setText(QStringLiteral("9"));
    journal.clear();
    w->Command3->click();
    EXPECT_EQ(news->get("txtBNMarginLeft"), "8");
    EXPECT_EQ(news->get("txtBNMarginTop"), "20");
    EXPECT_EQ(news->get("txtTextIn"), "3");
    EXPECT_EQ(news->get("txtTextOut"), "9");
    EXPECT_EQ(news->get("lblSwfName"), "C:\\Data\\skins\\bar\\bar001.png");
    EXPECT_EQ(journal, QStringList { "SetTextOverlay(8,Text,8,20,Arial,20,0,0,65535,-1,0,0)" });

    // A size too large to hold is no size, as a size that is no number.
    for (const char *size : { "5e9", "1e400", "x" }) {
        news->set("txtEmSize(2)", QString::fromLatin1(size));
        // PLAY reads the size again. The journal is emptied after it, so the text drawn by
        // Command3 stands alone in the comparison.
        w->Command6->click();
        journal.clear();
        w->Command3->click();
        EXPECT_EQ(journal, QStringList { "SetTextOverlay(8,Text,8,20,Arial,0,0,0,65535,-1,0,0)" })
            << size;
    }
}

// The asking window holds each move at once, so PLAY keeps it; a refill of the numbers shown
// is where the next step starts from.
TEST_F(SkinPickerTest, MovesReachTheAskingWindowAndStepFromThePlaceShown)
{
    platform::windows::registerWindow(
        QStringLiteral("frmNewsRelevant"), [] { return new NewsSettings; });
    auto *news
        = static_cast<NewsSettings *>(platform::windows::load(QStringLiteral("frmNewsRelevant")));
    // The place is in the news window before the picker starts, which is where the start reads it
    // from.
    news->set("txtBNMarginLeft", QStringLiteral("50"));
    news->set("txtBNMarginTop", QStringLiteral("85"));
    auto *w = qobject_cast<frmShowPNG *>(platform::windows::load(QStringLiteral("frmShowPNG")));
    w->setPreviewCalls(std::make_unique<RecordingCalls>(&journal));
    w->lblPNGFile->setText(QStringLiteral("C:\\Data\\skins\\bar\\bar001.png"));
    w->Timer1_Timer();
    EXPECT_EQ(w->lblLeft->text(), "50");
    EXPECT_EQ(w->lbltop->text(), "85");
    // One big step right, 50 to 70, then one big step up, 85 to 65. Both must be in the news
    // window before Command3 is pressed.
    w->cmdMoveRight2->click();
    w->Command9->click();
    EXPECT_EQ(news->get("txtBNMarginLeft"), "70");
    EXPECT_EQ(news->get("txtBNMarginTop"), "65");
    journal.clear();
    w->Command6->click();
    EXPECT_EQ(w->lblLeft->text(), "70");
    EXPECT_EQ(w->lbltop->text(), "65");
    EXPECT_TRUE(journal.contains(kText.arg(70).arg(65).replace("Arial,24", "Courier,0")))
        << journal.join('\n').toStdString();

    // The news window opened anew fills the numbers with its own place.
    w->lblLeft->setText(QStringLiteral("50"));
    w->lbltop->setText(QStringLiteral("85"));
    // The step starts from the 50 shown and gives 52. Counting on from the last move's 70 would
    // give 72.
    w->cmdMoveRight->click();
    EXPECT_EQ(w->lblLeft->text(), "52");
    EXPECT_EQ(w->lbltop->text(), "85");
    EXPECT_EQ(w->BoxLeft, 52);
    EXPECT_EQ(news->get("txtBNMarginLeft"), "52");
}

TEST_F(SkinPickerTest, ChangeAsksTheBrowserWithTheModesCode)
{
    struct Case {
        const char *mode;
        const char *code; // nullptr: nothing is asked
    };
    const Case cases[] = { { "BREAKING", "4" }, { "NOWONLY", "5" }, { "BACKIN", "9" },
        { "NOWNEXT", "10" }, { "OTHER", nullptr } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto *w = qobject_cast<frmShowPNG *>(platform::windows::load(QStringLiteral("frmShowPNG")));
        w->lblMode->setText(QString::fromLatin1(c.mode));
        // Asks for another picture. The code tells the browser which mode is asking, while title
        // and file pattern are the same for the modes that have a code.
        w->Command5->click();
        auto *browser
            = qobject_cast<frmBrowse *>(platform::windows::find(QStringLiteral("frmBrowse")));
        if (c.code) {
            ASSERT_TRUE(browser);
            EXPECT_EQ(browser->lblCode->text(), QString::fromLatin1(c.code));
            EXPECT_EQ(browser->windowTitle(), "Select Breaking News PNG/TGA");
            EXPECT_EQ(browser->filePattern(), "*.png;*.tga");
        } else {
            // A mode without a code opens no browser at all.
            EXPECT_FALSE(browser);
        }
        // Removed so that the next row's lookup cannot find this row's browser.
        platform::windows::unload(QStringLiteral("frmBrowse"));
        w->Command4->click();
        EXPECT_FALSE(platform::windows::isLoaded("frmShowPNG"));
    }
}

TEST_F(SkinPickerTest, TheFlashSkinPickerHandsTheChosenFileToTheSettingsWindow)
{
    // Two films and a text file, so a count of 2 shows that the list keeps to the films.
    root.writeFile("C:\\Data\\skins\\videobar\\blue.swf", "x");
    root.writeFile("C:\\Data\\skins\\videobar\\red.swf", "x");
    root.writeFile("C:\\Data\\skins\\videobar\\notes.txt", "x");
    store().BarSkin = QStringLiteral("C:\\Data\\skins\\videobar\\red.swf");
    frmPref *pref = open();
    // Differs from the stored skin on purpose: the preview must open with the store's red.swf, and
    // the label must change only on a real choice.
    pref->lblSkinName->setText(QStringLiteral("C:\\Data\\skins\\old.png"));
    pref->cmdOpenSWF->click();
    auto *w = qobject_cast<frmShowSWF *>(platform::windows::find(QStringLiteral("frmShowSWF")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), " Select SWF");
    EXPECT_EQ(w->fileSkinBar->count(), 2);
    EXPECT_EQ(w->shockPreviewSkin->Movie(), "C:\\Data\\skins\\videobar\\red.swf");
    EXPECT_TRUE(w->shockPreviewSkin->Playing());
    // No choice: nothing changes.
    w->Command3->click();
    EXPECT_EQ(pref->lblSkinName->text(), "C:\\Data\\skins\\old.png");
    w->fileSkinBar->setCurrentRow(0);
    // Selecting the row from code does not count as a click, so the signal is raised by hand. Row
    // 0 is blue.swf, the first by name.
    emit w->fileSkinBar->Click();
    EXPECT_EQ(w->shockPreviewSkin->Movie(), "C:\\Data\\skins\\videobar\\blue.swf");
    w->Command3->click();
    EXPECT_EQ(pref->lblSkinName->text(), "C:\\Data\\skins\\videobar\\blue.swf");
    // Handing the file over leaves the picker open; Command4 is what closes it.
    EXPECT_TRUE(platform::windows::isLoaded("frmShowSWF"));
    w->Command4->click();
    EXPECT_FALSE(platform::windows::isLoaded("frmShowSWF"));
}

} // namespace
