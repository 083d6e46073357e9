#pragma once

#include <QObject>
#include <QSize>

#include <functional>

class NowNext;
class Playout;
class QWidget;

// The continuous movie name: a looping background sequence on the movie-name layer with the
// name on air, upper-cased, on the now/next text layer. It shares both layers with the picture
// now/next bar, which lays them, and the back-in box: whichever started last shows.
class MovieName : public QObject {
    Q_OBJECT

public:
    MovieName(Playout &playout, NowNext &nowNext);

    // The output window's box of the Now text, whose size the text layer takes.
    std::function<QWidget *()> nowTextBox;
    // Both layers moved to the layout's Now box; reference is the output frame's size.
    void PlaceMovieName(QSize reference);
    // The window's unload: the background sequence's layer emptied.
    void clearMovieNameSequence();

public slots:
    void ShowMovieNameContinuous();
    void HideMovieNameContinuous();
    // The working window's back-in countdown, which owns both layers while it shows: its looping
    // picture (Pattern) at the back-in place, the time left as text with the picture shown, and
    // at its end the text emptied at the now/next place and the picture taken off.
    void ShowBackInPicture(const QString &Pattern);
    void ShowBackInCountdown(const QString &Text);
    void EndBackIn();

private:
    Playout &p;
    NowNext &m_nowNext;
};
