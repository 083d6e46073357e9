#pragma once

#include <QObject>

class NowNext;
class Playout;

// The continuous movie name: a looping background sequence on the movie-name layer with the
// name on air, upper-cased, on the now/next text layer. It shares both layers with the picture
// now/next bar, which lays them, and the back-in box: whichever started last shows.
class MovieName : public QObject {
    Q_OBJECT

public:
    MovieName(Playout &playout, NowNext &nowNext);

public slots:
    void ShowMovieNameContinuous();
    void HideMovieNameContinuous();

private:
    Playout &p;
    NowNext &m_nowNext;
};
