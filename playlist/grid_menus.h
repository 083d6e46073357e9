#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class frmMovieData;

// The instruction file of a row of category cat named name: nothing for the rows that have none
// (coming-up lists, spot advertisements, categories without a folder).
std::optional<QString> instructionFile(int16_t cat, const QString &name, const QString &dataFolder,
    const QStringList &videoPaths, const QStringList &extraPaths);

// The two pop-up menus of the working window: the playlist grid's mnuOptions and the day-schedule
// grid's mnuTimeBased, with the commands behind their entries that the grid's other objects do
// not hold.
class GridMenus {
public:
    explicit GridMenus(frmMovieData &window);

    // Makes the menus as members of the window.
    void build();

    void mnuCopy2File_Click();
    void mnuAddFromFile_Click();
    void mnuInsertFromFile_Click();
    void mnuFixTime_Click();
    void mnuPlayNS_Click();
    void mnuRemovePlayNS_Click();

    void MarkComingUp();
    void MarkVideoBar();
    void RemoveMarkings();
    void OpenRowInstructions();

private:
    void mark(const char *comt, const char *vdot, const QColor &colour);

    frmMovieData &w;
};
