#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class Pexor;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProcess;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The settings of one live input: capture device, its input, size, interlace, sound device,
// name and stream address, with a preview of the device and the video-site link resolver.
class frmTV : public QWidget {
    Q_OBJECT

public:
    frmTV();
    ~frmTV() override;

    QTabWidget *SSTab1;
    QGroupBox *Frame1;
    QLabel *lblInputNumber;
    QLineEdit *txtFrName;
    QComboBox *cboCard;
    QComboBox *cboInputNo;
    QComboBox *cmbAudio;
    QLineEdit *txtWidth;
    QLineEdit *txtHeight;
    QCheckBox *chkInterlace;
    QPushButton *cmdStart;
    Pexor *Pexor1;
    QLabel *Picture1;
    QGroupBox *Frame2;
    std::array<QRadioButton *, 2> OptionLinkType {};
    QCheckBox *chkUseIP;
    QLabel *Label8;
    QLineEdit *txtIPAddress;
    QPushButton *cmdGetYTLink;
    QPushButton *Command23;
    QPushButton *Command22;
    QListWidget *List1;
    QListWidget *ListA;

    Q_INVOKABLE QString FileToString(const QString &path);
    // Whether the last resolver run has ended.
    bool resolverDone() const { return m_resolverDone; }

public slots:
    void Form_Load();
    void Form_Unload();
    void cboCard_Click();
    void cmdStart_Click();
    void OptionLinkType_Click(int index);
    void cmdGetYTLink_Click();
    void Command23_Click();
    void Command22_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Stored;
    int input() const;
    Stored stored() const;
    void fillCombos();
    void endLoad();
    // The resolver's address, when its last run was for this link and finished with one URL.
    QString resolvedLink();
    void releasePreview();

    // Stored positions the current lists lack are kept until the operator chooses.
    bool m_keepCard = false;
    bool m_keepInput = false;
    bool m_keepAudio = false;
    int16_t m_storedCard = -1;
    int16_t m_storedInput = -1;
    int16_t m_storedAudio = -1;
    bool m_released = false;

    QPointer<QProcess> m_resolver;
    QString m_resolverLink;
    bool m_resolverDone = false;
};
