// The settings window in the real program, in this process: opened from the main menu on a fresh
// root, saved, read back by a new start; and on air on the real player, where its volume slider
// and its Save reach the session at once.
#include "app/frmMain.h"
#include "app/tests/live_fixture.h"
#include "config/frmPref.h"
#include "playlist/frmMovieData.h"
#include "testing/wait_for.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>

namespace {

// Runs the main form inside the test process on a temporary root. Each start clears the settings
// store and builds a new form, so what a second start holds has come back through the root's
// files.
class SettingsProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        // The guard options and the product name must be in place before startProgram, because the
        // form is built and loaded there.
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QStringLiteral("Keldra3"));
        QDir().mkpath(root.native("C:\\Keldra3"));
        startProgram();
    }

    void TearDown() override
    {
        // The windows and the main form go first, while the product name and guard options they
        // ran under still stand.
        stopProgram();
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    void startProgram()
    {
        resetStore();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
    }

    // Ends a run so that startProgram can follow in the same test. No event loop runs in between,
    // so deletions posted with deleteLater are delivered by hand before the main form goes.
    void stopProgram()
    {
        for (const char *name : { "frmPref", "frmMsgBox" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
    }

    QPushButton *settingsButton() const
    {
        QWidget *panel = m_main->findChild<QLabel *>(QStringLiteral("picKeldra"));
        if (!panel)
            return nullptr;
        // The pattern takes StyleButton4 alone or with an index, such as StyleButton4(2), but not
        // StyleButton40.
        const QList<QPushButton *> buttons = panel->findChildren<QPushButton *>(
            QRegularExpression(QStringLiteral(R"(^StyleButton4(\(\d+\))?$)")));
        return buttons.isEmpty() ? nullptr : buttons.first();
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    std::unique_ptr<frmMain> m_main;

private:
    // Initialised when the fixture is constructed, before SetUp changes the name, so it holds the
    // name to put back.
    const QString m_product = platform::productName();
};

TEST_F(SettingsProgram, TheMenuOpensItAndANewStartReadsWhatItSaved)
{
    QPushButton *settings = settingsButton();
    ASSERT_TRUE(settings);
    settings->click();
    auto *w = qobject_cast<frmPref *>(platform::windows::find(QStringLiteral("frmPref")));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // Read before OK is pressed, so this content does not depend on the save.
    EXPECT_EQ(root.readFile("C:\\Kelvane\\d.ini"), QByteArray("[Part]\r\nKey=20\r\n"));

    w->txtSHUTTime->setText(QStringLiteral("0230"));
    w->txtHz->setText(QStringLiteral("60"));
    w->OptionRes[1]->setChecked(true);
    w->chkLoopPL->setChecked(true);
    w->txtScrollTop->setText(QStringLiteral("300"));
    // The spaces around the value are there to be dropped: the new start reads poll7.
    w->txtKHID->setText(QStringLiteral(" poll7 "));
    w->TextDrive->setText(QStringLiteral("C"));
    // The store holds this as the number 12345, yet the reopened window must show all seven digits
    // again.
    w->txtPhoneCode->setText(QStringLiteral("0012345"));
    w->cmdOK->click();
    ASSERT_TRUE(w->picMsg->isHidden()) << w->lblMsg->text().toStdString();
    const QString ini = QString::fromLatin1(root.readFile("C:\\Keldra3\\keldra.ini"));
    // The line breaks on both sides make this match a whole line, so a longer key or value would
    // fail.
    EXPECT_TRUE(ini.contains(QLatin1String("\r\nShutPCTime=0230\r\n"))) << ini.toStdString();
    EXPECT_EQ(root.readFile("C:\\Kelvane\\Resolution.ini"),
        QByteArray("[General]\r\nResolution=1920\r\n"));

    stopProgram();
    startProgram();
    const SettingsStore &s = store();
    EXPECT_EQ(s.ShutPCTime, QLatin1String("0230"));
    EXPECT_EQ(s.RefHz, 60);
    EXPECT_EQ(s.Resolution, 1920);
    EXPECT_EQ(s.LoopPlaylist, 1);
    EXPECT_EQ(s.SCROLLTOP, 300);
    EXPECT_EQ(s.JOVAKID, QLatin1String("poll7"));
    EXPECT_EQ(s.SecretPhoneCode, 12345);
    EXPECT_EQ(s.DataDrive, QLatin1String("C"));

    // stopProgram unloaded the first window, so w has to be looked up again.
    settingsButton()->click();
    w = qobject_cast<frmPref *>(platform::windows::find(QStringLiteral("frmPref")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtSHUTTime->text(), QLatin1String("0230"));
    EXPECT_TRUE(w->OptionRes[1]->isChecked());
    EXPECT_TRUE(w->chkLoopPL->isChecked());
    EXPECT_EQ(w->txtPhoneCode->text(), QLatin1String("0012345"));
}

class SettingsOnAir : public LiveFixture { };

TEST_F(SettingsOnAir, TheSliderSetsTheOutputVolumeAndSaveSwitchesTheScrollControls)
{
    start("Keldra3", "keldra.ini", "C:\\Keldra3");
    SettingsStore &s = store();
    useTestCamera(s);
    auto *console
        = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
    ASSERT_TRUE(console);
    console->cmdStartLive->click();
    auto *output = qobject_cast<frmPlay *>(platform::windows::find(QStringLiteral("frmPlay")));
    ASSERT_TRUE(output) << said();
    ASSERT_EQ(s.ChannelStarted, 1);

    auto *w = qobject_cast<frmPref *>(platform::windows::load(QStringLiteral("frmPref")));
    ASSERT_TRUE(w);
    // OK has not been pressed yet: the player must follow the slider itself.
    w->Slider1->setValue(37);
    EXPECT_EQ(output->Pexor1->Volume(), 37);

    auto *scrolls = console->findChild<QPushButton *>(QStringLiteral("cmdStartStopScrolls"));
    ASSERT_TRUE(scrolls);
    // Saving with the box ticked first proves the button enabled, so its disabled state after the
    // second save comes from clearing the box.
    w->Check1->setChecked(true);
    w->Label9->setText(QStringLiteral("ads.sc"));
    w->cmdOK->click();
    EXPECT_TRUE(scrolls->isEnabled());
    w->Check1->setChecked(false);
    w->cmdOK->click();
    ASSERT_TRUE(w->picMsg->isHidden()) << w->lblMsg->text().toStdString();
    EXPECT_EQ(s.ShowCrawlers, 0);
    EXPECT_FALSE(scrolls->isEnabled());
    platform::windows::unload(QStringLiteral("frmPref"));
}

} // namespace
