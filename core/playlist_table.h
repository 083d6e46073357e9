#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One cell of a playlist grid, once something was put in it; a cell never made has none.
class PlaylistCell {
public:
    QString text() const { return m_text.value_or(QString()); }
    // NoBrush when it has none.
    QBrush background() const { return m_background.value_or(QBrush()); }
    QBrush foreground() const { return m_foreground ? QBrush(*m_foreground) : QBrush(); }
    QFont font() const;
    int textAlignment() const { return m_alignment ? int(*m_alignment) : 0; }
    // What the cell answers a view; nothing for what was never put in it.
    QVariant data(int role) const;

private:
    friend class PlaylistTable;
    std::optional<QString> m_text;
    std::optional<QBrush> m_background;
    std::optional<QColor> m_foreground;
    std::optional<bool> m_bold;
    std::optional<Qt::Alignment> m_alignment;
};

// A playlist grid's rows as the window shows and edits them, row 0 being its headings. Each row
// keeps the running list's id of its record (0: not from it), answered on its first column. A
// row whose record left the running list at an item change stays until a save drops it.
class PlaylistTable : public QAbstractTableModel {
    Q_OBJECT

public:
    PlaylistTable(int rows, int columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    void setRowCount(int rows);
    void setColumnCount(int columns);
    // Every cell unmade and every row without an id; the rows stay.
    void clearContents();
    // rows rows of no cells, nothing left over from before.
    void reset(int rows);

    // Valid until the table next changes.
    const PlaylistCell *cell(int row, int column) const;
    quint64 rowId(int row) const;

    // The row holding id left the running list: a save of the running list leaves it out.
    void markLeft(quint64 id);
    bool hasLeft(int row) const;
    // The ids of the rows from 1 on that have not left, in order.
    QList<quint64> keptIds() const;
    // After a save of the kept rows: the left rows go, the kept ones take ids.
    void dropLeft(const QList<quint64> &ids);

private:
    struct Row {
        quint64 id = 0;
        QList<std::optional<PlaylistCell>> cells;
    };
    Row emptyRow() const;
    PlaylistCell &make(int row, int column);

    int m_columns;
    QList<Row> m_rows;
    QSet<quint64> m_left;
};
