#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

class PlaylistGridView;
class frmMovieData;

// The prepared item and the two commands that put it into the grid.
class PlaylistItems : public QObject {
    Q_OBJECT

public:
    explicit PlaylistItems(frmMovieData &window);

public slots:
    void PrepareLoadedItem();
    void cmdAdd_Click();
    void CmdIns_Click();
    void PutGBARSCode();

private:
    // The prepared duration as a number, or a message and nothing.
    std::optional<double> preparedDuration();
    void writeRow(
        PlaylistGridView *grid, int row, const QDateTime &start, bool blank, bool trimForComingUp);

    frmMovieData &w;
};
