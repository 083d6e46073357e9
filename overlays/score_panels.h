#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;
class WindowCopy;
namespace platform {
class ShockwaveFlash;
}

// The two score panels of the score layer: the ticker (our ticker movie in picCricketScore,
// copied by tmrCricketScoreswf) and the manual panel's bar (picDirectCricketScore, copied by
// tmrDCricket). The panel handed over last owns the layer alone: the ticker's switch stops the
// manual panel's copy, and a copy of the manual panel stops the ticker's.
class ScorePanels : public QObject {
    Q_OBJECT

public:
    explicit ScorePanels(QWidget &window);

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
    static bool ensureMovie();

    // The output window's load: the ticker's two texts.
    void Form_Load();
    // The manual panel's bar and its movie at the size the output resolution gives them.
    void sizeDirectScores();
};
