#pragma once

#include "playout/playout_ports.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

class Playout;
class QWidget;
class WindowCopy;
namespace platform {
class ShockwaveFlash;
}

// The list movie kept beside the breaking-news samples: five names with their start times, the
// channel's name and a heading, 15 seconds long.
QString comingUpMoviePath(); // a stored path
QByteArray comingUpMovie();
// Writes the movie when it is missing; false when it could not be written.
bool ensureComingUpMovie();

// The full-screen coming-up list: the next programmes of the running playlist or of a day
// schedule in the list movie, which plays in picComingFull on the background layer behind a
// preview of the first of them; its end starts the next item.
class ComingUpList : public QObject {
    Q_OBJECT

public:
    ComingUpList(QWidget &window, Playout &playout);

    QWidget *picComingFull;
    platform::ShockwaveFlash *ShockwaveFlash1;
    // tmrFullCU, the window copy of picComingFull onto the background layer.
    WindowCopy *tmrFullCU = nullptr;

    // Fill the movie's variables and start the preview; NothingComingUp is set when nothing
    // is listed.
    Q_INVOKABLE void UpdateComingUpBanner();
    // Fills it from the day's schedule, setting the playout's NothingComingUp when nothing is
    // listed.
    Q_INVOKABLE void UpdateComingUpBannerTB(const QString &date); // "DD-MM-YYYY"
    // The box and the movie at the output size, the movie playing from its first frame.
    Q_INVOKABLE void startComingUpMovie(int width, int height);
    QImage comingUpPicture() const;
    // The picture on the background layer, as the list starts.
    Q_INVOKABLE void layComingUpList();
    Q_INVOKABLE void enableComingUpRefresh();

public slots:
    void FlashOver();
    // An item's own chroma background: Picture in the background slot, under the keyed video.
    void LayItemChromaPicture(const QImage &Picture);
    void ShockwaveFlash1_FSCommand(const QString &command, const QString &args);

private:
    struct Entry {
        QString name, time;
    };
    void setVariablesAndPlay(const QList<Entry> &entries);
    // The background slot is this graphic's alone.
    void layUnderVideo(const QImage &picture);

    Playout &p;
};
