#pragma once

#include "core/store.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "testing/http_test_server.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QFile>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace services_testing {

using testing_support::HttpTestServer;
using testing_support::waitFor;

// Every line Qt's log got while a test ran.
inline QStringList &qtLog()
{
    static QStringList lines;
    return lines;
}

// The output player as the services reach it: each call noted as "Name a b c".
class RecordingPlayer : public QObject {
    Q_OBJECT

public:
    QStringList calls;
    Q_INVOKABLE int StartBroadcast(int Port, const QString &WMProfile)
    {
        calls << QStringLiteral("StartBroadcast %1 %2").arg(Port).arg(WMProfile);
        return 0;
    }
    Q_INVOKABLE int StartCapture(
        const QString &Filename, const QString &VideoCodec, const QString &AudioCodec)
    {
        calls << QStringLiteral("StartCapture %1|%2|%3").arg(Filename, VideoCodec, AudioCodec);
        return 0;
    }
    Q_INVOKABLE int StartBroadcastPush(const QString &URL, const QString &Username,
        const QString &Password, const QString &WMProfile)
    {
        calls << QStringLiteral("StartBroadcastPush %1|%2|%3|%4")
                     .arg(URL, Username, Password, WMProfile);
        return 0;
    }
};

// A fresh station with a service on the loopback. Whatever the test typed as a secret must
// reach no message, no line of Qt's log and no debug trace.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest()
    {
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = QStringLiteral("C:\\Data");
        s.IniFileName = QStringLiteral("Kel.ini");
        s.SoftwareName = QStringLiteral("Lumivo 5");
        root.writeFile(QStringLiteral("C:\\Data\\Kel.ini"), "[General]\r\n");
        qtLog().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { qtLog() << text; });
        // A settings window with its Reset Polls, disabled.
        platform::windows::registerWindow(QStringLiteral("frmPref"), [] {
            auto *pref = new QWidget;
            auto *reset = new QPushButton(QStringLiteral("Reset Polls"), pref);
            reset->setObjectName(QStringLiteral("Command14"));
            reset->setEnabled(false);
            return pref;
        });
    }
    ~ServicesTest() override
    {
        for (const char *name : { "frmJovakLogin", "frmOrbiloLogin", "frmVexumo",
                 "frmSupportTicket", "frmPref", "frmMovieData", "frmMsgBox" })
            platform::windows::unload(QString::fromLatin1(name));
        testing_support::flushPostedEvents();
        qInstallMessageHandler(m_previous);
        const QString trace
            = QString::fromUtf8(root.readFile(QStringLiteral("C:\\Data\\playLogs\\DEBUG.txt")));
        for (const QString &secret : secrets) {
            for (const QString &m : messages.all())
                EXPECT_FALSE(m.contains(secret)) << m.toStdString();
            for (const QString &line : qtLog())
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
            EXPECT_FALSE(trace.contains(secret));
        }
        resetStore();
    }

    QWidget *resetPolls() const
    {
        QWidget *pref = platform::windows::load(QStringLiteral("frmPref"));
        return pref ? pref->findChild<QWidget *>(QStringLiteral("Command14")) : nullptr;
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    HttpTestServer service;
    // Texts that must never be shown or logged.
    QStringList secrets;

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace services_testing
