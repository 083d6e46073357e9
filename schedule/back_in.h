#pragma once

#include <QObject>
#include <QString>

class QTimer;

// The back-in countdown: during an advertisement break, the back-in picture sequence and the
// minutes and seconds left, laid over the programme until the break ends. Whoever arms the
// window's tmrBackIn sets BackInDelaySecs and BackInCountdownSecs first.
class BackInCountdown : public QObject {
    Q_OBJECT

public:
    // timer: the working window's tmrBackIn.
    explicit BackInCountdown(QTimer &timer);

    QTimer *tmrBackIn;
    // The file pattern of the picture sequence, kept from the last skin that existed.
    QString BackInPattern;

    void tmrBackIn_Timer();
};
