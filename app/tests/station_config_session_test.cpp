// The box picker and the live input settings against the real player in this process.
#include "app/tests/live_fixture.h"
#include "config/frmPref.h"
#include "config/frmShowPNG.h"
#include "config/frmTV.h"
#include "core/frmBrowse.h"
#include "text/frmNewsRelevant.h"
#include "platform/profile.h"
#include "testing/tga_file.h"
#include "testing/wait_for.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::waitFor;

constexpr int WaitMs = 30000;

bool near(QRgb p, QRgb want, int tolerance = 60)
{
    return std::abs(qRed(p) - qRed(want)) < tolerance
        && std::abs(qGreen(p) - qGreen(want)) < tolerance
        && std::abs(qBlue(p) - qBlue(want)) < tolerance;
}

QImage composed(Pexor *player)
{
    player->compositor().keepFrames(true);
    return player->compositor().lastFrame();
}

// Pixels of the composed frame in rect near a colour.
int pixelsNear(const QImage &frame, const QRect &rect, QRgb colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += frame.rect().contains(x, y) && near(frame.pixel(x, y), colour);
    return count;
}

class StationConfigSession : public LiveFixture {
protected:
    void TearDown() override
    {
        for (const char *name :
            { "frmShowPNG", "frmPref", "frmTV", "frmMsgBox", "frmNewsRelevant", "frmBrowse" })
            platform::windows::unload(QString::fromLatin1(name));
        LiveFixture::TearDown();
    }

    // The news window's Use PNG/TGA, the first of a folder's files picked in the browser: the
    // positioning window it opens, playing its preview (null, and a failure, otherwise).
    frmShowPNG *pickSequence(const QString &folder, int files)
    {
        auto *news = qobject_cast<frmNewsRelevant *>(
            platform::windows::load(QStringLiteral("frmNewsRelevant")));
        if (!news)
            return nullptr;
        news->show();
        news->cmdOpenPNG->click();
        auto *browser
            = qobject_cast<frmBrowse *>(platform::windows::find(QStringLiteral("frmBrowse")));
        EXPECT_TRUE(browser) << said();
        if (!browser || !browser->setDirPath(folder))
            return nullptr;
        EXPECT_EQ(browser->File1->count(), files);
        browser->File1->setCurrentRow(0);
        browser->Command2->click();
        auto *picker
            = qobject_cast<frmShowPNG *>(platform::windows::find(QStringLiteral("frmShowPNG")));
        EXPECT_TRUE(picker) << said();
        if (picker) {
            EXPECT_TRUE(waitFor([&] { return picker->Timer2->isActive(); }, WaitMs)) << said();
        }
        return picker;
    }
};

const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kSequence = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);

} // namespace

// The Now/Next picture button opens the picker on a three-picture sequence: its preview shows
// the sequence at the top left over the chequered picture and the yellow sample text at the
// settings window's margins; after the arrows and OK the text stands at the new place.
TEST_F(StationConfigSession, ThePickerPreviewsTheSequenceAndMovesTheSampleText)
{
    start("Quillor3", "qlvr.ini", "C:\\Quillor3");
    const QString data = store().DataFolder;
    QImage checks(720, 576, QImage::Format_RGB32);
    {
        QPainter p(&checks);
        for (int y = 0; y < 576; y += 16)
            for (int x = 0; x < 720; x += 16)
                p.fillRect(x, y, 16, 16, ((x + y) / 16) % 2 ? kGrey : kWhite);
    }
    QDir().mkpath(root.native(data + "\\Skins\\seq"));
    ASSERT_TRUE(checks.save(root.native(data + "\\Skins\\checks.jpg"), "JPG", 95));
    for (int i = 1; i <= 3; ++i) {
        QImage frame(96, 48, QImage::Format_ARGB32);
        frame.fill(kSequence);
        ASSERT_TRUE(frame.save(root.native(
            data + QStringLiteral("\\Skins\\seq\\bar%1.png").arg(i, 3, 10, QLatin1Char('0')))));
    }

    auto *pref = qobject_cast<frmPref *>(platform::windows::load(QStringLiteral("frmPref")));
    ASSERT_TRUE(pref);
    pref->txtNNMarginLeft->setText(QStringLiteral("200"));
    pref->txtNNMarginTop->setText(QStringLiteral("300"));
    pref->txtNowTextSize->setText(QStringLiteral("28"));
    pref->lblSkinName->setText(data + "\\Skins\\seq\\bar001.png");
    pref->cmdOpenPNG2->click();
    auto *picker
        = qobject_cast<frmShowPNG *>(platform::windows::find(QStringLiteral("frmShowPNG")));
    ASSERT_TRUE(picker) << said();
    // The preview starts a second after the picker loads.
    ASSERT_TRUE(waitFor([&] { return picker->Timer2->isActive(); }, WaitMs)) << said();
    const auto shows = [&](const QPoint &text) {
        const QImage frame = composed(picker->Pexor1);
        return !frame.isNull() && near(frame.pixel(40, 20), kSequence)
            && pixelsNear(frame, QRect(150, 400, 200, 100), kGrey) > 1000
            && pixelsNear(frame, QRect(text, QSize(60, 40)), kYellow) > 20;
    };
    EXPECT_TRUE(waitFor([&] { return shows(QPoint(200, 300)); }, WaitMs)) << said();
    EXPECT_EQ(pixelsNear(composed(picker->Pexor1), QRect(400, 100, 60, 40), kYellow), 0);

    for (int i = 0; i < 10; ++i)
        picker->cmdMoveRight2->click();
    for (int i = 0; i < 10; ++i)
        picker->Command9->click();
    picker->Command3->click();
    EXPECT_EQ(pref->txtNNMarginLeft->text(), "400");
    EXPECT_EQ(pref->txtNNMarginTop->text(), "100");
    EXPECT_TRUE(waitFor([&] { return shows(QPoint(400, 100)); }, WaitMs)) << said();
    EXPECT_EQ(pixelsNear(composed(picker->Pexor1), QRect(200, 300, 60, 40), kYellow), 0);
}

// News, Breaking News, Use PNG/TGA, a picture picked in the browser, the text moved with the
// arrows, PLAY, OK, EXIT, Save: the place the positioning window shows is the place saved.
TEST_F(StationConfigSession, TheBreakingNewsTextIsSavedWhereThePositioningWindowShowsIt)
{
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    const QString data = store().DataFolder;
    QDir().mkpath(root.native(data + "\\Skins\\bn"));
    QImage checks(64, 64, QImage::Format_RGB32);
    checks.fill(kGrey);
    ASSERT_TRUE(checks.save(root.native(data + "\\Skins\\checks.jpg"), "JPG"));
    QImage bar(400, 60, QImage::Format_ARGB32);
    bar.fill(kSequence);
    ASSERT_TRUE(bar.save(root.native(data + "\\Skins\\bn\\bn001.png")));

    frmShowPNG *picker = pickSequence(data + "\\Skins\\bn", 1);
    ASSERT_TRUE(picker) << said();
    auto *news = qobject_cast<frmNewsRelevant *>(
        platform::windows::find(QStringLiteral("frmNewsRelevant")));
    ASSERT_TRUE(news);
    EXPECT_EQ(picker->lblMode->text(), "BREAKING");
    // The preview shows the place the news window holds.
    EXPECT_EQ(picker->lblLeft->text(), "50");
    EXPECT_EQ(picker->lbltop->text(), "85");

    for (int i = 0; i < 9; ++i)
        picker->cmdMoveRight2->click();
    for (int i = 0; i < 5; ++i)
        picker->cmdMoveRight->click();
    for (int i = 0; i < 2; ++i)
        picker->Command9->click();
    ASSERT_EQ(picker->lblLeft->text(), "240");
    ASSERT_EQ(picker->lbltop->text(), "45");
    picker->Command6->click();
    EXPECT_EQ(picker->lblLeft->text(), "240");
    EXPECT_EQ(picker->lbltop->text(), "45");
    picker->Command3->click();
    picker->Command4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    news->cmdSave->click();

    const QString settings = data + "\\keldra.ini";
    const auto key = [&](const char *name) {
        return platform::profile::readString(
            settings, "General", QString::fromLatin1(name), QString(), 128);
    };
    EXPECT_EQ(key("BNTextMarginLeft"), "240") << said();
    EXPECT_EQ(key("BNTextMarginTop"), "45");
    EXPECT_EQ(key("BnewsSWF"), data + "\\Skins\\bn\\bn001.png");
    EXPECT_EQ(store().BNTextMarginLeft, 240);
    EXPECT_EQ(store().BNTextMarginTop, 45);
}

// News, Breaking News, Use PNG/TGA, bt001.tga picked: the positioning window's preview shows
// the sequence as drawn, whichever corner its files start from; Save keeps the file chosen.
TEST_F(StationConfigSession, ThePositioningWindowPreviewsATgaSequenceAsDrawn)
{
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    const QString data = store().DataFolder;
    QDir().mkpath(root.native(data + "\\Skins"));
    QImage checks(64, 64, QImage::Format_RGB32);
    checks.fill(kGrey);
    ASSERT_TRUE(checks.save(root.native(data + "\\Skins\\checks.jpg"), "JPG"));
    // Red over green, the left half's top in white.
    QImage drawn(200, 60, QImage::Format_ARGB32);
    drawn.fill(qRgb(255, 0, 0));
    for (int y = 30; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            drawn.setPixel(x, y, qRgb(0, 255, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            drawn.setPixel(x, y, kWhite);
    // The format's usual bottom origin, the top origin run-length, the bottom right corner.
    root.writeFile(data + "\\Skins\\bn\\bt001.tga", testing_support::tgaFile(drawn, { 32 }));
    root.writeFile(data + "\\Skins\\bn\\bt002.tga",
        testing_support::tgaFile(drawn, { 24, true, true }));
    root.writeFile(data + "\\Skins\\bn\\bt003.tga",
        testing_support::tgaFile(drawn, { 32, false, false, true }));

    frmShowPNG *picker = pickSequence(data + "\\Skins\\bn", 3);
    ASSERT_TRUE(picker) << said();
    auto *news = qobject_cast<frmNewsRelevant *>(
        platform::windows::find(QStringLiteral("frmNewsRelevant")));
    ASSERT_TRUE(news);
    // The preview lays the sequence at the top left; each of its frames is seen as drawn.
    const auto asDrawn = [&](const QImage &frame) {
        return !frame.isNull() && near(frame.pixel(150, 10), qRgb(255, 0, 0))
            && near(frame.pixel(20, 10), kWhite) && near(frame.pixel(20, 50), qRgb(0, 255, 0))
            && near(frame.pixel(150, 50), qRgb(0, 255, 0));
    };
    ASSERT_TRUE(waitFor([&] { return asDrawn(composed(picker->Pexor1)); }, WaitMs))
        << std::hex << composed(picker->Pexor1).pixel(20, 10) << said();
    // The three files played once at 25 frames a second, each frame looked at, the last staying.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(20);
        EXPECT_TRUE(asDrawn(composed(picker->Pexor1))) << i;
    }
    picker->Command6->click();
    picker->Command3->click();
    picker->Command4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    news->cmdSave->click();
    EXPECT_EQ(platform::profile::readString(
                  data + "\\keldra.ini", "General", QStringLiteral("BnewsSWF"), QString(), 128),
        data + "\\Skins\\bn\\bt001.tga")
        << said();
}

// News, Use PNG/TGA, t001.tga of one folder; in the positioning window CHANGE and a sequence of
// another folder picked: the preview plays the new sequence, and OK hands the new file back.
TEST_F(StationConfigSession, ThePositioningWindowPreviewsTheSequencePickedByChange)
{
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    const QString data = store().DataFolder;
    QImage checks(64, 64, QImage::Format_RGB32);
    checks.fill(kGrey);
    QDir().mkpath(root.native(data + "\\Skins"));
    ASSERT_TRUE(checks.save(root.native(data + "\\Skins\\checks.jpg"), "JPG"));
    QImage red(200, 60, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    QImage green(200, 60, QImage::Format_ARGB32);
    green.fill(qRgb(0, 255, 0));
    for (int i = 1; i <= 2; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        root.writeFile(data + "\\Skins\\first\\t" + n + ".tga", testing_support::tgaFile(red, { 32 }));
        root.writeFile(data + "\\Skins\\second\\s" + n + ".tga", testing_support::tgaFile(green, { 32 }));
    }

    frmShowPNG *picker = pickSequence(data + "\\Skins\\first", 2);
    ASSERT_TRUE(picker) << said();
    const auto shows = [&](QRgb colour) {
        const QImage frame = composed(picker->Pexor1);
        return !frame.isNull() && near(frame.pixel(150, 30), colour);
    };
    ASSERT_TRUE(waitFor([&] { return shows(qRgb(255, 0, 0)); }, WaitMs)) << said();

    picker->Command5->click();
    auto *browser = qobject_cast<frmBrowse *>(platform::windows::find(QStringLiteral("frmBrowse")));
    ASSERT_TRUE(browser) << said();
    ASSERT_TRUE(browser->setDirPath(data + "\\Skins\\second"));
    browser->File1->setCurrentRow(0);
    browser->Command2->click();
    EXPECT_EQ(picker->lblPNGFile->text(), data + "\\Skins\\second\\s001.tga");
    EXPECT_TRUE(waitFor([&] { return shows(qRgb(0, 255, 0)); }, WaitMs))
        << std::hex << composed(picker->Pexor1).pixel(150, 30) << said();
    picker->Command3->click();
    auto *news = qobject_cast<frmNewsRelevant *>(
        platform::windows::find(QStringLiteral("frmNewsRelevant")));
    ASSERT_TRUE(news);
    EXPECT_EQ(news->lblSwfName->text(), data + "\\Skins\\second\\s001.tga");
    EXPECT_TRUE(shows(qRgb(0, 255, 0)));
}

// Input 1's settings opened from the working window list the fake devices; Start shows the test
// camera in the window's own player; OK stores the input, and a live session then shows it.
TEST_F(StationConfigSession, TheLiveInputSettingsPreviewAndStoreTheCameraForTheSession)
{
    qputenv("KELVANE_FAKE_DEVICES", "1");
    start("Quillor3", "qlvr.ini", "C:\\Quillor3");
    SettingsStore &s = store();
    s.InCardNo = -1;
    s.AudioCardNo = -1;
    QWidget *working = platform::windows::load(QStringLiteral("frmMovieData"));
    ASSERT_TRUE(working);
    auto *button = working->findChild<QPushButton *>(QStringLiteral("cmdInputSet1"));
    ASSERT_TRUE(button);
    button->click();
    auto *tv = qobject_cast<frmTV *>(platform::windows::find(QStringLiteral("frmTV")));
    ASSERT_TRUE(tv) << said();
    EXPECT_TRUE(tv->isVisible());
    EXPECT_EQ(tv->cboCard->itemText(0), "Kelvane Test Camera");
    EXPECT_EQ(tv->cboCard->count(), 3);
    EXPECT_EQ(tv->cmbAudio->itemText(0), "Kelvane Test Microphone 1");
    EXPECT_EQ(tv->cmbAudio->itemText(1), "Kelvane Test Microphone 2");

    tv->cboCard->setCurrentIndex(0);
    emit tv->cboCard->activated(0);
    tv->cboInputNo->setCurrentIndex(0);
    emit tv->cboInputNo->activated(0);
    tv->cmbAudio->setCurrentIndex(0);
    emit tv->cmbAudio->activated(0);
    tv->txtWidth->setText(QStringLiteral("320"));
    tv->txtHeight->setText(QStringLiteral("240"));
    tv->txtFrName->setText(QStringLiteral("Studio"));
    tv->cmdStart->click();
    // The test camera's bars from the left: white, yellow, cyan, green, magenta, red, blue.
    const auto bars = [](Pexor *player) {
        const QImage frame = composed(player);
        return !frame.isNull()
            && near(frame.pixel(int(frame.width() * 1.5 / 7), int(frame.height() * 0.3)), kYellow)
            && near(frame.pixel(int(frame.width() * 5.5 / 7), int(frame.height() * 0.3)),
                qRgb(255, 0, 0));
    };
    EXPECT_TRUE(waitFor([&] { return bars(tv->Pexor1); }, WaitMs)) << said();

    tv->Command23->click();
    EXPECT_FALSE(platform::windows::isLoaded("frmTV"));
    EXPECT_EQ(button->text(), "Studio");
    const QString ini = s.IniPath;
    const auto key = [&](const char *name) {
        return platform::profile::readString(ini, QStringLiteral("General"),
            QString::fromLatin1(name), QStringLiteral("<none>"), 200);
    };
    EXPECT_EQ(key("InCardNo"), "0");
    EXPECT_EQ(key("InWidth"), "320");
    EXPECT_EQ(key("FriendlyName1"), "Studio");
    EXPECT_EQ(key("AudioCardNo"), "0");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    platform::windows::call(QStringLiteral("frmMovieData"), QStringLiteral("cmdStartLive_Click"));
    auto *output = qobject_cast<frmPlay *>(platform::windows::find(QStringLiteral("frmPlay")));
    ASSERT_TRUE(output) << said();
    EXPECT_TRUE(waitFor([&] { return bars(output->Pexor1); }, WaitMs)) << said();
    qunsetenv("KELVANE_FAKE_DEVICES");
}
