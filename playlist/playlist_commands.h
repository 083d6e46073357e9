#pragma once

#include <QObject>
#include <QString>

class frmMovieData;

// The buttons beside the grid that prepare special items or open the playlist dialogs, and the
// file dialog's replies that move rows through the grid of copied rows.
class PlaylistCommands : public QObject {
    Q_OBJECT

public:
    explicit PlaylistCommands(frmMovieData &window);

public slots:
    void CmdComingUp_Click();
    void ListCUDates_Click();
    void cmdLive_Click();
    void cmdBlank_Click();
    void cmdMultiple_Click();
    void cmdNewPL_Click();
    void CommandLoad_Click();
    void Command37_Click();
    void cmdSetTime_Click();
    void cmdRestore_Click();

    void CD7(const QString &fname);
    void CD8(const QString &fname);
    void CD82(const QString &fn);

    void CopySelectedRows();
    void PasteAddRows();
    void PasteInsertRows();

private:
    frmMovieData &w;
};
