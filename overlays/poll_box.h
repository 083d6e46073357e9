#pragma once

#include "playout/playout_ports.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;
class WindowCopy;
namespace platform {
class ShockwaveFlash;
}

// The poll box: our poll movie in picPollswf, switched on and off by the console's poll switch,
// copied onto the poll layer while on; each poll result hands it the two counts.
class PollBox : public QObject {
    Q_OBJECT

public:
    PollBox(QWidget &window, const PlayoutPorts &ports);

    QWidget *picPollswf;
    platform::ShockwaveFlash *shockPoll;
    // tmrPollswf, the copy of the box onto the poll layer.
    WindowCopy *tmrPollswf = nullptr;
    void attach(WindowCopy *copy);

    // The movie kept beside the built-in samples: 200 x 150, the question in "txtLine1", the
    // yes and no instructions in "txtLine2" and "txtLine3" ("txtLine4" and "txtLine5" take the
    // no text too, off the stage), the counts in "polly" and "polln".
    static QString moviePath(); // a stored path
    static QByteArray movie();
    static void ensureMovie();

    Q_INVOKABLE void setPollCounts(int yes, int no);

    // Also the output window's procedures by name, as the console's poll switch turns the box
    // on and off.
public slots:
    // The question and the voting lines in the movie, one result request at once and then every
    // 15 seconds, the movie from its first frame laid on the poll layer and copied on.
    void ShowPollBox(const QString &Question, const QString &YesLine, const QString &NoLine);
    // The requests and the copy stopped, the layer cleared.
    void HidePollBox();

private:
    QWidget &m_window;
    const PlayoutPorts &m_ports;
};
