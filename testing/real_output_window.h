#pragma once

// The real output window frmPlay with its real on-air graphics, for the tests of the windows that
// reach the output by name. Every call its graphics make on the output player is reported through
// the recording output window's recorder, in the same words, before it reaches the real player.

#include "playout/frmPlay.h"
#include "testing/output_window_fake.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

namespace real_output {

class Output : public frmPlay {
    Q_OBJECT

public:
    Output();
    ~Output() override;

    // A timer of the window or of its graphics by name, or nullptr.
    QTimer *timer(const char *name) const;
    // The output frame composed now from the player's layers, at the settings' frame size.
    QImage composedFrame();

private:
    class Recorder;
    std::unique_ptr<Recorder> m_recorder;
    int64_t m_frameNumber = 0;
};

// The real graphics behind the recording output window for the life of a scope: each procedure of
// a graphic that the recording window gets is passed on, with its arguments, to a real output
// window of its own (not the loaded one), whose player calls are reported in its place. What the
// recording window itself answers (the session's procedures, its values) stays the recording
// window's.
class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    Output &window() { return *m_window; }
    // Whether the procedure is one the real graphics answer in the recording window's place.
    static bool isGraphicsProcedure(const QString &procedure);
    // Whether the procedure is reported as well as passed on: the vertical banner lays its layer
    // on the real player directly, past the recorder (its layer is read from the player), the
    // weather key is itself the step, and the manual score bar's values are set on its movie,
    // which keeps no log of them.
    static bool isReportedToo(const QString &procedure);

private:
    std::unique_ptr<Output> m_window;
};

} // namespace real_output
