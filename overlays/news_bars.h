#pragma once

#include "overlays/info_lines.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class PictureBox;
struct PlayoutPorts;

// The info lines on air, one graphic: each line's text (InfoLines) over its news bar, the bar's
// fade-in the first time the line is started, and all lines and bars off air. The fade runs on a
// timer of its own, one alpha step a tick; a start or a take-off during it ends it first. A line
// switched off in the news window fades out on a timer shared by the four lines.
// Whether the lines run is the graphic's own state, which the console's info-line button shows:
// the console sets it when it starts or stops them, the news window when it switches a line on,
// and the window's unload clears it; a break's take-off leaves it as it is.
class NewsBars : public InfoLines {
    Q_OBJECT
    Q_PROPERTY(bool InfoLinesRunning READ InfoLinesRunning WRITE setInfoLinesRunning NOTIFY
            InfoLinesRunningChanged)

public:
    NewsBars(QWidget &window, const PlayoutPorts &ports);

    bool InfoLinesRunning() const { return m_running; }
    void setInfoLinesRunning(bool running);

    // FlashNewsBox(0) to FlashNewsBox(3): the bar pictures, as wide as the output.
    std::array<PictureBox *, 4> FlashNewsBox {};
    // Steps of the first fade, 5 ms apart.
    QTimer tmrBarFade;
    // One step of every line fading out a tick, 5 ms apart.
    QTimer *tmrInfoLineFade;

    // The window's unload: no line counts as started.
    void clearNewsBarFlags();
    // The window's unload: bar 1 to 4's picture sequence emptied.
    void clearInfoBarSequence(int line);
    // One step of the running fade; tests call it instead of waiting.
    void fadeStep();
    bool fading() const { return m_fadeLine != 0; }
    // Bar pictures loaded from their skins, for the benchmark's count.
    int barsLoaded = 0;

public slots:
    void tmrFlashNews_START(int Index);
    void HideInfoLinesOnly();
    // The news window's switch of line Index (0 to 3): switched off, its text fades from 255 down
    // to 5 and then its bar from the line's alpha down to 0, by 10 a step, and both end at 0;
    // switched on again, the fade stops where it is.
    void FadeOutInfoLine(int Index);
    void StopInfoLineFade(int Index);

signals:
    void InfoLinesRunningChanged(bool running);

protected:
    void restartLine(int index) override { tmrFlashNews_START(index); }

private:
    void loadBar(int line);
    void layBar(int line, int alpha);
    void layText(int line);
    void finishFade();
    void lineFadeStep();

    const PlayoutPorts &m_ports;
    bool m_running = false;
    // The skin each bar picture holds and the time it was written, so an unchanged skin is not
    // loaded again at every start.
    std::array<QString, 4> m_barFile;
    std::array<QDateTime, 4> m_barTime;
    int m_fadeLine = 0; // 1 to 4 while its bar fades in
    int m_fadeAlpha = 0;
    // The fade-out steps still to come per line: the layer (the bar's or the text's) and alpha.
    struct FadeOutStep {
        bool bar;
        int alpha;
    };
    std::array<QList<FadeOutStep>, 4> m_fadeOuts;
};
