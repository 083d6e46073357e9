#pragma once

#include <QWidget>

class QLabel;

// The working window: playlist grid, day schedule and session controls. For now it only opens
// beside the main menu; its session actions record their calls until sessions can be started.
class frmMovieData : public QWidget {
    Q_OBJECT

public:
    frmMovieData();

    QLabel *lblNotice;

    // How often each session action was asked for.
    int startPlaylistCalls = 0;
    int startLiveCalls = 0;

public slots:
    void cmdStartPlaylist_Click();
    void cmdStartLive_Click();
};
