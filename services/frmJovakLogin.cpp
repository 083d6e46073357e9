/*
 * Sends a user ID, password, random number and local address to the poll service, and judges the
 * login by whether the reply starts with OK. Form_Load fills the address list, a selection there
 * is copied to lblIP, and Command1_Click sends what the boxes and lblIP hold. The answer goes into
 * the hidden txtRES, from which txtRES_Change either unloads the window or opens the boxes for
 * another try. m_open spans the request, so only one login runs at a time.
 */
#include "services/frmJovakLogin.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "services/service_call.h"

#include <QApplication>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>

KELVANE_REGISTER_WINDOW(frmJovakLogin);

namespace {

QStringList systemAddresses()
{
    QList<quint32> numbers;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            numbers << a.toIPv4Address();
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList texts;
    for (quint32 n : numbers)
        texts << QHostAddress(n).toString();
    return texts;
}

frmJovakLogin::AddressSource &addressSource()
{
    static frmJovakLogin::AddressSource source = systemAddresses;
    return source;
}

} // namespace

void frmJovakLogin::setAddressSource(AddressSource source)
{
    // An empty source restores the real one, so GetIpAddrTable never calls an empty function.
    addressSource() = source ? std::move(source) : AddressSource(systemAddresses);
}

QStringList frmJovakLogin::GetIpAddrTable()
{
    return addressSource()();
}

frmJovakLogin::frmJovakLogin()
    : timeoutMilliseconds(services::kTimeoutMilliseconds)
{
    setObjectName(QStringLiteral("frmJovakLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowIcon(QApplication::windowIcon());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(330, 250);
    const services::LoginRows rows = services::addLoginRows(this, QStringLiteral("Local IP :"));
    Text1 = rows.user;
    Text2 = rows.password;
    List1 = named(new QListWidget(this), QStringLiteral("List1"));
    List1->setGeometry(95, 74, 225, 100);
    lblIP = named(new QLabel(this), QStringLiteral("lblIP"));
    lblIP->setTextFormat(Qt::PlainText);
    lblIP->setGeometry(95, 180, 225, 24);
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setGeometry(244, 214, 76, 28);
    txtRES = named(new QLineEdit(this), QStringLiteral("txtRES"));
    txtRES->hide();
    connect(List1, &QListWidget::itemClicked, this, &frmJovakLogin::List1_Click);
    // Covers selection by keyboard or code; itemClicked still covers a click on the row that is
    // already current.
    connect(List1, &QListWidget::currentRowChanged, this, &frmJovakLogin::List1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmJovakLogin::Command1_Click);
    number_boxes::markText({ Text1, Text2, txtRES });
}

void frmJovakLogin::Form_Load()
{
    move(x(), 0);
    if (store().LumivoEdition == 1) {
        Text1->setText(store().JOVAKID);
        Text1->setEnabled(false);
    }
    GetIPs();
}

void frmJovakLogin::GetIPs()
{
    List1->clear();
    List1->addItems(GetIpAddrTable());
}

void frmJovakLogin::List1_Click()
{
    if (QListWidgetItem *item = List1->currentItem())
        lblIP->setText(item->text());
}

void frmJovakLogin::Command1_Click()
{
    if (m_open || platform::trimBlanks(lblIP->text()).isEmpty())
        return;
    Text1->setEnabled(false);
    Text2->setEnabled(false);
    SettingsStore &s = store();
    // The upper bound is exclusive, so this gives 11111 to 99999. It is stored before sending, so
    // the store holds the number the service was given.
    s.JovakLoginNumber = QString::number(QRandomGenerator::global()->bounded(11111, 100000));
    const QUrl url = serviceRequest(s.PollServiceHost, QStringLiteral("/clogin.asp"),
        { { "userid", Text1->text() }, { "passwd", Text2->text() }, { "nm", s.JovakLoginNumber },
            { "ipa", lblIP->text() } });
    // Set before the call because an invalid url is answered inside request(); set afterwards, it
    // would stay true and block every later login.
    m_open = true;
    services::request(url, timeoutMilliseconds, this, [this](const HttpReply &r) {
        m_open = false;
        // A failed request leaves the box empty, so an error page whose body starts with OK is
        // still refused.
        txtRES->setText(r.ok ? r.text : QString());
        // Called directly, as no signal is connected to it; a reply equal to the last one is
        // handled too.
        txtRES_Change();
        emit loginFinished();
    });
}

void frmJovakLogin::txtRES_Change()
{
    const QString reply = txtRES->text();
    if (reply.startsWith(QLatin1String("OK"))) {
        // Everything after the two letters is the message: OKWelcome shows Welcome, and a bare OK
        // shows an empty text.
        ShowMsg(reply.mid(2));
        if (QWidget *pref = platform::windows::find(QStringLiteral("frmPref")))
            if (auto *reset = pref->findChild<QWidget *>(QStringLiteral("Command14")))
                reset->setEnabled(true);
        platform::windows::unload(QStringLiteral("frmJovakLogin"));
        return;
    }
    ShowMsg(services::refusedText());
    // In edition 1 the ID came from the store in Form_Load and stays locked after a refusal.
    Text1->setEnabled(store().LumivoEdition != 1);
    Text2->setEnabled(true);
}

void frmJovakLogin::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("JovakLogin"), QString());
    QWidget::mouseDoubleClickEvent(event);
}
