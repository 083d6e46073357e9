#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class DaySchedule;
class ScheduleGridModel;
class frmMovieData;
class QDate;
class QPoint;

// 1 while the slot list picker hands a list file to REFSelected; the schedule grid's
// double-click does nothing meanwhile.
inline int16_t SlotPickBusy = 0;

// The day-schedule panel of the working window: the calendar, the schedule grid and its buttons,
// acting on the day schedule and opening the slot dialogs and the ad wizard. The dialogs write
// back through it into the row they were opened for.
class ScheduleEditor : public QObject {
    Q_OBJECT

public:
    ScheduleEditor(frmMovieData &window, DaySchedule &day);
    ~ScheduleEditor() override;

    DaySchedule &day() { return m_day; }

    // The panel's steps of the window's load.
    void LoadSchedulePanel();

    // The grid's current cell; -1 when there is none.
    int Row() const;
    int Col() const;
    void setCurrentCell(int row, int col);
    // Makes the row the grid's top row.
    void setTopRow(int row);
    // Shows the grid's cells and the labels as the day schedule holds them.
    void refresh();
    // True when the date is still the one shown; otherwise says that nothing was written.
    bool stillShown(const QString &date) const;

public slots:
    void MonthView1_DateClick(const QDate &date);
    void MSHFlexGrid1_Click();
    void MSHFlexGrid1_DblClick();
    // The right button: the non-stop menu for a track cell.
    void MSHFlexGrid1_RightClick(const QPoint &globalPos);
    void REFSelected(const QString &fname, const QString &filetitle, const QString &filetype,
        int32_t tim);
    void GotoPointInRef(const QString &fname, int32_t pointx);
    void mnuPlayNS();
    void mnuRemovePlayNS();

    void Command41_Click();
    void Command45_Click();
    void Command18_Click();
    void Command47_Click();
    void cmdFineTune_Click();
    void Command11_Click();
    void Command20_Click();

    void Command49_Click();
    void Command50_Click();
    void Command31_Click();
    void GoaheadCD(const QString &text);
    void GA7();
    void cmdExportSchedule_Click();
    void GoaheadES(const QString &name);
    void GA6(int32_t fmt);
    void Command46_Click();
    void GA10();

public:
    QString CopiedTrack;
    std::array<QString, 301> CopiedNames;
    std::array<QString, 301> CopiedValues;
    QString ExportFileName;
    int16_t CopyDayCount = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CellRef {
        QString date;
        int row;
        int col;
    };

    void showDate(const QDate &date);
    // The target the picker writes into: the double-clicked cell, else the current one.
    std::optional<CellRef> pickTarget();

    frmMovieData &w;
    DaySchedule &m_day;
    ScheduleGridModel *m_model;
    std::optional<CellRef> m_picked;
};
