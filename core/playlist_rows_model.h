#pragma once

#include "core/playlist_columns.h"
#include "core/playlist_record.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class RunningList;

// One cell of a playlist grid as a view sees it: its text and the look it was given.
class PlaylistCell {
public:
    int row() const { return m_row; }
    int column() const { return m_column; }
    QString text() const { return m_text; }
    // NoBrush when it has none.
    QBrush background() const { return m_look.background.value_or(QBrush()); }
    QBrush foreground() const
    {
        return m_look.foreground ? QBrush(*m_look.foreground) : QBrush();
    }
    QFont font() const { return m_look.font(); }

private:
    friend class PlaylistRowsModel;
    struct Look {
        std::optional<QBrush> background;
        std::optional<QColor> foreground;
        std::optional<bool> bold;
        bool any() const { return background || foreground || bold; }
        // Only the weight is the cell's: the rest resolves against the view's font.
        QFont font() const;
    };
    int m_row = 0;
    int m_column = 0;
    QString m_text;
    Look m_look;
};

// A playlist grid's rows, row 0 being its headings. A row holds the record it was loaded or
// last saved as and the texts typed over it since, which stay pending until a submit turns the
// rows into records; it also holds how its cells look. The running list's own model knows each
// row's id there: the row an item change took out of the list stays in view, and the submit
// drops it.
class PlaylistRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Rows of its own, saved to whatever file its owner names.
    explicit PlaylistRowsModel(int rows, QObject *parent = nullptr);
    // The rows of the running list, submitted to it.
    explicit PlaylistRowsModel(RunningList &list);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Display and edit texts are typed texts, pending until a submit; background, foreground
    // and font (its weight) are the cell's look.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    void setRowCount(int rows);
    // Every row empty: no record, texts or look; the rows stay.
    void clearContents();
    // rows empty rows, nothing left over from before.
    void reset(int rows);

    // Nothing for a cell that holds neither a record's value, a typed text nor a look.
    std::optional<PlaylistCell> cell(int row, int column) const;
    QString text(int row, int column) const;
    PlaylistCells texts(int row) const;
    // The texts of the rows from 1 on, those that left the list left out unless withLeft: what
    // submitAll() takes as records is itemTexts(false).
    QList<PlaylistCells> itemTexts(bool withLeft) const;
    // The row shows record, with no typed text over it; trimInstAndGbars as recordToCells's.
    // id: the running list's id of the record, 0 for a row not from it.
    void setRecord(int row, const PlaylistRecord &record, quint64 id, bool trimInstAndGbars);
    quint64 rowId(int row) const;
    // Rows a and b trade what they hold (record, typed texts, id); the looks stay in place.
    void exchangeContents(int a, int b);

    // The running list's row holding id left it: shown until the next submit drops it.
    void leftList(quint64 id);
    bool hasLeft(int row) const;

    // records: itemTexts(false) as the owner read them. Written over the running list; then the rows that left go, and each row
    // holds its record and id. False, with the reason in error, when the list did not take them.
    bool submitAll(const QList<PlaylistRecord> &records, QString *error);
    // records, every row from 1 on, written to the playlist file at storedPath; then each row
    // holds its record.
    bool submitTo(const QString &storedPath, const QList<PlaylistRecord> &records, QString *error);

private:
    struct Row {
        quint64 id = 0;
        bool left = false;
        bool trim = true;
        std::optional<PlaylistRecord> record;
        std::array<std::optional<QString>, PlaylistColumn::Count> typed;
        std::array<PlaylistCell::Look, PlaylistColumn::Count> look;
    };
    bool made(const Row &row, int column) const;
    QString textOf(const Row &row, int column) const;
    // Each row from 1 on not skipped takes its record (and id); a typed text the record shows as
    // it is stops being pending.
    void accept(const QList<PlaylistRecord> &records, const QList<quint64> *ids, bool skipLeft);
    void rowChanged(int row);

    RunningList *m_list = nullptr;
    QList<Row> m_rows;
};
