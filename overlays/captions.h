#pragma once

#include <QObject>
#include <QString>

struct PlayoutPorts;
namespace platform {
class ShockwaveFlash;
}
class WindowCopy;
class QWidget;

// Captions on the output window: the caption list read from captions.txt. Until the caption
// movie is built, a caption shown is only kept.
class Captions : public QObject {
    Q_OBJECT

public:
    Captions(QWidget &window, const PlayoutPorts &ports);

    // The hidden box copied onto the caption layer and the caption movie in it.
    QWidget *picCaptionswf;
    platform::ShockwaveFlash *shCaptions;

    QString captionName, captionHeading;
    int captionsShown = 0;
    // tmrCaptionswf, the window copy of picCaptionswf onto the caption layer.
    WindowCopy *tmrCaptionswf = nullptr;

    // Also the output window's procedures by name: this part is one of its providers.
public slots:
    void ReadCaptions();
    void ShowCaption(const QString &name, const QString &heading);

private:
    const PlayoutPorts &m_ports;
};
