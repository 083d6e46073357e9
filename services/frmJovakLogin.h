#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The poll and game service login: user ID, password and one of this computer's addresses.
// An accepted login enables the settings window's Reset Polls.
class frmJovakLogin : public QWidget {
    Q_OBJECT

public:
    frmJovakLogin();

    QLineEdit *Text1; // user ID
    QLineEdit *Text2; // password
    QListWidget *List1; // local IPv4 addresses
    QLabel *lblIP; // the address chosen
    QPushButton *Command1; // OK
    QLineEdit *txtRES; // the last reply

    // The computer's IPv4 addresses, loopback too, in numeric order. Tests set their own.
    using AddressSource = std::function<QStringList()>;
    static void setAddressSource(AddressSource source);
    static QStringList GetIpAddrTable();

    bool loginOpen() const { return m_open; }
    // Tests shorten it.
    int timeoutMilliseconds;

public slots:
    void Form_Load();
    void GetIPs();
    void List1_Click();
    void Command1_Click();
    void txtRES_Change();

signals:
    void loginFinished();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_open = false;
};
