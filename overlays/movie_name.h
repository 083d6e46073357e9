#pragma once

#include <QObject>

class NowNext;
class Playout;

// The continuous movie name: a looping background sequence on the movie-name layer with the
// name on air, upper-cased, on the now/next text layer. It shares both layers with the picture
// now/next bar and the back-in box: whichever started last owns them.
class MovieName : public QObject {
    Q_OBJECT

public:
    MovieName(Playout &playout, NowNext &nowNext);

    // The window's unload: the background sequence's layer emptied.
    void clearSequence();

public slots:
    void ShowMovieNameContinuous();
    void HideMovieNameContinuous();

private:
    Playout &p;
    NowNext &m_nowNext;
};
