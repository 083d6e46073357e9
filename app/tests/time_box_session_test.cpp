// The time box against the real player in this process: ticked on in the settings window during
// a session it goes on air at once with its time, and at the end of the list it shows its time
// or nothing, never an empty box.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "config/frmPref.h"
#include "core/store.h"
#include "overlays/overlay_graphics.h"
#include "platform/flash_player.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "playout/playout.h"
#include "testing/wait_for.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using session_frame::near;
using session_frame::pixelAt;
using session_frame::pixelsNear;
using testing_support::waitFor;

constexpr int WaitMs = 30000;
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb ClockText = qRgb(160, 0, 0);
const QRect ClockBox(1000, 400, 100, 50);

// Yellow with the time over the date in dark red.
QByteArray clockMovie()
{
    return session_frame::clockMovie(Yellow, ClockText, 12);
}

class TimeBoxSession : public LiveFixture {
protected:
    void TearDown() override
    {
        for (const char *name : { "frmPref", "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        LiveFixture::TearDown();
    }

    frmPlay *startSession(int showTimeBox, int seconds)
    {
        prepareDirectStart(root,
            "ShowTimeBox=" + QByteArray::number(showTimeBox)
                + "\r\nCLOCKLEFT=1000\r\nCLOCKTOP=400\r\n");
        root.writeFile("C:\\Keldra3\\skins\\timebox\\timebox.swf", clockMovie());
        QString error;
        EXPECT_TRUE(writeBlueClipList(root, seconds, &error)) << error.toStdString();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        m_output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        return m_output;
    }

    bool programmeOnAir()
    {
        return waitFor([&] { return near(pixelAt(m_output, 40, 200), Blue); }, WaitMs);
    }
    int clockTextPixels() { return pixelsNear(m_output, ClockBox, ClockText, 60); }
    int clockBoxPixels() { return pixelsNear(m_output, ClockBox, Yellow, 60); }
    // The box with its time and date.
    bool clockWithItsTime()
    {
        return waitFor([&] { return clockBoxPixels() > 500 && clockTextPixels() > 20; }, WaitMs);
    }
    std::string seen()
    {
        return "box " + std::to_string(clockBoxPixels()) + ", text "
            + std::to_string(clockTextPixels()) + "\n" + said();
    }

    frmPlay *m_output = nullptr;
    std::unique_ptr<frmMain> m_main;
};

} // namespace

TEST_F(TimeBoxSession, TickedOnInTheSettingsDuringASessionTheClockGoesOnAirAtOnceWithItsTime)
{
    ASSERT_NE(startSession(0, 60), nullptr) << said();
    ASSERT_TRUE(programmeOnAir()) << said();
    EXPECT_EQ(clockBoxPixels(), 0);

    auto *settings = qobject_cast<frmPref *>(platform::windows::load("frmPref"));
    ASSERT_NE(settings, nullptr);
    settings->show();
    settings->Check4->click();
    ASSERT_TRUE(settings->Check4->isChecked());
    settings->cmdOK->click();
    EXPECT_EQ(store().ShowTimeBox, 1);
    EXPECT_TRUE(clockWithItsTime()) << seen();

    // Ticked off and saved, it goes at once and stays off.
    settings->Check4->click();
    settings->cmdOK->click();
    EXPECT_EQ(store().ShowTimeBox, 0);
    EXPECT_TRUE(waitFor([&] { return clockBoxPixels() == 0; }, WaitMs)) << seen();
}

TEST_F(TimeBoxSession, SwitchedOnDuringTheListTheClockShowsItsTimeAtTheEndOfTheList)
{
    ASSERT_NE(startSession(0, 3), nullptr) << said();
    ASSERT_TRUE(programmeOnAir()) << said();
    // As a Save of the settings window sets it, the box itself left to the next showing.
    store().ShowTimeBox = 1;
    ASSERT_TRUE(waitFor(
        [&] { return m_output->playout().state.onAir == OnAirKind::ListEnded; }, WaitMs));
    // The overlays come back 250 ms after the end.
    EXPECT_TRUE(clockWithItsTime()) << seen();
    QTest::qWait(1000);
    EXPECT_GT(clockTextPixels(), 20) << seen();
}
