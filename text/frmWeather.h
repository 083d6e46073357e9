#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The weather table editor: the grid is the working copy of Weather.Ref while the window is
// open; the edit controls write into the current row, Save writes the whole grid back.
class frmWeather : public QWidget {
    Q_OBJECT

public:
    frmWeather();

    QTableWidget *MSFlexGrid1;
    QFrame *Frame1;
    QLineEdit *Text1, *Text2, *Text3;
    QComboBox *Combo1;
    QLabel *Picture1; // the condition preview, 65 x 65
    QPushButton *Command1, *Command3, *Command2; // Save, Refresh, Exit

    int currentRow() const { return m_row; }

public slots:
    void Form_Load();
    void LoadWeatherGrid();
    void MSFlexGrid1_Click();
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();
    void Combo1_Click();
    void Command1_Click(); // Save
    void Command3_Click(); // Refresh
    void Command2_Click(); // Exit

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showCondition(int index);
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;

    int m_row = 1;
};
