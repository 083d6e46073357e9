#pragma once

#include "ads/ad_group_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cstdint>

class FileListBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// The group builder: the ad library on the left, the row buttons, the group grid and its two
// detail panels. It saves the group it holds under the name the group chooser gives it.
class frmMakeScript : public QWidget {
    Q_OBJECT

public:
    frmMakeScript();

    // The ad library.
    FileListBox *File1;
    QLabel *Label15; // the selected library file, hidden
    QPushButton *Command1; // "Open Ad File"
    QPushButton *Command2; // "Make New Ad File"
    QPushButton *Command3; // "Delete Ad File"
    QPushButton *Command9; // "Replicate Ad File"

    // The row buttons.
    QPushButton *cmdAdd;
    QPushButton *cmdIns;
    QPushButton *cmdRemove;
    QPushButton *cmdCopy;
    QPushButton *cmdPaste;
    QWidget *UpDown1;
    QToolButton *UpDown1Up;
    QToolButton *UpDown1Down;

    // The group grid and the hidden grid of copied rows.
    QTableWidget *FlexGrid1;
    QTableWidget *GridCopy;
    QLabel *lblSeqFile; // the group name, hidden
    QLabel *Label5;     // the group name and ".sc"
    QLabel *lblChanged; // "1" while there are unsaved changes, hidden
    QCheckBox *Check1;  // "Auto Refresh Scrolls", out of sight

    // The advertiser panel.
    QWidget *picAdvDetails;
    QLineEdit *txtAdvName;
    QLineEdit *txtAmtBilled;
    QLineEdit *txtAmtRecd;
    QLineEdit *txtRemark;
    QCheckBox *chkDisable;
    QPushButton *Command5;

    // The time panel.
    QWidget *picTimeDetails;
    QDateEdit *DTPicker1;
    QDateEdit *DTPicker2;
    QLineEdit *Text1;
    QPushButton *Command6;

    QPushButton *cmdSave;
    QPushButton *cmdExit;
    QPushButton *cmdValidate;
    QPushButton *cmdExport;

    // The data row last clicked or moved to; 0 until then.
    int16_t RememberedRow = 0;
    // The grid's selection row at the last mouse press and release.
    int16_t RowSelDown = 0;
    int16_t RowSelUp = 0;

    // Replaces the grid's entries with a group's (numbered 1, 2, ...); an entry outside its
    // dates today gets a red number cell.
    void showGroup(const QList<AdGroupRecord> &entries);
    // The cells of a grid row.
    QStringList rowCells(int row) const;

public slots:
    void Form_Load();
    void Form_Activate();

    void UpdateSerialNos();
    // False, with a message, when the group file was not written.
    bool SaveSeq();
    QVariant CheckMissingAdFile(const QString &name);
    void GoaheadED(const QString &name);
    void GA5(int answer);
    void GetVarsFromTad();
    void GetVarsFromScrollPos(const QString &text);

    void File1_Click();
    void File1_DblClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command9_Click();
    void GoaheadDA(const QString &newName);
    void GA4();
    void GoaheadNF(const QString &textFile, const QString &adName);

    void FlexGrid1_Click();
    void FlexGrid1_KeyDown(int KeyCode);
    void cmdAdd_Click();
    void cmdIns_Click();
    void cmdRemove_Click();
    void cmdCopy_Click();
    void cmdPaste_Click();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void Command5_Click();
    void Command6_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void Check1_Click();
    void cmdValidate_Click();
    void cmdExport_Click();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row buffer: the remembered row as the last click on column 1 or 6 to 9 read it.
    struct RowBuffer {
        QString Ad, FromDate, ToDate, FromTime, PlayTime, Advertiser, Billed, Recd, Remark;
    };

    void buildControls();
    void setChanged();
    QStringList newEntryCells() const;
    void putRow(int row, const QStringList &cells);
    bool insertRowAt(int row, const QStringList &cells);
    void removeCurrentRow();
    void moveRememberedRow(int step);
    void fillRowBuffer(int row);
    void setCurrentCell(int row, int column);

    RowBuffer m_buffer;
    QString m_exportName;
};

// Why a new ad may not take the name (the message to show), or empty: a name that is not a
// plain file name, or whose text file or definition is already in the ads folder.
QString newAdNameRefusal(const QString &textFileName, const QString &adName);
