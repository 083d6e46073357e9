#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The streaming service login: the service answers how this station streams, and the output
// window's player starts that broadcast.
class frmOrbiloLogin : public QWidget {
    Q_OBJECT

public:
    frmOrbiloLogin();

    QLineEdit *Text1; // user ID
    QLineEdit *Text2; // password
    QLineEdit *txtPortNo; // port of a direct broadcast
    QPushButton *Command1; // OK
    QLineEdit *txtRES; // the last reply

    // "rtmp://" or "rtmps://" addresses as sent, a bare one under "rtmp://"; empty for anything
    // the player must not be handed.
    static QString pushAddress(const QString &address);

    bool loginOpen() const { return m_open; }
    // Tests shorten it.
    int timeoutMilliseconds;

public slots:
    void Form_Load();
    void Command1_Click();
    void txtRES_Change();

signals:
    void loginFinished();

private:
    void refuse(const QString &message);
    bool testAccount() const;
    QString m_testUser, m_testPasswordHash;
    bool m_open = false;
};
