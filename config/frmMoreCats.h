#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The extra content folders of extracats.ref: lists the records, adds new ones and changes
// existing ones, never deleting or reordering them (record k is category 100 + k).
class frmMoreCats : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int RecordCount MEMBER RecordCount)
    Q_PROPERTY(int CurrentRecord MEMBER CurrentRecord)

public:
    frmMoreCats();

    QTableWidget *FlexGrid1;
    QLabel *Label3;
    QLineEdit *txtCatname;
    QLabel *Label2;
    QLineEdit *txtPath;
    std::array<QPushButton *, 1> cmdSelPath {};
    std::array<QPushButton *, 1> cmdOpenPath {};
    QPushButton *cmdAdd;
    QPushButton *cmdSave;
    QPushButton *cmdExit;

    int RecordCount = 0;
    int CurrentRecord = 0;

    Q_INVOKABLE QString ExtractFolderNameFromPath(const QString &path) const;

public slots:
    void Form_Load();
    void RefreshData();
    void Pathseldone();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void FlexGrid1_Click(int row);
    void cmdSelPath_Click();
    void cmdOpenPath_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString filePath() const;
};
