/*
 * Gives GraphicsStandIn a concrete subclass whose overrides do nothing or answer false, zero or an
 * empty picture, so whatever a test observes comes from the base class. The one exception is
 * HideScrollsOnly, which writes its mark into the settings store. The fixture adds nothing to
 * PlayoutTest beyond a suite name.
 */
#include "playout_fixture.h"

#include "playout/output_stand_ins.h"

#include <QFile>

using namespace playout_testing;

// What the built graphics bring, empty: the stand-in's own behaviour alone.
class StandIn : public GraphicsStandIn {
public:
    using GraphicsStandIn::GraphicsStandIn;
    // Marking each one override turns a changed signature in the base into a compile error here,
    // instead of a method that is quietly no longer called.
    void HideInfoLinesOnly() override { }
    void clearNewsBarFlags() override { }
    bool breakingNewsIsSequence() const override { return false; }
    void disableTimer(const QString &) override { }
    // The setter below drops its value, so this answers false even right after true was set.
    bool BreakingNewsShowing() const override { return false; }
    void setBreakingNewsShowing(bool) override { }
    void ShowBreakingNews(int) override { }
    void placeNewsBoxes() override { }
    void LoadEmergencyLine(int) override { }
    void showEmergencyLine(int) override { }
    void stackEmergencyLines(bool, bool) override { }
    // Magic bars, time box, banner cycle, weather box.
    void showMagicBarsNow() override { }
    void HideMagicBars() override { }
    int MagicBarsAreShowing() const override { return 0; }
    void ShowTimeBoxNow() override { }
    void HideTimeBoxNow() override { }
    void setBannerCycleEnabled(bool) override { }
    void resetBannerCycle() override { }
    bool weatherBoxVisible() const override { return false; }
    void KeyForWeatherPressed() override { }
    void ApplyInstructionFile(const QString &) override { }
    void EnableLogos() override { }
    void LoadNShowChannelLogoz(int) override { }
    void HideChannelLogozForAds() override { }
    void ShowWaterMark(const QImage &) override { }
    void clearOverlayFlags() override { }
    void HideMovieNameContinuous() override { }
    void ShowMovieNameContinuous() override { }
    void HideYouAreWatching() override { }
    void FillComingUpFromPlaylist() override { }
    void FillComingUpFromSchedule(const QString &) override { }
    void startComingUpMovie(int, int) override { }
    QImage comingUpPicture() override { return {}; }
    void enableComingUpRefresh() override { }
    void FlashOver() override { }
    // The scroll ads' hide marks the scrolls hidden, which the instruction file's test reads.
    void HideScrollsOnly() override { store().ScrollState = 2; }
    // Does not undo the mark of HideScrollsOnly: after a hide and a show ScrollState still reads
    // 2.
    void ShowScrollsOnly() override { }
    void tmrForScrollStart_Timer() override { }
    void StopScrollEngine() override { }
    void SkipToNextAD() override { }
};

class GraphicsStandInTest : public PlayoutTest { };
