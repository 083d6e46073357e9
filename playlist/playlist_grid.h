#pragma once

#include <QObject>
#include <QString>

class PlaylistGridView;
class frmMovieData;

// The playlist grid of the working window: headings, recalculation of the start times,
// clearing and the row click.
class PlaylistGrid : public QObject {
    Q_OBJECT

public:
    explicit PlaylistGrid(frmMovieData &window);

    static void putHeadings(PlaylistGridView *grid);

public slots:
    void PutGRIDHeadings();
    void cmdRecalculate_Click();
    void ClearThisPlayList();
    void cmdClear_Click();
    void FlexG_Click();

private:
    frmMovieData &w;
};
