/*
 * Shows the station its login for the report service's web site, fetching the password on request.
 * Command1_Click asks the service for a page by station number, and passwordOf picks the password
 * out of that page by position. m_open and the disabled button both last until the reply, so
 * requests cannot overlap.
 */
#include "services/frmVexumo.h"

#include "core/store.h"
#include "platform/messages.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "services/service_call.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

KELVANE_REGISTER_WINDOW(frmVexumo);

namespace {

// Plain text means that whatever is later put in such a label, the fetched password included, is
// shown as it is and not as markup.
QLabel *text(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *l = named(new QLabel(caption, parent), QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setGeometry(place);
    return l;
}

} // namespace

frmVexumo::frmVexumo()
    : timeoutMilliseconds(services::kTimeoutMilliseconds)
{
    setObjectName(QStringLiteral("frmVexumo"));
    setWindowTitle(QStringLiteral("Vexumo"));
    setWindowIcon(QApplication::windowIcon());
    resize(460, 300);
    text(this, "Label1",
        QStringLiteral("The report service keeps a record of every advertisement and programme "
                       "this station plays, so your advertisers can see when their "
                       "advertisements ran. Log in to its web site with the ID and password "
                       "below."),
        { 10, 10, 440, 60 });
    text(this, "Label2",
        QStringLiteral("Keep this computer connected to the Internet: the reports are made "
                       "automatically."),
        { 10, 76, 440, 40 });
    text(this, "Label3", QStringLiteral("Login As:"), { 10, 126, 120, 24 });
    text(this, "Label4", QStringLiteral("Broadcaster"), { 140, 126, 300, 24 });
    text(this, "Label5", QStringLiteral("Your User Id:"), { 10, 156, 120, 24 });
    lblUID = text(this, "lblUID", QStringLiteral("---"), { 140, 156, 300, 24 });
    text(this, "Label6", QStringLiteral("Password:"), { 10, 186, 120, 24 });
    lblPW = text(this, "lblPW", QStringLiteral("---"), { 140, 186, 300, 24 });
    // Lets the password be copied with the mouse instead of retyped.
    lblPW->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("Get ID and Password"));
    Command1->setGeometry(10, 256, 180, 30);
    Command2 = namedButton(this, QStringLiteral("Command2"), QStringLiteral("Exit"));
    Command2->setGeometry(370, 256, 80, 30);
    connect(Command1, &QPushButton::clicked, this, &frmVexumo::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmVexumo::Command2_Click);
}

QString frmVexumo::passwordOf(const QString &page)
{
    QString password;
    // Positions count from 1, hence the minus one below, and the array's order is the password's
    // order. A page of 100 characters gives three, those at 61, 97 and 41 in that order; an empty
    // page gives an empty password.
    for (int position : kPasswordPositions)
        if (position <= page.size())
            password += page.at(position - 1);
    return password;
}

void frmVexumo::Command1_Click()
{
    if (m_open)
        return;
    const QString station = store().StationNumber;
    // Without a station number nothing is sent and requestFinished is not emitted.
    if (station.isEmpty()) {
        platform::messages::systemBox(this, QMessageBox::Information, QString(),
            QStringLiteral("No User ID and Password can be generated: the station number is not "
                           "set"));
        return;
    }
    const QUrl url = serviceRequest(
        store().ReportServiceHost, QStringLiteral("/lvo-getpw.asp"), { { "lockno", station } });
    // The flag and the button are set before the call, since an invalid url runs the callback
    // inside request(); set later, they would leave the window locked.
    m_open = true;
    Command1->setEnabled(false);
    // The station is captured by value, so the ID shown is the one the password was asked for,
    // even if the setting changes meanwhile.
    services::request(url, timeoutMilliseconds, this, [this, station](const HttpReply &r) {
        m_open = false;
        Command1->setEnabled(true);
        // A failed request shows no message and leaves both labels as they were: dashes at first,
        // or the last credentials fetched.
        if (r.ok) {
            lblUID->setText(station);
            lblPW->setText(passwordOf(r.text));
        }
        emit requestFinished();
    });
}

void frmVexumo::Command2_Click()
{
    platform::windows::unload(QStringLiteral("frmVexumo"));
}
