#pragma once

#include <QObject>
#include <QString>

class QTimer;
struct PlayoutPorts;
namespace platform {
class ShockwaveFlash;
}
class WindowCopy;
class QWidget;

// Captions on the output window: a name over a heading, shown once by the caption movie on the
// caption layer, faded out when the movie ends; the caption list read from captions.txt.
class Captions : public QObject {
    Q_OBJECT

public:
    Captions(QWidget &window, const PlayoutPorts &ports);

    // The hidden box copied onto the caption layer and the caption movie in it.
    QWidget *picCaptionswf;
    platform::ShockwaveFlash *shCaptions;
    // tmrCaptionswf, the window copy of picCaptionswf onto the caption layer.
    WindowCopy *tmrCaptionswf = nullptr;

    // The steps that wait, driven by tests instead of waiting: the hand-over 100 ms after a
    // start, and one step of the fade every 10 ms.
    bool handOverPending() const;
    bool fading() const;
    void handOver();
    void fadeStep();

    // Also the output window's procedures by name: this part is one of its providers.
public slots:
    void ReadCaptions();
    void ShowCaption(const QString &cap1, const QString &head1);
    void shCaptions_FSCommand(const QString &command, const QString &args);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The fade's last steps at once, so a start or a new end finds the caption idle.
    void endFade();

    const PlayoutPorts &m_ports;
    QTimer *m_handOver;
    QTimer *m_fade;
    int m_alpha = 0;
};
