/*
 * Builds the support page's address from the station's settings and the first disk's serial, shows
 * it, and hands it to the desktop to open. All the work happens in Form_Load; the constructor only
 * lays out the labels. When the address is invalid or cannot be opened, the window says so, in its
 * label or in a message.
 */
#include "services/frmSupportTicket.h"

#include "core/dialogs.h"
#include "core/http_get.h"
#include "core/store.h"
#include "platform/launcher.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "services/disk_info.h"

#include <QApplication>
#include <QLabel>

KELVANE_REGISTER_WINDOW(frmSupportTicket);

frmSupportTicket::frmSupportTicket()
{
    setObjectName(QStringLiteral("frmSupportTicket"));
    setWindowTitle(QStringLiteral("Support Ticket"));
    resize(520, 110);
    auto *caption
        = named(new QLabel(QStringLiteral("The support page opens in your web browser:"), this),
            QStringLiteral("Label1"));
    caption->setGeometry(10, 10, 500, 24);
    lblAddress = named(new QLabel(this), QStringLiteral("lblAddress"));
    // Plain text keeps the label from reading characters in the address as markup.
    lblAddress->setTextFormat(Qt::PlainText);
    lblAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAddress->setWordWrap(true);
    lblAddress->setGeometry(10, 38, 500, 40);
    lblhdid = named(new QLabel(QStringLiteral("HD ID"), this), QStringLiteral("lblhdid"));
    lblhdid->setTextFormat(Qt::PlainText);
    lblhdid->setGeometry(10, 82, 500, 20);
}

QUrl frmSupportTicket::ticketAddress(const QString &diskSerial)
{
    const SettingsStore &s = store();
    return serviceRequest(s.SupportServiceHost, QStringLiteral("/ticketsw/"),
        { { "tkt", QStringLiteral("Y") }, { "snox", s.StationNumber }, { "sw", s.SoftwareName },
            { "hdid", diskSerial } });
}

void frmSupportTicket::Form_Load()
{
    lblhdid->setText(DiskInfo(0));
    setWindowIcon(QApplication::windowIcon());
    // The serial is taken back from the label, so the one shown is the one sent. It may be empty,
    // and the page is opened all the same.
    const QUrl address = ticketAddress(lblhdid->text());
    if (!address.isValid()) {
        lblAddress->setText(QStringLiteral("No support page address is set (SupportServiceHost)"));
        return;
    }
    // The fully encoded form is both shown and opened, so an address copied from the label is the
    // one the browser was given.
    const QString text = address.toString(QUrl::FullyEncoded);
    lblAddress->setText(text);
    QString error;
    if (!platform::launcher::openWithDesktop(text, &error))
        ShowMsg(QStringLiteral("The support page could not be opened: ") + error);
}
