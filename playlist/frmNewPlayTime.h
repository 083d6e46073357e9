#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// How fixing a row's start changes the list, worked out before the grid changes.
struct FixedTimePlan {
    enum class Change { None, LengthenFiller, InsertFiller };
    Change change = Change::None;
    double seconds = 0; // the filler's new length, or the inserted filler's
};

// R: the fixed row (from 1); fixed: its new start; previous: the row above's start (for R = 1
// the row's old start); previousDuration and previousFile: the row above's Duration value and
// File text (unused for R = 1). Seconds are counted exactly between the two date-times.
FixedTimePlan planFixedTime(int R, const QDateTime &fixed, const QDateTime &previous,
    double previousDuration, const QString &previousFile);

// The filler category of line k (from 0) of the category list.
int16_t fillerCategoryOfLine(int k);

// The fixed-play-time window: fixes the start of the grid's current row and fills the gap above
// it with a FILLER row.
class frmNewPlayTime : public QWidget {
    Q_OBJECT

public:
    frmNewPlayTime();

    QFrame *Frame1;
    QLineEdit *Text1; // hour
    QLineEdit *Text2; // minute
    QLineEdit *Text3; // seconds, hidden
    QLineEdit *Text4; // day
    QLineEdit *Text5; // month
    QLineEdit *Text6; // year
    QComboBox *Combo1;
    QPushButton *Command1; // OK
    QPushButton *Command2; // Cancel

    int16_t FillerCategory = 0;

public slots:
    void Form_Load();
    void Combo1_Click();
    void Text1_Change();
    void Text2_Change();
    void Command1_Click();
    void Command2_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The typed date and time; nothing (and a message, or silence) when refused.
    std::optional<QDateTime> checkedTime();
};
