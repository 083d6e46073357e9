#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class FileListBox;
class Pexor;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class UpDownControl;

// "Ad Playout Wizard": the spot ads of each five-minute slot and day code, kept in the ad slot
// files; on Exit the working window lays them over the day schedule.
class frmAdWizard : public QWidget {
    Q_OBJECT

public:
    frmAdWizard();

    QLabel *Label5; // day code "00" to "07"
    QLabel *Label3; // HHMM of the slot shown
    QLabel *Label2; // its time
    QLabel *Label7; // the preview's length
    QLabel *Label8;
    QLabel *Label10;
    QTableWidget *MSHFlexGrid1;
    QComboBox *Combo1;
    FileListBox *File1;
    Pexor *Pexor1;
    QTableWidget *FlexSel;
    QCalendarWidget *MonthView1;
    UpDownControl *UpDown4;
    QPushButton *cmdAdd;
    QPushButton *cmdRemove;
    QPushButton *cmdSave;
    QPushButton *cmdExit;
    QPushButton *Command6;
    QPushButton *cmdNow;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command5;
    int16_t WizardSaved = 1;

public slots:
    void Form_Load();
    int16_t CheckIfWIZAdsAreThereForThisSlot(const QString &ftime);
    void OpenREF(const QString &ftime);
    void Combo1_Click();
    void MSHFlexGrid1_Click();
    void File1_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void MonthView1_DateClick(const QDate &date);
    void UpDown4_UpClick();
    void UpDown4_DownClick();
    void Command6_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdNow_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void MarkSlotsWithAds();
    bool SaveSlotFile(const QString &key);
    void ShowPreviewLength();
    // Saves the list of the slot shown when it has unsaved changes; false when it could not.
    bool saveShownSlot();
    void setFirstVisibleRow(int row);
    void swapRows(int a, int b);
};
