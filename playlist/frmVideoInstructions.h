#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

// The instructions of one playlist row's video (or of all live or all blank items): which logos
// stay, whether the scrolls run, and whether they hold every time or once.
class frmVideoInstructions : public QWidget {
    Q_OBJECT

public:
    frmVideoInstructions();

    QLabel *lblIniFilename;
    QLabel *lblInstrCode;
    std::array<QCheckBox *, 4> chkLogo {};
    std::array<QLabel *, 4> lblLogoFile {};
    std::array<QPushButton *, 4> cmdSelFile {};
    QCheckBox *chkScrolls;
    QCheckBox *chkEveryTime;
    QLabel *lblScrollFile;
    QPushButton *cmdSelScrollFile;
    QPushButton *Command1; // OK
    QPushButton *Command2; // Exit
    QPushButton *Command3; // Reset

    // False while SetCheckValues fills the check boxes.
    bool loaded = false;

public slots:
    void Form_Load();
    void SetCheckValues();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void cmdSelFile_Click(int index);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void LoadInstructionFile();
    void SaveInstructionFile();
    void BuildInstructionCode();
    void markWorkingRow(const QString &mark);
};
