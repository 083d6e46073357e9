#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class PlaylistGridView;
class frmMovieData;

// One item row as a deletion sees it.
struct DeletionRow {
    QString file;
    QString duration;
};

// What deleting rows From to To of a grid comes to, worked out before the grid changes.
struct DeletionPlan {
    enum class Outcome {
        Nothing,   // nothing to delete
        OnAir,     // row 1 is on air: refused
        Overflow,  // a filler would outgrow its 16-bit Duration: refused, nothing deleted
        Emptied,   // the only item went; the list is empty
        Stopped,   // a pass found no row to delete: the rows before it went, no recalculation
        Completed, // every pass ran
    };
    Outcome outcome = Outcome::Nothing;
    int deleted = 0; // rows From to From + deleted - 1 go
    // New Duration texts of the filler rows that stay, by their row number before the deletion.
    QMap<int, QString> fillerDurations;
    int overflowRow = 0; // the filler that would not fit, by its row number before
    double overflowSeconds = 0;
};

// rows: item rows 1 to n. onAirProtected: row 1 is the item on air and may not go.
DeletionPlan planDeletion(const QList<DeletionRow> &rows, int from, int to, bool onAirProtected);

// Whether a number of seconds fits a row's 16-bit Duration once saved.
bool fitsDuration(double seconds);
// The message that refuses a Duration that does not fit.
QString durationTooLongMessage(double seconds);

// Whether a start-time box text "HHMMSS" is refused.
bool isInvalidStartTime(const QString &text);

// Grid editing by mouse and keys on the working window's playlist grid: the pop-up trigger, the
// key table, deleting and moving rows, renaming a row's file, its tags and marks, the start-time
// check and the wheel.
class GridEditing : public QObject {
    Q_OBJECT

public:
    explicit GridEditing(frmMovieData &window);

    // True when the press was the grid's (a right button press: the menu or nothing). A press
    // on a row outside the selection makes that row the one the menu acts on.
    bool FlexG_MouseDown(int button, int shift, const QPoint &globalPos, int row, int column);
    // The Menu key: the grid's menu at its current row.
    bool FlexG_MenuKey();
    // True when the key is one of the table's and was handled.
    bool FlexG_KeyDown(int keyCode, int shift);
    void FlexG_GotFocus();
    void FlexG_LostFocus();
    void Command9_Click();
    void UpDown4_DownClick();
    void UpDown4_UpClick();
    void txtStartTime_LostFocus();

    void DeleteSelectedRows();
    void RenameRowFile();
    void EditRowTags();
    void MarkRowInOut();

    // Renames a row's file in folder (a stored path) to answer + the old extension, then the
    // matching rows, the browser's lists and the running playlist. False when refused.
    bool finishRename(const QString &folder, const QString &oldName, int16_t category,
        const QString &answer);

public slots:
    // Wheel turns over the window while the grid has the focus.
    void MouseWheel(int keys, int rotation, int x, int y);

private:
    // The current row's category when it is a media file's (0 to 11); nothing otherwise.
    std::optional<int16_t> currentMediaCategory() const;
    void exchangeRows(int a, int b);

    frmMovieData &w;
};

// A grid key as the key table compares it: letters by their capital's code, Delete 46; -1 for
// any other key.
int keyTableCode(int qtKey);

// The category of a grid row as a 16-bit integer; nothing when its text does not fit.
std::optional<int16_t> rowCategory(const PlaylistGridView *grid, int row);
