/*
 * Runs the real FLC viewer window opened from the settings window and checks what its slider does
 * to the stored offset, the settings box and the output window. The slider counts down from 576 as
 * the offset counts up, so a move puts 576 minus its value into the label and the store at once,
 * while the settings box gets the text only on OK.
 */
#include "config/frmViewFLC.h"
#include "config/tests/pref_fixture.h"
#include "player/flc_player.h"
#include "playlist/file_list_box.h"
#include "testing/flc_file.h"
#include "testing/output_window_fake.h"
#include "testing/real_output_window.h"
#include "testing/wait_for.h"

#include <QSlider>

namespace {

class FlcViewerTest : public PrefTest {
protected:
    void SetUp() override
    {
        PrefTest::SetUp();
        // Other tests of this program put a stand-in under this name.
        platform::windows::registerWindow(
            QStringLiteral("frmViewFLC"), [] { return new frmViewFLC; },
            &frmViewFLC::staticMetaObject);
    }

    frmViewFLC *viewer() const
    {
        return qobject_cast<frmViewFLC *>(platform::windows::find(QStringLiteral("frmViewFLC")));
    }
};

TEST_F(FlcViewerTest, TheSliderAndTheOffsetFollowEachOther)
{
    frmPref *pref = open();
    struct Case {
        const char *offset; // in the settings window
        int slider; // where Config FLC puts the slider
        int moveTo;
        const char *shown;
    };
    // Slider and offset add up to 576: 40 starts at 536, and moving to 500 gives 76. Each moveTo
    // differs from the starting value, because QSlider emits valueChanged only on a change.
    const Case cases[] = {
        { "40", 536, 500, "76" },
        { "0", 576, 0, "576" },
        { "576", 0, 576, "0" },
        // Held within the slider's range.
        { "-100", 576, 10, "566" },
        { "900", 0, 20, "556" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        pref->txtFLCOffset->setText(QString::fromLatin1(c.offset));
        pref->Command21->click();
        frmViewFLC *w = viewer();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Slider1->maximum(), 576);
        EXPECT_FALSE(w->Slider1->hasTracking());
        EXPECT_EQ(w->Slider1->value(), c.slider);
        // OK with no move hands back what came in.
        EXPECT_EQ(w->lblOffset->text(), QString::fromLatin1(c.offset));
        // Holding the slider in range must not alter the setting: -100 comes back as -100 although
        // the slider sits at 576, until a move replaces it.
        w->cmdOK->click();
        EXPECT_EQ(pref->txtFLCOffset->text(), QString::fromLatin1(c.offset));
        w->Slider1->setValue(c.moveTo);
        EXPECT_EQ(w->lblOffset->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(store().FLCOffSet, QString::fromLatin1(c.shown).toInt());
        w->cmdOK->click();
        EXPECT_EQ(pref->txtFLCOffset->text(), QString::fromLatin1(c.shown));
        // OK leaves the window loaded; only Cancel unloads it, so the next pass loads it afresh.
        EXPECT_TRUE(platform::windows::isLoaded("frmViewFLC"));
        w->cmdCancel->click();
        EXPECT_FALSE(platform::windows::isLoaded("frmViewFLC"));
    }
}

TEST_F(FlcViewerTest, TheOutputsStripMovesOnlyOnAir)
{
    // Not loaded, the output window is never loaded for it.
    store().ChannelStarted = 1;
    platform::windows::load(QStringLiteral("frmViewFLC"))
        ->findChild<QSlider *>("Slider1")
        ->setValue(100);
    EXPECT_FALSE(platform::windows::isLoaded("frmPlay"));

    output_fake::Registration registration;
    registration.load();
    // The strip's player of the real FLC graphic.
    real_output::Graphics graphics;
    auto *strip = graphics.window().findChild<QWidget *>(QStringLiteral("MasFLCPlayer1"));
    ASSERT_NE(strip, nullptr);
    strip->move(0, -100);
    // Off air the move to 300 leaves the strip at the -100 set above; on air its top becomes minus
    // the slider value, so 500 gives -500. The offset ends as 576 - 500 = 76.
    for (int onAir = 0; onAir < 2; ++onAir) {
        store().ChannelStarted = int16_t(onAir);
        viewer()->Slider1->setValue(onAir ? 500 : 300);
        EXPECT_EQ(strip->y(), onAir ? -500 : -100) << onAir;
    }
    EXPECT_EQ(store().FLCOffSet, 76);
}

TEST_F(FlcViewerTest, AClickedFilePlaysStretchedInTheBox)
{
    root.writeFile(
        "C:\\Data\\ads\\promo.flc", testing_support::flcFile(40, 30, { Qt::red, Qt::yellow }, 20));
    root.writeFile("C:\\Data\\ads\\notes.txt", "x");
    auto *w = qobject_cast<frmViewFLC *>(platform::windows::load(QStringLiteral("frmViewFLC")));
    w->show();
    ASSERT_EQ(w->File1->count(), 1);
    int ends = 0;
    QObject::connect(w->MasFLCPlayer1, &FlcPlayer::EndAnimation, [&ends] { ++ends; });
    w->File1->setCurrentRow(0);
    emit w->File1->Click();
    EXPECT_TRUE(w->MasFLCPlayer1->Stretch());
    EXPECT_EQ(w->MasFLCPlayer1->FileName(), "C:\\Data\\ads\\promo.flc");
    EXPECT_EQ(w->MasFLCPlayer1->size(), QSize(320, 240));
    ASSERT_TRUE(testing_support::waitFor([&] { return ends > 0; }, 10000));
    const QImage shown = w->MasFLCPlayer1->grab().toImage();
    // Stretching 40 x 30 to 320 x 240 is a factor of 8, so this pixel comes from about (38, 28)
    // and lies outside an unstretched picture; yellow is the last frame.
    EXPECT_EQ(shown.pixelColor(310, 230), QColor(Qt::yellow));
}

} // namespace
