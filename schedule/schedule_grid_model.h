#pragma once

#include <QAbstractTableModel>

class ScheduleGrid;

// Shows the day schedule's cells, with their colours, bold and alignment, in a table view. The
// grid stays the one place that holds them: refresh() after every change.
class ScheduleGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    ScheduleGridModel(ScheduleGrid &grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void refresh();

private:
    ScheduleGrid &m_grid;
    int m_rows = 0;
    int m_cols = 0;
};
