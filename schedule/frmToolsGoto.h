#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class clsCPUUsage;

// The shortcut panel: always on top, one click to five editors, and the processor load three
// times a second. The working window loads it hidden and shows it from "Short Cuts".
class frmToolsGoto : public QWidget {
    Q_OBJECT

public:
    frmToolsGoto();
    ~frmToolsGoto() override;

    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command5;
    QLabel *lblCPU;
    QTimer *Timer1;

    // Where the load places the panel, without showing it.
    static constexpr int kLeftTwips = 5500;
    // The working window's load: loads the panel hidden at its place.
    static void PlaceHidden();

    clsCPUUsage &cpu() { return *m_cpu; }

public slots:
    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Timer1_Timer();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<clsCPUUsage> m_cpu;
};
