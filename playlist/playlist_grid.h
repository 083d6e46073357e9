#pragma once

#include <QString>

class QTableWidget;
class frmMovieData;

// The playlist grid of the working window: headings, recalculation of the start times,
// clearing and the row click.
class PlaylistGrid {
public:
    explicit PlaylistGrid(frmMovieData &window);

    void PutGRIDHeadings();
    static void putHeadings(QTableWidget *grid);
    void cmdRecalculate_Click();
    void ClearThisPlayList();
    void cmdClear_Click();
    void FlexG_Click();
    void SHOWPLAYLIST();

private:
    frmMovieData &w;
};
