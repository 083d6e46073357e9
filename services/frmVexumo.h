#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

// The advertisement-report service's credentials: the station's user ID is its number, and its
// password is read from six fixed characters of the service's page.
class frmVexumo : public QWidget {
    Q_OBJECT

public:
    frmVexumo();

    QLabel *lblUID;
    QLabel *lblPW;
    QPushButton *Command1; // Get ID and Password
    QPushButton *Command2; // Exit

    // Positions (from 1) of the password's characters in the page, in the password's order.
    static constexpr std::array<int, 6> kPasswordPositions { 173, 61, 229, 97, 41, 137 };
    // The password in page, a position past its end giving nothing.
    static QString passwordOf(const QString &page);

    bool requestOpen() const { return m_open; }
    // Tests shorten it.
    int timeoutMilliseconds;

public slots:
    void Command1_Click();
    void Command2_Click();

signals:
    void requestFinished();

private:
    bool m_open = false;
};
