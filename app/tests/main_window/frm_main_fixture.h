#pragma once

#include "app/frmMain.h"
#include "core/store.h"
#include "platform/product.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>

#include <gtest/gtest.h>

#include <memory>

#include <sys/resource.h>

// Starts the main window on a test root and puts back everything start-up changes in the
// process: priority, product name, display name, icon and the auto-answer switch.
class FrmMainFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The refusals use the system's modal box, which must answer itself here.
        m_hadAutoAnswer = qEnvironmentVariableIsSet("KELVANE_AUTO_ANSWER");
        m_autoAnswer = qgetenv("KELVANE_AUTO_ANSWER");
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        frmMain::setGuardOptions({root.path(), root.path() + "/kelvane", 0});
    }

    void TearDown() override
    {
        // Start-up raises the process priority; the test runner keeps its own.
        ::setpriority(PRIO_PROCESS, 0, m_nice);
        if (m_hadAutoAnswer)
            qputenv("KELVANE_AUTO_ANSWER", m_autoAnswer);
        else
            qunsetenv("KELVANE_AUTO_ANSWER");
        platform::setProductName(m_product);
        frmMain::setGuardOptions({});
        QGuiApplication::setApplicationDisplayName(QString());
        QApplication::setWindowIcon(m_icon);
        resetStore();
    }

    std::unique_ptr<frmMain> load(const char *product)
    {
        platform::setProductName(QString::fromLatin1(product));
        auto window = std::make_unique<frmMain>();
        window->Form_Load();
        return window;
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    const QString m_product = platform::productName();
    const int m_nice = ::getpriority(PRIO_PROCESS, 0);
    const QIcon m_icon = QApplication::windowIcon();
    bool m_hadAutoAnswer = false;
    QByteArray m_autoAnswer;
};
