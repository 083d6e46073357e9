/*
 * Logs in to the streaming service and turns its reply into one of three commands for the output
 * player: broadcast directly on a port, capture, or push to a server address. Form_Load must run
 * first to read the test account from the settings file; a login that matches it starts the direct
 * broadcast without asking the service. Otherwise Command1_Click sends the request, and
 * txtRES_Change reads the reply by fixed character positions. Success unloads the window, while
 * refuse() shows a message and opens the boxes again.
 */
#include "services/frmOrbiloLogin.h"

#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "schedule/output_link.h"
#include "services/service_call.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

KELVANE_REGISTER_WINDOW(frmOrbiloLogin);

namespace {

QString profilePath()
{
    return store().DataFolder + QStringLiteral("\\profile.prx");
}

void startDirectBroadcast(const QString &port)
{
    output_link::callOutputPlayer("StartBroadcast", { port.toInt(), profilePath() });
}

} // namespace

frmOrbiloLogin::frmOrbiloLogin()
    : timeoutMilliseconds(services::kTimeoutMilliseconds)
{
    setObjectName(QStringLiteral("frmOrbiloLogin"));
    setWindowTitle(QStringLiteral("Login to Rivulen Server"));
    setWindowIcon(QApplication::windowIcon());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(330, 150);
    const services::LoginRows rows = services::addLoginRows(this, QStringLiteral("PortNo :"));
    Text1 = rows.user;
    Text2 = rows.password;
    txtPortNo = named(new QLineEdit(QStringLiteral("6677"), this), QStringLiteral("txtPortNo"));
    txtPortNo->setGeometry(95, 74, 80, 24);
    txtPortNo->setReadOnly(true);
    Command1 = namedButton(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setGeometry(244, 112, 76, 28);
    txtRES = named(new QLineEdit(this), QStringLiteral("txtRES"));
    txtRES->hide();
    connect(Command1, &QPushButton::clicked, this, &frmOrbiloLogin::Command1_Click);
    number_boxes::markText({ Text1, Text2, txtRES });
}

void frmOrbiloLogin::Form_Load()
{
    move(0, 0);
    const SettingsStore &s = store();
    const platform::profile::Reader edition(s.DataFolder + QLatin1Char('\\') + s.IniFileName);
    // Both values default to empty, and testAccount takes either one being empty as no test
    // account.
    m_testUser = edition.readString(
        QStringLiteral("General"), QStringLiteral("StreamTestUser"), QString(), 256);
    m_testPasswordHash = edition.readString(
        QStringLiteral("General"), QStringLiteral("StreamTestPasswordHash"), QString(), 256);
}

bool frmOrbiloLogin::testAccount() const
{
    if (m_testUser.isEmpty() || m_testPasswordHash.isEmpty() || Text1->text() != m_testUser)
        return false;
    // toHex writes lower-case digits and the comparison is exact, so the settings file must hold
    // the hash as 64 lower-case hex digits.
    const QByteArray hash
        = QCryptographicHash::hash(Text2->text().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(hash) == m_testPasswordHash;
}

void frmOrbiloLogin::Command1_Click()
{
    if (m_open)
        return;
    // This path sends no request and does not emit loginFinished.
    if (testAccount()) {
        startDirectBroadcast(txtPortNo->text());
        platform::windows::unload(QStringLiteral("frmOrbiloLogin"));
        return;
    }
    Text1->setEnabled(false);
    Text2->setEnabled(false);
    const QUrl url
        = serviceRequest(store().StreamServiceHost, QStringLiteral("/stream/clogin2.asp"),
            { { "userid", Text1->text() }, { "passwd", Text2->text() } });
    // Must come before the request, which answers an invalid url before it returns; the callback's
    // reset would otherwise be overwritten.
    m_open = true;
    services::request(url, timeoutMilliseconds, this, [this](const HttpReply &r) {
        m_open = false;
        txtRES->setText(r.ok ? r.text : QString());
        txtRES_Change();
        emit loginFinished();
    });
}

QString frmOrbiloLogin::pushAddress(const QString &address)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\x00-\\x20\\x7f]"));
    static const QRegularExpression rtmp(
        QStringLiteral("^rtmps?://"), QRegularExpression::CaseInsensitiveOption);
    if (address.isEmpty() || address.contains(unsafe))
        return {};
    if (rtmp.match(address).hasMatch())
        return address;
    if (address.contains(QLatin1String("://")))
        return {};
    return QStringLiteral("rtmp://") + address;
}

void frmOrbiloLogin::refuse(const QString &message)
{
    ShowMsg(message);
    Text1->setEnabled(true);
    Text2->setEnabled(true);
}

void frmOrbiloLogin::txtRES_Change()
{
    const QString reply = txtRES->text();
    if (!reply.startsWith(QLatin1String("OK")))
        return refuse(services::refusedText());
    SettingsStore &s = store();
    const QString mode = reply.mid(3, 6);
    s.StreamAddress = reply.mid(10);
    const QString port = txtPortNo->text();
    if (mode == QLatin1String("DIRECT")) {
        ShowMsg(QStringLiteral("Your IP address and Port for Streaming is http://")
            + s.StreamAddress + QLatin1Char(':') + port);
        startDirectBroadcast(port);
        if (QWidget *console = platform::windows::find(QStringLiteral("frmMovieData")))
            console->setWindowTitle(console->windowTitle()
                + QStringLiteral(" Streaming from http://") + s.StreamAddress + QLatin1Char(':')
                + port);
    } else if (mode == QLatin1String("VIRTUA")) {
        output_link::callOutputPlayer(
            "StartCapture", { QStringLiteral("VIR"), QString(), QString() });
    } else {
        // No known mode, so the whole text after the separator is the address. For OK host/live
        // the cut at index 10 had left just ve; this replaces it with host/live.
        s.StreamAddress = reply.mid(3);
        const QString server = pushAddress(s.StreamAddress);
        // Returning here skips the unload below, so the window stays open for another try.
        if (server.isEmpty())
            return refuse(QStringLiteral("The streaming server address is not an RTMP address"));
        output_link::callOutputPlayer(
            "StartBroadcastPush", { server, QString(), QString(), profilePath() });
    }
    platform::windows::unload(QStringLiteral("frmOrbiloLogin"));
}
