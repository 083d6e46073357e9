#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

// The support ticket page, filled with this station's number, edition and disk serial, opened
// in the desktop's browser.
class frmSupportTicket : public QWidget {
    Q_OBJECT

public:
    frmSupportTicket();

    QLabel *lblhdid; // the disk serial sent
    QLabel *lblAddress; // the address opened, or why none was

    // The page's address; invalid when SupportServiceHost is not a host.
    static QUrl ticketAddress(const QString &diskSerial);

public slots:
    void Form_Load();
};
