/*
 * Puts a recorder between the real output window's graphics and the player they draw with, and
 * sends a chosen set of procedures from the recording output window on to that real window. A
 * routed call enters through the lambda set by the Graphics constructor, is delivered by name to
 * the window, and the player calls its graphics make through playout().ports.Pexor1 are logged
 * before they reach the player. The port and the route are both shared state, so each is set in a
 * constructor and undone in the matching destructor. Composed frames don't pass the recorder: they
 * are drawn by the compositor of the window's own player.
 */
#include "testing/real_output_window.h"

#include "core/store.h"
#include "platform/handles.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "platform/windows.h"
#include "playout/playout.h"

#include <QSet>
#include <QTimer>

namespace real_output {

namespace {

const QString kOutput = QStringLiteral("frmPlay");

} // namespace

// The graphics' player: each call noted as the recording player notes it (a picture as a handle
// that is 0 for none), then passed on to the window's own player.
class Output::Recorder : public OutputPlayer {
public:
    // Wraps a player that already exists; nothing is logged or sent until the first call arrives.
    explicit Recorder(OutputPlayer &real)
        : m_real(real)
    {
    }

    void OpenFile(const QString &file, double start, double end, int unused) override
    {
        // Here, as in the other logged calls, the record is made before the call is passed on, so
        // it keeps the order in which the graphics asked and holds the call even if the player
        // throws.
        output_fake::record(QStringLiteral("OpenFile"), { file, start, end, unused });
        m_real.OpenFile(file, start, end, unused);
    }
    int Start() override
    {
        output_fake::record(QStringLiteral("Start"));
        return m_real.Start();
    }
    int Stop() override
    {
        output_fake::record(QStringLiteral("Stop"));
        return m_real.Stop();
    }
    void SetDestRect(int x, int y, int w, int h) override
    {
        output_fake::record(QStringLiteral("SetDestRect"), { x, y, w, h });
        m_real.SetDestRect(x, y, w, h);
    }
    void SetOverlayAlpha(int index, int alpha) override
    {
        output_fake::record(QStringLiteral("SetOverlayAlpha"), { index, alpha });
        m_real.SetOverlayAlpha(index, alpha);
    }
    void SetTextOverlay(int index, const QString &caption, int x, int y, const QString &fontName,
        int fontSize, int bold, int italic, int colour, int backColour, int scrollX,
        int scrollY) override
    {
        output_fake::record(QStringLiteral("SetTextOverlay"),
            { index, caption, x, y, fontName, fontSize, bold, italic, colour, backColour, scrollX,
                scrollY });
        m_real.SetTextOverlay(index, caption, x, y, fontName, fontSize, bold, italic, colour,
            backColour, scrollX, scrollY);
    }
    void SetBitmapOverlay(int index, const QImage &picture, int x, int y, int keyColour,
        int alpha, int scrollX, int scrollY) override
    {
        // The pixels leave no trace in the record: two different pictures laid at the same place
        // give equal entries.
        output_fake::record(QStringLiteral("SetBitmapOverlay"),
            { index, picture.isNull() ? 0 : 1, x, y, keyColour, alpha, scrollX, scrollY });
        m_real.SetBitmapOverlay(index, picture, x, y, keyColour, alpha, scrollX, scrollY);
    }
    void SetImageSequenceOverlay(
        int index, const QString &path, int x, int y, int keyColour, int alpha, int loop) override
    {
        output_fake::record(QStringLiteral("SetImageSequenceOverlay"),
            { index, path, x, y, keyColour, alpha, loop });
        m_real.SetImageSequenceOverlay(index, path, x, y, keyColour, alpha, loop);
    }
    int UpdateBitmapOverlayFromWindow(int index, QWidget *window) override
    {
        // A null window is logged as 0 without asking for its handle, and is still passed on as it
        // came.
        output_fake::record(QStringLiteral("UpdateBitmapOverlayFromWindow"),
            { index, window ? int(platform::handles::windowHandle(window)) : 0 });
        return m_real.UpdateBitmapOverlayFromWindow(index, window);
    }
    void SetEndPoint(int index, const QString &text, int endX) override
    {
        output_fake::record(QStringLiteral("SetEndPoint"), { index, text, endX });
        m_real.SetEndPoint(index, text, endX);
    }
    // Passed on without a record, as are the other position, duration, level and serial calls
    // here, prepareNext, and the mixer and deinterlace settings below; a test comparing the log
    // sees none of them.
    double Position() override { return m_real.Position(); }
    void setPosition(double seconds) override { m_real.setPosition(seconds); }
    double Duration() override { return m_real.Duration(); }
    int GetAudioLevel(int &left, int &right) override { return m_real.GetAudioLevel(left, right); }
    int graphSerial() const override { return m_real.graphSerial(); }
    void prepareNext(const QString &file, double start) override
    {
        m_real.prepareNext(file, start);
    }
    void OpenLive(int device, int input, int width, int height, int audio, int unused) override
    {
        output_fake::record(
            QStringLiteral("OpenLive"), { device, input, width, height, audio, unused });
        m_real.OpenLive(device, input, width, height, audio, unused);
    }
    void SetLiveOverlay(int index, int device, int input, int width, int height, int x, int y,
        int keyColour, int alpha, int scrollX, int scrollY, int audio, int unused) override
    {
        output_fake::record(QStringLiteral("SetLiveOverlay"),
            { index, device, input, width, height, x, y, keyColour, alpha, scrollX, scrollY,
                audio, unused });
        m_real.SetLiveOverlay(index, device, input, width, height, x, y, keyColour, alpha,
            scrollX, scrollY, audio, unused);
    }
    void SetVideoOverlay(
        int index, const QString &file, int x, int y, int keyColour, int alpha, int loop) override
    {
        output_fake::record(
            QStringLiteral("SetVideoOverlay"), { index, file, x, y, keyColour, alpha, loop });
        m_real.SetVideoOverlay(index, file, x, y, keyColour, alpha, loop);
    }
    void MoveOverlay(int index, int x, int y, int w, int h, int refWidth, int refHeight) override
    {
        output_fake::record(
            QStringLiteral("MoveOverlay"), { index, x, y, w, h, refWidth, refHeight });
        m_real.MoveOverlay(index, x, y, w, h, refWidth, refHeight);
    }
    void SetChromaKey(int index, int colour, int tolerance) override
    {
        output_fake::record(QStringLiteral("SetChromaKey"), { index, colour, tolerance });
        m_real.SetChromaKey(index, colour, tolerance);
    }
    void setDVMixer(int value) override { m_real.setDVMixer(value); }
    void setDeinterlaceInput(int value) override { m_real.setDeinterlaceInput(value); }

    OutputPlayer &real() { return m_real; }

private:
    // Not owned: the player must outlive the recorder, and ~Output takes it back from here to
    // restore the port.
    OutputPlayer &m_real;
};

// The frmPlay base is already built when this body runs. The port must hold a player by then,
// since it is dereferenced without a check.
Output::Output()
{
    // A reference to the port itself, so the assignment below swaps the player for whoever reads
    // the port, not just a local copy.
    OutputPlayer *&graphicsPlayer = playout().ports.Pexor1;
    m_recorder = std::make_unique<Recorder>(*graphicsPlayer);
    graphicsPlayer = m_recorder.get();
}

// The body runs before m_recorder is freed and before the frmPlay destructor, so the port no
// longer points at the recorder when either happens.
Output::~Output()
{
    // The window's own stop, run as it is destroyed, reaches the real player: the recorder goes
    // first.
    playout().ports.Pexor1 = &m_recorder->real();
}

QTimer *Output::timer(const char *name) const
{
    // The search goes through the whole child tree, so timers owned by nested objects of the
    // window are found too.
    return findChild<QTimer *>(QString::fromLatin1(name));
}

QImage Output::composedFrame()
{
    pexorin::Compositor &compositor = Pexor1->compositor();
    const QSize size(int(store().FrameWidth), int(store().FrameHeight));
    // Resized only when the settings differ from the compositor's size, so repeated frames at one
    // size leave it alone.
    if (compositor.frameSize() != size)
        compositor.setFrameSize(size.width(), size.height());
    // A new QImage holds uninitialised memory; the black fill gives a defined value to pixels the
    // compositor leaves untouched.
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    // The counter is raised before use, so the first frame composed is number 1 and no two frames
    // of one window share a number.
    compositor.composeFrame(frame.bits(), int(frame.bytesPerLine()), frame.width(),
        frame.height(), ++m_frameNumber);
    return frame;
}

bool Graphics::isGraphicsProcedure(const QString &procedure)
{
    // Names match exactly, case included. A name added here must be one the window answers, or the
    // route ends the test program.
    static const QSet<QString> names = { "ShowInfoLine", "FadeOutInfoLine", "StopInfoLineFade",
        "SetLogoText", "ShowDirectScores", "HideDirectScores",
        "ShowCricketScores", "ShowPollBox", "HidePollBox", "RefreshWaterMark", "SetLogoAlpha",
        "StopScalaWatch", "StartBannerCycle", "HideTimeBoxPicture", "HideBreakingNewsLayers",
        "ShowBackInPicture", "ShowBackInCountdown", "EndBackIn", "PlaceLogos", "PlaceTimeBox",
        "PlaceScores", "PlaceWeatherBox", "PlaceWatermark", "PlacePIP", "PlayVideoOverLive",
        "EndVideoOverLive", "LayLiveMontagePicture", "PlayLiveMontageVideo",
        "LayLiveBackgroundPicture", "PlayLiveBackgroundVideo", "KeyLiveInput1", "HideLiveLayers",
        "LayItemChromaPicture", "PlayCricketReplay", "PlaceFromLayout", "ShowWaterMarkFile",
        "PlaceFLCStrip", "PlaceFLCPlayer", "PlaceBreakingNews", "StopBannerRefresh",
        "LoadVerticalBanner" };
    return names.contains(procedure);
}

bool Graphics::isReportedToo(const QString &procedure)
{
    // No name here is also in the set above; the route asks both, so a procedure needs to stand in
    // only one.
    static const QSet<QString> names
        = { "LayVerticalBanner", "HideVerticalBanner", "KeyVerticalBanner", "KeyForWeatherPressed",
              "SendDirectScores" };
    return names.contains(procedure);
}

Graphics::Graphics()
    : m_window(std::make_unique<Output>())
{
    m_window->setObjectName(kOutput);
    // The lambda keeps this object's address, so the route must be cleared before the object goes,
    // which the destructor does.
    output_fake::setRoute([this](const QString &procedure, const QVariantList &args) {
        const bool reported = isReportedToo(procedure);
        // False leaves the procedure to the recording window; nothing has been reported or called
        // at this point.
        if (!reported && !isGraphicsProcedure(procedure))
            return false;
        // Reported before the call, so the procedure's entry comes ahead of the player calls it
        // causes.
        if (reported)
            output_fake::report(procedure, args);
        // Called on this window by pointer, so a loaded window with the same name is not reached
        // by mistake.
        const platform::windows::CallResult done
            = platform::windows::callOn(m_window.get(), procedure, args);
        // A listed procedure the window lacks stops the whole test program, since going on would
        // silently lose a graphic the test relies on.
        if (!done.delivered())
            qFatal("the real output window does not answer %s", qPrintable(procedure));
        return true;
    });
}

Graphics::~Graphics()
{
    // Cleared in the body, before the m_window member is destroyed, so no procedure is routed to a
    // window being torn down.
    output_fake::setRoute({});
}

} // namespace real_output
