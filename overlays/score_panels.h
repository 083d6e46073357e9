#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;
class WindowCopy;
struct PlayoutPorts;
namespace platform {
class ShockwaveFlash;
}

// The two score panels of the score layer: the ticker (our ticker movie in picCricketScore,
// copied by tmrCricketScoreswf) and the manual panel's bar (picDirectCricketScore, copied by
// tmrDCricket). The panel handed over last owns the layer alone: the ticker's switch stops the
// manual panel's copy, and a copy of the manual panel stops the ticker's. The cricket window's
// replay has a layer of its own.
class ScorePanels : public QObject {
    Q_OBJECT

public:
    ScorePanels(QWidget &window, const PlayoutPorts &ports);

    QWidget *picCricketScore;
    platform::ShockwaveFlash *shockcricketscore;
    // The manual panel's bar in its black box; the output window sizes both and gives the bar
    // its movie.
    QWidget *picDirectCricketScore;
    platform::ShockwaveFlash *shockDirectScores;
    WindowCopy *tmrCricketScoreswf = nullptr;
    WindowCopy *tmrDCricket = nullptr;
    void attach(WindowCopy *ticker, WindowCopy *manual);

    // The ticker movie kept beside the built-in samples: a pure green stage (the layer's key)
    // with two text boxes, "txtLine1" over "txtLine2".
    static QString moviePath(); // a stored path
    static QByteArray movie();
    static void ensureMovie();

    // The output window's load: the ticker's two texts, and the manual panel's bar again when
    // the panel is open.
    void Form_Load();
    // The manual panel's bar and its movie at the size the output resolution gives them.
    void sizeDirectScores();

    // Also the output window's procedures by name, as the manual score panel hands over its
    // values and its switches.
public slots:
    // The panel's values on its bar, name and value in turn; with Restart 1 the bar's movie goes
    // back to its first frame before and plays after.
    void SendDirectScores(const QStringList &Values, int Restart);
    // 1: the bar plays and takes the score layer from the ticker, copied on at the score place;
    // 0: its copy stops and the layer is cleared.
    void ShowDirectScores(int Show);
    // The layer hidden (1) or shown again (0); the copy goes on.
    void HideDirectScores(int Hide);
    // The console's score switch: 1 plays the ticker and lays it on the score layer, copied on
    // in place of the manual panel's bar; 0 clears the layer and stops the ticker's copy.
    void ShowCricketScores(int Show);
    // The score layer moved to the layout's place at the ticker's size; the reference is the
    // output frame's size the layer was laid at.
    void PlaceScores(int RefWidth, int RefHeight);
    // The cricket window's replay: its captured Pictures (a pattern) on the replay layer.
    void PlayCricketReplay(const QString &Pictures);

private:
    const PlayoutPorts &m_ports;
};
